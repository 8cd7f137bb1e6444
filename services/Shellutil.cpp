#include "services/Shellutil.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"

#include <cstring>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>

namespace Fileutil
{

namespace
{

const HRESULT TooLongResult = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

// The path in UTF-16 (system code page), for the shell link's file interface; false when it
// does not convert or is longer than the Win32 limit.
bool ToWidePath(const AnsiString &Path, std::wstring &Wide)
{
    if (Path.empty() || PathTooLong(Path))
        return false;
    const int length = ::MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, nullptr, 0);
    if (length <= 0 || length > MAX_PATH)
        return false;
    Wide.assign(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, Wide.data(), length) != length)
        return false;
    Wide.resize(static_cast<std::size_t>(length - 1));
    return true;
}

// A shell link object with its file interface. Declared after the COM scope that
// serves it, so that both interfaces are released before COM is uninitialised.
struct ShellLink
{
    vcl::ComPtr<IShellLinkA> Link;
    vcl::ComPtr<IPersistFile> File;

    HRESULT Create()
    {
        HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IShellLinkA, Link.put_void());
        if (SUCCEEDED(result))
            result = Link->QueryInterface(IID_IPersistFile, File.put_void());
        return result;
    }
};

// Waits for the process to end while the application handles its messages. The thread sleeps
// in the kernel until the process ends or a message arrives, so the wait costs no processor
// time however long an external archiver runs.
void WaitForProcess(HANDLE Process)
{
    while (!Application->Terminated())
    {
        Application->ProcessMessages();
        if (Application->Terminated())
            break;
        // MWMO_INPUTAVAILABLE also wakes for messages that were already waiting but were
        // only looked at, not removed, since the last wait.
        const DWORD woken =
            ::MsgWaitForMultipleObjectsEx(1, &Process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + 1)
            break; // the process ended, or the handle cannot be waited on
    }
}

// The window that owns any dialog the shell link shows: the application's main form.
HWND MainWindow()
{
    TCustomForm *form = Application->MainForm();
    return form && form->HandleAllocated() ? form->Handle() : nullptr;
}

} // namespace

bool ExecuteFile(const AnsiString &File, const AnsiString &Parameters, const AnsiString &Folder,
                 bool Wait, unsigned long *ExitCode)
{
    if (ExitCode)
        *ExitCode = 0;
    if (File.empty() || PathTooLong(File) || PathTooLong(Folder))
        return false;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // No error box or "open with" question from the shell: failure is told by the result.
    info.fMask = SEE_MASK_FLAG_NO_UI | (Wait ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpFile = File.c_str();
    info.lpParameters = Parameters.empty() ? nullptr : Parameters.c_str();
    info.lpDirectory = Folder.empty() ? nullptr : Folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&info))
    {
        // For a document whose type has no program, Wine tries the file as a program and
        // leaves that attempt's code ("Bad EXE format" for a text file); the shell's own
        // answer says what went wrong, as Windows reports it.
        const auto answer = reinterpret_cast<INT_PTR>(info.hInstApp);
        if (answer == SE_ERR_NOASSOC || answer == SE_ERR_ASSOCINCOMPLETE)
            ::SetLastError(ERROR_NO_ASSOCIATION);
        return false;
    }
    // The shell gives no process when an already running program took the document over.
    vcl::KernelHandle process(info.hProcess);
    if (Wait && process)
    {
        WaitForProcess(process.get());
        DWORD code = 0;
        if (ExitCode && ::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
            *ExitCode = code;
    }
    return true;
}

bool ShowProperties(const AnsiString &Path)
{
    if (Path.empty() || PathTooLong(Path))
        return false;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "properties";
    info.lpFile = Path.c_str();
    info.nShow = SW_SHOWDEFAULT;
    return ::ShellExecuteExA(&info) != FALSE;
}

std::uint8_t GetDropEffect()
{
    const UINT format = ::RegisterClipboardFormatA("Preferred DropEffect");
    if (!format)
        return 0;
    vcl::ClipboardScope clipboard(Application->Handle());
    if (!clipboard.IsOpen())
        return 0;
    // Another program may have left a block too short for the value: never read past it.
    vcl::GlobalMemoryLock lock(::GetClipboardData(format));
    if (!lock.Data() || lock.Size() < sizeof(DWORD))
        return 0;
    DWORD effect = 0;
    std::memcpy(&effect, lock.Data(), sizeof effect);
    if (effect & DROPEFFECT_MOVE)
        return DROPEFFECT_MOVE;
    if (effect & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    return 0;
}

int CreateShortcut(const AnsiString &Target, const AnsiString &Folder)
{
    // A folder given with its trailing backslash still names the shortcut after the folder.
    const AnsiString name = ExtractFileName(PathIsRoot(Target) ? Target : StripLastSlash(Target));
    if (Target.empty() || name.empty())
        return E_INVALIDARG;
    const AnsiString linkName = AddToPath(Folder, name) + ".lnk";
    std::wstring wideName;
    if (PathTooLong(Target) || !ToWidePath(linkName, wideName))
        return TooLongResult;

    vcl::ComScope com;
    if (!com.Usable())
        return com.Result();
    ShellLink link;
    HRESULT result = link.Create();
    if (SUCCEEDED(result))
        result = link.Link->SetPath(Target.c_str());
    if (SUCCEEDED(result))
        result = link.Link->SetArguments("");
    if (SUCCEEDED(result))
        result = link.Link->SetWorkingDirectory(::ExtractFilePath(Target).c_str());
    if (SUCCEEDED(result))
        result = link.Link->SetIconLocation("", 1);
    if (SUCCEEDED(result))
        result = link.Link->SetHotkey(0);
    if (SUCCEEDED(result))
        result = link.Link->SetShowCmd(0);
    if (SUCCEEDED(result))
        result = link.File->Save(wideName.c_str(), TRUE);
    return SUCCEEDED(result) ? 1 : static_cast<int>(result);
}

AnsiString GetShortcutTarget(const AnsiString &ShortcutFile)
{
    std::wstring wideName;
    if (!ToWidePath(ShortcutFile, wideName))
        return "";
    vcl::ComScope com;
    if (!com.Usable())
        return "";
    ShellLink link;
    if (FAILED(link.Create()) || FAILED(link.File->Load(wideName.c_str(), STGM_READ)) ||
        FAILED(link.Link->Resolve(MainWindow(), SLR_ANY_MATCH)))
        return "";
    char path[MAX_PATH] = {};
    WIN32_FIND_DATAA data{};
    // S_FALSE: the link points at something that is not a file-system path.
    if (link.Link->GetPath(path, MAX_PATH, &data, SLGP_SHORTPATH) != S_OK)
        return "";
    path[MAX_PATH - 1] = '\0';
    return path;
}

AnsiString GetShellFolderPath(const AnsiString &ValueName)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER,
                        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                        KEY_READ, &opened) != ERROR_SUCCESS)
        return "";
    const vcl::RegistryKeyHandle key(opened);
    // Ask for the size first: a folder path may be longer than any fixed buffer. The value may
    // grow between the two reads, so ask again then.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        DWORD type = 0, size = 0;
        if (::RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return "";
        std::string value(size + 1, '\0');
        DWORD read = size;
        const LONG status = ::RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, &type,
                                               reinterpret_cast<BYTE *>(value.data()), &read);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return "";
        // The stored text need not end in a zero byte; the extra byte above makes sure one
        // follows.
        value.resize(std::strlen(value.c_str()));
        return value;
    }
    return "";
}

} // namespace Fileutil
