// The painting of the file list: the page into the off-screen bitmap, the title bar, list and
// icon entries, drive space, the focus frame, the icons looked up after the copy, and the
// repaint of single entries. The layout it draws by is computed in Customfileview.cpp.
#include "controls/Customfileview.h"

#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <cmath>

namespace
{

// String table: the size field of the parent entry and of other folders, the title's info.

constexpr TColor TitleLineColor = 0xC0C0C0;
// The light box behind a selected icon; the entry's text also sits on it while the entry is not
// focused.
constexpr TColor SelectedIconBack = 0xE6E6E6;
constexpr TColor SelectedIconFrame = 0xC8C8C8;
// Pixels of this colour in a loaded bitmap are turned black by LoadInvertBitmap.
constexpr TColor MagentaKey = 0xFF00FF;

// Draws Text with its right end at Right (within the row's Top..Bottom).
void TextRight(TCanvas *C, int Right, int Top, int Bottom, const AnsiString &Text)
{
    // The box starts exactly the text's width left of Right, so the text ends at Right.
    const int width = C->TextWidth(Text);
    C->TextRect(Rect(Right - width, Top, Right, Bottom), Right - width, Top, Text);
}

} // namespace

AnsiString TCustomFileView::DriveText(const TFile &Item)
{
    // The first character of the name (a space for an empty name) goes between "[-" and "-]",
    // followed by the entry's Ext text.
    return Format("[-%c-] %s", Item.Name().empty() ? ' ' : Item.Name()[0], Item.Ext().c_str());
}

void TCustomFileView::LoadInvertBitmap(TBitmap &Bitmap, const char *Name)
{
    // A bitmap that fails to load is left as it was, and DrawInverted skips it while empty.
    if (!Bitmap.LoadFromResourceName(::GetModuleHandleA(nullptr), Name))
        return;
    // Drawn with SRCINVERT: black leaves the picture alone, so the transparent colour goes.
    TCanvas *canvas = Bitmap.Canvas();
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (canvas->Pixels(x, y) == MagentaKey)
                canvas->SetPixels(x, y, clBlack);
}

void TCustomFileView::DrawInverted(TCanvas *ACanvas, TBitmap &Bitmap, int X, int Y)
{
    if (Bitmap.Empty())
        return;
    ::BitBlt(ACanvas->Handle(), X, Y, Bitmap.Width(), Bitmap.Height(), Bitmap.Canvas()->Handle(), 0,
             0, SRCINVERT);
}

TColor TCustomFileView::ExtColor(const TFile &Item) const
{
    return FColors->ExtColor(Item.Ext());
}

void TCustomFileView::EntryColors(const TFile &Item, bool Focused, TColor &Fore, TColor &Back) const
{
    const TFileKind kind = Item.GetKind();
    // Folders and drives use their basic colours and files the colour of their extension; the
    // focused entry swaps text and background.
    Fore = kind == fkFolder ? Basic(bcFolder) : kind == fkDrive ? Basic(bcDrive) : ExtColor(Item);
    Back = Basic(bcBack);
    if (Focused)
        std::swap(Fore, Back);
}

void TCustomFileView::DrawTitle(TCanvas *ACanvas)
{
    AnsiString title = FTitle;
    AnsiString info;
    try
    {
        // An exception while formatting leaves the info empty instead of stopping the paint.
        info = Format(LoadStr(IDS_FILELIST_TITLE_COUNTS).c_str(), FCounts.Folders, FCounts.Files,
                      FormatNumber(static_cast<int64_t>(FCounts.FileBytes)).c_str());
    }
    catch (const Exception &)
    {
        info.clear();
    }
    bool handled = false;
    // The handler may change title and info, or set handled and draw the title itself.
    if (OnDrawTitle)
        OnDrawTitle(this, title, info, handled);
    if (handled)
        return;
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->Font()->SetStyle(TFontStyles{fsBold});
    ACanvas->Font()->SetColor(Basic(bcTitle));
    // Both texts are centred vertically in the title bar: the title bold in the title colour, the
    // counts plain after " - ".
    const int y = (TitleHeight - ACanvas->TextHeight("Ag")) / 2;
    ACanvas->TextOut(10, y, title);
    const int x = 10 + ACanvas->TextWidth(title);
    ACanvas->Font()->SetStyle(TFontStyles{});
    ACanvas->Font()->SetColor(Basic(bcNormal));
    ACanvas->TextOut(x, y, " - " + info);
    ACanvas->Pen()->SetColor(TitleLineColor);
    // The line runs across the whole width, two pixels above the title's bottom edge.
    ACanvas->MoveTo(0, TitleHeight - 2);
    ACanvas->LineTo(ClientWidth(), TitleHeight - 2);
    // Later fills expect a solid brush again.
    ACanvas->Brush()->SetStyle(bsSolid);
}

