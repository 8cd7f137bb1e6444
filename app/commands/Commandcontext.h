// The command context: the one way the roles of the main window see its file list, and what
// their commands share. TMainForm owns one (TMainForm::Context(), made over the form by
// MakeMainCommandContext); a test hands a role a fake of its own instead of a whole window.
//
// The list as the commands know it: its entries and their marks, the focused entry, the folder
// and drive shown, whether it shows an archive's members, and the calls that change it (marks,
// focus, another folder, a reload, descriptions). On top of these, in this class and so once for
// every implementation: the operands of a command (the selection, else the focused entry) and
// the folder they live in, taking done entries out of the list, a reload that keeps the focus,
// the target chooser of copy, move and extract, the conflict question of the copy engine, and
// the saved tree files that follow copies and moves of folders.
//
// Also the window's services a command needs (the owner of its dialogs, the options, the
// folder watcher, the completion sound, the status area, the program's temporary folder), the
// dialogs through which the commands ask the user (TCommandDialogs, owned here, so that a test
// scripts the answers of one window without touching anything global), the sink every engine
// reports through, the last target and the last operands, and TCommandScope, the protected block
// every command runs in.
//
// The roles that adapt the list control itself (how it looks, its mouse and its owner-data
// filling: view, folder settings, drag and drop, archive browsing) get the control from the form
// as well; what they do to entries and folders still goes through here.
#pragma once

#include "app/settings/Settings.h"
#include "framework/StringList.h"
#include "framework/Types.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TArchive;
class TCustomForm;
class TFile;
class TFileCopy;
class TFiles;
class TMainForm;
class TObject;
class TOperationSink;
class TStrings;
struct TInputStringParams;
struct TSelectFolderParams;

// The dialogs of the commands. Each is the program's own unless a test replaces it; they belong
// to one window's context, so nothing a test scripts outlives that window.
struct TCommandDialogs
{
    // The drive chooser (SelectDrive, centred, no rows left out) with the three work folders
    // as extra rows: Drive goes in as the shown drive and comes out as the choice (a letter, a
    // work-folder digit or a share). The modal result: 1 when a row was chosen.
    std::function<int(TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders)>
        SelectDrive;
    // The folder picker (the folder tree window, SelectFolder) of the commands: the target of
    // copy, move and extract after the drive chooser, the split dialog's "..." button, the Tree
    // command and the favourites organiser. PickFolder (dialogs/Common.h) asks it.
    std::function<void(const TSelectFolderParams &Params)> FolderPicker;
    // The three-button delete question (ConfirmDialog): 8 "&Delete", 6 "&Yes", 7 "&No", 2 Esc.
    std::function<int(TCustomForm *Owner, const AnsiString &Text, int DefaultButton)> Confirm;
    // The name-conflict question (AskFileExists, whose Rename button asks AskNewName): the
    // answer bits; a rename writes the new full path into Target.
    std::function<int(TCustomForm *Owner, const AnsiString &Source, char *Target)> FileExists;
    // The new name of the conflict question's Rename button (the text-input box): Name in, the
    // answer out; true when confirmed.
    std::function<bool(HWND Owner, const AnsiString &Caption, const AnsiString &Prompt,
                       AnsiString &Name)>
        AskNewName;
    // The text-input box (InputString): the modal result.
    std::function<int(const TInputStringParams &Params)> Input;
    // The save dialog of the list file: true with FileName set when the user confirmed.
    std::function<bool(TCustomForm *Owner, AnsiString &FileName)> SaveList;
    // The favourites organiser over Owner: its modal result (1 when it wrote the file). Unset,
    // Organize Favorites stands in the menu disabled.
    std::function<int(TCustomForm *Owner)> OrganizeFavorites;
};

class TCommandContext
{
  public:
    TCommandContext();
    virtual ~TCommandContext();
    TCommandContext(const TCommandContext &) = delete;
    TCommandContext &operator=(const TCommandContext &) = delete;

