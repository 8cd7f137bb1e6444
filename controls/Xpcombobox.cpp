/*
 * Draws a flat frame, a drop-down button and an optional icon over the system combo box's edges
 * through a window DC, after the system has painted. HandlePaint fills the update area, clips out
 * the button area, lets the default handler paint into that DC and then redraws the parts; a DC
 * handed over in WParam is painted directly. FPressed follows the mouse: a press on the button
 * sets it, and a release, the list closing, cancel mode, enabling or hiding clear it. Each change
 * redraws the parts. HandleDrawItem keeps owner-draw calls without a valid entry away from
 * OnDrawItem.
 */
#include "controls/Xpcombobox.h"

#include "controls/Xplook.h"
#include "framework/Handles.h"
#include "services/Errors.h"

TXPComboBox::TXPComboBox(TComponent *AOwner) : TCustomComboBox(AOwner), FBorderColor(XPBorderColor)
{
}

void TXPComboBox::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    // Only the edges change, so the parts are redrawn instead of invalidating the whole control.
    RedrawParts();
}

void TXPComboBox::SetIcon(TBitmap *Value)
{
    FIcon.Assign(Value);
    if (FViewIcon)
        RedrawParts();
}

void TXPComboBox::SetViewIcon(bool Value)
{
    if (Value == FViewIcon)
        return;
    FViewIcon = Value;
    // PaintParts draws the icon only while it is shown, so turning it off needs a full repaint to
    // clear it.
    Invalidate();
}

void TXPComboBox::SetPressed(bool Value)
{
    if (Value == FPressed)
        return;
    FPressed = Value;
    RedrawParts();
}

void TXPComboBox::RedrawParts()
{
    // Without a window there is nothing to draw on; the next WM_PAINT draws the parts.
    if (!HandleAllocated())
        return;
    vcl::WindowDc dc(Handle());
    if (dc.get())
        PaintParts(dc.get());
}

void TXPComboBox::PaintParts(HDC DC)
{
    RECT client;
    GetClientRect(Handle(), &client);
    const int w = client.right, h = client.bottom;
    TDcCanvas canvas(DC);

    TRect r = client;
    canvas.Brush()->SetColor(FBorderColor);
    canvas.FrameRect(r);
    canvas.Brush()->SetColor(Color());
    // The frame is three pixels deep, BorderColor outside and Color twice inside. For a 100 x 22
    // client the rectangles are (0,0,100,22), (1,1,99,21) and (2,2,98,20).
    for (int i = 0; i < 2; ++i)
    {
        InflateRect(&r, -1, -1);
        canvas.FrameRect(r);
    }

    if (Style() != csSimple)
    {
        const TRect button = ComboButtonRect(w, h);
        canvas.Brush()->SetColor(Color());
        // The background is widened two pixels to the left of the button.
        canvas.FillRect(Rect(button.left - 2, button.top, button.right, button.bottom));
        TBitmap picture;
        LoadXPPicture(&picture, XPPicture::ComboButton);
        TBitmap cell;
        cell.SetSize(15, 17);
        cell.Canvas()->CopyRect(Rect(0, 0, 15, 17), picture.Canvas(), ComboButtonSource(FPressed));
        // The 15 x 17 cell cut from the picture is stretched to the button rectangle.
        cell.SetTransparent(true);
        if (!Enabled())
            GrayBitmap(&cell);
        canvas.StretchDraw(button, &cell);
    }

    if (FViewIcon && !FIcon.Empty())
        canvas.Draw(0, 0, &FIcon);
}

void TXPComboBox::HandlePaint(TMessage &Message)
{
    if (Message.WParam)
    {
        // Painting into a DC that was handed over (printing, a test's bitmap).
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        DefaultHandler(Message);
        PaintParts(dc);
        return;
    }
    {
        vcl::PaintScope scope(Handle());
        HDC dc = scope.dc();
        FillRect(dc, &scope.Area(), Brush()->Handle());
        // The system's own button would show through the moment before ours covers it.
        RECT client;
        GetClientRect(Handle(), &client);
        const TRect clip = ComboButtonClip(client.right, client.bottom);
        ExcludeClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
        DefaultHandler(paint);
    }
    // The paint scope has closed by now, so the parts are drawn after the system's painting is
    // complete.
    RedrawParts();
    Message.Result = 0;
}

void TXPComboBox::HandleDrawItem(TMessage &Message)
{
    const auto *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(Message.LParam);
    const int index = static_cast<int>(dis->itemID);
    // With nothing chosen, itemID becomes -1 here, and the range check sends it to the
    // background-only branch.
    if (index >= 0 && index < Items()->Count())
    {
        TCustomComboBox::WndProc(Message);
        return;
    }
    // No entry to draw (an empty list, or the closed box with nothing chosen): the background
    // only, so that OnDrawItem never sees an index it cannot look up.
    TDcCanvas canvas(dis->hDC);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(dis->rcItem);
    if (dis->itemState & ODS_FOCUS)
        canvas.DrawFocusRect(dis->rcItem);
    Message.Result = 1;
}

void TXPComboBox::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_PAINT:
        HandlePaint(Message);
        return;
    case CN_DRAWITEM:
        HandleDrawItem(Message);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(Handle(), &client);
        const TRect button = ComboButtonRect(client.right, client.bottom);
        const TPoint p = SmallPointToPoint(Message.LParam);
        // Only a press inside the button rectangle counts; a csSimple box has no button.
        if (Style() != csSimple && PtInRect(&button, p))
            SetPressed(true);
        break;
    }
    case WM_LBUTTONUP:
        // A release anywhere clears the press.
        SetPressed(false);
        break;
    case CN_COMMAND:
        // While the list is open it holds the mouse, and the button-up goes to it: the
        // button comes up when the list closes.
        if (HIWORD(Message.WParam) == CBN_CLOSEUP)
            SetPressed(false);
        break;
    case WM_CANCELMODE:
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
        TCustomComboBox::WndProc(Message);
        SetPressed(false);
        RedrawParts();
        return;
    case CM_COLORCHANGED:
        TCustomComboBox::WndProc(Message);
        RedrawParts();
        return;
    }
    TCustomComboBox::WndProc(Message);
}
