/*
 * Owner-draws a push button. CreateParams swaps the button type for BS_OWNERDRAW, and the
 * reflected CN_DRAWITEM reaches WndProc, where DrawButton paints the face, frame, shading and
 * caption from the item's pressed and focused state. SetButtonStyle keeps the default look in
 * FDefaultLook instead of changing the window style, and DrawButton reads it to decide on the
 * focus line.
 */
#include "controls/Xpbutton.h"

#include "controls/Xplook.h"

TXPButton::TXPButton(TComponent *AOwner) : TButton(AOwner)
{
}

void TXPButton::CreateParams(TCreateParams &Params)
{
    TButton::CreateParams(Params);
    // BS_OWNERDRAW is a type, not a flag: it must replace the push-button type.
    Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TXPButton::SetButtonStyle(bool ADefault)
{
    if (ADefault == FDefaultLook)
        return;
    FDefaultLook = ADefault;
    Invalidate();
}

void TXPButton::DrawButton(HDC DC, const TRect &R, bool Pressed, bool Focused)
{
    TDcCanvas canvas(DC);
    const int w = Width(), h = Height();
    canvas.Brush()->SetColor(clBtnFace);
    // The whole client area is cleared first, so the corners outside the rounded frame show the
    // button face and not old pixels.
    canvas.FillRect(Rect(0, 0, w, h));

    const bool enabled = Enabled();
    const XPButtonColors colors = ButtonColors(enabled, Pressed);
    canvas.Pen()->SetColor(colors.Pen);
    canvas.Brush()->SetColor(colors.Brush);
    SetColor(colors.Brush);
    canvas.RoundRect(R.left, R.top, R.right, R.bottom, XPButtonCorner, XPButtonCorner);

    if (enabled)
    {
        // A default button shows the focus line even unfocused, but no button shows it while
        // pressed or without TabStop.
        const bool focusLine = (Focused || FDefaultLook) && !Pressed && TabStop();
        for (const XPLine &line : ButtonShading(w, h, Pressed, focusLine))
        {
            canvas.Pen()->SetColor(line.Color);
            canvas.MoveTo(line.From.x, line.From.y);
            canvas.LineTo(line.To.x, line.To.y);
        }
    }

    canvas.SetFont(Font());
    if (!enabled)
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    // A changeable copy, since R is const.
    TRect text = R;
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void TXPButton::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_DRAWITEM: {
        const auto *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(Message.LParam);
        DrawButton(dis->hDC, dis->rcItem, (dis->itemState & ODS_SELECTED) != 0,
                   (dis->itemState & ODS_FOCUS) != 0);
        // A nonzero result reports that the item was drawn.
        Message.Result = 1;
        return;
    }
    case WM_LBUTTONDBLCLK:
        // An owner-drawn button turns a double click into a notification of its own; a quick
        // second click must press the button again like the first.
        Message.Msg = WM_LBUTTONDOWN;
        break;
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
        // The base handles the change first, so the repaint sees the new font or enabled state.
        TButton::WndProc(Message);
        Invalidate();
        return;
    }
    TButton::WndProc(Message);
}
