/*
 * Holds the plain-key table and the pure functions that turn a key and its modifiers into a
 * TKeyAction, together with the Esc and Backspace decisions. FileViewKeyAction checks the Windows
 * key, Shift, Ctrl and Alt in that order and only then searches PlainKeys. Each modifier branch
 * returns on its own, so a key with a modifier never reaches the table. The Windows-key state is
 * read through the replaceable KeyStateFunc, which starts as a wrapper around GetKeyState.
 */
#include "app/Keymap.h"

#include <windows.h>
#include <iterator>

namespace
{

// Keys that have no VK_ name in every header set.
constexpr unsigned VkSlash = 191;     // "/" (VK_OEM_2)
constexpr unsigned VkPeriod = 190;    // "." (VK_OEM_PERIOD)
constexpr unsigned VkBackslash = 220; // "\" (VK_OEM_5)

// FileViewKeyAction takes the first entry with a matching key; F2..F8 carry function-key indices
// 0..6, and the Ctrl keys continue that numbering from 7.
const TKeyBinding PlainKeys[] = {
    {VK_BACK, kcParentFolder, 0, "ParentKey"},
    {VkPeriod, kcParentFolder, 0, "ParentKey"},
    {VK_ESCAPE, kcEscape, 0, "EscapeKey"},
    {VK_INSERT, kcCopy, 0, "CopyOrMoveSelection"},
    {VK_DELETE, kcDelete, 0, "DeleteSelection"},
    {VK_APPS, kcContextMenu, 0, "FocusedItemContextMenu"},
    {VK_MULTIPLY, kcInvertSelection, 0, "InvertSelection1Click"},
    {VK_ADD, kcSelectGroup, 0, "SelectGroup1Click"},
    {VK_SUBTRACT, kcUnselectGroup, 0, "UnselectGroup1Click"},
    {VK_F2, kcFunctionKey, 0, "RunFunctionKey"},
    {VK_F3, kcFunctionKey, 1, "RunFunctionKey"},
    {VK_F4, kcFunctionKey, 2, "RunFunctionKey"},
    {VK_F5, kcFunctionKey, 3, "RunFunctionKey"},
    {VK_F6, kcFunctionKey, 4, "RunFunctionKey"},
    {VK_F7, kcFunctionKey, 5, "RunFunctionKey"},
    {VK_F8, kcFunctionKey, 6, "RunFunctionKey"},
    {VK_F11, kcFavouritesMenu, 0, "Favorites1Click"},
    {VkSlash, kcCommandLine, 0, "CommandLine1Click"},
    {VkBackslash, kcRootFolder, 0, "RootKey"},
};

short RealKeyState(int VirtualKey)
{
    return ::GetKeyState(VirtualKey);
}

} // namespace

TKeyStateFunc KeyStateFunc = RealKeyState;

const TKeyBinding *PlainKeyBindings()
{
    return PlainKeys;
}

int PlainKeyBindingCount()
{
    return static_cast<int>(std::size(PlainKeys));
}

// Alt is checked first, so any key with Alt stays a shortcut. Navigation keys count whatever Ctrl
// and Shift say, but letters count only with Ctrl and without Shift: Ctrl+Z counts, while
// Ctrl+Shift+Z and plain Z do not.
bool IsTextEditingKey(unsigned Key, TShiftState Shift)
{
    if (Shift.Contains(ssAlt))
        return false;
    switch (Key)
    {
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_BACK:
    case VK_INSERT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        return Shift.Contains(ssCtrl) && !Shift.Contains(ssShift);
    default:
        return false;
    }
}

bool IsWindowsKeyDown()
{
    // The high bit of the state is the "down" bit, whatever the toggle bit says.
    return (KeyStateFunc(VK_LWIN) & 0x8000) != 0 || (KeyStateFunc(VK_RWIN) & 0x8000) != 0;
}

// Shift is tested before Ctrl, so Ctrl+Shift+F1 opens favourite 1. Worked numbers: Windows+2 gives
// work folder 2, Shift+F3 favourite 3, Shift+D drive 'D', Ctrl+F1 index 7 and Ctrl+F11 index 17.
TKeyAction FileViewKeyAction(unsigned Key, TShiftState Shift, bool WindowsKeyDown)
{
    if (WindowsKeyDown)
    {
        if (Key >= '1' && Key <= '3')
            return {kcWorkFolder, static_cast<int>(Key - '0')};
        return {};
    }
    if (Shift.Contains(ssShift))
    {
        if (Key >= VK_F1 && Key <= VK_F12)
            return {kcFavourite, static_cast<int>(Key - VK_F1 + 1)};
        if (Key == VkSlash)
            return {kcNetwork, 0};
        if (Key >= 'A' && Key <= 'Z')
            return {kcChangeDrive, static_cast<int>(Key)};
        return {};
    }
    if (Shift.Contains(ssCtrl))
    {
        // Ctrl+F12 belongs to the options menu item: there is no user key Ctrl+F12.
        if (Key >= VK_F1 && Key <= VK_F11)
            return {kcFunctionKey, static_cast<int>(Key - VK_F1 + 7)};
        return {};
    }
    if (Shift.Contains(ssAlt))
        return {};
    for (const TKeyBinding &binding : PlainKeys)
        if (binding.Key == Key)
            return {binding.Command, binding.Arg};
    return {};
}

TEscapeAction EscapeAction(bool InArchive, int EscOption)
{
    // An open archive takes Esc whatever the option says.
    if (InArchive)
        return eaCloseArchive;
    switch (EscOption)
    {
    case 0:
        return eaCommandLine;
    case 1:
        return eaCloseWindow;
    case 2:
        return eaMinimise;
    case 3:
        return eaDeselectAll;
    default:
        return eaNothing;
    }
}

TParentAction ParentKeyAction(bool InArchive, bool SearchTextEmpty)
{
    // A non-empty search text wins over the archive state.
    if (!SearchTextEmpty)
        return paNothing;
    return InArchive ? paArchiveParent : paParentFolder;
}
