// The operation sink the engine benchmarks share: progress goes nowhere, every question is
// answered yes, errors and messages are printed.
#pragma once

#include "operations/Operation.h"

#include <windows.h>
#include <cstdio>

// The engine still makes every call it makes for the windows.
class QuietSink : public TOperationSink
{
  public:
    void BeginDelete(HWND, int) override {}
    void EndDelete() override {}
    bool CancelRequested() override { return false; }
    void SetDeleteItem(const AnsiString &) override {}
    void StepDelete() override {}
    int ConfirmDelete(HWND, const AnsiString &) override { return IDYES; }
    bool ShowError(int Code, bool) override
    {
        std::printf("  error %d\n", Code);
        return false;
    }
    bool ShowErrorText(int Code, const AnsiString &Text, bool) override
    {
        std::printf("  error %d: %s\n", Code, Text.c_str());
        return false;
    }
    HWND MainWindow() override { return nullptr; }
    void ShowMessage(const AnsiString &Text) override { std::printf("  %s\n", Text.c_str()); }
};
