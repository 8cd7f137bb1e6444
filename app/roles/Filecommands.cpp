/*
 * Implements the main window's disk-changing commands through a command context. Copy, Move and
 * Delete gather operands with GetSelection and run the TFileCopy or TFileDelete engine inside a
 * TCommandScope. They then patch the list, tree files and descriptions from the engine's per-item
 * results, where only a result of 1 counts as done, instead of rescanning. Every path that reaches
 * an engine ends with AfterCommand. The create commands ask for a name, refuse unusable ones,
 * create the item on disk and refresh the list to its name. Last Destination and Restore Selection
 * reuse state the context keeps from earlier commands.
 */
#include "app/roles/Filecommands.h"

#include "app/commands/Commandcontext.h"
#include "app/rules/Filerules.h"
#include "controls/Descript.h"
#include "controls/Files.h"
#include "controls/Treeinfo.h"
#include "controls/Ttreeitems.h"
#include "dialogs/Common.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Copy.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Errors.h"
#include "services/Fileutil.h"

#include <string>
#include <unordered_set>

namespace
{

constexpr int AnswerAll = 8; // the first button of the delete question, "&Delete"
// Confirm's answers other than these two cancel the delete; AnswerYes recycles the items, while
// AnswerAll deletes them outright (see SetRecycle below).
constexpr int AnswerYes = 6;

// A typed name the system would not make as typed: with a part ending in a dot or blank it
// makes another name ("abc." becomes "abc", or fails only because "abc" is there), and a
// device name ("nul.txt") is the device. Such a name is refused with a box that says why.
bool RefuseNewName(const AnsiString &Name)
{
    for (std::size_t start = 0; start < Name.size();)
    {
        // Both slash kinds split the name, so a reserved part anywhere in a typed path is caught;
        // e.g. "sub\nul" gives the parts "sub" and "nul".
        std::size_t end = Name.find_first_of("\\/", start);
        if (end == AnsiString::npos)
            end = Name.size();
        const AnsiString part = Name.substr(start, end - start);
        // Skips the separator; after the last part start passes the end and the loop stops.
        start = end + 1;
        if (Fileutil::IsReservedFileName(part))
        {
            // The message shows the whole typed name, not just the refused part.
            Application->MessageBox(Format(LoadStr(IDS_COPY_UNREADABLE_NAME).c_str(), Name.c_str()),
                                    LoadStr(IDS_ERROR_CAPTION), MB_ICONSTOP | MB_OK);
            return true;
        }
    }
    return false;
}

} // namespace

// --- TFileCommands ------------------------------------------------------------------------------

TFileCommands::TFileCommands(TCommandContext &Context) : FContext(Context)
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
    if (!FContext.HasOperands())
        return;
    if (FContext.InArchive())
    {
        // Inside an archive only Copy acts, by extracting; Move returns here without doing
        // anything.
        if (!Move && ExtractSelection)
            ExtractSelection(false);
        return;
    }
    // If the chooser is cancelled, nothing happens; the chosen folder is read back from
    // LastDestination.
    if (!FContext.SelectTarget())
        return;
    const AnsiString target = FContext.LastDestination;
    // Every item would land on itself: the engine would report each one; one refusal instead.
    if (IsOperandFolder(target))
    {
        ShowError(ErrorOntoItself, LoadStr(IDS_ERROR_CAPTION));
        return;
    }

    // The scope lives to the end of the function, so it also covers the list updates after the
    // engine.
    TCommandScope scope(FContext);
    TFileCopy copy(FContext.OwnerWindow(), *FContext.Sink);
    // Name collisions are passed to the context, which may change Flags and the target Name.
    copy.OnFileExists = [this](TObject *Sender, const char *Source, int *Flags, char *Name) {
        FContext.CopyFileExists(Sender, Source, Flags, Name);
    };
    // With the RemRead option, copies made from a CD-ROM drive have the read-only attribute
    // cleared.
    if (FContext.Options().RemRead && Fileutil::GetDriveTypeA(FContext.Drive()) == DRIVE_CDROM)
        copy.ClearReadOnly = true;
    TStringList operands;
    // Each operand's object is its TFile, and operand i is engine item i; done(i) and every later
    // loop rely on that alignment.
    FContext.GetSelection(operands, true);
    copy.Selection->Assign(&operands);
    if (Move)
        copy.Move(target);
    else
        copy.Copy(target);

    // When nothing succeeded, the list is left as it is, but AfterCommand still runs.
    if (copy.GetDoneCount() > 0)
    {
        const auto done = [&copy](int Index) { return copy.GetItemResult(Index) == 1; };
        TFilesUpdate update(FContext.Files());
        FContext.PatchTreeFilesAfter(copy, target, Move);
        if (FContext.HasDescriptions())
            CarryDescriptions(operands, copy, Move);
        // Move drops the done items from the list; Copy keeps them listed and only unmarks the
        // done ones.
        if (Move)
            FContext.RemoveDone(operands, done);
        else
            for (int i = 0; i < operands.Count(); ++i)
                if (done(i))
                    FContext.Deselect(static_cast<TFile *>(operands.Objects(i))->Index());
    }
    AfterCommand();
}

