/*
 * Builds the case-change question in code: a word-wrapped label, the recursion check box, and
 * Yes/No buttons whose modal results close the dialog, Yes being default and first focused, No
 * answering Escape.
 */
#include "dialogs/Charcase.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "framework/StdCtrls.h"

TfCharCase *fCharCase = nullptr;

TfCharCase::TfCharCase(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetClientSize(300, 100);

    Text = PlaceFixedLabel(this, this, 10, 12, 280, 28);
    Text->SetWordWrap(true);
    Text->SetCaption("Are you sure you want to lowercase filename ?");

    // Placed below the label's two lines (12 + 28 = 40), and the buttons end at 93 of the
    // 100-pixel client height, No's right edge at 290 leaving the same 10-pixel margin as the
    // left.
    Recursive = PlaceControl<TXPCheckBox>(this, this, 10, 44, 200, 17);
    Recursive->SetCaption("&Recursive subfolders");

    bYes = PlaceControl<TXPButton>(this, this, 134, 68, 75, 25);
    bYes->SetCaption("&Yes");
    bYes->SetDefault(true);
    bYes->SetModalResult(mrYes);
    bNo = PlaceControl<TXPButton>(this, this, 215, 68, 75, 25);
    bNo->SetCaption("&No");
    bNo->SetCancel(true);
    bNo->SetModalResult(mrNo);

    SetActiveControl(bYes);
}
