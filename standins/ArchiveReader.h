// The member walks of the ARJ, RAR and ACE formats, as the library and program stand-ins use
// them. This part knows no files or windows: a reader walks the bytes of a source, so it builds
// on any platform and can be fed archives from memory. The source over a file, the code page
// conversions and the local time of the DOS stamps are the platform's (ArchiveIO.cpp).
//
// The readers walk an archive header by header through a bounded cursor: every size read from
// the file is checked against the header it belongs to and the file's end, so a damaged or
// hostile archive ends the walk with a code and never reads or seeks outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace arc
{

// How a walk or an extraction ended; the libraries map these to their own codes.
enum class Status
{
    Ok,
    End,         // no more members
    NotArchive,  // no signature where the format needs one
    BadHeader,   // a header is cut, its CRC is wrong or its sizes point outside the file
    BadData,     // the data's CRC is wrong
    Unsupported, // a compression method, version or encryption this code cannot unpack
    Encrypted,   // the member needs a password
    Unsafe,      // the member path would leave the target folder
    OpenError,
    CreateError,
    ReadError,
    WriteError,
    Stopped,     // the caller asked to stop
    NeedVolume,  // the member goes on in the next volume
    NoLinkTarget // a link to a member that was not extracted
};

// What a RAR 5 member that is a link points at (its redirection record).
enum class LinkKind
{
    None,
    Symbolic, // a Unix or Windows symbolic link, or a junction: written as a file of its target
    Hard      // a hard link or a copy of an earlier member: written as a copy of it
};

// Windows attribute bits as the members carry them.
constexpr uint32_t AttributeReadOnly = 0x01;
constexpr uint32_t AttributeDirectory = 0x10;
constexpr uint32_t AttributeArchive = 0x20;

// Code pages of stored names (the Windows numbers).
constexpr unsigned CodePageOem = 1;
constexpr unsigned CodePageUtf8 = 65001;

struct Member
{
    std::string Name; // ANSI code page, '\' separators, no trailing backslash
    bool Folder = false;
    bool Encrypted = false;
    bool Stored = false; // the data is the file's bytes as they are
    bool SplitBefore = false, SplitAfter = false;
    bool HasCrc = false;
    uint64_t PackedSize = 0;
    uint64_t Size = 0;
    uint32_t Crc = 0;        // CRC-32 of the data, as zlib computes it
    uint32_t DosTime = 0;    // local DOS date << 16 | DOS time
    uint32_t Attributes = 0; // Windows attributes
    uint32_t Flags = 0;      // the format's own member flags
    uint32_t HostOS = 0;
    uint32_t Method = 0;                       // the format's own method number
    uint32_t Version = 0;                      // version needed to unpack
    uint64_t HeaderOffset = 0, HeaderSize = 0; // the raw member header, for copying it over
    uint64_t DataOffset = 0;
    LinkKind Link = LinkKind::None;
    std::string LinkTarget; // as stored for a symbolic link; a member path for a hard one
};

// Called with each block of a member's data; false stops the extraction.
using DataSink = std::function<bool(const uint8_t *Data, size_t Count)>;

// Where an archive's bytes come from.
class ByteSource
{
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads Count bytes at Offset, which the caller has checked against Size; all or nothing.
    virtual bool Read(uint64_t Offset, void *Buffer, size_t Count) const = 0;
};

// A read-only archive with bounded reads.
class InFile
{
  public:
    bool Open(const std::string &Path); // a file (the platform's)
    void Attach(std::unique_ptr<ByteSource> Source);
    bool Read(uint64_t Offset, void *Buffer, size_t Count) const; // all or nothing
    uint64_t Size() const { return Source_ ? Source_->Size() : 0; }

  private:
    std::unique_ptr<ByteSource> Source_;
};

// The bytes of a whole archive in memory.
std::unique_ptr<ByteSource> MemorySource(std::string Bytes);

// One format's member walk; Next fills the next member or says why there is none.
class Reader
{
  public:
    virtual ~Reader() = default;
    // Opens the archive and checks the signature and the archive header.
    Status Open(const std::string &Path);
    Status Open(std::unique_ptr<ByteSource> Bytes);
    virtual Status Next(Member &M) = 0;
    const InFile &File() const { return File_; }
    bool IsVolume() const { return Volume_; }
    bool IsRar5() const { return Rar5_; }
    bool LastVolume() const { return LastVolume_; }

  protected:
    // Checks the signature and the archive header of the opened File_.
    virtual Status Start() = 0;

    InFile File_;
    bool Volume_ = false, Rar5_ = false, LastVolume_ = true;
};

std::unique_ptr<Reader> NewRarReader();
std::unique_ptr<Reader> NewArjReader();
std::unique_ptr<Reader> NewAceReader();

// CRC-32 as the formats and zlib define it; the ACE variant is this value complemented.
uint32_t Crc32(uint32_t Crc, const void *Data, size_t Count);
uint16_t Get16(const uint8_t *P);
uint32_t Get32(const uint8_t *P);
uint64_t Get64(const uint8_t *P);

bool IsAscii(const std::string &S);
// A name in OEM (DOS hosts) or UTF-8 (others) as ANSI text, '/' turned into '\', no trailing
// backslash.
std::string MemberPath(const std::string &Raw, unsigned CodePage);
// Windows attributes from a Unix mode.
uint32_t UnixModeToAttributes(uint32_t Mode);

// The platform's part.
// Code page text to the ANSI code page; characters that do not fit become '?', which no file
// name may hold, so such a member is listed but refused at extraction instead of misnamed.
std::string AnsiOrMarked(const std::wstring &Wide);
std::wstring Widen(const std::string &Text, unsigned CodePage);
// From UTC (seconds since 1970, or 100 ns ticks since 1601) to the local DOS stamp; 0 when it
// does not fit (before 1980).
uint32_t UnixTimeToDos(int64_t Seconds);
uint32_t FileTicksToDos(uint64_t Ticks);

} // namespace arc
