/*
 * Exercises RunRenameCommand, which walks the operands in Folder, asks a site object for new names
 * through a dialog per entry, and renames the files. It returns a trace of lines and writes the
 * same lines to LogFile. ScriptedSite plays the dialog from a queue of steps and records every
 * call, the extension setting and errors, so tests can check both the files and the conversation.
 * The fixture builds parameters from two temp folders, one for the files and one for the log and
 * tree files.
 */
#include "dialogs/Renamecommand.h"

#include "controls/Ttreeitems.h"
#include "framework/StringList.h"
#include "support/TempFolder.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using Lines = std::vector<AnsiString>;

// Lines that each completed run in these tests ends with, the first of them empty. A run that
// throws stops at "Error Occurred" and has none of them.
const Lines ClosingLines{
    "",           "SaveDescript Done",         "Update TreeInfo Done", "Free Rename Form",
    "Free Lists", "Invalidate & Notify Active"};

// Head is taken by value, so the caller's list is not changed.
Lines Join(Lines Head, const Lines &Tail)
{
    Head.insert(Head.end(), Tail.begin(), Tail.end());
    return Head;
}

// The dialog's answers come from a script: each call of ExecuteItem takes the next step.
class ScriptedSite : public TRenameCommandSite
{
  public:
    struct Step
    {
        // Holds RenameOneName, RenameAllNames or RenameCancelled, which the trace shows as
        // ExecuteSuccess=1, 8 and 2.
        int Answer;
        std::vector<AnsiString> Names; // one name (answer 1) or all names (answer 8)
        bool UncheckExtension = false; // the user unchecks the box in this dialog
    };
    std::deque<Step> Script;
    // Stands for the persisted setting that ReadChangeExt returns and WriteChangeExt replaces.
    bool SavedChangeExt = true;
    bool Extension = false;
    // Holds the checkbox state as each dialog opens, one entry per ExecuteItem call.
    std::vector<bool> ExtensionAtDialog;
    std::vector<int> Dialogs, Errors;
    std::vector<AnsiString> Renamed, ErrorTexts;
    bool WatcherOff = false, Finished = false, Descript = false, DescriptSaved = false;
    // Runs before the script is read, so a throw from it leaves the step unused and exercises the
    // exception path.
    std::function<void()> OnDialog;

    void Begin() override { WatcherOff = true; }
    void SetExtensionChecked(bool Value) override { Extension = Value; }
    bool ExtensionChecked() override { return Extension; }
    // An empty script answers cancelled, so a run that outlasts its steps ends cleanly. Answer 1
    // fills only slot Index of NewNames, while answer 8 fills slots 0 to n-1 from step.Names.
    int ExecuteItem(int Index, const TStrings *, TStrings *NewNames) override
    {
        Dialogs.push_back(Index);
        ExtensionAtDialog.push_back(Extension);
        if (OnDialog)
            OnDialog();
        if (Script.empty())
            return RenameCancelled;
        Step step = Script.front();
        Script.pop_front();
        if (step.UncheckExtension)
            Extension = false;
        if (step.Answer == RenameOneName)
            NewNames->SetStrings(Index, step.Names.at(0));
        else if (step.Answer == RenameAllNames)
            for (std::size_t i = 0; i < step.Names.size(); ++i)
                NewNames->SetStrings(static_cast<int>(i), step.Names[i]);
        return step.Answer;
    }
    void ItemRenamed(int Index, const AnsiString &NewName) override
    {
        Renamed.push_back(IntToStr(Index) + ":" + NewName);
    }
    void ShowError(int Code) override { Errors.push_back(Code); }
    void ShowErrorText(const AnsiString &Text) override { ErrorTexts.push_back(Text); }
    bool HasDescript() override { return Descript; }
    void SaveDescript() override { DescriptSaved = true; }
    bool ReadChangeExt() override { return SavedChangeExt; }
    void WriteChangeExt(bool Value) override { SavedChangeExt = Value; }
    // Turns the watcher flag off again; the tests expect WatcherOff to be false at the end, even
    // after an exception.
    void Finish() override
    {
        WatcherOff = false;
        Finished = true;
    }
};

class RenameCommandTest : public ::testing::Test
{
  protected:
    TRenameCommandParams Params(std::vector<TRenameOperand> Operands)
    {
        TRenameCommandParams params;
        params.Folder = Files.Path();
        params.Operands = std::move(Operands);
        params.LogFile = Program / "error.log";
        return params;
    }
    // Joins the lines with CRLF, the form the log file is expected to hold.
    std::string LogText(const Lines &Trace)
    {
        std::string text;
        for (const AnsiString &line : Trace)
            text += line + "\r\n";
        return text;
    }

    fwtest::TempFolder Files, Program;
    ScriptedSite Site;
};

