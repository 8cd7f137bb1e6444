// A fresh folder under the system's temporary folder for one test, removed with its contents
// at the end.
#pragma once

#include "framework/Handles.h"
#include "framework/SysUtils.h"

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
        vcl::KernelHandle f(CreateFileA((*this / Name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ::WriteFile(f.get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr);
    }

    // The whole content of the file Name in the folder ("" when it cannot be read).
    std::string ReadFile(const AnsiString &Name) const
    {
        vcl::KernelHandle f(CreateFileA((*this / Name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        std::string result;
        char chunk[4096];
        DWORD got = 0;
        while (f && ::ReadFile(f.get(), chunk, sizeof chunk, &got, nullptr) && got != 0)
            result.append(chunk, got);
        return result;
    }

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
