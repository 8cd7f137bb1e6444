#include "controls/Velmorafolderview.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"
#include "services/Treewalk.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{

// Two columns hold a level in the tree file; deeper folders cannot be written as lines.
constexpr int MaxLineLevel = 99;

// "C:\A\" names the folder "C:\A", which the tree knows without the backslash.
AnsiString FolderPath(const AnsiString &Path)
{
    if (Path.size() > 3 && Path.back() == '\\')
        return Path.substr(0, Path.size() - 1);
    return Path;
}

// The walk of a disk scan below a folder: one line per folder it lists, depth first, the folders
// down to ExpandedLevel expanded. A folder that cannot be listed is left out, as one that
// cannot be entered; so is one whose path is too long for the file functions.
struct TScanWalk
{
    bool ShowHidden;
    int ExpandedLevel;
    std::function<void(const char *Name)> OnFolder;

    // Adds the lines of Folder's subfolders; false when Folder could not be listed at all.
    bool Walk(const AnsiString &Folder, TStrings *Lines, int Level) const
    {
        if (Level > MaxLineLevel)
            return true;
        // A Linux disk may hold folders whose names differ only in letter case ("Pod" and
        // "pod"). The tree keeps one folder per name ignoring case and refuses to read a list
        // with both, which would leave the whole drive without a tree: the first one listed
        // stays.
        std::unordered_set<AnsiString> listed;
        bool reached = false;
        Fileutil::TFolderVisitor visitor;
        visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
            reached = true;
            if (!IsScannedFolder(Entry, ShowHidden))
                return 0;
            const auto key = listed.insert(UpperCase(Entry.Name()));
            if (!key.second)
                return 0;
            if (OnFolder)
                OnFolder(Entry.Name());
            Lines->Add(Format("%d%2d%s", Level <= ExpandedLevel ? 1 : 0, Level, Entry.Name()));
            // Its line is the last one when it lists nothing; a twin listed later may stand in.
            if (!Walk(Path, Lines, Level + 1))
            {
                Lines->Delete(Lines->Count() - 1);
                listed.erase(key.first);
            }
            return 0;
        };
        // A name the walk refuses goes to the scan's own rule (IsScannedFolder), which enters a
        // device name such as "aux": a listing inside it names no device.
        visitor.Refused = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path,
                              int Reason) {
            reached = true;
            return Reason == ERROR_INVALID_NAME ? visitor.Visit(Entry, Path) : 0;
        };
        return Fileutil::WalkFolder(Folder, visitor) == 0 || reached;
    }
};

// Makes Lines Path's first line alone; the level below it, the scan's level, or -1 (Lines left
// as they were) when Path cannot be listed.
int BeginScan(const AnsiString &Path, TStrings *Lines)
{
    if (Fileutil::GetFolderState(Path) == Fileutil::TFolderState::CannotList)
        return -1;
    const int level = Fileutil::GetDirLevel(Path);
    const AnsiString name =
        level == 0 ? ExtractFileDrive(Path) : ExtractFileName(Fileutil::StripLastSlash(Path));
    Lines->Clear();
    Lines->Add(Format("1%2d%s", level, name.c_str()));
    return level + 1;
}

} // namespace

bool IsScannedFolder(const Fileutil::TFolderEntry &Entry, bool ShowHidden)
{
    if (!Entry.IsFolder())
        return false;
    if ((Entry.Attributes() & FILE_ATTRIBUTE_HIDDEN) && !ShowHidden)
        return false;
    // A folder link may lead back up the tree; the scan never follows one.
    if (Entry.IsLink())
        return false;
    // A name with characters shown as '?', or ending in a dot or blank that the file functions
    // drop ("data." is "data"), cannot be entered as listed: entering it would put another
    // folder's contents under its name.
    const size_t length = std::strlen(Entry.Name());
    return !std::strchr(Entry.Name(), '?') &&
           !(length > 0 && (Entry.Name()[length - 1] == '.' || Entry.Name()[length - 1] == ' '));
}

void ScanFolderLines(const AnsiString &Path, TStrings *Lines, bool ShowHidden)
{
    if (!Lines)
        return;
    const int scanLevel = BeginScan(Path, Lines);
    if (scanLevel >= 0)
        TScanWalk{ShowHidden, scanLevel, nullptr}.Walk(Path, Lines, scanLevel);
}

TVelmoraFolderView::TVelmoraFolderView(TComponent *AOwner) : TCustomFolderView(AOwner)
{
}

AnsiString TVelmoraFolderView::GetFolder() const
{
    return Focused() ? Focused()->GetPath() : AnsiString();
}

AnsiString TVelmoraFolderView::RememberedFolder() const
{
    return FDrive.empty() ? AnsiString() : DriveFolders()->Values(Fileutil::RootPath(FDrive));
}

