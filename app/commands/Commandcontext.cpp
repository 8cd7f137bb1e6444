#include "app/commands/Commandcontext.h"

#include "app/rules/Filerules.h"
#include "controls/Files.h"
#include "controls/Treeinfo.h"
#include "dialogs/Common.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Copy.h"
#include "operations/Operation.h"
#include "operations/windows/Opsink.h"
#include "operations/windows/Opwindow.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Errors.h"
#include "services/Fileutil.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

// --- TCommandScope ------------------------------------------------------------------------------

TCommandScope::TCommandScope(TCommandContext &Context)
    : FContext(Context), FOwner(Context.Owner()),
      FWasEnabled(!FOwner || !FOwner->HandleAllocated() || ::IsWindowEnabled(FOwner->Handle()))
{
    FContext.SetWatcherActive(false);
}

TCommandScope::~TCommandScope()
{
    // A progress window closed by an exception may not have enabled its owner again.
    if (FWasEnabled && FOwner && FOwner->HandleAllocated() && !::IsWindowEnabled(FOwner->Handle()))
        ::EnableWindow(FOwner->Handle(), TRUE);
    try
    {
        FContext.SetWatcherActive(true);
    }
    catch (...)
    {
        // Watching is tried again at the next change of folder.
    }
}

// --- TCommandContext ----------------------------------------------------------------------------

TCommandContext::TCommandContext() : Sink(&WindowOperationSink())
{
}

TCommandContext::~TCommandContext() = default;

HWND TCommandContext::OwnerWindow()
{
    return WindowOfForm(Owner());
}

bool TCommandContext::HasOperands() const
{
    return HasOperandsOf(SelectedCount(), FocusedItem());
}

AnsiString TCommandContext::OperandFolder() const
{
    const TArchive *archive = ShownArchive();
    return archive ? archive->CurrentFolder : Folder();
}

AnsiString TCommandContext::DiskFolder() const
{
    // Inside an archive the list's folder is the archive's path and more; the disk folder is the
    // one holding the archive.
    if (const TArchive *archive = ShownArchive())
        return ExcludeTrailingBackslash(ExtractFilePath(archive->FileName));
    return Folder();
}

AnsiString TCommandContext::FocusedPath() const
{
    const TFile *item = FocusedItem();
    if (!item)
        return "";
    if (item->GetKind() == fkDrive)
        return item->GetFullName();
    return Fileutil::AddToPath(Folder(), item->GetFullName());
}

void TCommandContext::GetSelection(TStringList &List, bool FullPaths)
{
    List.Clear();
    const AnsiString folder = OperandFolder();
    const auto add = [&](TFile *Item) {
        const AnsiString name = Item->GetFullName();
        List.AddObject(FullPaths ? Fileutil::AddToPath(folder, name) : name, Item);
    };
    if (SelectedCount() == 0)
    {
        if (TFile *item = FocusedItem())
            add(item);
    }
    else
    {
        const TFiles &files = Files();
        for (int i = 0; i < files.Count(); ++i)
            if (files.Get(i)->Selected())
                add(files.Get(i));
    }
    LastSelection.Assign(&List);
}

void TCommandContext::RefreshKeepingFocus(bool KeepSelection)
{
    const TFile *focused = FocusedItem();
    Refresh(focused ? focused->GetFullName() : AnsiString(), KeepSelection);
}

namespace
{

// Takes the entries Remove picks (by entry and position) out of Files in one pass; the new
// index of the entry that keeps the focus: the focused entry, or the first one left after it,
// else the last one left (-1 when Focus was -1 or nothing is left).
int RemoveFromFiles(TFiles &Files, int Focus,
                    const std::function<bool(const TFile &Item, int Position)> &Remove,
                    int &Removed)
{
    int position = 0, kept = 0, focusAfter = -1;
    Removed = Files.DeleteWhere([&](const TFile &Item) {
        const bool remove = Remove(Item, position);
        if (!remove)
        {
            if (focusAfter < 0 && position >= Focus)
                focusAfter = kept;
            ++kept;
        }
        ++position;
        return remove;
    });
    return Focus < 0 ? -1 : focusAfter >= 0 ? focusAfter : kept - 1;
}

} // namespace

void TCommandContext::RemoveDone(const TStringList &Operands, const std::function<bool(int)> &Done)
{
    // Each done operand takes the first entry left with its name (ignoring case), as a lookup
    // per operand would; counted, so that one walk of the list does for all of them.
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < Operands.Count(); ++i)
        if (Done(i))
            ++names[UpperCase(ExtractFileName(Operands.Strings(i)))];
    if (names.empty())
        return;
    AnsiString name;
    int removed = 0;
    const int focus = RemoveFromFiles(
        Files(), FocusIndex(),
        [&](const TFile &Item, int) {
            Item.GetFullName(name);
            const auto found = names.find(UpperCase(name));
            if (found == names.end() || found->second == 0)
                return false;
            --found->second;
            return true;
        },
        removed);
    if (removed > 0)
        Focus(focus);
}

