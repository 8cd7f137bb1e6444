// The main window's keys, function-key bar, user function keys and command-line panel with the
// real window: keys are posted to the file list as the keyboard sends them (the Windows keys'
// state through KeyStateFunc), the bar is clicked with the mouse, and the command line is typed
// into. Programs are not started: the command site's launcher records them; the text-input box
// and the function-key editor answer through their replaceable functions.
#include "app/commands/Commandcontext.h"
#include "app/commands/Keymap.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Navigation.h"
#include "app/rules/Functionkeys.h"
#include "app/window/Commandlinepanel.h"
#include "app/window/Functionbar.h"
#include "app/window/Main.h"
#include "app/window/Statuspanels.h"
#include "controls/Btnstatusbar.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpcombobox.h"
#include "dialogs/Common.h"
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StringList.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"
#include "support/HandMadeArchives.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

constexpr LPARAM AltDown = 0x20000000;

struct Launched
{
    AnsiString Program;
    AnsiString Params;
};

class KeyboardTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char *name : {"a", "a\\b", "x"})
            ASSERT_TRUE(CreateDirectoryA((Temp / name).c_str(), nullptr));
        Temp.WriteFile("one.txt", "1");
        Temp.WriteFile("two words.doc", "2");
        Form = std::make_unique<TMainForm>(nullptr);
        // The settings file is the test program's own: the keys these tests write go again,
        // and so does the file when it was not there before.
        HadSettings = FileExists(Form->IniFile()->FileName());
        ClearSettings();
        Form->CommandSite().LaunchFunc = [this](const AnsiString &Program,
                                                const AnsiString &Params) {
            Launches.push_back({Program, Params});
            return LaunchError;
        };
        Form->CommandSite().AskTextFunc = [this](const AnsiString &Caption,
                                                 const AnsiString &Prompt, const AnsiString &Text) {
            Questions.push_back(Caption + "|" + Prompt + "|" + Text);
            return Answer;
        };
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        Form->FileView->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        KeyStateFunc = [](int Key) { return ::GetKeyState(Key); };
        ClearSettings();
        const AnsiString settings = Form->IniFile()->FileName();
        Form.reset();
        if (!HadSettings)
        {
            // The system keeps a cache of the file; an empty write lets go of it.
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings.c_str());
            DeleteFileA(settings.c_str());
        }
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }
    void ClearSettings()
    {
        Form->IniFile()->EraseSection("Function");
        Form->IniFile()->DeleteKey("Option", "Esc");
        Form->IniFile()->DeleteKey("Option", "CtrlX");
    }
    void Bind(const char *Key, const AnsiString &S)
    {
        Form->IniFile()->WriteString("Function", Key, S);
        Form->LoadOptions();
    }

    // A key with modifiers, posted to the file list as the keyboard would send it.
    void Key(WORD VirtualKey, bool Ctrl = false, bool Alt = false, bool Shift = false)
    {
        PressKeyWith(Form->FileView->Handle(), VirtualKey, Ctrl, Alt, Shift);
    }
    void Focus(const AnsiString &Name)
    {
        TFiles *files = Form->FileView->Files();
        Form->FileView->SetFocused(files->IndexOfName(Name));
    }
    void Select(const AnsiString &Name)
    {
        TFiles *files = Form->FileView->Files();
        Form->FileView->Select(files->IndexOfName(Name));
    }
    TMenuItem *Item(const char *Name)
    {
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    }
    TBtnStatusBar *Bar() { return Form->FunctionBar().BtnStatusBar1; }
    AnsiString BarItems() { return Bar()->Items()->Text(); }
    // A left click on the bar's caption Index.
    void ClickBar(int Index, UINT Down = WM_LBUTTONDOWN, UINT Up = WM_LBUTTONUP)
    {
        const TRect r = Bar()->ItemRect(Index);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(Bar()->Handle(), Down, Down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
        SendMessageA(Bar()->Handle(), Up, 0, at);
        Pump();
    }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    TCommandPanel &Panel() { return Form->CommandLine(); }
    // Types a line into the open command line and presses Enter there.
    void RunLine(const AnsiString &Text)
    {
        Key(VK_OEM_2); // "/"
        ASSERT_TRUE(Panel().CommandPanel->Visible());
        Panel().Command->SetText(Text);
        const HWND edit = GetFocus();
        // The loop's TranslateMessage makes the Enter character.
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(edit, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        Pump();
    }

    fwtest::TempFolder Temp;
    // The window's settings and the files it keeps beside itself, in a folder of the test's.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    bool HadSettings = false;
    std::vector<Launched> Launches;
    unsigned long LaunchError = 0;
    std::vector<AnsiString> Questions;
    std::optional<AnsiString> Answer;
};

} // namespace

