// The header layouts of the ARJ, RAR and ACE formats that their readers and writers share.
#pragma once

#include "standins/ArchiveReader.h"

#include <cstddef>
#include <cstdint>

namespace arc
{

namespace arjlayout
{

constexpr uint16_t HeaderId = 0xEA60;
constexpr uint16_t MaxBasicHeader = 2600;
constexpr uint64_t StubSearchLimit = 500000;
constexpr uint8_t FirstHeaderSize = 30;
constexpr uint8_t FlagGarbled = 0x01, FlagVolume = 0x04, FlagExtFile = 0x08, FlagPathSym = 0x10;
constexpr uint8_t TypeBinary = 0, TypeMain = 2, TypeDirectory = 3;
constexpr uint8_t HostMsDos = 0, HostOs2 = 5, HostWin95 = 10, HostWin32 = 11;

} // namespace arjlayout

namespace acelayout
{

inline constexpr char Signature[] = "**ACE**";
constexpr uint64_t SfxSearchLimit = 1 << 20;
constexpr uint8_t TypeMain = 0, TypeFile = 1;
constexpr uint16_t FlagAddSize = 0x0001;
constexpr uint16_t FlagSplitBefore = 0x1000, FlagSplitAfter = 0x2000, FlagPassword = 0x4000;
constexpr uint16_t MainMultiVolume = 0x0800;
constexpr size_t FileFixed = 31; // type .. name size
// Reserved zero bytes written after a member's name: unace's size check of file headers counts
// four bytes beyond the name, and at a header without them it stops listing without a word.
// Readers skip whatever follows the name.
constexpr size_t FileTrailer = 4;

inline uint32_t AceCrc(const void *Data, size_t Count)
{
    return ~Crc32(0, Data, Count);
}

} // namespace acelayout

namespace rarlayout
{

inline constexpr uint8_t Rar4Signature[7] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
inline constexpr uint8_t Rar5Signature[8] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00};
constexpr uint64_t SfxSearchLimit = 1 << 20; // a self-extracting stub is smaller than this
constexpr uint32_t Rar5MaxHeader = 2 * 1024 * 1024;

// RAR 4 block types and flags.
constexpr uint8_t BlockMain = 0x73, BlockFile = 0x74, BlockNewSub = 0x7A, BlockEnd = 0x7B;
constexpr uint16_t MainVolume = 0x0001, MainEncryptedHeaders = 0x0080;
constexpr uint16_t MainNewNumbering = 0x0010, MainFirstVolume = 0x0100;
constexpr uint16_t FileSplitBefore = 0x01, FileSplitAfter = 0x02, FileEncrypted = 0x04;
constexpr uint16_t FileSolid = 0x10, FileDirectory = 0xE0, FileLarge = 0x100, FileUnicode = 0x200;
constexpr uint16_t FileSalt = 0x400, LongBlock = 0x8000;
constexpr uint16_t EndNextVolume = 0x0001, EndVolumeNumber = 0x0008;

} // namespace rarlayout

} // namespace arc
