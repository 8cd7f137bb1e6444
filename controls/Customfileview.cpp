/*
 * Implements the file list's behaviour apart from painting: property setters, focus and paging,
 * the name tooltip's timing, marking entries, type-ahead, and mouse clicks and sweeps. A change of
 * Files arrives in FilesChange, which recounts the totals and calls Redraw. Redraw runs
 * CalculateParams, which measures texts and hands the widths to FLayout, then UpdateScrollRange,
 * then AdjustPage, then Invalidate; paging needs the page size only that layout provides. Focus
 * moves go through SetFocused and DoChange, which arms the hint timer that HintPauseEnded answers.
 * FTopIndex stays -1 until the first layout, and every paging and hit-testing method checks it
 * first.
 */
#include "controls/Customfileview.h"

#include "controls/Tooltip.h"
#include "framework/SysUtils.h"
#include "framework/Timers.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <cmath>

namespace
{

// Texts are measured on a screen DC with the list's font selected.
class TTextMeasure
{
  public:
    // FOld's initializer uses FDc, which works because FDc is declared before FOld. The font is
    // selected at once and the previous object is kept so the destructor can put it back.
    explicit TTextMeasure(TFont *Font)
        : FDc(nullptr), FOld(::SelectObject(FDc.get(), Font->Handle()))
    {
    }
    // This runs before FDc's own destructor, so the old object is back in the DC before the DC is
    // released.
    ~TTextMeasure() { ::SelectObject(FDc.get(), FOld); }
    // A copy would restore the old object a second time, so copying is not allowed.
    TTextMeasure(const TTextMeasure &) = delete;
    TTextMeasure &operator=(const TTextMeasure &) = delete;

    // cx is the advance width and cy the line height; CalculateParams takes its TextHeight from
    // the height of "Ag".
    SIZE Extent(const AnsiString &Text)
    {
        SIZE size{};
        ::GetTextExtentPoint32A(FDc.get(), Text.data(), static_cast<int>(Text.size()), &size);
        return size;
    }
    int Width(const AnsiString &Text) { return Extent(Text).cx; }

    // The same width added up from a table of the font's character widths. The layout measures
    // every name of the folder, and a GDI call per name made that the larger part of loading a
    // big folder; GetTextExtentPoint32A adds up the same advance widths (it applies no kerning),
    // so the sums agree. Texts with a double-byte lead byte are measured by the call.
    int SumWidth(const AnsiString &Text)
    {
        // The table is loaded on first use only, so a measure used just for Width, as in
        // TextWidth, never costs the 256-entry query.
        if (!FTableLoaded)
            LoadTable();
        // When GetCharWidth32A failed, every text falls back to one GDI call.
        if (!FTableValid)
            return Width(Text);
        int width = 0;
        for (const char c : Text)
        {
            const unsigned char u = static_cast<unsigned char>(c);
            // A double-byte character's width is not the sum of its two byte entries, so any lead
            // byte sends the whole text to the call. With widths A=7 and B=8, "AB" sums to 15
            // without any GDI call.
            if (FLeadByte[u])
                return Width(Text);
            width += FCharWidth[u];
        }
        return width;
    }

  private:
    void LoadTable()
    {
        FTableLoaded = true;
        // The table covers codes 0..255 and is indexed by the unsigned byte, so every char has an
        // entry.
        FTableValid = ::GetCharWidth32A(FDc.get(), 0, 255, FCharWidth) != FALSE;
        for (int c = 0; c < 256; ++c)
            FLeadByte[c] = ::IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
    }

    vcl::WindowDc FDc;
    HGDIOBJ FOld;
    bool FTableLoaded = false;
    bool FTableValid = false;
    INT FCharWidth[256] = {};
    bool FLeadByte[256] = {};
};

} // namespace

// The colour list starts from its defaults, because it is given an empty name. The hint timer
// stays off until DoChange starts it.
TCustomFileView::TCustomFileView(TComponent *AOwner)
    : TCustomControl(AOwner), FFiles(std::make_unique<TFiles>()),
      FColors(std::make_unique<TColorList>("")),
      FSmallImages(std::make_unique<TSysImageList>(false)),
      FLargeImages(std::make_unique<TSysImageList>(true)),
      FToolTip(std::make_unique<TToolTip>(nullptr)), FHintTimer(std::make_unique<TTimer>(nullptr))
{
    FHintTimer->SetEnabled(false);
    FHintTimer->OnTimer = [this](TObject *) { HintPauseEnded(); };
    ControlStyle << csOpaque << csDoubleClicks << csCaptureMouse << csClickEvents;
    // The colour list's lines are kept sorted; lookups still go through its own index.
    FColors->SetSorted(true);
    SetBounds(Left(), Top(), 350, 350);
    SetTabStop(true);
    SetParentColor(false);
    // The background comes from the colour set's BACK colour, here the default; SetColorFile sets
    // it again.
    SetColor(Basic(bcBack));
    SetBorderStyle(bsSingle);
    LoadInvertBitmap(FCheck, "CHECK");
    // The Files hook comes last, once the tooltip, timer and colours exist, because FilesChange
    // uses them all.
    FFiles->OnChange = [this](TObject *) { FilesChange(); };
}

