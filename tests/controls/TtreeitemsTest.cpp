// The folder tree model: the tree file's lines read and written, paths, look-up, sorted
// insertion, deletion, copies, expanding, the walks and the change notifications.
#include "controls/Ttreeitems.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Lines = std::vector<AnsiString>;

// Replaces List's contents with Text, one entry per line.
void Fill(TStringList &List, const Lines &Text)
{
    List.Clear();
    for (const AnsiString &line : Text)
        List.Add(line);
}

// Runs SaveToList and copies its lines into a vector, so a tree's output compares directly with
// expected Lines.
Lines Saved(const TTreeItems &Tree)
{
    TStringList list;
    Tree.SaveToList(&list);
    Lines result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

// Names of Parent's direct children, first to last along NextSibling.
Lines ChildNames(const TTreeItem *Parent)
{
    Lines names;
    for (const TTreeItem *child = Parent->FirstChild; child; child = child->NextSibling)
        names.push_back(child->Name());
    return names;
}

// Gets the exact message that StrToInt's EConvertError gives for Text, so the expected message box
// follows the library's wording. Returns "no error" when Text converts.
AnsiString ConversionMessage(const AnsiString &Text)
{
    try
    {
        StrToInt(Text);
    }
    catch (const EConvertError &E)
    {
        return E.Message();
    }
    return "no error";
}

// A view that records each SetFocused call and each removal the model announces. It supplies the
// focus the model asks for through Focused.
class FakeView : public TTreeItemsView
{
  public:
    TTreeItem *Focused() const override { return FFocused; }
    void SetFocused(TTreeItem *Item) override
    {
        // Null is recorded too, as it is when Clear runs.
        Calls.push_back(Item);
        FFocused = Item;
    }
    void ItemsRemoving(TTreeItem *Item) override
    {
        // The focus has moved off before the view hears of the removal.
        Removals.push_back(Item);
        // True when the focus still lay on Item or below it at the moment of the announcement; the
        // tests expect false.
        FocusInsideRemoved = FFocused && (FFocused == Item || FFocused->IsChildOf(Item));
    }
    TTreeItem *FFocused = nullptr;
    // Every item passed to SetFocused, in call order.
    std::vector<TTreeItem *> Calls;
    // Every item whose removal was announced, in order.
    std::vector<TTreeItem *> Removals;
    bool FocusInsideRemoved = false;
};

class TreeItemsTest : public ::testing::Test
{
  protected:
    // The same set-up as the tree-file fixture. The drive-type query is saved for TearDown to
    // restore, and message boxes are answered IDOK and recorded.
    void SetUp() override
    {
        SavedDriveType = TreeFileDriveType;
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            Boxes.push_back(Text);
            return IDOK;
        };
    }
    void TearDown() override
    {
        Application->MessageBoxFunc = nullptr;
        TreeFileDriveType = SavedDriveType;
    }

    // Loads Text into Tree; false when the load failed.
    bool Load(const Lines &Text)
    {
        TStringList list;
        Fill(list, Text);
        return Tree.Load(&list);
    }
    // Looks Path up and marks the test failed when it is missing. It still returns null, so
    // callers that go on using the item must check it.
    TTreeItem *Find(const AnsiString &Path)
    {
        TTreeItem *item = Tree.FindPath(Path);
        EXPECT_NE(nullptr, item) << Path;
        return item;
    }

    // C:\ with A{X{Deep}, Y}, ab, abc{Inner}, abc2, B{X{Keep}} and Windows{System}.
    const Lines Sample{"1 0C:", "1 1A",    "1 2X",       "0 3Deep",  "1 2Y",
                       "1 1ab", "1 1abc",  "1 2Inner",   "1 1abc2",  "1 1B",
                       "0 2X",  "1 3Keep", "1 1Windows", "1 2System"};

    // The tree that the fixture's Load fills; each Load replaces what it held.
    TTreeItems Tree;
    // Texts of the message boxes shown since SetUp.
    Lines Boxes;
    TDriveTypeQuery SavedDriveType;
};

// ---- Reading and writing the lines ---------------------------------------------------------

struct RoundTripCase
{
    // Label for SCOPED_TRACE.
    const char *What;
    Lines In;
    Lines Out;
};

// 300 characters, more than the 252 the last round-trip case speaks of.
const AnsiString LongName(300, 'n');

