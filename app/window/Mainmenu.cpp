/*
 * Builds the window's menu bar, its pop-up menus, the two image lists for menus and tool bar, and
 * the tool bar with its nested Back/Forward bar and find panel, then owner-draws all of them.
 * Menus are filled from the layout tables below through TCommands::Build, so every item runs, is
 * captioned and is checked by the command table, and a menu's checks are applied from the form's
 * MenuState each time it opens. The constructor's order matters: images first (menus and bars take
 * them), pop-ups before the tool bar (buttons take pmBack, pmFoward, pmFavorites and pmViews as
 * drop-down menus), and the bars before EnableBackForward touches tbBack. Disconnect clears every
 * handler that captures this object, and RebuildHistoryMenus and ShowFindText are called from
 * outside to update the Back/Forward lists and the find text.
 */
#include "app/window/Mainmenu.h"

#include "app/commands/Commandtable.h"
#include "app/roles/Navigation.h"
#include "app/rules/Chromerules.h"
#include "app/window/Main.h"
#include "controls/Xpanel.h"
#include "framework/ImgList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Errors.h"

#include <algorithm>
#include <stdexcept>

namespace
{

// Pictures of ilToolbar.
enum TToolImage
{
    // The values are image indexes into ilToolbar, so their order must follow the pictures' order
    // in the TOOLBARIMAGES strip; a value put in the middle shifts the picture of every later
    // button.
    tiBack,
    tiForward,
    tiUp,
    tiRoot,
    tiFavorites,
    tiDocuments,
    tiDesktop,
    tiViews
};

// The left strip and right edge of a menu item, the selected item's fill, the separator line and
// the selected menu bar title, as DrawMenuItem and MainMenuDrawItem use them.
constexpr TColor MenuStripColor = 0xE37E2F;
constexpr TColor MenuSelectedColor = 0xF4BC97;
constexpr TColor MenuLineColor = 0xDCDCDC;
constexpr TColor MenuBarSelectedColor = 0xCC6614;
// The mask colour: pixels of it in a strip or a drawn bitmap are left out when the image is drawn.
constexpr TColor Transparent = 0xFF00FF;

// A picture strip from the resources, cut into the list's 16 x 16 images.
void LoadStrip(TImageList *List, const char *Resource)
{
    // When the resource is missing the list stays empty and no error is raised; otherwise
    // AddMasked cuts the strip into as many images as its width holds.
    TBitmap strip;
    if (strip.LoadFromResourceName(::GetModuleHandleA(nullptr), Resource))
        List->AddMasked(&strip, Transparent);
}

// The menu bar: each item names its command; the items that only open a sub-menu carry their
// caption here.
const TMenuLayoutItem MenuBarLayout[] = {
    {0, "File1", ciNone, "&File"},
    {1, "Open1", ciOpen},
    {1, "OpenWithParam1", ciOpenWithParams},
    {1, nullptr, ciNone},
    {1, "Copy1", ciCopy},
    {1, "Move1", ciMove},
    {1, "Delete1", ciDelete},
    {1, "Rename1", ciRename},
    {1, "AttributesTime1", ciAttributes},
    {1, "Description1", ciDescription},
    {1, "Properties1", ciProperties},
    {1, nullptr, ciNone},
    {1, "CreateNew1", ciCreateNew},
    {1, nullptr, ciNone},
    {1, "Exit1", ciExit},

    {0, "Folder1", ciNone, "F&older"},
    {1, "Tree1", ciTree},
    {1, "Favorites1", ciFavorites},
    {1, "CreateNewFolder1", ciCreateNewFolder},
    {1, nullptr, ciNone},
    {1, "Back1", ciBack},
    {1, "Foward1", ciForward},
    {1, "Up1", ciUp},
    {1, "Top1", ciRoot},
    {1, "LastDestination1", ciLastDestination},
    {1, "Network1", ciNetwork},
    {1, nullptr, ciNone},
    {1, "SetWorkFolder1", ciNone, "&Set WorkFolder"},
    {2, "WorkFolder11", ciSetWorkFolder1},
    {2, "WorkFolder21", ciSetWorkFolder2},
    {2, "WorkFolder31", ciSetWorkFolder3},
    {1, "GotoWorkFolder1", ciNone, "Go to &WorkFolder"},
    {2, "WorkFolder12", ciGoWorkFolder1},
    {2, "WorkFolder22", ciGoWorkFolder2},
    {2, "WorkFolder32", ciGoWorkFolder3},
    {1, nullptr, ciNone},
    {1, "Refresh1", ciRefresh},

    {0, "Edit1", ciNone, "&Edit"},
    {1, "Copy2", ciClipboardCopy},
    {1, "Cut1", ciCut},
    {1, "Paste1", ciPaste},
    {1, "PasteShortcut1", ciPasteShortcut},
    {1, "CopyPathName1", ciCopyPathName},
    {1, nullptr, ciNone},
    {1, "SelectAll1", ciSelectAll},
    {1, "InvertSelection1", ciInvertSelection},
    {1, "Restorelastselection1", ciRestoreSelection},
    {1, "SelectGroup1", ciSelectGroup},
    {1, "UnselectGroup1", ciUnselectGroup},
    {1, "SelectSameExtension1", ciSelectSameExt},
    {1, nullptr, ciNone},
    {1, "Find1", ciFind},
    {1, "FindNext1", ciFindNext},

    {0, "View1", ciNone, "Vie&w"},
    {1, "Toolbars1", ciToolbar},
    {1, "StatusBar1", ciStatusBar},
    {1, nullptr, ciNone},
    {1, "List1", ciList},
    {1, "LargeIcon1", ciLargeIcons},
    {1, nullptr, ciNone},
    {1, "Sort1", ciNone, "A&rrange"},
    {2, "byName1", ciSortByName},
    {2, "byExtension1", ciSortByExtension},
    {2, "bySize1", ciSortBySize},
    {2, "byTime1", ciSortByTime},
    {2, "None1", ciSortNone},
    {2, nullptr, ciNone},
    {2, "Descend1", ciDescend},
    {1, "Column1", ciNone, "&Column"},
    {2, "Auto1", ciColumnsAuto},
    {2, nullptr, ciNone},
    {2, "N1Col1", ciColumns1},
    {2, "N2Col1", ciColumns2},
    {2, "N3Col1", ciColumns3},
    {2, "N4Col1", ciColumns4},
    {2, "N5Col1", ciColumns5},
    {2, "N6Col1", ciColumns6},
    {1, "Filter1", ciNone, "&Filter"},
    {2, "AllFiles1", ciFilterAll},
    {2, "ProgramFiles1", ciFilterPrograms},
    {2, "Documentsfiles1", ciFilterDocuments},
    {2, "Imagefiles1", ciFilterImages},
    {2, "Multimediafiles1", ciFilterMultimedia},
    {2, "Archivefiles1", ciFilterArchives},
    {2, nullptr, ciNone},
    {2, "CustomFilter1", ciCustomFilter},
    {1, nullptr, ciNone},
    {1, "ShowLongFilename1", ciLongFilename},
    {1, "ShowHiddenFile1", ciHiddenFiles},
    {1, nullptr, ciNone},
    {1, "CustomizeThisFolder1", ciCustomizeFolder},
    {1, "ClearCustomizeSetting1", ciClearCustomizeSetting},
    {1, nullptr, ciNone},
    {1, "AutoRefreshList1", ciAutoRefresh},

    {0, "System1", ciNone, "&System"},
    {1, "Desktop1", ciDesktop},
    {1, "StartMenu1", ciStartMenu},
    {1, "MyDocuments1", ciMyDocuments},
    {1, nullptr, ciNone},
    {1, "ControlPanel1", ciControlPanel},
    {1, "AddRemoveProgram1", ciAddRemovePrograms},
    {1, nullptr, ciNone},
    {1, "RecycleBin1", ciRecycleBin},
    {1, "EmtypRecycleBin1", ciEmptyRecycleBin},
    {1, nullptr, ciNone},
    {1, "GotoTempFolder1", ciGotoTempFolder},
    {1, "EmptyTempFolder1", ciEmptyTempFolder},
    {1, nullptr, ciNone},
    {1, "Format1", ciFormat},
    {1, "CommandLine1", ciCommandLine},

    {0, "Archive1", ciNone, "&Archive"},
    {1, "AddToArchive1", ciAddToArchive},
    {1, "MovetoArchive1", ciMoveToArchive},
    {1, "Extract1", ciExtract},
    {1, "Properties2", ciArchiveProperties},
    {1, "Install1", ciInstall},

    {0, "Tools1", ciNone, "&Tools"},
    {1, "ViewText1", ciViewText},
    {1, "EditText1", ciEditText},
    {1, nullptr, ciNone},
    {1, "DeleteAllDescriptions1", ciDeleteAllDescriptions},
    {1, "SaveSelectedList1", ciSaveSelectedList},
    {1, nullptr, ciNone},
    {1, "Lower1", ciLowercase},
    {1, "UpperFilename1", ciUppercase},
    {1, nullptr, ciNone},
    {1, "SplitFile1", ciSplitFile},
    {1, "JoinFiles1", ciJoinFiles},
    {1, nullptr, ciNone},
    {1, "DiskCopy1", ciDiskCopy},
    {1, "MapNetworkDrive1", ciMapNetworkDrive},
    {1, "DisconnectNetworkDrive1", ciDisconnectNetworkDrive},
    {1, "CreateShortcuttoDesktop1", ciShortcutToDesktop},
    {1, nullptr, ciNone},
    {1, "Options1", ciOptions},

    {0, "Help1", ciNone, "&Help"},
    {1, "Contents1", ciContents},
    {1, "Shortcut1", ciShortcutKeys},
    // No home page or mail items: the program has no web page or support address to offer.
    {1, nullptr, ciNone},
    {1, "About1", ciAbout},
};

// View style, on ToolButton12.
const TMenuLayoutItem ViewsLayout[] = {
    {0, "pmiList", ciList},
    {0, "pmiLargeIcons", ciLargeIcons},
};

// The Size and Time items are named byTime2 and byTime3: their names as components of the form,
// kept as they stand.
const TMenuLayoutItem ArrangeLayout[] = {
    {0, "byName2", ciSortByName}, {0, "byExtension2", ciSortByExtension},
    {0, "byTime2", ciSortBySize}, {0, "byTime3", ciSortByTime},
    {0, "byNone1", ciSortNone},
};

// The same commands as the View menu's Column sub-menu, under names of their own; checkOnPopup
// sets their checks each time pmColumn opens.
const TMenuLayoutItem ColumnLayout[] = {
    {0, "Auto2", ciColumnsAuto}, {0, "N1Col2", ciColumns1}, {0, "N2Col2", ciColumns2},
    {0, "N3Col2", ciColumns3},   {0, "N4Col2", ciColumns4}, {0, "N5Col2", ciColumns5},
    {0, "N6Col2", ciColumns6},
};

// The list's empty area.
const TMenuLayoutItem FolderLayout[] = {
    {0, "CreateFolder2", ciCreateNewFolder, "Create Folder"},
    {0, "SelectAll2", ciSelectAll, "Select All"},
    {0, "Refresh2", ciRefresh, "Refresh"},
    {0, "Properties3", ciFolderProperties},
};

// The file list's own context menu.
const TMenuLayoutItem ListLayout[] = {
    {0, "OpenWith1", ciOpenWith},
    {0, nullptr, ciNone},
    {0, "Copy3", ciCopy},
    {0, "Move2", ciMove, "&Move"},
    {0, "Delete2", ciDelete},
    {0, "Rename2", ciRename},
    {0, nullptr, ciNone},
    {0, "Paste2", ciPaste, "Paste(&V)"},
    {0, "CreateShortcut1", ciCreateShortcut},
    {0, nullptr, ciNone},
    {0, "Extract2", ciExtract},
    {0, "Extractto2", ciExtractTo},
    {0, "AddToArchive2", ciAddToArchive},
    {0, nullptr, ciNone},
    {0, "AttributesTime2", ciAttributes, "Attributes/Time(&Z)"},
    {0, "Description2", ciDescription, "De&scription"},
    {0, "Properties4", ciProperties},
    {0, nullptr, ciNone},
    {0, "ExplorerMenu1", ciExplorerMenu},
};

// The end of a right-button drag. Cancel closes the menu and does nothing else.
const TMenuLayoutItem DropLayout[] = {
    {0, "CopyHere1", ciDropCopy},
    {0, "MoveHere1", ciDropMove},
    {0, "CreateShortcutsHere1", ciDropShortcuts},
    {0, nullptr, ciNone},
    {0, "CancelDrop1", ciDropCancel},
};

// The menu of Items whose handle is Menu, searched through the sub-menus.
TMenuItem *MenuOfHandle(TMenuItem *Items, HMENU Menu)
{
    // Depth first, in item order: the first item with this handle is returned, whichever level it
    // stands on.
    for (int i = 0; i < Items->Count(); ++i)
    {
        TMenuItem *item = Items->Items(i);
        // An item with no children opens no sub-menu, so its handle is never the one asked for and
        // it is not searched.
        if (item->Count() == 0)
            continue;
        if (item->Handle() == Menu)
            return item;
        // Opening View then Arrange, for example: View1 does not match, the search goes into it
        // and returns Sort1.
        if (TMenuItem *found = MenuOfHandle(item, Menu))
            return found;
    }
    // A handle of a menu outside Items, such as a pop-up menu, is not found.
    return nullptr;
}

// A caption as a menu shows it: "&" would mark a hot key.
AnsiString EscapeAmpersands(const AnsiString &Text)
{
    // Each "&" is doubled so it is shown rather than taken as a hot-key mark: "D:\R&D" becomes
    // "D:\R&&D" and is shown as "D:\R&D".
    AnsiString result;
    for (char c : Text)
    {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}

} // namespace

TMenusAndToolBar::TMenusAndToolBar(TMainForm &Form) : FForm(Form)
{
    // The image lists come first: the menus and bars built next are given ilMenu and ilAdjustSize.
    BuildImages();
    // Pop-ups before the tool bar: BuildToolBar hands pmBack, pmFoward, pmFavorites and pmViews to
    // its drop-down buttons.
    BuildPopupMenus();
    BuildMainMenu();
    BuildToolBar();
    // The keys of [Option] CtrlX off until the options are read.
    FForm.Commands().ApplyShortCuts(false);
    // Both off: there is no history yet, and Back1 and tbBack exist only after the menu bar and
    // the tool bar are built.
    EnableBackForward(false, false);
    // The menu is attached only once every item and handler is in place.
    Form.SetMenu(MainMenu1);
}

// --- Building ---------------------------------------------------------------------------------

void TMenusAndToolBar::BuildImages()
{
    // The lists are made with the form as owner, as are the menus and bars below; this object
    // keeps only pointers to them.
    ilMenu = new TImageList(&FForm);
    ilMenu->Name = "ilMenu";
    LoadStrip(ilMenu, "MENUIMAGES");
    ilToolbar = new TImageList(&FForm);
    ilToolbar->Name = "ilToolbar";
    LoadStrip(ilToolbar, "TOOLBARIMAGES");
    // One empty picture: the bars reserve room for a 16 x 16 image beside each caption, and
    // ToolBar1AdvancedCustomDrawButton draws the real one there.
    ilAdjustSize = new TImageList(&FForm);
    ilAdjustSize->Name = "ilAdjustSize";
    // Filled entirely with the mask colour, so the one image draws nothing at all.
    TBitmap blank;
    blank.SetSize(16, 16);
    blank.Canvas()->Brush()->SetColor(Transparent);
    blank.Canvas()->FillRect(Rect(0, 0, 16, 16));
    ilAdjustSize->AddMasked(&blank, Transparent);
}

void TMenusAndToolBar::BuildMainMenu()
{
    TMainForm &f = FForm;
    TCommands &commands = f.Commands();
    MainMenu1 = new TMainMenu(&f);
    MainMenu1->Name = "MainMenu1";
    MainMenu1->SetImages(ilMenu);
    // Owner drawing: every item is painted by the handlers set below, so an item without one is
    // left blank.
    MainMenu1->SetOwnerDraw(true);
    TMenuItem *bar = MainMenu1->Items();
    // Depth 0 rows become the bar's titles, depth 1 their items, depth 2 the items of a sub-menu;
    // a row with no name is a separator line.
    commands.Build(bar, MenuBarLayout, true);
    // A sub-menu is found as the parent of one of its commands' items, so the fields below need no
    // names from the table.
    const auto menuOf = [&commands](TCommandId Id) { return commands.Item(Id)->Parent(); };
    File1 = menuOf(ciOpen);
    Folder1 = menuOf(ciTree);
    Edit1 = menuOf(ciClipboardCopy);
    View1 = menuOf(ciToolbar);
    System1 = menuOf(ciDesktop);
    Archive1 = menuOf(ciAddToArchive);
    Tools1 = menuOf(ciViewText);
    Help1 = menuOf(ciContents);
    SetWorkFolder1 = menuOf(ciSetWorkFolder1);
    GotoWorkFolder1 = menuOf(ciGoWorkFolder1);
    Sort1 = menuOf(ciSortByName);
    Column1 = menuOf(ciColumnsAuto);
    Filter1 = menuOf(ciFilterAll);
    Back1 = commands.Item(ciBack);
    Foward1 = commands.Item(ciForward);
    // The last menu paints the rest of the bar.
    Help1->Tag = 1;

    // The titles on the bar get MainMenuDrawItem; everything under them gets DrawMenuItem and
    // MeasureMenuItem through OwnerDrawItems.
    for (int i = 0; i < bar->Count(); ++i)
    {
        bar->Items(i)->OnDrawItem = [this](TObject *Sender, TCanvas *Canvas, TRect R,
                                           bool Selected) {
            MainMenuDrawItem(Sender, Canvas, R, Selected);
        };
        OwnerDrawItems(bar->Items(i));
    }
    // This must come after OwnerDrawItems, which sets MeasureMenuItem on these items too; run
    // before it, this measure would be overwritten.
    for (TCommandId id : {ciGoWorkFolder1, ciGoWorkFolder2, ciGoWorkFolder3})
        commands.Item(id)->OnMeasureItem = [this](TObject *Sender, TCanvas *Canvas, int &Width,
                                                  int &Height) {
            WorkFolder32MeasureItem(Sender, Canvas, Width, Height);
        };
}

// Sets the handlers on every descendant of Item, separators included, but not on Item itself: the
// caller's root keeps its own drawing, or none.
void TMenusAndToolBar::OwnerDrawItems(TMenuItem *Item)
{
    for (int i = 0; i < Item->Count(); ++i)
    {
        TMenuItem *child = Item->Items(i);
        child->OnDrawItem = [this](TObject *Sender, TCanvas *Canvas, TRect R, bool Selected) {
            DrawMenuItem(Sender, Canvas, R, Selected);
        };
        child->OnMeasureItem = [this](TObject *Sender, TCanvas *Canvas, int &Width, int &Height) {
            MeasureMenuItem(Sender, Canvas, Width, Height);
        };
        OwnerDrawItems(child);
    }
}

void TMenusAndToolBar::BuildPopupMenus()
{
    TMainForm &f = FForm;
    TCommands &commands = f.Commands();
    const auto popup = [&f](const char *Name) {
        auto *menu = new TPopupMenu(&f);
        menu->Name = Name;
        return menu;
    };
    // The checks of a pop-up's items follow the list when it opens.
    const auto checkOnPopup = [this](TPopupMenu *Menu) {
        // The rules are applied to the pop-up's items with the state of the moment, so a check
        // never lags behind the list.
        Menu->OnPopup = [this, Menu](TObject *) {
            FForm.Commands().ApplyRules(Menu->Items(), FForm.MenuState());
        };
    };

    // pmViews has its own handler, pmViewsPopup, which does what checkOnPopup would.
    pmViews = popup("pmViews");
    commands.Build(pmViews->Items(), ViewsLayout, false);
    pmViews->OnPopup = [this](TObject *Sender) { pmViewsPopup(Sender); };

    // Both stay empty until RebuildHistoryMenus fills them.
    pmBack = popup("pmBack");
    pmFoward = popup("pmFoward");

    // Built empty here: the favourites role fills it, and it only gets the images and owner
    // drawing its items will need.
    pmFavorites = popup("pmFavorites");
    pmFavorites->SetImages(ilMenu);
    pmFavorites->SetOwnerDraw(true);

    // pmArrange, pmColumn and pmDrop are not owner-drawn and use the system's drawing.
    pmArrange = popup("pmArrange");
    commands.Build(pmArrange->Items(), ArrangeLayout, false);
    checkOnPopup(pmArrange);

    pmColumn = popup("pmColumn");
    commands.Build(pmColumn->Items(), ColumnLayout, false);
    checkOnPopup(pmColumn);

    pmFolder = popup("pmFolder");
    pmFolder->SetImages(ilMenu);
    pmFolder->SetOwnerDraw(true);
    commands.Build(pmFolder->Items(), FolderLayout, false);
    OwnerDrawItems(pmFolder->Items());

    PopupMenu = popup("PopupMenu");
    PopupMenu->SetImages(ilMenu);
    PopupMenu->SetOwnerDraw(true);
    // The vector stands for the layout's rows and may hold null entries, which itemOf skips.
    const std::vector<TMenuItem *> listItems =
        commands.Build(PopupMenu->Items(), ListLayout, false);
    OwnerDrawItems(PopupMenu->Items());
    // The items the list prepares each time it shows the menu.
    const auto itemOf = [&](TCommandId Id) {
        for (TMenuItem *item : listItems)
            if (item && commands.CommandOf(item) == Id)
                return item;
        // A row removed from ListLayout makes the constructor throw rather than leave one of the
        // fields below null.
        throw std::logic_error("the list's context menu lacks a command");
    };
    // The four items the list shows, hides or enables each time it opens this menu.
    OpenWith1 = itemOf(ciOpenWith);
    Paste2 = itemOf(ciPaste);
    Extract2 = itemOf(ciExtract);
    Extractto2 = itemOf(ciExtractTo);

    pmDrop = popup("pmDrop");
    commands.Build(pmDrop->Items(), DropLayout, false);
}

void TMenusAndToolBar::BuildToolBar()
{
    TMainForm &f = FForm;
    const auto setupBar = [&](TToolBar *Bar, const char *Name) {
        Bar->Name = Name;
        Bar->SetFlat(true);
        Bar->SetShowCaptions(true);
        Bar->SetList(true);
        Bar->SetWrapable(false);
        // Buttons 32 pixels high in bars 34 pixels high.
        Bar->SetButtonHeight(32);
        // ilAdjustSize only reserves a 16 x 16 place beside each caption; the picture is drawn
        // from ilToolbar in ToolBar1AdvancedCustomDrawButton.
        Bar->SetImages(ilAdjustSize);
        Bar->SetShowHint(true);
        Bar->OnAdvancedCustomDraw = [this](TToolBar *Sender, const TRect &R, TCustomDrawStage Stage,
                                           bool &DefaultDraw) {
            ToolBar1AdvancedCustomDraw(Sender, R, Stage, DefaultDraw);
        };
        Bar->OnAdvancedCustomDrawButton = [this](TToolBar *Sender, TToolButton *Button,
                                                 TCustomDrawState State, TCustomDrawStage Stage,
                                                 TTBCustomDrawFlags &Flags, bool &DefaultDraw) {
            ToolBar1AdvancedCustomDrawButton(Sender, Button, State, Stage, Flags, DefaultDraw);
        };
    };
    ToolBar1 = new TToolBar(&f);
    setupBar(ToolBar1, "ToolBar1");
    // Above the address panel, made before it: top-aligned controls stand in the order of
    // their tops.
    ToolBar1->SetBounds(0, -1, 100, 34);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetParent(&f);

    // A bar nested as the first child of ToolBar1, holding Back and Forward; ToolBar1Resize keeps
    // it exactly as wide as its two buttons.
    ToolBar2 = new TToolBar(&f);
    setupBar(ToolBar2, "ToolBar2");
    ToolBar2->SetBounds(0, 0, 100, 34);
    ToolBar2->SetParent(ToolBar1);

    TCommands &commands = f.Commands();
    // A button runs its command (nothing when ciNone).
    const auto button = [&](TToolBar *Bar, const char *Name, const char *Caption, const char *Hint,
                            int Image, TCommandId Command = ciNone) {
        auto *b = new TToolButton(&f);
        b->Name = Name;
        b->SetParent(Bar);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetImageIndex(Image);
        if (Command != ciNone)
            commands.Bind(b, Command);
        return b;
    };
    // Separators always go on ToolBar1, 8 pixels wide.
    const auto separator = [&](const char *Name) {
        auto *b = new TToolButton(&f);
        b->Name = Name;
        b->SetParent(ToolBar1);
        b->SetStyle(tbsSeparator);
        b->SetWidth(8);
        return b;
    };

    // Back is the only button with a caption, and ToolButtonImageOrigin places its picture
    // accordingly.
    tbBack = button(ToolBar2, "tbBack", "Back", "Back", tiBack, ciBack);
    tbBack->SetStyle(tbsDropDown);
    tbBack->SetDropdownMenu(pmBack);
    tbFoward = button(ToolBar2, "tbFoward", "", "Forward", tiForward, ciForward);
    tbFoward->SetStyle(tbsDropDown);
    tbFoward->SetDropdownMenu(pmFoward);

    ToolButton4 = button(ToolBar1, "ToolButton4", "", "Up One Level", tiUp, ciUp);
    ToolButton5 = button(ToolBar1, "ToolButton5", "", "Root", tiRoot, ciRoot);
    separator("ToolButton6");
    // The button opens its menu as its arrow does.
    tbFavorites =
        button(ToolBar1, "tbFavorites", "Favorites", "Favorites", tiFavorites, ciFavorites);
    tbFavorites->SetStyle(tbsDropDown);
    tbFavorites->SetDropdownMenu(pmFavorites);
    separator("ToolButton7");
    ToolButton8 = button(ToolBar1, "ToolButton8", "", "My Documents", tiDocuments, ciMyDocuments);
    ToolButton11 = button(ToolBar1, "ToolButton11", "", "Desktop", tiDesktop, ciDesktop);
    separator("ToolButton9");
    ToolButton12 = button(ToolBar1, "ToolButton12", "", "Views", tiViews);
    ToolButton12->SetStyle(tbsDropDown);
    ToolButton12->SetDropdownMenu(pmViews);
    // The button itself opens its menu as its arrow does: it has no other command.
    ToolButton12->OnClick = [this](TObject *) { ToolButton12->CheckMenuDropdown(); };

    // After ToolButton12, the last button; ToolBar1Resize gives it the width left between that
    // button and the bar's end.
    pFind = new TXPanel(&f);
    pFind->Name = "pFind";
    pFind->SetBounds(0, 0, 100, 34);
    pFind->SetParent(ToolBar1);
    pFind->OnPaint = [this](TCanvas *Canvas) { pFindPaint(Canvas); };

    ToolBar1->OnResize = [this](TObject *Sender) { ToolBar1Resize(Sender); };
}

void TMenusAndToolBar::Disconnect()
{
    // The menu is detached first, so no more menu messages reach the items whose handlers are
    // cleared below.
    FForm.SetMenu(nullptr);
    for (TToolBar *bar : {ToolBar1, ToolBar2})
    {
        bar->OnAdvancedCustomDraw = nullptr;
        bar->OnAdvancedCustomDrawButton = nullptr;
    }
    ToolBar1->OnResize = nullptr;
    pFind->OnPaint = nullptr;
    // The handlers set in this file capture this object, so they are cleared while the form's
    // components still live and this object is about to go; only the form's own components are
    // reached by this loop.
    for (int i = 0; i < FForm.ComponentCount(); ++i)
        if (auto *item = dynamic_cast<TMenuItem *>(FForm.Components(i)))
        {
            item->OnClick = nullptr;
            item->OnDrawItem = nullptr;
            item->OnMeasureItem = nullptr;
        }
        else if (auto *b = dynamic_cast<TToolButton *>(FForm.Components(i)))
            b->OnClick = nullptr;
        else if (auto *menu = dynamic_cast<TPopupMenu *>(FForm.Components(i)))
            menu->OnPopup = nullptr;
}

// --- Captions ---------------------------------------------------------------------------------

void TMenusAndToolBar::SetMenuCaptions()
{
    FForm.Commands().ApplyCaptions();
}

// --- History ----------------------------------------------------------------------------------

void TMenusAndToolBar::RebuildHistoryMenus(const std::vector<AnsiString> &Back,
                                           const std::vector<AnsiString> &Forward)
{
    // Each call replaces both lists: the items are cleared and one item per folder is added in the
    // order given, the first at the top.
    TNavigation &nav = FForm.Navigation();
    for (auto [menu, entries] : {std::pair{pmBack, &Back}, {pmFoward, &Forward}})
    {
        menu->Items()->Clear();
        // The caption is escaped, but the click hands the folder text as it was given; the lambda
        // keeps its own copy of the folder and a reference to the navigation role.
        for (const AnsiString &folder : *entries)
            menu->Items()->Add(
                NewItem(&FForm, EscapeAmpersands(folder), scNone,
                        [&nav, folder](TObject *) { nav.HistoryItemClick(folder); }));
    }
}

void TMenusAndToolBar::EnableBackForward(bool CanBack, bool CanForward)
{
    // The menu item and the tool button of each direction are always set together, so they never
    // disagree.
    Back1->SetEnabled(CanBack);
    tbBack->SetEnabled(CanBack);
    Foward1->SetEnabled(CanForward);
    tbFoward->SetEnabled(CanForward);
}

// --- Menu state -------------------------------------------------------------------------------

void TMenusAndToolBar::InitMenuPopup(HMENU Menu)
{
    // Only sub-menus under the menu bar are found; for any other handle nothing is done. The rules
    // are applied to the opened sub-menu alone, each time it opens.
    if (TMenuItem *opened = MenuOfHandle(MainMenu1->Items(), Menu))
        FForm.Commands().ApplyRules(opened, FForm.MenuState());
}

void TMenusAndToolBar::pmViewsPopup(TObject *)
{
    FForm.Commands().ApplyRules(pmViews->Items(), FForm.MenuState());
}

// --- Owner drawing ----------------------------------------------------------------------------

void TMenusAndToolBar::DrawMenuItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    TCanvas &c = *ACanvas;
    // The whole item is first painted white, with the 4-pixel strip at its left.
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(ARect);
    c.Brush()->SetColor(MenuStripColor);
    c.FillRect(Rect(ARect.left, ARect.top, ARect.left + 4, ARect.bottom));
    if (item->IsLine())
    {
        c.Pen()->SetColor(MenuLineColor);
        c.MoveTo(ARect.left + 8, ARect.top + 4);
        c.LineTo(ARect.right - 4, ARect.top + 4);
        return;
    }
    if (Selected)
    {
        // The selected fill starts after the left strip; a second 4-pixel strip is drawn at the
        // right, and FrameRect outlines the fill in that same brush colour.
        TRect selected = ARect;
        selected.left += 4;
        c.Brush()->SetColor(MenuSelectedColor);
        c.FillRect(selected);
        c.Brush()->SetColor(MenuStripColor);
        c.FillRect(Rect(ARect.right - 5, ARect.top, ARect.right - 1, ARect.bottom));
        c.FrameRect(selected);
    }

