/*
 * Builds the shell's context menu for item-id lists, a path or names in one folder, then shows it
 * or invokes one of its commands. The public functions turn their arguments into a folder and
 * child item-id lists (PathMenu, FilesMenu, through Parse and BindTo) and end in Track. Track asks
 * the folder for the menu, hands its IContextMenu2 to the caller through Menu, fills a popup,
 * shows it through the replaceable TrackPopup step unless a number or verb is given, and invokes
 * the result. All calls share the one TrackPopup function, which SetTrackPopupFunc swaps.
 */
#include "services/Shellmenu.h"
#include "framework/Handles.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Pidl.h"

#include <vector>

namespace Shellmenu
{

namespace
{

// TPM_RETURNCMD makes TrackPopupMenuEx return the chosen id instead of posting WM_COMMAND, and 0
// when the menu is dismissed.
UINT RealTrackPopup(HMENU Menu, HWND Window, int X, int Y)
{
    return static_cast<UINT>(
        TrackPopupMenuEx(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, Window, nullptr));
}

TTrackPopupFunc &TrackPopup()
{
    // Function-local static, set up on first use; every Track call reads it and SetTrackPopupFunc
    // assigns to it.
    static TTrackPopupFunc func = RealTrackPopup;
    return func;
}

// What to run: a command number (0 = let the user choose) or the shell's canonical verb.
struct TCommand
{
    int Number = 0;
    const char *Verb = nullptr;
};

bool ToWide(const AnsiString &Text, std::wstring &Wide)
{
    // With length -1 the first call returns the size including the terminating zero: "abc" gives n
    // = 4, and the resize below keeps 3 characters.
    int n = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return false;
    Wide.assign(static_cast<std::size_t>(n), L'\0');
    if (!MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, Wide.data(), n))
        return false;
    Wide.resize(static_cast<std::size_t>(n - 1));
    return true;
}

// Parses Name inside Folder; the list is freed by the caller.
bool Parse(IShellFolder *Folder, HWND Window, const AnsiString &Name, Pidl::TPIDLOwner &List)
{
    std::wstring wide;
    // An empty name is refused before conversion, so ParseDisplayName never sees an empty string.
    if (!Folder || Name.empty() || !ToWide(Name, wide))
        return false;
    ULONG eaten = 0;
    // Success also needs a non-null list, so a shell that reports success without giving one still
    // fails here.
    return SUCCEEDED(Folder->ParseDisplayName(Window, nullptr, wide.data(), &eaten, List.put(),
                                              nullptr)) &&
           List.get();
}

vcl::ComPtr<IShellFolder> BindTo(IShellFolder *Parent, LPCITEMIDLIST List)
{
    vcl::ComPtr<IShellFolder> folder;
    // On failure the pointer is emptied, so callers only need to test it for null.
    if (!Parent || !List ||
        FAILED(Parent->BindToObject(List, nullptr, IID_IShellFolder, folder.put_void())))
        folder.reset();
    return folder;
}

// Each item must have an item count of exactly 1, a direct child of Folder; an empty or null list
// fails too.
bool AllChildren(LPCITEMIDLIST *Items, int Count)
{
    if (!Items || Count < 1)
        return false;
    for (int i = 0; i < Count; ++i)
        if (Pidl::GetItemCount(Items[i]) != 1)
            return false;
    return true;
}

bool Track(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count, int X, int Y,
           TCommand Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    Menu.reset();
    // Menu is the owner window's hook for menu messages while the menu is up; it is released
    // on every way out, a dismissed menu included.
    vcl::ScopeExit releaseOnExit([&Menu] { Menu.reset(); });
    // 0xEFFF - 0x8000 + 1 = 0x7000, so command numbers 1 to 28672 are accepted and 0 means choose.
    constexpr int kMaxCommand = static_cast<int>(ShellMenuLastId - ShellMenuFirstId) + 1;
    if (!Folder || !AllChildren(Items, Count) || Command.Number < 0 || Command.Number > kMaxCommand)
        return false;

    vcl::ComPtr<IContextMenu> contextMenu;
    if (FAILED(Folder->GetUIObjectOf(Window, static_cast<UINT>(Count), Items, IID_IContextMenu,
                                     nullptr, contextMenu.put_void())) ||
        !contextMenu)
        return false;
    if (FAILED(contextMenu->QueryInterface(IID_IContextMenu2, Menu.put_void())) || !Menu)
        return false;

    vcl::MenuHandle popup(CreatePopupMenu());
    // With idCmdFirst ShellMenuFirstId the shell's offset k gets the id ShellMenuFirstId + k,
    // which the range check and the MAKEINTRESOURCEA below undo.
    if (!popup || FAILED(Menu->QueryContextMenu(popup.get(), 0, ShellMenuFirstId, ShellMenuLastId,
                                                CMF_EXPLORE)))
        return false;

    if (!Command.Verb && Command.Number == 0)
    {
        UINT chosen = TrackPopup()(popup.get(), Window, X, Y);
        // Anything outside our range (0 for a dismissed menu) invokes nothing.
        if (chosen >= ShellMenuFirstId && chosen <= ShellMenuLastId)
            Command.Number = static_cast<int>(chosen - ShellMenuFirstId) + 1;
    }
    // Reached with neither a verb nor a number only when the user dismissed the menu or picked an
    // id outside the range.
    if (!Command.Verb && Command.Number == 0)
        return false;

    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = Window;
    // A verb takes precedence over Number; otherwise the number goes back to the shell's
    // zero-based offset.
    info.lpVerb = Command.Verb ? Command.Verb : MAKEINTRESOURCEA(Command.Number - 1);
    info.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(Menu->InvokeCommand(&info));
}

bool PathMenu(const AnsiString &Path, IShellFolder *Folder, LPCITEMIDLIST *Items, HWND Window,
              int X, int Y, int Count, TCommand Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    Menu.reset();
    // Both scopes restore cursor and error mode when the function returns, on every path.
    TScreenCursor hourglass;
    vcl::ErrorModeScope errorMode;
    // With Items given, Path is ignored entirely.
    if (Items && Items[0])
        return Track(Window, Folder, Items, Count, X, Y, Command, Menu);

    // Paths handed to the shell are limited to 255 characters; a longer one is refused.
    if (Path.empty() || Path.size() > 255)
        return false;
    vcl::ComPtr<IShellFolder> desktop = Pidl::DesktopFolder();
    if (!desktop)
        return false;

    // "C:\dir\" is the folder "C:\dir"; only a root keeps its backslash.
    AnsiString target = Path;
    // "C:\dir\" (7 characters) becomes "C:\dir", while "C:\" (3 characters) keeps its backslash
    // and so has an empty name.
    if (target.size() > 3 && target.back() == '\\')
        target.pop_back();
    AnsiString name = ExtractFileName(target);
    Pidl::TPIDLOwner folderList, item;
    vcl::ComPtr<IShellFolder> parent;
    // When the parent folder or the name does not parse, control falls through to the computer
    // folder below rather than failing.
    if (!name.empty() && Parse(desktop.get(), Window, ExtractFilePath(target), folderList))
    {
        parent = BindTo(desktop.get(), folderList.get());
        if (parent && Parse(parent.get(), Window, name, item))
        {
            LPCITEMIDLIST items[] = {item.get()};
            return Track(Window, parent.get(), items, 1, X, Y, Command, Menu);
        }
    }

    // A drive root ("C:\") has no name in a folder: it is an item of the computer folder.
    Pidl::TPIDLOwner computerList;
    if (FAILED(SHGetSpecialFolderLocation(Window, CSIDL_DRIVES, computerList.put())))
        return false;
    vcl::ComPtr<IShellFolder> computer = BindTo(desktop.get(), computerList.get());
    Pidl::TPIDLOwner driveItem;
    // The whole Path, backslash included, is parsed as an item of the computer folder.
    if (!computer || !Parse(computer.get(), Window, Path, driveItem))
        return false;
    LPCITEMIDLIST items[] = {driveItem.get()};
    return Track(Window, computer.get(), items, 1, X, Y, Command, Menu);
}

bool FilesMenu(const AnsiString &FolderPath, const TStrings *Names, HWND Window, int X, int Y,
               TCommand Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    Menu.reset();
    if (!Names || Names->Count() == 0)
        return false;
    vcl::ErrorModeScope errorMode;
    vcl::ComPtr<IShellFolder> desktop = Pidl::DesktopFolder();
    Pidl::TPIDLOwner folderList;
    if (!desktop || FolderPath.size() > 255 ||
        !Parse(desktop.get(), Window, FolderPath, folderList))
        return false;
    vcl::ComPtr<IShellFolder> folder = BindTo(desktop.get(), folderList.get());
    if (!folder)
        return false;

    // owned keeps each parsed list alive while items holds its raw pointer, until PathMenu has
    // returned.
    std::vector<Pidl::TPIDLOwner> owned;
    std::vector<LPCITEMIDLIST> items;
    for (int i = 0; i < Names->Count(); ++i)
    {
        Pidl::TPIDLOwner item;
        if (!Parse(folder.get(), Window, Names->Strings(i), item))
            continue; // gone meanwhile: the menu is for the others
        // "sub\name" or a full path parses into another folder; one menu cannot mix folders.
        if (Pidl::GetItemCount(item.get()) != 1)
            return false;
        items.push_back(item.get());
        owned.push_back(std::move(item));
    }
    if (items.empty())
        return false;
    // An empty path with Items set sends PathMenu straight to Track, adding its hourglass.
    return PathMenu(AnsiString(), folder.get(), items.data(), Window, X, Y,
                    static_cast<int>(items.size()), Command, Menu);
}

} // namespace

