// The preferences dialog with the settings file: every option goes from a settings file through
// the dialog's controls into a file again; what the user changes reaches velmora.ini on Apply;
// what the user does not touch stays as the program used it.
#include "app/settings/Preferencespages.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Editfunc.h"
#include "dialogs/Preferences.h"
#include "framework/Buttons.h"
#include "framework/ComCtrls.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"

#include "support/FileDialogAnswer.h"
#include "support/ModalSteps.h"
#include "support/PreferenceSettings.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>
#include <ostream>

// A record shown as the lines a settings file would hold, so that a failure shows the keys.
void PrintTo(const TPreferenceSettings &Settings, std::ostream *Out)
{
    fwtest::TempFolder folder;
    SaveSettings(folder / "print.ini", Settings);
    *Out << "\n" << folder.ReadFile("print.ini");
}

namespace
{

// Other values of the groups and lists.
TPreferenceSettings Others()
{
    TPreferenceSettings s;
    s.Option.CharCase = 2;
    s.Option.Focus = 1;
    s.Option.Sort = 0;
    s.Option.AutoCol = false;
    s.Option.Col = 1;
    s.Option.Esc = 3;
    s.Option.DelBtn = 1;
    s.Option.FileFont = {"Arial", 8, false};
    s.FunctionKeys[6] = "#refresh";
    s.FunctionKeys[17] = "[Last]\"last.exe\"";
    return s;
}

class PreferencesDialogTest : public ModalStepsTest
{
  protected:
    void SetUp() override
    {
        ModalStepsTest::SetUp();
        form = std::make_unique<TfPreferences>(nullptr);
        form->ExecuteDialog = ScriptedDialogs();
        form->FolderPicker = ScriptedFolderPicker();
        form->ProgramFolder = IncludeTrailingBackslash(temp.Path());
        ConnectPreferences(form.get(), [this] { ++applied; });
    }
    void TearDown() override
    {
        form.reset();
        ModalStepsTest::TearDown();
    }
    AnsiString Ini() const { return form->ProgramFolder + "velmora.ini"; }
    AnsiString RawValue(const AnsiString &File, const AnsiString &Section, const AnsiString &Key)
    {
        return TIniFile(File).ReadString(Section, Key, "<none>");
    }

