/*
 * Lays out, paints and handles the mouse for the function-key bar. TBtnBarLayout turns the client
 * size, item count and grip flag into item rectangles, and the bar builds a fresh one from its
 * current state on each call. Paint draws the whole bar into an off-screen bitmap and copies it to
 * the window in one step. RedrawItem draws a single item straight onto the window when the hover
 * or press changes. FHotIndex, FPressedIndex and the grip-cursor fields carry state from one mouse
 * message to the next.
 */
#include "controls/Btnstatusbar.h"

#include "framework/Forms.h"

#include <algorithm>

// --- Layout ---------------------------------------------------------------------------------

int TBtnBarLayout::ItemWidth() const
{
    // The grip's 18 pixels are kept out of the items' room, and with no items the whole room is
    // returned. Integer division drops the remainder: at width 185 with the grip and 5 items, room
    // is 167 and W is 33.
    const int room = ClientWidth - (SizeGrip ? GripWidth : 0);
    return ItemCount > 0 ? room / ItemCount : room;
}

TRect TBtnBarLayout::ItemRect(int Index) const
{
    const int w = ItemWidth();
    TRect r = Rect(Index * w, 3, (Index + 1) * w - 2, ClientHeight);
    // The last item takes the division's remainder and has no 2-pixel gap. In the 185-wide example
    // it ends at 167 instead of 163.
    if (Index == ItemCount - 1)
        r.right = ClientWidth - (SizeGrip ? GripWidth : 0);
    return r;
}

int TBtnBarLayout::ItemAt(int X, int Y) const
{
    // PtInRect leaves out right and bottom edges, so points in the gaps between items, above y = 3
    // or right of the last item give -1.
    const POINT p{X, Y};
    for (int i = 0; i < ItemCount; ++i)
    {
        const TRect r = ItemRect(i);
        if (PtInRect(&r, p))
            return i;
    }
    return -1;
}

// --- TBtnStatusBar --------------------------------------------------------------------------

namespace
{

TColor Shade(TColor Color, double Part)
{
    const COLORREF c = ColorToRGB(Color);
    // Each channel loses Part of itself, so 240 at Part 0.1 becomes 240 - 24 = 216.
    const auto channel = [Part](int Value) { return Value - static_cast<int>(Value * Part); };
    return static_cast<TColor>(
        RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c))));
}

constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

} // namespace

TBtnStatusBar::TBtnStatusBar(TComponent *AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TStringList>())
{
    // csOpaque goes with the WM_ERASEBKGND handling: Paint covers every pixel, so nothing behind
    // the bar needs drawing first.
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    // A width already set is kept, otherwise 185; the height is always 19.
    SetBounds(Left(), Top(), Width() > 0 ? Width() : 185, 19);
    SetAlign(alBottom);
    SetColor(clBtnFace);
    SetParentFont(true);
    FItems->OnChange = [this](TObject *) { Invalidate(); };
}

TBtnStatusBar::~TBtnStatusBar()
{
    // The handler captures this and FItems is destroyed only after this body runs, so the handler
    // is dropped first.
    FItems->OnChange = nullptr;
}

void TBtnStatusBar::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    // The window class no longer repaints the whole window when the width changes; Resize
    // invalidates it instead.
    Params.ClassStyle &= ~CS_HREDRAW;
}

void TBtnStatusBar::SetItems(const TStrings *Value)
{
    FItems->Assign(Value);
    // The old hot and pressed indices may point at other items, or past the end, in the new list.
    FHotIndex = -1;
    FPressedIndex = -1;
    Invalidate();
}

void TBtnStatusBar::SetHeadColor(TColor Value)
{
    if (Value == FHeadColor)
        return;
    FHeadColor = Value;
    Invalidate();
}

void TBtnStatusBar::SetHotColor(TColor Value)
{
    if (Value == FHotColor)
        return;
    FHotColor = Value;
    Invalidate();
}

void TBtnStatusBar::SetSizeGrip(bool Value)
{
    if (Value == FSizeGrip)
        return;
    FSizeGrip = Value;
    Invalidate();
}

void TBtnStatusBar::SetShowDivider(bool Value)
{
    if (Value == FShowDivider)
        return;
    FShowDivider = Value;
    Invalidate();
}

