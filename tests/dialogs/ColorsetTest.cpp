// The colour set of the preferences' Color page: reading and writing colour-set files, broken
// ones included, and what the page shows for each basic row.
#include "dialogs/Colorset.h"

#include "controls/Colorlist.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

class ColorSetTest : public ::testing::Test
{
  protected:
    TColorSet Load(const std::string &Text)
    {
        Temp.WriteFile("velmora.col", Text);
        return LoadColorSet(Temp / "velmora.col");
    }
    fwtest::TempFolder Temp;
};

TEST_F(ColorSetTest, ExtensionsOfOneColourShareARowAndAreWrittenBackSorted)
{
    const TColorSet set = Load("[Basic]\r\n"
                               "BACK=16777215\r\n"
                               "NORMAL=0\r\n"
                               "TBACK=255\r\n"
                               "\r\n"
                               "[Ext]\r\n"
                               "ZIP=255\r\n"
                               "txt=65280\r\n"
                               "ARJ=255\r\n"
                               "doc=65280\r\n"
                               "exe=16711680\r\n");
    EXPECT_EQ((std::vector<AnsiString>{"BACK=16777215", "NORMAL=0", "TBACK=255"}), set.Basic);
    EXPECT_EQ((std::vector<TColorSetRow>{{255, "ZIP;ARJ"}, {65280, "txt;doc"}, {16711680, "exe"}}),
              set.Ext);
    EXPECT_EQ(0xFFFFFF, ColorSetColor(set, "back"));

    SaveColorSet(Temp / "other.col", set);
    EXPECT_EQ("[Basic]\r\nBACK=16777215\r\nNORMAL=0\r\nTBACK=255\r\n\r\n[Ext]\r\n"
              "ARJ=255\r\ndoc=65280\r\nexe=16711680\r\ntxt=65280\r\nZIP=255\r\n",
              Temp.ReadFile("other.col"));
    // Another name reads back the same set, and the file list sees the same colours.
    const TColorSet again = LoadColorSet(Temp / "other.col");
    EXPECT_EQ((std::vector<TColorSetRow>{{255, "ARJ;ZIP"}, {65280, "doc;txt"}, {16711680, "exe"}}),
              again.Ext);
    const TColorList list(Temp / "other.col");
    EXPECT_EQ(65280, list.ExtColor("DOC"));
    EXPECT_EQ(255, list.ExtColor("zip"));
    EXPECT_EQ(0xFFFFFF, list.BasicColor(bcBack));
}

// Every fault in the file is passed over line by line; the rest is still read, and the page
// shows what the file list draws.
TEST_F(ColorSetTest, BrokenLinesAreSkippedOneByOne)
{
    const std::string text = "[Basic]\r\n"
                             "BACK=dark\r\n" // not a colour: the list's default
                             "no equals sign\r\n"
                             "=5\r\n"
                             "LINE=255\r\n"
                             "\r\n"
                             "[Ext]\r\n"
                             "bmp=blue\r\n" // the list draws it as NORMAL
                             "gif=\r\n"
                             "just text\r\n"
                             "png=255\r\n"
                             "PNG=65280\r\n" // the first line of an extension counts
                             "jpg=65280\r\n";
    const TColorSet set = Load(text);
    EXPECT_EQ((std::vector<AnsiString>{"BACK=dark", "LINE=255"}), set.Basic);
    EXPECT_EQ((std::vector<TColorSetRow>{{255, "png"}, {65280, "jpg"}}), set.Ext);

    const TColorList before(Temp / "velmora.col");
    EXPECT_EQ(before.BasicColor(bcBack), ColorSetColor(set, "BACK"));
    EXPECT_EQ(255, ColorSetColor(set, "LINE"));

    // Saved unchanged, the file list draws every extension as before.
    SaveColorSet(Temp / "velmora.col", set);
    const TColorList after(Temp / "velmora.col");
    for (const char *ext : {"bmp", "gif", "png", "jpg", "txt"})
        EXPECT_EQ(before.ExtColor(ext), after.ExtColor(ext)) << ext;
    for (int i = 0; i < TColorList::BasicCount; ++i)
        EXPECT_EQ(before.BasicColor(i), after.BasicColor(i)) << i;
}

