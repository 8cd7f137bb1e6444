// TfDelWarning: the three-button delete question ("&Delete" or "All(&A)", "&Yes", "&No"), and
// its front end ConfirmDialog. Esc or the close box answer Cancel (2).
#pragma once

#include "framework/Forms.h"

class TImage;
class TWrapLabel;
class TXPButton;

// Which button has the focus when ConfirmDialog opens.
enum TDelWarningButton
{
    DelBtn = 0, // the first button ("&Delete" / "All(&A)")
    YesBtn = 1,
    NoBtn = 2 // also any other value
};

class TfDelWarning : public TForm
{
  public:
    explicit TfDelWarning(TComponent *AOwner);

    TImage *Image1 = nullptr;
    TWrapLabel *Text = nullptr;
    TXPButton *AllBtn = nullptr; // modal result 8
    TXPButton *YesBtn = nullptr; // 6
    TXPButton *NoBtn = nullptr;  // 7

    // Sets the question and makes the window tall enough for all of its lines.
    void SetQuestion(const AnsiString &Value);

    void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
};

// Valid only while ConfirmDialog shows the dialog.
extern TfDelWarning *fDelWarning;

// Asks Text over Owner (the screen when nullptr). ShowAll gives the first button the caption
// "All(&A)" instead of "&Delete"; DefaultButton picks the focused button (TDelWarningButton).
// Returns 8 for the first button, 6 Yes, 7 No, 2 Esc or closed.
int ConfirmDialog(TCustomForm *Owner, const AnsiString &Text, int DefaultButton, bool ShowAll);