TBtnBarLayout TBtnStatusBar::Layout()
{
    TBtnBarLayout layout;
    const TRect client = ClientRect();
    layout.ClientWidth = client.right;
    layout.ClientHeight = client.bottom;
    layout.ItemCount = FItems->Count();
    layout.SizeGrip = FSizeGrip;
    return layout;
}

int TBtnStatusBar::GetItemAt(int X, int Y)
{
    return Layout().ItemAt(X, Y);
}

TRect TBtnStatusBar::ItemRect(int Index)
{
    return Layout().ItemRect(Index);
}

void TBtnStatusBar::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_ERASEBKGND:
        // A result of 1 reports the background as erased, so nothing is drawn under Paint's single
        // blit.
        Message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        // When the mouse leaves, the hot item is redrawn without its hot colour.
        if (FHotIndex >= 0)
        {
            const int old = FHotIndex;
            FHotIndex = -1;
            RedrawItem(old, false);
        }
        TCustomControl::WndProc(Message);
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TBtnStatusBar::Resize()
{
    Invalidate();
    TCustomControl::Resize();
}

// --- Painting -------------------------------------------------------------------------------

void TBtnStatusBar::DrawGrip(TCanvas *C)
{
    const TRect client = ClientRect();
    const int cw = client.right;
    const int ch = client.bottom;
    const TColor oldPen = C->Pen()->Color();
    const TColor oldBrush = C->Brush()->Color();
    // The loops place 3 + 2 + 1 dots in a triangle whose right angle sits at the bottom-right
    // corner. Each dot is a 2x2 highlight with a shadow square one pixel up and left; i = 3, j = 1
    // gives x = cw - 4, y = ch - 2.
    for (int i = 3; i >= 1; --i)
        for (int j = 1; j <= i; ++j)
        {
            const int x = cw - 4 * j;
            const int y = ch + 4 * i - 14;
            C->Brush()->SetColor(clBtnHighlight);
            C->FillRect(Rect(x, y, x + 2, y + 2));
            C->Brush()->SetColor(clBtnShadow);
            C->FillRect(Rect(x - 1, y - 1, x + 1, y + 1));
        }
    C->Pen()->SetColor(clBtnShadow);
    // An etched shadow-and-highlight line at cw - 20 marks off the grip, the same edge OverGrip
    // tests.
    C->MoveTo(cw - 20, 4);
    C->LineTo(cw - 20, ch);
    C->Pen()->SetColor(clBtnHighlight);
    C->MoveTo(cw - 19, 4);
    C->LineTo(cw - 19, ch);
    C->Pen()->SetColor(oldPen);
    C->Brush()->SetColor(oldBrush);
}

void TBtnStatusBar::DrawItem(TCanvas *C, int Index, bool Hot, TRect R)
{
    if (Index < 0 || Index >= FItems->Count())
        return;
    // The fill uses the caller's brush colour, which Paint and RedrawItem set to Color().
    C->FillRect(R);
    R.top += 2;
    R.bottom -= 1;
    const AnsiString key = FItems->Names(Index);
    // The caption of the first line with that key.
    const AnsiString caption = FItems->Values(key);
    const TColor back = C->Brush()->Color();
    // The brush is made clear so the text leaves the fill around it untouched.
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(FHeadColor);
    TRect keyRect = Rect(R.left + 5, R.top, R.right, R.bottom);
    C->DrawText(key, keyRect, TextFormat);
    // The caption starts 8 pixels after the key's measured width.
    TRect captionRect = Rect(R.left + 5 + C->TextWidth(key) + 8, R.top, R.right - 2, R.bottom);
    if (Index == FPressedIndex)
        OffsetRect(&captionRect, 1, 1);
    C->Font()->SetColor(Hot ? FHotColor : Font()->Color());
    TRect textRect = captionRect;
    // DT_END_ELLIPSIS cuts a caption that is too wide for the item and ends it with "...".
    C->DrawText(caption, textRect, TextFormat | DT_END_ELLIPSIS);
    C->Brush()->SetColor(back);
    if (FShowDivider)
    {
        C->Pen()->SetColor(clBtnShadow);
        // The divider follows captionRect, so it shifts with a pressed item as well.
        C->MoveTo(captionRect.right, captionRect.top);
        C->LineTo(captionRect.right, captionRect.bottom);
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(captionRect.right + 1, captionRect.top);
        C->LineTo(captionRect.right + 1, captionRect.bottom);
    }
    // The grip is drawn after the last item's fill, or that fill would paint over it.
    if (Index == FItems->Count() - 1 && FSizeGrip)
        DrawGrip(C);
}

