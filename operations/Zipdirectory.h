// The ZIP central directory reader: it works on a byte source and knows no files or windows,
// so it is tested with archives built in memory and builds on any platform (the source over an
// open file is in Filesource.h; the message texts come from the string table in Zip.cpp). Every
// read it makes is bounded by the source's size and by the directory's own extent, and no field
// makes it allocate more than 64 KB at a time. Errors are raised as EZipBuilder with a string-table
// id; TZip::List (Zip.h) turns them into message boxes. The ARJ reader uses its byte sources too.
#pragma once

#include "framework/Exception.h"
#include "framework/Types.h"
#include "resources/resource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// String-table ids of the ZIP code.
enum TZipMessageId
{
    zeZipDllFatal = IDS_ZIP_ZIPDLL_FATAL,           // "Fatal Error in ZipDLL.DLL: abort exception"
    zeNoMemory = IDS_ZIP_NO_MEMORY,                 // "Requested memory not available"
    zeInvalidPassword = IDS_ZIP_INVALID_PASSWORD,   // "Invalid Password"
    zeListSeek = IDS_ZIP_LIST_SEEK,                 // "Seek error reading Zip archive!"
    zeListUnknown = IDS_ZIP_LIST_UNKNOWN,           // "Unknown error in List() function\n"
    zeStructureWarning = IDS_ZIP_STRUCTURE_WARNING, // "Warning - Error in zip structure!"
    zeUnzDllFatal = IDS_ZIP_UNZDLL_FATAL,           // "Fatal Error in UnzDLL.DLL: abort exception"
    zeZipExecMissing = IDS_ZIP_ZIP_EXEC_MISSING, // "ZipDllExec function not found in ZIPDLL.DLL!"
    zeZipDllMissing = IDS_ZIP_ZIPDLL_MISSING,    // "ZIPDLL.DLL not found!"
    zeUnzExecMissing = IDS_ZIP_UNZ_EXEC_MISSING, // "UnzDllExec function not found in UNZDLL.DLL!"
    zeUnzDllMissing = IDS_ZIP_UNZDLL_MISSING,    // "UNZDLL.DLL not found!"
    zeNoInputFile = IDS_ZIP_NO_INPUT_FILE,       // "Input file does not exist"
    zeSeek = IDS_ZIP_SEEK,                       // "Seek error in input file"
    zeEndRecordRead = IDS_ZIP_END_RECORD_READ, // "Error while reading the End Of Central Directory"
    zeCentralHeaderRead = IDS_ZIP_CENTRAL_HEADER_READ, // "Error while reading a central header"
    zeCentralSignature = IDS_ZIP_CENTRAL_SIGNATURE,    // "A central header signature is wrong"
    zeCentralNameRead = IDS_ZIP_CENTRAL_NAME_READ,     // "Error while reading a central file name"
    zeNotZip = IDS_ZIP_NOT_ZIP,                        // "This archive is not a valid Zip archive"
    zeZip64 = IDS_ZIP_ZIP64, // the directory lies beyond the 32-bit fields (ZIP64)
    zeUnsafeNamesSkipped =
        IDS_ZIP_UNSAFE_NAMES_SKIPPED, // members with names outside the target were left out
    zeTargetNotCreated =
        IDS_ZIP_TARGET_NOT_CREATED, // the target folder cannot be created (its path follows)
    zeWrongPassword =
        IDS_ZIP_WRONG_PASSWORD, // members left out for want of a valid password (names follow)
    zeOmittedMembers = IDS_ARCHIVE_OMITTED_MEMBERS, // "%d members were left out of the list ..."
};

// The string of Id, or "Error String ID is: <Id>" when the table has none.
AnsiString ZipMessageText(int Id);

class EZipBuilder : public Exception
{
  public:
    explicit EZipBuilder(int Id, uint8_t ADisplay = 1)
        : Exception(ZipMessageText(Id)), Display(ADisplay), ErrorId(Id)
    {
    }
    uint8_t Display; // 1: show the message where it is caught
    int ErrorId;
};

namespace ZipDirectory
{

constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t EndRecordSize = 22;
constexpr uint32_t CentralHeaderSize = 46;
// The longest comment (65535) plus the end record.
constexpr uint32_t MaxEndSearch = 65535 + EndRecordSize;

// Random access to the bytes of an archive.
class TByteSource
{
  public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads up to Count bytes at Offset into Buffer and sets Got; false when Offset cannot be
    // reached (a seek error). Reading at or past the end gives Got = 0.
    virtual bool ReadAt(uint64_t Offset, void *Buffer, uint32_t Count, uint32_t &Got) = 0;
};

// The bytes of a whole archive in memory.
class TMemorySource : public TByteSource
{
  public:
    explicit TMemorySource(std::string Bytes) : FBytes(std::move(Bytes)) {}
    uint64_t Size() const override { return FBytes.size(); }
    bool ReadAt(uint64_t Offset, void *Buffer, uint32_t Count, uint32_t &Got) override;

  private:
    std::string FBytes;
};

struct TEndRecord
{
    uint16_t DiskNumber = 0;
    uint16_t DirectoryDisk = 0;
    uint16_t DiskEntries = 0;
    uint16_t TotalEntries = 0;
    uint32_t DirectorySize = 0;
    uint32_t DirectoryOffset = 0;
    uint16_t CommentLength = 0;
};

struct TEndLocation
{
    TEndRecord Record;
    int64_t EndRecordOffset = 0;
    // The file size, or where the archive's comment ends when that differs.
    int64_t ArchiveEnd = 0;
};

// Finds the end-of-central-directory record: at the very end, else by a backward search of
// the last 65557 bytes for the last record whose comment fits in the file. Raises EZipBuilder
// (zeNotZip, zeSeek, zeEndRecordRead, zeZip64).
TEndLocation FindEndRecord(TByteSource &Source);

struct TCentralHeader
{
    uint16_t VersionMadeBy = 0; // the high byte names the host system that wrote the member
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint16_t DosTime = 0;
    uint16_t DosDate = 0;
    uint32_t Crc = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    uint32_t ExternalAttributes = 0;
    uint32_t LocalHeaderOffset = 0;
    AnsiString Name; // as stored
};

// Where the directory starts: right before the end record, by the record's directory size
// (archives with data in front of them store a different offset). Raises zeListSeek when the
// size reaches before the start of the file.
int64_t CentralDirectoryStart(const TEndLocation &End);

// Reads the record's total of central headers from Start up to the end record, calling
// OnHeader for each in order. Raises EZipBuilder on the first header that cannot be read
// whole inside the directory; the headers before it have been delivered.
void ReadCentralDirectory(TByteSource &Source, const TEndLocation &End, int64_t Start,
                          const std::function<void(const TCentralHeader &)> &OnHeader);

} // namespace ZipDirectory
