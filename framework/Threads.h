// Worker threads and their hand-over to the user-interface thread, and the hidden utility
// windows that non-visual components use to receive messages.
//
// The user-interface (UI) thread is the program's main thread: the one that ran the static
// initialisation. Calls handed over by Synchronize, thread-end notifications (OnTerminate,
// FreeOnTerminate) and timer ticks all run there, from whatever loop dispatches its messages.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <atomic>
#include <exception>
#include <functional>

// ---------------------------------------------------------------------------------------------
// Utility windows

// The receiver of a utility window's messages; its result is the message's result.
using TWndMethod = std::function<LRESULT(UINT Msg, WPARAM wParam, LPARAM lParam)>;

// A hidden message-only window owned by the calling thread, whose messages go to Method.
// Messages sent while the window is being created are handled by the system, so Method never
// runs before the caller has the handle. A message-only window gets no broadcasts, so a method
// may return 0 for anything it does not handle. All utility windows share one window class and
// one window procedure. Raises EOSError when the window cannot be made.
HWND AllocateHWnd(TWndMethod Method);
// Destroys the window (on the thread that made it); Method is not called again. Safe to call
// from inside Method itself, for example when a component frees itself in its own event.
void DeallocateHWnd(HWND Wnd);

struct UtilWindowTraits
{
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DeallocateHWnd(h); }
};
// The owner of a window from AllocateHWnd: frees it with DeallocateHWnd.
using UtilWindow = vcl::UniqueHandle<UtilWindowTraits>;

// An exception must not unwind through the system's frames around a window procedure (the
// program would end). One that escapes a utility window's method is caught there and handed to
// this handler, inside the catch block (std::current_exception gives it); the application object
// installs its error box here. Without a handler the text goes to the debugger output.
using TCallbackExceptionHandler = std::function<void()>;
void SetCallbackExceptionHandler(TCallbackExceptionHandler Handler);

// ---------------------------------------------------------------------------------------------
// Threads

// A thread could not be created or was used against its rules.
class EThread : public Exception
{
    using Exception::Exception;
};

enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The id of the UI thread.
DWORD MainThreadID();

// Runs the calls that workers have handed over with Synchronize and that are still waiting.
// Only on the UI thread (elsewhere it does nothing); true when at least one call ran. The
// message loop does this by itself; this is for loops that do not dispatch messages.
bool CheckSynchronize();

// TThread: the base of the program's worker threads. Derive, override Execute, construct, then
// call Start on the finished object.
//
// How it works
// - The constructor creates the system thread suspended. It runs nothing until the owner calls
//   Start() on the fully constructed object, so Execute can never see a half-built object.
//   Never call Start from a constructor (of the thread class or of a class derived from it).
// - The worker runs Execute (skipped when Terminate came first), then DoTerminate; the exit code
//   is ReturnValue. An exception that escapes them is kept in FatalException. Then the worker
//   posts a thread-end notification to the UI thread and touches the object no more.
// - The thread-end notification, on the UI thread: fires OnTerminate (when assigned), then frees
//   the object when FreeOnTerminate is set. Deleting the object first cancels it. Because both
//   run on the UI thread, an owner can decide there without a race: "if it has not finished,
//   set FreeOnTerminate and Terminate; else delete it". Setting FreeOnTerminate after the
//   notification has passed frees the object at the next dispatch.
// - Synchronize (from the worker) queues the call, signals the UI thread (an event for WaitFor,
//   a message to a hidden utility window for any loop that dispatches: the main loop, modal
//   dialogs, menus, message boxes) and blocks until the UI thread has run it. An exception from
//   the call is raised again in the worker. Called on the UI thread it runs the call at once.
// - WaitFor on the UI thread keeps running queued calls and delivering sent messages while it
//   waits, so a worker blocked in Synchronize (or in SendMessage to a UI window) can finish:
//   deleting a thread whose worker waits in Synchronize does not deadlock; the call runs.
//   (Deleting a thread from inside a call that its own worker handed over would wait for a
//   worker that waits for that call: free it in OnTerminate instead.)
// - Destruction terminates the thread, waits for it and closes its handle. A derived class whose
//   Execute or DoTerminate uses the derived class's own members must call TerminateAndWait() at
//   the top of its own destructor: by the time the base destructor runs, those members are
//   gone. A thread with FreeOnTerminate belongs to itself once started: don't delete it or
//   WaitFor it then.
// - Terminate only sets a flag that Execute polls; override TerminatedSet to also wake an
//   Execute that waits on something else (signal its stop event there).
class TThread : public TObject
{
  public:
    TThread(); // raises EThread when the system cannot create the thread
    ~TThread() override;

    // Lets the thread run. Once only (EThread on a second call).
    void Start();
    bool Started() const { return FStarted; }

    // Asks Execute to end: sets Terminated, then calls TerminatedSet.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Execute and DoTerminate have returned (the end notification may still be on its way).
    bool Finished() const { return FFinished; }

    // Waits until the thread has ended and returns its exit code (ReturnValue). Raises EThread
    // when called on the thread itself or before Start.
    int WaitFor();
    int ReturnValue() const { return FReturnValue; }

    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    // Set it before Start or on the UI thread.
    void SetFreeOnTerminate(bool Value);

    TThreadPriority Priority() const;
    void SetPriority(TThreadPriority Value);

    HANDLE Handle() const { return FHandle.get(); }
    DWORD ThreadID() const { return FThreadID; }
    // What escaped Execute or DoTerminate, or null.
    std::exception_ptr FatalException() const { return FFatalException; }

    // Fired on the UI thread after the thread has ended (see above). Assign it before Start or
    // on the UI thread.
    TNotifyEvent OnTerminate;

  protected:
    virtual void Execute() = 0;
    // Runs on the worker as the thread ends, after Execute (also when Execute raised).
    virtual void DoTerminate();
    // Runs in Terminate, on the terminating thread.
    virtual void TerminatedSet();

    // Runs Method on the UI thread and returns when it has run (see above).
    void Synchronize(std::function<void()> Method);
    void SetReturnValue(int Value) { FReturnValue = Value; }

    // Ends the thread in every state: a thread never started is released without running
    // Execute; a running one is terminated and waited for. Nothing when called on the thread
    // itself. Safe to call more than once.
    void TerminateAndWait();

  private:
    static unsigned __stdcall ThreadProc(void *Param);
    static LRESULT SyncWndMethod(UINT Msg, WPARAM wParam, LPARAM lParam);
    static TThread *FindLive(TThread *Thread, unsigned Serial);
    void Ended(); // on the UI thread: the end notification

    // Messages of the hidden window that carries the hand-overs to the UI thread.
    static constexpr UINT CM_SYNCHRONIZE = WM_APP + 1;   // calls are waiting in the queue
    static constexpr UINT CM_THREADENDED = WM_APP + 2;   // wParam serial, lParam thread
    static constexpr UINT CM_RELEASETHREAD = WM_APP + 3; // wParam serial, lParam thread
    friend struct SyncWindowSetup;

    vcl::KernelHandle FHandle;
    DWORD FThreadID = 0;
    unsigned FSerial = 0; // tells this object from a later one at the same address
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::atomic<int> FReturnValue{0};
    bool FEndNotified = false; // UI thread only
    std::exception_ptr FFatalException;
};
