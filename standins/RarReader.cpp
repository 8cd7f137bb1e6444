// The RAR member walk: the headers of RAR 1.5 to 4.x ("Rar!" 1A 07 00) and RAR 5 ("Rar!" 1A 07
// 01 00).
#include "standins/ArchiveReader.h"
#include "standins/FormatLayouts.h"

#include <cstring>
#include <string>
#include <vector>

namespace arc
{
namespace
{

using namespace rarlayout;

// Bytes of one header with a read position that never passes the end.
class Cursor
{
  public:
    // The cursor does not own Data. Every read checks Left_ first, so a short header makes a read
    // fail instead of going past the end.
    Cursor(const uint8_t *Data, size_t Size) : P_(Data), Left_(Size) {}
    bool Bytes(size_t N, const uint8_t *&Out)
    {
        if (N > Left_)
            return false;
        Out = P_;
        P_ += N;
        Left_ -= N;
        return true;
    }
    bool U8(uint32_t &V)
    {
        const uint8_t *p;
        // The comma expression stores the byte and yields true only after Bytes succeeded.
        return Bytes(1, p) && ((V = p[0]), true);
    }
    bool U32(uint32_t &V)
    {
        const uint8_t *p;
        return Bytes(4, p) && ((V = Get32(p)), true);
    }
    bool U64(uint64_t &V)
    {
        const uint8_t *p;
        return Bytes(8, p) && ((V = Get64(p)), true);
    }
    // RAR 5 variable-length integer: 7 bits a byte, low bits first, at most 10 bytes.
    bool VInt(uint64_t &V)
    {
        // Example: bytes 0x96 0x01 give 0x16 | 1 << 7 = 150. Bits that would land at or above bit
        // 64 are dropped.
        V = 0;
        for (int shift = 0; shift < 70; shift += 7)
        {
            uint32_t b;
            if (!U8(b))
                return false;
            if (shift < 64)
                V |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return true;
        }
        // Ten bytes that all carry the continuation bit are refused.
        return false;
    }
    size_t Left() const { return Left_; }
    const uint8_t *Here() const { return P_; }

  private:
    const uint8_t *P_;
    size_t Left_;
};

// RAR 4's compact Unicode name: the OEM name, a NUL, then the UTF-16 text coded against it.
std::wstring DecodeUnicodeName(const std::string &Plain, const uint8_t *Enc, size_t EncSize)
{
    // Enc starts with a high byte. Then come flag bytes, each giving four 2-bit operations, read
    // top bits first, for the data bytes that follow it. The output is capped at 1024 characters.
    std::wstring out;
    const size_t maxLength = 1024;
    size_t pos = 0;
    if (EncSize == 0)
        return out;
    const uint32_t high = Enc[pos++];
    uint32_t flags = 0;
    int flagBits = 0;
    while (pos < EncSize && out.size() < maxLength)
    {
        if (flagBits == 0)
        {
            flags = Enc[pos++];
            flagBits = 8;
            // A flag byte with no data after it ends the name.
            if (pos >= EncSize)
                break;
        }
        switch (flags >> 6)
        {
        case 0:
            // Operation 0: one byte becomes a character whose high byte is 0.
            out += wchar_t(Enc[pos++]);
            break;
        case 1:
            // Operation 1: one byte gets the shared high byte. Example: high 0x04 and byte 0x10
            // give 0x0410.
            out += wchar_t(Enc[pos++] + (high << 8));
            break;
        case 2:
            // Operation 2 needs two bytes, low byte first. When only one is left, the text so far
            // is returned.
            if (pos + 1 >= EncSize)
                return out;
            out += wchar_t(Enc[pos] | Enc[pos + 1] << 8);
            pos += 2;
            break;
        case 3: {
            uint32_t length = Enc[pos++];
            // Operation 3 copies a run from Plain at the same positions as the output, with a
            // count of at least 2. When bit 7 is set, a correction byte is added to each plain
            // byte, and the result gets the high byte.
            if (length & 0x80)
            {
                if (pos >= EncSize)
                    return out;
                const uint32_t correction = Enc[pos++];
                // Example: length 0x81 gives (0x01) + 2 = 3 characters. Positions past the end of
                // Plain use 0 as the base.
                for (length = (length & 0x7F) + 2; length > 0 && out.size() < maxLength; --length)
                {
                    const size_t i = out.size();
                    const uint32_t base = i < Plain.size() ? uint8_t(Plain[i]) : 0;
                    out += wchar_t(((base + correction) & 0xFF) + (high << 8));
                }
            }
            else
                for (length += 2; length > 0 && out.size() < maxLength; --length)
                {
                    const size_t i = out.size();
                    out += wchar_t(i < Plain.size() ? uint8_t(Plain[i]) : 0);
                }
            break;
        }
        }
        // This moves the next 2-bit operation into the top bits. flagBits reaching 0 makes the
        // loop read a new flag byte.
        flags = (flags << 2) & 0xFF;
        flagBits -= 2;
    }
    return out;
}

// Turns '/' into '\\' and drops trailing separators. Example: "a/b/" becomes "a\\b", and a name
// made only of separators becomes empty.
std::string CleanPath(std::string Name)
{
    for (char &c : Name)
        if (c == '/')
            c = '\\';
    while (!Name.empty() && Name.back() == '\\')
        Name.pop_back();
    return Name;
}

class RarReader : public Reader
{
  protected:
    // Scans at most SfxSearchLimit bytes for the six bytes shared by both signatures. The first
    // match decides the format: byte 0 next means RAR 4, and bytes 1 then 0 mean RAR 5. Any other
    // byte, or a RAR 5 match too near the window's end, returns Unsupported without searching
    // further.
    Status Start() override
    {
        // The signature at the start, or behind a self-extracting stub.
        const uint64_t window = File_.Size() < SfxSearchLimit ? File_.Size() : SfxSearchLimit;
        std::vector<uint8_t> head(static_cast<size_t>(window));
        if (window < 7 || !File_.Read(0, head.data(), head.size()))
            return Status::NotArchive;
        for (size_t i = 0; i + 7 <= head.size(); ++i)
        {
            if (std::memcmp(&head[i], Rar4Signature, 6) != 0)
                continue;
            if (head[i + 6] == 0)
            {
                Pos_ = i + 7;
                return OpenRar4();
            }
            if (i + 8 <= head.size() && head[i + 6] == 1 && head[i + 7] == 0)
            {
                Rar5_ = true;
                Pos_ = i + 8;
                return OpenRar5();
            }
            return Status::Unsupported; // a later format version
        }
        return Status::NotArchive;
    }

