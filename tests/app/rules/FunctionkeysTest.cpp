/*
 * Tests for function-key command strings. ExpandMacros replaces "!" macros with parts of the
 * focused file, its folder and drive, or the quoted selection, all taken from a TMacroContext, and
 * asks for parameters when it meets "%p" or "%P". RunFunctionString turns a bound string into
 * either a "#" command or a program with expanded parameters. FakeCommandSite supplies the context
 * and records the commands, launches, errors and parameter questions, so each case checks what was
 * asked for and what was started. The last test calls LaunchProgram on real files to check the
 * system error codes it returns.
 */
#include "app/rules/Functionkeys.h"

#include "FakeCommandSite.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

TEST(FunctionkeysTest, MacroExpansion)
{
    FakeCommandSite site;
    // The expected texts show the site's focused file is "a b.txt" in "C:\Data", with "one.txt"
    // and "two words.doc" selected. "!.!" gives the name, "!," its base, ",!" its extension, "!\"
    // the folder with a backslash, "!:" the drive and "!..!" the quoted, space-joined selection.
    // Trailing spaces are dropped and leading ones kept, a lone "!" stays as text, and in "!!.!"
    // the first "!" is plain text.
    const struct
    {
        const char *Text;
        const char *Expected;
    } cases[] = {
        // Only "!..!" quotes the names it inserts.
        {"!.!", "a b.txt"},
        {"!..!", "\"one.txt\" \"two words.doc\""},
        {"/k cd !\\", "/k cd C:\\Data\\"},
        {"!:", "C:"},
        {"!,.bak", "a b.bak"},
        {",!", "txt"},
        {"x !:!\\!.!", "x C:C:\\Data\\a b.txt"},
        {"  lead  ", "  lead"},
        {"plain text", "plain text"},
        {"!", "!"},
        {"!!.!", "!a b.txt"},
        // One pass from the left: a macro that starts first wins.
        {",!,", "txt,"},
        {"", ""},
    };
    const TMacroContext context = site.MacroContext();
    for (const auto &c : cases)
    {
        const TMacroResult r = ExpandMacros(c.Text, context);
        EXPECT_EQ(TMacroStatus::Done, r.Status) << c.Text;
        EXPECT_EQ(c.Expected, r.Text) << c.Text;
    }
    // No case holds "%p" or "%P", so the parameter box is never asked for.
    EXPECT_TRUE(site.ParameterQuestions.empty());
}

TEST(FunctionkeysTest, FolderAtTheRootGetsNoSecondBackslash)
{
    FakeCommandSite site;
    site.Folder = "D:\\";
    // At a drive root the folder already ends in a backslash and is inserted as it stands, while
    // "!:" still gives just the drive.
    EXPECT_EQ("D:\\ D:", ExpandMacros("!\\ !:", site.MacroContext()).Text);
}

TEST(FunctionkeysTest, InsertedNamesAreNeverExpandedAgain)
{
    FakeCommandSite site;
    site.FocusedName = "a!.!b!\\";
    site.FocusedBase = "50%p";
    site.Selected = {"x!..!", "y%P"};
    const TMacroResult r = ExpandMacros("!.! !, !..!", site.MacroContext());
    EXPECT_EQ(TMacroStatus::Done, r.Status);
    // The inserted name, base and selection hold macro and "%p" markers of their own, and they
    // come out exactly as given, with the selection still quoted.
    EXPECT_EQ("a!.!b!\\ 50%p \"x!..!\" \"y%P\"", r.Text);
    // "%p" in a name is not a request to edit the parameters.
    EXPECT_TRUE(site.ParameterQuestions.empty());
}

TEST(FunctionkeysTest, SelectionIsAskedOnlyWhenUsed)
{
    int asked = 0;
    TMacroContext context;
    // The selection comes from a callback that counts its calls. Text without "!..!" must not call
    // it, and one "!..!" expansion calls it exactly once.
    context.SelectedNames = [&] {
        ++asked;
        return std::vector<AnsiString>{"f"};
    };
    ExpandMacros("!.! !\\", context);
    EXPECT_EQ(0, asked);
    EXPECT_EQ("\"f\"", ExpandMacros("!..!", context).Text);
    EXPECT_EQ(1, asked);
}

