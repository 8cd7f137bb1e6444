// The rules of the file list's keyboard, type-ahead search and selection, on the list model
// and plain numbers, so that they are tested without a window: where a cursor key moves the
// focus, how a typed character changes the search text and which entry the text finds, which
// entries can be marked and what the marks add up to, and what a mouse sweep marks or unmarks.
// TCustomFileView translates its messages into calls on these and does the repainting.
//
// Case: names and search texts compare without regard to case in the ANSI code page, so
// accented letters (1252: "é" and "É") find each other as "a" and "A" do.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstdint>
#include <unordered_map>

class TFile;
class TFiles;

// --- Cursor keys ---------------------------------------------------------------------------------

// Where the focus and the page stand when a key arrives.
struct TPageState
{
    int Focused = 0; // F
    int Top = 0;     // T, the first entry shown
    int PageEnd = 0; // E, the last entry shown
    int Rows = 1;    // R, rows per column (list) or per page (icons)
    int Column = 1;  // C, columns of the page
    int Count = 0;   // entries in the list
    int Folders = 0; // folders, ".." included
    int Drives = 0;  // drive items (at the end of the list)
    bool IconView = false;
};

// The entry a cursor key (with or without Ctrl) moves the focus to, or -1 when the key moves
// nothing. VK_OEM_4 and VK_OEM_6 are "[" and "]" on US keyboards: the first drive item and the
// last entry. The result may lie beyond the list (Down on the last entry, "[" without drive
// items): the caller ignores targets outside 0 .. Count - 1.
int ArrowKeyTarget(WORD Key, bool Ctrl, const TPageState &S);

// --- Type-ahead ---------------------------------------------------------------------------------

// A character the search takes: 0x21 to 0x7E but not \ / : * ? " < > |, and in a single-byte
// code page every character from 0x80 up (accented letters); a double-byte lead byte is not
// one on its own (those come as input-method characters).
bool IsSearchChar(char C);

// What one typed character (WM_CHAR) does to the search text.
enum TTypeAheadAction
{
    taIgnore, // nothing at all (an upper-case letter without Caps Lock, Enter)
    taClear,  // the text is cleared
    taSearch  // the text was edited: search with NewChars
};
struct TTypeAheadStep
{
    TTypeAheadAction Action = taIgnore;
    AnsiString NewChars; // the character appended; empty after Backspace and "."
};
// Applies C to Text. CapsLock: Caps Lock is on or held (then capitals search too; without it
// Shift with a letter is a command, not a search).
TTypeAheadStep TypeAheadChar(AnsiString &Text, char C, bool CapsLock);

// Text without its last character (both bytes of a double-byte character).
AnsiString DropLastChar(const AnsiString &Text);

// Full name begins with Text, without regard to case.
bool NameStartsWith(const AnsiString &FullName, const AnsiString &Text);

// The entry whose full name begins with Text: from the focused entry (FromFocused) or the one
// after it to the end, then from the top up to the focused entry. 0 for an empty text, -1 when
// none matches. A focus outside the list searches the whole list from the top.
int FindEntry(const TFiles &Files, int Focused, const AnsiString &Text, bool FromFocused);

// One type-ahead step after Text was edited by NewChars: the entry to focus, or -1. When the
// text matches nothing but the new characters alone are shorter, the search starts again with
// them from the entry after the focused one; Text is replaced by them when they match (or are
// empty: after Backspace or "." the empty text finds the top). When nothing matches, Text stays
// as typed, so that Backspace corrects it instead of leaving the folder.
int TypeAheadSearch(const TFiles &Files, int Focused, AnsiString &Text, const AnsiString &NewChars);

// --- Selection -----------------------------------------------------------------------------------

// The number and the summed sizes of the marked entries. 64 bits: a few large files pass 4 GiB.
struct TSelectionTotals
{
    int Count = 0;
    uint64_t Size = 0;
};

// Drive items and the parent entry ".." are never marked.
bool CanSelect(const TFile &Item);
// Marks an entry and adds it to the totals; false (nothing changed) when it cannot be marked or
// is marked already.
bool SelectEntry(TFile &Item, TSelectionTotals &Totals);
// Unmarks an entry and takes it off the totals; false when it was not marked.
bool DeselectEntry(TFile &Item, TSelectionTotals &Totals);
// The totals of the entries marked now.
TSelectionTotals CountSelection(const TFiles &Files);

// The full names of the marked entries, each with the number of marked entries that carry it
// (a file system that tells case apart may list "a.txt" beside "A.txt").
using TSelectedNames = std::unordered_map<AnsiString, int>;
TSelectedNames SelectedNames(const TFiles &Files);
// After the list was read anew: marks again the entries whose names Names holds, each name as
// many times as it was counted, in one pass over the list (a lookup per name would cost entries
// x marked). A name marks the entry spelled exactly so; a name whose spelling is gone (another
// program changed its case) marks the first unmarked entry that matches it without regard to
// case, as TFiles::IndexOfName finds a name. Marks only: the caller recounts the totals.
void SelectNames(TFiles &Files, TSelectedNames Names);

// How many entries of each kind the list holds ("..", folders, files, drive items) and what the
// files add up to: what the title bar shows and the cursor keys need on every paint and key.
struct TEntryCounts
{
    int Folders = 0; // ".." included
    int Files = 0;
    int Drives = 0;
    uint64_t FileBytes = 0;
};
TEntryCounts CountEntries(const TFiles &Files);
// Marks every entry that can be marked (folders only WithFolders); returns the new totals.
TSelectionTotals SelectAllEntries(TFiles &Files, bool WithFolders);
// Unmarks every file, and every folder WithFolders; returns the totals of what stays marked.
TSelectionTotals DeselectAllEntries(TFiles &Files, bool WithFolders);

// An inclusive range of entries, empty when From > To.
struct TIndexRange
{
    int From = 0;
    int To = -1;
    bool Empty() const { return From > To; }
};

// The entries a Shift+click marks: from the focused entry to the target, both included, in
// either direction; none when the target is the focused entry. Both ends are kept inside the
// list (a refresh may have shortened it), and a target outside it marks nothing.
TIndexRange ShiftClickRange(int Focused, int Target, int Count);

// One step of a mouse sweep in the list view: the pointer went from entry Last to entry Now with
// the sweep started on entry Anchor. The entries to unmark and to mark (the anchor itself is
// left as the click set it).
struct TSweepChange
{
    TIndexRange Deselect;
    TIndexRange Select;
};
TSweepChange SweepChange(int Anchor, int Last, int Now);
