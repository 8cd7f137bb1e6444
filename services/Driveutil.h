// Drive and volume questions about the drive that holds a path. Every function takes any path
// on the drive (only its root matters, see Fileutil::RootPath), answers by value and never
// raises.
//
// They live in namespace Fileutil beside the path helpers; GetDriveTypeA there takes a string
// and wraps the Win32 function of the same name, so callers always qualify
// (Fileutil::GetDriveTypeA).
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Fileutil
{

// The Win32 drive type of the path's root: DRIVE_REMOVABLE (2), DRIVE_FIXED (3), DRIVE_REMOTE
// (4), DRIVE_CDROM (5), DRIVE_RAMDISK (6); 0 or 1 when the type cannot be told or the root does
// not exist.
UINT GetDriveTypeA(const AnsiString &Path);

// True when the volume information of the root can be read: a medium is present and readable.
// It does not switch off the system's box for a drive that is not ready; callers that probe
// removable drives avoid it or switch critical errors off themselves.
bool IsDriveReady(const AnsiString &Path);

// The text shown as the drive's name: "Floppy" for a removable drive (its medium is never
// touched), else the volume label; an unlabelled (or unreadable) fixed drive is "Local", a
// CD-ROM drive "CDROM", other types keep the empty text.
AnsiString GetVolumeName(const AnsiString &Path);

// The naming rule of GetVolumeName on its own. ReadLabel is asked only for drives whose medium
// may be read (not for removable drives); it returns false when the volume cannot be read.
AnsiString VolumeNameOf(UINT DriveType, const std::function<bool(AnsiString &Label)> &ReadLabel);

// The volume serial number as eight upper-case hexadecimal digits, high half first
// ("0000ABCD"); empty when the volume information cannot be read.
AnsiString GetVolumeSerial(const AnsiString &Path);
// The text form of a serial number on its own.
AnsiString VolumeSerialText(DWORD Serial);

// Free bytes of the whole volume (not only the part the caller's quota allows); 0 when the
// space cannot be read. Named after, and hiding, the Win32 function of the same name, which
// takes other arguments: qualify the call.
std::uint64_t GetDiskFreeSpaceA(const AnsiString &Path);
// Total size of the volume in bytes; 0 when it cannot be read.
std::uint64_t GetDiskSpace(const AnsiString &Path);

// Writes one upper-case letter per existing drive, in ascending order, and a terminating zero
// into the buffer; returns the number of letters. A buffer too small for the whole list gets an
// empty text and 0 (27 bytes always suffice).
int GetDriveList(char *Buffer, std::size_t BufferSize);
template <std::size_t N> int GetDriveList(char (&Buffer)[N])
{
    return GetDriveList(Buffer, N);
}
// The listing rule on its own, over a GetLogicalDrives mask: bit 0 is A, bit 25 is Z; higher
// bits name no drive letter and are ignored.
int DriveListOf(DWORD Drives, char *Buffer, std::size_t BufferSize);

// The folder of the running executable with a trailing backslash; empty when it cannot be
// read.
AnsiString ExecutableFolder();

// Where the saved folder tree of the path's drive lives: "treeinfo.dtf" in the drive's root
// when InRoot is set; otherwise the volume serial text plus ".dtf" in TreeFolder, or beside the
// executable when TreeFolder is empty. An unreadable volume has no serial, so the name is just
// ".dtf": use it only on a ready drive.
AnsiString GetTreeInfoFile(const AnsiString &Path, const AnsiString &TreeFolder, bool InRoot);

// How the system's format dialog is called: the shell's SHFormatDrive arguments (window, drive
// number from 0 for A:, format id, options). Replaceable so that tests can check the arguments;
// the default loads shell32.dll and calls the shell.
using TFormatDriveCall = std::function<void(HWND Wnd, UINT Drive, UINT FormatId, UINT Options)>;
extern TFormatDriveCall FormatDriveCall;

// Opens the system's format dialog for the drive letter (either case), with the default
// format and the quick-format choice preset from Quick. A character that is not a drive letter
// opens nothing. The dialog's answer is not reported.
void FormatDrive(HWND Wnd, char Drive, bool Quick);

} // namespace Fileutil
