// What the ARJ, RAR and ACE stand-ins share on Windows: the archive file, text and time
// conversions, the writers' output and the safe extraction of one stored member.
#include "services/Localtime.h"
#include "standins/ArchiveFormats.h"
#include "standins/ZipFormat.h"

#include <cstring>

namespace arc
{

namespace
{

// An open file; InFile has checked every read against its size.
class FileBytes : public ByteSource
{
  public:
    FileBytes(vcl::KernelHandle File, uint64_t Size) : File_(std::move(File)), Size_(Size) {}
    uint64_t Size() const override { return Size_; }
    // Reads in blocks of at most 1 MiB and loops, because ReadFile may return fewer bytes. A read
    // that returns zero bytes means the file ended early, so it fails instead of looping forever.
    bool Read(uint64_t Offset, void *Buffer, size_t Count) const override
    {
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(Offset);
        if (!SetFilePointerEx(File_.get(), at, nullptr, FILE_BEGIN))
            return false;
        auto *out = static_cast<uint8_t *>(Buffer);
        while (Count > 0)
        {
            DWORD got = 0;
            const DWORD want = DWORD(Count > (1u << 20) ? (1u << 20) : Count);
            if (!ReadFile(File_.get(), out, want, &got, nullptr) || got == 0)
                return false;
            out += got;
            Count -= got;
        }
        return true;
    }

  private:
    vcl::KernelHandle File_;
    uint64_t Size_;
};

} // namespace

bool InFile::Open(const std::string &Path)
{
    // The old source is dropped first, so after a failed open the InFile is empty and every Read
    // fails. FILE_SHARE_READ keeps other writers out while the archive is open.
    Source_.reset();
    vcl::KernelHandle file(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        return false;
    Source_ = std::make_unique<FileBytes>(std::move(file), uint64_t(size.QuadPart));
    return true;
}

// Little-endian, as Get16 reads it back.
void Put16(std::string &Out, uint16_t V)
{
    Out += char(V & 0xFF);
    Out += char(V >> 8);
}

void Put32(std::string &Out, uint32_t V)
{
    Put16(Out, uint16_t(V));
    Put16(Out, uint16_t(V >> 16));
}

bool WideToAnsi(const std::wstring &In, std::string &Out)
{
    Out.clear();
    // Empty input is handled first, because converting zero characters would be reported as a
    // failure.
    if (In.empty())
        return true;
    // WC_NO_BEST_FIT_CHARS together with the lossy flag makes a character without an exact ANSI
    // form fail, instead of becoming a look-alike character.
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, In.data(), int(In.size()),
                                      nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy)
        return false;
    Out.resize(size_t(n));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, In.data(), int(In.size()), Out.data(), n,
                        nullptr, &lossy);
    return !lossy;
}

bool Utf8ToAnsi(const std::string &In, std::string &Out)
{
    Out.clear();
    if (In.empty())
        return true;
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail the measuring call (n <= 0).
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, In.data(), int(In.size()), nullptr, 0);
    if (n <= 0)
        return false;
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, In.data(), int(In.size()), wide.data(), n);
    return WideToAnsi(wide, Out);
}

// Has no failure result: a failed conversion gives an empty string, and bytes the code page does
// not define are replaced by the conversion itself.
std::wstring Widen(const std::string &Text, unsigned CodePage)
{
    if (Text.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CodePage, 0, Text.data(), int(Text.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CodePage, 0, Text.data(), int(Text.size()), wide.data(), n);
    return wide;
}

// Tries an exact conversion first; if that fails, it converts again with '?' as the default
// character, so each character that has no ANSI form comes out as '?'.
std::string AnsiOrMarked(const std::wstring &Wide)
{
    std::string out;
    if (WideToAnsi(Wide, out))
        return out;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), int(Wide.size()),
                                      nullptr, 0, "?", nullptr);
    out.assign(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), int(Wide.size()), out.data(),
                            n, "?", nullptr);
    return out;
}

// A short write counts as failure. The pointer is left just after the written bytes.
bool WriteAt(HANDLE Out, uint64_t Offset, const std::string &Bytes)
{
    DWORD written = 0;
    return SeekTo(Out, Offset) &&
           WriteFile(Out, Bytes.data(), DWORD(Bytes.size()), &written, nullptr) &&
           written == Bytes.size();
}

