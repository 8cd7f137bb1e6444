/*
 * Writes, removes and applies per-folder view settings for the main file list. The free functions
 * save or delete a folder's settings file and, when recursive, recurse into each enterable
 * subfolder through ForEachSubfolder. TFolderSettingsCommands keeps FInForce and FSavedView as a
 * pair. The list's own view is captured when a folder's settings are first applied, and it is put
 * back when a folder without settings is entered. Both commands change the file and then call
 * ApplyFolderSettings so the list shows the result at once.
 */
#include "app/roles/Foldersettings.h"

#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpcheckbox.h"
#include "dialogs/Common.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

#include <windows.h>
#include <functional>

namespace
{

// Calls Fn with each subfolder of Folder that may be entered: real folders, not links, reached
// by a name that names them (another would put the file into another folder).
void ForEachSubfolder(const AnsiString &Folder, const std::function<void(const AnsiString &)> &Fn)
{
    Fileutil::TFolderVisitor visitor;
    // Entries the walker refuses are passed over, so one unusable subfolder does not stop the
    // rest.
    visitor.Refused = Fileutil::PassOver;
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
        if (Entry.IsFolder() && !Entry.IsLink())
            Fn(Path);
        return 0;
    };
    Fileutil::WalkFolder(Folder, visitor);
}

} // namespace

void WriteFolderSettings(const AnsiString &Folder, const TStrings *Lines, bool Recursive)
{
    SaveFolderSettings(Folder, Lines);
    if (Recursive)
        ForEachSubfolder(Folder,
                         [&](const AnsiString &Sub) { WriteFolderSettings(Sub, Lines, true); });
}

void RemoveFolderSettings(const AnsiString &Folder, bool Recursive)
{
    const AnsiString fileName = Fileutil::AddToPath(Folder, FolderSettingsFileName);
    ::SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    ::DeleteFileA(fileName.c_str());
    if (Recursive)
        ForEachSubfolder(Folder, [](const AnsiString &Sub) { RemoveFolderSettings(Sub, true); });
}

void TFolderSettingsCommands::ApplyFolderSettings(bool Exists)
{
    TVelmoraFileView *view = &FList;
    if (Exists)
    {
        // The file may have gone between the scan and now.
        if (!FileExists(Fileutil::AddToPath(view->Folder(), FolderSettingsFileName)))
            return;
        // The global view is captured only when no folder's settings are in force, so moving
        // between two customised folders keeps the original view.
        if (!FInForce)
        {
            FSavedView.ViewStyle = view->ViewStyle();
            FSavedView.SortType = view->SortType();
            FSavedView.Descend = view->Descend();
            // Columns of 0 stands for automatic, the same encoding TSavedView and TFolderSettings
            // use.
            FSavedView.Columns = view->AutoColumn() ? 0 : view->Column();
            FSavedView.OwnIcons = view->ViewIcon();
        }
        FInForce = true;
        // Out-of-range values in the file (it sits in any folder) read as the defaults.
        const TFolderSettings s = ReadFolderSettings(view->Folder());
        TFilesUpdate update(*view->Files());
        view->SetSortType(s.SortType);
        view->SetDescend(s.Descend);
        if (s.Columns != 0)
            view->SetColumn(s.Columns);
        else
            view->SetAutoColumn(true);
        view->SetViewStyle(s.LargeIcons ? vsIcon : vsList);
        view->SetViewIcon(s.OwnIcons);
        return;
    }
    // With no folder's settings in force, there is no saved view to put back.
    if (!FInForce)
        return;
    FInForce = false;
    TFilesUpdate update(*view->Files());
    view->SetViewStyle(FSavedView.ViewStyle);
    if (FSavedView.Columns != 0)
        view->SetColumn(FSavedView.Columns);
    else
        view->SetAutoColumn(true);
    view->SetViewIcon(FSavedView.OwnIcons);
    const TFile *focused = view->GetItemFocused();
    // The focused name is taken before the sort changes, because re-sorting moves indices; it is
    // then refocused by name.
    const AnsiString name = focused ? focused->GetFullName() : AnsiString();
    view->SetSortType(FSavedView.SortType);
    view->SetDescend(FSavedView.Descend);
    if (!name.empty())
        view->SetFocused(view->Files()->IndexOfName(name));
}

TFolderSettings TFolderSettingsCommands::CurrentSettings() const
{
    const TVelmoraFileView *view = &FList;
    TFolderSettings s;
    s.LargeIcons = view->ViewStyle() == vsIcon;
    s.SortType = view->SortType();
    s.Descend = view->Descend();
    // A fixed column count is capped at MaxFolderColumns so that it can be written to the file.
    s.Columns = view->AutoColumn() ? 0 : std::min(view->Column(), MaxFolderColumns);
    s.OwnIcons = view->ViewIcon();
    return s;
}

bool TFolderSettingsCommands::RunDialog(const AnsiString &FolderName, TFolderSettings &Settings,
                                        bool &Recursive)
{
    // Settings and Recursive change only in the close callback on OK; any other result leaves them
    // as passed in.
    const TModalResult result = RunModalForm(
        fCustomize,
        [&](TfCustomize *Dialog) {
            CenterForm(Dialog, &FForm);
            Dialog->lFolderName->SetCaption(FolderName);
            Dialog->SetSettings(Settings);
        },
        [&](TfCustomize *Dialog, TModalResult Result) {
            if (Result != mrOk)
                return;
            Settings = Dialog->Settings();
            Recursive = Dialog->cbRecursive->Checked();
        });
    return result == mrOk;
}

void TFolderSettingsCommands::CustomizeThisFolder1Click(TObject *)
{
    const AnsiString folder = FList.Folder();
    TFolderSettings settings = CurrentSettings();
    bool recursive = false;
    const AnsiString name = Fileutil::ExtractFileName(Fileutil::StripLastSlash(folder));
    const bool ok =
        AskSettings ? AskSettings(name, settings, recursive) : RunDialog(name, settings, recursive);
    if (!ok)
        return;
    TStringList lines;
    FolderSettingsLines(settings, &lines);
    TScreenCursor hourglass;
    WriteFolderSettings(folder, &lines, recursive);
    // Reading back the file just written also captures the global view if it was not yet saved.
    ApplyFolderSettings(true);
}

void TFolderSettingsCommands::ClearCustomizeSetting1Click(TObject *)
{
    // No, the answer that removes less, is the default button.
    const bool recursive =
        Application->MessageBox(LoadStr(IDS_CLEAR_SUBFOLDERS_QUESTION), "",
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    TScreenCursor hourglass;
    RemoveFolderSettings(FList.Folder(), recursive);
    // Restores the saved view if a folder's settings were in force.
    ApplyFolderSettings(false);
}
