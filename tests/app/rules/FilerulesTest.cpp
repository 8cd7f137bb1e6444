// The rules of the file, clipboard and drag-and-drop commands, without a window.
#include "app/rules/Filerules.h"

#include "controls/Files.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Filesystem.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

TEST(FilerulesTest, OperandsAreTheSelectionOrAFocusedItemThatIsNoDriveAndNoParent)
{
    TFiles files;
    TFile *file = files.AddFile("a.txt", 1, FILE_ATTRIBUTE_ARCHIVE, {});
    TFile *parent = files.AddFile("..", 0, FILE_ATTRIBUTE_DIRECTORY, {});
    TFile *drive = files.AddDrive("C", "");
    // A file whose name before the extension is ".." is a file like any other.
    TFile *dots = files.AddFile("...txt", 1, FILE_ATTRIBUTE_ARCHIVE, {});
    EXPECT_TRUE(HasOperandsOf(0, file));
    EXPECT_TRUE(HasOperandsOf(0, dots));
    EXPECT_FALSE(HasOperandsOf(0, parent));
    EXPECT_FALSE(HasOperandsOf(0, drive));
    EXPECT_FALSE(HasOperandsOf(0, nullptr));
    EXPECT_TRUE(HasOperandsOf(2, parent));
}

TEST(FilerulesTest, FocusFollowsItsItemAndStaysInsideTheList)
{
    struct Case
    {
        int Focus, Removed, CountAfter, Expected;
    } cases[] = {
        {5, 2, 9, 4},  // an item before the focus: the focus moves up with its item
        {5, 7, 9, 5},  // after it: unchanged
        {5, 5, 9, 5},  // the focused item itself: the next one takes its place
        {9, 9, 9, 8},  // the focused last item: back to the new last one
        {0, 0, 0, -1}, // the list is empty now
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Expected, FocusAfterRemoval(c.Focus, c.Removed, c.CountAfter))
            << c.Focus << " " << c.Removed;
}

TEST(FilerulesTest, AOneCharacterAnswerThatIsNoLetterNamesAWorkFolder)
{
    const AnsiString work[3] = {"C:\\One", "D:\\Two", ""};
    EXPECT_EQ("D:\\Two", ResolveTargetAnswer("2", work));
    EXPECT_EQ("", ResolveTargetAnswer("3", work)); // an empty slot chooses nothing
    EXPECT_EQ("", ResolveTargetAnswer("7", work));
    EXPECT_EQ("E", ResolveTargetAnswer("E", work)); // a drive letter is no number
    EXPECT_EQ("C:\\Data", ResolveTargetAnswer("C:\\Data", work));
}

TEST(FilerulesTest, ADescriptionReplacesTheNamesLineAndNeverAddsASecondOne)
{
    TStringList lines;
    lines.SetText("other.txt=kept\r\nA.TXT=old\r\na.txt.bak=not this one\r\na.txt=twice\r\n");
    SetDescriptionLine(lines, "a.txt", "new");
    EXPECT_EQ("other.txt=kept\r\na.txt=new\r\na.txt.bak=not this one\r\n", lines.Text());
    SetDescriptionLine(lines, "b.doc", "added");
    EXPECT_EQ("b.doc=added", lines.Strings(lines.Count() - 1));
}

TEST(FilerulesTest, OnlyAPlainNameMakesAChildOfTheShownFolder)
{
    EXPECT_TRUE(IsPlainFolderName("New Folder"));
    for (const char *name : {"", ".", "..", "a\\b", "a/b", "C:x", "..\\up"})
        EXPECT_FALSE(IsPlainFolderName(name)) << name;
}

TEST(FilerulesTest, AFolderIsTheSameUnderAnotherSpelling)
{
    fwtest::TempFolder temp;
    ASSERT_TRUE(CreateDirectoryA((temp / "sub").c_str(), nullptr));
    char shortName[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(temp.Path().c_str(), shortName, MAX_PATH));
    TFileSystem &fs = DefaultFileSystem();
    EXPECT_TRUE(IsSameFolder(temp.Path(), UpperCase(temp.Path()) + "\\", fs));
    EXPECT_TRUE(IsSameFolder(temp.Path(), shortName, fs));
    EXPECT_TRUE(IsSameFolder(temp / "sub\\..", temp.Path(), fs));
    EXPECT_FALSE(IsSameFolder(temp / "sub", temp.Path(), fs));
}

