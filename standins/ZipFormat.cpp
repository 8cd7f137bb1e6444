#include "standins/ZipFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace zipfmt
{

namespace
{

// A central directory larger than this is taken as damage, not read into memory.
constexpr uint32_t MaxDirectorySize = 64u * 1024 * 1024;
// The end record plus the longest comment it may carry.
constexpr uint32_t MaxEndSearch = EndRecordSize + 65535;

} // namespace

// Reads two bytes low byte first: {0x34, 0x12} gives 0x1234; Get32 joins two such halves the same
// way.
uint16_t Get16(const uint8_t *P)
{
    return uint16_t(P[0] | (P[1] << 8));
}
uint32_t Get32(const uint8_t *P)
{
    return uint32_t(Get16(P)) | (uint32_t(Get16(P + 2)) << 16);
}

// Appends the value low byte first, so Put32 of 0x11223344 adds 44 33 22 11.
void Put16(std::string &Out, uint16_t V)
{
    Out.push_back(char(V & 0xFF));
    Out.push_back(char(V >> 8));
}

void Put32(std::string &Out, uint32_t V)
{
    Put16(Out, uint16_t(V & 0xFFFF));
    Put16(Out, uint16_t(V >> 16));
}

// A member is a folder when its directory attribute bit is set or its name ends in either kind of
// slash.
bool Member::IsFolder() const
{
    return (ExternalAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
           (!Name.empty() && (Name.back() == '/' || Name.back() == '\\'));
}

// Finds the end record in the last bytes of the file and checks that it describes a single-volume,
// non-ZIP64 directory that fits in front of it. Then every central header is parsed into Dir. Any
// inconsistency fails with a message in Error and leaves Dir partly filled.
bool ReadDirectory(HANDLE File, Directory &Dir, std::string &Error)
{
    Dir = Directory();
    const uint64_t size = FileSize(File);
    if (size == UINT64_MAX || size < EndRecordSize)
    {
        Error = "This archive is not a valid ZIP archive (too short)";
        return false;
    }
    // At most the end record plus a maximal comment is read; a shorter file is read whole.
    const uint32_t tailSize = uint32_t(std::min<uint64_t>(size, MaxEndSearch));
    const uint64_t tailStart = size - tailSize;
    std::vector<uint8_t> tail(tailSize);
    if (!ReadAt(File, tailStart, tail.data(), tailSize))
    {
        Error = "Error while reading the end of the archive";
        return false;
    }
    // The record is at the very end unless a comment follows it: search backwards.
    int64_t at = -1;
    // The search starts where a whole record still fits and goes backwards, so the first match is
    // the last one in the file.
    for (int64_t i = int64_t(tailSize) - EndRecordSize; i >= 0; --i)
        if (Get32(&tail[size_t(i)]) == EndSignature)
        {
            at = i;
            break;
        }
    if (at < 0)
    {
        Error = "This archive is not a valid ZIP archive (no end record)";
        return false;
    }
    const uint8_t *end = &tail[size_t(at)];
    const uint16_t disk = Get16(end + 4), dirDisk = Get16(end + 6);
    const uint16_t onDisk = Get16(end + 8), total = Get16(end + 10);
    const uint32_t dirSize = Get32(end + 12), dirOffset = Get32(end + 16);
    // Every disk number must be 0, and the count on this disk must equal the total.
    if (disk != 0 || dirDisk != 0 || onDisk != total)
    {
        Error = "Archives spread over several volumes are not supported";
        return false;
    }
    // The all-ones values only mean "see the ZIP64 record" when its locator stands right in
    // front of the end record; without one, 65535 members is a plain count.
    const bool zip64Locator = at >= 20 && Get32(&tail[size_t(at - 20)]) == 0x07064B50;
    if (zip64Locator || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF)
    {
        Error = "ZIP64 archives are not supported";
        return false;
    }
    const uint64_t endPos = tailStart + uint64_t(at);
    // The directory must fit before the end record, stay under MaxDirectorySize and have room for
    // at least a fixed header per counted member.
    if (dirSize > endPos || dirSize > MaxDirectorySize ||
        uint64_t(total) * CentralHeaderSize > dirSize)
    {
        Error = "The central directory of this archive is damaged";
        return false;
    }
    // The directory ends where the end record begins; the difference to the stored offset is
    // data in front of the archive (a self-extractor), which shifts every member.
    Dir.Start = endPos - dirSize;
    // Example: a 1000-byte stub in front of an archive whose stored directory offset is 5000 puts
    // Start at 6000, so shift is 1000 and every local offset moves up by 1000.
    const int64_t shift = int64_t(Dir.Start) - int64_t(dirOffset);

    std::vector<uint8_t> dir(dirSize);
    if (dirSize != 0 && !ReadAt(File, Dir.Start, dir.data(), dirSize))
    {
        Error = "Error while reading the central directory";
        return false;
    }
    Dir.Members.reserve(total);
    size_t pos = 0;
    for (uint32_t i = 0; i < total; ++i)
    {
        // Each header needs its fixed part and signature inside what is left of dir, and then room
        // for its name, extra field and comment.
        if (dirSize - pos < CentralHeaderSize || Get32(&dir[pos]) != CentralSignature)
        {
            Error = "A central header of this archive is damaged";
            return false;
        }
        const uint8_t *h = &dir[pos];
        const size_t nameLen = Get16(h + 28), extraLen = Get16(h + 30), commentLen = Get16(h + 32);
        const size_t whole = CentralHeaderSize + nameLen + extraLen + commentLen;
        if (dirSize - pos < whole)
        {
            Error = "A central header of this archive is damaged";
            return false;
        }
        Member m;
        m.VersionMadeBy = Get16(h + 4);
        m.VersionNeeded = Get16(h + 6);
        m.Flags = Get16(h + 8);
        m.Method = Get16(h + 10);
        m.Time = Get16(h + 12);
        m.Date = Get16(h + 14);
        m.Crc = Get32(h + 16);
        m.PackedSize = Get32(h + 20);
        m.Size = Get32(h + 24);
        m.InternalAttributes = Get16(h + 36);
        m.ExternalAttributes = Get32(h + 38);
        const int64_t local = int64_t(Get32(h + 42)) + shift;
        m.Name.assign(reinterpret_cast<const char *>(h + CentralHeaderSize), nameLen);
        // The shifted offset must leave a whole local header before the directory; all-ones sizes
        // would stand for ZIP64 values and are refused.
        if (local < 0 || uint64_t(local) + LocalHeaderSize > Dir.Start ||
            m.PackedSize == 0xFFFFFFFF || m.Size == 0xFFFFFFFF)
        {
            Error = "A central header of this archive is damaged";
            return false;
        }
        m.LocalOffset = uint32_t(local);
        Dir.Members.push_back(std::move(m));
        pos += whole;
    }
    return true;
}

// The data starts after the local header's own name and extra field, whose lengths at offsets 26
// and 28 can differ from the central ones. The whole packed data must end before the directory.
bool LocateData(HANDLE File, const Directory &Dir, const Member &M, uint64_t &DataOffset,
                std::string &Error)
{
    uint8_t h[LocalHeaderSize];
    if (uint64_t(M.LocalOffset) + LocalHeaderSize > Dir.Start ||
        !ReadAt(File, M.LocalOffset, h, LocalHeaderSize) || Get32(h) != LocalSignature)
    {
        Error = "The local header of " + M.Name + " is damaged";
        return false;
    }
    // With a 10-byte local name and a 4-byte extra field, the data begins LocalHeaderSize + 14
    // bytes after LocalOffset.
    DataOffset = uint64_t(M.LocalOffset) + LocalHeaderSize + Get16(h + 26) + Get16(h + 28);
    if (DataOffset + M.PackedSize > Dir.Start)
    {
        Error = "The data of " + M.Name + " reaches beyond the archive";
        return false;
    }
    return true;
}

// --- cipher -----------------------------------------------------------------------------------

namespace
{
// One byte of a CRC-32 step using zlib's table, as the key update needs.
uint32_t CrcByte(uint32_t Crc, uint8_t B)
{
    static const z_crc_t *table = get_crc_table();
    return uint32_t(table[(Crc ^ B) & 0xFF]) ^ (Crc >> 8);
}
} // namespace

// The keys start from fixed values and take in each password byte in turn; an empty password
// leaves them at those values.
Cipher::Cipher(const std::string &Password) : Keys{0x12345678, 0x23456789, 0x34567890}
{
    for (char c : Password)
        Update(uint8_t(c));
}

// Mixes one plain byte into the three keys. Encrypt and Decrypt both pass the plain byte, so both
// directions stay in step.
void Cipher::Update(uint8_t P)
{
    Keys[0] = CrcByte(Keys[0], P);
    Keys[1] = (Keys[1] + (Keys[0] & 0xFF)) * 134775813u + 1;
    Keys[2] = CrcByte(Keys[2], uint8_t(Keys[1] >> 24));
}

// Only the low 16 bits of Keys[2] take part.
uint8_t Cipher::KeyByte() const
{
    const uint16_t t = uint16_t(Keys[2] | 2);
    return uint8_t((t * (t ^ 1)) >> 8);
}

uint8_t Cipher::Decrypt(uint8_t C)
{
    const uint8_t p = C ^ KeyByte();
    Update(p);
    return p;
}

// The key byte is taken before the keys move on, so each byte must be encrypted exactly once and
// in stream order.
uint8_t Cipher::Encrypt(uint8_t P)
{
    const uint8_t c = P ^ KeyByte();
    Update(P);
    return c;
}

uint8_t CipherCheckByte(const Member &M)
{
    // With a data descriptor the CRC was not known when the header was written: the time is used.
    return (M.Flags & FlagDescriptor) ? uint8_t(M.Time >> 8) : uint8_t(M.Crc >> 24);
}

// The engine is seeded once per process, from the random device, the tick count and the process
// ID; each byte is the top byte of one 32-bit draw.
void RandomBytes(uint8_t *Out, size_t Count)
{
    static std::mt19937 engine(std::random_device{}() ^ GetTickCount() ^ GetCurrentProcessId());
    for (size_t i = 0; i < Count; ++i)
        Out[i] = uint8_t(engine() >> 24);
}

// --- names ------------------------------------------------------------------------------------

namespace
{

// Raw in the code page From as wide characters; false when it is not valid there.
bool ToWide(const std::string &Raw, UINT From, std::wstring &Wide)
{
    // The first call, with MB_ERR_INVALID_CHARS, only measures and rejects invalid bytes; the
    // second converts into a buffer of that length. An empty Raw also gives false.
    const int n =
        MultiByteToWideChar(From, MB_ERR_INVALID_CHARS, Raw.data(), int(Raw.size()), nullptr, 0);
    if (n <= 0)
        return false;
    Wide.assign(size_t(n), L'\0');
    MultiByteToWideChar(From, 0, Raw.data(), int(Raw.size()), Wide.data(), n);
    return true;
}

// Wide in the code page To, each character that has no exact place there as '?'.
std::string FromWide(const std::wstring &Wide, UINT To, bool &Lost)
{
    std::string out;
    Lost = false;
    for (wchar_t c : Wide)
    {
        char one[8];
        BOOL lost = FALSE;
        // Each character is converted on its own and then back again; a failed or inexact round
        // trip counts as lost, and WC_NO_BEST_FIT_CHARS keeps look-alikes from passing. UTF-8
        // takes no default-char flag, so there only the round trip decides.
        const int n = WideCharToMultiByte(To, WC_NO_BEST_FIT_CHARS, &c, 1, one, sizeof one, "?",
                                          To == CP_UTF8 ? nullptr : &lost);
        wchar_t back = 0;
        if (lost || n <= 0 || MultiByteToWideChar(To, 0, one, n, &back, 1) != 1 || back != c)
        {
            out += '?';
            Lost = true;
        }
        else
            out.append(one, size_t(n));
    }
    return out;
}

// True when no byte has its high bit set; an empty string counts as ASCII.
bool IsAscii(const std::string &S)
{
    for (char c : S)
        if (c & 0x80)
            return false;
    return true;
}

} // namespace

// Turns a stored name into the ANSI code page. Plain ASCII without the UTF-8 flag comes back
// unchanged; otherwise the source page is UTF-8 when flagged, or chosen by the host byte, and
// characters ANSI lacks become '?'.
std::string NameInCodePage(const Member &M)
{
    if (M.Name.empty() || (!(M.Flags & FlagUtf8) && IsAscii(M.Name)))
        return M.Name;
    UINT from = CP_UTF8;
    // The host is the high byte of VersionMadeBy; names from the listed DOS and Windows hosts are
    // read as OEM.
    if (!(M.Flags & FlagUtf8))
        switch (M.VersionMadeBy >> 8)
        {
        case 0:  // MS-DOS and Windows (FAT)
        case 6:  // OS/2 (HPFS)
        case 10: // Windows (NTFS)
        case 11: // NTFS, as some Windows writers number it
        case 14: // VFAT
            from = CP_OEMCP;
            break;
        default: // other hosts (Unix above all) write their own encoding, today UTF-8
            break;
        }
    std::wstring wide;
    // A name that isn't valid in the chosen page comes back as raw bytes.
    if (!ToWide(M.Name, from, wide))
        return M.Name;
    bool lost = false;
    return FromWide(wide, CP_ACP, lost);
}

// Picks the stored form of an ANSI name: ASCII as it is, OEM when every character fits there, else
// UTF-8 with FlagUtf8 added to Flags. The other bits of Flags are left alone.
std::string StoredNameFor(const std::string &Name, uint16_t &Flags)
{
    if (IsAscii(Name))
        return Name;
    std::wstring wide;
    if (!ToWide(Name, CP_ACP, wide))
        return Name;
    bool lost = false;
    const std::string oem = FromWide(wide, CP_OEMCP, lost);
    if (!lost)
        return oem;
    Flags |= FlagUtf8;
    return FromWide(wide, CP_UTF8, lost);
}

std::string Upper(std::string S)
{
    // Upper-cases in place by the system's rules; every case-blind name comparison here goes
    // through this.
    if (!S.empty())
        CharUpperBuffA(S.data(), DWORD(S.size()));
    return S;
}

std::string Slashes(std::string S, char From, char To)
{
    std::replace(S.begin(), S.end(), From, To);
    return S;
}

namespace
{
// Judges the part before the first dot, with trailing spaces trimmed, so "aux.txt" and "Nul .log"
// both count. COM and LPT count only with a single digit 1 to 9.
bool IsDeviceName(const std::string &Component)
{
    std::string base = Upper(Component.substr(0, Component.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char *const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char *d : fixed)
        if (base == d)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}
} // namespace

// Turns an archive name into a relative Windows path, or refuses it when it is absolute or holds
// "..", a dot-only part, a control or reserved character, or a device name. "a/./b/c.txt" gives
// "a\b\c.txt", or "c.txt" when WithPaths is false.
bool SafeRelativePath(const std::string &Name, bool WithPaths, std::string &Path)
{
    Path.clear();
    const std::string s = Slashes(Name, '/', '\\');
    if (s.empty() || s[0] == '\\')
        return false; // absolute or UNC
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= s.size())
    {
        size_t stop = s.find('\\', start);
        if (stop == std::string::npos)
            stop = s.size();
        std::string part = s.substr(start, stop - start);
        start = stop + 1;
        if (part.empty() || part == ".")
            continue;
        if (part.find_first_not_of(". ") == std::string::npos)
            return false; // "..", and names Windows would shorten to it
        for (unsigned char c : part)
            if (c < 32 || std::strchr("<>:\"|?*", c))
                return false; // ':' also catches drive letters and alternate streams
        if (IsDeviceName(part))
            return false;
        parts.push_back(part);
    }
    // A name made only of separators and "." parts yields nothing and is refused.
    if (parts.empty())
        return false;
    if (!WithPaths)
        parts.erase(parts.begin(), parts.end() - 1);
    for (const std::string &part : parts)
        Path += (Path.empty() ? "" : "\\") + part;
    return true;
}

// Case-blind match of the whole name, '*' for any run and '?' for one character. A trailing "*.*"
// becomes "*", so "*.*" also matches "README".
bool MatchMask(const std::string &Mask, const std::string &Name)
{
    std::string m = Upper(Slashes(Mask, '/', '\\'));
    const std::string n = Upper(Slashes(Name, '/', '\\'));
    if (m.size() >= 3 && m.compare(m.size() - 3, 3, "*.*") == 0)
        m.resize(m.size() - 2);
    // starM and starN remember the last '*' and where its match began; on a mismatch the star
    // takes one more character and matching resumes. For "A*.TXT" against "AB.C.TXT" the star
    // stops at the first dot, fails at 'C', and grows until ".TXT" lines up.
    size_t mi = 0, ni = 0, starM = std::string::npos, starN = 0;
    while (ni < n.size())
    {
        if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni]))
            ++mi, ++ni;
        else if (mi < m.size() && m[mi] == '*')
            starM = mi++, starN = ni;
        else if (starM != std::string::npos)
            mi = starM + 1, ni = ++starN;
        else
            return false;
    }
    // Trailing stars match an empty rest.
    while (mi < m.size() && m[mi] == '*')
        ++mi;
    return mi == m.size();
}

