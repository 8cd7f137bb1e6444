// RAR 4 archives written with stored members (the reader, of RAR 1.5 to 5, is RarReader.cpp).
#include "standins/ArchiveFormats.h"
#include "standins/FormatLayouts.h"

#include <cstring>
#include <vector>

namespace arc
{
namespace
{

using namespace rarlayout;

// --- writing RAR 4 ----------------------------------------------------------------------------

// Header bytes from the type on; the CRC is put in front.
std::string Sealed4(const std::string &Body)
{
    std::string out;
    Put16(out, uint16_t(Crc32(0, Body.data(), Body.size())));
    return out + Body;
}

class RarWriter : public Writer
{
  public:
    RarWriter() = default;
    RarWriter(uint64_t VolumeSize, VolumeOpener NewVolume)
        : Limit_(VolumeSize), NewVolume_(std::move(NewVolume))
    {
    }

    bool Begin(HANDLE Out) override
    {
        Out_ = Out;
        return StartVolume();
    }

    bool AddMember(const std::string &Name, bool Folder, uint32_t DosTime, uint32_t Attributes,
                   HANDLE Source, uint64_t Size) override
    {
        Piece p{Name, Folder, DosTime, Attributes, Size};
        if (!Limit_)
        {
            const uint64_t start = Tell(Out_);
            if (!WriteAt(Out_, start, FileHeader(p, Size, 0, 0)))
                return false;
            uint32_t crc = Crc32(0, nullptr, 0);
            if (!Folder && !CopyStream(Out_, Source, Size, crc))
                return false;
            const uint64_t end = Tell(Out_);
            return WriteAt(Out_, start, FileHeader(p, Size, 0, crc)) && SeekTo(Out_, end);
        }
        const uint64_t header = FileHeader(p, Size, 0, 0).size();
        const bool data = !Folder && Size > 0;
        if (data && !Settle(header + 1))
            return false;
        if (!data)
        {
            // Behind a held-back byte a header waits with it: they go on together.
            if (Tail_.Active)
            {
                Waiting_ += FileHeader(p, Size, 0, 0);
                return true;
            }
            if (!Fits(header) && !NextVolume())
                return false;
            if (!Fits(header))
                return false; // the volume size cannot hold this header
            return WriteAt(Out_, Tell(Out_), FileHeader(p, Size, 0, 0));
        }
        uint64_t left = Size;
        uint32_t whole = Crc32(0, nullptr, 0);
        uint16_t flags = 0;
        while (true)
        {
            if (!Fits(header + 1))
            {
                if (Tell(Out_) == VolumeStart || !NextVolume())
                    return false; // not even a header and a byte fit in a volume
                continue;
            }
            const uint64_t space = Limit_ - EndSize - Tell(Out_) - header;
            const uint64_t at = Tell(Out_);
            if (left <= space)
            {
                // The rest fits. Its last byte is held back: should the next member's header
                // not fit behind it, that byte goes on into the next volume, so that a volume
                // never ends between two members (readers that stream the volumes stop there).
                uint32_t part = Crc32(0, nullptr, 0);
                uint8_t last = 0;
                if (!WriteAt(Out_, at, FileHeader(p, left, flags, 0)) ||
                    !CopyTracked(Source, left - 1, part, whole) || !ReadExact(Source, &last, 1))
                    return false;
                Tail_ = Held{true, p, at, left - 1, part, whole, flags, last};
                return true;
            }
            uint32_t part = Crc32(0, nullptr, 0);
            if (!WriteAt(Out_, at, FileHeader(p, space, flags | FileSplitAfter, 0)) ||
                !CopyTracked(Source, space, part, whole))
                return false;
            const uint64_t end = Tell(Out_);
            if (!WriteAt(Out_, at, FileHeader(p, space, flags | FileSplitAfter, part)) ||
                !SeekTo(Out_, end) || !NextVolume())
                return false;
            left -= space;
            flags = FileSplitBefore;
        }
    }

