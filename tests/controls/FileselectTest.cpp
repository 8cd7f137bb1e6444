// The file list's key, type-ahead and selection rules on the model and plain numbers.
#include "controls/Fileselect.h"

#include "controls/Files.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// --- Cursor keys ---------------------------------------------------------------------------------

// A list of 100 entries (10 folders, 86 files, 4 drive items), 5 rows x 4 columns = 20 per
// page, the second page shown (20 .. 39).
TPageState Page(int Focused, bool IconView = false)
{
    TPageState s;
    s.Focused = Focused;
    // Top and PageEnd place the shown page at 20..39. With Folders 10 and Drives 4 out of Count
    // 100, entries 0..9 are folders, 10..95 are files and 96..99 are drive items, which is where
    // the Ctrl cases below land.
    s.Top = 20;
    s.PageEnd = 39;
    s.Rows = 5;
    // In the list view, Left and Right step a whole column of Rows (5) entries. In the icon view,
    // Up and Down step a row of Column (4) entries; for example, list left from 27 gives 22 and
    // icon up from 27 gives 23.
    s.Column = 4;
    s.Count = 100;
    s.Folders = 10;
    s.Drives = 4;
    s.IconView = IconView;
    return s;
}

// A Target of -1 means the key leaves the focus where it is. Ctrl and IconView are passed through
// to the page built by Page.
struct ArrowCase
{
    const char *What;
    WORD Key;
    bool Ctrl;
    bool IconView;
    int Focused;
    int Target;
};

TEST(ArrowKeyTargetTest, MovesAsTheViewFillsItsPage)
{
    // Columns of the shown page are 20..24, 25..29, 30..34 and 35..39. From the first or last
    // column, Left and Right step one entry instead of a column. Page keys first go to the page's
    // edge, then a whole page further, so 20 gives 0 and 39 gives 59. Icon down from 97 would
    // reach 101, so it stops at 99.
    const ArrowCase cases[] = {
        {"list left: a column back", VK_LEFT, false, false, 27, 22},
        {"list left from the first column", VK_LEFT, false, false, 22, 21},
        {"list right: a column on", VK_RIGHT, false, false, 27, 32},
        {"list right from the last column", VK_RIGHT, false, false, 36, 37},
        {"list up", VK_UP, false, false, 27, 26},
        {"list down", VK_DOWN, false, false, 27, 28},
        {"icon left", VK_LEFT, false, true, 27, 26},
        {"icon right", VK_RIGHT, false, true, 27, 28},
        {"icon up: a row back", VK_UP, false, true, 27, 23},
        {"icon down: a row on", VK_DOWN, false, true, 27, 31},
        {"icon down past the end: the last entry", VK_DOWN, false, true, 97, 99},
        {"page up to the page's top", VK_PRIOR, false, false, 27, 20},
        {"page up from the top: a page back", VK_PRIOR, false, false, 20, 0},
        {"page down to the page's end", VK_NEXT, false, false, 27, 39},
        {"page down from the end: a page on", VK_NEXT, false, false, 39, 59},
        {"home", VK_HOME, false, false, 27, 0},
        {"end", VK_END, false, true, 27, 99},
        {"]: the last entry", VK_OEM_6, false, false, 27, 99},
        {"[: the first drive item", VK_OEM_4, false, false, 27, 96},
        {"space moves nothing", VK_SPACE, false, false, 27, -1},
        {"ctrl page up: the first entry", VK_PRIOR, true, false, 27, 0},
        {"ctrl page down: the last folder", VK_NEXT, true, false, 27, 9},
        {"ctrl home: the first file", VK_HOME, true, false, 27, 10},
        {"ctrl end: the first drive item", VK_END, true, false, 27, 96},
        {"ctrl up moves nothing", VK_UP, true, false, 27, -1},
        {"ctrl down moves nothing", VK_DOWN, true, false, 27, -1},
    };
    // Each case's What is streamed into the failure message so the failing row can be told apart.
    for (const ArrowCase &c : cases)
        EXPECT_EQ(c.Target, ArrowKeyTarget(c.Key, c.Ctrl, Page(c.Focused, c.IconView))) << c.What;
}

