// The folder tree window on a drive letter of its own over a temporary folder: picking a folder
// for a caller, the folder commands, the settings it reads and writes, the scan window, and the
// expand and collapse rules on a model alone.
#include "dialogs/Tree.h"
#include "controls/Velmorafolderview.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "dialogs/Common.h"
#include "dialogs/Getstring.h"
#include "dialogs/Network.h"
#include "dialogs/Scan.h"
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/StringList.h"
#include "operations/windows/Delwarning.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include "dialogs/DialogTest.h"
#include "support/MnemonicColumns.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

namespace
{

using Lines = std::vector<AnsiString>;

// A fixture that makes folders Alpha, Alpha\Inner, Beta and Gamma in a temporary folder, maps that
// folder to a drive letter, and points TreeSettingsStore at lambdas. Load hands out `settings`,
// and Save records each write in `saved`.
class TreeWindowTest : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Alpha must come before Alpha\Inner, because CreateDirectoryA makes only the last folder
        // of the path.
        for (const char *folder : {"Alpha", "Alpha\\Inner", "Beta", "Gamma"})
            ASSERT_TRUE(CreateDirectoryA((disk / folder).c_str(), nullptr)) << folder;
        drive = std::make_unique<fwtest::WineDrive>(disk.Path());
        ASSERT_TRUE(drive->Mapped());
        // The global store is kept here so TearDown can put it back for other tests.
        savedStore = TreeSettingsStore;
        settings.SameWndSize = false;
        settings.Bounds = TRect{20, 20, 620, 470};
        settings.TreePath = trees.Path();
        // Load returns a copy of `settings` each time it is called, so a test can change
        // `settings` before each Pick.
        TreeSettingsStore.Load = [this] { return settings; };
        TreeSettingsStore.Save = [this](const TTreeWindowSettings &Saved) {
            saved.push_back(Saved);
        };
        // The drive's tree is scanned and saved once here: a scan lets the message queue run,
        // and the tests' steps must wait for the window's own loop.
        Application->CreateForm(fTree);
        fTree->FolderView->SetDrive(drive->Drive());
        delete fTree;
        // Saves made while preparing are dropped, so each test counts only the saves of its own
        // windows.
        saved.clear();
    }
    void TearDown() override
    {
        // The store is restored and the dialog state torn down before the drive is reset, which
        // unmaps the letter last.
        TreeSettingsStore = savedStore;
        DialogTest::TearDown();
        drive.reset();
    }
    // Action runs once the tree window's own modal loop takes the step: loading or scanning a
    // drive lets the message queue run before that, and a step taken there waits for a timer.
    void WhenModal(std::function<void()> Action)
    {
        // The check runs from within WhenShown's callback. If the window is already in its modal
        // loop, Action runs now. Otherwise it is parked in `waiting`, and a 20 ms thread timer
        // retries the check.
        WhenShown([this, Action] {
            if (fTree && fTree->Modal())
            {
                Action();
                return;
            }
            waiting = Action;
            waitingTest = this;
            SetTimer(nullptr, 0, 20, WaitOver);
        });
    }
    // A timer callback has no object, so the pending test is reached through the static
    // waitingTest.
    static void CALLBACK WaitOver(HWND, UINT, UINT_PTR Id, DWORD)
    {
        // The timer is killed first so it fires once per wait; WhenModal may then arm a new one
        // with the moved action.
        KillTimer(nullptr, Id);
        waitingTest->WhenModal(std::move(waitingTest->waiting));
    }
    // Builds the full path of Folder on the mapped drive.
    AnsiString On(const AnsiString &Folder) const { return drive->Root() + Folder; }
    // The folder view's handle, where keys are posted. It is valid only while fTree exists.
    static HWND Tree() { return fTree->FolderView->Handle(); }
    // Answers the text-input box with Text and OK.
    static void Answer(const AnsiString &Text)
    {
        ASSERT_NE(fGetString, nullptr);
        fGetString->Edit->SetText(Text);
        PostKey(fGetString->Edit->Handle(), VK_RETURN);
    }
    // `folder` starts as "unset", so the tests can tell whether SelectFolder wrote an answer.
    // Closing without a pick writes an empty text.
    AnsiString Pick(const AnsiString &StartFolder, const AnsiString &StartDrive = "C:")
    {
        AnsiString folder = "unset";
        SelectFolder({&folder, StartDrive, nullptr, "Pick a folder", StartFolder});
        return folder;
    }

    // Holds the test folders that the drive letter shows.
    fwtest::TempFolder disk;
    // Folder for saved tree files, given to the window through settings.TreePath.
    fwtest::TempFolder trees;
    std::unique_ptr<fwtest::WineDrive> drive;
    TTreeSettingsStore savedStore;
    TTreeWindowSettings settings;
    std::vector<TTreeWindowSettings> saved;
    std::function<void()> waiting;
    inline static TreeWindowTest *waitingTest = nullptr;
};

} // namespace

