// The keys the file list hands to the main window (FileViewKeyDown) and the address box's
// edit shortcuts. Which key runs which command is the key table of Keymap.h; this unit runs it:
// a key of a command runs that command of the command table as its menu item does, the other
// keys (favourites, drives, user function keys, Esc, Apps) are done here. The keys of an archive
// shown in the list are the archive's own (Archivebrowsing.h): they come first.
#pragma once

#include "framework/Controls.h"

#include <functional>

class TMainForm;
class TMainCommandSite;
struct TKeyAction;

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

    // Runs the command of a key.
    void RunKeyAction(const TKeyAction &Action);

    // --- Hooks for the parts of the window made elsewhere ---------------------------------------
    // Opens favourite Index (0 for Shift+F1); unset, the keys do nothing.
    std::function<void(int Index)> OpenFavorite;

  private:
    void EscapeKey();
    // The context menu of the focused item, as a right-button release over it.
    void FocusedItemContextMenu();

    TMainForm &FForm;
    TMainCommandSite &FSite;
};
