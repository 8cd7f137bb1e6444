// The main window made inside the test: navigation, work folders, per-folder settings, the
// view commands and the status panels, driven through their handlers and through messages to
// the real window. Dialog answers, disk figures and sounds come from fakes.
#include "app/commands/Commandcontext.h"
#include "app/roles/Foldersettings.h"
#include "app/roles/Navigation.h"
#include "app/roles/Viewcommands.h"
#include "app/window/Main.h"
#include "app/window/Sound.h"
#include "app/window/Statuspanels.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpgauge.h"
#include "dialogs/Common.h"
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"
#include "services/Shellutil.h"
#include "support/MessagePump.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// One GiB is 2^30 bytes, so the fixture's 40 GiB total is 42,949,672,960 bytes and its 10 GiB free
// is 10,737,418,240 bytes. These are the exact figures the disk captions below expect, and the 5
// GiB of the watcher test is 5,368,709,120.
constexpr uint64_t GiB = 1ull << 30;

// A menu item's stand-in: the handlers read only the sender's Tag.
struct Item : TComponent
{
    // The item is built with no owner, so the test's local variable alone controls its life. Its
    // Tag picks the position the handler acts on: Item(1) given to SetWorkFolder sets the second
    // work folder, and Item(2) given to byName1Click sorts by size.
    explicit Item(int ATag) : TComponent(nullptr) { Tag = ATag; }
};