// --- The picker -------------------------------------------------------------------------------

TEST_F(TreeWindowTest, EnterPicksTheStartFolderAndTheWindowShowsItsDrive)
{
    // `current` stays "none" when no drive button is current; CurrentButton returns a negative
    // value then.
    AnsiString caption, address, current = "none";
    bool bold = false, listed = false;
    WhenModal([&] {
        caption = fTree->Caption();
        address = fTree->Address->Text();
        // Wine tells a new drive letter to GetLogicalDrives only after a while: the buttons
        // may not list the test's drive yet.
        for (TSpeedButton *button : fTree->DriveButtons())
            listed = listed || button->Caption() == drive->Drive();
        if (fTree->CurrentButton() >= 0)
        {
            TSpeedButton *button = fTree->DriveButtons()[fTree->CurrentButton()];
            current = button->Caption();
            bold = button->Font()->Style().Contains(fsBold) && button->Down();
        }
        // Enter picks the focused folder and ends the modal loop.
        PostKey(Tree(), VK_RETURN);
    });
    // The start folder wins over the start drive.
    EXPECT_EQ(Pick(On("Alpha\\Inner")), On("Alpha\\Inner"));
    // The caption is the caller's title, " - ", the drive letter and " (Local)".
    EXPECT_EQ(caption, "Pick a folder - " + drive->Drive() + " (Local)");
    EXPECT_EQ(address, On("Alpha\\Inner"));
    // The button checks apply only when the drive letter made it into the button row.
    if (listed)
    {
        EXPECT_EQ(current, drive->Drive());
        EXPECT_TRUE(bold);
    }
    else
        EXPECT_EQ(current, "none");
    // After SelectFolder returns, the window is gone and fTree is null. Closing writes the
    // settings once.
    EXPECT_EQ(fTree, nullptr);
    EXPECT_TRUE(exceptions.empty());
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(TreeWindowTest, ClosingWithoutAPickAnswersTheEmptyText)
{
    WhenModal([&] {
        // Down to "Beta" by keys, then Esc (the "Close" entry's shortcut).
        PostKey(Tree(), VK_ESCAPE);
    });
    // Escape answers an empty text rather than leaving "unset".
    EXPECT_EQ(Pick("", drive->Drive()), "");
}

// Beta is removed from disk while the window is open. Picking it shows the system's error, removes
// the item from the tree, and keeps the window open.
TEST_F(TreeWindowTest, AChosenFolderThatIsGoneIsReportedAndLeavesTheTree)
{
    int countBefore = 0, countAfter = 0;
    bool stillOpen = false;
    AnsiString treeFile;
    WhenModal([&] {
        countBefore = fTree->FolderView->Items()->Count();
        ASSERT_TRUE(RemoveDirectoryA(On("Beta").c_str()));
        PostKey(Tree(), VK_RETURN);
        // The nested step runs once the error box has come and gone and the window is shown again.
        WhenShown([&] {
            stillOpen = fTree->ModalResult() == mrNone;
            countAfter = fTree->FolderView->Items()->Count();
            treeFile = fTree->FolderView->TreeFile();
            PostKey(Tree(), VK_ESCAPE);
        });
    });
    EXPECT_EQ(Pick(On("Beta")), "");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(countAfter, countBefore - 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|The system cannot find the folder specified");
    EXPECT_EQ(lastFlags & MB_ICONMASK, UINT{MB_ICONERROR});
    // The saved tree no longer knows it.
    TStringList lines;
    // Tree-file lines read as the expanded flag, a space, the depth and then the name. Beta's line
    // must be gone while Alpha's stays.
    lines.LoadFromFile(treeFile);
    EXPECT_EQ(lines.IndexOf("0 1Beta"), -1);
    EXPECT_NE(lines.IndexOf("1 1Alpha"), -1);
}

// No modal loop here: the window is created, filled and driven directly. Selecting the root after
// its drive letter is unmapped gives one box and leaves the root, the item count and the modal
// result as they were.
TEST_F(TreeWindowTest, TheRootIsNeverRemovedEvenWhenItsDriveIsGone)
{
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->FolderView->SetDrive(drive->Drive());
    TTreeItem *root = window->FolderView->Items()->Root();
    ASSERT_NE(root, nullptr);
    const int count = window->FolderView->Items()->Count();
    drive.reset(); // the drive letter goes away
    window->FolderView->SetFocused(root);
    window->FolderViewSelect(nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(window->FolderView->Items()->Root(), root);
    EXPECT_EQ(window->FolderView->Items()->Count(), count);
    EXPECT_EQ(window->ModalResult(), mrNone);
}

// --- Folder commands --------------------------------------------------------------------------

TEST_F(TreeWindowTest, NewFolderAsksAgainAfterAFailureAndFocusesTheNewFolder)
{
    AnsiString kept, focused;
    WhenModal([&] {
        PostKey(Tree(), VK_F7);
        WhenShown([&] {
            EXPECT_EQ(fGetString->Caption(), "New Folder");
            EXPECT_EQ(fGetString->Edit->Text(), "New Folder");
            Answer("Alpha"); // exists already
            WhenShown([&] {
                kept = fGetString->Edit->Text();
                Answer("Delta");
                WhenShown([&] {
                    focused = fTree->FolderView->GetFolder();
                    PostKey(Tree(), VK_ESCAPE);
                });
            });
        });
    });
    Pick("", drive->Drive());
    EXPECT_EQ(kept, "Alpha");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 6), "Error|");
    EXPECT_TRUE(Fileutil::DirExists(On("Delta")));
    EXPECT_EQ(focused, On("Delta"));
}

// F2 opens the name box preset to the focused folder's name. "Gamma" exists, so one system error
// is shown and the box asks again; "Omega" then renames the folder, and both focus and address
// follow it.
TEST_F(TreeWindowTest, RenameToAnExistingNameFailsAndAsksAgain)
{
    AnsiString preset, prompts, renamed, address;
    WhenModal([&] {
        PostKey(Tree(), VK_F2);
        WhenShown([&] {
            preset = fGetString->Edit->Text();
            prompts = fGetString->Descript->Caption();
            Answer("Gamma");
            WhenShown([&] {
                Answer("Omega");
                WhenShown([&] {
                    renamed = fTree->FolderView->GetFolder();
                    address = fTree->Address->Text();
                    PostKey(Tree(), VK_ESCAPE);
                });
            });
        });
    });
    Pick(On("Beta"));
    EXPECT_EQ(preset, "Beta");
    EXPECT_EQ(prompts, "Put new name you want to change to");
    EXPECT_EQ(boxes.size(), 1u); // the system's reason, once
    EXPECT_TRUE(Fileutil::DirExists(On("Omega")));
    EXPECT_FALSE(Fileutil::DirExists(On("Beta")));
    EXPECT_EQ(renamed, On("Omega"));
    EXPECT_EQ(address, On("Omega")); // the address line names the folder by its new name
}

// The program's current folder is the folder its main window shows, and the system keeps a
// current folder and the folders above it from being renamed.
TEST_F(TreeWindowTest, RenameReleasesTheCurrentFolderAndFollowsIt)
{
    // In each case the current folder is the renamed folder or lies below it. After the rename the
    // current folder follows the new name.
    const struct
    {
        const char *Current, *Renamed, *NewName, *CurrentAfter;
    } cases[] = {
        {"Beta", "Beta", "Omega", "Omega"},
        {"Alpha\\Inner", "Alpha", "Zeta", "Zeta\\Inner"},
    };
    std::vector<std::pair<AnsiString, AnsiString>> told;
    // Renamed must be reported once per rename, with both full paths.
    TreeFolderEvents.Renamed = [&](const AnsiString &Old, const AnsiString &New) {
        told.emplace_back(Old, New);
    };
    for (const auto &c : cases)
    {
        boxes.clear();
        told.clear();
        // Making this the current folder means the rename has to release it before the system
        // allows the rename.
        ASSERT_TRUE(SetCurrentDirectoryA(On(c.Current).c_str()));
        WhenModal([&] {
            PostKey(Tree(), VK_F2);
            WhenShown([&] {
                Answer(c.NewName);
                WhenShown([&] {
                    // Asked again after a failure: given up.
                    if (fGetString)
                    {
                        PostKey(fGetString->Edit->Handle(), VK_ESCAPE);
                        WhenShown([] { PostKey(Tree(), VK_ESCAPE); });
                        return;
                    }
                    PostKey(Tree(), VK_ESCAPE);
                });
            });
        });
        Pick(On(c.Renamed));
        // gtest evaluates boxes.front() only when the expectation fails, which is when boxes is
        // not empty.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_TRUE(Fileutil::DirExists(On(c.NewName))) << c.NewName;
        EXPECT_EQ(On(c.CurrentAfter), GetCurrentDir());
        EXPECT_EQ((std::vector<std::pair<AnsiString, AnsiString>>{{On(c.Renamed), On(c.NewName)}}),
                  told);
    }
    // Clears the global events and moves the current folder off the test drive before TearDown
    // unmaps it.
    TreeFolderEvents = {};
    SetCurrentDirectoryA(disk.Path().c_str());
}

// Typed names holding a backslash are refused with "Invalid Name", and the box reopens with the
// typed text. Escape then gives up, and neither disk nor tree gains a folder.
TEST_F(TreeWindowTest, RenameAndNewFolderRefuseNamesThatArePaths)
{
    const struct
    {
        WORD Key;
        const char *Focused;
        const char *Typed;
        const char *WouldBe; // where the old code put the folder
    } cases[] = {
        {VK_F2, "Alpha\\Inner", "..\\InnerMoved", "InnerMoved"},
        {VK_F7, "Gamma", "..\\Delta", "Delta"},
        {VK_F7, "Alpha", "Inner\\Deep", "Alpha\\Inner\\Deep"},
    };
    for (const auto &c : cases)
    {
        boxes.clear();
        AnsiString askedAgain = "no", pathNames;
        // Walks every item in pre-order, collects any name containing a backslash, then closes the
        // window.
        auto readTree = [&] {
            TTreeItems *items = fTree->FolderView->Items();
            for (TTreeItem *item = items->Root(); item; item = items->GetNext(item))
                if (item->Name().find('\\') != AnsiString::npos)
                    pathNames += item->Name() + ";";
            PostKey(Tree(), VK_ESCAPE);
        };
        WhenModal([&] {
            PostKey(Tree(), c.Key);
            WhenShown([&] {
                Answer(c.Typed);
                WhenShown([&] {
                    // No box open means the name was accepted. The tree is read at once, and
                    // askedAgain stays "no" so the check on it fails.
                    if (!fGetString)
                        return readTree();
                    askedAgain = fGetString->Edit->Text();
                    PostKey(fGetString->Edit->Handle(), VK_ESCAPE);
                    WhenShown(readTree);
                });
            });
        });
        Pick(On(c.Focused));
        EXPECT_EQ(boxes, (Lines{"Error|Invalid Name"})) << c.Typed;
        EXPECT_EQ(askedAgain, c.Typed);
        EXPECT_EQ(pathNames, "") << c.Typed;
        EXPECT_FALSE(Fileutil::DirExists(On(c.WouldBe))) << c.Typed;
        EXPECT_TRUE(Fileutil::DirExists(On(c.Focused))) << c.Typed;
    }
}

TEST_F(TreeWindowTest, DeleteForGoodRemovesTheFolderFromDiskAndTree)
{
    AnsiString question;
    AnsiString focusedAfter;
    WhenModal([&] {
        // F8 opens the delete warning. Its AllBtn is clicked with BM_CLICK, so no key focus is
        // needed.
        PostKey(Tree(), VK_F8);
        WhenShown([&] {
            ASSERT_NE(fDelWarning, nullptr);
            SendMessageA(fDelWarning->AllBtn->Handle(), BM_CLICK, 0, 0);
            WhenShown([&] {
                focusedAfter = fTree->FolderView->GetFolder();
                PostKey(Tree(), VK_ESCAPE);
            });
        });
    });
    Pick(On("Alpha"));
    EXPECT_FALSE(Fileutil::DirExists(On("Alpha")));
    // The focus went to the next folder.
    EXPECT_EQ(focusedAfter, On("Beta"));
}

TEST_F(TreeWindowTest, DeleteAnsweredNoKeepsEverything)
{
    int count = 0, countAfter = -1;
    WhenModal([&] {
        count = fTree->FolderView->Items()->Count();
        // The Delete key opens the same warning. NoBtn leaves the disk and the item count
        // unchanged.
        PostKey(Tree(), VK_DELETE);
        WhenShown([&] {
            SendMessageA(fDelWarning->NoBtn->Handle(), BM_CLICK, 0, 0);
            WhenShown([&] {
                countAfter = fTree->FolderView->Items()->Count();
                PostKey(Tree(), VK_ESCAPE);
            });
        });
    });
    Pick(On("Gamma"));
    EXPECT_TRUE(Fileutil::DirExists(On("Gamma")));
    EXPECT_EQ(countAfter, count);
}

TEST_F(TreeWindowTest, AddedFavouritesGoToTheFileAndTheMenuInFileOrder)
{
    // No modal loop: WhenShown answers the display-name prompt while AddFavorites waits in it.
    fwtest::TempFolder home;
    home.WriteFile("favorite.dat", "Old=C:\\Old\r\n");
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->FavoritesFile = home / "favorite.dat";
    window->FolderView->SetFolder(On("Alpha"));
    AnsiString prompt;
    WhenShown([&] {
        prompt = fGetString->Descript->Caption();
        Answer("Letters");
    });
    window->AddFavorites();
    // The prompt quotes the folder's own name, then a blank line and "Display Name". The file
    // gains "Name=path" with CRLF after the existing entries.
    EXPECT_EQ(prompt, "\"Alpha\"\n\nDisplay Name");
    EXPECT_EQ(home.ReadFile("favorite.dat"), "Old=C:\\Old\r\nLetters=" + On("Alpha") + "\r\n");
    TMenuItem *menu = window->pmFavorites->Items();
    // The menu lists entries in file order, then a separator, then "Add Favorites". Each entry's
    // Hint holds its path.
    ASSERT_EQ(menu->Count(), 4);
    EXPECT_EQ(menu->Items(0)->Caption(), "Old");
    EXPECT_EQ(menu->Items(1)->Caption(), "Letters");
    EXPECT_EQ(menu->Items(1)->Hint(), On("Alpha"));
    EXPECT_TRUE(menu->Items(2)->IsLine());
    EXPECT_EQ(menu->Items(3)->Caption(), "Add Favorites");
    // Choosing one sends the tree there.
    window->FolderView->SetFolder(On("Gamma"));
    menu->Items(1)->Click();
    EXPECT_EQ(window->FolderView->GetFolder(), On("Alpha"));
}

TEST_F(TreeWindowTest, AFavouriteNameWithAnEqualsSignIsStoredSoItReadsBack)
{
    fwtest::TempFolder home;
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->FavoritesFile = home / "favorite.dat";
    window->FolderView->SetFolder(On("Gamma"));
    WhenShown([&] { Answer("My=Fav"); });
    window->AddFavorites();
    // An "=" typed in the name is stored as "-", so the name and path split back apart when read.
    EXPECT_EQ(home.ReadFile("favorite.dat"), "My-Fav=" + On("Gamma") + "\r\n");
    TMenuItem *first = window->pmFavorites->Items()->Items(0);
    EXPECT_EQ(first->Caption(), "My-Fav");
    EXPECT_EQ(first->Hint(), On("Gamma"));
}

// Windows draws an owner-drawn menu entry by entry while it tracks it; an entry whose drawing
// rebuilt the menu would take the menu's entries away under it (the highlight, the rows not
// drawn yet).
TEST_F(TreeWindowTest, DrawingAFavouriteLeavesTheMenuAsTheSystemHoldsIt)
{
    fwtest::TempFolder home;
    home.WriteFile("favorite.dat", "Old=C:\\Old\r\n");
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->FavoritesFile = home / "favorite.dat";
    window->FolderView->SetFolder(On("Alpha"));
    WhenShown([&] { Answer("Letters"); });
    window->AddFavorites();
    TMenuItem *items = window->pmFavorites->Items();
    ASSERT_EQ(items->Count(), 4);
    // Entry 1 is marked highlighted through the system, as while tracking. Both entries are then
    // drawn, the second as selected, and afterwards the highlight and the count of 4 must still be
    // there.
    HMENU menu = items->Handle();
    MENUITEMINFOA state{};
    state.cbSize = sizeof state;
    state.fMask = MIIM_STATE;
    state.fState = MFS_HILITE; // as while the system shows the entry selected
    ASSERT_TRUE(SetMenuItemInfoA(menu, 1, TRUE, &state));

    TBitmap canvas;
    canvas.SetSize(200, 22);
    for (int i : {0, 1})
    {
        TMenuItem *item = items->Items(i);
        ASSERT_TRUE(item->OnDrawItem);
        item->OnDrawItem(item, canvas.Canvas(), Rect(0, 0, 200, 22), i == 1);
    }
    state.fState = 0;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &state));
    EXPECT_TRUE(state.fState & MFS_HILITE);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
}

