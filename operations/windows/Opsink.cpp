/*
 * Window side of the operation sink: the engines report through this object, and it turns their
 * calls into the deletion and copy progress windows, message boxes and the hourglass cursor. A
 * delete run goes BeginDelete, then SetDeleteItem and StepDelete per item, then EndDelete; a copy
 * run goes the same way from BeginCopy to EndCopy. The item and progress calls pump the message
 * queue, so the windows repaint and their Cancel buttons work during the run. Boxes that wait for
 * the user pause the copy gauge's time estimate while they are up. WindowOperationSink hands out
 * the single instance.
 */
#include "operations/windows/Opsink.h"

#include "controls/Xpgauge.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Delprogress.h"
#include "operations/windows/Delwarning.h"
#include "operations/windows/Opwindow.h"
#include "resources/resource.h"
#include "services/Errors.h"

#include <algorithm>

namespace
{

// While a box waits for the user, the copy window's time estimate stands still: the wait is
// no part of the work's rate. A pause that is on already (a question of the engine's own)
// is left to whoever began it.
class TPromptPause
{
  public:
    TPromptPause()
    {
        // Only a visible copy window with a running gauge is paused. Keeping the gauge in FGauge
        // makes the destructor restart only a pause this object began.
        if (fCopying && fCopying->Visible() && !fCopying->Gauge->Paused())
        {
            FGauge = fCopying->Gauge;
            FGauge->Pause();
        }
    }
    ~TPromptPause()
    {
        if (FGauge)
            FGauge->Restart();
    }
    TPromptPause(const TPromptPause &) = delete;
    TPromptPause &operator=(const TPromptPause &) = delete;

  private:
    TXPGauge *FGauge = nullptr;
};

} // namespace

TOperationSink &WindowOperationSink()
{
    // A function-local static: it is made on first use, shared by every caller, and destroyed at
    // program exit.
    static TWindowOperationSink sink;
    return sink;
}

TWindowOperationSink::TWindowOperationSink() = default;
TWindowOperationSink::~TWindowOperationSink() = default;

void TWindowOperationSink::BeginDelete(HWND Owner, int Total)
{
    // A cursor already held is kept, so only the first Begin sets it; EndDelete releases it.
    if (!FCursor)
        FCursor = std::make_unique<TScreenCursor>(crHourGlass);
    if (!fDeleting)
        return;
    // A total of zero or less gives a maximum of 0 instead of turning a negative int into a huge
    // unsigned value.
    fDeleting->Gauge->SetMaxValue(Total > 0 ? static_cast<uint64_t>(Total) : 0);
    fDeleting->ShowOver(FormOfWindow(Owner));
}

void TWindowOperationSink::EndDelete()
{
    // Closing the window enables its owner again.
    if (fDeleting)
        fDeleting->Close();
    // Releasing the unique_ptr ends the hourglass, whether or not a window existed.
    FCursor.reset();
}

bool TWindowOperationSink::CancelRequested()
{
    // Without a window no cancel can come from here.
    return fDeleting && fDeleting->Cancelled();
}

void TWindowOperationSink::SetDeleteItem(const AnsiString &Name)
{
    if (fDeleting)
        fDeleting->Item->SetCaption(Name);
    // Pumping lets the label repaint and delivers a Cancel click to bCancelClick while the delete
    // keeps running on this thread.
    if (Application)
        Application->ProcessMessages();
}

void TWindowOperationSink::StepDelete()
{
    if (fDeleting)
        fDeleting->Gauge->SetProgress(fDeleting->Gauge->Progress() + 1);
    if (Application)
        Application->ProcessMessages();
}

int TWindowOperationSink::ConfirmDelete(HWND Owner, const AnsiString &Text)
{
    // Focus always starts on No, and the first button is captioned "All"; the return codes are
    // ConfirmDialog's.
    return ConfirmDialog(FormOfWindow(Owner), Text, NoBtn, true);
}

bool TWindowOperationSink::ShowError(int Code, bool LastItem)
{
    TPromptPause pause;
    return ::ShowError(Code, LoadStr(IDS_ERROR_CAPTION), LastItem);
}

bool TWindowOperationSink::ShowErrorText(int, const AnsiString &Text, bool LastItem)
{
    // The same box as ShowError's, with the engine's own sentence.
    TPromptPause pause;
    AnsiString text = Text;
    UINT buttons = MB_OK;
    // On the last item there is nothing left to continue with, so only OK is shown and the result
    // is false; otherwise Yes means go on with the rest.
    if (!LastItem)
    {
        text += "\n\n" + LoadStr(IDS_ERROR_PROCESS_REST);
        buttons = MB_YESNO;
    }
    // Without an Application, a plain message box with no owner window is used.
    const int answer =
        Application
            ? Application->MessageBox(text, LoadStr(IDS_ERROR_CAPTION), buttons | MB_ICONSTOP)
            : MessageBoxA(nullptr, text.c_str(), LoadStr(IDS_ERROR_CAPTION).c_str(),
                          buttons | MB_ICONSTOP);
    return !LastItem && answer == IDYES;
}

