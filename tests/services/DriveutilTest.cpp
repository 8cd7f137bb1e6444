#include "services/Driveutil.h"

#include <gtest/gtest.h>

namespace
{

// A drive letter that no drive uses on this machine, as "Q:\"; empty when all are taken.
AnsiString UnusedDriveRoot()
{
    const DWORD drives = ::GetLogicalDrives();
    for (int i = 25; i >= 3; --i)
        if (!(drives & (1u << i)))
            return AnsiString(1, static_cast<char>('A' + i)) + ":\\";
    return "";
}

struct VolumeNameCase
{
    UINT Type;
    bool Readable;
    const char *Label;
    const char *Expected;
};

TEST(VolumeNameOfTest, NamesEachKindOfDrive)
{
    const VolumeNameCase cases[] = {
        {DRIVE_FIXED, true, "DATA", "DATA"},    {DRIVE_FIXED, true, "", "Local"},
        {DRIVE_FIXED, false, "", "Local"},      {DRIVE_CDROM, true, "", "CDROM"},
        {DRIVE_CDROM, true, "SETUP", "SETUP"},  {DRIVE_REMOTE, true, "", ""},
        {DRIVE_REMOTE, true, "SHARE", "SHARE"}, {DRIVE_RAMDISK, false, "", ""},
        {DRIVE_NO_ROOT_DIR, false, "", ""},
    };
    for (const VolumeNameCase &c : cases)
    {
        const AnsiString name = Fileutil::VolumeNameOf(c.Type, [&c](AnsiString &Label) {
            Label = c.Label;
            return c.Readable;
        });
        EXPECT_EQ(c.Expected, name) << "type " << c.Type << " label '" << c.Label << "'";
    }
}

TEST(VolumeNameOfTest, RemovableDriveIsFloppyWithoutReadingTheMedium)
{
    bool read = false;
    const AnsiString name = Fileutil::VolumeNameOf(DRIVE_REMOVABLE, [&read](AnsiString &Label) {
        read = true;
        Label = "DISK";
        return true;
    });
    EXPECT_EQ("Floppy", name);
    EXPECT_FALSE(read);
}

TEST(DriveutilTest, DriveTypeLooksOnlyAtTheRoot)
{
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("C:\\"));
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("c:\\no\\such\\folder"));
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("C:"));
    const AnsiString unused = UnusedDriveRoot();
    ASSERT_FALSE(unused.empty());
    EXPECT_LE(Fileutil::GetDriveTypeA(unused + "x"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(DriveutilTest, ReadyOnlyForAnExistingVolume)
{
    EXPECT_TRUE(Fileutil::IsDriveReady("C:\\windows"));
    const AnsiString unused = UnusedDriveRoot();
    ASSERT_FALSE(unused.empty());
    EXPECT_FALSE(Fileutil::IsDriveReady(unused));
}

TEST(DriveutilTest, VolumeNameOfRealDrives)
{
    // A fixed drive always has a name (its label, or "Local"); a missing drive has none.
    EXPECT_FALSE(Fileutil::GetVolumeName("C:\\windows\\system32").empty());
    EXPECT_EQ(Fileutil::GetVolumeName("C:\\"), Fileutil::GetVolumeName("c:\\windows"));
    EXPECT_EQ("", Fileutil::GetVolumeName(UnusedDriveRoot()));
}

} // namespace
