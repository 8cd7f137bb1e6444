#include "controls/Xpgauge.h"

#include "controls/Threadtimer.h"
#include "framework/Forms.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// --- Arithmetic -------------------------------------------------------------------------------

namespace
{

// A x B / C truncated, for C > 0, exact for all 64-bit values: the product is formed in 128
// bits (byte counts above 4 GB times milliseconds or pixels overflow 64). UINT64_MAX when the
// quotient itself does not fit.
uint64_t MulDivSaturated(uint64_t A, uint64_t B, uint64_t C)
{
    const uint64_t aLo = A & 0xFFFFFFFFu, aHi = A >> 32;
    const uint64_t bLo = B & 0xFFFFFFFFu, bHi = B >> 32;
    const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    uint64_t lo = (mid << 32) | (ll & 0xFFFFFFFFu);
    const uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    if (hi >= C)
        return UINT64_MAX;
    // Long division one bit at a time; the remainder starts as the high half (below C).
    uint64_t quotient = 0, remainder = hi;
    for (int i = 0; i < 64; ++i)
    {
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | (lo >> 63);
        lo <<= 1;
        quotient <<= 1;
        if (carry || remainder >= C)
        {
            remainder -= C;
            quotient |= 1;
        }
    }
    return quotient;
}

// Left edge of the bar and of the first block, inside the frame.
constexpr int BarInset = 3;

} // namespace

int GaugeStep(uint64_t Progress, uint64_t MaxValue, int TotalStep)
{
    if (MaxValue == 0 || TotalStep <= 0)
        return 0;
    // MaxValue may have been lowered below Progress: a full bar, never more.
    if (Progress >= MaxValue)
        return TotalStep;
    return static_cast<int>(MulDivSaturated(Progress, static_cast<uint64_t>(TotalStep), MaxValue));
}

int GaugeTotalStep(int Width, int Height)
{
    const int block = Height - 5;
    if (block <= 0 || Width <= 6)
        return 0;
    return (Width - 6) / block;
}

TGaugeLayout LayoutGauge(int Width, int Height, int Step, int TotalStep, bool Smooth)
{
    TGaugeLayout layout;
    const int right = Width - BarInset, bottom = Height - BarInset;
    if (TotalStep <= 0 || Step <= 0 || right <= BarInset || bottom <= BarInset)
        return layout;
    Step = std::min(Step, TotalStep);
    const int block = Height - 5;
    int x;
    if (Smooth)
    {
        x = (Width - 6) * Step / TotalStep + BarInset;
    }
    else
    {
        x = block * Step + BarInset;
        // Less than a block would be left over: the last block reaches the end.
        if (right - x < block)
            x = right;
    }
    x = std::min(x, right);
    layout.HasBar = true;
    layout.Bar = Rect(BarInset, BarInset, x, bottom);

    const int barHeight = bottom - BarInset;
    const int lines = barHeight % 2 == 0 ? (barHeight - 2) / 2 : (barHeight - 1) / 2;
    layout.GlossLines = std::clamp(lines, 0, 2);

    if (!Smooth)
        for (int j = 1; j <= Step; ++j)
        {
            TRect gap = Rect(j * block + 1, BarInset, std::min(j * block + 3, x), bottom);
            if (gap.right > gap.left)
                layout.Gaps.push_back(gap);
        }
    return layout;
}

TColor GaugeShadowColor(TColor Background)
{
    const int r = std::abs(GetRValue(Background) - 60);
    const int g = std::abs(GetGValue(Background) - 60);
    const int b = std::abs(GetBValue(Background) - 60);
    return static_cast<TColor>(RGB(r, g, b));
}

TColor LightenColor(TColor Color, int Amount)
{
    const int r = std::min(255, GetRValue(Color) + Amount);
    const int g = std::min(255, GetGValue(Color) + Amount);
    const int b = std::min(255, GetBValue(Color) + Amount);
    return static_cast<TColor>(RGB(r, g, b));
}

