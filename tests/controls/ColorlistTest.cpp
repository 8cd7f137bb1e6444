// The colour set of the file list: defaults, the colour-set file and bad input in it.
#include "controls/Colorlist.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

// The default colour that extension lookups fall back to when no NORMAL line is loaded; it matches
// BasicColor(6) in the default table below.
constexpr TColor Normal = 0xC0C0C0;

// A path with no file and a list that was never given a path both yield the same ten defaults;
// indexes outside 0..9 give 0, and because no extension lines exist, every lookup falls back to
// Normal, including the empty extension.
TEST(ColorListTest, WithoutAFileTheDefaultsApply)
{
    const TColorList missing(fwtest::TempFolder() / "velmora.col");
    const TColorList unnamed;
    const TColor expected[] = {0x000000, 0xFF8080, 0x4040FF, 0xFF8080, 0x00FFFF,
                               0x0000FF, 0xC0C0C0, 0xFFFFFF, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < TColorList::BasicCount; ++i)
    {
        EXPECT_EQ(expected[i], missing.BasicColor(i)) << i;
        EXPECT_EQ(expected[i], unnamed.BasicColor(i)) << i;
    }
    EXPECT_EQ(0, missing.BasicColor(-1));
    EXPECT_EQ(0, missing.BasicColor(10));
    EXPECT_EQ(0, missing.Count());
    EXPECT_EQ(Normal, missing.ExtColor("txt"));
    EXPECT_EQ(Normal, missing.ExtColor(""));
}

// Load writes the text and then reads it into the same Colors object, so a second Load within one
// test reuses the list that is already filled.
class ColorFileTest : public ::testing::Test
{
  protected:
    TColorList &Load(const std::string &Text)
    {
        Temp.WriteFile("velmora.col", Text);
        Colors.LoadFromFile(Temp / "velmora.col");
        return Colors;
    }
    fwtest::TempFolder Temp;
    TColorList Colors;
};

TEST_F(ColorFileTest, BasicKeysIgnoreCaseAndBadValuesKeepTheirDefault)
{
    Load("[Basic]\r\n"
         "back=16777215\r\n"
         "LINE=not a number\r\n"
         "FOLDER=\r\n"
         "DRIVE=  255  \r\n"
         "READONLY=99999999999\r\n" // out of range
         "HIDDEN=305419896\r\n"     // 0x12345678: a stray high byte is no colour
         "NORMAL=-2147483643\r\n"   // the system colour clWindow
         "DESCRIPT=-16777211\r\n"   // the same in the other form
         "garbage line without equals\r\n"
         "TREEBACK=123\r\n" // the folder tree's own key, left alone
         "MB=1\r\nMB=2\r\n" // the first line counts
         "\r\n[Ext]\r\n"
         "title=65280\r\n"); // an extension named like a key is no basic key
    // Keys match in any case. A value that is not a number, is empty, is too large or has a high
    // byte above 0xFFFFFF leaves that key at its default, while padding spaces around a number are
    // accepted.
    EXPECT_EQ(0xFFFFFF, Colors.BasicColor(bcBack));
    EXPECT_EQ(0xFF8080, Colors.BasicColor(bcLine));
    EXPECT_EQ(0x4040FF, Colors.BasicColor(bcFolder));
    EXPECT_EQ(255, Colors.BasicColor(bcDrive));
    EXPECT_EQ(0x00FFFF, Colors.BasicColor(bcReadOnly));
    EXPECT_EQ(0x0000FF, Colors.BasicColor(bcHidden));
    EXPECT_EQ(clWindow, Colors.BasicColor(bcNormal));
    // Compared as resolved RGB, since the test only requires this second form to give the same
    // colour as clWindow, not the same stored value.
    EXPECT_EQ(ColorToRGB(clWindow), ColorToRGB(Colors.BasicColor(bcDescript)));
    EXPECT_EQ(1, Colors.BasicColor(bcMB));
    EXPECT_EQ(0xFFFFFF, Colors.BasicColor(bcTitle));
    // The Ext line "title" is found through "TITLE", yet it did not change the basic title colour
    // checked above.
    EXPECT_EQ(65280, Colors.ExtColor("TITLE"));
}