    fwtest::TempFolder temp;
    std::unique_ptr<TfPreferences> form;
    int applied = 0;
};

TEST_F(PreferencesDialogTest, EverySettingGoesThroughTheControlsAndBack)
{
    const TPreferenceSettings cases[] = {fwtest::ChangedPreferences(), Others(),
                                         TPreferenceSettings{}};
    for (const TPreferenceSettings &settings : cases)
    {
        SaveSettings(temp / "in.ini", settings);
        form->LoadSettings(temp / "in.ini");
        form->SaveSettings(temp / "out.ini");
        EXPECT_EQ(LoadSettings(temp / "out.ini"), settings);
    }
}

TEST_F(PreferencesDialogTest, ControlsShowTheSettingsWithTheirEnableRules)
{
    SaveSettings(temp / "in.ini", fwtest::ChangedPreferences());
    form->LoadSettings(temp / "in.ini");
    EXPECT_TRUE(form->Capital->Checked());
    EXPECT_TRUE(form->LargeIcon->Checked());
    EXPECT_FALSE(form->ViewIcon->Enabled()); // only the list view shows own icons
    EXPECT_TRUE(form->ViewIcon->Checked());
    EXPECT_TRUE(form->LongName->Checked()); // "Show 8.3 old filename format": LongName off
    EXPECT_EQ(form->Column->ItemIndex(), 5);
    EXPECT_EQ(form->Sort->ItemIndex(), 4);
    EXPECT_EQ(form->FocusStyle->ItemIndex(), 2);
    EXPECT_TRUE(form->CtrlX1->Checked());
    EXPECT_TRUE(form->Delete->Checked());
    EXPECT_TRUE(form->Start->Enabled());
    EXPECT_TRUE(form->BStartFolder->Enabled());
    EXPECT_FALSE(form->TreePath->Enabled()); // trees are kept in each drive's root
    EXPECT_FALSE(form->BPath->Enabled());
    EXPECT_EQ(form->FileFont->Hint(), "Courier New (11)");
    EXPECT_EQ(form->TreeFont->Hint(), "Arial (8)");
    EXPECT_EQ(form->FunctionKeyString(17), "[Key 17]cmd17.exe %s");
    // The function-key list's header stands over the list with its three titles.
    ASSERT_EQ(form->HeaderControl1->SectionCount(), 3);
    EXPECT_EQ(form->HeaderControl1->ShownText(1), " Name");
    EXPECT_EQ(form->HeaderControl1->Width(), form->FunctionKey->Width());

    // The rules follow the user's clicks.
    form->List->SetChecked(true);
    EXPECT_TRUE(form->ViewIcon->Enabled());
    form->StartDir->SetChecked(false);
    EXPECT_FALSE(form->Start->Enabled());
    form->TreeRoot->SetChecked(false);
    EXPECT_TRUE(form->TreePath->Enabled());
}

TEST_F(PreferencesDialogTest, AutoColumnsWriteAutoColAndColZero)
{
    SaveSettings(temp / "in.ini", fwtest::ChangedPreferences());
    form->LoadSettings(temp / "in.ini");
    form->Column->SetItemIndex(0);
    form->SaveSettings(temp / "out.ini");
    EXPECT_EQ(RawValue(temp / "out.ini", "Option", "AutoCol"), "1");
    EXPECT_EQ(RawValue(temp / "out.ini", "Option", "Col"), "0");
    // Col 0 with AutoCol off: the program shows its default of two columns, and so does the
    // dialog, so that OK does not switch the list to automatic columns.
    temp.WriteFile("col0.ini", "[Option]\r\nAutoCol=0\r\nCol=0\r\n");
    form->LoadSettings(temp / "col0.ini");
    EXPECT_EQ(form->Column->ItemIndex(), 2);
}

TEST_F(PreferencesDialogTest, WhatTheUserChangesReachesTheProgramOnApply)
{
    form->FormShow(form.get()); // no velmora.ini yet: the program's defaults
    form->Lower->SetChecked(true);
    form->ShowHidden->SetChecked(true);
    form->Column->SetItemIndex(3);
    form->No->SetChecked(false);
    form->Yes->SetChecked(true);
    form->ESCKey->SetItemIndex(1);
    form->RAR->SetText("C:\\Bin\\rar.exe");
    form->Start->SetText("C:\\Home");
    form->ApplyClick(form->Apply);
    EXPECT_EQ(applied, 1);
    const TPreferenceSettings saved = LoadSettings(Ini());
    TPreferenceSettings expected;
    expected.Option.CharCase = 2;
    expected.Option.Hidden = true;
    expected.Option.AutoCol = false;
    expected.Option.Col = 3;
    expected.Option.DelBtn = 1;
    expected.Option.Esc = 1;
    expected.Program.RAR = "C:\\Bin\\rar.exe";
    expected.Option.Start = "C:\\Home";
    EXPECT_EQ(saved, expected);
    EXPECT_NE(temp.ReadFile("velmora.col"), ""); // the colour set is written too
}

TEST_F(PreferencesDialogTest, FirstOkKeepsWhatTheUserDidNotTouch)
{
    // No [Option] section: the program's defaults, not the dialog's own, are what OK keeps.
    temp.WriteFile("velmora.ini", "[Window]\r\nFile=0,1,2,300,200\r\n");
    form->FormShow(form.get());
    EXPECT_TRUE(form->Upper->Checked()); // the program's CharCase 1
    form->ApplyClick(form->OK);
    EXPECT_EQ(LoadSettings(Ini()), TPreferenceSettings{});
    EXPECT_EQ(RawValue(Ini(), "Window", "File"), "0,1,2,300,200");

    // Values that no control stands for, unusable ones and keys the dialog does not edit.
    temp.WriteFile("velmora.ini", "[Option]\r\nEsc=7\r\nViews=2\r\nFHidden=1\r\nCharCase=x\r\n"
                                  "AutoCol=1\r\nCol=4\r\nFFont=\"Verdana\",13,1\r\n");
    TPreferenceSettings before = LoadSettings(Ini());
    // The fixed count means nothing while the columns are automatic: it is written as 0, which
    // reads as the default.
    before.Option.Col = 2;
    form->FormShow(form.get());
    form->ApplyClick(form->OK);
    EXPECT_EQ(LoadSettings(Ini()), before);
    EXPECT_EQ(RawValue(Ini(), "Option", "Esc"), "7");
    EXPECT_EQ(RawValue(Ini(), "Option", "FHidden"), "1");
}

TEST_F(PreferencesDialogTest, WholeSettingsFilesOpenAndSaveUnderOtherNames)
{
    SaveSettings(temp / "other.ini", fwtest::ChangedPreferences());
    AnswerFile(temp / "other.ini");
    form->bOpenClick(form->bOpen);
    ASSERT_EQ(shownDialogs.size(), 1u);
    auto *open = dynamic_cast<TOpenDialog *>(shownDialogs[0]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->DefaultExt, "ini");
    EXPECT_EQ(open->Filter, "Velmora Setting File(*.ini)|*.ini");
    EXPECT_EQ(open->InitialDir, form->ProgramFolder);
    EXPECT_TRUE(open->Options.Contains(ofFileMustExist));
    for (int i = 0; i < FunctionKeyCount; ++i)
        EXPECT_EQ(form->FunctionKeyString(i), fwtest::ChangedPreferences().FunctionKeys[i]);
    EXPECT_FALSE(FileExists(Ini())); // nothing applied before Apply or OK
    EXPECT_EQ(applied, 0);

    AnswerFile(temp / "saved.ini");
    form->bSaveClick(form->bSave);
    auto *save = dynamic_cast<TSaveDialog *>(shownDialogs.back());
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->Options.Contains(ofOverwritePrompt));
    EXPECT_EQ(LoadSettings(temp / "saved.ini"), fwtest::ChangedPreferences());
    EXPECT_FALSE(FileExists(Ini()));

