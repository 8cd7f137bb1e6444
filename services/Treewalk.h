// WalkFolder: the one walk over a folder's entries, shared by every part of the program that goes
// through a folder tree (copy, move and delete, the folder totals, the folder tree's scan, the
// attribute change below a folder, the per-folder settings, the removal of temporary folders), so
// that the rules deciding what may be touched and whether a folder was handled whole are written
// once:
//
// - Every entry is named by its full path (Fileutil::AddToPath of the folder and its name). The
//   process's current directory is never changed: it is the folder the file list shows, and
//   other code relies on it.
// - Cancel is polled before each entry (when the caller polls here at all); it ends the walk
//   with ERROR_CANCELLED.
// - An entry whose name cannot be used (IsUnreadableName) is never visited: opening, writing or
//   deleting by such a name would touch another item. Nor is an entry whose path has MAX_PATH
//   characters or more (Fileutil::PathTooLong): the path would be cut to name another item. The
//   caller's Refused rule decides what such an entry means; by default it ends the walk with
//   ERROR_INVALID_NAME or ERROR_FILENAME_EXCED_RANGE, since the folder around it cannot be
//   handled whole. A folder whose listing pattern is that long is not listed at all
//   (ERROR_FILENAME_EXCED_RANGE), which also ends any walk down a chain of folder links.
// - An entry's result 0 (done) or -1 (skipped) goes on to the next entry; any other result ends
//   the walk and is its result.
// - A listing that broke off is an error even when every entry it reached went well: the entries
//   it never reached are still there, so a move must not remove their folder.
// - Otherwise the folder's result is -1 when anything was skipped (what was skipped stays, so
//   its folder must stay too, whatever came last), else 0.
//
// The walk goes down one level. A visitor that meets a folder walks it by calling WalkFolder
// again, and decides itself what entering it (confirm, create, not at all for a link) and
// leaving it (remove) mean.
#pragma once

#include "framework/Types.h"
#include "services/Folderwalk.h"

#include <functional>

namespace Fileutil
{

// A name that the program cannot open as it was listed: characters the code page cannot hold
// (the listing gives them as '?', a character no real file name has), or a name the ANSI file
// functions take for another file or a device (IsReservedFileName). Such an entry is left where
// it is, and the user told why, instead of reading, writing or deleting something else.
bool IsUnreadableName(const char *Name);

// What the walk does at the entries of one folder.
struct TFolderVisitor
{
    // Polled before each entry when set; true ends the walk with ERROR_CANCELLED.
    std::function<bool()> CancelRequested;
    // The work for one entry; Path is the folder and the entry's name joined. Returns 0 done,
    // -1 skipped, else the error (or ERROR_CANCELLED) that ends the walk.
    std::function<int(const TFolderEntry &Entry, const AnsiString &Path)> Visit;
    // The result of an entry that Visit never sees, as Visit's: Reason is ERROR_INVALID_NAME
    // for a name that cannot be used, ERROR_FILENAME_EXCED_RANGE for a path too long. When not
    // set, Reason is the result and ends the walk.
    std::function<int(const TFolderEntry &Entry, const AnsiString &Path, int Reason)> Refused;
    // Lists the folder; ForEachEntry when not set (the engines list through their file-system
    // seam).
    std::function<DWORD(const AnsiString &Folder, const TEntryFunc &Fn)> List;
};

// A Refused rule for walks that leave such an entry alone and go on (what cannot be reached by
// its name is neither counted, shown nor changed).
int PassOver(const TFolderEntry &Entry, const AnsiString &Path, int Reason);

// Visits every entry of Folder by the rules above; returns the folder's result: 0, -1 or the
// error that ended the walk.
int WalkFolder(const AnsiString &Folder, const TFolderVisitor &Visitor);

} // namespace Fileutil
