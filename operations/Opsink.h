// The operation sink of the program's windows: the delete progress window fDeleting, the
// attribute question ConfirmDialog and the error box ShowError. The engines get it through
// WindowOperationSink() (declared in Operation.h) when they are given no sink of their own.
#pragma once

#include "operations/Operation.h"

#include <memory>

class TScreenCursor;

class TWindowOperationSink : public TOperationSink
{
  public:
    TWindowOperationSink();
    ~TWindowOperationSink() override;

    void BeginDelete(TCustomForm *Owner, int Total) override;
    void EndDelete() override;
    bool CancelRequested() override;
    void SetDeleteItem(const AnsiString &Name) override;
    void StepDelete() override;
    int ConfirmDelete(TCustomForm *Owner, const AnsiString &Text) override;
    bool ShowError(int Code, bool LastItem) override;
    HWND MainWindow() override;

  private:
    std::unique_ptr<TScreenCursor> FCursor;
};
