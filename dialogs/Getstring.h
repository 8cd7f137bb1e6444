// TfGetString: the text-input box. A prompt above one edit line, OK and Cancel. InputString
// (Common.h) fills and runs it; the password prompts add a check box of their own at run time
// and wire it to HidePasswordClick.
#pragma once

#include "framework/Forms.h"

class TXPEdit;
class TXPButton;
class TLabel;

class TfGetString : public TForm
{
  public:
    explicit TfGetString(TComponent *AOwner);

    TXPEdit *Edit = nullptr;
    TXPButton *Ok = nullptr;     // default button, modal result 1
    TXPButton *Cancel = nullptr; // cancel button, modal result 2
    TLabel *Descript = nullptr;  // the prompt: fixed size, word wrap

    // For a check box the caller placed on the box: checked hides the typed characters behind
    // '*', unchecked shows them; the edit then takes the focus.
    void HidePasswordClick(TObject *Sender);
};

// The box while InputString (or another caller that made it with the form factory) has it up.
extern TfGetString *fGetString;