void TBtnStatusBar::Paint()
{
    const TRect client = ClientRect();
    // An empty client area returns before a zero-sized bitmap is made.
    if (client.right <= 0 || client.bottom <= 0)
        return;
    TBitmap buffer;
    buffer.SetSize(client.right, client.bottom);
    TCanvas *C = buffer.Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    C->FillRect(client);
    // Three shading lines along the top edge.
    const double parts[] = {0.1, 0.06, 0.03};
    for (int row = 0; row < 3; ++row)
    {
        C->Pen()->SetColor(Shade(clBtnFace, parts[row]));
        C->MoveTo(0, row);
        C->LineTo(client.right, row);
    }
    const TBtnBarLayout layout = Layout();
    for (int i = 0; i < layout.ItemCount; ++i)
    {
        // Each item gets its fill colour again because DrawItem draws with whatever brush colour
        // it is given.
        C->Brush()->SetColor(Color());
        DrawItem(C, i, i == FHotIndex, layout.ItemRect(i));
    }
    // The grip is drawn even when there are no items.
    if (layout.ItemCount == 0 && FSizeGrip)
        DrawGrip(C);
    ::BitBlt(Canvas()->Handle(), 0, 0, client.right, client.bottom, C->Handle(), 0, 0, SRCCOPY);
}

void TBtnStatusBar::RedrawItem(int Index, bool Hot)
{
    // Callers may pass -1 or an index that has gone out of range; both are ignored, as is a call
    // made before the window exists.
    if (!HandleAllocated() || Index < 0 || Index >= FItems->Count())
        return;
    TCanvas *C = Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    DrawItem(C, Index, Hot, ItemRect(Index));
    // The window canvas's device context is released straight away because this drawing happens
    // outside Paint.
    static_cast<TControlCanvas *>(C)->FreeHandle();
}

// --- Mouse ----------------------------------------------------------------------------------

void TBtnStatusBar::MouseMove(TShiftState Shift, int X, int Y)
{
    const TBtnBarLayout layout = Layout();
    const bool overGrip = layout.OverGrip(X);
    // The cursor in use is saved once on entering the grip strip and put back on leaving it.
    // OverGrip tests X only, so the strip covers the full height.
    if (overGrip && !FGripCursor)
    {
        FSavedCursor = Cursor();
        FGripCursor = true;
        SetCursor(crSizeNWSE);
    }
    else if (!overGrip && FGripCursor)
    {
        FGripCursor = false;
        SetCursor(FSavedCursor);
    }
    const int hot = layout.ItemAt(X, Y);
    // The old and new hot items are redrawn only when the hot index changes; -1 on either side is
    // skipped by RedrawItem.
    if (hot != FHotIndex)
    {
        const int old = FHotIndex;
        FHotIndex = hot;
        RedrawItem(old, false);
        RedrawItem(hot, true);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TBtnStatusBar::StartFormSizing(TWinControl *Form)
{
    ::DefWindowProcA(Form->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
}

void TBtnStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (Layout().OverGrip(X))
        {
            // A press on the grip never sets FPressedIndex, so the MouseUp that follows fires no
            // click.
            SetMouseCapture(false);
            if (TWinControl *form = GetParentForm(this))
                StartFormSizing(form);
        }
        else
        {
            // A press in a gap stores -1, which both RedrawItem and MouseUp ignore.
            FPressedIndex = GetItemAt(X, Y);
            RedrawItem(FPressedIndex, true);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TBtnStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FPressedIndex >= 0)
    {
        const int pressed = FPressedIndex;
        // FPressedIndex is cleared before the redraw so DrawItem draws the item unshifted. The
        // click fires only if the button is released over the same item.
        FPressedIndex = -1;
        const int over = GetItemAt(X, Y);
        RedrawItem(pressed, pressed == over);
        if (pressed == over && OnClick)
            OnClick(this, pressed);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
