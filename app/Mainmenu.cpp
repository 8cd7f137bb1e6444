/*
 * Builds the main window's menu bar, popup menus and two nested tool bars in code, and paints them
 * itself instead of leaving that to the system. The constructor runs the builders in an order the
 * references need: image lists first, then the popup menus that tool buttons drop down, then the
 * menu bar, then the bars. Click handlers are lambdas that forward to the form's navigation, view
 * and folder-settings command objects, and to this object, through captured references. Check
 * marks and enabled states are not stored here: each time a menu opens, its state is read again
 * from the form's MenuState. Disconnect takes the menu off the form and clears the handlers set
 * here on every menu item, tool button and popup menu the form owns.
 */
#include "app/Mainmenu.h"

#include "app/Chromerules.h"
#include "app/Foldersettings.h"
#include "app/Main.h"
#include "app/Navigation.h"
#include "app/Viewcommands.h"
#include "controls/Xpanel.h"
#include "framework/ImgList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Errors.h"

#include <algorithm>

namespace
{

// Radio groups of the View menu and its sub-menus.
constexpr int ViewStyleGroup = 1;
// Group numbers are shared between parents: SortGroup goes to Sort1's five items and to
// pmArrange's five, and ViewStyleGroup to List1/LargeIcon1 and to pmiList/pmiLargeIcons.
constexpr int SortGroup = 2;
constexpr int ColumnGroup = 3;
constexpr int FilterGroup = 4;

// Pictures of ilMenu (the order of makeimages.py).
enum TMenuImage
{
    // Each value is an index into ilMenu, so the order must match the pictures in the MENUIMAGES
    // strip; inserting a name here shifts every later picture.
    miOpen,
    miCopy,
    miMove,
    miDelete,
    miRename,
    miProperties,
    miExit,
    miBack,
    miForward,
    miUp,
    miRoot,
    miRefresh,
    miFavorites,
    miNewFolder,
    miClipboardCopy,
    miCut,
    miPaste,
    miSelectAll,
    miFind,
    miList,
    miLargeIcon,
    miDesktop,
    miDocuments,
    miRecycleBin,
    miHelp,
    miCheck, // fixed: 25
    miRadio  // fixed: 26
};
// DrawMenuItem draws miCheck or miRadio for every checked item, so these two indexes are pinned to
// their places in the strip.
static_assert(miCheck == 25 && miRadio == 26);

// Pictures of ilToolbar.
enum TToolImage
{
    // Indexes into ilToolbar, the TOOLBARIMAGES strip; tool buttons keep them as ImageIndex and
    // ToolBar1AdvancedCustomDrawButton draws them from ilToolbar.
    tiBack,
    tiForward,
    tiUp,
    tiRoot,
    tiFavorites,
    tiDocuments,
    tiDesktop,
    tiViews
};

// Transparent is the mask colour: pixels of exactly this value become see-through in the loaded
// strips, in ilAdjustSize's blank picture and in a disabled button's greyed copy.
constexpr TColor MenuStripColor = 0xE37E2F;
constexpr TColor MenuSelectedColor = 0xF4BC97;
constexpr TColor MenuLineColor = 0xDCDCDC;
constexpr TColor MenuBarSelectedColor = 0xCC6614;
constexpr TColor Transparent = 0xFF00FF;

// With the default empty shift state, Key(VK_F9) is F9 on its own, while Key('C', Alt) is Alt+C.
TShortCut Key(WORD VirtualKey, TShiftState Shift = {})
{
    return ShortCut(VirtualKey, Shift);
}
// The shift combinations the shortcut table below uses.
const TShiftState Ctrl{ssCtrl};
const TShiftState Alt{ssAlt};
const TShiftState CtrlAlt{ssCtrl, ssAlt};
const TShiftState CtrlShift{ssCtrl, ssShift};

// A picture strip from the resources, cut into the list's 16 x 16 images.
void LoadStrip(TImageList *List, const char *Resource)
{
    // When the resource cannot be loaded, the list is left as it was and nothing is reported.
    TBitmap strip;
    if (strip.LoadFromResourceName(::GetModuleHandleA(nullptr), Resource))
        List->AddMasked(&strip, Transparent);
}

// A caption as a menu shows it: "&" would mark a hot key.
AnsiString EscapeAmpersands(const AnsiString &Text)
{
    AnsiString result;
    for (char c : Text)
    {
        result += c;
        // Each "&" is doubled, so "A&B" becomes "A&&B" and the menu shows the ampersand rather
        // than underlining "B".
        if (c == '&')
            result += '&';
    }
    return result;
}

} // namespace

TMenusAndToolBar::TMenusAndToolBar(TMainForm &Form) : FForm(Form)
{
    // Images first: the menus and bars take ilMenu, ilToolbar and ilAdjustSize. Popups come before
    // the tool bar, because tbBack, tbFoward, tbFavorites and ToolButton12 drop down pmBack,
    // pmFoward, pmFavorites and pmViews.
    BuildImages();
    BuildPopupMenus();
    BuildMainMenu();
    BuildToolBar();
    // These calls need Extract1, Cut1, Back1, Foward1, tbBack and tbFoward, so they must follow
    // both BuildMainMenu and BuildToolBar.
    ApplyCtrlX(false);
    EnableBackForward(false, false);
    Form.SetMenu(MainMenu1);
}

// --- Building ---------------------------------------------------------------------------------

void TMenusAndToolBar::BuildImages()
{
    // Owned by the form, so each list is freed together with it.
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
    // ilAdjustSize's one picture is a 16 x 16 square filled with the mask colour, so the bars
    // reserve the space while showing nothing in it.
    TBitmap blank;
    blank.SetSize(16, 16);
    blank.Canvas()->Brush()->SetColor(Transparent);
    blank.Canvas()->FillRect(Rect(0, 0, 16, 16));
    ilAdjustSize->AddMasked(&blank, Transparent);
}

TMenuItem *TMenusAndToolBar::AddItem(TMenuItem *Parent, const char *Name, const char *Caption,
                                     TShortCut ShortCut, TNotifyEvent OnClick, int Tag, int Image)
{
    // The Name is set so that items can later be found by name; Tag lets several items share one
    // handler.
    TMenuItem *item = NewItem(&FForm, Caption, ShortCut, std::move(OnClick), Tag);
    item->Name = Name;
    item->SetImageIndex(Image);
    Parent->Add(item);
    return item;
}

