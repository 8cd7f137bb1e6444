// TfTree: the folder tree window ("Folder Tree") around TVelmoraFolderView, and the folder
// picker the other commands use (SelectFolder, Common.h). The user picks a folder with Enter, a
// double click or the pop-up's "Select"; the window closes with OK when that folder exists.
// Around the tree: drive buttons (and one for the network), an address line, favourites shared
// with the main window, folder commands (rename, delete, new folder, properties, special
// folders), expand and collapse commands, full and partial rescans, hidden folders and a
// function-key bar. TfScan is shown while a drive is scanned.
//
// Settings: the window reads its placement, font and tree options from the main window's
// settings file and writes its placement and the hidden-folder choice back when it closes,
// through TreeSettingsStore, which the main window binds to its file.
//
// The expand and collapse rules work on the model alone (ExpandFocused and its neighbours).
#pragma once

#include "framework/Forms.h"

#include <functional>
#include <vector>

class TBtnStatusBar;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOperationSink;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
class TToolButton;
class TTreeItem;
class TTreeItems;
class TVelmoraFolderView;
class TXPanel;
class TXPComboBox;

// The window's keys of the settings file.
struct TTreeWindowSettings
{
    bool SameWndSize = true; // [Option] SameWndSize: open over the main window
    TRect MainBounds{};      // the main window's bounds, used with SameWndSize
    bool Maximized = false;  // [Window] Tree, used without SameWndSize
    TRect Bounds{100, 100, 900, 700};
    AnsiString FontName = "MS Sans Serif"; // [Option] TFont (the style is not used here)
    int FontSize = 9;
    bool TreeRoot = false; // [Option] TreeRoot, TreePath
    AnsiString TreePath;
    bool HiddenFolders = false; // [Option] FHidden
};

// Where the settings come from and go to. Load is asked when the window is made; Save gets the
// placement and the hidden-folder choice when it closes (and flushes the file). By default
// Load gives the defaults over the application's main form and Save keeps nothing.
struct TTreeSettingsStore
{
    std::function<TTreeWindowSettings()> Load;
    std::function<void(const TTreeWindowSettings &Settings)> Save;
};
extern TTreeSettingsStore TreeSettingsStore;

// What the window's folder commands changed on the disk, told after each change to whoever shows
// those folders elsewhere (the main window, while it lives). Unset, nobody is told.
struct TTreeFolderEvents
{
    // Runs Change, the rename or delete of the folder Path, while the windows that show Path
    // (or a folder inside it) let go of it: a folder they hold open cannot go. Unset, Change runs
    // alone.
    std::function<void(const AnsiString &Path, const std::function<void()> &Change)> Releasing;
    // A folder was renamed: its old and its new full path.
    std::function<void(const AnsiString &OldPath, const AnsiString &NewPath)> Renamed;
    // A folder was made, or deleted: its full path.
    std::function<void(const AnsiString &Path)> Created;
    std::function<void(const AnsiString &Path)> Deleted;
};
extern TTreeFolderEvents TreeFolderEvents;

// The path that Path has after the folder OldPath was renamed to NewPath: NewPath itself, or
// NewPath with the rest of Path below it; empty when Path is neither OldPath nor inside it.
// Paths compare without regard to case.
AnsiString RenamedPath(const AnsiString &Path, const AnsiString &OldPath,
                       const AnsiString &NewPath);

// --- The expand and collapse commands on the model --------------------------------------------

// Tags 0..3 on the focused item: odd expands, even collapses; 2 and 3 take its subtree along.
// Nothing for an empty model, no focused item or the root.
void ExpandFocused(TTreeItems &Items, TTreeItem *Focused, int Tag);
// Every child of the root with its subtree: expanded (true) or collapsed.
void ExpandWholeTree(TTreeItems &Items, bool Expand);
// The focused item and the items after it in pre-order that lie deeper are expanded exactly
// when their level is less than the focused level + Levels.
void ExpandLevels(TTreeItems &Items, TTreeItem *Focused, int Levels);

class TfTree : public TForm
{
  public:
    explicit TfTree(TComponent *AOwner);
    ~TfTree() override;

    TVelmoraFolderView *FolderView = nullptr;
    TBtnStatusBar *BtnStatusBar1 = nullptr;
    TXPComboBox *Address = nullptr;
    TLabel *AddressLabel = nullptr;
    TPanel *Volume = nullptr;
    TLabel *lFind = nullptr;
    TToolBar *ToolBar = nullptr;
    TToolButton *ToolButton1 = nullptr; // "Favorites ": drops down pmFavorites
    TToolButton *ToolButton2 = nullptr; // My Documents
    TToolButton *ToolButton3 = nullptr; // Desktop
    TXPanel *pDrives = nullptr;
    TMainMenu *MainMenu = nullptr;
    TMenuItem *ShowHiddenFolders1 = nullptr;
    TPopupMenu *PopupMenu = nullptr;
    TMenuItem *Expanded1 = nullptr;
    TPopupMenu *pmFavorites = nullptr;

    // The drive buttons in order; the last one ("/") is the network's.
    const std::vector<TSpeedButton *> &DriveButtons() const { return FDriveButtons; }
    // The button shown as current, or -1.
    int CurrentButton() const { return FCurrentButton; }
    // The favourites file ("favorite.dat" beside the program; lines name=path).
    AnsiString FavoritesFile;
    // Where the delete command reports (the program's windows unless a test sets its own).
    TOperationSink *Sink;

    // The folder commands on the focused folder.
    void RenameFolder();
    void NewFolder();
    void DeleteFolder();
    void ShowFolderProperties();
    void AddFavorites();
    // Goes to a special folder: 0 Desktop, 1 Start Menu, 2 My Documents.
    void GoSpecialFolder(int Tag);
    void ToggleHiddenFolders();
    // Rebuilds the favourites menu from the file (the two fixed items stay).
    void BuildFavorites();

    void DriveButtonClick(TObject *Sender);
    void FolderViewChange(TObject *Sender);
    void FolderViewChangeDrive(const AnsiString &Drive);
    void FolderViewBeforeScan(TObject *Sender);
    void FolderViewScan(TObject *Sender, char *Folder);
    void FolderViewAfterScan(TObject *Sender);
    void FolderViewFindChange(TObject *Sender, const AnsiString &Text);
    void FolderViewSelect(TObject *Sender);
    void FolderViewMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FolderViewKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void BtnStatusBar1Click(TObject *Sender, int Index);
    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

  private:
    void MakeMenus();
    void MakeDriveButtons();
    void ApplySettings(const TTreeWindowSettings &Settings);
    void UpdateCaption();
    // Repaints the tree and saves it after a change made here.
    void TreeChanged();
    AnsiString FocusedPath() const;

    std::vector<TSpeedButton *> FDriveButtons;
    int FCurrentButton = -1;
    AnsiString FBaseCaption;
    TTreeWindowSettings FSettings;
};

// The window while SelectFolder has it up.
extern TfTree *fTree;
