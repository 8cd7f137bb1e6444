/*
 * Pure rules that the list control calls with its current numbers and entries. ArrowKeyTarget
 * turns page geometry into a target index. TypeAheadChar edits the search text and hands the new
 * characters to TypeAheadSearch, which tries FindEntry with the whole text and then with the new
 * characters alone. The selection helpers mark entries through TFile::SetSelected and keep a
 * TSelectionTotals in step, while CountSelection recounts from the marks. SelectedNames and
 * SelectNames carry the marks across a rereading of the list.
 */
#include "controls/Fileselect.h"

#include "controls/Files.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <cstring>

// --- Cursor keys ---------------------------------------------------------------------------------

int ArrowKeyTarget(WORD Key, bool Ctrl, const TPageState &S)
{
    const int F = S.Focused;
    // Rows and Column are raised to at least 1, so that a zero geometry still moves by single
    // entries; P is the number of entries on a page (R 10, C 3 gives 30).
    const int R = std::max(1, S.Rows);
    const int C = std::max(1, S.Column);
    const int P = R * C;
    const int last = S.Count - 1;
    // With Ctrl, PageUp and PageDown go to the first and last folder, and Home goes to the first
    // file (Count 12, Folders 3, Drives 4: Home gives 3). Each gives -1 when that group is empty.
    if (Ctrl)
    {
        const bool folders = S.Folders > 0;
        const bool files = S.Count - S.Folders - S.Drives > 0;
        switch (Key)
        {
        case VK_PRIOR:
            return folders ? 0 : -1;
        case VK_NEXT:
            return folders ? S.Folders - 1 : -1;
        case VK_HOME:
            return files ? S.Folders : -1;
        case VK_END:
            return files ? S.Count - S.Drives : -1;
        default:
            return -1;
        }
    }
    switch (Key)
    {
    case VK_LEFT:
        // In the list view a step left goes a column back; from the first column of the page
        // it goes to the entry before, which lies on the previous page.
        return S.IconView || F - S.Top < R ? F - 1 : F - R;
    case VK_RIGHT:
        // In the list view a step right goes a column on, unless fewer than R entries remain to
        // the page end: with R 10, PageEnd 29 and F 22, 29 - 22 = 7 < 10, so it goes to 23.
        return S.IconView || S.PageEnd - F < R ? F + 1 : F + R;
    case VK_UP:
        // In the icon view a row holds C entries, so Up goes C back; a negative result is ignored
        // by the caller.
        return S.IconView ? F - C : F - 1;
    case VK_DOWN:
        if (!S.IconView)
            return F + 1;
        return F + C > last ? last : F + C;
    case VK_PRIOR:
        // The first PageUp goes to the top of the page and the next one a whole page back: with
        // Top 30 and F 35 it gives 30, and with F 30 and P 30 it gives 0.
        return F != S.Top ? S.Top : F - P;
    case VK_NEXT:
        if (F != S.PageEnd)
            return S.PageEnd;
        // Clamped so that a PageDown on the last page lands on the last entry.
        return F + P > last ? last : F + P;
    case VK_HOME:
        return 0;
    case VK_END:
    case VK_OEM_6:
        return last;
    case VK_OEM_4:
        return S.Count - S.Drives;
    default:
        return -1;
    }
}

// --- Type-ahead ---------------------------------------------------------------------------------

namespace
{

bool IsLeadByte(char C)
{
    return ::IsDBCSLeadByte(static_cast<BYTE>(C)) != FALSE;
}

// An upper-case letter of the ANSI code page ("A" to "Z", and "É" in 1252).
bool IsUpperLetter(char C)
{
    const auto c = static_cast<unsigned char>(C);
    if (c >= 'A' && c <= 'Z')
        return true;
    // Bytes below 0x80 other than A to Z are no upper-case letters; a non-ASCII byte counts as
    // upper case when lowering it changes it.
    if (c < 0x80 || IsLeadByte(C))
        return false;
    const AnsiString one(1, C);
    return LowerCase(one) != one;
}

} // namespace

bool IsSearchChar(char C)
{
    const auto c = static_cast<unsigned char>(C);
    if (c >= 0x21 && c <= 0x7E)
        return std::strchr("\\/:*?\"<>|", C) == nullptr;
    return c >= 0x80 && !IsLeadByte(C);
}

AnsiString DropLastChar(const AnsiString &Text)
{
    size_t last = 0;
    // Walks character by character and records where the last one starts. A lead byte without a
    // trail byte at the end counts as one character. For "ab" followed by one double-byte
    // character, the starts are 0, 1 and 2, so "ab" is kept; an empty text stays empty.
    for (size_t i = 0; i < Text.size();)
    {
        last = i;
        i += IsLeadByte(Text[i]) && i + 1 < Text.size() ? 2 : 1;
    }
    return Text.substr(0, last);
}

