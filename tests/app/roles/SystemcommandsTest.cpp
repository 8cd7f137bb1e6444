// The system commands hand the right arguments to their platform entry points.
#include "app/roles/Systemcommands.h"

#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "support/RecordingSystemCalls.h"

#include <gtest/gtest.h>
#include <vector>
#include <winnetwk.h>

namespace
{

// Only ever compared against window handles, so the fake WindowName can log it as "owner"; no call
// in these tests uses it as a real window.
const HWND Owner = reinterpret_cast<HWND>(0x1234);

// Every entry point replaced by a fake that writes its arguments to a log; what the fakes answer
// is set per test.
class SystemCommandsTest : public ::testing::Test, protected fwtest::RecordingSystemCalls
{
  protected:
    SystemCommandsTest()
    {
        WindowName = [](HWND Wnd) { return Wnd == Owner ? AnsiString("owner") : "?"; };
        // Logs each root it is asked about, so a test can count how many drives were looked up.
        DriveTypeOf = [this](const AnsiString &Root) {
            Log.push_back("DriveType " + Root);
            const UINT types[] = {DRIVE_REMOVABLE, DRIVE_UNKNOWN, DRIVE_FIXED,  DRIVE_REMOTE,
                                  DRIVE_CDROM,     DRIVE_RAMDISK, DRIVE_REMOTE, DRIVE_NO_ROOT_DIR};
            // The letter picks the type, wrapping every eight letters: for "J:\" the index is 9 %
            // 8 = 1, so J gets the second entry of the table.
            return types[(Root[0] - 'A') % 8];
        };
        // Every folder name gets the same answer; a test empties ShellFolder to make the lookup
        // fail.
        ShellFolderOf = [this](const AnsiString &) { return ShellFolder; };
        // Fills Calls with this fixture's recording fakes; every command under test gets Calls, so
        // nothing reaches the real system.
        Install(Calls);
    }

