// Reading a folder of the disk into a file list, without any window: the file list control
// and the folder-load benchmark share it.
//
// The listing has the order the control's sort expects: "..", the folders, the files, and
// (appended by ScanDrives) the drive items and the network item.
#pragma once

#include "framework/Types.h"

#include <vector>

class TFiles;

// The file patterns of a filter ("*.txt;*.doc"): split at ";", blanks around each removed.
// Empty patterns are dropped, and so are patterns that hold a path ("..\*.txt", "D:\x\*"):
// FindFirstFileA would list another folder's files under this folder's name.
std::vector<AnsiString> FilterPatterns(const AnsiString &Filter);

// Fills Files (cleared first) with the entries of Folder:
// - ".." first below a root, whatever order the file system returns it in;
// - every folder (not "." or ".."), whatever the filter;
// - the files matching any pattern of Filter, each file once even when two patterns match it.
// Hidden entries are left out unless ViewHidden (the system attribute alone does not hide).
// Entries come in the file system's order: folders, then files pattern by pattern. A folder
// that cannot be listed yields no entries (and no ".."). The list is not sorted here.
// Returns whether the folder holds its descriptions file ("descript.dat", any case, hidden or
// not, whatever the filter): the scan sees every name anyway, and asking the disk again for a
// name that is not there costs a search of the whole folder under Wine.
bool ScanFolder(TFiles &Files, const AnsiString &Folder, const AnsiString &Filter, bool ViewHidden);

// Appends one drive item per existing drive letter (name the letter, ext its volume name) and
// the network item ("/", the text of string 109).
void ScanDrives(TFiles &Files);