  public:
    Status Next(Member &M) override
    {
        // The walk's end is latched. Any result other than Ok, including End, makes later calls
        // return End.
        if (Ended_)
            return Status::End;
        const Status s = Rar5_ ? Next5(M) : Next4(M);
        if (s != Status::Ok)
            Ended_ = true;
        return s;
    }

  private:
    // --- RAR 1.5 to 4.x ---------------------------------------------------------------------

    // Reads the block at Pos_ whole, its CRC checked; Extra is the size of the data behind it.
    Status Block4(std::vector<uint8_t> &Header, uint64_t &Extra)
    {
        // Data that was cut off earlier means no further header can follow it.
        if (Truncated_)
            return Status::BadHeader;
        // The file ending exactly at a block boundary is a normal end, not an error.
        if (Pos_ == File_.Size())
            return Status::End;
        uint8_t fixed[7];
        if (!File_.Read(Pos_, fixed, sizeof fixed))
            return Status::BadHeader;
        // The fixed part is: 2 CRC bytes, the type at 2, flags at 3 and the header size at 5.
        const uint16_t flags = Get16(fixed + 3), size = Get16(fixed + 5);
        if (size < 7)
            return Status::BadHeader;
        Header.resize(size);
        if (!File_.Read(Pos_, Header.data(), size))
            return Status::BadHeader;
        // The stored CRC is the low 16 bits of the CRC-32 taken from the type byte to the header's
        // end.
        if ((Crc32(0, Header.data() + 2, size - 2) & 0xFFFF) != Get16(fixed))
            return Status::BadHeader;
        Extra = 0;
        const uint8_t type = fixed[2];
        if (type == BlockFile || type == BlockNewSub)
        {
            if (size < 32)
                return Status::BadHeader;
            // In file and sub blocks the low 32 bits of the packed size sit at 7. With FileLarge,
            // the high 32 bits sit at 32.
            Extra = Get32(&Header[7]);
            if (flags & FileLarge)
            {
                if (size < 40)
                    return Status::BadHeader;
                Extra |= uint64_t(Get32(&Header[32])) << 32;
            }
        }
        else if (flags & LongBlock)
        {
            if (size < 11)
                return Status::BadHeader;
            // Other blocks carry data only when LongBlock is set, with a 4-byte size at 7. Block4
            // itself never moves Pos_.
            Extra = Get32(&Header[7]);
        }
        return Status::Ok;
    }

