/*
 * Runs the drive chooser: it builds one row per drive, work folder and the network from the
 * replaceable DriveFacts functions, shows the rows in an owner-drawn list, and ends the modal loop
 * once a usable row is chosen. FillList rebuilds FRows through BuildDriveRows from FExcluded and
 * FWorkFolders, selects the row matching DriveText and sizes the form. ChooseRow writes DriveText
 * and sets the modal result. The free functions hold the rules apart from the form. Tool buttons
 * and function keys refresh the list, show properties, format, and map or disconnect network
 * drives, and UpdateToolbar keeps their enabled state and the status text in step with the
 * selected row.
 */
#include "dialogs/Drive.h"

#include "controls/Xpanel.h"
#include "dialogs/Common.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/ImgList.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Shellutil.h"

#include <cstring>
#include <map>
#include <winnetwk.h>

TfDrive *fDrive = nullptr;

namespace
{

constexpr int RowHeight = 20;
// Sizes up to this many bytes show in MB, larger ones in GB.
constexpr std::int64_t LargestMBSize = 999999999;

AnsiString RootOf(char Letter)
{
    return AnsiString(1, Letter) + ":\\";
}

// The row pictures, loaded once.
TBitmap *Icon(const char *Name)
{
    // The map lives for the whole program, so each named bitmap is loaded from the resources once
    // and then reused.
    static std::map<AnsiString, std::unique_ptr<TBitmap>> icons;
    auto &icon = icons[Name];
    if (!icon)
    {
        icon = std::make_unique<TBitmap>();
        icon->LoadFromResourceName(GetModuleHandleA(nullptr), Name);
        icon->SetTransparent(true);
    }
    return icon.get();
}

TToolButton *AddButton(TToolBar *Bar, TComponent *Owner, int Image, const char *Hint,
                       TNotifyEvent OnClick)
{
    auto *button = new TToolButton(Owner);
    button->SetParent(Bar);
    button->SetImageIndex(Image);
    button->SetHint(Hint);
    button->OnClick = std::move(OnClick);
    return button;
}

// The gradient is drawn only at the pre-paint stage, so the buttons are painted over it.
void PaintBar(TToolBar *Sender, const TRect &, TCustomDrawStage Stage, bool &)
{
    if (Stage == cdPrePaint)
        DrawToolbarGradient(Sender->Canvas(), Sender->Width(), Sender->Height(), clBtnFace);
}

} // namespace

// Wraps the Windows drive mask and the Fileutil queries. The global DriveFacts below starts with
// these and can be replaced to run the row rules without real drives.
TDriveFacts SystemDriveFacts()
{
    TDriveFacts facts;
    facts.LogicalDrives = [] { return ::GetLogicalDrives(); };
    facts.DriveType = [](const AnsiString &Root) { return Fileutil::GetDriveTypeA(Root); };
    facts.VolumeName = [](const AnsiString &Root) { return Fileutil::GetVolumeName(Root); };
    facts.IsReady = [](const AnsiString &Root) { return Fileutil::IsDriveReady(Root); };
    facts.TotalBytes = [](const AnsiString &Root) {
        return static_cast<std::int64_t>(Fileutil::GetDiskSpace(Root));
    };
    facts.FreeBytes = [](const AnsiString &Root) {
        return static_cast<std::int64_t>(Fileutil::GetDiskFreeSpaceA(Root));
    };
    return facts;
}

TDriveFacts DriveFacts = SystemDriveFacts();

// --- The rules --------------------------------------------------------------------------------

