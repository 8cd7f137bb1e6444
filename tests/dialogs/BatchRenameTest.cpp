#include "dialogs/Batchrename.h"

#include "framework/Handles.h"
#include "support/ForeignNames.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace
{

// The folder's entries as stored on disk (exact case) with their contents.
std::map<AnsiString, std::string> Contents(const fwtest::TempFolder &Folder)
{
    std::map<AnsiString, std::string> result;
    WIN32_FIND_DATAA fd;
    vcl::FindHandle find(FindFirstFileA((Folder.Path() + "\\*").c_str(), &fd));
    if (find)
        do
        {
            AnsiString name = fd.cFileName;
            if (name != "." && name != "..")
                result[name] = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                   ? "<dir>"
                                   : Folder.ReadFile(name);
        } while (FindNextFileA(find.get(), &fd));
    return result;
}

using Files = std::map<AnsiString, std::string>;

// A new name ending in a dot or blank would be given without it ("abc." becomes "abc"), or
// fail only because "abc" is there: refused as a name the system cannot take as typed, singly
// and in a batch, whether or not the trimmed name exists; nothing on disk changes.
TEST(BatchRenameTest, NewNamesEndingInADotOrBlankAreRefused)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a.txt", "A");
    folder.WriteFile("abc", "taken");
    const Files before = Contents(folder);
    for (const char *name : {"abc.", "abc ", "new.", "new ", "new. .", "a.txt."})
    {
        const TBatchRenameResult result = RenameEntry(folder.Path(), "a.txt", name);
        EXPECT_EQ(result.State, brsFailed) << name;
        EXPECT_EQ(result.Error, DWORD(ERROR_INVALID_NAME)) << name;
        EXPECT_EQ(result.CurrentName, "a.txt") << name;
        EXPECT_EQ(Contents(folder), before) << name;
    }
    const std::vector<TBatchRenameResult> batch =
        BatchRename(folder.Path(), {{"abc", "x"}, {"a.txt", "abc."}}, false);
    EXPECT_EQ(batch[0].State, brsRenamed);
    EXPECT_EQ(batch[1].Error, DWORD(ERROR_INVALID_NAME));
    EXPECT_EQ(folder.ReadFile("a.txt"), "A");
    EXPECT_EQ(folder.ReadFile("x"), "taken");
}

TEST(BatchRenameTest, SwapsAndChainsWorkThroughTemporaryNames)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a.txt", "A");
    folder.WriteFile("b.txt", "B");
    folder.WriteFile("1", "one");
    folder.WriteFile("2", "two");
    auto results = BatchRename(
        folder.Path(), {{"a.txt", "b.txt"}, {"b.txt", "a.txt"}, {"1", "2"}, {"2", "3"}}, true);
    ASSERT_EQ(results.size(), 4u);
    for (auto &r : results)
        EXPECT_EQ(r.State, brsRenamed);
    EXPECT_EQ(results[0].CurrentName, "b.txt");
    EXPECT_EQ(Contents(folder),
              (Files{{"a.txt", "B"}, {"b.txt", "A"}, {"2", "one"}, {"3", "two"}}));
}