    TSystemCalls Calls;
    AnsiString ShellFolder = "C:\\Users\\me\\Desktop";
};

using Lines = std::vector<AnsiString>;

TEST_F(SystemCommandsTest, ToolsAreStartedWithTheirCommandLines)
{
    EXPECT_TRUE(RunControlPanel(Calls));
    EXPECT_TRUE(RunAddRemovePrograms(Calls));
    EXPECT_TRUE(RunOpenWith("C:\\My Files\\a.xyz", Calls));
    EXPECT_FALSE(RunOpenWith("", Calls)); // no focused file
    // With Run reporting failure, RunDiskCopy returns false even after its message box. The log
    // below also shows that RunOpenWith with an empty path logs nothing at all.
    RunAnswer = false;
    EXPECT_FALSE(RunDiskCopy(Calls));
    EXPECT_EQ(
        (Lines{"Run control.exe | ", "Run rundll32.exe | shell32.dll,Control_RunDLL appwiz.cpl",
               "Run rundll32.exe | shell32.dll,OpenAs_RunDLL C:\\My Files\\a.xyz",
               "MessageBox Disk Copy | "
               "Insert source disk you want to copy and click OK button. | 0x0",
               "Run rundll32.exe | diskcopy.dll,DiskCopyRunDll"}),
        Log);
}

TEST_F(SystemCommandsTest, NetworkDriveDialogsAskForDiskResourcesAndReportAChange)
{
    EXPECT_TRUE(MapNetworkDrive(Owner, Calls));
    EXPECT_TRUE(DisconnectNetworkDrive(Owner, Calls));
    // A cancelled dialog is still logged but makes the command return false.
    DialogAnswer = ERROR_CANCELLED;
    EXPECT_FALSE(MapNetworkDrive(Owner, Calls));
    // The same holds for ERROR_NOT_SUPPORTED, so both failures look alike to the caller.
    DialogAnswer = ERROR_NOT_SUPPORTED; // the stub some systems have
    EXPECT_FALSE(DisconnectNetworkDrive(Owner, Calls));
    const AnsiString disk = IntToStr(RESOURCETYPE_DISK);
    EXPECT_EQ((Lines{"Connect owner " + disk, "Disconnect owner " + disk, "Connect owner " + disk,
                     "Disconnect owner " + disk}),
              Log);
}

TEST_F(SystemCommandsTest, TheRecycleBinIsEmptiedByTheDocumentedCall)
{
    EXPECT_EQ(S_OK, EmptyRecycleBin(Owner, Calls));
    EXPECT_EQ((Lines{"EmptyRecycleBin owner (all) 0"}), Log);
}

TEST_F(SystemCommandsTest, TheRecycleBinOpensFromItsItemIdListWhichIsFreed)
{
    // The expected order is the list lookup, the execute and then freeing the list. The numbers in
    // the second line come from SEE_MASK_IDLIST and SW_SHOWNORMAL, so the test does not depend on
    // their values.
    EXPECT_TRUE(OpenRecycleBin(Owner, Calls));
    EXPECT_EQ((Lines{Format("SpecialFolderLocation owner %d", CSIDL_BITBUCKET),
                     Format("ShellExecuteEx size=1 mask=0x%X owner verb=open list=bin show=%d",
                            SEE_MASK_IDLIST, SW_SHOWNORMAL),
                     "Free bin"}),
              Log);
    Log.clear();
    // When the lookup fails, only the lookup is logged: nothing is executed and nothing is freed.
    LocationFails = true;
    EXPECT_FALSE(OpenRecycleBin(Owner, Calls));
    EXPECT_EQ((Lines{Format("SpecialFolderLocation owner %d", CSIDL_BITBUCKET)}), Log);
}

TEST_F(SystemCommandsTest, FormatLeavesOutNetworkCdAndRamDrives)
{
    // A..H present; the fake gives them removable, unknown, fixed, remote, CD-ROM, RAM, remote
    // and no root; J is present too (removable), I is not.
    Drives = 0x2FF;
    // D, E, F and G are excluded (remote, CD-ROM, RAM, remote). There are nine DriveType queries,
    // one per set bit of 0x2FF (bits 0 to 7 and 9). I, at bit 8, is never asked about.
    EXPECT_EQ("DEFG/", FormatExcludedDrives(Calls));
    EXPECT_EQ(9u, Log.size());
    EXPECT_EQ("DriveType J:\\", Log.back());
    Drives = 0;
    // With no drives the result is just the closing "/".
    EXPECT_EQ("/", FormatExcludedDrives(Calls));
}

TEST_F(SystemCommandsTest, FormatAsksFirstWithNoAsTheDefaultAndFormatsFullyOnlyOnYes)
{
    // No is the default button: a stray Enter after choosing the drive formats nothing.
    const AnsiString warning = Format(
        "MessageBox %s | %s | 0x%X", LoadStr(IDS_FORMAT_CAPTION).c_str(),
        LoadStr(IDS_FORMAT_QUESTION).c_str(), unsigned(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    // Pins the numeric flags that SystemmenuTest writes as the literal 0x134.
    EXPECT_EQ(0x134u, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    MessageBoxAnswer = IDNO;
    EXPECT_FALSE(FormatDriveAfterWarning(Owner, 'A', Calls));
    MessageBoxAnswer = IDYES;
    EXPECT_TRUE(FormatDriveAfterWarning(Owner, 'A', Calls));
    // No gives only the warning. Yes gives the warning and then a full format (quick=0).
    EXPECT_EQ((Lines{warning, warning, "FormatDrive owner A quick=0"}), Log);
    EXPECT_EQ("Formatting will erase all data on disk.\nAre you sure you want to format this disk?",
              LoadStr(IDS_FORMAT_QUESTION));
    EXPECT_EQ("Format Warning", LoadStr(IDS_FORMAT_CAPTION));
}

TEST_F(SystemCommandsTest, ShortcutsGoToTheDesktopFolderAndNowhereElse)
{
    EXPECT_EQ(1, CreateShortcutToDesktop("C:\\Tools\\app.exe", Calls));
    EXPECT_EQ((Lines{"ShellFolderPath Desktop",
                     "CreateShortcut C:\\Tools\\app.exe | C:\\Users\\me\\Desktop"}),
              Log);
    Log.clear();
    // An empty desktop path turns into ERROR_PATH_NOT_FOUND before any shortcut is attempted, as
    // the one-line log below shows.
    ShellFolder = "";
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
              CreateShortcutToDesktop("C:\\Tools\\app.exe", Calls));
    EXPECT_EQ((Lines{"ShellFolderPath Desktop"}), Log);
}

TEST_F(SystemCommandsTest, ShellFoldersByTag)
{
    // Tags 0, 1 and 2 look up Desktop, Start Menu and Personal in that order. Tag 3 returns ""
    // without any lookup, so the log has three lines.
    EXPECT_EQ(ShellFolder, UserShellFolder(0, Calls));
    UserShellFolder(1, Calls);
    UserShellFolder(2, Calls);
    EXPECT_EQ("", UserShellFolder(3, Calls));
    EXPECT_EQ((Lines{"ShellFolderPath Desktop", "ShellFolderPath Start Menu",
                     "ShellFolderPath Personal"}),
              Log);
}

TEST_F(SystemCommandsTest, HelpShowsTheHelpFileOrItsShortcutTopic)
{
    // The folder is joined directly to "velmora.chm", so it must end in a backslash. The shortcut
    // topic adds "::KOR/shortcut.htm" to the same file.
    ShowHelp(Owner, "C:\\Velmora\\", htContents, Calls);
    ShowHelp(Owner, "C:\\Velmora\\", htShortcut, Calls);
    EXPECT_EQ((Lines{"HtmlHelp owner C:\\Velmora\\velmora.chm 0 0",
                     "HtmlHelp owner C:\\Velmora\\velmora.chm::KOR/shortcut.htm 0 0"}),
              Log);
}

TEST(RunTimeEntryTest, AMissingLibraryOrEntryGivesNothing)
{
    // Gives null both for a library that cannot load and for a name the library does not export.
    EXPECT_EQ(nullptr, LoadRunTimeEntry("no-such-library.dll", "HtmlHelpA"));
    EXPECT_EQ(nullptr, LoadRunTimeEntry("kernel32.dll", "NoSuchEntry"));
    EXPECT_NE(nullptr, LoadRunTimeEntry("kernel32.dll", "GetTickCount"));
}

TEST(RunTimeEntryTest, TheRealCallsAreAllSet)
{
    // The real table must have every entry point bound. Each of the fourteen members is checked.
    const TSystemCalls &c = SystemCalls();
    EXPECT_TRUE(c.Run && c.MessageBoxCall && c.ConnectionDialog && c.DisconnectDialog &&
                c.EmptyRecycleBin && c.SpecialFolderLocation && c.ShellExecuteEx && c.FreeIdList &&
                c.FormatDrive && c.LogicalDrives && c.DriveType && c.ShellFolderPath &&
                c.CreateShortcut && c.HtmlHelp);
}

} // namespace
