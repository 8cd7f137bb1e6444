/*
 * Checks the pure start-up helpers: reading and writing the window placement text, taking the
 * start folder from a command line, splitting, joining and merging the text of last.dir, and
 * choosing what the window shows first. The round-trip tests feed each formatter's output back
 * into its parser. The ChooseStartFolder cases show the order of precedence between a command-line
 * folder, the options and the remembered drive folders.
 */
#include "app/settings/Startup.h"

#include <gtest/gtest.h>

namespace
{

// One stored placement text and the placement ParseWindowPlacement should give for it.
struct PlacementCase
{
    const char *Value;
    TWindowPlacement Expected;
};

TEST(StartupTest, WindowPlacementTakesEachFieldOrItsDefault)
{
    // Fields are read by position, and a field that is missing, blank or no number takes its own
    // default from 0,100,100,550,500. For example, "0,x,40,,700" keeps 40 and 700 but gets Left
    // 100 and Width 550. A first field of 2 reads as not maximized, a number too large for an int
    // falls back like text, and fields past the fifth are dropped.
    const PlacementCase cases[] = {
        {"0,100,100,550,500", {false, 100, 100, 550, 500}}, // first start's default value
        {"0,10,20,800,600", {false, 10, 20, 800, 600}},
        {"1,-4,-4,1288,1008", {true, -4, -4, 1288, 1008}},
        {"", {false, 100, 100, 550, 500}},
        {"1", {true, 100, 100, 550, 500}},
        {"0,30,40", {false, 30, 40, 550, 500}},
        {"0,x,40,,700", {false, 100, 40, 550, 700}},
        {" 0 , 5 , 6 , 700 , 650 ", {false, 5, 6, 700, 650}},
        {"2,1,2,3,4", {false, 1, 2, 3, 4}},
        {"0,99999999999,1,2,3", {false, 100, 1, 2, 3}},
        {"0,1,2,3,4,5,6", {false, 1, 2, 3, 4}},
    };
    for (const PlacementCase &c : cases)
    {
        const TWindowPlacement p = ParseWindowPlacement(c.Value);
        EXPECT_EQ(c.Expected.Maximized, p.Maximized) << c.Value;
        EXPECT_EQ(c.Expected.Left, p.Left) << c.Value;
        EXPECT_EQ(c.Expected.Top, p.Top) << c.Value;
        EXPECT_EQ(c.Expected.Width, p.Width) << c.Value;
        EXPECT_EQ(c.Expected.Height, p.Height) << c.Value;
    }
}

TEST(StartupTest, WindowPlacementRoundTrip)
{
    const TWindowPlacement p{true, -8, 12, 1296, 1016};
    // Maximized is written as 1 and the numbers keep their sign, so the negative offsets of a
    // maximized window survive the trip.
    EXPECT_EQ("1,-8,12,1296,1016", FormatWindowPlacement(p));
    const TWindowPlacement back = ParseWindowPlacement(FormatWindowPlacement(p));
    EXPECT_TRUE(back.Maximized);
    EXPECT_EQ(-8, back.Left);
    EXPECT_EQ(1016, back.Height);
}

TEST(StartupTest, StartFolderParameterLosesOnePairOfQuotes)
{
    // The program name, quoted or not, is skipped and the rest is trimmed. A quote pair around the
    // whole rest is removed, so "" gives an empty folder, while an unclosed quote stays in the
    // text.
    const struct
    {
        const char *CommandLine;
        const char *Expected;
    } cases[] = {
        {"velmora.exe", ""},
        {"\"C:\\Program Files\\velmora.exe\"", ""},
        {"velmora.exe D:\\Data", "D:\\Data"},
        {"velmora.exe \"D:\\My Data\"", "D:\\My Data"},
        {"\"C:\\Velmora 4\\velmora.exe\" \"D:\\My Data\"  ", "D:\\My Data"},
        {"velmora.exe   D:\\Data  ", "D:\\Data"},
        {"velmora.exe \"\"", ""},
        {"velmora.exe \"D:\\x", "\"D:\\x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, StartFolderParameter(c.CommandLine)) << c.CommandLine;
}

TEST(StartupTest, LastDirSplitsDriveFoldersFromTheDriveLine)
{
    using Lines = std::vector<AnsiString>;
    // In these cases, lines holding '=' are drive folders and a last line without '=' is the
    // current drive. Blank lines are skipped, and a bare LF ends a line just as CRLF does.
    const struct
    {
        const char *Name;
        const char *Text;
        TLastDir Expected;
    } cases[] = {
        {"folders and drive",
         "C:\\=C:\\Windows\\System\r\nD:\\=D:\\Data\r\nD:\r\n",
         {Lines{"C:\\=C:\\Windows\\System", "D:\\=D:\\Data"}, "D:"}},
        {"empty file", "", {{}, ""}},
        {"empty lines", "\r\n\r\n", {{}, ""}},
        {"only a drive line, Unix line ends", "\\\\srv\\share\n", {{}, "\\\\srv\\share"}},
        // A file cut before its drive line keeps all its folders.
        {"cut before the drive line",
         "C:\\=C:\\a\r\nD:\\=D:\\b",
         {Lines{"C:\\=C:\\a", "D:\\=D:\\b"}, ""}},
    };
    for (const auto &c : cases)
    {
        const TLastDir l = SplitLastDir(c.Text);
        EXPECT_EQ(c.Expected.DriveFolders, l.DriveFolders) << c.Name;
        EXPECT_EQ(c.Expected.Drive, l.Drive) << c.Name;
    }
}

TEST(StartupTest, LastDirRoundTrip)
{
    const TLastDir l{{"C:\\=C:\\Windows", "Z:\\=Z:\\tmp\\a b"}, "Z:"};
    // Each folder line and then the drive line are ended with CRLF, the layout SplitLastDir reads
    // back.
    EXPECT_EQ("C:\\=C:\\Windows\r\nZ:\\=Z:\\tmp\\a b\r\nZ:\r\n", JoinLastDir(l));
    const TLastDir back = SplitLastDir(JoinLastDir(l));
    EXPECT_EQ(l.DriveFolders, back.DriveFolders);
    EXPECT_EQ(l.Drive, back.Drive);
}

TEST(StartupTest, LastDirAtCloseKeepsWhatTheFileHeld)
{
    using Lines = std::vector<AnsiString>;
    // The drive part before '=' is matched ignoring case, so the run's "d:\" line takes the place
    // of the saved "D:\" line, in the run's spelling. Drives only the run knows are appended in
    // run order. An empty run leaves the saved lines, UNC ones included, as they were.
    const struct
    {
        const char *Name;
        Lines Saved;  // the file's drive lines before the close
        Lines Run;    // what the run remembers
        Lines Merged; // the file's drive lines after it
    } cases[] = {
        {"run replaces its drives in place",
         {"C:\\=C:\\a", "D:\\=D:\\b"},
         {"d:\\=D:\\new"},
         {"C:\\=C:\\a", "d:\\=D:\\new"}},
        {"drives only the run knows come last",
         {"C:\\=C:\\a"},
         {"E:\\=E:\\x", "C:\\=C:\\y"},
         {"C:\\=C:\\y", "E:\\=E:\\x"}},
        {"no file before", {}, {"C:\\=C:\\a"}, {"C:\\=C:\\a"}},
        {"nothing visited",
         {"C:\\=C:\\a", "\\\\srv\\share\\=\\\\srv\\share\\d"},
         {},
         {"C:\\=C:\\a", "\\\\srv\\share\\=\\\\srv\\share\\d"}},
    };
    for (const auto &c : cases)
    {
        // The saved drive "C:" is passed in to show that the result's drive is the one given for
        // this close.
        const TLastDir merged = MergeLastDir(TLastDir{c.Saved, "C:"}, c.Run, "D:");
        EXPECT_EQ(c.Merged, merged.DriveFolders) << c.Name;
        EXPECT_EQ("D:", merged.Drive) << c.Name; // the drive shown at this close
    }
}

TEST(StartupTest, StartFolderFollowsTheParameterTheOptionsAndLastDir)
{
    using Lines = std::vector<AnsiString>;
    // A parameter that is a folder is shown as given and the file is ignored. Otherwise the file's
    // folder lines come back unless saving is off, and with StartDir the Start folder is shown and
    // the file's drive line is dropped.
    const struct
    {
        const char *Name;
        const char *Parameter;
        bool ParameterIsFolder;
        TStartOptions Options;
        std::optional<AnsiString> LastDir; // the file's text; none: no file
        TStartPlan Expected;
    } cases[] = {
        {"first start: nothing to show, the window falls back to C:",
         "",
         false,
         TStartOptions{},
         std::nullopt,
         {"", {}, ""}},
        {"the command line's folder wins, last.dir is not read",
         "D:\\Data",
         true,
         TStartOptions{true, "C:\\windows", true},
         "C:\\=C:\\a\r\nC:\r\n",
         {"D:\\Data", {}, ""}},
        {"a parameter that is no folder: the normal rules",
         "D:\\missing",
         false,
         TStartOptions{},
         "C:\\=C:\\a\r\nC:\r\n",
         {"", Lines{"C:\\=C:\\a"}, "C:"}},
        {"StartDir shows Start but still restores the drive folders",
         "",
         false,
         TStartOptions{true, "D:\\Work", true},
         "C:\\=C:\\a\r\nD:\\=D:\\b\r\nC:\r\n",
         {"D:\\Work", Lines{"C:\\=C:\\a", "D:\\=D:\\b"}, ""}},
        {"SaveLastDir off ignores the file",
         "",
         false,
         TStartOptions{false, "C:\\", false},
         "C:\\=C:\\a\r\nC:\r\n",
         {"", {}, ""}},
        {"an empty last.dir gives no drive",
         "",
         false,
         TStartOptions{},
         AnsiString(""),
         {"", {}, ""}},
    };
    for (const auto &c : cases)
    {
        const TStartPlan plan =
            ChooseStartFolder(c.Parameter, c.ParameterIsFolder, c.Options, c.LastDir);
        EXPECT_EQ(c.Expected.Folder, plan.Folder) << c.Name;
        EXPECT_EQ(c.Expected.DriveFolders, plan.DriveFolders) << c.Name;
        EXPECT_EQ(c.Expected.Drive, plan.Drive) << c.Name;
    }
}

} // namespace
