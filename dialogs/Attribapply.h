// Applying the attribute dialog's answer and the case change to files and folders, with no
// window: the main window's Attributes/Time and Lowercase/Uppercase commands call these for
// each operand and update their list items from the outcome.
//
// Folder walks use full paths and leave the process's current directory alone. They never go
// into a folder that is a link (a reparse point): its entries belong to another folder, which
// a change made "below this folder" must not reach.
#pragma once

#include "dialogs/Batchrename.h"
#include "framework/Types.h"

#include <windows.h>

// Sets every file below Folder, in all subfolders, to Attributes, or (SetTime, with a Time) to
// Time as creation, access and write time. Folders themselves never change. The first failure
// stops the walk, and so does an entry that cannot be reached by its name (it would change
// another file); true when everything succeeded. SetTime without a Time is a failure.
bool ApplyToFolderTree(const AnsiString &Folder, DWORD Attributes, const FILETIME *Time,
                       bool SetTime);

// What the attribute dialog answered for one item.
struct TAttribChange
{
    bool ApplyDateTime = false; // change the time, not the attributes
    bool AttributesToo = false; // with ApplyDateTime: the attributes as well
    DWORD Attributes = 0;       // archive, read-only, hidden and system bits
    FILETIME Time{};            // UTC
    bool Recurse = false;       // a folder: change the files below it instead
};

struct TAttribOutcome
{
    bool Changed = false; // something was tried (the item is deselected when it succeeded)
    bool Succeeded = false;
    bool AttributesSet = false; // the item's own attributes are now Attributes
    DWORD Attributes = 0;
    bool TimeSet = false; // the item's own write time is now the change's time
};

// Applies Change to the item at Path (a folder when Folder):
// - time: a file gets the time; a folder with Recurse has the time set on every file below
//   it; a folder without Recurse is left alone;
// - attributes: a file gets them; a folder with Recurse has them set on every file below it,
//   its own staying; a folder without Recurse gets them with the folder bit.
// With both, the time goes first: a file made read-only would take no new time.
TAttribOutcome ApplyAttribChange(const AnsiString &Path, bool Folder, const TAttribChange &Change);

// Name in upper or lower case, as the whole program maps letters (the ANSI code page).
AnsiString CaseChangedName(const AnsiString &Name, bool Upper);

// Renames the item at Path (file or folder) to its name in the new case. On a file system that
// ignores case the change goes through a temporary name, so that it is really stored. The
// result's CurrentName is the item's name afterwards.
TBatchRenameResult ChangeNameCase(const AnsiString &Path, bool Upper);

// Renames every entry of Folder (files and folders, one level only) to its name in the new
// case; the first failure stops and gives false.
bool ChangeFolderEntriesCase(const AnsiString &Folder, bool Upper);