    // The picture is centred on the item's height: for an item 22 pixels high, imageTop is its top
    // plus 3.
    const int imageTop = ARect.top + (ARect.bottom - ARect.top - 16) / 2;
    TMenu *menu = item->GetParentMenu();
    // A checked item shows ilMenu's check or radio picture, one pixel lower, in place of its own
    // image; an image drawn from the menu's list is greyed when the item is disabled.
    if (item->Checked())
        ilMenu->Draw(ACanvas, ARect.left + 8, imageTop + 1, item->RadioItem() ? miRadio : miCheck);
    else if (item->ImageIndex() >= 0 && menu && menu->Images())
        menu->Images()->Draw(ACanvas, ARect.left + 8, imageTop, item->ImageIndex(),
                             item->Enabled());
    else if (item->HasBitmap())
        c.Draw(ARect.left + 8, imageTop, item->Bitmap());

    const TMenuTexts texts = MenuItemTexts(item->Caption(), item->ShortCut());
    c.Brush()->SetStyle(bsClear);
    // A disabled item is grey whether it is selected or not.
    c.Font()->SetColor(!item->Enabled() ? clGrayText : Selected ? clWhite : clBlack);
    TRect text = ARect;
    // The caption starts 28 pixels in, past the strip and the picture.
    text.left += 28;
    DrawMenuCaption(ACanvas, texts.Caption, text, DT_LEFT);
    // The right-hand text from MenuItemTexts is right-aligned 8 pixels from the edge, and
    // DT_NOPREFIX shows any "&" in it as it stands.
    if (!texts.Right.empty())
    {
        c.Font()->SetColor(Selected ? clWhite : clGrayText);
        TRect right = ARect;
        right.right -= 8;
        c.DrawText(texts.Right, right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    c.Brush()->SetStyle(bsSolid);
}

void TMenusAndToolBar::MainMenuDrawItem(TObject *Sender, TCanvas *ACanvas, TRect ARect,
                                        bool Selected)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    TCanvas &c = *ACanvas;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Selected ? MenuBarSelectedColor : clBtnFace);
    c.FillRect(ARect);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(Selected ? clWhite : clBlack);
    DrawMenuCaption(ACanvas, item->Caption(), ARect, DT_CENTER);
    c.Brush()->SetStyle(bsSolid);
    // Only Help1 has a non-zero Tag, set in BuildMainMenu.
    if (item->Tag != 0)
    {
        // The bar right of the last menu: the system would leave it in the menu colour.
        RECT window{};
        ::GetWindowRect(FForm.Handle(), &window);
        c.Brush()->SetColor(clBtnFace);
        // The fill runs from the title's right edge to the window's full width: with a window 800
        // pixels wide and Help ending at 300, pixels 300 to 800 of the bar are painted.
        c.FillRect(Rect(ARect.right, ARect.top, window.right - window.left, ARect.bottom));
    }
}

