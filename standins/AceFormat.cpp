// ACE archives written with stored members (the reader is AceReader.cpp). ACE's CRC-32 is the
// usual one without the final complement.
#include "standins/ArchiveFormats.h"
#include "standins/FormatLayouts.h"

#include <cstring>

namespace arc
{
namespace
{

using namespace acelayout;

// Puts the CRC cut to 16 bits and the length in front of a header body, the two fields the reader
// checks before trusting the body. The length is written as 16 bits, so a body must stay under
// 65536 bytes.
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
    // Body byte 12 is the host, set to 2 here. The reader takes it from the main header and
    // decodes member names with the OEM code page, because only host 3 means UTF-8.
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
        // Packed and original size are 32-bit fields, so a file over 4 GiB cannot be described.
        if (Size > 0xFFFFFFFFull)
            return false;
        const uint64_t start = Tell(Out_);
        // Packed and original size are equal because the data is stored; both are 0 for a folder.
        // The header is written first with the CRC of no data and rewritten in place once the copy
        // has summed the data. Only the CRC field differs, so both versions have the same length
        // and the rewrite cannot reach the data.
        auto header = [&](uint32_t Crc) {
            std::string h;
            h += char(TypeFile);
            Put16(h, FlagAddSize);
            Put32(h, uint32_t(Folder ? 0 : Size));
            Put32(h, uint32_t(Folder ? 0 : Size));
            Put32(h, DosTime);
            Put32(h, Folder ? (Attributes | FILE_ATTRIBUTE_DIRECTORY) : Attributes);
            // The reader applies ~ again to get back the value Crc32 produces.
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
        // Moves the file pointer back past the data so that the next member follows it.
        return WriteAt(Out_, start, header(crc)) && SeekTo(Out_, end);
    }

    bool CopyRaw(const InFile &From, const Member &M) override
    {
        // Header and data are copied as one range; the header keeps its own CRC, so nothing needs
        // rewriting.
        return CopyRange(Out_, From, M.HeaderOffset, M.HeaderSize + M.PackedSize);
    }

    bool End() override { return true; }

  private:
    HANDLE Out_ = nullptr;
};

} // namespace

std::unique_ptr<Writer> NewAceWriter()
{
    return std::make_unique<AceWriter>();
}

} // namespace arc