void TVelmoraFolderView::ItemsChanged(TObject *Sender)
{
    TCustomFolderView::ItemsChanged(Sender);
    SaveTree();
}

void TVelmoraFolderView::SaveTree()
{
    if (FDrive.empty() || !Items()->Root())
        return;
    const AnsiString file =
        FTreeFile.empty() ? Fileutil::GetTreeInfoFile(FDrive, FTreePath, FTreeRoot) : FTreeFile;
    try
    {
        Items()->SaveToFile(file);
        FFailedSave.clear();
    }
    catch (const Exception &E)
    {
        // Every expand and collapse saves: one box per failing file, not one per click.
        if (SameText(FFailedSave, file))
            return;
        FFailedSave = file;
        ShowMessage(E.Message());
    }
}

// --- Scanning -------------------------------------------------------------------------------

void TVelmoraFolderView::ScanDirectory(const AnsiString &Path, TStrings *Lines)
{
    if (!Lines)
        return;
    const int scanLevel = BeginScan(Path, Lines);
    if (scanLevel < 0)
        return;
    FScanLevel = scanLevel;
    if (OnBeforeScan)
        OnBeforeScan(this);
    try
    {
        ScanDir(Path, Lines, FScanLevel);
    }
    catch (...)
    {
        if (OnAfterScan)
            OnAfterScan(this);
        throw;
    }
    if (OnAfterScan)
        OnAfterScan(this);
}

void TVelmoraFolderView::ScanDir(const AnsiString &Folder, TStrings *Lines, int Level)
{
    TScanWalk walk{FShowHiddenFolder, FScanLevel, [this](const char *Name) {
                       if (!OnScan)
                           return;
                       AnsiString name = Name;
                       OnScan(this, name.data());
                   }};
    walk.Walk(Folder, Lines, Level);
}

// --- Drive and folder -----------------------------------------------------------------------

void TVelmoraFolderView::SetDrive(const AnsiString &ADrive)
{
    if (ADrive.empty())
        return;
    const AnsiString drive = Fileutil::StripLastSlash(Fileutil::RootPath(ADrive));
    if (SameText(ADrive, FDrive) || SameText(drive, FDrive))
        return;
    const UINT type = Fileutil::GetDriveTypeA(ADrive);
    if (Fileutil::IsDriveReady(ADrive))
    {
        FDrive = drive;
        FTreeFile = Fileutil::GetTreeInfoFile(FDrive, FTreePath, FTreeRoot);
        FFailedSave.clear();
        // The old drive's items are about to go: nothing may point at them.
        Items()->Clear();
        if (FileExists(FTreeFile))
        {
            {
                TScanningScope scanning(*this, true);
                Items()->LoadFromFile(FTreeFile);
            }
            if (TTreeItem *root = Items()->Root())
            {
                if (!SameText(root->Name(), FDrive))
                {
                    root->SetName(FDrive);
                    SaveTree();
                }
                const AnsiString folder = RememberedFolder();
                if (!folder.empty())
                    SetFolder(folder);
                // A remembered folder that is gone leaves the root in focus.
                if (!Focused())
                    SetFocused(Items()->Root());
            }
            if (!Items()->Root())
                Refresh();
        }
        else
        {
            Refresh();
        }
    }
    DoFindChange("");
    if (OnChangeDrive)
        OnChangeDrive(this, FDrive, Items()->Count(), static_cast<TDriveType>(type));
}

void TVelmoraFolderView::Refresh()
{
    if (FDrive.empty())
        return;
    {
        TScanningScope scanning(*this, true);
        TStringList lines;
        ScanDirectory(Fileutil::RootPath(FDrive), &lines);
        Items()->Load(&lines);
    }
    const AnsiString folder = RememberedFolder();
    if (!folder.empty() && Fileutil::DirExists(folder))
        SetFolder(folder);
    if (!Focused() || !Items()->Root())
        SetFocused(Items()->Root());
    Invalidate();
}

