// The shell's own context menu (with its extensions) for a path, for names in one folder or for
// item-id lists of one shell folder: shown at a screen point, or one of its commands invoked
// directly.
//
// Commands are numbered from 1 in the order the shell numbers them (command n is the shell's
// offset n - 1); 0 means "show the menu and run what the user picks". The menu itself uses the
// ids ShellMenuFirstId .. ShellMenuLastId, above every id the program's own menus use, so a
// shell id arriving in the owner window's menu messages is never taken for one of ours.
//
// While the menu is up, owner-drawn items of shell extensions need the owner window's
// WM_DRAWITEM, WM_MEASUREITEM, WM_INITMENUPOPUP and WM_MENUCHAR. Every function therefore hands
// the menu's IContextMenu2 to the caller through Menu before the menu is shown; the caller
// passes those messages to its HandleMenuMsg while Menu is set. The functions release Menu
// again before they return, on every path (a dismissed menu included), so it is empty
// afterwards and nothing is left for the caller to free.
//
// The shell needs all items of one menu to be children of one folder: lists with more than one
// item, and names that lead into another folder, make the whole request fail instead of giving
// a menu for the wrong items.
#pragma once

#include "framework/Handles.h"
#include "framework/Types.h"

#include <windows.h>
#include <functional>
#include <shlobj.h>

class TStrings;

namespace Shellmenu
{

constexpr UINT ShellMenuFirstId = 0x8000;
constexpr UINT ShellMenuLastId = 0xEFFF; // system-menu ids start at 0xF000

// Shows Menu for Window at the screen point and returns the chosen id, 0 when dismissed.
using TTrackPopupFunc = std::function<UINT(HMENU Menu, HWND Window, int X, int Y)>;
// Replaces the step that shows the menu (tests pick a command through it); an empty function
// puts TrackPopupMenuEx back. Returns the function that was in place.
TTrackPopupFunc SetTrackPopupFunc(TTrackPopupFunc Func);

// Asks Folder for the menu of Items (Count children of Folder) and, with Command 0, shows it at
// (X, Y) and invokes the chosen command; otherwise invokes Command directly. True when a
// command was invoked and the shell accepted it; false when the menu was dismissed.
bool TrackContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count, int X,
                      int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu);
// The same, invoking the shell's canonical verb (such as "properties") instead of a number.
bool TrackContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count,
                      const char *Verb, vcl::ComPtr<IContextMenu2> &Menu);

// With Items[0] set: TrackContextMenu for Folder and Items. Otherwise the menu of Path alone
// (a drive root such as "C:\" through the computer folder). Shows the hourglass and switches
// critical-error boxes off for its duration.
bool PathContextMenu(const AnsiString &Path, IShellFolder *Folder, LPCITEMIDLIST *Items,
                     HWND Window, int X, int Y, int Count, int Command,
                     vcl::ComPtr<IContextMenu2> &Menu);
// The menu of Names (plain names inside FolderPath). Names that do not exist are left out;
// false when none is left, or when a name leads out of the folder.
bool FilesContextMenu(const AnsiString &FolderPath, const TStrings *Names, HWND Window, int X,
                      int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu);

bool ShowPathContextMenu(HWND Window, const AnsiString &Path, int X, int Y,
                         vcl::ComPtr<IContextMenu2> &Menu);
bool ShowFilesContextMenu(HWND Window, const AnsiString &FolderPath, const TStrings *Names, int X,
                          int Y, vcl::ComPtr<IContextMenu2> &Menu);
// Items of Folder; Command 0 shows the menu, another number invokes it directly.
bool ShowItemContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count, int X,
                         int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu);
// One properties sheet for all of Names together (the shell's "properties" verb).
bool ShowFilesProperties(HWND Window, const AnsiString &FolderPath, const TStrings *Names);

} // namespace Shellmenu