    // --- The window --------------------------------------------------------------------------
    // The owner of the commands' dialogs and progress windows (nullptr: the screen).
    virtual TCustomForm *Owner() = 0;
    // Owner's window, as the engines take it (nullptr: the screen).
    HWND OwnerWindow();
    // The [Option] settings as the window loaded them last.
    virtual const TOptions &Options() const = 0;
    // The settings file's programs and archive sections, read afresh.
    virtual TProgramSettings Programs() = 0;
    virtual TArchiveSettings ArchiveSettings() = 0;
    // Whether the folder tree lists hidden folders ([Option] FHidden, which the tree window
    // writes when it closes, read afresh): the tree files are patched as its rescan would fill
    // them.
    virtual bool TreeShowsHidden() = 0;
    // The work folder of a slot (0..2); empty when unset.
    virtual AnsiString WorkFolder(int Index) = 0;
    // The watcher of the shown folder off or on (its lock keeps it off while automatic refresh
    // is off).
    virtual void SetWatcherActive(bool Active) = 0;
    // "complete.wav" when [Option] Sound is on.
    virtual void PlayCompletionSound() = 0;
    // The status area: Requery reads the disk's free space again, FileInfo shows the focused
    // entry again. UpdateFileInfo alone redraws the focused entry's panel.
    virtual void UpdateStatus(bool Requery, bool FileInfo) = 0;
    virtual void UpdateFileInfo() = 0;
    // The program's own temporary folder (made when asked for, removed at exit); empty when it
    // cannot be made.
    virtual AnsiString ProgramTempFolder() = 0;

    // --- The list ----------------------------------------------------------------------------
    // The entries in list order. Their indexes are the ones the calls below take.
    virtual TFiles &Files() = 0;
    // The focused entry (nullptr when there is none) and its index (-1).
    virtual TFile *FocusedItem() const = 0;
    virtual int FocusIndex() const = 0;
    // Focuses the entry at Index (nothing outside the list) and brings it into view.
    virtual void Focus(int Index) = 0;
    // The number of marked entries and their summed sizes.
    virtual int SelectedCount() const = 0;
    virtual std::uint64_t SelectedSize() const = 0;
    // Marks or unmarks the entry at Index (drive entries and ".." are never marked). The
    // entries are painted again by Repaint, or at the end of a TMarksUpdate.
    virtual void Select(int Index) = 0;
    virtual void Deselect(int Index) = 0;
    // Marks or unmarks every entry, folders only WithFolders; the list is painted again.
    virtual void SelectAll(bool WithFolders) = 0;
    virtual void DeselectAll(bool WithFolders) = 0;
    // A bracket around many marks (TMarksUpdate): the selection's panels follow once at its end.
    virtual void BeginMarks() = 0;
    virtual void EndMarks() = 0;
    // Paints the list again (after marks or entries changed in place).
    virtual void Repaint() = 0;
    // The folder shown (inside an archive: its address, as the address box shows it), its
    // drive ("C:"), and the last folder of each drive the list has shown ("C:\=C:\data").
    virtual AnsiString Folder() const = 0;
    virtual AnsiString Drive() const = 0;
    virtual TStringList *DriveFolders() = 0;
    // Shows another folder ("..", "\" and relative paths too); false when it cannot be shown
    // (GetLastError says why). Every change comes back to the navigation as one event.
    virtual bool SetFolder(const AnsiString &Folder) = 0;
    // Shows the last folder of a drive ("D:" or "D:\").
    virtual void SetDrive(const AnsiString &Drive) = 0;
    // Reads the folder again, focusing the entry named Focus (the first when it is not there),
    // the marks kept by name with KeepSelection.
    virtual void Refresh(const AnsiString &Focus, bool KeepSelection) = 0;
    // Opens the focused entry as Enter in the list does.
    virtual void OpenFocused() = 0;
    // Gives the list the keyboard focus.
    virtual void FocusList() = 0;
    // The type-ahead text typed into the list (empty when no search is being typed), and the
    // end of that search.
    virtual AnsiString TypeAheadText() const = 0;
    virtual void EndTypeAhead() = 0;
    // The list shows the members of an archive (owner-data mode) instead of a folder of the
    // disk, and the archive it shows (nullptr when it shows the disk).
    virtual bool InArchive() const = 0;
    virtual TArchive *ShownArchive() const = 0;
    // The list shows hidden entries (the View menu's Show Hidden Files).
    virtual bool ShowsHidden() const = 0;
    // The shown folder's descriptions file ("descript.dat"): whether it has one, writing the
    // entries' descriptions to it, and reading them from it again.
    virtual bool HasDescriptions() const = 0;
    virtual void SaveDescriptions() = 0;
    virtual void LoadDescriptions() = 0;

