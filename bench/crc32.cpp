// CRC-32 benchmark: the program's UpdateCRC32 against zlib's crc32 (linked into this benchmark
// only) over one 256 MiB buffer, the best of several runs each, both results checked equal.
//
//   crc32 [runs]
#include "services/Checksum.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <windows.h>
#include <zlib.h>

namespace
{

double Seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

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

    double ours = 1e9, theirs = 1e9;
    std::uint32_t ourCrc = 0, zlibCrc = 0;
    for (int run = 0; run < runs; ++run)
    {
        double start = Seconds();
        ourCrc = ~Fileutil::UpdateCRC32(0xFFFFFFFFu, buffer.data(), buffer.size());
        ours = std::min(ours, Seconds() - start);

        start = Seconds();
        // zlib takes at most 4 GiB per call as uInt; 256 MiB fits.
        zlibCrc = static_cast<std::uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), buffer.data(), static_cast<uInt>(buffer.size())));
        theirs = std::min(theirs, Seconds() - start);
    }
    const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
    std::printf("crc32 of %.0f MiB, best of %d runs\n", mb, runs);
    std::printf("  ours: %8.1f ms  %8.1f MB/s  crc %08X\n", ours * 1000, mb / ours,
                static_cast<unsigned>(ourCrc));
    std::printf("  zlib: %8.1f ms  %8.1f MB/s  crc %08X\n", theirs * 1000, mb / theirs,
                static_cast<unsigned>(zlibCrc));
    std::printf("  ratio (zlib time / ours): %.2f (goal at least 0.8)\n", theirs / ours);
    if (ourCrc != zlibCrc)
    {
        std::printf("  RESULTS DIFFER\n");
        return 1;
    }
    return 0;
}