TEST(FunctionkeysTest, ParameterBoxEditsTheExpandedText)
{
    const struct
    {
        const char *Text;
        // Question is the text the box shows: the expansion with the "%p" and "%P" markers
        // removed. "-x %P !," becomes "-x  a b" with both spaces kept, and "%p%P" still asks only
        // once. The answer "edited  " replaces the whole result with its trailing spaces dropped.
        const char *Question;
    } cases[] = {
        {"%p!.!", "a b.txt"},
        {"-x %P !,", "-x  a b"},
        {"%p%P", ""},
    };
    for (const auto &c : cases)
    {
        FakeCommandSite site;
        site.ParameterAnswer = AnsiString("edited  ");
        const TMacroResult r = ExpandMacros(c.Text, site.MacroContext());
        ASSERT_EQ(1u, site.ParameterQuestions.size()) << c.Text;
        EXPECT_EQ(c.Question, site.ParameterQuestions[0]) << c.Text;
        EXPECT_EQ(TMacroStatus::Done, r.Status);
        EXPECT_EQ("edited", r.Text);
    }
}

TEST(FunctionkeysTest, CancelledParameterBoxRunsNothing)
{
    FakeCommandSite site;
    // Emptying the optional answer makes the box return Cancelled, and RunFunctionString then
    // starts nothing and reports no error.
    site.ParameterAnswer.reset();
    EXPECT_EQ(TMacroStatus::Cancelled, ExpandMacros("%p !.!", site.MacroContext()).Status);
    RunFunctionString(site, "notepad.exe %p !.!");
    EXPECT_TRUE(site.Launches.empty());
    EXPECT_TRUE(site.Errors.empty());
}

TEST(FunctionkeysTest, LongSelectionsGrowUpToTheCommandLineLimit)
{
    FakeCommandSite site;
    site.Selected.assign(400, AnsiString(30, 'n'));
    // Far beyond the 255 characters of the old buffers.
    const TMacroResult fits = ExpandMacros("!..!", site.MacroContext());
    EXPECT_EQ(TMacroStatus::Done, fits.Status);
    // Each of the 400 names is 30 characters plus two quotes, and the names are joined by single
    // spaces: 400 × 33 − 1 = 13,199 characters, still Done.
    EXPECT_EQ(400u * 33 - 1, fits.Text.size());

    site.Selected.assign(1000, AnsiString(40, 'n'));
    // 1,000 names of 40 characters need 1000 × 43 − 1 = 42,999 characters, which is over the
    // limit. Running such a string launches nothing and reports CommandLineTooLongText once, and
    // that text names the 32767 limit.
    const TMacroResult tooLong = ExpandMacros("!..!", site.MacroContext());
    EXPECT_EQ(TMacroStatus::TooLong, tooLong.Status);

    RunFunctionString(site, "ed.exe !..!");
    EXPECT_TRUE(site.Launches.empty());
    ASSERT_EQ(1u, site.Errors.size());
    EXPECT_EQ(CommandLineTooLongText(), site.Errors[0]);
    EXPECT_NE(AnsiString::npos, site.Errors[0].find("32767"));
}

TEST(FunctionkeysTest, EditedParametersTooLongAreRefused)
{
    FakeCommandSite site;
    // The limit also applies to the text typed into the parameter box: one character over
    // MaxCommandLineLength is refused.
    site.ParameterAnswer = AnsiString(MaxCommandLineLength + 1, 'x');
    EXPECT_EQ(TMacroStatus::TooLong, ExpandMacros("%p", site.MacroContext()).Status);
}

