/*
 * Builds the folder tree window in code: menus, a tool bar with one button per drive, an address
 * line, a status bar of command buttons and the folder view, whose events go to the folder
 * commands. Rename and delete move the process's current folder out of the way, run the change
 * through TreeFolderEvents.Releasing, then update and save the tree and report through the
 * Renamed, Created and Deleted callbacks. A scan disables this window and shows fScan until it
 * ends. Settings come from TreeSettingsStore.Load in the constructor and go to Save on close.
 * Favourites are read from favorite.dat beside the executable into pmFavorites.
 */
#include "dialogs/Tree.h"

#include "controls/Btnstatusbar.h"
#include "controls/Velmorafolderview.h"
#include "controls/Xpanel.h"
#include "controls/Xpcombobox.h"
#include "dialogs/Batchrename.h"
#include "dialogs/Common.h"
#include "dialogs/Favorites.h"
#include "dialogs/Scan.h"
#include "framework/Buttons.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Operation.h"
#include "operations/windows/Delwarning.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <cmath>

TfTree *fTree = nullptr;

// The default store takes the main window's bounds when there is one, and otherwise turns
// SameWndSize off so that ApplySettings uses Bounds. Its Save keeps nothing.
TTreeSettingsStore TreeSettingsStore{[] {
                                         TTreeWindowSettings settings;
                                         if (TCustomForm *main = Application->MainForm())
                                             settings.MainBounds = main->BoundsRect();
                                         else
                                             settings.SameWndSize = false;
                                         return settings;
                                     },
                                     [](const TTreeWindowSettings &) {}};

// Every callback is empty until set, and each use below checks for that first.
TTreeFolderEvents TreeFolderEvents;

// Maps a path inside OldPath to the same place under NewPath, or gives the empty string when Path
// is neither OldPath nor inside it. Path "C:\A\B\C" with old "C:\A\B\" and new "C:\A\X" leaves the
// rest "\C" and gives "C:\A\X\C".
AnsiString RenamedPath(const AnsiString &Path, const AnsiString &OldPath, const AnsiString &NewPath)
{
    const AnsiString old = Fileutil::StripLastSlash(OldPath);
    // The prefix is compared without regard to letter case; an empty OldPath matches nothing.
    if (old.empty() || Path.size() < old.size() || !SameText(Path.substr(0, old.size()), old))
        return AnsiString();
    const AnsiString rest = Path.substr(old.size());
    // The match must end at a backslash, so "C:\A\Bc" does not lie inside "C:\A\B".
    if (!rest.empty() && rest[0] != '\\')
        return AnsiString();
    // Path equal to OldPath leaves the rest empty, giving NewPath without its last slash.
    return Fileutil::StripLastSlash(NewPath) + Fileutil::StripLastSlash(rest);
}