TTrackPopupFunc SetTrackPopupFunc(TTrackPopupFunc Func)
{
    // The current function is moved out before the new one is installed, so the caller gets the
    // previous step back.
    TTrackPopupFunc old = std::move(TrackPopup());
    TrackPopup() = Func ? std::move(Func) : TTrackPopupFunc(RealTrackPopup);
    return old;
}

bool TrackContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count, int X,
                      int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    return Track(Window, Folder, Items, Count, X, Y, TCommand{Command, nullptr}, Menu);
}

bool TrackContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count,
                      const char *Verb, vcl::ComPtr<IContextMenu2> &Menu)
{
    // An empty or null verb is refused, and Menu is still emptied as on every other path.
    if (!Verb || !*Verb)
    {
        Menu.reset();
        return false;
    }
    // With a verb no menu is shown, so the point is unused.
    return Track(Window, Folder, Items, Count, 0, 0, TCommand{0, Verb}, Menu);
}

bool PathContextMenu(const AnsiString &Path, IShellFolder *Folder, LPCITEMIDLIST *Items,
                     HWND Window, int X, int Y, int Count, int Command,
                     vcl::ComPtr<IContextMenu2> &Menu)
{
    return PathMenu(Path, Folder, Items, Window, X, Y, Count, TCommand{Command, nullptr}, Menu);
}

