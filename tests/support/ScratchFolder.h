// A temporary folder for one test, removed with everything in it at the end, and the folder of
// the test executable (where the stand-in libraries and programs are built). Plain std::string
// and Win32, so that the stand-ins' tests, which link none of the program's units, can use it.
#pragma once

#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>

namespace fwtest
{

inline std::string ExeFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\'));
}

// Gives the file at Path the last-write time of now and HoursAhead hours, so that a test can make
// a file newer than its copy in an archive without waiting for the clock (archives keep times
// in two-second steps).
inline void Touch(const std::string &Path, int HoursAhead)
{
    HANDLE f = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << Path;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart += uint64_t(HoursAhead) * 3600 * 10000000;
    now.dwLowDateTime = t.LowPart;
    now.dwHighDateTime = t.HighPart;
    EXPECT_TRUE(SetFileTime(f, nullptr, nullptr, &now)) << Path;
    CloseHandle(f);
}

class ScratchFolder
{
  public:
    // Prefix names the folder in the temporary folder, so that a leftover one tells its test.
    explicit ScratchFolder(const std::string &Prefix)
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        static unsigned serial = 0;
        do
            Path = std::string(base) + Prefix + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(serial++);
        while (!CreateDirectoryA(Path.c_str(), nullptr));
    }
    ~ScratchFolder() { Remove(Path); }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::string operator/(const std::string &Name) const { return Path + "\\" + Name; }

    // Writes Bytes to Name (below the folder), making the folders on the way.
    void Write(const std::string &Name, const std::string &Bytes) const
    {
        MakeFoldersTo(*this / Name);
        ASSERT_TRUE(WriteAll(*this / Name, Bytes)) << Name;
    }

    // The content, or "<missing>".
    std::string Read(const std::string &Name) const { return ReadAll(*this / Name, "<missing>"); }

    bool Exists(const std::string &Name) const
    {
        return GetFileAttributesA((*this / Name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Every file and folder below, as relative paths ("sub\" for folders), sorted.
    std::vector<std::string> List(const std::string &Sub = "") const
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA((Path + "\\" + Sub + "*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE)
            return out;
        do
        {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                out.push_back(Sub + name + "\\");
                for (const std::string &inner : List(Sub + name + "\\"))
                    out.push_back(inner);
            }
            else
                out.push_back(Sub + name);
        } while (FindNextFileA(find, &fd));
        FindClose(find);
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string Path;

  private:
    static void Remove(const std::string &Folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &fd);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                const std::string name = fd.cFileName;
                if (name == "." || name == "..")
                    continue;
                const std::string full = Folder + "\\" + name;
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(find, &fd));
            FindClose(find);
        }
        RemoveDirectoryA(Folder.c_str());
    }
};

} // namespace fwtest