TEST_F(ColorSetTest, WithoutAnExtLineEveryLineIsBasicAndThereAreNoRows)
{
    const TColorSet set = Load("[Basic]\r\nBACK=255\r\nTXT=65280\r\n");
    EXPECT_EQ((std::vector<AnsiString>{"BACK=255", "TXT=65280"}), set.Basic);
    EXPECT_TRUE(set.Ext.empty());
    // A header line other than the first is no setting either.
    const TColorSet odd = Load("BACK=255\r\n[Other]\r\nLINE=1\r\n[EXT]\r\nzip=2\r\n");
    EXPECT_EQ((std::vector<AnsiString>{"BACK=255", "LINE=1"}), odd.Basic);
    EXPECT_EQ((std::vector<TColorSetRow>{{2, "zip"}}), odd.Ext);
}

TEST_F(ColorSetTest, AMissingFileIsAnEmptySetShowingTheDefaults)
{
    const TColorSet set = LoadColorSet(Temp / "none.col");
    EXPECT_TRUE(set.Basic.empty());
    EXPECT_TRUE(set.Ext.empty());
    for (int i = 0; i < TColorList::BasicCount; ++i)
        EXPECT_EQ(TColorList::DefaultColor(i), ColorSetColor(set, TColorList::BasicKey(i))) << i;
    EXPECT_EQ(0xFFFFFF, ColorSetColor(set, "TBACK"));
    EXPECT_EQ(0x808080, ColorSetColor(set, "THINT"));
    EXPECT_EQ(clBlack, ColorSetColor(set, "UNKNOWN"));
}

TEST_F(ColorSetTest, SavingLeavesOutExtensionsThatCannotBeReadBack)
{
    TColorSet set;
    set.Ext = {{255, " txt ; ;A=B;doc;"}, {65280, "TXT;log"}};
    SaveColorSet(Temp / "x.col", set);
    EXPECT_EQ("[Basic]\r\n\r\n[Ext]\r\ndoc=255\r\nlog=65280\r\ntxt=255\r\n",
              Temp.ReadFile("x.col"));
    EXPECT_EQ((std::vector<AnsiString>{"a", "b"}), SplitExtensions("a;;b; "));
    EXPECT_TRUE(SplitExtensions("").empty());
}

TEST_F(ColorSetTest, SettingABasicColourReplacesTheFirstLineOrAddsOne)
{
    TColorSet set;
    set.Basic = {"back = 1", "BACK=2", "LINE=x"};
    SetColorSetValue(set, "BACK", 0xFF);
    SetColorSetValue(set, "line", 7);
    SetColorSetValue(set, "TOPEN", -2147483643); // a system colour constant
    EXPECT_EQ((std::vector<AnsiString>{"back =255", "BACK=2", "LINE=7", "TOPEN=-2147483643"}),
              set.Basic);
    EXPECT_EQ(0xFF, ColorSetColor(set, "Back"));
    EXPECT_EQ(std::optional<TColor>(clWindow), ColorSetValue(set, "TOPEN"));
}

TEST(BasicColorRowsTest, KeysMatchTheFileListAndHeadersHaveNone)
{
    // Rows 1..10 hold the file list's ten keys, in the page's own order.
    for (int i = 0; i < TColorList::BasicCount; ++i)
    {
        int found = 0;
        for (int row = 1; row <= 10; ++row)
            found += AnsiString(BasicColorRow(row).Key) == TColorList::BasicKey(i);
        EXPECT_EQ(1, found) << TColorList::BasicKey(i);
    }
    EXPECT_TRUE(BasicColorRow(0).Header);
    EXPECT_TRUE(BasicColorRow(12).Header);
    EXPECT_STREQ("", BasicColorRow(11).Key);
    EXPECT_STREQ("THINT", BasicColorRow(18).Key);
    EXPECT_STREQ("", BasicColorRow(19).Caption);
}

} // namespace
