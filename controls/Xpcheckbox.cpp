/*
 * Paints and drives a check control. A left press sets FPressed, and a release inside the client
 * area while it is set calls Clicked. Losing the capture, cancel mode, disabling or hiding end the
 * press through CancelPress without a click. Space and the caption's accelerator go to
 * SpacePressed and AcceleratorPressed. TXPCheckBox toggles FChecked in Clicked, SpacePressed and
 * AcceleratorPressed, and its SetChecked repaints and fires OnClick.
 */
#include "controls/Xpcheckbox.h"

#include "controls/Xplook.h"

// --- TXPCheckControl --------------------------------------------------------------------------

TXPCheckControl::TXPCheckControl(TComponent *AOwner)
    : TCustomControl(AOwner), FFocusedColor(XPFocusedColor)
{
    // The control makes its clicks itself (on release inside, after a press on it).
    ControlStyle = TControlStyle{csCaptureMouse};
    SetBounds(0, 0, 121, 17);
}

void TXPCheckControl::SetFocusedColor(TColor Value)
{
    if (Value == FFocusedColor)
        return;
    FFocusedColor = Value;
    Invalidate();
}

TColor TXPCheckControl::CaptionColor()
{
    if (!Enabled())
        return clGrayText;
    return Focused() ? FFocusedColor : Font()->Color();
}

void TXPCheckControl::Paint()
{
    TCanvas *canvas = Canvas();
    const int w = Width(), h = Height();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(Rect(0, 0, w, h));
    DrawCell(canvas, CheckCellDest(h));
    // The brush is set again after DrawCell, so the caption's background is the control's colour.
    canvas->Brush()->SetColor(Color());
    canvas->Font()->SetColor(CaptionColor());
    TRect caption = CheckCaptionRect(w, h);
    canvas->DrawText(Caption(), caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void TXPCheckControl::KeyPress(char &Key)
{
    TCustomControl::KeyPress(Key);
    if (Key == ' ')
    {
        SpacePressed();
        // The space is consumed so it goes no further.
        Key = 0;
    }
}

void TXPCheckControl::CancelPress()
{
    FPressed = false;
    if (MouseCapture())
        SetMouseCapture(false);
}

void TXPCheckControl::HandleButtonDown()
{
    if (!Enabled())
        return;
    FPressed = true;
    // A press takes the focus when it can, so the caption switches to FocusedColor.
    if (CanFocus() && !Focused())
        SetFocus();
}

void TXPCheckControl::HandleButtonUp(TMessage &Message)
{
    if (!Enabled() || !FPressed)
        return;
    FPressed = false;
    // LParam holds the release point in client coordinates; a release outside ends the press
    // without a click.
    const TPoint p = SmallPointToPoint(Message.LParam);
    const TRect client = ClientRect();
    if (PtInRect(&client, p))
        Clicked();
}

void TXPCheckControl::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A quick second click is a second press, as on the system's check box.
        HandleButtonDown();
        break;
    case WM_LBUTTONUP:
        HandleButtonUp(Message);
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the release will not come here.
        if (reinterpret_cast<HWND>(Message.LParam) != Handle())
            CancelPress();
        break;
    case WM_CANCELMODE:
        TCustomControl::WndProc(Message);
        CancelPress();
        return;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
        CancelPress();
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_TEXTCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    case CM_DIALOGCHAR:
        // A result of 1 claims the key; otherwise it stays 0 and the dialog passes it on.
        if (IsAccel(static_cast<char>(Message.WParam)) && CanFocus())
        {
            AcceleratorPressed();
            Message.Result = 1;
        }
        return;
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Click();
        return;
    case BM_GETCHECK:
        Message.Result = FChecked ? BST_CHECKED : BST_UNCHECKED;
        return;
    case BM_SETCHECK:
        // Any value other than BST_CHECKED, BST_INDETERMINATE included, unchecks.
        SetChecked(Message.WParam == BST_CHECKED);
        return;
    }
    TCustomControl::WndProc(Message);
}

// --- TXPCheckBox ------------------------------------------------------------------------------

TXPCheckBox::TXPCheckBox(TComponent *AOwner) : TXPCheckControl(AOwner)
{
    SetTabStop(true);
}

void TXPCheckBox::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    Invalidate();
    // OnClick fires on every change, including those made by code or by BM_SETCHECK.
    Click();
}

void TXPCheckBox::Clicked()
{
    SetChecked(!FChecked);
}

void TXPCheckBox::AcceleratorPressed()
{
    SetFocus();
    SetChecked(!FChecked);
}

void TXPCheckBox::SpacePressed()
{
    SetChecked(!FChecked);
}

void TXPCheckBox::DrawCell(TCanvas *Canvas, const TRect &Dest)
{
    // The picture is loaded on each paint; CheckCellSource picks the part for the current state.
    TBitmap picture;
    LoadXPPicture(&picture, XPPicture::CheckButton);
    Canvas->CopyRect(Dest, picture.Canvas(), CheckCellSource(FChecked));
}