TEST(ArrowKeyTargetTest, PageDownOnTheLastPageStopsAtTheLastEntry)
{
    // On the last page (80..99), page down from 99 cannot go a page further and stays on the last
    // entry, 99.
    TPageState s = Page(99);
    s.Top = 80;
    s.PageEnd = 99;
    EXPECT_EQ(99, ArrowKeyTarget(VK_NEXT, false, s));
}

TEST(ArrowKeyTargetTest, CtrlKeysNeedTheirKindOfEntry)
{
    // Only folders and drive items: Ctrl+Home and Ctrl+End do nothing.
    TPageState s = Page(3);
    // Count 14 with 10 folders and 4 drive items leaves no files. The page is reset to 0..13 so it
    // stays inside the list.
    s.Count = 14;
    s.PageEnd = 13;
    s.Top = 0;
    EXPECT_EQ(-1, ArrowKeyTarget(VK_HOME, true, s));
    EXPECT_EQ(-1, ArrowKeyTarget(VK_END, true, s));
    // No folders: Ctrl+PgUp and Ctrl+PgDn do nothing.
    s.Folders = 0;
    EXPECT_EQ(-1, ArrowKeyTarget(VK_PRIOR, true, s));
    EXPECT_EQ(-1, ArrowKeyTarget(VK_NEXT, true, s));
}

// --- Type-ahead ---------------------------------------------------------------------------------

TEST(TypeAheadTest, SearchCharacters)
{
    // Letters, digits and the punctuation a file name may hold all count as search characters.
    for (const char c : AnsiString("aZ09-_.~!$%&'()+,;=@[]^`{}#"))
        EXPECT_TRUE(IsSearchChar(c)) << c;
    // Path separators, wildcards, quotes, angle brackets, the pipe, space and control characters
    // are rejected. They are printed as numbers because several cannot be shown.
    for (const char c : AnsiString("\\/:*?\"<>| \t\r\x1b\x7f"))
        EXPECT_FALSE(IsSearchChar(c)) << int(c);
    // Accented letters of the single-byte code page are typed as they are.
    EXPECT_TRUE(IsSearchChar('\xE9')); // é
    EXPECT_TRUE(IsSearchChar('\xC9')); // É
}

// Before is the text handed in and After is the same variable once the step has edited it.
// NewChars is what the step reports as new to search for, which may be empty even when the text
// grew.
struct CharCase
{
    const char *What;
    const char *Before;
    char Typed;
    bool CapsLock;
    TTypeAheadAction Action;
    const char *After;
    const char *NewChars;
};

TEST(TypeAheadTest, EachCharacterEditsClearsOrIsIgnored)
{
    // A dot and a backspace change the text but report nothing new. With an empty text, both clear
    // instead. taClear always leaves the text empty, and taIgnore leaves it as it was.
    const CharCase cases[] = {
        {"a letter is appended", "re", 'a', false, taSearch, "rea", "a"},
        {"a capital without caps lock is ignored", "re", 'A', false, taIgnore, "re", ""},
        {"an accented capital too", "re", '\xC9', false, taIgnore, "re", ""},
        {"with caps lock capitals search", "re", 'A', true, taSearch, "reA", "A"},
        {"backspace drops the last character", "rea", '\b', false, taSearch, "re", ""},
        {"a dot is appended but searched as nothing new", "re", '.', false, taSearch, "re.", ""},
        {"a dot with an empty text clears", "", '.', false, taClear, "", ""},
        {"backspace with an empty text clears", "", '\b', false, taClear, "", ""},
        {"escape clears", "re", '\x1b', false, taClear, "", ""},
        {"space clears", "re", ' ', false, taClear, "", ""},
        {"tab clears", "re", '\t', false, taClear, "", ""},
        {"an invalid character clears", "re", '*', false, taClear, "", ""},
        {"enter is ignored", "re", '\r', false, taIgnore, "re", ""},
        {"an accented small letter is appended", "caf", '\xE9', false, taSearch, "caf\xE9", "\xE9"},
    };
    for (const CharCase &c : cases)
    {
        // TypeAheadChar takes the text by reference and edits it in place, so the copy is checked
        // after the call.
        AnsiString text = c.Before;
        const TTypeAheadStep step = TypeAheadChar(text, c.Typed, c.CapsLock);
        EXPECT_EQ(c.Action, step.Action) << c.What;
        EXPECT_EQ(c.After, text) << c.What;
        EXPECT_EQ(c.NewChars, step.NewChars) << c.What;
    }
}

