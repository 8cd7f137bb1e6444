// CRC-32 benchmark: the program's UpdateCRC32 against zlib's crc32 (linked into this benchmark
// only) over one 256 MiB buffer, the two taking turns run by run, the median of the runs each;
// both results checked equal. The program's tables alone (carry-less multiply turned off) are
// timed in the same turns, for comparison.
//
//   crc32 [runs]
#include "bench/Timing.h"
#include "services/Checksum.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <zlib.h>

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t size = std::size_t{256} << 20;
    std::vector<unsigned char> buffer(size);
    std::uint32_t seed = 0x12345678u;
    for (unsigned char &b : buffer)
    {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }

    std::vector<double> ours, theirs, tables;
    std::uint32_t ourCrc = 0, zlibCrc = 0, tableCrc = 0;
    for (int run = 0; run < runs; ++run)
    {
        double start = Seconds();
        ourCrc = ~Fileutil::UpdateCRC32(0xFFFFFFFFu, buffer.data(), buffer.size());
        ours.push_back(Seconds() - start);

        start = Seconds();
        // zlib takes at most 4 GiB per call as uInt; 256 MiB fits.
        zlibCrc = static_cast<std::uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), buffer.data(), static_cast<uInt>(buffer.size())));
        theirs.push_back(Seconds() - start);

        Fileutil::AllowCarrylessMultiplyCRC32(false);
        start = Seconds();
        tableCrc = ~Fileutil::UpdateCRC32(0xFFFFFFFFu, buffer.data(), buffer.size());
        tables.push_back(Seconds() - start);
        Fileutil::AllowCarrylessMultiplyCRC32(true);
    }
    const double a = Median(ours), b = Median(theirs), c = Median(tables);
    const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
    std::printf("crc32 of %.0f MiB, median of %d runs, carry-less multiply %s\n", mb, runs,
                Fileutil::CRC32UsesCarrylessMultiply() ? "used" : "not available");
    std::printf("  ours:   %8.1f ms  %8.1f MB/s  crc %08X\n", a * 1000, mb / a,
                static_cast<unsigned>(ourCrc));
    std::printf("  zlib:   %8.1f ms  %8.1f MB/s  crc %08X\n", b * 1000, mb / b,
                static_cast<unsigned>(zlibCrc));
    std::printf("  tables: %8.1f ms  %8.1f MB/s  crc %08X\n", c * 1000, mb / c,
                static_cast<unsigned>(tableCrc));
    std::printf("  ratio (zlib time / ours): %.2f (goal at least 2.0: %s)\n", b / a,
                b / a >= 2.0 ? "met" : "MISSED");
    if (ourCrc != zlibCrc || tableCrc != zlibCrc)
    {
        std::printf("  RESULTS DIFFER\n");
        return 1;
    }
    return 0;
}
