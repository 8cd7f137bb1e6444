// Reading and writing the ARJ, RAR and ACE formats for the library and program stand-ins: the
// readers are in ArchiveReader.h, the writers and the extraction here. Stored member data is
// copied; the data of a compressed member comes from an unpacker (ExtractMemberFrom) or the
// member is reported as unsupported.
#pragma once

#include "framework/Handles.h"
#include "standins/ArchiveReader.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace arc
{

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
// Opens the file of volume Number (from 2; Begin is given the first) and hands it over, still
// the caller's to close after End; null when it cannot be made.
using VolumeOpener = std::function<HANDLE(size_t Number)>;
// RAR 4 in volumes of at most VolumeSize bytes; a member that does not fit into what is left of
// a volume goes on in the next one, marked so in the parts' headers. Members of an older archive
// cannot be taken over.
std::unique_ptr<Writer> NewRarVolumeWriter(uint64_t VolumeSize, VolumeOpener NewVolume);
std::unique_ptr<Writer> NewArjWriter();
std::unique_ptr<Writer> NewAceWriter();

void Put16(std::string &Out, uint16_t V);
void Put32(std::string &Out, uint32_t V);

// Text in the ANSI code page from UTF-8 or UTF-16; false when a character does not fit.
bool Utf8ToAnsi(const std::string &In, std::string &Out);
bool WideToAnsi(const std::wstring &In, std::string &Out);
// From a file time (UTC) to the local DOS stamp; 0 when it does not fit (before 1980).
uint32_t FileTimeToDos(const FILETIME &Time);

// Output helpers for the writers.
bool WriteAt(HANDLE Out, uint64_t Offset, const std::string &Bytes);
bool SeekTo(HANDLE Out, uint64_t Offset);
uint64_t Tell(HANDLE Out);
bool CopyRange(HANDLE Out, const InFile &From, uint64_t Offset, uint64_t Count);
// Copies Size bytes from Source to Out, adding them to Crc.
bool CopyStream(HANDLE Out, HANDLE Source, uint64_t Size, uint32_t &Crc);

// Writes one member below Target (a folder, created when missing) or, for a non-empty
// ExactPath, to that file. The data goes to a temporary file beside the target that replaces
// the old file only after its length and CRC checked out; on every failure nothing is left.
Status ExtractMember(const InFile &From, const Member &M, const std::string &Target, bool WithPaths,
                     const std::string &ExactPath, const DataSink &Sink);
// Reads the member's data through, checking length and CRC.
Status TestMember(const InFile &From, const Member &M, const DataSink &Sink);

// The same for a member whose data another part unpacks: Data sends the member's bytes to the
// sink it is given, in order, and says how it ended. Length and CRC are checked here.
using MemberData = std::function<Status(const DataSink &Sink)>;
Status ExtractMemberFrom(const MemberData &Data, const Member &M, const std::string &Target,
                         bool WithPaths, const std::string &ExactPath, const DataSink &Sink);
Status TestMemberFrom(const MemberData &Data, const Member &M, const DataSink &Sink);

// The member's path relative to a target folder, with backslashes; false when it is absolute,
// names a drive or a device, or climbs out with "..".
bool SafePath(const std::string &Name, bool WithPaths, std::string &Path);

} // namespace arc
