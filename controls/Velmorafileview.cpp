#include "controls/Velmorafileview.h"

#include "controls/Folderscan.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <vector>

TVelmoraFileView::TVelmoraFileView(TComponent *AOwner)
    : TCustomFileView(AOwner), FDriveFolders(std::make_unique<TStringList>())
{
}

TVelmoraFileView::~TVelmoraFileView() = default;

void TVelmoraFileView::SetFolder(const AnsiString &Path)
{
    // The name tooltip is not built yet; when it is, it is hidden here first.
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
        return;
    }

    // A relative path is taken from the shown folder, even when someone moved the process's
    // current directory meanwhile.
    const bool relative =
        !Path.empty() && Path.find(':') == AnsiString::npos && Path[0] != '/' && Path[0] != '\\';
    if (relative && !FFolder.empty())
        ::SetCurrentDirectoryA(FFolder.c_str());
    if (!::SetCurrentDirectoryA(Path.c_str()))
        return;
    const bool atRoot = !FFolder.empty() && Fileutil::PathIsRoot(FFolder);
    if (atRoot && (Path == ".." || Path == "\\"))
        return;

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

    FFolder = GetCurrentDir();
    FDrive = ExtractFileDrive(FFolder);
    FDriveFolders->SetValues(Fileutil::RootPath(FDrive), FFolder);

    if (Fileutil::PathIsRoot(FFolder))
        SetTitle(Format("%s(%s)", Fileutil::GetVolumeName(FFolder).c_str(),
                        Fileutil::StripLastSlash(FFolder).c_str()));
    else
        SetTitle(Fileutil::ExtractFileName(FFolder));

    Refresh(focusName, false);
    DoChangeDir();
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
        std::vector<AnsiString> selected;
        if (KeepSelection)
            for (int i = 0; i < Files()->Count(); ++i)
                if (Files()->Get(i)->Selected())
                    selected.push_back(Files()->Get(i)->GetFullName());
        if (FOwnerData)
            GetOwnerData();
        else
            ScanFiles();
        if (!Name.empty())
            SetFocused(Files()->IndexOfName(Name));
        for (const AnsiString &name : selected)
        {
            const int i = Files()->IndexOfName(name);
            if (i >= 0)
                Files()->Get(i)->SetSelected(true);
        }
        // The folder descriptions are not read yet; HasDescript stays false until they are.
        FHasDescript = false;
    }
    catch (...)
    {
        DoChangeSelected();
        throw;
    }
    DoChangeSelected();
}

void TVelmoraFileView::ScanFiles()
{
    TFilesUpdate update(*Files());
    ScanFolder(*Files(), FFolder, FFilter, FViewHidden);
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
    switch (item->GetKind())
    {
    case fkFile:
        // Starting a file belongs to the program launcher, which this control does not have
        // yet: nothing happens.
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
    else if (Key == VK_BACK && Shift.Empty())
    {
        // Backspace opens the parent entry, which is always the first one when there is one.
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
    if (TFile *item = GetItemAt(p.x, p.y))
    {
        SetFocused(item->Index());
        Open();
    }
    TCustomFileView::DblClick();
}
