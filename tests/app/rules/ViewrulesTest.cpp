/*
 * Tests for the view-menu rules: the table of filter masks addressed by tag, FindNameAfter
 * searching file names after a position, and MenuStateOf turning a TViewState into the checks and
 * enabled states of the menu items.
 */
#include "app/rules/Viewrules.h"

#include <gtest/gtest.h>

namespace
{

TEST(ViewRulesTest, FilterTable)
{
    EXPECT_EQ("*.*", FilterText(0));
    EXPECT_EQ("*.exe;*.com;*.bat;*.lnk;*.pif", FilterText(1));
    EXPECT_EQ("*.zip;*.rar;*.arj;*.ace;*.lzh;*.cab", FilterText(5));
    EXPECT_EQ("", FilterText(6));
    EXPECT_EQ("", FilterText(-1));
    // A tag past the table or below zero gives "", and FilterTagOf matches masks without case, so
    // each upper-cased mask maps back to its tag.
    for (int tag = 0; tag < FilterCount; ++tag)
        EXPECT_EQ(tag, FilterTagOf(UpperCase(FilterText(tag))));
    EXPECT_EQ(-1, FilterTagOf("*.c;*.h"));
}

TEST(ViewRulesTest, FindLooksAtNamePartsAfterTheFocusWithCase)
{
    TFiles files;
    files.AddFile("a.txt", 1, 0, FILETIME{});       // 0
    files.AddFile("report.doc", 1, 0, FILETIME{});  // 1
    files.AddFile("Reply.doc", 1, 0, FILETIME{});   // 2
    files.AddFile("prepare.txt", 1, 0, FILETIME{}); // 3
    struct Case
    {
        int From;
        const char *Text;
        // The search starts at the item after From, so -1 starts at the first item. It matches a
        // case-sensitive substring of the name before its extension: "rep" finds "prepare" but not
        // "Reply". An empty text, or a start past the end, finds nothing.
        int Found;
    } const cases[] = {
        {-1, "rep", 1}, {1, "rep", 3},   {3, "rep", -1}, // no wrap-around
        {-1, "Rep", 2}, {-1, "txt", -1},                 // case, and not the extension
        {-1, "", -1},   {10, "rep", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Found, FindNameAfter(files, c.From, c.Text)) << c.From << " " << c.Text;
}

TEST(ViewRulesTest, MenuStateFollowsTheView)
{
    TViewState s;
    // A default state gives the list view, the first sort, column and filter items, and no Back or
    // work-folder Go items.
    TMenuState m = MenuStateOf(s);
    EXPECT_TRUE(m.List);
    EXPECT_FALSE(m.LargeIcon);
    EXPECT_EQ(0, m.SortItem);
    EXPECT_EQ(0, m.ColumnItem);
    EXPECT_EQ(0, m.FilterItem);
    EXPECT_FALSE(m.BackEnabled);
    EXPECT_FALSE(m.GoWorkFolderEnabled[0]);

    s.ViewStyle = vsIcon;
    s.SortType = fstNone;
    s.Descend = true;
    s.AutoColumn = false;
    s.Columns = 4;
    s.FilterTag = -1;
    s.ViewHidden = true;
    s.LongName = false;
    s.AutoRefresh = false;
    s.Toolbar = false;
    s.WorkFolderSet[1] = true;
    s.CanBack = true;
    // fstNone gives sort item 4, four fixed columns give column item 4, and filter tag -1 gives
    // CustomFilterItem. Each work-folder check and Go item follows its WorkFolderSet slot, Back
    // follows CanBack, and the status bar, left unchanged, stays checked.
    m = MenuStateOf(s);
    EXPECT_FALSE(m.List);
    EXPECT_TRUE(m.LargeIcon);
    EXPECT_EQ(4, m.SortItem);
    EXPECT_TRUE(m.Descend);
    EXPECT_EQ(4, m.ColumnItem);
    EXPECT_EQ(CustomFilterItem, m.FilterItem);
    EXPECT_TRUE(m.ShowHiddenFile);
    EXPECT_FALSE(m.ShowLongFilename);
    EXPECT_FALSE(m.AutoRefreshList);
    EXPECT_FALSE(m.Toolbars);
    EXPECT_TRUE(m.StatusBar);
    EXPECT_FALSE(m.WorkFolderChecked[0]);
    EXPECT_TRUE(m.WorkFolderChecked[1]);
    EXPECT_TRUE(m.GoWorkFolderEnabled[1]);
    EXPECT_FALSE(m.GoWorkFolderEnabled[2]);
    EXPECT_TRUE(m.BackEnabled);
    EXPECT_FALSE(m.ForwardEnabled);

    // A column count no item stands for checks none.
    s.Columns = 9;
    EXPECT_EQ(-1, MenuStateOf(s).ColumnItem);
}

} // namespace