namespace
{

// Runs Change, a rename or delete of Folder, while the other windows let go of Folder.
void WhileReleased(const AnsiString &Folder, const std::function<void()> &Change)
{
    // With a Releasing handler set, running Change is left to it.
    if (TreeFolderEvents.Releasing)
        TreeFolderEvents.Releasing(Folder, Change);
    else
        Change();
}

// Path is Folder or lies inside it.
bool IsFolderOrInside(const AnsiString &Path, const AnsiString &Folder)
{
    // With the same folder as old and new, a match gives Path back and a miss gives the empty
    // string.
    return !RenamedPath(Path, Folder, Folder).empty();
}

// Each button is one pixel narrower than its slot, leaving a gap between buttons.
constexpr int DriveButtonWidth = 41;
// One slot is the network button, so at most 31 drive letters get buttons.
constexpr int MaxDriveButtons = 32;

// Gives a bitmap resource name; fixed drives and any other drive type get "HDD".
const char *DriveGlyph(UINT Type)
{
    switch (Type)
    {
    case DRIVE_REMOVABLE:
        return "FDD";
    case DRIVE_REMOTE:
        return "NET";
    case DRIVE_CDROM:
        return "CD";
    default:
        return "HDD";
    }
}

TMenuItem *AddItem(TMenuItem *Parent, TComponent *Owner, const AnsiString &Caption,
                   TShortCut ShortCut, TNotifyEvent OnClick, int Tag = 0)
{
    TMenuItem *item = NewItem(Owner, Caption, ShortCut, std::move(OnClick), Tag);
    Parent->Add(item);
    return item;
}

// The menus' look: white, a blue strip down the left; the selected entry light blue with the
// strip on its right and a frame, in white text.
void DrawTreeMenuItem(TObject *Sender, TCanvas *Canvas, TRect R, bool Selected)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    constexpr TColor Strip = 0xE37E2F;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Selected ? static_cast<TColor>(0xF4BC97) : clWhite);
    Canvas->FillRect(R);
    Canvas->Brush()->SetColor(Strip);
    // The 4-pixel strip moves from the left edge to the right edge while the item is selected.
    Canvas->FillRect(Selected ? TRect{R.right - 4, R.top, R.right, R.bottom}
                              : TRect{R.left, R.top, R.left + 4, R.bottom});
    if (Selected)
        Canvas->FrameRect(R);
    if (item->IsLine())
    {
        Canvas->Pen()->SetColor(static_cast<TColor>(0xDCDCDC));
        Canvas->MoveTo(R.left + 4, R.top + 4);
        Canvas->LineTo(R.right, R.top + 4);
        return;
    }
    const int middle = (R.top + R.bottom) / 2;
    // A tick wins over the item's bitmap: a checked item with a picture shows only the tick.
    if (item->Checked())
    {
        // A tick where the picture goes.
        Canvas->Pen()->SetColor(Selected ? clWhite : clBlack);
        // Two passes one pixel apart draw the tick two pixels thick.
        for (int d = 0; d < 2; ++d)
        {
            Canvas->MoveTo(R.left + 10, middle - 1 + d);
            Canvas->LineTo(R.left + 13, middle + 2 + d);
            Canvas->LineTo(R.left + 19, middle - 4 + d);
        }
    }
    else if (item->HasBitmap())
    {
        Canvas->Draw(R.left + 8, middle - item->Bitmap()->Height() / 2, item->Bitmap());
    }
    AnsiString caption = item->Caption(), right;
    // Text after a tab goes to the right: "&Expand\tShift+Right/+" shows "&Expand" on the left and
    // "Shift+Right/+" on the right; without a tab the right side shows the shortcut.
    const size_t tab = caption.find('\t');
    if (tab != AnsiString::npos)
    {
        right = caption.substr(tab + 1);
        caption.erase(tab);
    }
    else
        right = ShortCutToText(item->ShortCut());
    const TColor text = Selected ? clWhite : clWindowText;
    Canvas->Brush()->SetStyle(bsClear);
    // A disabled item is grey unless selected, then white like the rest.
    Canvas->Font()->SetColor(item->Enabled() ? text : Selected ? clWhite : clGrayText);
    DrawMenuCaption(Canvas, caption, TRect{R.left + 28, R.top, R.right - 8, R.bottom}, DT_LEFT);
    if (!right.empty())
    {
        Canvas->Font()->SetColor(Selected ? clWhite : clGrayText);
        TRect r{R.left + 28, R.top, R.right - 10, R.bottom};
        Canvas->DrawText(right, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

// Every entry below the menu bar is drawn by DrawTreeMenuItem.
void OwnerDrawItems(TMenuItem *Parent, bool TopLevel)
{
    // Walks the whole menu tree; only the direct children of the bar are skipped, so the bar's
    // titles keep their normal drawing.
    for (int i = 0; i < Parent->Count(); ++i)
    {
        TMenuItem *item = Parent->Items(i);
        if (!TopLevel)
            item->OnDrawItem = DrawTreeMenuItem;
        OwnerDrawItems(item, false);
    }
}

} // namespace

// --- The expand and collapse rules ------------------------------------------------------------

void ExpandFocused(TTreeItems &Items, TTreeItem *Focused, int Tag)
{
    // The root is never expanded or collapsed from here.
    if (!Items.Root() || !Focused || Focused == Items.Root())
        return;
    // An odd Tag expands and an even one collapses; a Tag of 2 or more goes through the whole
    // subtree. The menus use 1 and 0 for the focused item alone, 3 and 2 for its subtree.
    const bool expand = Tag % 2 == 1;
    TTreeItemsUpdate update(Items);
    Focused->SetExpanded(expand);
    // The children's chain with their subtrees: the focused item's whole subtree.
    if (Tag > 1 && Focused->FirstChild)
    {
        if (expand)
            Focused->FirstChild->Expand(true);
        else
            Focused->FirstChild->Collapse(true);
    }
}

void ExpandWholeTree(TTreeItems &Items, bool Expand)
{
    // The root itself keeps its state; only the chain of its children is expanded or collapsed
    // with their subtrees.
    TTreeItem *root = Items.Root();
    if (!root || !root->FirstChild)
        return;
    TTreeItemsUpdate update(Items);
    if (Expand)
        root->FirstChild->Expand(true);
    else
        root->FirstChild->Collapse(true);
}

void ExpandLevels(TTreeItems &Items, TTreeItem *Focused, int Levels)
{
    if (!Items.Root() || !Focused)
        return;
    TTreeItemsUpdate update(Items);
    const int level = Focused->Level;
    // Walks the focused item's subtree in GetNext order and stops at the first item no deeper than
    // it; the focused item itself is let in by name, since its level is equal, not greater.
    // Focused at level 2 with Levels 2 opens it and its children and closes its grandchildren.
    for (TTreeItem *item = Focused; item && (item == Focused || item->Level > level);
         item = Items.GetNext(item))
        item->SetExpanded(item->Level < level + Levels);
}

// --- The window -------------------------------------------------------------------------------

TfTree::TfTree(TComponent *AOwner) : TForm(AOwner), Sink(&WindowOperationSink())
{
    SetCaption("Folder Tree");
    SetBounds(100, 100, 800, 600);
    SetKeyPreview(false);
    // The favourites file sits beside the executable.
    FavoritesFile = Fileutil::ExecutableFolder() + "favorite.dat";
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };

    // Menus come first: the Favorites tool button below takes pmFavorites as its drop-down menu.
    MakeMenus();

    // The tool bar: favourites, My Documents, Desktop, then the drive buttons.
    auto *images = new TImageList(this);
    // The images are added in this order, giving the indexes 0, 1 and 2 used by the three tool
    // buttons.
    for (const char *name : {"DIR", "MYDOCS", "DESKTOP"})
    {
        TBitmap picture;
        picture.LoadFromResourceName(GetModuleHandleA(nullptr), name);
        images->AddMasked(&picture, 0xFF00FF);
    }
    ToolBar = PlaceControl<TToolBar>(this, this, 0, 0, ClientWidth(), 26);
    ToolBar->SetFlat(true);
    ToolBar->SetList(true);
    ToolBar->SetShowCaptions(true);
    ToolBar->SetImages(images);
    ToolBar->SetShowHint(true);
    ToolBar->OnAdvancedCustomDraw = [](TToolBar *Sender, const TRect &, TCustomDrawStage Stage,
                                       bool &) {
        if (Stage == cdPrePaint)
            DrawToolbarGradient(Sender->Canvas(), Sender->Width(), Sender->Height(),
                                Sender->Color());
    };
    ToolButton1 = new TToolButton(this);
    ToolButton1->SetParent(ToolBar);
    ToolButton1->SetCaption("Favorites ");
    ToolButton1->SetImageIndex(0);
    ToolButton1->SetStyle(tbsDropDown);
    ToolButton1->SetDropdownMenu(pmFavorites);
    ToolButton2 = new TToolButton(this);
    ToolButton2->SetParent(ToolBar);
    ToolButton2->SetImageIndex(1);
    ToolButton2->SetHint("My Documents");
    // Index 2 of GoSpecialFolder's names, as 0 is for Desktop below.
    ToolButton2->OnClick = [this](TObject *) { GoSpecialFolder(2); };
    ToolButton3 = new TToolButton(this);
    ToolButton3->SetParent(ToolBar);
    ToolButton3->SetImageIndex(2);
    ToolButton3->SetHint("Desktop");
    ToolButton3->OnClick = [this](TObject *) { GoSpecialFolder(0); };
    // Placed one button wide; MakeDriveButtons later widens it to hold every drive button.
    pDrives = PlaceControl<TXPanel>(ToolBar, this, 0, 0, DriveButtonWidth, 22);
    pDrives->SetShowHint(true);
    pDrives->OnPaint = [this](TCanvas *Canvas) {
        DrawToolbarGradient(Canvas, pDrives->Width(), pDrives->Height(), ToolBar->Color());
    };
    ToolBar->SetAlign(alTop);

    // The address line.
    auto *addressPanel = PlaceControl<TPanel>(this, this, 0, 26, ClientWidth(), 26);
    addressPanel->SetAlign(alTop);
    addressPanel->SetBevelOuter(bvNone);
    AddressLabel = PlaceFixedLabel(addressPanel, this, 6, 6, 54, 13);
    AddressLabel->SetCaption("Address :");
    Address = PlaceControl<TXPComboBox>(addressPanel, this, 62, 2, 400, 21);
    Volume = PlaceControl<TPanel>(addressPanel, this, 468, 2, 120, 21);
    Volume->SetBevelOuter(bvLowered);
    lFind = PlaceFixedLabel(addressPanel, this, 596, 6, 150, 13);
    lFind->Font()->SetStyle(TFontStyles{fsBold});
    lFind->SetVisible(false);
    // The address box takes what the label (62) and a 290-pixel reserve leave, at least 100: a
    // width of 800 gives 448. The volume panel and the find label then follow it.
    addressPanel->OnResize = [this, addressPanel](TObject *) {
        const int width = addressPanel->ClientWidth();
        Address->SetWidth(std::max(100, width - 62 - 290));
        Volume->SetLeft(Address->Left() + Address->Width() + 6);
        lFind->SetLeft(Volume->Left() + Volume->Width() + 8);
    };

    BtnStatusBar1 = PlaceControl<TBtnStatusBar>(this, this, 0, 0, ClientWidth(), 22);
    BtnStatusBar1->SetAlign(alBottom);
    // The order matches the indexes handled by BtnStatusBar1Click.
    for (const char *item : {"F2=Rename", "F3=Find Next", "F5=Refresh", "F6=Part Refresh",
                             "F7=New Folder", "F8=Delete", "F9=Properties"})
        BtnStatusBar1->Items()->Add(item);
    BtnStatusBar1->OnClick = [this](TObject *Sender, int Index) {
        BtnStatusBar1Click(Sender, Index);
    };

    FolderView = PlaceControl<TVelmoraFolderView>(this, this, 0, 52, ClientWidth(), 300);
    FolderView->SetAlign(alClient);
    FolderView->SetSearchCollapsed(true);
    FolderView->OnChange = [this](TObject *Sender) { FolderViewChange(Sender); };
    FolderView->OnChangeDrive = [this](TObject *, const AnsiString &Drive, int, TDriveType) {
        FolderViewChangeDrive(Drive);
    };
    FolderView->OnBeforeScan = [this](TObject *Sender) { FolderViewBeforeScan(Sender); };
    FolderView->OnScan = [this](TObject *Sender, char *Folder) { FolderViewScan(Sender, Folder); };
    FolderView->OnAfterScan = [this](TObject *Sender) { FolderViewAfterScan(Sender); };
    FolderView->OnFindChange = [this](TObject *Sender, const AnsiString &Text) {
        FolderViewFindChange(Sender, Text);
    };
    FolderView->OnSelect = [this](TObject *Sender) { FolderViewSelect(Sender); };
    FolderView->OnMouseUp = [this](TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y) { FolderViewMouseUp(Sender, Button, Shift, X, Y); };
    FolderView->OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        FolderViewKeyDown(Sender, Key, Shift);
    };
    SetActiveControl(FolderView);

    // Without a Load function, the settings are default-constructed.
    ApplySettings(TreeSettingsStore.Load ? TreeSettingsStore.Load() : TTreeWindowSettings{});
    MakeDriveButtons();
}