    Status OpenRar4()
    {
        std::vector<uint8_t> header;
        uint64_t extra = 0;
        // The first block after the signature must be the main header.
        if (Block4(header, extra) != Status::Ok || header[2] != BlockMain)
            return Status::BadHeader;
        const uint16_t flags = Get16(&header[3]);
        if (flags & MainEncryptedHeaders)
            return Status::Encrypted;
        // Volume_ and LastVolume_ are not declared here. Next4 updates LastVolume_ from the end
        // block.
        Volume_ = (flags & MainVolume) != 0;
        Pos_ += header.size() + extra;
        return Status::Ok;
    }

    Status Next4(Member &M)
    {
        while (true)
        {
            std::vector<uint8_t> h;
            uint64_t extra = 0;
            const Status s = Block4(h, extra);
            // A volume set whose last member is split and whose file stops without an end block is
            // taken as going on.
            if (s == Status::End && Volume_ && LastSplitAfter_)
                LastVolume_ = false; // an older volume without an end block, its member cut
            if (s != Status::Ok)
                return s;
            const uint64_t start = Pos_;
            Pos_ += h.size();
            // Only file data may be cut. Cut data of any other block makes this a bad header at
            // once.
            if (!Skip(extra, h[2] == BlockFile))
                return Status::BadHeader;
            if (h[2] == BlockEnd)
            {
                // The end block's EndNextVolume flag says whether another volume follows.
                LastVolume_ = !(Get16(&h[3]) & EndNextVolume);
                return Status::End;
            }
            // Main, sub and other blocks are passed over, their data skipped by Block4's size.
            if (h[2] != BlockFile)
                continue;
            return File4(h, start, extra, M);
        }
    }

    // Offsets after the 7-byte fixed part: packed size 7, size 11, host 15, CRC 16, time 20,
    // version 24, method 25, name size 26, attributes 28. The name follows at 32, or at 40 when
    // FileLarge adds the high sizes at 32 and 36.
    Status File4(const std::vector<uint8_t> &H, uint64_t Start, uint64_t PackSize, Member &M)
    {
        const uint16_t flags = Get16(&H[3]);
        M = Member();
        M.HeaderOffset = Start;
        M.HeaderSize = H.size();
        M.DataOffset = Start + H.size();
        M.PackedSize = PackSize;
        M.Size = Get32(&H[11]);
        M.HostOS = H[15];
        M.Crc = Get32(&H[16]);
        M.HasCrc = true;
        M.DosTime = Get32(&H[20]);
        M.Version = H[24];
        M.Method = H[25];
        const uint16_t nameSize = Get16(&H[26]);
        const uint32_t attributes = Get32(&H[28]);
        size_t at = 32;
        if (flags & FileLarge)
        {
            M.Size |= uint64_t(Get32(&H[36])) << 32;
            at = 40;
        }
        // The name must be non-empty and lie within the header that was read.
        if (nameSize == 0 || nameSize > H.size() - at)
            return Status::BadHeader;
        const std::string raw(reinterpret_cast<const char *>(&H[at]), nameSize);
        // All three bits of FileDirectory must be set. Any partial combination is a file.
        M.Folder = (flags & FileDirectory) == FileDirectory;
        M.Encrypted = (flags & FileEncrypted) != 0;
        M.SplitBefore = (flags & FileSplitBefore) != 0;
        M.SplitAfter = (flags & FileSplitAfter) != 0;
        // This is remembered for Next4's end-of-file check on unterminated volumes.
        LastSplitAfter_ = M.SplitAfter;
        // Method 0x30 means stored, and File5 maps its methods to the same numbering.
        M.Stored = M.Method == 0x30;
        M.Flags =
            flags & (FileSplitBefore | FileSplitAfter | FileEncrypted | FileSolid | FileDirectory);
        (void)FileSalt;
        std::string name;
        const size_t nul = raw.find('\0');
        // Without FileUnicode, only the bytes before any NUL count. A non-ASCII name is read as
        // UTF-8 for host 3 and as OEM otherwise. With FileUnicode, a name without a NUL is UTF-8.
        // Otherwise the bytes after the NUL are decoded against the plain part.
        if (!(flags & FileUnicode))
            name = IsAscii(raw.substr(0, nul))
                       ? raw.substr(0, nul)
                       : AnsiOrMarked(
                             Widen(raw.substr(0, nul), M.HostOS == 3 ? CodePageUtf8 : CodePageOem));
        else if (nul == std::string::npos)
            name = AnsiOrMarked(Widen(raw, CodePageUtf8));
        else
            name = AnsiOrMarked(DecodeUnicodeName(
                raw.substr(0, nul), reinterpret_cast<const uint8_t *>(raw.data()) + nul + 1,
                raw.size() - nul - 1));
        // A decoded name may contain a NUL character, and the name is cut there.
        if (name.find('\0') != std::string::npos)
            name = name.substr(0, name.find('\0'));
        M.Name = CleanPath(name);
        // Hosts 0 to 2 keep the attributes as stored. Higher hosts store a Unix mode.
        if (M.HostOS <= 2)
            M.Attributes = attributes;
        else
            M.Attributes = UnixModeToAttributes(attributes);
        if (M.Folder)
            M.Attributes |= AttributeDirectory;
        else
            M.Attributes &= ~uint32_t(AttributeDirectory);
        return Status::Ok;
    }

