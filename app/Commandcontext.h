// The command context: what the commands of every role share, owned by the main window and
// reached through TMainForm::Context(). The operands (the selection, or the focused item) and the
// folder they live in, the target chooser of copy, move and extract, the saved tree file of a
// drive, the dialogs through which the commands ask the user (replaceable, so tests script the
// answers), the sink every engine reports through, and TCommandScope, the protected block every
// command runs in.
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

class TCommandContext
{
  public:
    explicit TCommandContext(TMainForm &Form);
    TCommandContext(const TCommandContext &) = delete;
    TCommandContext &operator=(const TCommandContext &) = delete;

    // Something is selected, or the focused item is neither a drive item nor "..".
    bool HasOperands() const;
    // The list shows the members of an archive.
    bool InArchive() const;
    // The selected items in list order (the focused one when none is selected) into List, as
    // full paths or full names, each with its TFile as object; copied into the last selection.
    void GetSelection(TStringList &List, bool FullPaths);
    // The folder the operands live in: the archive's current folder inside an archive.
    AnsiString OperandFolder() const;
    // The saved tree file of a drive.
    AnsiString GetTreeFile(const AnsiString &Drive) const;
    // Whether the folder tree lists hidden folders ([Option] FHidden, which the tree window
    // writes when it closes): the tree files are patched as its rescan would fill them.
    bool TreeShowsHidden() const;
    // Asks for a target folder into LastDestination: the drive chooser, then (unless a work
    // folder, or a removable drive's root with [Option] NoTreeA, was chosen) the folder picker
    // on that drive. False when cancelled or empty.
    bool SelectTarget();
    // The copy engine's conflict handler: an answer given with "All" stands for the rest of
    // the run.
    void CopyFileExists(TObject *Sender, const char *Source, int *Flags, char *Target);

    TCommandDialogs Dialogs;
    // The sink every engine of the window reports through.
    TOperationSink *Sink;
    // The saved tree file of a drive: GetTreeInfoFile with [Option] TreePath and TreeRoot unless
    // replaced (tests keep their tree files in their own folders).
    std::function<AnsiString(const AnsiString &Drive)> TreeFileOf;

  private:
    TMainForm &FForm;
};
