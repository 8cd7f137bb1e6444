// Bringing saved tree files in line after folders were copied, moved, renamed or deleted, so
// that the folder tree shows the change the next time it reads the file, without a rescan.
// Each function loads the file into a model of its own, patches it and writes it back; an open
// folder tree control keeps its own model.
//
// Paths are full folder paths without a trailing backslash ("C:\Data\Old"), matched name by
// name, ignoring case; paths that are not in the tree are passed over. A missing tree file
// makes a function do nothing. A tree file that cannot be read (its message is shown by the
// model) is left as it was rather than replaced by an empty tree. Files on removable and CD-ROM
// drives are never written (see TTreeItems::SaveToFile).
//
// The functions answer false when a tree file could not be read or written (the old file is
// then kept whole), true otherwise, also when there was nothing to do.
#pragma once

#include "framework/Types.h"

class TStrings;

// After a copy (Move false) or a move of the folders Sources into TargetPath: each source
// found in SourceFile's tree is copied with its subtree below the target in TargetFile's tree
// (both may be one file) and, on a move, removed from its old place. Nothing is done unless
// both files exist and TargetPath is in the target tree. A folder the target already holds
// under the same name keeps its subtree; on a move the source entry goes all the same. A source
// that is the target or holds it is passed over. SourceFile is rewritten only on a move.
// Names, when given, holds the name each source (by position) got in the target, as a Rename
// answer to a name conflict gives it; an empty or missing one is the source's own name.
bool MoveTreeInfo(const AnsiString &SourceFile, const AnsiString &TargetFile,
                  const TStrings *Sources, const AnsiString &TargetPath, bool Move,
                  const TStrings *Names = nullptr);

// After folders arrived from where no tree file follows them (a drive without one), or came into
// view: each of Folders (full paths where the folders are now) is added below its parent folder
// in TreeFile's tree with the subfolders that a rescan of it finds on the disk, hidden ones only
// when ShowHidden. A folder that a scan of its parent would not list (hidden, a link, gone) is
// passed over, and so is one whose parent is not in the tree; one the parent already holds keeps
// its subtree.
bool AddTreeInfo(const AnsiString &TreeFile, const TStrings *Folders, bool ShowHidden);

// After renames: each line "old full path=new name" renames the folder at the old path; the
// folders below follow. All old paths are looked up before any is renamed, so renames that
// swap names or touch a folder and its subfolders in one list all apply. A folder name may
// hold "=": a line whose name part up to its first "=" is not in the tree is tried at its later
// "=" signs. A new name that is empty or holds a backslash is passed over; the root is never
// renamed. The renamed folder keeps its place among its siblings until the file is read again.
bool RenameTreeInfo(const AnsiString &TreeFile, const TStrings *Renames);

// After a delete: each listed folder is removed from the tree with its subtree.
bool DeleteTreeInfo(const AnsiString &TreeFile, const TStrings *Folders);
