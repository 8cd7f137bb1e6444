// The keys the file list hands to the main window (FileViewKeyDown) and the address box's
// edit shortcuts. Which key runs which command is the table of Keymap.h; this unit runs it.
//
// Keys whose commands belong to other parts of the window run that command of the command table
// (KeyCommandTarget in Commands.h: Ins copy, Del delete, Num * invert, Num +/- select and
// deselect a group, F11 favourites, Shift+/ network, "/" command line), as its menu item does.
// The favourites of Shift+F1..F12 and closing an archive with Esc come through the hooks below.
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
    // Leaves the archive shown (Esc in an archive); unset, Esc there does nothing.
    std::function<void()> CloseArchive;

  private:
    void EscapeKey();
    void ParentKey();
    void RootKey();
    // The context menu of the focused item, as a right-button release over it.
    void FocusedItemContextMenu();

    TMainForm &FForm;
    TMainCommandSite &FSite;
};
