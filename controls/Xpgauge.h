// TXPGauge: the progress bar of the progress windows, the archive properties and the disk
// panel. It takes unsigned 64-bit values (byte counts of large copies need no scaling), draws
// separate blocks or one smooth bar in a rounded frame with a light gloss, and can estimate the
// seconds left from the rate of progress, reporting each estimate through OnRemainSeconds.
//
// The estimate is timed by a TThreadTimer; its ticks and the estimate run on the UI thread,
// which is also the only thread that writes Progress.
//
// The arithmetic (filled steps, where the bar and its gaps go, the estimate) is in plain
// functions and classes below, so it can be checked without a window.
#pragma once

#include "framework/Controls.h"
#include "framework/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TThreadTimer;

// --- Arithmetic -------------------------------------------------------------------------------

// Filled steps: Progress x TotalStep / MaxValue, truncated, without overflow for any 64-bit
// values. Progress at or above MaxValue fills the bar; MaxValue 0 or TotalStep <= 0 give 0.
int GaugeStep(uint64_t Progress, uint64_t MaxValue, int TotalStep);

// The steps that fit a bar of this size when the steps follow the size: one block is as wide
// as the bar is high (Height - 5, with its gap), inside a 3-pixel frame. 0 when none fits.
int GaugeTotalStep(int Width, int Height);

// Where a gauge's parts go, in client pixels.
struct TGaugeLayout
{
    bool HasBar = false;     // false: the frame only
    TRect Bar{};             // filled with the bar colour
    int GlossLines = 0;      // light lines at the bar's top and bottom, the outermost lightest
    std::vector<TRect> Gaps; // cleared with the background between blocks
};
TGaugeLayout LayoutGauge(int Width, int Height, int Step, int TotalStep, bool Smooth);

// The colour of the inner shadow line for a background colour (RGB, not a system colour):
// every channel c becomes |c - 60|, so dark channels turn lighter instead of clamping at 0.
TColor GaugeShadowColor(TColor Background);
// Every channel raised by Amount, at most 255.
TColor LightenColor(TColor Color, int Amount);

// Seconds left when Done units took ElapsedMs and Remaining units are to go: Remaining x
// ElapsedMs / Done / 1000, truncated; INT_MAX when larger. -1 when nothing was done or no time
// passed (no rate to go by); 0 when nothing remains.
int EstimateRemainSeconds(uint64_t Remaining, uint64_t Done, uint32_t ElapsedMs);

// The running estimate of a gauge: the progress and the time of the previous tick, and the
// pause state. Times are GetTickCount milliseconds; their difference is taken modulo 2^32, so
// the counter's wrap after 49.7 days does not matter.
class TRemainEstimate
{
  public:
    void Start(uint32_t Now);
    // Around a question to the user. Ticks while paused are ignored, and the time of the pause
    // is left out of the next estimate: the rate is that of the work alone. A second Pause
    // before Restart changes nothing, nor does a Restart without a Pause.
    void Pause(uint32_t Now);
    void Restart(uint32_t Now);
    bool Paused() const { return FPaused; }
    // A timer tick at Now with the gauge's values. Returns the new estimate in seconds, or -1
    // when the tick gives none: paused, no time passed since the last tick, or no progress
    // (also when the progress went back). Every tick that is not ignored starts a new period.
    int Tick(uint32_t Now, uint64_t Progress, uint64_t MaxValue);

  private:
    uint32_t FLastTick = 0;
    uint64_t FLastProgress = 0;
    bool FPaused = false;
    uint32_t FPausedAt = 0;
};

// --- TXPGauge ---------------------------------------------------------------------------------

class TXPGauge : public TGraphicControl
{
  public:
    explicit TXPGauge(TComponent *AOwner);
    ~TXPGauge() override;

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    // A darker line inside the top and left edges.
    bool InnerShadow() const { return FInnerShadow; }
    void SetInnerShadow(bool Value);
    // Ignored when unchanged or above MaxValue. A change of the filled steps repaints at once
    // and lets the application handle its messages (the progress windows work on the UI
    // thread). Reaching MaxValue ends the estimate, keeping the last RemainSeconds.
    uint64_t Progress() const { return FProgress; }
    void SetProgress(uint64_t Value);
    // Never 0: setting 0 is ignored.
    uint64_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(uint64_t Value);
    // Steps of a full bar. Only a Smooth gauge takes a value (1 to Width - 6); otherwise the
    // steps follow the size.
    int TotalStep() const { return FTotalStep; }
    void SetTotalStep(int Value);
    TColor BarColor() const { return FBarColor; }
    void SetBarColor(TColor Value);
    // One continuous bar instead of blocks.
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    // The last estimate of the seconds left; -1 for none.
    int RemainSeconds() const { return FRemainSeconds; }
    void SetRemainSeconds(int Value) { FRemainSeconds = Value; }

    // Starts estimating: Progress goes back to 0 (without a repaint) and a new timer ticks every
    // three seconds.
    void Start();
    // Around questions to the user: the time in between is left out of the estimate.
    void Pause() { FEstimate.Pause(Clock()); }
    void Restart() { FEstimate.Restart(Clock()); }
    bool Paused() const { return FEstimate.Paused(); }
    // Ends estimating: RemainSeconds becomes -1 and OnRemainSeconds fires. Nothing when not
    // estimating.
    void Stop();
    // The estimate's timer while estimating, else nullptr.
    TThreadTimer *Timer() const { return FTimer; }

    // Fired after each estimate and on Stop.
    TNotifyEvent OnRemainSeconds;
    // The milliseconds the estimate is timed by (GetTickCount unless a test sets a clock).
    std::function<uint32_t()> Clock = [] { return static_cast<uint32_t>(GetTickCount()); };

  protected:
    void Paint() override;
    void Resize() override;

  private:
    // Recomputes Step; true when it changed.
    bool UpdateStep();
    // Makes TotalStep follow the size (unless Smooth); true when Step changed with it.
    bool FollowSize();
    void FreeTimer();
    void TimerTick(TObject *Sender);
    // Repaints now and lets the application handle its messages; false when this gauge was
    // deleted meanwhile.
    bool RepaintAndPump();
    void DrawGauge(TCanvas *Canvas, int Width, int Height);

    TColor FBorderColor = 0x3C3C3C;
    bool FInnerShadow = true;
    uint64_t FProgress = 0;
    uint64_t FMaxValue = 100;
    int FTotalStep = 6;
    TColor FBarColor = 0x31D32E;
    bool FSmooth = false;
    int FRemainSeconds = -1;
    int FStep = 0;
    TRemainEstimate FEstimate;
    TThreadTimer *FTimer = nullptr;
    TBitmap FBuffer;
    // Cleared by the destructor: code that pumped messages checks it before going on.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
