#include "services/Checksum.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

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

// Adds up Folder and, depth first, its subfolders. A file is counted from its folder's listing,
// even one that could not be opened by its name; a subfolder that cannot be listed, or that is
// reached by no usable name, adds nothing. What a link leads to is counted where it really is.
void AddUpFolder(const AnsiString &Folder, FolderTotals &Totals)
{
    TFolderVisitor visitor;
    visitor.Visit = [&](const TFolderEntry &Entry, const AnsiString &Path) {
        if (!Entry.IsFolder())
        {
            ++Totals.Files;
            Totals.Bytes += Entry.Size();
        }
        else if (!Entry.IsLink())
            AddUpFolder(Path, Totals);
        return 0;
    };
    visitor.Refused = [&](const TFolderEntry &Entry, const AnsiString &Path, int Reason) {
        return Entry.IsFolder() ? PassOver(Entry, Path, Reason) : visitor.Visit(Entry, Path);
    };
    WalkFolder(Folder, visitor);
}

// Walks Folder; false (and nothing counted) when it is no folder.
bool AddUp(const AnsiString &Folder, FolderTotals &Totals)
{
    if (Folder.empty() || !DirExists(Folder))
        return false;
    AddUpFolder(Folder, Totals);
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
    if (!AddUp(Folder, totals))
        return -1;
    return totals.Files;
}

std::uint64_t GetFolderSize(const AnsiString &Folder, int *Count)
{
    if (Count)
        *Count = 0;
    FolderTotals totals;
    if (!AddUp(Folder, totals))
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