TfTree::~TfTree() = default;

void TfTree::MakeMenus()
{
    // Wraps a member function pointer into a click handler that ignores its sender.
    auto click = [this](auto Method) { return [this, Method](TObject *) { (this->*Method)(); }; };
    // These handlers read the Tag that AddItem gave the clicked item, so one lambda serves several
    // entries.
    auto expand = [this](TObject *Sender) {
        ExpandFocused(*FolderView->Items(), FolderView->Focused(),
                      static_cast<TComponent *>(Sender)->Tag);
    };
    auto whole = [this](TObject *Sender) {
        ExpandWholeTree(*FolderView->Items(), static_cast<TComponent *>(Sender)->Tag == 1);
    };
    auto levels = [this](TObject *Sender) {
        ExpandLevels(*FolderView->Items(), FolderView->Focused(),
                     static_cast<TComponent *>(Sender)->Tag);
    };
    auto special = [this](TObject *Sender) {
        GoSpecialFolder(static_cast<TComponent *>(Sender)->Tag);
    };

    pmFavorites = new TPopupMenu(this);
    // The separator and "Add Favorites" are the fixed tail of this menu; BuildFavorites inserts in
    // front of them and deletes from the front until two remain.
    pmFavorites->Items()->Add(NewLine(this));
    AddItem(pmFavorites->Items(), this, "Add Favorites", scNone, click(&TfTree::AddFavorites));
    // Built on first opening, while only the two fixed items exist; AddFavorites rebuilds it
    // afterwards.
    pmFavorites->OnPopup = [this](TObject *) {
        if (pmFavorites->Items()->Count() <= 2)
            BuildFavorites();
    };

    MainMenu = new TMainMenu(this);
    TMenuItem *folder = AddItem(MainMenu->Items(), this, "Fold&er", scNone, nullptr);
    AddItem(folder, this, "&Delete", scAlt | 'D', click(&TfTree::DeleteFolder));
    AddItem(folder, this, "&Rename", scAlt | 'R', click(&TfTree::RenameFolder));
    folder->Add(NewLine(this));
    // Tags 0, 1 and 2 index the names in GoSpecialFolder.
    AddItem(folder, this, "Desktop", scCtrl | 'D', special, 0);
    AddItem(folder, this, "Start Menu", scCtrl | 'S', special, 1);
    AddItem(folder, this, "My Documents", scCtrl | 'W', special, 2);
    folder->Add(NewLine(this));
    AddItem(folder, this, "Properties", VK_F9, click(&TfTree::ShowFolderProperties));
    folder->Add(NewLine(this));
    AddItem(folder, this, "&Close", VK_ESCAPE, [this](TObject *) { Close(); });

    TMenuItem *tree = AddItem(MainMenu->Items(), this, "&Tree", scNone, nullptr);
    AddItem(tree, this, "Fa&vorites", VK_F11,
            [this](TObject *) { ToolButton1->CheckMenuDropdown(); });
    AddItem(tree, this, "Create Ne&w Folder", scAlt | 'K', click(&TfTree::NewFolder));
    tree->Add(NewLine(this));
    AddItem(tree, this, "&Expand\tShift+Right/+", scNone, expand, 1);
    AddItem(tree, this, "&Collapse\tShift+Left/-", scNone, expand, 0);
    TMenuItem *level = AddItem(tree, this, "E&xpand Level", scNone, nullptr);
    // Alt+1 to Alt+4, each with its level count as Tag.
    for (int n = 1; n <= 4; ++n)
        AddItem(level, this, "&" + IntToStr(n) + " Level", scAlt | ('0' + n), levels, n);
    AddItem(tree, this, "Expand recursive", scCtrl | VK_RIGHT, expand, 3);
    AddItem(tree, this, "Collapse recursive", scCtrl | VK_LEFT, expand, 2);
    AddItem(tree, this, "Expand whole tree", scCtrl | scAlt | VK_RIGHT, whole, 1);
    AddItem(tree, this, "Collapse whole tree", scCtrl | scAlt | VK_LEFT, whole, 0);
    tree->Add(NewLine(this));
    AddItem(tree, this, "Part Refre&sh", scAlt | 'S',
            [this](TObject *) { FolderView->PartRefresh(); });
    AddItem(tree, this, "&Full Refresh", scAlt | 'F', [this](TObject *) { FolderView->Refresh(); });
    tree->Add(NewLine(this));
    // Kept to show the hidden-folders state as a check mark.
    ShowHiddenFolders1 =
        AddItem(tree, this, "Show Hidden Folders", scNone, click(&TfTree::ToggleHiddenFolders));
    AddItem(tree, this, "Find Nex&t", VK_F3, [this](TObject *) { FolderView->FindNext(); });
    SetMenu(MainMenu);

    PopupMenu = new TPopupMenu(this);
    // The default entry does what a chosen folder does elsewhere.
    TMenuItem *select = AddItem(PopupMenu->Items(), this, "&Select", scNone,
                                [this](TObject *) { FolderViewSelect(nullptr); });
    select->SetDefault(true);
    // Its caption and visibility are set for the item under the mouse in FolderViewMouseUp.
    Expanded1 =
        AddItem(PopupMenu->Items(), this, LoadStr(IDS_TREE_EXPAND), scNone, [this](TObject *) {
            if (TTreeItem *item = FolderView->Focused())
                item->SetExpanded(!item->Expanded());
        });
    PopupMenu->Items()->Add(NewLine(this));
    AddItem(PopupMenu->Items(), this, "&Rename", scNone, click(&TfTree::RenameFolder));
    AddItem(PopupMenu->Items(), this, "&Delete", scNone, click(&TfTree::DeleteFolder));
    AddItem(PopupMenu->Items(), this, "Part Re&fresh", scNone,
            [this](TObject *) { FolderView->PartRefresh(); });
    AddItem(PopupMenu->Items(), this, "&Add to Favorites", scNone, click(&TfTree::AddFavorites));
    PopupMenu->Items()->Add(NewLine(this));
    AddItem(PopupMenu->Items(), this, "Prop&erties", scNone, click(&TfTree::ShowFolderProperties));

    for (TMenu *menu : std::initializer_list<TMenu *>{MainMenu, PopupMenu, pmFavorites})
    {
        menu->SetOwnerDraw(true);
        // Favourite entries added later by BuildFavorites get their drawing handler there.
        OwnerDrawItems(menu->Items(), menu == MainMenu);
    }
}

