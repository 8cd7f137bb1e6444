// CRC-32 of ZIP and PNG over bytes in memory. It needs nothing of the system, so the archive
// readers that check headers with it build on any platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Fileutil
{

// The 256 entries of the reflected CRC-32 table (polynomial 0xEDB88320).
extern const std::array<std::uint32_t, 256> CRC32Table;

// Runs the CRC register over Length bytes. No start value and no final complement: begin with
// 0xFFFFFFFF and complement the end value, so that a file can be fed block by block. On a
// processor with carry-less multiplication long runs are folded with it; the result is the same
// on every processor.
std::uint32_t UpdateCRC32(std::uint32_t Crc, const void *Buffer, std::size_t Length);

// Whether UpdateCRC32 folds with carry-less multiplication: the processor has it and it is not
// turned off.
bool CRC32UsesCarrylessMultiply();
// Turns the carry-less path off (Allow false: the tables only, as on a processor without it) or
// back on where the processor has it. For checking one path against the other.
void AllowCarrylessMultiplyCRC32(bool Allow);

} // namespace Fileutil
