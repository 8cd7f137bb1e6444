// The key table: which key runs which command of the main window (Commandids.h). Whatever shows
// or answers a key reads it here: the menu bar's items take their shortcuts from it (and show
// them after their captions), the file list's key-down handler (FileViewKeyDown) runs its list
// keys, and the function-key bar names the keys of its Alt and Ctrl rows from it.
//
// A menu key is answered by the menu bar's item of its command before the focused control sees
// the key. A list key is run by the file list's key-down handler, which never consumes a key: the
// list's own key handling sees it too. [Option] CtrlX gives Ctrl+X to Extract instead of Cut
// (Cut then has Ctrl+T, Extract otherwise Ctrl+E): those lines hold under one setting only.
//
// The keys of the file list that run no command of the table are the rules of
// FileViewKeyAction, first match wins:
// 1. Either Windows key down: "1".."3" go to work folder 1..3 (as Go to WorkFolder does); any
//    other key does nothing.
// 2. Shift: F1..F12 favourite 1..12, "A".."Z" the root of that drive; else the list keys with
//    Shift, whatever else is held.
// 3. Ctrl: F1..F11 the user keys Ctrl+F1..Ctrl+F11 (function-key indices 7..17).
// 4. Alt: nothing.
// 5. No modifier: F2..F8 the user keys (indices 0..6), Esc as [Option] Esc says, Apps the
//    focused item's context menu; else the list keys.
#pragma once

#include "app/commands/Commandids.h"
#include "framework/Controls.h"
#include "framework/Menus.h"

#include <functional>
#include <span>

enum TKeyScope
{
    ksMenu, // the menu bar's item answers it and shows it
    ksList  // the file list's key-down handler runs it
};

// Under which setting of [Option] CtrlX a line holds.
enum TKeyOption
{
    koAlways,
    koCtrlXOff,
    koCtrlXOn
};

struct TKeyBinding
{
    TShortCut Key;
    TCommandId Command;
    TKeyScope Scope = ksMenu;
    TKeyOption Option = koAlways;
};

// Every line, the menu keys in the order of the menus, then the list keys.
std::span<const TKeyBinding> KeyTable();
bool BindingHolds(const TKeyBinding &Binding, bool CtrlX);
// The key of a command's menu-bar item under the option; scNone when it has none.
TShortCut MenuShortCut(TCommandId Id, bool CtrlX);

// What a key of the file list does that is no command of the table.
enum TKeyDeed
{
    kdNone,
    kdFavourite,   // Arg 1..12
    kdChangeDrive, // Arg the drive letter 'A'..'Z'
    kdFunctionKey, // Arg the function-key index 0..17
    kdEscape,      // see EscapeAction
    kdContextMenu  // the focused item's context menu
};

// What a key pressed in the file list does: a command of the table, or else a deed.
struct TKeyAction
{
    TCommandId Command = ciNone;
    TKeyDeed Deed = kdNone;
    int Arg = 0;
    bool operator==(const TKeyAction &) const = default;
};

// WindowsKeyDown is the state of either Windows key at that moment.
TKeyAction FileViewKeyAction(unsigned Key, TShiftState Shift, bool WindowsKeyDown);

// The edit boxes of the main window that take keys of the menu bar while they have the focus.
enum TEditBox
{
    ebNone,
    ebAddress,    // the address box: Ctrl+V pastes into it
    ebCommandLine // the command line: Ctrl+C, Ctrl+V and Ctrl+X edit its text
};
// The menu keys an edit box takes for its text: meanwhile the items that have them show and
// answer none.
std::span<const TShortCut> EditBoxKeys(TEditBox Box);

// A key that edits text or moves in it while an edit box has the focus, and so is no menu
// shortcut there: Ctrl+A, C, V, X and Z; Home, End, Delete, Backspace, Insert and the arrows with
// any of Ctrl and Shift (Shift+Delete, Ctrl+Insert and Shift+Insert are the clipboard keys). With
// Alt a key stays a shortcut.
bool IsTextEditingKey(unsigned Key, TShiftState Shift);

// The key-state reader (GetKeyState's contract: high bit set = down). Replaceable so that tests
// can hold a Windows key down without the real keyboard.
using TKeyStateFunc = std::function<short(int VirtualKey)>;
extern TKeyStateFunc KeyStateFunc;
// True while the left or the right Windows key is down, read through KeyStateFunc.
bool IsWindowsKeyDown();

// What Esc does in the list outside an archive (in one, the archive's own keys close it).
enum TEscapeAction
{
    eaNothing,
    eaCommandLine,
    eaCloseWindow,
    eaMinimise,
    eaDeselectAll // files and folders
};
// [Option] Esc: 0 command line, 1 close the window, 2 minimise the application, 3 deselect all,
// other values nothing.
TEscapeAction EscapeAction(int EscOption);
