#include "app/roles/Keyboard.h"

#include "app/commands/Commandcontext.h"
#include "app/commands/Commandtable.h"
#include "app/roles/Commandlinesite.h"
#include "app/window/Commandlinepanel.h"
#include "app/window/Functionbar.h"
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "framework/Menus.h"

namespace
{

// The character the keyboard makes for a number-pad key of the selection commands, else 0.
char NumberPadCharacter(WORD Key)
{
    switch (Key)
    {
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_MULTIPLY:
        return '*';
    default:
        return 0;
    }
}

} // namespace

TKeyboard::TKeyboard(TMainForm &Form, TMainCommandSite &Site) : FForm(Form), FSite(Site)
{
}

void TKeyboard::FileViewKeyDown(TObject *, WORD &Key, TShiftState Shift)
{
    const TKeyAction action = FileViewKeyAction(Key, Shift, IsWindowsKeyDown());
    // Backspace and "." belong to a type-ahead search while one is being typed: the list edits
    // it with their characters.
    const bool parentKey = action.Command == ciUp;
    if (parentKey && !FForm.Context().TypeAheadText().empty())
    {
        if (Key == VK_BACK)
            Key = 0;
        return;
    }
    // The keyboard has queued the key's character already ("+" is a search character): taken
    // out before the command runs, or the type-ahead search would get it afterwards (or from
    // the message loop of the command's dialog).
    if (const char c = NumberPadCharacter(Key); c != 0 && action != TKeyAction{})
    {
        MSG pending;
        // The character waits in the list control's own queue.
        const HWND list = FForm.FileView->Handle();
        if (::PeekMessageA(&pending, list, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
            pending.wParam == static_cast<BYTE>(c))
            ::PeekMessageA(&pending, list, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
    RunKeyAction(action);
    // The list goes to the parent on Backspace by itself too (it sees the key after this
    // handler): once is enough. Every other key goes on to the list.
    if (parentKey && Key == VK_BACK)
        Key = 0;
}

void TKeyboard::RunKeyAction(const TKeyAction &Action)
{
    if (Action.Command != ciNone)
    {
        // As a click on the command's menu item.
        FForm.Commands().Run(Action.Command);
        return;
    }
    switch (Action.Deed)
    {
    case kdNone:
        break;
    case kdFavourite:
        if (OpenFavorite)
            OpenFavorite(Action.Arg - 1);
        break;
    case kdChangeDrive:
        FSite.ChangeDrive(static_cast<char>(Action.Arg));
        break;
    case kdFunctionKey:
        FForm.FunctionBar().RunFunctionKey(Action.Arg);
        break;
    case kdEscape:
        EscapeKey();
        break;
    case kdContextMenu:
        FocusedItemContextMenu();
        break;
    }
}

void TKeyboard::EscapeKey()
{
    switch (EscapeAction(FForm.Options().Esc))
    {
    case eaNothing:
        break;
    case eaCommandLine:
        FForm.CommandLine().CommandLine1Click(&FForm);
        break;
    case eaCloseWindow:
        FForm.Close();
        break;
    case eaMinimise:
        Application->Minimize();
        break;
    case eaDeselectAll:
        FForm.Context().DeselectAll(true);
        break;
    }
}

void TKeyboard::FocusedItemContextMenu()
{
    const TFile *item = FForm.Context().FocusedItem();
    if (!item)
        return;
    // A right click on the entry, given to the list control itself: its mouse handling shows
    // the menu a click there shows.
    TVelmoraFileView &list = *FForm.FileView;
    const TRect r = list.ItemRect(item);
    list.Perform(WM_RBUTTONUP, 0, MAKELPARAM(r.left + 10, r.top + 10));
}

void TKeyboard::cbAddressEnter(TObject *)
{
    SetEditBox(ebAddress);
}

void TKeyboard::cbAddressExit(TObject *)
{
    SetEditBox(ebNone);
}

void TKeyboard::SetEditBox(TEditBox Box)
{
    FEditBox = Box;
    ApplyShortCuts();
}

void TKeyboard::ApplyShortCuts()
{
    FForm.Commands().ApplyShortCuts(FForm.Options().CtrlX, EditBoxKeys(FEditBox));
}

bool TKeyboard::IsShortCut(TWMKey &Key, const std::function<bool(TWMKey &Key)> &FormIsShortCut)
{
    const TShiftState shift = KeyDataToShiftState(Key.KeyData);
    if (IsTextEditingKey(Key.CharCode, shift))
    {
        const HWND focus = ::GetFocus();
        char className[16] = {};
        if (focus && ::IsChild(FForm.Handle(), focus) &&
            ::GetClassNameA(focus, className, sizeof className) > 0 &&
            lstrcmpiA(className, "Edit") == 0)
        {
            // The function bar still follows the keys; it takes none of them.
            bool handled = false;
            if (FForm.OnShortCut)
                FForm.OnShortCut(Key, handled);
            // The box itself has no key for selecting all of its text.
            if (Key.CharCode == 'A')
            {
                ::SendMessageA(focus, EM_SETSEL, 0, -1);
                return true;
            }
            return handled;
        }
    }
    // The item a shortcut reaches is enabled as its menu would show it now: the menus set
    // their items' states only as they open.
    FForm.Commands().PrepareShortCut(ShortCut(Key.CharCode, shift));
    return FormIsShortCut(Key);
}
