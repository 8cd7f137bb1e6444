/*
 * Checks how typed command lines become actions and what running them asks of the main window.
 * ParseCommandWord is tested alone on a program word and its parameters. RunCommandLine,
 * RunFunctionString and RunWithParameters run against a FakeCommandSite that records drives,
 * folders, formats, launches, closes and error texts, so each test reads the results back from its
 * vectors. The history helpers are checked for the ten-line cap, for dropping empty and chosen
 * lines, and for saving and loading. The panel key mapping and layout are checked with fixed
 * numbers.
 */
#include "app/rules/Commandlinerules.h"

#include "FakeCommandSite.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Errors.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Internal words are matched without regard to case. A drive change keeps the letter as typed
// ('d'), while format upper-cases it. "cd.." and "CD\" take the folder from the program word
// itself and ignore Params. A bare "cd" does nothing, and a bare "md" reports the syntax case. A
// quoted "a:" or a digit is not a drive for format.
TEST(CommandlineTest, Words)
{
    using W = TCommandWord;
    const struct
    {
        const char *Program;
        const char *Params;
        W Word;
        const char *Folder;
        char Drive;
        bool Quick;
    } cases[] = {
        {"", "", W::Nothing, "", 0, false},
        {"D:", "", W::ChangeDrive, "", 'D', false},
        {"d:", "", W::ChangeDrive, "", 'd', false},
        {"cd..", "", W::ChangeFolder, "..", 0, false},
        {"CD\\", "ignored", W::ChangeFolder, "\\", 0, false},
        {"cd", "sub", W::ChangeFolder, "sub", 0, false},
        {"Cd", "\"C:\\My Docs\"", W::ChangeFolder, "C:\\My Docs", 0, false},
        {"cd", "", W::Nothing, "", 0, false},
        {"md", "", W::MakeFolderSyntax, "", 0, false},
        {"mkdir", "", W::MakeFolderSyntax, "", 0, false},
        {"MD", "\"New One\"", W::MakeFolder, "New One", 0, false},
        {"mkdir", "New", W::MakeFolder, "New", 0, false},
        {"format", "a: /q", W::Format, "", 'A', true},
        {"FORMAT", "c:", W::Format, "", 'C', false},
        {"format", "c: /Q", W::Format, "", 'C', false},
        {"format", "", W::InvalidDrive, "", 0, false},
        {"format", "1:", W::InvalidDrive, "", 0, false},
        {"format", "\"a:\"", W::InvalidDrive, "", 0, false},
        {"exit", "", W::Exit, "", 0, false},
        {"EXIT", "now", W::Exit, "", 0, false},
    };
    for (const auto &c : cases)
    {
        const TCommandLineAction a = ParseCommandWord(c.Program, c.Params);
        EXPECT_EQ(c.Word, a.Word) << c.Program << " " << c.Params;
        EXPECT_EQ(c.Folder, a.Folder) << c.Program << " " << c.Params;
        EXPECT_EQ(c.Drive, a.Drive) << c.Program << " " << c.Params;
        EXPECT_EQ(c.Quick, a.Quick) << c.Program << " " << c.Params;
    }
}

// Anything that is not an internal word comes back to be run. "D:" with parameters, "cd\windows"
// written as one word and "dd:" are all started as programs under their own names. "copy" is
// handed to "command" with "/k copy" in front of its parameters.
TEST(CommandlineTest, LinesThatStartPrograms)
{
    const struct
    {
        const char *Program;
        const char *Params;
        const char *RunProgram;
        const char *RunParams;
    } cases[] = {
        {"D:", "x", "D:", "x"},
        {"copy", "a.txt b.txt", "command", "/k copy a.txt b.txt"},
        {"notepad", "x.txt", "notepad", "x.txt"},
        {"cd\\windows", "", "cd\\windows", ""},
        {"dd:", "", "dd:", ""},
    };
    for (const auto &c : cases)
    {
        const TCommandLineAction a = ParseCommandWord(c.Program, c.Params);
        EXPECT_TRUE(a.Word == TCommandWord::Run || a.Word == TCommandWord::Copy) << c.Program;
        EXPECT_EQ(c.RunProgram, a.Program) << c.Program;
        EXPECT_EQ(c.RunParams, a.Params) << c.Program;
    }
}

