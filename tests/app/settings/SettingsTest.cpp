/*
 * Checks how settings are read: a table of known keys gives each one a section, a type, a default
 * and an allowed range, and typed readers fetch text through a TSettingSource callback and fall
 * back to the key's default when that text is missing or unusable. Parsers turn integers, font
 * strings and window placements into values, and the placement and font formatters write them
 * back. Most tests feed values through MapSource, a map held in memory that ignores case. The
 * fixture tests instead read through a TIniFile in a fresh temporary folder.
 */
#include "app/settings/Settings.h"

#include "framework/IniFiles.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>

namespace
{

// Settings held in memory: "Section|Key" (upper case) -> value, as a file would give them.
class MapSource
{
  public:
    // The key is upper-cased "Section|Key", so later lookups ignore case the way ini sections and
    // keys do. Returning *this lets calls chain, as in EachOptionKeyFillsItsOwnField.
    MapSource &Set(const AnsiString &Section, const AnsiString &Key, const AnsiString &Value)
    {
        FValues[UpperCase(Section + "|" + Key)] = Value;
        return *this;
    }
    // The callable captures this rather than a copy of the map, so it reads whatever the map holds
    // at the moment it is called.
    TSettingSource Source() const
    {
        return [this](const AnsiString &Section, const AnsiString &Key, const AnsiString &Default) {
            // Only an absent key yields Default; a key stored with an empty value returns "" and
            // is left for the reader to reject.
            const auto it = FValues.find(UpperCase(Section + "|" + Key));
            return it == FValues.end() ? Default : it->second;
        };
    }

