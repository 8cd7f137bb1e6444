// The main window's command context: the calls of TCommandContext carried out on the window's
// file list, its archive, its settings file, its watcher and its status area, and the program's
// own dialogs as the commands' dialogs.
#include "app/commands/Commandcontext.h"

#include "app/roles/Navigation.h"
#include "app/window/Main.h"
#include "app/window/Statuspanels.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "dialogs/Organizefav.h"
#include "framework/Dialogs.h"
#include "framework/IniFiles.h"
#include "operations/Archive.h"
#include "operations/windows/Delwarning.h"
#include "operations/windows/Fileexists.h"
#include "operations/windows/Opwindow.h"
#include "services/Programtemp.h"
#include "services/Shellchangenotify.h"

namespace
{

// Each call is forwarded to the main window, its file view, its settings file or its status area.
// The context holds only a reference to the form, so the form must outlive the context that
// MakeMainCommandContext returns.
class TMainCommandContext : public TCommandContext
{
  public:
    explicit TMainCommandContext(TMainForm &Form);

    TCustomForm *Owner() override { return &FForm; }
    const TOptions &Options() const override { return FForm.Options(); }
    // Programs and ArchiveSettings re-read the settings file on each call, so changes written to
    // it since the window loaded are seen.
    TProgramSettings Programs() override { return Settings().Program; }
    TArchiveSettings ArchiveSettings() override { return Settings().Archive; }
    bool TreeShowsHidden() override
    {
        // Read afresh: the tree window changes it behind the window's loaded options.
        return FForm.IniFile() &&
               ReadBoolSetting(IniSettingSource(*FForm.IniFile()), "Option", "FHidden");
    }
    AnsiString WorkFolder(int Index) override
    {
        return FForm.Navigation().WorkFolders().Get(Index);
    }
    void SetWatcherActive(bool Active) override { FForm.SHChangeNotify->SetActive(Active); }
    void PlayCompletionSound() override { FForm.PlayCompletionSound(); }
    void UpdateStatus(bool Requery, bool FileInfo) override
    {
        FForm.Status().UpdateStatus(Requery, FileInfo);
    }
    void UpdateFileInfo() override { FForm.Status().UpdateFileInfo(); }
    AnsiString ProgramTempFolder() override { return FForm.ProgramTemp().Path(); }

    // The list is made after the context: it is looked up when it is asked for.
    TFiles &Files() override { return *List().Files(); }
    TFile *FocusedItem() const override { return List().GetItemFocused(); }
    int FocusIndex() const override { return List().ItemIndex(); }
    void Focus(int Index) override { List().SetFocused(Index); }
    int SelectedCount() const override { return List().SelCount(); }
    std::uint64_t SelectedSize() const override { return List().SelSize(); }
    void Select(int Index) override { List().Select(Index); }
    void Deselect(int Index) override { List().Deselect(Index); }
    void SelectAll(bool WithFolders) override { List().SelectAll(WithFolders); }
    void DeselectAll(bool WithFolders) override { List().DeselectAll(WithFolders); }
    void BeginMarks() override { List().BeginSelectionUpdate(); }
    void EndMarks() override { List().EndSelectionUpdate(); }
    void Repaint() override { List().Invalidate(); }
    AnsiString Folder() const override { return List().Folder(); }
    AnsiString Drive() const override { return List().Drive(); }
    TStringList *DriveFolders() override { return List().DriveFolders(); }
    bool SetFolder(const AnsiString &Folder) override { return List().SetFolder(Folder); }
    void SetDrive(const AnsiString &Drive) override { List().SetDrive(Drive); }
    void Refresh(const AnsiString &Focus, bool KeepSelection) override
    {
        List().Refresh(Focus, KeepSelection);
    }
    void OpenFocused() override { List().Open(); }
    void FocusList() override { List().SetFocus(); }
    AnsiString TypeAheadText() const override { return List().FindText(); }
    void EndTypeAhead() override { List().SetFindText(""); }
    bool InArchive() const override { return List().OwnerData(); }
    // The form's archive is returned only while the list is in owner-data mode. Otherwise the
    // result is null, even if the form still holds an archive object.
    TArchive *ShownArchive() const override { return InArchive() ? FForm.Archive() : nullptr; }
    bool ShowsHidden() const override { return List().ViewHidden(); }
    bool HasDescriptions() const override { return List().HasDescript(); }
    void SaveDescriptions() override { List().SaveDescript(); }
    void LoadDescriptions() override { List().LoadDescript(); }

