#include "controls/Velmorafileview.h"

#include "controls/Descript.h"
#include "controls/Fileselect.h"
#include "controls/Folderscan.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <algorithm>
#include <shlobj.h>

namespace
{

// String table: the parent entry's and an archive folder's type names.
// The shell attributes asked for with each entry: link, share and their neighbours.
constexpr DWORD EntryShellAttributes = 0xFC000;
constexpr DWORD ShareShellAttribute = 0x20000;

// Folder with a relative path applied ("." and ".." steps resolved): the name of a current
// directory the system cannot report because it is longer than MAX_PATH.
AnsiString ApplyRelativePath(AnsiString Folder, const AnsiString &Relative)
{
    std::size_t start = 0;
    while (start <= Relative.size())
    {
        std::size_t end = Relative.find_first_of("\\/", start);
        if (end == AnsiString::npos)
            end = Relative.size();
        const AnsiString step = Relative.substr(start, end - start);
        if (step == "..")
            Folder = Fileutil::ExtractFileDir(Folder);
        else if (!step.empty() && step != ".")
            Folder = Fileutil::AddToPath(Folder, step);
        start = end + 1;
    }
    return Folder;
}

} // namespace

TVelmoraFileView::TVelmoraFileView(TComponent *AOwner)
    : TCustomFileView(AOwner), FDriveFolders(std::make_unique<TStringList>())
{
    LoadInvertBitmap(FAscending, "ASCE");
    LoadInvertBitmap(FDescending, "DESC");
}

TVelmoraFileView::~TVelmoraFileView() = default;

bool TVelmoraFileView::SetFolder(const AnsiString &Path)
{
    HideToolTip();
    if (FOwnerData)
    {
        FFolder = Path;
        if (OnGetTitle)
        {
            AnsiString title = Title();
            OnGetTitle(this, title);
            SetTitle(title);
        }
        DoChangeDir();
        return true;
    }

    // A relative path is taken from the shown folder, and a path from the root (one backslash
    // first, as in \Windows) from the shown folder's drive, even when someone (a file dialog)
    // moved the process's current directory meanwhile. A network path names its own root.
    const auto separator = [](char C) { return C == '\\' || C == '/'; };
    const bool network = Path.size() > 1 && separator(Path[0]) && separator(Path[1]);
    const bool fromShown = !Path.empty() && Path.find(':') == AnsiString::npos && !network;
    if (fromShown && !FFolder.empty())
        ::SetCurrentDirectoryA(FFolder.c_str());
    if (!::SetCurrentDirectoryA(Path.c_str()))
        return false;
    const bool atRoot = !FFolder.empty() && Fileutil::PathIsRoot(FFolder);
    if (atRoot && (Path == ".." || Path == "\\"))
        return true;

    // Going up focuses the folder just left; going to the root the top folder left.
    AnsiString focusName;
    if (Path == "..")
    {
        focusName = Fileutil::ExtractFileName(FFolder);
    }
    else if (Path == "\\" && !FFolder.empty())
    {
        const AnsiString below =
            FFolder.substr(std::min(FFolder.size(), Fileutil::RootPath(FFolder).size()));
        focusName = below.substr(0, below.find('\\'));
    }

    const AnsiString previous = FFolder;
    FFolder = GetCurrentDir();
    if (FFolder.empty() && !previous.empty())
        FFolder = ApplyRelativePath(previous, Path);
    FDrive = ExtractFileDrive(FFolder);
    FDriveFolders->SetValues(Fileutil::RootPath(FDrive), FFolder);

    if (Fileutil::PathIsRoot(FFolder))
        SetTitle(Format("%s(%s)", Fileutil::GetVolumeName(FFolder).c_str(),
                        Fileutil::StripLastSlash(FFolder).c_str()));
    else
        SetTitle(Fileutil::ExtractFileName(FFolder));

    Refresh(focusName, false);
    DoChangeDir();
    return true;
}

void TVelmoraFileView::SetDrive(const AnsiString &Text)
{
    if (Text.empty())
        return;
    const AnsiString root = Fileutil::RootPath(Text);
    const UINT type = Fileutil::GetDriveTypeA(root);
    const bool otherDrive = FDrive.empty() || !SameText(root, Fileutil::RootPath(FDrive));
    if (!(otherDrive || type == DRIVE_REMOVABLE || type == DRIVE_CDROM))
        return;
    if (!Fileutil::IsDriveReady(root))
        return;
    const AnsiString remembered = FDriveFolders->Values(root);
    if (remembered.empty() || !::SetCurrentDirectoryA(remembered.c_str()))
        ::SetCurrentDirectoryA(root.c_str());
    SetFolder(GetCurrentDir());
}