// The members are destroyed after this body, so the callbacks are cleared first to keep a late
// notification from reaching a half-destroyed view.
TCustomFileView::~TCustomFileView()
{
    FFiles->OnChange = nullptr;
    FHintTimer->OnTimer = nullptr;
}

void TCustomFileView::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    // The window always has a vertical bar; UpdateScrollRange sets its range in pages and greys it
    // when there is only one page.
    Params.Style |= WS_VSCROLL | WS_TABSTOP;
}

void TCustomFileView::WndProc(TMessage &Message)
{
    // Every message passes through here first, so one that ends the tooltip hides it before it is
    // handled.
    HideToolTipFor(Message.Msg);
    switch (Message.Msg)
    {
    case WM_ERASEBKGND:
        // Paint covers every pixel; erasing first would only flicker.
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Letters are the type-ahead search, not accelerators of the form.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_IME_CHAR:
        // The message is handled here instead of going to the default handler, so a double-byte
        // character reaches the search as one two-byte unit.
        ImeChar(Message.WParam, Message.LParam);
        Message.Result = 0;
        return;
    case WM_VSCROLL:
        // For thumb messages the high word is a page number, because the bar's range is counted in
        // pages.
        HandleVScroll(LOWORD(Message.WParam), static_cast<short>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    // Only the sign of the wheel delta counts, so a turn that reports 240 still moves one page.
    case WM_MOUSEWHEEL:
        // Each notch turns one page, as a line scroll does.
        HandleVScroll(static_cast<short>(HIWORD(Message.WParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        Message.Result = 0;
        return;
    // The base handler puts the new font in place first; Redraw then measures with it.
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        Redraw();
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

// --- Properties -----------------------------------------------------------------------------

void TCustomFileView::SetAttachExt(bool Value)
{
    // Names are measured with or without their extension, so this changes the layout; setters that
    // only change painting call Invalidate instead.
    if (Value == FAttachExt)
        return;
    FAttachExt = Value;
    Redraw();
}

void TCustomFileView::SetAutoColumn(bool Value)
{
    // Setting false does nothing. Setting true drops the fixed count, so FColumn is 0 whenever
    // AutoColumn is on.
    if (!Value || FAutoColumn)
        return;
    FAutoColumn = true;
    FColumn = 0;
    Redraw();
}

int TCustomFileView::Column() const
{
    // The icon view always reports the layout's count, even when a fixed count is stored.
    return FAutoColumn || FViewStyle == vsIcon ? FLayout.Column : FColumn;
}

void TCustomFileView::SetColumn(int Value)
{
    // Zero or a negative count means automatic columns.
    if (Value <= 0)
    {
        SetAutoColumn(true);
        return;
    }
    // Under AutoColumn, FColumn is 0, so any positive Value gets past this test. For example,
    // SetColumn(3) turns auto off and fixes 3 columns.
    if (!FAutoColumn && Value == FColumn)
        return;
    FAutoColumn = false;
    FColumn = Value;
    Redraw();
}

void TCustomFileView::SetCharCase(TCharCase Value)
{
    if (Value == FCharCase)
        return;
    FCharCase = Value;
    Redraw();
}

void TCustomFileView::SetFocusStyle(TFocusStyle Value)
{
    if (Value == FFocusStyle)
        return;
    FFocusStyle = Value;
    Invalidate();
}

void TCustomFileView::SetFolderInfo(bool Value)
{
    if (Value == FFolderInfo)
        return;
    FFolderInfo = Value;
    Invalidate();
}

void TCustomFileView::SetLongName(bool Value)
{
    if (Value == FLongName)
        return;
    FLongName = Value;
    Redraw();
}

void TCustomFileView::SetViewIcon(bool Value)
{
    if (Value == FViewIcon)
        return;
    FViewIcon = Value;
    Redraw();
}

void TCustomFileView::SetViewTitle(bool Value)
{
    if (Value == FViewTitle)
        return;
    FViewTitle = Value;
    Redraw();
}

void TCustomFileView::SetViewColumnLine(bool Value)
{
    if (Value == FViewColumnLine)
        return;
    FViewColumnLine = Value;
    Invalidate();
}

void TCustomFileView::SetViewStyle(TViewStyle Value)
{
    if (Value == FViewStyle)
        return;
    FViewStyle = Value;
    // Image index -1 makes the icon lookup run again, at the size of the new view.
    for (int i = 0; i < FFiles->Count(); ++i)
        FFiles->Get(i)->ImageIndex = -1;
    // The list view's own Column is kept apart from the icon grid's, so it is there again on
    // the way back.
    Redraw();
}

void TCustomFileView::SetIconVSpacing(int Value)
{
    if (Value == FIconVSpacing)
        return;
    FIconVSpacing = Value;
    // In the list view the spacing is only stored; the next switch to icons lays out with it
    // through SetViewStyle.
    if (FViewStyle == vsIcon)
        Redraw();
}

void TCustomFileView::SetIconHSpacing(int Value)
{
    if (Value == FIconHSpacing)
        return;
    FIconHSpacing = Value;
    if (FViewStyle == vsIcon)
        Redraw();
}

void TCustomFileView::SetViewFileType(bool Value)
{
    if (Value == FViewFileType)
        return;
    FViewFileType = Value;
    Invalidate();
}

void TCustomFileView::SetColorFile(const AnsiString &Value)
{
    FColorFile = Value;
    // A name that does not exist is still stored, but the colours loaded before stay as they were.
    if (!Value.empty() && ::GetFileAttributesA(Value.c_str()) != INVALID_FILE_ATTRIBUTES)
        FColors->LoadFromFile(Value);
    // The background follows the BACK colour whether or not a file was loaded.
    SetColor(Basic(bcBack));
    Invalidate();
}

// --- Focus, title, events -------------------------------------------------------------------

TFile *TCustomFileView::GetItemFocused() const
{
    return IsFocusedValid() ? FFiles->Get(FItemIndex) : nullptr;
}

void TCustomFileView::SetFocused(int Index)
{
    // A -1 from a failed search lands here and is ignored, so callers pass search results straight
    // through.
    if (Index < 0 || Index >= FFiles->Count() || Index == FItemIndex)
        return;
    const int old = FItemIndex;
    FItemIndex = Index;
    // During an update, or before the first layout, only the index is stored; AdjustPage brings
    // its page into view at the next layout. OnChange fires in every case.
    if (!FFiles->IsUpdating() && FTopIndex >= 0)
    {
        // A focus off the page shown changes the whole page. A focus on it repaints just the old
        // and new entries.
        if (Index < FTopIndex || Index > GetPageEnd())
        {
            AdjustPage();
            Invalidate();
        }
        else
        {
            DrawMoveItem(old, Index);
        }
    }
    DoChange();
}

void TCustomFileView::SetItemFocused(TFile *Item)
{
    if (Item)
        SetFocused(Item->Index());
}

void TCustomFileView::DoChange()
{
    HideToolTip();
    // Whether the name was cut is known only once the entry is painted, which for a move to
    // another page happens after this; so the test waits for the end of the pause.
    if (IsFocusedValid() && FHintPause >= 0 && HandleAllocated() && Focused())
    {
        // The index the pause belongs to, so that HintPauseEnded can tell whether the focus has
        // moved since.
        FHintIndex = FItemIndex;
        // A pause of 0 runs as 1 ms; a negative pause never starts the timer, because of the test
        // above.
        FHintTimer->SetInterval(static_cast<unsigned>(std::max(1, FHintPause)));
        FHintTimer->SetEnabled(true);
    }
    if (OnChange)
        OnChange(this);
}

void TCustomFileView::HideToolTip()
{
    FHintTimer->SetEnabled(false);
    FHintIndex = -1;
    FToolTip->HideTip();
}

void TCustomFileView::HideToolTipFor(UINT Msg)
{
    if (TToolTip::IsHideMessage(Msg))
        HideToolTip();
}

void TCustomFileView::HintPauseEnded()
{
    // The timer is stopped at once, so each pause gives at most one tip.
    FHintTimer->SetEnabled(false);
    const TFile *item = GetItemFocused();
    // The tip is dropped when the focus moved, the painted name was not cut, the list lost the
    // focus, or the entry is no longer on the page shown.
    if (!item || FHintIndex != FItemIndex || !item->NameClipped || !HandleAllocated() ||
        !Focused() || FTopIndex < 0 || FItemIndex < FTopIndex || FItemIndex > GetPageEnd())
        return;
    // The tip shows the whole name in the same letter case as the painted one.
    AnsiString text = item->GetFullName();
    FitCharCase(text);
    const TRect cell = ItemRect(item);
    const TPoint origin = ClientToScreen(Point(cell.left, cell.top));
    TRect tip;
    if (FViewStyle == vsIcon)
    {
        // The name sits under the icon, centred: the tip covers its first line.
        tip.left = origin.x + 2;
        tip.top = origin.y + 44 - 1;
        tip.bottom = tip.top + FLayout.Widths.TextHeight + 2;
    }
    else
    {
        // One pixel up and one shorter at each end: the row without its gap, over the text.
        tip.left = origin.x + FLayout.IconColumn - 1;
        tip.top = origin.y;
        tip.bottom = origin.y + (cell.bottom - cell.top) - 2;
    }
    // The width is measured from the case-fitted text, so the tip fits what it shows.
    tip.right = tip.left + TextWidth(text) + 6;
    FToolTip->SetFont(Font());
    FToolTip->SetTipText(text);
    FToolTip->SetTipRect(tip);
    FToolTip->ShowTip();
}

void TCustomFileView::SetTitle(const AnsiString &Value)
{
    FTitle = Value;
    // Otherwise the title is only stored.
    if (!HandleAllocated() || !FViewTitle || FFiles->IsUpdating())
        return;
    const int width = ClientWidth();
    if (width <= 0)
        return;
    // The bar is drawn into a bitmap and copied in one BitBlt, as the page is. The copy takes
    // width - 1 columns, so the rightmost client column is left as it was.
    TBitmap bar;
    bar.SetSize(width, TitleHeight);
    TCanvas *canvas = bar.Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Basic(bcBack));
    canvas->FillRect(Rect(0, 0, width, TitleHeight));
    DrawTitle(canvas);
    DrawLeftEdge(canvas, TitleHeight);
    vcl::WindowDc dc(Handle());
    ::BitBlt(dc.get(), 0, 0, width - 1, TitleHeight, canvas->Handle(), 0, 0, SRCCOPY);
}

void TCustomFileView::SetFindText(const AnsiString &Value)
{
    // The event fires even when the text did not change.
    FFindText = Value;
    DoFindChange(Value);
}

void TCustomFileView::DoFindChange(const AnsiString &AFindText)
{
    if (OnFindChange)
        OnFindChange(this, AFindText);
}

void TCustomFileView::FilesChange()
{
    HideToolTip();
    // The totals are recounted from the new listing, because marks may have come or gone with it.
    FSelection = CountSelection(*FFiles);
    FCounts = CountEntries(*FFiles);
    // The entries may have moved or gone: a sweep in progress ends here.
    FAnchor = -1;
    FLastSwept = -1;
    // Redraw runs before OnFilesChange, so the owner sees the new layout and page.
    Redraw();
    if (OnFilesChange)
        OnFilesChange(this);
}

// --- Layout ---------------------------------------------------------------------------------

void TCustomFileView::Redraw()
{
    HideToolTip();
    // An empty list, or one inside an update bracket, is neither laid out nor repainted here; the
    // layout and TopIndex keep their old values.
    if (FFiles->IsUpdating() || FFiles->Count() == 0)
        return;
    CalculateParams();
    UpdateScrollRange();
    AdjustPage();
    Invalidate();
}

void TCustomFileView::Resize()
{
    HideToolTip();
    // Unlike Redraw, this lays out only once a first layout has happened.
    if (!FFiles->IsUpdating() && FTopIndex >= 0 && FFiles->Count() > 0)
    {
        CalculateParams();
        UpdateScrollRange();
        AdjustPage();
        Invalidate();
    }
    TCustomControl::Resize();
}

int TCustomFileView::TextWidth(const AnsiString &Text)
{
    // A new measure is made for each call, so the character table is never loaded for a single
    // width.
    TTextMeasure measure(Font());
    return measure.Width(Text);
}

void TCustomFileView::FitCharCase(AnsiString &Text) const
{
    // An empty text returns here, before ccCapital could read Text[0].
    if (Text.empty())
        return;
    switch (FCharCase)
    {
    case ccNormal:
        break;
    case ccUpper:
        ::CharUpperBuffA(Text.data(), static_cast<DWORD>(Text.size()));
        break;
    case ccLower:
        ::CharLowerBuffA(Text.data(), static_cast<DWORD>(Text.size()));
        break;
    case ccCapital:
        ::CharLowerBuffA(Text.data(), static_cast<DWORD>(Text.size()));
        // Only an ASCII first letter is raised. For example, "mYFILE.TXT" becomes "Myfile.txt",
        // while a non-ASCII first letter stays lower-case.
        if (Text[0] >= 'a' && Text[0] <= 'z')
            Text[0] = static_cast<char>(Text[0] - 'a' + 'A');
        break;
    }
}

void TCustomFileView::CalculateParams()
{
    TTextMeasure measure(Font());
    TTextWidths w;
    // Fields whose contents have a fixed form are sized from sample texts. Only names, extensions
    // and drive texts are measured from the listing.
    w.Gap = measure.Width("0");
    w.NarrowSize = measure.Width("000,000");
    w.WideSize = measure.Width("00,000,000");
    w.Date = measure.Width("0000-00-00");
    w.Time = measure.Width("00:00");
    w.Attributes = measure.Width("ARHS");
    w.ShortName = measure.Width("WWWWAAAA");
    w.ShortFull = measure.Width("WWWWAAAA.WWW");
    w.ShortExt = measure.Width("WWW");
    // "Ag" covers both the ascender and the descender, so the height spans a full line.
    w.TextHeight = measure.Extent("Ag").cy;

    // The widest text of a kind, stopping at the first one wider than Max.
    const auto widest = [this, &measure](auto Text) {
        // The closures hold this and measure by reference, so they are only valid while
        // CalculateParams runs.
        return [this, &measure, Text](int Max) {
            int most = 0;
            AnsiString text;
            for (int i = 0; i < FFiles->Count(); ++i)
            {
                if (!Text(*FFiles->Get(i), text))
                    continue;
                // Case is applied before measuring, so the width matches the painted text.
                FitCharCase(text);
                most = std::max(most, measure.SumWidth(text));
                if (most > Max)
                    return most;
            }
            return most;
        };
    };
    const TWidestText names = widest([this](const TFile &Item, AnsiString &Text) {
        // Drive items are left out of the names and measured through DriveText by the third
        // function.
        if (Item.GetKind() == fkDrive)
            return false;
        Text = FAttachExt ? Item.GetFullName() : Item.Name();
        return true;
    });
    const TWidestText exts = widest([](const TFile &Item, AnsiString &Text) {
        if (Item.GetKind() != fkFile)
            return false;
        Text = Item.Ext();
        return true;
    });
    const TWidestText drives = widest([](const TFile &Item, AnsiString &Text) {
        if (Item.GetKind() != fkDrive)
            return false;
        Text = DriveText(Item);
        return true;
    });

    TLayoutOptions options;
    options.IconView = FViewStyle == vsIcon;
    options.ViewTitle = FViewTitle;
    options.ViewIcon = FViewIcon;
    options.AutoColumn = FAutoColumn;
    options.Column = FColumn;
    options.LongName = FLongName;
    options.AttachExt = FAttachExt;
    options.IconHSpacing = FIconHSpacing;
    options.IconVSpacing = FIconVSpacing;
    const TRect client = ClientRect();
    // ClientRect starts at 0,0, so right and bottom are the client width and height.
    FLayout.Calculate(options, client.right, client.bottom, FFiles->Count(), w, names, exts,
                      drives);
    // The first layout moves TopIndex from -1 to 0, which turns on paging, Resize layouts and hit
    // tests.
    if (FTopIndex < 0)
        FTopIndex = 0;
}

void TCustomFileView::UpdateScrollRange()
{
    // With a page size of 0 there is nothing to page.
    if (!HandleAllocated() || FLayout.PageSize() == 0)
        return;
    const int pages = FLayout.PageCount(FFiles->Count());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range is counted in pages and a page is one unit, so the position is the page number.
    // With three pages the range is 0..2.
    info.nMax = pages - 1;
    info.nPage = 1;
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    ::EnableScrollBar(Handle(), SB_VERT, pages > 1 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void TCustomFileView::AdjustPage()
{
    if (FTopIndex < 0)
        return;
    // A focus left beyond a list that shrank shows the last page, never an empty one.
    const int focus = std::min(FItemIndex, FFiles->Count() - 1);
    // The top snaps to the start of the page that holds the focus, which keeps it a multiple of
    // the page size.
    FTopIndex = FLayout.PageTop(focus);
    if (HandleAllocated())
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        // For example, top 200 with 100 entries per page gives position 2.
        info.nPos = FTopIndex / FLayout.PageSize();
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    }
}

void TCustomFileView::ScrollTo(int Page)
{
    // Clamping first keeps the page in range when a line scroll runs past either end.
    Page = FLayout.ClampPage(Page, FFiles->Count());
    if (HandleAllocated())
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = Page;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
        // The position the bar accepted.
        Page = ::GetScrollPos(Handle(), SB_VERT);
    }
    // Staying on the same page does not repaint.
    if (Page * FLayout.PageSize() == FTopIndex)
        return;
    FTopIndex = Page * FLayout.PageSize();
    Invalidate();
}

void TCustomFileView::HandleVScroll(int Code, int Position)
{
    // The tip lies over an entry that scrolls away.
    HideToolTip();
    // There is nothing to scroll before the first layout or when there is a single page.
    if (FTopIndex < 0 || FLayout.PageCount(FFiles->Count()) <= 1)
        return;
    const int page = FTopIndex / FLayout.PageSize();
    switch (Code)
    {
    // The list scrolls by whole pages, so line and page codes both move one page.
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(page + 1);
        break;
    case SB_LINEUP:
    case SB_PAGEUP:
        ScrollTo(page - 1);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollTo(Position);
        break;
    // Other codes, such as SB_TOP and SB_ENDSCROLL, are ignored.
    default:
        break;
    }
}

int TCustomFileView::GetPageEnd() const
{
    // For example, top 100, 100 entries per page and 150 entries give min(149, 199) = 149. Before
    // the first layout it counts from 0.
    return std::min(FFiles->Count() - 1, std::max(0, FTopIndex) + FLayout.PageSize() - 1);
}

TRect TCustomFileView::ItemRect(const TFile *Item) const
{
    if (!Item || FTopIndex < 0)
        return Rect(0, 0, 0, 0);
    // The layout works in places counted from the page start.
    return FLayout.ItemRect(Item->Index() - FTopIndex);
}

TFile *TCustomFileView::GetItemAt(int X, int Y) const
{
    if (FTopIndex < 0)
        return nullptr;
    // The layout is told how many entries remain from the top, so a place past the list's end
    // gives -1.
    const int k = FLayout.PlaceAt(X, Y, FFiles->Count() - FTopIndex);
    return k < 0 ? nullptr : FFiles->Get(FTopIndex + k);
}

int TCustomFileView::SelectAreaAt(int X, int Y) const
{
    if (FTopIndex < 0)
        return -1;
    const int k = FLayout.SelectAreaAt(X, Y, FFiles->Count() - FTopIndex);
    return k < 0 ? -1 : FTopIndex + k;
}

// --- Selection ------------------------------------------------------------------------------

bool TCustomFileView::MarkEntry(int Index, bool Mark)
{
    if (Index < 0 || Index >= FFiles->Count())
        return false;
    TFile &item = *FFiles->Get(Index);
    // A false result means the mark stayed as it was; the totals in FSelection are updated by the
    // same call, and no event fires.
    if (!(Mark ? SelectEntry(item, FSelection) : DeselectEntry(item, FSelection)))
        return false;
    SelectionChanged();
    return true;
}

void TCustomFileView::SelectionChanged()
{
    // Inside a bracket only a flag is raised; the outermost End fires the event once.
    if (FSelectionUpdates > 0)
        FSelectionChanged = true;
    else
        DoChangeSelected();
}

void TCustomFileView::BeginSelectionUpdate()
{
    // Only the outermost Begin clears the flag; nested ones just count.
    if (FSelectionUpdates++ == 0)
        FSelectionChanged = false;
}

void TCustomFileView::EndSelectionUpdate()
{
    // An End without a Begin is ignored. For example: Begin, Begin, Select, End leaves depth 1 and
    // fires nothing; the next End reaches 0 and fires once.
    if (FSelectionUpdates == 0 || --FSelectionUpdates > 0 || !FSelectionChanged)
        return;
    FSelectionChanged = false;
    DoChangeSelected();
}

void TCustomFileView::Select(int Index)
{
    MarkEntry(Index, true);
}

void TCustomFileView::Deselect(int Index)
{
    MarkEntry(Index, false);
}

void TCustomFileView::ToggleEntry(int Index)
{
    if (Index < 0 || Index >= FFiles->Count())
        return;
    // The entry is repainted only when its mark really changed.
    if (MarkEntry(Index, !FFiles->Get(Index)->Selected()))
        RedrawItem(Index);
}

void TCustomFileView::SelectAll(bool WithFolders)
{
    // The returned totals replace the counts. The event fires even when nothing changed.
    FSelection = SelectAllEntries(*FFiles, WithFolders);
    SelectionChanged();
    Invalidate();
}

void TCustomFileView::DeselectAll(bool WithFolders)
{
    FSelection = DeselectAllEntries(*FFiles, WithFolders);
    SelectionChanged();
    Invalidate();
}

// --- Keyboard and type-ahead ----------------------------------------------------------------

int TCustomFileView::QuickSearch(const AnsiString &Text, bool FromFocused)
{
    return FindEntry(*FFiles, FItemIndex, Text, FromFocused);
}

void TCustomFileView::QuickSearch(const AnsiString &NewChars)
{
    // The copy is what TypeAheadSearch edits; SetFindText then stores the result and fires
    // OnFindChange. A -1 result leaves the focus where it is.
    AnsiString text = FFindText;
    const int found = TypeAheadSearch(*FFiles, FItemIndex, text, NewChars);
    SetFocused(found);
    SetFindText(text);
}

void TCustomFileView::FindNext()
{
    if (FFindText.empty())
        return;
    const int found = QuickSearch(FFindText, false);
    SetFocused(found);
    // A failed search clears the type-ahead text.
    if (found < 0)
        SetFindText("");
}

bool TCustomFileView::ArrowKey(WORD Key, bool Ctrl)
{
    const int count = FFiles->Count();
    // Keys do nothing before the first layout or in an empty list.
    if (count == 0 || FTopIndex < 0)
        return false;
    if (!IsFocusedValid())
    {
        // The list shrank under the focus (or nothing was focused yet): the nearest entry.
        SetFocused(std::clamp(FItemIndex, 0, count - 1));
        SetFindText("");
        return true;
    }
    const int focused = FItemIndex;
    const int end = GetPageEnd();
    // A focus scrolled off screen: the first key only brings its page back.
    if (focused < FTopIndex || focused > end)
    {
        AdjustPage();
        Invalidate();
        return true;
    }
    // A snapshot of the page is handed to ArrowKeyTarget, which returns the target index;
    // SetFocused then ignores a result that is out of range or unchanged.
    TPageState state;
    state.Focused = focused;
    state.Top = FTopIndex;
    state.PageEnd = end;
    state.Rows = FLayout.Rows;
    state.Column = FLayout.Column;
    state.Count = count;
    state.Folders = FCounts.Folders;
    state.Drives = FCounts.Drives;
    state.IconView = FViewStyle == vsIcon;
    SetFocused(ArrowKeyTarget(Key, Ctrl, state));
    // When nothing moved, the type-ahead text is kept and false is returned.
    if (FItemIndex == focused)
        return false;
    SetFindText("");
    return true;
}

// --- Keyboard and mouse ---------------------------------------------------------------------

void TCustomFileView::KeyDown(WORD &Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        ArrowKey(Key, ctrl);
        break;
    case VK_SPACE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_OEM_4:
    case VK_OEM_6:
        // With Ctrl these keys are left to the owner's commands.
        if (!ctrl)
            ArrowKey(Key, false);
        break;
    default:
        break;
    }
    // The owner's key commands see the key after the cursor has moved.
    TCustomControl::KeyDown(Key, Shift);
    // The owner can set Key to 0 in OnKeyDown to stop the mark.
    if (Key == VK_SPACE && IsFocusedValid())
    {
        ToggleEntry(FItemIndex);
        // Perform sends a new key-down message through the window procedure. The icon view fills
        // rows, so the next entry is to the right; the list view fills columns, so it is below.
        Perform(WM_KEYDOWN, FViewStyle == vsIcon ? VK_RIGHT : VK_DOWN, 0);
    }
}

void TCustomFileView::KeyPress(char &Key)
{
    // OnKeyPress runs first; the owner can zero Key to keep it from the search.
    TCustomControl::KeyPress(Key);
    if (Key == 0)
        return;
    // Toggled or held: capitals typed with Caps Lock are a search, with Shift a command.
    const bool capsLock = (::GetKeyState(VK_CAPITAL) & 0x8001) != 0;
    AnsiString text = FFindText;
    const TTypeAheadStep step = TypeAheadChar(text, Key, capsLock);
    if (step.Action == taSearch)
    {
        // The text is stored without firing the event; QuickSearch reads it and its SetFindText
        // fires the event once.
        FFindText = text;
        QuickSearch(step.NewChars);
    }
    else if (step.Action == taClear)
    {
        SetFindText("");
    }
}

void TCustomFileView::ImeChar(WPARAM Char, LPARAM KeyData)
{
    // The lead byte sits in the high byte of the low word, and the trail byte in the low byte.
    const char lead = static_cast<char>(HIBYTE(LOWORD(Char)));
    const char trail = static_cast<char>(LOBYTE(LOWORD(Char)));
    if (lead == 0)
    {
        // A single-byte character through the input method: as if typed (a zero lead byte
        // must not end up inside the search text).
        Perform(WM_CHAR, static_cast<BYTE>(trail), KeyData);
        return;
    }
    const AnsiString chars{lead, trail};
    // The same pattern as KeyPress: the text is extended first, then QuickSearch searches and
    // stores it.
    FFindText += chars;
    QuickSearch(chars);
}

void TCustomFileView::SelectionMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Every press resets the sweep. A double click returns right after this, with no anchor.
    FMouseDownPoint = Point(X, Y);
    FMoved = false;
    FAnchor = -1;
    if (Shift.Contains(ssDouble))
        return;
    TFile *item = GetItemAt(X, Y);
    // The icon view has no selection areas and no sweeps, only Ctrl+click to toggle.
    if (FViewStyle == vsIcon)
    {
        if (Button == mbLeft && Shift.Contains(ssCtrl) && item)
            ToggleEntry(item->Index());
        return;
    }
    if (Button != mbLeft)
        return;
    // The anchor is set only by a press inside a selection area; the sweep starts from it.
    FAnchor = SelectAreaAt(X, Y);
    FLastSwept = FAnchor;
    // onName means a press on the entry but outside its selection area.
    const bool onName = item && FAnchor < 0;
    if (Shift.Contains(ssShift) && (onName || FAnchor >= 0))
    {
        // The range runs from the old focus, because MouseDown moves the focus only after this. It
        // marks entries and never unmarks them.
        const TIndexRange range =
            ShiftClickRange(FItemIndex, onName ? item->Index() : FAnchor, FFiles->Count());
        for (int i = range.From; i <= range.To; ++i)
            Select(i);
        if (onName)
            FAnchor = -1;
        Invalidate();
    }
    else if (Shift.Contains(ssCtrl) && onName)
    {
        ToggleEntry(item->Index());
    }
    else if (FAnchor >= 0)
    {
        // A press in an area toggles that entry and keeps the anchor, so a following sweep can go
        // on from it.
        ToggleEntry(FAnchor);
    }
}

void TCustomFileView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The selection rules run first, while FItemIndex is still the old focus.
    SelectionMouseDown(Button, Shift, X, Y);
    if (CanFocus() && !Focused())
        SetFocus();
    // A double click does not move the focus.
    TFile *item = Shift.Contains(ssDouble) ? nullptr : GetItemAt(X, Y);
    if (item && item->Index() != FItemIndex)
    {
        SetFocused(item->Index());
        SetFindText("");
    }
    else if (item && Button == mbLeft && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)))
    {
        RedrawItem(FItemIndex);
        SetFindText("");
        DoChange();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomFileView::SweepTo(int Index)
{
    FMoved = true;
    // SweepChange gives the range to unmark, for a sweep that turned back, and the range to mark.
    // apply clamps both to the list.
    const TSweepChange change = SweepChange(FAnchor, FLastSwept, Index);
    const int last = FFiles->Count() - 1;
    const auto apply = [this, last](const TIndexRange &Range, bool Mark) {
        for (int i = std::max(0, Range.From); i <= std::min(last, Range.To); ++i)
            if (MarkEntry(i, Mark))
                RedrawItem(i);
    };
    apply(change.Deselect, false);
    apply(change.Select, true);
    FLastSwept = Index;
}

void TCustomFileView::MouseMove(TShiftState Shift, int X, int Y)
{
    // Sweeps happen only in the list view, with the left button held, after a press in a selection
    // area.
    if (FViewStyle == vsList && Shift.Contains(ssLeft) && FAnchor >= 0)
    {
        if (FAnchor >= FFiles->Count())
            FAnchor = -1; // the anchor entry went with a refresh: the sweep ends
        else if (const TFile *item = GetItemAt(X, Y); item && item->Index() != FLastSwept)
            SweepTo(item->Index());
    }
    TCustomControl::MouseMove(Shift, X, Y);
}