void TCustomFileView::DrawLeftEdge(TCanvas *ACanvas, int Height)
{
    const TColor face = ColorToRGB(clBtnFace);
    // The edge is 30 darker per channel than the button face, stopping at 0.
    const auto darker = [](int c) { return std::max(0, c - 30); };
    ACanvas->Pen()->SetColor(
        RGB(darker(GetRValue(face)), darker(GetGValue(face)), darker(GetBValue(face))));
    ACanvas->MoveTo(0, 0);
    ACanvas->LineTo(0, Height);
}

void TCustomFileView::DrawFocusFrame(TCanvas *ACanvas, const TRect &R, TColor Background)
{
    // fsLine frames the entry in FocusLineColor of its background; any other style draws nothing
    // here.
    if (FFocusStyle == fsDot)
    {
        ACanvas->DrawFocusRect(R);
    }
    else if (FFocusStyle == fsLine)
    {
        ACanvas->Brush()->SetColor(FocusLineColor(Background));
        // FrameRect draws with the brush colour set just above.
        ACanvas->FrameRect(R);
    }
}

void TCustomFileView::DrawName(TCanvas *ACanvas, const TRect &R, AnsiString Text, int Width,
                               TFile &Item)
{
    int fit = 0;
    SIZE size{};
    // GetTextExtentExPointA reports how many characters fit in Width; ClipText then ends the text
    // with "~" within them and the entry is marked as clipped. If the call fails, the text is
    // drawn whole and cut only at R.
    if (::GetTextExtentExPointA(ACanvas->Handle(), Text.data(), static_cast<int>(Text.size()),
                                std::max(0, Width), &fit, nullptr, &size) &&
        ClipText(Text, fit))
        Item.NameClipped = true;
    ACanvas->TextRect(R, R.left, R.top, Text);
}

void TCustomFileView::DrawDriveSpace(TCanvas *ACanvas, const TFile &Item, bool Focused, int X,
                                     const TRect &Text)
{
    // Only entries with a one-character name on a fixed drive show disk space.
    if (Item.Name().size() != 1)
        return;
    const AnsiString root = Fileutil::RootPath(Item.Name());
    if (Fileutil::GetDriveTypeA(root) != DRIVE_FIXED)
        return;
    const int left = Text.left;
    const int dw = FLayout.DriveWidth;
    // The room right of the widest drive text decides what is shown: free space, then total space
    // as well, then the usage bar, each only while its sample text (for the bar, two samples and
    // 65 pixels) fits.
    const int room = Text.right - left - dw;
    const int one = ACanvas->TextWidth(" 000000 MB");
    const int two = ACanvas->TextWidth(" 000000 MB  000000 MB");
    if (ACanvas->TextWidth(" 000000 MB ") >= room)
        return;
    ACanvas->Font()->SetColor(Focused ? Basic(bcBack) : Basic(bcNormal));
    const uint64_t free = Fileutil::GetDiskFreeSpaceA(root);
    TextRight(ACanvas, left + dw + one, Text.top, Text.bottom, MegabyteText(free));
    if (ACanvas->TextWidth(" 000000 MB  000000 MB ") >= room)
        return;
    const uint64_t total = Fileutil::GetDiskSpace(root);
    // Text.left is X + IconColumn + 2, so both numbers end at fixed distances from the drive text
    // column.
    TextRight(ACanvas, X + FLayout.IconColumn + dw + two + 2, Text.top, Text.bottom,
              MegabyteText(total));
    if (two + 65 >= room || total == 0)
        return;
    // The bar box starts 10 pixels after the total and is 52 wide with a 1-pixel frame, leaving 50
    // pixels for the bar.
    const int box = X + FLayout.IconColumn + dw + two + 12;
    const TRect frame = Rect(box, Text.top + 2, box + 52, Text.bottom - 2);
    ACanvas->Brush()->SetColor(clWhite);
    ACanvas->FillRect(frame);
    ACanvas->Brush()->SetColor(clGray);
    ACanvas->FrameRect(frame);
    // Free space above the total counts as nothing used.
    const uint64_t used = total > free ? total - free : 0;
    // Total 100 GB with 25 GB free gives used 75, and 75 / 100 * 50 = 37.5 rounds to a bar of 38
    // pixels.
    const int bar = static_cast<int>(std::lround(static_cast<double>(used) / total * 50));
    ACanvas->Brush()->SetColor(0xBEBEBE);
    ACanvas->FillRect(Rect(box + 1, frame.top + 1, box + 1 + bar, frame.bottom - 1));
}

