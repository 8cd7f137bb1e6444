/*
 * Tests for TNavigationHistory, the Back and Forward list of shown folders, and for TWorkFolders
 * with its button colours. MoveScript drives the history the way the file list would. A visit
 * calls FolderShown. Back or Forward takes the folder the history gives, shows it if it was not
 * deleted, and then always calls MoveAttempted, which ends the navigating state. Each case
 * compares the shown folder and the joined back and forward menus, and checks that CanBack and
 * CanForward agree with them.
 */
#include "app/rules/Navigationrules.h"

#include "framework/SysUtils.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace
{

// A script of moves through folders named by single letters. "+X" visits X; "-X" deletes X (the
// list cannot show it any more and raises no change event); "<" is Back and ">" Forward, which
// show the folder they give.
struct MoveScript
{
    TNavigationHistory History;
    std::set<AnsiString> Gone;
    AnsiString Shown;

    void Step(const AnsiString &Move)
    {
        if (Move[0] == '+')
        {
            Show(Move.substr(1));
            return;
        }
        if (Move[0] == '-')
        {
            Gone.insert(Move.substr(1));
            return;
        }
        // Back and Forward return "" when there is nowhere to go. MoveAttempted follows every
        // move, even one whose folder could not be shown.
        const AnsiString folder = Move == "<" ? History.Back() : History.Forward();
        if (!folder.empty())
            Show(folder);
        History.MoveAttempted();
    }
    void Show(const AnsiString &Folder)
    {
        // A deleted folder is neither shown nor reported to FolderShown, so the history keeps the
        // position Back or Forward gave it.
        if (Gone.count(Folder))
            return;
        Shown = Folder;
        History.FolderShown(Folder, false);
    }
};

// Entries are single letters, so joining them without separators gives a menu string such as "AB"
// to compare.
AnsiString Join(const std::vector<AnsiString> &Entries)
{
    AnsiString text;
    for (const AnsiString &e : Entries)
        text += e;
    return text;
}

TEST(NavigationHistoryTest, SequencesOfMoves)
{
    struct Case
    {
        const char *What;
        std::vector<AnsiString> Moves;
        const char *Shown;
        const char *BackMenu;
        // The back menu lists older entries, oldest first, without the shown folder. In the
        // failed-back case, Back moves to B even though B cannot be shown, and the visit to D then
        // drops C and follows B, giving "AB". Fourteen visits leave "cdefghijklm" plus n, so
        // twelve entries are kept.
        const char *ForwardMenu;
    } const cases[] = {
        {"visits", {"+A", "+B", "+C"}, "C", "AB", ""},
        {"back and forward move without recording",
         {"+A", "+B", "+C", "<", "<", ">"},
         "B",
         "A",
         "C"},
        {"back then a new visit cuts the forward part",
         {"+A", "+B", "+C", "<", "<", "+D"},
         "D",
         "A",
         ""},
        {"a history-menu choice is a new visit", {"+A", "+B", "+C", "<", "+A"}, "A", "AB", ""},
        {"back at the oldest entry does nothing", {"+A", "<", "<"}, "A", "", ""},
        {"forward at the newest entry does nothing", {"+A", "+B", ">"}, "B", "A", ""},
        {"a failed back still moves, and the next visit is recorded",
         {"+A", "+B", "+C", "-B", "<", "+D"},
         "D",
         "AB",
         ""},
        {"at capacity the oldest entries go",
         {"+a", "+b", "+c", "+d", "+e", "+f", "+g", "+h", "+i", "+j", "+k", "+l", "+m", "+n"},
         "n",
         "cdefghijklm",
         ""},
        {"back from a full history",
         {"+a", "+b", "+c", "+d", "+e", "+f", "+g", "+h", "+i", "+j", "+k", "+l", "+m", "<", "<"},
         "k",
         "bcdefghij",
         "lm"},
    };
    for (const Case &c : cases)
    {
        MoveScript run;
        for (const AnsiString &move : c.Moves)
            run.Step(move);
        EXPECT_EQ(c.Shown, run.Shown) << c.What;
        EXPECT_EQ(c.BackMenu, Join(run.History.BackEntries())) << c.What;
        EXPECT_EQ(c.ForwardMenu, Join(run.History.ForwardEntries())) << c.What;
        EXPECT_EQ(*c.BackMenu != 0, run.History.CanBack()) << c.What;
        EXPECT_EQ(*c.ForwardMenu != 0, run.History.CanForward()) << c.What;
        EXPECT_FALSE(run.History.Navigating()) << c.What;
    }
}

TEST(NavigationHistoryTest, FoldersInsideAnArchiveAreNotRecorded)
{
    TNavigationHistory history;
    history.FolderShown("C:\\a", false);
    // The true flag marks a folder inside an archive, which is not recorded, so after C:\b the
    // back menu holds only C:\a.
    history.FolderShown("C:\\a\\x.zip\\inner", true);
    history.FolderShown("C:\\b", false);
    EXPECT_EQ("C:\\a", Join(history.BackEntries()));
}

TEST(NavigationHistoryTest, EveryChangeIsReported)
{
    TNavigationHistory history;
    int changes = 0;
    history.OnChange = [&] { ++changes; };
    history.FolderShown("A", false);
    history.FolderShown("B", false);
    EXPECT_EQ("A", history.Back());
    EXPECT_TRUE(history.Navigating());
    history.MoveAttempted();
    // The two visits and the Back with an entry to go to raise three changes in all. Navigating
    // stays true from that Back until MoveAttempted.
    EXPECT_EQ(3, changes);
    // Nowhere to go: no change, no flag.
    EXPECT_EQ("", history.Back());
    EXPECT_FALSE(history.Navigating());
    EXPECT_EQ(3, changes);
}

TEST(WorkFoldersTest, SlotsAreFilledOnlyWhenEmpty)
{
    TWorkFolders folders;
    // Assign fills a slot only when the index is in range and the slot is empty. It refuses an
    // empty folder and the indexes 3 and -1, and Get on an out-of-range slot gives "".
    EXPECT_TRUE(folders.Assign(0, "C:\\A"));
    EXPECT_FALSE(folders.Assign(0, "C:\\B"));
    EXPECT_EQ("C:\\A", folders.Get(0));
    EXPECT_FALSE(folders.Assign(1, ""));
    EXPECT_FALSE(folders.Assign(3, "C:\\B"));
    EXPECT_FALSE(folders.Assign(-1, "C:\\B"));
    EXPECT_EQ("", folders.Get(3));
    folders.Clear(0);
    EXPECT_FALSE(folders.IsSet(0));
    EXPECT_TRUE(folders.Assign(0, "C:\\B"));
}

TEST(WorkFoldersTest, ButtonColours)
{
    // An empty slot gives clWindowText. A slot holding the shown folder, compared without case,
    // gives 0xFF00FF, and any other folder gives 0xFFFF00. IsWorkFolderColor recognises those two
    // values and not clWindowText.
    EXPECT_EQ(clWindowText, WorkFolderColor("", "C:\\A"));
    EXPECT_EQ(TColor(0xFF00FF), WorkFolderColor("c:\\a", "C:\\A"));
    EXPECT_EQ(TColor(0xFFFF00), WorkFolderColor("C:\\B", "C:\\A"));
    EXPECT_TRUE(IsWorkFolderColor(0xFF00FF));
    EXPECT_TRUE(IsWorkFolderColor(0xFFFF00));
    EXPECT_FALSE(IsWorkFolderColor(clWindowText));
}

} // namespace