// All ten lines go to one site, and the vectors are checked only at the end. With the fake's
// values, "!" alone gives the shown folder (C:\Data), "!.!" gives the focused name unquoted, and
// "!..!" gives every selected name quoted and joined by spaces. Leading blanks are trimmed, a
// quoted program path stays whole, and a blank line records nothing.
TEST(CommandlineTest, RunningLines)
{
    FakeCommandSite site;
    RunCommandLine(site, "D:");
    RunCommandLine(site, "cd..");
    RunCommandLine(site, "  cd \"sub folder\"");
    RunCommandLine(site, "cd !\\inner");
    RunCommandLine(site, "format a: /q");
    RunCommandLine(site, "notepad.exe !.!");
    RunCommandLine(site, "\"C:\\Program Files\\ed.exe\" !..!");
    RunCommandLine(site, "copy !.! x:\\");
    RunCommandLine(site, "exit");
    RunCommandLine(site, "   ");

    EXPECT_EQ(std::vector<char>{'D'}, site.Drives);
    const std::vector<AnsiString> folders = {"..", "sub folder", "C:\\Data\\inner"};
    EXPECT_EQ(folders, site.Folders);
    ASSERT_EQ(1u, site.Formats.size());
    EXPECT_EQ('A', site.Formats[0].first);
    EXPECT_TRUE(site.Formats[0].second);
    ASSERT_EQ(3u, site.Launches.size());
    EXPECT_EQ("notepad.exe", site.Launches[0].Program);
    EXPECT_EQ("a b.txt", site.Launches[0].Params);
    EXPECT_EQ("C:\\Program Files\\ed.exe", site.Launches[1].Program);
    EXPECT_EQ("\"one.txt\" \"two words.doc\"", site.Launches[1].Params);
    EXPECT_EQ("command", site.Launches[2].Program);
    EXPECT_EQ("/k copy a b.txt x:\\", site.Launches[2].Params);
    EXPECT_EQ(1, site.Closes);
    EXPECT_TRUE(site.Errors.empty());
}

// Both lines are refused with an error and no format. Only the first message's text is compared.
TEST(CommandlineTest, FormatNeedsADriveLetter)
{
    FakeCommandSite site;
    RunCommandLine(site, "format");
    RunCommandLine(site, "format 1:");
    EXPECT_TRUE(site.Formats.empty());
    ASSERT_EQ(2u, site.Errors.size());
    EXPECT_EQ(SysErrorMessage(ERROR_INVALID_DRIVE), site.Errors[0]);
}

// Relative names are made inside site.Folder, and absolute paths are used as given. Making "New" a
// second time reports the system's already-exists text. A bare "md" reports the syntax text,
// including its example line.
TEST(CommandlineTest, MakeFolderInTheShownFolder)
{
    fwtest::TempFolder temp;
    FakeCommandSite site;
    site.Folder = temp.Path();

    RunCommandLine(site, "md New");
    EXPECT_TRUE(DirectoryExists(temp / "New"));
    RunCommandLine(site, "mkdir \"Two Words\"");
    EXPECT_TRUE(DirectoryExists(temp / "Two Words"));
    RunCommandLine(site, "md " + (temp / "Absolute"));
    EXPECT_TRUE(DirectoryExists(temp / "Absolute"));
    EXPECT_TRUE(site.Errors.empty());

    RunCommandLine(site, "md New");
    ASSERT_EQ(1u, site.Errors.size());
    EXPECT_EQ(GetErrorText(ERROR_ALREADY_EXISTS), site.Errors[0]);

    RunCommandLine(site, "md");
    ASSERT_EQ(2u, site.Errors.size());
    EXPECT_EQ("The syntax of the command is incorrect.\n\nex) md(mkdir) name", site.Errors[1]);
}

// ParameterAnswer empty means Cancel. Each "%p" line asks the box once, hence two questions, and a
// cancel leaves no folder, no launch and no error.
TEST(CommandlineTest, CancelledParameterBoxDoesNothing)
{
    fwtest::TempFolder temp;
    FakeCommandSite site;
    site.Folder = temp.Path();
    site.ParameterAnswer.reset();
    RunCommandLine(site, "md %p");
    RunCommandLine(site, "notepad %p");
    EXPECT_EQ(0, temp.EntryCount());
    EXPECT_TRUE(site.Launches.empty());
    EXPECT_TRUE(site.Errors.empty());
    EXPECT_EQ(2u, site.ParameterQuestions.size());
}