std::vector<std::unique_ptr<TDriveItem>> BuildDriveRows(const TDriveFacts &Facts,
                                                        const char *Excluded,
                                                        const AnsiString *WorkFolders)
{
    // The trailing C test keeps '\0' from ever counting as excluded, because strchr finds the
    // terminator itself.
    auto excluded = [Excluded](char C) { return Excluded && std::strchr(Excluded, C) && C; };
    std::vector<std::unique_ptr<TDriveItem>> rows;
    // Bit i of the mask is the drive 'A'+i: a mask of 5 (bits 0 and 2) gives rows A: and C:.
    const DWORD drives = Facts.LogicalDrives();
    // Bits above Z name no drive letter.
    for (int i = 0; i < 26; ++i)
    {
        const char letter = static_cast<char>('A' + i);
        if (!(drives & (1u << i)) || excluded(letter))
            continue;
        auto row = std::make_unique<TDriveItem>();
        const AnsiString root = RootOf(letter);
        row->Name = AnsiString(1, letter) + ":";
        row->DriveType = static_cast<BYTE>(Facts.DriveType(root));
        // Removable drives get the fixed label "Floppy" with no volume-name, ready or size query,
        // so an empty drive is not touched here.
        if (row->DriveType == DRIVE_REMOVABLE)
            row->Label = "Floppy";
        else
        {
            row->Label = Facts.VolumeName(root);
            // Sizes are read only from a ready drive. Otherwise the row keeps TDriveItem's initial
            // sizes.
            if (Facts.IsReady(root))
            {
                row->TotalBytes = Facts.TotalBytes(root);
                row->FreeBytes = Facts.FreeBytes(root);
            }
        }
        rows.push_back(std::move(row));
    }
    // Work-folder rows are numbered by position, so with only WorkFolders[2] set the single row is
    // "3:".
    if (WorkFolders)
        for (int j = 0; j < 3; ++j)
        {
            if (WorkFolders[j].empty())
                continue;
            auto row = std::make_unique<TDriveItem>();
            row->Name = IntToStr(j + 1) + ":";
            row->DriveType = WorkFolderDriveType;
            row->Label = WorkFolders[j];
            rows.push_back(std::move(row));
        }
    // The network row, when present, is added after every other row.
    if (!excluded('/'))
    {
        auto row = std::make_unique<TDriveItem>();
        row->Name = "/:";
        row->DriveType = DRIVE_REMOTE;
        row->Label = "Network";
        rows.push_back(std::move(row));
    }
    return rows;
}

int InitialDriveRow(const std::vector<std::unique_ptr<TDriveItem>> &Rows,
                    const AnsiString &DriveText)
{
    if (Rows.empty())
        return -1;
    // A text starting with a backslash (a share path) selects the last row. Otherwise its first
    // character is matched against each row name, so "C:\Data" selects "C:" and "2" selects "2:".
    // With no match the first row is selected, and with no rows the result is -1.
    const AnsiString text = Trim(DriveText);
    if (!text.empty())
    {
        if (text[0] == '\\')
            return static_cast<int>(Rows.size()) - 1;
        for (size_t i = 0; i < Rows.size(); ++i)
            if (!Rows[i]->Name.empty() && Rows[i]->Name[0] == text[0])
                return static_cast<int>(i);
    }
    return 0;
}

AnsiString DriveSizeText(std::int64_t Bytes)
{
    // For example, 999,999,999 bytes show as "954 MB" (three significant digits), and
    // 1,000,000,000 bytes as "0.931 GB".
    if (Bytes <= LargestMBSize)
        return FloatToStrF(static_cast<double>(Bytes) / 1048576.0, ffGeneral, 3, 2) + " MB";
    return FloatToStrF(static_cast<double>(Bytes) / 1073741824.0, ffGeneral, 3, 2) + " GB";
}

const char *DriveTypeText(BYTE DriveType)
{
    switch (DriveType)
    {
    case DRIVE_UNKNOWN:
        return "Unknown";
    case DRIVE_REMOVABLE:
        return "Removable";
    case DRIVE_FIXED:
        return "Local Drive";
    case DRIVE_REMOTE:
        return "Network";
    case DRIVE_CDROM:
        return "Compact Disk";
    case DRIVE_RAMDISK:
        return "Ram Disk";
    default:
        return "";
    }
}