  private:
    // One value per key; a second Set of the same key in any case overwrites the first.
    std::map<AnsiString, AnsiString> FValues;
};

TEST(SettingsTest, TableDefaultsAreUsableValuesOfTheirType)
{
    for (int i = 0; i < SettingKeyCount(); ++i)
    {
        const TSettingKey &key = SettingKeys()[i];
        SCOPED_TRACE(Format("[%s] %s", key.Section, key.Key));
        // Comparing addresses shows the lookup returns the table entry itself, and the upper-case
        // section with lower-case key shows it ignores case.
        EXPECT_EQ(&key, FindSettingKey(UpperCase(key.Section), LowerCase(key.Key)));
        if (key.Type == stBool || key.Type == stInt)
        {
            const std::optional<int> value = ParseSettingInt(key.Default);
            ASSERT_TRUE(value.has_value());
            EXPECT_GE(*value, key.Min);
            EXPECT_LE(*value, key.Max);
        }
    }
    EXPECT_EQ(nullptr, FindSettingKey("Option", "NoSuchKey"));
    // Sort exists only under [Option], so the lookup must match section and key together.
    EXPECT_EQ(nullptr, FindSettingKey("Window", "Sort"));
}

// Each bool and int key: missing, valid and unusable stored values.
TEST(SettingsTest, NumbersThatCannotBeUsedGiveTheKeysDefault)
{
    // ParseSettingInt must reject every string here: empty, letters, a fraction, hex forms, an
    // exponent, trailing text, a number beyond int range and a sign set apart from its digits.
    const char *const unusable[] = {"",    "abc",   "1.5",         "0x10", "$1F",
                                    "1e3", "12abc", "99999999999", "- 1"};
    for (int i = 0; i < SettingKeyCount(); ++i)
    {
        const TSettingKey &key = SettingKeys()[i];
        if (key.Type != stBool && key.Type != stInt)
            continue;
        SCOPED_TRACE(Format("[%s] %s", key.Section, key.Key));
        // Dereferencing without a check relies on each bool and int default parsing, which
        // TableDefaultsAreUsableValuesOfTheirType asserts.
        const int def = *ParseSettingInt(key.Default);
        // The bool reader's result is cast to int, so both key types compare against ints below.
        const auto read = [&](const MapSource &m) {
            return key.Type == stBool ? int(ReadBoolSetting(m.Source(), key.Section, key.Key))
                                      : ReadIntSetting(m.Source(), key.Section, key.Key);
        };
        // An absent key gives the default; for a bool key any nonzero default means true.
        EXPECT_EQ(key.Type == stBool ? def != 0 : def, read(MapSource()));
        for (const char *text : unusable)
            EXPECT_EQ(key.Type == stBool ? def != 0 : def,
                      read(MapSource().Set(key.Section, key.Key, text)))
                << '"' << text << '"';
        if (key.Type == stBool)
        {
            EXPECT_EQ(1, read(MapSource().Set(key.Section, key.Key, "1")));
            // Spaces around a number are accepted.
            EXPECT_EQ(0, read(MapSource().Set(key.Section, key.Key, " 0 ")));
            // Any nonzero number, negative included, reads as true.
            EXPECT_EQ(1, read(MapSource().Set(key.Section, key.Key, "-1")));
        }
        else
        {
            // The range is inclusive: Max and Min themselves are kept.
            EXPECT_EQ(key.Max, read(MapSource().Set(key.Section, key.Key, IntToStr(key.Max))));
            EXPECT_EQ(key.Min, read(MapSource().Set(key.Section, key.Key, IntToStr(key.Min))));
            // A key without a range (Esc) keeps every number.
            if (key.Max != INT_MAX)
            {
                // One past Max gives the default rather than Max itself. The guard avoids the
                // signed overflow of INT_MAX + 1.
                EXPECT_EQ(def, read(MapSource().Set(key.Section, key.Key, IntToStr(key.Max + 1))));
            }
            if (key.Min != INT_MIN)
            {
                // Likewise one below Min gives the default, with the guard avoiding INT_MIN - 1.
                EXPECT_EQ(def, read(MapSource().Set(key.Section, key.Key, IntToStr(key.Min - 1))));
            }
        }
    }
}

// The two window placements have different defaults: 550 by 500 for File, 800 by 600 for Tree.
TEST(SettingsTest, AnEmptySourceGivesTheDefaultsEverywhere)
{
    const TSettings s = ReadSettings(MapSource().Source());
    EXPECT_EQ(TOptions{}, s.Option);
    EXPECT_EQ(TProgramSettings{}, s.Program);
    EXPECT_EQ(TArchiveSettings{}, s.Archive);
    EXPECT_TRUE(s.ChangeExt);
    EXPECT_TRUE(s.Window.Toolbar);
    EXPECT_TRUE(s.Window.Status);
    EXPECT_EQ("0,100,100,550,500", FormatWindowPlacement(s.Window.File));
    EXPECT_EQ("0,100,100,800,600", FormatWindowPlacement(s.Window.Tree));
    for (const AnsiString &folder : s.WorkFolders)
        EXPECT_EQ("", folder);
    for (const AnsiString &command : s.FunctionKeys)
        EXPECT_EQ("", command);
    // The documented defaults of the fields that matter most at first start.
    EXPECT_EQ("C:\\", s.Option.Start);
    EXPECT_EQ(1, s.Option.CharCase);
    EXPECT_EQ(1, s.Option.Sort);
    EXPECT_TRUE(s.Option.AutoRefresh);
    EXPECT_EQ((TFontSetting{"MS Sans Serif", 9, false}), s.Option.FileFont);
}

// Every [Option] key set away from its default lands in its own field.
TEST(SettingsTest, EachOptionKeyFillsItsOwnField)
{
    // Each key is set away from its default. If a key filled the wrong field, or two keys filled
    // one field, the comparison below would fail.
    MapSource m;
    m.Set("Option", "FFont", "\"Arial\",11,1")
        .Set("Option", "LongName", "0")
        .Set("Option", "CharCase", "3")
        .Set("Option", "AttachExt", "1")
        .Set("Option", "Focus", "2")
        .Set("Option", "Hidden", "1")
        .Set("Option", "Sort", "4")
        .Set("Option", "Desc", "1")
        .Set("Option", "AutoCol", "0")
        .Set("Option", "Col", "5")
        .Set("Option", "Views", "2") // any number but 0 is the icon view
        .Set("Option", "Icon", "1")
        .Set("Option", "FolderInfo", "0")
        .Set("Option", "ColLine", "0")
        .Set("Option", "FileType", "0")
        .Set("Option", "PathCaption", "1")
        .Set("Option", "CtrlX", "1")
        .Set("Option", "AutoRefresh", "0")
        .Set("Option", "StartDir", "1")
        .Set("Option", "Start", "D:\\Data")
        .Set("Option", "SaveLastDir", "0")
        .Set("Option", "ESC", "0") // the preferences dialog's spelling
        .Set("Option", "DelBtn", "1")
        .Set("Option", "RemRead", "1")
        .Set("Option", "NoTreeA", "1")
        .Set("Option", "SelDir", "1")
        .Set("Option", "ExplorerMenu", "1")
        .Set("Option", "ExtArcPrg", "1")
        .Set("Option", "Wav", "0")
        .Set("Option", "Sound", "1")
        .Set("Option", "SameWndSize", "0")
        .Set("Option", "TFont", "Courier New,10")
        .Set("Option", "TreeRoot", "1")
        .Set("Option", "TreePath", "D:\\Trees")
        .Set("Option", "FHidden", "1");
    // A default-built TOptions, so any field not assigned here must stay at its default.
    TOptions expected;
    // "\"Arial\",11,1" parses to name Arial, size 11, and bold from the 1.
    expected.FileFont = {"Arial", 11, true};
    expected.LongName = false;
    expected.CharCase = 3;
    expected.AttachExt = true;
    expected.Focus = 2;
    expected.Hidden = true;
    expected.Sort = 4;
    expected.Desc = true;
    expected.AutoCol = false;
    expected.Col = 5;
    expected.LargeIcons = true;
    expected.Icon = true;
    expected.FolderInfo = false;
    expected.ColLine = false;
    expected.FileType = false;
    expected.PathCaption = true;
    expected.CtrlX = true;
    expected.AutoRefresh = false;
    expected.StartDir = true;
    expected.Start = "D:\\Data";
    expected.SaveLastDir = false;
    expected.Esc = 0;
    expected.DelBtn = 1;
    expected.RemRead = true;
    expected.NoTreeA = true;
    expected.SelDir = true;
    expected.ExplorerMenu = true;
    expected.ExtArcPrg = true;
    expected.Wav = false;
    expected.Sound = true;
    expected.SameWndSize = false;
    // The unquoted "Courier New,10" has no bold field, so bold is false.
    expected.TreeFont = {"Courier New", 10, false};
    expected.TreeRoot = true;
    expected.TreePath = "D:\\Trees";
    expected.FHidden = true;
    EXPECT_EQ(expected, ReadOptions(m.Source()));
}

TEST(SettingsTest, OtherSectionsFillTheirFields)
{
    MapSource m;
    // Lower-case "window" and "toolbar" still reach [Window] Toolbar.
    m.Set("window", "toolbar", "0")
        .Set("Window", "Tree", "1,0,0,10,10")
        .Set("WorkFolder", "2", "C:\\Work")
        .Set("Program", "RAR", "C:\\Tools\\rar.exe")
        .Set("Program", "Edit", "write.exe")
        .Set("Archive", "Type", "3")
        .Set("Archive", "Compression", "7") // no such level
        .Set("Rename", "ChangeExt", "0")
        .Set("Function", "F8", "#copy")
        .Set("Function", "^F11", "[Edit]#textedit");
    const TSettings s = ReadSettings(m.Source());
    EXPECT_FALSE(s.Window.Toolbar);
    // A first placement field of 1 means maximised.
    EXPECT_TRUE(s.Window.Tree.Maximized);
    // WorkFolder keys count from 1, so key "2" lands at index 1.
    EXPECT_EQ("C:\\Work", s.WorkFolders[1]);
    EXPECT_EQ("C:\\Tools\\rar.exe", s.Program.RAR);
    EXPECT_EQ("write.exe", s.Program.Edit);
    // View was not set, so it keeps its default.
    EXPECT_EQ("notepad.exe", s.Program.View);
    EXPECT_EQ(3, s.Archive.Type);
    // An out-of-range compression level gives the key's default, which is 1.
    EXPECT_EQ(1, s.Archive.Compression);
    EXPECT_FALSE(s.ChangeExt);
    // F8 is index 6 because the keys start at F2; ^F11 is the last, index 17.
    EXPECT_EQ("#copy", s.FunctionKeys[6]);
    EXPECT_EQ("[Edit]#textedit", s.FunctionKeys[17]);
    EXPECT_EQ("", s.FunctionKeys[7]);
}

TEST(SettingsTest, FunctionKeyNames)
{
    // Indexes 0 to 6 name F2 to F8 and 7 to 17 name ^F1 to ^F11, 18 keys in all. Any index outside
    // that gives an empty name.
    EXPECT_EQ("F2", FunctionKeyName(0));
    EXPECT_EQ("F8", FunctionKeyName(6));
    EXPECT_EQ("^F1", FunctionKeyName(7));
    EXPECT_EQ("^F11", FunctionKeyName(17));
    EXPECT_EQ("", FunctionKeyName(18));
    EXPECT_EQ("", FunctionKeyName(-1));
}

TEST(SettingsTest, KeysTheProgramDoesNotKnowAreAMistakeOfTheProgram)
{
    const TSettingSource source = MapSource().Source();
    // The readers throw even though the source is empty, because the key is checked against the
    // table before any value is used.
    EXPECT_THROW(ReadBoolSetting(source, "Option", "NoSuchKey"), Exception);
    // A known key read as the wrong type.
    EXPECT_THROW(ReadIntSetting(source, "Option", "Hidden"), Exception);
    EXPECT_THROW(ReadStringSetting(source, "Option", "FFont"), Exception);
}

TEST(SettingsTest, ParseSettingInt)
{
    // The table writes INT_MIN as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int. "2147483648" must give nullopt instead of wrapping.
    const struct
    {
        const char *Text;
        std::optional<int> Value;
    } cases[] = {
        {"7", 7},
        {"  12 ", 12},
        {"+3", 3},
        {"-40", -40},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Value, ParseSettingInt(c.Text)) << '"' << c.Text << '"';
}

// Fields are name, size and bold. A bold field that is a nonzero number means true, while a bold
// field that is not a number, or is absent, means false. A size outside the accepted range or not
// a number takes def's 9, and an empty name takes def's name. An unclosed quote ends the name at
// the comma, and fields after the third are ignored.
TEST(SettingsTest, FontStrings)
{
    const TFontSetting def{"MS Sans Serif", 9, false};
    // A name of LF_FACESIZE characters leaves no room for the terminating null in a Windows face
    // name, so the parser uses the default name.
    const AnsiString longName(LF_FACESIZE, 'x');
    const struct
    {
        AnsiString Text;
        TFontSetting Font;
    } cases[] = {
        {"\"MS Sans Serif\",9,0", {"MS Sans Serif", 9, false}},
        {"\"Arial, Narrow\",12,1", {"Arial, Narrow", 12, true}}, // comma inside the quotes
        {" \"Lucida Console\" , 10 , 1 ", {"Lucida Console", 10, true}},
        {"Tahoma,10", {"Tahoma", 10, false}}, // name and size only: not bold
        {"Tahoma,10,abc", {"Tahoma", 10, false}},
        {"Tahoma,10,2", {"Tahoma", 10, true}},
        {"Tahoma,10,1,extra", {"Tahoma", 10, true}},
        {"Tahoma,-5,1", {"Tahoma", 9, true}},
        {"Tahoma,0,0", {"Tahoma", 9, false}},
        {"Tahoma,500,0", {"Tahoma", 9, false}},
        {"Tahoma,big,1", {"Tahoma", 9, true}},
        {",11,1", {"MS Sans Serif", 11, true}},
        {"\"\",11,0", {"MS Sans Serif", 11, false}},
        {"", def},
        {"\"Courier New\"", {"Courier New", 9, false}},
        {"\"Unclosed,10,1", {"Unclosed", 10, true}},
        {"\"" + longName + "\",10,0", {"MS Sans Serif", 10, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Font, ParseFontSetting(c.Text, def)) << c.Text;
}

// FormatFontSetting quotes the name, so the comma in "Arial, Narrow" survives a round trip. Bold
// is written as 1 or 0.
TEST(SettingsTest, FontStringsReadBackAsWritten)
{
    const TFontSetting fonts[] = {
        {"MS Sans Serif", 9, false}, {"Arial, Narrow", 14, true}, {"Courier New", 72, false}};
    for (const TFontSetting &font : fonts)
        EXPECT_EQ(font, ParseFontSetting(FormatFontSetting(font), TFontSetting{})) << font.Name;
    EXPECT_EQ("\"Arial\",10,1", FormatFontSetting({"Arial", 10, true}));
}

TEST(SettingsTest, PlacementStrings)
{
    // Each field that cannot be used takes the matching field of this default, one field at a
    // time.
    const TWindowPlacement def{false, 100, 100, 800, 600};
    const struct
    {
        const char *Text;
        const char *Expected;
    } cases[] = {
        {"0,10,20,640,480", "0,10,20,640,480"},
        {"0,-1200,-30,640,480", "0,-1200,-30,640,480"}, // a screen left of the main one
        {"1,0,0,0,0", "1,0,0,800,600"},                 // maximised; a size of 0 is no size
        {"2,10,20,640,480", "0,10,20,640,480"},         // only 1 means maximised
        {"0,10,20,-5,300", "0,10,20,800,300"},
        {"0,10,20,640", "0,10,20,640,600"},
        {"x,y,20,640,480", "0,100,20,640,480"},
        {"", "0,100,100,800,600"},
        {"garbage", "0,100,100,800,600"},
        {" 1 , 5 , 6 , 700 , 500 ", "1,5,6,700,500"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, FormatWindowPlacement(ParsePlacementSetting(c.Text, def))) << c.Text;
}

// Each test gets its own empty TempFolder, so files never carry over between tests.
class SettingsFileTest : public ::testing::Test
{
  protected:
    AnsiString IniName() const { return Temp / "velmora.ini"; }
    fwtest::TempFolder Temp;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaults)
{
    // The folder does not exist, so nothing can be read and every value is a default.
    const TIniFile ini(Temp / "missing\\velmora.ini");
    const TSettings s = ReadSettings(IniSettingSource(ini));
    EXPECT_EQ(TOptions{}, s.Option);
    EXPECT_EQ(TProgramSettings{}, s.Program);
    EXPECT_EQ("0,100,100,550,500", FormatWindowPlacement(s.Window.File));
}

TEST_F(SettingsFileTest, ReadsTheFileAndWritingOneKeyKeepsTheOthers)
{
    // The lower-case [option] and esc check that file reads ignore case too.
    Temp.WriteFile("velmora.ini", "[Window]\r\nFile=1,0,0,800,600\r\n"
                                  "[option]\r\nesc=3\r\nViews=2\r\nFFont=\"Arial, Narrow\",12,1\r\n"
                                  "Col=-4\r\nAutoCol=0\r\n"
                                  "[Function]\r\n^F2=#delete\r\n");
    TIniFile ini(IniName());
    ini.WriteInteger("Option", "Sort", 3);
    ini.WriteString("WorkFolder", "1", "C:\\Work");
    // The update lands before the second TIniFile opens the file. The checks below then show that
    // the written keys and the keys already in the file are all read back.
    ini.UpdateFile();

    const TIniFile reread(IniName());
    const TSettings s = ReadSettings(IniSettingSource(reread));
    EXPECT_TRUE(s.Window.File.Maximized);
    EXPECT_EQ(3, s.Option.Esc);
    EXPECT_TRUE(s.Option.LargeIcons);
    EXPECT_EQ((TFontSetting{"Arial, Narrow", 12, true}), s.Option.FileFont);
    EXPECT_FALSE(s.Option.AutoCol);
    // Col=-4 is outside the column range, so the default of 2 columns applies.
    EXPECT_EQ(2, s.Option.Col); // a negative column count is no count
    EXPECT_EQ(3, s.Option.Sort);
    EXPECT_EQ("C:\\Work", s.WorkFolders[0]);
    // ^F2 is index 8: the seven F keys, then ^F1 at 7.
    EXPECT_EQ("#delete", s.FunctionKeys[8]);
}

} // namespace

namespace
{

// Esc values outside 0..3 mean "Esc does nothing", so they are kept rather than read as the
// default (which minimises the window).
TEST(SettingsTest, EscKeepsValuesThatDoNothing)
{
    // Esc has no range in the table, so any number is kept as written, and atoi gives the expected
    // value.
    for (const char *value : {"5", "-1", "4"})
        EXPECT_EQ(atoi(value),
                  ReadSettings(MapSource().Set("Option", "ESC", value).Source()).Option.Esc)
            << value;
    // Text that is not a number still gives Esc's default of 2.
    EXPECT_EQ(2, ReadSettings(MapSource().Set("Option", "Esc", "x").Source()).Option.Esc);
}

} // namespace
