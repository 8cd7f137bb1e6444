#include "services/Shellchangenotify.h"
#include "framework/Handles.h"

#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "framework/Timers.h"

#include <memory>
#include <utility>

DWORD ShellChangeFlags(TShellChangeFilters Filter)
{
    static const struct
    {
        TShellChangeFilter Member;
        DWORD Flag;
    } Flags[] = {
        {cfFileName, FILE_NOTIFY_CHANGE_FILE_NAME},    {cfDirName, FILE_NOTIFY_CHANGE_DIR_NAME},
        {cfAttributes, FILE_NOTIFY_CHANGE_ATTRIBUTES}, {cfSize, FILE_NOTIFY_CHANGE_SIZE},
        {cfLastWrite, FILE_NOTIFY_CHANGE_LAST_WRITE},  {cfSecurity, FILE_NOTIFY_CHANGE_SECURITY},
    };
    DWORD result = 0;
    for (const auto &f : Flags)
        if (Filter.Contains(f.Member))
            result |= f.Flag;
    return result;
}

// ---------------------------------------------------------------------------------------------
// TNotifyThread

TNotifyThread::TNotifyThread(const AnsiString &Folder, TShellChangeFilters Filter, bool SubFolder)
{
    {
        vcl::ErrorModeScope quiet;
        FChange.reset(
            FindFirstChangeNotificationA(Folder.c_str(), SubFolder, ShellChangeFlags(Filter)));
    }
    if (FChange)
        FStop.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    FWatching = FChange.valid() && FStop.valid();
}

TNotifyThread::~TNotifyThread()
{
    OnNotify = nullptr;
    // Execute and TerminatedSet use this class's handles: stop the worker while they exist.
    TerminateAndWait();
}

void TNotifyThread::Execute()
{
    if (!FWatching)
        return;
    const HANDLE handles[2] = {FChange.get(), FStop.get()};
    while (!Terminated())
    {
        // Anything but the change (the stop event, a failed wait) ends the watch.
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0)
            break;
        DoNotify();
        if (!FindNextChangeNotification(handles[0]))
            break;
    }
}

void TNotifyThread::DoNotify()
{
    if (HandOverSignal)
        SetEvent(HandOverSignal);
    Synchronize([this] {
        // A copy: the handler may stop the watch, which clears OnNotify while it runs.
        TNotifyEvent handler = OnNotify;
        if (!handler)
            return;
        try
        {
            handler(this);
        }
        catch (...)
        {
            // Reported like any event handler's exception. Raised again in the worker it would
            // end the watch without a word.
            if (Application)
                Application->HandleException(this);
        }
    });
}

void TNotifyThread::DoTerminate()
{
    // Give the notification back as soon as the watch ends: a thread that frees itself is only
    // deleted when the user-interface thread next dispatches messages.
    FChange.reset();
    TThread::DoTerminate();
}

void TNotifyThread::TerminatedSet()
{
    // The stop event stays open until the destructor, so this never signals a closed handle
    // (or, worse, a reused one) while the worker is ending.
    if (FStop)
        SetEvent(FStop.get());
}

// ---------------------------------------------------------------------------------------------
// TShellChangeNotify

TShellChangeNotify::TShellChangeNotify(TComponent *AOwner) : TComponent(AOwner)
{
}

TShellChangeNotify::~TShellChangeNotify()
{
    FreeThread();
}

bool TShellChangeNotify::Active() const
{
    // A worker that ended (its folder went away) watches nothing any more.
    return FThread && !FThread->Finished();
}

void TShellChangeNotify::SetActive(bool Value)
{
    if (Loading())
    {
        FActivateAfterLoading = Value;
        return;
    }
    if (Lock)
        return;
    FWanted = Value;
    // Switching off also drops a finished worker and a pending notification.
    if (!Value || !Active())
        ResetThread(Value);
}

void TShellChangeNotify::Loaded()
{
    TComponent::Loaded();
    if (FActivateAfterLoading)
    {
        FActivateAfterLoading = false;
        SetActive(true);
    }
}

void TShellChangeNotify::SetFolder(const AnsiString &Value)
{
    if (SameText(Value, FFolder))
        return;
    FFolder = Value;
    ResetThread(FWanted);
}

void TShellChangeNotify::SetSubFolder(bool Value)
{
    if (Value == FSubFolder)
        return;
    FSubFolder = Value;
    ResetThread(FWanted);
}

void TShellChangeNotify::SetFilter(TShellChangeFilters Value)
{
    if (Value == FFilter)
        return;
    FFilter = Value;
    ResetThread(FWanted);
}

void TShellChangeNotify::ResetThread(bool Start)
{
    FreeThread();
    if (!Start)
        return;
    {
        vcl::ErrorModeScope quiet;
        if (!DirectoryExists(FFolder))
            return;
    }
    std::unique_ptr<TNotifyThread> thread(new TNotifyThread(FFolder, FFilter, FSubFolder));
    if (!thread->Watching())
        return;
    thread->OnNotify = [this](TObject *Sender) { ThreadNotification(Sender); };
    thread->Start();
    FThread = thread.release();
}

void TShellChangeNotify::FreeThread()
{
    // A notification still pending belongs to the watch being stopped.
    CancelTimer();
    TNotifyThread *thread = std::exchange(FThread, nullptr);
    if (!thread)
        return;
    thread->OnNotify = nullptr;
    if (thread->Finished())
    {
        delete thread;
    }
    else
    {
        // Never wait here: the worker may be blocked in a hand-over to this very thread.
        thread->SetFreeOnTerminate(true);
        thread->Terminate();
    }
}

void TShellChangeNotify::CancelTimer()
{
    if (TTimer *timer = std::exchange(FTimer, nullptr))
    {
        timer->OnTimer = nullptr;
        delete timer;
    }
}

void TShellChangeNotify::ThreadNotification(TObject *Sender)
{
    if (Sender != FThread)
        return; // from a watch stopped since
    if (Delay <= 0)
    {
        Changed();
        return;
    }
    if (FTimer)
        return; // the pending notification covers this change
    FTimer = new TTimer(this);
    FTimer->OnTimer = [this](TObject *Sender) { Timer(Sender); };
    FTimer->SetInterval(static_cast<unsigned>(Delay));
    FTimer->SetEnabled(true);
}

void TShellChangeNotify::Timer(TObject *)
{
    CancelTimer();
    Changed();
}

void TShellChangeNotify::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TShellChangeNotify::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTimer)
        FTimer = nullptr;
}
