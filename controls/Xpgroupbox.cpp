/*
 * Paints the group box itself: a rounded frame in LineColor that starts half a text line down,
 * with the caption in a box of the control's colour cut into the frame's top edge. WndProc
 * repaints after an enabled or colour change, because Paint reads both.
 */
#include "controls/Xpgroupbox.h"

#include "controls/Xplook.h"

TXPGroupBox::TXPGroupBox(TComponent *AOwner) : TCustomGroupBox(AOwner), FLineColor(XPGroupLineColor)
{
    SetColor(clBtnFace);
}

void TXPGroupBox::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    Invalidate();
}

void TXPGroupBox::Paint()
{
    TCanvas *canvas = Canvas();
    canvas->SetFont(Font());
    // The height of "0" in the control's font sets both the frame's top (half of it) and the
    // caption box's height.
    const int h = canvas->TextHeight("0");
    const TRect frame = GroupFrameRect(Width(), Height(), h);
    canvas->Pen()->SetColor(FLineColor);
    canvas->Brush()->SetColor(Color());
    canvas->RoundRect(frame.left, frame.top, frame.right, frame.bottom, XPGroupCorner,
                      XPGroupCorner);
    const AnsiString text = Caption();
    if (text.empty())
        return;
    TRect measured = Rect(8, 0, 8, h);
    // With DT_CALCRECT nothing is drawn: measured only grows to the text's width, which sizes the
    // caption box.
    canvas->DrawText(text, measured, DT_SINGLELINE | DT_CALCRECT);
    TRect box = GroupCaptionRect(measured.right - measured.left, h);
    // Filled with the brush set to Color(), this box hides the frame line under the caption before
    // the text is drawn over it with a clear brush.
    canvas->FillRect(box);
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    canvas->DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void TXPGroupBox::WndProc(TMessage &Message)
{
    TCustomGroupBox::WndProc(Message);
    if (Message.Msg == CM_ENABLEDCHANGED || Message.Msg == CM_COLORCHANGED)
        Invalidate();
}
