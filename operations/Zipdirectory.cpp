#include "operations/Zipdirectory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// --- The directory reader ------------------------------------------------------------------

namespace ZipDirectory
{

namespace
{

uint16_t Get16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr uint32_t Zip64LocatorSize = 20;

TEndRecord ParseEndRecord(const uint8_t *p)
{
    TEndRecord r;
    r.DiskNumber = Get16(p + 4);
    r.DirectoryDisk = Get16(p + 6);
    r.DiskEntries = Get16(p + 8);
    r.TotalEntries = Get16(p + 10);
    r.DirectorySize = Get32(p + 12);
    r.DirectoryOffset = Get32(p + 16);
    r.CommentLength = Get16(p + 20);
    return r;
}

// Reads exactly Count bytes at Offset, all of them before Limit; anything less raises ShortId.
void ReadExact(TByteSource &Source, int64_t Offset, void *Buffer, uint32_t Count, int64_t Limit,
               int ShortId)
{
    if (Offset < 0 || Offset + Count > Limit)
        throw EZipBuilder(ShortId);
    uint32_t got = 0;
    if (!Source.ReadAt(static_cast<uint64_t>(Offset), Buffer, Count, got))
        throw EZipBuilder(zeListSeek);
    if (got != Count)
        throw EZipBuilder(ShortId);
}

// ZIP64 archives put all-ones markers in the fields that overflowed and the real values in
// records this reader does not know; listing them by the markers would read garbage.
void CheckNotZip64(TByteSource &Source, const TEndLocation &End)
{
    const TEndRecord &r = End.Record;
    bool locator = false;
    if (End.EndRecordOffset >= Zip64LocatorSize)
    {
        uint8_t b[4];
        uint32_t got = 0;
        locator = Source.ReadAt(static_cast<uint64_t>(End.EndRecordOffset - Zip64LocatorSize), b, 4,
                                got) &&
                  got == 4 && Get32(b) == Zip64LocatorSignature;
    }
    if (r.DirectorySize == 0xFFFFFFFF || r.DirectoryOffset == 0xFFFFFFFF ||
        (locator && (r.TotalEntries == 0xFFFF || r.DiskEntries == 0xFFFF)))
        throw EZipBuilder(zeZip64);
}

} // namespace

bool TMemorySource::ReadAt(uint64_t Offset, void *Buffer, uint32_t Count, uint32_t &Got)
{
    Got = 0;
    if (Offset < FBytes.size())
    {
        Got = static_cast<uint32_t>(std::min<uint64_t>(Count, FBytes.size() - Offset));
        std::memcpy(Buffer, FBytes.data() + Offset, Got);
    }
    return true;
}

TEndLocation FindEndRecord(TByteSource &Source)
{
    const uint64_t size = Source.Size();
    TEndLocation end;
    uint8_t record[EndRecordSize];
    uint32_t got = 0;
    // Most archives have no comment: the record is the last 22 bytes.
    if (size >= EndRecordSize && Source.ReadAt(size - EndRecordSize, record, EndRecordSize, got) &&
        got == EndRecordSize && Get32(record) == EndSignature && Get16(record + 20) == 0)
    {
        end.Record = ParseEndRecord(record);
        end.EndRecordOffset = static_cast<int64_t>(size - EndRecordSize);
        end.ArchiveEnd = static_cast<int64_t>(size);
        CheckNotZip64(Source, end);
        return end;
    }

    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(size, MaxEndSearch));
    std::vector<uint8_t> tail(n);
    if (!Source.ReadAt(size - n, tail.data(), n, got))
        throw EZipBuilder(zeSeek);
    if (got != n)
        throw EZipBuilder(zeEndRecordRead);
    // The last record whose comment fits in the file: "PK\5\6" inside a comment, or a record
    // whose comment length runs past the end, is not the end of a directory.
    for (int64_t i = static_cast<int64_t>(n) - EndRecordSize; i >= 0; --i)
    {
        const uint8_t *p = tail.data() + i;
        if (Get32(p) != EndSignature)
            continue;
        const uint16_t comment = Get16(p + 20);
        if (i + EndRecordSize + comment > n)
            continue;
        end.Record = ParseEndRecord(p);
        end.EndRecordOffset = static_cast<int64_t>(size - n) + i;
        // Bytes after the comment do not belong to the archive.
        end.ArchiveEnd = end.EndRecordOffset + EndRecordSize + comment;
        CheckNotZip64(Source, end);
        return end;
    }
    throw EZipBuilder(zeNotZip);
}

int64_t CentralDirectoryStart(const TEndLocation &End)
{
    // ArchiveEnd - size - 22 - comment length, which is the same as this.
    int64_t start = End.EndRecordOffset - End.Record.DirectorySize;
    if (start < 0)
        throw EZipBuilder(zeListSeek);
    return start;
}

void ReadCentralDirectory(TByteSource &Source, const TEndLocation &End, int64_t Start,
                          const std::function<void(const TCentralHeader &)> &OnHeader)
{
    // Every header, name and extra field must lie inside the directory: a count or a length
    // that lies runs into the end record and is reported instead of being read as data.
    const int64_t limit = End.EndRecordOffset;
    int64_t pos = Start;
    std::string name;
    std::vector<uint8_t> extra;
    for (unsigned k = 0; k < End.Record.TotalEntries; ++k)
    {
        uint8_t h[CentralHeaderSize];
        ReadExact(Source, pos, h, CentralHeaderSize, limit, zeCentralHeaderRead);
        if (Get32(h) != CentralSignature)
            throw EZipBuilder(zeCentralSignature);
        TCentralHeader header;
        header.VersionMadeBy = Get16(h + 4);
        header.Flags = Get16(h + 8);
        header.Method = Get16(h + 10);
        header.DosTime = Get16(h + 12);
        header.DosDate = Get16(h + 14);
        header.Crc = Get32(h + 16);
        header.CompressedSize = Get32(h + 20);
        header.UncompressedSize = Get32(h + 24);
        const uint16_t nameLength = Get16(h + 28);
        const uint16_t extraLength = Get16(h + 30);
        const uint16_t commentLength = Get16(h + 32);
        header.ExternalAttributes = Get32(h + 38);
        header.LocalHeaderOffset = Get32(h + 42);
        pos += CentralHeaderSize;

        name.resize(nameLength);
        if (nameLength != 0)
            ReadExact(Source, pos, name.data(), nameLength, limit, zeCentralNameRead);
        // A NUL inside a stored name would cut it short in every C string it is copied to.
        header.Name = name.substr(0, name.find('\0'));
        pos += nameLength;
        if (extraLength != 0)
        {
            extra.resize(extraLength);
            ReadExact(Source, pos, extra.data(), extraLength, limit, zeListSeek);
            pos += extraLength;
        }
        pos += commentLength;
        OnHeader(header);
    }
}

} // namespace ZipDirectory
