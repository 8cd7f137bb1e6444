#include "controls/Threadtimer.h"

#include <algorithm>
#include <atomic>

// The worker of a TThreadTimer: waits the interval, posts a tick, until it is terminated.
class TTimerThread : public TThread
{
  public:
    TTimerThread(HWND AWindow, unsigned ANumber, unsigned AInterval)
        : FWindow(AWindow), FNumber(ANumber), FInterval(AInterval),
          FStop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        if (!FStop)
            throw EThread("Cannot create the stop event of a timer thread: " +
                          SysErrorMessage(GetLastError()));
    }
    ~TTimerThread() override { TerminateAndWait(); } // Execute uses the members

    // The UI thread took the posted tick: the next one may be posted.
    void TickTaken() { FTickPosted = false; }

  protected:
    void Execute() override
    {
        // Short intervals would make the worker spin; 10 ms is the floor.
        constexpr unsigned MinInterval = 10;
        const DWORD wait = std::max(MinInterval, FInterval);
        while (!Terminated())
        {
            if (WaitForSingleObject(FStop.get(), wait) != WAIT_TIMEOUT || Terminated())
                break;
            if (!FTickPosted.exchange(true))
                PostMessageA(FWindow, TThreadTimer::WM_THREADTICK, FNumber, 0);
        }
    }
    void TerminatedSet() override { SetEvent(FStop.get()); }

  private:
    HWND FWindow;
    unsigned FNumber;
    unsigned FInterval;
    vcl::KernelHandle FStop;
    std::atomic<bool> FTickPosted{false};
};

TThreadTimer::TThreadTimer(TComponent *AOwner) : TComponent(AOwner)
{
    FWindow = UtilWindow(AllocateHWnd(
        [this](UINT Msg, WPARAM wParam, LPARAM lParam) { return WndMethod(Msg, wParam, lParam); }));
}

TThreadTimer::~TThreadTimer()
{
    FEnabled = false;
    StopWorker();
    FWindow.reset();
}

void TThreadTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    if (!Value)
    {
        FEnabled = false;
        StopWorker();
        return;
    }
    StartWorker();
    FEnabled = true;
}

void TThreadTimer::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    if (FEnabled)
    {
        StopWorker();
        StartWorker();
    }
}

void TThreadTimer::SetPriority(TThreadPriority Value)
{
    FPriority = Value;
    if (FThread)
        FThread->SetPriority(Value);
}

DWORD TThreadTimer::WorkerThreadID() const
{
    return FThread ? FThread->ThreadID() : 0;
}

void TThreadTimer::StartWorker()
{
    auto thread = std::make_unique<TTimerThread>(FWindow.get(), ++FWorkerNumber, FInterval);
    thread->SetPriority(FPriority);
    thread->Start();
    FThread = std::move(thread);
}

void TThreadTimer::StopWorker()
{
    // Out of the member first: a handler running during the wait sees no worker.
    std::unique_ptr<TTimerThread> thread = std::move(FThread);
    thread.reset();
}

LRESULT TThreadTimer::WndMethod(UINT Msg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (Msg != WM_THREADTICK)
        return 0;
    // Posted by a worker that has been stopped since: the tick is stale.
    if (!FEnabled || !FThread || wParam != FWorkerNumber)
        return 0;
    FThread->TickTaken();
    if (OnTimer)
    {
        // A copy: the handler may delete this timer, and its closure with it.
        TNotifyEvent handler = OnTimer;
        handler(this);
    }
    return 0;
}
