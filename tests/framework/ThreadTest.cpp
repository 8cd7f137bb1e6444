/*
 * Checks the worker-thread class and the utility windows. Synchronize must run a worker's call on
 * the test thread whenever that thread pumps messages, waits in WaitFor, destroys the thread
 * object or calls CheckSynchronize. Other tests fix the order of Execute, OnTerminate and freeing,
 * capture exceptions in FatalException and raise EThread on misuse. LambdaThread turns a closure
 * into Execute; ConstructionProbe and StopEventThread check construction order and the
 * TerminatedSet wake-up. PumpUntil and PumpPending run the test thread's message loop so that
 * queued calls and notifications are delivered.
 */
#include "framework/Threads.h"
#include "support/MessagePump.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{

// A thread whose Execute is a closure; Destroyed (when given) tells that the object was freed.
class LambdaThread : public TThread
{
  public:
    using Body = std::function<void(LambdaThread &Self)>;
    explicit LambdaThread(Body ABody, bool *ADestroyed = nullptr)
        : FBody(std::move(ABody)), FDestroyed(ADestroyed)
    {
    }
    // The flag is set only after the worker has ended, so a test reading it sees a fully finished
    // destruction.
    ~LambdaThread() override
    {
        TerminateAndWait(); // Execute uses FBody
        if (FDestroyed)
            *FDestroyed = true;
    }
    using TThread::SetReturnValue;
    using TThread::Synchronize;

  protected:
    void Execute() override { FBody(*this); }

  private:
    Body FBody;
    bool *FDestroyed;
};

vcl::KernelHandle NewEvent()
{
    // Manual reset and initially clear: once set it stays set, so a later wait still sees it.
    return vcl::KernelHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
}

const char BoxTitle[] = "ThreadTest box";

// Posts IDOK to the window titled BoxTitle and returns TRUE so that enumeration goes on.
BOOL CALLBACK CloseIfTestBox(HWND wnd, LPARAM)
{
    char title[64] = "";
    GetWindowTextA(wnd, title, sizeof title);
    if (lstrcmpA(title, BoxTitle) == 0)
        PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// Closes this thread's message box (other test programs may show boxes at the same time).
void CloseTestBox()
{
    EnumThreadWindows(GetCurrentThreadId(), CloseIfTestBox, 0);
}

void CALLBACK SafetyClose(HWND, UINT, UINT_PTR, DWORD)
{
    CloseTestBox();
}

} // namespace

TEST(Thread, SynchronizeRunsOnTheUiThreadInsideAMessageBox)
{
    DWORD callThread = 0;
    bool inBox = false;
    bool ranInBox = false;
    LambdaThread thread([&](LambdaThread &self) {
        // The call closes the box itself, and inBox read inside it proves it ran during
        // MessageBoxA's modal loop.
        self.Synchronize([&] {
            callThread = GetCurrentThreadId();
            ranInBox = inBox;
            CloseTestBox();
        });
    });
    // Closes the box anyway if the call never comes, so that a fault fails instead of hanging.
    UINT_PTR safety = SetTimer(nullptr, 0, 5000, SafetyClose);
    thread.Start();
    // Setting inBox after Start is enough, because the call can only run once this thread pumps
    // messages inside MessageBoxA.
    inBox = true;
    MessageBoxA(nullptr, "Waiting for the worker's call", BoxTitle, MB_OK);
    inBox = false;
    KillTimer(nullptr, safety);
    thread.WaitFor();
    EXPECT_EQ(callThread, GetCurrentThreadId());
    EXPECT_TRUE(ranInBox);
}

TEST(Thread, OnTerminateRunsOnTheUiThreadAfterExecute)
{
    std::atomic<bool> executed{false};
    DWORD terminateThread = 0;
    bool executedFirst = false;
    TObject *sender = nullptr;
    LambdaThread thread([&](LambdaThread &) { executed = true; });
    thread.OnTerminate = [&](TObject *Sender) {
        terminateThread = GetCurrentThreadId();
        executedFirst = executed;
        sender = Sender;
    };
    thread.Start();
    // OnTerminate arrives as a message, so it only runs while the test thread pumps.
    ASSERT_TRUE(PumpUntil([&] { return terminateThread != 0; }));
    EXPECT_EQ(terminateThread, GetCurrentThreadId());
    EXPECT_TRUE(executedFirst);
    EXPECT_EQ(sender, &thread);
    EXPECT_TRUE(thread.Finished());
}

TEST(Thread, FreeOnTerminateFreesTheObjectAfterOnTerminate)
{
    bool destroyed = false;
    bool terminatedFirst = false;
    auto *thread = new LambdaThread([](LambdaThread &) {}, &destroyed);
    thread->SetFreeOnTerminate(true);
    // Records whether the object still existed when OnTerminate ran.
    thread->OnTerminate = [&](TObject *) { terminatedFirst = !destroyed; };
    thread->Start();
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
    EXPECT_TRUE(terminatedFirst);
}

