/*
 * Builds the status area's panels and keeps them filled and laid out. The constructor makes the
 * file, selection and disk panels inside StatusBar and wires every part of the disk panel to open
 * the drive's properties. UpdateFileInfo fills and sizes the file panel. UpdateSelection shows or
 * hides the selection panel. UpdateStatus lays out the disk panel and picks the longest disk text
 * that fits the width left over by the other two panels. The disk totals are cached between calls,
 * and lFileInfo's Tag records whether a description is showing, so a switch between the two modes
 * fits the disk text again.
 */
#include "app/window/Statuspanels.h"

#include "app/commands/Commandcontext.h"
#include "app/rules/Statustexts.h"
#include "app/window/Main.h"
#include "controls/Files.h"
#include "controls/Xpgauge.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <shellapi.h>

namespace
{

constexpr int StatusHeight = 22;
constexpr int TextLeft = 22; // after a 16-pixel image
// UpdateStatus puts lDiskInfo 64 pixels after the gauge's left edge: this width plus a 6-pixel
// gap.
constexpr int GaugeWidth = 58;

// Each panel is lowered and StatusHeight tall; only StatusBar loses its bevel after this.
TPanel *MakePanel(TComponent *Owner, TWinControl *Parent, TAlign Align)
{
    auto *panel = new TPanel(Owner);
    panel->SetParent(Parent);
    panel->SetAlign(Align);
    panel->SetBevelOuter(bvLowered);
    panel->SetHeight(StatusHeight);
    return panel;
}

TImage *MakeImage(TComponent *Owner, TWinControl *Parent)
{
    // A 16-pixel image at 3,3 leaves 3 pixels above and below in the 22-pixel panel.
    auto *image = PlaceControl<TImage>(Parent, Owner, 3, 3, 16, 16);
    image->SetTransparent(true);
    return image;
}

TLabel *MakeLabel(TComponent *Owner, TWinControl *Parent, int Left)
{
    auto *label = PlaceControl<TLabel>(Parent, Owner, Left, 4, 10, 13);
    label->SetShowAccelChar(false); // names and folders may hold '&'
    label->SetTransparent(true);
    return label;
}

// The shell's small icon of a path (of its name and attributes alone with UseAttributes, which
// does not touch the disk) as the image's picture, on the panel's colour.
void SetShellIcon(TImage *Image, const AnsiString &Path, DWORD Attributes, bool UseAttributes)
{
    // Zeroed, so hIcon stays null when the shell finds nothing.
    SHFILEINFOA info{};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON;
    if (UseAttributes)
        flags |= SHGFI_USEFILEATTRIBUTES;
    // On failure the image keeps whatever picture it had before.
    if (!::SHGetFileInfoA(Path.c_str(), Attributes, &info, sizeof info, flags) || !info.hIcon)
        return;
    const vcl::IconHandle icon(info.hIcon);
    TBitmap *picture = Image->Picture();
    picture->SetSize(16, 16);
    // The background is filled with clBtnFace so that the icon's transparent parts match the
    // panel.
    picture->Canvas()->Brush()->SetColor(clBtnFace);
    picture->Canvas()->FillRect(Rect(0, 0, 16, 16));
    ::DrawIconEx(picture->Canvas()->Handle(), 0, 0, icon.get(), 16, 16, 0, nullptr, DI_NORMAL);
    Image->Invalidate();
}

} // namespace