HWND TWindowOperationSink::MainWindow()
{
    return Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
}

// ---- copy and move -----------------------------------------------------------------------------

void TWindowOperationSink::BeginCopy(HWND Owner, const AnsiString &Caption, int Count,
                                     std::uint64_t Bytes, TCopyProgressMode Mode,
                                     const AnsiString &Source, const AnsiString &Target)
{
    if (!FCursor)
        FCursor = std::make_unique<TScreenCursor>(crHourGlass);
    if (!fCopying)
        return;
    fCopying->SetSource(Source);
    fCopying->SetTarget(Target);
    // Source and target are set before the window is shown, and the gauge is started after
    // ShowCopyProgress has set its maximum.
    ShowCopyProgress(FormOfWindow(Owner), Caption, Count, Bytes, Mode);
    fCopying->Gauge->Start();
}

void TWindowOperationSink::EndCopy()
{
    // Closing the window enables its owner again.
    if (fCopying)
        fCopying->Close();
    FCursor.reset();
}

bool TWindowOperationSink::CopyCancelRequested()
{
    return fCopying && fCopying->Cancelled();
}

void TWindowOperationSink::SetCopyItem(const AnsiString &Text)
{
    if (fCopying)
        fCopying->FileName->SetCaption(Text);
    if (Application)
        Application->ProcessMessages();
}

void TWindowOperationSink::AddCopyDone(int Count)
{
    // Unlike the item and progress calls, this does not pump messages.
    if (fCopying)
        fCopying->SetDoneCount(fCopying->DoneCount() + Count);
}

void TWindowOperationSink::AddCopyProgress(std::uint64_t Amount)
{
    if (!fCopying)
        return;
    const std::uint64_t max = fCopying->Gauge->MaxValue();
    const std::uint64_t now = fCopying->Gauge->Progress();
    // The gauge ignores values above its maximum; a file that grew since the run was measured
    // fills it instead.
    fCopying->Gauge->SetProgress(Amount >= max - std::min(now, max) ? max : now + Amount);
    if (Application)
        Application->ProcessMessages();
}

void TWindowOperationSink::PauseCopy()
{
    // The engine's own pause; TPromptPause leaves a gauge paused this way for the engine to
    // restart.
    if (fCopying)
        fCopying->Gauge->Pause();
}

void TWindowOperationSink::RestartCopy()
{
    if (fCopying)
        fCopying->Gauge->Restart();
}

void TWindowOperationSink::ShowNoSpace(HWND)
{
    if (Application)
        Application->MessageBox(LoadStr(IDS_ERROR_DISK_FULL), LoadStr(IDS_ERROR_CAPTION),
                                MB_OK | MB_ICONERROR);
    else
        MessageBoxA(nullptr, LoadStr(IDS_ERROR_DISK_FULL).c_str(),
                    LoadStr(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
}

// ---- archives --------------------------------------------------------------------------------

void TWindowOperationSink::ShowMessage(const AnsiString &Text)
{
    TPromptPause pause;
    if (Application)
        Application->MessageBox(Text, Application->Title(), MB_OK);
    else
        MessageBoxA(nullptr, Text.c_str(), LoadStr(IDS_APP_TITLE).c_str(), MB_OK);
}

void TWindowOperationSink::ShowArchiveError(const AnsiString &Caption, const AnsiString &Text)
{
    TPromptPause pause;
    if (Application)
        Application->MessageBox(Text, Caption, MB_OK | MB_ICONERROR);
    else
        MessageBoxA(nullptr, Text.c_str(), Caption.c_str(), MB_OK | MB_ICONERROR);
}

bool TWindowOperationSink::AskPassword(AnsiString &Out, const AnsiString &Note)
{
    TPromptPause pause;
    return AskArchivePassword(Out, Note);
}

void TWindowOperationSink::ProcessMessages()
{
    if (Application)
        Application->ProcessMessages();
}

// ---- busy stretches --------------------------------------------------------------------------

void TWindowOperationSink::BeginBusy()
{
    // Busy stretches nest: only the outermost Begin sets the cursor, and only the End that brings
    // the depth back to 0 removes it. Begin, Begin, End keeps the hourglass, and a second End
    // removes it; an End with no Begin leaves the depth at 0.
    if (FBusyDepth++ == 0)
        FBusyCursor = std::make_unique<TScreenCursor>(crHourGlass);
}

void TWindowOperationSink::EndBusy()
{
    if (FBusyDepth > 0 && --FBusyDepth == 0)
        FBusyCursor.reset();
}