void TfTree::ApplySettings(const TTreeWindowSettings &Settings)
{
    // FSettings is kept for FormShow, which applies HiddenFolders, and for FormClose, which starts
    // from it.
    FSettings = Settings;
    // With SameWndSize the window takes the main window's bounds and ignores Maximized.
    if (Settings.SameWndSize)
        SetBoundsRect(Settings.MainBounds);
    else
    {
        SetBoundsRect(Settings.Bounds);
        if (Settings.Maximized)
            SetWindowState(wsMaximized);
    }
    FolderView->Font()->SetName(Settings.FontName);
    FolderView->Font()->SetSize(Settings.FontSize);
    FolderView->SetTreeRoot(Settings.TreeRoot);
    FolderView->SetTreePath(Settings.TreePath);
}

void TfTree::MakeDriveButtons()
{
    char letters[27];
    // Capped at MaxDriveButtons - 1, leaving room for the network button.
    const int count = std::min(Fileutil::GetDriveList(letters), MaxDriveButtons - 1);
    // The loop runs count + 1 times; the extra last pass makes the network button.
    for (int i = 0; i <= count; ++i)
    {
        auto *button = PlaceControl<TSpeedButton>(pDrives, this, i * DriveButtonWidth, 0,
                                                  DriveButtonWidth - 1, pDrives->Height());
        button->SetFlat(true);
        // One group index: pressing one speed button releases the one that was down.
        button->SetGroupIndex(1);
        button->OnClick = [this](TObject *Sender) { DriveButtonClick(Sender); };
        if (i == count)
        {
            button->SetCaption("/");
            button->Glyph()->LoadFromResourceName(GetModuleHandleA(nullptr), "NETE");
            button->SetHint("Network");
        }
        else
        {
            const AnsiString drive = AnsiString(1, letters[i]) + ":";
            // The drive type is asked of the root path, such as "C:\".
            const UINT type = Fileutil::GetDriveTypeA(drive + "\\");
            button->SetCaption(drive);
            button->Glyph()->LoadFromResourceName(GetModuleHandleA(nullptr), DriveGlyph(type));
            // Asking a floppy or CD-ROM drive for its name would wait for its medium.
            if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM)
            {
                button->SetHint(Fileutil::GetVolumeName(drive + "\\"));
                button->SetShowHint(true);
            }
        }
        // Indexes in FDriveButtons follow button positions, and FCurrentButton refers to them.
        FDriveButtons.push_back(button);
    }
    // (count + 1) slots of 41 pixels.
    pDrives->SetWidth(count * DriveButtonWidth + DriveButtonWidth);
    ToolBar->UpdateButtons();
}

