// File checksums (CRC-32 of ZIP and PNG) and the file and byte totals of folders and
// selections that the file operations show before they start.
//
// The totals come from the one folder walk (services/Treewalk), by full paths: the process's
// current directory stays as it is. A file is counted from its folder's listing, so one whose
// full path passes MAX_PATH still counts as long as its folder can be listed. Folders that are
// reparse points (junctions, folder links) are not entered, so a link back up the tree cannot
// make the walk go round.
//
// Totals: a folder that cannot be entered gives -1 (all bits set for the 64-bit byte total).
#pragma once

#include "framework/Types.h"
#include "services/Crc32.h"

#include <array>
#include <cstddef>
#include <cstdint>

class TStrings;

namespace Fileutil
{

// The CRC-32 of a whole file. A file that cannot be opened or read gives 0, which is also the
// CRC of an empty file; use the other form where the two must be told apart.
std::uint32_t GetFileCRC32(const AnsiString &Path);
// The same, reporting whether the whole file was read; Crc is 0 when it was not.
bool GetFileCRC32(const AnsiString &Path, std::uint32_t &Crc);

// Number of files (not folders) in the folder and all its subfolders; -1 when the folder
// cannot be entered.
int GetFileCount(const AnsiString &Folder);

// Total bytes of the files in the folder and all its subfolders; all bits set when the folder
// cannot be entered. Count, when given, is set to 0 first and then receives the file count.
std::uint64_t GetFolderSize(const AnsiString &Folder, int *Count = nullptr);

// A folder path counts its files, anything else counts 1. A path whose attributes cannot be
// read (it no longer exists) is taken for a folder that cannot be entered and adds nothing.
int GetSelectedCount(const TStrings &Paths);

// Byte total of the paths (folders with all their files); Count, when given, is set to 0
// first and then receives the number of files, as GetSelectedCount counts them.
std::uint64_t GetSelectedSize(const TStrings &Paths, int *Count = nullptr);

} // namespace Fileutil