    // --- RAR 5 ------------------------------------------------------------------------------

    // Reads the header at Pos_ whole into Header (from its type field on), CRC checked.
    Status Block5(std::vector<uint8_t> &Header, uint64_t &HeaderStart)
    {
        if (Truncated_)
            return Status::BadHeader;
        if (Pos_ == File_.Size())
            return Status::End;
        uint8_t fixed[7];
        // The header size is a varint after the 4-byte CRC. Reading up to 7 bytes gives it up to 3
        // bytes without reading past the file.
        const uint64_t avail = File_.Size() - Pos_;
        const size_t fixedSize = size_t(avail < 7 ? avail : 7);
        if (fixedSize < 5 || !File_.Read(Pos_, fixed, fixedSize))
            return Status::BadHeader;
        Cursor c(fixed + 4, fixedSize - 4);
        uint64_t size = 0;
        if (!c.VInt(size) || size == 0 || size > Rar5MaxHeader)
            return Status::BadHeader;
        // sizeBytes counts the bytes the varint used. The CRC-32 covers those bytes and the size
        // bytes of the header.
        const size_t sizeBytes = fixedSize - 4 - c.Left();
        std::vector<uint8_t> all(size_t(sizeBytes + size));
        if (!File_.Read(Pos_ + 4, all.data(), all.size()))
            return Status::BadHeader;
        if (Crc32(0, all.data(), all.size()) != Get32(fixed))
            return Status::BadHeader;
        Header.assign(all.begin() + sizeBytes, all.end());
        HeaderStart = Pos_;
        // Example: size 37 in one varint byte reads 38 bytes at Pos_ + 4, then moves Pos_ 42 bytes
        // on to the header's data.
        Pos_ += 4 + all.size();
        return Status::Ok;
    }

    // The fields every RAR 5 header starts with.
    struct Common5
    {
        uint64_t Type = 0, Flags = 0, ExtraSize = 0, DataSize = 0;
    };

    static bool ReadCommon5(Cursor &C, Common5 &H)
    {
        if (!C.VInt(H.Type) || !C.VInt(H.Flags))
            return false;
        // Flag 0x01 adds an extra-area size and flag 0x02 a data size. Both are 0 when the flag is
        // absent.
        if ((H.Flags & 0x01) && !C.VInt(H.ExtraSize))
            return false;
        if ((H.Flags & 0x02) && !C.VInt(H.DataSize))
            return false;
        // The extra area is the last ExtraSize bytes of the header, so it must fit in what
        // remains.
        return H.ExtraSize <= C.Left();
    }

    Status OpenRar5()
    {
        std::vector<uint8_t> h;
        uint64_t start = 0;
        if (Block5(h, start) != Status::Ok)
            return Status::BadHeader;
        Cursor c(h.data(), h.size());
        Common5 common;
        if (!ReadCommon5(c, common))
            return Status::BadHeader;
        // Type 4 first means the headers themselves are encrypted. Type 1 is the main header.
        if (common.Type == 4)
            return Status::Encrypted; // the headers themselves are encrypted
        if (common.Type != 1)
            return Status::BadHeader;
        uint64_t archiveFlags = 0;
        if (!c.VInt(archiveFlags))
            return Status::BadHeader;
        // Bit 0 of the archive flags marks a volume.
        Volume_ = (archiveFlags & 0x01) != 0;
        if (common.DataSize > File_.Size() - Pos_)
            return Status::BadHeader;
        Pos_ += common.DataSize;
        return Status::Ok;
    }

