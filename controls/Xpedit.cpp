#include "controls/Xpedit.h"

#include "controls/Xplook.h"

namespace
{
int TextHeightOf(const TFont *Font)
{
    vcl::WindowDc screen(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screen.get());
    canvas.SetFont(Font);
    int height = canvas.TextHeight("0");
    canvas.SetHandle(nullptr);
    return height;
}

// The DC of the whole window, frame included, given back on every path.
class WholeWindowDc
{
  public:
    explicit WholeWindowDc(HWND Wnd) : FWnd(Wnd), FDc(GetWindowDC(Wnd)) {}
    ~WholeWindowDc()
    {
        if (FDc)
            ReleaseDC(FWnd, FDc);
    }
    WholeWindowDc(const WholeWindowDc &) = delete;
    WholeWindowDc &operator=(const WholeWindowDc &) = delete;
    HDC get() const { return FDc; }

  private:
    HWND FWnd;
    HDC FDc;
};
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
    TCanvas canvas;
    canvas.SetHandle(DC);
    TRect r = Rect(0, 0, Width(), Height());
    canvas.Brush()->SetColor(FBorderColor);
    canvas.FrameRect(r);
    InflateRect(&r, -1, -1);
    canvas.Brush()->SetColor(Color());
    canvas.FrameRect(r);
    canvas.SetHandle(nullptr);
}

void TXPEdit::RedrawBorder()
{
    if (!HandleAllocated())
        return;
    WholeWindowDc dc(Handle());
    if (dc.get())
        PaintBorder(dc.get());
}

void TXPEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_NCCALCSIZE:
        TCustomEdit::WndProc(Message);
        if (Message.WParam)
            InflateRect(&reinterpret_cast<NCCALCSIZE_PARAMS *>(Message.LParam)->rgrc[0],
                        -XPEditFrame, -XPEditFrame);
        else
            InflateRect(reinterpret_cast<RECT *>(Message.LParam), -XPEditFrame, -XPEditFrame);
        return;
    case WM_NCPAINT: {
        WholeWindowDc dc(Handle());
        if (dc.get())
            PaintBorder(dc.get());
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
