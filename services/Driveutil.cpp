#include "services/Driveutil.h"

#include "framework/Handles.h"
#include "services/Fileutil.h"

#include <cstdio>
#include <shlobj.h>

namespace Fileutil
{

UINT GetDriveTypeA(const AnsiString &Path)
{
    return ::GetDriveTypeA(RootPath(Path).c_str());
}

bool IsDriveReady(const AnsiString &Path)
{
    return ::GetVolumeInformationA(RootPath(Path).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                   nullptr, 0) != FALSE;
}

AnsiString VolumeNameOf(UINT DriveType, const std::function<bool(AnsiString &Label)> &ReadLabel)
{
    // Reading the label of a floppy drive spins it up (or asks for a disk): never do that just
    // to name it.
    if (DriveType == DRIVE_REMOVABLE)
        return "Floppy";
    AnsiString label;
    if (!ReadLabel || !ReadLabel(label))
        label.clear();
    if (label.empty())
    {
        if (DriveType == DRIVE_FIXED)
            return "Local";
        if (DriveType == DRIVE_CDROM)
            return "CDROM";
    }
    return label;
}

AnsiString GetVolumeName(const AnsiString &Path)
{
    const AnsiString root = RootPath(Path);
    return VolumeNameOf(::GetDriveTypeA(root.c_str()), [&root](AnsiString &Label) {
        char buffer[256] = {};
        if (!::GetVolumeInformationA(root.c_str(), buffer, sizeof buffer, nullptr, nullptr, nullptr,
                                     nullptr, 0))
            return false;
        buffer[sizeof buffer - 1] = '\0';
        Label = buffer;
        return true;
    });
}

AnsiString VolumeSerialText(DWORD Serial)
{
    char text[9];
    std::snprintf(text, sizeof text, "%04X%04X", static_cast<unsigned>(HIWORD(Serial)),
                  static_cast<unsigned>(LOWORD(Serial)));
    return text;
}

AnsiString GetVolumeSerial(const AnsiString &Path)
{
    DWORD serial = 0;
    if (!::GetVolumeInformationA(RootPath(Path).c_str(), nullptr, 0, &serial, nullptr, nullptr,
                                 nullptr, 0))
        return "";
    return VolumeSerialText(serial);
}

namespace
{

// Free bytes of the whole volume and its size; false when they cannot be read.
bool ReadDiskSpace(const AnsiString &Path, std::uint64_t &Free, std::uint64_t &Total)
{
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExA(RootPath(Path).c_str(), &available, &total, &free))
        return false;
    Free = free.QuadPart;
    Total = total.QuadPart;
    return true;
}

} // namespace

std::uint64_t GetDiskFreeSpaceA(const AnsiString &Path)
{
    std::uint64_t free = 0, total = 0;
    return ReadDiskSpace(Path, free, total) ? free : 0;
}

std::uint64_t GetDiskSpace(const AnsiString &Path)
{
    std::uint64_t free = 0, total = 0;
    return ReadDiskSpace(Path, free, total) ? total : 0;
}

int DriveListOf(DWORD Drives, char *Buffer, std::size_t BufferSize)
{
    if (!Buffer || BufferSize == 0)
        return 0;
    std::size_t count = 0;
    for (int bit = 0; bit < 26; ++bit)
    {
        if (!(Drives & (1u << bit)))
            continue;
        if (count + 1 >= BufferSize)
        {
            // A list cut short would hide drives from the user: give none rather than some.
            Buffer[0] = '\0';
            return 0;
        }
        Buffer[count++] = static_cast<char>('A' + bit);
    }
    Buffer[count] = '\0';
    return static_cast<int>(count);
}

int GetDriveList(char *Buffer, std::size_t BufferSize)
{
    return DriveListOf(::GetLogicalDrives(), Buffer, BufferSize);
}

AnsiString ExecutableFolder()
{
    // GetModuleFileNameA cuts the name short (and says so only by filling the buffer), so grow
    // the buffer until the name fits.
    std::string name(MAX_PATH, '\0');
    for (;;)
    {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return "";
        if (length < name.size())
        {
            name.resize(length);
            break;
        }
        if (name.size() >= 32768)
            return "";
        name.resize(name.size() * 2);
    }
    const std::size_t slash = name.find_last_of('\\');
    return slash == std::string::npos ? AnsiString() : name.substr(0, slash + 1);
}

AnsiString GetTreeInfoFile(const AnsiString &Path, const AnsiString &TreeFolder, bool InRoot)
{
    if (InRoot)
        return AddToPath(RootPath(Path), "treeinfo.dtf");
    const AnsiString folder = TreeFolder.empty() ? ExecutableFolder() : TreeFolder;
    // Not AddToPath: with an empty serial it would give the folder's own name plus ".dtf", a
    // file beside the folder rather than in it.
    return AddLastSlash(folder) + GetVolumeSerial(Path) + ".dtf";
}

namespace
{

void CallShellFormatDrive(HWND Wnd, UINT Drive, UINT FormatId, UINT Options)
{
    using TSHFormatDrive = DWORD(WINAPI *)(HWND, UINT, UINT, UINT);
    vcl::LibraryHandle shell(::LoadLibraryA("shell32.dll"));
    if (!shell)
        return;
    auto format = reinterpret_cast<TSHFormatDrive>(
        reinterpret_cast<void (*)()>(::GetProcAddress(shell.get(), "SHFormatDrive")));
    if (format)
        format(Wnd, Drive, FormatId, Options);
}

} // namespace

TFormatDriveCall FormatDriveCall = CallShellFormatDrive;

void FormatDrive(HWND Wnd, char Drive, bool Quick)
{
    const char letter =
        (Drive >= 'a' && Drive <= 'z') ? static_cast<char>(Drive - 'a' + 'A') : Drive;
    if (letter < 'A' || letter > 'Z' || !FormatDriveCall)
        return;
    // The options bit presets the quick-format box on the NT line; Windows 9x reads the same
    // bit the other way round.
    const bool nt = (::GetVersion() & 0x80000000u) == 0;
    const bool option = nt ? Quick : !Quick;
    FormatDriveCall(Wnd, static_cast<UINT>(letter - 'A'), SHFMT_ID_DEFAULT,
                    option ? SHFMT_OPT_FULL : 0);
}

} // namespace Fileutil