void TMenusAndToolBar::MeasureMenuItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    // A separator keeps the measure it was given.
    if (item->IsLine())
        return;
    // The caption starts 4 pixels further in than the class library's measure reckons.
    Width += 4;
    // The measure reserves room for the shortcut's text beside the caption; an item whose
    // caption carries its own key text after a tab shows that text instead, and
    // WorkFolder32MeasureItem gives the room back.
    if (item->ShortCut() != scNone && item->Caption().find('\t') != AnsiString::npos)
        Width += ACanvas->TextWidth("    " + ShortCutToText(item->ShortCut()));
}

void TMenusAndToolBar::WorkFolder32MeasureItem(TObject *Sender, TCanvas *ACanvas, int &Width,
                                               int &Height)
{
    // The usual measure first, then the room for "    Win+1" is taken back from these three items.
    MeasureMenuItem(Sender, ACanvas, Width, Height);
    Width -= ACanvas->TextWidth("    Win+1");
}

// --- Tool bar ---------------------------------------------------------------------------------

void TMenusAndToolBar::ToolBar1AdvancedCustomDraw(TToolBar *Sender, const TRect &ARect,
                                                  TCustomDrawStage Stage, bool &)
{
    // Only before the buttons are drawn, so the bands lie under them.
    if (Stage != cdPrePaint)
        return;
    TCanvas *c = Sender->Canvas();
    // The wider of the rectangle and the bar, so the bands reach the bar's right end even when the
    // rectangle stops short.
    const int width = std::max<int>(ARect.right, Sender->Width());
    // Each band is 2 pixels high, filled across the full width at the top GradientBands gives it.
    for (const TGradientBand &band : GradientBands(ColorToRGB(Sender->Color()), Sender->Height()))
    {
        c->Brush()->SetColor(band.Color);
        c->FillRect(Rect(0, band.Top, width, band.Top + 2));
    }
}