AnsiString TfTree::FocusedPath() const
{
    TTreeItem *item = FolderView->Focused();
    // Empty when nothing is focused.
    return item ? item->GetPath() : AnsiString();
}

void TfTree::TreeChanged()
{
    FolderView->Redraw();
    // Redrawn first, then saved.
    FolderView->SaveTree();
}

void TfTree::UpdateCaption()
{
    // FBaseCaption is set in FormShow; the volume name in brackets is added only when there is
    // one.
    AnsiString caption = FBaseCaption + " - " + FolderView->Drive();
    const AnsiString volume = Volume->Caption();
    if (!volume.empty())
        caption += " (" + volume + ")";
    SetCaption(caption);
}

// --- The tree's events ------------------------------------------------------------------------

void TfTree::DriveButtonClick(TObject *Sender)
{
    auto *button = static_cast<TSpeedButton *>(Sender);
    // A prefix check for "/": only the network button has that caption.
    if (button->Caption().rfind("/", 0) == 0)
    {
        AnsiString chosen;
        // An empty result means nothing was chosen; the previously current drive button is pressed
        // again, since clicking the network button put it down in the group.
        BrowseNetwork(chosen, this, FolderView->Drive());
        if (!chosen.empty())
            FolderView->SetDrive(chosen);
        else if (FCurrentButton >= 0)
            FDriveButtons[FCurrentButton]->SetDown(true);
        else
            button->SetDown(false);
        return;
    }
    // The caption, such as "C:", names the drive.
    FolderView->SetDrive(button->Caption());
}

void TfTree::FolderViewChange(TObject *)
{
    Address->SetText(FolderView->GetFolder());
}