bool SeekTo(HANDLE Out, uint64_t Offset)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(Offset);
    return SetFilePointerEx(Out, at, nullptr, FILE_BEGIN);
}

// Moving by zero from the current position reports that position; if the call fails, at stays 0.
uint64_t Tell(HANDLE Out)
{
    LARGE_INTEGER zero{}, at{};
    SetFilePointerEx(Out, zero, &at, FILE_CURRENT);
    return uint64_t(at.QuadPart);
}

// InFile::Read checks the bounds, so a range running past the archive's end fails instead of
// copying garbage.
bool CopyRange(HANDLE Out, const InFile &From, uint64_t Offset, uint64_t Count)
{
    std::vector<char> block(64 * 1024);
    while (Count > 0)
    {
        const size_t n = size_t(Count < block.size() ? Count : block.size());
        DWORD written = 0;
        if (!From.Read(Offset, block.data(), n) ||
            !WriteFile(Out, block.data(), DWORD(n), &written, nullptr) || written != n)
            return false;
        Offset += n;
        Count -= n;
    }
    return true;
}

// A short read (got != want) fails, so Source must really hold Size more bytes from its current
// position.
bool CopyStream(HANDLE Out, HANDLE Source, uint64_t Size, uint32_t &Crc)
{
    std::vector<char> block(64 * 1024);
    while (Size > 0)
    {
        DWORD got = 0, written = 0;
        const DWORD want = DWORD(Size < block.size() ? Size : block.size());
        if (!ReadFile(Source, block.data(), want, &got, nullptr) || got != want)
            return false;
        Crc = Crc32(Crc, block.data(), got);
        if (!WriteFile(Out, block.data(), got, &written, nullptr) || written != got)
            return false;
        Size -= got;
    }
    return true;
}

// The DOS date goes in the high 16 bits and the time in the low 16; Extract splits them again with
// HIWORD and LOWORD.
uint32_t FileTimeToDos(const FILETIME &Time)
{
    WORD date = 0, time = 0;
    if (!Localtime::UtcToDos(Time, date, time))
        return 0;
    return uint32_t(date) << 16 | time;
}

uint32_t FileTicksToDos(uint64_t Ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = DWORD(Ticks);
    ft.dwHighDateTime = DWORD(Ticks >> 32);
    return FileTimeToDos(ft);
}

// Seconds since 1970 become 100-ns ticks since 1601; 116444736000000000 is the tick count between
// those two epochs. For example, 0 seconds is 1970, which is before 1980, so FileTimeToDos gives
// 0, the same as a negative input.
uint32_t UnixTimeToDos(int64_t Seconds)
{
    if (Seconds < 0)
        return 0;
    return FileTicksToDos(uint64_t(Seconds) * 10000000ull + 116444736000000000ull);
}

bool SafePath(const std::string &Name, bool WithPaths, std::string &Path)
{
    return zipfmt::SafeRelativePath(Name, WithPaths, Path);
}