TColor FreeSpaceColor(std::int64_t FreeBytes, std::int64_t TotalBytes)
{
    // A total of zero or less has no share to judge, so the row uses the normal text colour.
    if (TotalBytes <= 0)
        return clWindowText;
    // In whole numbers: a floating-point share of exactly a tenth may fall either side of 0.1.
    if (FreeBytes * 10 < TotalBytes)
        return clRed;
    if (FreeBytes * 10 < TotalBytes * 3)
        return clFuchsia;
    if (FreeBytes * 2 < TotalBytes)
        return clBlue;
    return clWindowText;
}

const char *DriveIconName(const TDriveItem &Row)
{
    // The network row also has the DRIVE_REMOTE type, so it must be tested before the switch or it
    // would get the mapped-drive picture.
    if (Row.IsNetworkRow())
        return "NETE";
    switch (Row.DriveType)
    {
    case DRIVE_REMOVABLE:
        return "FDD";
    case DRIVE_REMOTE:
        return "NET";
    case DRIVE_CDROM:
        return "CD";
    case WorkFolderDriveType:
        return "OPENDIR";
    default:
        return "HDD";
    }
}

char DriveKeyChar(WORD Key)
{
    // Letter key codes equal the upper-case ASCII letters, so the key itself is the row's first
    // character.
    if (Key >= 'A' && Key <= 'Z')
        return static_cast<char>(Key);
    // Keys 4 and 5 match no row built here, so they select nothing.
    if (Key >= '1' && Key <= '5')
        return static_cast<char>(Key);
    if (Key == VK_OEM_2) // the "/" key
        return '/';
    return 0;
}

AnsiString DriveLabelText(const AnsiString &Label)
{
    // Only the last path component is shown: "D:\Work\Proj\" shows "Proj". A bare root such as
    // "C:\" leaves an empty component, so the whole label is shown.
    const AnsiString last = ExtractFileName(ExcludeTrailingBackslash(Label));
    return last.empty() ? Label : last;
}

// --- The form ---------------------------------------------------------------------------------

