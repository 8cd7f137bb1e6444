/*
 * Checks the attribute, time and case-change helpers against real entries in a temporary folder.
 * The helpers here read attributes, write times and stored names straight through the Win32 calls,
 * so each check sees what the disk holds rather than what the code under test reports.
 * FolderTreeTest builds a three-level tree before each test. The foreign-name test uses a folder
 * whose entries were made from the Linux side instead.
 */
#include "dialogs/Attribapply.h"

#include "framework/Handles.h"
#include "services/Folderwalk.h"
#include "support/FolderLink.h"
#include "support/ForeignNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

// A missing path yields INVALID_FILE_ATTRIBUTES, which has every bit set, so an exact comparison
// with expected bits fails rather than passing by accident.
DWORD Attributes(const AnsiString &Path)
{
    return GetFileAttributesA(Path.c_str());
}

// The bits the dialog sets; Wine reports every file with the archive bit, so a test compares
// these.
DWORD DialogBits(const AnsiString &Path)
{
    return Attributes(Path) &
           (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

FILETIME WriteTime(const AnsiString &Path)
{
    FILETIME written{};
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a folder as well as a file, so the same
    // helper can read either one's write time.
    vcl::KernelHandle file(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    GetFileTime(file.get(), nullptr, nullptr, &written);
    return written;
}

FILETIME Time(WORD Year, WORD Month, WORD Day, WORD Hour, WORD Minute)
{
    // Fields are year, month, day of week, day, hour, minute, second and millisecond;
    // SystemTimeToFileTime ignores the day of week. The value is taken as UTC, so Time(2001, 2, 3,
    // 4, 5) is 04:05 UTC on 3 February 2001.
    SYSTEMTIME system{Year, Month, 0, Day, Hour, Minute, 0, 0};
    FILETIME time{};
    SystemTimeToFileTime(&system, &time);
    return time;
}

bool Same(const FILETIME &A, const FILETIME &B)
{
    // FILETIME has no equality operator, so both 32-bit halves are compared.
    return A.dwLowDateTime == B.dwLowDateTime && A.dwHighDateTime == B.dwHighDateTime;
}

// The names stored in Folder, exactly as the file system keeps them.
std::set<AnsiString> Names(const AnsiString &Folder)
{
    std::set<AnsiString> names;
    WIN32_FIND_DATAA fd;
    // FindFirstFileA gives names in their stored case; a case-insensitive lookup by path would
    // find "src" and "SRC" alike, so only a listing can show that a case change really happened.
    vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
    if (find)
        do
            if (AnsiString(fd.cFileName) != "." && AnsiString(fd.cFileName) != "..")
                names.insert(fd.cFileName);
        while (FindNextFileA(find.get(), &fd));
    return names;
}

// top\f1, top\sub\f2, top\sub\deep\f3
class FolderTreeTest : public ::testing::Test
{
  protected:
    // Each file's content is its own relative path, so the file's text shows which file was read.
    void SetUp() override
    {
        CreateDirectoryA((Temp / "top").c_str(), nullptr);
        CreateDirectoryA((Temp / "top\\sub").c_str(), nullptr);
        CreateDirectoryA((Temp / "top\\sub\\deep").c_str(), nullptr);
        for (const char *file : {"top\\f1", "top\\sub\\f2", "top\\sub\\deep\\f3"})
            Temp.WriteFile(file, file);
    }
    fwtest::TempFolder Temp;
};

TEST_F(FolderTreeTest, AttributesReachEveryFileBelowAndNoFolder)
{
    // Every file at each depth must end with exactly these bits, so the old bits are replaced
    // rather than added to, while no folder gains the read-only bit.
    EXPECT_TRUE(ApplyToFolderTree(Temp / "top", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
                                  nullptr, false));
    for (const char *file : {"top\\f1", "top\\sub\\f2", "top\\sub\\deep\\f3"})
        EXPECT_EQ(Attributes(Temp / file), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE})
            << file;
    for (const char *folder : {"top", "top\\sub", "top\\sub\\deep"})
        EXPECT_EQ(Attributes(Temp / folder) & FILE_ATTRIBUTE_READONLY, 0u) << folder;
}

TEST_F(FolderTreeTest, TimesReachEveryFileBelow)
{
    FILETIME time = Time(2001, 2, 3, 4, 5);
    EXPECT_TRUE(ApplyToFolderTree(Temp / "top", 0, &time, true));
    for (const char *file : {"top\\f1", "top\\sub\\f2", "top\\sub\\deep\\f3"})
        EXPECT_TRUE(Same(WriteTime(Temp / file), time)) << file;
    // Asking for the time to be applied while giving no time fails, and so does a root that does
    // not exist.
    EXPECT_FALSE(ApplyToFolderTree(Temp / "top", 0, nullptr, true));
    EXPECT_FALSE(ApplyToFolderTree(Temp / "missing", 0, &time, true));
}

TEST_F(FolderTreeTest, AFolderLinkIsNotFollowed)
{
    // Outside the tree, reached through a link inside it.
    CreateDirectoryA((Temp / "elsewhere").c_str(), nullptr);
    Temp.WriteFile("elsewhere\\victim", "v");
    // The link sits inside the tree and points at a folder outside it; the walk still succeeds,
    // but the file behind the link must keep its bits.
    fwtest::FolderLink link(Temp / "top\\link", Temp / "elsewhere");
    // On a platform where the link cannot be made, the test stops here instead of passing without
    // testing anything.
    ASSERT_TRUE(link.Made());
    EXPECT_TRUE(ApplyToFolderTree(Temp / "top", FILE_ATTRIBUTE_HIDDEN, nullptr, false));
    EXPECT_EQ(DialogBits(Temp / "top\\f1"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Attributes(Temp / "elsewhere\\victim") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// "name." on the disk is "name" to the file functions: set by that name, its namesake would
// change instead and the walk would report a success that "name." never had.
TEST(FolderTreeForeignNames, ANameTheFunctionsTakeForAnotherFailsTheWalk)
{
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    // Both "name" and "name." now exist, and the Windows file functions cannot tell them apart.
    ASSERT_TRUE(disk.Shell("mkdir t && printf p > t/name && printf d > 't/name.'"));
    EXPECT_FALSE(ApplyToFolderTree(disk / "t", FILE_ATTRIBUTE_HIDDEN, nullptr, false));
    DWORD listed = INVALID_FILE_ATTRIBUTES;
    // The attributes of "name." are read from a listing, because a lookup by path would reach
    // "name" instead.
    Fileutil::ForEachEntry(disk / "t", [&](const Fileutil::TFolderEntry &Entry) {
        if (AnsiString(Entry.Name()) == "name.")
            listed = Entry.Attributes();
        return true;
    });
    // Makes sure "name." was listed at all, so the hidden-bit check below cannot pass on an entry
    // that was never found.
    ASSERT_NE(listed, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(listed & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(FolderTreeTest, TheDialogsAnswerForAFileAndAFolderWithAndWithoutRecurse)
{
    TAttribChange readOnly;
    readOnly.Attributes = FILE_ATTRIBUTE_READONLY;

    // The second argument tells a folder from a file; a plain file gets its bits, and all three
    // outcome flags are set.
    TAttribOutcome file = ApplyAttribChange(Temp / "top\\f1", false, readOnly);
    EXPECT_TRUE(file.Changed && file.Succeeded && file.AttributesSet);
    EXPECT_EQ(DialogBits(Temp / "top\\f1"), DWORD{FILE_ATTRIBUTE_READONLY});

    // Without Recurse a folder stays a folder and gets the bits itself (the list item takes
    // them with the folder bit). Wine keeps no read-only bit on folders; hidden it keeps.
    TAttribOutcome folder = ApplyAttribChange(Temp / "top\\sub", true, readOnly);
    EXPECT_TRUE(folder.Succeeded);
    EXPECT_EQ(folder.Attributes, DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY});
    TAttribChange hiddenHere;
    hiddenHere.Attributes = FILE_ATTRIBUTE_HIDDEN;
    EXPECT_TRUE(ApplyAttribChange(Temp / "top\\sub", true, hiddenHere).Succeeded);
    EXPECT_EQ(Attributes(Temp / "top\\sub") & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY});
    // Clears the hidden bit set just above, so the check at the end of the Recurse step starts
    // from a folder without it.
    SetFileAttributesA((Temp / "top\\sub").c_str(), FILE_ATTRIBUTE_DIRECTORY);

    // With Recurse the files below change and the folder's own attributes stay.
    TAttribChange hidden;
    hidden.Attributes = FILE_ATTRIBUTE_HIDDEN;
    hidden.Recurse = true;
    TAttribOutcome deep = ApplyAttribChange(Temp / "top\\sub", true, hidden);
    EXPECT_TRUE(deep.Succeeded);
    // With Recurse the folder's own attributes are not set, so AttributesSet stays false even
    // though the call succeeded.
    EXPECT_FALSE(deep.AttributesSet);
    EXPECT_EQ(DialogBits(Temp / "top\\sub\\deep\\f3"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Attributes(Temp / "top\\sub") & FILE_ATTRIBUTE_HIDDEN, 0u);

    // Time: a folder without Recurse is not touched at all.
    TAttribChange time;
    time.ApplyDateTime = true;
    time.Time = Time(1999, 12, 31, 23, 59);
    // Clears the read-only bit given to f1 earlier, so the time change starts from a plain file.
    SetFileAttributesA((Temp / "top\\f1").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ApplyAttribChange(Temp / "top\\f1", false, time).TimeSet);
    EXPECT_TRUE(Same(WriteTime(Temp / "top\\f1"), time.Time));
    // Without Recurse a folder is skipped for times, so nothing counts as attempted.
    EXPECT_FALSE(ApplyAttribChange(Temp / "top\\sub", true, time).Changed);
    time.Recurse = true;
    // Clears the hidden bit that the Recurse step gave f3.
    SetFileAttributesA((Temp / "top\\sub\\deep\\f3").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ApplyAttribChange(Temp / "top\\sub", true, time).Succeeded);
    EXPECT_TRUE(Same(WriteTime(Temp / "top\\sub\\deep\\f3"), time.Time));

    // A file that is not there: tried and failed.
    TAttribOutcome missing = ApplyAttribChange(Temp / "missing", false, readOnly);
    // A missing file counts as tried (Changed) but not as succeeded.
    EXPECT_TRUE(missing.Changed);
    EXPECT_FALSE(missing.Succeeded);
}

TEST(CaseChangeTest, UppercaseWithRecursiveRenamesTheFolderAndItsDirectEntriesOnly)
{
    fwtest::TempFolder temp;
    CreateDirectoryA((temp / "src").c_str(), nullptr);
    CreateDirectoryA((temp / "src\\lib").c_str(), nullptr);
    temp.WriteFile("src\\main.c", "m");
    temp.WriteFile("src\\lib\\util.c", "u");
    // Only the folder's direct entries change case: "lib" becomes "LIB" and "main.c" becomes
    // "MAIN.C", but "util.c" inside lib stays as it is.
    ASSERT_TRUE(ChangeFolderEntriesCase(temp / "src", true));
    // The folder is renamed after its entries, and CurrentName reports its new stored name.
    TBatchRenameResult folder = ChangeNameCase(temp / "src", true);
    EXPECT_TRUE(folder.Succeeded());
    EXPECT_EQ(folder.CurrentName, "SRC");
    EXPECT_EQ(Names(temp.Path()), (std::set<AnsiString>{"SRC"}));
    EXPECT_EQ(Names(temp / "SRC"), (std::set<AnsiString>{"LIB", "MAIN.C"}));
    EXPECT_EQ(Names(temp / "SRC\\LIB"), (std::set<AnsiString>{"util.c"}));
    // The content read through the new name shows that the file was renamed rather than recreated.
    EXPECT_EQ(temp.ReadFile("SRC\\MAIN.C"), "m");
}

TEST(CaseChangeTest, LowercaseOfAFileAndAnAlreadyLowerName)
{
    fwtest::TempFolder temp;
    temp.WriteFile("ReadMe.TXT", "r");
    temp.WriteFile("low.txt", "l");
    EXPECT_EQ(ChangeNameCase(temp / "ReadMe.TXT", false).CurrentName, "readme.txt");
    TBatchRenameResult same = ChangeNameCase(temp / "low.txt", false);
    // A name already in lower case is reported as brsUnchanged and is not renamed.
    EXPECT_EQ(same.State, brsUnchanged);
    // After both calls the folder holds exactly these two names, so no temporary or duplicate
    // entry is left behind.
    EXPECT_EQ(Names(temp.Path()), (std::set<AnsiString>{"low.txt", "readme.txt"}));
    // A missing file or folder makes either call report failure.
    EXPECT_FALSE(ChangeNameCase(temp / "gone.txt", true).Succeeded());
    EXPECT_FALSE(ChangeFolderEntriesCase(temp / "gone", true));
}

} // namespace
