/*
 * Builds the delete question dialog and runs it modally. The constructor places the icon, a
 * wrapping label and three buttons whose modal results end the dialog. SetQuestion sizes the label
 * to the text and lays the buttons out in one row beneath it, resizing the window to match.
 * ConfirmDialog makes a fresh dialog for each question, publishes it in fDelWarning only while it
 * runs, and returns the modal result.
 */
#include "operations/windows/Delwarning.h"

#include "controls/Xpbutton.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "operations/windows/Opwindow.h"
#include "resources/resource.h"

#include <algorithm>
#include <memory>

TfDelWarning *fDelWarning = nullptr;

namespace
{

// The question's area: beside the icon, between the top and the buttons.
constexpr int TextLeft = 60;
constexpr int TextWidth = 300;
constexpr int TextTop = 14;
constexpr int MinTextHeight = 48;

} // namespace

TfDelWarning::TfDelWarning(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetCaption("Delete Confirm");
    SetKeyPreview(true);
    // Sized for the minimum text height; SetQuestion recomputes the height from the text.
    SetClientSize(TextLeft + TextWidth + 12, TextTop + MinTextHeight + 48);

    Image1 = PlaceControl<TImage>(this, 14, TextTop, 32, 32);
    LoadSystemIcon(Image1->Picture(), IDI_WARNING, clBtnFace);
    Text = PlaceControl<TWrapLabel>(this, TextLeft, TextTop, TextWidth, MinTextHeight);

    // Each entry binds a reference to a member pointer, so the loop assigns AllBtn, YesBtn and
    // NoBtn themselves.
    struct
    {
        TXPButton *&Button;
        const char *Caption;
        int Result;
    } buttons[] = {{AllBtn, "&Delete", mrAll}, {YesBtn, "&Yes", mrYes}, {NoBtn, "&No", mrNo}};
    for (auto &b : buttons)
    {
        // Placed at 0,0 for now; SetQuestion gives the real positions.
        b.Button = PlaceControl<TXPButton>(this, 0, 0, 75, 25);
        b.Button->SetCaption(b.Caption);
        b.Button->SetModalResult(b.Result);
        b.Button->SetTabStop(true);
    }
    // Lays out the buttons for an empty question, so the window is complete before any caller sets
    // text.
    SetQuestion("");
    OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
}

void TfDelWarning::SetQuestion(const AnsiString &Value)
{
    Text->SetCaption(Value);
    // A text needing 80 pixels gives a label 80 high, buttons at 14+80+14=108 and a client height
    // of 108+25+12=145; a shorter text keeps 48, so the buttons sit at 76 and the height is 113.
    int height = std::max(MinTextHeight, TWrapLabel::TextHeight(Text->Font(), Value, TextWidth));
    // Screens are finite: a question of dozens of lines is cut, never the buttons.
    height = std::min(height, 400);
    Text->SetHeight(height);
    int buttonTop = TextTop + height + 14;
    // Right-aligns the row: three 75-pixel buttons with 8-pixel gaps end 12 pixels from the edge.
    // With the client width 372 they start at 119, 202 and 285.
    int left = ClientWidth() - 12 - 3 * 75 - 2 * 8;
    for (TXPButton *button : {AllBtn, YesBtn, NoBtn})
    {
        button->SetBounds(left, buttonTop, 75, 25);
        left += 83;
    }
    SetClientHeight(buttonTop + 25 + 12);
}

void TfDelWarning::FormKeyDown(TObject *, WORD &Key, TShiftState)
{
    // KeyPreview lets the form see Esc first; Key is zeroed so the focused control does not handle
    // it as well.
    if (Key == VK_ESCAPE)
    {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

int ConfirmDialog(TCustomForm *Owner, const AnsiString &Text, int DefaultButton, bool ShowAll)
{
    auto dialog = std::make_unique<TfDelWarning>(Application);
    // Declared after dialog, so it runs first on every exit, including an exception from
    // ShowModal, and the global is cleared before the dialog is freed.
    vcl::ScopeExit published([] { fDelWarning = nullptr; });
    fDelWarning = dialog.get();
    dialog->SetQuestion(Text);
    if (ShowAll)
        dialog->AllBtn->SetCaption(LoadStr(IDS_CONFLICT_ALL) + "(&A)");
    dialog->CenterOn(Owner);
    // DelBtn focuses the first button, YesBtn the Yes button, any other value No.
    TXPButton *focused = DefaultButton == DelBtn   ? dialog->AllBtn
                         : DefaultButton == YesBtn ? dialog->YesBtn
                                                   : dialog->NoBtn;
    dialog->SetActiveControl(focused);
    return dialog->ShowModal();
}