// --- The file list's keys ---------------------------------------------------------------------

TEST_F(KeyboardTest, WindowsKeyWithADigitGoesToThatWorkFolderWhateverElseIsHeld)
{
    ASSERT_TRUE(Form->Navigation().AssignWorkFolder(1, Temp / "x"));
    bool windowsDown = true;
    KeyStateFunc = [&](int Key) -> short {
        return (Key == VK_LWIN && windowsDown) ? static_cast<short>(0x8000) : 0;
    };
    Key('2', false, false, true); // Win+Shift+2
    EXPECT_EQ(Temp / "x", Shown());
    // Any other key with the Windows key down does nothing here: Shift+A is no drive change.
    Key('A', false, false, true);
    EXPECT_EQ(Temp / "x", Shown());
    windowsDown = false;
    Key('2'); // without it, "2" is a search character, not a work folder
    EXPECT_EQ(Temp / "x", Shown());
}

TEST_F(KeyboardTest, ParentRootAndBackspaceKeys)
{
    Form->FileView->SetFolder(Temp / "a\\b");
    Key(VK_BACK);
    EXPECT_EQ(Temp / "a", Shown());
    Key(VK_OEM_PERIOD);
    EXPECT_EQ(Temp.Path(), Shown());
    Form->FileView->SetFolder(Temp / "a");
    // While a type-ahead search is typed, Backspace edits it instead of going up.
    Form->FileView->SetFindText("B");
    Key(VK_BACK);
    EXPECT_EQ(Temp / "a", Shown());
    Key(VK_OEM_5); // "\"
    EXPECT_EQ(ExtractFileDrive(Temp.Path()) + "\\", Shown());
}

TEST_F(KeyboardTest, ShiftWithALetterChangesDrive)
{
    ASSERT_NE('Z', toupper(Temp.Path()[0]));
    Key('Z', false, false, true);
    EXPECT_TRUE(SameText("Z:", Form->FileView->Drive())) << Shown();
}

TEST_F(KeyboardTest, EscapeFollowsTheOption)
{
    Form->IniFile()->WriteString("Option", "Esc", "3");
    Form->LoadOptions();
    Select("a");
    Select("one.txt");
    ASSERT_EQ(2, Form->FileView->SelCount());
    Key(VK_ESCAPE);
    EXPECT_EQ(0, Form->FileView->SelCount()); // folders too

    Form->IniFile()->WriteString("Option", "Esc", "0");
    Form->LoadOptions();
    Key(VK_ESCAPE);
    EXPECT_TRUE(Panel().CommandPanel->Visible());

    Form->IniFile()->WriteString("Option", "Esc", "7");
    Form->LoadOptions();
    Form->FileView->SetFocus();
    Pump();
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsIconic(Form->Handle()));
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
}

TEST_F(KeyboardTest, CommandKeysRunTheirMenuItemsAndNothingWhileTheirCommandsAreDisabled)
{
    std::vector<AnsiString> clicked;
    const char *names[] = {"Copy1",        "Delete1",        "InvertSelection1",
                           "SelectGroup1", "UnselectGroup1", "Favorites1"};
    for (const char *name : names)
        Item(name)->OnClick = [&clicked, name](TObject *) { clicked.push_back(name); };
    // Inside an archive Delete is disabled: neither Del nor a function key bound to it
    // reaches its item.
    Temp.WriteFile("pack.arj", fwtest::HandMadeArj({{"top.txt", "in the archive"}}));
    Bind("F5", "#delete");
    Form->ArchiveBrowsing().OpenArchive(Temp / "pack.arj");
    Pump();
    ASSERT_TRUE(Form->InArchive());
    Focus("top.txt");
    Key(VK_DELETE);
    Key(VK_F5);
    EXPECT_TRUE(clicked.empty());
    Form->ArchiveBrowsing().CloseArchive();
    ASSERT_FALSE(Form->InArchive());
    // Outside it, each key runs its item.
    for (WORD key : {VK_INSERT, VK_DELETE, VK_MULTIPLY, VK_ADD, VK_SUBTRACT, VK_F11})
        Key(key);
    EXPECT_EQ(std::vector<AnsiString>(std::begin(names), std::end(names)), clicked);
}

TEST_F(KeyboardTest, AppsKeyIsARightButtonReleaseOverTheFocusedItem)
{
    Focus("one.txt");
    std::vector<TPoint> releases;
    Form->FileView->OnMouseUp = [&](TObject *, TMouseButton Button, TShiftState, int X, int Y) {
        if (Button == mbRight)
            releases.push_back({X, Y});
    };
    Key(VK_APPS);
    Form->FileView->OnMouseUp = nullptr;
    const TRect r = Form->FileView->ItemRect(Form->FileView->GetItemFocused());
    ASSERT_EQ(1u, releases.size());
    EXPECT_EQ(r.left + 10, releases[0].x);
    EXPECT_EQ(r.top + 10, releases[0].y);
}