void TVelmoraFolderView::SetFolder(const AnsiString &Path)
{
    if (!Fileutil::DirExists(Path))
        return;
    const AnsiString path = FolderPath(Path);
    TTreeItem *found = nullptr;
    {
        TScanningScope scanning(*this, true);
        const AnsiString drive = Fileutil::StripLastSlash(ExtractFileDrive(path));
        if (!SameText(drive, FDrive))
            SetDrive(drive);
        // A drive whose root could not be scanned has no tree to hang the folder on.
        if (!Items()->Root() || !SameText(drive, FDrive))
            return;
        found = Items()->FindPath(path);
        if (!found)
        {
            // The nearest folder the tree knows, or the first-level folder on the way.
            AnsiString scanPath = path;
            TTreeItem *ancestor = nullptr;
            for (int level = Fileutil::GetDirLevel(path); level > 1; --level)
            {
                scanPath = Fileutil::ExtractFileDir(scanPath);
                ancestor = Items()->FindPath(scanPath);
                if (ancestor)
                    break;
            }
            TTreeItemsUpdate update(*Items());
            TStringList lines;
            ScanDirectory(scanPath, &lines);
            TTreeItems scanned;
            if (TTreeItem *top = scanned.LoadFromList(&lines))
            {
                if (ancestor)
                {
                    TTreeItem *parent = ancestor->Parent;
                    Items()->Delete(ancestor);
                    Items()->CopyItem(parent, top);
                }
                else
                {
                    Items()->CopyItem(Items()->Root(), top);
                }
            }
        }
    }
    if (!found)
        found = Items()->FindPath(path);
    SetFocused(found ? found : Items()->Root());
    Invalidate();
}

void TVelmoraFolderView::PartRefresh()
{
    TTreeItem *focused = Focused();
    if (!focused || !Fileutil::DirExists(focused->GetPath()))
        return;
    if (focused == Items()->Root())
    {
        RefreshFirstLevel();
        return;
    }
    TTreeItem *copy = nullptr;
    {
        TStringList lines;
        ScanDirectory(focused->GetPath(), &lines);
        TTreeItems scanned;
        TTreeItem *top = scanned.LoadFromList(&lines);
        TScanningScope scanning(*this, true);
        if (top)
        {
            TTreeItemsUpdate update(*Items());
            TTreeItem *parent = focused->Parent;
            Items()->Delete(focused);
            copy = Items()->CopyItem(parent, top);
            if (copy)
                copy->Expand(false);
        }
    }
    if (copy)
        SetFocused(copy);
    Redraw();
}

void TVelmoraFolderView::RefreshFirstLevel()
{
    TTreeItem *root = Items()->Root();
    if (!root)
        return;
    TScreenCursor hourglass;
    TStringList names;
    {
        Fileutil::ForEachEntry(root->GetPath(), [&](const Fileutil::TFolderEntry &Entry) {
            if (Entry.IsFolder() &&
                (!(Entry.Attributes() & FILE_ATTRIBUTE_HIDDEN) || FShowHiddenFolder))
                names.Add(Entry.Name());
            return true;
        });
    }
    // The names sorted once and searched by halves, with the list's own comparison (the
    // system's, ignoring case), instead of one walk of the list per child.
    std::vector<AnsiString> sortedNames;
    for (int i = 0; i < names.Count(); ++i)
        sortedNames.push_back(names[i]);
    std::sort(sortedNames.begin(), sortedNames.end(),
              [](const AnsiString &A, const AnsiString &B) { return AnsiCompareText(A, B) < 0; });
    const auto listed = [&sortedNames](const AnsiString &Name) {
        const auto at = std::lower_bound(
            sortedNames.begin(), sortedNames.end(), Name,
            [](const AnsiString &A, const AnsiString &B) { return AnsiCompareText(A, B) < 0; });
        return at != sortedNames.end() && AnsiCompareText(*at, Name) == 0;
    };
    TTreeItemsUpdate update(*Items());
    for (TTreeItem *child = root->FirstChild; child;)
    {
        TTreeItem *next = child->NextSibling;
        if (!Fileutil::DirExists(child->GetPath()) || !listed(child->Name()))
            Items()->Delete(child);
        child = next;
    }
    std::unordered_set<AnsiString> known;
    for (TTreeItem *child = root->FirstChild; child; child = child->NextSibling)
        known.insert(UpperCase(child->Name()));
    for (int i = 0; i < names.Count(); ++i)
        if (!known.count(UpperCase(names[i])))
            Items()->AddChild(root, names[i]);
}

void TVelmoraFolderView::SetShowHiddenFolder(bool Value)
{
    if (Value == FShowHiddenFolder)
        return;
    FShowHiddenFolder = Value;
    if (Value)
    {
        RefreshFirstLevel();
        return;
    }
    TTreeItem *root = Items()->Root();
    if (!root)
        return;
    TScreenCursor hourglass;
    TTreeItemsUpdate update(*Items());
    for (TTreeItem *item = Items()->GetNext(root); item;)
    {
        // A failed query (all bits set) counts as hidden: the folder is gone.
        const DWORD attributes = ::GetFileAttributesA(item->GetPath().c_str());
        if (!(attributes & FILE_ATTRIBUTE_HIDDEN))
        {
            item = Items()->GetNext(item);
            continue;
        }
        TTreeItem *next = nullptr;
        for (const TTreeItem *up = item; up && !next; up = up->Parent)
            next = up->NextSibling;
        Items()->Delete(item);
        item = next;
    }
}
