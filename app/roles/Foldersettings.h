// Per-folder view settings, the main window's side: when the list enters a folder with its own
// "velmorafolder.ini" the global view is saved and the folder's applied; entering a folder
// without one puts the saved view back. The two commands write the file (optionally into every
// subfolder) through the customising dialog, and remove it again.
//
// The file's format and the dialog are in dialogs/Customizefolder.h. The view is the list
// control's own state, so the role holds the control itself.
#pragma once

#include "controls/Customfileview.h"
#include "dialogs/Customizefolder.h"
#include "framework/Types.h"

#include <functional>

class TMainForm;
class TObject;
class TStrings;
class TVelmoraFileView;

// Writes Lines as Folder's settings file (replacing a hidden or read-only copy; the file ends
// archive and hidden) and, when Recursive, into every subfolder, depth first. Subfolders that
// are links (reparse points) are not entered: their targets may lie anywhere, even above Folder;
// nor are those whose names cannot be used (the file would go into another folder).
// A file that cannot be written raises EFCreateError; the subfolders after it are not written.
void WriteFolderSettings(const AnsiString &Folder, const TStrings *Lines, bool Recursive);
// Deletes Folder's settings file (nothing when there is none) and, when Recursive, every
// subfolder's, not entering links.
void RemoveFolderSettings(const AnsiString &Folder, bool Recursive);

// The view a folder's settings replace: kept while a folder's own settings are in force.
struct TSavedView
{
    TViewStyle ViewStyle = vsList;
    TFileSortType SortType = fstName;
    bool Descend = false;
    int Columns = 0; // 0 automatic
    bool OwnIcons = false;
};

class TFolderSettingsCommands
{
  public:
    TFolderSettingsCommands(TMainForm &Form, TVelmoraFileView &List) : FForm(Form), FList(List) {}

    // After a folder change outside an archive, and after the two commands. Exists: whether the
    // folder's settings file was there when the change happened.
    void ApplyFolderSettings(bool Exists);
    // A folder's own settings are in force (the list shows them instead of the global view).
    bool InForce() const { return FInForce; }

    void CustomizeThisFolder1Click(TObject *Sender);
    void ClearCustomizeSetting1Click(TObject *Sender);

    // Shows the customising dialog filled with Settings for the folder named FolderName; on OK
    // returns true with the chosen settings and whether they go to every subfolder too. Tests
    // put their answer here instead.
    std::function<bool(const AnsiString &FolderName, TFolderSettings &Settings, bool &Recursive)>
        AskSettings;

  private:
    bool RunDialog(const AnsiString &FolderName, TFolderSettings &Settings, bool &Recursive);
    TFolderSettings CurrentSettings() const;

    TMainForm &FForm;
    TVelmoraFileView &FList;
    bool FInForce = false;
    TSavedView FSavedView;
};
