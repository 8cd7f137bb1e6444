// ARJ, RAR 4, RAR 5 and ACE archives written byte by byte from the published formats, independently
// of the stand-ins' own code: stored members only, with the header fields a test wants to vary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fwtest
{

inline void Put16(std::string &Out, uint32_t V)
{
    Out.push_back(char(V & 0xFF));
    Out.push_back(char((V >> 8) & 0xFF));
}
inline void Put32(std::string &Out, uint32_t V)
{
    Put16(Out, V & 0xFFFF);
    Put16(Out, V >> 16);
}

// CRC-32 as the archive formats define it.
inline uint32_t Crc32(const std::string &Data)
{
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : Data)
    {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The DOS stamp of the hand-made members: 2021-06-15 10:30:00.
constexpr uint32_t Stamp =
    (uint32_t(((2021 - 1980) << 9) | (6 << 5) | 15) << 16) | ((10 << 11) | (30 << 5) | 0);

// ARJ: a main header, then a local header and the stored data per member, then the end.
struct ArjMember
{
    std::string Name, Data;
    uint8_t Type = 0; // 0 file, 3 folder
    uint8_t Host = 0; // 0 MS-DOS, 2 Unix
    uint16_t Mode = 0x20;
    uint8_t Flags = 0;
    uint32_t SizeOverride = 0xFFFFFFFF; // stored compressed size instead of the data's
    int FirstSize = 30;
    uint32_t Time = Stamp; // a DOS stamp, or Unix seconds for a Unix host
};

// One header; Main makes it the archive's main header (type 2).
inline std::string ArjHeader(const ArjMember &M, bool Main)
{
    std::string b;
    b += static_cast<char>(M.FirstSize);
    b += char(11);
    b += char(1);
    b += static_cast<char>(M.Host);
    b += static_cast<char>(M.Flags);
    b += char(0); // stored
    b += static_cast<char>(Main ? 2 : M.Type);
    b += char(0);
    Put32(b, M.Time);
    Put32(b, M.SizeOverride != 0xFFFFFFFF ? M.SizeOverride : uint32_t(M.Data.size()));
    Put32(b, uint32_t(M.Data.size()));
    Put32(b, Crc32(M.Data));
    Put16(b, 0);
    Put16(b, M.Mode);
    Put16(b, 0);
    while (b.size() < size_t(std::min(M.FirstSize, 30)))
        b += char(0);
    b += M.Name + std::string(1, '\0') + std::string(1, '\0'); // name, empty comment
    std::string out;
    Put16(out, 0xEA60);
    Put16(out, uint32_t(b.size()));
    out += b;
    Put32(out, Crc32(b));
    Put16(out, 0); // no extended header
    return out;
}

// Prefix: bytes before the archive (a self-extractor's stub).
inline std::string HandMadeArj(const std::vector<ArjMember> &Members,
                               const std::string &Prefix = "")
{
    ArjMember main;
    main.Name = "test.arj";
    std::string out = Prefix + ArjHeader(main, true);
    for (const ArjMember &m : Members)
        out += ArjHeader(m, false) + m.Data;
    Put16(out, 0xEA60);
    Put16(out, 0);
    return out;
}

struct Rar4Member
{
    std::string Name, Data;
    uint8_t Method = 0x30; // stored
    uint16_t Flags = 0;    // besides the long-block bit; 0xE0 marks a folder
    uint32_t Attributes = 0x20;
    uint8_t Host = 2; // Windows
    // Applied to the stored CRC (non-zero: a member whose check fails).
    uint32_t CrcXor = 0;
    uint32_t Time = Stamp; // DOS stamp
};

inline std::string Rar4Block(const std::string &Body) // Body from the type byte on
{
    std::string out;
    Put16(out, Crc32(Body) & 0xFFFF);
    return out + Body;
}

inline std::string HandMadeRar4(const std::vector<Rar4Member> &Members)
{
    std::string out("Rar!\x1a\x07\x00", 7);
    std::string main;
    main += char(0x73);
    Put16(main, 0);
    Put16(main, 13);
    Put16(main, 0);
    Put32(main, 0);
    out += Rar4Block(main);
    for (const Rar4Member &m : Members)
    {
        std::string h;
        h += char(0x74);
        Put16(h, 0x8000 | m.Flags);
        Put16(h, uint32_t(32 + m.Name.size()));
        Put32(h, uint32_t(m.Data.size()));
        Put32(h, uint32_t(m.Data.size()));
        h += char(m.Host);
        Put32(h, Crc32(m.Data) ^ m.CrcXor);
        Put32(h, m.Time);
        h += char(29);
        h += char(m.Method);
        Put16(h, uint32_t(m.Name.size()));
        Put32(h, m.Attributes);
        out += Rar4Block(h + m.Name) + m.Data;
    }
    std::string end;
    end += char(0x7B);
    Put16(end, 0x4000);
    Put16(end, 7);
    return out + Rar4Block(end);
}

inline std::string AceHeader(const std::string &Body) // Body from the type byte on
{
    std::string out;
    Put16(out, ~Crc32(Body) & 0xFFFF); // ACE's CRC-32 lacks the final complement
    Put16(out, uint32_t(Body.size()));
    return out + Body;
}

struct AceMember
{
    std::string Name, Data; // name with '\' separators
    std::string Comment;    // kept after the name when not empty, with the comment flag
    std::string Trailer = std::string(4, '\0'); // what the writer puts after the name and comment
    uint32_t Attributes = 0x20;
    uint16_t Flags = 0;    // besides the add-size bit and the comment flag; 0x4000 = encrypted
    uint8_t Method = 0;    // 0 stored; 1 and 2 are ACE's compressions (the data is left as given)
    uint32_t Time = Stamp; // DOS stamp
};

// An archive as ACE writers lay it out: an optional stub before the main header (self-extracting
// archives), an advert in the main header, headers of other types with their own add size.
inline std::string HandMadeAce(const std::vector<AceMember> &Members, const std::string &Stub = "")
{
    std::string main;
    main += char(0);
    Put16(main, 0x1000); // has an advert
    main += "**ACE**";
    main += "\x14\x14\x02\x00"; // needs 2.0, made by 2.0, Win32, first volume
    Put32(main, Stamp);
    main += std::string(8, '\0');
    main += char(6);
    main += "advert";
    std::string out = Stub + AceHeader(main);
    for (const AceMember &m : Members)
    {
        std::string h;
        h += char(1);
        Put16(h, 0x0001 | (m.Comment.empty() ? 0 : 0x0002) | m.Flags);
        Put32(h, uint32_t(m.Data.size()));
        Put32(h, uint32_t(m.Data.size()));
        Put32(h, m.Time);
        Put32(h, m.Attributes);
        Put32(h, ~Crc32(m.Data));
        h += char(m.Method);
        h += char(0); // quality
        Put16(h, 0);
        Put16(h, 0);
        Put16(h, uint32_t(m.Name.size()));
        h += m.Name;
        if (!m.Comment.empty())
        {
            Put16(h, uint32_t(m.Comment.size()));
            h += m.Comment;
        }
        out += AceHeader(h + m.Trailer) + m.Data;
    }
    std::string recovery; // a recovery record: skipped by its add size
    recovery += char(2);
    Put16(recovery, 0x0001);
    Put32(recovery, 16);
    recovery += std::string(10, '\0');
    return out + AceHeader(recovery) + std::string(16, '\x5a');
}

inline void PutV(std::string &Out, uint64_t V) // RAR 5 variable-length integer
{
    do
    {
        uint8_t b = V & 0x7F;
        V >>= 7;
        Out.push_back(char(b | (V ? 0x80 : 0)));
    } while (V);
}

inline std::string Rar5Header(const std::string &Body) // Body from the type field on
{
    std::string sized;
    PutV(sized, Body.size());
    sized += Body;
    std::string out;
    Put32(out, Crc32(sized));
    return out + sized;
}

struct Rar5Member
{
    std::string Name, Data; // name in UTF-8
    bool Folder = false;
    uint64_t Method = 0;
    uint64_t Host = 1; // Unix
    uint64_t Attributes = 0100644;
    uint32_t UnixTime = 1623753000; // 2021-06-15 10:30:00 UTC
    bool Encrypted = false;
};

inline std::string HandMadeRar5(const std::vector<Rar5Member> &Members)
{
    std::string out("Rar!\x1a\x07\x01\x00", 8);
    std::string main;
    PutV(main, 1); // main archive header
    PutV(main, 0);
    PutV(main, 0); // archive flags
    out += Rar5Header(main);
    for (const Rar5Member &m : Members)
    {
        std::string extra;
        if (m.Encrypted)
        {
            std::string record;
            PutV(record, 1); // encryption record: version, flags, KDF count, salt, IV
            PutV(record, 0);
            PutV(record, 0);
            record += char(15);
            record += std::string(32, '\x11');
            PutV(extra, record.size());
            extra += record;
        }
        std::string h;
        PutV(h, 2); // file header
        PutV(h, 0x02 | (extra.empty() ? 0 : 0x01));
        if (!extra.empty())
            PutV(h, extra.size());
        PutV(h, m.Data.size());
        PutV(h, (m.Folder ? 0x01 : 0) | 0x02 | 0x04);
        PutV(h, m.Data.size());
        PutV(h, m.Folder ? 040755 : m.Attributes);
        Put32(h, m.UnixTime);
        Put32(h, Crc32(m.Data));
        PutV(h, m.Method << 7);
        PutV(h, m.Host);
        PutV(h, m.Name.size());
        h += m.Name + extra;
        out += Rar5Header(h) + m.Data;
    }
    std::string end;
    PutV(end, 5);
    PutV(end, 0);
    PutV(end, 0);
    return out + Rar5Header(end);
}

// ZIP: a local header and the data per member, the central directory and the end record. The
// data is written as given; Method and Flags go into both headers, and the stored CRC is the
// data's CRC with CrcXor applied (non-zero: a member whose check fails).
struct ZipMember
{
    std::string Name, Data; // name with '/' separators
    // 0 stored; 8 deflate, 12 bzip2, 14 LZMA and 99 AES would need real data.
    uint16_t Method = 0;
    // General-purpose bits: 0x1 encrypted, 0x40 strong encryption, 0x800 UTF-8.
    uint16_t Flags = 0;
    uint32_t CrcXor = 0;
    uint16_t MadeBy = 20;  // the high byte is the host: 0 DOS/Windows, 3 Unix
    uint32_t Time = Stamp; // DOS stamp
};

inline std::string HandMadeZip(const std::vector<ZipMember> &Members)
{
    std::string out, directory;
    for (const ZipMember &m : Members)
    {
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = Crc32(m.Data) ^ m.CrcXor;
        std::string common;
        Put16(common, m.Flags);
        Put16(common, m.Method);
        Put32(common, m.Time);
        Put32(common, crc);
        Put32(common, uint32_t(m.Data.size()));
        Put32(common, uint32_t(m.Data.size()));
        Put16(common, uint32_t(m.Name.size()));
        Put16(common, 0); // extra field
        Put32(out, 0x04034b50);
        Put16(out, 20);
        out += common + m.Name + m.Data;
        Put32(directory, 0x02014b50);
        Put16(directory, m.MadeBy);
        Put16(directory, 20);
        directory += common;
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0x20);
        Put32(directory, offset);
        directory += m.Name;
    }
    const uint32_t start = uint32_t(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint32_t(Members.size()));
    Put16(out, uint32_t(Members.size()));
    Put32(out, uint32_t(directory.size()));
    Put32(out, start);
    Put16(out, 0);
    return out;
}

} // namespace fwtest