void TMenusAndToolBar::ToolBar1AdvancedCustomDrawButton(TToolBar *Sender, TToolButton *Button,
                                                        TCustomDrawState State,
                                                        TCustomDrawStage Stage,
                                                        TTBCustomDrawFlags &, bool &)
{
    // After the system's drawing: a hot or pressed button's face would cover the picture.
    if (Stage != cdPostPaint || Button->ImageIndex() < 0)
        return;
    // The picture's origin depends on whether the button has a caption, a drop-down arrow, and
    // whether it is pressed or down.
    const TPoint at = ToolButtonImageOrigin(Sender->ButtonRect(Button), !Button->Caption().empty(),
                                            Button->Style() == tbsDropDown,
                                            State.Contains(cdsSelected) || Button->Down());
    TCanvas *c = Sender->Canvas();
    if (Button->Enabled())
    {
        ilToolbar->Draw(c, at.x, at.y, Button->ImageIndex());
        return;
    }
    // A disabled picture is drawn into a bitmap filled with the mask colour, which is then set as
    // its transparent colour, so only the picture's own pixels are greyed and drawn onto the bar.
    TBitmap grey;
    grey.SetSize(ilToolbar->Width(), ilToolbar->Height());
    grey.Canvas()->Brush()->SetColor(Transparent);
    grey.Canvas()->FillRect(Rect(0, 0, grey.Width(), grey.Height()));
    ilToolbar->Draw(grey.Canvas(), 0, 0, Button->ImageIndex());
    grey.SetTransparentColor(Transparent);
    grey.SetTransparent(true);
    GrayBitmap(&grey);
    c->Draw(at.x, at.y, &grey);
}

