// The ARJ member walk: the published header layout (id 60 EA, basic header with a CRC-32,
// extended headers).
#include "standins/ArchiveReader.h"
#include "standins/FormatLayouts.h"

#include <cstring>
#include <vector>

namespace arc
{
namespace
{

using namespace arjlayout;

// Walks ARJ headers. Start finds the main header, then each Next call returns one member and
// leaves Pos_ at the header that follows that member's data.
class ArjReader : public Reader
{
  protected:
    // Scans the first StubSearchLimit + 2 bytes, or the whole file when it is shorter. It stops at
    // the first place where Basic reads a CRC-correct header that is at least FirstHeaderSize
    // bytes long and has type TypeMain. Basic has then moved Pos_ past that main header and its
    // extended headers, so the first Next starts at the first member's header.
    Status Start() override
    {
        // The first header: an id whose basic header checks out, within the search window.
        const uint64_t end =
            File_.Size() < StubSearchLimit + 2 ? File_.Size() : StubSearchLimit + 2;
        std::vector<uint8_t> window(static_cast<size_t>(end));
        // Fewer than 4 bytes cannot hold both the id and the header size.
        if (end < 4 || !File_.Read(0, window.data(), window.size()))
            return Status::NotArchive;
        for (size_t p = 0; p + 4 <= window.size(); ++p)
        {
            // These are the two bytes that Basic compares with HeaderId through Get16.
            if (window[p] != 0x60 || window[p + 1] != 0xEA)
                continue;
            // Basic reads at Pos_, so each candidate is tried by pointing Pos_ at it. A failed try
            // leaves Pos_ there and the scan moves on, so id bytes inside a stub that fail the CRC
            // check are passed over.
            Pos_ = p;
            std::vector<uint8_t> h;
            if (Basic(h) == Status::Ok && h.size() >= FirstHeaderSize && h[6] == TypeMain)
                return Status::Ok;
        }
        return Status::NotArchive;
    }

  public:
    Status Next(Member &M) override
    {
        // Volume labels and chapter marks are skipped in a loop: an archive may hold any
        // number of them.
        while (!Ended_)
        {
            const uint64_t start = Pos_;
            std::vector<uint8_t> h;
            const Status s = Basic(h);
            if (s != Status::Ok)
            {
                Ended_ = true;
                return s;
            }
            // h[0] is the size of the fixed part of the basic header, and the name begins right
            // after it. Example: a 40-byte header with h[0] = 34 puts the name at h[34] with 6
            // bytes of room. strnlen then stops at the NUL or after those 6 bytes.
            if (h.size() < FirstHeaderSize || h[0] < FirstHeaderSize || h[0] > h.size())
            {
                Ended_ = true;
                return Status::BadHeader;
            }
            M = Member();
            M.HeaderOffset = start;
            M.DataOffset = Pos_;
            // Basic leaves Pos_ at the data, so this size counts the id, the size field, the basic
            // header, its CRC and every extended header.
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
            // For these hosts the low byte of mode is kept as DOS attributes. Any other host's
            // mode is converted as a Unix mode.
            const bool dosLike = M.HostOS == HostMsDos || M.HostOS == HostOs2 ||
                                 M.HostOS == HostWin95 || M.HostOS == HostWin32;
            M.Name = MemberPath(raw, dosLike ? CodePageOem : CodePageUtf8);
            M.Folder = type == TypeDirectory;
            M.Attributes = dosLike ? (mode & 0xFF) : UnixModeToAttributes(mode);
            // The directory bit follows the header type alone, whatever the mode said.
            if (M.Folder)
                M.Attributes |= AttributeDirectory;
            else
                M.Attributes &= ~uint32_t(AttributeDirectory);
            M.Encrypted = (M.Flags & FlagGarbled) != 0;
            M.SplitAfter = (M.Flags & FlagVolume) != 0;
            M.SplitBefore = (M.Flags & FlagExtFile) != 0;
            M.Stored = M.Method == 0;
            // Comparing against the bytes left in the file, not Pos_ + PackedSize, keeps the sum
            // from overflowing.
            if (M.PackedSize > File_.Size() - Pos_)
            {
                Ended_ = true; // the data is cut: list the member, end the walk after it
                Pos_ = File_.Size();
            }
            else
                Pos_ += M.PackedSize;
            // Members of any other type are passed over with their data skipped. When cut data has
            // set Ended_, the loop stops and End is returned.
            if (type == TypeBinary || type == 1 || type == TypeDirectory)
                return Status::Ok;
        }
        return Status::End;
    }

  private:
    // Reads the header at Pos_: id, size, basic header with its CRC, extended headers.
    Status Basic(std::vector<uint8_t> &H)
    {
        uint8_t fixed[4];
        // The 4 fixed bytes are the id and the 2-byte size of the basic header.
        if (!File_.Read(Pos_, fixed, sizeof fixed) || Get16(fixed) != HeaderId)
            return Status::BadHeader;
        const uint16_t size = Get16(fixed + 2);
        // A size of 0 marks the archive's end header. Next passes this End on and ends the walk.
        if (size == 0)
            return Status::End;
        if (size > MaxBasicHeader)
            return Status::BadHeader;
        // The read takes the basic header plus the 4-byte CRC-32 behind it, and the CRC covers
        // only the size bytes of the basic header.
        H.resize(size + 4);
        if (!File_.Read(Pos_ + 4, H.data(), H.size()))
            return Status::BadHeader;
        if (Crc32(0, H.data(), size) != Get32(&H[size]))
            return Status::BadHeader;
        H.resize(size);
        // Example: size 40 at Pos_ 100 puts the CRC at 144..147 and the first extended-header size
        // at 148. If that size is 0, Pos_ becomes 150.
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
            // Each extended header is skipped as extSize bytes and 4 bytes more. The bound keeps
            // the walk from stepping past the end of the file.
            if (uint64_t(extSize) + 4 > File_.Size() - at)
                return Status::BadHeader;
            at += extSize + 4;
        }
        // Pos_ moves only when the whole header chain was read, so every failure leaves it at the
        // header's start.
        Pos_ = at;
        return Status::Ok;
    }

    // File offset of the next header Basic reads.
    uint64_t Pos_ = 0;
    // Set once Next hits the end header, an error or cut data. After that Next returns End.
    bool Ended_ = false;
};

} // namespace

// Each call makes a new reader with Pos_ at 0 and its walk not ended.
std::unique_ptr<Reader> NewArjReader()
{
    return std::make_unique<ArjReader>();
}

} // namespace arc
