// The main window's menus and tool bar with the real window: menus opened through
// WM_INITMENUPOPUP show the list's state, items run through WM_COMMAND with their ids and
// through their shortcut keys, the history menus and Back/Forward follow the moves, and every
// item of the menu bar has its handler. The drawing rules are checked as plain functions.
#include "app/window/Mainmenu.h"
#include "app/commands/Commandtable.h"
#include "app/roles/Navigation.h"
#include "app/rules/Chromerules.h"
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpanel.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"
#include "services/Shellchangenotify.h"
#include "support/MnemonicColumns.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <memory>

// --- Rules ------------------------------------------------------------------------------------

TEST(ChromeRules, GradientDarkensEveryPairOfRowsFromRow14)
{
    // Bands start at row 14 and repeat every two rows while below the height of 20, giving tops at
    // 14, 16 and 18.
    const std::vector<TGradientBand> bands = GradientBands(RGB(200, 100, 10), 20);
    ASSERT_EQ(3u, bands.size()); // rows 14, 16 and 18
    EXPECT_EQ(14, bands[0].Top);
    EXPECT_EQ(18, bands[2].Top);
    // 200 - 1.6 -> 198, 100 - 0.8 -> 99, 10 - 0.08 -> 9 (truncated); then again from there.
    EXPECT_EQ(static_cast<TColor>(RGB(198, 99, 9)), bands[0].Color);
    // Each band takes 0.8% off the last band's colour and truncates: 198 × 0.992 = 196.4 gives
    // 196, 99 gives 98.2 and so 98, and 9 gives 8.9 and so 8.
    EXPECT_EQ(static_cast<TColor>(RGB(196, 98, 8)), bands[1].Color);
    // At a height of 14 the first row, 14, is not below the height, so there are no bands.
    EXPECT_TRUE(GradientBands(RGB(200, 100, 10), 14).empty());
}

TEST(ChromeRules, ToolButtonPictureSitsBesideTheCaptionOrCentred)
{
    // The picture is 16 × 16, so Y is 2 + (32 − 16) / 2 = 10 in every unpressed case.
    const TRect button = Rect(10, 2, 60, 34); // 50 x 32
    struct Case
    {
        bool Caption, DropDown, Pressed;
        int X, Y;
    } cases[] = {
        {true, false, false, 14, 10},  // 4 pixels in
        {true, true, false, 14, 10},   // a caption keeps the picture at the left
        {false, false, false, 27, 10}, // centred: 10 + (50 - 16) / 2
        {false, true, false, 21, 10},  // room for the arrow
        {false, true, true, 22, 11},   // pressed: one pixel right and down
    };
    for (const Case &c : cases)
    {
        // With no caption, the drop-down arrow moves the picture 6 pixels left of the centred 27,
        // and pressing adds one pixel each way.
        const TPoint at = ToolButtonImageOrigin(button, c.Caption, c.DropDown, c.Pressed);
        EXPECT_EQ(c.X, at.x) << c.Caption << c.DropDown << c.Pressed;
        EXPECT_EQ(c.Y, at.y) << c.Caption << c.DropDown << c.Pressed;
    }
    // A bar 500 pixels wide whose last button ends at 200 leaves 290 for the find panel.
    EXPECT_EQ(290, FindPanelWidth(500, 200));
}

TEST(ChromeRules, MenuItemTexts)
{
    const TShortCut ctrlR = ShortCut('R', TShiftState{ssCtrl});
    // The caption is the text before the tab.
    EXPECT_EQ("&Open", MenuItemTexts("&Open\tEnter", ctrlR).Caption);
    EXPECT_EQ("Enter", MenuItemTexts("&Open\tEnter", ctrlR).Right); // the tab text wins
    // With no tab, the right-hand text is the shortcut's name; with scNone it is empty.
    EXPECT_EQ("Ctrl+R", MenuItemTexts("&Refresh", ctrlR).Right);
    EXPECT_EQ("", MenuItemTexts("&Refresh", scNone).Right);
}

// --- The window -------------------------------------------------------------------------------

