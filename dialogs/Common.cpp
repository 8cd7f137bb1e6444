#include "dialogs/Common.h"

#include "controls/Xpcheckbox.h"
#include "controls/Xpedit.h"
#include "dialogs/Getstring.h"
#include "framework/StdCtrls.h"
#include "operations/Archive.h"
#include "operations/Archiveadd.h"

TPoint CenterPosition(const TRect &OwnerBounds, int FormWidth, int FormHeight)
{
    int ownerWidth = OwnerBounds.right - OwnerBounds.left;
    int ownerHeight = OwnerBounds.bottom - OwnerBounds.top;
    return TPoint{OwnerBounds.left + ownerWidth / 2 - FormWidth / 2,
                  OwnerBounds.top + ownerHeight / 2 - FormHeight / 2};
}

void CenterForm(TCustomForm *Form, const TControl *Owner)
{
    TRect over = Owner ? Owner->BoundsRect() : Screen->WorkAreaRect();
    TPoint origin = CenterPosition(over, Form->Width(), Form->Height());
    Form->SetBounds(origin.x, origin.y, Form->Width(), Form->Height());
}

TModalResult InputString(TInputStringParams Params)
{
    return RunModalForm(
        fGetString,
        [&](TfGetString *Box) {
            Box->SetCaption(Params.Caption);
            Box->Descript->SetCaption(Params.Prompt);
            Box->Edit->SetText(Params.Text ? *Params.Text : AnsiString());
            // The case style re-makes the edit's window, which would drop a selection made
            // before it; the text already there is converted with it.
            Box->Edit->SetCharCase(Params.CharCase);
            // Focusing the edit from the keyboard selects all only when the caller asked so.
            Box->Edit->SetAutoSelect(Params.SelectAll);
            if (Params.SelectAll)
                Box->Edit->SelectAll();
            else
                Box->Edit->SetSelStart(static_cast<int>(Box->Edit->Text().size()));
            CenterForm(Box, Params.Owner);
        },
        [&](TfGetString *Box, TModalResult Result) {
            if (Result == mrOk && Params.Text)
                *Params.Text = Box->Edit->Text();
        });
}

bool AskArchivePasswordDialog(AnsiString &Out)
{
    TModalResult result = RunModalForm(
        fGetString,
        [](TfGetString *Box) {
            Box->SetCaption(LoadStr(30401));
            Box->Descript->SetCaption(LoadStr(30400));
            Box->Descript->SetHeight(24);
            Box->Edit->SetText(AnsiString());
            Box->Edit->SetPasswordChar('*');
            auto *hide = new TXPCheckBox(Box);
            hide->SetParent(Box);
            hide->SetCaption(" &Hide Password Character");
            hide->SetBounds(Box->Edit->Left(), Box->Edit->Top() - 2 - 17, Box->Edit->Width(), 17);
            hide->SetChecked(true);
            hide->OnClick = [Box](TObject *Sender) { Box->HidePasswordClick(Sender); };
            CenterForm(Box, Application->MainForm());
        },
        [&Out](TfGetString *Box, TModalResult) { Out = Box->Edit->Text(); });
    return result == mrOk;
}

bool ConfirmArchivePassword(TCustomForm *Owner, AnsiString &Text)
{
    TModalResult result = RunModalForm(
        fGetString,
        [Owner](TfGetString *Box) {
            Box->SetCaption("Confirm Password");
            Box->Descript->SetCaption("Please retype password to confirm");
            Box->Edit->SetText(AnsiString());
            Box->Edit->SetPasswordChar('*');
            CenterForm(Box, Owner);
        },
        [&Text](TfGetString *Box, TModalResult) { Text = Box->Edit->Text(); });
    return result == mrOk;
}

namespace
{

// The archive classes live below the dialogs and cannot make this box themselves: it is
// installed while the program starts, in every program that links this unit.
const bool PasswordPromptInstalled = [] {
    ArchivePasswordPromptSlot() = AskArchivePasswordDialog;
    ConfirmPasswordSlot() = ConfirmArchivePassword;
    return true;
}();

} // namespace
