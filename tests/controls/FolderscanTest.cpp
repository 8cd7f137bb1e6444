/*
 * These tests check folder listing into a TFiles list. FilterPatterns splits a filter string into
 * name patterns. ScanFolder replaces the list's contents with a parent entry (except at a root),
 * then folders, then files matching any pattern. ScanDrives appends one item per drive letter and
 * a network item. The fixture builds a real temporary folder holding two folders, a hidden folder
 * and six files, one hidden and one marked system. Checks on names go through sorted copies, since
 * the file system's order is not fixed.
 */
#include "controls/Folderscan.h"

#include "controls/Files.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// The full names of the list, in list order.
std::vector<AnsiString> Names(const TFiles &Files)
{
    std::vector<AnsiString> names;
    for (int i = 0; i < Files.Count(); ++i)
        names.push_back(Files.Get(i)->GetFullName());
    return names;
}

// Patterns are trimmed and empty ones dropped. Any pattern holding a backslash, a slash or a drive
// colon is dropped, so "..\\*.txt;*.c" keeps only "*.c".
TEST(FilterPatternsTest, SplitsTrimsAndDropsPatternsWithAPath)
{
    const struct
    {
        const char *Filter;
        std::vector<AnsiString> Expected;
    } cases[] = {
        {"*.*", {"*.*"}},
        {"*.txt;*.doc", {"*.txt", "*.doc"}},
        {" *.txt ; *.doc ;", {"*.txt", "*.doc"}},
        {";;", {}},
        {"", {}},
        {"..\\*.txt;*.c", {"*.c"}},
        {"D:\\x\\*;C:*.ini;sub/*.h;*.h", {"*.h"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, FilterPatterns(c.Filter)) << c.Filter;
}

class FolderscanTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Folder = Temp / "list";
        ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr));
        for (const char *name : {"beta", "alpha"})
            ASSERT_TRUE(CreateDirectoryA((Folder + "\\" + name).c_str(), nullptr));
        for (const char *name : {"x.txt", "y.doc", "z", "archive.tar.gz", "hidden.txt", "sys.txt"})
            Temp.WriteFile(AnsiString("list\\") + name, "data");
        // Only hidden.txt is hidden; sys.txt carries the system attribute alone and is expected in
        // the list without ViewHidden.
        SetFileAttributesA((Folder + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesA((Folder + "\\sys.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
        ASSERT_TRUE(CreateDirectoryA((Folder + "\\hiddendir").c_str(), nullptr));
        SetFileAttributesA((Folder + "\\hiddendir").c_str(),
                           FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    }

    // The names of one kind in the list, sorted, for checks that do not depend on the file
    // system's order.
    std::vector<AnsiString> SortedNames(TFileKind Kind) const
    {
        std::vector<AnsiString> names;
        for (int i = 0; i < Files.Count(); ++i)
            if (Files.Get(i)->GetKind() == Kind && !Files.Get(i)->IsParent())
                names.push_back(Files.Get(i)->GetFullName());
        std::sort(names.begin(), names.end());
        return names;
    }

    fwtest::TempFolder Temp;
    AnsiString Folder;
    TFiles Files;
};

// Eight entries: the parent, alpha and beta, and five files. hidden.txt and hiddendir are left
// out, while sys.txt stays. archive.tar.gz splits at its last dot, and its Size of 4 is the length
// of "data".
TEST_F(FolderscanTest, ParentFirstThenFoldersThenFilesWithoutHiddenOnes)
{
    ScanFolder(Files, Folder, "*.*", false);
    ASSERT_EQ(8, Files.Count());
    EXPECT_TRUE(Files.Get(0)->IsParent());
    EXPECT_EQ(fkFolder, Files.Get(1)->GetKind());
    EXPECT_EQ(fkFolder, Files.Get(2)->GetKind());
    for (int i = 3; i < Files.Count(); ++i)
        EXPECT_EQ(fkFile, Files.Get(i)->GetKind()) << i;
    EXPECT_EQ((std::vector<AnsiString>{"alpha", "beta"}), SortedNames(fkFolder));
    EXPECT_EQ((std::vector<AnsiString>{"archive.tar.gz", "sys.txt", "x.txt", "y.doc", "z"}),
              SortedNames(fkFile));
    const TFile *archive = Files.Get(Files.IndexOfName("archive.tar.gz"));
    EXPECT_EQ("archive.tar", archive->Name());
    EXPECT_EQ("gz", archive->Ext());
    EXPECT_EQ(4u, archive->Size);
    // The last entry's Index equals its position, so indexes were renumbered after the scan.
    EXPECT_EQ(0, Files.Get(Files.Count() - 1)->Index() - (Files.Count() - 1)); // renumbered
}

TEST_F(FolderscanTest, ViewHiddenListsHiddenFilesAndFolders)
{
    ScanFolder(Files, Folder, "*", true);
    EXPECT_EQ((std::vector<AnsiString>{"alpha", "beta", "hiddendir"}), SortedNames(fkFolder));
    EXPECT_NE(-1, Files.IndexOfName("hidden.txt"));
}

// The same list is reused for every filter, so each scan must replace what the one before left.
// x.txt matches three patterns but is listed once. A pattern with a path gives no files, yet the
// folders and the parent still appear.
TEST_F(FolderscanTest, EachPatternAddsItsFilesOnceAndFoldersAlwaysShow)
{
    const struct
    {
        const char *Filter;
        std::vector<AnsiString> Files;
    } cases[] = {
        {"*.txt;*.doc", {"sys.txt", "x.txt", "y.doc"}},
        {"*.txt;x.*;X.TXT", {"sys.txt", "x.txt"}},
        {"..\\*.txt", {}},
        {"..\\list\\*.doc;*.gz", {"archive.tar.gz"}},
        {"nothing.here", {}},
    };
    for (const auto &c : cases)
    {
        ScanFolder(Files, Folder, c.Filter, false);
        EXPECT_EQ(c.Files, SortedNames(fkFile)) << c.Filter;
        EXPECT_EQ((std::vector<AnsiString>{"alpha", "beta"}), SortedNames(fkFolder)) << c.Filter;
        EXPECT_TRUE(Files.Get(0)->IsParent()) << c.Filter;
    }
}

TEST_F(FolderscanTest, VanishedFolderListsOnlyTheParent)
{
    // The stale "old" entry is dropped even though the folder cannot be listed; only the parent
    // remains.
    Files.Add("old", "", 0, FILETIME{}, 0);
    ScanFolder(Files, Folder + "\\gone", "*.*", false);
    EXPECT_EQ((std::vector<AnsiString>{".."}), Names(Files));
}

TEST_F(FolderscanTest, SizesAboveFourGigabytesAreKept)
{
    // A sparse file of 5 GiB costs no disk space.
    const AnsiString big = Folder + "\\big.bin";
    {
        vcl::KernelHandle f(CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(f);
        LARGE_INTEGER size;
        // 5 GiB does not fit in 32 bits, so both the entry's Size and the list's total must keep
        // the upper part.
        size.QuadPart = 5LL << 30;
        ASSERT_TRUE(SetFilePointerEx(f.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(f.get()));
    }
    ScanFolder(Files, Folder, "*.bin", false);
    const int i = Files.IndexOfName("big.bin");
    ASSERT_NE(-1, i);
    EXPECT_EQ(5ull << 30, Files.Get(i)->Size);
    EXPECT_EQ(5ull << 30, Files.TotalFileSize());
}

TEST(FolderscanRootTest, NoParentEntryAtARoot)
{
    TFiles files;
    ScanFolder(files, "C:\\", "*.*", true);
    EXPECT_EQ(-1, files.IndexOfName(".."));
    EXPECT_NE(-1, files.IndexOfName("windows"));
}

// The existing "keep" entry stays first; drive items follow it, and the network item comes last.
// Drive items are found by their full name ("c:\\"), carry the letter as Name and the volume name
// as Ext.
TEST(ScanDrivesTest, OneItemPerDriveLetterThenTheNetwork)
{
    TFiles files;
    files.Add("keep", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
    ScanDrives(files);
    const DWORD drives = GetLogicalDrives();
    int expected = 0;
    // The expected drive count is the number of set bits in the 32-bit drive mask.
    for (int i = 0; i < 32; ++i)
        expected += (drives >> i) & 1;
    ASSERT_EQ(1 + expected + 1, files.Count());
    EXPECT_EQ("keep", files.Get(0)->Name());
    const int c = files.IndexOfName("c:\\");
    ASSERT_NE(-1, c);
    EXPECT_EQ(fkDrive, files.Get(c)->GetKind());
    EXPECT_EQ("C", files.Get(c)->Name());
    EXPECT_EQ(Fileutil::GetVolumeName("C:\\"), files.Get(c)->Ext());
    const TFile *network = files.Get(files.Count() - 1);
    EXPECT_EQ("/", network->Name());
    EXPECT_EQ("Network", network->Ext());
    EXPECT_EQ(fkDrive, network->GetKind());
    EXPECT_EQ(4u, network->Size);
}

} // namespace
