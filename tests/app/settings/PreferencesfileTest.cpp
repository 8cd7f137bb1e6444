// The preferences' settings record and the settings files it is loaded from and saved to.
#include "app/settings/Preferencesfile.h"

#include "framework/IniFiles.h"
#include "framework/SysUtils.h"
#include "support/PreferenceSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

// What the main window reads from a settings file.
TSettings MainWindowReads(const AnsiString &FileName)
{
    const TIniFile ini(FileName);
    return ReadSettings(IniSettingSource(ini));
}

void ExpectSameSettings(const TSettings &A, const TSettings &B)
{
    EXPECT_EQ(A.Option, B.Option);
    EXPECT_EQ(A.Program, B.Program);
    EXPECT_EQ(A.Archive, B.Archive);
    EXPECT_EQ(A.ChangeExt, B.ChangeExt);
    EXPECT_EQ(FormatWindowPlacement(A.Window.File), FormatWindowPlacement(B.Window.File));
    EXPECT_EQ(FormatWindowPlacement(A.Window.Tree), FormatWindowPlacement(B.Window.Tree));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(A.WorkFolders[i], B.WorkFolders[i]);
    for (int i = 0; i < FunctionKeyCount; ++i)
        EXPECT_EQ(A.FunctionKeys[i], B.FunctionKeys[i]) << FunctionKeyName(i);
}

TEST(PreferencesFileTest, WithoutAFileTheDialogShowsWhatTheMainWindowUses)
{
    fwtest::TempFolder temp;
    const TPreferenceSettings s = LoadSettings(temp / "velmora.ini");
    EXPECT_EQ(TPreferenceSettings{}, s);
    EXPECT_EQ(MainWindowReads(temp / "velmora.ini").Option, s.Option);
    // The values on which the dialog used to differ from the main window.
    EXPECT_EQ(1, s.Option.CharCase);
    EXPECT_FALSE(s.Option.Icon);
    EXPECT_EQ(0, s.Option.Focus);
    EXPECT_FALSE(s.Option.PathCaption);
    EXPECT_EQ(1, s.Option.Sort);
    EXPECT_FALSE(s.Option.RemRead);
    EXPECT_FALSE(s.Option.CtrlX);
    EXPECT_EQ("arj.exe", s.Program.ARJ);
    EXPECT_EQ("rar.exe", s.Program.RAR);
    EXPECT_EQ("ace32.exe", s.Program.ACE);
    EXPECT_FALSE(FileExists(temp / "velmora.ini"));
}

// The first OK after opening the dialog: whatever the file held (keys missing, values broken,
// other sections), the program works on exactly what it did before.
TEST(PreferencesFileTest, LoadingAndSavingUnchangedChangesNoSettingInEffect)
{
    fwtest::TempFolder temp;
    const std::string window = "[Window]\r\nFile=1,10,20,640,480\r\nToolbar=0\r\n";
    temp.WriteFile("velmora.ini", window + "[WorkFolder]\r\n2=D:\\Work\r\n"
                                           "[Option]\r\n"
                                           "FFont=Arial\r\n" // no size, no bold flag
                                           "CharCase=abc\r\n"
                                           "Hidden=1\r\n"
                                           "Focus=9\r\n" // out of range
                                           "Views=2\r\n" // large icons, as the main window reads it
                                           "AutoCol=0\r\n"
                                           "Col=0\r\n"
                                           "ESC=0\r\n"
                                           "FHidden=1\r\n"
                                           "Unknown=keep me\r\n"
                                           "[Archive]\r\nType=2\r\n"
                                           "[Function]\r\nF5=[Zip]zip.exe\r\n");
    const AnsiString file = temp / "velmora.ini";
    const TSettings before = MainWindowReads(file);

    const TPreferenceSettings s = LoadSettings(file);
    EXPECT_EQ(before.Option, s.Option);
    EXPECT_EQ(TFontSetting({"Arial", 9, false}), s.Option.FileFont);
    EXPECT_EQ(1, s.Option.CharCase);
    EXPECT_TRUE(s.Option.Hidden); // keys after a broken one are still read
    EXPECT_TRUE(s.Option.LargeIcons);
    EXPECT_EQ(2, ColumnIndex(s.Option)); // Col 0 is no column count: the default 2 columns
    EXPECT_EQ(0, s.Option.Esc);
    EXPECT_EQ("[Zip]zip.exe", s.FunctionKeys[3]);

    SaveSettings(file, s);
    ExpectSameSettings(before, MainWindowReads(file));
    const TIniFile ini(file);
    EXPECT_EQ("keep me", ini.ReadString("Option", "Unknown", ""));
    EXPECT_EQ("1", ini.ReadString("Option", "FHidden", ""));
    EXPECT_EQ("1,10,20,640,480", ini.ReadString("Window", "File", ""));
    EXPECT_EQ("0", ini.ReadString("Window", "Toolbar", ""));
    EXPECT_EQ(0u, temp.ReadFile("velmora.ini").find(window)) << "[Window] untouched at the top";
}

