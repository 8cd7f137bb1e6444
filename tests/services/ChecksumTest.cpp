#include "services/Checksum.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

using fwtest::TempFolder;

// The CRC bit by bit, without a table: what the table-driven code must agree with.
std::uint32_t BitwiseCRC32(const std::string &Bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : Bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Bytes that are not all alike, so that a wrong table entry or block seam shows.
std::string MixedBytes(std::size_t Size)
{
    std::string bytes(Size, '\0');
    std::uint32_t state = 12345;
    for (char &c : bytes)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

using fwtest::CurrentDir;

// ---- CRC-32 ------------------------------------------------------------------------------

TEST(Checksum, TableHasTheStandardEntries)
{
    EXPECT_EQ(0u, Fileutil::CRC32Table[0]);
    EXPECT_EQ(0x77073096u, Fileutil::CRC32Table[1]);
    EXPECT_EQ(0xEDB88320u, Fileutil::CRC32Table[128]);
    EXPECT_EQ(0x2D02EF8Du, Fileutil::CRC32Table[255]);
}

TEST(Checksum, UpdateGivesTheCheckValueInOneBlockOrSeveral)
{
    const std::string check = "123456789";
    std::uint32_t whole = ~Fileutil::UpdateCRC32(0xFFFFFFFFu, check.data(), check.size());
    EXPECT_EQ(0xCBF43926u, whole);

    // Pieces of uneven length, an empty one among them.
    const std::string data = MixedBytes(70000);
    const std::size_t cuts[] = {0, 1, 1, 4096, 65536, 70000};
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 1; i < std::size(cuts); ++i)
        crc = Fileutil::UpdateCRC32(crc, data.data() + cuts[i - 1], cuts[i] - cuts[i - 1]);
    EXPECT_EQ(BitwiseCRC32(data), ~crc);
}

TEST(Checksum, EveryLengthAndAlignmentGivesTheBitwiseResult)
{
    // The routine folds whole groups of bytes and then the rest one by one: every split of a
    // short buffer between the two, from every start address, must agree with the plain rule.
    const std::string data = MixedBytes(64);
    for (std::size_t start = 0; start < 8; ++start)
        for (std::size_t length = 0; start + length <= data.size(); ++length)
            EXPECT_EQ(BitwiseCRC32(data.substr(start, length)),
                      ~Fileutil::UpdateCRC32(0xFFFFFFFFu, data.data() + start, length))
                << "start " << start << ", length " << length;
}

// The tables alone for the life of the object, as on a processor without carry-less multiply.
class TablesOnly
{
  public:
    TablesOnly() { Fileutil::AllowCarrylessMultiplyCRC32(false); }
    ~TablesOnly() { Fileutil::AllowCarrylessMultiplyCRC32(true); }
    TablesOnly(const TablesOnly &) = delete;
    TablesOnly &operator=(const TablesOnly &) = delete;
};

// Random lengths up to 4096 bytes from random, mostly unaligned starts, fed with random register
// values: the fold (where the processor has it), the tables alone and the bitwise rule agree.
TEST(Checksum, FoldAndTablesAgreeOnRandomLengthsAndStarts)
{
    const bool folds = Fileutil::CRC32UsesCarrylessMultiply();
    const std::string data = MixedBytes(4096 + 64);
    std::mt19937 random(20261213);
    for (int round = 0; round < 3000; ++round)
    {
        const std::size_t start = random() % 64;
        const std::size_t length = random() % 4097;
        const std::uint32_t crc = static_cast<std::uint32_t>(random());
        const char *bytes = data.data() + start;
        const std::uint32_t either = Fileutil::UpdateCRC32(crc, bytes, length);
        std::uint32_t tables;
        {
            TablesOnly only;
            EXPECT_FALSE(Fileutil::CRC32UsesCarrylessMultiply());
            tables = Fileutil::UpdateCRC32(crc, bytes, length);
        }
        EXPECT_EQ(tables, either) << "start " << start << ", length " << length;
        // The bitwise rule starts from 0xFFFFFFFF; the check is on one round in ten.
        if (round % 10 == 0)
        {
            EXPECT_EQ(BitwiseCRC32(std::string(bytes, length)),
                      ~Fileutil::UpdateCRC32(0xFFFFFFFFu, bytes, length))
                << "start " << start << ", length " << length;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(folds, Fileutil::CRC32UsesCarrylessMultiply());
    if (!folds)
        GTEST_SKIP() << "no carry-less multiply on this processor: only the tables were checked";
}

// Every length around the fold's steps (64-byte rounds, 16-byte blocks, the bytes after them),
// from every start in 16 bytes, on both paths.
TEST(Checksum, FoldAndTablesAgreeAroundTheFoldSteps)
{
    const std::string data = MixedBytes(400);
    for (std::size_t start = 0; start < 16; ++start)
        for (std::size_t length = 0; start + length <= 16 + 320; ++length)
        {
            const char *bytes = data.data() + start;
            const std::uint32_t expected = BitwiseCRC32(std::string(bytes, length));
            EXPECT_EQ(expected, ~Fileutil::UpdateCRC32(0xFFFFFFFFu, bytes, length))
                << "start " << start << ", length " << length;
            TablesOnly only;
            EXPECT_EQ(expected, ~Fileutil::UpdateCRC32(0xFFFFFFFFu, bytes, length))
                << "tables, start " << start << ", length " << length;
            if (::testing::Test::HasFailure())
                return;
        }
}

TEST(Checksum, FileCRCMatchesTheBytesAtBlockSizeBoundaries)
{
    TempFolder folder;
    // 65,536 bytes: the second read returns nothing; the others end mid-block or past one.
    const std::size_t sizes[] = {1, 65535, 65536, 65537, 200000};
    for (std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        std::string bytes = MixedBytes(size);
        folder.WriteFile("data.bin", bytes);
        std::uint32_t crc = 1;
        EXPECT_TRUE(Fileutil::GetFileCRC32(folder / "data.bin", crc));
        EXPECT_EQ(BitwiseCRC32(bytes), crc);
        EXPECT_EQ(crc, Fileutil::GetFileCRC32(folder / "data.bin"));
    }
    folder.WriteFile("check", "123456789");
    EXPECT_EQ(0xCBF43926u, Fileutil::GetFileCRC32(folder / "check"));
}

TEST(Checksum, EmptyAndUnreadableFilesGiveZeroButOnlyTheEmptyOneSucceeds)
{
    TempFolder folder;
    folder.WriteFile("empty", "");
    struct Case
    {
        const char *name;
        bool read;
    };
    const Case cases[] = {{"empty", true}, {"missing", false}, {"", false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        AnsiString path = *c.name ? folder / c.name : folder.Path(); // "" tries the folder
        std::uint32_t crc = 1;
        EXPECT_EQ(c.read, Fileutil::GetFileCRC32(path, crc));
        EXPECT_EQ(0u, crc);
        EXPECT_EQ(0u, Fileutil::GetFileCRC32(path));
    }
}

TEST(Checksum, FileOpenForWritingByAnotherCannotBeReadAndSaysSo)
{
    TempFolder folder;
    folder.WriteFile("busy", "data");
    // Opened for writing without sharing: a checksum now would not be of a stable file.
    vcl::KernelHandle writer(CreateFileA((folder / "busy").c_str(), GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    std::uint32_t crc = 1;
    EXPECT_FALSE(Fileutil::GetFileCRC32(folder / "busy", crc));
    EXPECT_EQ(0u, crc);
}

// ---- Folder totals -----------------------------------------------------------------------

TEST(FolderTotals, NestedFoldersAreAddedUp)
{
    TempFolder folder;
    folder.WriteFile("one", std::string(10, 'a'));
    ASSERT_TRUE(CreateDirectoryA((folder / "sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder / "sub\\deeper").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder / "empty").c_str(), nullptr));
    folder.WriteFile("sub\\two", std::string(20, 'b'));
    folder.WriteFile("sub\\deeper\\three", std::string(30, 'c'));
    folder.WriteFile("sub\\deeper\\nothing", "");

    EXPECT_EQ(4, Fileutil::GetFileCount(folder.Path()));
    int count = -7;
    EXPECT_EQ(60u, Fileutil::GetFolderSize(folder.Path(), &count));
    EXPECT_EQ(4, count);
    EXPECT_EQ(60u, Fileutil::GetFolderSize(folder.Path()));
    // A trailing backslash names the same folder.
    EXPECT_EQ(4, Fileutil::GetFileCount(folder.Path() + "\\"));
}

TEST(FolderTotals, EmptyFolderIsZeroAndMissingFolderMinusOne)
{
    TempFolder folder;
    int count = -7;
    EXPECT_EQ(0, Fileutil::GetFileCount(folder.Path()));
    EXPECT_EQ(0u, Fileutil::GetFolderSize(folder.Path(), &count));
    EXPECT_EQ(0, count);

    folder.WriteFile("file", "x");
    const AnsiString unenterable[] = {folder / "missing", folder / "file", ""};
    for (const AnsiString &path : unenterable)
    {
        SCOPED_TRACE(path);
        count = -7;
        EXPECT_EQ(-1, Fileutil::GetFileCount(path));
        EXPECT_EQ(~std::uint64_t{0}, Fileutil::GetFolderSize(path, &count));
        EXPECT_EQ(0, count);
    }
}

TEST(FolderTotals, FileOverFourGigabytesAddsItsFullSize)
{
    TempFolder folder;
    const std::uint64_t big = (std::uint64_t{1} << 32) + 5;
    {
        // Only the end is set: the file system keeps it sparse.
        vcl::KernelHandle file(CreateFileA((folder / "big").c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(big);
        ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
        if (!SetEndOfFile(file.get()))
            GTEST_SKIP() << "the file system takes no file of 4 GiB";
    }
    folder.WriteFile("small", "abc");
    int count = 0;
    EXPECT_EQ(big + 3, Fileutil::GetFolderSize(folder.Path(), &count));
    EXPECT_EQ(2, count);
}

TEST(FolderTotals, CurrentDirectoryIsPutBackAfterEveryWalk)
{
    TempFolder folder;
    ASSERT_TRUE(CreateDirectoryA((folder / "here").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder / "walk").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder / "walk\\sub").c_str(), nullptr));
    folder.WriteFile("walk\\sub\\f", "12");
    AnsiString before = CurrentDir();
    ASSERT_TRUE(SetCurrentDirectoryA((folder / "here").c_str()));
    AnsiString here = CurrentDir();

    EXPECT_EQ(1, Fileutil::GetFileCount(folder / "walk"));
    EXPECT_EQ(here, CurrentDir());
    EXPECT_EQ(2u, Fileutil::GetFolderSize(folder / "walk"));
    EXPECT_EQ(here, CurrentDir());
    EXPECT_EQ(-1, Fileutil::GetFileCount(folder / "gone"));
    EXPECT_EQ(here, CurrentDir());
    // A relative folder is taken from the current directory, which is then kept.
    EXPECT_EQ(1, Fileutil::GetFileCount("..\\walk"));
    EXPECT_EQ(here, CurrentDir());

    SetCurrentDirectoryA(before.c_str()); // the temporary folder cannot go while current
}

// Runs a host command line in Folder with the Unix shell and waits until Done says its work is
// there (Wine gives no process handle to wait on for a Unix program). False when there is no
// shell or the work does not appear within ten seconds.
template <class F> bool RunHost(const std::string &CommandLine, const AnsiString &Folder, F Done)
{
    const AnsiString unixFolder = fwtest::UnixPath(Folder);
    if (unixFolder.empty() ||
        !fwtest::StartUnixProgram("/bin/sh",
                                  "sh -c \"cd '" + unixFolder + "' && " + CommandLine + "\""))
        return false;
    for (int i = 0; i < 500 && !Done(); ++i)
        Sleep(20);
    return Done();
}

TEST(FolderTotals, LinkBackToAnAncestorIsNotFollowedRoundAndRound)
{
    TempFolder folder;
    folder.WriteFile("top", std::string(3, 't'));
    ASSERT_TRUE(CreateDirectoryA((folder / "sub").c_str(), nullptr));
    folder.WriteFile("sub\\inner", std::string(5, 'i'));
    // sub\loop leads back to the top folder: Wine shows such a host link as a folder.
    AnsiString round = folder / "sub\\loop\\sub\\loop\\top";
    auto linked = [&] { return GetFileAttributesA(round.c_str()) != INVALID_FILE_ATTRIBUTES; };
    if (!RunHost("ln -s .. loop", folder / "sub", linked))
        GTEST_SKIP() << "no host ln to make a folder link with";

    AnsiString here = CurrentDir();
    int count = 0;
    EXPECT_EQ(2, Fileutil::GetFileCount(folder.Path()));
    EXPECT_EQ(8u, Fileutil::GetFolderSize(folder.Path(), &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(here, CurrentDir());

    // The temporary folder's clean-up would follow the link too.
    AnsiString link = folder / "sub\\loop";
    ASSERT_TRUE(RunHost("rm loop", folder / "sub", [&] {
        return GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES;
    }));
}

// ---- Selections --------------------------------------------------------------------------

TEST(SelectionTotals, FilesFoldersAndVanishedPaths)
{
    TempFolder folder;
    folder.WriteFile("file", std::string(7, 'f'));
    ASSERT_TRUE(CreateDirectoryA((folder / "dir").c_str(), nullptr));
    folder.WriteFile("dir\\a", "1");
    folder.WriteFile("dir\\b", "22");
    ASSERT_TRUE(CreateDirectoryA((folder / "empty").c_str(), nullptr));

    struct Case
    {
        std::vector<const char *> names;
        int count;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {{"file", "dir"}, 3, 10},
        {{"file", "dir", "vanished"}, 3, 10},
        {{"vanished"}, 0, 0},
        {{"empty", "file"}, 1, 7},
        {{}, 0, 0},
    };
    for (const Case &c : cases)
    {
        TStringList paths;
        for (const char *name : c.names)
            paths.Add(folder / name);
        SCOPED_TRACE(paths.Text());
        EXPECT_EQ(c.count, Fileutil::GetSelectedCount(paths));
        int count = -7;
        EXPECT_EQ(c.bytes, Fileutil::GetSelectedSize(paths, &count));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.bytes, Fileutil::GetSelectedSize(paths));
    }
}

} // namespace
