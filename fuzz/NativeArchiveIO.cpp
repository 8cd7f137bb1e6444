// What Windows gives the stand-ins' readers, for the native fuzzing build: the code page
// conversions (Latin-1 for single-byte code pages, UTF-8 decoded with U+FFFD for bad bytes, '?'
// for what the ANSI code page cannot hold), the DOS stamp in UTC and files read whole. The
// readers only pass these results on; what matters is that every length and character the
// readers hand over is exercised.
#include "standins/ArchiveReader.h"

#include <ctime>
#include <fstream>
#include <iterator>

namespace arc
{

bool InFile::Open(const std::string &Path)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        return false;
    Attach(MemorySource(std::string(std::istreambuf_iterator<char>(in), {})));
    return true;
}

std::wstring Widen(const std::string &Text, unsigned CodePage)
{
    std::wstring out;
    if (CodePage != CodePageUtf8)
    {
        for (unsigned char c : Text)
            out += wchar_t(c);
        return out;
    }
    for (size_t i = 0; i < Text.size();)
    {
        const unsigned char c = Text[i];
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        uint32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool good = extra >= 0 && i + size_t(extra) < Text.size();
        for (int k = 1; good && k <= extra; ++k)
        {
            const unsigned char d = Text[i + k];
            good = (d & 0xC0) == 0x80;
            code = code << 6 | (d & 0x3F);
        }
        out += good ? wchar_t(code) : wchar_t(0xFFFD);
        i += good ? size_t(extra) + 1 : 1;
    }
    return out;
}

std::string AnsiOrMarked(const std::wstring &Wide)
{
    std::string out;
    for (wchar_t c : Wide)
        out += uint32_t(c) <= 0xFF ? char(c) : '?';
    return out;
}

uint32_t UnixTimeToDos(int64_t Seconds)
{
    const time_t t = time_t(Seconds);
    std::tm tm{};
    if (Seconds < 0 || !gmtime_r(&t, &tm) || tm.tm_year < 80 || tm.tm_year > 207)
        return 0;
    return uint32_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday) << 16 |
           uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

uint32_t FileTicksToDos(uint64_t Ticks)
{
    constexpr uint64_t UnixEpoch = 116444736000000000ull;
    return Ticks < UnixEpoch ? 0 : UnixTimeToDos(int64_t((Ticks - UnixEpoch) / 10000000ull));
}

} // namespace arc
