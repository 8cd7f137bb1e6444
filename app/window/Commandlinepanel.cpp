/*
 * Builds a command prompt that replaces the file and disk panels of the status bar. The
 * constructor makes it as a hidden child of the status bar, holding a label, the Command box and
 * the Run button. CommandLine1Click shows it, and CommandExit hides it again whenever Command
 * loses focus. CommandKeyAction sorts each key into passing, running or leaving. Running sends the
 * text to the command site, then adds it to the history, which lives in Command's items.
 * Disconnect clears every handler set here and must run before the form's components are freed.
 */
#include "app/window/Commandlinepanel.h"

#include "app/commands/Commandcontext.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Keyboard.h"
#include "app/rules/Commandlinerules.h"
#include "app/window/Main.h"
#include "app/window/Statuspanels.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpcombobox.h"
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"

namespace
{

constexpr int RunWidth = 40;

} // namespace

TCommandPanel::TCommandPanel(TMainForm &Form, TMainCommandSite &Site) : FForm(Form), FSite(Site)
{
    TPanel *status = Form.Status().StatusBar;
    CommandPanel = new TPanel(&Form);
    CommandPanel->Name = "CommandPanel";
    CommandPanel->SetVisible(false);
    CommandPanel->SetParent(status);
    CommandPanel->SetBevelOuter(bvNone);
    // It starts at the status bar's size; when opened it is client-aligned instead.
    CommandPanel->SetBounds(0, 0, status->Width(), status->Height());

    Label3 = PlaceControl<TLabel>(CommandPanel, &Form, 4, 4, 60, 13);
    Label3->Name = "Label3";
    Label3->SetCaption("Command :");
    Command = PlaceControl<TXPComboBox>(CommandPanel, &Form, 66, 1, 200, 20);
    Command->Name = "Command";
    Run = PlaceControl<TSpeedButton>(CommandPanel, &Form, 270, 1, RunWidth, 20);
    Run->Name = "Run";
    Run->SetCaption("Run");
    Run->SetFlat(true);

    Command->OnKeyPress = [this](TObject *Sender, char &Key) { CommandKeyPress(Sender, Key); };
    Command->OnExit = [this](TObject *Sender) { CommandExit(Sender); };
    Run->OnClick = [this](TObject *Sender) { RunClick(Sender); };
    CommandPanel->OnResize = [this](TObject *Sender) { CommandPanelResize(Sender); };
}

void TCommandPanel::Disconnect()
{
    Command->OnKeyPress = nullptr;
    Command->OnExit = nullptr;
    Run->OnClick = nullptr;
    CommandPanel->OnResize = nullptr;
}

void TCommandPanel::CommandLine1Click(TObject *)
{
    TStatusPanels &status = FForm.Status();
    // The panel lives inside the status bar, so with the bar hidden it could not be seen.
    if (!status.StatusBar->Visible())
        return;
    status.pFileInfo->SetVisible(false);
    status.pDiskInfo->SetVisible(false);
    CommandPanel->SetAlign(alClient);
    CommandPanel->SetVisible(true);
    // The Run button and the box width are worked out here from the panel's current width.
    CommandPanelResize(CommandPanel);
    Command->SetFocus();
    // The last command stays for Enter to run again; typing replaces it.
    Command->SelectAll();
    // While this mode is set, the keyboard leaves the edit shortcuts to the text.
    FForm.Keyboard().SetEditBox(ebCommandLine);
}

void TCommandPanel::LeaveCommandLine()
{
    FForm.Context().FocusList();
    FForm.Keyboard().SetEditBox(ebNone);
}

void TCommandPanel::CommandExit(TObject *)
{
    // However the focus went (Enter, Esc, a click elsewhere), the list's keys come back.
    FForm.Keyboard().SetEditBox(ebNone);
    // Undoes CommandLine1Click: the prompt goes and both status panels come back.
    CommandPanel->SetVisible(false);
    TStatusPanels &status = FForm.Status();
    status.pDiskInfo->SetVisible(true);
    status.pFileInfo->SetVisible(true);
}

void TCommandPanel::CommandKeyPress(TObject *Sender, char &Key)
{
    // The rule is given the key and whether the drop-down list is open.
    switch (CommandKeyAction(Key, Command->DroppedDown()))
    {
    case TCommandKey::Pass:
        return;
    case TCommandKey::Run:
        // Zeroing the key keeps the combo box from acting on it as well.
        Key = 0;
        LeaveCommandLine();
        RunClick(Sender);
        return;
    case TCommandKey::Leave:
        Key = 0;
        LeaveCommandLine();
        return;
    }
}

void TCommandPanel::CommandPanelResize(TObject *)
{
    const TCommandPanelLayout layout =
        CommandPanelLayout(CommandPanel->Width(), Command->Left(), Run->Width());
    Run->SetLeft(layout.RunLeft);
    Command->SetWidth(layout.CommandWidth);
}

void TCommandPanel::RunClick(TObject *)
{
    LeaveCommandLine();
    const AnsiString text = Command->Text();
    // An index of 0 or more means the text was picked from the history list; the history rules
    // receive this flag.
    const bool chosen = Command->ItemIndex() >= 0;
    // The command runs before it goes into the history, and runs whether or not the history takes
    // it.
    RunCommandLine(FSite, text);
    AddCommandHistory(*Command->Items(), text, chosen);
}

void TCommandPanel::LoadHistory(const AnsiString &FileName)
{
    LoadCommandHistory(*Command->Items(), FileName);
}

bool TCommandPanel::SaveHistory(const AnsiString &FileName)
{
    return SaveCommandHistory(*Command->Items(), FileName);
}
