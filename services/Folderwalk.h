// The one folder listing of the program: FindFirstFileW/FindNextFileW over a folder with the
// find handle owned, "." and ".." left out and the ending error translated, so that callers only
// say what to do with each entry. Paths are joined with Fileutil::AddToPath everywhere.
//
// Names come in the code page, with '?' for every character it cannot hold (never a look-alike
// letter), so a name that the ANSI file functions cannot open is plain to see.
//
// Links: a junction or folder link (Wine shows host symbolic links so too) is reported like any
// folder, with IsLink() true; a caller that walks down the tree must not enter it, since it may
// lead anywhere, back up the walk's own path included.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstdint>
#include <functional>

namespace Fileutil
{

// One entry of a listing, as the file system reported it; valid during the call only.
struct TFolderEntry
{
    const WIN32_FIND_DATAA &Data;

    const char *Name() const { return Data.cFileName; }
    DWORD Attributes() const { return Data.dwFileAttributes; }
    bool IsFolder() const { return (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsLink() const { return (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    std::uint64_t Size() const
    {
        return (std::uint64_t{Data.nFileSizeHigh} << 32) | Data.nFileSizeLow;
    }
};

// Called for each entry; false stops the listing.
using TEntryFunc = std::function<bool(const TFolderEntry &Entry)>;

// Lists the entries of Folder that match Pattern (every name by default), "." and ".." left
// out, calling Fn for each until it returns false. An empty Folder lists the current directory.
// Parent, when given, receives the ".." entry when the file system reports one (its attributes
// and time belong to the parent folder) and is left as it was otherwise.
//
// Returns ERROR_SUCCESS when the listing ran to its end or Fn stopped it, a folder in which
// nothing matches included; else the Win32 error that ended it (ERROR_PATH_NOT_FOUND for a
// folder that is not there, ERROR_ACCESS_DENIED...).
DWORD ForEachEntry(const AnsiString &Folder, const TEntryFunc &Fn,
                   const AnsiString &Pattern = "*.*", WIN32_FIND_DATAA *Parent = nullptr);

} // namespace Fileutil
