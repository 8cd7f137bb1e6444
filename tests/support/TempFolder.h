// A fresh folder under the system's temporary folder for one test, removed with its contents
// at the end.
#pragma once

#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "support/FileBytes.h"

#include <windows.h>
#include <string>

namespace fwtest
{

// Moves the process out of whatever folder it is in (a file list leaves it in the folder it
// showed), so that a test's temporary folders can be removed.
inline void LeaveShownFolder()
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    SetCurrentDirectoryA(windows);
}

class TempFolder
{
  public:
    TempFolder()
    {
        char base[MAX_PATH + 1];
        GetTempPathA(sizeof base, base);
        static unsigned serial = 0;
        do
        {
            FPath = IncludeTrailingBackslash(base) + "velmora-test-" +
                    IntToHex(GetCurrentProcessId(), 1) + "-" + IntToStr(serial++);
        } while (!CreateDirectoryA(FPath.c_str(), nullptr));
    }
    ~TempFolder() { Remove(FPath); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const AnsiString &Path() const { return FPath; }
    AnsiString operator/(const AnsiString &Name) const { return FPath + "\\" + Name; }

    // Writes Bytes as the whole content of the file Name in the folder.
    void WriteFile(const AnsiString &Name, const std::string &Bytes) const
    {
        WriteAll(*this / Name, Bytes);
    }

    // The whole content of the file Name in the folder ("" when it cannot be read).
    std::string ReadFile(const AnsiString &Name) const { return ReadAll(*this / Name); }

    // The names in the folder, "." and ".." left out.
    int EntryCount() const
    {
        WIN32_FIND_DATAA fd;
        vcl::FindHandle find(FindFirstFileA((FPath + "\\*").c_str(), &fd));
        int count = 0;
        if (find)
            do
            {
                AnsiString name = fd.cFileName;
                if (name != "." && name != "..")
                    ++count;
            } while (FindNextFileA(find.get(), &fd));
        return count;
    }

  private:
    static void Remove(const AnsiString &Folder)
    {
        WIN32_FIND_DATAA fd;
        {
            vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
            if (find)
                do
                {
                    AnsiString name = fd.cFileName;
                    if (name == "." || name == "..")
                        continue;
                    AnsiString full = Folder + "\\" + name;
                    // A folder link goes itself: what it leads to is not the test's to change
                    // or remove.
                    const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
                    if ((fd.dwFileAttributes & link) == link)
                    {
                        RemoveDirectoryA(full.c_str());
                        continue;
                    }
                    SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                        Remove(full);
                    else
                        DeleteFileA(full.c_str());
                } while (FindNextFileA(find.get(), &fd));
        }
        // Under Wine a folder that served as a started program's working folder stays in use
        // for a moment after the program has ended: retry a sharing violation for a while.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            if (RemoveDirectoryA(Folder.c_str()) || GetLastError() != ERROR_SHARING_VIOLATION)
                break;
            Sleep(50);
        }
    }

    AnsiString FPath;
};

// Whether a file or folder of that name is there.
inline bool Exists(const AnsiString &Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The process's current directory.
inline AnsiString CurrentDir()
{
    char buffer[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

} // namespace fwtest
