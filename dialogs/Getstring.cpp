#include "dialogs/Getstring.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpedit.h"
#include "framework/StdCtrls.h"

TfGetString *fGetString = nullptr;

TfGetString::TfGetString(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetClientSize(322, 122);

    // Three lines: some prompts start with blank lines to push a short text down to the edit.
    // Auto-sizing goes off before the size is set: taking the form's font would shrink the
    // label to its (still empty) text.
    Descript = new TLabel(this);
    Descript->SetAutoSize(false);
    Descript->SetBounds(8, 8, 306, 42);
    Descript->SetParent(this);
    Descript->SetWordWrap(true);
    Descript->SetCaption("Description");

    Edit = PlaceControl<TXPEdit>(this, 8, 56, 306, 21);
    Edit->SetBorderColor(12164479);

    Ok = PlaceControl<TXPButton>(this, 158, 89, 75, 25);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);

    Cancel = PlaceControl<TXPButton>(this, 239, 89, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    SetActiveControl(Edit);
}

void TfGetString::HidePasswordClick(TObject *Sender)
{
    bool hide;
    if (auto *xpCheck = dynamic_cast<TXPCheckControl *>(Sender))
        hide = xpCheck->Checked();
    else if (auto *check = dynamic_cast<TCustomCheckBox *>(Sender))
        hide = check->Checked();
    else
        return;
    Edit->SetPasswordChar(hide ? '*' : 0);
    Edit->SetFocus();
}
