// The function-key bar BtnStatusBar1 along the bottom of the main window and the user function
// keys: the bar's captions (the user keys F2..F8, or the fixed commands while Alt or Ctrl is
// held), its clicks, running a bound key, "Open with parameters", and the function-key editor
// for a key of the bar (a right click on its caption).
//
// The bar's state is its Tag: 0 the user keys, 1 the Alt row, 2 the Ctrl row. FormShortCut sees
// every key the form offers as a shortcut and switches the rows; the release of Ctrl or Alt in
// the file list (FileViewKeyUp) puts the user keys back.
//
// The keys' strings are read from [Function] of the settings file each time they run, so an
// edit made by the preferences takes effect at once.
#pragma once

#include "app/Functionkeys.h"
#include "framework/Controls.h"

#include <functional>
#include <optional>

class TBtnStatusBar;
class TMainCommandSite;
class TMainForm;
struct TWMKey;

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