TStatusPanels::TStatusPanels(TMainForm &Form) : FForm(Form), FContext(Form.Context())
{
    // The default reads the figures of the drive's root path.
    DiskSpaceFunc = [](const AnsiString &Drive, uint64_t &Total, uint64_t &Free) {
        const AnsiString root = Fileutil::RootPath(Drive);
        Total = Fileutil::GetDiskSpace(root);
        Free = Fileutil::GetDiskFreeSpaceA(root);
    };
    ShowPropertiesFunc = [](const AnsiString &Root) { Fileutil::ShowProperties(Root); };

    StatusBar = MakePanel(&Form, &Form, alBottom);
    StatusBar->Name = "StatusBar";
    StatusBar->SetBevelOuter(bvNone);

    pFileInfo = MakePanel(&Form, StatusBar, alLeft);
    pFileInfo->Name = "pFileInfo";
    Image2 = MakeImage(&Form, pFileInfo);
    lFileInfo = MakeLabel(&Form, pFileInfo, TextLeft);
    lFileInfo->SetShowHint(true);

    pSelInfo = MakePanel(&Form, StatusBar, alLeft);
    pSelInfo->Name = "pSelInfo";
    pSelInfo->SetLeft(1000); // after pFileInfo
    // It stays hidden until UpdateSelection finds a selection.
    pSelInfo->SetVisible(false);
    iCheck = MakeImage(&Form, pSelInfo);
    iCheck->Picture()->LoadFromResourceName(::GetModuleHandleA(nullptr), "CHECK");
    lSelInfo = MakeLabel(&Form, pSelInfo, TextLeft);

    pDiskInfo = MakePanel(&Form, StatusBar, alRight);
    pDiskInfo->Name = "pDiskInfo";
    iDisk = MakeImage(&Form, pDiskInfo);
    lDrive = MakeLabel(&Form, pDiskInfo, TextLeft);
    // The gauge starts at left 0; UpdateStatus moves it to just after the drive label.
    DiskUsage = PlaceControl<TXPGauge>(pDiskInfo, &Form, 0, 5, GaugeWidth, 12);
    // With a maximum of 1000, DiskGaugeProgress gives usage in thousandths.
    DiskUsage->SetMaxValue(1000);
    lDiskInfo = MakeLabel(&Form, pDiskInfo, 0);

    // Each part of the disk panel gets the handler, so a click anywhere on it opens the drive's
    // properties.
    const auto click = [this](TObject *Sender) { pDiskInfoClick(Sender); };
    for (TControl *part :
         std::initializer_list<TControl *>{pDiskInfo, iDisk, lDrive, DiskUsage, lDiskInfo})
        part->OnClick = click;
}

int TStatusPanels::TextWidth(TLabel *Label, const AnsiString &Text)
{
    // Measuring on a 1x1 bitmap with the label's font gives the width independent of the label's
    // current size.
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->SetFont(Label->Font());
    return measure.Canvas()->TextWidth(Text);
}

void TStatusPanels::PlaceFileInfo()
{
    // The width is the text plus 22 before it and a 6-pixel margin; for example, text 100 pixels
    // wide gives 128.
    pFileInfo->SetWidth(TextLeft + TextWidth(lFileInfo, lFileInfo->Caption()) + 6);
}

void TStatusPanels::UpdateFileInfo(const TFile *Item)
{
    if (!Item)
        Item = FContext.FocusedItem();
    if (!Item)
        return;
    if (Item->GetKind() == fkDrive)
    {
        AnsiString text;
        // A name starting with '/' shows the network text; no icon is drawn, so the previous one
        // stays.
        if (!Item->Name().empty() && Item->Name()[0] == '/')
        {
            text = LoadStr(IDS_NETWORK_PLACES);
        }
        else
        {
            // An empty name falls back to 'C'; for example, "D" gives the root "D:\".
            const char letter = Item->Name().empty() ? 'C' : Item->Name()[0];
            const AnsiString root = Format("%c:\\", letter);
            text = DriveRowText(Fileutil::GetDriveTypeA(root), Item->Ext(), letter);
            SetShellIcon(Image2, root, 0, false);
        }
        lFileInfo->SetCaption(text);
        // The hand cursor is set only for files and folders, not for drive rows.
        lFileInfo->SetCursor(crDefault);
        Image2->SetCursor(crDefault);
        PlaceFileInfo();
        return;
    }

    const bool folder = Item->GetKind() == fkFolder;
    const AnsiString size = folder ? LoadStr(IDS_FOLDER) : SizeText(Item->Size);
    const AnsiString date = Fileutil::GetTimeFormatA(Item->WriteTime, Fileutil::tfDate);
    const AnsiString time = Fileutil::GetTimeFormatA(Item->WriteTime, Fileutil::tfTime);
    const AnsiString attributes = Fileutil::AttributeText(Item->Attributes);
    // With the attributes only, the icon comes from the name and the folder or normal attribute,
    // without touching the disk.
    SetShellIcon(Image2, Item->GetFullName(),
                 folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, true);
    lFileInfo->SetCursor(crHandPoint);
    Image2->SetCursor(crHandPoint);

    if (!Item->Description().empty())
    {
        lFileInfo->Font()->SetColor(0xFF0000);
        lFileInfo->SetCaption(Item->Description());
        lFileInfo->SetHint(DescriptionHint(folder, size, date, time, attributes));
        PlaceFileInfo();
        // On the switch into description mode the file panel's width has changed, so the disk text
        // is fitted again; FileInfo false keeps UpdateStatus from calling back here.
        if (lFileInfo->Tag == 0)
            UpdateStatus(false, false);
        lFileInfo->Tag = 1;
        return;
    }
    // Leaving description mode also changes the width, so the disk text is refitted only then.
    const bool wasDescription = lFileInfo->Tag == 1;
    lFileInfo->Tag = 0;
    lFileInfo->Font()->SetColor(clBtnText);
    lFileInfo->SetCaption(FileLineText(size, date, time, attributes));
    lFileInfo->SetHint("");
    PlaceFileInfo();
    if (wasDescription)
        UpdateStatus(false, false);
}

