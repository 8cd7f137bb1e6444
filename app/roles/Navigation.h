// Navigation: everything by which the user changes the folder shown in the main window's file
// list, and what the window does after every change. The address box, opening the focused
// item, Refresh, Up and Root, Back and Forward with their history menus, and the three work
// folders, the folder tree window (Tree) and the network browser. Every change goes through the
// list's SetFolder (through the command context, Commandcontext.h), whose change-folder event
// comes back to FileViewChangeDir, the one place that updates the rest of the window.
//
// Handlers keep the names the menu items and buttons will call; items that share a handler
// carry their value in their Tag (work folders: buttons 1..3, menu items 0..2).
#pragma once

#include "app/rules/Navigationrules.h"
#include "framework/Controls.h"
#include "framework/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TCommandContext;
class TMainForm;
class TPanel;
class TShape;
class TSpeedButton;
class TTreeFolderEventsBinding;
class TTreeSettingsBinding;

class TNavigation
{
  public:
    explicit TNavigation(TMainForm &Form);
    ~TNavigation();

    // The work-folder panel at the right of the address panel and its buttons (captions "1" to
    // "3", tags 1..3), made here, owned by the form.
    TPanel *pWorkFolder = nullptr;
    TSpeedButton *bWork[3] = {nullptr, nullptr, nullptr};

    // --- Handlers ------------------------------------------------------------------------------
    void cbAddressKeyPress(TObject *Sender, char &Key);
    void cbAddressDropDown(TObject *Sender);
    // The box lost the focus without Enter: what was typed is dropped for the folder shown.
    void cbAddressExit(TObject *Sender);
    void cbAddressClick(TObject *Sender);
    void FileViewOpen(TObject *Sender, bool &Handled);
    void Open1Click(TObject *Sender);
    void Refresh1Click(TObject *Sender);
    void Up1Click(TObject *Sender);
    void Top1Click(TObject *Sender);
    void Back1Click(TObject *Sender);
    void Foward1Click(TObject *Sender);
    // An item of the Back or Forward history menu: shows its folder as a new visit.
    void HistoryItemClick(const AnsiString &Folder);
    // The folder tree window as a folder chooser on the list's drive; shows the folder picked.
    void Tree1Click(TObject *Sender);
    // The network browser from the shown drive; shows the share picked.
    void Network1Click(TObject *Sender);
    void bWork1Click(TObject *Sender);
    void bWork1MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SetWorkFolder(TObject *Sender);
    void GoWorkFolder(TObject *Sender);
    void FileViewChangeDir(TObject *Sender);
    void SHChangeNotifyChange(TObject *Sender);
    // The folder tree window renames or deletes Path by Change: while it runs, the watcher lets
    // go of the shown folder when that is Path or inside it.
    void TreeFolderReleasing(const AnsiString &Path, const std::function<void()> &Change);
    // The folder tree window renamed a folder: a list that shows it (or a folder inside it)
    // shows it by its new name, and a list that holds it as an entry is read again.
    void TreeFolderRenamed(const AnsiString &OldPath, const AnsiString &NewPath);
    // The folder tree window made or deleted Path: a list that holds it as an entry is read
    // again, and a list whose folder went with it shows the nearest folder above that is left.
    void TreeFolderChanged(const AnsiString &Path);

    // --- Operations ----------------------------------------------------------------------------
    void GoToWorkFolder(int Index);
    // Stores Path in an empty slot (true) and sets its button's hint; recolours the buttons.
    bool AssignWorkFolder(int Index, const AnsiString &Path);
    // The address box's drop-down: one item per drive, then "Network".
    void FillDriveList();
    // Hands the history menus' entries to OnHistoryMenus.
    void RebuildHistoryMenus();
    // The work-button colours for the folder shown.
    void ColorWorkButtons();

    const TNavigationHistory &History() const { return FHistory; }
    const TWorkFolders &WorkFolders() const { return FWorkFolders; }
    // Shows Folder without recording it as a visit (a return to a folder already recorded).
    void ShowFolderUnrecorded(const AnsiString &Folder);
    // The next folder change enters an archive: recorded as a visit, which moves inside the
    // archive are not.
    void EnteringArchive() { FEnteringArchive = true; }
    // Shows Folder, the folder that holds the archive just left: a step back when the visit
    // before the archive was that folder, else a visit of its own. False when it cannot be shown.
    bool LeaveArchiveFor(const AnsiString &Folder);
    // The last folder shown outside an archive.
    const AnsiString &LastFolder() const { return FLastFolder; }

    // --- Hooks for the parts of the window made elsewhere ---------------------------------------
    // The history menus' entries changed (Back: oldest first; Forward: next first).
    std::function<void(const std::vector<AnsiString> &Back, const std::vector<AnsiString> &Forward)>
        OnHistoryMenus;
    // After every folder change and history move: whether Back and Forward can go.
    std::function<void(bool CanBack, bool CanForward)> OnBackForwardState;
    // Changes the folder inside the archive shown (".." up, "\" its top); while an archive is
    // shown Up and Root go through it instead of the disk.
    std::function<void(const AnsiString &Folder)> ArchiveChangeFolder;
    // Opens an archive file as a folder of the list, at a folder inside it ("" its root); false
    // when the archive does not hold that folder. Unset, archives are opened as files.
    std::function<bool(const AnsiString &FileName, const AnsiString &Folder)> OpenArchive;
    // Opens the focused entry while an archive is shown (a folder of it, "..", a drive entry or
    // a member); unset, the list's own opening runs.
    std::function<void()> OpenInArchive;
    // The network browser, from a start path; returns the chosen path (empty when cancelled).
    // BrowseNetwork (dialogs/Common.h) over the window unless replaced.
    std::function<AnsiString(const AnsiString &StartPath)> BrowseNetwork;

  private:
    // Shows a folder of the disk, or a folder inside an archive by the address the list shows
    // for it (C:\dl\a.zip\src). False when neither could be shown.
    bool ShowFolder(const AnsiString &Folder);
    // Opens the archive that Path leads into at the folder inside it; false when no component
    // of Path is an archive file, or the archive lacks the folder.
    bool OpenArchiveAddress(const AnsiString &Path);
    // Whether a typed address that is no folder of the disk is one inside an archive that the
    // list opens itself.
    bool OpensAsArchive(const AnsiString &Path) const;
    // Shows Folder as the user asked for it (an entry opened, a typed address, a folder picked):
    // when it cannot be entered the list stays and the system's reason is shown in a box.
    bool EnterFolder(const AnsiString &Folder);
    // False, after an error box that names Path, when a component of Path is a name the ANSI
    // file functions would take for another entry or a device (Fileutil::IsReservedFileName),
    // or, unless Typed, holds a '?' that the listing gave for a character the code page lacks.
    // A typed '?' is the user's own wildcard and is left to fail where it is used.
    bool CheckUsableNames(const AnsiString &Path, bool Typed);
    // The error box of the navigation commands.
    void ShowErrorText(const AnsiString &Text);
    void BackForwardChanged();

    TMainForm &FForm;
    TCommandContext &FContext;
    TNavigationHistory FHistory;
    TWorkFolders FWorkFolders;
    AnsiString FLastFolder;
    bool FEnteringArchive = false;
    // The tree window keeps its settings in this window's settings file.
    std::unique_ptr<TTreeSettingsBinding> FTreeSettings;
    std::unique_ptr<TTreeFolderEventsBinding> FTreeFolderEvents;
};