TEST(BatchRenameTest, TwoNamesOntoOneAndNamesOfStayingFilesAreRefusedAndNothingIsLost)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a.txt", "A");
    folder.WriteFile("b.txt", "B");
    folder.WriteFile("c.txt", "C");
    folder.WriteFile("other.txt", "O");
    folder.WriteFile("d.txt", "D");
    auto results = BatchRename(folder.Path(),
                               {{"a.txt", "same.txt"},
                                {"b.txt", "SAME.txt"}, // differs only in case: still the same
                                {"c.txt", "Other.TXT"},
                                {"d.txt", "e.txt"}},
                               false);
    EXPECT_EQ(results[0].State, brsFailed);
    EXPECT_EQ(results[0].Error, DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_EQ(results[1].State, brsFailed);
    EXPECT_EQ(results[2].State, brsFailed);
    EXPECT_EQ(results[2].CurrentName, "c.txt");
    EXPECT_EQ(results[3].State, brsRenamed);
    EXPECT_EQ(
        Contents(folder),
        (Files{
            {"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}, {"other.txt", "O"}, {"e.txt", "D"}}));
}

TEST(BatchRenameTest, ARefusalThatBlocksAnotherTargetRefusesThatToo)
{
    fwtest::TempFolder folder;
    folder.WriteFile("x", "X");
    folder.WriteFile("y", "Y");
    folder.WriteFile("taken", "T");
    // y cannot go to "taken", so it stays and x cannot have its name.
    auto results = BatchRename(folder.Path(), {{"x", "y"}, {"y", "taken"}}, false);
    EXPECT_EQ(results[0].State, brsFailed);
    EXPECT_EQ(results[1].State, brsFailed);
    EXPECT_EQ(Contents(folder), (Files{{"x", "X"}, {"y", "Y"}, {"taken", "T"}}));
}

TEST(BatchRenameTest, StoppingAtTheFirstFailureLeavesTheRestAlone)
{
    fwtest::TempFolder folder;
    for (const char *name : {"a", "b", "c", "d"})
        folder.WriteFile(name, name);
    auto results =
        BatchRename(folder.Path(), {{"a", "a1"}, {"b", "bad?name"}, {"c", "d"}, {"d", "c"}}, true);
    EXPECT_EQ(results[0].State, brsRenamed);
    EXPECT_EQ(results[1].State, brsFailed);
    EXPECT_EQ(results[1].Error, DWORD{ERROR_INVALID_NAME});
    EXPECT_EQ(results[2].State, brsNotAttempted);
    EXPECT_EQ(results[3].State, brsNotAttempted);
    EXPECT_EQ(Contents(folder), (Files{{"a1", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}));

    // Without stopping the swap after the failure goes through.
    auto all = BatchRename(folder.Path(), {{"b", "bad|name"}, {"c", "d"}, {"d", "c"}}, false);
    EXPECT_EQ(all[0].State, brsFailed);
    EXPECT_EQ(all[1].State, brsRenamed);
    EXPECT_EQ(Contents(folder), (Files{{"a1", "a"}, {"b", "b"}, {"c", "d"}, {"d", "c"}}));
}

TEST(BatchRenameTest, ACaseOnlyChangeReallyChangesTheStoredName)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a.txt", "A");
    CreateDirectoryA((folder / "src").c_str(), nullptr);
    folder.WriteFile("src\\inner.txt", "I");
    TBatchRenameResult file = RenameEntry(folder.Path(), "a.txt", "A.TXT");
    TBatchRenameResult dir = RenameEntry(folder.Path(), "src", "SRC");
    EXPECT_EQ(file.State, brsRenamed);
    EXPECT_EQ(dir.State, brsRenamed);
    EXPECT_EQ(Contents(folder), (Files{{"A.TXT", "A"}, {"SRC", "<dir>"}}));
    EXPECT_EQ(folder.ReadFile("SRC\\inner.txt"), "I");
}

TEST(BatchRenameTest, UnchangedMissingAndInvalidEntries)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a", "A");
    auto results = BatchRename(folder.Path(),
                               {{"a", "a"}, {"missing", "found"}, {"a", ""}, {"a", ".."}}, false);
    EXPECT_EQ(results[0].State, brsUnchanged);
    EXPECT_TRUE(results[0].Succeeded());
    EXPECT_EQ(results[1].State, brsFailed);
    EXPECT_EQ(results[1].Error, DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(results[2].Error, DWORD{ERROR_INVALID_NAME});
    EXPECT_EQ(results[3].Error, DWORD{ERROR_INVALID_NAME});
    EXPECT_EQ(Contents(folder), (Files{{"a", "A"}}));
}

TEST(BatchRenameTest, ASwapWhoseEntryIsBusyKeepsBothContentsUnderTheReportedNames)
{
    fwtest::TempFolder folder;
    folder.WriteFile("a", "A");
    folder.WriteFile("b", "B");
    // Held open without sharing delete: the swap's second step finds its source busy.
    vcl::KernelHandle busy(CreateFileA((folder / "b").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy);
    auto results = BatchRename(folder.Path(), {{"a", "b"}, {"b", "a"}}, true);
    busy.reset();
    auto files = Contents(folder);
    // Whatever the platform allowed, both contents are still there under names the results
    // report.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[results[0].CurrentName], "A");
    EXPECT_EQ(files[results[1].CurrentName], "B");
}

} // namespace

// Names made on the Linux side: renaming by the listed name would rename "name" for "name." (the
// file functions strip the dot), open a device for "aux.txt", or find nothing for "?mega.txt".
// Each is refused as a name Windows cannot use, singly and in a batch, and so is a new name that
// is a device; the disk stays as it was.
TEST(BatchRenameTest, NamesTheSystemCannotReachOrThatAreDevicesAreRefused)
{
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    ASSERT_TRUE(fwtest::MakeForeignNames(disk, "src"));
    const auto before = disk.Snapshot();
    const AnsiString folder = disk / "src";

    std::vector<TBatchRenameItem> batch;
    for (const fwtest::ForeignName &n : fwtest::ForeignNames)
    {
        const TBatchRenameResult result = RenameEntry(folder, n.Listed, "renamed.txt");
        EXPECT_EQ(result.State, brsFailed) << n.Label;
        EXPECT_EQ(result.Error, DWORD(ERROR_INVALID_NAME)) << n.Label;
        batch.push_back({n.Listed, AnsiString("new ") + IntToStr(int64_t(batch.size()))});
    }
    batch.push_back({"name", "plain.txt"});
    const std::vector<TBatchRenameResult> results = BatchRename(folder, batch, false);
    ASSERT_EQ(results.size(), batch.size());
    for (size_t i = 0; i + 1 < results.size(); ++i)
        EXPECT_EQ(results[i].Error, DWORD(ERROR_INVALID_NAME)) << batch[i].OldName.c_str();
    EXPECT_EQ(results.back().State, brsRenamed);
    auto after = disk.Snapshot();
    EXPECT_EQ(after["src/plain.txt"], "plain");
    after.erase("src/plain.txt");
    after["src/name"] = "plain";
    EXPECT_EQ(after, before);

    for (const char *device : {"nul.txt", "AUX", "con.doc", "com3", "nul.txt."})
    {
        const TBatchRenameResult result = RenameEntry(folder, "plain.txt", device);
        EXPECT_EQ(result.Error, DWORD(ERROR_INVALID_NAME)) << device;
        EXPECT_EQ(disk.Snapshot("src")["plain.txt"], "plain") << device;
    }
}
