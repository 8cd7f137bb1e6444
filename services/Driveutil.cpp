#include "services/Driveutil.h"

#include "services/Fileutil.h"

namespace Fileutil
{

UINT GetDriveTypeA(const AnsiString &Path)
{
    return ::GetDriveTypeA(RootPath(Path).c_str());
}

bool IsDriveReady(const AnsiString &Path)
{
    return ::GetVolumeInformationA(RootPath(Path).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                   nullptr, 0) != FALSE;
}

AnsiString VolumeNameOf(UINT DriveType, const std::function<bool(AnsiString &Label)> &ReadLabel)
{
    // Reading the label of a floppy drive spins it up (or asks for a disk): never do that just
    // to name it.
    if (DriveType == DRIVE_REMOVABLE)
        return "Floppy";
    AnsiString label;
    if (!ReadLabel || !ReadLabel(label))
        label.clear();
    if (label.empty())
    {
        if (DriveType == DRIVE_FIXED)
            return "Local";
        if (DriveType == DRIVE_CDROM)
            return "CDROM";
    }
    return label;
}

AnsiString GetVolumeName(const AnsiString &Path)
{
    const AnsiString root = RootPath(Path);
    return VolumeNameOf(::GetDriveTypeA(root.c_str()), [&root](AnsiString &Label) {
        char buffer[256] = {};
        if (!::GetVolumeInformationA(root.c_str(), buffer, sizeof buffer, nullptr, nullptr, nullptr,
                                     nullptr, 0))
            return false;
        buffer[sizeof buffer - 1] = '\0';
        Label = buffer;
        return true;
    });
}

} // namespace Fileutil