void TVelmoraFileView::Refresh(const AnsiString &Name, bool KeepSelection)
{
    try
    {
        TFilesUpdate update(*Files());
        TSelectedNames selected;
        if (KeepSelection)
            selected = SelectedNames(*Files());
        if (FOwnerData)
            GetOwnerData();
        else
            ScanFiles();
        if (!Name.empty())
            SetFocused(Files()->IndexOfName(Name));
        if (!selected.empty())
            SelectNames(*Files(), std::move(selected));
        // A disk scan saw every name of the folder: without a descriptions file among them
        // there is nothing to read.
        if (FOwnerData || FScanFoundDescript)
            LoadDescript();
        else
            FHasDescript = false;
    }
    catch (...)
    {
        DoChangeSelected();
        throw;
    }
    DoChangeSelected();
}

void TVelmoraFileView::LoadDescript()
{
    FHasDescript = false;
    if (FOwnerData || FFolder.empty())
        return;
    FHasDescript = ::LoadDescript(FFolder, *Files());
}

void TVelmoraFileView::SaveDescript()
{
    if (FOwnerData || FFolder.empty())
        return;
    FHasDescript = ::SaveDescript(FFolder, *Files());
}

void TVelmoraFileView::GetImageIndex(TFile *Item, TSysImageList *Images)
{
    const UINT sizeFlag = Images->Large() ? SHGFI_LARGEICON : SHGFI_SMALLICON;
    SHFILEINFOA info{};
    if (Item->GetKind() == fkDrive)
    {
        if (Item->Name() == "/")
        {
            // The network item shows the network neighbourhood's icon.
            vcl::ItemIdListHandle network;
            const HWND owner = Application ? Application->Handle() : nullptr;
            if (FAILED(::SHGetSpecialFolderLocation(owner, CSIDL_NETWORK, network.put())) ||
                !network)
                return;
            const DWORD_PTR found =
                Images->ShellFileInfo(reinterpret_cast<const char *>(network.get()), 0, info,
                                      SHGFI_PIDL | SHGFI_SYSICONINDEX | sizeFlag);
            if (found && info.iIcon >= 0 && !TSysImageList::IsOwnImage(info.iIcon))
                Item->ImageIndex = info.iIcon;
            return;
        }
        const AnsiString root = Fileutil::RootPath(Item->Name());
        info.dwAttributes = ShareShellAttribute;
        Item->ShellAttributes =
            Images->ShellFileInfo(root.c_str(), 0, info, SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED)
                ? info.dwAttributes
                : 0;
        Item->ImageIndex = Images->GetIconIndex(root, true, true);
        return;
    }
    if (Item->IsParent())
    {
        Item->ImageIndex = TSysImageList::UpImage;
        return;
    }
    const bool folder = Item->GetKind() == fkFolder;
    if (FOwnerData)
    {
        // Archive members do not exist on the disk: by name only.
        Item->ImageIndex = Images->GetIconIndex(Item->GetFullName(), folder, false);
        return;
    }
    const AnsiString path = Fileutil::AddToPath(FFolder, Item->GetFullName());
    info.dwAttributes = EntryShellAttributes;
    Item->ShellAttributes =
        Images->ShellFileInfo(path.c_str(), 0, info, SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED)
            ? info.dwAttributes
            : 0;
    Item->ImageIndex = Images->GetIconIndex(path, folder, true);
}