    // A cancelled dialog changes nothing.
    CancelDialog();
    form->bOpenClick(form->bOpen);
    EXPECT_EQ(form->FunctionKeyString(0), fwtest::ChangedPreferences().FunctionKeys[0]);
}

TEST_F(PreferencesDialogTest, FontButtonsTakeTheChosenFont)
{
    form->FormShow(form.get());
    AnswerDialog([](TCommonDialog *D) {
        auto &dialog = dynamic_cast<TFontDialog &>(*D);
        EXPECT_EQ(dialog.Font()->Name(), "MS Sans Serif");
        EXPECT_EQ(dialog.MinFontSize, 6);
        EXPECT_EQ(dialog.MaxFontSize, 14);
        dialog.Font()->SetName("Arial");
        dialog.Font()->SetSize(12);
        dialog.Font()->SetStyle({fsBold});
        return true;
    });
    form->FontChangeClick(form->TreeFont);
    EXPECT_EQ(form->TreeFont->Hint(), "Arial (12)");
    CancelDialog();
    form->FontChangeClick(form->FileFont);
    form->SaveSettings(temp / "out.ini");
    EXPECT_EQ(RawValue(temp / "out.ini", "Option", "TFont"), "\"Arial\",12,1");
    EXPECT_EQ(RawValue(temp / "out.ini", "Option", "FFont"), "\"MS Sans Serif\",9,0");
}

