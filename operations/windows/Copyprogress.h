// TfCopying: the modeless progress window of copy, move, split, join, extraction and
// compression; ShowCopyProgress prepares and shows it. The window drives nothing: the running
// operation writes its labels and gauge and polls Cancelled() after each step. The window is
// made once at start-up (fCopying) and kept for the whole run.
//
// While it is up its owner form is disabled, so no second operation can start; closing it
// (by the operation or the user) enables the owner again if the window disabled it.
#pragma once

#include "framework/Forms.h"
#include "operations/Operation.h" // TCopyProgressMode

#include <cstdint>

class TEllipsisLabel;
class TLabel;
class TOwnerLock;
class TXPButton;
class TXPGauge;

// The remaining-time line for an estimate in seconds: "N Minute(s) Remaining" from 60 seconds
// on (a leftover of more than 30 seconds counts as a further minute), "N Seconds Remaining"
// from 3 to 59 seconds, empty for 2 seconds and less and for -1 (no estimate).
AnsiString RemainingText(int Seconds);

class TfCopying : public TForm
{
  public:
    explicit TfCopying(TComponent *AOwner);

    TXPButton *XPButton1 = nullptr; // "Cancel"
    TEllipsisLabel *FileName = nullptr;
    TEllipsisLabel *Path = nullptr;
    TLabel *Remaining = nullptr;
    TLabel *TotalSize = nullptr;
    TLabel *lCount = nullptr;
    TXPGauge *Gauge = nullptr;

    // Unchanged values leave lCount alone; a change writes "done/total".
    int DoneCount() const { return FDoneCount; }
    void SetDoneCount(int Value);
    int TotalCount() const { return FTotalCount; }
    void SetTotalCount(int Value);
    // The Path line: "From '<source>'  To '<target>'". The texts may be set before the window
    // is shown; they hold until it closes.
    void SetSource(const AnsiString &Text);
    void SetTarget(const AnsiString &Text);
    // Set by Cancel and by closing the window; cleared each time the window is shown.
    bool Cancelled() const { return FCancelled; }
    // The form the window disabled (ShowCopyProgress), nullptr when none.
    TCustomForm *OwnerForm() const;

    void FormShow(TObject *Sender);
    void XPButton1Click(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void GaugeRemainSeconds(TObject *Sender);

  private:
    friend void ShowCopyProgress(TCustomForm *, const AnsiString &, int, uint64_t, int);
    void UpdateCount();
    void UpdatePath();

    int FDoneCount = 0;
    int FTotalCount = 0;
    AnsiString FSourceText;
    AnsiString FTargetText;
    bool FCancelled = false;
    TOwnerLock *FOwnerLock = nullptr;
};

extern TfCopying *fCopying;

// Prepares fCopying for a run and shows it, centred over Owner, which it disables. Mode
// cpmBytes: the gauge goes to Bytes and TotalSize shows them; cpmCount: the gauge goes to
// Count; any other mode leaves gauge and totals to the caller. The total count is Count in
// the first two modes, the done count 0 in all. Nothing happens while fCopying does not exist.
void ShowCopyProgress(TCustomForm *Owner, const AnsiString &Caption, int Count, uint64_t Bytes,
                      int Mode);
