#include "services/Checksum.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"

#include <array>
#include <cstring>
#include <vector>
#include <windows.h>

namespace Fileutil
{

namespace
{

constexpr std::array<std::uint32_t, 256> MakeCRC32Table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr DWORD CRCBlockSize = 65536;

struct FolderTotals
{
    int Files = 0;
    std::uint64_t Bytes = 0;
};

// A current directory holds fewer than MAX_PATH characters and each level adds at least two
// ("\x"), so no real tree is deeper than this. A link cycle that the file system does not mark
// as a reparse point ends here instead of at the end of the stack.
constexpr int MaxWalkDepth = MAX_PATH / 2;

// Adds up the current directory and, depth first, its subfolders. Returns false when the walk
// could not climb back out of a subfolder; the caller's guard then puts the current directory
// back and the totals so far stand.
bool WalkCurrentFolder(FolderTotals &Totals, int Depth)
{
    bool climbed = true;
    ForEachEntry("", [&](const TFolderEntry &Entry) {
        if (!Entry.IsFolder())
        {
            ++Totals.Files;
            Totals.Bytes += Entry.Size();
            return true;
        }
        // What a link leads to is counted where it really is.
        if (Entry.IsLink() || Depth >= MaxWalkDepth)
            return true;
        // A subfolder that vanished since the listing, or that cannot be entered, adds nothing.
        if (!SetCurrentDirectoryA(Entry.Name()))
            return true;
        climbed = WalkCurrentFolder(Totals, Depth + 1) && SetCurrentDirectoryA("..");
        return climbed;
    });
    return climbed;
}

// Walks Folder; false (and nothing counted) when it cannot be entered.
bool WalkFolder(const AnsiString &Folder, FolderTotals &Totals)
{
    vcl::CurrentDirectoryScope guard;
    // Without a way back to the caller's current directory the walk does not start.
    if (!guard.Saved() || Folder.empty() || !SetCurrentDirectoryA(Folder.c_str()))
        return false;
    WalkCurrentFolder(Totals, 0);
    return true;
}

} // namespace

// Built by the compiler: a constant of the program, in read-only data.
constexpr std::array<std::uint32_t, 256> CRC32Table = MakeCRC32Table();
static_assert(CRC32Table[1] == 0x77073096u && CRC32Table[128] == 0xEDB88320u);

namespace
{

// Slicing by 16: table k gives the register's change for a byte followed by k zero bytes, so
// sixteen bytes are folded in with sixteen independent lookups instead of sixteen dependent
// steps. The result is the same as the byte-at-a-time rule.
constexpr std::size_t Slices = 16;
using SliceTables = std::array<std::array<std::uint32_t, 256>, Slices>;

constexpr SliceTables MakeSliceTables()
{
    SliceTables tables{};
    tables[0] = MakeCRC32Table();
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < Slices; ++k)
        {
            const std::uint32_t previous = tables[k - 1][i];
            tables[k][i] = tables[0][previous & 0xFF] ^ (previous >> 8);
        }
    return tables;
}

constexpr SliceTables CRC32Slices = MakeSliceTables();

// Four bytes as the register sees them: the first byte lowest (the program runs on
// little-endian x86 only, where this is one load).
std::uint32_t Load32(const unsigned char *p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

std::uint32_t UpdateCRC32(std::uint32_t Crc, const void *Buffer, std::size_t Length)
{
    const auto *bytes = static_cast<const unsigned char *>(Buffer);
    const auto &t = CRC32Slices;
    for (; Length >= Slices; Length -= Slices, bytes += Slices)
    {
        // Only the first four bytes meet the register; the other twelve index their tables
        // straight from memory, which leaves the 32-bit processor's few registers free.
        const std::uint32_t a = Load32(bytes) ^ Crc;
        Crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][bytes[4]] ^ t[10][bytes[5]] ^ t[9][bytes[6]] ^ t[8][bytes[7]] ^ t[7][bytes[8]] ^
              t[6][bytes[9]] ^ t[5][bytes[10]] ^ t[4][bytes[11]] ^ t[3][bytes[12]] ^
              t[2][bytes[13]] ^ t[1][bytes[14]] ^ t[0][bytes[15]];
    }
    for (; Length != 0; --Length, ++bytes)
        Crc = CRC32Table[(Crc ^ *bytes) & 0xFF] ^ (Crc >> 8);
    return Crc;
}

bool GetFileCRC32(const AnsiString &Path, std::uint32_t &Crc)
{
    Crc = 0;
    vcl::KernelHandle file(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return false;
    std::vector<unsigned char> block(CRCBlockSize);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (;;)
    {
        DWORD got = 0;
        // A read that fails part way would leave the CRC of a part: report it as a failure.
        if (!ReadFile(file.get(), block.data(), CRCBlockSize, &got, nullptr))
            return false;
        crc = UpdateCRC32(crc, block.data(), got);
        if (got < CRCBlockSize)
            break;
    }
    Crc = ~crc;
    return true;
}

std::uint32_t GetFileCRC32(const AnsiString &Path)
{
    std::uint32_t crc;
    GetFileCRC32(Path, crc);
    return crc;
}

int GetFileCount(const AnsiString &Folder)
{
    FolderTotals totals;
    if (!WalkFolder(Folder, totals))
        return -1;
    return totals.Files;
}

std::uint64_t GetFolderSize(const AnsiString &Folder, int *Count)
{
    if (Count)
        *Count = 0;
    FolderTotals totals;
    if (!WalkFolder(Folder, totals))
        return ~std::uint64_t{0};
    if (Count)
        *Count = totals.Files;
    return totals.Bytes;
}

int GetSelectedCount(const TStrings &Paths)
{
    int count = 0;
    for (int i = 0; i < Paths.Count(); ++i)
    {
        // INVALID_FILE_ATTRIBUTES has the directory bit set: a vanished path is tried as a
        // folder, cannot be entered and adds nothing.
        AnsiString path = Paths.Strings(i);
        if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
        {
            int files = GetFileCount(path);
            if (files > 0)
                count += files;
        }
        else
        {
            ++count;
        }
    }
    return count;
}

std::uint64_t GetSelectedSize(const TStrings &Paths, int *Count)
{
    int count = 0;
    std::uint64_t bytes = 0;
    for (int i = 0; i < Paths.Count(); ++i)
    {
        AnsiString path = Paths.Strings(i);
        if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
        {
            int files = 0;
            std::uint64_t size = GetFolderSize(path, &files);
            if (size != ~std::uint64_t{0})
            {
                bytes += size;
                count += files;
            }
        }
        else
        {
            ++count;
            bytes += GetFileSize(path);
        }
    }
    if (Count)
        *Count = count;
    return bytes;
}

} // namespace Fileutil
