// ARJ archives written with stored members, in the published header layout (the reader is
// ArjReader.cpp).
#include "standins/ArchiveFormats.h"
#include "standins/FormatLayouts.h"

#include <cstring>
#include <ctime>

namespace arc
{
namespace
{

using namespace arjlayout;

// The current local time as a DOS stamp, date in the high 16 bits and time in the low.
uint32_t NowDos()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    FILETIME ft;
    WORD date = 0, time = 0;
    SystemTimeToFileTime(&st, &ft);
    FileTimeToDosDateTime(&ft, &date, &time);
    return uint32_t(date) << 16 | time;
}

// id, size, basic header, its CRC and an empty extended header chain.
std::string Sealed(const std::string &Basic)
{
    // The CRC-32 covers the basic header only. The final zero size ends the extended header chain.
    std::string out;
    Put16(out, HeaderId);
    Put16(out, uint16_t(Basic.size()));
    out += Basic;
    Put32(out, Crc32(0, Basic.data(), Basic.size()));
    Put16(out, 0);
    return out;
}

// Builds the fixed part of a basic header, whose first byte is its length FirstHeaderSize. The
// byte-wide fields come first, then the 32-bit time, sizes and CRC, then the entry position and
// mode.
std::string Fixed(uint8_t Flags, uint8_t Method, uint8_t Type, uint32_t Time, uint32_t Packed,
                  uint32_t Size, uint32_t Crc, uint16_t EntryPos, uint16_t Mode)
{
    std::string h;
    h += char(FirstHeaderSize);
    h += char(11); // archiver version
    h += char(1);  // version needed
    h += char(HostWin32);
    h += char(Flags);
    h += char(Method);
    h += char(Type);
    h += char(0);
    Put32(h, Time);
    Put32(h, Packed);
    Put32(h, Size);
    Put32(h, Crc);
    Put16(h, EntryPos);
    Put16(h, Mode);
    Put16(h, 0);
    return h;
}

class ArjWriter : public Writer
{
  public:
    // The main header sits at offset 0, named "archive" with an empty comment. The two NULs end
    // the name and the comment.
    bool Begin(HANDLE Out) override
    {
        Out_ = Out;
        const uint32_t now = NowDos();
        // The main header: created and modified times instead of the sizes.
        std::string h = Fixed(0, 0, TypeMain, now, now, 0, 0, 0, 0);
        h += "archive";
        h += '\0';
        h += '\0';
        return WriteAt(Out_, 0, Sealed(h));
    }

    bool AddMember(const std::string &Name, bool Folder, uint32_t DosTime, uint32_t Attributes,
                   HANDLE Source, uint64_t Size) override
    {
        // Sizes are refused above 0xFFFFFFFF because the header holds them in 32 bits.
        if (Size > 0xFFFFFFFFull)
            return false;
        const uint64_t start = Tell(Out_);
        std::string stored = Name;
        for (char &c : stored)
            if (c == '\\')
                c = '/';
        const size_t slash = stored.find_last_of('/');
        // The offset of the file name within the stored path: "docs/a.txt" gives 5, a bare name 0.
        const uint16_t entryPos = uint16_t(slash == std::string::npos ? 0 : slash + 1);
        const uint8_t flags = slash == std::string::npos ? 0 : FlagPathSym;
        auto header = [&](uint32_t Crc) {
            std::string h = Fixed(flags, 0, Folder ? TypeDirectory : TypeBinary, DosTime,
                                  uint32_t(Folder ? 0 : Size), uint32_t(Folder ? 0 : Size), Crc,
                                  entryPos, uint16_t(Attributes & 0xFF));
            h += stored;
            h += '\0';
            h += '\0';
            return Sealed(h);
        };
        // A header with CRC 0 goes first and the data is copied after it. The header is then
        // rewritten in place with the real CRC; only the CRC differs, so its length matches.
        // Finally the position returns to the end.
        if (!WriteAt(Out_, start, header(0)))
            return false;
        uint32_t crc = Crc32(0, nullptr, 0);
        if (!Folder && !CopyStream(Out_, Source, Size, crc))
            return false;
        const uint64_t end = Tell(Out_);
        return WriteAt(Out_, start, header(crc)) && SeekTo(Out_, end);
    }

    // Copies the old header and its packed data as one range, unchanged.
    bool CopyRaw(const InFile &From, const Member &M) override
    {
        return CopyRange(Out_, From, M.HeaderOffset, M.HeaderSize + M.PackedSize);
    }

    // An id with a zero basic header size marks the archive's end.
    bool End() override
    {
        std::string end;
        Put16(end, HeaderId);
        Put16(end, 0);
        return WriteAt(Out_, Tell(Out_), end);
    }

  private:
    HANDLE Out_ = nullptr;
};

} // namespace

std::unique_ptr<Writer> NewArjWriter()
{
    return std::make_unique<ArjWriter>();
}

} // namespace arc
