// The ACE member walk: the main header with "**ACE**", then one header per member, each with a
// 16-bit CRC.
#include "standins/ArchiveReader.h"
#include "standins/FormatLayouts.h"

#include <cstring>
#include <vector>

namespace arc
{
namespace
{

using namespace acelayout;

class AceReader : public Reader
{
  protected:
    Status Start() override
    {
        // Only the first SfxSearchLimit bytes (or the whole file if it is smaller) are searched,
        // so a main header behind a self-extracting stub is still found.
        const uint64_t window = File_.Size() < SfxSearchLimit ? File_.Size() : SfxSearchLimit;
        std::vector<uint8_t> head(static_cast<size_t>(window));
        if (window < 14 || !File_.Read(0, head.data(), head.size()))
            return Status::NotArchive;
        // The signature sits 7 bytes into a header (CRC, size, type, flags), so a match at i puts
        // the header at i - 7. A match whose header fails its CRC or is not a main header is
        // passed over and the search goes on.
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

  public:
    Status Next(Member &M) override
    {
        while (!Ended_)
        {
            const uint64_t start = Pos_;
            // Fewer than 4 bytes cannot hold a header's CRC and size, so the walk ends with End
            // instead of reporting a bad header.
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
            // The data area runs past the file. A file member is still listed, with Pos_ at the
            // end so that the next call returns End; any other header type ends the walk as bad.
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
            // The name must be non-empty and fit in the header after the fixed part.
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
            // The stored value is complemented, so ~ turns it back into the value Crc32 yields and
            // extraction can compare the two directly.
            M.Crc = ~Get32(&h[19]);
            M.HasCrc = true;
            M.Method = h[23];
            M.Flags = flags;
            M.Version = 10;
            M.HostOS = Host_;
            M.Name =
                MemberPath(std::string(reinterpret_cast<const char *>(&h[FileFixed]), nameSize),
                           Host_ == 3 ? CodePageUtf8 : CodePageOem);
            M.Folder = (M.Attributes & AttributeDirectory) != 0;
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
        // The size counts only the body; the 4 bytes of CRC and size come before it, so the next
        // header starts at Pos_ + 4 + size.
        const uint16_t size = Get16(fixed + 2);
        if (size < 3)
            return Status::BadHeader;
        H.resize(size);
        if (!File_.Read(Pos_ + 4, H.data(), size))
            return Status::BadHeader;
        // Only the low 16 bits of the CRC of the body are stored in the header.
        if ((AceCrc(H.data(), size) & 0xFFFF) != Get16(fixed))
            return Status::BadHeader;
        // The host is kept from the main header so that every later member's name is decoded with
        // it.
        if (H[0] == TypeMain && size >= 14)
            Host_ = H[12];
        Add = 0;
        // The add size is the length of the data that follows the header; main headers are never
        // given one here.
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

} // namespace

std::unique_ptr<Reader> NewAceReader()
{
    return std::make_unique<AceReader>();
}

} // namespace arc