TEST(FunctionkeysTest, RunningBoundStrings)
{
    const struct
    {
        const char *S;
        std::vector<TFunctionCommand> Commands;
        const char *Program; // nullptr: nothing started
        // A bracketed prefix is skipped. A "#" name is a built-in command matched without case,
        // while an unknown name, an empty string, an unclosed bracket or an empty quoted pair does
        // nothing. Otherwise the first word, or a quoted path, is the program, and the rest is
        // expanded into its parameters.
        const char *Params;
    } cases[] = {
        {"[Edit]#textedit", {fcTextEdit}, nullptr, nullptr},
        {"#COPY", {fcCopy}, nullptr, nullptr},
        {"#cp", {}, nullptr, nullptr},
        {"#none", {}, nullptr, nullptr},
        {"", {}, nullptr, nullptr},
        {"[Broken#copy", {}, nullptr, nullptr},
        // The editor's empty fields.
        {"\"\"", {}, nullptr, nullptr},
        {"notepad.exe !.!", {}, "notepad.exe", "a b.txt"},
        {"[N]\"C:\\Program Files\\ed.exe\" !..!",
         {},
         "C:\\Program Files\\ed.exe",
         "\"one.txt\" \"two words.doc\""},
        {"cmd.exe /k cd !\\", {}, "cmd.exe", "/k cd C:\\Data\\"},
        // The program part is never expanded.
        {"!.!.exe x", {}, "!.!.exe", "x"},
        {"calc.exe", {}, "calc.exe", ""},
    };
    for (const auto &c : cases)
    {
        FakeCommandSite site;
        RunFunctionString(site, c.S);
        EXPECT_EQ(c.Commands, site.Commands) << c.S;
        if (c.Program)
        {
            ASSERT_EQ(1u, site.Launches.size()) << c.S;
            EXPECT_EQ(c.Program, site.Launches[0].Program) << c.S;
            EXPECT_EQ(c.Params, site.Launches[0].Params) << c.S;
        }
        else
            EXPECT_TRUE(site.Launches.empty()) << c.S;
        EXPECT_TRUE(site.Errors.empty()) << c.S;
    }
}

// A system text with no place for the file's name gets the name above it.
TEST(FunctionkeysTest, ProgramThatCannotStartIsReportedWithTheSystemText)
{
    FakeCommandSite site;
    site.LaunchError = ERROR_NO_ASSOCIATION;
    ASSERT_EQ(AnsiString::npos, SysErrorMessage(ERROR_NO_ASSOCIATION).find("%1"));
    // The fake fails the launch with LaunchError, and since that message has no "%1", the expected
    // report is the path, a blank line, then the message.
    RunWithParameters(site, "C:\\Data\\a b.txt", "");
    ASSERT_EQ(1u, site.Errors.size());
    EXPECT_EQ("C:\\Data\\a b.txt\n\n" + SysErrorMessage(ERROR_NO_ASSOCIATION), site.Errors[0]);
    EXPECT_FALSE(SysErrorMessage(ERROR_NO_ASSOCIATION).empty());
}

TEST(FunctionkeysTest, SystemTextNamesTheFile)
{
    FakeCommandSite site;
    site.LaunchError = ERROR_BAD_EXE_FORMAT;
    // Here the message does hold "%1", so the path goes in its place and no "%1" is left in the
    // report.
    ASSERT_NE(AnsiString::npos, SysErrorMessage(ERROR_BAD_EXE_FORMAT).find("%1"));
    RunWithParameters(site, "C:\\Data\\notes.xyz", "");
    ASSERT_EQ(1u, site.Errors.size());
    EXPECT_EQ(AnsiString::npos, site.Errors[0].find("%1"));
    EXPECT_NE(AnsiString::npos, site.Errors[0].find("C:\\Data\\notes.xyz"));
}

TEST(FunctionkeysTest, OpenWithParametersExpandsTheTypedText)
{
    FakeCommandSite site;
    // Parameters typed for a program go through the same macro expansion as bound strings.
    RunWithParameters(site, "C:\\Tools\\x.exe", "-f !.!");
    ASSERT_EQ(1u, site.Launches.size());
    EXPECT_EQ("-f a b.txt", site.Launches[0].Params);
}

} // namespace

namespace
{

TEST(FunctionkeysTest, RealLaunchGivesTheSystemsReason)
{
    fwtest::TempFolder temp;
    temp.WriteFile("notes.velmoranoprogram", "x");
    // A document whose type has no program is told as such (Wine's own code for it is that of
    // starting the file as a program: "Bad EXE format").
    const unsigned long noProgram = LaunchProgram(temp / "notes.velmoranoprogram", "");
    // LaunchProgram returns the system's error code: ERROR_NO_ASSOCIATION for a document of a type
    // with no program, a nonzero code for a missing program, and ERROR_FILE_NOT_FOUND for an empty
    // path.
    EXPECT_EQ(static_cast<unsigned long>(ERROR_NO_ASSOCIATION), noProgram);
    EXPECT_FALSE(SysErrorMessage(noProgram).empty());
    EXPECT_NE(0ul, LaunchProgram(temp / "missing.exe", ""));
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), LaunchProgram("", ""));
}

} // namespace