// The format uses fixed columns: character 0 is the flag, characters 1 and 2 the level, and the
// name runs from 3 on. So "110J" is flag 1, level 10, name J, and "1 112abc" is level 1 with name
// 12abc. A level jump attaches one level below the line before: "1 3X" after A at level 1 becomes
// A's child at level 2. The line "1 1" has three characters and is skipped.
const RoundTripCase RoundTrips[] = {
    {"root only", {"1 0C:"}, {"1 0C:"}},
    {"flags and levels kept",
     {"1 0C:", "0 1Windows", "1 2System", "0 3Fonts", "1 1Zeta"},
     {"1 0C:", "0 1Windows", "1 2System", "0 3Fonts", "1 1Zeta"}},
    {"children sorted ignoring case, not in file order",
     {"1 0C:", "1 1B", "1 1a"},
     {"1 0C:", "1 1a", "1 1B"}},
    {"prefix names sorted shortest first",
     {"1 0C:", "1 1abc2", "1 1abc", "1 1ab"},
     {"1 0C:", "1 1ab", "1 1abc", "1 1abc2"}},
    {"a jump of levels attaches one level down",
     {"1 0C:", "1 1A", "1 3X"},
     {"1 0C:", "1 1A", "1 2X"}},
    {"a line between two jumped levels goes below the nearer one",
     {"1 0C:", "1 1A", "1 3X", "1 2Y", "1 3Z"},
     {"1 0C:", "1 1A", "1 2X", "1 2Y", "1 3Z"}},
    {"lines after a jump keep their places",
     {"1 0C:", "1 1A", "1 3X", "1 3Y", "1 1B", "1 2Z"},
     {"1 0C:", "1 1A", "1 2X", "1 2Y", "1 1B", "1 2Z"}},
    {"climbing several levels at once",
     {"1 0C:", "1 1A", "1 2B", "1 3C", "1 4D", "1 1E"},
     {"1 0C:", "1 1A", "1 2B", "1 3C", "1 4D", "1 1E"}},
    {"lines of three characters or fewer are skipped",
     {"", "1 0C:", "1 1", "xx", "1 1A"},
     {"1 0C:", "1 1A"}},
    {"a second root line drops itself and the rest",
     {"1 0C:", "1 1A", "1 0D:", "1 1B"},
     {"1 0C:", "1 1A"}},
    {"any non-zero digit means expanded", {"1 0C:", "7 1A"}, {"1 0C:", "1 1A"}},
    {"a name beginning with digits", {"1 0C:", "1 112abc"}, {"1 0C:", "1 112abc"}},
    {"a name beginning with a blank", {"1 0C:", "1 1 x"}, {"1 0C:", "1 1 x"}},
    {"level written in two columns",
     {"1 0C:", "1 1A", "1 2B", "1 3C", "1 4D", "1 5E", "1 6F", "1 7G", "1 8H", "1 9I", "110J",
      "111K"},
     {"1 0C:", "1 1A", "1 2B", "1 3C", "1 4D", "1 5E", "1 6F", "1 7G", "1 8H", "1 9I", "110J",
      "111K"}},
    {"a scanned folder's root keeps its level",
     {"1 3Sub", "0 4X", "1 5Y"},
     {"1 3Sub", "0 4X", "1 5Y"}},
    {"names longer than 252 characters are kept whole",
     {"1 0C:", "1 1" + LongName},
     {"1 0C:", "1 1" + LongName}},
};

