// WalkFolder: the one walk over a folder's entries that copy, move and delete share, so that the
// rules deciding whether a folder was handled whole are written once:
//
// - Cancel is polled before each entry (when the caller polls here at all); it ends the walk
//   with ERROR_CANCELLED.
// - An entry whose name cannot be used (IsUnreadableName) is never visited: opening, writing or
//   deleting by such a name would touch another item. It ends the walk with ERROR_INVALID_NAME,
//   since the folder around it cannot be handled whole either.
// - A path of MAX_PATH characters or more, the folder's listing pattern or an entry's, ends the
//   walk with ERROR_FILENAME_EXCED_RANGE instead of being cut to name another item.
// - An entry's result 0 (done) or -1 (skipped) goes on to the next entry; any other result ends
//   the walk and is its result.
// - A listing that broke off is an error even when every entry it reached went well: the entries
//   it never reached are still there, so a move must not remove their folder.
// - Otherwise the folder's result is -1 when anything was skipped (what was skipped stays, so
//   its folder must stay too, whatever came last), else 0.
//
// The walk goes down one level. A visitor that meets a folder walks it by calling WalkFolder
// again, and decides itself what entering it (confirm, create) and leaving it (remove) mean.
#pragma once

#include "framework/Types.h"
#include "operations/Filesystem.h"

#include <functional>

// What the walk does at the entries of one folder.
struct TFolderVisitor
{
    // Polled before each entry when set; true ends the walk with ERROR_CANCELLED.
    std::function<bool()> CancelRequested;
    // Told the full path of an entry whose name cannot be used, just before the walk ends with
    // ERROR_INVALID_NAME, so that the caller can say which item it was.
    std::function<void(const AnsiString &Path)> Unreadable;
    // The work for one entry; Path is the folder and the entry's name joined. Returns 0 done,
    // -1 skipped, else the error (or ERROR_CANCELLED) that ends the walk.
    std::function<int(const Fileutil::TFolderEntry &Entry, const AnsiString &Path)> Visit;
};

// Visits every entry of Folder, listed through Fs, by the rules above; returns the folder's
// result: 0, -1 or the error that ended the walk.
int WalkFolder(TFileSystem &Fs, const AnsiString &Folder, const TFolderVisitor &Visitor);
