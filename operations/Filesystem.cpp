#include "operations/Filesystem.h"

#include "framework/Handles.h"
#include "services/Fileutil.h"

namespace
{

// Whether a path may be opened by its name: a last component that the system takes for a
// device or strips ("aux.txt", "name.") would open the device (whose reads may never end, and
// opening a serial port is not harmless either) or another file. Fails with ERROR_INVALID_NAME.
bool Openable(const AnsiString &Path)
{
    const size_t slash = Path.find_last_of("\\/:");
    if (!Fileutil::IsReservedFileName(slash == AnsiString::npos ? Path : Path.substr(slash + 1)))
        return true;
    SetLastError(ERROR_INVALID_NAME);
    return false;
}

} // namespace

HANDLE TFileSystem::OpenRead(const AnsiString &Path)
{
    if (!Openable(Path))
        return INVALID_HANDLE_VALUE;
    return CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE TFileSystem::CreateNew(const AnsiString &Path)
{
    if (!Openable(Path))
        return INVALID_HANDLE_VALUE;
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

namespace
{

// A handle that asks for nothing but the file's identity: no access rights, so a file open
// elsewhere without sharing still answers; backup semantics let a folder be opened at all.
vcl::KernelHandle OpenForIdentity(const AnsiString &Path)
{
    if (!Openable(Path))
        return vcl::KernelHandle();
    return vcl::KernelHandle(
        CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The file index alone, from the native call that reads nothing else; the Win32 function that
// gives it also reads the volume's serial number.
using TQueryInformationFile = LONG(WINAPI *)(HANDLE File, void *Status, void *Information,
                                             ULONG Length, int InformationClass);
constexpr int FileInternalInformation = 6;

TQueryInformationFile QueryInformationFile()
{
    static const auto query = reinterpret_cast<TQueryInformationFile>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
    return query;
}

} // namespace

bool TFileSystem::GetIdentity(const AnsiString &Path, TFileIdentity &Identity)
{
    const vcl::KernelHandle handle = OpenForIdentity(Path);
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || !GetFileInformationByHandle(handle.get(), &info))
        return false;
    auto join = [](DWORD High, DWORD Low) { return (std::uint64_t{High} << 32) | Low; };
    Identity.Volume = info.dwVolumeSerialNumber;
    Identity.Index = join(info.nFileIndexHigh, info.nFileIndexLow);
    Identity.Folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    Identity.Size = join(info.nFileSizeHigh, info.nFileSizeLow);
    Identity.Created = join(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime);
    Identity.Written =
        join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    return true;
}

bool TFileSystem::GetFileIndex(const AnsiString &Path, std::uint64_t &Index)
{
    const vcl::KernelHandle handle = OpenForIdentity(Path);
    return handle && GetFileIndex(handle.get(), Index);
}

bool TFileSystem::GetFileIndex(HANDLE File, std::uint64_t &Index)
{
    if (const TQueryInformationFile query = QueryInformationFile())
    {
        struct
        {
            ULONG_PTR Status;
            ULONG_PTR Information;
        } status{};
        LARGE_INTEGER index{};
        if (query(File, &status, &index, sizeof index, FileInternalInformation) >= 0)
        {
            Index = static_cast<std::uint64_t>(index.QuadPart);
            return true;
        }
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(File, &info))
        return false;
    Index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

TFileSystem &DefaultFileSystem()
{
    static TFileSystem system;
    return system;
}

namespace
{

// Whether a file made in folder A shows in folder B: 1 yes, 0 no, -1 when no probe could be
// made there (a read-only medium, a path too long).
int ProbeSameFolder(TFileSystem &Fs, const AnsiString &A, const AnsiString &B)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const AnsiString name = "~vp" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(GetTickCount()) + "-" + std::to_string(serial++) +
                                ".tmp";
        const AnsiString probe = Fileutil::AddToPath(A, name);
        if (probe.size() >= MAX_PATH || Fileutil::AddToPath(B, name).size() >= MAX_PATH)
            return -1;
        const HANDLE made = Fs.CreateNew(probe);
        if (made == INVALID_HANDLE_VALUE)
        {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return -1;
        }
        Fs.Close(made);
        const bool seen = Fs.GetAttributes(Fileutil::AddToPath(B, name)) != INVALID_FILE_ATTRIBUTES;
        Fs.RemoveFile(probe);
        return seen ? 1 : 0;
    }
    return -1;
}

} // namespace

bool IsSameItem(TFileSystem &Fs, const AnsiString &A, const TFileIdentity &IdA, const AnsiString &B,
                const TFileIdentity &IdB)
{
    if (IdA.Index != IdB.Index || IdA.Folder != IdB.Folder)
        return false;
    if (IdA.Volume == IdB.Volume)
        return true;
    const bool factsAgree =
        IdA.Size == IdB.Size && IdA.Created == IdB.Created && IdA.Written == IdB.Written;
    if (!IdA.Folder)
        return factsAgree;
    // Folders are where a copy of the facts is likeliest (the roots of two media of one make
    // may carry the same index and no times at all): a probe is asked first.
    const int probe = ProbeSameFolder(Fs, A, B);
    return probe < 0 ? factsAgree : probe == 1;
}

bool IsSameItem(TFileSystem &Fs, const AnsiString &A, const AnsiString &B)
{
    // The index is cheap to ask for and tells most items apart; the whole identity reads the
    // volume's serial as well, which is slow.
    std::uint64_t indexA = 0, indexB = 0;
    if (!Fs.GetFileIndex(A, indexA) || !Fs.GetFileIndex(B, indexB) || indexA != indexB)
        return false;
    TFileIdentity a, b;
    return Fs.GetIdentity(A, a) && Fs.GetIdentity(B, b) && IsSameItem(Fs, A, a, B, b);
}
