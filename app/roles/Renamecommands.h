// The main window's commands that change names and properties of the operands in place:
// Rename (one name at a time, or all at once through the advanced dialog), Attributes/Time,
// Lowercase and Uppercase Filename, Create Shortcut, and the shell's Properties sheets of the
// operands and of the shown folder.
//
// The rename routine itself has no window (dialogs/Renamecommand.h): this role is its site,
// giving it the rename box, the list items, the descriptions, the [Rename] ChangeExt setting and
// the error box. Attribute and case changes are applied by dialogs/Attribapply.h; this role
// shows the dialogs, walks the operands and brings the list items up to date.
//
// Every command runs in a TCommandScope (the watcher off, and on again on every way out) and
// does nothing while the list shows an archive: its entries are no files of the disk.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <functional>

class TCommandContext;
class TMainForm;
class TStringList;
class TObject;
class TStrings;

class TRenameCommands
{
  public:
    explicit TRenameCommands(TMainForm &Form);

    // --- Handlers ------------------------------------------------------------------------------
    void Rename1Click(TObject *Sender);
    void AttributesTime1Click(TObject *Sender);
    // Lowercase (Tag 0) or Uppercase (Tag 1) Filename.
    void CharCaseFilename(TObject *Sender);
    void CreateShortcut1Click(TObject *Sender);
    void Properties1Click(TObject *Sender);
    // The shown folder's properties (the list's empty-area menu).
    void Properties4Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    void EditAttributes();
    void ShowSelectionProperties();

    // --- Hooks ---------------------------------------------------------------------------------
    // Where the rename command leaves its trace; "error.log" in the program folder when empty.
    AnsiString LogFile;
    // Writes a shortcut to Target into Folder: 1 when written (Fileutil::CreateShortcut).
    std::function<int(const AnsiString &Target, const AnsiString &Folder)> CreateShortcutFunc;
    // One shell properties sheet for Names of Folder (Shellmenu::ShowFilesProperties).
    std::function<bool(HWND Window, const AnsiString &Folder, const TStrings *Names)>
        ShowFilesPropertiesFunc;
    // The shell properties sheet of one path (Fileutil::ShowProperties).
    std::function<bool(const AnsiString &Path)> ShowPropertiesFunc;

  private:
    // After the attributes command: the operands it made hidden leave the list, unless hidden
    // entries are shown.
    void RemoveHiddenEntries(const TStringList &Operands);
    // Something to work on, and the list shows the disk.
    bool CanRun() const;

    TMainForm &FForm;
    TCommandContext &FContext;
};
