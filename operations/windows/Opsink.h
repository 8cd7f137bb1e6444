// The operation sink of the program's windows: the progress windows fCopying and fDeleting,
// the attribute question ConfirmDialog, the error box ShowError, the archive password prompt
// and the application's message boxes. The program hands it to every engine it makes as
// WindowOperationSink().
#pragma once

#include "operations/Operation.h"

#include <memory>

class TScreenCursor;

// The one sink of the program's windows.
TOperationSink &WindowOperationSink();

class TWindowOperationSink : public TOperationSink
{
  public:
    TWindowOperationSink();
    ~TWindowOperationSink() override;

    void BeginDelete(HWND Owner, int Total) override;
    void EndDelete() override;
    bool CancelRequested() override;
    void SetDeleteItem(const AnsiString &Name) override;
    void StepDelete() override;
    int ConfirmDelete(HWND Owner, const AnsiString &Text) override;
    bool ShowError(int Code, bool LastItem) override;
    bool ShowErrorText(int Code, const AnsiString &Text, bool LastItem) override;
    HWND MainWindow() override;
    void BeginCopy(HWND Owner, const AnsiString &Caption, int Count, std::uint64_t Bytes,
                   TCopyProgressMode Mode, const AnsiString &Source,
                   const AnsiString &Target) override;
    void EndCopy() override;
    bool CopyCancelRequested() override;
    void SetCopyItem(const AnsiString &Text) override;
    void AddCopyDone(int Count) override;
    void AddCopyProgress(std::uint64_t Amount) override;
    void PauseCopy() override;
    void RestartCopy() override;
    void ShowNoSpace(HWND Owner) override;
    void ShowMessage(const AnsiString &Text) override;
    void ShowArchiveError(const AnsiString &Caption, const AnsiString &Text) override;
    bool AskPassword(AnsiString &Out, const AnsiString &Note) override;
    void ProcessMessages() override;
    void BeginBusy() override;
    void EndBusy() override;

  private:
    std::unique_ptr<TScreenCursor> FCursor;
    // The busy cursor of BeginBusy, held until the outermost EndBusy.
    std::unique_ptr<TScreenCursor> FBusyCursor;
    int FBusyDepth = 0;
};