// Each test gets a fresh temp tree holding a, a\b and x, and a shown main window whose disk
// figures and properties call are routed to fixture fields. The window starts out showing the temp
// root.
class MainWindowTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        // The base set-up runs before any folder or window exists, so its state is already in
        // place when the window is built.
        WindowTest::SetUp();
        // The folders are made before the window lists the temp root, so the first listing already
        // contains a and x.
        MakeFolder("a");
        MakeFolder("a\\b");
        MakeFolder("x");
        // The window has no owner; the unique_ptr is its only owner and is reset first in
        // TearDown.
        Form = std::make_unique<TMainForm>(nullptr);
        // The lambda reads DiskTotal and DiskFree each time it is called. A test can therefore
        // change them, for example DiskFree = 5 * GiB, and the next read shows the new value
        // without rebuilding the window.
        Form->Status().DiskSpaceFunc = [this](const AnsiString &, uint64_t &Total, uint64_t &Free) {
            Total = DiskTotal;
            Free = DiskFree;
        };
        // No dialog opens: the root passed in is only recorded, and tests compare it through
        // PropertiesShown.
        Form->Status().ShowPropertiesFunc = [this](const AnsiString &Root) {
            PropertiesShown = Root;
        };
        Form->Show();
        // Going to the temp root records it in the history after the folder the window opened on.
        // This is why the Back loops below end at an older folder than the temp root.
        Go(Temp.Path());
    }
    void TearDown() override
    {
        // The window is destroyed first. It writes its files at close into Program, which must
        // still exist at that point.
        Form.reset();
        // This runs after the window is gone and before the temp folders, which are fields, are
        // destroyed once TearDown returns.
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    void MakeFolder(const AnsiString &Name) const
    {
        // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
        // calling test goes on. The folder name is streamed so the message says which folder
        // failed.
        ASSERT_TRUE(CreateDirectoryA((Temp / Name).c_str(), nullptr)) << Name;
    }
    // Setting the list's folder directly is recorded as a visit in the history, as the navigation
    // tests rely on.
    void Go(const AnsiString &Folder) { Form->FileView->SetFolder(Folder); }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    TNavigation &Nav() { return Form->Navigation(); }
    void Focus(const AnsiString &Name)
    {
        // IndexOfName gives a negative index for a name that is not listed, as the filter tests
        // check, so a missing name reaches SetFocused as a negative index.
        Form->FileView->SetFocused(Form->FileView->Files()->IndexOfName(Name));
    }
    // A left or right click at a point of a window.
    static void Click(HWND Wnd, int X, int Y, bool Right = false)
    {
        // MAKELPARAM puts X in the low word and Y in the high word, in the window's client
        // coordinates.
        const LPARAM at = MAKELPARAM(X, Y);
        // The down message carries the button flag and the up message carries none, since the
        // button has been released. Both are sent synchronously, and Pump then runs whatever the
        // click posted.
        SendMessageA(Wnd, Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, Right ? MK_RBUTTON : MK_LBUTTON,
                     at);
        SendMessageA(Wnd, Right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
        Pump();
    }

    // Temp and Program are declared before Form, so as fields they are destroyed after the window.
    fwtest::TempFolder Temp;
    // The window's settings and the files it writes at close stay in a folder of the test's.
    fwtest::TempFolder Program;
    // This field is declared after Program, so Program.Path() already exists when it is read. The
    // override is restored when the fixture is destroyed.
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    uint64_t DiskTotal = 40 * GiB;
    uint64_t DiskFree = 10 * GiB;
    AnsiString PropertiesShown;
};

// --- Navigation -------------------------------------------------------------------------------

TEST_F(MainWindowTest, BackForwardUpAndRootMoveThroughTheHistory)
{
    // The history starts with the window's own first folder, followed by t from SetUp.
    const AnsiString t = Temp.Path(), a = Temp / "a", b = Temp / "a\\b", x = Temp / "x";
    std::vector<AnsiString> backMenu, forwardMenu;
    bool canBack = true, canForward = true;
    // Each callback keeps only the latest lists and flags it was given, so the checks below see
    // the state after the last move.
    Nav().OnHistoryMenus = [&](const std::vector<AnsiString> &Back,
                               const std::vector<AnsiString> &Forward) {
        backMenu = Back;
        forwardMenu = Forward;
    };
    Nav().OnBackForwardState = [&](bool Back, bool Forward) {
        canBack = Back;
        canForward = Forward;
    };
    Go(a);
    Go(b);
    // The history is now ..., t, a, b, a. Going up from b focuses b, the folder just left.
    Nav().Up1Click(nullptr);
    EXPECT_EQ(a, Shown());
    ASSERT_NE(nullptr, Form->FileView->GetItemFocused());
    EXPECT_EQ("b", Form->FileView->GetItemFocused()->GetFullName());
    // Back from a returns to b, so a becomes the single Forward entry.
    Nav().Back1Click(nullptr);
    EXPECT_EQ(b, Shown());
    EXPECT_TRUE(canForward);
    EXPECT_EQ((std::vector<AnsiString>{a}), forwardMenu);
    // Two more Backs go from b to a and then from a to t.
    Nav().Back1Click(nullptr);
    Nav().Back1Click(nullptr);
    EXPECT_EQ(t, Shown());
    // Back to the window's first folder; further back does nothing.
    for (int i = 0; i < 12 && canBack; ++i)
        Nav().Back1Click(nullptr);
    const AnsiString oldest = Shown();
    Nav().Back1Click(nullptr);
    EXPECT_EQ(oldest, Shown());
    EXPECT_FALSE(canBack);
    EXPECT_FALSE(Form->MenuState().BackEnabled);
    while (Shown() != t && canForward)
        Nav().Foward1Click(nullptr);
    Nav().Foward1Click(nullptr);
    EXPECT_EQ(a, Shown());
    // A new visit cuts the forward part.
    Go(x);
    // After the visit to x the history ends t, a, x. The Back menu lists older folders oldest
    // first, so t and a are its last two entries.
    EXPECT_FALSE(canForward);
    ASSERT_GE(backMenu.size(), 2u);
    EXPECT_EQ(t, backMenu[backMenu.size() - 2]);
    EXPECT_EQ(a, backMenu.back());
    EXPECT_TRUE(forwardMenu.empty());
    Nav().Top1Click(nullptr);
    // Root goes to the root of the drive the temp folder is on, and the address box shows the same
    // path.
    EXPECT_EQ(Fileutil::RootPath(t), Shown());
    EXPECT_EQ(Shown(), Form->cbAddress->Text());
}

TEST_F(MainWindowTest, AFailedBackDoesNotStopTheNextVisitFromBeingRecorded)
{
    // The history after these two visits ends with a then x.
    const AnsiString a = Temp / "a", x = Temp / "x";
    Go(a);
    Go(x);
    // The child is removed first, because RemoveDirectoryA only removes empty folders.
    ASSERT_TRUE(RemoveDirectoryA((Temp / "a\\b").c_str()));
    ASSERT_TRUE(RemoveDirectoryA(a.c_str()));
    // Back fails because a no longer exists, so the window stays at x.
    Nav().Back1Click(nullptr); // "a" is gone: the list stays
    EXPECT_EQ(x, Shown());
    // The navigating flag must be cleared after the failure. If it stayed set, the next Go would
    // not be recorded and Current would not become the temp root.
    EXPECT_FALSE(Nav().History().Navigating());
    Go(Temp.Path());
    EXPECT_EQ(Temp.Path(), Nav().History().Current());
    // The history menu's choice is a visit too.
    Nav().HistoryItemClick(x);
    EXPECT_EQ(x, Nav().History().Current());
}

TEST_F(MainWindowTest, EnterOnAFolderInTheAddressBoxMovesTheFocusToTheList)
{
    // The edit control is the combo box's child window of class Edit, which is where typed text
    // goes.
    const HWND edit = FindWindowExA(Form->cbAddress->Handle(), nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    SetFocus(edit);
    SetWindowTextA(edit, (Temp / "a").c_str());
    // The key-down and the character are posted in the order the keyboard produces them, and Pump
    // delivers both.
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(edit, WM_CHAR, '\r', 1);
    Pump();
    EXPECT_EQ(Temp / "a", Shown());
    EXPECT_EQ(Form->FileView->Handle(), GetFocus());
    // Arrow keys now reach the list.
    Focus("..");
    // From ".." one step down reaches b, the only entry of a after "..".
    PressKey(GetFocus(), VK_DOWN);
    ASSERT_NE(nullptr, Form->FileView->GetItemFocused());
    EXPECT_EQ("b", Form->FileView->GetItemFocused()->GetFullName());
}

TEST_F(MainWindowTest, TheDriveListChangesDriveAndOpenEntersTheFocusedFolder)
{
    // Dropping down fills the list with one item per drive and then a last item, "Network".
    Nav().cbAddressDropDown(Form->cbAddress);
    TStrings *items = Form->cbAddress->Items();
    char letters[32] = {};
    // GetDriveList fills letters in the same order as the items, so a letter's position is also
    // its item index.
    const int drives = Fileutil::GetDriveList(letters);
    ASSERT_EQ(drives + 1, items->Count());
    EXPECT_EQ("Network", items->Strings(drives));
    const int z = AnsiString(letters).find('Z');
    // The test needs a Z: drive and stops here when there is none.
    ASSERT_GE(z, 0);
    EXPECT_NE(AnsiString::npos, items->Strings(z).find(" (Z:)"));
    Form->cbAddress->SetItemIndex(z);
    // Choosing the Z item and clicking changes the list's drive, and the address box follows the
    // new folder.
    Nav().cbAddressClick(Form->cbAddress);
    EXPECT_EQ("Z:", Form->FileView->Drive());
    EXPECT_EQ(Shown(), Form->cbAddress->Text());

    Go(Temp.Path());
    Focus("a");
    // Open enters the focused folder a.
    Nav().Open1Click(nullptr);
    EXPECT_EQ(Temp / "a", Shown());
}

TEST_F(MainWindowTest, AFolderPathLongerThanMaxPathIsShown)
{
    // The system reports no current directory longer than MAX_PATH; the list can still enter
    // such a folder one step at a time.
    const AnsiString a = Temp / AnsiString(90, 'a');
    // Each name is 90 characters, so c is the temp path plus at least 3 × 91 characters, which is
    // longer than MAX_PATH (260).
    const AnsiString b = a + "\\" + AnsiString(90, 'b');
    const AnsiString c = b + "\\" + AnsiString(90, 'c');
    ASSERT_GT(c.size(), size_t(MAX_PATH));
    // The ANSI calls refuse such paths even with the long-path prefix; the wide ones take them.
    const auto wide = [](const AnsiString &Path) {
        // The prefix is joined as ANSI text and widened one char at a time. This is valid only for
        // ASCII paths, which these are.
        const std::string text = "\\\\?\\" + Path;
        return std::wstring(text.begin(), text.end());
    };
    for (const AnsiString &folder : {a, b, c})
        ASSERT_TRUE(CreateDirectoryW(wide(folder).c_str(), nullptr)) << folder.size();
    // The second call passes a bare name, which is taken relative to b. This is how the list
    // enters c one step at a time.
    Go(b);
    Go(AnsiString(90, 'c'));
    EXPECT_EQ(c, Shown());
    EXPECT_EQ(c, Form->cbAddress->Text());
    // The title shows only the last part of the path.
    EXPECT_EQ(AnsiString(90, 'c'), Form->FileView->Title());
    Nav().Up1Click(nullptr);
    EXPECT_EQ(b, Shown());
    // The list leaves the folders before they are removed. They are removed deepest first, since
    // each must be empty.
    Go(Temp.Path());
    for (const AnsiString &folder : {c, b, a})
        RemoveDirectoryW(wide(folder).c_str());
}

TEST_F(MainWindowTest, WorkFolderButtonsSetGoAndClear)
{
    const HWND panel = Nav().pWorkFolder->Handle();
    TSpeedButton *button = Nav().bWork[0];
    // The point lies 5 pixels inside the button's top-left corner, in the panel's coordinates, and
    // the click is sent to the panel's window.
    const int x = button->Left() + 5, y = button->Top() + 5;
    Click(panel, x, y); // empty: takes the folder shown
    EXPECT_EQ(Temp.Path(), Nav().WorkFolders().Get(0));
    // A set work folder that is also the folder shown gets this font colour.
    EXPECT_EQ(TColor(0xFF00FF), button->Font()->Color());
    EXPECT_EQ(Temp.Path(), button->Hint());
    EXPECT_EQ(Form->FileView->Handle(), GetFocus());
    Go(Temp / "x");
    // Once another folder is shown, the set button gets a different colour, while an unset one
    // keeps clWindowText.
    EXPECT_EQ(TColor(0xFFFF00), button->Font()->Color());
    EXPECT_EQ(clWindowText, Nav().bWork[1]->Font()->Color());
    Click(panel, x, y); // set: goes there
    EXPECT_EQ(Temp.Path(), Shown());
    // The menu state enables Go for a set work folder, and clearing it with the right button
    // disables Go again.
    EXPECT_TRUE(Form->MenuState().GoWorkFolderEnabled[0]);
    Click(panel, x, y, true); // right button: cleared
    EXPECT_FALSE(Nav().WorkFolders().IsSet(0));
    EXPECT_EQ("Work Folder", button->Hint());
    EXPECT_EQ(clWindowText, button->Font()->Color());
    EXPECT_FALSE(Form->MenuState().GoWorkFolderEnabled[0]);

    // The menu items (tags 0..2).
    Item second(1);
    Go(Temp / "a");
    // Tag 1 is the second work folder.
    Nav().SetWorkFolder(&second);
    EXPECT_EQ(Temp / "a", Nav().WorkFolders().Get(1));
    Go(Temp.Path());
    Nav().GoWorkFolder(&second);
    EXPECT_EQ(Temp / "a", Shown());
    // Setting a work folder that is already set clears it, the same as the right click on a
    // button.
    Nav().SetWorkFolder(&second); // set: cleared
    EXPECT_FALSE(Nav().WorkFolders().IsSet(1));
}

TEST_F(MainWindowTest, OpeningAShortcutToAFolderEntersTheFolder)
{
    // The shortcut x.lnk to Temp\x is made inside a, and 1 means it was created.
    ASSERT_EQ(1, Fileutil::CreateShortcut(Temp / "x", Temp / "a"));
    Go(Temp / "a");
    Focus("x.lnk");
    ASSERT_NE(nullptr, Form->FileView->GetItemFocused());
    PressKey(Form->FileView->Handle(), VK_RETURN);
    char shown[MAX_PATH] = {};
    // The shown path may be in short form, so it is expanded before the case-insensitive compare.
    GetLongPathNameA(Shown().c_str(), shown, MAX_PATH);
    EXPECT_TRUE(SameText(Temp / "x", shown)) << Shown();
}

TEST_F(MainWindowTest, OpeningAWaveFilePlaysItInsteadOfStartingAProgram)
{
    Temp.WriteFile("ding.wav", "RIFF");
    // Refresh lists the new file, which was written after the folder was read.
    Form->FileView->Refresh("", false);
    AnsiString played;
    DWORD flags = 0;
    // The override replaces the sound call only for this test's scope. It records the file and
    // flags, and returns true.
    fwtest::ScopedOverride sound(PlaySoundFunc, [&](const AnsiString &FileName, DWORD Flags) {
        played = FileName;
        flags = Flags;
        return true;
    });
    Focus("ding.wav");
    PressKey(Form->FileView->Handle(), VK_RETURN);
    EXPECT_TRUE(SameText(Temp / "ding.wav", played)) << played;
    EXPECT_EQ(DWORD(0x22003), flags);
}

// --- Per-folder settings ----------------------------------------------------------------------

// A symbolic link to a folder (the program targets systems without the call: looked up).
bool MakeFolderLink(const AnsiString &Link, const AnsiString &Target)
{
    using TCreateLink = BOOLEAN(WINAPI *)(LPCSTR, LPCSTR, DWORD);
    // The call is looked up at run time. A missing call or a failed creation both give false, and
    // the test below then skips the link check.
    const auto create = reinterpret_cast<TCreateLink>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
    return create && create(Link.c_str(), Target.c_str(), 1 /* a folder */);
}

class FolderSettingsTest : public MainWindowTest
{
  protected:
    // The folder is given relative to Temp, so "a\\b" names the settings file inside Temp\a\b.
    AnsiString SettingsFile(const AnsiString &Folder) const
    {
        return Temp / (Folder + "\\velmorafolder.ini");
    }
    bool Has(const AnsiString &Folder) const
    {
        // The file counts as present whatever attributes it has, including hidden and read-only.
        return GetFileAttributesA(SettingsFile(Folder).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

TEST_F(FolderSettingsTest, CustomisingWritesEverySubfolderAndLeavingRestoresTheView)
{
    // The hidden folder checks that folders starting with a dot are written too.
    MakeFolder("a\\.hidden");
    // A read-only hidden copy is replaced.
    Temp.WriteFile("a\\b\\velmorafolder.ini", "[FolderSetting]\r\nSort=0\r\n");
    // The existing copy is made read-only and hidden. The check below then expects archive plus
    // hidden only, so the read-only copy was replaced.
    SetFileAttributesA(SettingsFile("a\\b").c_str(),
                       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // A link inside the tree leads out of it: it is not followed.
    const bool link = MakeFolderLink(Temp / "a\\link", Temp / "x");

    TVelmoraFileView *view = Form->FileView;
    // This is the view state saved on entering a customised folder and restored on leaving for an
    // uncustomised one.
    view->SetViewStyle(vsList);
    view->SetSortType(fstName);
    view->SetDescend(false);
    view->SetAutoColumn(true);
    Focus("a");
    Go(Temp / "a");
    AnsiString askedFor;
    // The fake checks that the dialog was filled from the list's current sort. It then answers
    // with new settings and asks for subfolders too. fstSize is written as Sort=2.
    Form->FolderSettings().AskSettings = [&](const AnsiString &FolderName, TFolderSettings &S,
                                             bool &Recursive) {
        askedFor = FolderName;
        EXPECT_EQ(fstName, S.SortType); // filled from the list
        S = TFolderSettings{true, fstSize, true, 3, true};
        Recursive = true;
        return true;
    };
    Form->FolderSettings().CustomizeThisFolder1Click(nullptr);
    EXPECT_EQ("a", askedFor);
    // Once the writing ends, the screen cursor is back to the default.
    EXPECT_EQ(crDefault, Screen->Cursor());
    for (const char *folder : {"a", "a\\b", "a\\.hidden"})
    {
        SCOPED_TRACE(folder);
        // Every folder of the tree gets an identical file with the settings in this order.
        EXPECT_EQ("[FolderSetting]\r\nViews=1\r\nSort=2\r\nDesc=1\r\nColumn=3\r\nIcon=1\r\n",
                  Temp.ReadFile(AnsiString(folder) + "\\velmorafolder.ini"));
        EXPECT_EQ(DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN),
                  GetFileAttributesA(SettingsFile(folder).c_str()));
    }
    // The check runs only when the link could be made. The link leads to x, which must not get a
    // file.
    if (link)
    {
        EXPECT_FALSE(Has("x")) << "the link was followed";
    }
    // The new settings now apply to a, the folder shown: icon view, sort by size, descending and
    // icons.
    EXPECT_TRUE(Form->FolderSettings().InForce());
    EXPECT_EQ(vsIcon, view->ViewStyle());
    EXPECT_EQ(fstSize, view->SortType());
    EXPECT_TRUE(view->Descend());
    EXPECT_TRUE(view->ViewIcon());

    // Another customised folder keeps the view saved first; an uncustomised one restores it,
    // with the folder left focused.
    Go(Temp / "a\\b");
    // Entering a\b, which is also customised, keeps the view saved first, so the sort stays by
    // size.
    EXPECT_EQ(fstSize, view->SortType());
    // Up goes from a\b to a and then to the temp root, which is not customised.
    Nav().Up1Click(nullptr);
    Nav().Up1Click(nullptr);
    ASSERT_EQ(Temp.Path(), Shown());
    EXPECT_FALSE(Form->FolderSettings().InForce());
    // The view saved before a was entered comes back whole: list style, name sort, ascending and
    // automatic columns. The first Up that left a customised tree focuses a.
    EXPECT_EQ(vsList, view->ViewStyle());
    EXPECT_EQ(fstName, view->SortType());
    EXPECT_FALSE(view->Descend());
    EXPECT_TRUE(view->AutoColumn());
    EXPECT_FALSE(view->ViewIcon());
    ASSERT_NE(nullptr, view->GetItemFocused());
    EXPECT_EQ("a", view->GetItemFocused()->GetFullName());
}

TEST_F(FolderSettingsTest, ClearingAsksWhetherSubfoldersGoToo)
{
    TStringList lines;
    // The default settings are written to a, and the true flag writes them to a\b as well.
    FolderSettingsLines(TFolderSettings{}, &lines);
    WriteFolderSettings(Temp / "a", &lines, true);
    ASSERT_TRUE(Has("a") && Has("a\\b"));
    Go(Temp / "a");
    EXPECT_TRUE(Form->FolderSettings().InForce());

    // The fake message box answers No and records the text and flags of each box.
    boxAnswer = IDNO;
    Form->FolderSettings().ClearCustomizeSetting1Click(nullptr);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("|Do you want to clear all subfolders' setting also?", boxes[0]);
    // No, the answer that removes less, is the default.
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), lastFlags);
    // No clears only the folder shown, so a\b keeps its file, and a's settings are no longer in
    // force.
    EXPECT_FALSE(Has("a"));
    EXPECT_TRUE(Has("a\\b"));
    EXPECT_FALSE(Form->FolderSettings().InForce());

    // This writes a only, without subfolders; the Yes answer then removes a's file and a\b's file
    // together.
    WriteFolderSettings(Temp / "a", &lines, false);
    boxAnswer = IDYES;
    Form->FolderSettings().ClearCustomizeSetting1Click(nullptr);
    EXPECT_FALSE(Has("a"));
    EXPECT_FALSE(Has("a\\b"));
}

TEST_F(FolderSettingsTest, ValuesOutOfRangeInAFolderFileReadAsDefaults)
{
    // Sort=9 and Column=-3 are out of range.
    Temp.WriteFile("a\\velmorafolder.ini", "[FolderSetting]\r\nSort=9\r\nColumn=-3\r\nViews=0\r\n");
    Form->FileView->SetSortType(fstName);
    Go(Temp / "a");
    // The default sort is by extension. Ending at fstExt rather than the fstName set before shows
    // that the file was read and its bad value replaced.
    EXPECT_EQ(fstExt, Form->FileView->SortType());
    EXPECT_TRUE(Form->FileView->AutoColumn());
}

// --- View commands ----------------------------------------------------------------------------

TEST_F(MainWindowTest, ViewSortAndColumnCommandsChangeTheList)
{
    TViewCommands &v = Form->View();
    TVelmoraFileView *view = Form->FileView;
    // Each Item's tag picks the menu position: for List1Click tag 1 is icons; for pmiListClick tag
    // 0 is list; for byName1Click 2 is size and 4 is none; for Auto1Click 3 is three columns and 0
    // is automatic.
    Item icons(1), list(0), bySize(2), none(4), three(3), autoColumns(0);
    v.List1Click(&icons);
    EXPECT_EQ(vsIcon, view->ViewStyle());
    EXPECT_TRUE(Form->MenuState().LargeIcon);
    v.pmiListClick(&list);
    EXPECT_EQ(vsList, view->ViewStyle());
    v.byName1Click(&bySize);
    EXPECT_EQ(fstSize, view->SortType());
    v.byName1Click(&none);
    EXPECT_EQ(4, Form->MenuState().SortItem);
    // Toggles are compared with the value read first, so each check holds whichever state the
    // window started in.
    const bool descend = view->Descend();
    v.Descend1Click(nullptr);
    EXPECT_EQ(!descend, view->Descend());
    v.Auto1Click(&three);
    EXPECT_FALSE(view->AutoColumn());
    EXPECT_EQ(3, view->Column());
    EXPECT_EQ(3, Form->MenuState().ColumnItem);
    v.Auto1Click(&autoColumns);
    EXPECT_TRUE(view->AutoColumn());
    EXPECT_EQ(0, Form->MenuState().ColumnItem);

    const bool longName = view->LongName();
    v.ShowLongFilename1Click(nullptr);
    EXPECT_EQ(!longName, view->LongName());
    // The status bar is toggled twice and so ends visible again.
    v.StatusBar1Click(nullptr);
    EXPECT_FALSE(Form->Status().StatusBar->Visible());
    EXPECT_FALSE(Form->MenuState().StatusBar);
    v.StatusBar1Click(nullptr);
    EXPECT_TRUE(Form->Status().StatusBar->Visible());
    v.Toolbars1Click(nullptr);
    // The tool bar's visibility becomes the opposite of the window's saved setting.
    EXPECT_EQ(!Form->WindowSettings().Toolbar, Form->ToolbarVisible());
}

TEST_F(MainWindowTest, FiltersAndHiddenFilesChangeWhatIsListed)
{
    Temp.WriteFile("setup.exe", "x");
    Temp.WriteFile("notes.txt", "x");
    Temp.WriteFile("main.c", "x");
    Temp.WriteFile(".secret", "x");
    TViewCommands &v = Form->View();
    TFiles *files = Form->FileView->Files();
    // With hidden files off, the .secret check below tests how names starting with a dot are
    // listed.
    Form->FileView->SetViewHidden(false);
    Item programs(1);
    // Filter tag 1 lists setup.exe and leaves out notes.txt.
    v.FilterClick(&programs);
    EXPECT_GE(files->IndexOfName("setup.exe"), 0);
    EXPECT_LT(files->IndexOfName("notes.txt"), 0);
    EXPECT_EQ(1, Form->MenuState().FilterItem);

    // The custom filter: cancelling keeps the old one.
    AnsiString offered;
    // The fake writes new text into the dialog but returns Cancel. The filter must stay the one
    // offered, FilterText(1).
    Form->Context().Dialogs.Input = [&](const TInputStringParams &Params) {
        EXPECT_EQ("Filter", Params.Caption);
        offered = *Params.Text;
        *Params.Text = "*.c;*.txt";
        return static_cast<int>(mrCancel);
    };
    v.CustomFilter1Click(nullptr);
    EXPECT_EQ(FilterText(1), offered);
    EXPECT_EQ(FilterText(1), Form->FileView->Filter());
    Form->Context().Dialogs.Input = [&](const TInputStringParams &Params) {
        *Params.Text = "*.c;*.txt";
        return static_cast<int>(mrOk);
    };
    // With OK the typed text becomes the filter: main.c and notes.txt are listed and setup.exe is
    // not.
    v.CustomFilter1Click(nullptr);
    EXPECT_GE(files->IndexOfName("main.c"), 0);
    EXPECT_GE(files->IndexOfName("notes.txt"), 0);
    EXPECT_LT(files->IndexOfName("setup.exe"), 0);
    EXPECT_EQ(CustomFilterItem, Form->MenuState().FilterItem);

    Item all(0);
    v.FilterClick(&all);
    // Even with all files listed, a name starting with a dot is left out while hidden files are
    // off. It is listed once hidden files are shown.
    EXPECT_LT(files->IndexOfName(".secret"), 0);
    v.ShowHiddenFile1Click(nullptr);
    EXPECT_GE(files->IndexOfName(".secret"), 0);
    EXPECT_TRUE(Form->MenuState().ShowHiddenFile);
}

TEST_F(MainWindowTest, AutoRefreshTogglesTheWatcherAndItsLock)
{
    TShellChangeNotify *watcher = Form->SHChangeNotify;
    const bool active = watcher->Active();
    // Each toggle flips Active, and Lock ends as the opposite of Active.
    Form->View().AutoRefreshList1Click(nullptr);
    EXPECT_EQ(!active, watcher->Active());
    EXPECT_EQ(active, watcher->Lock);
    Form->View().AutoRefreshList1Click(nullptr);
    EXPECT_EQ(active, watcher->Active());
    EXPECT_EQ(!active, watcher->Lock);
}

TEST_F(MainWindowTest, FindMovesThroughNamesContainingTheText)
{
    for (const char *name : {"a.rep", "prep.txt", "report.doc", "zrep.txt"})
        Temp.WriteFile(name, "x");
    // Sorted by name, the list runs "..", a.rep, prep.txt, report.doc, zrep.txt, which is the
    // order Find Next walks.
    Form->FileView->SetSortType(fstName);
    Form->FileView->Refresh("", false);
    TViewCommands &v = Form->View();
    // The fake checks the dialog's caption, its prompt and its empty starting text, and then
    // answers "rep".
    Form->Context().Dialogs.Input = [](const TInputStringParams &Params) {
        EXPECT_EQ("Find", Params.Caption);
        EXPECT_EQ("Find file/folder whose name contains following text in the list", Params.Prompt);
        EXPECT_EQ("", *Params.Text);
        *Params.Text = "rep";
        return static_cast<int>(mrOk);
    };
    Focus("..");
    const auto focused = [&] { return Form->FileView->GetItemFocused()->GetFullName(); };
    v.Find1Click(nullptr);
    EXPECT_EQ("prep.txt", focused()); // not a.rep: the extension does not count
    EXPECT_TRUE(v.FindActive());
    v.FindNext1Click(nullptr);
    EXPECT_EQ("report.doc", focused());
    v.FindNext1Click(nullptr);
    EXPECT_EQ("zrep.txt", focused());
    // A Find Next with no later match leaves the focus where it is and ends the find.
    v.FindNext1Click(nullptr); // no more: stays, and Find Next follows the type-ahead next
    EXPECT_EQ("zrep.txt", focused());
    EXPECT_FALSE(v.FindActive());

    // Typing in the list shows the type-ahead text and hands Find Next back to it.
    Focus("..");
    // Typing p shows "P" in upper case and focuses the first name starting with p after "..".
    SendMessageA(Form->FileView->Handle(), WM_CHAR, 'p', 1);
    EXPECT_EQ("P", Form->FindCaption());
    EXPECT_EQ("prep.txt", focused());
}

// --- Status panels ----------------------------------------------------------------------------

TEST_F(MainWindowTest, StatusPanelsShowTheFocusedItemTheSelectionAndTheDisk)
{
    Temp.WriteFile("five.txt", "12345");
    Form->FileView->Refresh("", false);
    TStatusPanels &s = Form->Status();
    Focus("a");
    // A folder's line starts " Folder  |  "; a file's line starts with its size, so five.txt gives
    // " 5  |  ".
    EXPECT_EQ(0u, s.lFileInfo->Caption().find(" Folder  |  ")) << s.lFileInfo->Caption();
    Focus("five.txt");
    EXPECT_EQ(0u, s.lFileInfo->Caption().find(" 5  |  ")) << s.lFileInfo->Caption();
    EXPECT_EQ(crHandPoint, s.lFileInfo->Cursor());

    // A description shows instead, in blue, with the file's line in the hint.
    TFile *item = Form->FileView->GetItemFocused();
    item->SetDescription("five bytes");
    // The description replaces the line only once the panel is updated for the item again.
    s.UpdateFileInfo(item);
    EXPECT_EQ("five bytes", s.lFileInfo->Caption());
    EXPECT_EQ(TColor(0xFF0000), s.lFileInfo->Font()->Color());
    EXPECT_EQ(0u, s.lFileInfo->Hint().find("5 bytes\n"));

    EXPECT_FALSE(s.pSelInfo->Visible());
    // Selecting an item shows the selection panel with its count and total size. Deselecting
    // everything hides it.
    Form->FileView->Select(Form->FileView->Files()->IndexOfName("five.txt"));
    EXPECT_TRUE(s.pSelInfo->Visible());
    EXPECT_EQ("1 Items (5 bytes) ", s.lSelInfo->Caption());
    Form->FileView->DeselectAll(true);
    EXPECT_FALSE(s.pSelInfo->Visible());

    EXPECT_EQ(Form->FileView->Drive(), s.lDrive->Caption());
    // The 40 GiB total with 10 GiB free gives 30 GiB used, which is three quarters of the bar's
    // maximum.
    EXPECT_EQ(s.DiskUsage->MaxValue() * 3 / 4, s.DiskUsage->Progress());
    // A click on the disk panel passes the drive's root to the properties hook.
    Click(s.pDiskInfo->Handle(), 2, 2);
    EXPECT_EQ(Fileutil::RootPath(Form->FileView->Drive()), PropertiesShown);
}

// Another program's change (or another window's) can free space: the drive rows show it as
// they are painted, and the disk panel reads it again with the list.
TEST_F(MainWindowTest, AChangeSeenByTheWatcherReadsTheFreeSpaceAgain)
{
    TStatusPanels &s = Form->Status();
    // A 1200-pixel window leaves room for the longest disk text.
    Form->SetBounds(0, 0, 1200, 500);
    s.UpdateStatus(true, true);
    ASSERT_TRUE(Form->SHChangeNotify->Active());
    DiskFree = 5 * GiB;
    // The watcher's change event reads the disk figures again, so the caption now shows the 5 GiB
    // free that was set just before.
    Nav().SHChangeNotifyChange(nullptr);
    EXPECT_EQ("5,368,709,120 bytes Free (Total 42,949,672,960 bytes)", s.lDiskInfo->Caption());
}

TEST_F(MainWindowTest, TheDiskTextShrinksWithTheWindowAndAnEmptyDriveHasNoBar)
{
    TStatusPanels &s = Form->Status();
    Form->SetBounds(0, 0, 1200, 500);
    s.UpdateStatus(true, true);
    // At 1200 pixels the widest text, choice 2, is shown with the full byte counts.
    EXPECT_EQ(2, s.DiskTextChoice());
    EXPECT_EQ("10,737,418,240 bytes Free (Total 42,949,672,960 bytes)", s.lDiskInfo->Caption());
    const int wide = s.pDiskInfo->Width();
    // At 450 pixels a shorter text is chosen and the panel narrows.
    Form->SetBounds(0, 0, 450, 500);
    EXPECT_LT(s.DiskTextChoice(), 2);
    EXPECT_LT(s.pDiskInfo->Width(), wide);

    DiskTotal = 0;
    DiskFree = 0;
    // With a total of zero the bar reads 0, and no exception was recorded.
    s.UpdateStatus(true, false);
    EXPECT_EQ(0u, s.DiskUsage->Progress());
    EXPECT_TRUE(exceptions.empty());
}

} // namespace
