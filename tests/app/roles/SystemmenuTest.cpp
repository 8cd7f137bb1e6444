// The system, network, help and about commands of the real main window: each menu item
// (invoked by WM_COMMAND, as the menu bar does) hands its platform entry point the right
// arguments through a fake TSystemCalls, and the folder commands show their folders.
#include "app/roles/Systemmenu.h"
#include "app/window/Main.h"
#include "app/window/Mainmenu.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpbutton.h"
#include "dialogs/About.h"
#include "dialogs/Preferences.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"
#include "services/Fileutil.h"
#include "support/RecordingSystemCalls.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <winnetwk.h>

namespace
{

// Uses the real main window, with modal dialogs handled by ModalTest and the platform calls
// recorded as in SystemcommandsTest.
class SystemMenuTest : public ModalTest, protected fwtest::RecordingSystemCalls
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        // These three folders are what the fake ShellFolderOf returns, so the folder commands can
        // be checked against real paths.
        for (const char *name : {"desk", "start", "docs"})
            ASSERT_TRUE(CreateDirectoryA((Temp / name).c_str(), nullptr));
        Temp.WriteFile("a.txt", "a");
        Temp.WriteFile("b.txt", "b");
        // The form is built after the fixture's program-folder override, so it reads its settings
        // from Program.
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        Pump();
        // This must follow creating the form: the fakes compare against Form->Handle() and are
        // installed into the form's own SystemMenu().Calls.
        FakeCalls();
    }
    void TearDown() override
    {
        // The window is destroyed before the shown folder is left and before the base teardown.
        Form.reset();
        fwtest::LeaveShownFolder();
        ModalTest::TearDown();
    }

    // Every entry point writes its arguments to Log; "owner" is the main window, "app" the
    // application's window.
    void FakeCalls()
    {
        WindowName = [this](HWND Wnd) -> AnsiString {
            if (Wnd == Form->Handle())
                return "owner";
            // Help commands are owned by the application window, not the main form, and this name
            // tells the two apart in the log.
            return Wnd == Application->Handle() ? "app" : "?";
        };
        // A: removable, C: fixed, D: network, E: CD-ROM, F: RAM disk.
        Drives = 0x3D;
        // Any letter not listed counts as fixed, so C stays formattable while D, E and F make up
        // the excluded "DEF/".
        DriveTypeOf = [](const AnsiString &Root) -> UINT {
            switch (Root[0])
            {
            case 'A':
                return DRIVE_REMOVABLE;
            case 'D':
                return DRIVE_REMOTE;
            case 'E':
                return DRIVE_CDROM;
            case 'F':
                return DRIVE_RAMDISK;
            default:
                return DRIVE_FIXED;
            }
        };
        ShellFolderOf = [this](const AnsiString &Name) {
            if (Name == "Desktop")
                return Temp / "desk";
            if (Name == "Start Menu")
                return Temp / "start";
            // Any other name gives an empty path.
            return Name == "Personal" ? Temp / "docs" : AnsiString();
        };
        Install(Form->SystemMenu().Calls);
        // Stands in for the drive picker. It logs the owner, the current drive and the exclusion
        // list, then hands back ChosenDrive and DriveAnswer.
        Form->SystemMenu().SelectDriveFunc = [this](TCustomForm *Owner, AnsiString &Drive,
                                                    const char *Excluded) {
            Log.push_back(Format("SelectDrive %s %s %s", Owner == Form.get() ? "owner" : "?",
                                 Drive.c_str(), Excluded));
            Drive = ChosenDrive;
            return DriveAnswer;
        };
    }

    TMenuItem *Item(const char *Name)
    {
        // Null when no component has that name or it is not a menu item.
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    }
    // The item's command, as the menu bar sends it; the log of what it did.
    std::vector<AnsiString> Command(const char *Name)
    {
        // Cleared first, so the returned log holds only this command's calls.
        Log.clear();
        TMenuItem *item = Item(Name);
        EXPECT_NE(nullptr, item) << Name;
        // A missing item has already failed the test; returning empty keeps the comparison from
        // crashing.
        if (!item)
            return {};
        EXPECT_TRUE(item->Enabled()) << Name;
        // Goes through WM_COMMAND with the item's id, the same path as a click in the menu bar.
        // Pump then lets any posted work finish before the log is read.
        SendMessageA(Form->Handle(), WM_COMMAND, item->Command(), 0);
        Pump();
        return Log;
    }
    void Focus(const AnsiString &Name)
    {
        Form->FileView->SetFocused(Form->FileView->Files()->IndexOfName(Name));
    }

    fwtest::TempFolder Temp;
    // The window's settings and the files it keeps beside itself, in a folder of the test's.
    fwtest::TempFolder Program;
    // Declared before Form, so the override is in place while the form is built and outlives the
    // form when members are destroyed in reverse order. The trailing backslash lets "velmora.chm"
    // be appended directly.
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    AnsiString ChosenDrive = "C";
    TModalResult DriveAnswer = mrOk;
};

