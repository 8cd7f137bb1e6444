// The drive chooser: its listing and choosing rules over made-up drives, and the dialog driven
// through SelectDrive.
#include "dialogs/Drive.h"
#include "dialogs/Common.h"
#include "dialogs/Network.h"
#include "framework/ComCtrls.h"
#include "framework/StdCtrls.h"
#include "services/Driveutil.h"

#include "dialogs/DialogTest.h"

#include <map>
#include <winnetwk.h>

namespace
{

// A made-up drive: Type holds a DRIVE_ constant, Ready says whether a medium is in, and Total and
// Free are byte counts.
struct FakeDrive
{
    UINT Type;
    const char *Label;
    bool Ready;
    std::int64_t Total, Free;
};

// Made-up drives by letter; every question asked is counted by root.
class FakeDrives
{
  public:
    std::map<char, FakeDrive> Drives;
    // Only VolumeName and IsReady count here, so a root with no entry was never asked about its
    // medium.
    std::map<AnsiString, int> Asked; // roots whose medium was asked about

    // The callbacks read Drives live through this, so a drive added later (as the map fake does)
    // appears in the next listing. The FakeDrives must outlive the facts it returns.
    TDriveFacts Facts()
    {
        TDriveFacts facts;
        facts.LogicalDrives = [this] {
            DWORD mask = 0;
            for (auto &[letter, drive] : Drives)
                mask |= 1u << (letter - 'A');
            return mask;
        };
        facts.DriveType = [this](const AnsiString &Root) { return Get(Root).Type; };
        facts.VolumeName = [this](const AnsiString &Root) {
            ++Asked[Root];
            return AnsiString(Get(Root).Label);
        };
        facts.IsReady = [this](const AnsiString &Root) {
            ++Asked[Root];
            return Get(Root).Ready;
        };
        facts.TotalBytes = [this](const AnsiString &Root) { return Get(Root).Total; };
        facts.FreeBytes = [this](const AnsiString &Root) { return Get(Root).Free; };
        return facts;
    }

  private:
    // The root's first character is its letter. at() throws std::out_of_range for a letter that is
    // not in the map.
    const FakeDrive &Get(const AnsiString &Root) { return Drives.at(Root[0]); }
};

// 2^30 bytes.
constexpr std::int64_t GB = 1073741824;

class DriveTest : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A floppy with no medium, a ready fixed disk, an empty CD drive and a ready network
        // drive.
        drives.Drives = {{'A', {DRIVE_REMOVABLE, "", false, 0, 0}},
                         {'C', {DRIVE_FIXED, "System", true, 100 * GB, 60 * GB}},
                         {'D', {DRIVE_CDROM, "CDROM", false, 0, 0}},
                         {'N', {DRIVE_REMOTE, "share", true, 5 * GB, 1 * GB}}};
        // The global facts, the format call and the network shell are saved here and restored in
        // TearDown, so replacements made by a test do not reach the next one.
        savedFacts = DriveFacts;
        DriveFacts = drives.Facts();
        savedFormat = Fileutil::FormatDriveCall;
        savedShell = NetworkShell;
    }
    void TearDown() override
    {
        DriveFacts = savedFacts;
        Fileutil::FormatDriveCall = savedFormat;
        NetworkShell = savedShell;
        DialogTest::TearDown();
    }
    static HWND List() { return fDrive->ListBox->Handle(); }
    static void Key(WORD Key) { PostKey(List(), Key); }

    FakeDrives drives;
    // Three work-folder slots; the empty second slot gives no row.
    AnsiString work[3] = {"C:\\Work\\Letters", "", "E:\\"};
    TDriveFacts savedFacts;
    Fileutil::TFormatDriveCall savedFormat;
    TNetworkShell savedShell;
};

std::vector<AnsiString> Names(const std::vector<std::unique_ptr<TDriveItem>> &Rows)
{
    std::vector<AnsiString> names;
    for (const auto &row : Rows)
        names.push_back(row->Name);
    return names;
}

} // namespace

// --- The rules --------------------------------------------------------------------------------

