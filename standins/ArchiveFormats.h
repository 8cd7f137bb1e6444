// Reading and writing the ARJ, RAR and ACE formats for the library and program stand-ins.
//
// The readers walk an archive header by header through a bounded file cursor: every size read
// from the file is checked against the header it belongs to and the file's end, so a damaged or
// hostile archive ends the walk with a code and never reads or seeks outside the file. Member
// data is only ever copied (stored members); a compressed member is reported as such.
#pragma once

#include "framework/Handles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace arc
{

// How a walk or an extraction ended; the libraries map these to their own codes.
enum class Status
{
    Ok,
    End,           // no more members
    NotArchive,    // no signature where the format needs one
    BadHeader,     // a header is cut, its CRC is wrong or its sizes point outside the file
    BadData,       // the data's CRC is wrong
    Unsupported,   // a compression method, version or encryption this code cannot unpack
    Encrypted,     // the member needs a password
    Unsafe,        // the member path would leave the target folder
    OpenError,
    CreateError,
    ReadError,
    WriteError,
    Stopped,       // the caller asked to stop
    NeedVolume     // the member goes on in the next volume
};

struct Member
{
    std::string Name;      // ANSI code page, '\' separators, no trailing backslash
    bool Folder = false;
    bool Encrypted = false;
    bool Stored = false;   // the data is the file's bytes as they are
    bool SplitBefore = false, SplitAfter = false;
    bool HasCrc = false;
    uint64_t PackedSize = 0;
    uint64_t Size = 0;
    uint32_t Crc = 0;      // CRC-32 of the data, as zlib computes it
    uint32_t DosTime = 0;  // local DOS date << 16 | DOS time
    uint32_t Attributes = 0; // Windows attributes
    uint32_t Flags = 0;    // the format's own member flags
    uint32_t HostOS = 0;
    uint32_t Method = 0;   // the format's own method number
    uint32_t Version = 0;  // version needed to unpack
    uint64_t HeaderOffset = 0, HeaderSize = 0; // the raw member header, for copying it over
    uint64_t DataOffset = 0;
};

// A read-only file with bounded reads.
class InFile
{
  public:
    bool Open(const std::string &Path);
    bool Read(uint64_t Offset, void *Buffer, size_t Count) const; // all or nothing
    uint64_t Size() const { return Size_; }
    HANDLE Handle() const { return File_.get(); }

  private:
    vcl::KernelHandle File_;
    uint64_t Size_ = 0;
};

// One format's member walk; Next fills the next member or says why there is none.
class Reader
{
  public:
    virtual ~Reader() = default;
    // Checks the signature and the archive header.
    virtual Status Open(const std::string &Path) = 0;
    virtual Status Next(Member &M) = 0;
    const InFile &File() const { return File_; }
    bool IsVolume() const { return Volume_; }
    bool IsRar5() const { return Rar5_; }
    bool LastVolume() const { return LastVolume_; }

  protected:
    InFile File_;
    bool Volume_ = false, Rar5_ = false, LastVolume_ = true;
};

std::unique_ptr<Reader> NewRarReader();
std::unique_ptr<Reader> NewArjReader();
std::unique_ptr<Reader> NewAceReader();

// Writers: the archive is written to a new file from start to end. Raw copies take members
// over from an older archive of the same format as they are, header and data.
class Writer
{
  public:
    virtual ~Writer() = default;
    virtual bool Begin(HANDLE Out) = 0;
    // Source is an open file of Size bytes; null for a folder.
    virtual bool AddMember(const std::string &Name, bool Folder, uint32_t DosTime,
                           uint32_t Attributes, HANDLE Source, uint64_t Size) = 0;
    virtual bool CopyRaw(const InFile &From, const Member &M) = 0;
    virtual bool End() = 0;
};

std::unique_ptr<Writer> NewRarWriter();
std::unique_ptr<Writer> NewArjWriter();
std::unique_ptr<Writer> NewAceWriter();

// CRC-32 as the formats and zlib define it; the ACE variant is this value complemented.
uint32_t Crc32(uint32_t Crc, const void *Data, size_t Count);
uint16_t Get16(const uint8_t *P);
uint32_t Get32(const uint8_t *P);
uint64_t Get64(const uint8_t *P);
void Put16(std::string &Out, uint16_t V);
void Put32(std::string &Out, uint32_t V);

// Text in the ANSI code page from UTF-8 or UTF-16; false when a character does not fit.
bool Utf8ToAnsi(const std::string &In, std::string &Out);
bool WideToAnsi(const std::wstring &In, std::string &Out);
// Code page text to the ANSI code page; characters that do not fit become '?', which no file
// name may hold, so such a member is listed but refused at extraction instead of misnamed.
std::string AnsiOrMarked(const std::wstring &Wide);
std::wstring Widen(const std::string &Text, UINT CodePage);
bool IsAscii(const std::string &S);
// A name in OEM (DOS hosts) or UTF-8 (others) as ANSI text, '/' turned into '\', no trailing
// backslash.
std::string MemberPath(const std::string &Raw, UINT CodePage);
// From a file time (UTC) to the local DOS stamp; 0 when it does not fit (before 1980).
uint32_t FileTimeToDos(const FILETIME &Time);
uint32_t UnixTimeToDos(int64_t Seconds);
// Windows attributes from a Unix mode.
uint32_t UnixModeToAttributes(uint32_t Mode);

// Output helpers for the writers.
bool WriteAt(HANDLE Out, uint64_t Offset, const std::string &Bytes);
bool SeekTo(HANDLE Out, uint64_t Offset);
uint64_t Tell(HANDLE Out);
bool CopyRange(HANDLE Out, const InFile &From, uint64_t Offset, uint64_t Count);
// Copies Size bytes from Source to Out, adding them to Crc.
bool CopyStream(HANDLE Out, HANDLE Source, uint64_t Size, uint32_t &Crc);

// Called with each block written; false stops the extraction.
using DataSink = std::function<bool(const uint8_t *Data, size_t Count)>;

// Writes one member below Target (a folder, created when missing) or, for a non-empty
// ExactPath, to that file. The data goes to a temporary file beside the target that replaces
// the old file only after its length and CRC checked out; on every failure nothing is left.
Status ExtractMember(const InFile &From, const Member &M, const std::string &Target,
                     bool WithPaths, const std::string &ExactPath, const DataSink &Sink);
// Reads the member's data through, checking length and CRC.
Status TestMember(const InFile &From, const Member &M, const DataSink &Sink);

// The member's path relative to a target folder, with backslashes; false when it is absolute,
// names a drive or a device, or climbs out with "..".
bool SafePath(const std::string &Name, bool WithPaths, std::string &Path);

} // namespace arc