namespace
{

// Each test gets the same tree as the main window tests, a shown window at the temp root, and the
// list focused so keys reach it.
class MainMenuTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char *name : {"a", "a\\b", "x"})
            ASSERT_TRUE(CreateDirectoryA((Temp / name).c_str(), nullptr));
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        Form->FileView->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    TMenusAndToolBar &Chrome() { return Form->MenusAndToolBar(); }
    TMenuItem *Item(const char *Name)
    {
        // dynamic_cast gives null when the name is missing or is not a menu item.
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    }
    // Opens a sub-menu as the system does before showing it.
    void Open(TMenuItem *Menu)
    {
        // The sub-menu's handle goes in WPARAM, as the system sends it. The window then sets the
        // checks and greying from the list's state.
        SendMessageA(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu->Handle()), 0);
    }
    // The system menu's own state of an item (what the user sees).
    UINT State(TMenuItem *Item)
    {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        // FALSE means the item is looked up by its command id, not its position, in the parent's
        // system menu.
        EXPECT_TRUE(GetMenuItemInfoA(Item->Parent()->Handle(), Item->Command(), FALSE, &info))
            << Item->Name;
        return info.fState;
    }
    bool Checked(const char *Name) { return (State(Item(Name)) & MFS_CHECKED) != 0; }
    bool Grayed(const char *Name) { return (State(Item(Name)) & MFS_GRAYED) != 0; }
    void Command(const char *Name)
    {
        // WM_COMMAND with the item's id runs the item as a menu click would.
        SendMessageA(Form->Handle(), WM_COMMAND, Item(Name)->Command(), 0);
        Pump();
    }
    // A key with modifiers, posted to the file list as the keyboard would send it.
    void Key(WORD VirtualKey, bool Ctrl = false, bool Alt = false, bool Shift = false)
    {
        PressKeyWith(Form->FileView->Handle(), VirtualKey, Ctrl, Alt, Shift);
    }
    AnsiString Shown() const { return Form->FileView->Folder(); }

    fwtest::TempFolder Temp;
    // The window's settings and the files it writes at close stay in a folder of the test's.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
};

} // namespace

TEST_F(MainMenuTest, ViewMenuOpensWithTheListsState)
{
    TVelmoraFileView *view = Form->FileView;
    // Each setting is the opposite of the one checked in the second half, so each check mark must
    // follow the list's state.
    view->SetViewStyle(vsIcon);
    view->SetViewHidden(true);
    view->SetLongName(false);
    Form->SetToolbarVisible(false);
    Open(Chrome().View1);
    EXPECT_TRUE(Checked("LargeIcon1"));
    EXPECT_FALSE(Checked("List1"));
    EXPECT_TRUE(Checked("ShowHiddenFile1"));
    EXPECT_FALSE(Checked("ShowLongFilename1"));
    EXPECT_FALSE(Checked("Toolbars1"));
    EXPECT_TRUE(Checked("StatusBar1"));
    EXPECT_EQ(Form->SHChangeNotify->Active(), Checked("AutoRefreshList1"));

    view->SetViewStyle(vsList);
    view->SetViewHidden(false);
    Form->SetToolbarVisible(true);
    Open(Chrome().View1);
    EXPECT_FALSE(Checked("LargeIcon1"));
    EXPECT_TRUE(Checked("List1"));
    EXPECT_FALSE(Checked("ShowHiddenFile1"));
    EXPECT_TRUE(Checked("Toolbars1"));
    // The tool bar is back above the address box.
    EXPECT_LT(Chrome().ToolBar1->Top(), Form->AddressPanel->Top());
}

TEST_F(MainMenuTest, SortColumnAndFilterMenusMarkTheOneInForce)
{
    struct Case
    {
        TFileSortType Sort;
        bool Descend;
        int Columns; // 0 automatic
        const char *SortItem, *ColumnItem;
    } cases[] = {
        {fstSize, true, 3, "bySize1", "N3Col1"},
        {fstNone, false, 0, "None1", "Auto1"},
        {fstName, false, 6, "byName1", "N6Col1"},
    };
    const char *sorts[] = {"byName1", "byExtension1", "bySize1", "byTime1", "None1"};
    const char *columns[] = {"Auto1", "N1Col1", "N2Col1", "N3Col1", "N4Col1", "N5Col1", "N6Col1"};
    for (const Case &c : cases)
    {
        Form->FileView->SetSortType(c.Sort);
        Form->FileView->SetDescend(c.Descend);
        if (c.Columns == 0)
            Form->FileView->SetAutoColumn(true);
        else
            Form->FileView->SetColumn(c.Columns);
        Open(Chrome().Sort1);
        Open(Chrome().Column1);
        for (const char *name : sorts)
            EXPECT_EQ(AnsiString(name) == c.SortItem, Checked(name)) << name;
        EXPECT_EQ(c.Descend, Checked("Descend1"));
        for (const char *name : columns)
            EXPECT_EQ(AnsiString(name) == c.ColumnItem, Checked(name)) << name;
    }
    // Running the Images filter marks it and unmarks All Files and the custom filter.
    Command("Imagefiles1");
    Open(Chrome().Filter1);
    EXPECT_TRUE(Checked("Imagefiles1"));
    EXPECT_FALSE(Checked("AllFiles1"));
    EXPECT_FALSE(Checked("CustomFilter1"));
}

