/*
 * Checks how function-key strings are read and built, and the edit dialog that works on them. Free
 * functions split a string into its command, its caption and whether it runs a program. They also
 * map command names to ids and back, and convert between a string and TEditFuncFields. The
 * round-trip cases tie ParseFunctionString and BuildFunctionString together, so a built string
 * reads back to the same fields. The form cases load a string with SetFunction, change controls
 * and call OKClick or ShowModal, then read Result, ModalResult and the recorded message boxes;
 * browsing is answered by a FileDialogAnswer callback that drives the open-file dialog.
 */
#include "dialogs/Editfunc.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Functionstring.h"
#include "framework/ExtCtrls.h"

#include "support/FileDialogAnswer.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <commdlg.h>
#include <dlgs.h>

#include <deque>
#include <functional>
#include <memory>

namespace
{

TEST(FunctionstringTest, PartsOfAFunctionKeyString)
{
    // Each case pairs a raw key string with the command, program flag and caption all three
    // readers must give. Without a leading bracket the caption is the program's file name without
    // folder or extension, so "C:\\Tools\\ed.exe" gives "ed". A leading "#" makes Program false,
    // while an empty string or a lone "#" still counts as a program.
    const struct
    {
        const char *S;
        const char *Command;
        bool Program;
        const char *Caption;
    } cases[] = {
        {"", "", true, ""},
        {"#", "#", true, ""},
        {"#copy", "#copy", false, "copy"},
        {"[Edit]#textedit", "#textedit", false, "Edit"},
        {"[Notepad]notepad.exe !.!", "notepad.exe !.!", true, "Notepad"},
        {"C:\\Tools\\ed.exe", "C:\\Tools\\ed.exe", true, "ed"},
        {"\"C:\\Program Files\\my ed.exe\" -a", "\"C:\\Program Files\\my ed.exe\" -a", true,
         "my ed"},
        {"cmd.exe /k cd !\\", "cmd.exe /k cd !\\", true, "cmd"},
        {"notepad", "notepad", true, "notepad"},
        // A bracket that is never closed: nothing runs and there is no caption.
        {"[Broken", "", true, ""},
        {"[]", "", true, ""},
        {"[]#copy", "#copy", false, ""},
        {"[x]", "", true, "x"},
        // Only a leading bracket holds a name: a "]#" further on belongs to the parameters.
        {"\"x.exe\" a]#b", "\"x.exe\" a]#b", true, "x"},
    };
    // Streaming the input into each expectation names the failing case in the output.
    for (const auto &c : cases)
    {
        EXPECT_EQ(c.Command, GetFunctionCommand(c.S)) << c.S;
        EXPECT_EQ(c.Program, IsProgramCommand(c.S)) << c.S;
        EXPECT_EQ(c.Caption, GetFunctionCaption(c.S)) << c.S;
    }
}

TEST(FunctionstringTest, CommandIdsByName)
{
    // Lookup ignores case and one leading "#". A doubled "#", a trailing space, a prefix such as
    // "cp" and an overlong name all give fcNone, and so does the name "none" itself.
    const struct
    {
        const char *Name;
        int Id;
    } cases[] = {
        {"copy", fcCopy},        {"#COPY", fcCopy},
        {"#Refresh", fcRefresh}, {"mydoc", fcMyDoc},
        {"cp", fcNone},          {"##copy", fcNone},
        {"none", fcNone},        {"", fcNone},
        {"copy ", fcNone},       {"selectallselectallselectallselectall", fcNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Id, GetFunctionId(c.Name)) << c.Name;
    // Every id below FunctionCommandCount must come back from its own name, so names and ids stay
    // one-to-one; ids outside that range have an empty name.
    for (int id = 0; id < FunctionCommandCount; ++id)
        EXPECT_EQ(id, GetFunctionId(GetFunctionName(id))) << id;
    EXPECT_EQ("addcopy", GetFunctionName(fcAddCopy));
    EXPECT_EQ("", GetFunctionName(-1));
    EXPECT_EQ("", GetFunctionName(FunctionCommandCount));
}

TEST(EditfuncTest, FieldsOfAString)
{
    // TEditFuncFields is brace-initialised as Link, LinkDisplayName, Command, Parameters,
    // FuncDisplayName, FunctionIndex. Parsing strips the quotes from a program path and splits the
    // parameters after it. An internal command keeps its name as written ("COPY") as display name,
    // while its index is looked up without case. The unknown "[X]#zz" gives index -1 with the
    // bracket text as name, and an unclosed bracket gives an empty link.
    const struct
    {
        const char *S;
        TEditFuncFields Expected;
    } cases[] = {
        {"", {true, "", "", "", "", 0}},
        {"#refresh", {false, "", "", "", "refresh", fcRefresh}},
        {"#COPY", {false, "", "", "", "COPY", fcCopy}},
        {"[Editor]\"notepad.exe\" !.!", {true, "Editor", "notepad.exe", "!.!", "", 0}},
        {"notepad.exe !.!", {true, "notepad", "notepad.exe", "!.!", "", 0}},
        {"\"C:\\Program Files\\ed.exe\" -n %P",
         {true, "ed", "C:\\Program Files\\ed.exe", "-n %P", "", 0}},
        {"[X]#zz", {false, "", "", "", "X", -1}},
        {"[Broken", {true, "", "", "", "", 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, ParseFunctionString(c.S)) << c.S;
}

TEST(EditfuncTest, StringOfTheFields)
{
    // Building always quotes the program path, even an empty one, and writes a bracketed name only
    // when it is not empty. An internal command writes its id's own name after "#", so index -1
    // writes "#none" whatever display name it carries.
    const struct
    {
        TEditFuncFields Fields;
        const char *Expected;
    } cases[] = {
        {{true, "", "", "", "", 0}, "\"\""},
        {{true, "Editor", "notepad.exe", "!.!", "", 0}, "[Editor]\"notepad.exe\" !.!"},
        {{true, "", "C:\\Tools\\ed.exe", "", "", 0}, "\"C:\\Tools\\ed.exe\""},
        {{false, "", "", "", "refresh", fcRefresh}, "[refresh]#refresh"},
        {{false, "", "", "", "", fcCopy}, "#copy"},
        {{false, "", "", "", "Pack", fcAddMove}, "[Pack]#addmove"},
        // No command chosen (an unknown name was loaded): the key does nothing.
        {{false, "", "", "", "X", -1}, "[X]#none"},
    };
    for (const auto &c : cases)
    {
        // BuildFunctionString gives an empty optional when the result would not fit; every case
        // here must fit.
        const std::optional<AnsiString> text = BuildFunctionString(c.Fields);
        ASSERT_TRUE(text.has_value()) << c.Expected;
        EXPECT_EQ(c.Expected, *text);
    }
}

TEST(EditfuncTest, StringsLongerThanAKeyCanHoldAreRefused)
{
    TEditFuncFields fields;
    fields.Command = AnsiString(253, 'c'); // with its quotes: 255
    // The limit is inclusive: 253 characters plus two quotes is 255 and still builds. Parameters
    // add a space and the text, and a name adds its two brackets, so either one-letter addition
    // passes 255 and is refused.
    EXPECT_EQ(255u, BuildFunctionString(fields)->size());
    fields.Parameters = "x";
    EXPECT_FALSE(BuildFunctionString(fields).has_value());
    fields.Parameters.clear();
    fields.LinkDisplayName = "n";
    EXPECT_FALSE(BuildFunctionString(fields).has_value());
}

TEST(EditfuncTest, LoadingAndSavingGivesTheSameStringBack)
{
    // Each string is already in the builder's own form (bracketed name, quoted path), so
    // parse-then-build must return it character for character.
    for (const char *s : {"[Editor]\"notepad.exe\" !.!", "[refresh]#refresh", "[Edit]#textedit",
                          "[ed]\"C:\\Program Files\\ed.exe\" !..! %P"})
        EXPECT_EQ(s, BuildFunctionString(ParseFunctionString(s)).value_or("?"));
}

TEST(EditfuncTest, WhatTheEditorAcceptsReadsBackAsTheSameKey)
{
    // Fields with "]", "#" or "[" in unusual places must build into a string that parses back to
    // the same values. A link's empty display name is not compared, because parsing fills it from
    // the program's file name.
    const TEditFuncFields cases[] = {
        {true, "", "x.exe", "a]#b", "", 0},
        {true, "", "x.exe", "]#copy", "", 0},
        {true, "[Go", "C:\\Tools\\ed.exe", "#copy !.!", "", 0},
        {true, "Sharp#", "ed.exe", "", "", 0},
        {false, "", "", "", "[Go#", fcCopy},
        {false, "", "", "", "Pack it", fcAddMove},
    };
    for (const TEditFuncFields &fields : cases)
    {
        const AnsiString text = BuildFunctionString(fields).value_or("?");
        const TEditFuncFields back = ParseFunctionString(text);
        EXPECT_EQ(fields.Link, back.Link) << text;
        if (fields.Link)
        {
            EXPECT_EQ(fields.Command, back.Command) << text;
            EXPECT_EQ(fields.Parameters, back.Parameters) << text;
            if (!fields.LinkDisplayName.empty())
            {
                EXPECT_EQ(fields.LinkDisplayName, back.LinkDisplayName) << text;
            }
        }
        else
        {
            EXPECT_EQ(fields.FunctionIndex, back.FunctionIndex) << text;
            EXPECT_EQ(fields.FuncDisplayName, back.FuncDisplayName) << text;
        }
    }
    // What it refuses: a "]" would end the name early.
    for (const char *name : {"Go]", "]", "a]b"})
        EXPECT_FALSE(IsStorableDisplayName(name)) << name;
    // An empty name and names holding "[" or "#" are accepted; "]" alone is what makes a name
    // unstorable.
    for (const char *name : {"", "Go", "[Go[", "#copy"})
        EXPECT_TRUE(IsStorableDisplayName(name)) << name;
    // A string stored before keeps its reading.
    EXPECT_EQ(ParseFunctionString("[Go]]#copy"),
              (TEditFuncFields{true, "Go", "]#copy", "", "", 0}));
}

// The texts of a combo box's list.
std::vector<std::string> ComboItems(HWND Combo)
{
    std::vector<std::string> items;
    // CB_GETCOUNT gives the number of entries; each one is copied into a 256-byte buffer, which
    // assumes the filter texts fit in it.
    const int count = static_cast<int>(SendMessageA(Combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = {};
        SendMessageA(Combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// --- The form ----------------------------------------------------------------------------------

class EditFuncFormTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        // The form is created through the application and then owned by dialog, so fEditFunc and
        // dialog point at the same object; the modal callbacks reach it through the global.
        ModalTest::SetUp();
        Application->CreateForm(fEditFunc);
        dialog.reset(fEditFunc);
    }
    void TearDown() override
    {
        // Resetting dialog destroys the form before the base fixture's tear-down runs.
        dialog.reset();
        ModalTest::TearDown();
    }

    std::unique_ptr<TfEditFunc> dialog;
};

TEST_F(EditFuncFormTest, StartsOnTheLinkPage)
{
    EXPECT_EQ("Edit Function Key", dialog->Caption());
    EXPECT_TRUE(dialog->Link->Checked());
    ASSERT_EQ(2, dialog->Pages->PageCount());
    EXPECT_EQ("Link", dialog->Pages->Pages()->Strings(0));
    EXPECT_EQ("VelmoraFunc", dialog->Pages->Pages()->Strings(1));
    EXPECT_EQ("Link", dialog->Pages->ActivePage());
    EXPECT_EQ(dialog->lDisplayName, dialog->ActiveControl());
    EXPECT_EQ("", dialog->Result());
    EXPECT_TRUE(dialog->Browse->Enabled());
    // The function list's item index equals the command id, which later cases rely on when they
    // set fcRename or fcExtract as the index.
    ASSERT_EQ(16, dialog->VelmoraFunction->Items()->Count());
    EXPECT_EQ("Copy", dialog->VelmoraFunction->Items()->Strings(0));
    EXPECT_EQ("Refresh", dialog->VelmoraFunction->Items()->Strings(15));
}

TEST_F(EditFuncFormTest, InternalCommandShowsTheFunctionPage)
{
    dialog->SetFunction("#refresh");
    EXPECT_TRUE(dialog->VelmoraFunc->Checked());
    EXPECT_FALSE(dialog->Link->Checked());
    EXPECT_EQ("VelmoraFunc", dialog->Pages->ActivePage());
    EXPECT_TRUE(dialog->Pages->PageByName("VelmoraFunc")->Visible());
    EXPECT_FALSE(dialog->Pages->PageByName("Link")->Visible());
    // The function page uses a smaller layout than the link page: pages 85 against 180, form 205
    // against 300, option group 105 against 200, each 95 less.
    EXPECT_EQ(85, dialog->Pages->Height());
    EXPECT_EQ("Refresh", dialog->VelmoraFunction->Text());
    EXPECT_EQ("refresh", dialog->dDisplayName->Text());
    EXPECT_EQ(205, dialog->Height());
    EXPECT_EQ(150, dialog->OK->Top());
    EXPECT_EQ(105, dialog->gbOptions->Height());
    EXPECT_EQ(dialog->dDisplayName, dialog->ActiveControl());
    // Result keeps the loaded string until OK succeeds; OK rebuilds it, adding the "[refresh]"
    // name that was taken from the command.
    EXPECT_EQ("#refresh", dialog->Result());

    dialog->OKClick(dialog->OK);
    EXPECT_EQ("[refresh]#refresh", dialog->Result());
    EXPECT_EQ(mrOk, dialog->ModalResult());
}

TEST_F(EditFuncFormTest, LinkShowsItsThreeValues)
{
    // Loading a function string first checks that SetFunction switches page, visibility and sizes
    // back to the link layout, not only the other way.
    dialog->SetFunction("#copy");
    dialog->SetFunction("[Editor]\"notepad.exe\" !.!");
    EXPECT_TRUE(dialog->Link->Checked());
    EXPECT_EQ("Link", dialog->Pages->ActivePage());
    EXPECT_TRUE(dialog->Pages->PageByName("Link")->Visible());
    EXPECT_FALSE(dialog->Pages->PageByName("VelmoraFunc")->Visible());
    EXPECT_EQ(180, dialog->Pages->Height());
    EXPECT_EQ("Editor", dialog->lDisplayName->Text());
    EXPECT_EQ("notepad.exe", dialog->Command->Text());
    EXPECT_EQ("!.!", dialog->Parameters->Text());
    EXPECT_EQ(300, dialog->Height());
    EXPECT_EQ(247, dialog->Cancel->Top());
    EXPECT_EQ(200, dialog->gbOptions->Height());
    dialog->OKClick(dialog->OK);
    EXPECT_EQ("[Editor]\"notepad.exe\" !.!", dialog->Result());
}

TEST_F(EditFuncFormTest, EmptyStringGivesTwoQuotationMarks)
{
    dialog->SetFunction("");
    EXPECT_TRUE(dialog->Link->Checked());
    EXPECT_EQ("", dialog->Command->Text());
    dialog->OKClick(dialog->OK);
    // An empty link still builds a quoted empty path, so OK gives two quotation marks rather than
    // an empty Result.
    EXPECT_EQ("\"\"", dialog->Result());
}

TEST_F(EditFuncFormTest, ChoosingTheFunctionPageStartsAtCopy)
{
    dialog->SetFunction("#rename");
    EXPECT_EQ(fcRename, dialog->VelmoraFunction->ItemIndex());
    dialog->Link->SetChecked(true);
    dialog->VelmoraFunc->SetChecked(true);
    // Checking Link and then VelmoraFunc again resets the function list to its first entry, Copy,
    // instead of keeping the loaded fcRename.
    EXPECT_EQ(0, dialog->VelmoraFunction->ItemIndex());

    dialog->VelmoraFunction->SetItemIndex(fcExtract);
    // The change handler is called explicitly after SetItemIndex; it fills the display name with
    // the entry's caption, which OK then writes in brackets.
    dialog->VelmoraFunctionChange(dialog->VelmoraFunction);
    EXPECT_EQ("Extract", dialog->dDisplayName->Text());
    dialog->OKClick(dialog->OK);
    EXPECT_EQ("[Extract]#extract", dialog->Result());
}

TEST_F(EditFuncFormTest, TooLongStaysOpenWithAMessage)
{
    dialog->SetFunction("[a]\"b.exe\"");
    // A 300-character command would build past 255. OK then shows one message naming the limit,
    // leaves ModalResult at mrNone so the dialog stays open, and keeps the earlier Result.
    dialog->Command->SetText(AnsiString(300, 'c'));
    dialog->OKClick(dialog->OK);
    EXPECT_EQ(mrNone, dialog->ModalResult());
    EXPECT_EQ("[a]\"b.exe\"", dialog->Result());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(AnsiString::npos, boxes[0].find("255"));
}

TEST_F(EditFuncFormTest, ABracketInTheDisplayNameIsRefusedOnEitherPage)
{
    const struct
    {
        const char *Start;
        const char *Name;
    } cases[] = {{"#copy", "Go]"}, {"[Ed]\"ed.exe\"", "E]d"}};
    for (const auto &c : cases)
    {
        boxes.clear();
        // Messages and ModalResult are cleared so each case's checks see only what its own OK
        // click did.
        dialog->SetModalResult(mrNone);
        dialog->SetFunction(c.Start);
        (dialog->Link->Checked() ? dialog->lDisplayName : dialog->dDisplayName)->SetText(c.Name);
        dialog->OKClick(dialog->OK);
        EXPECT_EQ(mrNone, dialog->ModalResult()) << c.Name;
        EXPECT_EQ(c.Start, dialog->Result());
        // The message is recorded as the dialog caption and text joined by "|"; the same text
        // appears whether the name was typed on the link page or the function page.
        EXPECT_EQ(std::vector<AnsiString>{"Edit Function Key|A display name cannot contain \"]\"."},
                  boxes);
    }
}

TEST_F(EditFuncFormTest, ModalOkAndCancel)
{
    dialog->SetFunction("#copy");
    // Escape posted to OK cancels the modal run, and Result keeps the loaded string unchanged.
    WhenShown([] { PostKey(fEditFunc->OK->Handle(), VK_ESCAPE); });
    EXPECT_EQ(mrCancel, dialog->ShowModal());
    EXPECT_EQ("#copy", dialog->Result());

    // ModalResult is reset so the second ShowModal does not begin with the first run's mrCancel.
    dialog->SetModalResult(mrNone);
    WhenShown([] {
        fEditFunc->dDisplayName->SetText("Dup");
        PostKey(fEditFunc->OK->Handle(), VK_RETURN);
    });
    EXPECT_EQ(mrOk, dialog->ShowModal());
    EXPECT_EQ("[Dup]#copy", dialog->Result());
}

TEST_F(EditFuncFormTest, BrowseStartsInTheCommandsFolderAndTakesTheChosenProgram)
{
    fwtest::TempFolder folder;
    folder.WriteFile("tool.exe", "MZ");
    folder.WriteFile("notes.txt", "x");
    // The start command points into the temporary folder, so the open dialog starts there although
    // old.exe does not exist.
    dialog->SetFunction("[Tool]\"" + (folder / "old.exe") + "\" -v");

    std::string startFolder;
    std::vector<std::string> filters;
    {
        // The callback records the dialog's starting folder and filter list, then sets the file
        // name in both possible name boxes and presses OK, so either dialog template takes the
        // name.
        FileDialogAnswer answer([&](HWND Dialog) {
            char path[MAX_PATH] = {};
            SendMessageA(Dialog, CDM_GETFOLDERPATH, sizeof path, reinterpret_cast<LPARAM>(path));
            startFolder = path;
            filters = ComboItems(GetDlgItem(Dialog, cmb1));
            // The file name box (edt1 in the classic template, a combo's edit in newer ones).
            SendMessageA(Dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>("tool.exe"));
            SendMessageA(Dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>("tool.exe"));
            PostMessageA(Dialog, WM_COMMAND, IDOK, 0);
        });
        // Each FileDialogAnswer lives in its own block, so the second browse meets only the cancel
        // answer.
        dialog->Browse->Click();
    }
    // CompareText compares without case, so the dialog may report the folder in any letter case.
    EXPECT_EQ(0, CompareText(startFolder.c_str(), folder.Path())) << startFolder;
    EXPECT_EQ((std::vector<std::string>{"Program File(*.exe)", "All(*.*)"}), filters);
    EXPECT_EQ(0, CompareText(dialog->Command->Text(), folder / "tool.exe"))
        << dialog->Command->Text();
    // Browsing replaces only the command; the parameters loaded with the string stay.
    EXPECT_EQ("-v", dialog->Parameters->Text());

    // Cancel leaves the command as it was.
    {
        FileDialogAnswer answer([](HWND Dialog) { PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0); });
        dialog->Browse->Click();
    }
    EXPECT_EQ(0, CompareText(dialog->Command->Text(), folder / "tool.exe"));
    dialog->OKClick(dialog->OK);
    // The saved result quotes the browsed path and keeps the bracketed name and the parameters.
    EXPECT_EQ("[Tool]\"" + dialog->Command->Text() + "\" -v", dialog->Result());
}

// The dialog goes wherever the user browses; the process's current folder stays, since the
// main window's list relies on it.
TEST_F(EditFuncFormTest, BrowsingLeavesTheCurrentFolderAlone)
{
    fwtest::TempFolder here, there;
    there.WriteFile("tool.exe", "MZ");
    dialog->SetFunction("[Tool]\"" + (there / "old.exe") + "\"");
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    // The current folder is moved to a second folder, so any change made by browsing into "there"
    // would show.
    ASSERT_TRUE(SetCurrentDirectoryA(here.Path().c_str()));
    {
        FileDialogAnswer answer([](HWND Dialog) { ChooseFileInDialog(Dialog, "tool.exe"); });
        dialog->Browse->Click();
    }
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    // The original folder is restored before the comparisons, so later cases run in the process's
    // original folder.
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(0, CompareText(dialog->Command->Text(), there / "tool.exe"));
    EXPECT_EQ(0, CompareText(current, here.Path())) << current;
}

} // namespace