TEST_F(TreeWindowTest, MenuHotKeysAreUnderlinedUnderTheirLetters)
{
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    TMenuItem *item = window->PopupMenu->Items()->Items(0);
    ASSERT_TRUE(item->OnDrawItem);
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // MnemonicColumns renders each caption through this callback in the system menu font, so the
    // measured columns match what the menu draws.
    fwtest::MnemonicColumns columns([&](TCanvas *Canvas, const AnsiString &Caption) {
        Canvas->Font()->AssignLogFont(metrics.lfMenuFont);
        item->SetCaption(Caption);
        item->OnDrawItem(item, Canvas, Rect(0, 0, 300, 22), false);
    });
    for (const char *caption : {"Create Ne&w", "Fa&vorites", "Part Refre&sh", "&Select"})
    {
        // The middle of the drawn underline must fall within the columns of the letter after "&".
        const fwtest::Columns underline = columns.Underline(caption);
        const fwtest::Columns letter = columns.Letter(caption);
        ASSERT_FALSE(underline.Empty()) << caption;
        EXPECT_GE(underline.Middle(), letter.Left) << caption;
        EXPECT_LE(underline.Middle(), letter.Right) << caption;
    }
}

// --- Settings, hidden folders, the network button, the scan window ----------------------------

TEST_F(TreeWindowTest, PlacementFollowsTheSettingsAndClosingWritesItBack)
{
    // With SameWndSize on, the window takes MainBounds, not Bounds.
    settings.SameWndSize = true;
    settings.MainBounds = TRect{30, 40, 530, 440};
    TRect bounds{};
    WhenModal([&] {
        bounds = fTree->BoundsRect();
        PostKey(Tree(), VK_ESCAPE);
    });
    Pick("", drive->Drive());
    EXPECT_EQ(bounds.left, 30);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.right, 530);
    EXPECT_EQ(bounds.bottom, 440);

    // With SameWndSize off and Maximized on, the window opens maximized. saved[0] holds the first
    // window's bounds at 30 and not maximized; saved[1] is maximized.
    settings.SameWndSize = false;
    settings.Maximized = true;
    TWindowState state = wsNormal;
    WhenModal([&] {
        state = fTree->WindowState();
        PostKey(Tree(), VK_ESCAPE);
    });
    Pick("", drive->Drive());
    EXPECT_EQ(state, wsMaximized);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[1].Maximized);
    EXPECT_FALSE(saved[0].Maximized);
    EXPECT_EQ(saved[0].Bounds.left, 30);
}

