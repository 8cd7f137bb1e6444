// The progress gauge: its arithmetic (steps, layout, estimate) directly, then the control on a
// hidden form, painted into a memory bitmap, and its estimate driven by a real timer.
#include "controls/Xpgauge.h"

#include "controls/Threadtimer.h"
#include "support/MessagePump.h"
#include "support/WindowTesting.h"

#include <climits>
#include <memory>
#include <string>

namespace
{

constexpr uint64_t GB = 1024ull * 1024 * 1024;

// RECT has no ==; compared as text, so a failure shows both.
std::string Str(const TRect &R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + "-" + std::to_string(R.right) +
           "," + std::to_string(R.bottom);
}

// --- Arithmetic -------------------------------------------------------------------------------

TEST(GaugeArithmetic, StepIsProgressTimesStepsOverMaximum)
{
    struct Case
    {
        uint64_t Progress, Max;
        int TotalStep, Step;
    } cases[] = {
        {50, 100, 6, 3},
        {0, 100, 6, 0},
        {16, 100, 6, 0}, // truncated
        {17, 100, 6, 1},
        {99, 100, 6, 5},
        {100, 100, 6, 6},
        {150, 100, 6, 6},       // the maximum was lowered below the progress: full, not more
        {50, 0, 6, 0},          // no maximum
        {50, 100, 0, 0},        // no steps fit
        {3 * GB, 6 * GB, 6, 3}, // above 2^32
        {6 * GB - 1, 6 * GB, 6, 5},
        {UINT64_MAX - 1, UINT64_MAX, 1000, 999}, // the product needs more than 64 bits
        {UINT64_MAX / 2, UINT64_MAX, 94, 46},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Step, GaugeStep(c.Progress, c.Max, c.TotalStep))
            << c.Progress << " of " << c.Max << " in " << c.TotalStep;
}

TEST(GaugeArithmetic, TotalStepFollowsTheSize)
{
    struct Case
    {
        int Width, Height, TotalStep;
    } cases[] = {{100, 20, 6}, {200, 20, 12}, {100, 6, 94}, {6, 20, 0}, {0, 0, 0}, {100, 5, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(c.TotalStep, GaugeTotalStep(c.Width, c.Height)) << c.Width << "x" << c.Height;
}

TEST(GaugeArithmetic, BlocksAreAsWideAsTheBarIsHighWithTwoPixelGaps)
{
    const TGaugeLayout half = LayoutGauge(100, 20, 3, 6, false);
    ASSERT_TRUE(half.HasBar);
    EXPECT_EQ(Str(Rect(3, 3, 48, 17)), Str(half.Bar));
    ASSERT_EQ(3u, half.Gaps.size());
    EXPECT_EQ(Str(Rect(16, 3, 18, 17)), Str(half.Gaps[0]));
    EXPECT_EQ(Str(Rect(31, 3, 33, 17)), Str(half.Gaps[1]));
    EXPECT_EQ(Str(Rect(46, 3, 48, 17)), Str(half.Gaps[2]));
    EXPECT_EQ(2, half.GlossLines);

    // Less than a block would be left over: the last block reaches the frame.
    const TGaugeLayout full = LayoutGauge(100, 20, 6, 6, false);
    EXPECT_EQ(97, full.Bar.right);
    EXPECT_EQ(6u, full.Gaps.size());
}

TEST(GaugeArithmetic, SmoothBarHasNoGaps)
{
    const TGaugeLayout layout = LayoutGauge(106, 20, 5, 10, true);
    ASSERT_TRUE(layout.HasBar);
    EXPECT_EQ(Str(Rect(3, 3, 53, 17)), Str(layout.Bar));
    EXPECT_TRUE(layout.Gaps.empty());
    // More steps than the total (never set that way, but never drawn past the frame).
    EXPECT_EQ(103, LayoutGauge(106, 20, 40, 10, true).Bar.right);
}

TEST(GaugeArithmetic, NothingIsDrawnWithoutStepsOrRoom)
{
    struct Case
    {
        int Width, Height, Step, TotalStep;
        bool Smooth;
    } cases[] = {
        {100, 20, 0, 6, false}, {100, 20, 3, 0, true}, // no division by a zero TotalStep
        {100, 20, -1, 6, true}, {100, 6, 3, 6, false}, // a bar 0 pixels high
        {6, 20, 1, 1, true},    {0, 0, 1, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(LayoutGauge(c.Width, c.Height, c.Step, c.TotalStep, c.Smooth).HasBar)
            << c.Width << "x" << c.Height << " step " << c.Step << "/" << c.TotalStep;
}

TEST(GaugeArithmetic, GlossGrowsWithTheBarsHeightUpToTwoLines)
{
    struct Case
    {
        int Height, Lines;
    } cases[] = {{7, 0}, {8, 0}, {9, 1}, {10, 1}, {11, 2}, {12, 2}, {40, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(c.Lines, LayoutGauge(200, c.Height, 1, 1, true).GlossLines) << c.Height;
}

TEST(GaugeArithmetic, ShadowTurnsDarkChannelsLighterAndLightenCaps)
{
    EXPECT_EQ(static_cast<TColor>(RGB(195, 195, 195)), GaugeShadowColor(clWhite));
    EXPECT_EQ(static_cast<TColor>(RGB(50, 40, 140)), GaugeShadowColor(RGB(10, 100, 200)));
    EXPECT_EQ(static_cast<TColor>(RGB(60, 60, 60)), GaugeShadowColor(clBlack));
    EXPECT_EQ(static_cast<TColor>(RGB(90, 255, 255)), LightenColor(RGB(30, 200, 255), 60));
}

TEST(GaugeArithmetic, EstimateIsRemainingOverRateInSeconds)
{
    struct Case
    {
        uint64_t Remaining, Done;
        uint32_t ElapsedMs;
        int Seconds;
    } cases[] = {
        {50, 50, 3000, 3}, // exact: no rounding down to 2 on the way
        {90, 10, 3000, 27},
        {1, 3, 3000, 1},
        {1, 4, 3000, 0},    // truncated
        {0, 10, 3000, 0},   // done
        {100, 0, 3000, -1}, // no progress: no rate
        {100, 10, 0, -1},   // no time passed
        {6 * GB, 64ull << 20, 3000, 288},
        {5 * GB, 1, 1000, INT_MAX},           // more seconds than an int holds
        {UINT64_MAX, 1, UINT32_MAX, INT_MAX}, // the product exceeds 64 bits
        {UINT64_MAX, UINT64_MAX, 3000, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Seconds, EstimateRemainSeconds(c.Remaining, c.Done, c.ElapsedMs))
            << c.Remaining << " left, " << c.Done << " in " << c.ElapsedMs << " ms";
}

TEST(RemainEstimate, EachTickMeasuresTheProgressSinceThePreviousOne)
{
    TRemainEstimate estimate;
    estimate.Start(1000);
    EXPECT_EQ(27, estimate.Tick(4000, 10, 100));  // 90 left at 10 per 3 s
    EXPECT_EQ(-1, estimate.Tick(4000, 20, 100));  // no time passed: ignored
    EXPECT_EQ(6, estimate.Tick(7000, 40, 100));   // 60 left at 30 per 3 s
    EXPECT_EQ(-1, estimate.Tick(10000, 40, 100)); // no progress: no estimate
    EXPECT_EQ(6, estimate.Tick(13000, 60, 100));  // the stalled period is not counted
}

TEST(RemainEstimate, APauseIsLeftOutOfTheNextEstimate)
{
    TRemainEstimate estimate;
    estimate.Start(0);
    EXPECT_EQ(27, estimate.Tick(3000, 10, 100));
    // 1 s of work, 10 s of a question (asked twice over), 2 s of work.
    estimate.Pause(4000);
    estimate.Pause(9000);
    EXPECT_TRUE(estimate.Paused());
    EXPECT_EQ(-1, estimate.Tick(6000, 10, 100));
    EXPECT_EQ(-1, estimate.Tick(9000, 15, 100));
    estimate.Restart(14000);
    estimate.Restart(15000);
    EXPECT_FALSE(estimate.Paused());
    // 10 units in the 3 s of work: 80 left take 24 s (counting the pause, 104 s).
    EXPECT_EQ(24, estimate.Tick(16000, 20, 100));
    EXPECT_EQ(21, estimate.Tick(19000, 30, 100));
}

TEST(RemainEstimate, SurvivesTheTickCounterWrapAndProgressGoingBack)
{
    TRemainEstimate estimate;
    estimate.Start(0xFFFFF000u);
    EXPECT_EQ(45, estimate.Tick(0xFFFFF000u + 5000u, 10, 100)); // wraps past 0
    estimate.Start(0);
    EXPECT_EQ(3, estimate.Tick(3000, 50, 100));
    EXPECT_EQ(-1, estimate.Tick(6000, 20, 100)); // went back: no estimate, not 0 seconds
    EXPECT_EQ(21, estimate.Tick(9000, 30, 100));
}

// --- The control ------------------------------------------------------------------------------

class GaugeTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Form.reset(MakeTestForm(200, 100));
        Form->SetColor(clBtnFace);
        Gauge = new TXPGauge(Form.get());
        Gauge->SetBounds(GaugeLeft, GaugeTop, 100, 20);
        Gauge->SetParent(Form.get());
    }
    void TearDown() override
    {
        Form.reset();
        WindowTest::TearDown();
    }
    // The form painted into a bitmap; pixels are read in the gauge's coordinates.
    void PaintForm()
    {
        Picture.SetSize(200, 100);
        Form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Picture.Canvas()->Handle()));
    }
    TColor At(int X, int Y) { return Picture.Canvas()->Pixels(GaugeLeft + X, GaugeTop + Y); }

    static constexpr int GaugeLeft = 20, GaugeTop = 30;
    std::unique_ptr<TForm> Form;
    TXPGauge *Gauge = nullptr;
    TBitmap Picture;
};

TEST_F(GaugeTest, ConstructorSetsTheDefaults)
{
    TXPGauge fresh(nullptr);
    EXPECT_EQ(100, fresh.Width());
    EXPECT_EQ(20, fresh.Height());
    EXPECT_EQ(6, fresh.TotalStep());
    EXPECT_EQ(0u, fresh.Progress());
    EXPECT_EQ(100u, fresh.MaxValue());
    EXPECT_EQ(0x3C3C3C, fresh.BorderColor());
    EXPECT_EQ(0x31D32E, fresh.BarColor());
    EXPECT_EQ(clWindow, fresh.Color());
    EXPECT_TRUE(fresh.InnerShadow());
    EXPECT_FALSE(fresh.Smooth());
    EXPECT_EQ(-1, fresh.RemainSeconds());
    EXPECT_EQ(nullptr, fresh.Timer());
}

TEST_F(GaugeTest, SettersRefuseValuesOutOfRange)
{
    Gauge->SetProgress(40);
    Gauge->SetProgress(101);
    EXPECT_EQ(40u, Gauge->Progress());
    Gauge->SetMaxValue(0);
    EXPECT_EQ(100u, Gauge->MaxValue());
    Gauge->SetMaxValue(6 * GB);
    EXPECT_EQ(6 * GB, Gauge->MaxValue());
    Gauge->SetProgress(5 * GB);
    EXPECT_EQ(5 * GB, Gauge->Progress());

    // Without Smooth the steps follow the size.
    Gauge->SetTotalStep(10);
    EXPECT_EQ(6, Gauge->TotalStep());
    Gauge->SetWidth(200);
    EXPECT_EQ(12, Gauge->TotalStep());
    Gauge->SetSmooth(true);
    Gauge->SetTotalStep(194);
    EXPECT_EQ(194, Gauge->TotalStep());
    for (int bad : {0, -3, 195})
    {
        Gauge->SetTotalStep(bad);
        EXPECT_EQ(194, Gauge->TotalStep()) << bad;
    }
    Gauge->SetSmooth(false);
    EXPECT_EQ(12, Gauge->TotalStep());
}

TEST_F(GaugeTest, AHeightOfFiveOrLessBecomesSix)
{
    Gauge->SetHeight(4);
    EXPECT_EQ(6, Gauge->Height());
    EXPECT_EQ(94, Gauge->TotalStep());
}

TEST_F(GaugeTest, HalfwayPaintsThreeBlocksInTheFrame)
{
    Gauge->SetProgress(50);
    PaintForm();
    const TColor background = ColorToRGB(clWindow);
    const TColor bar = 0x31D32E;
    // Frame, inner shadow, corners showing the form.
    EXPECT_EQ(0x3C3C3C, At(50, 0));
    EXPECT_EQ(0x3C3C3C, At(50, 19));
    EXPECT_EQ(0x3C3C3C, At(0, 10));
    EXPECT_EQ(GaugeShadowColor(background), At(50, 1));
    EXPECT_EQ(GaugeShadowColor(background), At(1, 10));
    EXPECT_EQ(ColorToRGB(clBtnFace), At(0, 0));
    // Blocks 3-15, 18-30, 33-45 in the bar colour below the gloss; gaps and the rest clear.
    for (int x : {3, 15, 18, 30, 33, 45})
        EXPECT_EQ(bar, At(x, 10)) << x;
    for (int x : {16, 17, 31, 32, 46, 47, 48, 60, 96})
        EXPECT_EQ(background, At(x, 10)) << x;
    // Gloss: the outermost lines lightest.
    EXPECT_EQ(LightenColor(bar, 60), At(10, 3));
    EXPECT_EQ(LightenColor(bar, 30), At(10, 4));
    EXPECT_EQ(bar, At(10, 5));
    EXPECT_EQ(LightenColor(bar, 60), At(10, 16));
    EXPECT_EQ(LightenColor(bar, 30), At(10, 15));
}

TEST_F(GaugeTest, SmoothBarAndColoursFollowTheProperties)
{
    Gauge->SetSmooth(true);
    Gauge->SetTotalStep(94);
    Gauge->SetInnerShadow(false);
    Gauge->SetBarColor(clBlue);
    Gauge->SetBorderColor(clRed);
    Gauge->SetColor(clYellow);
    Gauge->SetProgress(50);
    PaintForm();
    EXPECT_EQ(clRed, At(50, 0));
    EXPECT_EQ(clYellow, At(50, 1)); // no shadow
    for (int x : {3, 16, 17, 49})
        EXPECT_EQ(clBlue, At(x, 10)) << x;
    EXPECT_EQ(clYellow, At(50, 10));
}

TEST_F(GaugeTest, LargeByteCountsFillCorrectly)
{
    Gauge->SetMaxValue(6 * GB);
    Gauge->SetProgress(3 * GB);
    PaintForm();
    EXPECT_EQ(0x31D32E, At(45, 10));
    EXPECT_EQ(ColorToRGB(clWindow), At(48, 10));
}

TEST_F(GaugeTest, StopWithoutStartFiresNothing)
{
    int events = 0;
    Gauge->OnRemainSeconds = [&](TObject *) { ++events; };
    Gauge->Stop();
    EXPECT_EQ(0, events);
}

TEST_F(GaugeTest, StartThenStopResetsTheEstimate)
{
    Gauge->SetProgress(60);
    int events = 0;
    Gauge->OnRemainSeconds = [&](TObject *) { ++events; };
    Gauge->SetRemainSeconds(12);
    Gauge->Start();
    EXPECT_EQ(0u, Gauge->Progress());
    ASSERT_NE(nullptr, Gauge->Timer());
    EXPECT_TRUE(Gauge->Timer()->Enabled());
    EXPECT_EQ(3000u, Gauge->Timer()->Interval());
    Gauge->Stop();
    EXPECT_EQ(nullptr, Gauge->Timer());
    EXPECT_EQ(-1, Gauge->RemainSeconds());
    EXPECT_EQ(1, events);
}

TEST_F(GaugeTest, TicksEstimateOnTheUIThreadAndAShortEstimateEndsThem)
{
    std::vector<int> estimates;
    DWORD thread = 0;
    Gauge->OnRemainSeconds = [&](TObject *Sender) {
        EXPECT_EQ(Gauge, Sender);
        thread = GetCurrentThreadId();
        estimates.push_back(Gauge->RemainSeconds());
    };
    Gauge->Start();
    Gauge->Timer()->SetInterval(20);
    Gauge->SetProgress(90);
    ASSERT_TRUE(PumpUntil([&] { return !estimates.empty(); }));
    EXPECT_EQ(MainThreadID(), thread);
    // 10 left at 90 per tick of some 20 ms: well below 3 s, so the estimate stops there.
    EXPECT_EQ(0, estimates[0]);
    ASSERT_NE(nullptr, Gauge->Timer());
    EXPECT_FALSE(Gauge->Timer()->Enabled());

    // Reaching the maximum ends the timer and keeps the last estimate.
    Gauge->SetProgress(100);
    EXPECT_EQ(nullptr, Gauge->Timer());
    EXPECT_EQ(0, Gauge->RemainSeconds());
    EXPECT_EQ(1u, estimates.size());
}

TEST_F(GaugeTest, AWindowMayCloseFromTheEstimateEvent)
{
    bool fired = false;
    Gauge->OnRemainSeconds = [&](TObject *) {
        fired = true;
        Form.reset(); // deletes the gauge and its timer in the middle of a tick
    };
    Gauge->Start();
    Gauge->Timer()->SetInterval(10);
    Gauge->SetProgress(1);
    ASSERT_TRUE(PumpUntil([&] { return fired; }));
    EXPECT_EQ(nullptr, Form);
    PumpPending();
}

} // namespace