using Lines = std::vector<AnsiString>;

TEST_F(SystemMenuTest, EachItemCallsItsEntryPointWithItsArguments)
{
    // The help lines expect ProgramFolder followed directly by the file name.
    const AnsiString folder = ProgramFolder;
    const struct
    {
        const char *Item;
        Lines Expected;
    } cases[] = {
        {"ControlPanel1", {"Run control.exe | "}},
        {"AddRemoveProgram1", {"Run rundll32.exe | shell32.dll,Control_RunDLL appwiz.cpl"}},
        {"DiskCopy1",
         {"MessageBox Disk Copy | Insert source disk you want to copy and click OK button. | 0x0",
          "Run rundll32.exe | diskcopy.dll,DiskCopyRunDll"}},
        {"RecycleBin1",
         {"SpecialFolderLocation owner 10",
          "ShellExecuteEx size=1 mask=0x4 owner verb=open list=bin show=1", "Free bin"}},
        {"EmtypRecycleBin1", {"EmptyRecycleBin owner (all) 0"}},
        {"Contents1", {"HtmlHelp app " + folder + "velmora.chm 0 0"}},
        {"Shortcut1", {"HtmlHelp app " + folder + "velmora.chm::KOR/shortcut.htm 0 0"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, Command(c.Item)) << c.Item;
}

TEST_F(SystemMenuTest, NetworkDriveDialogsReloadTheListOnlyAfterAChange)
{
    Focus("b.txt");
    Form->FileView->Select(Form->FileView->Files()->IndexOfName("a.txt"));
    // Written after the list was loaded, so c.txt shows up only if a command reloads the folder.
    Temp.WriteFile("c.txt", "c");
    DialogAnswer = ERROR_CANCELLED;
    // A cancelled dialog leaves the list as it was.
    EXPECT_EQ((Lines{"Connect owner 1"}), Command("MapNetworkDrive1"));
    EXPECT_EQ(-1, Form->FileView->Files()->IndexOfName("c.txt"));

    // After a change the list reloads: c.txt appears, and the focus on b.txt and the selection of
    // a.txt survive the reload.
    DialogAnswer = NO_ERROR;
    EXPECT_EQ((Lines{"Disconnect owner 1"}), Command("DisconnectNetworkDrive1"));
    TFiles *files = Form->FileView->Files();
    EXPECT_NE(-1, files->IndexOfName("c.txt"));
    ASSERT_NE(nullptr, Form->FileView->GetItemFocused());
    EXPECT_EQ("b.txt", Form->FileView->GetItemFocused()->GetFullName());
    EXPECT_TRUE(files->Get(files->IndexOfName("a.txt"))->Selected());

    Temp.WriteFile("d.txt", "d");
    // DialogAnswer is still NO_ERROR, so this connect counts as a change and picks up d.txt.
    EXPECT_EQ((Lines{"Connect owner 1"}), Command("MapNetworkDrive1"));
    EXPECT_NE(-1, files->IndexOfName("d.txt"));
}

TEST_F(SystemMenuTest, FormatOffersNoNetworkCdOrRamDriveAndFormatsFullyAfterYes)
{
    // The picker is offered the view's current drive and "DEF/", which leaves A and C to choose
    // from.
    const AnsiString drive = Form->FileView->Drive();
    ChosenDrive = "A";
    MessageBoxAnswer = IDYES;
    // The warning's flags: Yes and No, the warning icon, No the default button.
    const AnsiString warning =
        "MessageBox Format Warning | Formatting will erase all data on disk.\nAre you sure you "
        "want to format this disk? | 0x134";
    EXPECT_EQ(
        (Lines{"SelectDrive owner " + drive + " DEF/", warning, "FormatDrive owner A quick=0"}),
        Command("Format1"));
    MessageBoxAnswer = IDNO;
    EXPECT_EQ((Lines{"SelectDrive owner " + drive + " DEF/", warning}), Command("Format1"));
    DriveAnswer = mrCancel;
    // If the picker is cancelled, nothing follows it: no warning and no format.
    EXPECT_EQ((Lines{"SelectDrive owner " + drive + " DEF/"}), Command("Format1"));
}

TEST_F(SystemMenuTest, ShortcutToDesktopIsMadeForTheFocusedFile)
{
    Focus("a.txt");
    // The target is the focused file's full path and the destination is the fake desktop folder.
    EXPECT_EQ((Lines{"ShellFolderPath Desktop",
                     "CreateShortcut " + (Temp / "a.txt") + " | " + (Temp / "desk")}),
              Command("CreateShortcuttoDesktop1"));
}

TEST_F(SystemMenuTest, ShellFolderCommandsShowTheFolderOfTheirTag)
{
    const struct
    {
        const char *Item;
        const char *Folder;
    } cases[] = {{"Desktop1", "desk"}, {"StartMenu1", "start"}, {"MyDocuments1", "docs"}};
    for (const auto &c : cases)
    {
        // Reset before each command, so the check cannot pass on the folder left by the previous
        // case.
        Form->FileView->SetFolder(Temp.Path());
        Command(c.Item);
        EXPECT_EQ(Temp / c.Folder, Form->FileView->Folder()) << c.Item;
    }
    TMenusAndToolBar &chrome = Form->MenusAndToolBar();
    // Toolbar buttons 8 and 11 reach the same commands as My Documents and Desktop.
    for (auto [button, folder] :
         {std::pair{chrome.ToolButton8, "docs"}, {chrome.ToolButton11, "desk"}})
    {
        Form->FileView->SetFolder(Temp.Path());
        ASSERT_TRUE(button->Enabled());
        button->Click();
        EXPECT_EQ(Temp / folder, Form->FileView->Folder()) << button->Name;
    }
    Command("GotoTempFolder1");
    // Trailing backslashes are stripped on both sides, because either path may end with one.
    EXPECT_EQ(ExcludeTrailingBackslash(Fileutil::GetTempDir()),
              ExcludeTrailingBackslash(Form->FileView->Folder()));
}

TEST_F(SystemMenuTest, AboutBoxIsCentredModalAndFreedAfterEscape)
{
    bool shown = false;
    // Runs while the modal box is up. Centring means, for example, that a form at Left 100 and
    // Width 800 with a box 400 wide gives 100 + 400 - 200 = 300.
    WhenShown([&] {
        ASSERT_NE(nullptr, fAbout);
        shown = fAbout->Visible();
        EXPECT_EQ(Form->Left() + Form->Width() / 2 - fAbout->Width() / 2, fAbout->Left());
        EXPECT_EQ(Form->Top() + Form->Height() / 2 - fAbout->Height() / 2, fAbout->Top());
        PressKey(fAbout->Handle(), VK_ESCAPE);
    });
    Command("About1");
    EXPECT_TRUE(shown);
    // After Escape the box is freed and the global is cleared before Command returns.
    EXPECT_EQ(nullptr, fAbout);
}

TEST_F(SystemMenuTest, OptionsShowThePreferencesModelessOverTheDisabledWindow)
{
    TCustomForm *oldMain = Application->MainForm();
    // The previous main form is put back at the end of the test.
    Application->SetMainForm(Form.get());
    Command("Options1");
    ASSERT_NE(nullptr, fPreferences);
    EXPECT_TRUE(fPreferences->Visible());
    // Command has returned while the dialog is still visible, so the dialog is modeless, and the
    // main window stays disabled meanwhile.
    EXPECT_FALSE(Form->Enabled());
    // A second Options while it is open shows no second dialog.
    TfPreferences *shown = fPreferences;
    SendMessageA(Form->Handle(), WM_COMMAND, Item("Options1")->Command(), 0);
    EXPECT_EQ(shown, fPreferences);

    fPreferences->CancelClick(fPreferences->Cancel);
    // Cancel frees the dialog and enables the window again once messages have been pumped.
    Pump();
    EXPECT_EQ(nullptr, fPreferences);
    EXPECT_TRUE(Form->Enabled());
    Application->SetMainForm(oldMain);
}

TEST_F(SystemMenuTest, TheHelpMenuOffersNoAddressTheProgramDoesNotHave)
{
    EXPECT_EQ(nullptr, Form->FindComponent("Homepage1"));
    EXPECT_EQ(nullptr, Form->FindComponent("SendMail1"));
    // Nor two separators in a row.
    TMenuItem *help = Form->MenusAndToolBar().Help1;
    // Starts at 1 so that each item is compared with the one before it.
    for (int i = 1; i < help->Count(); ++i)
        EXPECT_FALSE(help->Items(i - 1)->IsLine() && help->Items(i)->IsLine());
}

} // namespace
