// TFileSystem: the narrow seam through which the copy, move and delete engines touch files.
// Every call that can change or read file data goes through it (open, create, read, write,
// close, delete, rename or replace, set attributes and times, make and remove folders, list a
// folder), so a test can make any one of them fail and check that nothing is lost; the few
// queries the engines make (attributes, size, times, identity) go through it too, so a test can
// fake drive facts. Listing belongs here because a listing that breaks off part way leaves
// entries unvisited: a move that took it for the whole folder would delete them.
//
// The default object calls the ANSI Win32 functions; each method reports failure the Win32
// way (false or INVALID_HANDLE_VALUE with GetLastError set).
#pragma once

#include "framework/Handles.h"
#include "framework/Types.h"
#include "services/Folderwalk.h"

#include <windows.h>
#include <cstdint>
#include <functional>

// What the system says about the file or folder a path names. Volume and Index are meant to
// name it whatever the spelling (another drive letter for the same folder, an 8.3 name, a
// different case), but the volume serial is not to be trusted: a system that cannot read a
// disk's device (Wine without access to it) gives each drive letter of that disk a serial of
// its own. The other facts are the item's own, the same through every spelling.
struct TFileIdentity
{
    DWORD Volume = 0;
    std::uint64_t Index = 0;
    bool Folder = false;
    std::uint64_t Size = 0;
    std::uint64_t Created = 0; // FILETIME as one number
    std::uint64_t Written = 0;
};

class TFileSystem
{
  public:
    virtual ~TFileSystem() = default;

    // An existing file for reading, shared with readers and writers.
    virtual HANDLE OpenRead(const AnsiString &Path);
    // A new file for writing, not shared; fails with 80 when the name is taken. It may be
    // renamed while open (RenameOpenFile).
    virtual HANDLE CreateNew(const AnsiString &Path);
    virtual bool Read(HANDLE File, void *Buffer, DWORD Count, DWORD &Got);
    virtual bool Write(HANDLE File, const void *Buffer, DWORD Count, DWORD &Put);
    // Closing a written file is where some file systems report that the data did not fit.
    virtual bool Close(HANDLE File);
    // The size of an open file in bytes (64-bit: files of 4 GiB and more are common).
    virtual bool GetSize(HANDLE File, std::uint64_t &Size);
    virtual bool GetLastWriteTime(HANDLE File, FILETIME &Time);
    virtual bool SetLastWriteTime(HANDLE File, const FILETIME &Time);
    virtual bool RemoveFile(const AnsiString &Path);
    // Renames From to To; Replace lets an existing file To be replaced in one step.
    virtual bool RenameFile(const AnsiString &From, const AnsiString &To, bool Replace);
    // The same for a file open from CreateNew or CreateNewIn: a file just written takes its new
    // name without being opened again by its old one (under Wine every open by name is a trip
    // to the server).
    virtual bool RenameOpenFile(HANDLE File, const AnsiString &To, bool Replace);
    // An existing folder held open for CreateNewIn, shared with every other use; closed with
    // Close.
    virtual HANDLE OpenFolder(const AnsiString &Path);
    // CreateNew of the file Name inside the open Folder. Only that folder is searched for the
    // name, not every folder along its path again: making a new name is dear under Wine, which
    // looks at each entry of its folder to be sure that no other case of it is there.
    virtual HANDLE CreateNewIn(HANDLE Folder, const AnsiString &Name);
    virtual bool SetAttributes(const AnsiString &Path, DWORD Attributes);
    virtual bool CreateFolder(const AnsiString &Path);
    virtual bool RemoveFolder(const AnsiString &Path);
    // Every entry of Folder as Fileutil::ForEachEntry gives it ("." and ".." left out); returns
    // ERROR_SUCCESS, or the error that ended the listing before its end.
    virtual DWORD ListFolder(const AnsiString &Folder, const Fileutil::TEntryFunc &Fn);

    // Queries.
    virtual DWORD GetAttributes(const AnsiString &Path);
    // False when the path cannot be opened (it does not exist, or access is denied).
    virtual bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity);
    // The index part of the identity alone, without the volume (which is the slow part of the
    // identity: under Wine asking for it costs as much as copying a small file). Two paths of
    // different indexes are different files, on one volume or on two; only equal indexes need
    // the whole identity. False as GetIdentity.
    virtual bool GetFileIndex(const AnsiString &Path, std::uint64_t &Index);
    // The same of a file the caller has open.
    virtual bool GetFileIndex(HANDLE File, std::uint64_t &Index);
    // The file index and attributes of every entry of Folder in one listing, each given with
    // its full path (Fileutil::AddToPath of Folder and its name); names the ANSI functions
    // cannot spell are left out. Returns ERROR_SUCCESS, or the error that ended the listing.
    virtual DWORD ListFileIndexes(
        const AnsiString &Folder,
        const std::function<void(const AnsiString &Path, std::uint64_t Index, DWORD Attributes)>
            &Fn);
};

// A handle of a run's file system, closed through it.
using TSeamHandle = vcl::SeamHandle<TFileSystem>;

// The Win32 file system, shared by every engine that is given no other.
TFileSystem &DefaultFileSystem();

// The error of the call that just failed, never 0: a failing call that leaves no code must
// still not read as success.
int LastError();
// The error of a write that put Put of Count bytes: a short write that leaves no code ran out
// of space.
int WriteError(DWORD Put, DWORD Count);

// The attributes that keep a file or folder from being replaced or removed as it stands: they
// are reset first, and put back when the item stays.
constexpr DWORD ImportantAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Whether A and B name one existing file or folder: the one rule of every engine that must not
// overwrite, delete or read back what it is writing. Different file indexes are different
// items. Equal indexes on one volume serial are one item; on two serials they may still be one
// (the serial cannot be trusted, see TFileIdentity), so the item's own facts decide: a file is
// the same when its size and times agree; a folder when a probe file made through one spelling
// is seen through the other, or, where nothing can be written, when its times agree. A wrong
// "same" only refuses an operation; a wrong "different" loses the only copy. False when either
// path cannot be opened.
bool IsSameItem(TFileSystem &Fs, const AnsiString &A, const AnsiString &B);
// The same for two identities already read of the items at A and B.
bool IsSameItem(TFileSystem &Fs, const AnsiString &A, const TFileIdentity &IdA, const AnsiString &B,
                const TFileIdentity &IdB);
