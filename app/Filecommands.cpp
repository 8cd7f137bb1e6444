/*
 * Carries out the main window's disk-changing commands on the file list's operands. Copy, Move and
 * Delete get the operands from the command context as a string list whose objects are the list's
 * TFile items. They hand that list to the operation engine and read each item's result back by the
 * same index. With those results they patch the saved tree files, carry or clear descriptions, and
 * drop or deselect the entries, all without a rescan. Create New Folder and Create New take a
 * typed name, pass it through RefuseNewName, create it relative to the shown folder and refresh
 * the list onto it.
 */
#include "app/Filecommands.h"

#include "app/Commandcontext.h"
#include "app/Filerules.h"
#include "app/Main.h"
#include "app/Navigation.h"
#include "app/Statuspanels.h"
#include "controls/Descript.h"
#include "controls/Treeinfo.h"
#include "controls/Ttreeitems.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Copy.h"
#include "operations/Delwarning.h"
#include "operations/Fileexists.h"
#include "operations/Splitdialog.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

constexpr int AnswerAll = 8; // the first button of the delete question, "&Delete"
// The other answer that goes ahead with a delete: DeleteSelection recycles on this one and deletes
// outright on AnswerAll; any other answer cancels.
constexpr int AnswerYes = 6;

// A typed name the system would not make as typed: with a part ending in a dot or blank it
// makes another name ("abc." becomes "abc", or fails only because "abc" is there), and a
// device name ("nul.txt") is the device. Such a name is refused with a box that says why.
bool RefuseNewName(const AnsiString &Name)
{
    // Each part between separators is checked on its own: "sub\nul.txt" checks "sub", then
    // "nul.txt". A trailing separator leaves no last part, because start then equals the size and
    // the loop ends.
    for (std::size_t start = 0; start < Name.size();)
    {
        std::size_t end = Name.find_first_of("\\/", start);
        if (end == AnsiString::npos)
            end = Name.size();
        const AnsiString part = Name.substr(start, end - start);
        start = end + 1;
        if (Fileutil::IsReservedFileName(part))
        {
            // The box names the whole typed string, not only the part that failed.
            Application->MessageBox(Format(LoadStr(IDS_COPY_UNREADABLE_NAME).c_str(), Name.c_str()),
                                    LoadStr(IDS_ERROR_CAPTION), MB_ICONSTOP | MB_OK);
            return true;
        }
    }
    return false;
}

} // namespace

// --- TFileCommands ------------------------------------------------------------------------------

TFileCommands::TFileCommands(TMainForm &Form) : FForm(Form), FContext(Form.Context())
{
}

bool TFileCommands::IsOperandFolder(const AnsiString &Target) const
{
    return IsSameFolder(Target, FContext.OperandFolder(), DefaultFileSystem());
}

void TFileCommands::Copy1Click(TObject *)
{
    CopyOrMoveSelection(false);
}

void TFileCommands::Move1Click(TObject *)
{
    CopyOrMoveSelection(true);
}

void TFileCommands::Delete1Click(TObject *)
{
    DeleteSelection();
}

void TFileCommands::CopyOrMoveSelection(bool Move)
{
    // From here to the target check every return skips AfterCommand, so a cancelled command plays
    // no sound.
    if (!FContext.HasOperands())
        return;
    if (FContext.InArchive())
    {
        if (!Move && ExtractSelection)
            ExtractSelection(false);
        return;
    }
    // A cancelled chooser ends the command; on success the chosen folder is read back through the
    // form's LastDestination.
    if (!FContext.SelectTarget())
        return;
    const AnsiString target = FForm.LastDestination();
    // Every item would land on itself: the engine would report each one; one refusal instead.
    if (IsOperandFolder(target))
    {
        ShowError(ErrorOntoItself, LoadStr(IDS_ERROR_CAPTION));
        return;
    }

    TVelmoraFileView &view = *FForm.FileView;
    // Held until the function returns, so it spans the engine run and all the list updates below.
    TCommandScope scope(FForm);
    TFileCopy copy(&FForm, *FContext.Sink);
    copy.OnFileExists = [this](TObject *Sender, const char *Source, int *Flags, char *Name) {
        FContext.CopyFileExists(Sender, Source, Flags, Name);
    };
    // With the option on, files copied off a CD-ROM drive of the shown list lose their read-only
    // attribute.
    if (FForm.Options().RemRead && Fileutil::GetDriveTypeA(view.Drive()) == DRIVE_CDROM)
        copy.ClearReadOnly = true;
    // Selection is assigned from this very list, so the engine's result index i is operands entry
    // i, and Objects(i) is that entry's TFile.
    TStringList operands;
    FContext.GetSelection(operands, true);
    copy.Selection->Assign(&operands);
    if (Move)
        copy.Move(target);
    else
        copy.Copy(target);

    // Nothing is patched when no item succeeded; only a result of 1 counts as done.
    if (copy.GetDoneCount() > 0)
    {
        const auto done = [&copy](int Index) { return copy.GetItemResult(Index) == 1; };
        // Held across the tree, description and list changes so the list takes them as one update.
        TFilesUpdate update(*view.Files());
        TStringList folders;
        for (int i = 0; i < operands.Count(); ++i)
            if (done(i) && static_cast<TFile *>(operands.Objects(i))->GetKind() == fkFolder)
                folders.Add(operands.Strings(i));
        PatchTreeFiles(folders, target, Move);
        if (view.HasDescript())
            CarryDescriptions(operands, done, Move);
        // A move removes the moved entries; a copy leaves them and only deselects each copied one.
        if (Move)
            RemoveDone(operands, done);
        else
            for (int i = 0; i < operands.Count(); ++i)
                if (done(i))
                    view.Deselect(static_cast<TFile *>(operands.Objects(i))->Index());
    }
    // Runs even when nothing was done, as long as the engine ran.
    AfterCommand();
}

