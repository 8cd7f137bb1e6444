/*
 * Builds the deletion progress window in code and keeps its cancel flag. ShowOver centres it over
 * a form, disables that form through the owner lock and shows it. Showing zeroes the gauge and
 * clears the flag, Cancel sets it, and closing sets it too and has the lock enable the owner
 * again.
 */
#include "operations/windows/Delprogress.h"

#include "controls/Xpbutton.h"
#include "controls/Xpgauge.h"
#include "framework/ExtCtrls.h"
#include "operations/windows/Opwindow.h"

TfDeleting *fDeleting = nullptr;

TfDeleting::TfDeleting(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetCaption("Deleting...");
    SetClientSize(344, 104);
    FOwnerLock = new TOwnerLock(this);

    Image1 = PlaceControl<TImage>(this, 12, 10, 32, 32);
    LoadSystemIcon(Image1->Picture(), IDI_WARNING, clBtnFace);
    Item = PlaceControl<TEllipsisLabel>(this, 56, 18, 276, 16);
    Gauge = PlaceControl<TXPGauge>(this, 12, 48, 320, 20);
    Gauge->SetMaxValue(100);
    Gauge->SetTotalStep(6);
    bCancel = PlaceControl<TXPButton>(this, 257, 74, 75, 25);
    bCancel->SetCaption("Cancel");
    bCancel->SetDefault(true);
    bCancel->SetCancel(true);

    bCancel->OnClick = [this](TObject *Sender) { bCancelClick(Sender); };
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

void TfDeleting::ShowOver(TCustomForm *Owner)
{
    CenterOn(Owner);
    FOwnerLock->Lock(Owner);
    Show();
}

TCustomForm *TfDeleting::OwnerForm() const
{
    return FOwnerLock->Locked();
}

void TfDeleting::FormShow(TObject *)
{
    Gauge->SetProgress(0);
    // Cleared on every show, so a cancel from the previous run cannot stop the next one.
    FCancelled = false;
}

void TfDeleting::bCancelClick(TObject *)
{
    FCancelled = true;
}

void TfDeleting::FormClose(TObject *, TCloseAction &)
{
    // Closing counts as a cancel, so a caller still reading Cancelled() stops once the window is
    // gone.
    FCancelled = true;
    FOwnerLock->Unlock();
}