// --- files ------------------------------------------------------------------------------------

bool Seek(HANDLE File, uint64_t Offset)
{
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(Offset);
    return SetFilePointerEx(File, to, nullptr, FILE_BEGIN) != 0;
}

uint64_t FileSize(HANDLE File)
{
    LARGE_INTEGER size;
    // UINT64_MAX signals failure, which ReadDirectory treats as too short.
    return GetFileSizeEx(File, &size) ? uint64_t(size.QuadPart) : UINT64_MAX;
}

bool ReadSome(HANDLE File, void *Buffer, uint32_t Count, uint32_t &Got)
{
    // Got is set even when the read fails; success with 0 bytes means end of file.
    DWORD got = 0;
    const bool ok = ReadFile(File, Buffer, Count, &got, nullptr) != 0;
    Got = got;
    return ok;
}

bool ReadAt(HANDLE File, uint64_t Offset, void *Buffer, uint32_t Count)
{
    uint32_t got = 0;
    // Fails unless all Count bytes arrive.
    return Seek(File, Offset) && ReadSome(File, Buffer, Count, got) && got == Count;
}

bool WriteAll(HANDLE File, const void *Buffer, uint32_t Count)
{
    DWORD written = 0;
    // A single WriteFile call must write everything; Count 0 succeeds without any call.
    return Count == 0 || (WriteFile(File, Buffer, Count, &written, nullptr) && written == Count);
}

