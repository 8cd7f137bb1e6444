#include "operations/Arjformat.h"

#include "services/Crc32.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ArjFormat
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

bool ReadAll(ZipDirectory::TByteSource &Source, uint64_t Offset, void *Buffer, uint32_t Count)
{
    if (Offset > Source.Size() || Count > Source.Size() - Offset)
        return false;
    uint32_t got = 0;
    return Source.ReadAt(Offset, Buffer, Count, got) && got == Count;
}

uint32_t Crc32(const uint8_t *Data, size_t Count)
{
    return ~Fileutil::UpdateCRC32(0xFFFFFFFF, Data, Count);
}

// Reads the basic header at Offset (id, size, header, CRC) into Basic; false unless it is a
// whole header with a matching CRC.
bool ReadBasic(ZipDirectory::TByteSource &Source, uint64_t Offset, std::vector<uint8_t> &Basic)
{
    uint8_t start[4];
    if (!ReadAll(Source, Offset, start, sizeof start) || Get16(start) != HeaderId)
        return false;
    const uint16_t size = Get16(start + 2);
    if (size == 0 || size > MaxBasicHeader)
        return false;
    Basic.resize(size + 4u);
    if (!ReadAll(Source, Offset + 4, Basic.data(), size + 4u))
        return false;
    if (Crc32(Basic.data(), size) != Get32(Basic.data() + size))
        return false;
    Basic.resize(size);
    return true;
}

} // namespace

bool IsDosHost(uint8_t Host)
{
    // MS-DOS, OS/2, Windows 95 and Windows NT keep the DOS attribute byte in the mode.
    return Host == 0 || Host == 5 || Host == 10 || Host == 11;
}

int64_t FindFirstHeader(ZipDirectory::TByteSource &Source)
{
    const uint64_t size = Source.Size();
    if (size < 2)
        return -1;
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(size - 2, MaxSearch));
    std::vector<uint8_t> head(end + 2u);
    uint32_t got = 0;
    if (!Source.ReadAt(0, head.data(), end + 2u, got))
        return -1;
    std::vector<uint8_t> basic;
    for (uint32_t p = 0; p + 1 < got && p < end; ++p)
        if (head[p] == 0x60 && head[p + 1] == 0xEA && ReadBasic(Source, p, basic))
            return p;
    return -1;
}

bool ReadHeader(ZipDirectory::TByteSource &Source, uint64_t Offset, THeader &Header)
{
    std::vector<uint8_t> b;
    if (!ReadBasic(Source, Offset, b) || b.size() < MinBasicHeader)
        return false;
    Header = THeader{};
    Header.FirstSize = b[0];
    Header.Version = b[1];
    Header.MinVersion = b[2];
    Header.HostOS = b[3];
    Header.Flags = b[4];
    Header.Method = b[5];
    Header.FileType = b[6];
    Header.Time = Get32(&b[8]);
    Header.Compressed = Get32(&b[12]);
    Header.Original = Get32(&b[16]);
    Header.Crc = Get32(&b[20]);
    Header.Mode = Get16(&b[26]);
    // The name starts inside the header and ends at its NUL or at the header's end.
    if (Header.FirstSize < MinBasicHeader || Header.FirstSize > b.size())
        return false;
    const uint8_t *name = b.data() + Header.FirstSize;
    const size_t room = b.size() - Header.FirstSize;
    size_t length = strnlen(reinterpret_cast<const char *>(name), room);
    Header.Name.assign(reinterpret_cast<const char *>(name), std::min<size_t>(length, 512));
    if (Header.Flags & 0x10)
        std::replace(Header.Name.begin(), Header.Name.end(), '/', '\\');

    // Extended headers: each a size, that many bytes and a CRC, until a size of 0.
    uint64_t at = Offset + 4 + b.size() + 4;
    for (;;)
    {
        uint8_t s[2];
        if (!ReadAll(Source, at, s, 2))
            return false;
        at += 2;
        const uint16_t ext = Get16(s);
        if (ext == 0)
            break;
        at += ext + 4u;
        if (at > Source.Size())
            return false;
    }
    Header.DataOffset = at;
    return true;
}

bool ReadArchive(ZipDirectory::TByteSource &Source,
                 const std::function<void(const THeader &)> &OnMember, THeader *Main)
{
    const int64_t first = FindFirstHeader(Source);
    if (first < 0)
        return false;
    THeader h;
    if (!ReadHeader(Source, static_cast<uint64_t>(first), h))
        return false;
    if (Main)
        *Main = h;
    // The main header may carry a comment but no data.
    uint64_t at = h.DataOffset;
    while (ReadHeader(Source, at, h))
    {
        // Sizes are unsigned and the next header must still lie in the file: a member whose
        // data runs past the end is cut, and the listing ends before it.
        if (h.Compressed > Source.Size() - h.DataOffset)
            return false;
        at = h.DataOffset + h.Compressed;
        if (h.FileType != ftLabel && h.FileType != ftChapter && h.FileType != ftMain)
            OnMember(h);
    }
    // A whole archive ends with the id and a header size of 0.
    uint8_t end[4];
    return ReadAll(Source, at, end, sizeof end) && Get16(end) == HeaderId && Get16(end + 2) == 0;
}

} // namespace ArjFormat