TTypeAheadStep TypeAheadChar(AnsiString &Text, char C, bool CapsLock)
{
    if (!CapsLock && IsUpperLetter(C))
        return {};
    // Backspace and "." edit only a nonempty text. On an empty text, both of them and every
    // character that is not a search character fall through and clear it, apart from Enter.
    const bool edits = C == '\b' || C == '.';
    if ((edits && !Text.empty()) || (IsSearchChar(C) && C != '.'))
    {
        if (C == '\b')
        {
            Text = DropLastChar(Text);
            return {taSearch, ""};
        }
        Text += C;
        // The dot is kept in Text but not searched for alone, so NewChars stays empty.
        return {taSearch, C == '.' ? AnsiString() : AnsiString(1, C)};
    }
    if (C == '\r')
        return {};
    Text.clear();
    return {taClear, ""};
}

bool NameStartsWith(const AnsiString &FullName, const AnsiString &Text)
{
    // The length test comes first, so substr never cuts a name shorter than the text.
    return FullName.size() >= Text.size() && SameText(FullName.substr(0, Text.size()), Text);
}

int FindEntry(const TFiles &Files, int Focused, const AnsiString &Text, bool FromFocused)
{
    // An empty text finds the top entry.
    if (Text.empty())
        return 0;
    const int count = Files.Count();
    AnsiString name;
    const auto matches = [&](int Index) {
        Files.Get(Index)->GetFullName(name);
        return NameStartsWith(name, Text);
    };
    const auto firstMatch = [&](int From, int To) {
        for (int i = From; i < To; ++i)
            if (matches(i))
                return i;
        return -1;
    };
    if (Focused < 0 || Focused >= count)
        return firstMatch(0, count);
    // From the last entry the search wraps straight to the top: with count 5 and Focused 4, start
    // is 0 and the first pass sees every entry.
    const int start = Focused == count - 1 ? 0 : Focused + (FromFocused ? 0 : 1);
    const int found = firstMatch(start, count);
    if (found >= 0)
        return found;
    // Focused 0 leaves nothing before it to search. Without FromFocused, on the last entry the
    // first pass began at 0 and has already seen every entry.
    if (Focused == 0 || (!FromFocused && Focused == count - 1))
        return -1;
    // The wrap-around pass runs from the top up to, but not including, the focused entry.
    return firstMatch(0, Focused);
}

int TypeAheadSearch(const TFiles &Files, int Focused, AnsiString &Text, const AnsiString &NewChars)
{
    // Searching from the focused entry itself keeps the focus where it is while the longer text
    // still matches it.
    int found = FindEntry(Files, Focused, Text, true);
    // Example: Text "ab" matches nothing, so NewChars "b" is searched alone from the next entry;
    // if it matches, Text becomes "b".
    if (found < 0 && NewChars.size() < Text.size())
    {
        found = FindEntry(Files, Focused, NewChars, false);
        if (found >= 0 || NewChars.empty())
            Text = NewChars;
    }
    return found;
}

// --- Selection -----------------------------------------------------------------------------------

bool CanSelect(const TFile &Item)
{
    return Item.GetKind() != fkDrive && !Item.IsParent();
}

bool SelectEntry(TFile &Item, TSelectionTotals &Totals)
{
    if (Item.Selected() || !CanSelect(Item))
        return false;
    Item.SetSelected(true);
    ++Totals.Count;
    Totals.Size += Item.Size;
    return true;
}

bool DeselectEntry(TFile &Item, TSelectionTotals &Totals)
{
    if (!Item.Selected())
        return false;
    Item.SetSelected(false);
    // Both totals are kept from going below zero, even if they have fallen out of step with the
    // marks.
    Totals.Count = std::max(0, Totals.Count - 1);
    Totals.Size = Totals.Size >= Item.Size ? Totals.Size - Item.Size : 0;
    return true;
}

TSelectionTotals CountSelection(const TFiles &Files)
{
    TSelectionTotals totals;
    for (int i = 0; i < Files.Count(); ++i)
    {
        const TFile *item = Files.Get(i);
        // Every marked entry counts, whatever its kind.
        if (item->Selected())
        {
            ++totals.Count;
            totals.Size += item->Size;
        }
    }
    return totals;
}

TSelectedNames SelectedNames(const TFiles &Files)
{
    TSelectedNames names;
    AnsiString name;
    for (int i = 0; i < Files.Count(); ++i)
    {
        const TFile *item = Files.Get(i);
        if (!item->Selected())
            continue;
        item->GetFullName(name);
        // Names that occur more than once each keep their number, so every marked entry is
        // restored later.
        ++names[name];
    }
    return names;
}