TEST_F(MainMenuTest, GoToWorkFolderIsGreyedUntilTheFolderIsSet)
{
    Open(Chrome().GotoWorkFolder1);
    Open(Chrome().SetWorkFolder1);
    // The item ending in 2 is Go and the one ending in 1 is Set. Work folder 2 starts unset, so
    // its Go is greyed and its Set is unchecked.
    EXPECT_TRUE(Grayed("WorkFolder22"));
    EXPECT_FALSE(Checked("WorkFolder21"));
    // Ctrl+2 sets work folder 2 to the folder shown; Alt+F2 goes back to it.
    Key('2', true);
    EXPECT_EQ(Temp.Path(), Form->Navigation().WorkFolders().Get(1));
    Open(Chrome().GotoWorkFolder1);
    Open(Chrome().SetWorkFolder1);
    EXPECT_FALSE(Grayed("WorkFolder22"));
    EXPECT_TRUE(Checked("WorkFolder21"));
    // Only work folder 2 was set, so Go for work folder 1 stays greyed.
    EXPECT_TRUE(Grayed("WorkFolder12"));
    Form->FileView->SetFolder(Temp / "x");
    // Alt+F2 goes to work folder 2, the temp root, from x.
    Key(VK_F2, false, true);
    EXPECT_EQ(Temp.Path(), Shown());
}

TEST_F(MainMenuTest, MenuCommandsChangeTheList)
{
    Command("N4Col1");
    EXPECT_FALSE(Form->FileView->AutoColumn());
    EXPECT_EQ(4, Form->FileView->Column());
    Command("LargeIcon1");
    EXPECT_EQ(vsIcon, Form->FileView->ViewStyle());
    Command("bySize1");
    EXPECT_EQ(fstSize, Form->FileView->SortType());
    const bool hidden = Form->FileView->ViewHidden();
    Command("ShowHiddenFile1");
    EXPECT_EQ(!hidden, Form->FileView->ViewHidden());
    Command("StatusBar1");
    EXPECT_FALSE(Form->StatusBarVisible());

    Form->FileView->SetFolder(Temp / "a\\b");
    Command("Up1");
    EXPECT_EQ(Temp / "a", Shown());
    Command("Top1");
    // A trailing backslash is added to the shown path so a root shown with or without it matches
    // the drive plus backslash.
    EXPECT_EQ(ExtractFileDrive(Temp.Path()) + "\\", IncludeTrailingBackslash(Shown()));
    // The tool buttons run the same commands.
    Form->FileView->SetFolder(Temp / "a\\b");
    // ToolButton4 is the Up button.
    Chrome().ToolButton4->Click();
    EXPECT_EQ(Temp / "a", Shown());
}

TEST_F(MainMenuTest, ShortcutKeysReachTheirItems)
{
    // Keys are posted to the list with their modifiers, as the keyboard sends them, and each
    // reaches its menu item.
    Key('T', true, true); // Ctrl+Alt+T: by time
    EXPECT_EQ(fstTime, Form->FileView->SortType());
    const bool descend = Form->FileView->Descend();
    Key(VK_OEM_MINUS, false, true); // Alt+-
    EXPECT_EQ(!descend, Form->FileView->Descend());
    Key('3', false, true); // Alt+3: three columns
    EXPECT_FALSE(Form->FileView->AutoColumn());
    EXPECT_EQ(3, Form->FileView->Column());
    Key('0', false, true);
    EXPECT_TRUE(Form->FileView->AutoColumn());
    const bool hidden = Form->FileView->ViewHidden();
    Key('Z', false, true);
    EXPECT_EQ(!hidden, Form->FileView->ViewHidden());

    Form->FileView->SetFolder(Temp / "a");
    // The temp root was shown before a, so Alt+Left returns to it and Alt+Right goes back to a.
    Key(VK_LEFT, false, true); // Alt+Left: Back
    EXPECT_EQ(Temp.Path(), Shown());
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(Temp / "a", Shown());
}

