// The rules of the main window's file commands, clipboard commands and drag and drop, with no
// window: which items are operands, where the focus goes when items leave the list, how a
// description is carried into another folder's descriptions file, which names a new folder may
// patch into a tree file, how a target answer names a folder, whether a target is the operands'
// own folder, the lines of a selected-items list file, and the drag and drop effects.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstdint>
#include <vector>

class TFile;
class TFileSystem;
class TStrings;

// --- Operands ---------------------------------------------------------------------------------

// A command has something to work on: a selection, or else a focused item that is neither a
// drive item nor "..".
bool HasOperandsOf(int SelCount, const TFile *Focused);

// The focus after the entry at Removed left a list that now holds CountAfter entries: an entry
// before the focus moves it up by one, and a focus past the end comes back to the last entry
// (-1 for an empty list).
int FocusAfterRemoval(int Focus, int Removed, int CountAfter);

// --- Targets ----------------------------------------------------------------------------------

// The target named by an answer of the target picker: one character that is not a letter is a
// work-folder number 1..3 (WorkFolders holds the three folders); anything else is the folder
// itself. Empty when the number names no work folder.
AnsiString ResolveTargetAnswer(const AnsiString &Answer, const AnsiString WorkFolders[3]);

// Whether two folder paths name one folder, by the engines' identity rule (IsSameItem: another
// drive letter for the same folder, an 8.3 name or another case all count as the same, whatever
// volume serials the system gives them). Paths that cannot be opened are the same only when
// their texts are equal ignoring case.
bool IsSameFolder(const AnsiString &A, const AnsiString &B, TFileSystem &Fs);

// The folder that holds the item at Path, as a path that names it: "X:\" for an item at a
// drive root, since the bare "X:" means the drive's current folder.
AnsiString ItemFolder(const AnsiString &Path);

// --- Descriptions -----------------------------------------------------------------------------

// Gives Name the description Text in Lines ("name=description" lines): the first line of that
// name (ignoring case) gets the new text and any further lines of the name go, so a name never
// has two lines; a name without a line gets one at the end.
void SetDescriptionLine(TStrings &Lines, const AnsiString &Name, const AnsiString &Text);

// --- New folder -------------------------------------------------------------------------------

// A typed folder name that makes exactly one child of the shown folder: not empty, no path
// separator or drive, not "." or "..". Only such a name may be added to a tree file.
bool IsPlainFolderName(const AnsiString &Name);

// --- List file --------------------------------------------------------------------------------

struct TListRow
{
    AnsiString Name; // full name
    bool Folder = false;
    std::uint64_t Size = 0;
    FILETIME WriteTime{};
    DWORD Attributes = 0;
};

// The lines of a selected-items list file: the folder, an empty line, one row per item (name
// padded to the longest name + 2, size or "[DIR]", date and time, attributes, TAB-separated),
// an empty line, "%d Folders, %d Files" and "%s bytes".
std::vector<AnsiString> SelectedListLines(const AnsiString &Folder,
                                          const std::vector<TListRow> &Rows);

// --- Drag and drop ----------------------------------------------------------------------------

constexpr int EffectCopy = 1;
constexpr int EffectMove = 2;
constexpr int EffectLink = 4;
constexpr int EffectMask = EffectCopy | EffectMove | EffectLink;
constexpr DWORD EffectScroll = 0x80000000u;

// A drag starts only after the pointer left the press point by more than this (pixels).
constexpr int DragThreshold = 8;
bool DragThresholdPassed(int DownX, int DownY, int X, int Y);

// The effects a drag from the list allows (copy 1, move 2, link 4).
int DragStartEffects(bool RightButton, bool DriveItemAlone, bool Ctrl, bool Shift);

struct TDropContext
{
    bool RightDrag = false; // a menu decides on the drop: the allowed effects stay
    bool OwnFolder = false; // the drop folder is the dragged items' own folder
    bool Archive = false;   // the list shows an archive
    bool Shift = false;
    bool Ctrl = false;
    bool SameDrive = false; // the dragged items come from the shown folder's drive
};

// The drop effect for Allowed (copy, move, link bits) under the list's rules; never holds the
// scroll bit.
int ChooseDropEffect(const TDropContext &Context, int Allowed);
// The scroll bit for a point this near the top or bottom of the list (within 15 pixels).
DWORD DropScrollBit(int Y, int ClientHeight);

// The click zones of the list's title bar (its top 24 pixels), from the right edge.
enum TTitleZone
{
    tzNone,
    tzColumn,       // [W-46, W-30): the column menu
    tzArrange,      // [W-30, W-14): the arrange menu
    tzSortDirection // [W-14, W): flips the sort direction
};
TTitleZone TitleZoneAt(int X, int Y, int Width);
