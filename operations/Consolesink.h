#pragma once
// The operation sink of the console tools (arclist, arcextract): nothing is asked. A deletion
// that would need a question (an item with important attributes) is cancelled, so such an item
// stays without a person's yes; the messages the program would have shown in boxes are collected
// in Messages (and, when Echo is set, written to standard error as they come).
#include "framework/SysUtils.h"
#include "operations/Operation.h"

#include <cstdio>

class TConsoleSink : public TOperationSink
{
  public:
    explicit TConsoleSink(bool EchoMessages) : Echo(EchoMessages) {}

    void BeginDelete(HWND, int) override {}
    void EndDelete() override {}
    bool CancelRequested() override { return false; }
    void SetDeleteItem(const AnsiString &) override {}
    void StepDelete() override {}
    int ConfirmDelete(HWND, const AnsiString &) override { return 2; } // Cancel
    bool ShowError(int Code, bool) override
    {
        Note("error " + IntToStr(Code) + ": " + SysErrorMessage(Code));
        return false;
    }
    HWND MainWindow() override { return nullptr; }
    void ShowMessage(const AnsiString &Text) override { Note(Text); }
    void ShowArchiveError(const AnsiString &Caption, const AnsiString &Text) override
    {
        Note(Caption + ": " + Text);
    }

    AnsiString Messages;

  private:
    void Note(const AnsiString &Text)
    {
        if (Echo)
            std::fprintf(stderr, "%s\n", Text.c_str());
        Messages += (Messages.empty() ? "" : "; ") + Text;
    }

    bool Echo;
};
