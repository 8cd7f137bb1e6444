#include "controls/Customfileview.h"

#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

// Colours of the simple list: the window's own, the focused entry in the selection colours.
constexpr TColor FolderColor = clNavy;
constexpr TColor DriveColor = clTeal;
constexpr TColor TitleLineColor = clSilver;

// The text of one entry: drive items as "[-C-] label", everything else by its full name.
AnsiString DisplayText(const TFile &Item)
{
    if (Item.GetKind() == fkDrive)
        return Format("[-%s-] %s", Item.Name().c_str(), Item.Ext().c_str());
    return Item.GetFullName();
}

} // namespace

TCustomFileView::TCustomFileView(TComponent *AOwner)
    : TCustomControl(AOwner), FFiles(std::make_unique<TFiles>()),
      FSmallImages(std::make_unique<TSysImageList>(false)),
      FLargeImages(std::make_unique<TSysImageList>(true))
{
    ControlStyle << csOpaque << csDoubleClicks << csCaptureMouse << csClickEvents;
    SetBounds(Left(), Top(), 350, 350);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBorderStyle(bsSingle);
    FFiles->OnChange = [this](TObject *) { FilesChange(); };
}

TCustomFileView::~TCustomFileView()
{
    FFiles->OnChange = nullptr;
}

void TCustomFileView::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL | WS_TABSTOP;
}