bool FilesContextMenu(const AnsiString &FolderPath, const TStrings *Names, HWND Window, int X,
                      int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    return FilesMenu(FolderPath, Names, Window, X, Y, TCommand{Command, nullptr}, Menu);
}

bool ShowPathContextMenu(HWND Window, const AnsiString &Path, int X, int Y,
                         vcl::ComPtr<IContextMenu2> &Menu)
{
    // Count 1 and Command 0: the menu of Path alone, shown for the user to choose.
    return PathContextMenu(Path, nullptr, nullptr, Window, X, Y, 1, 0, Menu);
}

bool ShowFilesContextMenu(HWND Window, const AnsiString &FolderPath, const TStrings *Names, int X,
                          int Y, vcl::ComPtr<IContextMenu2> &Menu)
{
    return FilesContextMenu(FolderPath, Names, Window, X, Y, 0, Menu);
}

bool ShowItemContextMenu(HWND Window, IShellFolder *Folder, LPCITEMIDLIST *Items, int Count, int X,
                         int Y, int Command, vcl::ComPtr<IContextMenu2> &Menu)
{
    // Without a first item PathMenu would fall back to the empty path and fail; this answers at
    // once with Menu emptied.
    if (!Items || !Items[0])
    {
        Menu.reset();
        return false;
    }
    return PathContextMenu(AnsiString(), Folder, Items, Window, X, Y, Count, Command, Menu);
}

bool ShowFilesProperties(HWND Window, const AnsiString &FolderPath, const TStrings *Names)
{
    // By its canonical verb: the position of "Properties" among the shell's commands differs
    // between shell versions, and a wrong number would run another command (such as Delete).
    vcl::ComPtr<IContextMenu2> menu;
    // A local Menu is enough: no menu is shown for a verb, so no messages need forwarding.
    return FilesMenu(FolderPath, Names, Window, 0, 0, TCommand{0, "properties"}, menu);
}

} // namespace Shellmenu
