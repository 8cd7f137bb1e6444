// The engines' sink for tests: records what a copy, move, delete, split, join or archive run
// reports, answers its questions as set up, and clicks Cancel at a chosen point.
#pragma once

#include "operations/Operation.h"

#include <windows.h>
#include <cstdint>
#include <vector>

namespace fwtest
{

class RecordingSink : public TOperationSink
{
  public:
    // --- Errors and messages
    std::vector<int> Errors;       // the codes, in order
    std::vector<bool> LastItems;   // whether each error was for the last item
    std::vector<AnsiString> Texts; // the engine's own sentences (ShowErrorText)
    std::vector<AnsiString> Messages;
    int NoSpace = 0;
    bool GoOn = true; // the answer to "go on?" after an error that is not for the last item

    // --- Delete
    std::vector<int> Answers; // answers to ConfirmDelete in order; Yes (6) once they run out
    std::vector<AnsiString> Questions;
    int CancelAfterSteps = -1; // Cancel clicked once this many files are handled
    int Steps = 0;
    int DeleteBegun = 0, DeleteEnded = 0, Total = -1;
    std::vector<AnsiString> DeleteItems;
    HWND Window = nullptr;

    // --- Copy, move, split and join
    int CancelAfterProgress = -1; // Cancel clicked after this many gauge steps
    int CancelAt = -1;            // ... or at this poll of CopyCancelRequested (from 1)
    int Polls = 0;
    int ProgressCalls = 0;
    std::uint64_t Progress = 0;
    int Begun = 0, Ended = 0, Done = 0, Pauses = 0;
    AnsiString Caption, Source, Target;
    int Count = 0;
    std::uint64_t Bytes = 0;
    TCopyProgressMode Mode = cpmBytes;
    std::vector<AnsiString> Items;

    // Anything that tells the user something went wrong.
    bool Reported() const { return !Errors.empty() || !Messages.empty() || NoSpace > 0; }

    void BeginDelete(HWND, int ATotal) override
    {
        ++DeleteBegun;
        Total = ATotal;
    }
    void EndDelete() override { ++DeleteEnded; }
    bool CancelRequested() override { return CancelAfterSteps >= 0 && Steps >= CancelAfterSteps; }
    void SetDeleteItem(const AnsiString &Name) override { DeleteItems.push_back(Name); }
    void StepDelete() override { ++Steps; }
    int ConfirmDelete(HWND, const AnsiString &Text) override
    {
        Questions.push_back(Text);
        return Questions.size() <= Answers.size() ? Answers[Questions.size() - 1] : 6;
    }
    bool ShowError(int Code, bool LastItem) override
    {
        Errors.push_back(Code);
        LastItems.push_back(LastItem);
        return GoOn && !LastItem;
    }
    bool ShowErrorText(int Code, const AnsiString &Text, bool LastItem) override
    {
        Texts.push_back(Text);
        return ShowError(Code, LastItem);
    }
    HWND MainWindow() override { return Window; }

    void BeginCopy(HWND, const AnsiString &ACaption, int ACount, std::uint64_t ABytes,
                   TCopyProgressMode AMode, const AnsiString &ASource,
                   const AnsiString &ATarget) override
    {
        ++Begun;
        Caption = ACaption;
        Count = ACount;
        Bytes = ABytes;
        Mode = AMode;
        Source = ASource;
        Target = ATarget;
    }
    void EndCopy() override { ++Ended; }
    bool CopyCancelRequested() override
    {
        ++Polls;
        return (CancelAfterProgress >= 0 && ProgressCalls >= CancelAfterProgress) ||
               (CancelAt > 0 && Polls >= CancelAt);
    }
    void SetCopyItem(const AnsiString &Text) override { Items.push_back(Text); }
    void AddCopyDone(int N) override { Done += N; }
    void AddCopyProgress(std::uint64_t Amount) override
    {
        ++ProgressCalls;
        Progress += Amount;
    }
    void PauseCopy() override { ++Pauses; }
    void ShowNoSpace(HWND) override { ++NoSpace; }
    void ShowMessage(const AnsiString &Text) override { Messages.push_back(Text); }

    // Busy stretches: how many outermost ones began, and how deep the open ones are now.
    int BusyStretches = 0;
    int BusyDepth = 0;
    void BeginBusy() override
    {
        if (BusyDepth++ == 0)
            ++BusyStretches;
    }
    void EndBusy() override { --BusyDepth; }
};

} // namespace fwtest
