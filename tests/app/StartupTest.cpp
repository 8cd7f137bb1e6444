/*
 * Checks the startup logic that needs no window. It covers the window placement text, taking the
 * start folder from the command line, and splitting, joining and merging the remembered per-drive
 * folders. It also covers ChooseStartFolder, which combines a command-line folder, the options and
 * the remembered text into a TStartPlan. The remembered text is passed as an optional string, with
 * std::nullopt when there is none.
 */
#include "app/Startup.h"

#include <gtest/gtest.h>

namespace
{

struct PlacementCase
{
    // Comma-separated Maximized,Left,Top,Width,Height text.
    const char *Value;
    TWindowPlacement Expected;
};

TEST(StartupTest, WindowPlacementTakesEachFieldOrItsDefault)
{
    // Each field is parsed on its own. An empty, non-numeric or overflowing field takes its
    // default (false,100,100,550,500), spaces around a field are trimmed, and fields past the
    // fifth are ignored. Only "1" maximizes, so "2" gives false.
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
    // Fields are written in parse order without spaces, so the text parses back to the same
    // values.
    EXPECT_EQ("1,-8,12,1296,1016", FormatWindowPlacement(p));
    const TWindowPlacement back = ParseWindowPlacement(FormatWindowPlacement(p));
    EXPECT_TRUE(back.Maximized);
    EXPECT_EQ(-8, back.Left);
    EXPECT_EQ(1016, back.Height);
}

TEST(StartupTest, StartFolderParameterLosesOnePairOfQuotes)
{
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
    // The program name, quoted or not, is skipped and surrounding spaces are trimmed. One pair of
    // enclosing quotes is removed, so "" gives an empty folder, while an unclosed quote stays in
    // the result.
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, StartFolderParameter(c.CommandLine)) << c.CommandLine;
}

TEST(StartupTest, LastDirSplitsDriveFoldersFromTheDriveLine)
{
    // Lines holding '=' become drive folders in file order, and a line without one is the shown
    // drive. Empty lines are skipped, and LF alone ends a line as CRLF does.
    TLastDir l = SplitLastDir("C:\\=C:\\Windows\\System\r\nD:\\=D:\\Data\r\nD:\r\n");
    EXPECT_EQ((std::vector<AnsiString>{"C:\\=C:\\Windows\\System", "D:\\=D:\\Data"}),
              l.DriveFolders);
    EXPECT_EQ("D:", l.Drive);

    l = SplitLastDir("");
    EXPECT_TRUE(l.DriveFolders.empty());
    EXPECT_EQ("", l.Drive);

    l = SplitLastDir("\r\n\r\n");
    EXPECT_TRUE(l.DriveFolders.empty());
    EXPECT_EQ("", l.Drive);

    // Only a drive line, written with Unix line ends.
    l = SplitLastDir("\\\\srv\\share\n");
    EXPECT_TRUE(l.DriveFolders.empty());
    EXPECT_EQ("\\\\srv\\share", l.Drive);

    // A file cut before its drive line keeps all its folders.
    l = SplitLastDir("C:\\=C:\\a\r\nD:\\=D:\\b");
    EXPECT_EQ(2u, l.DriveFolders.size());
    EXPECT_EQ("", l.Drive);
}

TEST(StartupTest, LastDirRoundTrip)
{
    const TLastDir l{{"C:\\=C:\\Windows", "Z:\\=Z:\\tmp\\a b"}, "Z:"};
    // Each drive folder and then the drive end with CRLF, which SplitLastDir reads back unchanged.
    EXPECT_EQ("C:\\=C:\\Windows\r\nZ:\\=Z:\\tmp\\a b\r\nZ:\r\n", JoinLastDir(l));
    const TLastDir back = SplitLastDir(JoinLastDir(l));
    EXPECT_EQ(l.DriveFolders, back.DriveFolders);
    EXPECT_EQ(l.Drive, back.Drive);
}

