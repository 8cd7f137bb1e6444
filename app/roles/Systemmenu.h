// The main window's system, network, help and about commands: the handlers of the System,
// Tools and Help menu items (and of the My Documents and Desktop tool buttons) that do not work
// on the selected files. Each acts through the system commands of Systemcommands.h, reaching
// the platform through Calls, which tests replace.
//
// The help menu has no home page or mail item: the program has no web page or support address
// to send the user to.
#pragma once

#include "app/roles/Systemcommands.h"
#include "dialogs/Common.h"

#include <functional>

class TCommandContext;
class TMainForm;
class TObject;

class TSystemMenuCommands
{
  public:
    explicit TSystemMenuCommands(TMainForm &Form);

    // --- Handlers ------------------------------------------------------------------------------
    // Desktop1 (tag 0), StartMenu1 (1), MyDocuments1 (2), ToolButton11 (0), ToolButton8 (2):
    // the user's shell folder of the sender's tag.
    void Desktop1Click(TObject *Sender);
    void GotoTempFolder1Click(TObject *Sender);
    void ControlPanel1Click(TObject *Sender);
    void AddRemoveProgram1Click(TObject *Sender);
    void DiskCopy1Click(TObject *Sender);
    // The focused file, for the list's context menu.
    void OpenWith1Click(TObject *Sender);
    void CreateShortcuttoDesktop1Click(TObject *Sender);
    // After a drive was connected or disconnected the list is read again, keeping the focused
    // entry and the selection.
    void MapNetworkDrive1Click(TObject *Sender);
    void DisconnectNetworkDrive1Click(TObject *Sender);
    void RecycleBin1Click(TObject *Sender);
    void EmtypRecycleBin1Click(TObject *Sender);
    // The drive chooser without network, CD-ROM and RAM drives, then the warning, then the
    // shell's format dialog.
    void Format1Click(TObject *Sender);
    void About1Click(TObject *Sender);
    // Tools > Options (Ctrl+F12): the preferences dialog, modeless over a disabled main window.
    void Options1Click(TObject *Sender);
    void Contents1Click(TObject *Sender);
    void Shortcut1Click(TObject *Sender);

    // --- Seams ---------------------------------------------------------------------------------
    // The platform's entry points (the real ones unless a test sets its own).
    TSystemCalls Calls = SystemCalls();
    // The drive chooser (dialogs/Common.h SelectDrive).
    std::function<TModalResult(TCustomForm *Owner, AnsiString &Drive, const char *Excluded)>
        SelectDriveFunc;

  private:
    // Reloads the list after a network drive came or went.
    void ReloadList();
    void ShowFolder(const AnsiString &Folder);

    TMainForm &FForm;
    TCommandContext &FContext;
};
