// TfDrive: the drive chooser ("Select Drive"). One row per drive (icon, name, label and, for
// fixed drives, total and free space), then the work folders and the network row; the user
// picks one with the mouse, Enter or its letter. Its tool bars refresh the list, show
// properties, format a removable disk and map or disconnect network drives. SelectDrive
// (Common.h) runs it.
//
// The rows come from plain functions over TDriveFacts (BuildDriveRows and its neighbours), so
// that the listing and choosing rules are tested with made-up drives. The system's network
// drive dialogs are stubs under Wine: the chooser calls them through its ConnectNetworkDrive and
// DisconnectNetworkDrive, which tests replace.
#pragma once

#include "framework/Forms.h"
#include "framework/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class THeaderControl;
class TImageList;
class TXPanel;
class TStatusBar;
class TToolBar;
class TToolButton;

// The type of a work-folder row, after the system's drive types 0..6.
constexpr BYTE WorkFolderDriveType = 7;

// One row of the chooser.
class TDriveItem : public TObject
{
  public:
    AnsiString Name;  // "C:", "1:".."3:" for a work folder, "/:" for the network
    AnsiString Label; // volume name, "Floppy", the work folder's path, or "Network"
    std::int64_t FreeBytes = 0;
    std::int64_t TotalBytes = 0; // both 0 unless the drive is neither removable nor unready
    BYTE DriveType = 0;          // system drive type 0..6, or WorkFolderDriveType

    bool IsNetworkRow() const { return Name == "/:"; }
};

// What the chooser asks about the machine's drives; each takes a root such as "C:\".
struct TDriveFacts
{
    std::function<DWORD()> LogicalDrives;
    std::function<UINT(const AnsiString &Root)> DriveType;
    std::function<AnsiString(const AnsiString &Root)> VolumeName;
    std::function<bool(const AnsiString &Root)> IsReady;
    std::function<std::int64_t(const AnsiString &Root)> TotalBytes;
    std::function<std::int64_t(const AnsiString &Root)> FreeBytes;
};
TDriveFacts SystemDriveFacts();
// The facts the chooser uses; tests put made-up drives here.
extern TDriveFacts DriveFacts;

// A system dialog that maps or disconnects a network drive: (owner window, resource type) ->
// the system's result, NO_ERROR when a drive was mapped or disconnected.
using TNetDriveDialog = std::function<DWORD(HWND Wnd, DWORD Type)>;

// The rows, in order: every drive whose letter is not among Excluded (upper-case letters; a
// removable drive is labelled "Floppy" and its medium never touched; the others get their
// volume name and, when ready, their sizes), the non-empty work folders (WorkFolders: three
// paths, or null), and the network row unless "/" is excluded. Excluded may be null.
std::vector<std::unique_ptr<TDriveItem>> BuildDriveRows(const TDriveFacts &Facts,
                                                        const char *Excluded,
                                                        const AnsiString *WorkFolders);
// The row to select for the caller's drive text: the last (network) row for a text that begins
// with "\", else the first row whose name begins with the text's first character; row 0 when
// none does (-1 for no rows).
int InitialDriveRow(const std::vector<std::unique_ptr<TDriveItem>> &Rows,
                    const AnsiString &DriveText);
// A size as the chooser shows it: up to 999,999,999 bytes in MB, above that in GB, with three
// significant digits ("954 MB", "0.931 GB").
AnsiString DriveSizeText(std::int64_t Bytes);
// The status text of a drive type ("Local Drive"); empty for type 1 and unknown values.
const char *DriveTypeText(BYTE DriveType);
// The colour of a fixed drive's sizes by its free share: below 10 % red, below 30 % fuchsia,
// below 50 % blue, otherwise the window text colour.
TColor FreeSpaceColor(std::int64_t FreeBytes, std::int64_t TotalBytes);
// The bitmap resource of a row's icon.
const char *DriveIconName(const TDriveItem &Row);
// The row character a key chooses: 'A'..'Z', '1'..'5' or '/'; 0 for other keys.
char DriveKeyChar(WORD Key);
// The label as a row shows it: its last path component, or the whole label when it has none
// ("C:\" stays "C:\").
AnsiString DriveLabelText(const AnsiString &Label);

class TfDrive : public TForm
{
  public:
    explicit TfDrive(TComponent *AOwner);
    ~TfDrive() override;

    TListBox *ListBox = nullptr;
    TXPanel *pToolBar = nullptr;
    TStatusBar *StatusBar = nullptr;
    TToolBar *ToolBar1 = nullptr;
    TToolButton *tbRefresh = nullptr;
    TToolButton *tbProperty = nullptr;
    TToolButton *tbFormat = nullptr;
    TImageList *ImageList1 = nullptr;
    TToolBar *ToolBar2 = nullptr;
    TToolButton *tbMap = nullptr;
    TToolButton *tbUnMap = nullptr;
    THeaderControl *HeaderControl1 = nullptr;

    // Set before ShowModal: the characters of rows to leave out (at most 32 are kept), the
    // caller's drive text, and the three work folders (or null; the array must outlive the
    // dialog).
    void SetExcluded(const char *Excluded);
    const char *Excluded() const { return FExcluded; }
    // In: the caller's current drive or path. Out: the choice ("C", "2", or a network share).
    AnsiString DriveText;
    void SetWorkFolders(const AnsiString *WorkFolders) { FWorkFolders = WorkFolders; }
    // The system's dialogs behind Map and Disconnect (WNetConnectionDialog and
    // WNetDisconnectDialog unless replaced).
    TNetDriveDialog ConnectNetworkDrive;
    TNetDriveDialog DisconnectNetworkDrive;

    int RowCount() const { return static_cast<int>(FRows.size()); }
    TDriveItem *Row(int Index) const { return FRows.at(Index).get(); }
    // Fills the list again (F5).
    void FillList();
    // Chooses a row as a double click or Enter does.
    void ChooseRow(int Index);

    void FormShow(TObject *Sender);
    void ListBoxDrawItem(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State);
    void ListBoxMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListBoxDblClick(TObject *Sender);
    void ListBoxKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void tbRefreshClick(TObject *Sender);
    void tbPropertyClick(TObject *Sender);
    void tbMapClick(TObject *Sender);
    void tbUnMapClick(TObject *Sender);
    void tbFormatClick(TObject *Sender);

  private:
    // The tool buttons and status text for the selected row.
    void UpdateToolbar();
    TDriveItem *SelectedRow() const;

    char FExcluded[33] = {};
    const AnsiString *FWorkFolders = nullptr;
    std::vector<std::unique_ptr<TDriveItem>> FRows;
};

// The chooser while SelectDrive has it up.
extern TfDrive *fDrive;
