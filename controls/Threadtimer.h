// TThreadTimer: a timer whose ticks are timed by a worker thread and run on the UI thread.
//
// How it works
// - Enabling the timer makes a TTimerThread (created suspended, given the timer's Priority,
//   then started). The worker waits Interval milliseconds (at least 10) on its stop event and
//   then posts a tick message to the timer's hidden utility window, which belongs to the UI
//   thread. The tick message carries the number of the worker that sent it.
// - The worker never waits for the UI thread: it only posts. A tick still waiting in the queue
//   is not posted again, so a UI thread that is busy elsewhere finds one late tick, not a pile.
// - On the UI thread the tick fires OnTimer, unless the timer was disabled (or disabled and
//   enabled again) after the worker posted it: the worker number tells stale ticks apart.
// - Disabling terminates the worker: Terminate signals its stop event, so a worker in its wait
//   ends at once, and the timer waits for it and frees it. Because the worker never waits for
//   the UI thread, that wait is short and cannot deadlock, also when OnTimer itself disables or
//   deletes the timer. There is never more than one worker per timer.
// - Deleting the timer stops the worker the same way and destroys the utility window, so ticks
//   still queued for it are dropped. OnTimer may delete its own timer: nothing of the timer is
//   used after the handler returns.
#pragma once

#include "framework/Classes.h"
#include "framework/Threads.h"

#include <windows.h>
#include <memory>

class TTimerThread;

class TThreadTimer : public TComponent
{
  public:
    explicit TThreadTimer(TComponent *AOwner); // raises EOSError when the window cannot be made
    ~TThreadTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds between ticks. Setting another value while enabled starts the interval
    // afresh (with a new worker).
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value);

    // The system id of the running worker, 0 while disabled (for diagnostics and tests).
    DWORD WorkerThreadID() const;

    TNotifyEvent OnTimer;

    // Posted by the worker to the timer's window: wParam is the worker's number.
    static constexpr UINT WM_THREADTICK = WM_APP + 1;

  private:
    friend class TTimerThread;

    LRESULT WndMethod(UINT Msg, WPARAM wParam, LPARAM lParam);
    void StartWorker();
    void StopWorker();

    UtilWindow FWindow;
    unsigned FInterval = 3000;
    TThreadPriority FPriority = tpNormal;
    bool FEnabled = false;
    unsigned FWorkerNumber = 0; // the number of the running worker, or of the last one
    std::unique_ptr<TTimerThread> FThread;
};
