// Shared declarations of the file operations: the engine base, the copy and delete engines and
// the name-conflict callback through which they and the archive classes ask their owner.
//
// How the engine works: a caller makes an object with its owner window, fills Selection with full
// paths, adjusts the flags, runs it, then reads one result per entry. The engine itself knows no
// windows: progress, questions and error boxes go through a TOperationSink. The program's
// progress and question windows are one sink (WindowOperationSink, windows/Opsink.h); tests use
// a fake.
//
// Result codes of every step: 0 done, -1 skipped by the user, 1223 (ERROR_CANCELLED) cancelled,
// any other value a Win32 error code.
#pragma once

#include "framework/Classes.h"
#include "framework/Types.h"
#include "operations/Filesystem.h"
#include "resources/resource.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <shellapi.h>
#include <vector>

class TStringList;
namespace Fileutil
{
struct TFolderVisitor;
}

// ---------------------------------------------------------------------------------------------
// Name conflicts.

// Conflict answer bits, combined with OR.
constexpr int feOverwrite = 0x02; // replace the existing target
constexpr int feSkip = 0x04;      // leave this entry out
constexpr int feCancel = 0x08;    // stop the whole operation
constexpr int feRename = 0x10;    // the caller's buffer holds the new full target path
constexpr int feAll = 0x20;       // the answer holds for every further conflict of the run

// The size of the operations' target-path buffers (a path of up to 255 characters).
constexpr std::size_t FileExistsPathSize = 256;

// Asked when a copy or move meets an existing target. Source is the full path of the entry being
// copied; Flags receives the answer bits; Target is the run's 256-byte target buffer, holding the
// full path that collided, into which a rename answer writes the full new target path.
using TFileExistsEvent =
    std::function<void(TObject *Sender, const char *Source, int *Flags, char *Target)>;

// What the progress window's gauge counts.
enum TCopyProgressMode
{
    cpmBytes = 0, // the gauge goes to the byte total, which the window shows
    cpmCount = 1, // the gauge goes to the item count
    cpmNone = 2   // the caller sets the gauge and the totals itself
};

// Texts of the error box that name the items concerned (string table).
constexpr int FileOntoFolderText =
    IDS_COPY_FILE_ONTO_FOLDER; // "The file "%s" cannot replace the folder "%s" ..."
constexpr int FolderOntoFileText =
    IDS_COPY_FOLDER_ONTO_FILE; // "The folder "%s" cannot replace the file "%s" ..."
constexpr int UnreadableNameText =
    IDS_COPY_UNREADABLE_NAME;                    // "The name of "%s" cannot be used ..."
constexpr int SameItemText = IDS_COPY_SAME_ITEM; // ""%s" and "%s" are the same file or folder."
// A move to another drive whose source was gone once its copy was made (source, copy).
constexpr int SourceGoneText = IDS_COPY_SOURCE_GONE;

// Result of a step that refused to put an item onto itself or inside itself; shown as
// "Destination folder is same as source or source's subfolder."
constexpr int ErrorOntoItself = 12;

// ---------------------------------------------------------------------------------------------
// The engine.

// What a file operation reports to the user and asks of them. Copy, move, delete and the
// archive classes all go through it; every engine is given one (the program's windows are
// WindowOperationSink(), a test passes a fake).
class TOperationSink
{
  public:
    virtual ~TOperationSink() = default;

    // The delete progress: shown over Owner (may be null) for Total files, hidden again.
    virtual void BeginDelete(HWND Owner, int Total) = 0;
    virtual void EndDelete() = 0;
    // Whether the user asked to stop (Cancel in the progress window, or closing it).
    virtual bool CancelRequested() = 0;
    // Names the file being deleted; lets the message queue run.
    virtual void SetDeleteItem(const AnsiString &Name) = 0;
    // One more file handled (done, skipped or failed); lets the message queue run.
    virtual void StepDelete() = 0;
    // The question about an item with important attributes; answers 8 All, 6 Yes, 7 No,
    // 2 Cancel (Esc or the window closed). No is the default.
    virtual int ConfirmDelete(HWND Owner, const AnsiString &Text) = 0;
    // The error box for Code; for an item that is not the last it asks whether to go on and
    // returns true for Yes.
    virtual bool ShowError(int Code, bool LastItem) = 0;
    // The same box with a sentence of the engine's own in place of Code's (it names the items
    // concerned); a sink that does not show texts shows Code.
    virtual bool ShowErrorText(int Code, const AnsiString & /*Text*/, bool LastItem)
    {
        return ShowError(Code, LastItem);
    }
    // The window the shell's own messages and the archive libraries belong to.
    virtual HWND MainWindow() = 0;

