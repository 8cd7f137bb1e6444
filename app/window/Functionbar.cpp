/*
 * Turns the [Function] bindings and the fixed Alt and Ctrl command rows into captions for the bar,
 * and turns clicks on the bar into a user key or a command. TFunctionBarStateMachine holds which
 * row shows. FormShortCut and FileViewKeyUp feed it keys, and ShowState reloads the captions
 * whenever it reports a change, copying the state into the bar's Tag. UpdateFunctionBar caches the
 * normal captions as text, so ShowState can bring them back without reading the settings. A right
 * click edits a key through EditFunctionFunc; after OK the new string is written to the settings
 * file and the captions are rebuilt.
 */
#include "app/window/Functionbar.h"

#include "app/commands/Commandcontext.h"
#include "app/commands/Commandtable.h"
#include "app/commands/Keymap.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Navigation.h"
#include "app/rules/Functionkeys.h"
#include "app/settings/Settings.h"
#include "app/window/Main.h"
#include "controls/Btnstatusbar.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "dialogs/Editfunc.h"
#include "framework/IniFiles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

namespace
{

// The answer is filled in only by the close callback and only on mrOk, so Cancel or any other
// result gives nullopt.
std::optional<AnsiString> EditWithEditor(const AnsiString &S)
{
    std::optional<AnsiString> answer;
    RunModalForm(
        fEditFunc,
        [&](TfEditFunc *Form) {
            Form->SetFunction(S);
            CenterForm(Form, MainForm);
        },
        [&](TfEditFunc *Form, TModalResult Result) {
            if (Result == mrOk)
                answer = Form->Result();
        });
    return answer;
}

void SetBarItems(TBtnStatusBar *Bar, const std::vector<AnsiString> &Lines)
{
    TStringList items;
    for (const AnsiString &line : Lines)
        items.Add(line);
    Bar->SetItems(&items);
}

// The order of each row is both the caption order and the index a click on the bar maps back to.
const TBarCommand AltRow[] = {
    {ciCopy, "Copy"},
    {ciMove, "Move"},
    {ciDelete, "Delete"},
    {ciRename, "Rename"},
    {ciCreateNewFolder, "NewFolder"},
    {ciSelectAll, "SelectAll"},
    {ciViewText, "TextView"},
};
const TBarCommand CtrlRow[] = {
    {ciAttributes, "Attr/Time"}, {ciAddToArchive, "Add (Archive)"}, {ciExtract, "Extract"},
    {ciDesktop, "Desktop"},      {ciMyDocuments, "MyDocuments"},    {ciFindNext, "FindNext"},
};

} // namespace

std::vector<AnsiString> NormalFunctionBarItems(const AnsiString (&Bindings)[7])
{
    std::vector<AnsiString> items;
    // n runs 2..8 while Bindings runs 0..6: for n = 5 the line is "F5=" plus the caption of
    // Bindings[3].
    for (int n = 2; n <= 8; ++n)
        items.push_back(Format("F%d=%s", n, GetFunctionCaption(Bindings[n - 2]).c_str()));
    return items;
}

std::span<const TBarCommand> BarRow(TFunctionBarState State)
{
    switch (State)
    {
    case fbAlt:
        return AltRow;
    case fbCtrl:
        return CtrlRow;
    default:
        return {};
    }
}

std::vector<AnsiString> BarRowItems(TFunctionBarState State, bool CtrlX)
{
    std::vector<AnsiString> items;
    for (const TBarCommand &entry : BarRow(State))
    {
        // Only the low byte of the key table's value is shown, as the caption's character.
        const char letter = static_cast<char>(MenuShortCut(entry.Command, CtrlX) & 0xFF);
        items.push_back(Format("%c=%s", letter, entry.Name));
    }
    return items;
}

TBarClick FunctionBarClick(TFunctionBarState State, int Index)
{
    TBarClick click;
    if (State == fbNormal)
    {
        // Any index outside 0..6 leaves FunctionKey at -1 and Command at ciNone.
        if (Index >= 0 && Index < 7)
            click.FunctionKey = Index;
        return click;
    }
    const std::span<const TBarCommand> row = BarRow(State);
    if (Index >= 0 && Index < static_cast<int>(row.size()))
        click.Command = row[Index].Command;
    return click;
}

bool TFunctionBarStateMachine::ShortCut(unsigned Key)
{
    TFunctionBarState next;
    // Alt gives the Alt row, Ctrl the Ctrl row, and any other key the user keys.
    if (Key == VK_MENU)
        next = fbAlt;
    else if (Key == VK_CONTROL)
        next = fbCtrl;
    else
        next = fbNormal;
    // A held Ctrl repeats the same key; only the first repeat changes the state, so the bar
    // reloads once.
    if (next == FState)
        return false;
    FState = next;
    return true;
}

bool TFunctionBarStateMachine::KeyUp(unsigned Key)
{
    // This is true even when the state was already normal, so the caller still consumes the
    // release and reloads.
    if (Key != VK_CONTROL && Key != VK_MENU)
        return false;
    FState = fbNormal;
    return true;
}

