#include "framework/Threads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <process.h>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// Utility windows

namespace
{

const char UtilWindowClass[] = "VelmoraUtilWindow";

// What a utility window's user data points to. Depth counts the method calls running on the
// stack, so a window released from inside its own method keeps its target until they return.
struct UtilTarget
{
    TWndMethod Method;
    bool Ready = false; // AllocateHWnd has returned: the method may run
    bool Released = false;
    int Depth = 0;
};

TCallbackExceptionHandler &CallbackExceptionHandler()
{
    static TCallbackExceptionHandler handler;
    return handler;
}

// Inside a catch block.
void HandleCallbackException()
{
    if (CallbackExceptionHandler())
    {
        CallbackExceptionHandler()();
        return;
    }
    try
    {
        throw;
    }
    catch (const std::exception &e)
    {
        OutputDebugStringA(e.what());
    }
    catch (...)
    {
        OutputDebugStringA("Unknown exception in a window procedure");
    }
}

void ReleaseTarget(UtilTarget *target)
{
    target->Released = true;
    if (target->Depth == 0)
        delete target;
}

// The one procedure of all utility windows. It is not the control layer's LayerWindowProc on
// purpose: this layer sits below the controls (the hand-over window is made during static
// initialisation, before any control or the application object exists); its target is a plain
// method, not a control, and the layer tells its controls' windows by their procedure, so a
// utility window running it would have its UtilTarget taken for a control; and a window may be
// freed from inside its own method (Depth keeps the target alive until that call returns).
// Exceptions go to the handler the application installs.
LRESULT CALLBACK UtilWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
    auto *target = reinterpret_cast<UtilTarget *>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY)
    {
        SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
        // Destroyed without DeallocateHWnd (its thread ended, or DestroyWindow was called).
        // While AllocateHWnd is still running, it frees the target itself.
        if (target && target->Ready)
            ReleaseTarget(target);
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
    if (!target || !target->Ready || target->Released)
        return DefWindowProcA(wnd, msg, wParam, lParam);

    LRESULT result = 0;
    ++target->Depth;
    try
    {
        result = target->Method(msg, wParam, lParam);
    }
    catch (...)
    {
        HandleCallbackException();
    }
    if (--target->Depth == 0 && target->Released)
        delete target;
    return result;
}

HINSTANCE ModuleInstance()
{
    return GetModuleHandleA(nullptr);
}

void RegisterUtilClass()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = UtilWndProc;
        wc.hInstance = ModuleInstance();
        wc.lpszClassName = UtilWindowClass;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

} // namespace

HWND AllocateHWnd(TWndMethod Method)
{
    RegisterUtilClass();
    auto *target = new UtilTarget{std::move(Method)};
    HWND wnd = CreateWindowExA(0, UtilWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               ModuleInstance(), target);
    if (!wnd)
    {
        DWORD code = GetLastError();
        delete target;
        throw EOSError("Cannot create a utility window: " + SysErrorMessage(code), code);
    }
    target->Ready = true;
    return wnd;
}

void DeallocateHWnd(HWND Wnd)
{
    if (!Wnd || !IsWindow(Wnd))
        return;
    // Detach first, so that the method sees none of the destruction messages.
    auto *target = reinterpret_cast<UtilTarget *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    SetWindowLongPtrA(Wnd, GWLP_USERDATA, 0);
    DestroyWindow(Wnd);
    if (target)
        ReleaseTarget(target);
}

void SetCallbackExceptionHandler(TCallbackExceptionHandler Handler)
{
    CallbackExceptionHandler() = std::move(Handler);
}

// ---------------------------------------------------------------------------------------------
// The hand-over to the UI thread

