/*
 * Holds the one key table and every lookup built on it: menu shortcuts per command under the CtrlX
 * option, the file list's keys, the keys edit boxes keep for their text, and what a key pressed in
 * the file list does. FileViewKeyAction tries the Windows-key, Shift, Ctrl, Alt and plain rules in
 * that order, and falls back to ListKeyCommand, which scans the table's list lines. Windows-key
 * state is read through the replaceable KeyStateFunc, which starts as a wrapper of GetKeyState.
 * BindingHolds lets two lines give one command different keys, of which one holds per setting.
 */
#include "app/commands/Keymap.h"

#include <windows.h>

namespace
{

// Keys that have no VK_ name in every header set.
constexpr TShortCut VkSlash = 191;     // "/" (VK_OEM_2)
constexpr TShortCut VkPeriod = 190;    // "." (VK_OEM_PERIOD)
constexpr TShortCut VkBackslash = 220; // "\" (VK_OEM_5)
constexpr TShortCut VkMinus = 189;     // "-" (VK_OEM_MINUS)

constexpr TShortCut Ctrl = scCtrl, Alt = scAlt, CtrlAlt = scCtrl | scAlt,
                    CtrlShift = scCtrl | scShift;

// Order matters where a command has two lines: lookups take the first line that holds. With CtrlX
// on, Cut gets Ctrl+T and Extract gets Ctrl+X; with it off, Cut gets Ctrl+X and Extract gets
// Ctrl+E.
const TKeyBinding Table[] = {
    // File
    {Ctrl | VK_RETURN, ciOpenWithParams},
    {Alt | 'C', ciCopy},
    {Alt | 'M', ciMove},
    {Alt | 'D', ciDelete},
    {Alt | 'R', ciRename},
    {Ctrl | 'Z', ciAttributes},
    {Alt | VK_RETURN, ciDescription},
    {VK_F9, ciProperties},
    {Ctrl | 'N', ciCreateNew},
    {Alt | 'X', ciExit},
    // Folder
    {VK_F10, ciTree},
    {VK_F11, ciFavorites},
    {Alt | 'K', ciCreateNewFolder},
    {Alt | VK_LEFT, ciBack},
    {Alt | VK_RIGHT, ciForward},
    {Ctrl | VK_BACK, ciLastDestination},
    {Ctrl | '1', ciSetWorkFolder1},
    {Ctrl | '2', ciSetWorkFolder2},
    {Ctrl | '3', ciSetWorkFolder3},
    {Alt | VK_F1, ciGoWorkFolder1},
    {Alt | VK_F2, ciGoWorkFolder2},
    {Alt | VK_F3, ciGoWorkFolder3},
    {Ctrl | 'R', ciRefresh},
    // Edit
    {Ctrl | 'C', ciClipboardCopy},
    {Ctrl | 'X', ciCut, ksMenu, koCtrlXOff},
    {Ctrl | 'T', ciCut, ksMenu, koCtrlXOn},
    {Ctrl | 'V', ciPaste},
    {CtrlAlt | 'V', ciPasteShortcut},
    {CtrlAlt | 'C', ciCopyPathName},
    {Alt | 'U', ciSelectAll},
    {CtrlShift | 'I', ciInvertSelection},
    {CtrlShift | 'R', ciRestoreSelection},
    {VK_DIVIDE, ciSelectSameExt},
    {Ctrl | 'F', ciFind},
    {Ctrl | 'L', ciFindNext},
    // View
    {CtrlAlt | 'N', ciSortByName},
    {CtrlAlt | 'E', ciSortByExtension},
    {CtrlAlt | 'S', ciSortBySize},
    {CtrlAlt | 'T', ciSortByTime},
    {CtrlAlt | 'O', ciSortNone},
    {Alt | VkMinus, ciDescend},
    {Alt | '0', ciColumnsAuto},
    {Alt | '1', ciColumns1},
    {Alt | '2', ciColumns2},
    {Alt | '3', ciColumns3},
    {Alt | '4', ciColumns4},
    {Alt | '5', ciColumns5},
    {Alt | '6', ciColumns6},
    {CtrlAlt | 'F', ciCustomFilter},
    {Alt | 'L', ciLongFilename},
    {Alt | 'Z', ciHiddenFiles},
    // System
    {Ctrl | 'D', ciDesktop},
    {Ctrl | 'S', ciStartMenu},
    {Ctrl | 'W', ciMyDocuments},
    {Ctrl | 'B', ciRecycleBin},
    {Ctrl | 'P', ciGotoTempFolder},
    // Archive
    {Ctrl | 'A', ciAddToArchive},
    {Ctrl | 'M', ciMoveToArchive},
    {Ctrl | 'E', ciExtract, ksMenu, koCtrlXOff},
    {Ctrl | 'X', ciExtract, ksMenu, koCtrlXOn},
    {Ctrl | 'I', ciInstall},
    // Tools
    {Alt | 'V', ciViewText},
    {Alt | 'B', ciEditText},
    {CtrlShift | 'S', ciSplitFile},
    {CtrlShift | 'A', ciJoinFiles},
    {Ctrl | 'K', ciShortcutToDesktop},
    {Ctrl | VK_F12, ciOptions},
    // Help
    {VK_F1, ciContents},

    // The file list
    {VK_BACK, ciUp, ksList},
    {VkPeriod, ciUp, ksList},
    {VK_INSERT, ciCopy, ksList},
    {VK_DELETE, ciDelete, ksList},
    {VK_MULTIPLY, ciInvertSelection, ksList},
    {VK_ADD, ciSelectGroup, ksList},
    {VK_SUBTRACT, ciUnselectGroup, ksList},
    {VK_F11, ciFavorites, ksList},
    {VkSlash, ciCommandLine, ksList},
    {VkBackslash, ciRoot, ksList},
    {scShift | VkSlash, ciNetwork, ksList},
};

// The command of a list key with exactly these modifiers; ciNone when none.
TCommandId ListKeyCommand(TShortCut Key)
{
    // The match is on the whole key with its modifiers. For example, Shift+"/" finds ciNetwork,
    // while plain "/" finds ciCommandLine.
    for (const TKeyBinding &binding : Table)
        if (binding.Scope == ksList && binding.Key == Key)
            return binding.Command;
    return ciNone;
}

short RealKeyState(int VirtualKey)
{
    return ::GetKeyState(VirtualKey);
}

} // namespace

