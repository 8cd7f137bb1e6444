/*
 * Derives the file list's geometry from sample text widths and measuring callbacks, with no window
 * involved. Calculate fills the TFileLayout members in order: the client area, then either the
 * icon grid or the list rows, the name widths (FileNameWidths), the column count (AutoColumnCount,
 * which needs the name field width) and last the fields that fit in the rest of a column
 * (VisibleFields). The paging and hit-test methods only read those members, so Calculate must run
 * again after each size or option change. The remaining functions turn sizes, clipped names and
 * colours into what the painter draws.
 */
#include "controls/Filelayout.h"

#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int TitleBarHeight = 25; // the title bar (24) and its line
constexpr int IconCellSize = 32;
constexpr int SelectArea = 10;

int CeilDiv(int A, int B)
{
    // A divisor of zero or less gives 0; CeilDiv(7, 3) = (7 + 2) / 3 = 3.
    return B > 0 ? (A + B - 1) / B : 0;
}

} // namespace

int RoundHalfEven(double Value)
{
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(Value));
}

TListFields VisibleFields(int Room, const TTextWidths &W)
{
    const int g = W.Gap, n = W.NarrowSize, w = W.WideSize, d = W.Date, t = W.Time;
    TListFields f;
    // The thresholds add up field by field. With Gap 8, NarrowSize 56, Date 80 and Time 40, size
    // shows from 64 pixels, date from 152, time from 200 and description from 288.
    if (Room >= g + n)
        f.SizeMode = 1;
    f.Date = Room >= 2 * g + n + d;
    f.Time = Room >= 3 * g + n + d + t;
    f.Description = Room >= 4 * g + n + d + t + 10 * g;
    // Attributes and description share the place after the time, so attributes show only where the
    // description does not.
    f.Attributes = !f.Description && Room >= 4 * g + n + d + t + W.Attributes;
    // The wide size field takes the room that is left over just before the next field fits.
    if ((Room >= 2 * g + w + d && Room < 3 * g + n + d + t) ||
        (Room >= g + w && Room < 2 * g + n + d))
        f.SizeMode = 2;
    return f;
}

TNameWidths FileNameWidths(bool LongName, bool AttachExt, int Available, const TTextWidths &W,
                           const TWidestText &LongestName, const TWidestText &LongestExt)
{
    const int a = std::max(0, Available);
    TNameWidths r;
    // With AttachExt the full name fills one field: at least ShortFull wide but never wider than
    // the room, and Ext stays 0.
    if (AttachExt)
    {
        int n = W.ShortFull;
        if (LongName)
            n = std::max(std::min(LongestName(a), a), W.ShortFull);
        r.Name = std::min(n, a);
        r.Field = r.Name;
        return r;
    }
    // One gap separates name and extension, and the rest splits 70:30. Available 208 with gap 8
    // gives d 200, nameCap 140, extCap 60 and Field 140 + 8 + 60 = 208.
    const int d = std::max(0, a - W.Gap);
    const int nameCap = RoundHalfEven(0.7 * d);
    const int extCap = RoundHalfEven(0.3 * d);
    if (LongName)
    {
        r.Name = std::min(LongestName(nameCap), nameCap);
        // A name column narrower than the short-name sample is widened to it, though never beyond
        // its share.
        if (r.Name < W.ShortName)
            r.Name = std::min(W.ShortName, nameCap);
        r.Ext = std::min(LongestExt(extCap), extCap);
    }
    else
    {
        r.Name = std::min(W.ShortName, nameCap);
        r.Ext = std::min(W.ShortExt, extCap);
    }
    r.Field = r.Name + W.Gap + r.Ext;
    return r;
}

int AutoColumnCount(int ClientWidth, int NameFieldWidth, int IconColumn, int Count, int Rows)
{
    // Each column needs the name field, the icon column and 6 pixels. Width 800 with field 200 and
    // icon column 28 gives fit = 800 / 234 = 3.
    const int fit = std::max(0, ClientWidth) / std::max(1, NameFieldWidth + IconColumn + 6);
    const int needed = CeilDiv(Count, std::max(1, Rows));
    const int half = CeilDiv(needed, 2);
    int columns = fit;
    // Count 90 with Rows 20: needed 5 does not fit in 4 but half (3) does, so 3 columns. No
    // entries gives needed 0, which ends as 1 column.
    if (needed <= fit)
        columns = needed;
    else if (half < fit)
        columns = half;
    return std::max(1, columns);
}

