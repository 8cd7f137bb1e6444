// ZIPDLL.DLL: adds files to a ZIP archive, creating it when needed (see ZipParams.h).
//
// The new archive is written to a temporary file in the archive's folder (kept members are
// copied as they are, without recompression) and replaces the old one only when everything was
// written; an error or a stop request leaves the old archive untouched. With Move, the files are
// deleted only after that replacement.
#include "services/Localtime.h"
#include "standins/ZipFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

using namespace zipfmt;

namespace
{

// What writing or copying one member led to. Run keeps going after Done and Skipped and ends its
// loops at Stopped or Failed. When a chosen replacement comes back Skipped, Run copies the old
// member instead.
enum class Outcome
{
    Done,
    // Nothing was written for this source, or it was taken back out, so the file being written is
    // as it was before the attempt.
    Skipped,
    // A callback asked to stop; Run then drops the temporary file and leaves the old archive as it
    // was.
    Stopped,
    Failed // the archive being written is unusable: the run ends
};

// One file or folder found on disk and accepted by AddSource, with the values the headers need.
// Size, Time and Date come from the directory listing, not from reading the file.
struct Source
{
    std::string Path;   // as found, relative to the current folder or absolute
    std::string Stored; // name in the archive, '/' separators, folders end with '/'
    bool Folder = false;
    // Only the read-only, hidden, system, directory and archive bits are kept (see AddSource);
    // they go into the central header's external attributes.
    uint32_t Attributes = 0;
    // Zero for folders; AddSource refuses anything above 0xFFFFFFFF since the headers hold 32
    // bits.
    uint64_t Size = 0;
    // DOS time; stays 0 when the write time cannot be converted.
    uint16_t Time = 0;
    uint16_t Date = 0x21; // 1 Jan 1980, for times DOS cannot hold
};

// Builds the fixed local header followed by the name, with an empty extra field. With the
// descriptor flag set, the CRC and both sizes are written as zero and follow the data instead.
std::string LocalHeader(const Member &M)
{
    std::string h;
    Put32(h, LocalSignature);
    Put16(h, M.VersionNeeded);
    Put16(h, M.Flags);
    Put16(h, M.Method);
    Put16(h, M.Time);
    Put16(h, M.Date);
    Put32(h, (M.Flags & FlagDescriptor) ? 0 : M.Crc);
    Put32(h, (M.Flags & FlagDescriptor) ? 0 : M.PackedSize);
    Put32(h, (M.Flags & FlagDescriptor) ? 0 : M.Size);
    Put16(h, uint16_t(M.Name.size()));
    Put16(h, 0);
    return h + M.Name;
}

// The record written after a member's data when its flags carry FlagDescriptor: signature, then
// the CRC and the sizes that the local header left at zero.
std::string Descriptor(const Member &M)
{
    std::string d;
    Put32(d, DescriptorSignature);
    Put32(d, M.Crc);
    Put32(d, M.PackedSize);
    Put32(d, M.Size);
    return d;
}

// Builds the central header with empty extra and comment fields; LocalOffset must already hold
// where the member's local header was written in the new file.
std::string CentralHeader(const Member &M)
{
    std::string h;
    Put32(h, CentralSignature);
    Put16(h, M.VersionMadeBy);
    Put16(h, M.VersionNeeded);
    Put16(h, M.Flags);
    Put16(h, M.Method);
    Put16(h, M.Time);
    Put16(h, M.Date);
    Put32(h, M.Crc);
    Put32(h, M.PackedSize);
    Put32(h, M.Size);
    Put16(h, uint16_t(M.Name.size()));
    Put16(h, 0); // extra
    Put16(h, 0); // comment
    Put16(h, 0); // disk
    Put16(h, M.InternalAttributes);
    Put32(h, M.ExternalAttributes);
    Put32(h, M.LocalOffset);
    return h + M.Name;
}

// The archive name of a path: drive, share and "."/".." parts dropped, '/' separators.
std::string StoredName(const std::string &Path, bool Folder)
{
    std::string s = Slashes(Path, '/', '\\');
    // A UNC path loses its server and share: for \\srv\pub\dir\a.txt the rest is dir\a.txt.
    // Without a share part nothing is left and the name comes out empty.
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\')
    {
        const size_t server = s.find('\\', 2);
        const size_t share = server == std::string::npos ? server : s.find('\\', server + 1);
        s = share == std::string::npos ? "" : s.substr(share + 1);
    }
    else if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    std::string out;
    size_t start = 0;
    // Splits on backslashes, running up to start == size so the last part is taken too. Empty, "."
    // and ".." parts are dropped, not resolved, so C:\x\..\y becomes "x/y".
    while (start <= s.size())
    {
        size_t stop = s.find('\\', start);
        if (stop == std::string::npos)
            stop = s.size();
        const std::string part = s.substr(start, stop - start);
        start = stop + 1;
        if (part.empty() || part == "." || part == "..")
            continue;
        out += (out.empty() ? "" : "/") + part;
    }
    // A folder's name ends with '/'; an empty result, such as from "C:\" or "..", stays empty so
    // AddSource drops it.
    if (Folder && !out.empty())
        out += '/';
    return out;
}

// When the UTC time cannot become a local DOS stamp, the default date and zero time stay in place.
void SetTimes(Source &S, const FILETIME &Utc)
{
    WORD date = 0, time = 0;
    if (Localtime::UtcToDos(Utc, date, time))
        S.Date = date, S.Time = time;
}

// Carries one call from the parameter block to the finished archive. Run collects sources, reads
// the old directory, chooses what goes in, writes kept and new members to a temporary file and
// finally puts it in place of the archive. ZipDllExec builds one for a single Run, and the fields
// hold that run's state.
class Adder
{
  public:
    // The session sends every callback of this run; true marks its records as coming from the zip
    // side.
    explicit Adder(const TZipAddParams &P) : P_(P), S_(P.Handle, P.Caller, P.Callback, true) {}
    int Run();

