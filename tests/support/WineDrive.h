// A drive letter of its own for a test, mapped to a folder for the test's lifetime, so that code
// which scans a whole drive from its root can be run on a small temporary tree.
//
// Under Wine a drive letter is a symbolic link in the prefix's "dosdevices" folder; the link is
// made and removed by the Unix ln and rm, which a Wine process can start like any program. Wine
// cannot wait for a Unix process, so the mapping is polled until the drive answers. The link
// alone makes paths on the drive work, but GetLogicalDrives (and so every drive list) reports
// only the letters the Wine server knows as device names. A drive made Listed is also defined
// as a DOS device, which every process of the server sees until the definition is removed; the
// scenarios that pick drives in the program's drive chooser need that.
#pragma once

#include "framework/SysUtils.h"

#include <windows.h>

namespace fwtest
{

// The Unix path of a Windows path ("" when Wine cannot say, or not under Wine).
inline AnsiString UnixPath(const AnsiString &Path)
{
    using TUnixName = char *(CDECL *)(LPCWSTR);
    auto unixName = reinterpret_cast<TUnixName>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return AnsiString();
    WCHAR wide[MAX_PATH + 1];
    MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, wide, MAX_PATH + 1);
    char *name = unixName(wide);
    if (!name)
        return AnsiString();
    AnsiString result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Starts a Unix program (Program is its Unix path, e.g. "/bin/ln") without waiting for it; false
// when it could not be started. For a Unix program Wine reports success but fills the process
// information with whatever its stack held: the handles are not ours to wait on or close (closing
// them closed other handles of this process at random). Callers poll for the result.
inline bool StartUnixProgram(const char *Program, AnsiString CommandLine)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    AnsiString windowsExe = AnsiString("Z:") + Program;
    for (char &c : windowsExe)
        if (c == '/')
            c = '\\';
    return CreateProcessA(windowsExe.c_str(), CommandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi) != FALSE;
}

class WineDrive
{
  public:
    enum TListing
    {
        Unlisted,
        Listed
    };
    explicit WineDrive(const AnsiString &Folder, TListing Listing = Unlisted)
    {
        const AnsiString unixFolder = UnixPath(Folder);
        const AnsiString devices = DosDevices();
        if (unixFolder.empty() || devices.empty())
            return;
        const DWORD used = GetLogicalDrives();
        for (char letter = 'P'; letter <= 'Y'; ++letter)
        {
            const AnsiString link = devices + "/" + char(letter - 'A' + 'a') + ":";
            if (used & (1u << (letter - 'A')))
                continue;
            // A letter another run left behind (its folder gone) is taken over.
            StartUnixProgram("/bin/ln", "ln -sfn \"" + unixFolder + "\" \"" + link + "\"");
            const AnsiString root = AnsiString(1, letter) + ":\\";
            for (int i = 0; i < 250 && GetDriveTypeA(root.c_str()) != DRIVE_FIXED; ++i)
                Sleep(20);
            if (GetDriveTypeA(root.c_str()) == DRIVE_FIXED)
            {
                FLetter = letter;
                FLink = link;
                FDefined =
                    Listing == Listed && DefineDosDeviceA(0, Drive().c_str(), Folder.c_str()) != 0;
            }
            return;
        }
    }
    ~WineDrive()
    {
        if (!FLetter)
            return;
        if (FDefined)
            DefineDosDeviceA(DDD_REMOVE_DEFINITION, Drive().c_str(), nullptr);
        StartUnixProgram("/bin/rm", "rm -f \"" + FLink + "\"");
        // Gone before the next test looks for a free letter.
        for (int i = 0; i < 250 && GetDriveTypeA(Root().c_str()) == DRIVE_FIXED; ++i)
            Sleep(20);
    }
    WineDrive(const WineDrive &) = delete;
    WineDrive &operator=(const WineDrive &) = delete;

    bool Mapped() const { return FLetter != 0; }
    // "P:" and "P:\".
    AnsiString Drive() const { return AnsiString(1, FLetter) + ":"; }
    AnsiString Root() const { return Drive() + "\\"; }

  private:
    static AnsiString DosDevices()
    {
        char prefix[MAX_PATH + 1] = {};
        if (GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix) == 0)
        {
            char home[MAX_PATH + 1] = {};
            if (GetEnvironmentVariableA("HOME", home, sizeof home) == 0)
                return AnsiString();
            return AnsiString(home) + "/.wine/dosdevices";
        }
        return AnsiString(prefix) + "/dosdevices";
    }

    char FLetter = 0;
    AnsiString FLink;
    bool FDefined = false;
};

} // namespace fwtest