TEST(Thread, FreeOnTerminateSetAfterTheEndStillFrees)
{
    // The owner's hand-over when the thread may have ended meanwhile.
    bool destroyed = false;
    bool terminated = false;
    auto *thread = new LambdaThread([](LambdaThread &) {}, &destroyed);
    thread->OnTerminate = [&](TObject *) { terminated = true; };
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return terminated; }));
    EXPECT_FALSE(destroyed);
    // Even though OnTerminate has already run, setting the flag must still lead to the object
    // being deleted.
    thread->SetFreeOnTerminate(true);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

TEST(Thread, FreeingBeforeTheEndNotificationCancelsIt)
{
    bool fired = false;
    auto *thread = new LambdaThread([](LambdaThread &) {});
    thread->OnTerminate = [&](TObject *) { fired = true; };
    thread->Start();
    thread->WaitFor(); // the notification is queued now
    // The queued notification must be dropped with the object rather than run on freed memory.
    delete thread;
    PumpPending();
    EXPECT_FALSE(fired);
}

TEST(Thread, WaitForRunsPendingCallsAndReturnsReturnValue)
{
    for (int value : {0, 42, -7})
    {
        SCOPED_TRACE(value);
        DWORD callThread = 0;
        LambdaThread thread([&](LambdaThread &self) {
            self.Synchronize([&] { callThread = GetCurrentThreadId(); });
            self.SetReturnValue(value);
        });
        thread.Start();
        // With no loop running, WaitFor must serve the pending Synchronize itself; otherwise the
        // worker would block and WaitFor would never return.
        EXPECT_EQ(thread.WaitFor(), value); // no message loop runs here
        EXPECT_EQ(thread.ReturnValue(), value);
        EXPECT_EQ(callThread, GetCurrentThreadId());
    }
    PumpPending();
}

TEST(Thread, FreeingAThreadThatWaitsInSynchronizeReturns)
{
    std::atomic<int> calls{0};
    vcl::KernelHandle handingOver = NewEvent();
    bool destroyed = false;
    auto *thread = new LambdaThread(
        [&](LambdaThread &self) {
            while (!self.Terminated())
            {
                // Signals before each Synchronize, so the test deletes the object while a call is
                // pending or about to be.
                SetEvent(handingOver.get());
                self.Synchronize([&] { ++calls; });
            }
        },
        &destroyed);
    thread->Start();
    ASSERT_EQ(WaitForSingleObject(handingOver.get(), 5000), WAIT_OBJECT_0);
    delete thread; // without pumping: the destructor itself must run the waiting call
    EXPECT_TRUE(destroyed);
    EXPECT_GE(calls.load(), 1);
    PumpPending();
}

namespace
{
// Records whether Execute ran while the constructor was still at work.
class ConstructionProbe : public TThread
{
  public:
    ConstructionProbe()
    {
        // A thread started by the base constructor would run Execute during this wait.
        ExecutedDuringConstruction = WaitForSingleObject(FExecuting.get(), 200) == WAIT_OBJECT_0;
        Built = true;
    }
    ~ConstructionProbe() override { TerminateAndWait(); }
    bool Built = false;
    bool ExecutedDuringConstruction = false;
    std::atomic<bool> Executed{false};
    bool SawBuilt = false;

  protected:
    void Execute() override
    {
        SetEvent(FExecuting.get());
        SawBuilt = Built;
        Executed = true;
    }

  private:
    vcl::KernelHandle FExecuting = NewEvent();
};
} // namespace

TEST(Thread, ExecuteRunsOnlyOnTheFinishedObject)
{
    ConstructionProbe probe;
    EXPECT_FALSE(probe.ExecutedDuringConstruction);
    EXPECT_FALSE(probe.Executed);
    // Start only after construction; SawBuilt shows that Execute saw Built already true.
    probe.Start();
    probe.WaitFor();
    EXPECT_TRUE(probe.SawBuilt);
    PumpPending();
}

TEST(Thread, AThreadNeverStartedIsFreedWithoutRunningExecute)
{
    std::atomic<bool> executed{false};
    auto *thread = new LambdaThread([&](LambdaThread &) { executed = true; });
    delete thread; // returns: the suspended thread is released, not waited for forever
    EXPECT_FALSE(executed);
    PumpPending();
}

