// TfDeleting: the modeless progress window of deletion, made once at start-up (fDeleting) and
// kept for the whole run. The delete operation writes the current name into Item, advances
// the gauge and polls Cancelled() after each file.
#pragma once

#include "framework/Forms.h"

class TEllipsisLabel;
class TImage;
class TOwnerLock;
class TXPButton;
class TXPGauge;

class TfDeleting : public TForm
{
  public:
    explicit TfDeleting(TComponent *AOwner);

    TXPButton *bCancel = nullptr; // "Cancel"
    TEllipsisLabel *Item = nullptr;
    TImage *Image1 = nullptr;
    TXPGauge *Gauge = nullptr;

    // Set by Cancel and by closing the window; cleared each time the window is shown.
    bool Cancelled() const { return FCancelled; }
    // Centres the window over Owner (the screen when nullptr), disables Owner while the window
    // is up and shows it. Closing enables Owner again, but only if this call disabled it.
    void ShowOver(TCustomForm *Owner);
    // The form ShowOver disabled, nullptr when none.
    TCustomForm *OwnerForm() const;

    void FormShow(TObject *Sender);
    void bCancelClick(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

  private:
    bool FCancelled = false;
    TOwnerLock *FOwnerLock = nullptr;
};

extern TfDeleting *fDeleting;
