/*
 * Shows the progress window of a copy operation through the single global fCopying.
 * ShowCopyProgress sets the gauge's total and the count line, then locks the owner form and shows
 * the window without blocking. The operation then feeds the done count and the source and target
 * folders. The gauge reports remaining seconds, and RemainingText turns them into words. Cancel
 * and Close both only set a flag the operation polls, and closing also clears the folder texts and
 * unlocks the owner.
 */
#include "operations/windows/Copyprogress.h"

#include "controls/Xpbutton.h"
#include "controls/Xpgauge.h"
#include "framework/SysUtils.h"
#include "operations/windows/Opwindow.h"
#include "resources/resource.h"

TfCopying *fCopying = nullptr;

namespace
{
// Texts of the remaining-time line.

} // namespace

// Two seconds or fewer give no text. From 60 seconds on, the minutes are rounded, with more than
// 30 leftover seconds counting as one more minute: 95 gives 2 minutes and 90 gives 1.
AnsiString RemainingText(int Seconds)
{
    if (Seconds <= 2)
        return "";
    if (Seconds >= 60)
    {
        int minutes = Seconds / 60 + (Seconds % 60 > 30 ? 1 : 0);
        return Format("%d %s %s", minutes, LoadStr(IDS_COPY_MINUTES).c_str(),
                      LoadStr(IDS_COPY_REMAINING).c_str());
    }
    return Format("%d %s %s", Seconds, LoadStr(IDS_COPY_SECONDS).c_str(),
                  LoadStr(IDS_COPY_REMAINING).c_str());
}

TfCopying::TfCopying(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetCaption("Copying...");
    SetClientSize(384, 132);
    // Holds the owner form that ShowCopyProgress locks until FormClose unlocks it; OwnerForm
    // reports it meanwhile.
    FOwnerLock = new TOwnerLock(this);

    FileName = PlaceControl<TEllipsisLabel>(this, 12, 10, 360, 16);
    Path = PlaceControl<TEllipsisLabel>(this, 12, 30, 360, 16);
    Gauge = PlaceControl<TXPGauge>(this, 12, 54, 360, 20);
    Gauge->SetMaxValue(100);
    Gauge->SetTotalStep(6);
    Gauge->SetRemainSeconds(-1);
    Remaining = PlaceControl<TLabel>(this, 12, 82, 180, 16);
    Remaining->SetAutoSize(false);
    TotalSize = PlaceControl<TLabel>(this, 192, 82, 180, 16);
    TotalSize->SetAutoSize(false);
    TotalSize->SetAlignment(taRightJustify);
    lCount = PlaceControl<TLabel>(this, 12, 106, 180, 16);
    lCount->SetAutoSize(false);
    XPButton1 = PlaceControl<TXPButton>(this, 297, 100, 75, 25);
    XPButton1->SetCaption("Cancel");
    XPButton1->SetDefault(true);
    XPButton1->SetCancel(true);

    XPButton1->OnClick = [this](TObject *Sender) { XPButton1Click(Sender); };
    Gauge->OnRemainSeconds = [this](TObject *Sender) { GaugeRemainSeconds(Sender); };
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

void TfCopying::SetDoneCount(int Value)
{
    // An unchanged value returns at once, so the count label is rebuilt only when a number really
    // changes.
    if (Value == FDoneCount)
        return;
    FDoneCount = Value;
    UpdateCount();
}

void TfCopying::SetTotalCount(int Value)
{
    if (Value == FTotalCount)
        return;
    FTotalCount = Value;
    UpdateCount();
}

void TfCopying::UpdateCount()
{
    lCount->SetCaption(Format("%d/%d", FDoneCount, FTotalCount));
}

void TfCopying::SetSource(const AnsiString &Text)
{
    FSourceText = Text;
    UpdatePath();
}

void TfCopying::SetTarget(const AnsiString &Text)
{
    FTargetText = Text;
    UpdatePath();
}

void TfCopying::UpdatePath()
{
    Path->SetCaption(Format("From '%s'  To '%s'", FSourceText.c_str(), FTargetText.c_str()));
}

TCustomForm *TfCopying::OwnerForm() const
{
    return FOwnerLock->Locked();
}

void TfCopying::FormShow(TObject *)
{
    // The operation names its folders before it shows the window: those stay. What a run
    // before it named went when that run closed the window.
    if (FSourceText.empty() && FTargetText.empty())
        Path->SetCaption("");
    else
        UpdatePath();
    FileName->SetCaption("");
    lCount->SetCaption("");
    Remaining->SetCaption("");
    FCancelled = false;
    Gauge->SetProgress(0);
    // Lets the cleared labels paint before the caller goes on with its work.
    Application->ProcessMessages();
}

void TfCopying::XPButton1Click(TObject *)
{
    // The window stays up: the operation sees the flag at its next check and closes it.
    FCancelled = true;
}

void TfCopying::FormClose(TObject *, TCloseAction &)
{
    Gauge->Stop();
    // Closing the window counts as cancelling, so an operation still polling the flag stops.
    FCancelled = true;
    FSourceText.clear();
    FTargetText.clear();
    FOwnerLock->Unlock();
}

void TfCopying::GaugeRemainSeconds(TObject *)
{
    Remaining->SetCaption(RemainingText(Gauge->RemainSeconds()));
    // Pumps messages so the new text paints and a click on Cancel can be handled during the work.
    Application->ProcessMessages();
}

void ShowCopyProgress(TCustomForm *Owner, const AnsiString &Caption, int Count, uint64_t Bytes,
                      int Mode)
{
    // Without a window nothing is shown or set.
    TfCopying *window = fCopying;
    if (!window)
        return;
    if (Mode == cpmBytes)
    {
        // In byte mode the gauge runs to the byte total, and the label shows it formatted, for
        // example 1048576 with " bytes" after it.
        window->Gauge->SetMaxValue(Bytes);
        window->TotalSize->SetCaption(FormatNumber(static_cast<int64_t>(Bytes)) + " bytes");
        window->SetTotalCount(Count);
    }
    else if (Mode == cpmCount)
    {
        // In count mode a negative count gives a gauge maximum of 0. Any other mode leaves the
        // gauge maximum, the size line and the total count as they were.
        window->Gauge->SetMaxValue(static_cast<uint64_t>(Count > 0 ? Count : 0));
        // Entries are counted, not bytes: a total left by a run before would mislead.
        window->TotalSize->SetCaption("");
        window->SetTotalCount(Count);
    }
    window->SetDoneCount(0);
    window->SetCaption(Caption);
    window->CenterOn(Owner);
    // The owner is locked before the window appears and stays locked until FormClose calls Unlock.
    window->FOwnerLock->Lock(Owner);
    window->Show();
}
