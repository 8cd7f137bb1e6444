// The rename command's routine with no window: it asks the rename dialog for new names entry
// by entry (or for all at once through the advanced dialog), renames, keeps the list, the
// folder descriptions and the saved folder tree in step, and leaves a step trace in
// "error.log". The main window supplies the dialog, the list and the settings through
// TRenameCommandSite; tests supply scripted answers.
//
// The trace, one line per step (i counts from 0):
//   n                          number of operands
//   n                          number of new-name slots
//   i=old name                 once per attempt on entry i (a retried entry appears again)
//   ExecuteSuccess=r           the dialog's answer: 1 one name, 8 all names, 2 cancelled
//                              (after an All answer, 8 without a dialog)
//   Move=1 or Move=0           after the rename, unless the answer was 2
//   iSetName&Deselect Done     after a successful rename
//   (empty line)               after the loop
//   SaveDescript Done
//   Update TreeInfo Done
//   Free Rename Form
//   Free Lists
//   Invalidate & Notify Active last line of a run without an exception
//   Error Occurred             last line when an exception ended the run
// The file is replaced at the end of every run. Failing to write it (a read-only program
// folder) is passed over in silence: the trace must never stand between the user and a rename.
//
// Renames never replace an existing file. With one name at a time, a refused name brings the
// error box and the same entry again. With all names at once the remaining entries are renamed
// as one batch (Batchrename.h), so that names swapped among them work; the run stops at the
// first entry that fails, after its error box.
#pragma once

#include "framework/Types.h"

#include <vector>

class TStrings;

// The rename dialog's answers (modal results).
constexpr int RenameOneName = 1;
constexpr int RenameCancelled = 2;
constexpr int RenameAllNames = 8;

class TRenameCommandSite
{
  public:
    virtual ~TRenameCommandSite() = default;

    // Before the first dialog: the change watcher goes off.
    virtual void Begin() = 0;
    // The dialog's "Change Extension" box, set before each dialog and read at the end.
    virtual void SetExtensionChecked(bool Value) = 0;
    virtual bool ExtensionChecked() = 0;
    // Shows the dialog for entry Index of Names. It writes NewNames[Index] (answer 1) or the
    // new names of all entries (answer 8); answer 2 cancels.
    virtual int ExecuteItem(int Index, const TStrings *Names, TStrings *NewNames) = 0;
    // Entry Index now has the name NewName on disk: its list item takes it and is deselected.
    virtual void ItemRenamed(int Index, const AnsiString &NewName) = 0;
    // The error box for a Win32 code, caption "Error", no question.
    virtual void ShowError(int Code) = 0;
    // The same box with a text of its own.
    virtual void ShowErrorText(const AnsiString &Text) = 0;
    // The shown folder's descriptions: written back after the renames when there are any.
    virtual bool HasDescript() = 0;
    virtual void SaveDescript() = 0;
    // [Rename] ChangeExt in the settings file (written with an immediate flush).
    virtual bool ReadChangeExt() = 0;
    virtual void WriteChangeExt(bool Value) = 0;
    // After the run, also after an exception: the list is repainted and the watcher goes on.
    virtual void Finish() = 0;
};

struct TRenameOperand
{
    AnsiString Name; // bare name in the shown folder
    bool Folder = false;
};

struct TRenameCommandParams
{
    AnsiString Folder; // the shown folder
    std::vector<TRenameOperand> Operands;
    AnsiString TreeFile; // the shown drive's tree file; nothing is done when it does not exist
    AnsiString LogFile;  // where the trace goes: "error.log" in the program folder
};

// Runs the command; returns the trace as written to LogFile.
std::vector<AnsiString> RunRenameCommand(TRenameCommandSite &Site,
                                         const TRenameCommandParams &Params);
