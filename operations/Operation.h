// Shared declarations of the file operations: the engine base, the copy and delete engines and
// the name-conflict callback through which they and the archive classes ask their owner.
//
// How the engine works: a caller makes an object with its owner form, fills Selection with full
// paths, adjusts the flags, runs it, then reads one result per entry. The engine itself knows no
// windows: progress, questions and error boxes go through a TOperationSink. The program's
// progress and question windows are one sink (WindowOperationSink, Opsink.cpp); tests use a fake.
//
// Result codes of every step: 0 done, -1 skipped by the user, 1223 (ERROR_CANCELLED) cancelled,
// any other value a Win32 error code.
#pragma once

// ---------------------------------------------------------------------------------------------
// Name conflicts: the callback of the copy engine. Kept as one block so that the engine's
// declarations can go above or below it.

#include "framework/Classes.h"

#include <functional>

// The answer bits (feOverwrite, feSkip, feCancel, feRename, feAll) are in Fileexists.h.

// Asked when a copy or move meets an existing target. Source is the full path of the entry being
// copied; Flags receives the answer bits; Target is the run's 256-byte target buffer, holding the
// full path that collided, into which a rename answer writes the full new target path.
using TFileExistsEvent =
    std::function<void(TObject *Sender, const char *Source, int *Flags, char *Target)>;

// ---------------------------------------------------------------------------------------------
// The engine.

#include "framework/Types.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <windows.h>
#include <shellapi.h>

class TCustomForm;
class TStringList;

// What a file operation reports to the user and asks of them.
class TOperationSink
{
  public:
    virtual ~TOperationSink() = default;

    // The delete progress: shown over Owner (may be null) for Total files, hidden again.
    virtual void BeginDelete(TCustomForm *Owner, int Total) = 0;
    virtual void EndDelete() = 0;
    // Whether the user asked to stop (Cancel in the progress window, or closing it).
    virtual bool CancelRequested() = 0;
    // Names the file being deleted; lets the message queue run.
    virtual void SetDeleteItem(const AnsiString &Name) = 0;
    // One more file handled (done, skipped or failed); lets the message queue run.
    virtual void StepDelete() = 0;
    // The question about an item with important attributes; answers 8 All, 6 Yes, 7 No,
    // 2 Cancel (Esc or the window closed). No is the default.
    virtual int ConfirmDelete(TCustomForm *Owner, const AnsiString &Text) = 0;
    // The error box for Code; for an item that is not the last it asks whether to go on and
    // returns true for Yes.
    virtual bool ShowError(int Code, bool LastItem) = 0;
    // The window the shell's own messages belong to.
    virtual HWND MainWindow() = 0;

    // The copy and move progress. They do nothing by default, so a sink that only deletes
    // needs none of them.
    // Shows the progress over Owner: Mode 0 counts Bytes, 1 counts Count items (TCopyProgressMode);
    // Source and Target name the folders the run goes from and to.
    virtual void BeginCopy(TCustomForm * /*Owner*/, const AnsiString & /*Caption*/, int /*Count*/,
                           std::uint64_t /*Bytes*/, int /*Mode*/, const AnsiString & /*Source*/,
                           const AnsiString & /*Target*/)
    {
    }
    virtual void EndCopy() {}
    // Whether the user asked the copy or move to stop.
    virtual bool CopyCancelRequested() { return false; }
    // Names the item being copied; lets the message queue run.
    virtual void SetCopyItem(const AnsiString & /*Text*/) {}
    // Count more items done.
    virtual void AddCopyDone(int /*Count*/) {}
    // Advances the gauge by Amount (bytes or items, as the run counts).
    virtual void AddCopyProgress(std::uint64_t /*Amount*/) {}
    // The gauge stops its time estimate while the owner asks about a conflict.
    virtual void PauseCopy() {}
    virtual void RestartCopy() {}
    // The box saying the target drive has not enough free space.
    virtual void ShowNoSpace(TCustomForm * /*Owner*/) {}
};

// The sink of the program's windows (Opsink.cpp).
TOperationSink &WindowOperationSink();

// Carries out a shell file operation; SHFileOperationA unless replaced (tests, or a system whose
// recycle bin behaves differently). Returns 0 on success.
using TShellFileOperationFunc = std::function<int(SHFILEOPSTRUCTA &Request)>;
extern TShellFileOperationFunc ShellFileOperationFunc;

// The common base: owner, selection, one result per entry and the two flags.
class TFileFunction : public TObject
{
  public:
    // Sink null: the program's windows.
    explicit TFileFunction(TCustomForm *AOwner, TOperationSink *ASink = nullptr);
    ~TFileFunction() override;

    // The owner form (may be null): the progress window is centred over it and it is disabled
    // while that window is up.
    TCustomForm *Owner;
    // Full paths to process; owned by the object.
    TStringList *const Selection;
    // Show the progress window, poll its Cancel and advance its gauge.
    bool ShowProgress = true;
    // Set when the user cancelled a question of the last run.
    bool Cancelled = false;

    // Entries whose last run ended with result 0; 0 before the first run.
    int GetDoneCount() const;
    // 1 when entry Index ended with result 0, else 0 (also before the first run or out of range).
    int GetItemResult(int Index) const;

    TOperationSink &Sink() const { return *FSink; }

  protected:
    // Forgets the previous run and makes one zero result per Selection entry.
    void ResetResults();
    void SetItemResult(int Index, int Result);

  private:
    TOperationSink *FSink;
    std::vector<std::uint8_t> FResults;
};

// Deletes the selection (folders with their whole content), to the recycle bin or permanently.
class TFileDelete : public TFileFunction
{
  public:
    explicit TFileDelete(TCustomForm *AOwner, TOperationSink *ASink = nullptr);
    ~TFileDelete() override;

    // Recycle-bin mode (on after construction); off deletes permanently.
    bool UseRecycleBin() const { return FRequest != nullptr; }
    void SetRecycle(bool On);
    // Ask before deleting a read-only, hidden or system item; cleared for good by an All answer.
    bool ConfirmAttributes = true;

    // Deletes every entry and returns the result of the last entry processed (0 when empty).
    int Execute();

    // The steps, also used by the move operation on its inner delete object.
    int DeleteOne(const AnsiString &Path);
    int DeleteFolder(const AnsiString &Path);
    // Deletes everything inside Folder (Folder itself stays). -1 when something was skipped
    // (so Folder must stay too), else the first error or 0.
    int DeleteFolderContents(const AnsiString &Folder);
    // 0 go on, -1 with Skip set, or 1223 (Cancelled set).
    int ConfirmDelete(const AnsiString &Path, DWORD Attributes, bool &Skip);
    void ShowDeleteProgress();
    void HideDeleteProgress();

    // The prepared shell request (null while recycle-bin mode is off); for tests.
    const SHFILEOPSTRUCTA *ShellRequest() const { return FRequest.get(); }

  private:
    int DeleteFolderWith(const AnsiString &Path, DWORD Attributes);
    int RecycleOne(const AnsiString &Path);

    std::unique_ptr<SHFILEOPSTRUCTA> FRequest;
};
