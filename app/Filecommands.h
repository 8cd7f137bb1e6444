// File commands: the main window's commands that change the disk -- Copy and Move of the
// operands into a chosen folder, Delete, Create New Folder, Create New (an empty file) -- and
// Last Destination and Restore Selection. Each collects its operands from the file list, runs
// the operation engine, then brings the list, the folder descriptions and the saved tree files
// up to date without rescanning the folder.
//
// This unit also holds what every command of the window shares: the operand test and collector,
// the target chooser, the tree-file path, the conflict handler, the dialogs through which the
// commands ask the user (replaceable, so tests script the answers), and TCommandScope, the
// protected block every command runs in.
//
// While the list shows an archive, Copy extracts (through ExtractSelection, when installed),
// Move and Delete do nothing, and the commands that work on the shown folder do nothing.
#pragma once

#include "framework/Types.h"

#include <functional>

class TCustomForm;
class TMainForm;
class TObject;
class TOperationSink;
class TStringList;
struct TInputStringParams;

// The dialogs of the commands. Each is the program's own by default.
struct TCommandDialogs
{
    // The drive chooser (SelectDrive, centred, no rows left out) with the three work folders
    // as extra rows: Drive goes in as the shown drive and comes out as the choice (a letter, a
    // work-folder digit or a share). The modal result: 1 when a row was chosen. The folder
    // picker that follows is FolderPickerSlot (dialogs/Common.h).
    std::function<int(TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders)>
        SelectDrive;
    // The three-button delete question (ConfirmDialog): 8 "&Delete", 6 "&Yes", 7 "&No", 2 Esc.
    std::function<int(TCustomForm *Owner, const AnsiString &Text, int DefaultButton)> Confirm;
    // The name-conflict question (AskFileExists): the answer bits; a rename writes the new full
    // path into Target.
    std::function<int(TCustomForm *Owner, const AnsiString &Source, char *Target)> FileExists;
    // The text-input box (InputString): the modal result.
    std::function<int(const TInputStringParams &Params)> Input;
    // The save dialog of the list file: true with FileName set when the user confirmed.
    std::function<bool(TCustomForm *Owner, AnsiString &FileName)> SaveList;
};

// A protected block for one command: the folder watcher is off while it lives and on again on
// every way out (the watcher's lock keeps it off when automatic refresh is off), and the
// window, if an engine left it disabled, is enabled again.
class TCommandScope
{
  public:
    explicit TCommandScope(TMainForm &Form);
    ~TCommandScope();
    TCommandScope(const TCommandScope &) = delete;
    TCommandScope &operator=(const TCommandScope &) = delete;

  private:
    TMainForm &FForm;
    bool FWasEnabled;
};

class TFileCommands
{
  public:
    explicit TFileCommands(TMainForm &Form);

    // --- Handlers ------------------------------------------------------------------------------
    void Copy1Click(TObject *Sender);
    void Move1Click(TObject *Sender);
    void Delete1Click(TObject *Sender);
    void CreateNewFolder1Click(TObject *Sender);
    void CreateNew1Click(TObject *Sender);
    void LastDestination1Click(TObject *Sender);
    void Restorelastselection1Click(TObject *Sender);

    // --- Shared operations ---------------------------------------------------------------------
    // Something is selected, or the focused item is neither a drive item nor "..".
    bool HasOperands() const;
    bool InArchive() const;
    // The selected items in list order (the focused one when none is selected) into List, as
    // full paths or full names, each with its TFile as object; copied into the last selection.
    void GetSelection(TStringList &List, bool FullPaths);
    // The folder the operands live in: the archive's current folder inside an archive.
    AnsiString OperandFolder() const;
    // The saved tree file of a drive.
    AnsiString GetTreeFile(const AnsiString &Drive) const;
    // Asks for a target folder into LastDestination: the drive chooser, then (unless a work
    // folder, or a removable drive's root with [Option] NoTreeA, was chosen) the folder picker
    // on that drive. False when cancelled or empty.
    bool SelectTarget();
    // The copy engine's conflict handler: an answer given with "All" stands for the rest of
    // the run.
    void CopyFileExists(TObject *Sender, const char *Source, int *Flags, char *Target);
    void CopyOrMoveSelection(bool Move);
    void DeleteSelection();
    // Whether Target is the operands' own folder (by identity). Copying or moving there would
    // put every item onto itself: the commands refuse it.
    bool IsOperandFolder(const AnsiString &Target) const;

    // --- Hooks ---------------------------------------------------------------------------------
    TCommandDialogs Dialogs;
    // The sink every engine of the window reports through.
    TOperationSink *Sink;
    // The saved tree file of a drive: GetTreeInfoFile with [Option] TreePath and TreeRoot unless
    // replaced (tests keep their tree files in their own folders).
    std::function<AnsiString(const AnsiString &Drive)> TreeFileOf;
    // Extraction of the selected members into a chosen folder (archive commands); unset, Copy
    // does nothing inside an archive.
    std::function<void(bool Move)> ExtractSelection;

  private:
    // Removes the entry of each done operand from the list, keeping the focus on its item.
    void RemoveDone(const TStringList &Operands, const std::function<bool(int)> &Done);
    void CarryDescriptions(const TStringList &Operands, const std::function<bool(int)> &Done,
                           bool Move);
    void AfterCommand();

    TMainForm &FForm;
};
