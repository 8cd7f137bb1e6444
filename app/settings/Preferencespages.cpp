/*
 * Moves a TPreferenceSettings record into the preferences dialog's controls and back, and connects
 * the dialog's load, save and apply callbacks. ShowPreferenceSettings puts each field into its
 * checkbox, radio group, combo or edit. PreferenceSettingsOfPages reads the controls back into a
 * copy of the record the pages were filled from, so fields with no control, combos with nothing
 * chosen and groups with nothing checked keep their earlier values. ConnectPreferences keeps that
 * earlier record in one shared object: each load replaces it before the pages are filled, and each
 * save reads the pages against it.
 */
#include "app/settings/Preferencespages.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Preferences.h"
#include "framework/StdCtrls.h"

#include <memory>

// Both loops below use the same index for a settings slot and a page row, so the two counts must
// agree at compile time.
static_assert(FunctionKeyRows == FunctionKeyCount, "the page has one row per function key");

namespace
{

void ShowFont(TLabel *Store, TXPButton *Button, const TFontSetting &Font)
{
    // The label's Font holds the chosen font between the dialog and the record; the button only
    // shows it as a hint.
    TFont *f = Store->Font();
    f->SetName(Font.Name);
    f->SetSize(Font.Size);
    f->SetStyle(Font.Bold ? TFontStyles{fsBold} : TFontStyles{});
    Button->SetHint(FontHint(f));
}

TFontSetting FontOf(TLabel *Store, const TFontSetting &Shown)
{
    TFont *f = Store->Font();
    // Only bold is kept from the style; any other style bit on the label's font is lost here.
    TFontSetting font{f->Name(), f->Size(), f->Style().Contains(fsBold)};
    // The font keeps its size as a height in pixels; a size that the screen's resolution cannot
    // hold exactly comes back as its neighbour, which must not count as a change.
    TFont shown;
    shown.SetName(Shown.Name);
    shown.SetSize(Shown.Size);
    // If the name is unchanged and the label's pixel height equals the height the shown size
    // gives, the shown size is kept. For example, a stored 9 stays 9 even when the font reports a
    // neighbouring size.
    if (font.Name == Shown.Name && f->Height() == shown.Height())
        font.Size = Shown.Size;
    return font;
}

bool AnyChecked(TWinControl *Group)
{
    // Only direct children of Group are looked at, and only TXPRadioButton ones count.
    for (int i = 0; i < Group->ControlCount(); ++i)
        if (auto *radio = dynamic_cast<TXPRadioButton *>(Group->Controls(i)))
            if (radio->Checked())
                return true;
    return false;
}

// The tag of the checked radio button of Group; Shown when none is checked.
int TagOr(TWinControl *Group, int Shown)
{
    // CheckedTag is called only when a button is checked, so a group left blank keeps the record's
    // value.
    return AnyChecked(Group) ? CheckedTag(Group) : Shown;
}

// The combo's index; Shown when nothing is chosen.
int IndexOr(TXPComboBox *Combo, int Shown)
{
    const int index = Combo->ItemIndex();
    return index >= 0 ? index : Shown;
}

void ShowIndex(TXPComboBox *Combo, int Index)
{
    // Any index outside the list clears the selection. IndexOr then returns the record's value on
    // save, so Esc = 7 survives a round trip unless the user picks an item.
    Combo->SetItemIndex(Index >= 0 && Index < Combo->Items()->Count() ? Index : -1);
}

} // namespace

void ShowPreferenceSettings(TfPreferences *F, const TPreferenceSettings &Settings)
{
    const TOptions &o = Settings.Option;
    ShowFont(F->FFontSave, F->FileFont, o.FileFont);
    ShowFont(F->TFontSave, F->TreeFont, o.TreeFont);
    CheckByTag(F->CharCase, o.CharCase);
    CheckByTag(F->ViewStyle, o.LargeIcons ? 1 : 0);
    F->ViewIcon->SetChecked(o.Icon);
    F->FolderInfo->SetChecked(o.FolderInfo);
    F->AttachExt->SetChecked(o.AttachExt);
    F->LongName->SetChecked(!o.LongName);
    F->ShowHidden->SetChecked(o.Hidden);
    F->ColLine->SetChecked(o.ColLine);
    F->ShowFileType->SetChecked(o.FileType);
    ShowIndex(F->FocusStyle, o.Focus);
    F->PathCaption->SetChecked(o.PathCaption);
    ShowIndex(F->Column, ColumnIndex(o));
    ShowIndex(F->Sort, o.Sort);
    F->Descend->SetChecked(o.Desc);

    F->ExtArcPrg->SetChecked(o.ExtArcPrg);
    F->AutoRefresh->SetChecked(o.AutoRefresh);
    F->RemRead->SetChecked(o.RemRead);
    F->NoTreeA->SetChecked(o.NoTreeA);
    F->SelDir->SetChecked(o.SelDir);
    F->Sound->SetChecked(o.Sound);
    F->SaveLastDir->SetChecked(o.SaveLastDir);
    F->StartDir->SetChecked(o.StartDir);
    F->cbWavPlay->SetChecked(o.Wav);
    F->Start->SetText(o.Start);

    F->ExplorerMenu->SetChecked(o.ExplorerMenu);
    F->cbSameWndSize->SetChecked(o.SameWndSize);
    CheckByTag(F->DelBtn, o.DelBtn);
    ShowIndex(F->ESCKey, o.Esc);
    CheckByTag(F->Shortcut, o.CtrlX ? 1 : 0);
    F->TreeRoot->SetChecked(o.TreeRoot);
    F->TreePath->SetText(o.TreePath);

    const TProgramSettings &p = Settings.Program;
    F->ARJ->SetText(p.ARJ);
    F->RAR->SetText(p.RAR);
    F->ACE->SetText(p.ACE);
    F->View->SetText(p.View);
    F->Edit->SetText(p.Edit);

    for (int i = 0; i < FunctionKeyCount; ++i)
        F->SetFunctionKeyString(i, Settings.FunctionKeys[i]);

    // A box set to the state it had already fires no click: apply the rules here.
    F->ViewStyleClick(nullptr);
    F->StartDirClick(nullptr);
    F->TreeRootClick(nullptr);
}

