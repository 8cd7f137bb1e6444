#include "app/Keyboard.h"

#include "app/Commandpanel.h"
#include "app/Commands.h"
#include "app/Commandsite.h"
#include "app/Functionbar.h"
#include "app/Keymap.h"
#include "app/Main.h"
#include "app/Navigation.h"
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
    // The keyboard has queued the key's character already ("+" is a search character): taken
    // out before the command runs, or the type-ahead search would get it afterwards (or from
    // the message loop of the command's dialog).
    if (const char c = NumberPadCharacter(Key); c != 0 && action.Command != kcNone)
    {
        MSG pending;
        const HWND list = FForm.FileView->Handle();
        if (::PeekMessageA(&pending, list, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
            pending.wParam == static_cast<BYTE>(c))
            ::PeekMessageA(&pending, list, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
    RunKeyAction(action);
    // The list goes to the parent on Backspace by itself too (it sees the key after this
    // handler): once is enough. Every other key goes on to the list.
    if (action.Command == kcParentFolder && Key == VK_BACK)
        Key = 0;
}

void TKeyboard::RunKeyAction(const TKeyAction &Action)
{
    switch (Action.Command)
    {
    case kcNone:
        break;
    case kcWorkFolder:
        FForm.Navigation().GoToWorkFolder(Action.Arg - 1);
        break;
    case kcFavourite:
        if (OpenFavorite)
            OpenFavorite(Action.Arg - 1);
        break;
    case kcChangeDrive:
        FSite.ChangeDrive(static_cast<char>(Action.Arg));
        break;
    case kcFunctionKey:
        FForm.FunctionBar().RunFunctionKey(Action.Arg);
        break;
    case kcParentFolder:
        ParentKey();
        break;
    case kcEscape:
        EscapeKey();
        break;
    case kcContextMenu:
        FocusedItemContextMenu();
        break;
    case kcRootFolder:
        RootKey();
        break;
    default:
        // The keys of menu commands run the command as its item does.
        FForm.Commands().Run(KeyCommandTarget(Action.Command));
        break;
    }
}

void TKeyboard::ParentKey()
{
    switch (ParentKeyAction(FForm.InArchive(), FForm.FileView->FindText().empty()))
    {
    case paNothing:
        break;
    case paArchiveParent:
        if (FForm.Navigation().ArchiveChangeFolder)
            FForm.Navigation().ArchiveChangeFolder("..");
        break;
    case paParentFolder:
        FForm.FileView->SetFolder("..");
        break;
    }
}

void TKeyboard::RootKey()
{
    if (!FForm.InArchive())
        FForm.FileView->SetFolder("\\");
    else if (FForm.Navigation().ArchiveChangeFolder)
        FForm.Navigation().ArchiveChangeFolder("\\");
}

void TKeyboard::EscapeKey()
{
    switch (EscapeAction(FForm.InArchive(), FForm.Options().Esc))
    {
    case eaNothing:
        break;
    case eaCloseArchive:
        if (CloseArchive)
            CloseArchive();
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
        FForm.FileView->DeselectAll(true);
        break;
    }
}

void TKeyboard::FocusedItemContextMenu()
{
    const TFile *item = FForm.FileView->GetItemFocused();
    if (!item)
        return;
    const TRect r = FForm.FileView->ItemRect(item);
    FForm.FileView->Perform(WM_RBUTTONUP, 0, MAKELPARAM(r.left + 10, r.top + 10));
}

void TKeyboard::cbAddressEnter(TObject *)
{
    FForm.Commands().Item(ciPaste)->SetShortCut(scNone);
}

void TKeyboard::cbAddressExit(TObject *)
{
    FForm.Commands().Item(ciPaste)->SetShortCut(ShortCut('V', TShiftState{ssCtrl}));
}