void TMenusAndToolBar::AddLine(TMenuItem *Parent)
{
    Parent->Add(NewLine(&FForm));
}

void TMenusAndToolBar::BuildMainMenu()
{
    TMainForm &f = FForm;
    MainMenu1 = new TMainMenu(&f);
    MainMenu1->Name = "MainMenu1";
    MainMenu1->SetImages(ilMenu);
    MainMenu1->SetOwnerDraw(true);
    // Every top-level menu is added to this item list; the loop at the end of this method walks it
    // to set up owner drawing.
    TMenuItem *bar = MainMenu1->Items();
    const auto top = [&](const char *Name, const char *Caption) {
        return AddItem(bar, Name, Caption);
    };
    File1 = top("File1", "&File");
    Folder1 = top("Folder1", "F&older");
    Edit1 = top("Edit1", "&Edit");
    View1 = top("View1", "Vie&w");
    System1 = top("System1", "&System");
    Archive1 = top("Archive1", "&Archive");
    Tools1 = top("Tools1", "&Tools");
    Help1 = top("Help1", "&Help");
    // The last menu paints the rest of the bar.
    Help1->Tag = 1;

    TNavigation &nav = f.Navigation();
    TViewCommands &view = f.View();
    TFolderSettingsCommands &folders = f.FolderSettings();
    // Turns a member of TNavigation into a TNotifyEvent that holds a reference to the form's
    // navigation object, so that object has to stay alive as long as the item can be clicked.
    const auto navigate = [&nav](void (TNavigation::*Handler)(TObject *)) -> TNotifyEvent {
        return [&nav, Handler](TObject *Sender) { (nav.*Handler)(Sender); };
    };
    const auto viewing = [&view](void (TViewCommands::*Handler)(TObject *)) -> TNotifyEvent {
        return [&view, Handler](TObject *Sender) { (view.*Handler)(Sender); };
    };

    // File
    Open1 = AddItem(File1, "Open1", "&Open", scNone, navigate(&TNavigation::Open1Click), 0, miOpen);
    // Items given no handler in this method simply have none set here.
    AddItem(File1, "OpenWithParam1", "Open with &Parameters", Key(VK_RETURN, Ctrl));
    AddLine(File1);
    AddItem(File1, "Copy1", "&Copy", Key('C', Alt), nullptr, 0, miCopy);
    AddItem(File1, "Move1", "Mo&ve", Key('M', Alt), nullptr, 0, miMove);
    AddItem(File1, "Delete1", "&Delete", Key('D', Alt), nullptr, 0, miDelete);
    AddItem(File1, "Rename1", "&Rename", Key('R', Alt), nullptr, 0, miRename);
    AddItem(File1, "AttributesTime1", "&Attributes/Time...", Key('Z', Ctrl));
    AddItem(File1, "Description1", "D&escription", Key(VK_RETURN, Alt));
    AddItem(File1, "Properties1", "Proper&ties", Key(VK_F9), nullptr, 0, miProperties);
    AddLine(File1);
    AddItem(File1, "CreateNew1", "Create Ne&w", Key('N', Ctrl));
    AddLine(File1);
    // Exit asks the form to close, so the form's usual close handling runs rather than the program
    // simply ending.
    Exit1 = AddItem(
        File1, "Exit1", "E&xit", Key('X', Alt), [&f](TObject *) { f.Close(); }, 0, miExit);

    // Folder
    AddItem(Folder1, "Tree1", "&Tree...", Key(VK_F10), navigate(&TNavigation::Tree1Click));
    AddItem(Folder1, "Favorites1", "&Favorites", Key(VK_F11), nullptr, 0, miFavorites);
    AddItem(Folder1, "CreateNewFolder1", "&Create New Folder", Key('K', Alt), nullptr, 0,
            miNewFolder);
    AddLine(Folder1);
    Back1 = AddItem(Folder1, "Back1", "&Back", Key(VK_LEFT, Alt),
                    navigate(&TNavigation::Back1Click), 0, miBack);
    Foward1 = AddItem(Folder1, "Foward1", "&Foward", Key(VK_RIGHT, Alt),
                      navigate(&TNavigation::Foward1Click), 0, miForward);
    Up1 =
        AddItem(Folder1, "Up1", "&Up One Level", scNone, navigate(&TNavigation::Up1Click), 0, miUp);
    Top1 = AddItem(Folder1, "Top1", "Roo&t", scNone, navigate(&TNavigation::Top1Click), 0, miRoot);
    AddItem(Folder1, "LastDestination1", "Last &Destination", Key(VK_BACK, Ctrl));
    AddItem(Folder1, "Network1", "&Network...", scNone, navigate(&TNavigation::Network1Click));
    AddLine(Folder1);
    SetWorkFolder1 = AddItem(Folder1, "SetWorkFolder1", "&Set WorkFolder");
    // Pointers to the three fields, so the loop can fill the named members.
    TMenuItem **setItems[] = {&WorkFolder11, &WorkFolder21, &WorkFolder31};
    for (int i = 0; i < 3; ++i)
        *setItems[i] = AddItem(SetWorkFolder1, Format("WorkFolder%d1", i + 1).c_str(),
                               Format("Work Folder &%d", i + 1).c_str(), Key('1' + i, Ctrl),
                               navigate(&TNavigation::SetWorkFolder), i);
    GotoWorkFolder1 = AddItem(Folder1, "GotoWorkFolder1", "Go to &WorkFolder");
    TMenuItem **goItems[] = {&WorkFolder12, &WorkFolder22, &WorkFolder32};
    for (int i = 0; i < 3; ++i)
        *goItems[i] = AddItem(GotoWorkFolder1, Format("WorkFolder%d2", i + 1).c_str(),
                              Format("Work Folder &%d\tWin+%d", i + 1, i + 1).c_str(),
                              Key(VK_F1 + i, Alt), navigate(&TNavigation::GoWorkFolder), i);
    AddLine(Folder1);
    Refresh1 = AddItem(Folder1, "Refresh1", "&Refresh", Key('R', Ctrl),
                       navigate(&TNavigation::Refresh1Click), 0, miRefresh);

    // Edit
    AddItem(Edit1, "Copy2", "&Copy", Key('C', Ctrl), nullptr, 0, miClipboardCopy);
    Cut1 = AddItem(Edit1, "Cut1", "Cu&t", scNone, nullptr, 0, miCut);
    AddItem(Edit1, "Paste1", "&Paste", Key('V', Ctrl), nullptr, 0, miPaste);
    AddItem(Edit1, "PasteShortcut1", "Paste &Shortcut", Key('V', CtrlAlt));
    AddItem(Edit1, "CopyPathName1", "Copy Pat&h Name", Key('C', CtrlAlt));
    AddLine(Edit1);
    AddItem(Edit1, "SelectAll1", "Select &All", Key('U', Alt), nullptr, 0, miSelectAll);
    InvertSelection1 = AddItem(Edit1, "InvertSelection1", "&Invert Selection", Key('I', CtrlShift));
    AddItem(Edit1, "Restorelastselection1", "&Restore Selection", Key('R', CtrlShift));
    SelectGroup1 = AddItem(Edit1, "SelectGroup1", "Select &Group");
    UnselectGroup1 = AddItem(Edit1, "UnselectGroup1", "&Unselect Group");
    AddItem(Edit1, "SelectSameExtension1", "Select Same &Ext", Key(VK_DIVIDE));
    AddLine(Edit1);
    Find1 = AddItem(Edit1, "Find1", "&Find", Key('F', Ctrl), viewing(&TViewCommands::Find1Click), 0,
                    miFind);
    FindNext1 = AddItem(Edit1, "FindNext1", "Find Ne&xt", Key('L', Ctrl),
                        viewing(&TViewCommands::FindNext1Click));

    // View
    Toolbars1 =
        AddItem(View1, "Toolbars1", "&Toolbar", scNone, viewing(&TViewCommands::Toolbars1Click));
    StatusBar1 = AddItem(View1, "StatusBar1", "Status &Bar", scNone,
                         viewing(&TViewCommands::StatusBar1Click));
    AddLine(View1);
    List1 =
        AddItem(View1, "List1", "L&ist", scNone, viewing(&TViewCommands::List1Click), 0, miList);
    // LargeIcon1 calls the same handler as List1; the two differ only by Tag, 0 for List and 1 for
    // Large Icons.
    LargeIcon1 = AddItem(View1, "LargeIcon1", "Lar&ge Icons", scNone,
                         viewing(&TViewCommands::List1Click), 1, miLargeIcon);
    for (TMenuItem *item : {List1, LargeIcon1})
    {
        item->SetRadioItem(true);
        item->SetGroupIndex(ViewStyleGroup);
    }
    AddLine(View1);
    Sort1 = AddItem(View1, "Sort1", "A&rrange");
    const struct
    {
        const char *Name, *Caption;
        char Letter;
    } sorts[] = {{"byName1", "by Name", 'N'},
                 {"byExtension1", "by Extension", 'E'},
                 {"bySize1", "by Size", 'S'},
                 {"byTime1", "by Time", 'T'},
                 {"None1", "None", 'O'}};
    // Each Tag equals the item's position, 0 to 4, and ApplySortMenu checks Sort1's first five
    // items by position, so this order and the line and Descend1 coming after them must be kept.
    // Example: Ctrl+Alt+S is bySize1 with Tag 2.
    for (int i = 0; i < 5; ++i)
    {
        TMenuItem *item =
            AddItem(Sort1, sorts[i].Name, sorts[i].Caption, Key(sorts[i].Letter, CtrlAlt),
                    viewing(&TViewCommands::byName1Click), i);
        item->SetRadioItem(true);
        item->SetGroupIndex(SortGroup);
        // The last sort, None, is also kept in its own field.
        if (i == 4)
            None1 = item;
    }
    AddLine(Sort1);
    Descend1 = AddItem(Sort1, "Descend1", "Descend", Key(VK_OEM_MINUS, Alt),
                       viewing(&TViewCommands::Descend1Click));
    Column1 = AddItem(View1, "Column1", "&Column");
    // Auto1 has Tag 0 and "n Col" has Tag n (Alt+3 is "3 Col"); ApplyColumnMenu compares Tags, so
    // the separator at position 1 does not shift the match.
    Auto1 =
        AddItem(Column1, "Auto1", "&Auto", Key('0', Alt), viewing(&TViewCommands::Auto1Click), 0);
    AddLine(Column1);
    for (int n = 1; n <= 6; ++n)
        AddItem(Column1, Format("N%dCol1", n).c_str(), Format("&%d Col", n).c_str(),
                Key('0' + n, Alt), viewing(&TViewCommands::Auto1Click), n);
    // The separator is skipped, leaving only the seven commands in the radio group.
    for (int i = 0; i < Column1->Count(); ++i)
        if (!Column1->Items(i)->IsLine())
        {
            Column1->Items(i)->SetRadioItem(true);
            Column1->Items(i)->SetGroupIndex(ColumnGroup);
        }
    Filter1 = AddItem(View1, "Filter1", "&Filter");
    const struct
    {
        const char *Name, *Caption;
    } filters[] = {{"AllFiles1", "&All Files"},
                   {"ProgramFiles1", "Pro&gram Files"},
                   {"Documentsfiles1", "&Document files"},
                   {"Imagefiles1", "&Image files"},
                   {"Multimediafiles1", "&Multimedia files"},
                   {"Archivefiles1", "A&rchive files"}};
    // Items 0 to FilterCount - 1 are the fixed filters, with Tag equal to position;
    // ApplyFilterMenu checks them by position, and Custom Filter follows the separator.
    for (int i = 0; i < FilterCount; ++i)
        AddItem(Filter1, filters[i].Name, filters[i].Caption, scNone,
                viewing(&TViewCommands::FilterClick), i);
    AddLine(Filter1);
    CustomFilter1 = AddItem(Filter1, "CustomFilter1", "Custom &Filter", Key('F', CtrlAlt),
                            viewing(&TViewCommands::CustomFilter1Click));
    for (int i = 0; i < Filter1->Count(); ++i)
        if (!Filter1->Items(i)->IsLine())
        {
            Filter1->Items(i)->SetRadioItem(true);
            Filter1->Items(i)->SetGroupIndex(FilterGroup);
        }
    AddLine(View1);
    ShowLongFilename1 = AddItem(View1, "ShowLongFilename1", "&Long Filename", Key('L', Alt),
                                viewing(&TViewCommands::ShowLongFilename1Click));
    ShowHiddenFile1 = AddItem(View1, "ShowHiddenFile1", "&Hidden File", Key('Z', Alt),
                              viewing(&TViewCommands::ShowHiddenFile1Click));
    AddLine(View1);
    // Folder customisation goes to the form's folder-settings commands, not to navigation or view.
    CustomizeThisFolder1 =
        AddItem(View1, "CustomizeThisFolder1", "Customi&ze This Folder...", scNone,
                [&folders](TObject *Sender) { folders.CustomizeThisFolder1Click(Sender); });
    ClearCustomizeSetting1 =
        AddItem(View1, "ClearCustomizeSetting1", "Clear Customize Settin&g", scNone,
                [&folders](TObject *Sender) { folders.ClearCustomizeSetting1Click(Sender); });
    AddLine(View1);
    AutoRefreshList1 = AddItem(View1, "AutoRefreshList1", "&Auto Refresh List", scNone,
                               viewing(&TViewCommands::AutoRefreshList1Click));

    // System
    AddItem(System1, "Desktop1", "&Desktop", Key('D', Ctrl), nullptr, 0, miDesktop);
    // Tags 0, 1 and 2 tell Desktop, Start Menu and My Documents apart; ToolButton11 and
    // ToolButton8 carry the same tags, 0 and 2.
    AddItem(System1, "StartMenu1", "&Start Menu", Key('S', Ctrl), nullptr, 1);
    AddItem(System1, "MyDocuments1", "&My Documents", Key('W', Ctrl), nullptr, 2, miDocuments);
    AddLine(System1);
    AddItem(System1, "ControlPanel1", "&Control Panel");
    AddItem(System1, "AddRemoveProgram1", "Add/Remo&ve Programs");
    AddLine(System1);
    AddItem(System1, "RecycleBin1", "&Recycle Bin", Key('B', Ctrl), nullptr, 0, miRecycleBin);
    AddItem(System1, "EmtypRecycleBin1", "&Empty Recycle Bin");
    AddLine(System1);
    AddItem(System1, "GotoTempFolder1", "&Go to Temp Folder", Key('P', Ctrl));
    AddItem(System1, "EmptyTempFolder1", "Empty &Temp Folder");
    AddLine(System1);
    AddItem(System1, "Format1", "&Format...");
    CommandLine1 = AddItem(System1, "CommandLine1", "Comm&and Line");

    // Archive
    AddItem(Archive1, "AddToArchive1", "&Add to Archive", Key('A', Ctrl));
    // Tag 1 tells Move to Archive apart from Add to Archive, which has Tag 0; View/Edit Text and
    // Lowercase/Uppercase Filename are paired the same way.
    AddItem(Archive1, "MovetoArchive1", "&Move to Archive", Key('M', Ctrl), nullptr, 1);
    Extract1 = AddItem(Archive1, "Extract1", "E&xtract");
    AddItem(Archive1, "Properties2", "P&roperties");
    AddItem(Archive1, "Install1", "In&stall", Key('I', Ctrl));

    // Tools
    AddItem(Tools1, "ViewText1", "&View Text", Key('V', Alt));
    AddItem(Tools1, "EditText1", "&Edit Text", Key('B', Alt), nullptr, 1);
    AddLine(Tools1);
    AddItem(Tools1, "DeleteAllDescriptions1", "&Delete All Descriptions");
    AddItem(Tools1, "SaveSelectedList1", "&Save Selected List");
    AddLine(Tools1);
    AddItem(Tools1, "Lower1", "&Lowercase Filename");
    AddItem(Tools1, "UpperFilename1", "&Uppercase Filename", scNone, nullptr, 1);
    AddLine(Tools1);
    AddItem(Tools1, "SplitFile1", "Spli&t File...", Key('S', CtrlShift));
    AddItem(Tools1, "JoinFiles1", "&Join Files", Key('A', CtrlShift));
    AddLine(Tools1);
    AddItem(Tools1, "DiskCopy1", "Dis&k Copy");
    AddItem(Tools1, "MapNetworkDrive1", "&Map Network Drive...");
    AddItem(Tools1, "DisconnectNetworkDrive1", "Disconnect &Network Drive...");
    AddItem(Tools1, "CreateShortcuttoDesktop1", "&Create Shortcut to Desktop", Key('K', Ctrl));
    AddLine(Tools1);
    AddItem(Tools1, "Options1", "&Options...", Key(VK_F12, Ctrl));

    // Help
    AddItem(Help1, "Contents1", "&Contents", Key(VK_F1), nullptr, 0, miHelp);
    AddItem(Help1, "Shortcut1", "&Shortcut");
    // No home page or mail items: the program has no web page or support address to offer.
    AddLine(Help1);
    AddItem(Help1, "About1", "&About...");

    // Done after every item exists: OwnerDrawItems only reaches items already in the tree.
    // Top-level captions get MainMenuDrawItem and everything below them gets DrawMenuItem with
    // MeasureMenuItem.
    for (int i = 0; i < bar->Count(); ++i)
    {
        bar->Items(i)->OnDrawItem = [this](TObject *Sender, TCanvas *Canvas, TRect R,
                                           bool Selected) {
            MainMenuDrawItem(Sender, Canvas, R, Selected);
        };
        OwnerDrawItems(bar->Items(i));
    }
    // Must follow the loop above, which has just given these three items the general measure
    // handler; this replaces it.
    for (TMenuItem *item : {WorkFolder12, WorkFolder22, WorkFolder32})
        item->OnMeasureItem = [this](TObject *Sender, TCanvas *Canvas, int &Width, int &Height) {
            WorkFolder32MeasureItem(Sender, Canvas, Width, Height);
        };
}

