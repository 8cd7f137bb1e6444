// The function-key bar BtnStatusBar1 along the bottom of the main window and the user function
// keys: the bar's captions (the user keys F2..F8, or the fixed commands while Alt or Ctrl is
// held), its clicks, running a bound key, "Open with parameters", and the function-key editor
// for a key of the bar (a right click on its caption).
//
// The bar's state is its Tag: 0 the user keys, 1 the Alt row, 2 the Ctrl row. FormShortCut sees
// every key the form offers as a shortcut and switches the rows; the release of Ctrl or Alt in
// the file list (FileViewKeyUp) puts the user keys back. The Alt and Ctrl rows are commands of
// the command table: each caption shows the command's key from the key table (Keymap.h) and a
// click runs the command, as the key does.
//
// The keys' strings are read from [Function] of the settings file each time they run, so an
// edit made by the preferences takes effect at once.
#pragma once

#include "app/commands/Commandids.h"
#include "framework/Controls.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

class TBtnStatusBar;
class TMainCommandSite;
class TMainForm;
struct TWMKey;

// --- Rules -----------------------------------------------------------------------------------

// The bar's states: its tag.
enum TFunctionBarState
{
    fbNormal = 0, // the user keys F2..F8
    fbAlt = 1,    // Alt held: commands with an Alt key
    fbCtrl = 2    // Ctrl held: commands with a Ctrl key
};

// The normal captions, one "F%d=%s" line per key F2..F8 with GetFunctionCaption of the key's
// string (Bindings[0] is F2); an unbound key shows "F5=".
std::vector<AnsiString> NormalFunctionBarItems(const AnsiString (&Bindings)[7]);

// One caption of the Alt or Ctrl row: a command and the bar's name for it.
struct TBarCommand
{
    TCommandId Command;
    const char *Name;
};
// The commands of the Alt or the Ctrl row in the bar's order; none in the normal state.
std::span<const TBarCommand> BarRow(TFunctionBarState State);
// The captions of the Alt or the Ctrl row: the letter of each command's key in the key table
// under [Option] CtrlX, "=" and its name ("C=Copy"; "E=Extract" while Extract has Ctrl+E).
std::vector<AnsiString> BarRowItems(TFunctionBarState State, bool CtrlX);

// What a click on the bar's caption Index runs.
struct TBarClick
{
    int FunctionKey = -1;        // a user key index 0..6 (F2..F8), or -1
    TCommandId Command = ciNone; // the command of a caption of the Alt or Ctrl row
};
TBarClick FunctionBarClick(TFunctionBarState State, int Index);

// The bar's state as keys come and go: Alt or Ctrl held switches the captions, the release of
// either in the file list or the next other key puts the user keys back.
class TFunctionBarStateMachine
{
  public:
    TFunctionBarState State() const { return FState; }
    // A key the form sees as a possible shortcut; true when the state changed (the bar's items
    // are to be reloaded). Never handles the key.
    bool ShortCut(unsigned Key);
    // A key released in the file list; true when it was Ctrl or Alt (the key is consumed and
    // the normal items are back).
    bool KeyUp(unsigned Key);
    // After a click in the Alt or Ctrl row has run its command.
    void Reset() { FState = fbNormal; }

  private:
    TFunctionBarState FState = fbNormal;
};

// --- The role --------------------------------------------------------------------------------

class TFunctionBar
{
  public:
    TFunctionBar(TMainForm &Form, TMainCommandSite &Site);

    TBtnStatusBar *BtnStatusBar1 = nullptr;

    // --- Handlers ------------------------------------------------------------------------------
    void FormShortCut(TWMKey &Msg, bool &Handled);
    void FileViewKeyUp(TObject *Sender, WORD &Key, TShiftState Shift);
    void BtnStatusBar1Click(TObject *Sender, int Index);
    void BtnStatusBar1MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
    void OpenWithParam1Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    // Rebuilds the user keys' captions from [Function] F2..F8 and shows them.
    void UpdateFunctionBar();
    // Runs the key of index 0..6 (F2..F8) or 7..17 (Ctrl+F1..Ctrl+F11).
    void RunFunctionKey(int Index);
    // Edits the string of key 0..17 in the function-key editor; OK stores it and renews the bar.
    void EditFunctionKey(int Index);

    TFunctionBarState State() const { return FStates.State(); }
    // The user keys' captions, one line each, as UpdateFunctionBar made them.
    const AnsiString &FunctionBarText() const { return FFunctionBarText; }

    // The function-key editor (TfEditFunc) for a key's string: the new string on OK, nothing
    // on Cancel. Replaceable so that tests answer instead of a user.
    std::function<std::optional<AnsiString>(const AnsiString &S)> EditFunctionFunc;

    // Cuts the bar's links to this object (the form is going).
    void Disconnect();

  private:
    // Shows the items of the state the bar is in.
    void ShowState();

    TMainForm &FForm;
    TMainCommandSite &FSite;
    TFunctionBarStateMachine FStates;
    AnsiString FFunctionBarText;
};