void TFileCommands::PatchTreeFiles(const TStrings &Folders, const AnsiString &Target, bool Move)
{
    if (Folders.Count() == 0)
        return;
    // As the tree spells the folder: a drop onto ".." names the parent through it.
    const AnsiString target = ExcludeTrailingBackslash(ExpandFileName(Target));
    const AnsiString targetTree = FContext.GetTreeFile(ExtractFileDrive(target));
    // Checked once, since every group below goes into the same target.
    const bool targetKnown = FileExists(targetTree);
    // One patch per source drive (a pasted list may come from several).
    std::vector<bool> taken(Folders.Count(), false);
    // Groups by drive case-insensitively, keeping first-seen order: C:\a, D:\b, c:\c gives {C:\a,
    // c:\c}, then {D:\b}. The taken flags keep each folder in exactly one group.
    for (int i = 0; i < Folders.Count(); ++i)
    {
        if (taken[i])
            continue;
        const AnsiString drive = ExtractFileDrive(Folders.Strings(i));
        TStringList group;
        for (int j = i; j < Folders.Count(); ++j)
            if (!taken[j] && SameText(ExtractFileDrive(Folders.Strings(j)), drive))
            {
                group.Add(Folders.Strings(j));
                taken[j] = true;
            }
        const AnsiString sourceTree = FContext.GetTreeFile(drive);
        const bool sourceKnown = FileExists(sourceTree);
        // When neither drive has a tree file, or only the source has one and this is a copy,
        // nothing is written.
        if (sourceKnown && targetKnown)
            MoveTreeInfo(sourceTree, targetTree, &group, target, Move);
        else if (targetKnown)
        {
            // No tree knows what the folders hold: the disk tells, where they are now.
            TStringList arrived;
            for (int j = 0; j < group.Count(); ++j)
                arrived.Add(Fileutil::AddToPath(target, ExtractFileName(group.Strings(j))));
            AddTreeInfo(targetTree, &arrived, FContext.TreeShowsHidden());
        }
        else if (sourceKnown && Move)
            DeleteTreeInfo(sourceTree, &group);
    }
}

void TFileCommands::PatchTreeFilesAfter(const TFileCopy &Copy, const AnsiString &Target, bool Move)
{
    // The folders that arrived, as the folder tree will find them.
    TStringList folders;
    for (int i = 0; i < Copy.Selection->Count(); ++i)
    {
        // Without the trailing backslash ExtractFileName yields the folder's own name: "C:\x\y\"
        // gives "y".
        const AnsiString source = ExcludeTrailingBackslash(Copy.Selection->Strings(i));
        // Only done items that now exist as a folder under Target count, so a done file is left
        // out here.
        if (Copy.GetItemResult(i) == 1 &&
            Fileutil::DirExists(Fileutil::AddToPath(Target, ExtractFileName(source))))
            folders.Add(source);
    }
    PatchTreeFiles(folders, Target, Move);
}

void TFileCommands::CarryDescriptions(const TStringList &Operands,
                                      const std::function<bool(int)> &Done, bool Move)
{
    const AnsiString target = FForm.LastDestination();
    const AnsiString targetFile = Fileutil::AddToPath(target, DescriptFileName);
    TStringList lines;
    // Entries already in the target's description file are kept and added to, not overwritten
    // wholesale.
    if (FileExists(targetFile))
        lines.LoadFromFile(targetFile);
    bool carried = false;
    for (int i = 0; i < Operands.Count(); ++i)
    {
        auto *item = static_cast<TFile *>(Operands.Objects(i));
        if (!Done(i) || item->Description().empty())
            continue;
        // The line is keyed by the item's bare name, which it keeps in the target.
        SetDescriptionLine(lines, item->GetFullName(), item->Description());
        if (Move)
            item->SetDescription(AnsiString());
        carried = true;
    }
    // Without a carried description no file is touched, neither the source's nor the target's.
    if (!carried)
        return;
    // The shown folder's descriptions are saved first (on a move, without the ones cleared above)
    // and then reread into the view, before the target's file is written from lines.
    FForm.FileView->SaveDescript();
    FForm.FileView->LoadDescript();
    WriteDescriptFile(target, lines);
}