TEST_F(TreeItemsTest, LinesReadAndWrittenBack)
{
    for (const RoundTripCase &c : RoundTrips)
    {
        SCOPED_TRACE(c.What);
        // Each case replaces the tree loaded by the case before.
        ASSERT_TRUE(Load(c.In));
        EXPECT_EQ(c.Out, Saved(Tree));
        // Count equals the number of lines written, so no item was left out of the output.
        EXPECT_EQ(static_cast<int>(c.Out.size()), Tree.Count());
        // Index follows pre-order and Last is the last line's item.
        int index = 0;
        for (TTreeItem *item = Tree.Root(); item; item = Tree.GetNext(item))
            EXPECT_EQ(index++, item->Index);
        // Last has the highest index, and nothing follows it in the walk.
        EXPECT_EQ(Tree.Count() - 1, Tree.Last()->Index);
        EXPECT_EQ(nullptr, Tree.GetNext(Tree.Last()));
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TreeItemsTest, RootOnlyTreeIsItsOwnLast)
{
    ASSERT_TRUE(Load({"1 0C:"}));
    EXPECT_EQ(1, Tree.Count());
    // With no children, the root is also the last item in pre-order.
    EXPECT_EQ(Tree.Root(), Tree.Last());
    EXPECT_EQ("C:", Tree.Root()->Name());
    EXPECT_EQ(0, Tree.Root()->Level);
}

struct BadCase
{
    const char *What;
    Lines In;
    AnsiString Message;
};

TEST_F(TreeItemsTest, DamagedLinesEmptyTheModelAndSayWhy)
{
    // The level columns are converted together with their leading blank, hence " x". In "level
    // above the root's" the root is at level 2 and a later line at level 1. "1-1A" reads as level
    // -1.
    const BadCase cases[] = {
        {"same name twice under one parent", {"1 0C:", "1 1A", "1 1a"}, "Invalid Format"},
        {"duplicate after other siblings",
         {"1 0C:", "1 1A", "1 2X", "1 1B", "1 1a"},
         "Invalid Format"},
        {"flag column not a number", {"1 0C:", "x 1A"}, ConversionMessage("x")},
        {"level columns not a number", {"1 0C:", "1 xA"}, ConversionMessage(" x")},
        {"level above the root's", {"1 2Sub", "1 3A", "1 1B"}, "Invalid Format"},
        {"negative level", {"1 0C:", "1-1A"}, "Invalid Format"},
    };
    for (const BadCase &c : cases)
    {
        SCOPED_TRACE(c.What);
        // A full model is loaded first, to show that a failed load empties it.
        ASSERT_TRUE(Load(Sample));
        Boxes.clear();
        TStringList list;
        Fill(list, c.In);
        // LoadFromList returns null on failure, leaving no root and no items.
        EXPECT_EQ(nullptr, Tree.LoadFromList(&list));
        EXPECT_EQ(nullptr, Tree.Root());
        EXPECT_EQ(0, Tree.Count());
        // Exactly one box, carrying the reason.
        EXPECT_EQ(Lines{c.Message}, Boxes);
        // Load reports the same input as a failure.
        EXPECT_FALSE(Load(c.In));
    }
}

TEST_F(TreeItemsTest, EmptyListGivesEmptyModelWithoutMessage)
{
    ASSERT_TRUE(Load(Sample));
    // An empty list fails the load and clears the model. It is not treated as damage, so no box
    // appears.
    EXPECT_FALSE(Load({}));
    EXPECT_EQ(nullptr, Tree.Root());
    EXPECT_EQ(0, Tree.Count());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TreeItemsTest, ItemsTooDeepOrUnwritableAreLeftOutWithTheirSubtrees)
{
    ASSERT_TRUE(Load({"1 0C:"}));
    TTreeItem *item = Tree.Root();
    // A chain d1..d101, each the only child of the one before, reaching level 101.
    for (int level = 1; level <= 101; ++level)
        item = Tree.AddChild(item, "d" + IntToStr(level));
    ASSERT_EQ(101, item->Level);
    // A name holding a line break could not be written as a single line.
    Tree.AddChild(Tree.Root(), "line\r\nbreak");
    // An empty name, given a child below it.
    TTreeItem *odd = Tree.AddChild(Tree.Root(), "");
    Tree.AddChild(odd, "below");

    const Lines saved = Saved(Tree);
    // The root plus d1 to d99. d100 and d101 are too deep, and the line-break name is left out, as
    // is the empty name together with its child.
    ASSERT_EQ(100u, saved.size()); // levels 0..99
    // Flag 1, level 99 in two columns, name d99.
    EXPECT_EQ("199d99", saved.back());
    // What is written reads back as the same folders.
    TTreeItems again;
    TStringList list;
    Fill(list, saved);
    // The written lines load back without error and give the same lines again.
    ASSERT_NE(nullptr, again.LoadFromList(&list));
    EXPECT_EQ(saved, Saved(again));
}

// ---- Paths and look-up ---------------------------------------------------------------------

TEST_F(TreeItemsTest, PathsJoinTheNamesFromTheRoot)
{
    struct Case
    {
        Lines In;
        AnsiString Last; // GetPath of the last line's item
    };
    // Two names of 600 characters each, so the path runs past 1200 characters.
    const AnsiString deep = "C:\\" + AnsiString(600, 'a') + "\\" + AnsiString(600, 'b');
    // A root's own path ends in a backslash, and so does a UNC root's. The expected values also
    // record two other outcomes: a level-0 root named Sub gives an empty path, while a root at
    // level 3 named Sub starts its child's path, Sub\X.
    const Case cases[] = {
        {{"1 0C:"}, "C:\\"},
        {{"1 0C:", "1 1Windows"}, "C:\\Windows"},
        {{"1 0C:", "1 1Windows", "1 2System"}, "C:\\Windows\\System"},
        {{"1 0\\\\srv\\share"}, "\\\\srv\\share\\"},
        {{"1 0\\\\srv\\share", "1 1a"}, "\\\\srv\\share\\a"},
        {{"1 0/"}, "/\\"},
        {{"1 0Sub"}, ""},
        {{"1 3Sub", "1 4X"}, "Sub\\X"},
        {{"1 0C:", "1 1" + AnsiString(600, 'a'), "1 2" + AnsiString(600, 'b')}, deep},
    };
    for (const Case &c : cases)
    {
        // The last input line identifies the case.
        SCOPED_TRACE(c.In.back());
        ASSERT_TRUE(Load(c.In));
        // GetPath of the last item in pre-order.
        EXPECT_EQ(c.Last, Tree.Last()->GetPath());
    }
}

TEST_F(TreeItemsTest, FindPathComparesWholeNamesIgnoringCase)
{
    ASSERT_TRUE(Load(Sample));
    struct Case
    {
        const char *Path;
        const char *Found; // GetPath of the item found, or null
    };
    const Case cases[] = {
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"", "C:\\"},
        {"c:\\windows", "C:\\Windows"},
        {"C:\\WINDOWS\\system", "C:\\Windows\\System"},
        {"C:\\ab", "C:\\ab"},
        {"C:\\abc", "C:\\abc"},
        {"C:\\abc2", "C:\\abc2"},
        {"C:\\abc\\inner", "C:\\abc\\Inner"},
        {"C:\\B\\X", "C:\\B\\X"},
        {"C:\\Windows\\", nullptr},
        {"C:\\Window", nullptr},
        {"C:\\abc2\\Inner", nullptr},
        {"C:\\ab\\Inner", nullptr},
        {"C:\\abc\\Inner\\More", nullptr},
        {"C:\\Windows\\\\System", nullptr},
        {"D:\\Windows", nullptr},
        {"C:Windows", nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Path);
        TTreeItem *item = Tree.FindPath(c.Path);
        if (!c.Found)
            EXPECT_EQ(nullptr, item);
        else
            EXPECT_EQ(c.Found, item ? item->GetPath() : AnsiString("(none)"));
    }
    // A tree with nothing loaded finds nothing, the root included.
    TTreeItems empty;
    EXPECT_EQ(nullptr, empty.FindPath("C:\\"));
    EXPECT_EQ(nullptr, empty.FindPath("C:\\A"));
}

TEST_F(TreeItemsTest, FindPathReachesTheSecondOfTwoAlikeNames)
{
    // Renaming in a saved tree can leave two siblings of one name; the path below the second
    // must still be found.
    ASSERT_TRUE(Load({"1 0C:", "1 1A", "1 2X", "1 1B", "1 2Y"}));
    // B becomes a, so the root now holds A and a, which are equal ignoring case.
    Find("C:\\B")->SetName("a");
    // Y sits only under the second of them, so the look-up must not stop at A.
    ASSERT_NE(nullptr, Tree.FindPath("C:\\a\\Y"));
    EXPECT_EQ("Y", Tree.FindPath("C:\\a\\Y")->Name());
}

// ---- Insertion -----------------------------------------------------------------------------