void TCustomFileView::DrawListItem(TCanvas *C, int X, int Index, int Y)
{
    TFile &item = *FFiles->Get(Index);
    const bool focused = Index == FItemIndex;
    const TFileLayout &L = FLayout;
    const TTextWidths &w = L.Widths;
    // Reset on each paint; DrawName sets it again when it cuts a name.
    item.NameClipped = false;

    // The text area lies right of the icon column and inside the row by TextOffset above and
    // below.
    const TRect text = Rect(X + L.IconColumn + 2, Y + L.TextOffset, X + L.ColumnWidth - 2,
                            Y + L.RowHeight - L.TextOffset);
    // nameRight is the right end of the name field, sizeRight the right end of the size field,
    // wide or narrow as the layout chose.
    const int nameRight = X + L.IconColumn + L.Names.Field + 2;
    const int sizeWidth = L.Fields.SizeMode == 2 ? w.WideSize : w.NarrowSize;
    const int sizeRight = nameRight + w.Gap + sizeWidth;
    const TFileKind kind = item.GetKind();

    TColor fore, back;
    EntryColors(item, focused, fore, back);
    C->Brush()->SetColor(back);
    C->Font()->SetColor(fore);
    // Drawing a single space through TextRect fills the whole text area with the background brush.
    C->TextRect(text, text.left, text.top, " ");

    if (kind == fkFolder)
    {
        AnsiString name = item.Name();
        if (FCharCase == ccCapital)
            FitCharCase(name);
        else if (FCharCase != ccNormal)
            name = UpperCase(name); // folders are never lower-cased
        DrawName(C, Rect(text.left, text.top, nameRight, text.bottom), name, L.Names.Field, item);
        // A folder's size field shows the string table's parent or folder text, and only when
        // FFolderInfo is set.
        if (L.Fields.SizeMode != 0 && FFolderInfo)
        {
            AnsiString dir =
                LoadStr(item.IsParent() ? IDS_FILELIST_PARENT_DIR : IDS_FILELIST_FOLDER_DIR);
            if (FCharCase != ccNormal)
                dir = UpperCase(dir);
            TextRight(C, sizeRight, text.top, text.bottom, dir);
        }
    }
    else if (kind == fkDrive)
    {
        AnsiString drive = DriveText(item);
        FitCharCase(drive);
        C->TextRect(text, text.left, text.top, drive);
        DrawDriveSpace(C, item, focused, X, text);
    }
    else
    {
        // With FAttachExt, Names.Name is the whole field, so the full name takes it alone.
        AnsiString name = FAttachExt ? item.GetFullName() : item.Name();
        FitCharCase(name);
        DrawName(C, Rect(text.left, text.top, text.left + L.Names.Name, text.bottom), name,
                 L.Names.Name, item);
        // The extension is drawn in its own column, which ends at the name field's right edge.
        if (!FAttachExt && L.Names.Ext > 0)
        {
            AnsiString ext = item.Ext();
            FitCharCase(ext);
            DrawName(C, Rect(nameRight - L.Names.Ext, text.top, nameRight, text.bottom), ext,
                     L.Names.Ext, item);
        }
        if (L.Fields.SizeMode != 0)
        {
            // Hidden takes precedence over read-only; the focused entry keeps its swapped colour.
            if (!focused)
                C->Font()->SetColor(item.Attributes & FILE_ATTRIBUTE_HIDDEN     ? Basic(bcHidden)
                                    : item.Attributes & FILE_ATTRIBUTE_READONLY ? Basic(bcReadOnly)
                                                                                : Basic(bcNormal));
            AnsiString number, unit;
            SizeText(item.Size, L.Fields.SizeMode == 2, number, unit);
            // The number ends where the unit begins, and the unit, in the MB colour, ends at
            // sizeRight.
            const int unitWidth = unit.empty() ? 0 : C->TextWidth(unit);
            TextRight(C, sizeRight - unitWidth, text.top, text.bottom, number);
            if (!unit.empty())
            {
                if (!focused)
                    C->Font()->SetColor(Basic(bcMB));
                TextRight(C, sizeRight, text.top, text.bottom, unit);
            }
        }
    }

    if (kind != fkDrive)
    {
        C->Font()->SetColor(focused ? fore : Basic(bcNormal));
        // The fields follow the size field, or the name field when no size is shown.
        int x = L.Fields.SizeMode != 0 ? sizeRight : nameRight;
        // Each shown field starts one gap after the previous one, is clipped to the text area and
        // moves x on by its width; hidden fields take no room.
        const auto field = [&](bool Shown, int Width, const AnsiString &Text) {
            if (!Shown)
                return;
            x += w.Gap;
            C->TextRect(Rect(x, text.top, std::min<int>(x + Width, text.right), text.bottom), x,
                        text.top, Text);
            x += Width;
        };
        field(L.Fields.Date, w.Date, Fileutil::GetTimeFormatA(item.WriteTime, Fileutil::tfDate));
        field(L.Fields.Time, w.Time, Fileutil::GetTimeFormatA(item.WriteTime, Fileutil::tfTime));
        if (L.Fields.Attributes)
        {
            AnsiString attributes = Fileutil::AttributeText(item.Attributes);
            FitCharCase(attributes);
            field(true, w.Attributes, attributes);
        }
        if (L.Fields.Description)
        {
            AnsiString description = item.Description();
            // An entry without a description shows its file type when FViewFileType is on;
            // GetFileType is called only while the type name is empty.
            if (description.empty() && FViewFileType)
            {
                if (item.TypeName().empty())
                    GetFileType(&item);
                description = item.TypeName();
            }
            if (!description.empty())
            {
                if (!focused)
                    C->Font()->SetColor(Basic(bcDescript));
                x += w.Gap;
                // The description takes the rest of the row and is drawn only if any of it is
                // left.
                if (x < text.right)
                    C->TextRect(Rect(x, text.top, text.right, text.bottom), x, text.top,
                                description);
            }
        }
    }

    // The icon column: the selection mark, then the icon over it.
    const TRect iconColumn = Rect(X + 2, Y, X + L.IconColumn + 2, Y + L.RowHeight);
    // Without icons the column takes the row's background, so a focused row is coloured to its
    // left edge. With icons, only selected rows are cleared, to the list background, for the mark.
    if (!FViewIcon || item.Selected())
    {
        C->Brush()->SetColor(FViewIcon ? Basic(bcBack) : back);
        C->FillRect(iconColumn);
    }
    if (item.Selected())
        DrawInverted(C, FCheck, X + 2, Y + L.TextOffset + (L.RowHeight - 10) / 2 - 2);
    // Entries whose icon is not known yet are left to DrawMissingIcons.
    if (FViewIcon && item.ImageIndex >= 0)
        FSmallImages->Draw(C->Handle(), item, focused, X + 10, Y + (L.RowHeight - 16) / 2);

    if (focused && FFocusStyle != fsNone)
        DrawFocusFrame(C,
                       Rect(FViewIcon ? X + L.IconColumn + 1 : X + 2, Y + L.TextOffset - 1,
                            X + L.ColumnWidth - 2, Y + L.RowHeight - L.TextOffset + 1),
                       back);
}