void TVelmoraFileView::GetFileType(TFile *Item)
{
    if (Item->IsParent())
    {
        Item->SetTypeName(LoadStr(IDS_FILELIST_PARENT_TYPE));
        return;
    }
    SHFILEINFOA info{};
    DWORD_PTR found = 0;
    switch (Item->GetKind())
    {
    case fkDrive:
        found = SmallImages()->ShellFileInfo(Fileutil::RootPath(Item->Name()).c_str(), 0, info,
                                             SHGFI_TYPENAME);
        break;
    case fkFile:
        // By the extension alone: no need to touch the file.
        found = SmallImages()->ShellFileInfo(Item->GetFullName().c_str(), 0, info,
                                             SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
        break;
    case fkFolder:
        if (FOwnerData)
        {
            Item->SetTypeName(LoadStr(IDS_FILELIST_FOLDER_TYPE));
            return;
        }
        found = SmallImages()->ShellFileInfo(Fileutil::AddToPath(FFolder, Item->Name()).c_str(), 0,
                                             info, SHGFI_TYPENAME);
        break;
    }
    if (found)
        Item->SetTypeName(info.szTypeName);
}

void TVelmoraFileView::ScanFiles()
{
    TFilesUpdate update(*Files());
    FScanFoundDescript = ScanFolder(*Files(), FFolder, FFilter, FViewHidden);
    ScanDrives();
    if (FSortType != fstNone)
        Files()->Sort(FSortType, FDescend);
    SetFocused(0);
}

void TVelmoraFileView::ScanDrives()
{
    ::ScanDrives(*Files());
}

void TVelmoraFileView::GetOwnerData()
{
    TFilesUpdate update(*Files());
    bool handled = true;
    if (OnOwnerData)
        OnOwnerData(this, handled);
    if (handled)
        ScanDrives();
    SetFocused(0);
}

void TVelmoraFileView::DoChangeDir()
{
    SetFindText("");
    if (OnChangeDir)
        OnChangeDir(this);
}

void TVelmoraFileView::DrawTitle(TCanvas *ACanvas)
{
    TCustomFileView::DrawTitle(ACanvas);
    const int w = ClientWidth();
    const auto boxed = [ACanvas](int Left, int Right, const AnsiString &Text) {
        TRect box = Rect(Left, 0, Right, TitleHeight);
        ACanvas->DrawText(Text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->Font()->SetStyle(TFontStyles{});
    ACanvas->Font()->SetColor(ColorList()->BasicColor(bcNormal));
    static const char *const sortLetters[] = {"N", "E", "S", "T", "O"};
    boxed(w - 30, w - 10, sortLetters[std::clamp(static_cast<int>(FSortType), 0, 4)]);
    DrawInverted(ACanvas, FDescend ? FDescending : FAscending, w - 14, 4);
    boxed(w - 46, w - 30, AutoColumn() ? AnsiString("A") : Format("%d", Column()));
    if (FViewHidden)
    {
        ACanvas->Font()->SetColor(clRed);
        boxed(w - 62, w - 46, "H");
    }
    ACanvas->Brush()->SetStyle(bsSolid);
}

void TVelmoraFileView::DoChangeSelected()
{
    if (OnChangeSelected)
        OnChangeSelected(this);
}

void TVelmoraFileView::FilesChange()
{
    TCustomFileView::FilesChange();
    if (OnChangeSelected)
        OnChangeSelected(Files());
}

void TVelmoraFileView::Open()
{
    bool handled = false;
    if (OnOpen)
        OnOpen(this, handled);
    // In owner-data mode the entries are the owner's (archive members): a same-named file or
    // folder of the disk folder must not be opened in their place.
    if (handled || FOwnerData)
        return;
    TFile *item = GetItemFocused();
    if (!item)
        return;
    // A name the file functions would take for another entry or a device ("name." is "name",
    // "aux.txt" the serial port) or whose characters the listing gave as '?': opening it by
    // that name would open something else, so it is not opened at all.
    if (item->GetKind() != fkDrive && !item->IsParent() &&
        (item->GetFullName().find('?') != AnsiString::npos ||
         Fileutil::IsReservedFileName(item->GetFullName())))
        return;
    switch (item->GetKind())
    {
    case fkFile:
        // Relative to the current directory, which is the shown folder.
        Fileutil::ExecuteFile(item->GetFullName(), "", "", false);
        break;
    case fkFolder:
        SetFolder(item->Name());
        break;
    case fkDrive:
        SetDrive(item->Name());
        break;
    }
}

AnsiString TVelmoraFileView::GetFileName() const
{
    const TFile *item = GetItemFocused();
    if (!item)
        return "";
    if (item->GetKind() == fkDrive)
        return item->GetFullName();
    return Fileutil::AddToPath(FFolder, item->GetFullName());
}

void TVelmoraFileView::SetFilter(const AnsiString &Value)
{
    if (SameText(Value, FFilter))
        return;
    FFilter = Value;
    Refresh("", false);
}

void TVelmoraFileView::SetViewHidden(bool Value)
{
    if (Value == FViewHidden)
        return;
    FViewHidden = Value;
    Refresh(ExtractFileName(GetFileName()), false);
}

void TVelmoraFileView::SortFiles()
{
    TFile *focused = GetItemFocused();
    Files()->Sort(FSortType, FDescend);
    if (focused)
        SetFocused(focused->Index());
    Invalidate();
}

void TVelmoraFileView::SetSortType(TFileSortType Value)
{
    if (Value == FSortType)
        return;
    FSortType = Value;
    if (Value == fstNone)
    {
        const TFile *focused = GetItemFocused();
        Refresh(focused ? focused->GetFullName() : AnsiString(), true);
    }
    else
    {
        SortFiles();
    }
}

void TVelmoraFileView::SetDescend(bool Value)
{
    if (Value == FDescend)
        return;
    FDescend = Value;
    if (FSortType != fstNone)
        SortFiles();
}

void TVelmoraFileView::KeyDown(WORD &Key, TShiftState Shift)
{
    TCustomFileView::KeyDown(Key, Shift);
    if (Key == VK_RETURN && Shift.Empty())
    {
        Open();
        Key = 0;
    }
    else if (Key == VK_BACK && Shift.Empty() && FindText().empty())
    {
        // Backspace opens the parent entry, which is always the first one when there is one.
        // While a type-ahead search is being typed it edits the search instead (WM_CHAR).
        if (Files()->Count() > 0 && Files()->Get(0)->IsParent())
        {
            SetFocused(0);
            Open();
        }
        Key = 0;
    }
}

void TVelmoraFileView::DblClick()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(cursor);
    // In the list view the first pixels of a row are its selection area: a double click there
    // belongs to the selection mark and opens nothing.
    TFile *item = GetItemAt(p.x, p.y);
    if (item && (ViewStyle() == vsIcon || SelectAreaAt(p.x, p.y) < 0))
    {
        SetFocused(item->Index());
        Open();
    }
    TCustomFileView::DblClick();
}