void TStatusPanels::UpdateStatus(bool Requery, bool FileInfo)
{
    if (FileInfo)
        UpdateFileInfo();
    const AnsiString drive = FContext.Drive();
    // The figures are read again on Requery, or while the total is still 0, so a drive reporting 0
    // bytes is queried on every call.
    if ((Requery || FDiskTotal == 0) && DiskSpaceFunc)
        DiskSpaceFunc(drive, FDiskTotal, FDiskFree);
    if (Requery)
        SetShellIcon(iDisk, Fileutil::RootPath(drive), 0, false);

    lDrive->SetCaption(drive);
    // The gauge sits 6 pixels after the drive label, and the disk text 64 pixels after the gauge's
    // left edge.
    DiskUsage->SetLeft(lDrive->Left() + lDrive->Width() + 6);
    lDiskInfo->SetLeft(DiskUsage->Left() + 64);
    DiskUsage->SetProgress(DiskGaugeProgress(FDiskTotal, FDiskFree, DiskUsage->MaxValue()));

    const TDiskTexts texts = DiskTexts(FDiskTotal, FDiskFree);
    // The room is the client width minus the file panel, the gauge's end with its margin (left +
    // 60) and 8 pixels; for example, 800 − 200 − (40 + 60) − 8 = 492.
    int room = FForm.ClientWidth() - pFileInfo->Width() - (DiskUsage->Left() + 60) - 8;
    if (pSelInfo->Visible())
        room -= pSelInfo->Width();
    const int shortWidth = TextWidth(lDiskInfo, texts.Short);
    FDiskTextChoice = ChooseDiskText(shortWidth, TextWidth(lDiskInfo, texts.Medium),
                                     TextWidth(lDiskInfo, texts.Long), room);
    // The array order matches the choice index: 0 short, 1 medium, 2 long.
    const AnsiString *chosen[] = {&texts.Short, &texts.Medium, &texts.Long};
    const AnsiString text = FDiskTextChoice >= 0 ? *chosen[FDiskTextChoice] : AnsiString();
    lDiskInfo->SetCaption(text);
    // With no text chosen, the panel still keeps the short text's width.
    const int textWidth = FDiskTextChoice >= 0 ? TextWidth(lDiskInfo, text) : shortWidth;
    // The panel's width is the text plus the gauge's left edge plus 68 (the 64 offset and a
    // 4-pixel margin); for example, 150 + 40 + 68 = 258.
    pDiskInfo->SetWidth(textWidth + DiskUsage->Left() + 68);
}

void TStatusPanels::UpdateSelection()
{
    if (FContext.SelectedCount() == 0)
    {
        pSelInfo->SetVisible(false);
    }
    else
    {
        lSelInfo->SetCaption(SelectionText(FContext.SelectedCount(), FContext.SelectedSize()));
        pSelInfo->SetWidth(TextLeft + TextWidth(lSelInfo, lSelInfo->Caption()) + 6);
        // The selection panel is placed right after the file panel's current width.
        pSelInfo->SetLeft(pFileInfo->Left() + pFileInfo->Width());
        pSelInfo->SetVisible(true);
    }
    // The selection panel's width takes away room from the disk text, so the status is refitted,
    // with the file panel refreshed first.
    UpdateStatus(false, true);
}

void TStatusPanels::FileViewChange(TObject *)
{
    UpdateFileInfo();
}

void TStatusPanels::FormResize(TObject *)
{
    // The room for the disk text depends on the client width.
    UpdateStatus(false, true);
}

void TStatusPanels::pDiskInfoClick(TObject *)
{
    if (ShowPropertiesFunc)
        ShowPropertiesFunc(Fileutil::RootPath(FContext.Drive()));
}