    // The copy and move progress. They do nothing by default, so a sink that only deletes
    // needs none of them.
    // Shows the progress over Owner: Mode counts Bytes or Count items (TCopyProgressMode);
    // Source and Target name the folders the run goes from and to.
    virtual void BeginCopy(HWND /*Owner*/, const AnsiString & /*Caption*/, int /*Count*/,
                           std::uint64_t /*Bytes*/, TCopyProgressMode /*Mode*/,
                           const AnsiString & /*Source*/, const AnsiString & /*Target*/)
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
    virtual void ShowNoSpace(HWND /*Owner*/) {}

    // The archive classes: a plain message box, the password prompt (true only when the user
    // confirmed; Out gets the typed text either way; a Note that is not empty is shown above
    // the prompt), and a turn of the message queue while a library works.
    virtual void ShowMessage(const AnsiString & /*Text*/) {}
    // An archive library's error box: Caption ("UnRAR", "UnACE") over Text with the error icon.
    virtual void ShowArchiveError(const AnsiString & /*Caption*/, const AnsiString &Text)
    {
        ShowMessage(Text);
    }
    virtual bool AskPassword(AnsiString & /*Out*/, const AnsiString & /*Note*/) { return false; }
    virtual void ProcessMessages() {}
    // A stretch of work without a progress window (reading an archive's list): the program
    // shows the busy cursor from BeginBusy to the matching EndBusy. Pairs may nest.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
};

// The busy cursor of a sink for as long as the object lives: BeginBusy when it is made, the
// matching EndBusy on every way out of its scope.
class TBusyScope
{
  public:
    explicit TBusyScope(TOperationSink &Sink) : FSink(Sink) { FSink.BeginBusy(); }
    ~TBusyScope() { FSink.EndBusy(); }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

  private:
    TOperationSink &FSink;
};

// Carries out a shell file operation; SHFileOperationA unless replaced (tests, or a system whose
// recycle bin behaves differently). Returns 0 on success.
using TShellFileOperationFunc = std::function<int(SHFILEOPSTRUCTA &Request)>;
extern TShellFileOperationFunc ShellFileOperationFunc;

// The common base: owner, selection, one result per entry and the two flags.
class TFileFunction : public TObject
{
  public:
    // Every engine reports through a sink: the program passes WindowOperationSink().
    TFileFunction(HWND AOwner, TOperationSink &ASink);
    ~TFileFunction() override;

    // The owner window (may be null): the progress window is centred over it and it is disabled
    // while that window is up.
    HWND Owner;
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
    // The file-system calls of the run; DefaultFileSystem() after construction.
    TFileSystem *FileSystem = &DefaultFileSystem();

  protected:
    // Forgets the previous run and makes one zero result per Selection entry.
    void ResetResults();
    void SetItemResult(int Index, int Result);
    // Remembers a text of the engine's own for the error of the current entry; ReportError
    // shows it in place of the code's standard sentence.
    void SetErrorText(const AnsiString &Text);
    // Remembers Path as the item the current entry's error is about, unless an item further
    // down was remembered first: the box names the file that failed, not a folder around it.
    void NoteFailedItem(const AnsiString &Path);
    // The item remembered for the current entry's error; empty when none.
    const AnsiString &FailedItem() const { return FFailedItem; }
    // Forgets the text and the item of the previous entry's error.
    void ForgetError();
    // The error box for the result of the entry Item; it names the item that failed (Item
    // itself when nothing further down was remembered). True when the run goes on.
    bool ReportError(int Result, bool LastItem, const AnsiString &Item);
    // Takes over Other's text and item of its last error (a move reports its inner delete's).
    void TakeErrorOf(TFileFunction &Other);
    // Whether nothing is left at Path any more (not there, nor the folder it was in).
    bool Gone(const AnsiString &Path);
    // The result of removing the file or folder at Path, whose removal call answered Removed:
    // 0 only when the item is gone; else the system's error, or, when the system reported the
    // removal done and the item is still there (a read-only mount under Wine does), an error
    // whose text names the item and says so.
    int RemovalResult(const AnsiString &Path, bool Removed, bool Folder);
    // Remembers the text that names Path as an item whose name cannot be used
    // (Fileutil::IsUnreadableName); returns ERROR_INVALID_NAME.
    int Unreadable(const AnsiString &Path);
    // Fileutil::WalkFolder over Folder as the run's file system lists it. Unless Visitor says
    // otherwise, an entry that cannot be reached by its name ends the walk, the error text
    // naming it when it is the name.
    int WalkFolder(const AnsiString &Folder, Fileutil::TFolderVisitor Visitor);
    TFileSystem &Fs() const { return *FileSystem; }

  private:
    TOperationSink *FSink;
    AnsiString FErrorText;
    AnsiString FFailedItem;
    std::vector<std::uint8_t> FResults;
};

// Deletes the selection (folders with their whole content), to the recycle bin or permanently.
class TFileDelete : public TFileFunction
{
  public:
    TFileDelete(HWND AOwner, TOperationSink &ASink);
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