void TCommandContext::RemoveEntries(std::vector<int> Indexes)
{
    if (Indexes.empty())
        return;
    const std::unordered_set<int> gone(Indexes.begin(), Indexes.end());
    int removed = 0;
    const int focus = RemoveFromFiles(
        Files(), FocusIndex(),
        [&](const TFile &, int Position) { return gone.count(Position) > 0; }, removed);
    if (removed > 0)
        Focus(focus);
}

bool TCommandContext::SelectTarget()
{
    AnsiString workFolders[3];
    for (int i = 0; i < 3; ++i)
        workFolders[i] = WorkFolder(i);
    AnsiString answer = Drive();
    if (!Dialogs.SelectDrive || Dialogs.SelectDrive(Owner(), answer, workFolders) != mrOk)
        return false;
    AnsiString target;
    const bool letter = !answer.empty() && IsCharAlphaA(answer[0]);
    if (letter && Options().NoTreeA &&
        Fileutil::GetDriveTypeA(Fileutil::RootPath(answer)) == DRIVE_REMOVABLE)
        target = Fileutil::RootPath(answer);
    else if (answer.size() == 1 && !letter)
        target = ResolveTargetAnswer(answer, workFolders);
    else
        target =
            PickFolder(Dialogs.FolderPicker, LoadStr(IDS_SELECT_FOLDER), answer, DriveFolders());
    if (target.empty())
        return false;
    // A work folder may have gone since it was set; the picker only gives folders that exist.
    if (!Fileutil::DirExists(target))
    {
        ShowError(ERROR_PATH_NOT_FOUND, LoadStr(IDS_ERROR_CAPTION));
        return false;
    }
    LastDestination = target;
    return true;
}

void TCommandContext::CopyFileExists(TObject *, const char *Source, int *Flags, char *Target)
{
    if (*Flags & feAll)
        return;
    *Flags = Dialogs.FileExists(Owner(), Source, Target);
}

AnsiString TCommandContext::GetTreeFile(const AnsiString &Drive)
{
    if (TreeFileOf)
        return TreeFileOf(Drive);
    return Fileutil::GetTreeInfoFile(IncludeTrailingBackslash(Drive), Options().TreePath,
                                     Options().TreeRoot);
}

void TCommandContext::PatchTreeFiles(const TStrings &Folders, const TStrings &Names,
                                     const AnsiString &Target, bool Move)
{
    if (Folders.Count() == 0)
        return;
    // As the tree spells the folder: a drop onto ".." names the parent through it.
    const AnsiString target = ExcludeTrailingBackslash(ExpandFileName(Target));
    const AnsiString targetTree = GetTreeFile(ExtractFileDrive(target));
    const bool targetKnown = FileExists(targetTree);
    // One patch per source drive (a pasted list may come from several).
    std::vector<bool> taken(Folders.Count(), false);
    for (int i = 0; i < Folders.Count(); ++i)
    {
        if (taken[i])
            continue;
        const AnsiString drive = ExtractFileDrive(Folders.Strings(i));
        TStringList group, names;
        for (int j = i; j < Folders.Count(); ++j)
            if (!taken[j] && SameText(ExtractFileDrive(Folders.Strings(j)), drive))
            {
                group.Add(Folders.Strings(j));
                names.Add(Names.Strings(j));
                taken[j] = true;
            }
        const AnsiString sourceTree = GetTreeFile(drive);
        const bool sourceKnown = FileExists(sourceTree);
        if (sourceKnown && targetKnown)
            MoveTreeInfo(sourceTree, targetTree, &group, target, Move, &names);
        else if (targetKnown)
        {
            // No tree knows what the folders hold: the disk tells, where they are now.
            TStringList arrived;
            for (int j = 0; j < names.Count(); ++j)
                arrived.Add(Fileutil::AddToPath(target, names.Strings(j)));
            AddTreeInfo(targetTree, &arrived, TreeShowsHidden());
        }
        else if (sourceKnown && Move)
            DeleteTreeInfo(sourceTree, &group);
    }
}

void TCommandContext::PatchTreeFilesAfter(const TFileCopy &Copy, const AnsiString &Target,
                                          bool Move)
{
    // The folders that arrived, as the folder tree will find them.
    TStringList folders, names;
    for (int i = 0; i < Copy.Selection->Count(); ++i)
    {
        const AnsiString arrived = Copy.GetItemTarget(i);
        if (Copy.GetItemResult(i) == 1 && Fileutil::DirExists(arrived))
        {
            folders.Add(ExcludeTrailingBackslash(Copy.Selection->Strings(i)));
            names.Add(ExtractFileName(arrived));
        }
    }
    PatchTreeFiles(folders, names, Target, Move);
}