void TFileLayout::Calculate(const TLayoutOptions &Options, int Width, int Height, int Count,
                            const TTextWidths &W, const TWidestText &LongestName,
                            const TWidestText &LongestExt, const TWidestText &LongestDrive)
{
    Widths = W;
    IconView = Options.IconView;
    ClientTop = Options.ViewTitle ? TitleBarHeight : 0;
    ClientWidth = std::max(0, Width);
    ClientHeight = std::max(0, Height - ClientTop);

    if (IconView)
    {
        // An icon cell is the spacing plus the 32-pixel icon. Width 500 with spacing 43 gives cell
        // 75, 6 columns, each 83 wide, so the spare pixels spread out. The list view members keep
        // their old values here.
        RowHeight = std::max(1, Options.IconVSpacing + IconCellSize);
        const int cell = std::max(1, Options.IconHSpacing + IconCellSize);
        Column = std::max(1, ClientWidth / cell);
        ColumnWidth = std::max(1, ClientWidth / Column);
        Rows = std::max(1, ClientHeight / RowHeight);
        return;
    }

    IconColumn = Options.ViewIcon ? 28 : 8;
    // Text 13 high gives a row of 17, raised to 18 with icons, and TextOffset 2.
    RowHeight = std::max(1, W.TextHeight + 4);
    if (Options.ViewIcon)
        RowHeight = std::max(18, RowHeight);
    TextOffset = (RowHeight - W.TextHeight) / 2;
    Rows = std::max(1, ClientHeight / RowHeight);

    int available;
    // Automatic columns measure names against the whole width, fixed ones against one column's
    // share.
    if (Options.AutoColumn)
    {
        available = ClientWidth - IconColumn - 6;
    }
    else
    {
        Column = std::max(1, Options.Column);
        available = ClientWidth / Column - IconColumn - 6;
    }
    DriveWidth = LongestDrive(std::max(0, available));
    Names =
        FileNameWidths(Options.LongName, Options.AttachExt, available, W, LongestName, LongestExt);
    if (Options.AutoColumn)
        Column = AutoColumnCount(ClientWidth, Names.Field, IconColumn, Count, Rows);
    ColumnWidth = std::max(1, ClientWidth / Column);
    // Whatever a column holds beyond the icon column, the name field and 6 pixels goes to the
    // extra fields.
    Fields = VisibleFields(ColumnWidth - IconColumn - Names.Field - 6, W);
}

int TFileLayout::PageCount(int Count) const
{
    return std::max(1, CeilDiv(Count, PageSize()));
}

int TFileLayout::PageTop(int Index) const
{
    // Page size 60 with Index 130 gives 130 / 60 * 60 = 120; negative indices give 0.
    return std::max(0, Index) / PageSize() * PageSize();
}

int TFileLayout::ClampPage(int Page, int Count) const
{
    return std::clamp(Page, 0, PageCount(Count) - 1);
}

TPoint TFileLayout::ItemPos(int K) const
{
    if (IconView)
        return Point(K % Column * ColumnWidth, K / Column * RowHeight + ClientTop);
    return Point(K / Rows * ColumnWidth, K % Rows * RowHeight + ClientTop);
}

TRect TFileLayout::ItemRect(int K) const
{
    const TPoint p = ItemPos(K);
    // The row stops 2 pixels short of RowHeight, leaving a gap between rows.
    return Rect(p.x, p.y, p.x + ColumnWidth, p.y + RowHeight - 2);
}

int TFileLayout::PlaceAt(int X, int Y, int Count) const
{
    if (X < 0 || Y < ClientTop)
        return -1;
    const int row = (Y - ClientTop) / RowHeight;
    const int col = X / ColumnWidth;
    // The strip below the last whole row and the pixels right of the last column belong to no
    // entry: counting on would reach into the next column or row.
    if (row >= Rows || col >= Column)
        return -1;
    const int k = IconView ? col + row * Column : row + col * Rows;
    // The empty places of a last page that is only partly filled give -1.
    return k < std::min(Count, PageSize()) ? k : -1;
}

int TFileLayout::SelectAreaAt(int X, int Y, int Count) const
{
    const int k = PlaceAt(X, Y, Count);
    if (k < 0)
        return -1;
    const TRect r = ItemRect(k);
    // Y < r.bottom leaves out the 2-pixel gap below the row.
    return X - r.left < SelectArea && Y < r.bottom ? k : -1;
}

bool ClipText(AnsiString &Text, int Fit)
{
    const int length = static_cast<int>(Text.size());
    if (Fit >= length)
        return false;
    // Start of the last whole character within Fit bytes.
    int last = -1;
    for (int i = 0; i < Fit;)
    {
        const int start = i;
        i += IsDBCSLeadByte(static_cast<BYTE>(Text[i])) && i + 1 < length ? 2 : 1;
        if (i <= Fit)
            last = start;
    }
    Text = (last > 0 ? Text.substr(0, last) : AnsiString()) + "~";
    return true;
}

void SizeText(uint64_t Size, bool Wide, AnsiString &Number, AnsiString &Unit)
{
    constexpr double Mega = 1024.0 * 1024.0;
    constexpr uint64_t Giga = uint64_t(1) << 30;
    const int precision = Wide ? 6 : 3;
    const int digits = Wide ? 2 : 1;
    Unit = "";
    // A narrow 5,242,880 bytes is not below 1,000,000 but below 1 GiB, so it is shown as 5
    // megabytes with Unit "M".
    if (Size < (Wide ? 100000000u : 1000000u))
        Number = Wide ? FormatNumber(static_cast<int64_t>(Size))
                      : Format("%llu", static_cast<unsigned long long>(Size));
    else if (Size < Giga)
    {
        Number = FloatToStrF(static_cast<double>(Size) / Mega, ffFixed, precision, digits);
        Unit = "M";
    }
    else
    {
        Number = FloatToStrF(static_cast<double>(Size) / Giga, ffFixed, precision, digits);
        Unit = "G";
    }
}

AnsiString MegabyteText(uint64_t Bytes)
{
    return FloatToStrF(static_cast<double>(Bytes) / (1024.0 * 1024.0), ffFixed, 6, 0) + " MB";
}

TColor FocusLineColor(TColor Background)
{
    // ColorToRGB turns system colours into plain RGB before the test for black.
    const TColor rgb = ColorToRGB(Background);
    if ((rgb & 0xFFFFFF) == 0)
        return 0x808080;
    // Each channel keeps 85 %, rounded half away from zero: 255 becomes 216.75, so 217.
    const auto reduce = [](int c) { return static_cast<int>(std::lround(c - 0.15 * c)); };
    return RGB(reduce(GetRValue(rgb)), reduce(GetGValue(rgb)), reduce(GetBValue(rgb)));
}
