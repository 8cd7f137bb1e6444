/*
 * Builds the advanced rename dialog in code and turns its controls into a TRenameRule. The Action
 * combo picks one action. ActionChange1 then shows the matching notebook page and, on the shared
 * Default page, relabels the single edit and its help. FormShow and the Alt shortcuts both go
 * through ChooseAction, which sets the combo and runs that handler. OK and Preview call
 * ComputeNames, which fills the lists given by SetLists, so SetLists must come before either
 * button is used.
 */
#include "dialogs/Arename.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Common.h"
#include "dialogs/Preview.h"
#include "dialogs/Rename.h"
#include "framework/ExtCtrls.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "resources/resource.h"

#include <memory>

TfARename *fARename = nullptr;

namespace
{

// Help text of the Cut action, shown under its edit; Help has ShowAccelChar off, so the text
// appears exactly as written.
constexpr const char *CutHelp = "ex) 12345678.EXT\n"
                                "     ~4  => 5678.EXT    2~4  => 15678.EXT\n"
                                "     3~  => 12.EXT        3-  => 12345.EXT";

// The Alt+key of each action, in TRenameAction order.
constexpr char ActionKeys[] = {'H', 'T', 'C', 'X', 'E', 'R'};

// Left edge of every edit and counter on the option pages; each caption to its left gets EditLeft
// - 8 pixels of width.
constexpr int EditLeft = 68;
constexpr TColor EditBorder = 12164479;

// A label 13 pixels high; with Focus, its accelerator key moves the focus to that control.
TLabel *PlaceCaption(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                     const AnsiString &Caption, TWinControl *Focus = nullptr)
{
    TLabel *label = PlaceFixedLabel(Parent, Owner, Left, Top, Width, 13);
    label->SetCaption(Caption);
    if (Focus)
        label->SetFocusControl(Focus);
    return label;
}

// An edit for the option pages, 21 pixels high at the EditLeft column, with the shared border
// colour.
TXPEdit *PlaceEdit(TWinControl *Parent, TComponent *Owner, int Top, int Width)
{
    auto *edit = PlaceControl<TXPEdit>(Parent, Owner, EditLeft, Top, Width, 21);
    edit->SetBorderColor(EditBorder);
    return edit;
}

// A counter from 1 to MaxCounterValue starting at 1, used for both Start and Step.
TCSpinEdit *PlaceCounter(TWinControl *Parent, TComponent *Owner, int Top)
{
    auto *spin = PlaceControl<TCSpinEdit>(Parent, Owner, EditLeft, Top, 100, 21);
    spin->SetMinValue(1);
    spin->SetMaxValue(static_cast<int>(MaxCounterValue));
    spin->SetValue(1);
    return spin;
}

} // namespace

