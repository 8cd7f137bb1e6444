#include "operations/Filesystem.h"

#include "framework/Handles.h"
#include "services/Fileutil.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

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

int LastError()
{
    const DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : ERROR_GEN_FAILURE;
}

int WriteError(DWORD Put, DWORD Count)
{
    return Put != Count && GetLastError() == 0 ? ERROR_DISK_FULL : LastError();
}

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
    return CreateFileA(Path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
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

// The native calls behind the file index, a listing with indexes, a rename of an open file and
// a file made inside an open folder: each does its one thing (the Win32 function that gives the
// index also reads the volume's serial number), and all are there on every system since Windows
// NT, also where the Win32 functions that wrap some of them are not.
struct TIoStatus
{
    ULONG_PTR Status;
    ULONG_PTR Information;
};
using TQueryInformationFile = LONG(WINAPI *)(HANDLE File, TIoStatus *Status, void *Information,
                                             ULONG Length, int InformationClass);
using TSetInformationFile = TQueryInformationFile;
using TQueryDirectoryFile = LONG(WINAPI *)(HANDLE File, HANDLE Event, void *Apc, void *Context,
                                           TIoStatus *Status, void *Information, ULONG Length,
                                           int InformationClass, BOOLEAN Single, void *Mask,
                                           BOOLEAN Restart);
struct TUnicodeString
{
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};
using TDosPathToNtPath = BOOLEAN(WINAPI *)(PCWSTR DosPath, TUnicodeString *NtPath, PWSTR *FilePart,
                                           void *Relative);
using TFreeUnicodeString = void(WINAPI *)(TUnicodeString *String);
using TStatusToError = ULONG(WINAPI *)(LONG Status);
struct TObjectAttributes
{
    ULONG Length;
    HANDLE RootDirectory;
    TUnicodeString *ObjectName;
    ULONG Attributes;
    void *SecurityDescriptor;
    void *SecurityQualityOfService;
};
using TCreateFile = LONG(WINAPI *)(HANDLE *File, ACCESS_MASK Access, TObjectAttributes *Attributes,
                                   TIoStatus *Status, LARGE_INTEGER *AllocationSize,
                                   ULONG FileAttributes, ULONG Sharing, ULONG Disposition,
                                   ULONG Options, void *Ea, ULONG EaLength);

constexpr int FileRenameInformation = 10;
constexpr int FileInternalInformation = 6;
constexpr int FileIdBothDirectoryInformation = 37;
constexpr LONG StatusNoMoreFiles = static_cast<LONG>(0x80000006);
constexpr LONG StatusNoSuchFile = static_cast<LONG>(0xC000000F); // an empty root, at once
constexpr LONG StatusNameCollision = static_cast<LONG>(0xC0000035);
constexpr ULONG CaseInsensitive = 0x40;             // OBJ_CASE_INSENSITIVE
constexpr ULONG CreateOnly = 2;                     // FILE_CREATE
constexpr ULONG NewFileOptions = 0x40 | 0x20 | 0x4; // a file, synchronous, read in sequence

struct TFileIdBothDirInformation
{
    ULONG NextEntryOffset;
    ULONG FileIndex;
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime;
    LARGE_INTEGER EndOfFile, AllocationSize;
    ULONG FileAttributes;
    ULONG FileNameLength; // bytes
    ULONG EaSize;
    CHAR ShortNameLength;
    WCHAR ShortName[12];
    LARGE_INTEGER FileId;
    WCHAR FileName[1];
};

template <typename TFunction> TFunction Native(const char *Name)
{
    return reinterpret_cast<TFunction>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("ntdll.dll"), Name)));
}

TQueryInformationFile QueryInformationFile()
{
    static const auto query = Native<TQueryInformationFile>("NtQueryInformationFile");
    return query;
}

