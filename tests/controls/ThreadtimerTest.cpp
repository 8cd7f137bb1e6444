// The worker-timed timer: ticks reach the UI thread, and every way of stopping it ends the
// worker without waiting on a tick.
#include "controls/Threadtimer.h"

#include "framework/Handles.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// The timer's tick message (the same number as the thread hand-over message of the framework).
constexpr UINT Tick = TThreadTimer::WM_THREADTICK;

// A handle on the timer's worker, kept after the timer lets it go, to see that it has ended.
vcl::KernelHandle OpenWorker(const TThreadTimer &Timer)
{
    return vcl::KernelHandle(
        OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, Timer.WorkerThreadID()));
}

bool Ended(const vcl::KernelHandle &Worker)
{
    return WaitForSingleObject(Worker.get(), 0) == WAIT_OBJECT_0;
}

// Waits (bounded) until a tick has been posted to this thread, without dispatching it.
bool WaitForPostedTick()
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, Tick, Tick, PM_NOREMOVE))
    {
        if (GetTickCount() - start > 5000)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
    return true;
}

class ThreadTimerTest : public ::testing::Test
{
  protected:
    void TearDown() override { PumpPending(); }
    std::unique_ptr<TThreadTimer> Timer = std::make_unique<TThreadTimer>(nullptr);
};

TEST_F(ThreadTimerTest, StartsDisabledWithThreeSecondsAndNormalPriority)
{
    EXPECT_FALSE(Timer->Enabled());
    EXPECT_EQ(3000u, Timer->Interval());
    EXPECT_EQ(tpNormal, Timer->Priority());
    EXPECT_EQ(0u, Timer->WorkerThreadID());
}

TEST_F(ThreadTimerTest, TicksRunOnTheUIThreadWithTheTimerAsSender)
{
    std::vector<DWORD> threads;
    TObject *sender = nullptr;
    Timer->SetInterval(10);
    Timer->OnTimer = [&](TObject *Sender) {
        sender = Sender;
        threads.push_back(GetCurrentThreadId());
    };
    Timer->SetEnabled(true);
    ASSERT_NE(0u, Timer->WorkerThreadID());
    EXPECT_NE(MainThreadID(), Timer->WorkerThreadID());
    ASSERT_TRUE(PumpUntil([&] { return threads.size() >= 3; }));
    EXPECT_EQ(Timer.get(), sender);
    for (DWORD id : threads)
        EXPECT_EQ(MainThreadID(), id);
}

TEST_F(ThreadTimerTest, WorkerTakesThePriority)
{
    Timer->SetPriority(tpLower);
    Timer->SetEnabled(true);
    vcl::KernelHandle worker = OpenWorker(*Timer);
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, GetThreadPriority(worker.get()));
    Timer->SetPriority(tpHigher);
    EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, GetThreadPriority(worker.get()));
}

TEST_F(ThreadTimerTest, DisablingEndsTheWorkerEvenInALongWait)
{
    Timer->SetInterval(600000);
    Timer->SetEnabled(true);
    Timer->SetEnabled(true); // already enabled: the same worker
    vcl::KernelHandle worker = OpenWorker(*Timer);
    ASSERT_TRUE(worker);
    const DWORD id = Timer->WorkerThreadID();
    Timer->SetEnabled(true);
    EXPECT_EQ(id, Timer->WorkerThreadID());

    Timer->SetEnabled(false);
    EXPECT_TRUE(Ended(worker));
    EXPECT_FALSE(Timer->Enabled());
    EXPECT_EQ(0u, Timer->WorkerThreadID());
}

TEST_F(ThreadTimerTest, DeletingEndsTheWorkerEvenInALongWait)
{
    Timer->SetInterval(600000);
    Timer->SetEnabled(true);
    vcl::KernelHandle worker = OpenWorker(*Timer);
    Timer.reset();
    EXPECT_TRUE(Ended(worker));
}

TEST_F(ThreadTimerTest, AHandlerMayDisableItsTimerAndEnableItAgain)
{
    int ticks = 0;
    vcl::KernelHandle first;
    Timer->SetInterval(10);
    Timer->OnTimer = [&](TObject *) {
        if (++ticks == 1)
            Timer->SetEnabled(false);
    };
    Timer->SetEnabled(true);
    first = OpenWorker(*Timer);
    ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }));
    EXPECT_TRUE(Ended(first));
    EXPECT_FALSE(Timer->Enabled());

    Timer->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
}

TEST_F(ThreadTimerTest, AHandlerMayDeleteItsTimer)
{
    vcl::KernelHandle worker;
    bool fired = false;
    Timer->SetInterval(10);
    Timer->OnTimer = [&](TObject *) {
        fired = true;
        Timer.reset();
    };
    Timer->SetEnabled(true);
    worker = OpenWorker(*Timer);
    ASSERT_TRUE(PumpUntil([&] { return fired; }));
    EXPECT_EQ(nullptr, Timer);
    EXPECT_TRUE(Ended(worker));
    PumpPending(); // a tick the worker posted meanwhile goes nowhere
}

TEST_F(ThreadTimerTest, ATickPostedBeforeDisablingIsDropped)
{
    int ticks = 0;
    Timer->OnTimer = [&](TObject *) { ++ticks; };
    Timer->SetInterval(10);
    Timer->SetEnabled(true);
    ASSERT_TRUE(WaitForPostedTick());
    Timer->SetEnabled(false);
    // Enabled again before the stale tick is handled: it belongs to the old worker.
    Timer->SetInterval(600000);
    Timer->SetEnabled(true);
    PumpPending();
    EXPECT_EQ(0, ticks);
}

TEST_F(ThreadTimerTest, ABusyUIThreadFindsOneTickNotAPile)
{
    int ticks = 0;
    Timer->OnTimer = [&](TObject *) { ++ticks; };
    Timer->SetInterval(10);
    Timer->SetEnabled(true);
    ASSERT_TRUE(WaitForPostedTick());
    // Many intervals pass while the UI thread dispatches nothing.
    Sleep(200);
    std::vector<MSG> queued;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, Tick, Tick, PM_REMOVE))
        queued.push_back(msg);
    EXPECT_EQ(1u, queued.size());
    for (const MSG &m : queued)
        DispatchMessageA(&m);
    EXPECT_EQ(1, ticks);
}

} // namespace