TEST(Thread, ExceptionsEndInFatalException)
{
    struct Case
    {
        const char *Name;
        LambdaThread::Body Body;
    };
    const Case cases[] = {
        {"in Execute", [](LambdaThread &) { throw Exception("boom"); }},
        {"in a handed-over call",
         [](LambdaThread &self) { self.Synchronize([] { throw Exception("boom"); }); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Name);
        LambdaThread thread(c.Body);
        thread.Start();
        thread.WaitFor();
        ASSERT_TRUE(thread.FatalException());
        try
        {
            // Rethrowing the stored exception_ptr checks that the original Exception and its
            // message survive.
            std::rethrow_exception(thread.FatalException());
        }
        catch (const Exception &e)
        {
            EXPECT_EQ(e.Message(), "boom");
        }
    }
    PumpPending();
}

namespace
{
// Execute waits on its own stop event, which Terminate signals through TerminatedSet.
class StopEventThread : public TThread
{
  public:
    ~StopEventThread() override { TerminateAndWait(); }

    vcl::KernelHandle Waiting = NewEvent();

  protected:
    void Execute() override
    {
        // Set before blocking, so the test knows Execute is inside the wait when it calls
        // Terminate.
        SetEvent(Waiting.get());
        WaitForSingleObject(FStop.get(), INFINITE);
        // 1 shows that the wake-up came from Terminate.
        SetReturnValue(Terminated() ? 1 : 2);
    }
    // Terminate calls this hook, which lets a blocked Execute wake without polling Terminated.
    void TerminatedSet() override { SetEvent(FStop.get()); }

  private:
    vcl::KernelHandle FStop = NewEvent();
};
} // namespace

TEST(Thread, TerminateWakesAnExecuteThatWaitsOnItsOwnEvent)
{
    StopEventThread thread;
    thread.Start();
    ASSERT_EQ(WaitForSingleObject(thread.Waiting.get(), 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.Terminated());
    thread.Terminate();
    EXPECT_TRUE(thread.Terminated());
    EXPECT_EQ(thread.WaitFor(), 1);
    PumpPending();
}

TEST(Thread, MisuseRaises)
{
    StopEventThread thread;
    EXPECT_THROW(thread.WaitFor(), EThread); // not started: it would wait forever
    thread.Start();
    // The object is destroyed while running; its destructor's TerminateAndWait wakes it through
    // TerminatedSet.
    EXPECT_THROW(thread.Start(), EThread);
}

TEST(Thread, CheckSynchronizeServesALoopThatDispatchesNothing)
{
    std::atomic<bool> done{false};
    bool ranOnWorker = true;
    LambdaThread thread([&](LambdaThread &self) {
        ranOnWorker = CheckSynchronize(); // not the UI thread: does nothing
        self.Synchronize([&] { done = true; });
    });
    thread.Start();
    const DWORD start = GetTickCount();
    // Unsigned tick subtraction stays correct across counter wrap; the loop serves calls itself
    // and sleeps only when none ran.
    while (!done && GetTickCount() - start < 5000)
    {
        if (!CheckSynchronize())
            Sleep(1);
    }
    EXPECT_TRUE(done);
    thread.WaitFor();
    EXPECT_FALSE(ranOnWorker);
    PumpPending();
}

TEST(Thread, HandleIdAndPriority)
{
    StopEventThread thread;
    // The thread is never started, yet its handle and id already exist.
    EXPECT_NE(thread.Handle(), nullptr);
    EXPECT_NE(thread.ThreadID(), 0u);
    EXPECT_NE(thread.ThreadID(), MainThreadID());
    EXPECT_EQ(MainThreadID(), GetCurrentThreadId());
    thread.SetPriority(tpLower);
    EXPECT_EQ(thread.Priority(), tpLower);
}

// ---------------------------------------------------------------------------------------------
// Utility windows

TEST(UtilityWindow, DeliversPostedAndSentMessagesToItsMethod)
{
    std::vector<UINT> seen;
    // The closure's return value becomes SendMessage's result, so 21 yields 42; the posted message
    // needs pumping before it arrives.
    HWND wnd = AllocateHWnd([&](UINT Msg, WPARAM wParam, LPARAM) -> LRESULT {
        seen.push_back(Msg);
        return Msg == WM_APP + 1 ? static_cast<LRESULT>(wParam * 2) : 0;
    });
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(SendMessageA(wnd, WM_APP + 1, 21, 0), 42);
    PostMessageA(wnd, WM_APP + 2, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return seen.size() >= 2; }));
    DeallocateHWnd(wnd);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2})); // nothing of the destruction
}

TEST(UtilityWindow, CanBeFreedInsideItsOwnMethod)
{
    HWND wnd = nullptr;
    int calls = 0;
    wnd = AllocateHWnd([&](UINT Msg, WPARAM, LPARAM) -> LRESULT {
        if (Msg != WM_APP + 1)
            return 0;
        ++calls;
        // Freeing the window inside its own method still lets the return value 7 reach
        // SendMessage.
        DeallocateHWnd(wnd);
        return 7;
    });
    EXPECT_EQ(SendMessageA(wnd, WM_APP + 1, 0, 0), 7);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(calls, 1);
}

TEST(UtilityWindow, AnEscapingExceptionGoesToTheHandler)
{
    AnsiString caught;
    // The handler reads the exception in flight with a bare throw.
    SetCallbackExceptionHandler([&] {
        try
        {
            throw;
        }
        catch (const Exception &e)
        {
            caught = e.Message();
        }
    });
    HWND wnd = AllocateHWnd([](UINT Msg, WPARAM, LPARAM) -> LRESULT {
        if (Msg == WM_APP + 1)
            throw Exception("from the method");
        return 0;
    });
    SendMessageA(wnd, WM_APP + 1, 0, 0);
    DeallocateHWnd(wnd);
    // Reset so that later callbacks do not reach this closure, which refers to a local that will
    // be gone.
    SetCallbackExceptionHandler(nullptr);
    EXPECT_EQ(caught, "from the method");
}