void TfTree::FolderViewChangeDrive(const AnsiString &Drive)
{
    FCurrentButton = -1;
    for (size_t i = 0; i < FDriveButtons.size(); ++i)
    {
        TSpeedButton *button = FDriveButtons[i];
        button->Font()->SetStyle(TFontStyles{});
        const AnsiString caption = button->Caption();
        // A path starting with a backslash matches the network button; a drive letter matches
        // without regard to letter case.
        const bool current = !Drive.empty() && !caption.empty() &&
                             (Drive[0] == '\\' ? caption[0] == '/'
                                               : toupper(static_cast<unsigned char>(caption[0])) ==
                                                     toupper(static_cast<unsigned char>(Drive[0])));
        // Only the first match becomes current; the fonts of every button were reset just above.
        if (current && FCurrentButton < 0)
        {
            button->SetDown(true);
            button->Font()->SetStyle(TFontStyles{fsBold});
            FCurrentButton = static_cast<int>(i);
        }
    }
    // UpdateCaption reads this caption, so it is set first.
    Volume->SetCaption(Fileutil::GetVolumeName(Drive));
    UpdateCaption();
}

void TfTree::FolderViewBeforeScan(TObject *)
{
    // The tree window takes no input during the scan; FolderViewAfterScan enables it again.
    SetEnabled(false);
    // CreateForm stores the new window in fScan.
    Application->CreateForm(fScan);
    CenterForm(fScan, this);
    fScan->Count->Tag = 0;
    fScan->Show();
}

void TfTree::FolderViewScan(TObject *, char *Folder)
{
    if (fScan)
        fScan->Step(Folder);
    // Lets both windows repaint, and the scan window show its count, while the scan runs.
    Application->ProcessMessages();
}

void TfTree::FolderViewAfterScan(TObject *)
{
    // Enabled again before the scan window goes, so that focus can return here.
    SetEnabled(true);
    if (fScan)
    {
        TfScan *scan = fScan;
        // It frees itself from the message loop; the pointer is for the scan only.
        fScan = nullptr;
        // Hidden now, it is no longer the active window: a message box shown before the queue
        // frees it (a failed load or save of the tree right after the scan) would be owned by
        // it and would go with it, unseen.
        scan->Hide();
        scan->Close();
    }
}

void TfTree::FolderViewFindChange(TObject *, const AnsiString &Text)
{
    // The label hides when the find text is empty; the text is shown in capitals after a space.
    lFind->SetVisible(!Text.empty());
    lFind->SetCaption(" " + UpperCase(Text));
}

void TfTree::FolderViewSelect(TObject *)
{
    const AnsiString folder = FolderView->GetFolder();
    if (!folder.empty() && Fileutil::DirExists(folder))
    {
        // A folder that still exists ends the window with mrOk.
        SetModalResult(mrOk);
        return;
    }
    Application->MessageBox(LoadStr(IDS_TREE_FOLDER_NOT_FOUND), LoadStr(IDS_ERROR_CAPTION),
                            MB_OK | MB_ICONERROR);
    // A folder that is gone leaves the tree; the root stays (a drive without its root is not a
    // tree the control can show).
    TTreeItem *item = FolderView->Focused();
    if (item && item != FolderView->Items()->Root())
    {
        FolderView->Items()->Delete(item);
        FolderView->SaveTree();
    }
}

void TfTree::FolderViewMouseUp(TObject *, TMouseButton Button, TShiftState, int X, int Y)
{
    // Only a right click on an item opens the menu.
    if (Button != mbRight || !FolderView->GetItemAt(X, Y))
        return;
    TTreeItem *item = FolderView->Focused();
    // The expand entry shows only for an item with children, with its caption saying what a click
    // will do.
    Expanded1->SetVisible(item && item->FirstChild);
    if (item)
        Expanded1->SetCaption(LoadStr(item->Expanded() ? IDS_TREE_COLLAPSE : IDS_TREE_EXPAND));
    TPoint screen = FolderView->ClientToScreen(TPoint{X, Y});
    // Tells the menu which control it was opened from.
    PopupMenu->SetPopupComponent(FolderView);
    PopupMenu->Popup(screen.x, screen.y);
}

void TfTree::FolderViewKeyDown(TObject *, WORD &Key, TShiftState Shift)
{
    // Ctrl combinations are left alone for the menu shortcuts, such as Ctrl+Right.
    if (Shift.Contains(ssCtrl))
        return;
    if (Shift.Contains(ssAlt))
    {
        if (Key == VK_RETURN)
        {
            ShowFolderProperties();
            Key = 0;
        }
        return;
    }
    if (Shift.Contains(ssShift))
    {
        // With Shift, a letter key switches to that drive: Shift+D goes to "D:".
        if (Key >= 'A' && Key <= 'Z')
        {
            FolderView->SetDrive(AnsiString(1, static_cast<char>(Key)) + ":");
            Key = 0;
        }
        return;
    }
    TTreeItem *item = FolderView->Focused();
    switch (Key)
    {
    case VK_F2:
        RenameFolder();
        break;
    case VK_INSERT:
    case VK_F7:
        NewFolder();
        break;
    case VK_DELETE:
    case VK_F8:
        DeleteFolder();
        break;
    case VK_F5:
        FolderView->Refresh();
        break;
    case VK_F6:
        FolderView->PartRefresh();
        break;
    case VK_ADD:
        if (item && item->FirstChild && !item->Expanded())
            item->SetExpanded(true);
        break;
    case VK_SUBTRACT:
        // The root may be expanded with + but never collapsed with -.
        if (item && item->FirstChild && item->Expanded() && item != FolderView->Items()->Root())
            item->SetExpanded(false);
        break;
    default:
        // Keys not handled here keep their value and go on to the view.
        return;
    }
    // A handled key is cleared so that the view does not act on it again.
    Key = 0;
}