TEST_F(MainMenuTest, BackAndForwardFollowTheHistoryInMenusAndButtons)
{
    TMenusAndToolBar &c = Chrome();
    // Back to the oldest folder of the window: nothing further back.
    while (Form->Navigation().History().CanBack())
        c.Back1->Click();
    const AnsiString oldest = Shown();
    EXPECT_FALSE(c.Back1->Enabled());
    EXPECT_FALSE(c.tbBack->Enabled());
    // The Backs left Forward entries behind, so Forward is enabled.
    EXPECT_TRUE(c.tbFoward->Enabled());
    // These two visits cut the Forward part, leaving the history oldest, a, x.
    Form->FileView->SetFolder(Temp / "a");
    Form->FileView->SetFolder(Temp / "x");
    EXPECT_TRUE(c.Back1->Enabled());
    EXPECT_TRUE(c.tbBack->Enabled());
    EXPECT_FALSE(c.Foward1->Enabled());
    EXPECT_FALSE(c.tbFoward->Enabled());
    Open(c.Folder1);
    EXPECT_FALSE(Grayed("Back1"));
    EXPECT_TRUE(Grayed("Foward1"));

    // The Back menu lists the older folders, oldest first; the visit cut the Forward part.
    TMenuItem *back = c.pmBack->Items();
    // The Back menu holds the two older entries, oldest first.
    ASSERT_EQ(2, back->Count());
    EXPECT_EQ(oldest, back->Items(0)->Caption());
    EXPECT_EQ(Temp / "a", back->Items(1)->Caption());

    // The tool bar's Back goes to a, and x becomes the only Forward entry.
    c.tbBack->Click();
    EXPECT_EQ(Temp / "a", Shown());
    EXPECT_TRUE(c.Foward1->Enabled());
    EXPECT_TRUE(c.tbFoward->Enabled());
    ASSERT_EQ(1, c.pmFoward->Items()->Count());
    EXPECT_EQ(Temp / "x", c.pmFoward->Items()->Items(0)->Caption());

    // An older entry chosen from the Back menu is a new visit: Forward is cut.
    c.pmBack->Items()->Items(0)->Click();
    EXPECT_EQ(oldest, Shown());
    EXPECT_EQ(0, c.pmFoward->Items()->Count());
    EXPECT_FALSE(c.tbFoward->Enabled());
}

TEST_F(MainMenuTest, HistoryMenuShowsAFolderWithAnAmpersandAndGoesThere)
{
    // The ampersand would otherwise mark a hot key in a menu caption.
    const AnsiString folder = Temp / "R&D";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    Form->FileView->SetFolder(folder);
    Form->FileView->SetFolder(Temp / "x");
    TMenuItem *back = Chrome().pmBack->Items();
    TMenuItem *last = back->Items(back->Count() - 1);
    // The caption doubles the ampersand so the menu shows it as text, while the click still goes
    // to the real path.
    EXPECT_EQ(Temp / "R&&D", last->Caption());
    last->Click();
    EXPECT_EQ(folder, Shown());
}

TEST_F(MainMenuTest, EveryCommandOfTheMenuBarHasItsHandler)
{
    // The walk goes down into sub-menus and skips separator lines. Every other item without
    // children must have a click handler.
    std::function<void(TMenuItem *)> walk = [&](TMenuItem *item) {
        for (int i = 0; i < item->Count(); ++i)
        {
            TMenuItem *child = item->Items(i);
            if (child->Count() > 0)
            {
                walk(child);
            }
            else if (!child->IsLine())
            {
                EXPECT_TRUE(child->OnClick) << child->Name;
            }
        }
    };
    walk(Chrome().MainMenu1->Items());
    // The folder chooser (F10) and the network browser are in the Folder menu.
    EXPECT_EQ(Item("Folder1"), Item("Tree1")->Parent());
    EXPECT_EQ(ShortCut(VK_F10, TShiftState{}), Item("Tree1")->ShortCut());
    EXPECT_EQ("&Network...", Item("Network1")->Caption());
}