// Recurses into each child, so sub-menus such as Sort1 and Column1 are drawn the same way at every
// depth.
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

// Popup-menu items and their handlers are built the same way as the menu bar's; their checks are
// set from MenuState each time one opens.
void TMenusAndToolBar::BuildPopupMenus()
{
    TMainForm &f = FForm;
    TViewCommands &view = f.View();
    TNavigation &nav = f.Navigation();
    const auto viewing = [&view](void (TViewCommands::*Handler)(TObject *)) -> TNotifyEvent {
        return [&view, Handler](TObject *Sender) { (view.*Handler)(Sender); };
    };
    const auto popup = [&f](const char *Name) {
        auto *menu = new TPopupMenu(&f);
        menu->Name = Name;
        return menu;
    };

    pmViews = popup("pmViews");
    pmiList = AddItem(pmViews->Items(), "pmiList", "L&ist", scNone,
                      viewing(&TViewCommands::pmiListClick), 0);
    pmiLargeIcons = AddItem(pmViews->Items(), "pmiLargeIcons", "Lar&ge Icons", scNone,
                            viewing(&TViewCommands::pmiListClick), 1);
    for (TMenuItem *item : {pmiList, pmiLargeIcons})
    {
        item->SetRadioItem(true);
        item->SetGroupIndex(ViewStyleGroup);
    }
    pmViews->OnPopup = [this](TObject *Sender) { pmViewsPopup(Sender); };

    // Left empty here; RebuildHistoryMenus fills them with the back and forward folders.
    pmBack = popup("pmBack");
    pmFoward = popup("pmFoward");

    pmFavorites = popup("pmFavorites");
    // Only the picture list and owner drawing are set here; this method adds no items to
    // pmFavorites.
    pmFavorites->SetImages(ilMenu);
    pmFavorites->SetOwnerDraw(true);

    pmArrange = popup("pmArrange");
    const struct
    {
        const char *Name, *Caption;
    } sorts[] = {{"byName2", "by Name"},
                 {"byExtension2", "by Extension"},
                 {"byTime2", "by Size"},
                 {"byTime3", "by Time"},
                 {"byNone1", "None"}};
    // The Tags match Sort1's, 0 to 4, so byName1Click serves both menus in the same way.
    for (int i = 0; i < 5; ++i)
    {
        TMenuItem *item = AddItem(pmArrange->Items(), sorts[i].Name, sorts[i].Caption, scNone,
                                  viewing(&TViewCommands::byName1Click), i);
        item->SetRadioItem(true);
        item->SetGroupIndex(SortGroup);
    }
    // The check goes to the position equal to MenuState's SortItem, read afresh every time the
    // menu opens.
    pmArrange->OnPopup = [this](TObject *) {
        const TMenuState state = FForm.MenuState();
        for (int i = 0; i < pmArrange->Items()->Count(); ++i)
            pmArrange->Items()->Items(i)->SetChecked(i == state.SortItem);
    };

    pmColumn = popup("pmColumn");
    // Unlike Column1, this menu has no separator, so positions 0 to 6 equal the Tags and OnPopup
    // can compare positions with ColumnItem directly.
    AddItem(pmColumn->Items(), "Auto2", "&Auto", scNone, viewing(&TViewCommands::Auto1Click), 0);
    for (int n = 1; n <= 6; ++n)
        AddItem(pmColumn->Items(), Format("N%dCol2", n).c_str(), Format("&%d Col", n).c_str(),
                scNone, viewing(&TViewCommands::Auto1Click), n);
    for (int i = 0; i < pmColumn->Items()->Count(); ++i)
    {
        pmColumn->Items()->Items(i)->SetRadioItem(true);
        pmColumn->Items()->Items(i)->SetGroupIndex(ColumnGroup);
    }
    pmColumn->OnPopup = [this](TObject *) {
        const TMenuState state = FForm.MenuState();
        for (int i = 0; i < pmColumn->Items()->Count(); ++i)
            pmColumn->Items()->Items(i)->SetChecked(i == state.ColumnItem);
    };

    pmFolder = popup("pmFolder");
    pmFolder->SetImages(ilMenu);
    pmFolder->SetOwnerDraw(true);
    // Of pmFolder's items only Refresh gets a handler here; it calls the same navigation command
    // as Refresh1.
    AddItem(pmFolder->Items(), "CreateFolder2", "Create Folder", scNone, nullptr, 0, miNewFolder);
    AddItem(pmFolder->Items(), "SelectAll2", "Select All", scNone, nullptr, 0, miSelectAll);
    AddItem(
        pmFolder->Items(), "Refresh2", "Refresh", scNone,
        [&nav](TObject *Sender) { nav.Refresh1Click(Sender); }, 0, miRefresh);
    AddItem(pmFolder->Items(), "Properties3", "Properties", scNone, nullptr, 0, miProperties);
    OwnerDrawItems(pmFolder->Items());

    // Its items carry no handlers here: each role connects its own by name.
    PopupMenu = popup("PopupMenu");
    PopupMenu->SetImages(ilMenu);
    PopupMenu->SetOwnerDraw(true);
    TMenuItem *items = PopupMenu->Items();
    OpenWith1 = AddItem(items, "OpenWith1", "Open &With...");
    AddLine(items);
    AddItem(items, "Copy3", "&Copy", scNone, nullptr, 0, miCopy);
    AddItem(items, "Move2", "&Move", scNone, nullptr, 0, miMove);
    AddItem(items, "Delete2", "&Delete", scNone, nullptr, 0, miDelete);
    AddItem(items, "Rename2", "&Rename", scNone, nullptr, 0, miRename);
    AddLine(items);
    // This caption marks its hot key in brackets, "(&V)", like Attributes/Time below.
    Paste2 = AddItem(items, "Paste2", "Paste(&V)", scNone, nullptr, 0, miPaste);
    AddItem(items, "CreateShortcut1", "Create Shortcut");
    AddLine(items);
    Extract2 = AddItem(items, "Extract2", "E&xtract");
    Extractto2 = AddItem(items, "Extractto2", "Extract to");
    AddItem(items, "AddToArchive2", "&Add to Archive");
    AddLine(items);
    AddItem(items, "AttributesTime2", "Attributes/Time(&Z)");
    AddItem(items, "Description2", "De&scription");
    AddItem(items, "Properties4", "Proper&ties", scNone, nullptr, 0, miProperties);
    AddLine(items);
    AddItem(items, "ExplorerMenu1", "&Explorer Menu");
    OwnerDrawItems(items);

    pmDrop = popup("pmDrop");
    // Tags 1, 2 and 3 name the three drop actions; Cancel keeps the default Tag.
    AddItem(pmDrop->Items(), "CopyHere1", "&Copy Here", scNone, nullptr, 1);
    AddItem(pmDrop->Items(), "MoveHere1", "&Move Here", scNone, nullptr, 2);
    AddItem(pmDrop->Items(), "CreateShortcutsHere1", "Create &Shortcut(s) Here", scNone, nullptr,
            3);
    AddLine(pmDrop->Items());
    // Cancel closes the menu and does nothing else.
    AddItem(pmDrop->Items(), "CancelDrop1", "Cancel");
}

