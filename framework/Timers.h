// TTimer: a non-visual component that fires OnTimer every Interval milliseconds.
//
// The ticks come through a hidden utility window of the thread that made the timer (the UI
// thread), so OnTimer runs there, from whatever loop dispatches its messages, modal ones
// included. The system timer runs while Enabled and Interval > 0; a tick with no OnTimer does
// nothing. A handler may free its own timer (or the timer's owner): nothing of the timer is
// used after the handler returns.
#pragma once

#include "framework/Classes.h"
#include "framework/Threads.h"

#include <windows.h>

class TTimer : public TComponent
{
  public:
    explicit TTimer(TComponent *AOwner); // raises EOSError when the window cannot be made
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds; 0 stops the ticks. Setting another value starts the interval afresh.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);

    TNotifyEvent OnTimer;

  private:
    LRESULT WndMethod(UINT Msg, WPARAM wParam, LPARAM lParam);
    // Stops the system timer and starts it again when the timer should run. Raises EOSError
    // when the system has no timer left.
    void UpdateTimer();

    static constexpr UINT_PTR TimerId = 1;
    UtilWindow FWindow;
    unsigned FInterval = 1000;
    bool FEnabled = true;
};