// Every control is built here in code; pages are reached by name, so the page names added below
// must match those looked up here and in ActionChange1.
TfARename::TfARename(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Advanced Rename");
    SetBorderStyle(bsDialog);
    SetClientSize(440, 256);

    Label1 = PlaceCaption(this, this, 12, 14, 56, "&Action :");
    Action = PlaceControl<TXPComboBox>(this, this, 76, 10, 160, 21);
    Action->SetStyle(csDropDownList);
    // Items go in RenameActionNames order, so an item index equals its TRenameAction value; Rule,
    // ChooseAction and FormShortCut all rely on that.
    for (const char *name : RenameActionNames)
        Action->Items()->Add(name);
    Action->OnChange = [this](TObject *Sender) { ActionChange1(Sender); };
    Label1->SetFocusControl(Action);
    Label2 =
        PlaceCaption(this, this, 12, 40, 416,
                     "Alt +   ( H : Head, T : Tail, C : Count, X : Cut, E : Ext, R : Replace )");
    Label2->SetShowAccelChar(false);

    XPGroupBox1 = PlaceControl<TXPGroupBox>(this, this, 8, 60, 424, 130);
    XPGroupBox1->SetCaption("Options");
    Options = PlaceControl<TNotebook>(XPGroupBox1, this, 8, 18, 408, 104);
    for (const char *page : {"Default", "Count", "Replace"})
        Options->Pages()->Add(page);
    // Width that fills the notebook from EditLeft with a 4-pixel margin: 408 - 68 - 4 = 336.
    const int editWidth = 408 - EditLeft - 4;

    TPage *page = Options->PageByName("Default");
    // Edit is made before its caption so the caption's accelerator can point at it; the first
    // caption is Head's, the action FormShow picks.
    Edit = PlaceEdit(page, this, 4, editWidth);
    EditCaption =
        PlaceCaption(page, this, 4, 8, EditLeft - 8, LoadStr(IDS_ARENAME_HEAD_CAPTION), Edit);
    Help = PlaceFixedLabel(page, this, 4, 34, 400, 66);
    Help->SetWordWrap(true);
    Help->SetShowAccelChar(false);

    page = Options->PageByName("Count");
    Start = PlaceCounter(page, this, 4);
    PlaceCaption(page, this, 4, 8, EditLeft - 8, "Start :", Start);
    Step = PlaceCounter(page, this, 32);
    PlaceCaption(page, this, 4, 36, EditLeft - 8, "Step :", Step);
    Digits = PlaceControl<TXPComboBox>(page, this, EditLeft, 60, 60, 21);
    Digits->SetStyle(csDropDownList);
    // One item per digit count, so item index + 1 is the digit count Rule reads.
    for (int digits = 1; digits <= MaxCountDigits; ++digits)
        Digits->Items()->Add(IntToStr(digits));
    PlaceCaption(page, this, 4, 64, EditLeft - 8, "Digits :", Digits);
    Head = PlaceControl<TXPRadioButton>(page, this, 200, 6, 100, 17);
    Head->SetCaption("Hea&d");
    Tail = PlaceControl<TXPRadioButton>(page, this, 200, 34, 100, 17);
    Tail->SetCaption("Tai&l");
    // Head checked by default; Rule passes its state as CountAtHead.
    Head->SetChecked(true);

    page = Options->PageByName("Replace");
    Find = PlaceEdit(page, this, 4, editWidth);
    PlaceCaption(page, this, 4, 8, EditLeft - 8, "&Find :", Find);
    Replace = PlaceEdit(page, this, 32, editWidth);
    PlaceCaption(page, this, 4, 36, EditLeft - 8, "Re&place :", Replace);

    ChangeName = PlaceControl<TXPRadioButton>(this, this, 16, 198, 80, 17);
    ChangeName->SetCaption("Na&me");
    ChangeExt = PlaceControl<TXPRadioButton>(this, this, 100, 198, 100, 17);
    ChangeExt->SetCaption("Extens&ion");
    // The name part is the default target; Rule reads only ChangeName, so ChangeExt checked means
    // the extension.
    ChangeName->SetChecked(true);

    Preview = PlaceControl<TXPButton>(this, this, 8, 224, 75, 25);
    Preview->SetCaption("Pre&view");
    Preview->OnClick = [this](TObject *Sender) { PreviewClick(Sender); };
    // OK has no modal result of its own: OKClick sets mrOk only once all names are filled.
    OK = PlaceControl<TXPButton>(this, this, 276, 224, 75, 25);
    OK->SetCaption("OK");
    OK->SetDefault(true);
    OK->OnClick = [this](TObject *Sender) { OKClick(Sender); };
    Cancel = PlaceControl<TXPButton>(this, this, 357, 224, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnShortCut = [this](TWMKey &Msg, bool &Handled) { FormShortCut(Msg, Handled); };
    SetActiveControl(Action);
}

// Only stores the pointers; the lists stay the caller's and must live as long as the dialog uses
// them.
void TfARename::SetLists(TStrings *Old, TStrings *New, int Start)
{
    OldNames = Old;
    NewNames = New;
    StartIndex = Start;
}

// Reads every control whatever the action is; which fields matter is up to the rules.
TRenameRule TfARename::Rule()
{
    TRenameRule rule;
    // An index outside raHead..raReplace, such as -1 with nothing chosen, falls back to raHead.
    const int action = Action->ItemIndex();
    rule.Action =
        action >= raHead && action <= raReplace ? static_cast<TRenameAction>(action) : raHead;
    rule.ChangeName = ChangeName->Checked();
    rule.Text = Edit->Text();
    rule.Start = Start->Value();
    rule.Step = Step->Value();
    // No choice (-1) gives 0 digits, which the rules refuse.
    rule.Digits = Digits->ItemIndex() + 1;
    rule.CountAtHead = Head->Checked();
    rule.Find = Find->Text();
    rule.Replacement = Replace->Text();
    return rule;
}

// Each showing starts again at one digit and the Head action, whatever was chosen the last time.
void TfARename::FormShow(TObject *)
{
    Digits->SetItemIndex(0);
    ChooseAction(raHead);
}

// The handler is run directly so the page, captions and help follow the new index.
void TfARename::ChooseAction(TRenameAction Value)
{
    Action->SetItemIndex(Value);
    ActionChange1(Action);
}

void TfARename::ActionChange1(TObject *)
{
    const int action = Action->ItemIndex();
    // Count and Replace have pages of their own; Head, Tail, Cut and Change Extension share the
    // Default page.
    Options->SetActivePage(action == raCount     ? "Count"
                           : action == raReplace ? "Replace"
                                                 : "Default");
    // Shown again first, since Change Extension hides them and no other action does.
    ChangeName->SetVisible(true);
    ChangeExt->SetVisible(true);
    switch (action)
    {
    case raHead:
        EditCaption->SetCaption(LoadStr(IDS_ARENAME_HEAD_CAPTION));
        Help->SetCaption("");
        break;
    case raTail:
        EditCaption->SetCaption(LoadStr(IDS_ARENAME_TAIL_CAPTION));
        Help->SetCaption("");
        break;
    case raCut:
        EditCaption->SetCaption(LoadStr(IDS_ARENAME_CUT_CAPTION));
        Help->SetCaption(CutHelp);
        break;
    case raChangeExtension:
        EditCaption->SetCaption(LoadStr(IDS_ARENAME_EXT_CAPTION));
        Help->SetCaption(LoadStr(IDS_ARENAME_EXT_HELP));
        // The whole extension is replaced: there is no part to choose.
        ChangeName->SetVisible(false);
        ChangeExt->SetVisible(false);
        break;
    // Count and Replace leave the Default page's captions as they are, since that page is hidden
    // for them.
    default:
        break;
    }
}

void TfARename::FormShortCut(TWMKey &Msg, bool &Handled)
{
    // Only Alt combinations count; any other key goes on to normal handling.
    if (!KeyDataToShiftState(Msg.KeyData).Contains(ssAlt))
        return;
    // CharCode is the virtual key, which for a letter is its upper-case character, so ActionKeys
    // compares directly; Alt+X matches index 3, the Cut action.
    for (int action = raHead; action <= raReplace; ++action)
        if (Msg.CharCode == ActionKeys[action])
        {
            ChooseAction(static_cast<TRenameAction>(action));
            // Handled keeps the key from reaching the focused control.
            Handled = true;
            return;
        }
}

bool TfARename::ComputeNames()
{
    int failed;
    {
        // The hourglass is scoped to this block, so it is gone before the message box appears.
        TScreenCursor wait(crHourGlass);
        failed = ::ComputeNames(OldNames, NewNames, StartIndex, Rule());
    }
    // A negative result means the rule applied to every entry.
    if (failed < 0)
        return true;
    ShowMessage("Invalid Format");
    return false;
}

void TfARename::OKClick(TObject *)
{
    // A failed computation has emptied the names, so the dialog stays open after the box.
    ComputeNames();
    // Closes only when every entry from StartIndex has a name; otherwise the dialog stays up for
    // another try.
    if (AllNamesFilled(NewNames, StartIndex))
        SetModalResult(mrOk);
}

void TfARename::PreviewClick(TObject *)
{
    // After "Invalid Format" there are no names to show.
    if (!ComputeNames())
        return;
    // CreateForm sets fPreview; the unique_ptr then owns that form and frees it when this method
    // returns.
    Application->CreateForm(fPreview);
    // Deleting the preview clears fPreview, also while unwinding.
    std::unique_ptr<TfPreview> preview(fPreview);
    CenterForm(preview.get(), this);
    preview->ShowNames(OldNames, NewNames, StartIndex);
}

TModalResult ExecuteAdvancedRename(TfRename *Box, TStrings *Names, TStrings *NewNames)
{
    // The dialog is centred over the rename box and computes from entry 0; the closing callback
    // has nothing to do, since OK has already written NewNames.
    return RunModalForm(
        fARename,
        [&](TfARename *Dialog) {
            CenterForm(Dialog, Box);
            Dialog->SetLists(Names, NewNames, 0);
        },
        [](TfARename *, TModalResult) {});
}