    Status Next5(Member &M)
    {
        while (true)
        {
            std::vector<uint8_t> h;
            uint64_t start = 0;
            const Status s = Block5(h, start);
            if (s != Status::Ok)
                return s;
            Cursor c(h.data(), h.size());
            Common5 common;
            if (!ReadCommon5(c, common))
                return Status::BadHeader;
            // Block5 has left Pos_ at the header's data, which is where a member's bytes start.
            const uint64_t dataOffset = Pos_;
            // Data is skipped before the type is looked at. Only a file header (type 2) may have
            // its data cut.
            if (!Skip(common.DataSize, common.Type == 2))
                return Status::BadHeader;
            if (common.Type == 5)
            {
                uint64_t endFlags = 0;
                // If this read fails, endFlags stays 0 and the volume counts as the last.
                c.VInt(endFlags);
                LastVolume_ = !(endFlags & 0x01);
                return Status::End;
            }
            if (common.Type == 4)
                return Status::Encrypted;
            if (common.Type != 2)
                continue; // service headers: comment, ACL, streams, quick open, ...
            M = Member();
            M.HeaderOffset = start;
            // HeaderSize includes the CRC and size varint that Block5 stripped from h.
            M.HeaderSize = dataOffset - start;
            M.DataOffset = dataOffset;
            M.PackedSize = common.DataSize;
            // The extra area is the tail of h, as ReadCommon5 checked.
            return File5(c, common, h.data() + h.size() - common.ExtraSize, M);
        }
    }