void TFileCommands::CarryDescriptions(const TStringList &Operands, const TFileCopy &Copy, bool Move)
{
    const AnsiString target = FContext.LastDestination;
    const AnsiString targetFile = Fileutil::AddToPath(target, DescriptFileName);
    TStringList lines;
    // An existing description file in the target is loaded so that its entries are kept.
    if (FileExists(targetFile))
        lines.LoadFromFile(targetFile);
    bool carried = false;
    for (int i = 0; i < Operands.Count(); ++i)
    {
        auto *item = static_cast<TFile *>(Operands.Objects(i));
        if (Copy.GetItemResult(i) != 1 || item->Description().empty())
            continue;
        // The entry is keyed by the name the engine gave the item in the target, which can differ
        // from the source name after a collision.
        SetDescriptionLine(lines, ExtractFileName(Copy.GetItemTarget(i)), item->Description());
        if (Move)
            item->SetDescription(AnsiString());
        carried = true;
    }
    // When no item had a description, neither folder's file is touched.
    if (!carried)
        return;
    // The shown folder's descriptions are saved, which drops the ones Move cleared, and then
    // reloaded before the target's lines are written.
    FContext.SaveDescriptions();
    FContext.LoadDescriptions();
    WriteDescriptFile(target, lines);
}

void TFileCommands::DeleteSelection()
{
    if (FContext.InArchive() || !FContext.HasOperands())
        return;
    AnsiString question;
    // With marked items the question is general; otherwise it names the focused item, with folder
    // or file wording.
    if (FContext.SelectedCount() > 0)
        question = LoadStr(IDS_RECYCLE_ALL_QUESTION);
    else
    {
        const TFile *item = FContext.FocusedItem();
        const int text =
            item->GetKind() == fkFolder ? IDS_RECYCLE_FOLDER_QUESTION : IDS_RECYCLE_FILE_QUESTION;
        question = Format(LoadStr(text).c_str(), item->GetFullName().c_str());
    }
    const int answer =
        FContext.Dialogs.Confirm(FContext.Owner(), question, FContext.Options().DelBtn);
    if (answer != AnswerAll && answer != AnswerYes)
        return;

    TCommandScope scope(FContext);
    TFileDelete remover(FContext.OwnerWindow(), *FContext.Sink);
    // Only AnswerAll bypasses recycling.
    remover.SetRecycle(answer != AnswerAll);
    TStringList operands;
    FContext.GetSelection(operands, true);
    remover.Selection->Assign(&operands);
    remover.Execute();

    if (remover.GetDoneCount() > 0)
    {
        const auto done = [&remover](int Index) { return remover.GetItemResult(Index) == 1; };
        TFilesUpdate update(FContext.Files());
        TStringList folders;
        // Done folders are collected by their operand strings so that their entries can be cut
        // from the drive's tree file.
        for (int i = 0; i < operands.Count(); ++i)
            if (done(i) && static_cast<TFile *>(operands.Objects(i))->GetKind() == fkFolder)
                folders.Add(operands.Strings(i));
        if (folders.Count() > 0)
            DeleteTreeInfo(FContext.GetTreeFile(FContext.Drive()), &folders);
        // Descriptions of the deleted items are cleared, and the file is saved once only if any
        // were cleared.
        if (FContext.HasDescriptions())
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
                FContext.SaveDescriptions();
        }
        FContext.RemoveDone(operands, done);
    }
    AfterCommand();
}