  private:
    void Collect(const std::string &Name);
    bool Walk(const std::string &Folder, const std::string &Mask);
    void AddSource(const std::string &Path, const WIN32_FIND_DATAA &Found);
    bool Skippable(DWORD Attributes) const;
    bool ChooseSources(const Directory &Old, std::vector<int> &Replacement,
                       std::vector<bool> &Appended);
    bool Write(const std::string &Bytes);
    // ZIP offsets are 32 bits, so the file must not grow past 0xFFFFFFFF bytes.
    bool BeyondFormatLimit() const { return Position_ > 0xFFFFFFFFull; }
    Outcome WriteSource(const Source &S);
    Outcome CopyMember(HANDLE Archive, const Directory &Old, const Member &M);
    int Abandon(); // drops the temporary file; the run's result is then 0

    const TZipAddParams &P_;
    Session S_;
    std::string Archive_; // full path
    std::vector<Source> Sources_;
    std::map<std::string, size_t> ByName_; // upper-case stored name -> index in Sources_
    std::string Password_;
    // Path of the temporary file in the archive's folder; Abandon deletes it and Run renames it
    // over the archive.
    std::string TempName_;
    vcl::KernelHandle Out_;
    // Bytes written to Out_ so far, which is also the offset of the next local header. Write keeps
    // it in step, and WriteSource sets it back when it truncates.
    uint64_t Position_ = 0;
    // Central headers collected in write order, written only after all member data.
    std::string Central_;
    // Member count for the end record, where it has 16 bits, hence Run's check against 0xFFFF.
    uint32_t Entries_ = 0;
    // Files written from disk, deleted afterwards when moving. The pointers point into Sources_,
    // which must not change once writing starts.
    std::vector<const Source *> Added_;
    // Read buffer of BlockSize bytes, reused both for file data and for copied archive data.
    std::vector<uint8_t> In_ = std::vector<uint8_t>(BlockSize);
    // Output buffer for deflate, BlockSize bytes.
    std::vector<uint8_t> Packed_ = std::vector<uint8_t>(BlockSize);
};

// During a walk, hidden or system entries are left out unless IncludeSystem is set; Collect
// bypasses this for a file named without wildcards.
bool Adder::Skippable(DWORD Attributes) const
{
    return !P_.IncludeSystem && (Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

void Adder::AddSource(const std::string &Path, const WIN32_FIND_DATAA &Found)
{
    // Opened by this name, "name." would be read as the file "name" (and deleted as it, when
    // moving): such a name is left alone.
    const std::string last = Found.cFileName;
    // A trailing dot or space, as in "notes." or "notes ", is reported and the entry skipped.
    if (!last.empty() && (last.back() == '.' || last.back() == ' ') && last != "." && last != "..")
    {
        S_.Message(zeNotFound, "Cannot read " + Path);
        return;
    }
    Source s;
    s.Path = Path;
    s.Folder = (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    s.Stored = StoredName(Path, s.Folder);
    if (s.Stored.empty())
        return;
    // The archive never goes into itself (adding "*.*" in its own folder).
    if (!s.Folder && Upper(FullPath(Path)) == Upper(Archive_))
        return;
    s.Attributes = Found.dwFileAttributes &
                   (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE);
    // Folders count as zero bytes; for files, the two 32-bit halves from the listing form the
    // size.
    s.Size = s.Folder ? 0 : (uint64_t(Found.nFileSizeHigh) << 32) | Found.nFileSizeLow;
    // Over 0xFFFFFFFF bytes does not fit the 32-bit size fields, so the file is reported and left
    // out.
    if (s.Size > 0xFFFFFFFFull)
    {
        S_.Message(zeTooLarge, "Larger than a ZIP archive can hold: " + Path);
        return;
    }
    SetTimes(s, Found.ftLastWriteTime);
    if (ByName_.emplace(Upper(s.Stored), Sources_.size()).second)
        Sources_.push_back(std::move(s));
}

// Lists every entry of Folder and filters files by Mask itself, so subfolders are found whether or
// not they match. With Recurse, each real subfolder is added as a folder entry and then walked.
// Returns true when a file matched here or below; folders alone don't count.
bool Adder::Walk(const std::string &Folder, const std::string &Mask)
{
    bool any = false;
    WIN32_FIND_DATAA fd;
    std::vector<WIN32_FIND_DATAA> subfolders;
    // An empty Folder means the current folder, so found names stay relative.
    const std::string prefix = Folder.empty() ? "" : Folder + "\\";
    {
        // The listing finishes and its handle closes at the end of this block, before any
        // recursion, so only one search is open at a time.
        vcl::FindHandle find(FindFirstFileA((prefix + "*").c_str(), &fd));
        if (!find)
            return false;
        do
        {
            const std::string name = fd.cFileName;
            if (name == "." || name == ".." || Skippable(fd.dwFileAttributes))
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                // A link to a folder could lead back up: only real folders are walked.
                if (P_.Recurse && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    subfolders.push_back(fd);
            }
            else if (MatchMask(Mask, name))
            {
                AddSource(prefix + name, fd);
                any = true;
            }
        } while (FindNextFileA(find.get(), &fd));
    }
    // Each subfolder is added even when nothing in it matches, so empty folders are kept. The call
    // comes before "|| any" so every subfolder is walked.
    for (const WIN32_FIND_DATAA &sub : subfolders)
    {
        AddSource(prefix + sub.cFileName, sub);
        any = Walk(prefix + sub.cFileName, Mask) || any;
    }
    return any;
}

// Turns one name from the parameter block into sources. A plain file is added directly, a plain
// folder is walked as "folder\*.*", and a name with wildcards is split into folder and mask.
void Adder::Collect(const std::string &Name)
{
    std::string name = Slashes(Name, '/', '\\');
    // Trailing backslashes go, except the one after a drive: "dir\" becomes "dir", while "C:\"
    // stays.
    while (name.size() > 1 && name.back() == '\\' && name[name.size() - 2] != ':')
        name.pop_back();
    if (name.empty())
        return;
    const size_t slash = name.find_last_of('\\');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    std::string mask = slash == std::string::npos ? name : name.substr(slash + 1);
    WIN32_FIND_DATAA fd;
    // No '*' or '?' in the last part, so the name must exist exactly as given.
    if (mask.find_first_of("*?") == std::string::npos)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data))
        {
            S_.Message(zeNotFound, "File not found: " + name);
            return;
        }
        // The attribute query gives no find record, so one is filled with the fields AddSource
        // reads. Its cFileName stays empty, which passes AddSource's trailing-dot check.
        std::memset(&fd, 0, sizeof fd);
        fd.dwFileAttributes = data.dwFileAttributes;
        fd.ftLastWriteTime = data.ftLastWriteTime;
        fd.nFileSizeHigh = data.nFileSizeHigh;
        fd.nFileSizeLow = data.nFileSizeLow;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            AddSource(name, fd); // named explicitly: added even when hidden
            return;
        }
        // A named folder is handled like "folder\*.*".
        folder = name;
        mask = "*.*";
    }
    // The folder part must be an existing folder; for "src\*.c" that is "src", which is added as
    // an entry before its contents.
    if (!folder.empty())
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data) ||
            !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            S_.Message(zeNotFound, "Folder not found: " + folder);
            return;
        }
        std::memset(&fd, 0, sizeof fd);
        fd.dwFileAttributes = data.dwFileAttributes;
        fd.ftLastWriteTime = data.ftLastWriteTime;
        AddSource(folder, fd); // the folder itself, so that an empty one survives
    }
    // Only a mask in the current folder reports no match; with a folder part, the folder entry has
    // already gone in.
    if (!Walk(folder, mask) && folder.empty())
        S_.Message(zeNotFound, "No file matches " + name);
}

