/*
 * Checks TTimer through the message loop: its defaults, ticks that carry the timer as sender,
 * stopping by disabling it or by a zero interval, resuming, an interval change taking effect, and
 * freeing the timer or its owner from inside its own OnTimer. No test measures time. Each one
 * counts ticks while PumpUntil runs the loop, and a Reference timer ticking alongside serves as
 * the clock for "nothing happened". FlaggedTimer reports its destruction through a bool the test
 * owns, so frees made by an owner can be seen.
 */
#include "framework/Timers.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

// A timer that tells when it is freed.
class FlaggedTimer : public TTimer
{
  public:
    FlaggedTimer(TComponent *AOwner, bool *ADestroyed) : TTimer(AOwner), FDestroyed(ADestroyed) {}
    // The destructor writes through the pointer, so the flag must outlive the timer; each test
    // keeps it on its own stack for the whole case.
    ~FlaggedTimer() override { *FDestroyed = true; }

  private:
    bool *FDestroyed;
};

// A second timer that keeps ticking: "no tick of the timer under test while this one ticked
// several times" stands in for "it stopped", without measuring time.
struct Reference
{
    TTimer Timer{nullptr};
    int Ticks = 0;
    Reference()
    {
        Timer.SetInterval(10);
        Timer.OnTimer = [this](TObject *) { ++Ticks; };
    }
    bool TicksMore(int Count)
    {
        // The target counts from the ticks already seen, so only ticks after this call count
        // toward Count.
        const int target = Ticks + Count;
        return PumpUntil([&] { return Ticks >= target; });
    }
};

} // namespace

TEST(Timer, Defaults)
{
    TTimer timer(nullptr);
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
    // OnTimer is tested as a bool, so an unset handler converts to false.
    EXPECT_FALSE(timer.OnTimer);
}

TEST(Timer, FiresWithItselfAsSender)
{
    TTimer timer(nullptr);
    int ticks = 0;
    TObject *sender = nullptr;
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject *Sender) {
        ++ticks;
        sender = Sender;
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(sender, &timer);
}

TEST(Timer, StopsWhenDisabledOrIntervalZero)
{
    struct Case
    {
        const char *Name;
        void (*Stop)(TTimer &);
    };
    const Case cases[] = {
        {"disabled", [](TTimer &t) { t.SetEnabled(false); }},
        {"interval 0", [](TTimer &t) { t.SetInterval(0); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Name);
        Reference reference;
        TTimer timer(nullptr);
        int ticks = 0;
        timer.SetInterval(10);
        timer.OnTimer = [&](TObject *) {
            // Stopping from inside the first tick shows that the change holds even while the
            // timer's own event is being delivered; any later tick would push ticks past 1.
            if (++ticks == 1)
                c.Stop(timer);
        };
        ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
        ASSERT_TRUE(reference.TicksMore(5));
        EXPECT_EQ(ticks, 1);
    }
}

TEST(Timer, EnablingAgainResumesTheTicks)
{
    TTimer timer(nullptr);
    int ticks = 0;
    // The timer is disabled before the interval and handler are set, so no tick can arrive while
    // the test is still setting it up.
    timer.SetEnabled(false);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject *) { ++ticks; };
    Reference reference;
    ASSERT_TRUE(reference.TicksMore(3));
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
}

TEST(Timer, ANewIntervalTakesOverAtOnce)
{
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject *) { ++ticks; };
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    // After this the old 10 ms schedule must not go on; five reference ticks of 10 ms each pass
    // with ticks unchanged.
    timer.SetInterval(100000);
    const int before = ticks;
    Reference reference;
    ASSERT_TRUE(reference.TicksMore(5));
    EXPECT_EQ(ticks, before);
    // Going back to 10 shows that the long interval did not leave the timer stopped for good.
    timer.SetInterval(10);
    EXPECT_TRUE(PumpUntil([&] { return ticks > before; }));
}

TEST(Timer, FreeingTheTimerInsideOnTimerIsSafe)
{
    struct Case
    {
        const char *Name;
        bool FreeOwner; // free the timer's owner (which frees the timer) instead of the timer
    };
    for (const Case &c : {Case{"the timer", false}, Case{"its owner", true}})
    {
        SCOPED_TRACE(c.Name);
        bool destroyed = false;
        int ticks = 0;
        auto *owner = new TComponent(nullptr);
        auto *timer = new FlaggedTimer(owner, &destroyed);
        timer->SetInterval(10);
        // The handler deletes the object that holds it, so ++ticks comes before the delete and
        // nothing is touched after it.
        timer->OnTimer = [&, owner, timer](TObject *) {
            ++ticks;
            if (c.FreeOwner)
                delete owner;
            else
                delete timer;
        };
        // destroyed turns true only in ~FlaggedTimer: it runs directly, or through the owner
        // freeing the component it owns.
        ASSERT_TRUE(PumpUntil([&] { return destroyed; }));
        Reference reference;
        ASSERT_TRUE(reference.TicksMore(3));
        EXPECT_EQ(ticks, 1);
        // Only when the timer alone was freed is the owner still alive; in the other case it is
        // already gone.
        if (!c.FreeOwner)
            delete owner;
    }
}

TEST(Timer, OwnerFreesItsTimer)
{
    bool destroyed = false;
    auto *owner = new TComponent(nullptr);
    auto *timer = new FlaggedTimer(owner, &destroyed);
    timer->SetInterval(10);
    int ticks = 0;
    timer->OnTimer = [&](TObject *) { ++ticks; };
    // The owner is deleted before any pumping, so the timer is freed at once and no tick can reach
    // the handler.
    delete owner;
    EXPECT_TRUE(destroyed);
    Reference reference;
    ASSERT_TRUE(reference.TicksMore(3));
    EXPECT_EQ(ticks, 0);
}
