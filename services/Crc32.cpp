#include "services/Crc32.h"

#include <cstring>

namespace Fileutil
{

namespace
{

constexpr std::array<std::uint32_t, 256> MakeCRC32Table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

} // namespace

// Built by the compiler: a constant of the program, in read-only data.
constexpr std::array<std::uint32_t, 256> CRC32Table = MakeCRC32Table();
static_assert(CRC32Table[1] == 0x77073096u && CRC32Table[128] == 0xEDB88320u);

namespace
{

// Slicing by 16: table k gives the register's change for a byte followed by k zero bytes, so
// sixteen bytes are folded in with sixteen independent lookups instead of sixteen dependent
// steps. The result is the same as the byte-at-a-time rule.
constexpr std::size_t Slices = 16;
using SliceTables = std::array<std::array<std::uint32_t, 256>, Slices>;

constexpr SliceTables MakeSliceTables()
{
    SliceTables tables{};
    tables[0] = MakeCRC32Table();
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < Slices; ++k)
        {
            const std::uint32_t previous = tables[k - 1][i];
            tables[k][i] = tables[0][previous & 0xFF] ^ (previous >> 8);
        }
    return tables;
}

constexpr SliceTables CRC32Slices = MakeSliceTables();

// Four bytes as the register sees them: the first byte lowest (the program runs on
// little-endian x86 only, where this is one load).
std::uint32_t Load32(const unsigned char *p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

std::uint32_t UpdateCRC32(std::uint32_t Crc, const void *Buffer, std::size_t Length)
{
    const auto *bytes = static_cast<const unsigned char *>(Buffer);
    const auto &t = CRC32Slices;
    for (; Length >= Slices; Length -= Slices, bytes += Slices)
    {
        // Only the first four bytes meet the register; the other twelve index their tables
        // straight from memory, which leaves the 32-bit processor's few registers free.
        const std::uint32_t a = Load32(bytes) ^ Crc;
        Crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][bytes[4]] ^ t[10][bytes[5]] ^ t[9][bytes[6]] ^ t[8][bytes[7]] ^ t[7][bytes[8]] ^
              t[6][bytes[9]] ^ t[5][bytes[10]] ^ t[4][bytes[11]] ^ t[3][bytes[12]] ^
              t[2][bytes[13]] ^ t[1][bytes[14]] ^ t[0][bytes[15]];
    }
    for (; Length != 0; --Length, ++bytes)
        Crc = CRC32Table[(Crc ^ *bytes) & 0xFF] ^ (Crc >> 8);
    return Crc;
}

} // namespace Fileutil
