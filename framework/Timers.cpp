#include "framework/Timers.h"

#include "framework/SysUtils.h"
#include "framework/Threads.h"

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner)
{
    // The window is a member: one that UpdateTimer fails after is freed with it.
    FWindow = UtilWindow(AllocateHWnd(
        [this](UINT Msg, WPARAM wParam, LPARAM lParam) { return WndMethod(Msg, wParam, lParam); }));
    UpdateTimer();
}

TTimer::~TTimer()
{
    // Destroying the window also stops its system timer; ticks already queued go with it.
    FWindow.reset();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    KillTimer(FWindow.get(), TimerId);
    if (FEnabled && FInterval > 0 && !SetTimer(FWindow.get(), TimerId, FInterval, nullptr))
    {
        DWORD code = GetLastError();
        throw EOSError("Not enough timers available", code);
    }
}

LRESULT TTimer::WndMethod(UINT Msg, WPARAM wParam, LPARAM)
{
    if (Msg == WM_TIMER && wParam == TimerId && FEnabled && OnTimer)
    {
        // A copy: the handler may free this timer and its closure with it. This must stay the
        // last use of the object.
        TNotifyEvent handler = OnTimer;
        handler(this);
    }
    return 0;
}