void TCustomFileView::DrawIconItem(TCanvas *C, int X, int Index, int Y)
{
    TFile &item = *FFiles->Get(Index);
    const bool focused = Index == FItemIndex;
    const int cellWidth = FLayout.ColumnWidth;
    const int cellHeight = FLayout.RowHeight;
    item.NameClipped = false;

    if (item.Selected())
    {
        C->Brush()->SetColor(SelectedIconBack);
        C->Pen()->SetColor(SelectedIconFrame);
        // The rounded box stays 2 pixels inside the cell.
        C->RoundRect(X + 2, Y + 2, X + cellWidth - 2, Y + cellHeight - 2, 4, 4);
    }
    if (item.ImageIndex >= 0)
        FLargeImages->Draw(C->Handle(), item, focused, X + (cellWidth - 32) / 2, Y + 4);

    const TFileKind kind = item.GetKind();
    TColor fore, back;
    EntryColors(item, focused, fore, back);
    if (!focused && item.Selected())
    {
        // The selection's light box is the same whatever the colour set: a kind or extension
        // colour meant for the list's own background (silver on black by default) would all
        // but vanish on it, so the text goes dark.
        back = SelectedIconBack;
        fore = clBlack;
    }

    // A drive reads as its Ext text and then its letter in brackets, as in "(C:)"; other entries
    // show their full name.
    AnsiString text = kind == fkDrive ? Format("%s (%c:)", item.Ext().c_str(),
                                               item.Name().empty() ? ' ' : item.Name()[0])
                                      : item.GetFullName();
    // The text starts 44 pixels into the cell, below the icon. A cell too small for any text gets
    // neither text nor focus frame.
    const TRect area = Rect(X + 4, Y + 44, X + cellWidth - 4, Y + cellHeight - 4);
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // The text is drawn from a copy of its own: DT_END_ELLIPSIS shortens only what is drawn.
    const UINT flags = DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX;
    C->Font()->SetColor(fore);
    TRect calc = area;
    // DT_CALCRECT only measures: calc receives the size of the wrapped text.
    C->DrawText(text, calc, DT_CALCRECT | flags);
    // The measured box is centred and kept within the area; a wider or taller text marks the entry
    // as clipped.
    const int width = std::min(calc.right - calc.left, area.right - area.left);
    TRect measured = area;
    measured.bottom = std::min(area.bottom, area.top + (calc.bottom - calc.top));
    measured.left = area.left + (area.right - area.left - width) / 2;
    measured.right = measured.left + width;
    if (calc.right - calc.left > area.right - area.left ||
        calc.bottom - calc.top > area.bottom - area.top)
        item.NameClipped = true;
    // The background reaches 2 pixels beyond the text on each side and 1 above and below, and the
    // text is drawn over it with a clear brush.
    const TRect fill =
        Rect(measured.left - 2, measured.top - 1, measured.right + 2, measured.bottom + 1);
    C->Brush()->SetColor(back);
    C->FillRect(fill);
    C->Brush()->SetStyle(bsClear);
    TRect out = measured;
    C->DrawText(text, out, flags);
    C->Brush()->SetStyle(bsSolid);
    if (focused && FFocusStyle != fsNone)
        DrawFocusFrame(C, fill, back);
}

