// The folder descriptions file: every entry of a folder may carry a one-line description, kept
// in the hidden text file "descript.dat" of that folder, one line "name=description" per
// described entry (name = the entry's full name), lines in list order, CR LF line ends. The
// file exists only while at least one description is stored.
//
// Names holding "=": Windows allows "a=b.txt", so a line cannot simply be split at its first
// "=" (that would never match such a name) nor at its last (descriptions may hold "=" too).
// A line belongs to the longest listed full name that, followed by "=", begins it, ignoring
// case; what follows that "=" is the description. For names without "=" this is the plain
// first-"=" split. The one case the format itself cannot tell apart: entries "a" and "a=b"
// both listed and a line "a=b=..." -- it is read as the description of "a=b".
//
// Lines without "=", lines whose name is empty and lines for names not listed are ignored on
// loading and dropped on the next save (only listed entries are written).
#pragma once

#include "controls/Files.h"

class TStrings;

inline constexpr const char *DescriptFileName = "descript.dat";

// Sets the description of every entry of Files that has a line in Folder's descriptions file;
// other entries keep theirs. True when at least one entry got a description. A missing or
// unreadable file gives none: browsing a folder never fails for its descriptions.
bool LoadDescript(const AnsiString &Folder, TFiles &Files);

// Writes Folder's descriptions file from the entries of Files that have a description, in list
// order, or deletes it when none has. True when lines were written. A failed write raises the
// string list's file error (EFCreateError) and leaves the old file as it was.
bool SaveDescript(const AnsiString &Folder, const TFiles &Files);

// The file handling alone: Lines become Folder's descriptions file, written beside the old one
// and then put in its place (so a failure never loses it), hidden afterwards even when the old
// one was hidden or read-only; no lines delete the file (a missing file, or one that cannot be
// deleted, is no error).
void WriteDescriptFile(const AnsiString &Folder, const TStrings &Lines);