TEST_F(MainMenuTest, CaptionsShortcutsAndTagsAsTheMenusShowThem)
{
    // Set from the string table when the window is shown.
    EXPECT_EQ("&Open\tEnter", Item("Open1")->Caption());
    // The caption's right-hand part after the tab is the key shown beside the item.
    EXPECT_EQ("Select Group(&G)\t+", Item("SelectGroup1")->Caption());
    EXPECT_EQ("Deselect Group(&D)\t-", Item("UnselectGroup1")->Caption());
    EXPECT_EQ("&Root\t\\", Item("Top1")->Caption());
    EXPECT_EQ("Comm&and Line\t/", Item("CommandLine1")->Caption());
    EXPECT_EQ("&Foward", Item("Foward1")->Caption());
    EXPECT_EQ("&Empty Recycle Bin", Item("EmtypRecycleBin1")->Caption());
    EXPECT_EQ("Work Folder &3\tWin+3", Item("WorkFolder32")->Caption());
    EXPECT_EQ(ShortCut(VK_F3, TShiftState{ssAlt}), Item("WorkFolder32")->ShortCut());
    // Tag 2 on a third item is a zero-based position, like the work folder tags.
    EXPECT_EQ(2, Item("WorkFolder32")->Tag);
    EXPECT_EQ(1, Item("Help1")->Tag);
    EXPECT_EQ(2, Item("byTime2")->Tag);
    EXPECT_EQ("by Size", Item("byTime2")->Caption());
    EXPECT_EQ(2, Item("MyDocuments1")->Tag);

    // CtrlX off (the default): Extract Ctrl+E, Cut Ctrl+X; on: Ctrl+X and Ctrl+T.
    EXPECT_EQ(ShortCut('E', TShiftState{ssCtrl}), Item("Extract1")->ShortCut());
    EXPECT_EQ(ShortCut('X', TShiftState{ssCtrl}), Item("Cut1")->ShortCut());
    // Applying the shortcuts with CtrlX on moves Ctrl+X to Extract and gives Cut Ctrl+T.
    Form->Commands().ApplyShortCuts(true);
    EXPECT_EQ(ShortCut('X', TShiftState{ssCtrl}), Item("Extract1")->ShortCut());
    EXPECT_EQ(ShortCut('T', TShiftState{ssCtrl}), Item("Cut1")->ShortCut());
}

TEST_F(MainMenuTest, SelectedMenuItemIsDrawnInTheMenuColours)
{
    // Each item is drawn into this bitmap, and single pixels are read back from it.
    TBitmap bitmap;
    bitmap.SetSize(200, 20);
    const TRect r = Rect(0, 0, 200, 20);
    TMenuItem *item = Item("Refresh1");
    struct Case
    {
        bool Selected;
        TColor Inside;
    } cases[] = {{false, clWhite}, {true, static_cast<TColor>(0xF4BC97)}};
    for (const Case &c : cases)
    {
        Chrome().DrawMenuItem(item, bitmap.Canvas(), r, c.Selected);
        // The pixel at column 1 has the same colour whether or not the item is selected; only the
        // inside at (6, 2) changes.
        EXPECT_EQ(static_cast<TColor>(0xE37E2F), bitmap.Canvas()->Pixels(1, 10));
        EXPECT_EQ(c.Inside, bitmap.Canvas()->Pixels(6, 2)) << c.Selected;
    }
    // A checked item shows the check picture (25) in place of its own.
    TMenuItem *hidden = Item("ShowHiddenFile1");
    hidden->SetChecked(true);
    Chrome().DrawMenuItem(hidden, bitmap.Canvas(), r, false);
    int dark = 0;
    // Black pixels are counted in the 16 × 16 area from (8, 2). More than 5 shows that a picture
    // with dark parts was drawn there.
    for (int y = 2; y < 18; ++y)
        for (int x = 8; x < 24; ++x)
            dark += bitmap.Canvas()->Pixels(x, y) == clBlack;
    EXPECT_GT(dark, 5);
}

TEST_F(MainMenuTest, TheHotKeyUnderlineStandsUnderItsLetterAlsoWhenItIsTheLast)
{
    TMenuItem *item = Item("CreateNew1");
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // For each caption, MnemonicColumns has the item drawn with the system menu font and finds the
    // columns of the underline and of its letter.
    fwtest::MnemonicColumns columns([&](TCanvas *Canvas, const AnsiString &Caption) {
        // The menu's font, as the menu hands the drawing a canvas with it.
        Canvas->Font()->AssignLogFont(metrics.lfMenuFont);
        item->SetCaption(Caption);
        Chrome().DrawMenuItem(item, Canvas, Rect(0, 0, 300, 22), false);
    });
    // The cases put the marked letter first, in the middle or last, as in Ne&w and Ab&c.
    for (const char *caption :
         {"Create Ne&w", "Vie&w", "Clear Customize Settin&g", "&Copy", "Mo&ve", "Ab&c"})
    {
        const fwtest::Columns underline = columns.Underline(caption);
        const fwtest::Columns letter = columns.Letter(caption);
        ASSERT_FALSE(underline.Empty()) << caption;
        // The underline's middle must fall within the letter's columns.
        EXPECT_GE(underline.Middle(), letter.Left) << caption;
        EXPECT_LE(underline.Middle(), letter.Right) << caption;
    }
}