TEST_F(TreeItemsTest, ChildrenAreInsertedAtTheirSortedPlace)
{
    ASSERT_TRUE(Load({"1 0C:"}));
    // Added out of order and in mixed case.
    for (const char *name : {"b", "C", "abc2", "a", "abc", "ab"})
        ASSERT_NE(nullptr, Tree.AddChild(Tree.Root(), name)) << name;
    // Sorted ignoring case, with a prefix before the longer names it begins: a, ab, abc, abc2, b,
    // C.
    EXPECT_EQ((Lines{"a", "ab", "abc", "abc2", "b", "C"}), ChildNames(Tree.Root()));
    // The root plus six children.
    EXPECT_EQ(7, Tree.Count());
    for (const TTreeItem *child = Tree.Root()->FirstChild; child; child = child->NextSibling)
    {
        EXPECT_EQ(1, child->Level);
        EXPECT_EQ(Tree.Root(), child->Parent);
        EXPECT_EQ(&Tree, child->Owner);
    }
    // Last follows pre-order, so it is the last child, C.
    EXPECT_EQ("C", Tree.Last()->Name());
}

// A folder far wider than a handful of children, with names whose case-insensitive order is
// not their byte order, in a shuffled order as a scan of the disk gives them.
Lines WideFolderNames(int Count)
{
    // The characters the random parts are drawn from; sizeof Pool - 1 leaves out the closing null.
    static const char Pool[] = "aAbBzZ-_ .'~0\xE9\xC9\xF6";
    // A fixed seed gives the same names and shuffle on every run, and the same first names on
    // every call.
    uint32_t state = 7;
    const auto next = [&state] {
        // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the lowest eight are dropped.
        return state >> 8;
    };
    Lines names;
    for (int i = 0; i < Count; ++i)
    {
        AnsiString name;
        // One to three random characters per name.
        for (int n = 1 + static_cast<int>(next() % 3); n > 0; --n)
            name += Pool[next() % (sizeof Pool - 1)];
        // The index is appended, so names whose random parts are equal still differ.
        names.push_back(name + IntToStr(i));
    }
    // A Fisher-Yates shuffle: each position, from the back, swaps with one at or before it. The
    // lines then come in no index order, as from a scan.
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[next() % i]);
    return names;
}

// The order the model promises: each name in turn goes before the first child it does not
// compare greater than (lstrcmpiA).
Lines InsertedOneByOne(const Lines &Names)
{
    Lines order;
    for (const AnsiString &name : Names)
    {
        auto at = order.begin();
        // Stops at the first name not greater, so a name goes before any name it equals ignoring
        // case.
        while (at != order.end() && lstrcmpiA(name.c_str(), at->c_str()) > 0)
            ++at;
        order.insert(at, name);
    }
    return order;
}

TEST_F(TreeItemsTest, WideFolderKeepsTheOrderOfInsertionOneByOne)
{
    const Lines names = WideFolderNames(600);
    // Wide is followed by its 600 children, all collapsed at level 2.
    Lines text{"1 0C:", "1 1Wide"};
    for (const AnsiString &name : names)
        text.push_back("0 2" + name);
    // A short folder after the wide one must still find its place.
    text.push_back("1 1Next");
    text.push_back("0 2Inner");
    ASSERT_TRUE(Load(text));
    TTreeItem *wide = Find("C:\\Wide");
    ASSERT_NE(nullptr, wide);
    // The expected order comes from the same one-by-one rule, not from a full sort.
    const Lines expected = InsertedOneByOne(names);
    EXPECT_EQ(expected, ChildNames(wide));
    // Root, Wide, Next and Inner, besides the 600 children.
    EXPECT_EQ(static_cast<int>(names.size()) + 4, Tree.Count());

    // Read back from its own lines (sorted now), the tree is the same.
    const Lines saved = Saved(Tree);
    // Loading the already sorted lines must give them back unchanged.
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(saved, Saved(Tree));

    // Every child is found by its path in any case, and the folder's name is still refused.
    wide = Find("C:\\Wide");
    for (const AnsiString &name : names)
    {
        // Each child is still found through an upper-cased path and name.
        TTreeItem *item = Tree.FindPath("C:\\WIDE\\" + UpperCase(name));
        ASSERT_NE(nullptr, item) << name;
        EXPECT_EQ(name, item->Name());
    }
    // A name with one more character is a different folder.
    EXPECT_EQ(nullptr, Tree.FindPath("C:\\Wide\\" + names[0] + "x"));
    // A child name differing only in case is refused.
    EXPECT_EQ(nullptr, Tree.AddChild(wide, UpperCase(names[5])));

    // Further children, deletes and a copy into the wide folder land where one-by-one
    // insertion puts them.
    Lines model = expected;
    // The same seed regenerates exactly the first 40 names made above. The "+" added below keeps
    // them from equalling existing children, which AddChild would refuse.
    Lines more = WideFolderNames(40);
    for (AnsiString &name : more)
    {
        name += "+";
        // Each one is accepted.
        ASSERT_NE(nullptr, Tree.AddChild(wide, name)) << name;
        auto at = model.begin();
        while (at != model.end() && lstrcmpiA(name.c_str(), at->c_str()) > 0)
            ++at;
        model.insert(at, name);
    }
    // Every third child is deleted, names[0] included.
    for (size_t i = 0; i < names.size(); i += 3)
    {
        Tree.Delete(Tree.FindPath("C:\\Wide\\" + names[i]));
        model.erase(std::find(model.begin(), model.end(), names[i]));
    }
    // Next, with Inner below it, is copied into Wide.
    ASSERT_NE(nullptr, Tree.CopyItem(wide, Find("C:\\Next")));
    // In the model, Next goes before the first name not less than it.
    model.insert(
        std::find_if(model.begin(), model.end(),
                     [](const AnsiString &Name) { return lstrcmpiA("Next", Name.c_str()) <= 0; }),
        "Next");
    EXPECT_EQ(model, ChildNames(wide));
    // The copy brings Inner with it.
    EXPECT_NE(nullptr, Tree.FindPath("C:\\Wide\\Next\\Inner"));
    EXPECT_EQ(nullptr, Tree.FindPath("C:\\Wide\\" + names[0]));

    // A renamed child keeps its place and is found by its new name, its old name is free.
    TTreeItem *renamed = Find("C:\\Wide\\" + names[1]);
    TTreeItem *after = renamed->NextSibling;
    // The new name would sort elsewhere, yet the child keeps its neighbours.
    renamed->SetName("0 renamed");
    EXPECT_EQ(after, renamed->NextSibling);
    // Found by its new name in upper case.
    EXPECT_EQ(renamed, Tree.FindPath("C:\\Wide\\0 RENAMED"));
    EXPECT_EQ(nullptr, Tree.FindPath("C:\\Wide\\" + names[1]));
    // The old name is free again for a new child.
    EXPECT_NE(nullptr, Tree.AddChild(wide, names[1]));
}

