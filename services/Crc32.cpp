#include "services/Crc32.h"

#include <atomic>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define VELMORA_CRC32_CLMUL 1
#endif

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

// The tables alone.
std::uint32_t UpdateCRC32Sliced(std::uint32_t Crc, const unsigned char *bytes, std::size_t Length)
{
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

#ifdef VELMORA_CRC32_CLMUL

// Folding with carry-less multiplication. The bits of the reflected CRC run from the low end,
// so a 128-bit block read from memory is a polynomial of degree below 128 with the first byte's
// first bit as its highest term. Four such blocks are kept as running remainders (lanes) of
// every fourth 16-byte block; moving a lane 512 bits on multiplies its two 64-bit halves by
// x^544 and x^480 mod P (carry-less), and the next block of the lane is added. At the end the
// lanes fold into one by the 128-bit constants (x^160, x^96), that one shrinks to 64 bits
// (x^64) and a Barrett reduction (mu = x^64 / P) leaves the 32-bit register. The constants are
// the reflected remainders shifted left by one, as the reflected product needs.
//
// Only this function uses the instructions; the rest of the program stays at the base
// instruction set. The stack is realigned on entry, since the 32-bit calling convention keeps
// only four bytes of alignment and the compiler may spill vectors.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Load128(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// The lane X moved on by the distance whose constants K holds, plus Next.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold128(__m128i X, __m128i K, __m128i Next)
{
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(X, K, 0x00), _mm_clmulepi64_si128(X, K, 0x11)), Next);
}

// Length is a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"), force_align_arg_pointer)) std::uint32_t FoldCRC32(
    std::uint32_t Crc, const unsigned char *p, std::size_t Length)
{
    const __m128i k1k2 = _mm_set_epi32(0x00000001, 0xC6E41596, 0x00000001, 0x54442BD4);
    const __m128i k3k4 = _mm_set_epi32(0x00000000, 0xCCAA009E, 0x00000001, 0x751997D0);
    const __m128i k5 = _mm_set_epi32(0, 0, 0x00000001, 0x63CD6124);
    const __m128i poly = _mm_set_epi32(0x00000001, 0xF7011641, 0x00000001, 0xDB710641);
    const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);

    __m128i x1 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(Crc)));
    __m128i x2 = Load128(p + 16);
    __m128i x3 = Load128(p + 32);
    __m128i x4 = Load128(p + 48);
    p += 64;
    Length -= 64;
    for (; Length >= 64; Length -= 64, p += 64)
    {
        x1 = Fold128(x1, k1k2, Load128(p));
        x2 = Fold128(x2, k1k2, Load128(p + 16));
        x3 = Fold128(x3, k1k2, Load128(p + 32));
        x4 = Fold128(x4, k1k2, Load128(p + 48));
    }
    x1 = Fold128(x1, k3k4, x2);
    x1 = Fold128(x1, k3k4, x3);
    x1 = Fold128(x1, k3k4, x4);
    for (; Length >= 16; Length -= 16, p += 16)
        x1 = Fold128(x1, k3k4, Load128(p));

    // 128 bits to 64: the low half moves 64 bits on (x^96) onto the high half...
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    // ...then its low 32 bits move 32 on (x^64) onto the rest.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00));
    // Barrett: q = (low 32 bits * mu) mod x^32, remainder = x1 + q * P.
    __m128i q = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10), low32);
    x1 = _mm_xor_si128(x1, _mm_clmulepi64_si128(q, poly, 0x00));
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool ProcessorHasCarrylessMultiply()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    return (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1) && (edx & bit_SSE2);
}

#else

std::uint32_t FoldCRC32(std::uint32_t Crc, const unsigned char *p, std::size_t Length)
{
    return UpdateCRC32Sliced(Crc, p, Length);
}

bool ProcessorHasCarrylessMultiply()
{
    return false;
}

#endif

// Below this the tables are as quick as setting up the fold.
constexpr std::size_t FoldFrom = 64;

std::atomic<bool> CarrylessAllowed{true};

bool HasCarrylessMultiply()
{
    static const bool has = ProcessorHasCarrylessMultiply();
    return has;
}

} // namespace

std::uint32_t UpdateCRC32(std::uint32_t Crc, const void *Buffer, std::size_t Length)
{
    const auto *bytes = static_cast<const unsigned char *>(Buffer);
    if (Length >= FoldFrom && CRC32UsesCarrylessMultiply())
    {
        const std::size_t whole = Length & ~std::size_t{15};
        Crc = FoldCRC32(Crc, bytes, whole);
        bytes += whole;
        Length -= whole;
    }
    return UpdateCRC32Sliced(Crc, bytes, Length);
}

bool CRC32UsesCarrylessMultiply()
{
    return HasCarrylessMultiply() && CarrylessAllowed.load(std::memory_order_relaxed);
}

void AllowCarrylessMultiplyCRC32(bool Allow)
{
    CarrylessAllowed.store(Allow, std::memory_order_relaxed);
}

} // namespace Fileutil