void SelectNames(TFiles &Files, TSelectedNames Names)
{
    // Takes one count of Name and erases it at zero, so an empty map ends both loops early; Names
    // is a copy, so the caller's map is left as it was.
    const auto take = [](TSelectedNames &From, const AnsiString &Name) {
        const auto found = From.find(Name);
        if (found == From.end())
            return false;
        if (--found->second == 0)
            From.erase(found);
        return true;
    };
    AnsiString name;
    for (int i = 0; i < Files.Count() && !Names.empty(); ++i)
    {
        TFile *item = Files.Get(i);
        // Entries marked already are skipped, so one entry never takes two names.
        if (!CanSelect(*item) || item->Selected())
            continue;
        item->GetFullName(name);
        if (take(Names, name))
            item->SetSelected(true);
    }
    if (Names.empty())
        return;
    // What remains is folded to upper case with the counts summed: "a.txt" and "A.TXT", one each,
    // become "A.TXT" with 2.
    TSelectedNames folded;
    for (const auto &[spelling, count] : Names)
        folded[UpperCase(spelling)] += count;
    for (int i = 0; i < Files.Count() && !folded.empty(); ++i)
    {
        TFile *item = Files.Get(i);
        if (!CanSelect(*item) || item->Selected())
            continue;
        item->GetFullName(name);
        if (take(folded, UpperCase(name)))
            item->SetSelected(true);
    }
}

TEntryCounts CountEntries(const TFiles &Files)
{
    TEntryCounts counts;
    for (int i = 0; i < Files.Count(); ++i)
    {
        const TFile *item = Files.Get(i);
        switch (item->GetKind())
        {
        case fkFolder:
            ++counts.Folders;
            break;
        case fkFile:
            ++counts.Files;
            counts.FileBytes += item->Size;
            break;
        case fkDrive:
            ++counts.Drives;
            break;
        }
    }
    return counts;
}

TSelectionTotals SelectAllEntries(TFiles &Files, bool WithFolders)
{
    for (int i = 0; i < Files.Count(); ++i)
    {
        TFile *item = Files.Get(i);
        // CanSelect leaves ".." and drive items unmarked.
        if (CanSelect(*item) && (WithFolders || item->GetKind() != fkFolder))
            item->SetSelected(true);
    }
    // Counted afresh: entries that were marked already must not count twice.
    return CountSelection(Files);
}

TSelectionTotals DeselectAllEntries(TFiles &Files, bool WithFolders)
{
    for (int i = 0; i < Files.Count(); ++i)
    {
        TFile *item = Files.Get(i);
        const TFileKind kind = item->GetKind();
        // Only files and folders are unmarked; entries of any other kind keep their marks.
        if (kind == fkFile || (WithFolders && kind == fkFolder))
            item->SetSelected(false);
    }
    return CountSelection(Files);
}

TIndexRange ShiftClickRange(int Focused, int Target, int Count)
{
    // Example: Focused 8, Target 3, Count 10 gives 3 to 8; a Focused of 15 would be clamped to 9.
    // The default range (From 0, To -1) is empty.
    if (Target < 0 || Target >= Count || Target == Focused)
        return {};
    const int from = std::clamp(Focused, 0, Count - 1);
    return {std::min(from, Target), std::max(from, Target)};
}

TSweepChange SweepChange(int Anchor, int Last, int Now)
{
    TSweepChange change;
    // Example: Anchor 5, Last 2, Now 8 crosses the anchor, so 2 to 4 are unmarked and 6 to 8
    // marked. Last 6, Now 9 marks 7 to 9; Last 9, Now 7 unmarks 8 to 9. When Last equals Now the
    // range is empty.
    if (Now > Anchor)
    {
        if (Last < Anchor)
        {
            change.Deselect = {Last, Anchor - 1};
            change.Select = {Anchor + 1, Now};
        }
        else if (Now < Last)
            change.Deselect = {Now + 1, Last};
        else
            change.Select = {Last + 1, Now};
    }
    else
    {
        // The mirror case, which also takes Now == Anchor. With Last above the anchor it unmarks
        // Anchor + 1 to Last, and its Select range (Now to Anchor - 1) is empty.
        if (Last > Anchor)
        {
            change.Deselect = {Anchor + 1, Last};
            change.Select = {Now, Anchor - 1};
        }
        else if (Last < Now)
            change.Deselect = {Last, Now - 1};
        else
            change.Select = {Now, Last - 1};
    }
    return change;
}
