#include "operations/Filesystem.h"

HANDLE TFileSystem::OpenRead(const AnsiString &Path)
{
    return CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE TFileSystem::CreateNew(const AnsiString &Path)
{
    return CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool TFileSystem::Read(HANDLE File, void *Buffer, DWORD Count, DWORD &Got)
{
    Got = 0;
    return ReadFile(File, Buffer, Count, &Got, nullptr) != FALSE;
}

bool TFileSystem::Write(HANDLE File, const void *Buffer, DWORD Count, DWORD &Put)
{
    Put = 0;
    return WriteFile(File, Buffer, Count, &Put, nullptr) != FALSE;
}

bool TFileSystem::Close(HANDLE File)
{
    return CloseHandle(File) != FALSE;
}

bool TFileSystem::GetSize(HANDLE File, std::uint64_t &Size)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(File, &size))
        return false;
    Size = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool TFileSystem::GetLastWriteTime(HANDLE File, FILETIME &Time)
{
    return GetFileTime(File, nullptr, nullptr, &Time) != FALSE;
}

bool TFileSystem::SetLastWriteTime(HANDLE File, const FILETIME &Time)
{
    return SetFileTime(File, nullptr, nullptr, &Time) != FALSE;
}

bool TFileSystem::RemoveFile(const AnsiString &Path)
{
    return DeleteFileA(Path.c_str()) != FALSE;
}

bool TFileSystem::RenameFile(const AnsiString &From, const AnsiString &To, bool Replace)
{
    return MoveFileExA(From.c_str(), To.c_str(), Replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
}

bool TFileSystem::SetAttributes(const AnsiString &Path, DWORD Attributes)
{
    return SetFileAttributesA(Path.c_str(), Attributes) != FALSE;
}

bool TFileSystem::CreateFolder(const AnsiString &Path)
{
    return CreateDirectoryA(Path.c_str(), nullptr) != FALSE;
}

bool TFileSystem::RemoveFolder(const AnsiString &Path)
{
    return RemoveDirectoryA(Path.c_str()) != FALSE;
}

DWORD TFileSystem::ListFolder(const AnsiString &Folder, const Fileutil::TEntryFunc &Fn)
{
    return Fileutil::ForEachEntry(Folder, Fn);
}

DWORD TFileSystem::GetAttributes(const AnsiString &Path)
{
    return GetFileAttributesA(Path.c_str());
}

bool TFileSystem::GetIdentity(const AnsiString &Path, TFileIdentity &Identity)
{
    // No access rights are asked for, so a file open elsewhere without sharing still answers;
    // backup semantics let a folder be opened at all.
    HANDLE handle =
        CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(handle, &info) != FALSE;
    CloseHandle(handle);
    if (!ok)
        return false;
    Identity.Volume = info.dwVolumeSerialNumber;
    Identity.Index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

TFileSystem &DefaultFileSystem()
{
    static TFileSystem system;
    return system;
}
