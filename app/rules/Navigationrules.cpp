/*
 * Implements the folder history, the colours of the work-folder buttons and the work-folder slots.
 * TNavigationHistory wraps a TStringHistory of Capacity entries and passes its change notice on to
 * OnChange. Back and Forward set FNavigating before they move, so the FolderShown call that
 * follows does not record the return as a new visit. FolderShown then clears the flag.
 */
#include "app/rules/Navigationrules.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Functions.h"

TNavigationHistory::TNavigationHistory() : FHistory(std::make_unique<TStringHistory>(Capacity))
{
    // OnChange may be unset, so it is checked on every notice rather than once at construction.
    FHistory->OnChange = [this](TObject *) {
        if (OnChange)
            OnChange();
    };
}

TNavigationHistory::~TNavigationHistory() = default;

AnsiString TNavigationHistory::Back()
{
    if (!FHistory->CanBack())
        return AnsiString();
    // Set before moving, so the FolderShown that reports this folder skips recording it.
    FNavigating = true;
    return FHistory->Back();
}

AnsiString TNavigationHistory::Forward()
{
    if (!FHistory->CanForward())
        return AnsiString();
    FNavigating = true;
    return FHistory->Forward();
}

bool TNavigationHistory::StepBackTo(const AnsiString &Folder)
{
    // Only the entry just before the current one is compared, case-insensitively and without
    // trailing slashes, so "C:\Work\" matches "c:\work".
    if (!FHistory->CanBack() ||
        !SameText(Fileutil::StripLastSlash(FHistory->Get(FHistory->CurrentIndex() - 1)),
                  Fileutil::StripLastSlash(Folder)))
        return false;
    Back();
    return true;
}

void TNavigationHistory::FolderShown(const AnsiString &Folder, bool InArchive)
{
    // The flag is tested before it is cleared below, so a history move is skipped exactly once.
    if (!FNavigating && !InArchive && !Folder.empty())
        FHistory->Add(Folder);
    FNavigating = false;
}

bool TNavigationHistory::CanBack() const
{
    return FHistory->CanBack();
}

bool TNavigationHistory::CanForward() const
{
    return FHistory->CanForward();
}

std::vector<AnsiString> TNavigationHistory::BackEntries() const
{
    std::vector<AnsiString> entries;
    // Entries 0 to CurrentIndex-1, oldest first; the current entry is excluded.
    for (int i = 0; i < FHistory->CurrentIndex(); ++i)
        entries.push_back(FHistory->Get(i));
    return entries;
}

std::vector<AnsiString> TNavigationHistory::ForwardEntries() const
{
    std::vector<AnsiString> entries;
    // Runs from the entry after the current one to LastIndex; it is empty at the newest entry.
    for (int i = FHistory->CurrentIndex() + 1; i <= FHistory->LastIndex(); ++i)
        entries.push_back(FHistory->Get(i));
    return entries;
}

AnsiString TNavigationHistory::Current() const
{
    return FHistory->Get(FHistory->CurrentIndex());
}

TColor WorkFolderColor(const AnsiString &Slot, const AnsiString &Current)
{
    if (Slot.empty())
        return clWindowText;
    return SameText(Slot, Current) ? WorkFolderHereColor : WorkFolderSetColor;
}

bool IsWorkFolderColor(TColor Color)
{
    return Color == WorkFolderHereColor || Color == WorkFolderSetColor;
}

AnsiString TWorkFolders::Get(int Index) const
{
    // An index outside 0 to Count-1 reads as an unset slot.
    return Index >= 0 && Index < Count ? FSlots[Index] : AnsiString();
}

bool TWorkFolders::Assign(int Index, const AnsiString &Path)
{
    // A slot must be cleared before it can be reassigned.
    if (Index < 0 || Index >= Count || !FSlots[Index].empty() || Path.empty())
        return false;
    FSlots[Index] = Path;
    return true;
}

void TWorkFolders::Clear(int Index)
{
    if (Index >= 0 && Index < Count)
        FSlots[Index].clear();
}
