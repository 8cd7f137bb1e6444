/*
 * Tests TIniFile against a file in a fresh temporary folder from the IniFile fixture. The tests
 * check that values written are read back, that names match without regard to case, that section
 * and key listings are complete and that bad writes raise. Lines copies a TStrings into a vector,
 * so a whole listing can be compared in one expectation.
 */
#include "framework/IniFiles.h"

#include "framework/StringList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <vector>

using fwtest::TempFolder;

namespace
{

std::vector<AnsiString> Lines(const TStrings &list)
{
    std::vector<AnsiString> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

class IniFile : public ::testing::Test
{
  protected:
    TempFolder dir;
    // Declared after dir, so the folder exists when the file object is built.
    TIniFile ini{dir / "velmora.ini"};
};

} // namespace

TEST_F(IniFile, ReadsWhatWasWritten)
{
    ini.WriteString("Option", "StartDir", "C:\\Work");
    ini.WriteInteger("Window", "Left", -20);
    ini.WriteBool("Option", "SaveLastDir", true);
    ini.WriteString("Option", "Empty", "");

    EXPECT_EQ(ini.ReadString("OPTION", "startdir", "x"), "C:\\Work"); // names ignore case
    EXPECT_EQ(ini.ReadInteger("window", "LEFT", 0), -20);
    EXPECT_TRUE(ini.ReadBool("Option", "SaveLastDir", false));
    EXPECT_EQ(ini.ReadString("Option", "Empty", "default"), "");    // present, though empty
    EXPECT_EQ(ini.ReadString("Option", "Missing", "def "), "def "); // trailing blank kept
    EXPECT_EQ(ini.ReadString("NoSection", "Missing", "d"), "d");

    // UpdateFile flushes pending writes so the raw text can be read from disk.
    ini.UpdateFile();
    std::string file = dir.ReadFile("velmora.ini");
    EXPECT_NE(file.find("StartDir=C:\\Work"), std::string::npos) << file;
}

TEST_F(IniFile, NonNumbersGiveTheDefault)
{
    ini.WriteString("S", "Text", "abc");
    ini.WriteString("S", "Hex", "$FF");
    ini.WriteString("S", "Huge", "99999999999");
    EXPECT_EQ(ini.ReadInteger("S", "Text", 7), 7);
    // A number with a $ prefix is read as hex, so $FF gives 255, while text and an out-of-range
    // number give the default.
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 7), 255);
    EXPECT_EQ(ini.ReadInteger("S", "Huge", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
    // A value that is not a boolean returns whichever default is passed.
    EXPECT_TRUE(ini.ReadBool("S", "Text", true));
    EXPECT_FALSE(ini.ReadBool("S", "Text", false));
}

TEST_F(IniFile, LongValuesAndLongListsAreNotCut)
{
    AnsiString value;
    for (int i = 0; i < 1500; ++i)
        value += IntToStr(i) + " "; // about 6,000 characters
    value += "end";
    ini.WriteString("Long", "Value", value);
    // A value of about 6,000 characters comes back whole.
    EXPECT_EQ(ini.ReadString("Long", "Value", ""), value);

    // About 6,000 characters of key names and as many of section names.
    AnsiString longName(36, 'n');
    for (int i = 0; i < 150; ++i)
    {
        ini.WriteInteger("Many", longName + IntToStr(i), i);
        ini.WriteInteger(longName + IntToStr(i), "k", i);
    }
    TStringList names;
    ini.ReadSection("Many", &names);
    ASSERT_EQ(names.Count(), 150);
    EXPECT_EQ(names[149], longName + "149");
    ini.ReadSections(&names);
    // The 150 long-named sections plus Long and Many make 152, listed in the order they were
    // written.
    ASSERT_EQ(names.Count(), 152);
    EXPECT_EQ(names[151], longName + "149");
}

TEST_F(IniFile, SectionsAndKeys)
{
    ini.WriteString("First", "a", "1");
    ini.WriteString("First", "b", "x=y");
    ini.WriteString("Second", "c", "3");

    TStringList list;
    // The stale line shows that ReadSections clears the list before filling it.
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"First", "Second"}));
    ini.ReadSection("first", &list);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"a", "b"}));
    ini.ReadSectionValues("First", &list);
    // Only the first '=' splits key from value, so b's value keeps its own '='.
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"a=1", "b=x=y"}));
    EXPECT_EQ(list.Values("b"), "x=y");

    EXPECT_TRUE(ini.SectionExists("SECOND"));
    EXPECT_TRUE(ini.ValueExists("First", "B"));
    EXPECT_FALSE(ini.ValueExists("First", "c"));

    ini.DeleteKey("First", "A");
    EXPECT_FALSE(ini.ValueExists("First", "a"));
    EXPECT_EQ(ini.ReadString("First", "b", ""), "x=y");

    ini.EraseSection("first");
    EXPECT_FALSE(ini.SectionExists("First"));
    EXPECT_EQ(ini.ReadString("First", "b", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("Second", "c", ""), "3");
    ini.EraseSection("NeverThere");

    TIniFile missing(dir / "missing.ini"); // erasing from a file that is not there is no error
    missing.EraseSection("S");
    missing.DeleteKey("S", "k");
    EXPECT_FALSE(missing.SectionExists("S"));
}

TEST_F(IniFile, RelativeNameIsTakenAgainstTheCurrentFolder)
{
    AnsiString old = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.Path()));
    TIniFile relative("rel.ini");
    SetCurrentDir(old);
    // The name is made absolute when the object is built, so switching the folder back afterwards
    // does not move the file.
    EXPECT_TRUE(SameText(relative.FileName(), dir / "rel.ini"));
    relative.WriteString("S", "k", "v");
    relative.UpdateFile();
    EXPECT_TRUE(FileExists(dir / "rel.ini"));
}

TEST_F(IniFile, BadWritesRaise)
{
    TIniFile nowhere(dir / "no\\such\\folder\\x.ini");
    try
    {
        nowhere.WriteString("S", "k", "v");
        ADD_FAILURE() << "no exception";
    }
    catch (const EFCreateError &e)
    {
        // The message carries the full file name.
        EXPECT_EQ(e.Message(), "Unable to write to " + nowhere.FileName());
    }
    // A line break in a value, a line break in a key and '=' in a key each raise, and none of
    // these writes creates section S.
    EXPECT_THROW(ini.WriteString("S", "k", "two\r\nlines"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "k\n[Evil]", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileException);
    EXPECT_FALSE(ini.SectionExists("S"));
}

TEST_F(IniFile, ValuesKeepQuotesAndBlanks)
{
    const char *values[] = {"\"C:\\Program Files\\x.exe\" \"%1\"",
                            "\"quoted\"",
                            "'single'",
                            "  padded  ",
                            "\"",
                            "a \"middle\" quote"};
    for (const char *v : values)
    {
        SCOPED_TRACE(v);
        ini.WriteString("Program", "Cmd", v);
        EXPECT_EQ(ini.ReadString("Program", "Cmd", ""), v);
    }
}