TEST(PreferencesFileTest, EveryFieldRoundTripsThroughAFileOfAnotherName)
{
    fwtest::TempFolder temp;
    const TPreferenceSettings s = fwtest::ChangedPreferences();
    SaveSettings(temp / "mine.ini", s);
    EXPECT_EQ(s, LoadSettings(temp / "mine.ini"));
    // The main window reads the same values from it.
    const TSettings main = MainWindowReads(temp / "mine.ini");
    EXPECT_EQ(s.Option, main.Option);
    EXPECT_EQ(s.Program, main.Program);
    for (int i = 0; i < FunctionKeyCount; ++i)
        EXPECT_EQ(s.FunctionKeys[i], main.FunctionKeys[i]);

    // Saved over a file with other values, the second save wins everywhere.
    SaveSettings(temp / "mine.ini", TPreferenceSettings{});
    EXPECT_EQ(TPreferenceSettings{}, LoadSettings(temp / "mine.ini"));
}

TEST(PreferencesFileTest, ValuesAreWrittenInTheFormsTheFileDefines)
{
    fwtest::TempFolder temp;
    TPreferenceSettings s = fwtest::ChangedPreferences();
    s.FunctionKeys[0] = ""; // a deleted key is written as an empty value
    SaveSettings(temp / "v.ini", s);
    const TIniFile ini(temp / "v.ini");
    const auto raw = [&](const char *Section, const char *Key) {
        return ini.ReadString(Section, Key, "<missing>");
    };
    EXPECT_EQ("\"Courier New\",11,1", raw("Option", "FFont"));
    EXPECT_EQ("\"Arial\",8,0", raw("Option", "TFont"));
    EXPECT_EQ("1", raw("Option", "Views"));
    EXPECT_EQ("0", raw("Option", "LongName"));
    EXPECT_EQ("1", raw("Option", "CtrlX"));
    EXPECT_EQ("3", raw("Option", "Esc"));
    EXPECT_EQ("0", raw("Option", "AutoCol"));
    EXPECT_EQ("5", raw("Option", "Col"));
    EXPECT_EQ("", raw("Function", "F2"));
    EXPECT_EQ("[Key 17]cmd17.exe %s", raw("Function", "^F11"));
    // FHidden belongs to the folder tree window.
    EXPECT_EQ("<missing>", raw("Option", "FHidden"));

    // "Auto" writes AutoCol true and Col 0, and reads back as "Auto".
    SetColumnIndex(s.Option, 0);
    SaveSettings(temp / "v.ini", s);
    EXPECT_EQ("1", raw("Option", "AutoCol"));
    EXPECT_EQ("0", raw("Option", "Col"));
    EXPECT_EQ(0, ColumnIndex(LoadSettings(temp / "v.ini").Option));
}

TEST(PreferencesFileTest, ColumnIndexAndColumnSetting)
{
    TOptions o;
    EXPECT_EQ(0, ColumnIndex(o));
    SetColumnIndex(o, 4);
    EXPECT_FALSE(o.AutoCol);
    EXPECT_EQ(4, ColumnIndex(o));
    SetColumnIndex(o, 0);
    EXPECT_TRUE(o.AutoCol);
    EXPECT_EQ(4, o.Col);
    SetColumnIndex(o, 7); // no such entry
    SetColumnIndex(o, -1);
    EXPECT_TRUE(o.AutoCol);
    EXPECT_EQ(4, o.Col);
}

TEST(PreferencesFileTest, OpeningAnotherFileReplacesAllFunctionKeys)
{
    fwtest::TempFolder temp;
    SaveSettings(temp / "a.ini", fwtest::ChangedPreferences());
    temp.WriteFile("b.ini", "[Function]\r\n^F3=[B]b.exe\r\n");
    const TPreferenceSettings b = LoadSettings(temp / "b.ini");
    for (int i = 0; i < FunctionKeyCount; ++i)
        EXPECT_EQ(i == 9 ? "[B]b.exe" : "", b.FunctionKeys[i]) << FunctionKeyName(i);
}

TEST(PreferencesFileTest, AValueThatCannotBeWrittenLeavesTheFileAsItWas)
{
    fwtest::TempFolder temp;
    const std::string old = "[Option]\r\nCharCase=2\r\n";
    temp.WriteFile("velmora.ini", old);
    TPreferenceSettings s = fwtest::ChangedPreferences();
    s.FunctionKeys[17] = "two\r\nlines"; // the last key written
    EXPECT_THROW(SaveSettings(temp / "velmora.ini", s), EIniFileException);
    EXPECT_EQ(old, temp.ReadFile("velmora.ini"));

    EXPECT_THROW(SaveSettings(temp / "no such folder\\x.ini", fwtest::ChangedPreferences()),
                 EFCreateError);
}

} // namespace