// A failed native call as the Win32 error it stands for.
bool FailWith(LONG Status)
{
    static const auto toError = Native<TStatusToError>("RtlNtStatusToDosError");
    SetLastError(toError ? toError(Status) : ERROR_GEN_FAILURE);
    return false;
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
        TIoStatus status{};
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

bool TFileSystem::RenameOpenFile(HANDLE File, const AnsiString &To, bool Replace)
{
    static const auto setInformation = Native<TSetInformationFile>("NtSetInformationFile");
    static const auto toNtPath = Native<TDosPathToNtPath>("RtlDosPathNameToNtPathName_U");
    static const auto freeString = Native<TFreeUnicodeString>("RtlFreeUnicodeString");
    if (!setInformation || !toNtPath || !freeString)
    {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    if (!Openable(To))
        return false;
    std::wstring wide(To.size() + 1, L'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, To.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    TUnicodeString name{};
    if (length == 0 || !toNtPath(wide.c_str(), &name, nullptr, nullptr))
    {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // The request: whether to replace, no root (the name is whole), the name's length in
    // bytes and the name itself.
    struct THead
    {
        BOOLEAN ReplaceIfExists;
        HANDLE RootDirectory;
        ULONG FileNameLength;
    };
    const std::size_t nameAt = offsetof(THead, FileNameLength) + sizeof(ULONG);
    std::vector<char> request(nameAt + name.Length + sizeof(WCHAR), '\0');
    THead head{Replace ? BOOLEAN{1} : BOOLEAN{0}, nullptr, name.Length};
    std::memcpy(request.data(), &head, nameAt);
    std::memcpy(request.data() + nameAt, name.Buffer, name.Length);
    freeString(&name);
    TIoStatus status{};
    const LONG result = setInformation(File, &status, request.data(),
                                       static_cast<ULONG>(request.size()), FileRenameInformation);
    return result >= 0 || FailWith(result);
}

HANDLE TFileSystem::OpenFolder(const AnsiString &Path)
{
    return CreateFileA(Path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE TFileSystem::CreateNewIn(HANDLE Folder, const AnsiString &Name)
{
    static const auto create = Native<TCreateFile>("NtCreateFile");
    if (!create)
    {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return INVALID_HANDLE_VALUE;
    }
    if (!Openable(Name))
        return INVALID_HANDLE_VALUE;
    // A name, not a path: a separator would reach into another folder.
    std::wstring wide(Name.size() + 1, L'\0');
    const int length =
        Name.find_first_of("\\/:") == AnsiString::npos
            ? MultiByteToWideChar(CP_ACP, 0, Name.data(), static_cast<int>(Name.size()),
                                  wide.data(), static_cast<int>(wide.size()))
            : 0;
    if (length <= 0)
    {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    TUnicodeString name{static_cast<USHORT>(length * sizeof(WCHAR)),
                        static_cast<USHORT>(length * sizeof(WCHAR)), wide.data()};
    TObjectAttributes attributes{sizeof attributes, Folder,  &name,
                                 CaseInsensitive,   nullptr, nullptr};
    TIoStatus status{};
    HANDLE file = INVALID_HANDLE_VALUE;
    // The rights and options of CreateNew's CreateFileA call.
    const LONG result =
        create(&file, GENERIC_WRITE | DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes,
               &status, nullptr, FILE_ATTRIBUTE_NORMAL, 0, CreateOnly, NewFileOptions, nullptr, 0);
    if (result >= 0)
        return file;
    // As CreateFileA says it of a name that is taken.
    if (result == StatusNameCollision)
        SetLastError(ERROR_FILE_EXISTS);
    else
        FailWith(result);
    return INVALID_HANDLE_VALUE;
}

DWORD TFileSystem::ListFileIndexes(
    const AnsiString &Folder,
    const std::function<void(const AnsiString &Path, std::uint64_t Index, DWORD Attributes)> &Fn)
{
    static const auto queryDirectory = Native<TQueryDirectoryFile>("NtQueryDirectoryFile");
    if (!queryDirectory)
        return ERROR_CALL_NOT_IMPLEMENTED;
    const vcl::KernelHandle folder(CreateFileA(
        Folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder)
        return GetLastError();
    // Entries start on 8-byte boundaries.
    std::vector<std::uint64_t> block(8192);
    for (bool first = true;; first = false)
    {
        TIoStatus status{};
        const LONG result =
            queryDirectory(folder.get(), nullptr, nullptr, nullptr, &status, block.data(),
                           static_cast<ULONG>(block.size() * sizeof block[0]),
                           FileIdBothDirectoryInformation, FALSE, nullptr, first ? TRUE : FALSE);
        if (result == StatusNoMoreFiles || result == StatusNoSuchFile)
            return ERROR_SUCCESS;
        if (result < 0)
        {
            FailWith(result);
            return GetLastError();
        }
        const char *at = reinterpret_cast<const char *>(block.data());
        for (;;)
        {
            const auto *entry = reinterpret_cast<const TFileIdBothDirInformation *>(at);
            char name[MAX_PATH * 2];
            BOOL lossy = FALSE;
            const int length =
                WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, entry->FileName,
                                    static_cast<int>(entry->FileNameLength / sizeof(WCHAR)), name,
                                    sizeof name, nullptr, &lossy);
            const AnsiString entryName(name, length > 0 ? length : 0);
            if (length > 0 && !lossy && entryName != "." && entryName != "..")
                Fn(Fileutil::AddToPath(Folder, entryName),
                   static_cast<std::uint64_t>(entry->FileId.QuadPart), entry->FileAttributes);
            if (entry->NextEntryOffset == 0)
                break;
            at += entry->NextEntryOffset;
        }
    }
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
        if (Fileutil::PathTooLong(probe) || Fileutil::PathTooLong(Fileutil::AddToPath(B, name)))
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
