// The archive commands' view of the main window: its list, its archive, its settings and
// watcher, and the menu items that call the commands.
#include "app/Archivecommands.h"

#include "app/Commandcontext.h"
#include "app/Main.h"
#include "app/Statuspanels.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Operation.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Programtemp.h"
#include "services/Shellchangenotify.h"

namespace
{

class TMainArchiveSite : public TArchiveCommandSite
{
  public:
    explicit TMainArchiveSite(TMainForm &Form) : FForm(Form) {}

    TCustomForm *Owner() override { return &FForm; }
    bool HasOperands() override
    {
        if (FForm.FileView->SelCount() > 0)
            return true;
        const TFile *focused = FForm.FileView->GetItemFocused();
        return focused && focused->GetKind() != fkDrive && focused->GetFullName() != "..";
    }
    TArchive *ShownArchive() override
    {
        return FForm.FileView->OwnerData() ? FForm.Archive() : nullptr;
    }
    AnsiString DiskFolder() override
    {
        // Inside an archive the list's folder is the archive's path and more; the disk folder
        // is the one holding the archive.
        if (TArchive *archive = ShownArchive())
            return ExcludeTrailingBackslash(ExtractFilePath(archive->FileName));
        return FForm.FileView->Folder();
    }
    TFile *FocusedItem() override { return FForm.FileView->GetItemFocused(); }
    int SelectedCount() override { return FForm.FileView->SelCount(); }
    void GetSelection(TStringList &List, bool FullPaths) override
    {
        List.Clear();
        TArchive *archive = ShownArchive();
        const AnsiString folder = archive ? archive->CurrentFolder : FForm.FileView->Folder();
        TFiles *files = FForm.FileView->Files();
        const auto add = [&](TFile *Item) {
            const AnsiString name = Item->GetFullName();
            List.AddObject(FullPaths ? Fileutil::AddToPath(folder, name) : name, Item);
        };
        if (FForm.FileView->SelCount() == 0)
        {
            if (TFile *focused = FForm.FileView->GetItemFocused())
                add(focused);
        }
        else
            for (int i = 0; i < files->Count(); ++i)
                if (files->Get(i)->Selected())
                    add(files->Get(i));
        FForm.RecordLastSelection(List);
    }
    // The target question of the copy and move commands: the drive chooser, then the folder
    // picker.
    bool SelectTarget() override { return FForm.Context().SelectTarget(); }
    AnsiString LastDestination() override { return FForm.LastDestination(); }
    void RefreshList(const AnsiString &Name) override { FForm.FileView->Refresh(Name, false); }
    void SetWatcherActive(bool Active) override { FForm.SHChangeNotify->SetActive(Active); }
    void PlayCompletionSound() override { FForm.PlayCompletionSound(); }
    void UpdateDiskPanel() override { FForm.Status().UpdateStatus(true, false); }
    TProgramSettings Programs() override
    {
        return ReadSettings(IniSettingSource(*FForm.IniFile())).Program;
    }
    TArchiveSettings ArchiveSettings() override
    {
        return ReadSettings(IniSettingSource(*FForm.IniFile())).Archive;
    }
    int DeleteButton() override { return FForm.Options().DelBtn; }
    AnsiString ProgramTempFolder() override { return FForm.ProgramTemp().Path(); }

  private:
    TMainForm &FForm;
};

} // namespace

TArchiveCommands::TArchiveCommands(TMainForm &Form)
    : FOwnSite(std::make_unique<TMainArchiveSite>(Form)), FSite(*FOwnSite),
      FPrompts(WindowArchivePrompts(&Form, nullptr)), FSink(WindowOperationSink())
{
    // The settings file is opened after the roles are made: the add dialog looks it up when
    // it is shown.
    FPrompts.AskAdd = [&Form](TAddArchiveAnswer &Answer) {
        return WindowArchivePrompts(&Form, Form.IniFile()).AskAdd(Answer);
    };
}
