// ACE archives: the main header with "**ACE**", then one header per member, each with a 16-bit
// CRC; written with stored members. ACE's CRC-32 is the usual one without the final complement.
#include "standins/ArchiveFormats.h"

#include <cstring>

namespace arc
{
namespace
{

const char Signature[] = "**ACE**";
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

uint32_t AceCrc(const void *Data, size_t Count) { return ~Crc32(0, Data, Count); }

class AceReader : public Reader
{
  public:
    Status Open(const std::string &Path) override
    {
        if (!File_.Open(Path))
            return Status::OpenError;
        const uint64_t window = File_.Size() < SfxSearchLimit ? File_.Size() : SfxSearchLimit;
        std::vector<uint8_t> head(static_cast<size_t>(window));
        if (window < 14 || !File_.Read(0, head.data(), head.size()))
            return Status::NotArchive;
        for (size_t i = 7; i + 7 <= head.size(); ++i)
        {
            if (std::memcmp(&head[i], Signature, 7) != 0)
                continue;
            Pos_ = i - 7;
            std::vector<uint8_t> h;
            uint64_t add = 0;
            if (Header(h, add) != Status::Ok || h[0] != TypeMain || h.size() < 14)
                continue;
            Volume_ = (Get16(&h[1]) & MainMultiVolume) != 0;
            Pos_ += add;
            return Status::Ok;
        }
        return Status::NotArchive;
    }

    Status Next(Member &M) override
    {
        while (!Ended_)
        {
            const uint64_t start = Pos_;
            if (File_.Size() - Pos_ < 4)
                break; // ACE archives simply end
            std::vector<uint8_t> h;
            uint64_t add = 0;
            const Status s = Header(h, add);
            if (s != Status::Ok)
            {
                Ended_ = true;
                return s;
            }
            const uint64_t dataOffset = Pos_;
            if (add > File_.Size() - Pos_)
            {
                if (h[0] != TypeFile)
                    return Ended_ = true, Status::BadHeader;
                Ended_ = true; // cut data: list the member, end after it
                Pos_ = File_.Size();
            }
            else
                Pos_ += add;
            if (h[0] != TypeFile)
                continue; // recovery records and the like
            if (h.size() < FileFixed)
                return Ended_ = true, Status::BadHeader;
            const uint16_t flags = Get16(&h[1]);
            const uint16_t nameSize = Get16(&h[29]);
            if (nameSize == 0 || nameSize > h.size() - FileFixed)
                return Ended_ = true, Status::BadHeader;
            M = Member();
            M.HeaderOffset = start;
            M.HeaderSize = dataOffset - start;
            M.DataOffset = dataOffset;
            M.PackedSize = Get32(&h[3]);
            M.Size = Get32(&h[7]);
            M.DosTime = Get32(&h[11]);
            M.Attributes = Get32(&h[15]);
            M.Crc = ~Get32(&h[19]);
            M.HasCrc = true;
            M.Method = h[23];
            M.Flags = flags;
            M.Version = 10;
            M.HostOS = Host_;
            M.Name = MemberPath(std::string(reinterpret_cast<const char *>(&h[FileFixed]), nameSize),
                                Host_ == 3 ? CP_UTF8 : CP_OEMCP);
            M.Folder = (M.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            M.Encrypted = (flags & FlagPassword) != 0;
            M.SplitBefore = (flags & FlagSplitBefore) != 0;
            M.SplitAfter = (flags & FlagSplitAfter) != 0;
            M.Stored = M.Method == 0;
            return Status::Ok;
        }
        return Status::End;
    }

  private:
    // Reads the header at Pos_ (from its type byte on, into H) and its add size.
    Status Header(std::vector<uint8_t> &H, uint64_t &Add)
    {
        uint8_t fixed[4];
        if (!File_.Read(Pos_, fixed, 4))
            return Status::BadHeader;
        const uint16_t size = Get16(fixed + 2);
        if (size < 3)
            return Status::BadHeader;
        H.resize(size);
        if (!File_.Read(Pos_ + 4, H.data(), size))
            return Status::BadHeader;
        if ((AceCrc(H.data(), size) & 0xFFFF) != Get16(fixed))
            return Status::BadHeader;
        if (H[0] == TypeMain && size >= 14)
            Host_ = H[12];
        Add = 0;
        if ((Get16(&H[1]) & FlagAddSize) && H[0] != TypeMain)
        {
            if (size < 7)
                return Status::BadHeader;
            Add = Get32(&H[3]);
        }
        Pos_ += 4 + size;
        return Status::Ok;
    }

    uint64_t Pos_ = 0;
    uint32_t Host_ = 0;
    bool Ended_ = false;
};

std::string Sealed(const std::string &Body)
{
    std::string out;
    Put16(out, uint16_t(AceCrc(Body.data(), Body.size())));
    Put16(out, uint16_t(Body.size()));
    return out + Body;
}

class AceWriter : public Writer
{
  public:
    bool Begin(HANDLE Out) override
    {
        Out_ = Out;
        std::string h;
        h += char(TypeMain);
        Put16(h, 0);
        h += Signature;
        h += char(10); // version needed to extract
        h += char(10); // version created by
        h += char(2);  // Win32
        h += char(0);  // volume number
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        Put32(h, FileTimeToDos(now));
        Put16(h, 0);
        Put16(h, 0);
        Put32(h, 0);
        h += char(0); // no AV string
        return WriteAt(Out_, 0, Sealed(h));
    }

    bool AddMember(const std::string &Name, bool Folder, uint32_t DosTime, uint32_t Attributes,
                   HANDLE Source, uint64_t Size) override
    {
        if (Size > 0xFFFFFFFFull)
            return false;
        const uint64_t start = Tell(Out_);
        auto header = [&](uint32_t Crc) {
            std::string h;
            h += char(TypeFile);
            Put16(h, FlagAddSize);
            Put32(h, uint32_t(Folder ? 0 : Size));
            Put32(h, uint32_t(Folder ? 0 : Size));
            Put32(h, DosTime);
            Put32(h, Folder ? (Attributes | FILE_ATTRIBUTE_DIRECTORY) : Attributes);
            Put32(h, ~Crc);
            h += char(0); // stored
            h += char(0);
            Put16(h, 0);
            Put16(h, 0);
            Put16(h, uint16_t(Name.size()));
            return Sealed(h + Name + std::string(FileTrailer, '\0'));
        };
        if (!WriteAt(Out_, start, header(Crc32(0, nullptr, 0))))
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

    bool End() override { return true; }

  private:
    HANDLE Out_ = nullptr;
};

} // namespace

std::unique_ptr<Reader> NewAceReader() { return std::make_unique<AceReader>(); }
std::unique_ptr<Writer> NewAceWriter() { return std::make_unique<AceWriter>(); }

} // namespace arc
