// A file's whole content read and written in one call, in plain std::string and Win32 (the
// stand-ins' tests use it too).
#pragma once

#include <windows.h>
#include <string>

namespace fwtest
{

// The whole content of the file at Path; Missing when the file cannot be opened. Another
// program may hold the file open for writing meanwhile.
inline std::string ReadAll(const std::string &Path, const std::string &Missing = "")
{
    HANDLE f = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return Missing;
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got != 0)
        bytes.append(chunk, got);
    CloseHandle(f);
    return bytes;
}

// Writes Bytes as the whole content of the file at Path, in a folder that is there; false when
// the file cannot be made or written whole.
inline bool WriteAll(const std::string &Path, const std::string &Bytes)
{
    HANDLE f = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole =
        ::WriteFile(f, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) &&
        written == Bytes.size();
    CloseHandle(f);
    return whole;
}

// Makes the folders on the way to Path (a path with a drive, "C:\..."); those there stay.
inline void MakeFoldersTo(const std::string &Path)
{
    for (std::size_t at = Path.find('\\', 3); at != std::string::npos; at = Path.find('\\', at + 1))
        CreateDirectoryA(Path.substr(0, at).c_str(), nullptr);
}

} // namespace fwtest