void TCustomFileView::PaintPage(TCanvas *C)
{
    // Column lines stop 4 pixels above the bottom of the list area.
    const int bottom = FLayout.ClientTop + FLayout.ClientHeight;
    if (FViewTitle)
        DrawTitle(C);
    C->Font()->SetStyle(TFontStyles{});
    const int end = GetPageEnd();
    if (FViewStyle == vsList)
    {
        if (FViewColumnLine)
        {
            C->Pen()->SetColor(Basic(bcLine));
            // A line is drawn at each boundary between columns, with none at the left edge.
            for (int i = 1; i < FLayout.Column; ++i)
            {
                C->MoveTo(i * FLayout.ColumnWidth, FLayout.ClientTop);
                C->LineTo(i * FLayout.ColumnWidth, bottom - 4);
            }
        }
        // The loop includes GetPageEnd's index, and places count from FTopIndex.
        for (int i = FTopIndex; i <= end; ++i)
        {
            const TPoint p = FLayout.ItemPos(i - FTopIndex);
            DrawListItem(C, p.x, i, p.y);
        }
    }
    else
    {
        for (int i = FTopIndex; i <= end; ++i)
        {
            const TPoint p = FLayout.ItemPos(i - FTopIndex);
            DrawIconItem(C, p.x, i, p.y);
        }
    }
}

