#include "app/roles/Systemcommands.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Pidl.h"
#include "services/Shellutil.h"

#include <winnetwk.h>

namespace
{

// String table: the format warning and its caption.

// HtmlHelpA's own type; hhctrl.ocx exports it under that name.
using THtmlHelpA = HWND(WINAPI *)(HWND, LPCSTR, UINT, DWORD_PTR);

HWND RealHtmlHelp(HWND Caller, LPCSTR File, UINT Command, DWORD_PTR Data)
{
    // Looked up once: a system without the help component keeps answering nothing.
    static const THtmlHelpA entry = reinterpret_cast<THtmlHelpA>(
        reinterpret_cast<void *>(LoadRunTimeEntry("hhctrl.ocx", "HtmlHelpA")));
    return entry ? entry(Caller, File, Command, Data) : nullptr;
}

} // namespace

TSystemCalls::TSystemCalls()
    : Run([](const AnsiString &File, const AnsiString &Parameters) {
          return Fileutil::ExecuteFile(File, Parameters, "", false);
      }),
      MessageBoxCall([](const AnsiString &Text, const AnsiString &Caption, UINT Flags) {
          return Application->MessageBox(Text, Caption, Flags);
      }),
      ConnectionDialog(::WNetConnectionDialog), DisconnectDialog(::WNetDisconnectDialog),
      EmptyRecycleBin(::SHEmptyRecycleBinA), SpecialFolderLocation(::SHGetSpecialFolderLocation),
      ShellExecuteEx(::ShellExecuteExA),
      FreeIdList([](LPITEMIDLIST List) { Pidl::DisposePIDL(List); }),
      FormatDrive(Fileutil::FormatDrive), LogicalDrives(::GetLogicalDrives),
      DriveType([](const AnsiString &Root) { return Fileutil::GetDriveTypeA(Root); }),
      ShellFolderPath(Fileutil::GetShellFolderPath), CreateShortcut(Fileutil::CreateShortcut),
      HtmlHelp(RealHtmlHelp)
{
}

const TSystemCalls &SystemCalls()
{
    static const TSystemCalls calls;
    return calls;
}

FARPROC LoadRunTimeEntry(const char *Library, const char *Entry)
{
    vcl::LibraryHandle module(::LoadLibraryA(Library));
    if (!module)
        return nullptr;
    FARPROC entry = ::GetProcAddress(module.get(), Entry);
    // The library stays loaded for as long as the entry may be called: the rest of the run.
    if (entry)
        module.release();
    return entry;
}

bool RunControlPanel(const TSystemCalls &Calls)
{
    return Calls.Run("control.exe", "");
}

bool RunAddRemovePrograms(const TSystemCalls &Calls)
{
    return Calls.Run("rundll32.exe", "shell32.dll,Control_RunDLL appwiz.cpl");
}

bool RunDiskCopy(const TSystemCalls &Calls)
{
    Calls.MessageBoxCall("Insert source disk you want to copy and click OK button.", "Disk Copy",
                         MB_OK);
    return Calls.Run("rundll32.exe", "diskcopy.dll,DiskCopyRunDll");
}

bool RunOpenWith(const AnsiString &Path, const TSystemCalls &Calls)
{
    if (Path.empty())
        return false;
    return Calls.Run("rundll32.exe", "shell32.dll,OpenAs_RunDLL " + Path);
}

bool MapNetworkDrive(HWND Owner, const TSystemCalls &Calls)
{
    return Calls.ConnectionDialog(Owner, RESOURCETYPE_DISK) == NO_ERROR;
}

bool DisconnectNetworkDrive(HWND Owner, const TSystemCalls &Calls)
{
    return Calls.DisconnectDialog(Owner, RESOURCETYPE_DISK) == NO_ERROR;
}

bool OpenRecycleBin(HWND Owner, const TSystemCalls &Calls)
{
    LPITEMIDLIST list = nullptr;
    if (FAILED(Calls.SpecialFolderLocation(Owner, CSIDL_BITBUCKET, &list)) || !list)
        return false;
    // Freed whatever the shell does with it, an exception from a fake included.
    vcl::ScopeExit release([&] { Calls.FreeIdList(list); });

    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_IDLIST;
    info.hwnd = Owner;
    info.lpVerb = "open";
    info.lpIDList = list;
    info.nShow = SW_SHOWNORMAL;
    return Calls.ShellExecuteEx(&info) != FALSE;
}

HRESULT EmptyRecycleBin(HWND Owner, const TSystemCalls &Calls)
{
    // No root: the bins of all drives. No flags: the shell asks first and shows its progress,
    // as the bin's own Empty command does.
    return Calls.EmptyRecycleBin(Owner, nullptr, 0);
}

AnsiString FormatExcludedDrives(const TSystemCalls &Calls)
{
    AnsiString excluded;
    const DWORD drives = Calls.LogicalDrives();
    for (int i = 0; i < 26; ++i)
    {
        if (!(drives & (1u << i)))
            continue;
        const char letter = static_cast<char>('A' + i);
        const UINT type = Calls.DriveType(AnsiString(1, letter) + ":\\");
        if (type == DRIVE_REMOTE || type == DRIVE_CDROM || type == DRIVE_RAMDISK)
            excluded += letter;
    }
    return excluded + "/";
}

bool FormatDriveAfterWarning(HWND Owner, char Drive, const TSystemCalls &Calls)
{
    // No is the default button: a stray Enter after choosing the drive must not erase it.
    if (Calls.MessageBoxCall(LoadStr(IDS_FORMAT_QUESTION), LoadStr(IDS_FORMAT_CAPTION),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    Calls.FormatDrive(Owner, Drive, false);
    return true;
}

int CreateShortcutToDesktop(const AnsiString &Path, const TSystemCalls &Calls)
{
    const AnsiString desktop = Calls.ShellFolderPath("Desktop");
    if (Path.empty() || desktop.empty())
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    return Calls.CreateShortcut(Path, desktop);
}

AnsiString UserShellFolder(int Tag, const TSystemCalls &Calls)
{
    static const char *const names[] = {"Desktop", "Start Menu", "Personal"};
    if (Tag < 0 || Tag > 2)
        return "";
    return Calls.ShellFolderPath(names[Tag]);
}

void ShowHelp(HWND Caller, const AnsiString &ProgramFolder, THelpTopic Topic,
              const TSystemCalls &Calls)
{
    const AnsiString file = Topic == htShortcut
                                ? Format("%svelmora.chm::KOR/shortcut.htm", ProgramFolder.c_str())
                                : Format("%svelmora.chm", ProgramFolder.c_str());
    // Command 0 shows a topic; its data is unused.
    Calls.HtmlHelp(Caller, file.c_str(), 0, 0);
}