void TFileCommands::AfterCommand()
{
    // Plays the completion sound and refreshes the status after every command that reached its
    // engine, whether or not anything was done.
    FContext.PlayCompletionSound();
    FContext.UpdateStatus(true, true);
}

void TFileCommands::CreateNewFolder1Click(TObject *)
{
    // The typed name is made relative to the shown folder, which an archive listing is not.
    if (FContext.InArchive())
        return;
    // The default folder name is offered selected.
    AnsiString name = LoadStr(IDS_NEW_FOLDER);
    if (FContext.Dialogs.Input({FContext.Owner(), LoadStr(IDS_NEW_FOLDER),
                                LoadStr(IDS_NEW_FOLDER_PROMPT), &name, true, ecNormal}) != mrOk)
        return;
    if (RefuseNewName(name))
        return;
    TCommandScope scope(FContext);
    // On failure the system error code is shown and neither the tree nor the list is changed.
    if (!::CreateDirectoryA(name.c_str(), nullptr))
    {
        ShowError(static_cast<int>(::GetLastError()), LoadStr(IDS_ERROR_CAPTION));
        return;
    }
    // The list and the tree get the name the folder really has (as the file system spells
    // it).
    WIN32_FIND_DATAA found;
    vcl::FindHandle find(::FindFirstFileA(name.c_str(), &found));
    // If the lookup finds nothing, the typed name is used.
    const AnsiString created = find ? AnsiString(found.cFileName) : name;
    // Only a plain name is added to the saved tree, as a child of the shown folder, and the file
    // is saved only when AddChild succeeds.
    if (IsPlainFolderName(name))
    {
        const AnsiString treeFile = FContext.GetTreeFile(FContext.Drive());
        if (FileExists(treeFile))
        {
            TTreeItems tree;
            if (tree.LoadFromFile(treeFile))
                if (TTreeItem *parent = tree.FindPath(ExcludeTrailingBackslash(FContext.Folder())))
                    if (tree.AddChild(parent, created))
                        tree.SaveToFile(treeFile);
        }
    }
    // For a typed path the list is refreshed to its last component.
    FContext.Refresh(IsPlainFolderName(name) ? created : ExtractFileName(name), true);
}

void TFileCommands::CreateNew1Click(TObject *)
{
    if (FContext.InArchive())
        return;
    AnsiString name;
    if (FContext.Dialogs.Input({FContext.Owner(), LoadStr(IDS_CREATE_NEW_CAPTION),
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
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            ShowError(static_cast<int>(error), LoadStr(IDS_ERROR_CAPTION));
        return;
    }
    // The handle is closed at once so that only an empty file remains and the list does not meet a
    // file held open.
    file.reset();
    FContext.Refresh(ExtractFileName(name), true);
}

void TFileCommands::LastDestination1Click(TObject *)
{
    // Does nothing until a Copy or Move has recorded a destination.
    if (!FContext.LastDestination.empty())
        FContext.SetFolder(FContext.LastDestination);
}

void TFileCommands::Restorelastselection1Click(TObject *)
{
    const TStringList &last = FContext.LastSelection;
    if (last.Count() == 0)
        return;
    // One pass over the list against the names, which compare without regard to case.
    std::unordered_set<std::string> names;
    for (int i = 0; i < last.Count(); ++i)
        names.insert(UpperCase(ExtractFileName(last.Strings(i))));
    const TFiles &files = FContext.Files();
    AnsiString name;
    TMarksUpdate update(FContext);
    // All marks are cleared first, so afterwards only the remembered names are marked.
    FContext.DeselectAll(true);
    for (int i = 0; i < files.Count(); ++i)
    {
        files.Get(i)->GetFullName(name);
        if (names.count(UpperCase(name)))
            FContext.Select(i);
    }
}