int EstimateRemainSeconds(uint64_t Remaining, uint64_t Done, uint32_t ElapsedMs)
{
    if (Done == 0 || ElapsedMs == 0)
        return -1;
    const uint64_t seconds = MulDivSaturated(Remaining, ElapsedMs, Done) / 1000;
    return seconds > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(seconds);
}

void TRemainEstimate::Start(uint32_t Now)
{
    FLastTick = Now;
    FLastProgress = 0;
    FPaused = false;
}

void TRemainEstimate::Pause(uint32_t Now)
{
    if (FPaused)
        return;
    FPaused = true;
    FPausedAt = Now;
}

void TRemainEstimate::Restart(uint32_t Now)
{
    if (!FPaused)
        return;
    FPaused = false;
    // The period in progress goes on as if the pause had not been (modulo 2^32 like the ticks).
    FLastTick += Now - FPausedAt;
}

int TRemainEstimate::Tick(uint32_t Now, uint64_t Progress, uint64_t MaxValue)
{
    if (FPaused)
        return -1;
    const uint32_t elapsed = Now - FLastTick; // modulo 2^32: right across the counter's wrap
    if (elapsed == 0)
        return -1;
    // Progress that went back (a new job without Start) is no progress, not a huge one.
    const uint64_t done = Progress > FLastProgress ? Progress - FLastProgress : 0;
    FLastTick = Now;
    FLastProgress = Progress;
    if (done == 0)
        return -1;
    const uint64_t remaining = MaxValue > Progress ? MaxValue - Progress : 0;
    return EstimateRemainSeconds(remaining, done, elapsed);
}

// --- TXPGauge ---------------------------------------------------------------------------------

TXPGauge::TXPGauge(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // The buffer covers the whole area, the corners outside the frame included.
    ControlStyle << csOpaque;
    SetColor(clWindow);
    SetBounds(Left(), Top(), 100, 20); // Resize makes TotalStep follow the size
}

TXPGauge::~TXPGauge()
{
    *FAlive = false;
    FreeTimer();
}

void TXPGauge::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    Invalidate();
}

void TXPGauge::SetInnerShadow(bool Value)
{
    if (Value == FInnerShadow)
        return;
    FInnerShadow = Value;
    Invalidate();
}

void TXPGauge::SetBarColor(TColor Value)
{
    if (Value == FBarColor)
        return;
    FBarColor = Value;
    Invalidate();
}

void TXPGauge::SetProgress(uint64_t Value)
{
    if (Value == FProgress || Value > FMaxValue)
        return;
    FProgress = Value;
    if (UpdateStep() && !RepaintAndPump())
        return;
    if (Value == FMaxValue && FTimer)
        FreeTimer();
}

void TXPGauge::SetMaxValue(uint64_t Value)
{
    if (Value == FMaxValue || Value == 0)
        return;
    if (!FSmooth)
        FTotalStep = GaugeTotalStep(Width(), Height());
    FMaxValue = Value;
    if (UpdateStep())
        Invalidate();
}

void TXPGauge::SetTotalStep(int Value)
{
    if (!FSmooth || Value == FTotalStep || Value <= 0 || Value > Width() - 6)
        return;
    FTotalStep = Value;
    if (UpdateStep())
        Invalidate();
}

void TXPGauge::SetSmooth(bool Value)
{
    if (Value == FSmooth)
        return;
    FSmooth = Value;
    FollowSize();
    UpdateStep();
    Invalidate();
}

bool TXPGauge::UpdateStep()
{
    const int step = GaugeStep(FProgress, FMaxValue, FTotalStep);
    if (step == FStep)
        return false;
    FStep = step;
    return true;
}

bool TXPGauge::FollowSize()
{
    if (FSmooth)
        return false;
    const int total = GaugeTotalStep(Width(), Height());
    if (total == FTotalStep)
        return false;
    FTotalStep = total;
    return UpdateStep();
}