TEST_F(PreferencesDialogTest, FunctionKeysAreEditedInTheEditorAndDeleted)
{
    form->FormShow(form.get());
    form->FunctionKey->SetItemIndex(3); // F5
    AnsiString shownString = "?";
    // The key goes first, so that the step runs in the editor's modal loop.
    PostMessageA(form->FunctionKey->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    WhenShown([&] {
        ASSERT_NE(fEditFunc, nullptr);
        shownString = fEditFunc->Result();
        fEditFunc->Command->SetText("calc.exe");
        fEditFunc->OKClick(fEditFunc->OK);
    });
    Pump();
    EXPECT_EQ(shownString, "");
    EXPECT_EQ(form->FunctionKeyString(3), "\"calc.exe\"");
    EXPECT_EQ(fEditFunc, nullptr);

    // Cancel in the editor keeps the row.
    WhenShown([] { fEditFunc->SetModalResult(mrCancel); });
    form->EditFuncClick(form->EditFunc);
    EXPECT_EQ(form->FunctionKeyString(3), "\"calc.exe\"");

    boxAnswer = IDNO;
    PressKey(form->FunctionKey->Handle(), VK_DELETE);
    EXPECT_EQ(form->FunctionKeyString(3), "\"calc.exe\"");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "|Are you sure to delete?");
    EXPECT_EQ(lastFlags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    boxAnswer = IDYES;
    form->DelFuncClick(form->DelFunc);
    EXPECT_EQ(form->FunctionKeyString(3), "");
    form->SaveSettings(temp / "out.ini");
    EXPECT_EQ(RawValue(temp / "out.ini", "Function", "F5"), ""); // kept as an empty value
}

TEST_F(PreferencesDialogTest, BrowseButtonsFillTheirEdits)
{
    form->FormShow(form.get());
    folderAnswers = {"D:\\Work", ""};
    form->BrowsePath(form->BStartFolder);
    EXPECT_EQ(form->Start->Text(), "D:\\Work");
    ASSERT_EQ(folderPrompts.size(), 1u);
    EXPECT_EQ(folderPrompts[0].Caption, "Select Folder");
    EXPECT_EQ(folderPrompts[0].StartFolder, "");
    form->BrowsePath(form->BPath); // cancelled
    EXPECT_EQ(form->TreePath->Text(), "");

    form->ACE->SetText("C:\\Tools\\Ace\\ace32.exe");
    AnswerFile("C:\\Programs\\ace.exe");
    form->BrowseFile(form->B3);
    EXPECT_EQ(form->ACE->Text(), "C:\\Programs\\ace.exe");
    auto *open = dynamic_cast<TOpenDialog *>(shownDialogs.back());
    EXPECT_EQ(open->InitialDir, "C:\\Tools\\Ace\\");
    EXPECT_EQ(open->DefaultExt, "exe");
    EXPECT_EQ(open->Filter, "Program File(*.exe)|*.exe");
    CancelDialog();
    form->BrowseFile(form->B4);
    EXPECT_EQ(form->View->Text(), "notepad.exe");
}

// The settings files are opened and saved through the system's own dialogs, which go to the
// program's folder; the process's current folder, which the main window's list relies on,
// stays where it was.
TEST_F(PreferencesDialogTest, TheFileDialogsLeaveTheCurrentFolderAlone)
{
    SaveSettings(temp / "other.ini", fwtest::ChangedPreferences());
    form->ExecuteDialog = [](TCommonDialog *Dialog) { return Dialog->Execute(); };
    fwtest::TempFolder here;
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    const struct
    {
        const char *Button;
        std::function<void()> Click;
        const char *Name;
    } cases[] = {
        {"open", [&] { form->bOpenClick(form->bOpen); }, "other.ini"},
        {"save", [&] { form->bSaveClick(form->bSave); }, "saved.ini"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.Button);
        ASSERT_TRUE(SetCurrentDirectoryA(here.Path().c_str()));
        {
            FileDialogAnswer answer([&c](HWND Dialog) { ChooseFileInDialog(Dialog, c.Name); });
            c.Click();
        }
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        SetCurrentDirectoryA(saved);
        EXPECT_EQ(0, CompareText(current, here.Path())) << current;
    }
    EXPECT_TRUE(FileExists(temp / "saved.ini"));
}

TEST_F(PreferencesDialogTest, CancelWritesNothingAndClosingEnablesTheMainWindow)
{
    std::unique_ptr<TForm> main(MakeTestForm());
    TCustomForm *oldMain = Application->MainForm();
    Application->SetMainForm(main.get());
    main->SetEnabled(false);
    Application->CreateForm(fPreferences);
    fPreferences->ProgramFolder = form->ProgramFolder;
    fPreferences->Show();
    fPreferences->CancelClick(fPreferences->Cancel);
    Pump();
    EXPECT_TRUE(main->Enabled());
    EXPECT_EQ(fPreferences, nullptr); // freed on close
    EXPECT_FALSE(FileExists(Ini()));
    Application->SetMainForm(oldMain);
}

} // namespace