TEST_F(ColorFileTest, ExtensionLinesMatchIgnoringCaseAndBadOnesFallBackToNormal)
{
    Load("[Basic]\r\nNORMAL=8421504\r\n\r\n[Ext]\r\n"
         "TXT=65280\r\n"
         "zip=255\r\n"
         "doc=blue\r\n"
         "tmp=\r\n"
         "no equals here\r\n"
         "=123\r\n"
         "ZIP=16711680\r\n");
    EXPECT_EQ(65280, Colors.ExtColor("txt"));
    EXPECT_EQ(65280, Colors.ExtColor("Txt"));
    EXPECT_EQ(255, Colors.ExtColor("zip")); // the first line of an extension wins
    // Bad or empty extension values fall back to the NORMAL loaded from this file, 8421504, not to
    // the built-in default.
    EXPECT_EQ(8421504, Colors.ExtColor("doc"));
    EXPECT_EQ(8421504, Colors.ExtColor("tmp"));
    EXPECT_EQ(8421504, Colors.ExtColor("exe"));
    EXPECT_EQ(8421504, Colors.ExtColor(""));
    // Only the extension lines stay in the list.
    for (int i = 0; i < Colors.Count(); ++i)
        EXPECT_NE("[", Colors[i].substr(0, 1)) << Colors[i];
    // NORMAL lives only in the Basic section, so it is not one of the list's names.
    EXPECT_EQ(-1, Colors.IndexOfName("NORMAL"));
}

TEST_F(ColorFileTest, ASortedListLoadsTheSameAndFollowsLaterChanges)
{
    // Sorting is switched on before loading, and "tar" next to "tar1" checks that a name never
    // matches a longer name that starts with it.
    Colors.SetSorted(true);
    Load("[Basic]\r\nBACK=1\r\n[Ext]\r\nzz=3\r\naa=2\r\ntar1=5\r\ntar=4\r\n");
    EXPECT_EQ(1, Colors.BasicColor(bcBack));
    EXPECT_EQ(4, Colors.Count());
    EXPECT_EQ(2, Colors.ExtColor("AA"));
    EXPECT_EQ(3, Colors.ExtColor("zz"));
    EXPECT_EQ(4, Colors.ExtColor("tar"));
    EXPECT_EQ(5, Colors.ExtColor("tar1"));
    // Lines added or deleted after loading change ExtColor results at once.
    Colors.Add("new=7");
    EXPECT_EQ(7, Colors.ExtColor("NEW"));
    Colors.Delete(Colors.IndexOfName("aa"));
    EXPECT_EQ(Normal, Colors.ExtColor("aa"));
}

TEST_F(ColorFileTest, WithoutAnExtSectionEveryFileIsNormal)
{
    Load("[Basic]\r\nFOLDER=65535\r\nNORMAL=12345\r\nMB=1\r\n");
    EXPECT_EQ(65535, Colors.BasicColor(bcFolder));
    EXPECT_EQ(0, Colors.Count());
    // Basic keys are not extension lines, so names such as "folder" or "MB" also resolve to this
    // file's NORMAL, 12345.
    for (const char *ext : {"txt", "folder", "MB", "normal"})
        EXPECT_EQ(12345, Colors.ExtColor(ext)) << ext;
}

TEST_F(ColorFileTest, AFileThatGoesAwayOrCannotBeReadGivesTheDefaults)
{
    Load("[Basic]\r\nBACK=255\r\n[Ext]\r\ntxt=1\r\n");
    ASSERT_EQ(255, Colors.BasicColor(bcBack));
    // A missing file resets the basic colours to their defaults (BACK back to 0) but leaves the
    // extension lines of the earlier load in place.
    Colors.LoadFromFile(Temp / "gone.col");
    EXPECT_EQ(0, Colors.BasicColor(bcBack));
    EXPECT_EQ(1, Colors.ExtColor("txt")); // the lines stay as they were

    Load("[Basic]\r\nBACK=255\r\n");
    // A folder with the colour file's name cannot be read as a file and gives the defaults too.
    ASSERT_TRUE(CreateDirectoryA((Temp / "folder.col").c_str(), nullptr));
    Colors.LoadFromFile(Temp / "folder.col");
    EXPECT_EQ(0, Colors.BasicColor(bcBack));
}

// Parses decimal values from 0 to 0xFFFFFF, with surrounding spaces allowed, plus negative values
// that name a system colour; it rejects values that are too large, other negatives, trailing
// letters, empty text and overflow.
TEST(ColorParseTest, OnlyRgbValuesAndSystemColoursAreColours)
{
    const struct
    {
        const char *Text;
        bool Ok;
        TColor Color;
    } cases[] = {
        {"0", true, 0},
        {"16777215", true, 0xFFFFFF},
        {" 4210943 ", true, 0x4040FF},
        {"16777216", false, 0},
        {"-1", false, 0},
        {"-2147483643", true, clWindow},
        {"-2147483393", false, 0}, // 0x80000100: no such system colour
        {"12abc", false, 0},
        {"", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto &c : cases)
    {
        // The output is checked only on success, so what a failed parse leaves in color is not
        // tested.
        TColor color = 0;
        EXPECT_EQ(c.Ok, TColorList::ParseColor(c.Text, color)) << c.Text;
        if (c.Ok)
        {
            EXPECT_EQ(c.Color, color) << c.Text;
        }
    }
}

} // namespace
