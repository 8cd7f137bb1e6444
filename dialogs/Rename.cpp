/*
 * Builds the fixed-size rename box in code and runs it once per entry of the caller's name lists.
 * ExecuteItem shows the old name with a counter, fills the edit and runs the box modally. OKClick
 * writes the converted name into the matching NewNames slot and closes with 1. AdvancedClick hands
 * both lists to OnAdvanced and closes with mrAll when that answers OK. SetLists must come before
 * ExecuteItem, which reads Names without a check.
 */
#include "dialogs/Rename.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpedit.h"
#include "dialogs/Arename.h"
#include "dialogs/Renamerules.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"

TfRename *fRename = nullptr;

TfRename::TfRename(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Rename");
    SetBorderStyle(bsDialog);
    SetClientSize(340, 112);

    OldFileName = PlaceFixedLabel(this, this, 10, 10, 320, 13);
    OldFileName->SetShowAccelChar(false); // a file name may hold '&'

    FileName = PlaceControl<TXPEdit>(this, this, 10, 30, 320, 21);
    FileName->SetBorderColor(12164479);

    Extension = PlaceControl<TXPCheckBox>(this, this, 10, 60, 200, 17);
    Extension->SetCaption("Change E&xtension");
    Extension->SetChecked(true);
    Extension->OnClick = [this](TObject *Sender) { ExtensionClick(Sender); };

    Advanced = PlaceControl<TXPButton>(this, this, 10, 80, 75, 25);
    Advanced->SetCaption("&Advanced");
    Advanced->SetEnabled(false);
    Advanced->OnClick = [this](TObject *Sender) { AdvancedClick(Sender); };

    OK = PlaceControl<TXPButton>(this, this, 174, 80, 75, 25);
    OK->SetCaption("&OK");
    OK->SetDefault(true);
    OK->OnClick = [this](TObject *Sender) { OKClick(Sender); };

    Cancel = PlaceControl<TXPButton>(this, this, 255, 80, 75, 25);
    Cancel->SetCaption("&Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    OnAdvanced = ExecuteAdvancedRename;
    SetActiveControl(FileName);
}

void TfRename::SetLists(TStrings *AllNames, TStrings *AllNewNames)
{
    Names = AllNames;
    NewNames = AllNewNames;
}

TModalResult TfRename::ExecuteItem(int Index)
{
    ItemIndex = Index;
    const AnsiString oldName = Names->Strings(Index);
    // Entry index 2 of 5 named "a.txt" reads "a.txt (3/5)".
    OldFileName->SetCaption(Format("%s (%d/%d)", oldName.c_str(), Index + 1, Names->Count()));
    FileName->SetText(RenameEditText(oldName, Extension->Checked()));
    FileName->SelectAll();
    // Checked again for each entry, so clearing or replacing OnAdvanced after construction counts
    // from the next entry on.
    Advanced->SetEnabled(static_cast<bool>(OnAdvanced));
    SetActiveControl(FileName);
    return ShowModal();
}

void TfRename::OKClick(TObject *)
{
    // The only place a new name is stored: Cancel closes through its modal result and leaves
    // NewNames alone.
    NewNames->SetStrings(ItemIndex, RenameNewName(FileName->Text(), Names->Strings(ItemIndex),
                                                  Extension->Checked()));
    SetModalResult(mrOk);
}

void TfRename::ExtensionClick(TObject *)
{
    // A click while the box is hidden, or before SetLists, has no old name to work from, so it
    // changes nothing.
    if (!Visible() || !Names)
        return;
    FileName->SetText(
        ToggleExtensionText(FileName->Text(), Names->Strings(ItemIndex), Extension->Checked()));
    FileName->SetFocus();
    // Puts the caret after the last character of the toggled text.
    FileName->SetSelStart(static_cast<int>(FileName->Text().size()));
}

void TfRename::AdvancedClick(TObject *)
{
    if (OnAdvanced && OnAdvanced(this, Names, NewNames) == mrOk)
        SetModalResult(mrAll);
}