    Status File5(Cursor &C, const Common5 &H, const uint8_t *Extra, Member &M)
    {
        uint64_t fileFlags = 0, size = 0, attributes = 0, compression = 0, host = 0, nameSize = 0;
        uint32_t mtime = 0, crc = 0;
        if (!C.VInt(fileFlags) || !C.VInt(size) || !C.VInt(attributes))
            return Status::BadHeader;
        // Flag 0x02 adds a 4-byte Unix mtime and flag 0x04 a CRC-32. Flag 0x08, checked below,
        // marks the size as unknown, which is reported as 0.
        if ((fileFlags & 0x02) && !C.U32(mtime))
            return Status::BadHeader;
        if ((fileFlags & 0x04) && !C.U32(crc))
            return Status::BadHeader;
        if (!C.VInt(compression) || !C.VInt(host) || !C.VInt(nameSize))
            return Status::BadHeader;
        const uint8_t *name = nullptr;
        // The name must end before the extra area at the header's tail.
        if (nameSize == 0 || nameSize > C.Left() - H.ExtraSize || !C.Bytes(size_t(nameSize), name))
            return Status::BadHeader;
        M.Size = (fileFlags & 0x08) ? 0 : size;
        M.HasCrc = (fileFlags & 0x04) != 0;
        M.Crc = crc;
        M.HostOS = host == 0 ? 2 : 3; // reported in the RAR 4 numbering: Windows, Unix
        M.Folder = (fileFlags & 0x01) != 0;
        // Bits 7 to 9 of the compression info are the method. The member counts as stored only
        // when that is 0 and the low six bits are at most 1. Bit 0x40 is reported as FileSolid.
        const uint32_t method = uint32_t(compression >> 7) & 7;
        M.Method = 0x30 + method;
        M.Version = 50;
        M.Stored = method == 0 && (compression & 0x3F) <= 1;
        M.SplitBefore = (H.Flags & 0x08) != 0;
        M.SplitAfter = (H.Flags & 0x10) != 0;
        M.Name = CleanPath(AnsiOrMarked(Widen(
            std::string(reinterpret_cast<const char *>(name), size_t(nameSize)), CodePageUtf8)));
        if (host == 0)
            M.Attributes = uint32_t(attributes);
        else
            M.Attributes = UnixModeToAttributes(uint32_t(attributes));
        if (M.Folder)
            M.Attributes |= AttributeDirectory;
        else
            M.Attributes &= ~uint32_t(AttributeDirectory);
        if (fileFlags & 0x02)
            M.DosTime = UnixTimeToDos(mtime);

        // Extra records: encryption, the file version and the precise times.
        Cursor e(Extra, size_t(H.ExtraSize));
        // Each record is a varint size followed by that many bytes, starting with a varint type. A
        // size that is bad or too large stops the loop and keeps what was read so far.
        while (e.Left() > 0)
        {
            uint64_t recordSize = 0, type = 0;
            if (!e.VInt(recordSize) || recordSize == 0 || recordSize > e.Left())
                break;
            const uint8_t *record = nullptr;
            e.Bytes(size_t(recordSize), record);
            Cursor r(record, size_t(recordSize));
            if (!r.VInt(type))
                break;
            if (type == 1)
                M.Encrypted = true;
            else if (type == 5)
            {
                // A link: the type (1 Unix symbolic link, 2 Windows one, 3 junction, 4 hard
                // link, 5 copy of an earlier member), flags, and the target.
                uint64_t kind = 0, linkFlags = 0, length = 0;
                const uint8_t *target = nullptr;
                // A malformed link record is skipped. Its bytes were already taken from e, so the
                // loop goes on with the next record.
                if (!r.VInt(kind) || !r.VInt(linkFlags) || !r.VInt(length) || length > r.Left() ||
                    !r.Bytes(size_t(length), target))
                    continue;
                const std::string raw(reinterpret_cast<const char *>(target), size_t(length));
                if (kind >= 1 && kind <= 3)
                {
                    M.Link = LinkKind::Symbolic;
                    M.LinkTarget = raw;
                }
                else if (kind == 4 || kind == 5)
                {
                    M.Link = LinkKind::Hard;
                    // Only hard-link targets are turned into the member-name form. Process in
                    // LibraryStandin.cpp looks those names up, ignoring case.
                    M.LinkTarget = CleanPath(AnsiOrMarked(Widen(raw, CodePageUtf8)));
                }
            }
            else if (type == 4)
            {
                // An older version of the file kept beside it: named "path;N" as RAR lists it.
                uint64_t versionFlags = 0, version = 0;
                // Example: version 2 of "a.txt" lists as "a.txt;2".
                if (r.VInt(versionFlags) && r.VInt(version))
                    M.Name += ";" + std::to_string(version);
            }
            else if (type == 3)
            {
                uint64_t timeFlags = 0;
                // Bit 0x02 means the modification time is present, and it overrides the header's
                // mtime. Bit 0x01 picks 4-byte Unix seconds over 8-byte file-time ticks.
                if (!r.VInt(timeFlags) || !(timeFlags & 0x02))
                    continue;
                if (timeFlags & 0x01)
                {
                    uint32_t seconds = 0;
                    if (r.U32(seconds))
                        M.DosTime = UnixTimeToDos(seconds);
                }
                else
                {
                    uint64_t ticks = 0;
                    if (r.U64(ticks))
                    {
                        M.DosTime = FileTicksToDos(ticks);
                    }
                }
            }
        }
        // The flags are given in RAR 4 bit values, so callers read the same flags from both
        // formats.
        M.Flags = (M.SplitBefore ? FileSplitBefore : 0) | (M.SplitAfter ? FileSplitAfter : 0) |
                  (M.Encrypted ? FileEncrypted : 0) | ((compression & 0x40) ? FileSolid : 0) |
                  (M.Folder ? FileDirectory : 0);
        return Status::Ok;
    }

    // Moves past a data area; a member's data cut by the end of the file still lists the member,
    // and the walk ends with an error at the next header.
    bool Skip(uint64_t Count, bool MemberData)
    {
        // Comparing against the bytes left avoids overflow in Pos_ + Count.
        if (Count <= File_.Size() - Pos_)
        {
            Pos_ += Count;
            return true;
        }
        // Pos_ stays put and Truncated_ makes the next Block4 or Block5 return BadHeader. A cut
        // member is still listed when MemberData is true.
        Truncated_ = true;
        return MemberData;
    }

    // File offset of the next header to read.
    uint64_t Pos_ = 0;
    // Ended_ latches the walk's end for Next. Truncated_ records data cut by the end of the file.
    // LastSplitAfter_ holds whether the last RAR 4 member goes on in the next volume.
    bool Ended_ = false, Truncated_ = false, LastSplitAfter_ = false;
};

} // namespace

// Each call makes a new reader. Start decides between RAR 4 and RAR 5 from the signature it finds.
std::unique_ptr<Reader> NewRarReader()
{
    return std::make_unique<RarReader>();
}

} // namespace arc