TEST(DriveRulesTest, SizesUpTo999999999BytesShowInMBAndLargerInGB)
{
    // The cut between MB and GB is the decimal 10^9, while the units are binary. 999999999 /
    // 1048576 is about 953.7, shown as "954 MB"; 1000000000 / 2^30 is about 0.9313, shown as
    // "0.931 GB".
    const struct
    {
        std::int64_t Bytes;
        const char *Text;
    } cases[] = {
        {0, "0 MB"},
        {1048576, "1 MB"},
        {999999999, "954 MB"},
        {1000000000, "0.931 GB"},
        {1073741824, "1 GB"},
        {250 * GB + GB / 2, "250 GB"},
        {std::int64_t{1500} * 1048576, "1.46 GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DriveSizeText(c.Bytes), c.Text) << c.Bytes;
}

TEST(DriveRulesTest, RowsListDrivesWorkFoldersAndTheNetworkLeavingOutExcludedOnes)
{
    FakeDrives fake;
    fake.Drives = {{'A', {DRIVE_REMOVABLE, "", false, 0, 0}},
                   {'C', {DRIVE_FIXED, "System", true, 100 * GB, 60 * GB}},
                   {'D', {DRIVE_CDROM, "CDROM", false, 0, 0}},
                   {'E', {DRIVE_CDROM, "Music", true, 600000000, 0}}};
    AnsiString work[3] = {"C:\\Work", "", "E:\\"};
    // "E" leaves drive E out. Work slot 1 becomes "1:", the empty slot 2 none, slot 3 "3:", and
    // the network row "/:" comes last.
    auto rows = BuildDriveRows(fake.Facts(), "E", work);
    EXPECT_EQ(Names(rows), (std::vector<AnsiString>{"A:", "C:", "D:", "1:", "3:", "/:"}));
    // The floppy's medium is never touched; it is named "Floppy".
    EXPECT_EQ(fake.Asked.count("A:\\"), 0u);
    EXPECT_EQ(rows[0]->Label, "Floppy");
    EXPECT_EQ(rows[0]->DriveType, DRIVE_REMOVABLE);
    EXPECT_EQ(rows[1]->Label, "System");
    EXPECT_EQ(rows[1]->TotalBytes, 100 * GB);
    EXPECT_EQ(rows[1]->FreeBytes, 60 * GB);
    // Not ready: its label, no sizes.
    EXPECT_EQ(rows[2]->Label, "CDROM");
    EXPECT_EQ(rows[2]->TotalBytes, 0);
    EXPECT_EQ(rows[3]->Label, "C:\\Work");
    EXPECT_EQ(rows[3]->DriveType, WorkFolderDriveType);
    EXPECT_EQ(rows[4]->Label, "E:\\");
    EXPECT_EQ(rows[5]->Label, "Network");
    EXPECT_EQ(rows[5]->DriveType, DRIVE_REMOTE);

    // "/" leaves the network row out; no work folders, no rows for them.
    EXPECT_EQ(Names(BuildDriveRows(fake.Facts(), "AD/", nullptr)),
              (std::vector<AnsiString>{"C:", "E:"}));
    // The label of a work folder is its last path part; a bare root and a plain name come back
    // unchanged.
    EXPECT_EQ(DriveLabelText("C:\\Work\\Letters"), "Letters");
    EXPECT_EQ(DriveLabelText("E:\\"), "E:\\");
    EXPECT_EQ(DriveLabelText("System"), "System");
}

TEST(DriveRulesTest, InitialRowFollowsTheDriveText)
{
    FakeDrives fake;
    fake.Drives = {{'C', {DRIVE_FIXED, "", true, 1, 1}}, {'D', {DRIVE_FIXED, "", true, 1, 1}}};
    AnsiString work[3] = {"C:\\Work", "", ""};
    // Rows: C, D, work folder 1 on C, then the network.
    auto rows = BuildDriveRows(fake.Facts(), nullptr, work);
    const struct
    {
        const char *Text;
        int Row;
    } cases[] = {{"", 0},  {"D", 1},  {" D:\\x ", 1},    {"\\\\srv\\share", 3},
                 {"1", 2}, {"Q:", 0}, {"C:\\Windows", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(InitialDriveRow(rows, c.Text), c.Row) << c.Text;
    // With no rows there is nothing to choose, so -1.
    EXPECT_EQ(InitialDriveRow({}, "C"), -1);
}

TEST(DriveRulesTest, ColoursTypesIconsAndKeys)
{
    // Free space as a share of the total picks the colour: 5% red, 10% fuchsia, 30% blue, 50% the
    // normal text colour. A total of zero also gives the normal colour.
    EXPECT_EQ(FreeSpaceColor(5, 100), clRed);
    EXPECT_EQ(FreeSpaceColor(10, 100), clFuchsia);
    EXPECT_EQ(FreeSpaceColor(30, 100), clBlue);
    EXPECT_EQ(FreeSpaceColor(50, 100), clWindowText);
    EXPECT_EQ(FreeSpaceColor(0, 0), clWindowText);
    EXPECT_STREQ(DriveTypeText(DRIVE_FIXED), "Local Drive");
    EXPECT_STREQ(DriveTypeText(DRIVE_CDROM), "Compact Disk");
    EXPECT_STREQ(DriveTypeText(DRIVE_NO_ROOT_DIR), "");
    TDriveItem network;
    network.Name = "/:";
    network.DriveType = DRIVE_REMOTE;
    EXPECT_STREQ(DriveIconName(network), "NETE");
    network.Name = "N:";
    EXPECT_STREQ(DriveIconName(network), "NET");
    EXPECT_EQ(DriveKeyChar('C'), 'C');
    EXPECT_EQ(DriveKeyChar('5'), '5');
    EXPECT_EQ(DriveKeyChar('6'), 0);
    // VK_OEM_2 gives '/', the key of the network row.
    EXPECT_EQ(DriveKeyChar(VK_OEM_2), '/');
    EXPECT_EQ(DriveKeyChar(VK_F2), 0);
}

// --- The dialog -------------------------------------------------------------------------------

TEST_F(DriveTest, EnterChoosesThePreselectedDriveAndTheDialogIsCentred)
{
    TRect placed{};
    int selected = -1;
    AnsiString status;
    WhenShown([&] {
        placed = fDrive->BoundsRect();
        selected = fDrive->ListBox->ItemIndex();
        status = fDrive->StatusBar->SimpleText();
        Key(VK_RETURN);
    });
    AnsiString drive = "C:\\Windows";
    // Arguments: owner, the drive text in and out, the work folders, x and y (0, 0 here), and the
    // letters to leave out. "C:\\Windows" preselects C, row 1 after A, and OK writes back just
    // "C".
    EXPECT_EQ(SelectDrive(owner.get(), drive, nullptr, 0, 0, nullptr), mrOk);
    EXPECT_EQ(drive, "C");
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(status, "Local Drive");
    // Centred with the size it had when placed (filling the list may change its height).
    TPoint expected = CenterPosition(owner->BoundsRect(), placed.right - placed.left, 260);
    EXPECT_EQ(placed.left, expected.x);
    EXPECT_EQ(fDrive, nullptr);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(DriveTest, AGivenPointPlacesTheDialogAndEscapeCancels)
{
    TPoint at{-1, -1};
    int headerWidth = 0, clientWidth = 0, clientHeight = 0;
    WhenShown([&] {
        at = {fDrive->Left(), fDrive->Top()};
        headerWidth = fDrive->HeaderControl1->Sections(0)->Width();
        clientWidth = fDrive->ClientWidth();
        clientHeight = fDrive->ClientHeight();
        Key(VK_ESCAPE);
    });
    AnsiString drive = "D:";
    // With x at 10 the dialog is placed at (10, 0) rather than centred. A cancel writes the drive
    // text back unchanged.
    EXPECT_EQ(SelectDrive(owner.get(), drive, nullptr, 10, 0, nullptr), mrCancel);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(drive, "D:"); // written back as it was
    // The header's first section takes the client width less 140.
    EXPECT_EQ(headerWidth, clientWidth - 140);
    EXPECT_EQ(clientHeight, 200); // five rows fit in the least height
}

TEST_F(DriveTest, DigitKeysChooseWorkFoldersAndOthersDoNothing)
{
    // Only two work folders exist, so '4' and '5' have no rows and must leave the dialog open; '2'
    // in the later step then chooses work folder 2.
    WhenShown([&] {
        Key('4');
        Key('5');
        WhenShown([&] { Key('2'); });
    });
    AnsiString threeWork[3] = {"C:\\One", "C:\\Two", ""};
    AnsiString drive;
    EXPECT_EQ(SelectDrive(owner.get(), drive, threeWork, 0, 0, nullptr), mrOk);
    EXPECT_EQ(drive, "2");

    // A letter key chooses that drive.
    WhenShown([&] { Key('N'); });
    EXPECT_EQ(SelectDrive(owner.get(), drive, threeWork, 0, 0, nullptr), mrOk);
    EXPECT_EQ(drive, "N");
}

TEST_F(DriveTest, ADriveThatIsNotReadyKeepsTheDialogOpenAndSaysWhich)
{
    size_t boxesWhileOpen = 0;
    bool stillOpen = false;
    WhenShown([&] {
        Key('D');
        WhenShown([&] {
            boxesWhileOpen = boxes.size();
            // fDrive is checked first: had the dialog closed, the global would already be null.
            stillOpen = fDrive && fDrive->ModalResult() == mrNone;
            Key(VK_ESCAPE);
        });
    });
    AnsiString drive = "C";
    EXPECT_EQ(SelectDrive(owner.get(), drive, nullptr, 0, 0, nullptr), mrCancel);
    EXPECT_TRUE(stillOpen);
    // The fixture records each message box as "caption|text", with its flags in lastFlags.
    ASSERT_EQ(boxesWhileOpen, 1u);
    EXPECT_EQ(boxes[0], "Error|Drive D: is not ready.\n\nInsert a disk into it, or choose "
                        "another drive.");
    EXPECT_EQ(lastFlags & MB_ICONMASK, UINT{MB_ICONSTOP});
    // Even on a cancel, the text the dialog held ("D" after the key) is written back.
    EXPECT_EQ(drive, "D"); // the text the dialog held when it was closed
}

TEST_F(DriveTest, WithoutTheNetworkRowTheLastRowIsADrive)
{
    WhenShown([&] {
        // The selection is set straight through the list box message, to the last row.
        SendMessageA(List(), LB_SETCURSEL, fDrive->RowCount() - 1, 0);
        Key(VK_RETURN);
    });
    AnsiString drive;
    // Passing "/" drops the network row, so the rows are A, C, D and N, and the last one is N.
    EXPECT_EQ(SelectDrive(owner.get(), drive, nullptr, 0, 0, "/"), mrOk);
    EXPECT_EQ(drive, "N");
}

TEST_F(DriveTest, MapDisconnectAndFormatHandTheirArgumentsToTheSystem)
{
    std::vector<std::pair<HWND, DWORD>> connects, disconnects;
    std::vector<UINT> formatted;
    // The connect fake adds M to the made-up drives, so the refilled list has six rows: A, C, D,
    // M, N and the network row.
    const TNetDriveDialog connect = [&](HWND Wnd, DWORD Type) {
        connects.emplace_back(Wnd, Type);
        drives.Drives['M'] = {DRIVE_REMOTE, "mapped", true, GB, GB};
        return DWORD{NO_ERROR};
    };
    // Returning ERROR_CANCELLED means nothing was disconnected, so the row count must stay at six.
    const TNetDriveDialog disconnect = [&](HWND Wnd, DWORD Type) {
        disconnects.emplace_back(Wnd, Type);
        return DWORD{ERROR_CANCELLED}; // cancelled: the list stays
    };
    // Only the drive number is recorded; TearDown restores the real call.
    Fileutil::FormatDriveCall = [&](HWND, UINT Drive, UINT, UINT) { formatted.push_back(Drive); };
    HWND dialog = nullptr;
    int rowsAfterMap = 0, rowsAfterDisconnect = 0;
    bool barsApart = false;
    bool unmapOnFixed = true, unmapOnRemote = false, formatOnFloppy = false;
    WhenShown([&] {
        dialog = fDrive->Handle();
        fDrive->ConnectNetworkDrive = connect;
        fDrive->DisconnectNetworkDrive = disconnect;
        // The two tool bars stand at the two ends of the strip, both in sight.
        RECT left, right;
        GetWindowRect(fDrive->ToolBar1->Handle(), &left);
        GetWindowRect(fDrive->ToolBar2->Handle(), &right);
        barsApart = left.right <= right.left && IsWindowVisible(fDrive->ToolBar2->Handle());
        unmapOnFixed = fDrive->tbUnMap->Enabled();
        // These keys must do nothing while C, a fixed drive, is selected: neither fake may record
        // a call.
        Key(VK_F4);  // disabled on a fixed drive
        Key(VK_F11); // disabled too
        Key(VK_F3);
        WhenShown([&] {
            rowsAfterMap = fDrive->RowCount();
            SendMessageA(List(), LB_SETCURSEL, 3, 0); // N:, behind the new M:
            fDrive->ListBox->Repaint();
            unmapOnRemote = fDrive->tbUnMap->Enabled();
            Key(VK_F4);
            WhenShown([&] {
                rowsAfterDisconnect = fDrive->RowCount();
                SendMessageA(List(), LB_SETCURSEL, 0, 0); // A:
                fDrive->ListBox->Repaint();
                formatOnFloppy = fDrive->tbFormat->Enabled();
                Key(VK_F11);
                WhenShown([&] { Key(VK_ESCAPE); });
            });
        });
    });
    AnsiString drive = "C";
    SelectDrive(owner.get(), drive, nullptr, 0, 0, nullptr);
    EXPECT_FALSE(unmapOnFixed);
    EXPECT_TRUE(barsApart);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0], std::make_pair(dialog, DWORD{RESOURCETYPE_DISK}));
    EXPECT_EQ(rowsAfterMap, 6); // refilled with M:
    EXPECT_TRUE(unmapOnRemote);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0], std::make_pair(dialog, DWORD{RESOURCETYPE_DISK}));
    EXPECT_EQ(rowsAfterDisconnect, 6);
    EXPECT_TRUE(formatOnFloppy);
    // Drive number 0 is A:. The list holds one entry, so the F11 pressed while C was selected
    // formatted nothing.
    EXPECT_EQ(formatted, (std::vector<UINT>{0})); // A: only, once
}

TEST_F(DriveTest, TheNetworkRowAsksTheBrowserAndACancelKeepsTheDialogOpen)
{
    // The browser over a neighbourhood without servers: Escape leaves it with nothing.
    NetworkShell.Desktop = [] { return vcl::ComPtr<IShellFolder>(); };
    NetworkShell.NetworkFolder = [] { return Pidl::CreatePIDL(2); };
    AnsiString textAfterCancel = "unset";
    bool stillOpen = false;
    WhenShown([&] {
        // The '/' key opens the network browser, and the nested steps run inside the browser's own
        // loop.
        Key(VK_OEM_2);
        WhenShown([&] {
            // Now inside the browser's loop.
            ASSERT_NE(fNetwork, nullptr);
            PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
            WhenShown([&] {
                // Cancelling the browser clears the drive text, yet the drive dialog stays open,
                // with no modal result.
                textAfterCancel = fDrive->DriveText;
                stillOpen = fDrive->ModalResult() == mrNone;
                Key(VK_ESCAPE);
            });
        });
    });
    AnsiString drive = "\\\\srv\\share";
    EXPECT_EQ(SelectDrive(owner.get(), drive, nullptr, 0, 0, nullptr), mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(textAfterCancel, "");
    // The starting UNC text is replaced by the empty text the dialog held when Escape closed it.
    EXPECT_EQ(drive, "");
}
