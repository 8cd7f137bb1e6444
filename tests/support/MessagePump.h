// Message pumping for tests that wait for posted messages, timer ticks or thread hand-overs.
#pragma once

#include <windows.h>
#include <functional>

// Dispatches the calling thread's messages until Done() holds or TimeoutMs has passed. The
// time-out only keeps a broken case from hanging the run; the result is Done().
inline bool PumpUntil(const std::function<bool()> &Done, DWORD TimeoutMs = 5000)
{
    const DWORD start = GetTickCount();
    while (!Done())
    {
        if (GetTickCount() - start > TimeoutMs)
            return Done();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (Done())
                return true;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Dispatches what is waiting in the queue now (bounded, for timers that keep posting).
inline void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