TEST_F(TreeWindowTest, HiddenFoldersShowTheRefreshHintOnlyWhenTurnedOn)
{
    settings.HiddenFolders = false;
    bool checkedAfterOn = false;
    // Three toggles go on, off, on. The hint box appears only for each turn on (twice), and the
    // final on state is saved.
    WhenModal([&] {
        fTree->ToggleHiddenFolders();
        checkedAfterOn = fTree->ShowHiddenFolders1->Checked();
        fTree->ToggleHiddenFolders();
        fTree->ToggleHiddenFolders();
        PostKey(Tree(), VK_ESCAPE);
    });
    Pick("", drive->Drive());
    EXPECT_TRUE(checkedAfterOn);
    const AnsiString hint =
        Application->Title() + "|Change will take effect the next time you refresh tree.";
    EXPECT_EQ(boxes, (Lines{hint, hint}));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].HiddenFolders);
}

TEST_F(TreeWindowTest, CancellingTheNetworkBrowserLeavesTheDriveButtonPressed)
{
    // The shell is swapped so the browser opens without a real network: an empty desktop folder
    // and a small PIDL. It is restored after Pick.
    TNetworkShell savedShell = NetworkShell;
    NetworkShell.Desktop = [] { return vcl::ComPtr<IShellFolder>(); };
    NetworkShell.NetworkFolder = [] { return Pidl::CreatePIDL(2); };
    int before = -1, after = -2;
    bool driveDown = false, networkDown = true;
    bool browserShown = false;
    WhenModal([&] {
        before = fTree->CurrentButton();
        // The last drive button is the network button. Escaping its browser keeps the same drive
        // button current and down, and leaves the network button up.
        TSpeedButton *network = fTree->DriveButtons().back();
        WhenShown([&] {
            browserShown = fNetwork != nullptr;
            if (fNetwork)
                PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
        });
        network->Click();
        after = fTree->CurrentButton();
        driveDown = after < 0 || fTree->DriveButtons()[after]->Down();
        networkDown = network->Down();
        PostKey(Tree(), VK_ESCAPE);
    });
    Pick("", drive->Drive());
    NetworkShell = savedShell;
    EXPECT_TRUE(browserShown);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(driveDown);
    EXPECT_FALSE(networkDown);
    EXPECT_EQ(fTree, nullptr);
}