void TfTree::BtnStatusBar1Click(TObject *, int Index)
{
    switch (Index)
    {
    // The cases follow the order of the status bar's items.
    case 0:
        RenameFolder();
        break;
    case 1:
        FolderView->FindNext();
        break;
    case 2:
        FolderView->Refresh();
        break;
    case 3:
        FolderView->PartRefresh();
        break;
    case 4:
        NewFolder();
        break;
    case 5:
        DeleteFolder();
        break;
    case 6:
        ShowFolderProperties();
        break;
    }
}

// --- Folder commands --------------------------------------------------------------------------

void TfTree::RenameFolder()
{
    TTreeItem *item = FolderView->Focused();
    // The root cannot be renamed.
    if (!item || item == FolderView->Items()->Root())
        return;
    AnsiString name = item->Name();
    // The box reopens with the typed name after an invalid name or a failed move; only Cancel ends
    // the loop.
    while (InputString({this, LoadStr(IDS_RENAME_CAPTION), LoadStr(IDS_RENAME_PROMPT), &name,
                        true}) == mrOk)
    {
        // The name is the folder's own: a path (..\x, a\b) would move it elsewhere.
        if (!IsValidFileName(name))
        {
            ShowError(ERROR_INVALID_NAME, LoadStr(IDS_ERROR_CAPTION), true);
            continue;
        }
        const AnsiString oldPath = item->GetPath();
        // The new name stays in the same parent folder.
        const AnsiString newPath = Fileutil::AddToPath(Fileutil::ExtractFileDir(oldPath), name);
        // The program's current folder is the one its main window shows, and the system keeps
        // a current folder from being renamed: it waits in the parent meanwhile, then follows
        // the folder to its new name (also from below it, or it would name a path gone).
        const AnsiString current = GetCurrentDir();
        const bool holds = IsFolderOrInside(current, oldPath);
        if (holds)
            SetCurrentDirectoryA(ExtractFilePath(oldPath).c_str());
        bool moved = false;
        DWORD error = 0;
        WhileReleased(oldPath, [&] {
            moved = MoveFileA(oldPath.c_str(), newPath.c_str());
            // The error is read at once, before any other call can overwrite it.
            error = GetLastError();
        });
        if (moved)
        {
            if (holds)
                SetCurrentDirectoryA(RenamedPath(current, oldPath, newPath).c_str());
            item->SetName(name);
            TreeChanged();
            // The tree tells no change of the focused item for a rename: the address follows.
            Address->SetText(FolderView->GetFolder());
            if (TreeFolderEvents.Renamed)
                TreeFolderEvents.Renamed(oldPath, newPath);
            return;
        }
        // On failure the current folder goes back to where it was, and the box opens again after
        // the message.
        if (holds)
            SetCurrentDirectoryA(current.c_str());
        Application->MessageBox(SysErrorMessage(error), Application->Title(), MB_OK);
    }
}

void TfTree::NewFolder()
{
    // Unlike a rename, a new folder may be made under the root.
    TTreeItem *parent = FolderView->Focused();
    if (!parent)
        return;
    // The default name is the same text as the box's caption.
    AnsiString name = LoadStr(IDS_NEW_FOLDER);
    while (InputString({this, LoadStr(IDS_NEW_FOLDER), LoadStr(IDS_NEW_FOLDER_PROMPT), &name,
                        true}) == mrOk)
    {
        // A path would create the folder elsewhere than the child the tree adds.
        if (!IsValidFileName(name))
        {
            ShowError(ERROR_INVALID_NAME, LoadStr(IDS_ERROR_CAPTION), true);
            continue;
        }
        const AnsiString path = Fileutil::AddToPath(parent->GetPath(), name);
        if (CreateDirectoryA(path.c_str(), nullptr))
        {
            // When AddChild gives no item, the focus stays where it was; Created is still called
            // for the folder made on disk.
            if (TTreeItem *child = FolderView->Items()->AddChild(parent, name))
                FolderView->SetFocused(child);
            if (TreeFolderEvents.Created)
                TreeFolderEvents.Created(path);
            return;
        }
        // The error is shown and the box opens again with the typed name.
        ShowError(static_cast<int>(GetLastError()), LoadStr(IDS_ERROR_CAPTION), true);
    }
}