void TMenusAndToolBar::BuildToolBar()
{
    TMainForm &f = FForm;
    TNavigation &nav = f.Navigation();
    // Both bars get the same look and the same drawing hooks; the real pictures are painted by
    // ToolBar1AdvancedCustomDrawButton into the space that ilAdjustSize reserves.
    const auto setupBar = [&](TToolBar *Bar, const char *Name) {
        Bar->Name = Name;
        Bar->SetFlat(true);
        Bar->SetShowCaptions(true);
        Bar->SetList(true);
        Bar->SetWrapable(false);
        Bar->SetButtonHeight(32);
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

    // ToolBar2 sits inside ToolBar1 and holds only Back and Forward; ToolBar1Resize trims its
    // width to those two buttons.
    ToolBar2 = new TToolBar(&f);
    setupBar(ToolBar2, "ToolBar2");
    ToolBar2->SetBounds(0, 0, 100, 34);
    ToolBar2->SetParent(ToolBar1);

    const auto button = [&](TToolBar *Bar, const char *Name, const char *Caption, const char *Hint,
                            int Image, TNotifyEvent OnClick = nullptr, int Tag = 0) {
        auto *b = new TToolButton(&f);
        b->Name = Name;
        b->SetParent(Bar);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetImageIndex(Image);
        b->OnClick = std::move(OnClick);
        b->Tag = Tag;
        return b;
    };
    // Separators always go on ToolBar1, whatever bar the buttons around them are on.
    const auto separator = [&](const char *Name) {
        auto *b = new TToolButton(&f);
        b->Name = Name;
        b->SetParent(ToolBar1);
        b->SetStyle(tbsSeparator);
        b->SetWidth(8);
        return b;
    };

    // tbBack shows a caption and tbFoward none; ToolButtonImageOrigin is told which case applies
    // when the picture is placed.
    tbBack = button(ToolBar2, "tbBack", "Back", "Back", tiBack,
                    [&nav](TObject *Sender) { nav.Back1Click(Sender); });
    tbBack->SetStyle(tbsDropDown);
    tbBack->SetDropdownMenu(pmBack);
    tbFoward = button(ToolBar2, "tbFoward", "", "Forward", tiForward,
                      [&nav](TObject *Sender) { nav.Foward1Click(Sender); });
    tbFoward->SetStyle(tbsDropDown);
    tbFoward->SetDropdownMenu(pmFoward);

    ToolButton4 = button(ToolBar1, "ToolButton4", "", "Up One Level", tiUp,
                         [&nav](TObject *Sender) { nav.Up1Click(Sender); });
    ToolButton5 = button(ToolBar1, "ToolButton5", "", "Root", tiRoot,
                         [&nav](TObject *Sender) { nav.Top1Click(Sender); });
    separator("ToolButton6");
    tbFavorites = button(ToolBar1, "tbFavorites", "Favorites", "Favorites", tiFavorites);
    tbFavorites->SetStyle(tbsDropDown);
    tbFavorites->SetDropdownMenu(pmFavorites);
    separator("ToolButton7");
    // Tags 2 and 0 match My Documents and Desktop in the System menu.
    ToolButton8 = button(ToolBar1, "ToolButton8", "", "My Documents", tiDocuments, nullptr, 2);
    ToolButton11 = button(ToolBar1, "ToolButton11", "", "Desktop", tiDesktop, nullptr, 0);
    separator("ToolButton9");
    ToolButton12 = button(ToolBar1, "ToolButton12", "", "Views", tiViews);
    ToolButton12->SetStyle(tbsDropDown);
    ToolButton12->SetDropdownMenu(pmViews);
    // The button itself opens its menu as its arrow does: it has no other command.
    ToolButton12->OnClick = [this](TObject *) { ToolButton12->CheckMenuDropdown(); };

    // The panel after the last button shows the text given to ShowFindText; ToolBar1Resize sets
    // its width from the room left on the bar.
    pFind = new TXPanel(&f);
    pFind->Name = "pFind";
    pFind->SetBounds(0, 0, 100, 34);
    pFind->SetParent(ToolBar1);
    pFind->OnPaint = [this](TCanvas *Canvas) { pFindPaint(Canvas); };

    // Set last, once ToolBar2, ToolButton12 and pFind exist, since the resize handler reads all
    // three.
    ToolBar1->OnResize = [this](TObject *Sender) { ToolBar1Resize(Sender); };
}

void TMenusAndToolBar::Disconnect()
{
    // The menu leaves the window first, before its items lose their drawing handlers.
    FForm.SetMenu(nullptr);
    for (TToolBar *bar : {ToolBar1, ToolBar2})
    {
        bar->OnAdvancedCustomDraw = nullptr;
        bar->OnAdvancedCustomDrawButton = nullptr;
    }
    ToolBar1->OnResize = nullptr;
    pFind->OnPaint = nullptr;
    // Walks every component the form owns, not only those made in this file, and clears click,
    // draw, measure and popup handlers, most of which capture this object or the command objects.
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

// --- Captions and shortcuts -------------------------------------------------------------------

void TMenusAndToolBar::SetMenuCaptions()
{
    // Replaces the built-in English captions with resource strings; the group items also get a
    // bracketed hot key and, after a tab, the key text shown at the right.
    Open1->SetCaption(LoadStr(IDS_MENU_OPEN));
    CommandLine1->SetCaption(LoadStr(IDS_MENU_COMMAND_LINE));
    SelectGroup1->SetCaption(LoadStr(IDS_MENU_SELECT_GROUP) + "(&G)\t+");
    UnselectGroup1->SetCaption(LoadStr(IDS_MENU_DESELECT_GROUP) + "(&D)\t-");
    Up1->SetCaption(LoadStr(IDS_MENU_UP_ONE_LEVEL));
    Top1->SetCaption(LoadStr(IDS_MENU_ROOT));
    InvertSelection1->SetCaption(LoadStr(IDS_MENU_INVERT_SELECTION));
}

void TMenusAndToolBar::ApplyCtrlX(bool CtrlX)
{
    // Both shortcuts are derived from the same flag, so the choice of which item gets which key
    // stays in ExtractShortCut and CutShortCut.
    Extract1->SetShortCut(ExtractShortCut(CtrlX));
    Cut1->SetShortCut(CutShortCut(CtrlX));
}

// --- History ----------------------------------------------------------------------------------

void TMenusAndToolBar::RebuildHistoryMenus(const std::vector<AnsiString> &Back,
                                           const std::vector<AnsiString> &Forward)
{
    TNavigation &nav = FForm.Navigation();
    // The same steps run for both menus: clear the old items, then add one item per folder in the
    // order given.
    for (auto [menu, entries] : {std::pair{pmBack, &Back}, {pmFoward, &Forward}})
    {
        menu->Items()->Clear();
        for (const AnsiString &folder : *entries)
            menu->Items()->Add(
                NewItem(&FForm, EscapeAmpersands(folder), scNone,
                        [&nav, folder](TObject *) { nav.HistoryItemClick(folder); }));
    }
}

void TMenusAndToolBar::EnableBackForward(bool CanBack, bool CanForward)
{
    // The menu commands and the tool buttons are enabled together, so the two never disagree.
    Back1->SetEnabled(CanBack);
    tbBack->SetEnabled(CanBack);
    Foward1->SetEnabled(CanForward);
    tbFoward->SetEnabled(CanForward);
}

// --- Menu state -------------------------------------------------------------------------------

void TMenusAndToolBar::ApplyViewMenu(const TMenuState &State)
{
    // The main menu and the Views popup show the same two checks from the same state.
    LargeIcon1->SetChecked(State.LargeIcon);
    List1->SetChecked(State.List);
    pmiLargeIcons->SetChecked(State.LargeIcon);
    pmiList->SetChecked(State.List);
    AutoRefreshList1->SetChecked(State.AutoRefreshList);
    ShowLongFilename1->SetChecked(State.ShowLongFilename);
    ShowHiddenFile1->SetChecked(State.ShowHiddenFile);
    Toolbars1->SetChecked(State.Toolbars);
    StatusBar1->SetChecked(State.StatusBar);
}

void TMenusAndToolBar::ApplySortMenu(const TMenuState &State)
{
    // Positions 0 to 4 of Sort1 are the five sorts; the line and Descend1 that follow are left
    // alone.
    for (int i = 0; i <= 4; ++i)
        Sort1->Items(i)->SetChecked(i == State.SortItem);
    Descend1->SetChecked(State.Descend);
}

void TMenusAndToolBar::ApplyColumnMenu(const TMenuState &State)
{
    // Auto1, a separator, then the counts 1..6.
    for (int i = 0; i < Column1->Count(); ++i)
    {
        TMenuItem *item = Column1->Items(i);
        if (!item->IsLine())
            item->SetChecked(item->Tag == State.ColumnItem);
    }
}

void TMenusAndToolBar::ApplyFilterMenu(const TMenuState &State)
{
    // Positions 0 to FilterCount - 1 are the fixed filters; Custom Filter is checked only when
    // FilterItem equals CustomFilterItem.
    for (int i = 0; i < FilterCount; ++i)
        Filter1->Items(i)->SetChecked(i == State.FilterItem);
    CustomFilter1->SetChecked(State.FilterItem == CustomFilterItem);
}

void TMenusAndToolBar::ApplyWorkFolderMenus(const TMenuState &State)
{
    TMenuItem *set[] = {WorkFolder11, WorkFolder21, WorkFolder31};
    TMenuItem *go[] = {WorkFolder12, WorkFolder22, WorkFolder32};
    for (int i = 0; i < 3; ++i)
    {
        set[i]->SetChecked(State.WorkFolderChecked[i]);
        go[i]->SetEnabled(State.GoWorkFolderEnabled[i]);
    }
}

void TMenusAndToolBar::InitMenuPopup(HMENU Menu)
{
    // Menu is the handle of the sub-menu being opened; at most one branch runs, and opening any
    // other menu changes nothing. MenuState is read once per opening.
    const TMenuState state = FForm.MenuState();
    if (Menu == View1->Handle())
        ApplyViewMenu(state);
    else if (Menu == Sort1->Handle())
        ApplySortMenu(state);
    else if (Menu == Column1->Handle())
        ApplyColumnMenu(state);
    else if (Menu == Filter1->Handle())
        ApplyFilterMenu(state);
    else if (Menu == SetWorkFolder1->Handle() || Menu == GotoWorkFolder1->Handle())
        ApplyWorkFolderMenus(state);
    else if (Menu == Folder1->Handle())
        EnableBackForward(state.BackEnabled, state.ForwardEnabled);
}

void TMenusAndToolBar::pmViewsPopup(TObject *)
{
    const TMenuState state = FForm.MenuState();
    pmiLargeIcons->SetChecked(state.LargeIcon);
    pmiList->SetChecked(state.List);
}

// --- Owner drawing ----------------------------------------------------------------------------

void TMenusAndToolBar::DrawMenuItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected)
{
    // Drawing order: white background, a 4-pixel strip at the left edge, then either a separator
    // line or the selection, picture and texts.
    auto *item = static_cast<TMenuItem *>(Sender);
    TCanvas &c = *ACanvas;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(ARect);
    c.Brush()->SetColor(MenuStripColor);
    c.FillRect(Rect(ARect.left, ARect.top, ARect.left + 4, ARect.bottom));
    if (item->IsLine())
    {
        c.Pen()->SetColor(MenuLineColor);
        // The separator line is drawn 4 pixels below the item's top, from 8 pixels in to 4 pixels
        // short of the right edge.
        c.MoveTo(ARect.left + 8, ARect.top + 4);
        c.LineTo(ARect.right - 4, ARect.top + 4);
        return;
    }
    if (Selected)
    {
        // The selection starts right of the left strip and gets a second 4-pixel strip near its
        // right edge, 5 to 1 pixels in.
        TRect selected = ARect;
        selected.left += 4;
        c.Brush()->SetColor(MenuSelectedColor);
        c.FillRect(selected);
        c.Brush()->SetColor(MenuStripColor);
        c.FillRect(Rect(ARect.right - 5, ARect.top, ARect.right - 1, ARect.bottom));
        c.FrameRect(selected);
    }

    // Centres a 16-pixel picture: an item 22 pixels high gives imageTop = top + 3.
    const int imageTop = ARect.top + (ARect.bottom - ARect.top - 16) / 2;
    TMenu *menu = item->GetParentMenu();
    // A check or radio mark, drawn one pixel lower, takes precedence over the item's picture; the
    // bitmap is used only when there is neither.
    if (item->Checked())
        ilMenu->Draw(ACanvas, ARect.left + 8, imageTop + 1, item->RadioItem() ? miRadio : miCheck);
    else if (item->ImageIndex() >= 0 && menu && menu->Images())
        menu->Images()->Draw(ACanvas, ARect.left + 8, imageTop, item->ImageIndex(),
                             item->Enabled());
    else if (item->HasBitmap())
        c.Draw(ARect.left + 8, imageTop, item->Bitmap());

    const TMenuTexts texts = MenuItemTexts(item->Caption(), item->ShortCut());
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(!item->Enabled() ? clGrayText : Selected ? clWhite : clBlack);
    TRect text = ARect;
    // Captions start 28 pixels in, to the right of the picture column.
    text.left += 28;
    DrawMenuCaption(ACanvas, texts.Caption, text, DT_LEFT);
    if (!texts.Right.empty())
    {
        // The right-hand text, such as the shortcut, is grey unless selected, and ends 8 pixels
        // from the edge.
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
    // Menu-bar captions are centred on a face-coloured or highlighted background.
    c.Brush()->SetColor(Selected ? MenuBarSelectedColor : clBtnFace);
    c.FillRect(ARect);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(Selected ? clWhite : clBlack);
    DrawMenuCaption(ACanvas, item->Caption(), ARect, DT_CENTER);
    c.Brush()->SetStyle(bsSolid);
    if (item->Tag != 0)
    {
        // The bar right of the last menu: the system would leave it in the menu colour.
        RECT window{};
        ::GetWindowRect(FForm.Handle(), &window);
        c.Brush()->SetColor(clBtnFace);
        // Fills from the item's right edge out to the window's width, using the window rectangle's
        // width as the canvas extent.
        c.FillRect(Rect(ARect.right, ARect.top, window.right - window.left, ARect.bottom));
    }
}

void TMenusAndToolBar::MeasureMenuItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    // Separator height and width are left as measured.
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
    MeasureMenuItem(Sender, ACanvas, Width, Height);
    // Takes back the width of four spaces and "Win+1" after the general measure, for the three Go
    // to WorkFolder items.
    Width -= ACanvas->TextWidth("    Win+1");
}

// --- Tool bar ---------------------------------------------------------------------------------

void TMenusAndToolBar::ToolBar1AdvancedCustomDraw(TToolBar *Sender, const TRect &ARect,
                                                  TCustomDrawStage Stage, bool &)
{
    // Only before painting, so the buttons are drawn on top of the bands.
    if (Stage != cdPrePaint)
        return;
    TCanvas *c = Sender->Canvas();
    // The wider of the paint area and the bar, so the bands reach the right end even when the bar
    // is wider than the area being painted.
    const int width = std::max<int>(ARect.right, Sender->Width());
    for (const TGradientBand &band : GradientBands(ColorToRGB(Sender->Color()), Sender->Height()))
    {
        c->Brush()->SetColor(band.Color);
        // Each band is 2 pixels high, with its colour worked out by GradientBands from the bar's
        // colour and height.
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
    // The position depends on the button's rectangle, whether it has a caption, whether it has a
    // drop-down arrow and whether it is pressed or down.
    const TPoint at = ToolButtonImageOrigin(Sender->ButtonRect(Button), !Button->Caption().empty(),
                                            Button->Style() == tbsDropDown,
                                            State.Contains(cdsSelected) || Button->Down());
    TCanvas *c = Sender->Canvas();
    if (Button->Enabled())
    {
        ilToolbar->Draw(c, at.x, at.y, Button->ImageIndex());
        return;
    }
    // A disabled button's picture is copied onto a bitmap filled with the mask colour, which is
    // then made transparent, greyed and drawn where the picture would go.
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
    // Without a window handle ButtonRect cannot be read, so nothing is resized yet.
    if (!ToolBar1->HandleAllocated())
        return;
    // The nested bar is as wide as its two buttons.
    const int backForward = ToolBar2->HandleAllocated() ? ToolBar2->ButtonRect(tbFoward).right : 0;
    // Changed only when the width differs, so UpdateButtons is not run on every resize.
    if (backForward > 0 && ToolBar2->Width() != backForward)
    {
        ToolBar2->SetWidth(backForward);
        ToolBar1->UpdateButtons();
    }
    // The find panel gets the room between ToolButton12's right edge and the bar's width; a result
    // of 0 or less leaves the panel as it is.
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
    // The same 2-pixel bands as the bar, so the panel blends in with it.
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
    // The text is right-aligned, vertically centred, and "&" is not treated as a hot-key mark.
    ACanvas->DrawText(text, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ACanvas->Brush()->SetStyle(bsSolid);
}

void TMenusAndToolBar::ShowFindText(const AnsiString &Text)
{
    pFind->SetCaption(Text);
    // Invalidate makes pFindPaint run again with the new caption.
    pFind->Invalidate();
}
