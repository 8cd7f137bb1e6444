// The texts and figures of the status area, as plain functions: the focused item's line, the
// selection panel, the disk panel's three candidate texts and how one of them is chosen, and
// the disk gauge's fill. The status panels (Statuspanels.h) only measure and show them.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstdint>

// A byte count as the status area shows it: thousands separators, no decimals.
AnsiString SizeText(uint64_t Bytes);

// The name of a drive type as GetDriveTypeA gives it: "Unknown", "", "Floppy Disk", "Local
// Disk", "Network", "Compact Disc", "Ram Disk"; "Unknown" for any other value.
AnsiString DriveTypeName(UINT DriveType);
// The file panel's line for a drive row: " type  |  label (C:)  ".
AnsiString DriveRowText(UINT DriveType, const AnsiString &Label, char Letter);
// The file panel's line for a file or folder: " size  |  date, time  |  attributes  ".
AnsiString FileLineText(const AnsiString &Size, const AnsiString &Date, const AnsiString &Time,
                        const AnsiString &Attributes);
// The hint of an item shown by its description: "date, time\nattributes" for a folder,
// "size bytes\ndate, time   attributes" for a file.
AnsiString DescriptionHint(bool Folder, const AnsiString &Size, const AnsiString &Date,
                           const AnsiString &Time, const AnsiString &Attributes);

// The selection panel: "%d Items (%s bytes) ".
AnsiString SelectionText(int Count, uint64_t Bytes);

// The disk gauge's progress for a gauge whose maximum is Max: the used share of the drive. A
// drive that reports no total (not ready, no medium) has nothing to show: 0, no division.
uint64_t DiskGaugeProgress(uint64_t Total, uint64_t Free, uint64_t Max);

// The disk panel's candidate texts, shortest first:
//   Short  "2,432 M Free"
//   Medium "2,432 M Free (Total 9,999 M)"
//   Long   "2,550,000,000 bytes Free (Total 10,484,711,424 bytes)"
// The unit is G above 1 GiB, M above 10 MiB, else K (values shifted, truncated).
struct TDiskTexts
{
    AnsiString Short;
    AnsiString Medium;
    AnsiString Long;
};
TDiskTexts DiskTexts(uint64_t Total, uint64_t Free);

// Which candidate fits Room pixels, given each one's measured width: the longest narrower than
// the room. 2 long, 1 medium, 0 short, -1 none (the panel then shows no text).
int ChooseDiskText(int ShortWidth, int MediumWidth, int LongWidth, int Room);