TEST(StartupTest, LastDirAtCloseKeepsWhatTheFileHeld)
{
    using Lines = std::vector<AnsiString>;
    const struct
    {
        const char *Name;
        Lines Saved;  // the file's drive lines before the close
        Lines Run;    // what the run remembers
        Lines Merged; // the file's drive lines after it
    } cases[] = {
        {"run replaces its drives in place", {"C:\\=C:\\a", "D:\\=D:\\b"}, {"d:\\=D:\\new"},
         {"C:\\=C:\\a", "d:\\=D:\\new"}},
        {"drives only the run knows come last", {"C:\\=C:\\a"}, {"E:\\=E:\\x", "C:\\=C:\\y"},
         {"C:\\=C:\\y", "E:\\=E:\\x"}},
        {"no file before", {}, {"C:\\=C:\\a"}, {"C:\\=C:\\a"}},
        {"nothing visited", {"C:\\=C:\\a", "\\\\srv\\share\\=\\\\srv\\share\\d"}, {},
         {"C:\\=C:\\a", "\\\\srv\\share\\=\\\\srv\\share\\d"}},
    };
    for (const auto &c : cases)
    {
        // Saved lines keep their order. A run line replaces the saved line for the same drive,
        // matched regardless of case (here "d:" replaces "D:"), and drives the file lacked are
        // appended in run order. The saved drive "C:" gives way to the drive passed in.
        const TLastDir merged = MergeLastDir(TLastDir{c.Saved, "C:"}, c.Run, "D:");
        EXPECT_EQ(c.Merged, merged.DriveFolders) << c.Name;
        EXPECT_EQ("D:", merged.Drive) << c.Name; // the drive shown at this close
    }
}

TEST(StartupTest, FirstStartHasNothingToShowSoTheWindowFallsBackToC)
{
    // The arguments are the command-line folder, whether it is an existing folder, the options and
    // the remembered text.
    const TStartPlan plan = ChooseStartFolder("", false, TStartOptions{}, std::nullopt);
    EXPECT_EQ("", plan.Folder);
    EXPECT_TRUE(plan.DriveFolders.empty());
    EXPECT_EQ("", plan.Drive);
}

TEST(StartupTest, CommandLineFolderWinsAndLastDirIsNotRead)
{
    const TStartOptions options{true, "C:\\windows", true};
    // With an existing folder the plan holds only that folder; nothing is taken from the text.
    const TStartPlan plan =
        ChooseStartFolder("D:\\Data", true, options, AnsiString("C:\\=C:\\a\r\nC:\r\n"));
    EXPECT_EQ("D:\\Data", plan.Folder);
    EXPECT_TRUE(plan.DriveFolders.empty());
    EXPECT_EQ("", plan.Drive);
}

TEST(StartupTest, ParameterThatIsNoFolderFallsBackToTheNormalRules)
{
    const TStartPlan plan = ChooseStartFolder("D:\\missing", false, TStartOptions{},
                                              AnsiString("C:\\=C:\\a\r\nC:\r\n"));
    EXPECT_EQ("", plan.Folder);
    EXPECT_EQ((std::vector<AnsiString>{"C:\\=C:\\a"}), plan.DriveFolders);
    EXPECT_EQ("C:", plan.Drive);
}

TEST(StartupTest, StartDirShowsStartButStillRestoresTheDriveFolders)
{
    const TStartOptions options{true, "D:\\Work", true};
    // The start folder replaces the remembered drive, so Drive stays empty while the drive folders
    // are still restored.
    const TStartPlan plan =
        ChooseStartFolder("", false, options, AnsiString("C:\\=C:\\a\r\nD:\\=D:\\b\r\nC:\r\n"));
    EXPECT_EQ("D:\\Work", plan.Folder);
    EXPECT_EQ((std::vector<AnsiString>{"C:\\=C:\\a", "D:\\=D:\\b"}), plan.DriveFolders);
    EXPECT_EQ("", plan.Drive);
}

TEST(StartupTest, SaveLastDirOffIgnoresTheFile)
{
    const TStartOptions options{false, "C:\\", false};
    // These options turn the remembered text off entirely, leaving no folder, drive folders or
    // drive.
    const TStartPlan plan =
        ChooseStartFolder("", false, options, AnsiString("C:\\=C:\\a\r\nC:\r\n"));
    EXPECT_EQ("", plan.Folder);
    EXPECT_TRUE(plan.DriveFolders.empty());
    EXPECT_EQ("", plan.Drive);
}

TEST(StartupTest, EmptyLastDirGivesNoDrive)
{
    const TStartPlan plan = ChooseStartFolder("", false, TStartOptions{}, AnsiString(""));
    EXPECT_TRUE(plan.DriveFolders.empty());
    EXPECT_EQ("", plan.Drive);
}

} // namespace