TEST_F(TreeWindowTest, TheScanWindowCountsTheFoldersAndGoesAway)
{
    fwtest::TempFolder otherTrees;
    // A fresh tree folder has no saved tree, so SetDrive scans the drive and shows the scan
    // window.
    settings.TreePath = otherTrees.Path(); // no saved tree: the drive is scanned
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->Show();
    std::vector<int> counts;
    bool disabledWhileScanning = false;
    TScanEvent scan = window->FolderView->OnScan;
    // The original handler runs first, then the scan window's running count (kept in Count->Tag)
    // is read and the main window's enabled state is checked.
    window->FolderView->OnScan = [&](TObject *Sender, char *Folder) {
        scan(Sender, Folder);
        ASSERT_NE(fScan, nullptr);
        counts.push_back(fScan->Count->Tag);
        disabledWhileScanning = !IsWindowEnabled(window->Handle());
    };
    window->FolderView->SetDrive(drive->Drive());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4})); // Alpha, Inner, Beta, Gamma
    EXPECT_TRUE(disabledWhileScanning);
    // After the scan the scan window is freed and the main window is enabled again.
    EXPECT_EQ(fScan, nullptr);
    EXPECT_TRUE(IsWindowEnabled(window->Handle()));
    window->Hide();
}

// A message right after a scan (here: the tree file cannot be written) belongs to a window that
// stays. The system's box runs the messages waiting meanwhile, and a box owned by the scan
// window, which frees itself from the queue, went with it the moment it appeared: unseen.
TEST_F(TreeWindowTest, AMessageAfterTheScanOutlivesTheScanWindow)
{
    fwtest::TempFolder otherTrees;
    // The tree folder does not exist, so the scan result cannot be saved and exactly one message
    // is expected.
    settings.TreePath = otherTrees / "missing"; // no saved tree, and none can be written
    Application->CreateForm(fTree);
    std::unique_ptr<TfTree> window(fTree);
    window->Show();
    std::vector<AnsiString> shown;
    // Stands in for the system box. It runs pending messages as a real box would, and counts the
    // box only when it has no owner or its owner still exists.
    Application->MessageBoxFunc = [&](HWND Owner, const AnsiString &Text, const AnsiString &,
                                      UINT) {
        // What the box's own loop would do while the user reads it.
        Application->ProcessMessages();
        if (!Owner || IsWindow(Owner))
            shown.push_back(Text);
        return IDOK;
    };
    window->FolderView->SetDrive(drive->Drive());
    EXPECT_EQ(1u, shown.size());
    EXPECT_EQ(fScan, nullptr);
    EXPECT_NE(nullptr, window->FolderView->Items()->Root());
    window->Hide();
}