// Where the system cannot read a disk's device it gives each drive letter of it a volume serial
// of its own; the seam reports the short spelling on another volume in the same way.
TEST(FilerulesTest, AFolderIsTheSameWhateverVolumeSerialItsSpellingsGet)
{
    fwtest::TempFolder temp;
    ASSERT_TRUE(CreateDirectoryA((temp / "a").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((temp / "b").c_str(), nullptr));
    char shortName[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(temp.Path().c_str(), shortName, MAX_PATH));
    fwtest::FailingFileSystem fs;
    fs.OtherVolume = shortName;
    EXPECT_TRUE(IsSameFolder(temp.Path(), shortName, fs));
    EXPECT_TRUE(IsSameFolder(temp / "a", AnsiString(shortName) + "\\a", fs));
    EXPECT_FALSE(IsSameFolder(temp / "a", AnsiString(shortName) + "\\b", fs));
    EXPECT_EQ(temp.EntryCount(), 2); // the folders were told apart without leaving anything
}

// Two media of one make can give their roots one index and no times at all: only the volume
// serial tells them apart, and a serial that differs cannot be trusted to. Such folders are
// still two.
TEST(FilerulesTest, FoldersWithOneIndexAndOneSetOfTimesOnTwoVolumesAreTwoFolders)
{
    class TwinRoots : public TFileSystem
    {
      public:
        AnsiString Second;
        bool GetFileIndex(const AnsiString &, std::uint64_t &Index) override
        {
            Index = 5;
            return true;
        }
        bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
        {
            Identity = TFileIdentity();
            Identity.Folder = true;
            Identity.Index = 5;
            Identity.Volume = Path == Second ? 0x2222 : 0x1111;
            return true;
        }
    } fs;
    fwtest::TempFolder one, two;
    fs.Second = two.Path();
    EXPECT_FALSE(IsSameFolder(one.Path(), two.Path(), fs));
    EXPECT_TRUE(IsSameFolder(one.Path(), one.Path(), fs));
    EXPECT_EQ(one.EntryCount(), 0);
    EXPECT_EQ(two.EntryCount(), 0);
}

TEST(FilerulesTest, TheListFilePadsNamesAndEndsWithTheCounts)
{
    FILETIME t{};
    std::vector<TListRow> rows(3);
    rows[0] = {"a.txt", false, 1234, t, FILE_ATTRIBUTE_ARCHIVE};
    rows[1] = {"long name.doc", false, 10, t, 0};
    rows[2] = {"src", true, 0, t, FILE_ATTRIBUTE_DIRECTORY};
    const std::vector<AnsiString> lines = SelectedListLines("C:\\Work", rows);
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ("C:\\Work", lines[0]);
    EXPECT_EQ("", lines[1]);
    EXPECT_EQ(0u, lines[2].find("a.txt          \t1,234\t")); // 15 = 13 + 2
    EXPECT_EQ(0u, lines[3].find("long name.doc  \t10\t"));
    EXPECT_EQ(0u, lines[4].find("src            \t[DIR]\t"));
    EXPECT_EQ(3, std::count(lines[2].begin(), lines[2].end(), '\t'));
    EXPECT_EQ("", lines[5]);
    EXPECT_EQ("1 Folders, 2 Files", lines[6]);
    EXPECT_EQ("1,244 bytes", lines[7]);
}

TEST(FilerulesTest, ADragStartsAfterMoreThanEightPixels)
{
    EXPECT_FALSE(DragThresholdPassed(10, 10, 18, 2));
    EXPECT_TRUE(DragThresholdPassed(10, 10, 19, 10));
    EXPECT_TRUE(DragThresholdPassed(10, 10, 10, 1));
}

TEST(FilerulesTest, TheDragAllowsEffectsByButtonAndKeys)
{
    EXPECT_EQ(EffectMask, DragStartEffects(true, true, true, true));
    EXPECT_EQ(EffectLink, DragStartEffects(false, true, false, false));
    EXPECT_EQ(EffectLink, DragStartEffects(false, false, true, true));
    EXPECT_EQ(EffectCopy, DragStartEffects(false, false, true, false));
    EXPECT_EQ(EffectMove, DragStartEffects(false, false, false, true));
    EXPECT_EQ(EffectMask, DragStartEffects(false, false, false, false));
}

TEST(FilerulesTest, TheDropEffectFollowsTheFirstMatchingRule)
{
    struct Case
    {
        TDropContext Context;
        int Allowed, Expected;
    } cases[] = {
        {{false, true, false, false, false, true}, 7, 0},   // own folder
        {{true, true, false, false, false, true}, 7, 7},    // own folder, right drag: the menu
        {{false, false, true, false, false, true}, 7, 0},   // archive shown
        {{true, false, true, false, false, true}, 7, 0},    // archive shown, right drag as well
        {{true, false, false, true, true, true}, 3, 3},     // right drag: allowed stays
        {{false, false, false, true, true, false}, 7, 4},   // Shift+Ctrl links
        {{false, false, false, true, true, false}, 3, 2},   // ... unless link is not allowed
        {{false, false, false, true, false, false}, 7, 2},  // Shift moves
        {{false, false, false, false, true, true}, 7, 1},   // Ctrl copies, also on one drive
        {{false, false, false, false, false, true}, 7, 2},  // one drive moves
        {{false, false, false, false, false, false}, 7, 1}, // another drive copies
        {{false, false, false, false, false, false}, 6, 2},
        {{false, false, false, false, false, false}, 4, 4},
        {{false, false, false, false, false, false}, 0, 0},
        {{false, false, false, false, false, false},
         static_cast<int>(EffectScroll | EffectCopy),
         1}, // a scroll bit offered is no effect
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Expected, ChooseDropEffect(c.Context, c.Allowed)) << &c - cases;
}

TEST(FilerulesTest, TheScrollBitNearTheTopAndBottom)
{
    EXPECT_EQ(EffectScroll, DropScrollBit(14, 300));
    EXPECT_EQ(0u, DropScrollBit(15, 300));
    EXPECT_EQ(0u, DropScrollBit(285, 300));
    EXPECT_EQ(EffectScroll, DropScrollBit(286, 300));
}

TEST(FilerulesTest, TitleBarZonesFromTheRightEdge)
{
    EXPECT_EQ(tzNone, TitleZoneAt(253, 5, 300));
    EXPECT_EQ(tzColumn, TitleZoneAt(254, 5, 300));
    EXPECT_EQ(tzArrange, TitleZoneAt(270, 5, 300));
    EXPECT_EQ(tzSortDirection, TitleZoneAt(286, 23, 300));
    EXPECT_EQ(tzNone, TitleZoneAt(286, 24, 300));
    EXPECT_EQ(tzNone, TitleZoneAt(300, 5, 300));
}

} // namespace
