// ARJ archives: the published header layout (id 60 EA, basic header with a CRC-32, extended
// headers), read member by member, and written with stored members.
#include "standins/ArchiveFormats.h"

#include <cstring>
#include <ctime>

namespace arc
{
namespace
{

constexpr uint16_t HeaderId = 0xEA60;
constexpr uint16_t MaxBasicHeader = 2600;
constexpr uint64_t StubSearchLimit = 500000;
constexpr uint8_t FirstHeaderSize = 30;
constexpr uint8_t FlagGarbled = 0x01, FlagVolume = 0x04, FlagExtFile = 0x08, FlagPathSym = 0x10;
constexpr uint8_t TypeBinary = 0, TypeMain = 2, TypeDirectory = 3;
constexpr uint8_t HostMsDos = 0, HostOs2 = 5, HostWin95 = 10, HostWin32 = 11;

class ArjReader : public Reader
{
  public:
    Status Open(const std::string &Path) override
    {
        if (!File_.Open(Path))
            return Status::OpenError;
        // The first header: an id whose basic header checks out, within the search window.
        const uint64_t end = File_.Size() < StubSearchLimit + 2 ? File_.Size() : StubSearchLimit + 2;
        std::vector<uint8_t> window(static_cast<size_t>(end));
        if (end < 4 || !File_.Read(0, window.data(), window.size()))
            return Status::NotArchive;
        for (size_t p = 0; p + 4 <= window.size(); ++p)
        {
            if (window[p] != 0x60 || window[p + 1] != 0xEA)
                continue;
            Pos_ = p;
            std::vector<uint8_t> h;
            if (Basic(h) == Status::Ok && h.size() >= FirstHeaderSize && h[6] == TypeMain)
                return Status::Ok;
        }
        return Status::NotArchive;
    }

    Status Next(Member &M) override
    {
        if (Ended_)
            return Status::End;
        const uint64_t start = Pos_;
        std::vector<uint8_t> h;
        const Status s = Basic(h);
        if (s != Status::Ok)
        {
            Ended_ = true;
            return s;
        }
        if (h.size() < FirstHeaderSize || h[0] < FirstHeaderSize || h[0] > h.size())
        {
            Ended_ = true;
            return Status::BadHeader;
        }
        M = Member();
        M.HeaderOffset = start;
        M.DataOffset = Pos_;
        M.HeaderSize = Pos_ - start;
        M.Version = h[2];
        M.HostOS = h[3];
        M.Flags = h[4];
        M.Method = h[5];
        const uint8_t type = h[6];
        M.DosTime = Get32(&h[8]);
        M.PackedSize = Get32(&h[12]);
        M.Size = Get32(&h[16]);
        M.Crc = Get32(&h[20]);
        M.HasCrc = true;
        const uint16_t mode = Get16(&h[26]);
        const char *name = reinterpret_cast<const char *>(&h[h[0]]);
        const size_t room = h.size() - h[0];
        const std::string raw(name, strnlen(name, room));
        const bool dosLike = M.HostOS == HostMsDos || M.HostOS == HostOs2 ||
                             M.HostOS == HostWin95 || M.HostOS == HostWin32;
        M.Name = MemberPath(raw, dosLike ? CP_OEMCP : CP_UTF8);
        M.Folder = type == TypeDirectory;
        M.Attributes = dosLike ? (mode & 0xFF) : UnixModeToAttributes(mode);
        if (M.Folder)
            M.Attributes |= FILE_ATTRIBUTE_DIRECTORY;
        else
            M.Attributes &= ~uint32_t(FILE_ATTRIBUTE_DIRECTORY);
        M.Encrypted = (M.Flags & FlagGarbled) != 0;
        M.SplitAfter = (M.Flags & FlagVolume) != 0;
        M.SplitBefore = (M.Flags & FlagExtFile) != 0;
        M.Stored = M.Method == 0;
        if (M.PackedSize > File_.Size() - Pos_)
        {
            Ended_ = true; // the data is cut: list the member, end the walk after it
            Pos_ = File_.Size();
        }
        else
            Pos_ += M.PackedSize;
        if (type != TypeBinary && type != 1 && type != TypeDirectory)
            return Next(M); // volume labels and chapter marks
        return Status::Ok;
    }

  private:
    // Reads the header at Pos_: id, size, basic header with its CRC, extended headers.
    Status Basic(std::vector<uint8_t> &H)
    {
        uint8_t fixed[4];
        if (!File_.Read(Pos_, fixed, sizeof fixed) || Get16(fixed) != HeaderId)
            return Status::BadHeader;
        const uint16_t size = Get16(fixed + 2);
        if (size == 0)
            return Status::End;
        if (size > MaxBasicHeader)
            return Status::BadHeader;
        H.resize(size + 4);
        if (!File_.Read(Pos_ + 4, H.data(), H.size()))
            return Status::BadHeader;
        if (Crc32(0, H.data(), size) != Get32(&H[size]))
            return Status::BadHeader;
        H.resize(size);
        uint64_t at = Pos_ + 4 + size + 4;
        while (true)
        {
            uint8_t ext[2];
            if (!File_.Read(at, ext, 2))
                return Status::BadHeader;
            at += 2;
            const uint16_t extSize = Get16(ext);
            if (extSize == 0)
                break;
            if (uint64_t(extSize) + 4 > File_.Size() - at)
                return Status::BadHeader;
            at += extSize + 4;
        }
        Pos_ = at;
        return Status::Ok;
    }

    uint64_t Pos_ = 0;
    bool Ended_ = false;
};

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
    std::string out;
    Put16(out, HeaderId);
    Put16(out, uint16_t(Basic.size()));
    out += Basic;
    Put32(out, Crc32(0, Basic.data(), Basic.size()));
    Put16(out, 0);
    return out;
}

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
        if (Size > 0xFFFFFFFFull)
            return false;
        const uint64_t start = Tell(Out_);
        std::string stored = Name;
        for (char &c : stored)
            if (c == '\\')
                c = '/';
        const size_t slash = stored.find_last_of('/');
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
        if (!WriteAt(Out_, start, header(0)))
            return false;
        uint32_t crc = Crc32(0, nullptr, 0);
        if (!Folder && !CopyStream(Out_, Source, Size, crc))
            return false;
        const uint64_t end = Tell(Out_);
        return WriteAt(Out_, start, header(crc)) && SeekTo(Out_, end);
    }

    bool CopyRaw(const InFile &From, const Member &M) override
    {
        return CopyRange(Out_, From, M.HeaderOffset, M.HeaderSize + M.PackedSize);
    }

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

std::unique_ptr<Reader> NewArjReader() { return std::make_unique<ArjReader>(); }
std::unique_ptr<Writer> NewArjWriter() { return std::make_unique<ArjWriter>(); }

} // namespace arc
