/*
 * Replaces the sunken border with a frame drawn in a non-client margin. WM_NCCALCSIZE shrinks the
 * client area by XPEditFrame on each side after the base has computed it, WM_NCPAINT draws the
 * frame over the whole window, and a colour change redraws it. With AutoSize the height follows
 * the font's text height, measured on a screen DC, but only after loading.
 */
#include "controls/Xpedit.h"

#include "controls/Xplook.h"

namespace
{
int TextHeightOf(const TFont *Font)
{
    vcl::WindowDc screen(nullptr);
    TDcCanvas canvas(screen.get());
    canvas.SetFont(Font);
    return canvas.TextHeight("0");
}
} // namespace

TXPEdit::TXPEdit(TComponent *AOwner) : TCustomEdit(AOwner), FBorderColor(XPBorderColor)
{
    SetBorderStyle(bsNone);
}

void TXPEdit::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    RedrawBorder();
}

void TXPEdit::Loaded()
{
    TCustomEdit::Loaded();
    AdjustHeight();
}

void TXPEdit::AdjustHeight()
{
    if (!AutoSize() || Loading())
        return;
    SetHeight(EditAutoHeight(TextHeightOf(Font())));
    Invalidate();
}

void TXPEdit::PaintBorder(HDC DC)
{
    TDcCanvas canvas(DC);
    TRect r = Rect(0, 0, Width(), Height());
    canvas.Brush()->SetColor(FBorderColor);
    canvas.FrameRect(r);
    InflateRect(&r, -1, -1);
    canvas.Brush()->SetColor(Color());
    canvas.FrameRect(r);
}

void TXPEdit::RedrawBorder()
{
    if (!HandleAllocated())
        return;
    vcl::WholeWindowDc dc(Handle());
    if (dc.get())
        PaintBorder(dc.get());
}

void TXPEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_NCCALCSIZE:
        TCustomEdit::WndProc(Message);
        // With WParam set, the rectangle is rgrc[0] of an NCCALCSIZE_PARAMS; otherwise LParam
        // points to a plain RECT.
        if (Message.WParam)
            InflateRect(&reinterpret_cast<NCCALCSIZE_PARAMS *>(Message.LParam)->rgrc[0],
                        -XPEditFrame, -XPEditFrame);
        else
            InflateRect(reinterpret_cast<RECT *>(Message.LParam), -XPEditFrame, -XPEditFrame);
        return;
    case WM_NCPAINT: {
        vcl::WholeWindowDc dc(Handle());
        if (dc.get())
            PaintBorder(dc.get());
        // The base is not called, so the system draws no border of its own.
        Message.Result = 0;
        return;
    }
    case CM_COLORCHANGED:
        TCustomEdit::WndProc(Message);
        RedrawBorder();
        return;
    }
    TCustomEdit::WndProc(Message);
}