    // --- Built on the list, once for every implementation ------------------------------------
    // Something is marked, or the focused entry is neither a drive entry nor "..".
    bool HasOperands() const;
    // The folder the operands live in: the archive's current folder inside an archive.
    AnsiString OperandFolder() const;
    // The folder of the disk shown, or the one holding the archive shown.
    AnsiString DiskFolder() const;
    // The focused entry's path (a drive entry's root); empty without one.
    AnsiString FocusedPath() const;
    // The marked entries in list order (the focused one when none is marked) into List, as
    // full paths (member paths inside an archive) or names, each with its TFile as object;
    // remembered as the last selection.
    void GetSelection(TStringList &List, bool FullPaths);
    // Reads the folder again with the focus on the entry focused now.
    void RefreshKeepingFocus(bool KeepSelection);
    // Takes the entry of each done operand (by name) out of the list in one pass, without a
    // rescan; the focus stays on its entry, or goes to the next one left when its own went (the
    // last one when none follows).
    void RemoveDone(const TStringList &Operands, const std::function<bool(int Index)> &Done);
    // Takes the entries at Indexes out of the list; the focus follows as in RemoveDone.
    void RemoveEntries(std::vector<int> Indexes);

    // --- Targets, conflicts and tree files ---------------------------------------------------
    // Asks for a target folder into LastDestination: the drive chooser, then (unless a work
    // folder, or a removable drive's root with [Option] NoTreeA, was chosen) the folder picker
    // on that drive. False when cancelled or empty.
    bool SelectTarget();
    // The copy engine's conflict handler: an answer given with "All" stands for the rest of
    // the run.
    void CopyFileExists(TObject *Sender, const char *Source, int *Flags, char *Target);
    // The saved tree file of a drive: GetTreeInfoFile with [Option] TreePath and TreeRoot
    // unless TreeFileOf replaces it.
    AnsiString GetTreeFile(const AnsiString &Drive);
    // After folders were copied or moved into Target: the saved tree file of each drive
    // involved that has one takes the change, so that the folder tree and the pickers show it
    // without a rescan. Folders holds the source paths of the folders done, Names the name
    // each got in Target (its own, or the one a Rename answer to a name conflict gave it).
    // Where both drives have tree files the target's takes the source's entries
    // (MoveTreeInfo); a target tree without a source tree gets the folders as a rescan finds
    // them; on a move, a source tree without a target tree loses them.
    void PatchTreeFiles(const TStrings &Folders, const TStrings &Names, const AnsiString &Target,
                        bool Move);
    // PatchTreeFiles with the folders of Copy's selection that its run put into Target, under
    // the names they got there.
    void PatchTreeFilesAfter(const TFileCopy &Copy, const AnsiString &Target, bool Move);

    // --- Shared state ------------------------------------------------------------------------
    // The folder last chosen as a copy, move or extraction target (empty at start), and the
    // operands of the last command that collected any.
    AnsiString LastDestination;
    TStringList LastSelection;
    TCommandDialogs Dialogs;
    // The sink every engine of the window reports through.
    TOperationSink *Sink;
    // Replaces the saved tree file of a drive (tests keep their tree files in their own folders).
    std::function<AnsiString(const AnsiString &Drive)> TreeFileOf;
};

// A bracket around many marks (TCommandContext::BeginMarks/EndMarks) that closes on every way
// out; the list is painted again at its end.
class TMarksUpdate
{
  public:
    explicit TMarksUpdate(TCommandContext &Context) : FContext(Context) { FContext.BeginMarks(); }
    ~TMarksUpdate()
    {
        FContext.EndMarks();
        FContext.Repaint();
    }
    TMarksUpdate(const TMarksUpdate &) = delete;
    TMarksUpdate &operator=(const TMarksUpdate &) = delete;

  private:
    TCommandContext &FContext;
};

// A protected block for one command: the folder watcher is off while it lives and on again on
// every way out (the watcher's lock keeps it off when automatic refresh is off), and the
// owner window, if an engine left it disabled, is enabled again.
class TCommandScope
{
  public:
    explicit TCommandScope(TCommandContext &Context);
    ~TCommandScope();
    TCommandScope(const TCommandScope &) = delete;
    TCommandScope &operator=(const TCommandScope &) = delete;

  private:
    TCommandContext &FContext;
    TCustomForm *FOwner;
    bool FWasEnabled;
};

// The context of the main window over its list, its archive, its settings and its watcher, with
// the program's own dialogs.
std::unique_ptr<TCommandContext> MakeMainCommandContext(TMainForm &Form);