TEST_F(MainMenuTest, ToolButtonPicturesStayWhenHotOrPressed)
{
    // Back and Forward both enabled: forward from a\b back to a.
    Form->FileView->SetFolder(Temp / "a");
    // After a then a\b, going Back to a leaves both Back and Forward enabled.
    Form->FileView->SetFolder(Temp / "a\\b");
    Form->Navigation().Back1Click(nullptr);
    Pump();
    const AnsiString plain = "plain", pressed = "pressed", hot = "hot";
    struct Button
    {
        const char *Name;
        TToolBar *Bar;
        TToolButton *Button;
    } buttons[] = {{"Back", Chrome().ToolBar2, Chrome().tbBack},
                   {"Forward", Chrome().ToolBar2, Chrome().tbFoward},
                   {"Up", Chrome().ToolBar1, Chrome().ToolButton4},
                   {"Favorites", Chrome().ToolBar1, Chrome().tbFavorites}};
    for (const Button &b : buttons)
    {
        ASSERT_TRUE(b.Button->Enabled()) << b.Name;
        const TRect r = b.Bar->ButtonRect(b.Button);
        HWND bar = b.Bar->Handle();
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // TB_HITTEST gives the index of the button at the centre point, or a negative value off
        // any button.
        const int index =
            static_cast<int>(SendMessageA(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&centre)));
        ASSERT_GE(index, 0) << b.Name;
        TBBUTTON info{};
        // TB_GETBUTTON gives the button's command id, which TB_PRESSBUTTON needs.
        SendMessageA(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&info));

        // The picture alone, on a colour no picture has.
        TBitmap picture;
        picture.SetSize(16, 16);
        // The picture is drawn on fuchsia, so every non-fuchsia pixel is one the picture painted.
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
        Chrome().ilToolbar->Draw(picture.Canvas(), 0, 0, b.Button->ImageIndex());

        for (const AnsiString &state : {plain, hot, pressed})
        {
            if (state == hot)
                SendMessageA(bar, TB_SETHOTITEM, index, 0);
            else if (state == pressed)
                SendMessageA(bar, TB_PRESSBUTTON, info.idCommand, TRUE);
            TBitmap shot;
            shot.SetSize(b.Bar->ClientWidth(), b.Bar->ClientHeight());
            // WM_PRINTCLIENT paints the bar into the bitmap in its current hot or pressed state.
            SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Canvas()->Handle()),
                         PRF_CLIENT | PRF_ERASEBKGND);
            // Hot and pressed are reset after each shot so the next state starts plain.
            SendMessageA(bar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
            SendMessageA(bar, TB_PRESSBUTTON, info.idCommand, FALSE);

            // Each opaque picture pixel must appear unchanged at the origin the drawing rule gives
            // for this state.
            const TPoint at =
                ToolButtonImageOrigin(r, !b.Button->Caption().empty(),
                                      b.Button->Style() == tbsDropDown, state == pressed);
            int opaque = 0, shown = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    const TColor p = picture.Canvas()->Pixels(x, y);
                    if (p == clFuchsia)
                        continue;
                    ++opaque;
                    shown += shot.Canvas()->Pixels(at.x + x, at.y + y) == p;
                }
            ASSERT_GT(opaque, 0) << b.Name;
            EXPECT_EQ(opaque, shown) << b.Name << " " << state;
        }
    }
}

TEST_F(MainMenuTest, TypeAheadTextShowsInTheFindPanel)
{
    // The type-ahead text is shown in the find panel as given.
    Form->ShowFindText("REP");
    EXPECT_EQ("REP", Chrome().pFind->Caption());
    // The find panel fills the tool bar after the Views button.
    const int right = Chrome().ToolBar1->ButtonRect(Chrome().ToolButton12).right;
    // The panel's width follows the same rule as FindPanelWidth, using the bar's width and the
    // right edge of the Views button.
    EXPECT_EQ(FindPanelWidth(Chrome().ToolBar1->Width(), right), Chrome().pFind->Width());
}