TEST_F(TreeItemsTest, WideFolderRefusesATwinAndFindsBelowTheSecondOfTwoAlikeNames)
{
    const Lines names = WideFolderNames(100);
    Lines text{"1 0C:"};
    for (const AnsiString &name : names)
        text.push_back("1 1" + name);
    // An upper-case twin of names[50] in the same folder.
    text.push_back("1 1" + UpperCase(names[50]));
    // The twin makes the whole load fail, with one Invalid Format box and an empty model.
    ASSERT_FALSE(Load(text));
    EXPECT_EQ((Lines{"Invalid Format"}), Boxes);
    EXPECT_EQ(nullptr, Tree.Root());

    // The twin is swapped for Second, with Below under it.
    text.pop_back();
    text.push_back("1 1Second");
    text.push_back("1 2Below");
    ASSERT_TRUE(Load(text));
    // Second takes the name of the first name generated, leaving two alike names side by side.
    Find("C:\\Second")->SetName(names[0]);
    // Below is still found under the second of them.
    ASSERT_NE(nullptr, Tree.FindPath("C:\\" + names[0] + "\\Below"));
}

TEST_F(TreeItemsTest, NamesEqualIgnoringCaseAreRefusedAsChildren)
{
    ASSERT_TRUE(Load({"1 0C:", "1 1abc", "1 1Other"}));
    // ABC equals abc ignoring case.
    EXPECT_EQ(nullptr, Tree.AddChild(Tree.Root(), "ABC"));
    auto *item = new TTreeItem;
    item->SetName("aBc");
    // InsertChild refuses it too and returns null.
    EXPECT_EQ(nullptr, Tree.InsertChild(Tree.Root(), item));
    // The refused item is not attached anywhere.
    EXPECT_EQ(nullptr, item->Parent);
    delete item; // a refused item stays the caller's
    // Only the root and its two children.
    EXPECT_EQ(3, Tree.Count());
    EXPECT_EQ((Lines{"abc", "Other"}), ChildNames(Tree.Root()));
    // A prefix of an existing name is another folder.
    EXPECT_NE(nullptr, Tree.AddChild(Tree.Root(), "ab"));
}

TEST_F(TreeItemsTest, InsertSiblingPutsAnEqualNameFirstAndRefusesWithoutParent)
{
    ASSERT_TRUE(Load({"1 0C:", "1 1a", "1 1b", "1 2x"}));
    TTreeItem *b = Find("C:\\b");
    auto *same = new TTreeItem;
    same->SetName("B");
    // Inserted at x's place, B becomes a child of b and the item itself is returned.
    EXPECT_EQ(same, Tree.InsertSibling(b->FirstChild, same));
    // Inserted beside x, one level below the root: level and parent of the item it was put at.
    EXPECT_EQ(b, same->Parent);
    EXPECT_EQ(2, same->Level);
    EXPECT_EQ((Lines{"B", "x"}), ChildNames(b));

    auto *twin = new TTreeItem;
    twin->SetName("B");
    // Put at a, the root's first child, the twin still sorts among the root's children and lands
    // before b, which it equals ignoring case.
    Tree.InsertSibling(Tree.Root()->FirstChild, twin);
    EXPECT_EQ((Lines{"a", "B", "b"}), ChildNames(Tree.Root()));

    TTreeItem orphan;
    orphan.SetName("z");
    // The root has no parent, so nothing is inserted, yet the item is returned.
    EXPECT_EQ(&orphan, Tree.InsertSibling(Tree.Root(), &orphan));
    EXPECT_EQ(nullptr, orphan.Parent);
    // A null position gives null.
    EXPECT_EQ(nullptr, Tree.InsertSibling(nullptr, nullptr));
    // The four loaded items plus the two inserted; orphan is not counted.
    EXPECT_EQ(6, Tree.Count());
}

// ---- Deletion ------------------------------------------------------------------------------

TEST_F(TreeItemsTest, DeleteRemovesTheWholeSubtree)
{
    struct Case
    {
        const char *Path;
        int Removed;
    };
    // The removed counts include the subtree: A goes with X, Deep and Y.
    const Case cases[] = {
        {"C:\\A", 4}, {"C:\\A\\X", 2}, {"C:\\abc", 2}, {"C:\\Windows\\System", 1}, {"C:\\ab", 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Path);
        ASSERT_TRUE(Load(Sample));
        const int before = Tree.Count();
        Tree.Delete(Find(c.Path));
        EXPECT_EQ(before - c.Removed, Tree.Count());
        EXPECT_EQ(nullptr, Tree.FindPath(c.Path));
        // Saving writes exactly the items that remain.
        EXPECT_EQ(static_cast<size_t>(Tree.Count()), Saved(Tree).size());
    }
    ASSERT_TRUE(Load(Sample));
    // Deleting abc keeps its prefix-named siblings ab and abc2.
    Tree.Delete(Find("C:\\abc"));
    EXPECT_NE(nullptr, Tree.FindPath("C:\\ab"));
    EXPECT_NE(nullptr, Tree.FindPath("C:\\abc2"));
}