void TCustomFileView::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_ERASEBKGND:
        // Paint covers every pixel; erasing first would only flicker.
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_VSCROLL:
        HandleVScroll(LOWORD(Message.WParam), static_cast<short>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL:
        // Each notch turns one page, as a line scroll does.
        HandleVScroll(static_cast<short>(HIWORD(Message.WParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        Message.Result = 0;
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

TFile *TCustomFileView::GetItemFocused() const
{
    return IsFocusedValid() ? FFiles->Get(FItemIndex) : nullptr;
}

void TCustomFileView::SetFocused(int Index)
{
    if (Index < 0 || Index >= FFiles->Count() || Index == FItemIndex)
        return;
    FItemIndex = Index;
    if (!FFiles->IsUpdating())
    {
        if (FRows > 0 && (Index < FTopIndex || Index >= FTopIndex + FRows))
            AdjustPage();
        Invalidate();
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
    if (OnChange)
        OnChange(this);
}

void TCustomFileView::SetTitle(const AnsiString &Value)
{
    FTitle = Value;
    if (HandleAllocated())
    {
        RECT title{0, 0, ClientWidth(), TitleHeight};
        ::InvalidateRect(Handle(), &title, FALSE);
    }
}

void TCustomFileView::SetFindText(const AnsiString &Value)
{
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
    FSelCount = 0;
    FSelSize = 0;
    for (int i = 0; i < FFiles->Count(); ++i)
    {
        const TFile *item = FFiles->Get(i);
        if (item->Selected())
        {
            ++FSelCount;
            FSelSize += item->Size;
        }
    }
    Redraw();
    if (OnFilesChange)
        OnFilesChange(this);
}

void TCustomFileView::Redraw()
{
    if (FFiles->IsUpdating())
        return;
    CalculateParams();
    UpdateScrollRange();
    AdjustPage();
    Invalidate();
}

void TCustomFileView::Resize()
{
    if (!FFiles->IsUpdating() && FTopIndex >= 0)
    {
        CalculateParams();
        UpdateScrollRange();
        AdjustPage();
        Invalidate();
    }
    TCustomControl::Resize();
}

void TCustomFileView::CalculateParams()
{
    vcl::WindowDc dc(nullptr);
    HGDIOBJ old = ::SelectObject(dc.get(), Font()->Handle());
    SIZE size{};
    ::GetTextExtentPoint32A(dc.get(), "Ag", 2, &size);
    ::SelectObject(dc.get(), old);
    FRowHeight = std::max(18, static_cast<int>(size.cy) + 4);
    FTextOffset = (FRowHeight - size.cy) / 2;
    // A list lower than one row still shows one row, so paging never divides by zero.
    FRows = std::max(1, (ClientHeight() - (TitleHeight + 1)) / FRowHeight);
    if (FTopIndex < 0)
        FTopIndex = 0;
}

int TCustomFileView::PageCount() const
{
    return FRows > 0 ? (FFiles->Count() + FRows - 1) / FRows : 0;
}

void TCustomFileView::UpdateScrollRange()
{
    if (!HandleAllocated() || FRows == 0)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(0, PageCount() - 1);
    info.nPage = 1;
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    ::EnableScrollBar(Handle(), SB_VERT, PageCount() > 1 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void TCustomFileView::AdjustPage()
{
    if (FRows == 0)
        return;
    const int page = std::max(0, FItemIndex) / FRows;
    FTopIndex = page * FRows;
    if (HandleAllocated())
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = page;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    }
}

void TCustomFileView::ScrollTo(int Page)
{
    Page = std::clamp(Page, 0, std::max(0, PageCount() - 1));
    if (Page * FRows == FTopIndex)
        return;
    FTopIndex = Page * FRows;
    if (HandleAllocated())
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = Page;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    }
    Invalidate();
}

void TCustomFileView::HandleVScroll(int Code, int Position)
{
    if (FRows == 0 || PageCount() <= 1)
        return;
    const int page = FTopIndex / FRows;
    switch (Code)
    {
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
    default:
        break;
    }
}

TFile *TCustomFileView::GetItemAt(int X, int Y) const
{
    (void)X;
    const int top = TitleHeight + 1;
    if (FRows == 0 || FTopIndex < 0 || Y < top)
        return nullptr;
    const int row = (Y - top) / FRowHeight;
    const int index = FTopIndex + row;
    if (row >= FRows || index >= FFiles->Count())
        return nullptr;
    return FFiles->Get(index);
}

void TCustomFileView::DrawTitle(TCanvas *ACanvas)
{
    AnsiString title = FTitle;
    AnsiString info;
    bool handled = false;
    if (OnDrawTitle)
        OnDrawTitle(this, title, info, handled);
    if (handled)
        return;
    ACanvas->Font()->SetStyle(TFontStyles{fsBold});
    ACanvas->Font()->SetColor(clWindowText);
    ACanvas->Brush()->SetStyle(bsClear);
    const int y = (TitleHeight - ACanvas->TextHeight("Ag")) / 2;
    ACanvas->TextOut(10, y, title);
    ACanvas->Font()->SetStyle(TFontStyles{});
    if (!info.empty())
        ACanvas->TextOut(10 + ACanvas->TextWidth(title), y, " - " + info);
    ACanvas->Pen()->SetColor(TitleLineColor);
    ACanvas->MoveTo(0, TitleHeight - 2);
    ACanvas->LineTo(ClientWidth(), TitleHeight - 2);
}

void TCustomFileView::DrawItem(TCanvas *ACanvas, int Index, int Y)
{
    const TFile &item = *FFiles->Get(Index);
    const bool focused = Index == FItemIndex;
    TColor text = clWindowText;
    if (item.GetKind() == fkFolder)
        text = FolderColor;
    else if (item.GetKind() == fkDrive)
        text = DriveColor;
    // The icon stays on the list's background; the focus marks the text part of the row.
    if (item.ImageIndex >= 0)
        FSmallImages->Draw(ACanvas->Handle(), item, focused, IconLeft, Y + (FRowHeight - 16) / 2);
    const TRect row = Rect(IconColumn + 1, Y, ClientWidth() - 2, Y + FRowHeight);
    ACanvas->Brush()->SetColor(focused ? clHighlight : Color());
    ACanvas->Font()->SetColor(focused ? clHighlightText : text);
    ACanvas->TextRect(row, row.left + 2, Y + FTextOffset, DisplayText(item));
    if (focused && Focused())
        ACanvas->DrawFocusRect(row);
}

void TCustomFileView::DrawMissingIcons(HDC Dc)
{
    const int last = std::min(FFiles->Count(), FTopIndex + FRows);
    for (int i = FTopIndex; i < last; ++i)
    {
        TFile *item = FFiles->Get(i);
        if (item->ImageIndex >= 0)
            continue;
        GetImageIndex(item, FSmallImages.get());
        if (item->ImageIndex >= 0)
            FSmallImages->Draw(Dc, *item, i == FItemIndex, IconLeft,
                               ItemTop(i) + (FRowHeight - 16) / 2);
    }
}

void TCustomFileView::Paint()
{
    if (FFiles->IsUpdating())
        return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    FBuffer.SetSize(width, height);
    TCanvas *canvas = FBuffer.Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(Rect(0, 0, width, height));
    if (FTopIndex >= 0)
    {
        DrawTitle(canvas);
        canvas->Font()->SetStyle(TFontStyles{});
        const int last = std::min(FFiles->Count(), FTopIndex + FRows);
        for (int i = FTopIndex; i < last; ++i)
            DrawItem(canvas, i, ItemTop(i));
    }
    ::BitBlt(Canvas()->Handle(), 0, 0, width, height, canvas->Handle(), 0, 0, SRCCOPY);
    if (FTopIndex >= 0)
        DrawMissingIcons(Canvas()->Handle());
}

void TCustomFileView::KeyDown(WORD &Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const int count = FFiles->Count();
    if (count == 0)
        return;
    const int current = std::max(0, FItemIndex);
    const int page = std::max(1, FRows);
    int target;
    switch (Key)
    {
    case VK_UP:
        target = current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    case VK_PRIOR:
        target = current - page;
        break;
    case VK_NEXT:
        target = current + page;
        break;
    default:
        return;
    }
    SetFocused(std::clamp(target, 0, count - 1));
    Key = 0;
}

void TCustomFileView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (CanFocus() && !Focused())
        SetFocus();
    if (TFile *item = GetItemAt(X, Y))
        SetFocused(item->Index());
    TCustomControl::MouseDown(Button, Shift, X, Y);
}