TfDrive::TfDrive(TComponent *AOwner)
    : TForm(AOwner), ConnectNetworkDrive(::WNetConnectionDialog),
      DisconnectNetworkDrive(::WNetDisconnectDialog)
{
    SetCaption("Select Drive");
    SetBorderStyle(bsDialog);
    // The height is only a starting value; FillList sets the real one from the row count.
    SetBounds(Left(), Top(), 306, 260);
    OnShow = [this](TObject *Sender) { FormShow(Sender); };

    ImageList1 = new TImageList(this);
    // The order of these names gives the image indices 0 to 4 that the AddButton calls below use.
    for (const char *name : {"REFRESH", "PROPERTY", "FORMAT", "MAPNET", "UNMAPNET"})
    {
        TBitmap picture;
        picture.LoadFromResourceName(GetModuleHandleA(nullptr), name);
        // AddMasked treats pixels of this colour as transparent.
        ImageList1->AddMasked(&picture, 0xFF00FF);
    }

    pToolBar = PlaceControl<TXPanel>(this, this, 0, 0, ClientWidth(), 30);
    pToolBar->SetAlign(alTop);
    pToolBar->OnPaint = [this](TCanvas *Canvas) {
        DrawToolbarGradient(Canvas, pToolBar->Width(), pToolBar->Height(), clBtnFace);
    };
    // Each tool bar spans its parent's width, so each gets a panel of its own at its end.
    auto *leftPanel = PlaceControl<TXPanel>(pToolBar, this, 0, 0, 80, 26);
    leftPanel->SetAlign(alLeft);
    auto *rightPanel = PlaceControl<TXPanel>(pToolBar, this, ClientWidth() - 56, 0, 56, 26);
    rightPanel->SetAlign(alRight);
    for (TXPanel *panel : {leftPanel, rightPanel})
        panel->OnPaint = [panel](TCanvas *Canvas) {
            DrawToolbarGradient(Canvas, panel->Width(), panel->Height(), clBtnFace);
        };
    ToolBar1 = PlaceControl<TToolBar>(leftPanel, this, 0, 0, 80, 26);
    ToolBar1->OnAdvancedCustomDraw = PaintBar;
    ToolBar1->SetFlat(true);
    ToolBar1->SetImages(ImageList1);
    ToolBar1->SetShowHint(true);
    tbRefresh = AddButton(ToolBar1, this, 0, "Refresh (F5)",
                          [this](TObject *Sender) { tbRefreshClick(Sender); });
    tbProperty = AddButton(ToolBar1, this, 1, "Properties (F9)",
                           [this](TObject *Sender) { tbPropertyClick(Sender); });
    tbFormat = AddButton(ToolBar1, this, 2, "Format (F11)",
                         [this](TObject *Sender) { tbFormatClick(Sender); });
    // Format and disconnect start disabled; UpdateToolbar enables them when a suitable row is
    // selected.
    tbFormat->SetEnabled(false);
    ToolBar2 = PlaceControl<TToolBar>(rightPanel, this, 0, 0, 56, 26);
    ToolBar2->OnAdvancedCustomDraw = PaintBar;
    ToolBar2->SetFlat(true);
    ToolBar2->SetImages(ImageList1);
    ToolBar2->SetShowHint(true);
    tbMap = AddButton(ToolBar2, this, 3, "Map Network Drive (F3)",
                      [this](TObject *Sender) { tbMapClick(Sender); });
    tbUnMap = AddButton(ToolBar2, this, 4, "Disconnect Network Drive (F4)",
                        [this](TObject *Sender) { tbUnMapClick(Sender); });
    tbUnMap->SetEnabled(false);
    pToolBar->SetHeight(ToolBar1->Height() + 4);

    HeaderControl1 = PlaceControl<THeaderControl>(this, this, 0, 30, ClientWidth(), 17);
    HeaderControl1->SetFlat(true);
    HeaderControl1->AddSection("Drive", 110);
    HeaderControl1->AddSection("Total Size", 70, taRightJustify);
    HeaderControl1->AddSection("Free Space", 70, taRightJustify);

    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSizeGrip(false);

    ListBox = PlaceControl<TListBox>(this, this, 0, 0, ClientWidth(), 100);
    ListBox->SetAlign(alClient);
    ListBox->SetBorderStyle(bsNone);
    ListBox->SetStyle(lbOwnerDrawVariable);
    ListBox->SetItemHeight(RowHeight);
    ListBox->OnDrawItem = [this](TWinControl *Control, int Index, TRect Rect,
                                 TOwnerDrawState State) {
        ListBoxDrawItem(Control, Index, Rect, State);
    };
    ListBox->OnMouseDown = [this](TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                                  int Y) { ListBoxMouseDown(Sender, Button, Shift, X, Y); };
    ListBox->OnDblClick = [this](TObject *Sender) { ListBoxDblClick(Sender); };
    ListBox->OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        ListBoxKeyDown(Sender, Key, Shift);
    };
    // Mouse and keyboard selection changes both reach UpdateToolbar; drawing the selected row in
    // ListBoxDrawItem covers the rest.
    ListBox->OnClick = [this](TObject *) { UpdateToolbar(); };
    SetActiveControl(ListBox);
}

TfDrive::~TfDrive() = default;

void TfDrive::SetExcluded(const char *Excluded)
{
    // The buffer is cleared first, and lstrcpynA copies at most the buffer size less one, so a
    // longer text is cut and still terminated.
    std::memset(FExcluded, 0, sizeof FExcluded);
    if (Excluded)
        lstrcpynA(FExcluded, Excluded, sizeof FExcluded);
}