TEST_F(TreeItemsTest, RootAndNullAreNotDeleted)
{
    ASSERT_TRUE(Load(Sample));
    // Neither call changes the tree: the root stays, and null is ignored.
    Tree.Delete(Tree.Root());
    Tree.Delete(nullptr);
    EXPECT_EQ(Sample.size(), static_cast<size_t>(Tree.Count()));
    EXPECT_EQ(Sample.size(), Saved(Tree).size());
}

TEST_F(TreeItemsTest, DeleteMovesTheViewsFocusOutOfTheSubtree)
{
    struct Case
    {
        const char *Deleted;
        const char *Focused;
        const char *FocusAfter; // null: the view is not called
    };
    const Case cases[] = {
        {"C:\\A", "C:\\A", "C:\\ab"},                   // next sibling
        {"C:\\B\\X", "C:\\B\\X", "C:\\B"},              // no next sibling: parent
        {"C:\\A", "C:\\A\\X\\Deep", "C:\\ab"},          // focus deeper inside
        {"C:\\abc", "C:\\abc2", nullptr},               // a prefix-named sibling is not inside
        {"C:\\Windows", "C:\\Windows\\System", "C:\\"}, // last child of the root
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Deleted);
        // A fresh view and tree per case, linked by passing the view to the tree's constructor.
        FakeView view;
        TTreeItems tree(&view);
        TStringList list;
        Fill(list, Sample);
        ASSERT_TRUE(tree.Load(&list));
        // The focus is set directly in the field, so Calls records only what the model does.
        view.FFocused = tree.FindPath(c.Focused);
        TTreeItem *expected = c.FocusAfter ? tree.FindPath(c.FocusAfter) : nullptr;
        TTreeItem *deleted = tree.FindPath(c.Deleted);
        tree.Delete(deleted);
        // The view hears of the removal once, for the subtree's top item.
        EXPECT_EQ(std::vector<TTreeItem *>{deleted}, view.Removals);
        // The model moved the focus out before announcing the removal.
        EXPECT_FALSE(view.FocusInsideRemoved);
        if (c.FocusAfter)
            EXPECT_EQ(std::vector<TTreeItem *>{expected}, view.Calls);
        else
            EXPECT_TRUE(view.Calls.empty());
    }
}

TEST_F(TreeItemsTest, ClearEmptiesTheModelAndTheViewsFocus)
{
    FakeView view;
    TTreeItems tree(&view);
    int changes = 0;
    tree.OnChange = [&](TObject *) { ++changes; };
    TStringList list;
    Fill(list, Sample);
    ASSERT_TRUE(tree.Load(&list));
    // Reset after loading, so only what Clear reports is counted.
    changes = 0;
    view.FFocused = tree.FindPath("C:\\A");
    TTreeItem *root = tree.Root();
    tree.Clear();
    // The removal announced is the root's, which covers the whole tree.
    EXPECT_EQ(std::vector<TTreeItem *>{root}, view.Removals);
    EXPECT_EQ(nullptr, tree.Root());
    EXPECT_EQ(nullptr, tree.Last());
    EXPECT_EQ(0, tree.Count());
    // The focus is cleared with one call passing null.
    EXPECT_EQ(std::vector<TTreeItem *>{nullptr}, view.Calls);
    EXPECT_EQ(0, changes); // an empty tree reports nothing
}

// ---- Copies --------------------------------------------------------------------------------

TEST_F(TreeItemsTest, CopyItemCopiesTheSubtreeExpandedAtItsTop)
{
    ASSERT_TRUE(Load(Sample));
    TTreeItems target;
    TStringList list;
    Fill(list, {"1 0D:", "1 1T"});
    ASSERT_NE(nullptr, target.LoadFromList(&list));
    // B\X is collapsed in Sample ("0 2X") and Keep is expanded. The copy is written as "1 2X" with
    // "1 3Keep".
    TTreeItem *copy = target.CopyItem(target.FindPath("D:\\T"), Find("C:\\B\\X"));
    ASSERT_NE(nullptr, copy);
    // The copy belongs to the target tree.
    EXPECT_EQ(&target, copy->Owner);
    EXPECT_EQ((Lines{"1 0D:", "1 1T", "1 2X", "1 3Keep"}), Saved(target));
    EXPECT_EQ(4, target.Count());
    // The source is untouched.
    EXPECT_EQ(Sample.size(), Saved(Tree).size());
}

TEST_F(TreeItemsTest, CopyItemRefusesANameTheTargetHoldsAndCopiesIntoItself)
{
    ASSERT_TRUE(Load(Sample));
    const Lines before = Saved(Tree);
    // B already holds an X: its own subtree stays.
    EXPECT_EQ(nullptr, Tree.CopyItem(Find("C:\\B"), Find("C:\\A\\X")));
    // A copied into its own child X is refused.
    EXPECT_EQ(nullptr, Tree.CopyItem(Find("C:\\A\\X"), Find("C:\\A")));
    // So is A copied into itself.
    EXPECT_EQ(nullptr, Tree.CopyItem(Find("C:\\A"), Find("C:\\A")));
    // The tree and its count are unchanged after the three refusals.
    EXPECT_EQ(before, Saved(Tree));
    EXPECT_EQ(static_cast<int>(before.size()), Tree.Count());
}