void TFileCommands::RemoveDone(const TStringList &Operands, const std::function<bool(int)> &Done)
{
    // Each done operand takes the first entry left with its name (ignoring case), as a lookup
    // per operand would; counted, so that one walk of the list does for all of them.
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < Operands.Count(); ++i)
        if (Done(i))
            ++names[UpperCase(ExtractFileName(Operands.Strings(i)))];
    if (names.empty())
        return;
    TVelmoraFileView &view = *FForm.FileView;
    TFiles &files = *view.Files();
    // Example: the list is a, B, c, d with focus 1 on B, and the done operands are b and c. B and
    // c go, d is the first kept entry at position 1 or later, so the focus moves to the new index
    // 1. If d went as well, no kept entry follows, and the focus goes to kept-1 = 0, which is a.
    const int focus = view.ItemIndex();
    int position = 0, kept = 0, focusAfter = -1;
    AnsiString name;
    // Two done operands with the same name remove the first two entries of that name, since the
    // count is taken down once per removal.
    const int removed = files.DeleteWhere([&](const TFile &Item) {
        Item.GetFullName(name);
        const auto found = names.find(UpperCase(name));
        const bool remove = found != names.end() && found->second > 0;
        if (remove)
            --found->second;
        else
        {
            // The focused entry, or the first one left after it.
            if (focusAfter < 0 && position >= focus)
                focusAfter = kept;
            ++kept;
        }
        ++position;
        return remove;
    });
    // When no entry matched, the focus is left exactly as it was.
    if (removed == 0)
        return;
    // Nothing left from the focus on: the last entry, if any.
    view.SetFocused(focus < 0 ? -1 : focusAfter >= 0 ? focusAfter : kept - 1);
}

void TFileCommands::DeleteSelection()
{
    TVelmoraFileView &view = *FForm.FileView;
    // An owner-data view or an empty operand set ends the command before any question is asked.
    if (view.OwnerData() || !FContext.HasOperands())
        return;
    AnsiString question;
    // With a selection the question is general; otherwise it names the focused item and tells a
    // folder from a file.
    if (view.SelCount() > 0)
        question = LoadStr(IDS_RECYCLE_ALL_QUESTION);
    else
    {
        const TFile *item = view.GetItemFocused();
        const int text =
            item->GetKind() == fkFolder ? IDS_RECYCLE_FOLDER_QUESTION : IDS_RECYCLE_FILE_QUESTION;
        question = Format(LoadStr(text).c_str(), item->GetFullName().c_str());
    }
    // DelBtn from the options is passed to the question along with the text.
    const int answer = FContext.Dialogs.Confirm(&FForm, question, FForm.Options().DelBtn);
    if (answer != AnswerAll && answer != AnswerYes)
        return;

    TCommandScope scope(FForm);
    TFileDelete remover(&FForm, *FContext.Sink);
    remover.SetRecycle(answer != AnswerAll);
    TStringList operands;
    FContext.GetSelection(operands, true);
    remover.Selection->Assign(&operands);
    remover.Execute();

    if (remover.GetDoneCount() > 0)
    {
        const auto done = [&remover](int Index) { return remover.GetItemResult(Index) == 1; };
        TFilesUpdate update(*view.Files());
        TStringList folders;
        for (int i = 0; i < operands.Count(); ++i)
            if (done(i) && static_cast<TFile *>(operands.Objects(i))->GetKind() == fkFolder)
                folders.Add(operands.Strings(i));
        // All tree entries are removed from the shown drive's tree file, where the operands lie.
        if (folders.Count() > 0)
            DeleteTreeInfo(FContext.GetTreeFile(view.Drive()), &folders);
        // Descriptions of deleted items are cleared and saved only when at least one was
        // non-empty.
        if (view.HasDescript())
        {
            bool cleared = false;
            for (int i = 0; i < operands.Count(); ++i)
            {
                auto *item = static_cast<TFile *>(operands.Objects(i));
                if (done(i) && !item->Description().empty())
                {
                    item->SetDescription(AnsiString());
                    cleared = true;
                }
            }
            if (cleared)
                view.SaveDescript();
        }
        RemoveDone(operands, done);
    }
    AfterCommand();
}

