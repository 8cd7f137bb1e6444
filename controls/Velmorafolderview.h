// TVelmoraFolderView: the folder tree of one drive, read from the drive's saved tree file or
// scanned from the disk, patched in place by partial rescans, and saved after every completed
// change of the model.
//
// Scanning: ScanDirectory lists a folder's subfolders, depth first, as tree-file lines
// ("1 0C:", "1 1Windows", "0 2System"): only the first level below the scanned folder is
// expanded. It walks with the one folder walk (services/Treewalk), by full paths, leaving the
// process's current directory alone; Scanning is set around scans and loads and put back on
// every path, so an exception from an event handler does not leave it behind. Folder links
// (reparse points) are not followed. Of folders whose names differ only in letter case (a Linux
// disk may hold them) only the first one listed is scanned: the model holds one folder per name
// ignoring case.
//
// Saving: ItemsChanged writes the tree file after every change (on removable and CD-ROM drives
// the model writes nothing). A file that cannot be written is reported once, in a message box,
// until a save succeeds again or another drive is chosen; it never breaks the expand, collapse
// or rescan that caused the save.
#pragma once

#include "controls/Customfolderview.h"
#include "framework/Handles.h"

// Win32 drive types (GetDriveType), as the class library names them.
enum TDriveType
{
    dtUnknown,
    dtNoDrive,
    dtFloppy,
    dtFixed,
    dtNetwork,
    dtCDROM,
    dtRAM
};

using TScanEvent = std::function<void(TObject *Sender, char *AFolder)>;
using TChangeDriveEvent = std::function<void(TObject *Sender, const AnsiString &ADrive,
                                             int AFolderCount, TDriveType ADriveType)>;

class TStrings;
namespace Fileutil
{
struct TFolderEntry;
}

// Whether a disk scan lists a folder entry: a folder, not hidden unless ShowHidden, no link, and
// a name the file functions can enter as it is listed.
bool IsScannedFolder(const Fileutil::TFolderEntry &Entry, bool ShowHidden);
// The disk scan without a control (saved tree files are patched with it): the lines of Path's
// subtree as ScanDirectory gives them, with hidden folders only when ShowHidden, and no events.
void ScanFolderLines(const AnsiString &Path, TStrings *Lines, bool ShowHidden);

class TVelmoraFolderView : public TCustomFolderView
{
  public:
    explicit TVelmoraFolderView(TComponent *AOwner);

    // The drive shown, without a trailing backslash ("C:"); empty before the first SetDrive.
    const AnsiString &Drive() const { return FDrive; }
    // Shows a drive: its saved tree (renamed to the drive when it names another) or a scan of
    // the disk, then its remembered folder. Nothing for an empty text or the drive shown; a
    // drive that is not ready leaves the tree as it was. OnChangeDrive follows in both cases.
    void SetDrive(const AnsiString &ADrive);
    // Expands the tree down to an existing folder, scanning only below its nearest folder that
    // the tree knows, and focuses it. Other paths are ignored.
    void SetFolder(const AnsiString &Path);
    // The focused folder's path; empty when nothing is focused.
    AnsiString GetFolder() const;

    // Rescans the whole drive.
    void Refresh();
    // Rescans below the focused folder (the first level only for the root).
    void PartRefresh();
    // Brings the root's children in line with the disk without scanning deeper.
    void RefreshFirstLevel();
    // Writes the model to the tree file; a failure is reported (once) and swallowed.
    void SaveTree();

    // Lists Path's subfolders as tree-file lines into Lines (see above). Nothing, not even the
    // first line, when Path cannot be entered.
    void ScanDirectory(const AnsiString &Path, TStrings *Lines);

    const AnsiString &TreeFile() const { return FTreeFile; }
    bool TreeRoot() const { return FTreeRoot; }
    void SetTreeRoot(bool Value) { FTreeRoot = Value; }
    const AnsiString &TreePath() const { return FTreePath; }
    void SetTreePath(const AnsiString &Value) { FTreePath = Value; }
    bool ShowHiddenFolder() const { return FShowHiddenFolder; }
    // True adds the hidden first-level folders; false removes hidden folders at every depth.
    void SetShowHiddenFolder(bool Value);

    TNotifyEvent OnBeforeScan;
    TNotifyEvent OnAfterScan;
    TScanEvent OnScan;
    TChangeDriveEvent OnChangeDrive;

  protected:
    void ItemsChanged(TObject *Sender) override;

  private:
    // Scanning set for a scope and put back on every path.
    using TScanningScope = vcl::PropertyScope<TCustomFolderView, bool, &TCustomFolderView::Scanning,
                                              &TVelmoraFolderView::SetScanning>;
    void ScanDir(const AnsiString &Folder, TStrings *Lines, int Level);
    // The drive's remembered folder from DriveFolders.
    AnsiString RememberedFolder() const;

    AnsiString FDrive;
    AnsiString FTreeFile;
    AnsiString FTreePath;
    AnsiString FFailedSave; // the tree file whose failed save was reported
    bool FTreeRoot = false;
    bool FShowHiddenFolder = false;
    int FScanLevel = 0;
};
