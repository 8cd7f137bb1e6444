/*
 * Implements the shared command context and the scope that each command runs in. TCommandScope
 * switches the main window's folder watcher off when it is constructed. Its destructor switches
 * the watcher back on and enables the window again if the window was enabled at the start but is
 * disabled at the end. TCommandContext fills its dialog slots with the program's own dialogs when
 * it is constructed. It reads the operands from the file view, using the archive's current folder
 * when the list shows an archive. It also asks the target question: first the drive chooser, then
 * a work folder, a removable drive's root or the folder picker.
 */
#include "app/Commandcontext.h"

#include "app/Filerules.h"
#include "app/Main.h"
#include "app/Navigation.h"
#include "app/Settings.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Copy.h"
#include "operations/Delwarning.h"
#include "operations/Fileexists.h"
#include "operations/Splitdialog.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"

// --- TCommandScope ------------------------------------------------------------------------------

TCommandScope::TCommandScope(TMainForm &Form)
    : FForm(Form), FWasEnabled(!Form.HandleAllocated() || ::IsWindowEnabled(Form.Handle()))
{
    // The watcher stays off for the whole life of the scope, and only the destructor turns it on
    // again.
    FForm.SHChangeNotify->SetActive(false);
}

TCommandScope::~TCommandScope()
{
    // A progress window closed by an exception may not have enabled its owner again.
    if (FWasEnabled && FForm.HandleAllocated() && !::IsWindowEnabled(FForm.Handle()))
        ::EnableWindow(FForm.Handle(), TRUE);
    // SetActive may throw, and an exception that leaves a destructor during stack unwinding ends
    // the program, so it is caught here.
    try
    {
        FForm.SHChangeNotify->SetActive(true);
    }
    catch (...)
    {
        // Watching is tried again at the next change of folder.
    }
}

// --- TCommandContext ----------------------------------------------------------------------------

TCommandContext::TCommandContext(TMainForm &Form) : Sink(&WindowOperationSink()), FForm(Form)
{
    Dialogs.SelectDrive = [](TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders) {
        return static_cast<int>(::SelectDrive(Owner, Drive, WorkFolders, 0, 0, nullptr));
    };
    // The split dialog's "..." asks the folder picker the copy and move commands use.
    SplitSelectFolderFunc = [](TCustomForm *, const AnsiString &Caption, char StartDrive) {
        // A zero StartDrive passes an empty start to the picker; 'D' passes "D:".
        return PickFolder(Caption, StartDrive ? AnsiString(1, StartDrive) + ":" : AnsiString(),
                          nullptr);
    };
    Dialogs.Confirm = [](TCustomForm *Owner, const AnsiString &Text, int DefaultButton) {
        return ConfirmDialog(Owner, Text, DefaultButton, false);
    };
    Dialogs.FileExists = [](TCustomForm *Owner, const AnsiString &Source, char *Target) {
        return AskFileExists(Owner, Source, Target);
    };
    Dialogs.Input = [](const TInputStringParams &Params) { return InputString(Params); };
}

bool TCommandContext::HasOperands() const
{
    return HasOperandsOf(FForm.FileView->SelCount(), FForm.FileView->GetItemFocused());
}

bool TCommandContext::InArchive() const
{
    // Both must hold: the view is in owner-data mode and the form has an archive open.
    return FForm.FileView->OwnerData() && FForm.InArchive();
}

AnsiString TCommandContext::OperandFolder() const
{
    return InArchive() ? FForm.Archive()->CurrentFolder : FForm.FileView->Folder();
}

void TCommandContext::GetSelection(TStringList &List, bool FullPaths)
{
    List.Clear();
    const TVelmoraFileView &view = *FForm.FileView;
    const AnsiString folder = OperandFolder();
    const auto add = [&](TFile *Item) {
        const AnsiString name = Item->GetFullName();
        List.AddObject(FullPaths ? Fileutil::AddToPath(folder, name) : name, Item);
    };
    if (view.SelCount() == 0)
    {
        if (TFile *item = view.GetItemFocused())
            add(item);
    }
    else
    {
        const TFiles &files = *view.Files();
        for (int i = 0; i < files.Count(); ++i)
            if (files.Get(i)->Selected())
                add(files.Get(i));
    }
    // With nothing selected and nothing focused, List stays empty, and the last selection is
    // emptied as well.
    FForm.LastSelection().Assign(&List);
}

AnsiString TCommandContext::GetTreeFile(const AnsiString &Drive) const
{
    // A replacement set by a test wins over the path built from the options.
    if (TreeFileOf)
        return TreeFileOf(Drive);
    return Fileutil::GetTreeInfoFile(IncludeTrailingBackslash(Drive), FForm.Options().TreePath,
                                     FForm.Options().TreeRoot);
}

bool TCommandContext::TreeShowsHidden() const
{
    // Read afresh: the tree window changes it behind the window's loaded options.
    return FForm.IniFile() &&
           ReadBoolSetting(IniSettingSource(*FForm.IniFile()), "Option", "FHidden");
}

bool TCommandContext::SelectTarget()
{
    AnsiString workFolders[3];
    for (int i = 0; i < 3; ++i)
        workFolders[i] = FForm.Navigation().WorkFolders().Get(i);
    AnsiString answer = FForm.FileView->Drive();
    if (!Dialogs.SelectDrive || Dialogs.SelectDrive(&FForm, answer, workFolders) != mrOk)
        return false;
    AnsiString target;
    // An answer whose first character is alphabetic is a drive letter; "2" is not, and neither is
    // an empty answer.
    const bool letter = !answer.empty() && IsCharAlphaA(answer[0]);
    // On a removable drive with NoTreeA the drive's root is the target, and the picker is not
    // shown.
    if (letter && FForm.Options().NoTreeA &&
        Fileutil::GetDriveTypeA(Fileutil::RootPath(answer)) == DRIVE_REMOVABLE)
        target = Fileutil::RootPath(answer);
    else if (answer.size() == 1 && !letter)
        target = ResolveTargetAnswer(answer, workFolders);
    else
        target = PickFolder(LoadStr(IDS_SELECT_FOLDER), answer, FForm.FileView->DriveFolders());
    // An empty target means the picker was cancelled, or the answer resolved to nothing.
    if (target.empty())
        return false;
    // A work folder may have gone since it was set; the picker only gives folders that exist.
    if (!Fileutil::DirExists(target))
    {
        ShowError(ERROR_PATH_NOT_FOUND, LoadStr(IDS_ERROR_CAPTION));
        return false;
    }
    // LastDestination changes only when a target was chosen and exists.
    FForm.LastDestination() = target;
    return true;
}

void TCommandContext::CopyFileExists(TObject *, const char *Source, int *Flags, char *Target)
{
    // The feAll bit marks an earlier answer given with "All", so Flags is kept and the dialog is
    // not shown again.
    if (*Flags & feAll)
        return;
    *Flags = Dialogs.FileExists(&FForm, Source, Target);
}
