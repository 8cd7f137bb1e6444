#include "services/Checksum.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"

#include <windows.h>
#include <array>
#include <cstring>
#include <vector>

namespace Fileutil
{

namespace
{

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
