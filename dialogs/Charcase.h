// TfCharCase: the question before a case change of file names, with the option to change the
// entries of chosen folders too. The caller sets the caption and the question, reads Recursive
// and the modal result (6 Yes, 7 No); the form has no behaviour of its own.
#pragma once

#include "framework/Forms.h"

class TLabel;
class TXPButton;
class TXPCheckBox;

class TfCharCase : public TForm
{
  public:
    explicit TfCharCase(TComponent *AOwner);

    TLabel *Text = nullptr;
    TXPCheckBox *Recursive = nullptr;
    TXPButton *bYes = nullptr; // default, modal result 6
    TXPButton *bNo = nullptr;  // cancel, modal result 7
};

// The dialog while the main window has it up.
extern TfCharCase *fCharCase;