TEST_F(TreeItemsTest, CopyChildrenPassesOverNamesTheParentHoldsAndGoesOn)
{
    // S holds a (collapsed, with deep), b and c; T already holds B with old below it.
    ASSERT_TRUE(
        Load({"1 0C:", "1 1S", "0 2a", "1 3deep", "1 2b", "0 2c", "1 1T", "1 2B", "1 3old"}));
    // Starting at S's first child, each sibling from there on is copied into T.
    Tree.CopyChildren(Find("C:\\T"), Find("C:\\S")->FirstChild);
    // b is passed over because T holds B, whose subtree stays, and c is still copied. The copies
    // keep their own flags: a stays collapsed, unlike the expanded top that CopyItem writes.
    EXPECT_EQ((Lines{"1 0C:", "1 1S", "0 2a", "1 3deep", "1 2b", "0 2c", "1 1T", "0 2a", "1 3deep",
                     "1 2B", "1 3old", "0 2c"}),
              Saved(Tree));
}

// ---- Expanding and the walks ---------------------------------------------------------------

TEST_F(TreeItemsTest, DeepCollapseOfAFirstChildAlsoCollapsesItsLaterSiblings)
{
    ASSERT_TRUE(Load({"1 0C:", "1 1A", "1 2X", "1 1B", "1 2Y", "1 1D"}));
    int changes = 0;
    Tree.OnChange = [&](TObject *) { ++changes; };
    // Collapsing A deeply also collapses its later siblings B and D and everything below them; the
    // root stays expanded.
    Tree.Root()->FirstChild->Collapse(true);
    EXPECT_EQ((Lines{"1 0C:", "0 1A", "0 2X", "0 1B", "0 2Y", "0 1D"}), Saved(Tree));
    // One report for the whole collapse.
    EXPECT_EQ(1, changes);
    // A deep expand of B, which is not a first child, opens only B and Y; D stays collapsed.
    Find("C:\\B")->Expand(true);
    EXPECT_EQ((Lines{"1 0C:", "0 1A", "0 2X", "1 1B", "1 2Y", "1 1D"}), Saved(Tree));
    // A shallow collapse and expand touch only A's own flag; X stays collapsed.
    Find("C:\\A")->Collapse(false);
    Find("C:\\A")->Expand(false);
    EXPECT_EQ((Lines{"1 0C:", "1 1A", "0 2X", "1 1B", "1 2Y", "1 1D"}), Saved(Tree));
}

TEST_F(TreeItemsTest, ExpandParentsOpensEveryAncestorOnce)
{
    ASSERT_TRUE(Load({"0 0C:", "0 1A", "0 2X", "0 3Z", "0 1B"}));
    int changes = 0;
    Tree.OnChange = [&](TObject *) { ++changes; };
    TTreeItem *z = Find("C:\\A\\X\\Z");
    // Z is hidden because its ancestors are collapsed.
    EXPECT_FALSE(z->IsVisible());
    z->ExpandParents();
    EXPECT_TRUE(z->IsVisible());
    // C:, A and X are opened; Z's own flag and B's stay 0.
    EXPECT_EQ((Lines{"1 0C:", "1 1A", "1 2X", "0 3Z", "0 1B"}), Saved(Tree));
    // One report for all three ancestors.
    EXPECT_EQ(1, changes);
}

TEST_F(TreeItemsTest, WalksVisitPreOrderAndSkipHiddenItems)
{
    // A is collapsed, hiding X and Y; D is collapsed, hiding E.
    ASSERT_TRUE(Load({"1 0C:", "0 1A", "1 2X", "1 3Y", "1 1B", "1 2C", "0 3D", "1 4E", "1 1F"}));
    Lines all, back, visible, visibleBack;
    for (TTreeItem *item = Tree.Root(); item; item = Tree.GetNext(item))
        all.push_back(item->Name());
    for (TTreeItem *item = Tree.Last(); item; item = Tree.GetPrev(item))
        back.push_back(item->Name());
    for (TTreeItem *item = Tree.Root(); item; item = Tree.NextVisible(item))
        visible.push_back(item->Name());
    for (TTreeItem *item = Tree.Last(); item; item = Tree.PrevVisible(item))
        visibleBack.push_back(item->Name());
    // GetNext and GetPrev visit every item, hidden ones included.
    EXPECT_EQ((Lines{"C:", "A", "X", "Y", "B", "C", "D", "E", "F"}), all);
    EXPECT_EQ((Lines{"F", "E", "D", "C", "B", "Y", "X", "A", "C:"}), back);
    // The visible walks skip the subtrees of collapsed items.
    EXPECT_EQ((Lines{"C:", "A", "B", "C", "D", "F"}), visible);
    EXPECT_EQ((Lines{"F", "D", "C", "B", "A", "C:"}), visibleBack);
    // From a hidden item the walk goes on to the next shown one.
    EXPECT_EQ("B", Tree.NextVisible(Find("C:\\A\\X"))->Name());
    EXPECT_EQ("A", Tree.PrevVisible(Find("C:\\A\\X\\Y"))->Name());
}

TEST_F(TreeItemsTest, SiblingAndAncestorQuestions)
{
    ASSERT_TRUE(Load(Sample));
    TTreeItem *abc = Find("C:\\abc");
    EXPECT_EQ("ab", abc->PrevSibling()->Name());
    EXPECT_EQ(nullptr, Find("C:\\A")->PrevSibling());
    EXPECT_EQ(nullptr, Tree.Root()->PrevSibling());
    EXPECT_TRUE(Find("C:\\A")->IsFirstChild());
    EXPECT_FALSE(abc->IsFirstChild());
    // The root is no item's first child.
    EXPECT_FALSE(Tree.Root()->IsFirstChild());
    EXPECT_TRUE(Find("C:\\A\\X\\Deep")->IsChildOf(Find("C:\\A")));
    EXPECT_TRUE(Find("C:\\A\\X\\Deep")->IsChildOf(Tree.Root()));
    // An item is not its own descendant.
    EXPECT_FALSE(Find("C:\\A")->IsChildOf(Find("C:\\A")));
    // abc's name begins with ab, yet Inner is not below ab.
    EXPECT_FALSE(Find("C:\\abc\\Inner")->IsChildOf(Find("C:\\ab")));
}