namespace
{

// Copies the member's data to Out (may be null), checking its length and CRC.
Status CopyData(const InFile &From, const Member &M, HANDLE Out, const DataSink &Sink)
{
    // The refusals come in this order, so an encrypted member that is also compressed reports
    // Encrypted.
    if (M.Encrypted)
        return Status::Encrypted;
    if (!M.Stored)
        return Status::Unsupported;
    if (M.SplitAfter || M.SplitBefore)
        return Status::NeedVolume;
    // Stored data is copied as it is, so packed and original size must match. The range is tested
    // as PackedSize > Size - DataOffset, so the sum of the two cannot wrap around.
    if (M.PackedSize != M.Size || M.DataOffset > From.Size() ||
        M.PackedSize > From.Size() - M.DataOffset)
        return Status::BadData;
    std::vector<uint8_t> block(64 * 1024);
    uint64_t left = M.Size, at = M.DataOffset;
    uint32_t crc = Crc32(0, nullptr, 0);
    while (left > 0)
    {
        const size_t n = size_t(left < block.size() ? left : block.size());
        if (!From.Read(at, block.data(), n))
            return Status::ReadError;
        crc = Crc32(crc, block.data(), n);
        DWORD written = 0;
        if (Out && (!WriteFile(Out, block.data(), DWORD(n), &written, nullptr) || written != n))
            return Status::WriteError;
        // A sink that returns false stops the copy with Stopped; whatever was already written to
        // Out stays there, and Extract deletes it when the status is not Ok.
        if (Sink && !Sink(block.data(), n))
            return Status::Stopped;
        at += n;
        left -= n;
    }
    // The CRC can only be judged after all the data has passed, so a mismatch is found after the
    // bytes were written.
    if (M.HasCrc && crc != M.Crc)
        return Status::BadData;
    return Status::Ok;
}

// Makes the parents first, recursing on the part before the last backslash; the recursion stops at
// a drive root (':' left of the slash) or a leading backslash. For example, C:\a\b makes C:\a and
// then C:\a\b. An existing path succeeds only if it is a folder, and a failed CreateDirectoryA
// still succeeds if the path exists afterwards.
bool MakeFolders(const std::string &Folder)
{
    if (Folder.empty())
        return false;
    const DWORD attr = GetFileAttributesA(Folder.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES)
        return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const size_t slash = Folder.find_last_of('\\');
    if (slash != std::string::npos && slash > 0 && Folder[slash - 1] != ':' &&
        !MakeFolders(Folder.substr(0, slash)))
        return false;
    return CreateDirectoryA(Folder.c_str(), nullptr) ||
           GetFileAttributesA(Folder.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes trailing slashes but keeps a drive root and a lone slash: "C:\" stays as it is, while
// "C:\x\\" becomes "C:\x".
std::string WithoutSlash(std::string Folder)
{
    while (Folder.size() > 1 && (Folder.back() == '\\' || Folder.back() == '/') &&
           !(Folder.size() == 3 && Folder[1] == ':'))
        Folder.pop_back();
    return Folder;
}

} // namespace

Status TestMember(const InFile &From, const Member &M, const DataSink &Sink)
{
    // A folder has no data, so testing it always succeeds.
    return M.Folder ? Status::Ok : CopyData(From, M, nullptr, Sink);
}

namespace
{

// Writes the member's data to an open file (null: only reads it through).
using DataWriter = std::function<Status(HANDLE Out)>;

// Reads a member's data from Data through, checking its length and CRC; Out may be null.
Status CheckedData(const MemberData &Data, const Member &M, HANDLE Out, const DataSink &Sink)
{
    if (M.Encrypted)
        return Status::Encrypted;
    if (M.SplitAfter || M.SplitBefore)
        return Status::NeedVolume;
    uint64_t length = 0;
    uint32_t crc = Crc32(0, nullptr, 0);
    bool writeFailed = false;
    // Counts the bytes as they arrive and stops the producer as soon as the total passes M.Size,
    // so nothing past the length in the header is written.
    const Status s = Data([&](const uint8_t *Block, size_t Count) {
        length += Count;
        if (length > M.Size)
            return false;
        crc = Crc32(crc, Block, Count);
        DWORD written = 0;
        if (Out && (!WriteFile(Out, Block, DWORD(Count), &written, nullptr) || written != Count))
        {
            writeFailed = true;
            return false;
        }
        return !Sink || Sink(Block, Count);
    });
    // These checks come before s, because the sink's false return is what stopped Data, and its
    // status may not say why.
    if (writeFailed)
        return Status::WriteError;
    if (length > M.Size)
        return Status::BadData;
    if (s != Status::Ok)
        return s;
    // Also catches data that is too short: a length below M.Size is BadData even when Data
    // reported Ok.
    if (length != M.Size || (M.HasCrc && crc != M.Crc))
        return Status::BadData;
    return Status::Ok;
}

Status Extract(const Member &M, const std::string &Target, bool WithPaths,
               const std::string &ExactPath, Status Ready, const DataWriter &Write);

} // namespace

Status TestMemberFrom(const MemberData &Data, const Member &M, const DataSink &Sink)
{
    return M.Folder ? Status::Ok : CheckedData(Data, M, nullptr, Sink);
}

Status ExtractMemberFrom(const MemberData &Data, const Member &M, const std::string &Target,
                         bool WithPaths, const std::string &ExactPath, const DataSink &Sink)
{
    // Compressed members pass here because Data unpacks them; only encryption and splitting are
    // refused before anything is created.
    const Status ready = M.Encrypted                     ? Status::Encrypted
                         : M.SplitAfter || M.SplitBefore ? Status::NeedVolume
                                                         : Status::Ok;
    return Extract(M, Target, WithPaths, ExactPath, ready,
                   [&](HANDLE Out) { return CheckedData(Data, M, Out, Sink); });
}

Status ExtractMember(const InFile &From, const Member &M, const std::string &Target, bool WithPaths,
                     const std::string &ExactPath, const DataSink &Sink)
{
    // Extract acts on this status only after folder members are handled, so folders are still made
    // for members whose data cannot be read.
    const Status ready = M.Encrypted                     ? Status::Encrypted
                         : !M.Stored                     ? Status::Unsupported
                         : M.SplitAfter || M.SplitBefore ? Status::NeedVolume
                                                         : Status::Ok;
    return Extract(M, Target, WithPaths, ExactPath, ready,
                   [&](HANDLE Out) { return CopyData(From, M, Out, Sink); });
}

namespace
{

// Ready says whether the data can be had at all, checked before anything is created.
Status Extract(const Member &M, const std::string &Target, bool WithPaths,
               const std::string &ExactPath, Status Ready, const DataWriter &Write)
{
    std::string path;
    // A non-empty ExactPath is used as given, without the SafePath check.
    if (!ExactPath.empty())
        path = ExactPath;
    else
    {
        std::string relative;
        // Folder names are always checked with their path, so an unsafe folder name gives Unsafe
        // even in a flat extraction that then creates nothing.
        if (!SafePath(M.Name, WithPaths || M.Folder, relative))
            return Status::Unsafe;
        if (M.Folder && !WithPaths)
            return Status::Ok; // flat extraction makes no folders
        // An empty Target means the current folder. A root already ends in a backslash, so none is
        // added: "C:\" and "a\b.txt" give "C:\a\b.txt", while "D:\out" gives "D:\out\a\b.txt".
        const std::string base = WithoutSlash(Target.empty() ? std::string(".") : Target);
        path = base + (base.back() == '\\' ? "" : "\\") + relative;
    }
    if (M.Folder)
        return MakeFolders(WithoutSlash(path)) ? Status::Ok : Status::CreateError;

    if (Ready != Status::Ok)
        return Ready;

    const std::string folder = zipfmt::FolderOf(path);
    if (!MakeFolders(WithoutSlash(folder)))
        return Status::CreateError;
    std::string temp;
    // The data goes to a temporary file in the destination's own folder, so the old file stays
    // untouched until the length and CRC have checked out.
    vcl::KernelHandle out = zipfmt::CreateTempIn(folder, "vlm", temp);
    if (!out)
        return Status::CreateError;
    Status s = Write(out.get());
    if (s == Status::Ok)
    {
        FILETIME utc;
        // A zero stamp, or one that does not convert, leaves the file with the time it got on
        // creation.
        if (M.DosTime && Localtime::DosToUtc(HIWORD(M.DosTime), LOWORD(M.DosTime), utc))
            SetFileTime(out.get(), nullptr, nullptr, &utc);
    }
    // The handle is closed before the temporary file is moved or deleted.
    out.reset();
    if (s == Status::Ok)
    {
        // A folder already at the target path is never replaced. An existing file has its
        // attributes reset first, because a read-only file cannot be replaced by MoveFileExA.
        const DWORD old = GetFileAttributesA(path.c_str());
        if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY))
            s = Status::CreateError;
        else
        {
            if (old != INVALID_FILE_ATTRIBUTES)
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
                s = Status::CreateError;
        }
    }
    if (s != Status::Ok)
    {
        DeleteFileA(temp.c_str());
        return s;
    }
    // Only these four attributes are carried over, and only when at least one of them is set in
    // the member.
    const DWORD keep = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_ARCHIVE;
    if (M.Attributes & keep)
        SetFileAttributesA(path.c_str(), M.Attributes & keep);
    return Status::Ok;
}

} // namespace

} // namespace arc
