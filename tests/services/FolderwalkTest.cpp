// The one folder listing: dot entries left out, patterns, stopping, the parent entry, errors.
#include "services/Folderwalk.h"

#include "framework/Handles.h"
#include "support/ForeignNames.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Fileutil::ForEachEntry;
using Fileutil::TFolderEntry;
using fwtest::TempFolder;

class FolderWalkTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryA((Temp / "top").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Temp / "top\\sub").c_str(), nullptr));
        Temp.WriteFile("top\\a.txt", "12345");
        Temp.WriteFile("top\\b.dat", "1");
        Temp.WriteFile("top\\sub\\deep.txt", "123");
    }

    // The names listed, sorted (the file system's order is its own).
    std::vector<std::string> Names(const AnsiString &Folder, const AnsiString &Pattern,
                                   DWORD &Result)
    {
        std::vector<std::string> names;
        Result = ForEachEntry(
            Folder,
            [&names](const TFolderEntry &Entry) {
                names.push_back(Entry.Name());
                return true;
            },
            Pattern);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder Temp;
};

TEST_F(FolderWalkTest, ListsWhatMatchesWithoutDotEntries)
{
    struct Case
    {
        const char *Pattern;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"*.*", {"a.txt", "b.dat", "sub"}},
        {"*", {"a.txt", "b.dat", "sub"}},
        {"*.txt", {"a.txt"}},
        {"*.none", {}}, // nothing matches: an empty listing, not an error
    };
    for (const Case &c : cases)
    {
        DWORD result = 1;
        EXPECT_EQ(c.Expected, Names(Temp / "top", c.Pattern, result)) << c.Pattern;
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), result) << c.Pattern;
    }
}

TEST_F(FolderWalkTest, ReportsKindAndSize)
{
    int folders = 0;
    std::uint64_t bytes = 0;
    ForEachEntry(Temp / "top", [&](const TFolderEntry &Entry) {
        folders += Entry.IsFolder();
        EXPECT_FALSE(Entry.IsLink()) << Entry.Name();
        if (!Entry.IsFolder())
            bytes += Entry.Size();
        return true;
    });
    EXPECT_EQ(1, folders);
    EXPECT_EQ(6u, bytes);
}

TEST_F(FolderWalkTest, EmptyFolderMeansTheCurrentDirectory)
{
    vcl::CurrentDirectoryScope back;
    ASSERT_TRUE(SetCurrentDirectoryA((Temp / "top\\sub").c_str()));
    DWORD result = 1;
    EXPECT_EQ(std::vector<std::string>{"deep.txt"}, Names("", "*.*", result));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), result);
}

TEST_F(FolderWalkTest, FalseStopsTheListing)
{
    int calls = 0;
    const DWORD result = ForEachEntry(Temp / "top", [&calls](const TFolderEntry &) {
        ++calls;
        return false;
    });
    EXPECT_EQ(1, calls);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), result);
}

TEST_F(FolderWalkTest, ParentEntryGoesToItsOwnPlace)
{
    WIN32_FIND_DATAA parent{};
    ForEachEntry(
        Temp / "top", [](const TFolderEntry &) { return true; }, "*.*", &parent);
    // Wine reports ".." below a root; its attributes are the parent folder's.
    EXPECT_STREQ("..", parent.cFileName);
    EXPECT_NE(0u, parent.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FolderWalkTest, MissingFolderIsAnErrorAndCallsNothing)
{
    int calls = 0;
    const DWORD result = ForEachEntry(Temp / "gone", [&calls](const TFolderEntry &) {
        ++calls;
        return true;
    });
    EXPECT_EQ(0, calls);
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), result);
}

} // namespace

// ---- names made on the Linux side
// ----------------------------------------------------------------

// The listing gives each name in the code page: a letter the code page has stays itself, one it
// lacks reads '?' (FindFirstFileA would give a look-alike, "Omega.txt"), and names that the
// file functions take for something else are listed as the disk holds them.
TEST(FolderWalkForeignNames, ListsNamesInTheCodePageWithoutLookAlikes)
{
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    ASSERT_TRUE(fwtest::MakeForeignNames(disk, "src"));
    ASSERT_TRUE(disk.Shell("printf e > \"src/$(printf 'caf\\303\\251.txt')\""));
    std::vector<std::string> listed;
    EXPECT_EQ(ForEachEntry(disk / "src",
                           [&](const TFolderEntry &Entry) {
                               listed.push_back(Entry.Name());
                               return true;
                           }),
              DWORD(ERROR_SUCCESS));
    std::vector<std::string> expected = {"name", "caf\xE9.txt"};
    for (const fwtest::ForeignName &n : fwtest::ForeignNames)
        expected.push_back(n.Listed);
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// A folder path the ANSI functions cannot take is refused the same way they refuse it.
TEST(FolderWalkForeignNames, FolderBeyondThePathLimitIsAnError)
{
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    const std::string segment(60, 'a');
    const std::string deep = segment + "/" + segment + "/" + segment + "/" + segment;
    ASSERT_TRUE(disk.Shell(
        ("mkdir -p " + deep + "/" + segment + " && printf x > " + deep + "/" + segment + "/f.txt")
            .c_str()));
    AnsiString folder = disk.Root();
    for (int i = 0; i < 4; ++i)
        folder += AnsiString(segment.c_str()) + "\\";
    int count = 0;
    EXPECT_EQ(ForEachEntry(folder, [&](const TFolderEntry &) { return ++count, true; }),
              DWORD(ERROR_SUCCESS));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(
        ForEachEntry(folder + segment.c_str(), [&](const TFolderEntry &) { return ++count, true; }),
        DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(count, 1);
}