// In the trace, "0=a.txt" is the index and old name, ExecuteSuccess is the dialog answer and
// Move=1 is a successful rename.
TEST_F(RenameCommandTest, OneRenameWritesTheTraceLineByLine)
{
    Files.WriteFile("a.txt", "A");
    Site.Script = {{RenameOneName, {"b.txt"}}};
    Lines trace = RunRenameCommand(Site, Params({{"a.txt"}}));
    Lines expected =
        Join({"1", "1", "0=a.txt", "ExecuteSuccess=1", "Move=1", "0SetName&Deselect Done"},
             ClosingLines);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Program.ReadFile("error.log"), LogText(expected));
    EXPECT_EQ(Files.ReadFile("b.txt"), "A");
    EXPECT_EQ(Site.Renamed, (Lines{"0:b.txt"}));
    EXPECT_TRUE(Site.Finished);
    EXPECT_FALSE(Site.WatcherOff);
}

// The older log text is replaced, not appended to. Cancelling at index 0 ends the run without a
// dialog for b.txt.
TEST_F(RenameCommandTest, CancellingTheFirstDialogChangesNothingAndStillWritesTheTrace)
{
    Files.WriteFile("a.txt", "A");
    Program.WriteFile("error.log", "an older run\r\n");
    Site.Script = {{RenameCancelled, {}}};
    Lines trace = RunRenameCommand(Site, Params({{"a.txt"}, {"b.txt"}}));
    Lines expected = Join({"2", "2", "0=a.txt", "ExecuteSuccess=2"}, ClosingLines);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Program.ReadFile("error.log"), LogText(expected));
    EXPECT_EQ(Files.ReadFile("a.txt"), "A");
    EXPECT_TRUE(Site.Renamed.empty());
}

// Only index 0 opens a dialog. The swap of a and b succeeds even though each new name is taken by
// the other file at the start.
TEST_F(RenameCommandTest, AdvancedOnTheFirstEntryRenamesAllWithOneDialogEvenASwap)
{
    Files.WriteFile("a", "A");
    Files.WriteFile("b", "B");
    Files.WriteFile("c", "C");
    Site.Script = {{RenameAllNames, {"b", "a", "c1"}}};
    Lines trace = RunRenameCommand(Site, Params({{"a"}, {"b"}, {"c"}}));
    Lines expected = Join({"3", "3", "0=a", "ExecuteSuccess=8", "Move=1", "0SetName&Deselect Done",
                           "1=b", "ExecuteSuccess=8", "Move=1", "1SetName&Deselect Done", "2=c",
                           "ExecuteSuccess=8", "Move=1", "2SetName&Deselect Done"},
                          ClosingLines);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Site.Dialogs, (std::vector<int>{0}));
    EXPECT_EQ(Files.ReadFile("a"), "B");
    EXPECT_EQ(Files.ReadFile("b"), "A");
    EXPECT_EQ(Files.ReadFile("c1"), "C");
}

TEST_F(RenameCommandTest, ARefusedNameShowsTheErrorAndOffersTheSameEntryAgain)
{
    Files.WriteFile("a.txt", "A");
    Files.WriteFile("taken.txt", "T");
    Site.Script = {{RenameOneName, {"bad?.txt"}},
                   {RenameOneName, {"taken.txt"}},
                   {RenameOneName, {"good.txt"}},
                   {RenameCancelled, {}}};
    // Each refusal logs Move=0 and offers index 0 again. After good.txt succeeds, x.txt gets its
    // own dialog, which the fourth step cancels.
    Lines trace = RunRenameCommand(Site, Params({{"a.txt"}, {"x.txt"}}));
    Lines expected = Join({"2", "2", "0=a.txt", "ExecuteSuccess=1", "Move=0", "0=a.txt",
                           "ExecuteSuccess=1", "Move=0", "0=a.txt", "ExecuteSuccess=1", "Move=1",
                           "0SetName&Deselect Done", "1=x.txt", "ExecuteSuccess=2"},
                          ClosingLines);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Site.Errors, (std::vector<int>{ERROR_INVALID_NAME, ERROR_ALREADY_EXISTS}));
    EXPECT_EQ(Files.ReadFile("taken.txt"), "T");
    EXPECT_EQ(Files.ReadFile("good.txt"), "A");
}

// A name the system would not give as typed is refused with a box that names it and says why,
// not with the bare "Invalid Name".
TEST_F(RenameCommandTest, ANewNameEndingInADotIsRefusedWithTheReason)
{
    Files.WriteFile("a.txt", "A");
    Site.Script = {{RenameOneName, {"b."}}, {RenameCancelled, {}}};
    RunRenameCommand(Site, Params({{"a.txt"}}));
    // The refusal goes through ShowErrorText, not ShowError with a code, and no file named b
    // appears.
    EXPECT_TRUE(Site.Errors.empty());
    ASSERT_EQ(Site.ErrorTexts.size(), 1u);
    EXPECT_NE(Site.ErrorTexts[0].find("\"b.\" cannot be used on this system"), AnsiString::npos)
        << Site.ErrorTexts[0];
    EXPECT_EQ(Files.ReadFile("a.txt"), "A");
    EXPECT_EQ(GetFileAttributesA((Files / "b").c_str()), INVALID_FILE_ATTRIBUTES);
}

