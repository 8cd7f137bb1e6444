// The rules behind the View menu and Find, kept apart from the window: the file-name filter
// table, the name search of Find and Find Next, and which menu items are checked and enabled
// for a given state of the list and the window ("menu state").
#pragma once

#include "controls/Customfileview.h"
#include "controls/Files.h"
#include "framework/Types.h"

// --- Filters ----------------------------------------------------------------------------------

// The fixed filters of the Filter menu, by the items' tags 0..5: all files, programs, documents,
// images, multimedia, archives. Masks are separated by semicolons.
constexpr int FilterCount = 6;
// The filter for a tag; empty outside 0..5.
AnsiString FilterText(int Tag);
// The tag of a fixed filter with exactly this text (without regard to case); -1 for any other
// text (a custom filter).
int FilterTagOf(const AnsiString &Filter);

// --- Find -------------------------------------------------------------------------------------

// The first entry after From whose name part (the name without its extension) contains Text,
// compared with case; -1 when none does or Text is empty. The search does not wrap around.
int FindNameAfter(const TFiles &Files, int From, const AnsiString &Text);

// --- Menu state -------------------------------------------------------------------------------

// What the menus show depends on this much of the list and the window.
struct TViewState
{
    TViewStyle ViewStyle = vsList;
    TFileSortType SortType = fstName;
    bool Descend = false;
    bool AutoColumn = true;
    int Columns = 0;   // the fixed count when not AutoColumn
    int FilterTag = 0; // 0..5 a fixed filter, -1 a custom one
    bool LongName = true;
    bool ViewHidden = false;
    bool AutoRefresh = true; // the folder watcher is active
    bool Toolbar = true;     // tool bar visible
    bool StatusBar = true;   // status area visible
    bool WorkFolderSet[3] = {false, false, false};
    bool CanBack = false;
    bool CanForward = false;
    // The list shows the members of an archive, not a folder on disk.
    bool InArchive = false;
    // Something is selected, or the focused item is neither a drive item nor "..".
    bool HasOperands = false;
    // An archive file is among the operands (the selection, else the focused item).
    bool ArchiveOperand = false;
    // The focused item is a file (a member, inside an archive), and one with an archive's name.
    bool FocusedFile = false;
    bool FocusedArchive = false;
    // The clipboard holds a list of files.
    bool ClipboardHasFiles = false;
    // A copy or move target has been chosen since the start.
    bool LastDestinationSet = false;
};

// The checks and enabled states, by item. Radio groups give the position of the one checked
// item (-1: none).
struct TMenuState
{
    // View menu and the tool bar's views pop-up.
    bool List = true;
    bool LargeIcon = false;
    bool AutoRefreshList = false;
    bool ShowLongFilename = false;
    bool ShowHiddenFile = false;
    bool Toolbars = false;
    bool StatusBar = false;
    // Arrange: 0 name, 1 extension, 2 size, 3 time, 4 none; and the direction.
    int SortItem = 0;
    bool Descend = false;
    // Column: 0 Auto, 1..6 the fixed counts.
    int ColumnItem = 0;
    // Filter: 0..5 the fixed filters, 6 Custom Filter.
    int FilterItem = 0;
    // Set WorkFolder checks, Go to WorkFolder enables.
    bool WorkFolderChecked[3] = {false, false, false};
    bool GoWorkFolderEnabled[3] = {false, false, false};
    // Back and Forward (menu items and tool buttons).
    bool BackEnabled = false;
    bool ForwardEnabled = false;
    // The commands that work on files of the shown folder (delete, move, rename, attributes,
    // descriptions, properties, new file and folder, the clipboard, case change, adding to an
    // archive, split and join): a disk folder is shown.
    bool FolderShown = false;
    // Paste and Paste Shortcut: a disk folder is shown and the clipboard holds files.
    bool PasteEnabled = false;
    // Last Destination: a target was chosen before.
    bool LastDestinationEnabled = false;
    // Extract: members to extract inside an archive, an archive file among the operands
    // outside one.
    bool ExtractEnabled = false;
    // Install: a focused member inside an archive, a focused archive file outside one.
    bool InstallEnabled = false;
    // Archive Properties: an archive is shown.
    bool ArchivePropertiesEnabled = false;
};
constexpr int CustomFilterItem = FilterCount;

TMenuState MenuStateOf(const TViewState &State);
