// Drive and volume questions about the drive that holds a path. Every function takes any path
// on the drive (only its root matters, see Fileutil::RootPath), answers by value and never
// raises.
//
// They live in namespace Fileutil beside the path helpers; GetDriveTypeA there takes a string
// and wraps the Win32 function of the same name, so callers always qualify
// (Fileutil::GetDriveTypeA).
#pragma once

#include "framework/Types.h"

#include <functional>
#include <windows.h>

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

} // namespace Fileutil
