// TVelmoraFileView: the file list of the main window (component FileView). On top of the
// painting and focus handling of TCustomFileView it knows the disk: which folder is shown, how
// it is scanned into Files (folders first, then the files of each filter pattern, then the
// drive items), the last folder of every drive, and what opening an entry does.
//
// Between SetFolder calls the process's current directory is the shown folder: relative names
// (an entry's full name, "..") are taken from it.
//
// In owner-data mode the owner fills the list through OnOwnerData instead of the disk (archive
// browsing); Folder is then whatever text the owner gives.
//
// Icons and type names come from the shell when painting first asks for them (GetImageIndex,
// GetFileType) and stay in the entries until the next scan. Descriptions come from the shown
// folder's "descript.dat" after every scan of a disk folder (see Descript.h).
#pragma once

#include "controls/Customfileview.h"

#include <memory>

class TStringList;

using TOpenEvent = std::function<void(TObject *Sender, bool &Handled)>;
using TOwnerDataEvent = std::function<void(TObject *Sender, bool &Handled)>;
using TGetTitleEvent = std::function<void(TObject *Sender, AnsiString &TextInfo)>;

class TVelmoraFileView : public TCustomFileView
{
  public:
    explicit TVelmoraFileView(TComponent *AOwner);
    ~TVelmoraFileView() override;

    // The folder shown, as GetCurrentDir gives it (a trailing backslash only at a root).
    const AnsiString &Folder() const { return FFolder; }
    // Shows a folder; a relative path is taken from the shown folder. A folder that cannot be
    // entered is ignored silently; ".." or "\" at a root changes nothing. False only when the
    // folder could not be entered, with GetLastError telling why, for callers that report it.
    bool SetFolder(const AnsiString &Path);
    // The drive part of Folder ("C:", or "\\server\share").
    const AnsiString &Drive() const { return FDrive; }
    // Goes to the remembered folder of the text's drive (its root when that folder is gone).
    // The drive shown (unless removable or CD-ROM) and drives that are not ready are ignored.
    void SetDrive(const AnsiString &Text);

    // File patterns separated by ";" ("*.*" by default).
    const AnsiString &Filter() const { return FFilter; }
    void SetFilter(const AnsiString &Value);
    bool ViewHidden() const { return FViewHidden; }
    void SetViewHidden(bool Value);
    TFileSortType SortType() const { return FSortType; }
    void SetSortType(TFileSortType Value);
    bool Descend() const { return FDescend; }
    void SetDescend(bool Value);
    bool OwnerData() const { return FOwnerData; }
    void SetOwnerData(bool Value) { FOwnerData = Value; }
    // The folder's descriptions file gave (LoadDescript) or got (SaveDescript) at least one
    // description; false in owner-data mode and before the first load.
    bool HasDescript() const { return FHasDescript; }
    // Fills the entries' descriptions from the shown folder's descriptions file (disk mode).
    void LoadDescript();
    // Writes the shown folder's descriptions file from the entries' descriptions (disk mode);
    // raises the string list's file error when the file cannot be written.
    void SaveDescript();

    // The last folder shown on each drive: lines "C:\=C:\Windows", one per drive root.
    TStringList *DriveFolders() const { return FDriveFolders.get(); }

    // Rescans (or asks the owner) and focuses the entry whose full name is Name; with
    // KeepSelection the selected entries that are still there stay selected.
    void Refresh(const AnsiString &Name, bool KeepSelection);
    using TCustomFileView::Refresh;
    // Opens the focused entry: a folder is entered, a drive item changes drive.
    void Open();
    // Full path of the focused entry ("C:\" for a drive item); empty when nothing is focused.
    AnsiString GetFileName() const;

    TOpenEvent OnOpen;
    TNotifyEvent OnChangeDir;
    TOwnerDataEvent OnOwnerData;
    TGetTitleEvent OnGetTitle;
    // After every change of the selection, at the end of every Refresh (Sender the control) and
    // after every change notification of Files (Sender the TFiles).
    TNotifyEvent OnChangeSelected;

  protected:
    // After every change of folder: clears the type-ahead text, then fires OnChangeDir.
    virtual void DoChangeDir();
    // Owner-data listing: OnOwnerData fills Files; the drive items follow unless the handler
    // cleared Handled.
    virtual void GetOwnerData();
    void ScanFiles();
    void ScanDrives();

    // Stores the entry's system image index (or own image) for the size of Images, and for disk
    // entries their shell attributes (shortcut, shared) for the overlays.
    void GetImageIndex(TFile *Item, TSysImageList *Images) override;
    // Stores the shell's type name of the entry ("File Folder", "Text Document"...).
    void GetFileType(TFile *Item) override;
    // The title bar, then from its right edge: the sort key letter, the sort direction arrow,
    // the column count ("A" for automatic) and "H" when hidden entries are listed.
    void DrawTitle(TCanvas *ACanvas) override;
    void FilesChange() override;
    void KeyDown(WORD &Key, TShiftState Shift) override;
    void DblClick() override;

  private:
    void DoChangeSelected() override;
    // Sorts Files and keeps the same entry focused.
    void SortFiles();

    AnsiString FFolder;
    AnsiString FDrive;
    AnsiString FFilter = "*.*";
    bool FViewHidden = false;
    TFileSortType FSortType = fstName;
    bool FDescend = false;
    bool FOwnerData = false;
    bool FHasDescript = false;
    // The last disk scan met the folder's descriptions file.
    bool FScanFoundDescript = false;
    std::unique_ptr<TStringList> FDriveFolders;
    TBitmap FAscending;
    TBitmap FDescending;
};