void TfTree::DeleteFolder()
{
    TTreeItem *item = FolderView->Focused();
    // The root cannot be deleted.
    if (!item || item == FolderView->Items()->Root())
        return;
    const int answer = ConfirmDialog(
        this, Format(LoadStr(IDS_RECYCLE_FOLDER_QUESTION).c_str(), item->Name().c_str()), NoBtn,
        false);
    // Yes sends the folder to the recycle bin and All deletes it for good, as SetRecycle below
    // shows; any other answer does nothing.
    if (answer != mrAll && answer != mrYes)
        return;
    const AnsiString path = item->GetPath();
    // As for a rename: the program's current folder may not be inside the folder deleted.
    const AnsiString current = GetCurrentDir();
    const bool holds = IsFolderOrInside(current, path);
    if (holds)
        SetCurrentDirectoryA(ExtractFilePath(path).c_str());
    TFileDelete deleter(Handle(), *Sink);
    deleter.SetRecycle(answer == mrYes);
    deleter.Selection->Add(path);
    int result = 0;
    WhileReleased(path, [&] { result = deleter.Execute(); });
    // A folder already gone counts as deleted, and its item leaves the tree too.
    if (result == 0 || result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND)
    {
        FolderView->Items()->Delete(item);
        FolderView->SaveTree();
        FolderView->Redraw();
    }
    // Whatever went (a delete may stop half way), the folders shown elsewhere are read again.
    if (holds && !SetCurrentDirectoryA(current.c_str()))
        SetCurrentDirectoryA(ExtractFilePath(path).c_str());
    if (TreeFolderEvents.Deleted)
        TreeFolderEvents.Deleted(path);
}

void TfTree::ShowFolderProperties()
{
    const AnsiString path = FocusedPath();
    if (!path.empty())
        Fileutil::ShowProperties(path);
}

void TfTree::GoSpecialFolder(int Tag)
{
    // Shell folder names, indexed by the menus' Tags: 0 Desktop, 1 Start Menu, 2 Personal (My
    // Documents); any other Tag does nothing.
    static const char *const names[] = {"Desktop", "Start Menu", "Personal"};
    if (Tag < 0 || Tag > 2)
        return;
    FolderView->SetFolder(Fileutil::GetShellFolderPath(names[Tag]));
}

void TfTree::ToggleHiddenFolders()
{
    const bool show = !FolderView->ShowHiddenFolder();
    FolderView->SetShowHiddenFolder(show);
    // The menu check follows the view, and the hint is shown only when hidden folders are turned
    // on.
    ShowHiddenFolders1->SetChecked(show);
    if (show)
        Application->MessageBox(LoadStr(IDS_TREE_HIDDEN_FOLDERS_HINT), Application->Title(),
                                MB_OK | MB_ICONINFORMATION);
}

// --- Favourites -------------------------------------------------------------------------------

void TfTree::BuildFavorites()
{
    TMenuItem *items = pmFavorites->Items();
    // Removes the entries of an earlier build and keeps the two fixed items.
    while (items->Count() > 2)
        items->Delete(0);
    TStringList lines;
    // Without the file, only the fixed items remain.
    if (FileExists(FavoritesFile))
        lines.LoadFromFile(FavoritesFile);
    // Walking the lines backwards with Insert(0) keeps the file's order: for lines A and B, B goes
    // in first and A lands above it.
    for (int i = lines.Count() - 1; i >= 0; --i)
    {
        const AnsiString line = lines.Strings(i);
        // A line is "name=path", split at its first '=', so a name cannot contain '=' and a path
        // can; lines without '=' are skipped.
        const size_t equals = line.find('=');
        if (equals == AnsiString::npos)
            continue;
        TMenuItem *item = NewItem(this, line.substr(0, equals));
        // The path is kept in the item's hint and read back by its click handler.
        item->SetHint(line.substr(equals + 1));
        // Made transparent before the item joins the menu: a change of the picture rebuilds the
        // menu, which must never happen while the system draws it.
        item->Bitmap()->LoadFromResourceName(GetModuleHandleA(nullptr), "DIR");
        item->Bitmap()->SetTransparent(true);
        item->OnClick = [this, item](TObject *) { FolderView->SetFolder(item->Hint()); };
        // These items are made after OwnerDrawItems ran, so they get their drawing handler here.
        item->OnDrawItem = DrawTreeMenuItem;
        items->Insert(0, item);
    }
}

void TfTree::AddFavorites()
{
    TTreeItem *item = FolderView->Focused();
    if (!item)
        return;
    AnsiString name = item->Name();
    // The prompt shows the folder's own name above the request for a display name.
    const AnsiString prompt =
        Format("\"%s\"\n\n%s", item->Name().c_str(), LoadStr(IDS_DISPLAY_NAME).c_str());
    if (InputString({this, LoadStr(IDS_ADD_FAVORITES), prompt, &name, true}) != mrOk)
        return;
    AddFavoriteToFile(FavoritesFile, name, item->GetPath());
    // Rebuilt at once, so the new entry shows the next time the menu opens.
    BuildFavorites();
}

// --- Showing and closing ----------------------------------------------------------------------

void TfTree::FormShow(TObject *)
{
    // The caption is taken at show time, before UpdateCaption adds the drive and volume to it.
    FBaseCaption = Caption();
    UpdateCaption();
    // The hidden-folders setting is applied here from FSettings, not in ApplySettings.
    FolderView->SetShowHiddenFolder(FSettings.HiddenFolders);
    ShowHiddenFolders1->SetChecked(FolderView->ShowHiddenFolder());
}

void TfTree::FormClose(TObject *, TCloseAction &)
{
    // Starting from FSettings carries over every field not changed here, such as the font and the
    // tree root.
    TTreeWindowSettings settings = FSettings;
    settings.Maximized = WindowState() == wsMaximized;
    settings.Bounds = NormalBoundsRect();
    settings.HiddenFolders = FolderView->ShowHiddenFolder();
    // Without a Save function, the settings are dropped.
    if (TreeSettingsStore.Save)
        TreeSettingsStore.Save(settings);
}