// Decides which sources go in: Replacement[i] is the source that replaces old member i (or -1),
// Appended[j] is true for sources written after the kept members.
bool Adder::ChooseSources(const Directory &Old, std::vector<int> &Replacement,
                          std::vector<bool> &Appended)
{
    // Old names are put in the same form as stored names: converted to the ANSI code page, '\'
    // turned into '/', and upper-cased. If two old members collide, only the first is ever
    // matched.
    std::map<std::string, size_t> oldByName;
    for (size_t i = 0; i < Old.Members.size(); ++i)
        oldByName.emplace(Upper(Slashes(NameInCodePage(Old.Members[i]), '\\', '/')), i);
    Replacement.assign(Old.Members.size(), -1);
    Appended.assign(Sources_.size(), false);
    // Update takes precedence: Freshen counts only while Update is off.
    const bool freshen = P_.Freshen && !P_.Update;
    bool any = false;
    for (size_t j = 0; j < Sources_.size(); ++j)
    {
        const Source &s = Sources_[j];
        const auto found = oldByName.find(Upper(s.Stored));
        const bool exists = found != oldByName.end();
        // The source's date fills the upper 16 bits and its time the lower, so the number orders
        // by date first, then time. It is compared with the old member's DosStamp.
        const bool newer =
            exists && ((uint32_t(s.Date) << 16) | s.Time) > Old.Members[found->second].DosStamp();
        // Freshen: only a file already in the archive and newer there goes in; new files and all
        // folders are left out.
        if (freshen && (!exists || s.Folder || !newer))
            continue;
        // An existing folder is never rewritten, and with Update an existing file that isn't newer
        // is kept. With neither flag set, an existing file is always replaced.
        if (exists && (s.Folder || (P_.Update && !newer)))
            continue;
        if (exists)
            Replacement[found->second] = int(j);
        else
            Appended[j] = true;
        any = true;
    }
    // False means nothing would change, and Run ends without touching the archive.
    return any;
}

