// The ARJ header reader: it works on a byte source and knows no files or windows, so it builds
// on any platform. Every field is bounded by its header and every offset by the file's size, so a
// damaged or hostile archive ends the listing (with what was read so far) and never reads,
// seeks or allocates beyond the file.
#pragma once

#include "framework/Types.h"
#include "operations/Zipdirectory.h" // ZipDirectory::TByteSource

#include <cstdint>
#include <functional>

namespace ArjFormat
{

constexpr uint16_t HeaderId = 0xEA60;
constexpr uint16_t MaxBasicHeader = 2600;
// The fixed fields of a basic header, before the name.
constexpr uint16_t MinBasicHeader = 30;
// How far into a file the first header is looked for (a self-extractor's stub comes first).
constexpr uint32_t MaxSearch = 500000;

// File types of a header.
enum : uint8_t
{
    ftBinary = 0,
    ftText = 1,
    ftMain = 2, // the archive's own header
    ftFolder = 3,
    ftLabel = 4,
    ftChapter = 5
};
// The host system of an archive made on Unix: its time stamps are Unix time (seconds since
// 1970 UTC), not a DOS date and time.
constexpr uint8_t hoUnix = 2;
// The flag of a garbled member, and of an archive whose members were garbled when it was made.
constexpr uint8_t hfGarbled = 0x01;
// Host systems whose access mode is the DOS attribute byte.
bool IsDosHost(uint8_t Host);

struct THeader
{
    uint8_t FirstSize = 0; // where the name starts in the basic header
    uint8_t Version = 0;
    uint8_t MinVersion = 0;
    uint8_t HostOS = 0;
    uint8_t Flags = 0; // 0x01: garbled (encrypted with a password); 0x10: '/' separators
    uint8_t Method = 0;
    uint8_t FileType = 0;
    uint32_t Time = 0; // DOS date in the high 16 bits, time in the low 16 bits (Unix: seconds)
    uint32_t Compressed = 0;
    uint32_t Original = 0;
    uint32_t Crc = 0;
    uint16_t Mode = 0;
    AnsiString Name;         // at most 512 characters, '/' turned into '\' for flag 0x10
    uint64_t DataOffset = 0; // where the member's data starts
};

// The offset of the first header with a valid CRC within the first MaxSearch bytes, or -1.
int64_t FindFirstHeader(ZipDirectory::TByteSource &Source);
// Reads the header at Offset. False when the listing ends there: no header id, the end
// marker, a size out of bounds, a CRC mismatch or a header cut by the end of the file.
bool ReadHeader(ZipDirectory::TByteSource &Source, uint64_t Offset, THeader &Header);
// Finds the archive, then calls OnMember for every member header after the main one whose
// data lies inside the file. True when the walk ended at the archive's end marker. Main, when
// given, receives the main header once it is read.
bool ReadArchive(ZipDirectory::TByteSource &Source,
                 const std::function<void(const THeader &)> &OnMember, THeader *Main = nullptr);
} // namespace ArjFormat
