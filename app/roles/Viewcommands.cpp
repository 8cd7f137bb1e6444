/*
 * Implements the View menu and Find handlers by setting the list control's own state, with each
 * item's value read from the sender's Tag. Find shares two fields: the search text, and
 * FFindActive, which says the last focus move came from this search. Find Next continues that
 * search while FFindActive holds and otherwise uses the list's own FindNext. Typing in the list's
 * incremental find clears FFindActive.
 */
#include "app/roles/Viewcommands.h"

#include "app/commands/Commandcontext.h"
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Shellchangenotify.h"

namespace
{

// A sender that is not a component counts as tag 0, the first choice of each group.
int TagOf(const TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    return component ? component->Tag : 0;
}

} // namespace

bool TViewCommands::Ask(const AnsiString &Caption, const AnsiString &Prompt, AnsiString &Text)
{
    return FForm.Context().Dialogs.Input({&FForm, Caption, Prompt, &Text, true, ecNormal}) == mrOk;
}

void TViewCommands::List1Click(TObject *Sender)
{
    FList.SetViewStyle(TagOf(Sender) == 0 ? vsList : vsIcon);
}

void TViewCommands::byName1Click(TObject *Sender)
{
    const int tag = TagOf(Sender);
    // Tags outside the sort key range are ignored.
    if (tag >= fstName && tag <= fstNone)
        FList.SetSortType(static_cast<TFileSortType>(tag));
}

void TViewCommands::Descend1Click(TObject *)
{
    FList.SetDescend(!FList.Descend());
}

void TViewCommands::Auto1Click(TObject *Sender)
{
    const int tag = TagOf(Sender);
    // Tag 0 switches to automatic columns, 1 to 6 set that column value, and other tags are
    // ignored.
    if (tag == 0)
        FList.SetAutoColumn(true);
    else if (tag >= 1 && tag <= 6)
        FList.SetColumn(tag);
}

void TViewCommands::FilterClick(TObject *Sender)
{
    const int tag = TagOf(Sender);
    const AnsiString filter = FilterText(tag);
    // A tag with no filter text leaves both the filter and the checked item unchanged.
    if (filter.empty())
        return;
    FList.SetFilter(filter);
    FFilterTag = tag;
}

void TViewCommands::CustomFilter1Click(TObject *)
{
    AnsiString filter = FList.Filter();
    if (!Ask(LoadStr(IDS_FILTER_CAPTION), LoadStr(IDS_FILTER_PROMPT), filter))
        return;
    // An empty filter would list no file at all; it means every file.
    if (Trim(filter).empty())
        filter = FilterText(0);
    FList.SetFilter(filter);
    FFilterTag = -1;
}

void TViewCommands::ShowHiddenFile1Click(TObject *)
{
    FList.SetViewHidden(!FList.ViewHidden());
}

void TViewCommands::ShowLongFilename1Click(TObject *)
{
    FList.SetLongName(!FList.LongName());
}

void TViewCommands::AutoRefreshList1Click(TObject *)
{
    TShellChangeNotify *watcher = FForm.SHChangeNotify;
    watcher->Lock = false;
    watcher->SetActive(!watcher->Active());
    // The program's own off/on pairs around file operations must keep an inactive watcher off.
    watcher->Lock = !watcher->Active();
}

void TViewCommands::Toolbars1Click(TObject *)
{
    FForm.SetToolbarVisible(!FForm.ToolbarVisible());
}

void TViewCommands::StatusBar1Click(TObject *)
{
    FForm.SetStatusBarVisible(!FForm.StatusBarVisible());
}

void TViewCommands::FindFromFocused()
{
    // With no match the focus stays put and FFindActive remains false, since both callers clear it
    // first.
    const int found = FindNameAfter(*FList.Files(), FList.ItemIndex(), FFindText);
    if (found < 0)
        return;
    FList.SetFocused(found);
    FFindActive = true;
}

void TViewCommands::Find1Click(TObject *)
{
    // The previous search ends even when the box is cancelled.
    FFindText.clear();
    FFindActive = false;
    AnsiString text;
    if (!Ask(LoadStr(IDS_FIND_CAPTION), LoadStr(IDS_FIND_PROMPT), text))
        return;
    FFindText = text;
    FindFromFocused();
}

void TViewCommands::FindNext1Click(TObject *)
{
    if (!FFindActive)
    {
        FList.FindNext();
        return;
    }
    // Cleared first, so a search that finds nothing leaves Find Next on the list's own search.
    FFindActive = false;
    FindFromFocused();
}

void TViewCommands::FileViewFindChange(TObject *, const AnsiString &Text)
{
    FForm.ShowFindText(UpperCase(Text));
    FFindActive = false;
}