namespace
{

// One call handed over by Synchronize; it lives on the waiting worker's stack.
struct SyncRequest
{
    std::function<void()> *Method;
    std::exception_ptr Error;
    bool Done = false;
};

// Shared by all threads. Never freed: workers may still use it while the program exits.
struct SyncState
{
    std::mutex Lock;
    std::condition_variable CallDone;
    std::deque<SyncRequest *> Queue;
    vcl::KernelHandle Signal{CreateEventA(nullptr, FALSE, FALSE, nullptr)}; // wakes WaitFor
    HWND Window = nullptr;
    // Thread objects alive, by address, with their serial: end notifications still in the
    // message queue are dropped for objects gone meanwhile.
    std::unordered_map<TThread *, unsigned> Live;
    unsigned NextSerial = 1;
};

SyncState &Sync()
{
    static SyncState *state = new SyncState;
    return *state;
}

DWORD MainThreadIdAtStart()
{
    static const DWORD id = GetCurrentThreadId();
    return id;
}

} // namespace

// Static initialisation runs on the main thread: that makes it the UI thread and gives it the
// hand-over window before any worker can need it.
struct SyncWindowSetup
{
    SyncWindowSetup()
    {
        MainThreadIdAtStart();
        Sync().Window = AllocateHWnd(&TThread::SyncWndMethod);
    }
};
static SyncWindowSetup syncWindowSetup;

DWORD MainThreadID()
{
    return MainThreadIdAtStart();
}

bool CheckSynchronize()
{
    if (GetCurrentThreadId() != MainThreadID())
        return false;
    SyncState &sync = Sync();
    bool ran = false;
    for (;;)
    {
        SyncRequest *request;
        {
            std::lock_guard<std::mutex> lock(sync.Lock);
            if (sync.Queue.empty())
                break;
            request = sync.Queue.front();
            sync.Queue.pop_front();
        }
        // Taken off the queue before it runs: a call that pumps messages (a message box)
        // re-enters here and runs the calls queued after it.
        try
        {
            (*request->Method)();
        }
        catch (...)
        {
            request->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(sync.Lock);
            request->Done = true;
        }
        sync.CallDone.notify_all();
        ran = true;
    }
    return ran;
}

LRESULT TThread::SyncWndMethod(UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg)
    {
    case CM_SYNCHRONIZE:
        CheckSynchronize();
        return 0;
    case CM_THREADENDED:
        if (TThread *thread = FindLive(reinterpret_cast<TThread *>(lParam), wParam))
            thread->Ended();
        return 0;
    case CM_RELEASETHREAD:
        delete FindLive(reinterpret_cast<TThread *>(lParam), wParam);
        return 0;
    }
    return 0;
}

TThread *TThread::FindLive(TThread *Thread, unsigned Serial)
{
    SyncState &sync = Sync();
    std::lock_guard<std::mutex> lock(sync.Lock);
    auto it = sync.Live.find(Thread);
    return it != sync.Live.end() && it->second == Serial ? Thread : nullptr;
}

void TThread::Ended()
{
    FEndNotified = true;
    const unsigned serial = FSerial;
    if (OnTerminate)
    {
        // A copy: the handler may free this object, and its closure with it.
        TNotifyEvent handler = OnTerminate;
        try
        {
            handler(this);
        }
        catch (...)
        {
            if (FindLive(this, serial) && FFreeOnTerminate)
                delete this;
            throw;
        }
        if (!FindLive(this, serial))
            return;
    }
    if (FFreeOnTerminate)
        delete this;
}

// ---------------------------------------------------------------------------------------------
// TThread

TThread::TThread()
{
    SyncState &sync = Sync();
    {
        std::lock_guard<std::mutex> lock(sync.Lock);
        FSerial = sync.NextSerial++;
        sync.Live[this] = FSerial;
    }
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    if (!handle)
    {
        DWORD code = GetLastError();
        {
            std::lock_guard<std::mutex> lock(sync.Lock);
            sync.Live.erase(this);
        }
        throw EThread("Thread creation error: " + SysErrorMessage(code));
    }
    FHandle.reset(reinterpret_cast<HANDLE>(handle));
    FThreadID = id;
}

TThread::~TThread()
{
    {
        SyncState &sync = Sync();
        std::lock_guard<std::mutex> lock(sync.Lock);
        sync.Live.erase(this);
    }
    TerminateAndWait();
}

