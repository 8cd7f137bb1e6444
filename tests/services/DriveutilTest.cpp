/*
 * Tests the Fileutil drive helpers in two ways: pure functions fed chosen inputs, and live queries
 * against this machine. VolumeNameOf gets a lambda in place of a real label read. VolumeSerialText
 * and DriveListOf get fixed serials and bitmasks. The live tests compare drive C: with a letter
 * that UnusedDriveRoot finds free, expecting a real answer for C: and an empty string or zero for
 * the free letter. FormatDrive is checked through its FormatDriveCall hook, which the fixture
 * replaces in SetUp and restores in TearDown, so no shell dialog ever opens.
 */
#include "services/Driveutil.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

namespace
{

// A drive letter that no drive uses on this machine, as "Q:\"; empty when all are taken.
AnsiString UnusedDriveRoot()
{
    // GetLogicalDrives gives one bit per letter, with bit 0 for A. The loop runs from Z (bit 25)
    // down to D (bit 3), so A, B and C are never chosen and the highest free letter wins. For
    // example, with only A, C and D present the result is "Z:\".
    const DWORD drives = ::GetLogicalDrives();
    for (int i = 25; i >= 3; --i)
        if (!(drives & (1u << i)))
            return AnsiString(1, static_cast<char>('A' + i)) + ":\\";
    return "";
}

// One row of the VolumeNameOf table: the drive type, whether the label read succeeds, the label it
// yields, and the name expected back.
struct VolumeNameCase
{
    UINT Type;
    bool Readable;
    const char *Label;
    const char *Expected;
};

TEST(VolumeNameOfTest, NamesEachKindOfDrive)
{
    // A fixed drive falls back to "Local" when its label is empty or unreadable, and a CD-ROM
    // falls back to "CDROM". A remote drive keeps its label or gives nothing. A RAM disk or a
    // missing root gives an empty name.
    const VolumeNameCase cases[] = {
        {DRIVE_FIXED, true, "DATA", "DATA"},    {DRIVE_FIXED, true, "", "Local"},
        {DRIVE_FIXED, false, "", "Local"},      {DRIVE_CDROM, true, "", "CDROM"},
        {DRIVE_CDROM, true, "SETUP", "SETUP"},  {DRIVE_REMOTE, true, "", ""},
        {DRIVE_REMOTE, true, "SHARE", "SHARE"}, {DRIVE_RAMDISK, false, "", ""},
        {DRIVE_NO_ROOT_DIR, false, "", ""},
    };
    for (const VolumeNameCase &c : cases)
    {
        // The lambda stands in for the label read: it fills Label and reports success, so every
        // branch is reached without real media.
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
    // The flag records whether the reader ran at all. A removable drive must be named "Floppy"
    // without touching its medium.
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
    // A root with or without its backslash, a lower-case letter and a folder that does not exist
    // all give the type of the drive's root.
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("C:\\"));
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("c:\\no\\such\\folder"));
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), Fileutil::GetDriveTypeA("C:"));
    const AnsiString unused = UnusedDriveRoot();
    ASSERT_FALSE(unused.empty());
    // A path under the free letter must give DRIVE_UNKNOWN or DRIVE_NO_ROOT_DIR, the two lowest
    // type values.
    EXPECT_LE(Fileutil::GetDriveTypeA(unused + "x"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(DriveutilTest, ReadyOnlyForAnExistingVolume)
{
    // A folder path is accepted, not only a drive root.
    EXPECT_TRUE(Fileutil::IsDriveReady("C:\\windows"));
    const AnsiString unused = UnusedDriveRoot();
    ASSERT_FALSE(unused.empty());
    EXPECT_FALSE(Fileutil::IsDriveReady(unused));
}

TEST(DriveutilTest, VolumeNameOfRealDrives)
{
    // A fixed drive always has a name (its label, or "Local"); a missing drive has none.
    EXPECT_FALSE(Fileutil::GetVolumeName("C:\\windows\\system32").empty());
    // The root and a lower-case subfolder path of the same drive must give the same name.
    EXPECT_EQ(Fileutil::GetVolumeName("C:\\"), Fileutil::GetVolumeName("c:\\windows"));
    EXPECT_EQ("", Fileutil::GetVolumeName(UnusedDriveRoot()));
}

TEST(DriveutilTest, SerialTextKeepsLeadingZerosOfBothHalves)
{
    const struct
    {
        DWORD Serial;
        const char *Text;
    } cases[] = {
        {0x1234ABCD, "1234ABCD"}, {0x0000ABCD, "0000ABCD"}, {0x00120003, "00120003"},
        {0, "00000000"},          {0xFFFFFFFF, "FFFFFFFF"}, {0xabcd0000, "ABCD0000"},
    };
    // Each 16-bit half is printed as four upper-case hex digits with its leading zeros. For
    // example, 0x00120003 gives "0012" and "0003", so "00120003"; 0xabcd0000 still prints
    // "ABCD0000".
    for (const auto &c : cases)
        EXPECT_EQ(c.Text, Fileutil::VolumeSerialText(c.Serial)) << std::hex << c.Serial;
}

TEST(DriveutilTest, VolumeSerialOfRealAndMissingDrives)
{
    DWORD serial = 0;
    // The expected serial comes straight from the Win32 call on C:\, so the comparison is against
    // the system rather than a constant.
    ASSERT_TRUE(::GetVolumeInformationA("C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(Fileutil::VolumeSerialText(serial),
              Fileutil::GetVolumeSerial("c:\\windows\\system32"));
    EXPECT_EQ("", Fileutil::GetVolumeSerial(UnusedDriveRoot()));
}

// Our GetDiskFreeSpaceA takes a string and answers a 64-bit count; the Win32 function of that
// name would not compile with these arguments, so this also shows which one is called.
static_assert(std::is_same_v<decltype(Fileutil::GetDiskFreeSpaceA(AnsiString())), std::uint64_t>);

TEST(DriveutilTest, DiskSpaceOfRealAndMissingDrives)
{
    // Other programs write to the same disk meanwhile, so only the relations are stable.
    const std::uint64_t free = Fileutil::GetDiskFreeSpaceA("C:\\windows");
    const std::uint64_t total = Fileutil::GetDiskSpace("C:\\windows");
    EXPECT_GT(free, 0u);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    const AnsiString unused = UnusedDriveRoot();
    // A free letter yields zero from both calls rather than failing.
    EXPECT_EQ(0u, Fileutil::GetDiskFreeSpaceA(unused));
    EXPECT_EQ(0u, Fileutil::GetDiskSpace(unused));
}

TEST(DriveutilTest, DriveListNamesEachSetBit)
{
    const struct
    {
        DWORD Drives;
        const char *Letters;
    } cases[] = {
        {0, ""},           {0x0000000D, "ACD"},
        {0x02000000, "Z"}, {0x03FFFFFF, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {0xFC000004, "C"}, // bits above Z name no drive
    };
    // Bits 0 to 25 map to the letters A to Z in order, followed by a terminator, and the count of
    // letters is returned. For example, 0x0D sets bits 0, 2 and 3, giving "ACD" and 3; in
    // 0xFC000004 only bit 2 lies below bit 26, so the result is "C".
    for (const auto &c : cases)
    {
        char buffer[33];
        // Filling with 'x' makes a missing terminator show up as extra characters in EXPECT_STREQ.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(static_cast<int>(std::strlen(c.Letters)),
                  Fileutil::DriveListOf(c.Drives, buffer, sizeof buffer));
        EXPECT_STREQ(c.Letters, buffer);
    }
}

TEST(DriveutilTest, DriveListRefusesABufferTooSmall)
{
    char buffer[4];
    std::memset(buffer, 'x', sizeof buffer);
    // "ACD" plus its terminator needs exactly 4 bytes. 0x0F needs 5, so it is refused with 0 and
    // an empty string. A zero size or a null buffer also returns 0.
    EXPECT_EQ(3, Fileutil::DriveListOf(0x0D, buffer, 4)); // exactly fits
    EXPECT_STREQ("ACD", buffer);
    EXPECT_EQ(0, Fileutil::DriveListOf(0x0F, buffer, 4));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(0, Fileutil::DriveListOf(0x0F, buffer, 0));
    EXPECT_EQ(0, Fileutil::DriveListOf(0x0F, nullptr, 10));
}

TEST(DriveutilTest, DriveListOfThisMachine)
{
    // GetDriveList takes no size, so the buffer gets the same room as in the tests above: 26
    // letters and a terminator fit in 33 bytes.
    char buffer[33];
    const int count = Fileutil::GetDriveList(buffer);
    EXPECT_EQ(static_cast<int>(std::strlen(buffer)), count);
    EXPECT_NE(nullptr, std::strchr(buffer, 'C'));
    EXPECT_EQ(nullptr, std::strchr(buffer, UnusedDriveRoot()[0]));
}

TEST(DriveutilTest, ExecutableFolderHoldsThisProgram)
{
    char name[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    const AnsiString folder = Fileutil::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ('\\', folder.back());
    // The test binary's file name is written here, so renaming the test target breaks this check.
    EXPECT_EQ(AnsiString(name, length), folder + "test_services.exe");
}

TEST(DriveutilTest, TreeInfoFilePlaces)
{
    // The eight-digit serial of C: is used to build the expected file names below.
    const AnsiString serial = Fileutil::GetVolumeSerial("C:\\");
    ASSERT_EQ(8u, serial.size());
    const AnsiString unused = UnusedDriveRoot();
    const struct
    {
        AnsiString Path, TreeFolder;
        bool InRoot;
        AnsiString Expected;
    } cases[] = {
        {"d:\\any\\folder", "", true, "d:\\treeinfo.dtf"},
        {"C:\\windows", "C:\\trees", true, "C:\\treeinfo.dtf"},
        {"C:\\windows", "C:\\trees", false, "C:\\trees\\" + serial + ".dtf"},
        {"C:\\windows", "C:\\trees\\", false, "C:\\trees\\" + serial + ".dtf"},
        {"C:\\windows", "", false, Fileutil::ExecutableFolder() + serial + ".dtf"},
        {unused + "x", "C:\\trees", false, "C:\\trees\\.dtf"},
    };
    // With InRoot, "treeinfo.dtf" sits at the root of the path's drive and TreeFolder is ignored.
    // Otherwise "<serial>.dtf" goes in TreeFolder, with a backslash added if it is missing. An
    // empty TreeFolder falls back to the executable's folder. A free drive has no serial, which
    // leaves just ".dtf".
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, Fileutil::GetTreeInfoFile(c.Path, c.TreeFolder, c.InRoot))
            << c.Path << " | " << c.TreeFolder << " | " << c.InRoot;
}

// Drive formatting is a stub in Wine: the shell call is replaced and its arguments checked.
class FormatDriveTest : public ::testing::Test
{
  protected:
    // The arguments of one hooked FormatDrive call.
    struct Call
    {
        HWND Wnd;
        UINT Drive, FormatId, Options;
    };

    void SetUp() override
    {
        // The real hook is kept so that TearDown puts it back even when an assertion ends the test
        // early.
        saved = Fileutil::FormatDriveCall;
        Fileutil::FormatDriveCall = [this](HWND Wnd, UINT Drive, UINT FormatId, UINT Options) {
            calls.push_back({Wnd, Drive, FormatId, Options});
        };
    }
    void TearDown() override { Fileutil::FormatDriveCall = saved; }

    Fileutil::TFormatDriveCall saved;
    std::vector<Call> calls;
};

TEST_F(FormatDriveTest, PassesDriveNumberDefaultFormatAndQuickOption)
{
    // The handle is only passed through and compared, never used as a window.
    const HWND wnd = reinterpret_cast<HWND>(0x1234);
    const struct
    {
        char Letter;
        bool Quick;
        UINT Drive, Options;
    } cases[] = {
        {'A', false, 0, 0}, {'a', true, 0, 1},  {'C', true, 2, 1},
        {'c', false, 2, 0}, {'Z', true, 25, 1}, {'z', false, 25, 0},
    };
    // Upper- and lower-case letters both map to drive numbers 0 to 25. Quick sets Options to 1 and
    // otherwise to 0, and FormatId is always 0xFFFF.
    for (const auto &c : cases)
    {
        calls.clear();
        Fileutil::FormatDrive(wnd, c.Letter, c.Quick);
        ASSERT_EQ(1u, calls.size()) << c.Letter;
        EXPECT_EQ(wnd, calls[0].Wnd);
        EXPECT_EQ(c.Drive, calls[0].Drive) << c.Letter;
        EXPECT_EQ(0xFFFFu, calls[0].FormatId);
        EXPECT_EQ(c.Options, calls[0].Options) << c.Letter << " quick " << c.Quick;
    }
}

TEST_F(FormatDriveTest, NonLetterOpensNothing)
{
    // '@', '[', '`' and '{' lie just outside the two letter ranges. Together with digits, NUL, ':'
    // and '\' none of them may reach the hook.
    for (char c : {'\0', '1', '@', '[', '`', '{', ':', '\\'})
        Fileutil::FormatDrive(nullptr, c, true);
    EXPECT_TRUE(calls.empty());
}

} // namespace