// ---- Change notifications ------------------------------------------------------------------

TEST_F(TreeItemsTest, ChangesAreReportedOncePerOuterUpdate)
{
    ASSERT_TRUE(Load({"1 0C:"}));
    int changes = 0;
    Tree.OnChange = [&](TObject *Sender) {
        EXPECT_EQ(&Tree, Sender);
        ++changes;
    };
    // A single change outside an update reports once.
    Tree.AddChild(Tree.Root(), "a");
    EXPECT_EQ(1, changes);

    Tree.BeginUpdate();
    Tree.BeginUpdate();
    Tree.AddChild(Tree.Root(), "b");
    Tree.AddChild(Tree.Root(), "c");
    Tree.Root()->FirstChild->SetExpanded(false);
    // Only the inner level has closed, so nothing is reported yet.
    Tree.EndUpdate();
    EXPECT_EQ(1, changes);
    EXPECT_TRUE(Tree.IsUpdating());
    Tree.EndUpdate();
    // Closing the outer level reports the three changes as one.
    EXPECT_EQ(2, changes);
    EXPECT_EQ(4, Tree.Count());
    EXPECT_EQ("c", Tree.Last()->Name());

    // Expanding outside an update reports directly; an unchanged flag reports nothing.
    Tree.Root()->FirstChild->SetExpanded(true);
    Tree.Root()->FirstChild->SetExpanded(true);
    // The first SetExpanded reported; the second found the flag already set and reported nothing.
    EXPECT_EQ(3, changes);
    // Unbalanced EndUpdate does not go below zero.
    Tree.EndUpdate();
    EXPECT_EQ(0, Tree.UpdateCount());
}

// ---- The tree file -------------------------------------------------------------------------

class TreeFileTest : public TreeItemsTest
{
  protected:
    // A fresh temporary folder, in addition to TreeItemsTest's model and message capture.
    fwtest::TempFolder Temp;
};

TEST_F(TreeFileTest, SavedFileHasCrLfLinesAndLoadsBack)
{
    ASSERT_TRUE(Load({"1 0C:", "0 1Windows", "1 2System", "1 1a"}));
    const AnsiString file = Temp / "tree.dtf";
    Tree.SaveToFile(file);
    // Children come out sorted (a before Windows), each line ending in CR LF.
    EXPECT_EQ("1 0C:\r\n1 1a\r\n0 1Windows\r\n1 2System\r\n", Temp.ReadFile("tree.dtf"));

    TTreeItems again;
    EXPECT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(Saved(Tree), Saved(again));
    EXPECT_EQ(4, again.Count());
}

TEST_F(TreeFileTest, LoadAcceptsBareLineFeeds)
{
    Temp.WriteFile("lf.dtf", "1 0C:\n1 1B\n1 1a\n");
    EXPECT_TRUE(Tree.LoadFromFile(Temp / "lf.dtf"));
    // Loaded and sorted: a before B.
    EXPECT_EQ((Lines{"1 0C:", "1 1a", "1 1B"}), Saved(Tree));
}

TEST_F(TreeFileTest, MissingFileLeavesTheModelAsItWas)
{
    ASSERT_TRUE(Load(Sample));
    // A missing file is not a failure: the call returns true, the model is kept and no box
    // appears.
    EXPECT_TRUE(Tree.LoadFromFile(Temp / "none.dtf"));
    EXPECT_EQ(Sample.size(), static_cast<size_t>(Tree.Count()));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TreeFileTest, DamagedFileEmptiesTheModel)
{
    Temp.WriteFile("bad.dtf", "1 0C:\r\n1 1A\r\n1 1a\r\n");
    ASSERT_TRUE(Load(Sample));
    // The refused file leaves no root behind and shows one box.
    EXPECT_FALSE(Tree.LoadFromFile(Temp / "bad.dtf"));
    EXPECT_EQ(nullptr, Tree.Root());
    EXPECT_EQ(Lines{"Invalid Format"}, Boxes);
}

TEST_F(TreeFileTest, NothingIsWrittenOnRemovableOrCdRomDrives)
{
    ASSERT_TRUE(Load(Sample));
    for (UINT type : {UINT(DRIVE_CDROM), UINT(DRIVE_REMOVABLE)})
    {
        AnsiString asked;
        // The query receives the file's full path.
        TreeFileDriveType = [&](const AnsiString &Path) {
            asked = Path;
            return type;
        };
        Tree.SaveToFile(Temp / "cd.dtf");
        EXPECT_EQ(Temp / "cd.dtf", asked);
        // Nothing is written for either drive type.
        EXPECT_EQ(0, Temp.EntryCount());
    }
    // A fixed drive lets the save go through.
    TreeFileDriveType = [](const AnsiString &) { return UINT(DRIVE_FIXED); };
    Tree.SaveToFile(Temp / "cd.dtf");
    EXPECT_EQ(1, Temp.EntryCount());
}

TEST_F(TreeFileTest, FailedWriteKeepsTheOldFile)
{
    Temp.WriteFile("tree.dtf", "1 0C:\r\n1 1Old\r\n");
    const AnsiString file = Temp / "tree.dtf";
    // A read-only file makes the save fail.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(Load(Sample));
    // SaveToFile signals the failure by throwing EFCreateError rather than by returning a result.
    EXPECT_THROW(Tree.SaveToFile(file), EFCreateError);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The old contents are intact.
    EXPECT_EQ("1 0C:\r\n1 1Old\r\n", Temp.ReadFile("tree.dtf"));
    EXPECT_EQ(1, Temp.EntryCount()); // no temporary file left behind
}

} // namespace
