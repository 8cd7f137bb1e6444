/*
 * A radio button built on TXPCheckControl. SetChecked keeps at most one checked button per
 * GroupIndex among the buttons of the same parent, moves the tab stop with the check and fires
 * Click when checking. Mouse clicks reach SetChecked through Clicked, and keyboard focus reaches
 * it through WndProc.
 */
#include "controls/Xpradiobutton.h"

#include "controls/Xplook.h"

TXPRadioButton::TXPRadioButton(TComponent *AOwner) : TXPCheckControl(AOwner)
{
    SetTabStop(false);
}

void TXPRadioButton::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    // Only the checked button is a tab stop, so Tab enters a group at its checked button.
    SetTabStop(Value);
    FChecked = Value;
    if (Value)
    {
        // FChecked is already true here, so a sibling that unchecks itself never turns back to
        // this button; unchecking fires no Click and does not recurse further.
        if (TWinControl *parent = Parent())
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (auto *other = dynamic_cast<TXPRadioButton *>(parent->Controls(i));
                    other && other != this && other->FGroupIndex == FGroupIndex)
                    other->SetChecked(false);
        Click();
    }
    Invalidate();
}

void TXPRadioButton::Clicked()
{
    if (!FChecked)
        SetChecked(true);
}

void TXPRadioButton::AcceleratorPressed()
{
    SetFocus();
}

TColor TXPRadioButton::CaptionColor()
{
    return Focused() ? FocusedColor() : Font()->Color();
}

void TXPRadioButton::DrawCell(TCanvas *Canvas, const TRect &Dest)
{
    TBitmap picture;
    LoadXPPicture(&picture, XPPicture::RadioButton);
    // The cell gets its own 13 x 13 bitmap, so that the transparency applies to that cell alone
    // when it is drawn.
    TBitmap cell;
    cell.SetSize(XPCheckCellSize, XPCheckCellSize);
    cell.Canvas()->CopyRect(Rect(0, 0, XPCheckCellSize, XPCheckCellSize), picture.Canvas(),
                            CheckCellSource(FChecked));
    cell.SetTransparent(true);
    Canvas->Draw(Dest.left, Dest.top, &cell);
}

void TXPRadioButton::WndProc(TMessage &Message)
{
    TXPCheckControl::WndProc(Message);
    // Reaching the button with the keyboard checks it; a mouse press leaves that to the
    // release, so that a press dragged off the button changes nothing.
    if (Message.Msg == WM_SETFOCUS && !Pressed())
        SetChecked(true);
}