// The command line, the user keys and "Open with parameters" expand their parameters alike: a
// result too long for a command line is refused with one message, and "cd" or "md" get no cut
// name either.
TEST(CommandlineTest, EveryRunnerRefusesParametersLongerThanACommandLine)
{
    // Each runner gets a fresh site, so the error and launch lists hold only that runner's
    // results.
    const struct
    {
        const char *What;
        std::function<void(FakeCommandSite &)> Run;
    } runners[] = {
        {"command line", [](FakeCommandSite &Site) { RunCommandLine(Site, "ed.exe !..!"); }},
        {"command line md", [](FakeCommandSite &Site) { RunCommandLine(Site, "md !..!"); }},
        {"user key", [](FakeCommandSite &Site) { RunFunctionString(Site, "ed.exe !..!"); }},
        {"open with parameters",
         [](FakeCommandSite &Site) { RunWithParameters(Site, "ed.exe", "!..!"); }},
    };
    for (const auto &runner : runners)
    {
        FakeCommandSite site;
        site.Folder = "Q:\\nowhere";
        // 1000 names of 40 characters, each quoted and followed by a space, expand to 42,999
        // characters. Every runner must refuse this with exactly one message.
        site.Selected.assign(1000, AnsiString(40, 'n'));
        runner.Run(site);
        EXPECT_TRUE(site.Launches.empty()) << runner.What;
        EXPECT_EQ(std::vector<AnsiString>{CommandLineTooLongText()}, site.Errors) << runner.What;
    }
}

// A nonzero LaunchError makes Launch report failure. The message puts the program name first, then
// a blank line, then the system text.
TEST(CommandlineTest, ProgramThatCannotStartIsReported)
{
    FakeCommandSite site;
    site.LaunchError = ERROR_FILE_NOT_FOUND;
    RunCommandLine(site, "nosuchprogram.exe");
    ASSERT_EQ(1u, site.Errors.size());
    // The system's text has no place for the name: it stands above it.
    EXPECT_EQ("nosuchprogram.exe\n\n" + SysErrorMessage(ERROR_FILE_NOT_FOUND), site.Errors[0]);
}

// Twelve lines leave cmd3 to cmd12. After that, the line added with true and the empty line leave
// the ten unchanged. A repeated cmd12 is still appended, which pushes out cmd3, so cmd4 becomes
// the first line and cmd12 stands at both 8 and 9.
TEST(CommandlineTest, HistoryKeepsTheTenLatestTypedLines)
{
    TStringList history;
    for (int i = 1; i <= 12; ++i)
        AddCommandHistory(history, "cmd" + IntToStr(i), false);
    ASSERT_EQ(10, history.Count());
    EXPECT_EQ("cmd3", history[0]);
    EXPECT_EQ("cmd12", history[9]);

    AddCommandHistory(history, "chosen", true);
    AddCommandHistory(history, "", false);
    EXPECT_EQ("cmd12", history[9]);
    AddCommandHistory(history, "cmd12", false);
    EXPECT_EQ("cmd12", history[9]);
    EXPECT_EQ("cmd12", history[8]);
    EXPECT_EQ("cmd4", history[0]);
}

// Loading replaces whatever the list held, as the "stale" line shows. A twelve-line file keeps its
// last ten lines, starting at "3". A missing file leaves the list empty, and saving into a folder
// that does not exist returns false.
TEST(CommandlineTest, HistorySurvivesARestart)
{
    fwtest::TempFolder temp;
    const AnsiString file = temp / "history.dat";
    TStringList history;
    AddCommandHistory(history, "cd C:\\Data", false);
    AddCommandHistory(history, "notepad \"a b.txt\"", false);
    ASSERT_TRUE(SaveCommandHistory(history, file));

    TStringList again;
    again.Add("stale");
    LoadCommandHistory(again, file);
    ASSERT_EQ(2, again.Count());
    EXPECT_EQ("cd C:\\Data", again[0]);
    EXPECT_EQ("notepad \"a b.txt\"", again[1]);

    // A file made longer by hand gives its last ten lines.
    temp.WriteFile("long.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
    LoadCommandHistory(again, temp / "long.dat");
    ASSERT_EQ(10, again.Count());
    EXPECT_EQ("3", again[0]);

    LoadCommandHistory(again, temp / "missing.dat");
    EXPECT_EQ(0, again.Count());
    EXPECT_FALSE(SaveCommandHistory(history, temp / "no such folder\\history.dat"));
}

// The true flag makes even Enter and Escape pass through. Any other character passes whatever the
// flag says.
TEST(CommandlineTest, PanelKeysAndLayout)
{
    EXPECT_EQ(TCommandKey::Run, CommandKeyAction('\r', false));
    EXPECT_EQ(TCommandKey::Leave, CommandKeyAction('\x1b', false));
    EXPECT_EQ(TCommandKey::Pass, CommandKeyAction('\r', true));
    EXPECT_EQ(TCommandKey::Pass, CommandKeyAction('\x1b', true));
    EXPECT_EQ(TCommandKey::Pass, CommandKeyAction('a', false));

    const TCommandPanelLayout layout = CommandPanelLayout(500, 70, 40);
    EXPECT_EQ(457, layout.RunLeft);
    EXPECT_EQ(384, layout.CommandWidth);
}

} // namespace