std::string FullPath(const std::string &Path)
{
    char buffer[MAX_PATH];
    const DWORD n = GetFullPathNameA(Path.c_str(), sizeof buffer, buffer, nullptr);
    // Falls back to the given path when the full one cannot be built or would not fit in MAX_PATH.
    return n == 0 || n >= sizeof buffer ? Path : std::string(buffer, n);
}

std::string FolderOf(const std::string &Path)
{
    // "a.zip" gives ".", "C:\a.zip" gives "C:\", "\a.zip" gives "\" and "C:\x\a.zip" gives "C:\x".
    const size_t slash = Path.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    if (slash == 0 || (slash == 2 && Path[1] == ':'))
        return Path.substr(0, slash + 1); // a root keeps its backslash
    return Path.substr(0, slash);
}

vcl::KernelHandle CreateTempIn(const std::string &Folder, const char *Prefix, std::string &Name)
{
    char buffer[MAX_PATH];
    // With 0 as the unique number, GetTempFileNameA creates an empty file under a new name. That
    // file is reopened with no sharing, and deleted again if the open fails.
    if (!GetTempFileNameA(Folder.c_str(), Prefix, 0, buffer))
        return vcl::KernelHandle();
    Name = buffer;
    vcl::KernelHandle file(CreateFileA(buffer, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        DeleteFileA(buffer);
    return file;
}

// --- callback ---------------------------------------------------------------------------------

Session::Session(HWND Handle, void *Caller, TZipCallback Callback, bool IsZip)
    : Handle_(Handle), Caller_(Caller), Callback_(Callback), IsZip_(IsZip)
{
}

TZipCallbackRecord Session::Record(int32_t Action, int32_t Code, uint32_t Size,
                                   const std::string &Text) const
{
    TZipCallbackRecord r;
    // Zeroed first, so Text is always terminated: at most sizeof Text - 1 characters are copied.
    std::memset(&r, 0, sizeof r);
    r.Handle = Handle_;
    r.Caller = Caller_;
    r.Version = ZipInterfaceVersion;
    r.IsZip = IsZip_ ? 1 : 0;
    r.Action = Action;
    r.Code = Code;
    r.Size = Size;
    std::memcpy(r.Text, Text.data(), std::min(Text.size(), sizeof r.Text - 1));
    return r;
}

bool Session::Send(TZipCallbackRecord &Record)
{
    // Once a callback returns nonzero, Stopped_ stays set, and every later Send returns false
    // without calling it again. Without a callback nothing can stop the run.
    if (Stopped_)
        return false;
    if (Callback_ && Callback_(&Record))
        Stopped_ = true;
    return !Stopped_;
}

bool Session::Send(int32_t Action, int32_t Code, uint32_t Size, const std::string &Text)
{
    TZipCallbackRecord r = Record(Action, Code, Size, Text);
    return Send(r);
}

} // namespace zipfmt
