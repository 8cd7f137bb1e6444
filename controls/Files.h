// The file list model: TFile is one entry of the file list (a file, a folder, the parent entry
// "..", a drive item or the network item) and TFiles the owning, ordered list of entries behind
// the file list control. Archive listings fill the same list.
//
// Kinds: an entry is a folder when its attributes carry FILE_ATTRIBUTE_DIRECTORY, a drive item
// when it was made one (TFiles::AddDrive or TFile::SetDriveItem), else a file. Attribute bits
// never make a drive item: 0x4000 is FILE_ATTRIBUTE_ENCRYPTED on NTFS, and an encrypted file is
// still a file. Always ask GetKind(); never test attribute bits for the kind.
//
// Lifetime: the list owns its entries. Clear, Delete and the list's destructor free them, so a
// TFile pointer taken from Get is valid only until its entry is removed.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/Types.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Sort keys of the file list, in the order the settings store them (0 to 4).
enum TFileSortType
{
    fstName,
    fstExt,
    fstSize,
    fstTime,
    fstNone
};

// Kinds of a list entry, with the values the rest of the program uses (0 file, 1 folder, 2 drive).
enum TFileKind
{
    fkFile = 0,
    fkFolder = 1,
    fkDrive = 2
};

class TFile : public TObject
{
  public:
    TFile() = default;

    // File name without extension; a folder's whole name; a drive item's letter ("C"), or "/"
    // for the network item.
    const AnsiString &Name() const { return FName; }
    void SetName(const AnsiString &Value) { FName = Value; }
    // Extension without the dot (empty for folders); a drive item's volume label.
    const AnsiString &Ext() const { return FExt; }
    void SetExt(const AnsiString &Value) { FExt = Value; }
    // Text from the folder's descriptions file; empty when there is none.
    const AnsiString &Description() const { return FExtras ? FExtras->Description : NoText(); }
    void SetDescription(const AnsiString &Value);
    // The shell's type name, cached on first display; empty until then.
    const AnsiString &TypeName() const { return FExtras ? FExtras->TypeName : NoText(); }
    void SetTypeName(const AnsiString &Value);

    // The selection mark only: the control's selection operations keep the totals.
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }

    // Drive items are made only by the drive scan (TFiles::AddDrive does this).
    bool IsDriveItem() const { return FDriveItem; }
    void SetDriveItem(bool Value) { FDriveItem = Value; }

    // Folder first (FILE_ATTRIBUTE_DIRECTORY), then drive item, else file.
    TFileKind GetKind() const
    {
        if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
            return fkFolder;
        return FDriveItem ? fkDrive : fkFile;
    }
    // The parent entry: the folder named exactly "..".
    bool IsParent() const { return GetKind() == fkFolder && FName == ".."; }

    // Drive item: "C:\"; folder: its name; file: "name.ext", or the name when ext is empty.
    AnsiString GetFullName() const;
    // Writes the full name into Dest (reusing its storage), as GetFullName returns it.
    void GetFullName(AnsiString &Dest) const;
    // A new name from a path: a folder takes the whole text; a file takes the text after the last
    // backslash and splits it at its last dot; a drive item is left unchanged.
    void SetFileName(const AnsiString &Path);

    // Position in its TFiles, renumbered by TFiles::Changed; -1 until then.
    int Index() const { return FIndex; }

    // Win32 attributes as the file system (or the archive) reported them.
    uint32_t Attributes = 0;
    // Shell item attributes stored when the image index is computed (link, share overlays).
    uint32_t ShellAttributes = 0;
    // Size in bytes, 64-bit: 0 for folders and drives, 4 for the network item.
    uint64_t Size = 0;
    // Last write time (UTC); zero for drive items.
    FILETIME WriteTime = {0, 0};
    // Index in the system image list, -1 until computed; 0x7FFFFF9C and above are the control's
    // own images.
    int ImageIndex = -1;
    // Cut to the clipboard: drawn faded.
    bool Dimmed = false;
    // Painting found that the name did not fit its field (read by the name tooltip).
    bool NameClipped = false;

  private:
    friend class TFiles;

    // The texts an entry gets only once it is shown or described, kept apart so that the many
    // entries of a large folder that never get them stay small.
    struct TExtras
    {
        AnsiString Description;
        AnsiString TypeName;
    };
    static const AnsiString &NoText();
    TExtras &Extras();

    AnsiString FName;
    AnsiString FExt;
    std::unique_ptr<TExtras> FExtras;
    bool FSelected = false;
    bool FDriveItem = false;
    int FIndex = -1;
};

class TFiles : public TObject
{
  public:
    TFiles() = default;
    ~TFiles() override = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    // Makes room for Value entries at once (a scan that knows its size avoids regrowing);
    // never drops below Count.
    void SetCapacity(int Value);

    // The entry at Index; ERangeError "List index of bounds!" outside 0..Count-1.
    TFile *Get(int Index) const;

    // Frees every entry; count and capacity 0. Fires nothing.
    void Clear();
    // Takes ownership of AFile and appends it, then Changed. The parent entry ".." goes to the
    // top instead (unless one is already there), whatever order the entries arrive in.
    // Returns the position where it was stored.
    int AddObject(TFile *AFile);
    // A new entry with these values, added as by AddObject.
    TFile *Add(const AnsiString &Name, const AnsiString &Ext, uint32_t Attributes,
               const FILETIME &WriteTime, uint64_t Size);
    // A new entry from a file-system name: a folder keeps its name whole with no extension and
    // size 0; anything else is split at the last dot and keeps its size.
    TFile *AddFile(const AnsiString &FileName, uint64_t Size, uint32_t Attributes,
                   const FILETIME &WriteTime);
    // A new drive item: Name is the drive letter (or "/" for the network item), Label the volume
    // label (or the network item's text). The only way the list makes drive items.
    TFile *AddDrive(const AnsiString &Name, const AnsiString &Label, uint64_t Size = 0);
    // Frees the entry at Index and closes the gap, then Changed. Same range check as Get.
    void Delete(int Index);
    // Frees every entry that Remove answers true for, asked once per entry in list order, and
    // closes the gaps in one pass; then Changed once when any went. Returns how many went.
    int DeleteWhere(const std::function<bool(const TFile &Item)> &Remove);

    // First index whose full name equals Name ignoring case, else -1.
    int IndexOfName(const AnsiString &Name) const;
    int CountOf(TFileKind Kind) const;
    // Sum of the sizes of the files (kind fkFile).
    uint64_t TotalFileSize() const;

    void BeginUpdate() { ++FUpdateCount; }
    // Closes one bracket (never below 0), then Changed.
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount != 0; }
    // Outside an update bracket: renumbers every entry, then fires OnChange.
    void Changed();

    // Orders the list: ".." first, then the folders, then the files, then the drive items in
    // their present order. Folders sort by name (by time with fstTime), files by the sort type;
    // Descend reverses both. fstNone leaves everything as it is and fires nothing.
    void Sort(TFileSortType SortType, bool Descend);

    TNotifyEvent OnChange;

  private:
    void Grow();
    // Brings the list into the shape the sort works on: parent, folders, files, drive items,
    // keeping the relative order inside each group.
    void Group();

    std::vector<std::unique_ptr<TFile>> FItems;
    int FUpdateCount = 0;
};

// Holds an update bracket of a TFiles for a scope, closed on every path (see vcl::UpdateScope).
using TFilesUpdate = vcl::UpdateScope<TFiles>;
