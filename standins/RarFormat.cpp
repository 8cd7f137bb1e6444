// RAR 4 archives written with stored members (the reader, of RAR 1.5 to 5, is RarReader.cpp).
#include "standins/ArchiveFormats.h"
#include "standins/FormatLayouts.h"

#include <cstring>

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
    bool Begin(HANDLE Out) override
    {
        Out_ = Out;
        std::string main;
        main += char(BlockMain);
        Put16(main, 0);
        Put16(main, 13);
        Put16(main, 0);
        Put32(main, 0);
        return WriteAt(
            Out_, 0, std::string(reinterpret_cast<const char *>(Rar4Signature), 7) + Sealed4(main));
    }

    bool AddMember(const std::string &Name, bool Folder, uint32_t DosTime, uint32_t Attributes,
                   HANDLE Source, uint64_t Size) override
    {
        const uint64_t start = Tell(Out_);
        std::string header = FileHeader(Name, Folder, DosTime, Attributes, Size, 0);
        if (!WriteAt(Out_, start, header))
            return false;
        uint32_t crc = Crc32(0, nullptr, 0);
        if (!Folder && !CopyStream(Out_, Source, Size, crc))
            return false;
        const uint64_t end = Tell(Out_);
        header = FileHeader(Name, Folder, DosTime, Attributes, Size, crc);
        return WriteAt(Out_, start, header) && SeekTo(Out_, end);
    }

    bool CopyRaw(const InFile &From, const Member &M) override
    {
        return CopyRange(Out_, From, M.HeaderOffset, M.HeaderSize + M.PackedSize);
    }

    bool End() override
    {
        std::string end;
        end += char(BlockEnd);
        Put16(end, 0x4000);
        Put16(end, 7);
        return WriteAt(Out_, Tell(Out_), Sealed4(end));
    }

  private:
    static std::string FileHeader(const std::string &Name, bool Folder, uint32_t DosTime,
                                  uint32_t Attributes, uint64_t Size, uint32_t Crc)
    {
        // Names beyond ASCII go in UTF-8, which readers take when the name holds no NUL.
        std::string name = Name;
        uint16_t flags = LongBlock;
        if (!IsAscii(Name))
        {
            const std::wstring wide = Widen(Name, CP_ACP);
            const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                              nullptr, nullptr);
            name.assign(size_t(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), name.data(), n, nullptr,
                                nullptr);
            flags |= FileUnicode;
        }
        if (Folder)
            flags |= FileDirectory;
        const bool large = Size > 0xFFFFFFFFull;
        if (large)
            flags |= FileLarge;
        std::string h;
        h += char(BlockFile);
        Put16(h, flags);
        Put16(h, uint16_t(32 + (large ? 8 : 0) + name.size()));
        Put32(h, uint32_t(Size)); // stored: packed size = size
        Put32(h, uint32_t(Size));
        h += char(2); // Windows
        Put32(h, Crc);
        Put32(h, DosTime);
        h += char(Folder ? 20 : 29);
        h += char(0x30);
        Put16(h, uint16_t(name.size()));
        Put32(h, Attributes);
        if (large)
        {
            Put32(h, uint32_t(Size >> 32));
            Put32(h, uint32_t(Size >> 32));
        }
        return Sealed4(h + name);
    }

    HANDLE Out_ = nullptr;
};

} // namespace

std::unique_ptr<Writer> NewRarWriter()
{
    return std::make_unique<RarWriter>();
}

} // namespace arc