TEST_F(KeyboardTest, FunctionKeysRunTheirBindings)
{
    Bind("F5", "[Pad]notepad.exe !.!");
    Bind("^F3", "cmd.exe /k cd !\\");
    Focus("two words.doc");
    Key(VK_F5);
    Key(VK_F3, true);  // Ctrl+F3
    Key(VK_F12, true); // Ctrl+F12 is the options' key, not a user key
    Key(VK_F6);        // not bound
    ASSERT_EQ(2u, Launches.size());
    EXPECT_EQ("notepad.exe", Launches[0].Program);
    EXPECT_EQ("two words.doc", Launches[0].Params); // "!.!" inserts the name unquoted
    EXPECT_EQ("cmd.exe", Launches[1].Program);
    EXPECT_EQ("/k cd " + Temp.Path() + "\\", Launches[1].Params);
}

TEST_F(KeyboardTest, AUserKeyWithMacrosGetsTheSelectedNamesAndCanBeEditedOrCancelled)
{
    Bind("F2", "\"C:\\Tools\\ed.exe\" !..! %p");
    Select("one.txt");
    Select("two words.doc");
    Answer = AnsiString("\"two words.doc\" \"one.txt\" -v  ");
    Key(VK_F2);
    // The names in list order (sorted by extension).
    ASSERT_EQ(1u, Questions.size());
    EXPECT_EQ("Edit Param...|\n\nParameters|\"two words.doc\" \"one.txt\" ", Questions[0]);
    ASSERT_EQ(1u, Launches.size());
    EXPECT_EQ("C:\\Tools\\ed.exe", Launches[0].Program);
    EXPECT_EQ("\"two words.doc\" \"one.txt\" -v", Launches[0].Params);
    // Cancel in the parameter box runs nothing.
    Answer.reset();
    Key(VK_F2);
    EXPECT_EQ(1u, Launches.size());
    // A program that cannot be started is reported with the system's text.
    LaunchError = ERROR_FILE_NOT_FOUND;
    Bind("F2", "missing.exe x");
    Key(VK_F2);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Error|"));
    EXPECT_GT(boxes[0].size(), AnsiString("Error|").size());
}

TEST_F(KeyboardTest, EnterOnAFileWithNoProgramForItsTypeShowsTheSystemsReason)
{
    Form->CommandSite().LaunchFunc = LaunchProgram;
    Temp.WriteFile("data.velmoranoprogram", "x");
    Form->FileView->Refresh("data.velmoranoprogram", false);
    Key(VK_RETURN);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Error|"));
    EXPECT_GT(boxes[0].size(), AnsiString("Error|").size());
}

// --- The function-key bar ---------------------------------------------------------------------