// "b|1" fails with ERROR_INVALID_NAME, and no line for index 2 follows, so c keeps its name.
TEST_F(RenameCommandTest, WithAllTheRunStopsAtTheFirstFailure)
{
    for (const char *name : {"a", "b", "c"})
        Files.WriteFile(name, name);
    Site.Script = {{RenameAllNames, {"a1", "b|1", "c1"}}};
    Lines trace = RunRenameCommand(Site, Params({{"a"}, {"b"}, {"c"}}));
    Lines expected = Join({"3", "3", "0=a", "ExecuteSuccess=8", "Move=1", "0SetName&Deselect Done",
                           "1=b", "ExecuteSuccess=8", "Move=0"},
                          ClosingLines);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Site.Errors, (std::vector<int>{ERROR_INVALID_NAME}));
    EXPECT_EQ(Files.ReadFile("c"), "c");
}

// The log's folder does not exist, yet the trace still ends normally and a.txt is still renamed.
TEST_F(RenameCommandTest, AProgramFolderThatCannotBeWrittenCostsOnlyTheTrace)
{
    Files.WriteFile("a.txt", "A");
    Site.Script = {{RenameOneName, {"b.txt"}}};
    TRenameCommandParams params = Params({{"a.txt"}});
    params.LogFile = Program / "missing\\error.log";
    Lines trace = RunRenameCommand(Site, params);
    EXPECT_EQ(trace.back(), "Invalidate & Notify Active");
    EXPECT_TRUE(Site.Errors.empty());
    EXPECT_EQ(Files.ReadFile("b.txt"), "A");
}

// The first dialog unchecks the box, but the second still opens checked from the saved true. The
// second leaves it checked, so true is saved. In the next run the only dialog unchecks it, and
// false is saved.
TEST_F(RenameCommandTest, EachDialogStartsFromTheSavedExtensionSettingAndTheLastOneIsSaved)
{
    Files.WriteFile("a.txt", "A");
    Files.WriteFile("b.txt", "B");
    Site.SavedChangeExt = true;
    Site.Script = {{RenameOneName, {"a2.txt"}, true}, {RenameOneName, {"b2.txt"}}};
    RunRenameCommand(Site, Params({{"a.txt"}, {"b.txt"}}));
    EXPECT_EQ(Site.ExtensionAtDialog, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Site.SavedChangeExt);

    Files.WriteFile("c.txt", "C");
    Site.Script = {{RenameOneName, {"c2.txt"}, true}};
    RunRenameCommand(Site, Params({{"c.txt"}}));
    EXPECT_FALSE(Site.SavedChangeExt);
}

// The trace ends at the throw with no closing lines, but it is still written to the log.
TEST_F(RenameCommandTest, AnExceptionEndsTheTraceAndTheWatcherGoesOnAgain)
{
    Files.WriteFile("a.txt", "A");
    Site.OnDialog = [] { throw Exception("dialog broke"); };
    Lines trace = RunRenameCommand(Site, Params({{"a.txt"}}));
    EXPECT_EQ(trace, (Lines{"1", "1", "0=a.txt", "Error Occurred"}));
    EXPECT_EQ(Program.ReadFile("error.log"), LogText(trace));
    EXPECT_FALSE(Site.WatcherOff);
}

TEST_F(RenameCommandTest, RenamedFoldersAreRenamedInTheTreeFile)
{
    CreateDirectoryA((Files / "old").c_str(), nullptr);
    Files.WriteFile("plain.txt", "P");
    // A tree file holding the path down to the test folder, with "old" below it.
    Lines tree;
    // Each path component becomes "1 " + level + name, so a path C:\T\x gives "1 0C:", "1 1T", "1
    // 2x", and "old" then follows at level 3.
    AnsiString path = Files.Path();
    int level = 0;
    for (std::size_t from = 0; from <= path.size();)
    {
        std::size_t slash = path.find('\\', from);
        if (slash == AnsiString::npos)
            slash = path.size();
        tree.push_back("1 " + IntToStr(level++) + path.substr(from, slash - from));
        from = slash + 1;
    }
    tree.push_back("1 " + IntToStr(level) + "old");
    std::string text;
    for (const AnsiString &line : tree)
        text += line + "\r\n";
    Program.WriteFile("tree.dtf", text);

    Site.Script = {{RenameAllNames, {"new", "plain2.txt"}}};
    // The true flag goes with the folder operand; only that one is expected to change in the tree
    // file.
    TRenameCommandParams params = Params({{"old", true}, {"plain.txt", false}});
    params.TreeFile = Program / "tree.dtf";
    RunRenameCommand(Site, params);
    TTreeItems items;
    ASSERT_TRUE(items.LoadFromFile(params.TreeFile));
    EXPECT_NE(items.FindPath(Files / "new"), nullptr);
    EXPECT_EQ(items.FindPath(Files / "old"), nullptr);

    // Without a tree file nothing is made.
    params.TreeFile = Program / "none.dtf";
    Site.Script = {{RenameOneName, {"newer"}}};
    params.Operands = {{"new", true}};
    RunRenameCommand(Site, params);
    EXPECT_EQ(GetFileAttributesA(params.TreeFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
