/*
 * Shows a bordered pop-up tip over a screen rectangle, then hides it when its hide timer fires.
 * ShowAt first calls HideTip, which stops the timer and destroys the window. It then places the
 * window 4 pixels taller than the rectangle, keeps it on the virtual desktop, shows it topmost
 * without activation and restarts the timer for DisplayTime. Because each hide destroys the
 * window, every show makes it again.
 */
#include "controls/Tooltip.h"

#include "framework/Timers.h"

#include <algorithm>

TToolTip::TToolTip(TComponent *AOwner)
    : TCustomControl(AOwner), FHideTimer(std::make_unique<TTimer>(nullptr))
{
    SetParentColor(false);
    SetColor(clInfoBk);
    FHideTimer->SetEnabled(false);
    // HideTip disables this timer before destroying the window, so each shown tip is hidden at
    // most once.
    FHideTimer->OnTimer = [this](TObject *) { HideTip(); };
}

TToolTip::~TToolTip()
{
    // The timer member outlives this body, so clearing the handler keeps it from calling HideTip
    // on a tip being torn down.
    FHideTimer->OnTimer = nullptr;
}

void TToolTip::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    // Shown only by ShowAt, topmost and without activation; WS_VISIBLE here would show it at
    // creation, above whatever the user works in.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.ClassStyle |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void TToolTip::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_NCHITTEST:
        Message.Result = HTTRANSPARENT;
        return;
    case WM_ERASEBKGND:
        // Paint fills the whole client area.
        Message.Result = 1;
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

bool TToolTip::IsHideMessage(UINT Msg)
{
    switch (Msg)
    {
    case WM_KILLFOCUS:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_COMMAND:
    case WM_MOUSEWHEEL:
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
    case CM_APPKEYDOWN:
    case CM_APPSYSCOMMAND:
        return true;
    default:
        return false;
    }
}

void TToolTip::ShowTip()
{
    const TRect &r = FTipRect;
    // An all-zero rectangle is FTipRect's unset default.
    if (FTipText.empty() || (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0))
        return;
    ShowAt(FTipText, FTipRect);
}

void TToolTip::ShowAt(const AnsiString &Text, const TRect &R)
{
    HideTip();
    FTipText = Text;
    const int width = R.right - R.left;
    // For example, R = (100, 200, 180, 216) gives a width of 80 and a height of 20.
    const int height = R.bottom + 4 - R.top;
    // The whole desktop (all monitors); its origin need not be 0, 0.
    const int deskLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int deskTop = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int deskRight = deskLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int deskBottom = deskTop + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    int left = R.left;
    int top = R.top;
    // With a desktop bottom of 1080 and a top of 1070, a height of 20 moves the top to 1060.
    if (top + height > deskBottom)
        top = deskBottom - height;
    if (left + width > deskRight)
        left = deskRight - width;
    // A tip wider or taller than the desktop keeps its start (the name's beginning) on it.
    top = std::max(top, deskTop);
    left = std::max(left, deskLeft);
    SetBounds(left, top, width, height);
    ::SetWindowPos(Handle(), HWND_TOPMOST, left, top, width, height,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Without the max, a DisplayTime of 0 would give interval 0, and a negative one would wrap to
    // a huge unsigned value.
    FHideTimer->SetInterval(static_cast<unsigned>(std::max(1, FDisplayTime)));
    FHideTimer->SetEnabled(true);
}

void TToolTip::HideTip()
{
    FHideTimer->SetEnabled(false);
    DestroyWnd();
}

bool TToolTip::TipShown()
{
    // HandleAllocated is tested first, so a hidden (destroyed) tip answers false before Handle()
    // is called.
    return HandleAllocated() && ::IsWindowVisible(Handle());
}

void TToolTip::Paint()
{
    TCanvas *canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clInfoBk);
    canvas->FillRect(client);
    canvas->SetFont(Font());
    canvas->Font()->SetColor(clInfoText);
    // Clear brush: the text goes over the fill without painting a box of its own.
    canvas->Brush()->SetStyle(bsClear);
    TRect text = client;
    text.left = 2;
    // This centres the text vertically: a client height of 20 with a text height of 14 gives a top
    // of 3.
    text.top = (client.bottom - canvas->TextHeight(FTipText)) / 2;
    canvas->DrawText(FTipText, text, DT_NOPREFIX);
}