void TXPGauge::Resize()
{
    TGraphicControl::Resize();
    // A bar needs at least one pixel between the frame's insets.
    if (Height() <= 5)
    {
        SetHeight(6); // comes back here with the new height
        return;
    }
    FollowSize();
}

bool TXPGauge::RepaintAndPump()
{
    const std::shared_ptr<bool> alive = FAlive;
    Repaint();
    Application->ProcessMessages();
    return *alive;
}

void TXPGauge::FreeTimer()
{
    TThreadTimer *timer = FTimer;
    FTimer = nullptr;
    delete timer;
}

void TXPGauge::Start()
{
    FreeTimer();
    FTimer = new TThreadTimer(this);
    // Directly: the bar keeps showing the last job until the first progress of this one.
    FProgress = 0;
    FTimer->OnTimer = [this](TObject *Sender) { TimerTick(Sender); };
    FTimer->SetEnabled(true);
    FEstimate.Start(Clock());
}

void TXPGauge::Stop()
{
    if (!FTimer)
        return;
    FTimer->OnTimer = nullptr;
    FTimer->SetEnabled(false);
    FreeTimer();
    FRemainSeconds = -1;
    if (OnRemainSeconds)
        OnRemainSeconds(this);
}

void TXPGauge::TimerTick(TObject *Sender)
{
    const int seconds = FEstimate.Tick(Clock(), FProgress, FMaxValue);
    if (seconds < 0)
        return;
    FRemainSeconds = seconds;
    // The handler and the pump may end the job, close the window or start again.
    const std::shared_ptr<bool> alive = FAlive;
    if (OnRemainSeconds)
        OnRemainSeconds(this);
    if (!*alive)
        return;
    Application->ProcessMessages();
    if (!*alive)
        return;
    // Near the end the estimate only jumps about: keep the last one.
    if (seconds < 3 && FTimer && FTimer == Sender)
        FTimer->SetEnabled(false);
}

void TXPGauge::Paint()
{
    const int width = Width(), height = Height();
    if (width <= 0 || height <= 0)
        return;
    FBuffer.SetSize(width, height);
    DrawGauge(FBuffer.Canvas(), width, height);
    ::BitBlt(Canvas()->Handle(), 0, 0, width, height, FBuffer.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TXPGauge::DrawGauge(TCanvas *Target, int Width, int Height)
{
    // The corners outside the rounded frame show the parent's colour.
    Target->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    Target->FillRect(Rect(0, 0, Width, Height));
    Target->Brush()->SetColor(Color());
    Target->Pen()->SetColor(FBorderColor);
    Target->Pen()->SetWidth(1);
    Target->RoundRect(0, 0, Width, Height, 5, 5);

    if (FInnerShadow)
    {
        const TColor shadow = GaugeShadowColor(ColorToRGB(Color()));
        Target->Pen()->SetColor(shadow);
        Target->MoveTo(2, 1);
        Target->LineTo(Width - 2, 1);
        Target->MoveTo(1, 2);
        Target->LineTo(1, Height - 2);
        Target->SetPixels(2, 2, shadow);
    }

    FollowSize();
    const TGaugeLayout layout = LayoutGauge(Width, Height, FStep, FTotalStep, FSmooth);
    if (!layout.HasBar)
        return;
    const TRect &bar = layout.Bar;
    Target->Brush()->SetColor(FBarColor);
    Target->FillRect(bar);
    const TColor barRgb = ColorToRGB(FBarColor);
    for (int i = 0; i < layout.GlossLines; ++i)
    {
        Target->Pen()->SetColor(LightenColor(barRgb, (layout.GlossLines - i) * 30));
        Target->MoveTo(bar.left, bar.top + i);
        Target->LineTo(bar.right, bar.top + i);
        Target->MoveTo(bar.left, bar.bottom - 1 - i);
        Target->LineTo(bar.right, bar.bottom - 1 - i);
    }
    Target->Brush()->SetColor(Color());
    for (const TRect &gap : layout.Gaps)
        Target->FillRect(gap);
}