TPreferenceSettings PreferenceSettingsOfPages(TfPreferences *F, const TPreferenceSettings &Shown)
{
    // Starting from a copy of Shown keeps every field that no control below overwrites.
    TPreferenceSettings s = Shown;
    TOptions &o = s.Option;
    const TOptions &was = Shown.Option;
    o.FileFont = FontOf(F->FFontSave, was.FileFont);
    o.TreeFont = FontOf(F->TFontSave, was.TreeFont);
    o.CharCase = TagOr(F->CharCase, was.CharCase);
    o.LargeIcons = TagOr(F->ViewStyle, was.LargeIcons ? 1 : 0) != 0;
    o.Icon = F->ViewIcon->Checked();
    o.FolderInfo = F->FolderInfo->Checked();
    o.AttachExt = F->AttachExt->Checked();
    o.LongName = !F->LongName->Checked();
    o.Hidden = F->ShowHidden->Checked();
    o.ColLine = F->ColLine->Checked();
    o.FileType = F->ShowFileType->Checked();
    o.Focus = IndexOr(F->FocusStyle, was.Focus);
    o.PathCaption = F->PathCaption->Checked();
    // With no column chosen, the column index of the earlier record is written back through
    // SetColumnIndex.
    SetColumnIndex(o, IndexOr(F->Column, ColumnIndex(was)));
    o.Sort = IndexOr(F->Sort, was.Sort);
    o.Desc = F->Descend->Checked();

    o.ExtArcPrg = F->ExtArcPrg->Checked();
    o.AutoRefresh = F->AutoRefresh->Checked();
    o.RemRead = F->RemRead->Checked();
    o.NoTreeA = F->NoTreeA->Checked();
    o.SelDir = F->SelDir->Checked();
    o.Sound = F->Sound->Checked();
    o.SaveLastDir = F->SaveLastDir->Checked();
    o.StartDir = F->StartDir->Checked();
    o.Wav = F->cbWavPlay->Checked();
    o.Start = F->Start->Text();

    o.ExplorerMenu = F->ExplorerMenu->Checked();
    o.SameWndSize = F->cbSameWndSize->Checked();
    o.DelBtn = TagOr(F->DelBtn, was.DelBtn);
    o.Esc = IndexOr(F->ESCKey, was.Esc);
    o.CtrlX = TagOr(F->Shortcut, was.CtrlX ? 1 : 0) != 0;
    o.TreeRoot = F->TreeRoot->Checked();
    o.TreePath = F->TreePath->Text();

    TProgramSettings &p = s.Program;
    p.ARJ = F->ARJ->Text();
    p.RAR = F->RAR->Text();
    p.ACE = F->ACE->Text();
    p.View = F->View->Text();
    p.Edit = F->Edit->Text();

    for (int i = 0; i < FunctionKeyCount; ++i)
        s.FunctionKeys[i] = F->FunctionKeyString(i);
    return s;
}

void ConnectPreferences(TfPreferences *Form, std::function<void()> LoadOptions)
{
    // The record the pages were last filled from, shared by the two callbacks.
    auto shown = std::make_shared<TPreferenceSettings>();
    // The load callback replaces the shared record before filling the pages, so a later save
    // compares against what was loaded last.
    Form->OnLoadSettings = [shown](TfPreferences *F, const AnsiString &FileName) {
        *shown = LoadSettings(FileName);
        ShowPreferenceSettings(F, *shown);
    };
    Form->OnSaveSettings = [shown](TfPreferences *F, const AnsiString &FileName) {
        // A save with no load before it reads the pages against a default-constructed record.
        SaveSettings(FileName, PreferenceSettingsOfPages(F, *shown));
    };
    // Apply and OK run the caller's reload directly; nothing here touches the pages for them.
    Form->OnApply = std::move(LoadOptions);
}