    bool CopyRaw(const InFile &From, const Member &M) override
    {
        // Members of an older archive are taken over only into one that is not in volumes.
        return !Limit_ && CopyRange(Out_, From, M.HeaderOffset, M.HeaderSize + M.PackedSize);
    }

    bool End() override { return Settle(0) && WriteEnd(false); }

  private:
    struct Piece
    {
        std::string Name;
        bool Folder;
        uint32_t DosTime, Attributes;
        uint64_t Size;
    };
    // A member whose last byte is held back, its header at HeaderAt.
    struct Held
    {
        bool Active = false;
        Piece Member{};
        uint64_t HeaderAt = 0, Written = 0;
        uint32_t PartCrc = 0, WholeCrc = 0;
        uint16_t Flags = 0;
        uint8_t Last = 0;
    };

    static constexpr uint64_t VolumeStart = 7 + 13; // signature and main header
    static constexpr uint64_t EndSize = 7 + 2;      // end block with the volume number

    bool Fits(uint64_t Bytes) const
    {
        return Tell(Out_) + (Tail_.Active ? 1 : 0) + Bytes + EndSize <= Limit_;
    }

    // Puts the held-back byte, and the headers of members without data that wait behind it,
    // where they go: behind its member when Next more bytes (the next member's header and first
    // byte; 0 at the end) fit after them, else on into the next volume, the byte as the member's
    // last part, held back there again.
    bool Settle(uint64_t Next)
    {
        if (!Tail_.Active)
            return true;
        Held &t = Tail_;
        while (true)
        {
            const uint64_t here = Tell(Out_) + 1 + Waiting_.size() + EndSize;
            // Only the byte, at the start of a volume: moving on would gain nothing.
            const bool fresh = t.HeaderAt == VolumeStart && t.Written == 0;
            if (here + Next <= Limit_ || (fresh && here <= Limit_))
            {
                const uint32_t whole = Crc32(t.WholeCrc, &t.Last, 1);
                const uint64_t end = here - EndSize;
                t.Active = false;
                const bool ok =
                    WriteAt(Out_, Tell(Out_), std::string(1, char(t.Last)) + Waiting_) &&
                    WriteAt(Out_, t.HeaderAt,
                            FileHeader(t.Member, t.Written + 1, t.Flags, whole)) &&
                    SeekTo(Out_, end);
                Waiting_.clear();
                return ok;
            }
            if (fresh)
                return false; // the volume size cannot hold the member's last part
            if (t.Written == 0)
            {
                // Nothing of it here but its header: the member moves on whole.
                if (!SeekTo(Out_, t.HeaderAt) || !SetEndOfFile(Out_) || !NextVolume())
                    return false;
            }
            else
            {
                const uint64_t end = Tell(Out_);
                if (!WriteAt(
                        Out_, t.HeaderAt,
                        FileHeader(t.Member, t.Written, t.Flags | FileSplitAfter, t.PartCrc)) ||
                    !SeekTo(Out_, end) || !NextVolume())
                    return false;
                t.Flags = FileSplitBefore;
                t.Written = 0;
                t.PartCrc = Crc32(0, nullptr, 0);
            }
            t.HeaderAt = Tell(Out_);
            if (!WriteAt(Out_, t.HeaderAt, FileHeader(t.Member, 1, t.Flags, 0)))
                return false;
        }
    }

    bool StartVolume()
    {
        std::string main;
        main += char(BlockMain);
        uint16_t flags = 0;
        if (Limit_)
            flags = MainVolume | MainNewNumbering | (Volume_ == 1 ? MainFirstVolume : 0);
        Put16(main, flags);
        Put16(main, 13);
        Put16(main, 0);
        Put32(main, 0);
        return WriteAt(
            Out_, 0, std::string(reinterpret_cast<const char *>(Rar4Signature), 7) + Sealed4(main));
    }

