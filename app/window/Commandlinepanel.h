// The command-line panel: a one-line prompt that takes the place of the file and disk panels in
// the status area while the user types a command. The words the program understands itself
// and the history rules are in Commandlinerules.h; this unit holds the panel, its keys and its
// history list (the items of Command, saved as "history.dat").
//
// While the prompt is open, Ctrl+C, Ctrl+V and Ctrl+X belong to the text: the keyboard
// (Keyboard.h) takes them off the menu items that hold them (Copy2, Paste1, and Extract1 or Cut1
// as [Option] CtrlX says) until the prompt is left.
#pragma once

#include "framework/Types.h"

class TLabel;
class TMainCommandSite;
class TMainForm;
class TObject;
class TPanel;
class TSpeedButton;
class TXPComboBox;

class TCommandPanel
{
  public:
    TCommandPanel(TMainForm &Form, TMainCommandSite &Site);

    TPanel *CommandPanel = nullptr;
    TLabel *Label3 = nullptr;
    TXPComboBox *Command = nullptr;
    TSpeedButton *Run = nullptr;

    // --- Handlers ------------------------------------------------------------------------------
    // Opens the prompt (nothing while the status area is hidden).
    void CommandLine1Click(TObject *Sender);
    void CommandExit(TObject *Sender);
    void CommandKeyPress(TObject *Sender, char &Key);
    void CommandPanelResize(TObject *Sender);
    void RunClick(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    // The focus back to the file list, the edit shortcuts back to their items.
    void LeaveCommandLine();
    // The history from and to "history.dat".
    void LoadHistory(const AnsiString &FileName);
    bool SaveHistory(const AnsiString &FileName);

    // Cuts the controls' links to this object (the form is going).
    void Disconnect();

  private:
    TMainForm &FForm;
    TMainCommandSite &FSite;
};