void TMenusAndToolBar::ToolBar1Resize(TObject *)
{
    // Before the bar has a window, button rectangles cannot be asked for.
    if (!ToolBar1->HandleAllocated())
        return;
    // The nested bar is as wide as its two buttons.
    const int backForward = ToolBar2->HandleAllocated() ? ToolBar2->ButtonRect(tbFoward).right : 0;
    // The width is set only when it changes, and the buttons are then laid out again, so a resize
    // causes no more layout than needed.
    if (backForward > 0 && ToolBar2->Width() != backForward)
    {
        ToolBar2->SetWidth(backForward);
        ToolBar1->UpdateButtons();
    }
    // FindPanelWidth works from the bar's width and ToolButton12's right edge; a width of zero or
    // less leaves the panel as it is.
    const int width = FindPanelWidth(ToolBar1->Width(), ToolBar1->ButtonRect(ToolButton12).right);
    if (width > 0 && width != pFind->Width())
    {
        pFind->SetWidth(width);
        ToolBar1->UpdateButtons();
    }
}

void TMenusAndToolBar::pFindPaint(TCanvas *ACanvas)
{
    const TRect client = pFind->ClientRect();
    // The same 2-pixel bands as the tool bar, so the panel blends into the bar behind it.
    for (const TGradientBand &band : GradientBands(ColorToRGB(pFind->Color()), client.bottom))
    {
        ACanvas->Brush()->SetColor(band.Color);
        ACanvas->FillRect(Rect(0, band.Top, client.right, band.Top + 2));
    }
    const AnsiString text = pFind->Caption();
    if (text.empty())
        return;
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->Font()->SetColor(clWindowText);
    TRect r = client;
    // The find text is right-aligned in the panel, and DT_NOPREFIX shows any "&" in it as it
    // stands.
    ACanvas->DrawText(text, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ACanvas->Brush()->SetStyle(bsSolid);
}

void TMenusAndToolBar::ShowFindText(const AnsiString &Text)
{
    pFind->SetCaption(Text);
    // The text is drawn only by pFindPaint, so the panel is invalidated for the new caption to
    // appear.
    pFind->Invalidate();
}