void TThread::TerminateAndWait()
{
    if (!FHandle || GetCurrentThreadId() == FThreadID)
        return;
    if (!FStarted)
    {
        // Still suspended: let the thread function run; it returns at once without Execute.
        FTerminated = true;
        ResumeThread(FHandle.get());
        WaitForSingleObject(FHandle.get(), INFINITE);
        return;
    }
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    if (FStarted.exchange(true))
        throw EThread("Cannot start a thread that is already started");
    ResumeThread(FHandle.get());
}

void TThread::Terminate()
{
    FTerminated = true;
    TerminatedSet();
}

void TThread::TerminatedSet()
{
}

void TThread::DoTerminate()
{
}

unsigned __stdcall TThread::ThreadProc(void *Param)
{
    auto *thread = static_cast<TThread *>(Param);
    if (!thread->FStarted)
        return 0; // freed without being started
    try
    {
        if (!thread->Terminated())
            thread->Execute();
    }
    catch (...)
    {
        thread->FFatalException = std::current_exception();
    }
    try
    {
        thread->DoTerminate();
    }
    catch (...)
    {
        if (!thread->FFatalException)
            thread->FFatalException = std::current_exception();
    }
    const unsigned code = static_cast<unsigned>(thread->FReturnValue.load());
    const unsigned serial = thread->FSerial;
    HWND window = Sync().Window;
    // From here on the UI thread may free the object: only local copies are used.
    thread->FFinished = true;
    PostMessageA(window, CM_THREADENDED, serial, reinterpret_cast<LPARAM>(thread));
    return code;
}

void TThread::Synchronize(std::function<void()> Method)
{
    if (GetCurrentThreadId() == MainThreadID())
    {
        Method();
        return;
    }
    SyncState &sync = Sync();
    SyncRequest request;
    request.Method = &Method;
    {
        std::lock_guard<std::mutex> lock(sync.Lock);
        sync.Queue.push_back(&request);
    }
    SetEvent(sync.Signal.get());
    PostMessageA(sync.Window, CM_SYNCHRONIZE, 0, 0);
    {
        std::unique_lock<std::mutex> lock(sync.Lock);
        sync.CallDone.wait(lock, [&] { return request.Done; });
    }
    if (request.Error)
        std::rethrow_exception(request.Error);
}

int TThread::WaitFor()
{
    if (!FStarted)
        throw EThread("Cannot wait for a thread that was not started");
    if (GetCurrentThreadId() == FThreadID)
        throw EThread("A thread cannot wait for itself");
    HANDLE thread = FHandle.get();
    if (GetCurrentThreadId() == MainThreadID())
    {
        HANDLE handles[2] = {thread, Sync().Signal.get()};
        for (;;)
        {
            DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r == WAIT_OBJECT_0)
                break;
            if (r == WAIT_OBJECT_0 + 1)
            {
                CheckSynchronize();
            }
            else if (r == WAIT_OBJECT_0 + 2)
            {
                // Peeking delivers the messages other threads are sending to our windows.
                MSG msg;
                PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
            }
            else
            {
                WaitForSingleObject(thread, INFINITE);
                break;
            }
        }
    }
    else
    {
        WaitForSingleObject(thread, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return static_cast<int>(code);
}

void TThread::SetFreeOnTerminate(bool Value)
{
    FFreeOnTerminate = Value;
    // The end notification has passed already: it would never free the object now.
    if (Value && FEndNotified)
        PostMessageA(Sync().Window, CM_RELEASETHREAD, FSerial, reinterpret_cast<LPARAM>(this));
}

namespace
{
const int PriorityValues[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                              THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                              THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                              THREAD_PRIORITY_TIME_CRITICAL};
}

TThreadPriority TThread::Priority() const
{
    int value = GetThreadPriority(FHandle.get());
    for (int p = tpIdle; p <= tpTimeCritical; ++p)
        if (PriorityValues[p] == value)
            return static_cast<TThreadPriority>(p);
    return tpNormal;
}

void TThread::SetPriority(TThreadPriority Value)
{
    SetThreadPriority(FHandle.get(), PriorityValues[Value]);
}
