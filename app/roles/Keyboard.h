// The keyboard of the main window: the keys the file list hands to it (FileViewKeyDown), the
// form's shortcuts, and the one place that keeps the file shortcuts away from an edit box.
//
// Which key runs which command is the key table of Keymap.h; this unit runs it: a key of a
// command runs that command of the command table as its menu item does, the other keys
// (favourites, drives, user function keys, Esc, Apps) are done here. The keys of an archive
// shown in the list are the archive's own (Archivebrowsing.h): they come first.
//
// While an edit box of the window (the address box, the command line) has the focus, the keys
// that edit its text are its own: the menu bar's items whose keys it takes (EditBoxKeys) show
// and answer none until it loses the focus, and no key that edits text (IsTextEditingKey)
// runs a menu command, whichever item holds it.
#pragma once

#include "app/commands/Keymap.h"
#include "framework/Controls.h"

#include <functional>

class TMainForm;
class TMainCommandSite;
struct TWMKey;

class TKeyboard
{
  public:
    TKeyboard(TMainForm &Form, TMainCommandSite &Site);

    // --- Handlers ------------------------------------------------------------------------------
    // Never consumes the key: the list's own key handling sees it too.
    void FileViewKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    // While the address box has the focus Ctrl+V pastes into it, not into the folder.
    void cbAddressEnter(TObject *Sender);
    void cbAddressExit(TObject *Sender);
    // The form's IsShortCut: whether Key ran a shortcut. A key that edits the text of a focused
    // edit box runs none (the function-key bar still follows it; Ctrl+A selects the whole
    // text); any other key reaches its menu item as the menu would show it now, through the
    // form's own handling, FormIsShortCut.
    bool IsShortCut(TWMKey &Key, const std::function<bool(TWMKey &Key)> &FormIsShortCut);

    // --- Operations ----------------------------------------------------------------------------
    // Runs the command of a key.
    void RunKeyAction(const TKeyAction &Action);
    // The edit box that has the focus now (ebNone when none has): its keys leave the menu bar's
    // items, the keys of the one before come back.
    void SetEditBox(TEditBox Box);
    // The menu bar's keys from the key table under [Option] CtrlX, less those of the edit box
    // with the focus. Whenever the options are applied.
    void ApplyShortCuts();

    // --- Hooks for the parts of the window made elsewhere ---------------------------------------
    // Opens favourite Index (0 for Shift+F1); unset, the keys do nothing.
    std::function<void(int Index)> OpenFavorite;

  private:
    void EscapeKey();
    // The context menu of the focused item, as a right-button release over it.
    void FocusedItemContextMenu();

    TMainForm &FForm;
    TMainCommandSite &FSite;
    TEditBox FEditBox = ebNone;
};