void TFileCommands::AfterCommand()
{
    // Sound first, then the status panels are brought up to date.
    FForm.PlayCompletionSound();
    FForm.Status().UpdateStatus(true, true);
}

void TFileCommands::CreateNewFolder1Click(TObject *)
{
    // The typed name is made relative to the shown folder, which an archive listing is not.
    if (FContext.InArchive() || FForm.FileView->OwnerData())
        return;
    AnsiString name = LoadStr(IDS_NEW_FOLDER);
    // The suggested name IDS_NEW_FOLDER is shown in the box for editing; anything but OK cancels.
    if (FContext.Dialogs.Input({&FForm, LoadStr(IDS_NEW_FOLDER), LoadStr(IDS_NEW_FOLDER_PROMPT),
                                &name, true, ecNormal}) != mrOk)
        return;
    if (RefuseNewName(name))
        return;
    TCommandScope scope(FForm);
    TVelmoraFileView &view = *FForm.FileView;
    // The name goes to the system as typed, so a relative name is taken from the current directory
    // and a path with separators makes the folder there.
    if (!::CreateDirectoryA(name.c_str(), nullptr))
    {
        ShowError(static_cast<int>(::GetLastError()), LoadStr(IDS_ERROR_CAPTION));
        return;
    }
    // The list and the tree get the name the folder really has (as the file system spells
    // it).
    WIN32_FIND_DATAA found;
    // When the lookup fails, the typed name stands in for the real spelling.
    vcl::FindHandle find(::FindFirstFileA(name.c_str(), &found));
    const AnsiString created = find ? AnsiString(found.cFileName) : name;
    // The tree file is patched only for a name IsPlainFolderName accepts, and only when the drive
    // has a tree file.
    if (IsPlainFolderName(name))
    {
        const AnsiString treeFile = FContext.GetTreeFile(view.Drive());
        if (FileExists(treeFile))
        {
            TTreeItems tree;
            // Each step gates the next: the file is saved only if it loaded, the shown folder was
            // found in it, and the child was added.
            if (tree.LoadFromFile(treeFile))
                if (TTreeItem *parent = tree.FindPath(ExcludeTrailingBackslash(view.Folder())))
                    if (tree.AddChild(parent, created))
                        tree.SaveToFile(treeFile);
        }
    }
    // The refresh puts the focus on the new entry: its real spelling for a plain name, otherwise
    // the last part of what was typed.
    view.Refresh(IsPlainFolderName(name) ? created : ExtractFileName(name), true);
}

void TFileCommands::CreateNew1Click(TObject *)
{
    if (FContext.InArchive() || FForm.FileView->OwnerData())
        return;
    AnsiString name;
    if (FContext.Dialogs.Input({&FForm, LoadStr(IDS_CREATE_NEW_CAPTION),
                                LoadStr(IDS_CREATE_NEW_PROMPT), &name, true, ecNormal}) != mrOk)
        return;
    if (RefuseNewName(name))
        return;
    // CREATE_NEW fails when the name exists, so an existing file is never truncated.
    vcl::KernelHandle file(::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr));
    if (!file)
    {
        // A name that is taken is left alone without a word; any other failure is reported.
        const DWORD error = ::GetLastError();
        // Either error code means the name is taken; other failures show the system's error.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            ShowError(static_cast<int>(error), LoadStr(IDS_ERROR_CAPTION));
        return;
    }
    // Closed before the refresh, so the list sees the finished empty file.
    file.reset();
    FForm.FileView->Refresh(ExtractFileName(name), true);
}

void TFileCommands::LastDestination1Click(TObject *)
{
    // With no destination remembered yet, nothing happens.
    if (!FForm.LastDestination().empty())
        FForm.FileView->SetFolder(FForm.LastDestination());
}

void TFileCommands::Restorelastselection1Click(TObject *)
{
    const TStringList &last = FForm.LastSelection();
    if (last.Count() == 0)
        return;
    TVelmoraFileView &view = *FForm.FileView;
    // One pass over the list against the names, which compare without regard to case.
    std::unordered_set<std::string> names;
    // Only bare names are kept and duplicates collapse, so an entry is picked by name alone,
    // whatever folder it was recorded in.
    for (int i = 0; i < last.Count(); ++i)
        names.insert(UpperCase(ExtractFileName(last.Strings(i))));
    const TFiles &files = *view.Files();
    AnsiString name;
    {
        // Held only for this block, so the selection changes land as one before the repaint below.
        TSelectionUpdate update(view);
        // Everything is deselected first, so after the block the selection holds exactly the
        // entries whose names match.
        view.DeselectAll(true);
        for (int i = 0; i < files.Count(); ++i)
        {
            files.Get(i)->GetFullName(name);
            if (names.count(UpperCase(name)))
                view.Select(i);
        }
    }
    view.Invalidate();
}
