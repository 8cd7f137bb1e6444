/*
 * Tests for the status-bar texts. They cover the disk's free and total space in a unit chosen by
 * the total, the gauge position from the used share, and the choice among a short, medium and long
 * text by the room there is. They also cover the fixed layouts of the file, drive, hint and
 * selection lines, and string-table entries loaded with LoadStr.
 */
#include "app/rules/Statustexts.h"

#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;

TEST(StatusTextsTest, DiskUnitFollowsTheTotal)
{
    struct Case
    {
        uint64_t Total, Free;
        // A total of up to 10 MiB is shown in K, and one byte more switches to M. 1 GiB is still
        // 1,024 M, while 40 GiB is shown in G. Values are truncated: 243.2 M shows as 243, and 5 G
        // plus one byte as 5.
        const char *Short, *Medium;
    } const cases[] = {
        {9 * MiB, 3 * MiB, "3,072 K Free", "3,072 K Free (Total 9,216 K)"},
        {10 * MiB, 10 * MiB, "10,240 K Free", "10,240 K Free (Total 10,240 K)"},
        {10 * MiB + 1, 0, "0 M Free", "0 M Free (Total 10 M)"},
        {500 * MiB, 2432 * MiB / 10, "243 M Free", "243 M Free (Total 500 M)"},
        {GiB, GiB / 2, "512 M Free", "512 M Free (Total 1,024 M)"},
        {40 * GiB, 5 * GiB + 1, "5 G Free", "5 G Free (Total 40 G)"},
        {0, 0, "0 K Free", "0 K Free (Total 0 K)"},
    };
    for (const Case &c : cases)
    {
        const TDiskTexts t = DiskTexts(c.Total, c.Free);
        EXPECT_EQ(c.Short, t.Short) << c.Total;
        EXPECT_EQ(c.Medium, t.Medium) << c.Total;
    }
    // The long text gives exact byte counts with thousands separators.
    EXPECT_EQ("1,073,741,824 bytes Free (Total 42,949,672,960 bytes)",
              DiskTexts(40 * GiB, GiB).Long);
}

TEST(StatusTextsTest, GaugeShowsTheUsedShareAndNothingWithoutATotal)
{
    struct Case
    {
        // Progress is Max × (Total − Free) / Total, truncated: 1000 × (3 − 2) / 3 = 333. The last
        // three cases give 750, the maximum itself and 0.75 × 2^40 = 3 × 2^38 without overflowing.
        uint64_t Total, Free, Max, Progress;
    } const cases[] = {
        {0, 0, 1000, 0}, // not ready: no bar, no division
        {0, 5, 1000, 0},
        {100, 100, 1000, 0},  // empty drive
        {100, 0, 1000, 1000}, // full
        {100, 25, 1000, 750},
        {3, 2, 1000, 333},   // truncated
        {100, 200, 1000, 0}, // free above total (a quota quirk): nothing used
        // Byte counts whose product with the maximum passes 64 bits.
        {UINT64_MAX, UINT64_MAX / 4, 1000, 750},
        {UINT64_MAX, 0, UINT64_MAX, UINT64_MAX},
        {40 * GiB, 10 * GiB, 1ull << 40, 3ull << 38},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Progress, DiskGaugeProgress(c.Total, c.Free, c.Max))
            << c.Total << " " << c.Free << " " << c.Max;
}

TEST(StatusTextsTest, TheLongestTextThatFitsIsChosen)
{
    struct Case
    {
        // ChooseDiskText gives the index of the longest of the widths 100, 200 and 300 that is
        // strictly less than the room, or -1. A room of 301 takes the 300 text, but 300 only the
        // 200 one.
        int Room, Choice;
    } const cases[] = {{500, 2}, {301, 2}, {300, 1}, {201, 1}, {101, 0}, {100, -1}, {-20, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(c.Choice, ChooseDiskText(100, 200, 300, c.Room)) << c.Room;
}

TEST(StatusTextsTest, FileAndDriveLines)
{
    // Fields are set apart by "  |  ", with one space before the line and two after it. A drive
    // with no label still shows its letter in brackets. Drive type 1 gives "", and 0 or an unknown
    // type gives "Unknown". A folder's hint holds date and attributes on two lines, and a file's
    // holds the size in bytes, then date and attributes.
    EXPECT_EQ(" 1,234  |  2024-01-15, 13:34  |  A___  ",
              FileLineText(SizeText(1234), "2024-01-15", "13:34", "A___"));
    EXPECT_EQ(" Local Disk  |  SYSTEM (C:)  ", DriveRowText(DRIVE_FIXED, "SYSTEM", 'C'));
    EXPECT_EQ(" Compact Disc  |   (D:)  ", DriveRowText(DRIVE_CDROM, "", 'D'));
    EXPECT_EQ("Unknown", DriveTypeName(0));
    EXPECT_EQ("", DriveTypeName(1));
    EXPECT_EQ("Floppy Disk", DriveTypeName(2));
    EXPECT_EQ("Network", DriveTypeName(4));
    EXPECT_EQ("Ram Disk", DriveTypeName(6));
    EXPECT_EQ("Unknown", DriveTypeName(99));
    EXPECT_EQ("2024-01-15, 13:34\n_H__",
              DescriptionHint(true, "Folder", "2024-01-15", "13:34", "_H__"));
    EXPECT_EQ("5 bytes\n2024-01-15, 13:34   A___",
              DescriptionHint(false, "5", "2024-01-15", "13:34", "A___"));
}

TEST(StatusTextsTest, SelectionAndStringTable)
{
    // The selection text ends with a space after the bracketed byte count.
    EXPECT_EQ("3 Items (6,442,450,944 bytes) ", SelectionText(3, 6 * GiB));
    EXPECT_EQ("Folder", LoadStr(IDS_FOLDER));
    EXPECT_EQ("Network Places", LoadStr(IDS_NETWORK_PLACES));
    EXPECT_EQ("Total", LoadStr(IDS_TOTAL));
    EXPECT_EQ("Free", LoadStr(IDS_FREE));
    EXPECT_EQ("&Root\t\\", LoadStr(IDS_MENU_ROOT));
    EXPECT_EQ("%s\nPlease insert the disk include this file and click \"OK\" button",
              LoadStr(IDS_INSERT_DISK));
    EXPECT_EQ("Do you want to clear all subfolders' setting also?",
              LoadStr(IDS_CLEAR_SUBFOLDERS_QUESTION));
}

} // namespace