    bool WriteEnd(bool More)
    {
        std::string end;
        end += char(BlockEnd);
        if (!Limit_)
        {
            Put16(end, 0x4000);
            Put16(end, 7);
        }
        else
        {
            Put16(end, uint16_t(0x4000 | EndVolumeNumber | (More ? EndNextVolume : 0)));
            Put16(end, uint16_t(EndSize));
            Put16(end, uint16_t(Volume_ - 1));
        }
        return WriteAt(Out_, Tell(Out_), Sealed4(end));
    }

    bool NextVolume()
    {
        if (!WriteEnd(true))
            return false;
        ++Volume_;
        Out_ = NewVolume_(Volume_);
        return Out_ && StartVolume();
    }

    // Copies Count bytes from Source, adding them to both CRCs.
    bool CopyTracked(HANDLE Source, uint64_t Count, uint32_t &Part, uint32_t &Whole)
    {
        std::vector<char> block(64 * 1024);
        while (Count > 0)
        {
            const DWORD want = DWORD(Count < block.size() ? Count : block.size());
            DWORD written = 0;
            if (!ReadExact(Source, block.data(), want) ||
                !WriteFile(Out_, block.data(), want, &written, nullptr) || written != want)
                return false;
            Part = Crc32(Part, block.data(), want);
            Whole = Crc32(Whole, block.data(), want);
            Count -= want;
        }
        return true;
    }

    static bool ReadExact(HANDLE Source, void *Buffer, DWORD Count)
    {
        DWORD got = 0;
        return ReadFile(Source, Buffer, Count, &got, nullptr) && got == Count;
    }

    // A file header; Pack is the size of the data that follows it (the part in this volume).
    static std::string FileHeader(const Piece &P, uint64_t Pack, uint16_t SplitFlags, uint32_t Crc)
    {
        // Names beyond ASCII go in UTF-8, which readers take when the name holds no NUL.
        std::string name = P.Name;
        uint16_t flags = LongBlock | SplitFlags;
        if (!IsAscii(P.Name))
        {
            const std::wstring wide = Widen(P.Name, CP_ACP);
            const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                              nullptr, nullptr);
            name.assign(size_t(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), name.data(), n, nullptr,
                                nullptr);
            flags |= FileUnicode;
        }
        if (P.Folder)
            flags |= FileDirectory;
        const bool large = P.Size > 0xFFFFFFFFull || Pack > 0xFFFFFFFFull;
        if (large)
            flags |= FileLarge;
        std::string h;
        h += char(BlockFile);
        Put16(h, flags);
        Put16(h, uint16_t(32 + (large ? 8 : 0) + name.size()));
        Put32(h, uint32_t(Pack)); // stored: packed size = size of the data here
        Put32(h, uint32_t(P.Size));
        h += char(2); // Windows
        Put32(h, Crc);
        Put32(h, P.DosTime);
        h += char(P.Folder ? 20 : 29);
        h += char(0x30);
        Put16(h, uint16_t(name.size()));
        Put32(h, P.Attributes);
        if (large)
        {
            Put32(h, uint32_t(Pack >> 32));
            Put32(h, uint32_t(P.Size >> 32));
        }
        return Sealed4(h + name);
    }

    HANDLE Out_ = nullptr;
    uint64_t Limit_ = 0; // volume size; 0: one archive
    VolumeOpener NewVolume_;
    size_t Volume_ = 1;
    Held Tail_;
    std::string Waiting_; // headers of members without data behind the held-back byte
};

} // namespace

std::unique_ptr<Writer> NewRarWriter()
{
    return std::make_unique<RarWriter>();
}

std::unique_ptr<Writer> NewRarVolumeWriter(uint64_t VolumeSize, VolumeOpener NewVolume)
{
    return std::make_unique<RarWriter>(VolumeSize, std::move(NewVolume));
}

} // namespace arc