TDriveItem *TfDrive::SelectedRow() const
{
    int index = ListBox->ItemIndex();
    // Guards against the -1 of an empty selection and against an index past the current rows.
    return index >= 0 && index < RowCount() ? FRows[index].get() : nullptr;
}

void TfDrive::FillList()
{
    ListBox->Items()->BeginUpdate();
    ListBox->Items()->Clear();
    // The list items hold raw pointers into FRows, so the items are cleared before FRows is
    // replaced and re-added right after it.
    FRows = BuildDriveRows(DriveFacts, FExcluded, FWorkFolders);
    for (const auto &row : FRows)
        ListBox->Items()->AddObject(row->Name, row.get());
    ListBox->Items()->EndUpdate();
    ListBox->SetItemIndex(InitialDriveRow(FRows, DriveText));
    // The client height is at least 200 and grows by RowHeight per row beyond that.
    SetClientHeight(std::max(200, pToolBar->Height() + RowCount() * RowHeight +
                                      StatusBar->Height() + HeaderControl1->Height() + 4));
    UpdateToolbar();
}

void TfDrive::FormShow(TObject *)
{
    FillList();
    // The first column takes the width that remains after the two 70-pixel size columns.
    HeaderControl1->Sections(0)->SetWidth(ClientWidth() - 140);
}

void TfDrive::ChooseRow(int Index)
{
    if (Index < 0 || Index >= RowCount())
        return;
    const TDriveItem *row = FRows[Index].get();
    if (row->IsNetworkRow())
    {
        AnsiString chosen;
        // The browser starts at DriveText's drive or server. If nothing was picked, DriveText
        // becomes empty and the dialog stays open.
        BrowseNetwork(chosen, this, ExtractFileDrive(DriveText));
        DriveText = chosen;
        if (!chosen.empty())
            SetModalResult(mrOk);
        return;
    }
    // DriveText takes the row's first character ("C" or "2") before the ready test, so a drive
    // that is not ready still leaves its letter there while the dialog stays open.
    DriveText = row->Name.substr(0, 1);
    // Work-folder rows are paths, not drives, so they skip the ready test.
    if (row->DriveType != WorkFolderDriveType && !DriveFacts.IsReady(RootOf(row->Name[0])))
    {
        // Say which drive, so that the user knows what to insert or to choose instead.
        Application->MessageBox(Format(LoadStr(IDS_DRIVE_NOT_READY).c_str(), row->Name.c_str()),
                                LoadStr(IDS_ERROR_CAPTION), MB_OK | MB_ICONSTOP);
        return;
    }
    SetModalResult(mrOk);
}

void TfDrive::UpdateToolbar()
{
    const TDriveItem *row = SelectedRow();
    tbFormat->SetEnabled(row && row->DriveType == DRIVE_REMOVABLE);
    // Only mapped network letters can be disconnected; the network row itself cannot.
    tbUnMap->SetEnabled(row && row->DriveType == DRIVE_REMOTE && !row->IsNetworkRow());
    AnsiString text;
    if (row)
        text = row->DriveType == WorkFolderDriveType ? row->Label
                                                     : AnsiString(DriveTypeText(row->DriveType));
    StatusBar->SetSimpleText(text);
}