// --- Expand and collapse on the model ---------------------------------------------------------

namespace
{

// A model from tree-file lines; Expanded lists the items' flags in pre-order.
class TreeModel
{
  public:
    // Loads the lines through TTreeItems::Load, the same path a saved tree file takes.
    explicit TreeModel(const Lines &Text)
    {
        TStringList lines;
        for (const AnsiString &line : Text)
            lines.Add(line);
        Items.Load(&lines);
    }
    TTreeItem *Find(const AnsiString &Path) const { return Items.FindPath(Path); }
    // One character per item in pre-order: '1' when expanded, '0' when not.
    AnsiString Flags() const
    {
        AnsiString flags;
        for (TTreeItem *item = Items.Root(); item; item = Items.GetNext(item))
            flags += item->Expanded() ? '1' : '0';
        return flags;
    }
    TTreeItems Items;
};

// Pre-order is C:, A, A1, A1x, A2, B, B1. Only the root starts expanded.
const Lines Sample{"1 0C:", "0 1A", "0 2A1", "0 3A1x", "0 2A2", "0 1B", "0 2B1"};

} // namespace

// Tag 1 expands the focused item alone, and tag 3 expands it and its whole subtree. On the root,
// tag 3 changes nothing.
TEST(TreeExpandTest, TagsExpandOrCollapseTheFocusedItemAloneOrWithItsSubtree)
{
    const struct
    {
        const char *Focused;
        int Tag;
        const char *Flags;
    } cases[] = {
        {"C:\\A", 1, "1100000"},
        {"C:\\A", 3, "1111100"}, // A's subtree, not B
        {"C:\\A\\A1", 3, "1011000"},
        {"C:\\", 3, "1000000"}, // nothing on the root
    };
    for (const auto &c : cases)
    {
        TreeModel model(Sample);
        ExpandFocused(model.Items, model.Find(c.Focused), c.Tag);
        EXPECT_EQ(model.Flags(), c.Flags) << c.Focused << " " << c.Tag;
    }
    // On a fully expanded tree, tag 2 on A collapses A and its subtree ("1000011"), and tag 0 on B
    // collapses B alone ("1000001").
    TreeModel expanded({"1 0C:", "1 1A", "1 2A1", "1 3A1x", "1 2A2", "1 1B", "1 2B1"});
    ExpandFocused(expanded.Items, expanded.Find("C:\\A"), 2);
    EXPECT_EQ(expanded.Flags(), "1000011");
    ExpandFocused(expanded.Items, expanded.Find("C:\\B"), 0);
    EXPECT_EQ(expanded.Flags(), "1000001");
}

TEST(TreeExpandTest, WholeTreeAndLevels)
{
    TreeModel model(Sample);
    ExpandWholeTree(model.Items, true);
    EXPECT_EQ(model.Flags(), "1111111");
    ExpandWholeTree(model.Items, false);
    EXPECT_EQ(model.Flags(), "1000000"); // the root stays open

    // Two levels from A: A and A1 open (levels 1 and 2), A1x (level 3) closed; B untouched.
    TreeModel levels({"1 0C:", "0 1A", "0 2A1", "1 3A1x", "0 2A2", "0 1B", "0 2B1"});
    // Two levels from A open A and its children A1 and A2, and close the deeper A1x even though it
    // was open. One level then leaves only A open.
    ExpandLevels(levels.Items, levels.Find("C:\\A"), 2);
    EXPECT_EQ(levels.Flags(), "1110100");
    ExpandLevels(levels.Items, levels.Find("C:\\A"), 1);
    EXPECT_EQ(levels.Flags(), "1100000");

    // An empty model and a null item must simply return.
    TTreeItems empty;
    ExpandWholeTree(empty, true);
    ExpandLevels(empty, nullptr, 2);
}