TEST(TypeAheadTest, NamesMatchWithoutRegardToCaseAccentsIncluded)
{
    // Matching is a case-blind prefix test that covers the code page's accented letters too. An
    // accented letter never matches its plain form, a name shorter than the text fails, and an
    // empty text matches any name.
    EXPECT_TRUE(NameStartsWith("Readme.TXT", "readme.t"));
    EXPECT_TRUE(NameStartsWith("\xC9t\xE9.doc", "\xE9T\xC9")); // Été.doc / éTÉ
    EXPECT_TRUE(NameStartsWith("\x8Aum.txt", "\x9A"));         // Šum / š
    EXPECT_FALSE(NameStartsWith("re", "rea"));
    EXPECT_FALSE(NameStartsWith("e.txt", "\xE9"));
    EXPECT_TRUE(NameStartsWith("anything", ""));
}

class FindEntryTest : public ::testing::Test
{
  protected:
    // Entry 0 is the parent, so the cases can check that it is never found by name.
    void SetUp() override
    {
        // 0 "..", 1 "Docs", 2 "readme.txt", 3 "Report.doc", 4 "setup.exe", 5 "rx.bin"
        Files.Add("..", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        Files.Add("Docs", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        for (const char *name : {"readme.txt", "Report.doc", "setup.exe", "rx.bin"})
            Files.AddFile(name, 1, 0, FILETIME{});
    }
    TFiles Files;
};

// Worked cases: from focus 2 with FromFocused, "re" finds readme at 2 itself. Without FromFocused,
// it starts after 2 and finds Report at 3, ignoring case. From 3 without FromFocused, 4 and 5 fail
// and the search wraps to 2. An empty text gives 0. The parent is never matched. A focus of -1 or
// 9, outside the list, still searches the whole list.
TEST_F(FindEntryTest, SearchesFromTheFocusThenWrapsToTheTop)
{
    struct Case
    {
        int Focused;
        const char *Text;
        bool FromFocused;
        int Found;
    } const cases[] = {
        {0, "re", true, 2},  {2, "re", true, 2},  {2, "re", false, 3},  {4, "re", true, 2},
        {3, "re", false, 2}, {0, "", false, 0},   {0, "zz", true, -1},  {0, "..", false, -1},
        {5, "r", true, 2},   {5, "rx", false, 5}, {1, "DOCS", true, 1}, {-1, "set", true, 4},
        {9, "rx", true, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Found, FindEntry(Files, c.Focused, c.Text, c.FromFocused))
            << c.Focused << " " << c.Text << " " << c.FromFocused;
}

// TypeAheadSearch also rewrites the text. When the whole text fails, it retries with NewChars
// alone from the entry after the focus, so "rs" at 2 ends as "s" on setup.exe at 4. When both
// fail, the text is kept and -1 returned. An empty NewChars with no match, or an empty text,
// empties it and goes to the top (0).
TEST_F(FindEntryTest, TypeAheadStepsRestartKeepOrFallBackToTheTop)
{
    struct Case
    {
        const char *What;
        int Focused;
        const char *Text; // already edited
        const char *NewChars;
        int Found;
        const char *After;
    } const cases[] = {
        {"a match from the focus", 0, "rep", "p", 3, "rep"},
        {"no match: the last character alone, from the next entry", 2, "rs", "s", 4, "s"},
        {"no match at all: kept for Backspace", 2, "rq", "q", -1, "rq"},
        {"one character that matches nothing: kept", 2, "q", "q", -1, "q"},
        {"after a dot nothing matches: empty, the top", 2, "readme.x", "", 0, ""},
        {"backspace to empty: the top", 3, "", "", 0, ""},
    };
    for (const Case &c : cases)
    {
        AnsiString text = c.Text;
        EXPECT_EQ(c.Found, TypeAheadSearch(Files, c.Focused, text, c.NewChars)) << c.What;
        EXPECT_EQ(c.After, text) << c.What;
    }
}

// --- Selection -----------------------------------------------------------------------------------

class SelectionTest : public ::testing::Test
{
  protected:
    // Two 3 GiB files sum to 6 GiB, beyond 32 bits, so the totals must be kept in 64 bits. The
    // drive item and the parent are there to be refused.
    void SetUp() override
    {
        // 0 "..", 1 "sub", 2 big1 (3 GiB), 3 big2 (3 GiB), 4 small (5 bytes), 5 drive C.
        Files.Add("..", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        Files.Add("sub", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        Files.AddFile("big1.iso", 3 * Gib, 0, FILETIME{});
        Files.AddFile("big2.iso", 3 * Gib, 0, FILETIME{});
        Files.AddFile("small.txt", 5, 0, FILETIME{});
        Files.AddDrive("C", "");
    }
    TFile &At(int I) { return *Files.Get(I); }
    // 2 to the 30th power bytes, one GiB.
    static constexpr uint64_t Gib = 1ull << 30;
    TFiles Files;
};

// Select and Deselect return true only when the mark changes, and only then touch the totals.
// Marking the folder "sub" adds to Count but nothing to Size, giving 3 entries and 6 GiB.
// Unmarking big1 leaves 2 entries and 3 GiB. CountSelection recomputes the total from the marks
// themselves and must agree with the running totals.
TEST_F(SelectionTest, MarksCountAndSumPast4GiB)
{
    TSelectionTotals totals;
    EXPECT_TRUE(SelectEntry(At(2), totals));
    EXPECT_TRUE(SelectEntry(At(3), totals));
    EXPECT_FALSE(SelectEntry(At(3), totals)); // marked already: counted once
    EXPECT_TRUE(SelectEntry(At(1), totals));
    EXPECT_EQ(3, totals.Count);
    EXPECT_EQ(6 * Gib, totals.Size);

    EXPECT_TRUE(DeselectEntry(At(2), totals));
    EXPECT_FALSE(DeselectEntry(At(2), totals));
    EXPECT_FALSE(DeselectEntry(At(4), totals));
    EXPECT_EQ(2, totals.Count);
    EXPECT_EQ(3 * Gib, totals.Size);
    EXPECT_EQ(totals.Size, CountSelection(Files).Size);
}

// Select-all including folders still skips the parent and drive items.
TEST_F(SelectionTest, ParentAndDriveItemsAreNeverMarked)
{
    TSelectionTotals totals;
    EXPECT_FALSE(SelectEntry(At(0), totals));
    EXPECT_FALSE(SelectEntry(At(5), totals));
    EXPECT_EQ(0, totals.Count);
    SelectAllEntries(Files, true);
    EXPECT_FALSE(At(0).Selected());
    EXPECT_FALSE(At(5).Selected());
}

// Select-all without folders counts the marked files, including small.txt marked beforehand: 3
// files, 6 GiB + 5. With folders, "sub" joins for 4. Deselect-all without folders keeps "sub"
// marked, so the totals report what is left: 1 entry with size 0.
TEST_F(SelectionTest, SelectAllAndDeselectAllWithAndWithoutFolders)
{
    At(4).SetSelected(true); // one marked already: not counted twice
    TSelectionTotals totals = SelectAllEntries(Files, false);
    EXPECT_FALSE(At(1).Selected());
    EXPECT_EQ(3, totals.Count);
    EXPECT_EQ(6 * Gib + 5, totals.Size);

    totals = SelectAllEntries(Files, true);
    EXPECT_TRUE(At(1).Selected());
    EXPECT_EQ(4, totals.Count);

    totals = DeselectAllEntries(Files, false);
    EXPECT_TRUE(At(1).Selected());
    EXPECT_EQ(1, totals.Count);
    EXPECT_EQ(0u, totals.Size);
    totals = DeselectAllEntries(Files, true);
    EXPECT_EQ(0, totals.Count);
    EXPECT_FALSE(At(1).Selected());
}

// The range is always ordered From..To, whichever way the click went. A focus past the end is
// pulled back to Count - 1 (30 becomes 9), no focus (-1) starts at 0, and a target past the end or
// equal to the focus gives nothing.
TEST(ShiftClickRangeTest, FromTheFocusToTheTargetInsideTheList)
{
    struct Case
    {
        int Focused, Target, Count, From, To;
    } const cases[] = {
        {2, 6, 10, 2, 6},  // down
        {6, 2, 10, 2, 6},  // up: the same entries
        {4, 4, 10, 0, -1}, // on the focus itself: nothing
        {30, 3, 10, 3, 9}, // a focus left beyond a list that shrank: from the last entry
        {-1, 3, 10, 0, 3}, // no focus: from the top
        {2, 12, 10, 0, -1} // a target gone with a refresh: nothing
    };
    for (const Case &c : cases)
    {
        const TIndexRange r = ShiftClickRange(c.Focused, c.Target, c.Count);
        // Expected bounds with From > To stand for an empty range, whose own bounds are not
        // checked.
        if (c.From > c.To)
        {
            EXPECT_TRUE(r.Empty()) << c.Focused << " " << c.Target;
            continue;
        }
        EXPECT_EQ(c.From, r.From) << c.Focused << " " << c.Target;
        EXPECT_EQ(c.To, r.To) << c.Focused << " " << c.Target;
    }
}

// Anchor is where the sweep began, Last the previous pointer row and Now the current one. Only the
// rows crossed since Last change, and the anchor is in neither range. For example, going from 8
// (below 5) to 3 (above it) unmarks 6..8 and marks 3..4.
TEST(SweepChangeTest, EachStepMarksOrUnmarksWhatThePointerCrossed)
{
    struct Case
    {
        int Anchor, Last, Now;
        int DeselectFrom, DeselectTo, SelectFrom, SelectTo;
    } const cases[] = {
        {5, 5, 8, 0, -1, 6, 8}, // down from the anchor
        {5, 8, 6, 7, 8, 0, -1}, // back up, still below it
        {5, 8, 3, 6, 8, 3, 4},  // across the anchor upwards
        {5, 5, 2, 0, -1, 2, 4}, // up from the anchor
        {5, 2, 4, 2, 3, 0, -1}, // back down, still above it
        {5, 2, 7, 2, 4, 6, 7},  // across the anchor downwards
        {5, 8, 5, 6, 8, 0, -1}, // back onto the anchor from below
        {5, 2, 5, 2, 4, 0, -1}, // back onto the anchor from above
    };
    for (const Case &c : cases)
    {
        const TSweepChange change = SweepChange(c.Anchor, c.Last, c.Now);
        const auto same = [](const TIndexRange &R, int From, int To) {
            // An empty range is compared through Empty, because its bounds are left unspecified.
            return From > To ? R.Empty() : R.From == From && R.To == To;
        };
        EXPECT_TRUE(same(change.Deselect, c.DeselectFrom, c.DeselectTo))
            << c.Anchor << " " << c.Last << " " << c.Now;
        EXPECT_TRUE(same(change.Select, c.SelectFrom, c.SelectTo))
            << c.Anchor << " " << c.Last << " " << c.Now;
    }
}

// Anchor 4: moving to 5..9 marks 5..9 step by step. Going back to 8 unmarks 9, and going to 7
// unmarks 8, leaving 5, 6 and 7 marked while the anchor itself stays unmarked.
TEST(SweepChangeTest, DownFiveAndBackTwoLeavesThreeMarked)
{
    std::vector<bool> marked(20, false);
    const int anchor = 4;
    int last = anchor;
    const auto moveTo = [&](int Now) {
        const TSweepChange change = SweepChange(anchor, last, Now);
        // These loops apply each change as the control would; an empty range must run zero times
        // here.
        for (int i = change.Deselect.From; i <= change.Deselect.To; ++i)
            marked[i] = false;
        for (int i = change.Select.From; i <= change.Select.To; ++i)
            marked[i] = true;
        last = Now;
    };
    for (int now = anchor + 1; now <= anchor + 5; ++now)
        moveTo(now);
    moveTo(anchor + 4);
    moveTo(anchor + 3);
    // Slots 0..8 cover the anchor, the three marked rows and the unmarked ones on both sides.
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, true, true, true, false}),
              std::vector<bool>(marked.begin(), marked.begin() + 9));
}

} // namespace
