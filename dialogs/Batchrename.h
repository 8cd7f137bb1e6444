// Renaming a batch of entries of one folder at once, with no window, so that no file is lost
// or overwritten whatever names the user asked for.
//
// How it works: the plan is made first, then carried out in two phases.
// - Planning refuses (with ERROR_ALREADY_EXISTS) every entry whose new name is also the new
//   name of another entry ("a" and "b" both to "c"), or names a file of the folder that stays
//   where it is (an entry outside the batch, or one refused itself). A new name that is the
//   old name of another entry of the batch is allowed: that entry moves away. Planning repeats
//   until no refusal makes another one necessary. Names that Windows cannot hold are refused
//   with ERROR_INVALID_NAME, and so are old names it cannot reach as listed (characters the
//   code page lacks, a trailing dot or blank, a device name) and new names the system would
//   not give as typed (a device name such as "nul.txt", a trailing dot or blank: "abc.");
//   a new name equal to the old one needs nothing.
// - Phase one moves every entry whose old name another entry wants, and every entry whose name
//   changes only in letter case, to a temporary name in the same folder: a swap ("a" <-> "b")
//   and a chain ("a" -> "b" -> "c") then find their targets free, and a case-only change does
//   not end as a no-op on a file system that ignores case.
// - Phase two renames each entry in order from where it is to its new name.
// Every rename is MoveFileA, which never replaces an existing file; so even a plan that the
// disk no longer matches (a file appeared meanwhile) fails safely instead of overwriting.
// An entry that fails in phase two is moved back from its temporary name; when even that is
// impossible it keeps the temporary name, and the result says so.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <vector>

struct TBatchRenameItem
{
    AnsiString OldName; // bare names in the folder
    AnsiString NewName;
};

enum TBatchRenameState
{
    brsUnchanged,   // the new name is the old one: nothing was done
    brsRenamed,     // the entry now has its new name
    brsFailed,      // refused or failed: Error holds the Win32 code
    brsNotAttempted // an earlier entry failed and the batch stopped there
};

struct TBatchRenameResult
{
    TBatchRenameState State = brsNotAttempted;
    DWORD Error = 0;
    // The entry's name on disk afterwards: the old name, the new one, or in the worst case the
    // temporary name it could not be moved back from.
    AnsiString CurrentName;
    bool Succeeded() const { return State == brsUnchanged || State == brsRenamed; }
};

// True when Windows can hold Name as a file name: not empty, not "." or "..", and none of
// \ / : * ? " < > | or control characters.
bool IsValidFileName(const AnsiString &Name);

// Renames Items in Folder as described above; one result per item, in order. With
// StopAtFirstFailure the entries after the first one that fails (in the items' order) are
// left alone with brsNotAttempted, whether the failure was found in planning or on disk.
std::vector<TBatchRenameResult> BatchRename(const AnsiString &Folder,
                                            const std::vector<TBatchRenameItem> &Items,
                                            bool StopAtFirstFailure);

// Renames one entry of Folder; a case-only change goes through a temporary name. The result is
// that of BatchRename for a batch of one.
TBatchRenameResult RenameEntry(const AnsiString &Folder, const AnsiString &OldName,
                               const AnsiString &NewName);