// Paint calls this after the copy. Icons still unknown are looked up now and drawn straight onto
// Dc, at the positions DrawIconItem and DrawListItem use, so the buffer does not hold them.
void TCustomFileView::DrawMissingIcons(HDC Dc)
{
    // A list view without icons has nothing to look up.
    if (FViewStyle == vsList && !FViewIcon)
        return;
    TSysImageList *images = PageImages();
    const int end = GetPageEnd();
    for (int i = FTopIndex; i <= end; ++i)
    {
        TFile *item = FFiles->Get(i);
        if (item->ImageIndex >= 0)
            continue;
        GetImageIndex(item, images);
        if (item->ImageIndex < 0)
            continue;
        const TPoint p = FLayout.ItemPos(i - FTopIndex);
        if (FViewStyle == vsIcon)
            images->Draw(Dc, *item, i == FItemIndex, p.x + (FLayout.ColumnWidth - 32) / 2, p.y + 4);
        else
            images->Draw(Dc, *item, i == FItemIndex, p.x + 10, p.y + (FLayout.RowHeight - 16) / 2);
    }
}

void TCustomFileView::Paint()
{
    // Nothing is drawn while the list is being updated.
    if (FFiles->IsUpdating())
        return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    // A negative top index shows only the control's colour.
    if (FTopIndex < 0)
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(Rect(0, 0, width, height));
        return;
    }
    // A list that shrank since the last layout shows its last page.
    if (FTopIndex > 0 && FTopIndex >= FFiles->Count())
        FTopIndex = FLayout.PageTop(FFiles->Count() - 1);
    // The whole page is drawn into FBuffer first and reaches the window in one copy.
    FBuffer.SetSize(width, height);
    TCanvas *canvas = FBuffer.Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Basic(bcBack));
    canvas->FillRect(Rect(0, 0, width, height));
    PaintPage(canvas);
    DrawLeftEdge(canvas, height);
    ::BitBlt(Canvas()->Handle(), 0, 0, width, height, canvas->Handle(), 0, 0, SRCCOPY);
    DrawMissingIcons(Canvas()->Handle());
}

void TCustomFileView::DrawMoveItem(int OldIndex, int NewIndex)
{
    // It needs a window handle, a shown list that is not updating and a non-empty client area.
    if (!HandleAllocated() || FTopIndex < 0 || FFiles->IsUpdating())
        return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    const int end = GetPageEnd();
    // The buffer follows the client size; only the two cells are redrawn in it and copied to the
    // window.
    FBuffer.SetSize(width, height);
    TCanvas *canvas = FBuffer.Canvas();
    canvas->SetFont(Font());
    vcl::WindowDc dc(Handle());
    for (const int index : {OldIndex, NewIndex})
    {
        if (index < FTopIndex || index > end)
            continue;
        const TPoint p = FLayout.ItemPos(index - FTopIndex);
        const int cellHeight = FLayout.RowHeight;
        // The cell leaves out one pixel on each side, where column lines may run.
        const TRect cell = Rect(p.x + 1, p.y, p.x + FLayout.ColumnWidth - 1, p.y + cellHeight);
        canvas->Brush()->SetColor(Basic(bcBack));
        canvas->FillRect(cell);
        if (FViewStyle == vsList)
            DrawListItem(canvas, p.x, index, p.y);
        else
            DrawIconItem(canvas, p.x, index, p.y);
        ::BitBlt(dc.get(), cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                 canvas->Handle(), cell.left, cell.top, SRCCOPY);
        // When both indices are the same, the entry is redrawn only once.
        if (OldIndex == NewIndex)
            break;
    }
}