// Writes to the temporary file and advances Position_ only on success.
bool Adder::Write(const std::string &Bytes)
{
    if (!WriteAll(Out_.get(), Bytes.data(), uint32_t(Bytes.size())))
        return false;
    Position_ += Bytes.size();
    return true;
}

// Writes one source at Position_ and queues its central header. A file is streamed block by block
// through the CRC, optional deflate and optional cipher. Its sizes are then either patched into
// the local header or written as a data descriptor. Skipped leaves the file as before this call;
// Failed means the temporary file can no longer be used.
Outcome Adder::WriteSource(const Source &S)
{
    // The backslash form of the name is only shown to the callback.
    const std::string shown = Slashes(S.Stored, '/', '\\');
    Member m;
    uint16_t nameFlags = 0;
    // StoredNameFor may set the UTF-8 flag, which is kept in every later Flags value.
    m.Name = StoredNameFor(S.Stored, nameFlags);
    m.Flags = nameFlags;
    // A made-by high byte of 0 means NameInCodePage reads a name without the UTF-8 flag as OEM,
    // the code page StoredNameFor chose.
    m.VersionMadeBy = 20;
    m.VersionNeeded = 20;
    m.Time = S.Time;
    m.Date = S.Date;
    m.ExternalAttributes = S.Attributes;
    m.LocalOffset = uint32_t(Position_);
    const uint64_t start = Position_;
    // A folder is just a local header with zero CRC and sizes and no data; no callback is sent for
    // it.
    if (S.Folder)
    {
        if (!Write(LocalHeader(m)))
            return Outcome::Failed;
        Central_ += CentralHeader(m);
        ++Entries_;
        return Outcome::Done;
    }
    // Opened with read and write sharing, so a file another program has open can still be read.
    vcl::KernelHandle in(CreateFileA(S.Path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // A device name ("aux.txt" listed in a folder) opens the device, whose read never ends.
    if (!in || GetFileType(in.get()) != FILE_TYPE_DISK)
    {
        S_.Message(zeNotFound, "Cannot read " + S.Path);
        return Outcome::Skipped;
    }
    // The callback gets the name and size before any byte of the member is written.
    if (!S_.Send(zaNewFile, 0, uint32_t(S.Size), shown))
        return Outcome::Stopped;

    const bool encrypt = !Password_.empty();
    // Level 0 stores the bytes as they are; any higher level deflates, capped at 9 below.
    m.Method = P_.Level > 0 ? 8 : 0;
    // Encryption always adds the descriptor flag: the check byte then comes from the time, which
    // is known before the CRC.
    m.Flags = nameFlags | (encrypt ? (FlagEncrypted | FlagDescriptor) : 0);
    if (!Write(LocalHeader(m)))
        return Outcome::Failed;
    // Built even without a password, but used only when encrypt is true.
    Cipher cipher(Password_);
    uint64_t packed = 0;
    if (encrypt)
    {
        // The encryption header is random bytes ending in the check byte. It is encrypted like the
        // data and counted in the packed size.
        uint8_t header[CipherHeaderSize];
        RandomBytes(header, CipherHeaderSize - 1);
        header[CipherHeaderSize - 1] = CipherCheckByte(m);
        std::string bytes;
        for (uint8_t b : header)
            bytes.push_back(char(cipher.Encrypt(b)));
        if (!Write(bytes))
            return Outcome::Failed;
        packed += CipherHeaderSize;
    }

    z_stream z;
    std::memset(&z, 0, sizeof z);
    // Negative window bits make zlib write raw deflate data without its own header and checksum,
    // as a ZIP member holds; memory level 8.
    if (m.Method == 8 && deflateInit2(&z, std::min(P_.Level, 9), Z_DEFLATED, -MAX_WBITS, 8,
                                      Z_DEFAULT_STRATEGY) != Z_OK)
        return Outcome::Failed;
    // Ends the deflate stream on every return, including the early ones, but only if it was
    // started.
    struct DeflateEnd
    {
        z_stream *Z;
        bool Active;
        ~DeflateEnd()
        {
            if (Active)
                deflateEnd(Z);
        }
    } guard{&z, m.Method == 8};

    // Encrypts the buffer in place, so the CRC must be taken before this runs, as the read loop
    // does.
    auto emit = [&](uint8_t *Data, uint32_t Count) {
        if (encrypt)
            for (uint32_t i = 0; i < Count; ++i)
                Data[i] = cipher.Encrypt(Data[i]);
        packed += Count;
        return Write(std::string(reinterpret_cast<char *>(Data), Count));
    };
    uint32_t crc = crc32(0, nullptr, 0);
    uint64_t size = 0;
    std::string failure;
    // A read of 0 bytes marks the end and runs one last pass with Z_FINISH to flush deflate.
    for (bool last = false; !last;)
    {
        uint32_t got = 0;
        if (!ReadSome(in.get(), In_.data(), BlockSize, got))
        {
            failure = "Read error in " + S.Path;
            break;
        }
        last = got == 0;
        size += got;
        crc = crc32(crc, In_.data(), got);
        if (m.Method == 0)
        {
            if (!emit(In_.data(), got))
                return Outcome::Failed;
        }
        else
        {
            z.next_in = In_.data();
            z.avail_in = got;
            int rc = Z_OK;
            // A full output buffer means more may be pending; at the end the loop also runs until
            // deflate reports the stream complete.
            do
            {
                z.next_out = Packed_.data();
                z.avail_out = BlockSize;
                rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                if (!emit(Packed_.data(), BlockSize - z.avail_out))
                    return Outcome::Failed;
            } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
        }
        // One progress record per block read. A stop request leaves the member half written, since
        // Run then abandons the whole file.
        if (got != 0 && !S_.Send(zaProgress, 0, got, ""))
            return Outcome::Stopped;
        // Checked after each block, so a file that grew beyond what the listing said is still
        // caught.
        if (size > 0xFFFFFFFFull || packed > 0xFFFFFFFFull)
        {
            failure = "Larger than a ZIP archive can hold: " + S.Path;
            break;
        }
    }
    if (!failure.empty())
    {
        // Take the member back out of the file being written.
        if (!Seek(Out_.get(), start) || !SetEndOfFile(Out_.get()))
            return Outcome::Failed;
        // Position_ goes back too, so the next member starts where this one would have.
        Position_ = start;
        S_.Message(zeNotFound, failure);
        // Skipped lets Run copy the old member in its place when there is one.
        return Outcome::Skipped;
    }
    m.Crc = crc;
    m.Size = uint32_t(size);
    m.PackedSize = uint32_t(packed);
    if (m.Flags & FlagDescriptor)
    {
        if (!Write(Descriptor(m)))
            return Outcome::Failed;
    }
    else
    {
        // The CRC and both sizes sit 14 bytes into the local header: 4 for the signature, then 2
        // each for version, flags, method, time and date. They are overwritten there, and the
        // pointer returns to the end.
        std::string sizes;
        Put32(sizes, m.Crc);
        Put32(sizes, m.PackedSize);
        Put32(sizes, m.Size);
        if (!Seek(Out_.get(), start + 14) ||
            !WriteAll(Out_.get(), sizes.data(), uint32_t(sizes.size())) ||
            !Seek(Out_.get(), Position_))
            return Outcome::Failed;
    }
    Central_ += CentralHeader(m);
    ++Entries_;
    return Outcome::Done;
}

// Copies an old member's packed bytes unchanged, with no recompression or re-encryption. The local
// header is rebuilt from the central header's values with the new offset, which drops any extra
// field the old local header had.
Outcome Adder::CopyMember(HANDLE Archive, const Directory &Old, const Member &M)
{
    uint64_t data = 0;
    std::string error;
    if (!LocateData(Archive, Old, M, data, error))
    {
        S_.Message(zeBadArchive, error);
        return Outcome::Failed;
    }
    Member copy = M;
    copy.LocalOffset = uint32_t(Position_);
    if (!Write(LocalHeader(copy)) || !Seek(Archive, data))
        return Outcome::Failed;
    for (uint32_t left = M.PackedSize; left != 0;)
    {
        const uint32_t want = std::min(left, BlockSize);
        uint32_t got = 0;
        // A short read means the archive ends inside this member; it counts as damage and ends the
        // run.
        if (!ReadSome(Archive, In_.data(), want, got) || got != want)
        {
            S_.Message(zeBadArchive, "Read error in the archive at " + M.Name);
            return Outcome::Failed;
        }
        if (!Write(std::string(reinterpret_cast<char *>(In_.data()), got)))
            return Outcome::Failed;
        left -= got;
    }
    // A member that had a descriptor gets it rebuilt from the central CRC and sizes, since its
    // rebuilt local header holds zeros there.
    if ((M.Flags & FlagDescriptor) && !Write(Descriptor(M)))
        return Outcome::Failed;
    Central_ += CentralHeader(copy);
    ++Entries_;
    return Outcome::Done;
}

// The handle is closed first so that the delete can succeed; the old archive is not touched.
int Adder::Abandon()
{
    Out_.reset();
    if (!TempName_.empty())
        DeleteFileA(TempName_.c_str());
    return 0;
}

// Drives the whole run and returns the number of files added, or 0 on any error or stop. Each
// error that ends the run is reported and followed by zaEndOfBatch. After a stop request Session
// sends nothing more anyway.
int Adder::Run()
{
    const std::string given = P_.ArchiveName ? P_.ArchiveName : "";
    if (given.empty())
    {
        S_.Message(zeOpenArchive, "No archive name given");
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    // The full path lets AddSource recognise the archive itself and gives the folder for the
    // temporary file, whatever the current folder.
    Archive_ = FullPath(given);
    // All sources are collected before the old archive is opened, so missing files are reported
    // first.
    for (int i = 0; i < P_.FileCount && P_.Files; ++i)
        if (P_.Files[i].Name)
            Collect(P_.Files[i].Name);

    Directory old;
    vcl::KernelHandle oldFile;
    // The old archive is read only if it exists and Grow is set; otherwise old stays empty and the
    // new file replaces any existing one outright.
    if (GetFileAttributesA(Archive_.c_str()) != INVALID_FILE_ATTRIBUTES && P_.Grow)
    {
        std::string error;
        oldFile.reset(CreateFileA(Archive_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!oldFile)
            error = "Cannot open the archive";
        else if (!ReadDirectory(oldFile.get(), old, error))
            oldFile.reset();
        // A failed directory read also clears oldFile, so this one check covers both errors.
        if (!oldFile)
        {
            S_.Message(zeBadArchive, error + ": " + Archive_);
            S_.Send(zaEndOfBatch, 0, 0, "");
            return 0;
        }
    }
    std::vector<int> replacement;
    std::vector<bool> appended;
    if (!ChooseSources(old, replacement, appended))
    {
        S_.Message(zeNothingToDo, "Nothing to add to " + Archive_);
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    uint32_t files = 0;
    uint64_t bytes = 0;
    // Counts only files that will be written, since folders carry no data, for the totals sent to
    // the callback.
    for (size_t j = 0; j < Sources_.size(); ++j)
        if (!Sources_[j].Folder && (appended[j] || std::find(replacement.begin(), replacement.end(),
                                                             int(j)) != replacement.end()))
            ++files, bytes += Sources_[j].Size;

    if (P_.Encrypt)
    {
        // At most 512 characters are taken from the block.
        Password_ = P_.Password ? std::string(P_.Password, strnlen(P_.Password, 512)) : "";
        if (Password_.empty() && S_.HasCallback())
        {
            // With no password in the block, the callback is asked; a Code of 1 in the returned
            // record takes its Text as the password.
            TZipCallbackRecord r = S_.Record(zaPassword, 1, 2, Archive_);
            if (!S_.Send(r))
                return 0;
            if (r.Code == 1)
                Password_.assign(r.Text, strnlen(r.Text, sizeof r.Text));
        }
        if (Password_.empty())
        {
            S_.Message(zePassword, "No password for encrypting");
            S_.Send(zaEndOfBatch, 0, 0, "");
            return 0;
        }
    }
    if (!S_.Send(zaTotalFiles, 0, files, "") ||
        !S_.Send(zaTotalSize, 0, uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFF)), ""))
        return 0;

    // The temporary file lives in the archive's folder, so the final MoveFileExA renames within
    // the same volume.
    Out_ = CreateTempIn(FolderOf(Archive_), "zip", TempName_);
    if (!Out_)
    {
        S_.Message(zeOpenArchive, "Cannot create a file in " + FolderOf(Archive_));
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    // Folders are written but not counted: Added_ holds files only, which gives both the return
    // value and what Move deletes.
    auto put = [&](const Source &s) {
        const Outcome o = WriteSource(s);
        if (o == Outcome::Done && !s.Folder)
            Added_.push_back(&s);
        return o;
    };
    Outcome o = Outcome::Done;
    // Old members keep their order. Each one is either replaced in place by its chosen source or
    // copied, and a source that could not be read falls back to the old member.
    for (size_t i = 0; i < old.Members.size() && o != Outcome::Stopped && o != Outcome::Failed; ++i)
    {
        const int j = replacement[i];
        o = j >= 0 ? put(Sources_[size_t(j)]) : Outcome::Skipped;
        if (o == Outcome::Skipped) // kept, or its file could not be read: the old member stays
            o = CopyMember(oldFile.get(), old, old.Members[i]);
    }
    // New sources follow, in the order Collect found them.
    for (size_t j = 0; j < Sources_.size() && o != Outcome::Stopped && o != Outcome::Failed; ++j)
        if (appended[j])
            o = put(Sources_[j]);
    if (o == Outcome::Stopped)
        return Abandon();
    // The end record holds a 16-bit count and 32-bit offsets, so too many members or too much data
    // cannot be described.
    if (o != Outcome::Failed && (Entries_ > 0xFFFF || BeyondFormatLimit()))
    {
        S_.Message(zeTooLarge, "Too many members or too large for a ZIP archive");
        o = Outcome::Failed;
    }
    // Built before the directory is written, so Position_ here is the offset where the central
    // directory starts.
    std::string end;
    Put32(end, EndSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, uint16_t(Entries_));
    Put16(end, uint16_t(Entries_));
    Put32(end, uint32_t(Central_.size()));
    Put32(end, uint32_t(Position_));
    Put16(end, 0);
    // The limit is checked again after the directory, which itself may push the file past
    // 0xFFFFFFFF.
    if (o == Outcome::Failed || !Write(Central_) || BeyondFormatLimit() || !Write(end))
    {
        S_.Message(zeOpenArchive, "Error while writing the archive " + Archive_);
        S_.Send(zaEndOfBatch, 0, 0, "");
        return Abandon();
    }
    // Both handles close before the rename: neither file was opened with delete sharing, so the
    // replace would fail while one is open.
    Out_.reset();
    oldFile.reset();
    if (!MoveFileExA(TempName_.c_str(), Archive_.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        S_.Message(zeOpenArchive, "Cannot replace the archive " + Archive_);
        S_.Send(zaEndOfBatch, 0, 0, "");
        return Abandon();
    }
    // Added files are deleted only once the new archive is in place; each gets normal attributes
    // first so a read-only file can be deleted too.
    if (P_.Move)
    {
        for (const Source *s : Added_)
        {
            SetFileAttributesA(s->Path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(s->Path.c_str());
        }
        // Deepest first; a folder that still holds something stays.
        std::vector<std::string> folders;
        for (const Source &s : Sources_)
            if (s.Folder)
                folders.push_back(s.Path);
        // Sorting by length puts deeper paths first, as a subfolder's path is longer than its
        // parent's. RemoveDirectoryA fails on a folder that isn't empty, which keeps such folders.
        std::sort(folders.begin(), folders.end(),
                  [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
        for (const std::string &f : folders)
            RemoveDirectoryA(f.c_str());
    }
    S_.Send(zaEndOfBatch, 0, 0, "");
    // The count of files written from disk; replaced members count, kept ones don't.
    return int(Added_.size());
}

} // namespace

// Entry point: checks the block's version fields before using anything in it, then runs one Adder.
extern "C" int WINAPI ZipDllExec(TZipAddParams *Params)
{
    if (!Params || Params->Version != ZipInterfaceVersion || Params->Seven != ZipBlockSeven)
        return 0; // not a block of this layout: nothing in it can be trusted, not even the callback
    try
    {
        return Adder(*Params).Run();
    }
    catch (...)
    {
        return 0; // out of memory: no exception may cross into the caller
    }
}
