/*
 * Answers the main window's side of the function keys and the command line. The list's contents
 * and focus come from the form's command context, and internal commands go to the form's command
 * table. Program starts and text questions go through the LaunchFunc and AskTextFunc members,
 * which the constructor sets to the real calls and which can be replaced afterwards.
 */
#include "app/roles/Commandlinesite.h"

#include "app/commands/Commandcontext.h"
#include "app/commands/Commandtable.h"
#include "app/roles/Navigation.h"
#include "app/window/Main.h"
#include "controls/Files.h"
#include "dialogs/Common.h"
#include "framework/Menus.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

namespace
{

// Works on a copy of Text, with the text selected. Any result other than OK answers nothing, and
// the caller's Text is never changed.
std::optional<AnsiString> AskWithInputString(const AnsiString &Caption, const AnsiString &Prompt,
                                             const AnsiString &Text)
{
    AnsiString answer = Text;
    TInputStringParams params;
    params.Owner = MainForm;
    params.Caption = Caption;
    params.Prompt = Prompt;
    params.Text = &answer;
    params.SelectAll = true;
    if (InputString(params) != mrOk)
        return std::nullopt;
    return answer;
}

} // namespace

TMainCommandSite::TMainCommandSite(TMainForm &Form) : FForm(Form), FContext(Form.Context())
{
    LaunchFunc = LaunchProgram;
    AskTextFunc = AskWithInputString;
}

std::vector<AnsiString> TMainCommandSite::SelectedNames()
{
    std::vector<AnsiString> names;
    if (FContext.SelectedCount() > 0)
    {
        const TFiles &files = FContext.Files();
        for (int i = 0; i < files.Count(); ++i)
            if (files.Get(i)->Selected())
                names.push_back(files.Get(i)->GetFullName());
    }
    else if (const TFile *item = FContext.FocusedItem())
    {
        names.push_back(item->GetFullName());
    }
    return names;
}

TMacroContext TMainCommandSite::MacroContext()
{
    TMacroContext context;
    context.Folder = FContext.Folder();
    if (const TFile *item = FContext.FocusedItem())
    {
        context.FocusedName = item->GetFullName();
        // Only a file's extension is split off; for other kinds FocusedExt stays empty.
        if (item->GetKind() == fkFile)
        {
            context.FocusedBase = item->Name();
            context.FocusedExt = item->Ext();
        }
        else
        {
            // A folder's or a drive row's extension part is no extension (a drive row keeps
            // its volume label there).
            context.FocusedBase = item->Name();
        }
    }
    // Both callbacks keep this, so the context must not be used after the site is gone.
    context.SelectedNames = [this] { return SelectedNames(); };
    context.EditParameters = [this](const AnsiString &Text) {
        return AskTextFunc("Edit Param...", "\n\nParameters", Text);
    };
    return context;
}

void TMainCommandSite::OpenFocusedFile(bool &Handled)
{
    const TFile *item = FContext.FocusedItem();
    // The members of an archive shown in the list are not files of the disk.
    if (!item || item->GetKind() != fkFile || FContext.InArchive())
        return;
    // Handled is set before launching, so a file that fails to open still counts as handled.
    Handled = true;
    LaunchReported(*this, FContext.FocusedPath(), "");
}

void TMainCommandSite::RunInternalCommand(TFunctionCommand Id)
{
    // Ids outside 0 up to fcNone are ignored.
    if (Id < 0 || Id >= fcNone)
        return;
    if (Id == fcRefresh)
    {
        // The same item stays focused; the selection does not survive.
        FContext.RefreshKeepingFocus(false);
        return;
    }
    FForm.Commands().Run(FunctionCommandTarget(Id));
}

unsigned long TMainCommandSite::Launch(const AnsiString &Program, const AnsiString &Params)
{
    return LaunchFunc(Program, Params);
}

void TMainCommandSite::ShowErrorMessage(const AnsiString &Text)
{
    Application->MessageBox(Text, LoadStr(IDS_ERROR_CAPTION), MB_ICONERROR);
}

void TMainCommandSite::ChangeDrive(char Letter)
{
    // Letter D becomes the drive root D:\.
    FContext.SetDrive(Format("%c:\\", Letter));
}

void TMainCommandSite::ShowFolder(const AnsiString &Folder)
{
    // An empty folder leaves the list where it is.
    if (!Folder.empty())
        FContext.SetFolder(Folder);
}

void TMainCommandSite::FormatDrive(char Letter, bool Quick)
{
    Fileutil::FormatDrive(FForm.Handle(), Letter, Quick);
}

void TMainCommandSite::CloseMainWindow()
{
    FForm.Close();
}
