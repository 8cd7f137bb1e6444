// TShellChangeNotify: watches one folder (optionally with its subfolders) and fires OnChange on
// the user-interface thread when something in it changes, so that a file list can reload.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/Threads.h"
#include "framework/Types.h"

#include <windows.h>

class TTimer;

// What counts as a change.
enum TShellChangeFilter
{
    cfFileName, // files created, deleted, renamed
    cfDirName,  // folders created, deleted, renamed
    cfAttributes,
    cfSize,
    cfLastWrite,
    cfSecurity
};
using TShellChangeFilters = TSet<TShellChangeFilter>;

// The FILE_NOTIFY_CHANGE_* flags of a filter set, as FindFirstChangeNotificationA takes them.
DWORD ShellChangeFlags(TShellChangeFilters Filter);

// The worker of TShellChangeNotify: waits for changes in one folder and hands each one to the
// user-interface thread. The constructor opens the change notification on the calling thread;
// Watching() tells whether that worked. Start it with Start() once OnNotify is set.
class TNotifyThread : public TThread
{
  public:
    TNotifyThread(const AnsiString &Folder, TShellChangeFilters Filter, bool SubFolder);
    ~TNotifyThread() override;

    // The folder could be watched: without this the thread would end at once and never notify.
    bool Watching() const { return FWatching; }

    // Called on the user-interface thread for each change, Sender the thread. Set and clear it
    // on that thread only: the worker never reads it.
    TNotifyEvent OnNotify;

    // Test hook: when set, every worker signals this event (SetEvent) just before it hands a
    // change over, so that a test knows a hand-over is on its way without sleeping for it.
    static inline HANDLE HandOverSignal = nullptr;

  protected:
    void Execute() override;
    void DoTerminate() override;
    void TerminatedSet() override;
    // Hands one change over to the user-interface thread and returns when OnNotify has run.
    virtual void DoNotify();

  private:
    vcl::ChangeNotificationHandle FChange; // the worker's alone once it runs
    vcl::KernelHandle FStop;               // manual reset; lives as long as the object
    bool FWatching = false;
};

// How it works
// - Watching is done by one TNotifyThread per watched folder. Its worker waits on the folder's
//   change notification and on a stop event; for each change it calls Synchronize, so the
//   component's ThreadNotification runs on the user-interface thread while the worker waits,
//   then it re-arms the notification and waits again.
// - With Delay > 0 the first change of a burst starts a one-shot TTimer owned by the component;
//   the changes until it fires are absorbed, and its tick raises one OnChange.
// - Restarting or stopping (Active, Folder, SubFolder, Filter, destruction) never waits for the
//   worker: the thread loses its OnNotify (on this thread, so a hand-over already queued finds
//   nothing to call), is told to stop through its stop event and frees itself when it ends.
//   Nothing here blocks on the worker, so a worker waiting in Synchronize cannot deadlock it.
// - Results of a watch that has been stopped are dropped: a hand-over from any thread but the
//   current one is ignored, and a delayed notification still pending is cancelled, so a change
//   in the previous folder never refreshes the new one.
// - Active reads whether a folder is being watched now. The wish to watch is kept apart from
//   it: a folder that is missing or cannot be watched leaves the component inactive, and the
//   next Folder, SubFolder, Filter or Active(true) tries again.
// - OnChange may switch the watcher off or free the component. An exception that escapes it is
//   reported by the application object, never raised in the worker, so watching goes on.
class TShellChangeNotify : public TComponent
{
  public:
    explicit TShellChangeNotify(TComponent *AOwner);
    ~TShellChangeNotify() override;

    bool Active() const;
    // Switches watching on or off. While Lock is set it does nothing, in either direction.
    // While the component is loading, switching on waits for Loaded.
    void SetActive(bool Value);

    // Milliseconds over which a burst of changes is merged into one OnChange; 0 or less fires
    // OnChange for every change.
    int Delay = 0;

    AnsiString Folder() const { return FFolder; }
    // A new folder (compared without regard to case) moves the watch there when watching.
    void SetFolder(const AnsiString &Value);
    bool SubFolder() const { return FSubFolder; }
    void SetSubFolder(bool Value);
    TShellChangeFilters Filter() const { return FFilter; }
    void SetFilter(TShellChangeFilters Value);

    // Sender is the component.
    TNotifyEvent OnChange;

    // Keeps SetActive from changing the watching state (the user's "no automatic refresh").
    bool Lock = false;

  protected:
    void Loaded() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // Stops the current watch, then watches Folder anew when Start is set.
    virtual void ResetThread(bool Start);
    // Fires OnChange.
    virtual void Changed();

  private:
    void FreeThread();
    void CancelTimer();
    void ThreadNotification(TObject *Sender);
    void Timer(TObject *Sender);

    TNotifyThread *FThread = nullptr;
    TTimer *FTimer = nullptr; // a delayed notification is pending
    bool FWanted = false;     // watching was switched on
    bool FActivateAfterLoading = false;
    AnsiString FFolder;
    bool FSubFolder = false;
    TShellChangeFilters FFilter{cfFileName, cfDirName, cfSize, cfLastWrite};
};
