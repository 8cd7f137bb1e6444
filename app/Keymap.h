// The keys the file list hands to the main window (FileViewKeyDown) as data: which key with
// which modifiers runs which command. Menu shortcuts are not here: the menu items carry them.
// The file list's own key handling still sees every key; nothing here consumes one.
//
// Rules, first match wins:
// 1. Either Windows key down: "1".."3" go to work folder 1..3; any other key does nothing.
// 2. Shift: F1..F12 favourite 1..12, "/" the network browser, "A".."Z" the root of that drive.
// 3. Ctrl: F1..F11 the user keys Ctrl+F1..Ctrl+F11 (function-key indices 7..17).
// 4. Alt: nothing.
// 5. No modifier: the plain-key table below.
#pragma once

#include "framework/Controls.h"

#include <functional>

enum TKeyCommand
{
    kcNone,
    kcWorkFolder,   // Arg 1..3
    kcFavourite,    // Arg 1..12
    kcNetwork,      // the network browser
    kcChangeDrive,  // Arg the drive letter 'A'..'Z'
    kcFunctionKey,  // Arg the function-key index 0..17
    kcParentFolder, // Backspace, "."
    kcEscape,       // Esc: see EscapeAction
    kcCopy,         // Ins: copy the selection to another folder
    kcDelete,       // Del
    kcContextMenu,  // Apps: the focused item's context menu
    kcInvertSelection,
    kcSelectGroup,
    kcUnselectGroup,
    kcFavouritesMenu, // F11
    kcCommandLine,    // "/"
    kcRootFolder,     // "\"
    kcCount           // the number of key commands, no command
};

struct TKeyAction
{
    TKeyCommand Command = kcNone;
    int Arg = 0;
    bool operator==(const TKeyAction &) const = default;
};

// One line of the plain-key table.
struct TKeyBinding
{
    unsigned Key; // virtual-key code
    TKeyCommand Command;
    int Arg;
    const char *Handler; // what the main window calls, for reading and for tests
};
// The keys without Shift, Ctrl or Alt.
const TKeyBinding *PlainKeyBindings();
int PlainKeyBindingCount();

// The command of a key pressed in the file list. WindowsKeyDown is the state of either
// Windows key at that moment.
TKeyAction FileViewKeyAction(unsigned Key, TShiftState Shift, bool WindowsKeyDown);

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

// What Esc does in the list.
enum TEscapeAction
{
    eaNothing,
    eaCloseArchive,
    eaCommandLine,
    eaCloseWindow,
    eaMinimise,
    eaDeselectAll // files and folders
};
// In an archive Esc closes it; otherwise [Option] Esc decides: 0 command line, 1 close the
// window, 2 minimise the application, 3 deselect all, other values nothing.
TEscapeAction EscapeAction(bool InArchive, int EscOption);

// What Backspace and "." do.
enum TParentAction
{
    paNothing,
    paArchiveParent, // ChangeArchiveFolder("..")
    paParentFolder   // set folder ".."
};
// Nothing while a type-ahead search is being typed, inside an archive as outside: the list
// edits the search text with Backspace and ".".
TParentAction ParentKeyAction(bool InArchive, bool SearchTextEmpty);