TKeyStateFunc KeyStateFunc = RealKeyState;

std::span<const TKeyBinding> KeyTable()
{
    return Table;
}

// A line with koAlways holds under either setting.
bool BindingHolds(const TKeyBinding &Binding, bool CtrlX)
{
    switch (Binding.Option)
    {
    case koCtrlXOff:
        return !CtrlX;
    case koCtrlXOn:
        return CtrlX;
    default:
        return true;
    }
}

// For ciCut with CtrlX true, the koCtrlXOff line is skipped and Ctrl+T is returned.
TShortCut MenuShortCut(TCommandId Id, bool CtrlX)
{
    for (const TKeyBinding &binding : Table)
        if (binding.Scope == ksMenu && binding.Command == Id && BindingHolds(binding, CtrlX))
            return binding.Key;
    return scNone;
}

std::span<const TShortCut> EditBoxKeys(TEditBox Box)
{
    // These are static so the span returned to the caller stays valid after the function returns.
    static constexpr TShortCut address[] = {Ctrl | 'V'};
    static constexpr TShortCut commandLine[] = {Ctrl | 'C', Ctrl | 'V', Ctrl | 'X'};
    switch (Box)
    {
    case ebAddress:
        return address;
    case ebCommandLine:
        return commandLine;
    default:
        return {};
    }
}

bool IsTextEditingKey(unsigned Key, TShiftState Shift)
{
    // With Alt held, a key stays a shortcut, so Alt+Left still reaches ciBack's item.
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
        // With Shift added these letters stay shortcuts. For example, Ctrl+Shift+A runs
        // ciJoinFiles.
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

TKeyAction FileViewKeyAction(unsigned Key, TShiftState Shift, bool WindowsKeyDown)
{
    // Keys above 0xFF give the empty action: no command and no deed.
    if (Key > 0xFF)
        return {};
    if (WindowsKeyDown)
    {
        // This relies on the three work-folder ids being consecutive. For example, "2" gives
        // ciGoWorkFolder1 + 1.
        if (Key >= '1' && Key <= '3')
            return {static_cast<TCommandId>(ciGoWorkFolder1 + (Key - '1'))};
        return {};
    }
    if (Shift.Contains(ssShift))
    {
        if (Key >= VK_F1 && Key <= VK_F12)
            return {.Deed = kdFavourite, .Arg = static_cast<int>(Key - VK_F1 + 1)};
        if (Key >= 'A' && Key <= 'Z')
            return {.Deed = kdChangeDrive, .Arg = static_cast<int>(Key)};
        // Only Shift is added to the key here, so any Ctrl or Alt also held is ignored.
        return {ListKeyCommand(scShift | Key)};
    }
    if (Shift.Contains(ssCtrl))
    {
        // Ctrl+F12 belongs to the options menu item: there is no user key Ctrl+F12.
        if (Key >= VK_F1 && Key <= VK_F11)
            return {.Deed = kdFunctionKey, .Arg = static_cast<int>(Key - VK_F1 + 7)};
        return {};
    }
    if (Shift.Contains(ssAlt))
        return {};
    if (Key >= VK_F2 && Key <= VK_F8)
        return {.Deed = kdFunctionKey, .Arg = static_cast<int>(Key - VK_F2)};
    if (Key == VK_ESCAPE)
        return {.Deed = kdEscape};
    if (Key == VK_APPS)
        return {.Deed = kdContextMenu};
    return {ListKeyCommand(static_cast<TShortCut>(Key))};
}

TEscapeAction EscapeAction(int EscOption)
{
    // The option value maps straight to an action. Negative values and values above 3 give
    // eaNothing.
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