// --- The role --------------------------------------------------------------------------------

TFunctionBar::TFunctionBar(TMainForm &Form, TMainCommandSite &Site) : FForm(Form), FSite(Site)
{
    // The real editor is the default; tests put their own function here.
    EditFunctionFunc = EditWithEditor;

    BtnStatusBar1 = new TBtnStatusBar(&Form);
    BtnStatusBar1->Name = "BtnStatusBar1";
    // Below the status area, at the very bottom: bottom-aligned controls stand in the order of
    // their tops.
    BtnStatusBar1->SetTop(10000);
    BtnStatusBar1->SetParent(&Form);
    BtnStatusBar1->OnClick = [this](TObject *Sender, int Index) {
        BtnStatusBar1Click(Sender, Index);
    };
    BtnStatusBar1->OnMouseUp = [this](TObject *Sender, TMouseButton Button, TShiftState Shift,
                                      int X,
                                      int Y) { BtnStatusBar1MouseUp(Sender, Button, Shift, X, Y); };
}

void TFunctionBar::Disconnect()
{
    BtnStatusBar1->OnClick = nullptr;
    BtnStatusBar1->OnMouseUp = nullptr;
}

void TFunctionBar::UpdateFunctionBar()
{
    AnsiString bindings[7];
    for (int i = 0; i < 7; ++i)
        bindings[i] = FForm.IniFile()->ReadString("Function", FunctionKeyName(i), "");
    TStringList lines;
    for (const AnsiString &line : NormalFunctionBarItems(bindings))
        lines.Add(line);
    FFunctionBarText = lines.Text();
    // While an Alt or Ctrl row shows, the new captions wait in FFunctionBarText until the state
    // returns to normal.
    if (State() == fbNormal)
        ShowState();
}

void TFunctionBar::ShowState()
{
    BtnStatusBar1->Tag = State();
    switch (State())
    {
    case fbNormal: {
        TStringList lines;
        lines.SetText(FFunctionBarText);
        BtnStatusBar1->SetItems(&lines);
        break;
    }
    case fbAlt:
    case fbCtrl:
        SetBarItems(BtnStatusBar1, BarRowItems(State(), FForm.Options().CtrlX));
        break;
    }
}

void TFunctionBar::FormShortCut(TWMKey &Msg, bool &)
{
    // Handled is left alone, so the form still looks the key up as a shortcut.
    if (FStates.ShortCut(Msg.CharCode))
        ShowState();
}

void TFunctionBar::FileViewKeyUp(TObject *, WORD &Key, TShiftState)
{
    if (!FStates.KeyUp(Key))
        return;
    Key = 0;
    ShowState();
}

void TFunctionBar::BtnStatusBar1Click(TObject *, int Index)
{
    const TBarClick click = FunctionBarClick(State(), Index);
    if (click.FunctionKey >= 0)
    {
        RunFunctionKey(click.FunctionKey);
        return;
    }
    // In the normal state, a click outside F2..F8 does nothing.
    if (State() == fbNormal)
        return;
    FForm.Commands().Run(click.Command);
    // Running a row's command ends that row, even while Alt or Ctrl is still held.
    FStates.Reset();
    ShowState();
}

void TFunctionBar::BtnStatusBar1MouseUp(TObject *, TMouseButton Button, TShiftState, int X, int Y)
{
    // Only the user keys can be edited; the Alt and Ctrl rows hold fixed commands.
    if (Button != mbRight || State() != fbNormal)
        return;
    const int index = BtnStatusBar1->GetItemAt(X, Y);
    if (index >= 0 && index < 7)
        EditFunctionKey(index);
}

void TFunctionBar::RunFunctionKey(int Index)
{
    // Indexes past 6 have no caption on the bar and arrive only from callers.
    if (Index < 0 || Index >= FunctionKeyCount)
        return;
    RunFunctionString(FSite, FForm.IniFile()->ReadString("Function", FunctionKeyName(Index), ""));
}

void TFunctionBar::EditFunctionKey(int Index)
{
    const AnsiString key = FunctionKeyName(Index);
    const std::optional<AnsiString> edited =
        EditFunctionFunc(FForm.IniFile()->ReadString("Function", key, ""));
    // Cancel leaves both the settings file and the bar unchanged.
    if (!edited)
        return;
    FForm.IniFile()->WriteString("Function", key, *edited);
    UpdateFunctionBar();
}

void TFunctionBar::OpenWithParam1Click(TObject *Sender)
{
    const TFile *item = FForm.Context().FocusedItem();
    if (!item)
        return;
    // A focused item that is not a file is opened the usual way, without asking for parameters.
    if (item->GetKind() != fkFile)
    {
        FForm.Navigation().Open1Click(Sender);
        return;
    }
    const std::optional<AnsiString> params =
        FSite.AskTextFunc(LoadStr(IDS_FUNCTION_OPEN_WITH_PARAMETERS), item->GetFullName(), "");
    // A cancelled question leaves params empty, so nothing runs.
    if (params)
        RunWithParameters(FSite, FForm.Context().FocusedPath(), *params);
}