void TfDrive::ListBoxDrawItem(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
{
    if (Index < 0 || Index >= RowCount())
        return;
    const TDriveItem *row = FRows[Index].get();
    TCanvas *canvas = ListBox->Canvas();
    canvas->FillRect(Rect);
    // Centres the text in the row: with a text height of 13, (20 - 13) / 2 puts it 3 pixels below
    // the row's top.
    const int textTop = Rect.top + (RowHeight - canvas->TextHeight("Ag")) / 2;
    canvas->Draw(Rect.left + 6, Rect.top + 2, Icon(DriveIconName(*row)));
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(Rect.left + 26, textTop, row->Name);
    canvas->TextOut(Rect.left + 42, textTop, DriveLabelText(row->Label));
    const bool selected = State.Contains(odSelected);
    // Only fixed drives show their sizes; the other rows show just the picture, name and label.
    if (row->DriveType == DRIVE_FIXED)
    {
        // A selected row keeps the canvas's highlight colour so its text stays readable.
        if (!selected)
            canvas->Font()->SetColor(FreeSpaceColor(row->FreeBytes, row->TotalBytes));
        const AnsiString total = DriveSizeText(row->TotalBytes);
        const AnsiString free = DriveSizeText(row->FreeBytes);
        // The total is right-aligned 78 pixels from the list's right edge and the free space 4
        // pixels from the form's right edge, matching the header columns.
        canvas->TextOut(ListBox->Width() - 78 - canvas->TextWidth(total), textTop, total);
        canvas->TextOut(ClientWidth() - 4 - canvas->TextWidth(free), textTop, free);
    }
    // Drawing the selected row also refreshes the tool bar, which catches selection changes from
    // keys as well.
    if (selected)
        UpdateToolbar();
}

void TfDrive::ListBoxMouseDown(TObject *, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbLeft)
        UpdateToolbar();
}

void TfDrive::ListBoxDblClick(TObject *)
{
    ChooseRow(ListBox->ItemIndex());
}

void TfDrive::ListBoxKeyDown(TObject *, WORD &Key, TShiftState)
{
    switch (Key)
    {
    case VK_RETURN:
        ChooseRow(ListBox->ItemIndex());
        break;
    case VK_ESCAPE:
        SetModalResult(mrCancel);
        break;
    case VK_F3:
        tbMapClick(this);
        break;
    case VK_F4:
        tbUnMapClick(this);
        break;
    case VK_F5:
        tbRefreshClick(this);
        break;
    case VK_F9:
        tbPropertyClick(this);
        break;
    case VK_F11:
        tbFormatClick(this);
        break;
    default: {
        const char c = DriveKeyChar(Key);
        if (!c)
            return; // the list's own key
        // The loop stops as soon as a row has ended the dialog. A drive that is not ready leaves
        // the result at mrNone, so the search goes on.
        for (int i = 0; i < RowCount() && ModalResult() == mrNone; ++i)
            if (FRows[i]->Name[0] == c)
            {
                ListBox->SetItemIndex(i);
                ChooseRow(i);
            }
        break;
    }
    }
    // Handled keys are cleared so the list box does not act on them as well. Keys it should handle
    // itself return before this line.
    Key = 0;
}

void TfDrive::tbRefreshClick(TObject *)
{
    FillList();
}

void TfDrive::tbPropertyClick(TObject *)
{
    const TDriveItem *row = SelectedRow();
    if (!row || row->IsNetworkRow())
        return;
    // The root, not "C:": a drive without a backslash names its current folder.
    Fileutil::ShowProperties(row->DriveType == WorkFolderDriveType ? row->Label
                                                                   : RootOf(row->Name[0]));
}

void TfDrive::tbMapClick(TObject *)
{
    // The list is rebuilt only when the connect dialog reports NO_ERROR; a cancelled dialog leaves
    // it as it is.
    if (ConnectNetworkDrive && ConnectNetworkDrive(Handle(), RESOURCETYPE_DISK) == NO_ERROR)
        FillList();
}

void TfDrive::tbUnMapClick(TObject *)
{
    // F4 reaches this handler without the button, so the button's enabled state is checked here as
    // well.
    if (!tbUnMap->Enabled())
        return;
    if (DisconnectNetworkDrive && DisconnectNetworkDrive(Handle(), RESOURCETYPE_DISK) == NO_ERROR)
        FillList();
}

void TfDrive::tbFormatClick(TObject *)
{
    const TDriveItem *row = SelectedRow();
    // F11 bypasses the button too, so this repeats the removable-drive rule kept in UpdateToolbar.
    if (!tbFormat->Enabled() || !row)
        return;
    Fileutil::FormatDrive(Handle(), row->Name[0], false);
}