  private:
    // The file view is looked up again on each call, so any list call needs FForm.FileView to be
    // set by then.
    TVelmoraFileView &List() const { return *FForm.FileView; }
    // The settings are read from the window's settings file, so IniFile must be set before
    // Programs or ArchiveSettings is called. Unlike TreeShowsHidden, this method does not check
    // for it.
    TSettings Settings() const { return ReadSettings(IniSettingSource(*FForm.IniFile())); }

    TMainForm &FForm;
};

// The save dialog of the list file.
bool SaveListDialog(TCustomForm *Owner, AnsiString &FileName)
{
    // FileName is both the proposed name and the result. On cancel it is left unchanged and false
    // is returned.
    TSaveDialog dialog(Owner);
    dialog.FileName = FileName;
    dialog.Filter = "Text(*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    // ofNoChangeDir keeps the process's current directory where it was, whatever folder the user
    // browses to.
    dialog.Options << ofNoChangeDir;
    if (!dialog.Execute())
        return false;
    FileName = dialog.FileName;
    return true;
}

// The constructor fills the Dialogs table. FileExists and OrganizeFavorites capture this and read
// Dialogs.AskNewName and Dialogs.FolderPicker only when they run, so replacing those entries later
// also changes them.
TMainCommandContext::TMainCommandContext(TMainForm &Form) : FForm(Form)
{
    Dialogs.SelectDrive = [](TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders) {
        // The extra arguments of SelectDrive are passed as zero, zero and null. Its result is cast
        // to int for the table's signature.
        return static_cast<int>(::SelectDrive(Owner, Drive, WorkFolders, 0, 0, nullptr));
    };
    Dialogs.FolderPicker = SelectFolder;
    Dialogs.Confirm = [](TCustomForm *Owner, const AnsiString &Text, int DefaultButton) {
        return ConfirmDialog(Owner, Text, DefaultButton, false);
    };
    Dialogs.FileExists = [this](TCustomForm *Owner, const AnsiString &Source, char *Target) {
        return AskFileExists(Owner, Source, Target, Dialogs.AskNewName);
    };
    Dialogs.AskNewName = [](HWND Owner, const AnsiString &Caption, const AnsiString &Prompt,
                            AnsiString &Name) {
        // The owner window handle is turned into its form first. The call returns true only for
        // mrOk, and Name is edited in place, so on cancel the caller's Name is ignored.
        return InputString({FormOfWindow(Owner), Caption, Prompt, &Name, true, ecNormal}) == mrOk;
    };
    Dialogs.Input = [](const TInputStringParams &Params) { return InputString(Params); };
    Dialogs.SaveList = SaveListDialog;
    // The organiser writes "favorite.dat" itself on OK; its folders come from the same picker.
    Dialogs.OrganizeFavorites = [this](TCustomForm *Owner) {
        // The setup callback runs before the dialog is shown. The result callback does nothing, so
        // the caller gets only the modal result as an int.
        return static_cast<int>(RunModalForm(
            fOrganizeFav,
            [this, Owner](TfOrganizeFav *Dialog) {
                // The organiser receives the entry that is current at the moment it opens, so it
                // browses with the same picker as the rest of the commands.
                Dialog->FolderPicker = Dialogs.FolderPicker;
                CenterForm(Dialog, Owner);
            },
            [](TfOrganizeFav *, TModalResult) {}));
    };
}

} // namespace

// Returns the context as its TCommandContext interface, owned by the caller.
std::unique_ptr<TCommandContext> MakeMainCommandContext(TMainForm &Form)
{
    return std::make_unique<TMainCommandContext>(Form);
}