TEST_F(KeyboardTest, TheBarShowsTheUserKeysAndSwitchesRowsWhileAltOrCtrlIsHeld)
{
    Bind("F4", "[Edit]#textedit");
    Bind("F6", "C:\\Tools\\ed.exe !.!");
    const AnsiString normal = "F2=\r\nF3=\r\nF4=Edit\r\nF5=\r\nF6=ed\r\nF7=\r\nF8=\r\n";
    EXPECT_EQ(normal, BarItems());
    EXPECT_EQ(normal, Form->FunctionBar().FunctionBarText());
    EXPECT_EQ(0, Bar()->Tag);

    const HWND list = Form->FileView->Handle();
    PostMessageA(list, WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
    Pump();
    EXPECT_EQ(1, Bar()->Tag);
    EXPECT_EQ("C=Copy\r\nM=Move\r\nD=Delete\r\nR=Rename\r\nK=NewFolder\r\nU=SelectAll\r\n"
              "V=TextView\r\n",
              BarItems());
    PostMessageA(list, WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    Pump();
    EXPECT_EQ(0, Bar()->Tag);
    EXPECT_EQ(normal, BarItems());

    // Ctrl+E extracts while [Option] CtrlX is off.
    PostMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
    Pump();
    EXPECT_EQ(2, Bar()->Tag);
    EXPECT_EQ("Z=Attr/Time\r\nA=Add (Archive)\r\nE=Extract\r\nD=Desktop\r\nW=MyDocuments\r\n"
              "L=FindNext\r\n",
              BarItems());
    // The next other key puts the user keys back.
    PostMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    Pump();
    EXPECT_EQ(0, Bar()->Tag);

    Form->IniFile()->WriteString("Option", "CtrlX", "1");
    Form->LoadOptions();
    PostMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
    Pump();
    EXPECT_EQ("X=Extract", Bar()->Items()->Strings(2));
    PostMessageA(list, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    Pump();
    EXPECT_EQ(normal, BarItems());
}

TEST_F(KeyboardTest, ClickingTheBarRunsTheKeyOrTheRowsCommand)
{
    Bind("F5", "prog.exe !,-!.!");
    Focus("one.txt");
    ClickBar(3); // F5
    ASSERT_EQ(1u, Launches.size());
    EXPECT_EQ("one-one.txt", Launches[0].Params);

    std::vector<AnsiString> clicked;
    Item("Copy1")->OnClick = [&](TObject *) { clicked.push_back("Copy1"); };
    const HWND list = Form->FileView->Handle();
    PostMessageA(list, WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
    Pump();
    ClickBar(0); // C=Copy
    EXPECT_EQ(std::vector<AnsiString>{"Copy1"}, clicked);
    EXPECT_EQ(0, Bar()->Tag);
    EXPECT_EQ(Form->FunctionBar().FunctionBarText(), BarItems());

    // The Ctrl row's Desktop shows the user's desktop folder.
    const AnsiString desktop = Fileutil::GetShellFolderPath("Desktop");
    PostMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
    Pump();
    ClickBar(3);
    EXPECT_EQ(0, Bar()->Tag);
    if (!desktop.empty() && Fileutil::DirExists(desktop))
    {
        EXPECT_TRUE(SameText(ExcludeTrailingBackslash(desktop), Shown())) << Shown();
    }
    // Ctrl row, Extract: the Extract item's handler, with an archive file to extract from.
    Item("Extract1")->OnClick = [&](TObject *) { clicked.push_back("Extract1"); };
    Temp.WriteFile("pack.zip", "");
    Form->FileView->SetFolder(Temp.Path());
    Focus("pack.zip");
    PostMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
    Pump();
    ClickBar(2);
    EXPECT_EQ((std::vector<AnsiString>{"Copy1", "Extract1"}), clicked);
    EXPECT_EQ(0, Bar()->Tag);
    EXPECT_TRUE(exceptions.empty());
}

// Each caption of the Alt and Ctrl rows names the key of its command: the click on the caption
// and the key it names reach the same menu item, whichever item [Option] CtrlX gives Ctrl+X.
TEST_F(KeyboardTest, TheBarsRowsAndTheShortcutsAgree)
{
    std::vector<AnsiString> ran;
    const std::function<void(TMenuItem *)> record = [&](TMenuItem *Parent) {
        for (int i = 0; i < Parent->Count(); ++i)
        {
            TMenuItem *item = Parent->Items(i);
            if (item->Count() == 0)
                item->OnClick = [&ran, name = item->Name](TObject *) { ran.push_back(name); };
            record(item);
        }
    };
    record(Form->Menu()->Items());
    // With an archive file focused every command of the rows is enabled.
    Temp.WriteFile("pack.zip", "");
    Form->FileView->SetFolder(Temp.Path());
    Focus("pack.zip");
    const HWND list = Form->FileView->Handle();
    for (const char *ctrlX : {"0", "1"})
    {
        Form->IniFile()->WriteString("Option", "CtrlX", ctrlX);
        Form->LoadOptions();
        for (const bool alt : {true, false})
        {
            const auto hold = [&] {
                if (alt)
                    PostMessageA(list, WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
                else
                    PostMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
                Pump();
            };
            hold();
            const int count = Bar()->Items()->Count();
            ASSERT_EQ(alt ? 7 : 6, count);
            for (int i = 0; i < count; ++i)
            {
                hold();
                const AnsiString caption = Bar()->Items()->Strings(i);
                ClickBar(i);
                ASSERT_EQ(1u, ran.size()) << caption;
                Key(static_cast<BYTE>(caption[0]), !alt, alt);
                ASSERT_EQ(2u, ran.size()) << caption;
                EXPECT_EQ(ran[0], ran[1]) << caption << " CtrlX " << ctrlX;
                ran.clear();
            }
        }
    }
    EXPECT_TRUE(Launches.empty());
}

TEST_F(KeyboardTest, RightClickOnACaptionEditsThatKey)
{
    Bind("F4", "#refresh");
    AnsiString given;
    Form->FunctionBar().EditFunctionFunc = [&](const AnsiString &S) -> std::optional<AnsiString> {
        given = S;
        return AnsiString("[Pad]\"notepad.exe\" !.!");
    };
    ClickBar(2, WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_EQ("#refresh", given);
    EXPECT_EQ("[Pad]\"notepad.exe\" !.!", Form->IniFile()->ReadString("Function", "F4", ""));
    EXPECT_EQ("F4=Pad", Bar()->Items()->Strings(2));
    // Cancel leaves the key alone.
    Form->FunctionBar().EditFunctionFunc = [](const AnsiString &) { return std::nullopt; };
    ClickBar(2, WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_EQ("[Pad]\"notepad.exe\" !.!", Form->IniFile()->ReadString("Function", "F4", ""));
    EXPECT_TRUE(Launches.empty()); // a right click runs nothing
}

TEST_F(KeyboardTest, OpenWithParametersAsksAndRunsTheFocusedFile)
{
    Focus("one.txt");
    Answer = AnsiString("-x !,");
    SendMessageA(Form->Handle(), WM_COMMAND, Item("OpenWithParam1")->Command(), 0);
    Pump();
    ASSERT_EQ(1u, Questions.size());
    EXPECT_EQ("Open with parameters|one.txt|", Questions[0]);
    ASSERT_EQ(1u, Launches.size());
    EXPECT_EQ(Temp / "one.txt", Launches[0].Program);
    EXPECT_EQ("-x one", Launches[0].Params);
    // Cancel runs nothing; a folder is opened as by Enter.
    Answer.reset();
    Item("OpenWithParam1")->Click();
    EXPECT_EQ(1u, Launches.size());
    Focus("a");
    Item("OpenWithParam1")->Click();
    Pump();
    EXPECT_EQ(Temp / "a", Shown());
}

TEST_F(KeyboardTest, TheGroupKeysOfTheNumberPadNeverReachTheSearch)
{
    Form->Context().Dialogs.Input = [](const TInputStringParams &Params) {
        *Params.Text = "*.txt";
        return static_cast<int>(mrOk);
    };
    Key(VK_ADD);
    EXPECT_EQ(1, Form->FileView->SelCount());
    EXPECT_EQ("", Form->FileView->FindText());
    Key(VK_SUBTRACT);
    EXPECT_EQ(0, Form->FileView->SelCount());
    EXPECT_EQ("", Form->FileView->FindText());
    // A search being typed goes on after them.
    Key('T');
    Key(VK_ADD);
    Key(VK_SUBTRACT);
    Key('W');
    EXPECT_EQ("tw", Form->FileView->FindText());
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Temp.Path(), Shown());
    // With no search left, "." goes up.
    Key(VK_ADD);
    Key(VK_OEM_PERIOD);
    EXPECT_EQ(Fileutil::ExtractFileDir(Temp.Path()), Shown());
}

TEST_F(KeyboardTest, CtrlEnterOpensFoldersTheParentAndDriveRowsAsEnterDoes)
{
    Focus("a");
    Key(VK_RETURN, true);
    EXPECT_EQ(Temp / "a", Shown());
    Focus("..");
    Key(VK_RETURN, true);
    EXPECT_EQ(Temp.Path(), Shown());
    TFiles *files = Form->FileView->Files();
    int drive = -1;
    for (int i = 0; i < files->Count() && drive < 0; ++i)
        if (files->Get(i)->GetKind() == fkDrive && files->Get(i)->Name() != "/" &&
            Fileutil::IsDriveReady(Fileutil::RootPath(files->Get(i)->Name())) &&
            !SameText(files->Get(i)->Name() + ":", Form->FileView->Drive()))
            drive = i;
    ASSERT_GE(drive, 0);
    const AnsiString letter = files->Get(drive)->Name();
    Form->FileView->SetFocused(drive);
    Key(VK_RETURN, true);
    EXPECT_TRUE(SameText(letter + ":", Form->FileView->Drive())) << Shown();
    EXPECT_TRUE(Launches.empty());
}

// --- The command line -------------------------------------------------------------------------

TEST_F(KeyboardTest, CommandLineTakesTheEditKeysAndEscGivesThemBack)
{
    const TShortCut ctrlC = ShortCut('C', TShiftState{ssCtrl});
    const TShortCut ctrlV = ShortCut('V', TShiftState{ssCtrl});
    const TShortCut ctrlX = ShortCut('X', TShiftState{ssCtrl});
    ASSERT_EQ(ctrlX, Item("Cut1")->ShortCut());
    Key(VK_OEM_2); // "/"
    EXPECT_TRUE(Panel().CommandPanel->Visible());
    EXPECT_FALSE(Form->Status().pFileInfo->Visible());
    EXPECT_FALSE(Form->Status().pDiskInfo->Visible());
    EXPECT_EQ(scNone, Item("Copy2")->ShortCut());
    EXPECT_EQ(scNone, Item("Paste1")->ShortCut());
    EXPECT_EQ(scNone, Item("Cut1")->ShortCut());
    // The Run button stands 3 pixels from the right edge; the box is as wide as the panel less
    // its left, the button's width and 6.
    const int width = Panel().CommandPanel->Width();
    EXPECT_EQ(width - 3, Panel().Run->Left() + Panel().Run->Width());
    EXPECT_EQ(width - Panel().Command->Left() - Panel().Run->Width() - 6, Panel().Command->Width());

    Panel().Command->SetText("md should-not-run");
    PostMessageA(GetFocus(), WM_CHAR, 27, 1);
    Pump();
    EXPECT_FALSE(Panel().CommandPanel->Visible());
    EXPECT_TRUE(Form->Status().pFileInfo->Visible());
    EXPECT_TRUE(Form->Status().pDiskInfo->Visible());
    EXPECT_EQ(Form->FileView->Handle(), GetFocus());
    EXPECT_EQ(ctrlC, Item("Copy2")->ShortCut());
    EXPECT_EQ(ctrlV, Item("Paste1")->ShortCut());
    EXPECT_EQ(ctrlX, Item("Cut1")->ShortCut());
    EXPECT_FALSE(Fileutil::DirExists(Temp / "should-not-run"));

    // With the status area hidden the command line does not open.
    Form->SetStatusBarVisible(false);
    Key(VK_OEM_2);
    EXPECT_FALSE(Panel().CommandPanel->Visible());
}

// The options can be applied while the command line keeps the focus (the preferences dialog
// gives it back): the edit keys stay off the menu bar's items, and leaving (twice over) gives
// every item its own key, Ctrl+X to one item only.
TEST_F(KeyboardTest, CommandLineKeepsTheEditKeysWhenTheOptionsChange)
{
    const TShortCut ctrlC = ShortCut('C', TShiftState{ssCtrl});
    const TShortCut ctrlV = ShortCut('V', TShiftState{ssCtrl});
    const TShortCut ctrlX = ShortCut('X', TShiftState{ssCtrl});
    const TShortCut ctrlE = ShortCut('E', TShiftState{ssCtrl});
    const TShortCut ctrlT = ShortCut('T', TShiftState{ssCtrl});
    const struct
    {
        const char *CtrlX;
        const char *HolderOfCtrlX, *Other;
        TShortCut OtherKey;
    } cases[] = {{"1", "Extract1", "Cut1", ctrlT}, {"0", "Cut1", "Extract1", ctrlE}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.CtrlX);
        Key(VK_OEM_2); // "/"
        ASSERT_TRUE(Panel().CommandPanel->Visible());
        Form->IniFile()->WriteString("Option", "CtrlX", c.CtrlX);
        Form->LoadOptions();
        Panel().CommandLine1Click(nullptr); // opened again: nothing changes
        EXPECT_EQ(scNone, Item("Copy2")->ShortCut());
        EXPECT_EQ(scNone, Item("Paste1")->ShortCut());
        EXPECT_EQ(scNone, Item(c.HolderOfCtrlX)->ShortCut());
        EXPECT_EQ(c.OtherKey, Item(c.Other)->ShortCut());

        PostMessageA(GetFocus(), WM_CHAR, 27, 1);
        Pump();
        ASSERT_FALSE(Panel().CommandPanel->Visible());
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_EQ(ctrlC, Item("Copy2")->ShortCut());
            EXPECT_EQ(ctrlV, Item("Paste1")->ShortCut());
            EXPECT_EQ(ctrlX, Item(c.HolderOfCtrlX)->ShortCut());
            EXPECT_EQ(c.OtherKey, Item(c.Other)->ShortCut());
            Panel().LeaveCommandLine();
        }
    }
}

TEST_F(KeyboardTest, CommandLineWordsMakeAndChangeFoldersAndRunPrograms)
{
    RunLine("md \"New Folder\"");
    EXPECT_TRUE(Fileutil::DirExists(Temp / "New Folder"));
    EXPECT_EQ(Temp.Path(), Shown());
    EXPECT_EQ(Form->FileView->Handle(), GetFocus());
    RunLine("md");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Error|The syntax of the command is incorrect.\n\nex) md(mkdir) name", boxes[0]);
    RunLine("mkdir a");
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(AnsiString::npos, boxes[1].find("Error|"));

    RunLine("cd \"New Folder\"");
    EXPECT_EQ(Temp / "New Folder", Shown());
    RunLine("CD..");
    EXPECT_EQ(Temp.Path(), Shown());
    RunLine("cd\\ whatever");
    EXPECT_EQ(ExtractFileDrive(Temp.Path()) + "\\", Shown());
    Form->FileView->SetFolder(Temp.Path());

    Focus("one.txt");
    RunLine("viewer.exe !.! !:");
    RunLine("copy a b");
    ASSERT_EQ(2u, Launches.size());
    EXPECT_EQ("viewer.exe", Launches[0].Program);
    EXPECT_EQ("one.txt " + ExtractFileDrive(Temp.Path()), Launches[0].Params);
    EXPECT_EQ("command", Launches[1].Program);
    EXPECT_EQ("/k copy a b", Launches[1].Params);
}

TEST_F(KeyboardTest, CommandLineChangesDrivesAndFormatsThroughTheShell)
{
    std::vector<UINT> formatted;
    const Fileutil::TFormatDriveCall saved = Fileutil::FormatDriveCall;
    Fileutil::FormatDriveCall = [&](HWND, UINT Drive, UINT, UINT Options) {
        formatted.push_back(Drive * 10 + Options);
    };
    RunLine("format a: /q");
    RunLine("format 1:");
    Fileutil::FormatDriveCall = saved;
    ASSERT_EQ(1u, formatted.size());
    EXPECT_EQ(0u, formatted[0] / 10); // drive A:
    EXPECT_NE(0u, formatted[0] % 10); // quick
    ASSERT_EQ(1u, boxes.size());      // "1:" is no drive letter
    EXPECT_EQ("Error|" + SysErrorMessage(ERROR_INVALID_DRIVE), boxes[0]);

    RunLine("z:");
    EXPECT_TRUE(SameText("Z:", Form->FileView->Drive())) << Shown();
    EXPECT_TRUE(Launches.empty());
    RunLine("z: now"); // a drive with parameters is a program
    ASSERT_EQ(1u, Launches.size());
    EXPECT_EQ("z:", Launches[0].Program);
}

TEST_F(KeyboardTest, HistoryKeepsTheTenLatestTypedLinesAndSurvivesARestart)
{
    for (int i = 1; i <= 11; ++i)
        RunLine(Format("prog%d.exe", i));
    TStrings *items = Panel().Command->Items();
    ASSERT_EQ(10, items->Count());
    EXPECT_EQ("prog2.exe", items->Strings(0));
    EXPECT_EQ("prog11.exe", items->Strings(9));
    // A line chosen from the list is not added again.
    Key(VK_OEM_2);
    Panel().Command->SetItemIndex(4);
    Panel().RunClick(Panel().Run);
    EXPECT_EQ(10, items->Count());
    EXPECT_EQ("prog6.exe", Launches.back().Program);

    const AnsiString file = Temp / "history.dat";
    ASSERT_TRUE(Panel().SaveHistory(file));
    Form.reset();
    Form = std::make_unique<TMainForm>(nullptr);
    Form->CommandLine().LoadHistory(file);
    TStrings *again = Form->CommandLine().Command->Items();
    ASSERT_EQ(10, again->Count());
    EXPECT_EQ("prog2.exe", again->Strings(0));
    EXPECT_EQ("prog11.exe", again->Strings(9));
}

TEST_F(KeyboardTest, LeavingTheCommandLineByMouseGivesTheEditKeysBack)
{
    Key(VK_OEM_2); // "/"
    ASSERT_TRUE(Panel().CommandPanel->Visible());
    ASSERT_EQ(scNone, Item("Copy2")->ShortCut());
    // A click in the list takes the focus from the command line.
    const HWND list = Form->FileView->Handle();
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    Pump();
    ASSERT_EQ(list, GetFocus());
    EXPECT_FALSE(Panel().CommandPanel->Visible());
    EXPECT_EQ(ShortCut('C', TShiftState{ssCtrl}), Item("Copy2")->ShortCut());
    EXPECT_EQ(ShortCut('V', TShiftState{ssCtrl}), Item("Paste1")->ShortCut());
    EXPECT_EQ(ShortCut('X', TShiftState{ssCtrl}), Item("Cut1")->ShortCut());
}

// The address box and the command line keep the keys that edit their text: none of them runs a
// menu command (Ctrl+A would add the focused file to an archive, Ctrl+X cut it).
TEST_F(KeyboardTest, EditingKeysInTheEditBoxesEditTheTextAndRunNoCommand)
{
    std::vector<AnsiString> ran;
    const std::function<void(TMenuItem *)> record = [&](TMenuItem *Parent) {
        for (int i = 0; i < Parent->Count(); ++i)
        {
            TMenuItem *item = Parent->Items(i);
            if (item->ShortCut() != scNone)
                item->OnClick = [&ran, name = item->Name](TObject *) { ran.push_back(name); };
            record(item);
        }
    };
    record(Form->Menu()->Items());
    const struct
    {
        const char *Name;
        std::function<void()> Enter;
    } editBoxes[] = {
        {"address box", [&] { Form->cbAddress->SetFocus(); }},
        {"command line", [&] { Key(VK_OEM_2); }},
    };
    const struct
    {
        WORD Key;
        bool Ctrl, Shift;
    } keys[] = {{'A', true, false},      {'C', true, false},        {'V', true, false},
                {'X', true, false},      {'Z', true, false},        {VK_HOME, false, false},
                {VK_END, false, true},   {VK_DELETE, false, false}, {VK_DELETE, false, true},
                {VK_BACK, false, false}, {VK_BACK, true, false},    {VK_LEFT, false, true},
                {VK_RIGHT, true, false}, {VK_INSERT, true, false},  {VK_INSERT, false, true}};
    const auto clipboardText = [] {
        AnsiString text;
        if (OpenClipboard(nullptr))
        {
            if (HANDLE data = GetClipboardData(CF_TEXT))
            {
                text = static_cast<const char *>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    };
    for (const auto &box : editBoxes)
    {
        SCOPED_TRACE(box.Name);
        box.Enter();
        Pump();
        const HWND edit = GetFocus();
        char className[16] = {};
        GetClassNameA(edit, className, sizeof className);
        ASSERT_STREQ("Edit", className);
        for (const auto &k : keys)
            PressKeyWith(edit, k.Key, k.Ctrl, false, k.Shift);
        EXPECT_TRUE(ran.empty()) << (ran.empty() ? AnsiString() : ran[0]);
        ran.clear();

        // The keys reach the text.
        SetWindowTextA(edit, "abcd");
        PressKeyWith(edit, VK_END, false, false, false);
        PressKeyWith(edit, VK_BACK, false, false, false);
        PressKeyWith(edit, VK_HOME, false, false, false);
        PressKeyWith(edit, VK_DELETE, false, false, false);
        char text[32] = {};
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ("bc", text);
        PressKeyWith(edit, 'A', true, false, false); // all of the text
        PressKeyWith(edit, 'X', true, false, false);
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ("", text);
        EXPECT_EQ("bc", clipboardText());
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
        PressKeyWith(edit, 'V', true, false, false);
        PressKeyWith(edit, 'V', true, false, false);
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ("bcbc", text);
        EXPECT_TRUE(ran.empty()) << (ran.empty() ? AnsiString() : ran[0]);
        Form->FileView->SetFocus();
        Pump();
    }
}

// A name that is neither a folder nor something the system can start is said so.
TEST_F(KeyboardTest, AMistypedAddressShowsTheLaunchersError)
{
    Form->CommandSite().LaunchFunc = LaunchProgram;
    Form->cbAddress->SetFocus();
    Pump();
    Form->cbAddress->SetText("nosuchprog_zz");
    const HWND edit = GetFocus();
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
    Pump();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Error|"));
    EXPECT_GT(boxes[0].size(), AnsiString("Error|").size());
    EXPECT_EQ(Temp.Path(), Shown());
}

TEST_F(KeyboardTest, LeavingTheAddressBoxWithoutEnterPutsTheShownFolderBack)
{
    Form->cbAddress->SetFocus();
    Pump();
    Form->cbAddress->SetText(Temp / "x");
    // A click on the list takes the focus.
    const HWND list = Form->FileView->Handle();
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 30));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 30));
    Pump();
    ASSERT_EQ(list, GetFocus());
    EXPECT_EQ(Temp.Path(), Shown());
    EXPECT_EQ(Temp.Path(), Form->cbAddress->Text());
}

// Whether the focus comes by a click into the box's text or from the program, and goes by a
// click on the list or from the program: Ctrl+V is the box's meanwhile, and the box shows the
// folder again after it (nothing typed there was entered).
TEST_F(KeyboardTest, AddressBoxTakesCtrlVWhileItHasTheFocus)
{
    const TShortCut ctrlV = ShortCut('V', TShiftState{ssCtrl});
    const HWND edit = FindWindowExA(Form->cbAddress->Handle(), nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    const HWND list = Form->FileView->Handle();
    const auto click = [this](HWND Window, int X, int Y) {
        SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
        SendMessageA(Window, WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
        Pump();
    };
    for (const bool byMouse : {false, true})
    {
        SCOPED_TRACE(byMouse ? "by mouse" : "by the program");
        if (byMouse)
            click(edit, 5, 5);
        else
            Form->cbAddress->SetFocus();
        Pump();
        ASSERT_EQ(edit, GetFocus());
        EXPECT_EQ(scNone, Item("Paste1")->ShortCut());
        SetWindowTextA(edit, (Temp / "x").c_str());
        if (byMouse)
            click(list, 5, 30);
        else
            Form->FileView->SetFocus();
        Pump();
        ASSERT_EQ(list, GetFocus());
        EXPECT_EQ(ctrlV, Item("Paste1")->ShortCut());
        EXPECT_EQ(Temp.Path(), Form->cbAddress->Text());
        EXPECT_EQ(Temp.Path(), Shown());
    }
}
