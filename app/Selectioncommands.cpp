/*
 * Runs the selection, clipboard, list-file and description commands on the main form's file view.
 * Selection commands make their changes inside a TSelectionUpdate and invalidate the view once it
 * ends. Cut puts the operands on the drop source's clipboard data. ReadClipboardFiles reads that
 * file list and its drop effect back for Paste and PasteShortcut. Commands that change files run
 * inside a TCommandScope and refresh the view as they leave. Descriptions are edited on the listed
 * items and then written with SaveDescript.
 */
#include "app/Selectioncommands.h"

#include "app/Commandcontext.h"
#include "app/Filecommands.h"
#include "app/Filerules.h"
#include "app/Main.h"
#include "app/Statuspanels.h"
#include "controls/Descript.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/Dialogs.h"
#include "framework/Handles.h"
#include "framework/Masks.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Copy.h"
#include "resources/resource.h"
#include "services/Complumbing.h"
#include "services/Droptarget.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <cstring>
#include <vector>

namespace
{

// Operand lists from GetSelection carry each entry's TFile as the string's object, and this reads
// it back.
TFile *ItemOf(const TStrings &List, int Index)
{
    return static_cast<TFile *>(List.Objects(Index));
}

// This is the default save-list prompt: a text-file save dialog seeded with FileName that writes
// the chosen path back. On cancel it returns false and leaves FileName unchanged. ofNoChangeDir
// keeps the process's current directory where it was.
bool SaveListDialog(TCustomForm *Owner, AnsiString &FileName)
{
    TSaveDialog dialog(Owner);
    dialog.FileName = FileName;
    dialog.Filter = "Text(*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    dialog.Options << ofNoChangeDir;
    if (!dialog.Execute())
        return false;
    FileName = dialog.FileName;
    return true;
}

} // namespace

// Copies Text with its terminating null (size()+1 bytes) into a movable block and hands it over as
// CF_TEXT. It returns false if the clipboard can't be opened, or if allocation, locking or
// SetClipboardData fails; the handle guard then frees the block.
bool SetClipboardText(HWND Owner, const AnsiString &Text)
{
    vcl::ClipboardScope clipboard(Owner);
    if (!clipboard.IsOpen())
        return false;
    vcl::GlobalMemoryHandle block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Text.size() + 1));
    if (!block)
        return false;
    {
        // The lock lives in its own block so the memory is unlocked before the clipboard takes it.
        vcl::GlobalMemoryLock lock(block.get());
        if (!lock.Data())
            return false;
        std::memcpy(lock.Data(), Text.c_str(), Text.size() + 1);
    }
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_TEXT, block.get()))
        return false;
    // The clipboard owns the block now.
    block.release();
    return true;
}

// The default dialog is installed only when none is set, so a replacement already in the context
// is kept.
TSelectionCommands::TSelectionCommands(TMainForm &Form) : FForm(Form)
{
    if (!FForm.Context().Dialogs.SaveList)
        FForm.Context().Dialogs.SaveList = SaveListDialog;
}

// --- Selection ----------------------------------------------------------------------------------

void TSelectionCommands::SelectAll1Click(TObject *)
{
    TVelmoraFileView &view = *FForm.FileView;
    // This is a toggle: with nothing selected it selects everything, otherwise it clears the
    // selection. SelDir decides whether folders take part.
    if (view.SelCount() == 0)
        view.SelectAll(FForm.Options().SelDir);
    else
        view.DeselectAll(FForm.Options().SelDir);
}

void TSelectionCommands::InvertSelection1Click(TObject *)
{
    TVelmoraFileView &view = *FForm.FileView;
    const TFiles &files = *view.Files();
    const bool withFolders = FForm.Options().SelDir;
    {
        TSelectionUpdate update(view);
        for (int i = 0; i < files.Count(); ++i)
        {
            const TFile *item = files.Get(i);
            // Folders are skipped unless SelDir is on. The parent entry is never newly selected,
            // but it is deselected if it was selected.
            if (item->GetKind() == fkFolder && !withFolders)
                continue;
            if (item->Selected())
                view.Deselect(i);
            else if (!item->IsParent())
                view.Select(i);
        }
    }
    view.Invalidate();
}

void TSelectionCommands::SelectGroup1Click(TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    // A sender with Tag 1 selects; any other sender, or one that is not a component, deselects.
    const bool selecting = component && component->Tag == 1;
    AnsiString text;
    if (FForm.Context().Dialogs.Input(
            {&FForm, LoadStr(selecting ? IDS_MENU_SELECT_GROUP : IDS_MENU_DESELECT_GROUP),
             LoadStr(IDS_FILTER_PROMPT), &text, true, ecNormal}) != mrOk ||
        text.empty())
        return;
    // "*.txt;a*": the files any of the patterns matches.
    std::vector<TMask> masks;
    // The string is split on ';'. For "*.txt;;a*" the pieces are "*.txt", "" and "a*", and the
    // empty one is dropped. The <= lets the piece after the last ';' be read; for "*.txt;" that
    // piece is empty, start becomes 7 and the loop ends.
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == AnsiString::npos)
            end = text.size();
        const AnsiString pattern = text.substr(start, end - start);
        start = end + 1;
        if (!pattern.empty())
            masks.emplace_back(pattern);
    }
    TVelmoraFileView &view = *FForm.FileView;
    const TFiles &files = *view.Files();
    AnsiString name;
    {
        TSelectionUpdate update(view);
        for (int i = 0; i < files.Count(); ++i)
        {
            const TFile *item = files.Get(i);
            // Only plain files are touched, and files already in the wanted state are skipped.
            if (item->GetKind() != fkFile || item->Selected() == selecting)
                continue;
            item->GetFullName(name);
            for (const TMask &mask : masks)
                if (mask.Matches(name))
                {
                    if (selecting)
                        view.Select(i);
                    else
                        view.Deselect(i);
                    // The first matching mask decides, so the remaining masks are not tried.
                    break;
                }
        }
    }
    view.Invalidate();
}

void TSelectionCommands::SelectSameExtension1Click(TObject *)
{
    TVelmoraFileView &view = *FForm.FileView;
    const TFile *focused = view.GetItemFocused();
    // Works only with a focused plain file; a focused folder or drive, or no focus, does nothing.
    if (!focused || focused->GetKind() != fkFile)
        return;
    const AnsiString ext = focused->Ext();
    const TFiles &files = *view.Files();
    {
        TSelectionUpdate update(view);
        // Adds to the existing selection. Extensions are compared ignoring case, and drives are
        // excluded, but folders with the same extension are selected too.
        for (int i = 0; i < files.Count(); ++i)
            if (SameText(files.Get(i)->Ext(), ext) && files.Get(i)->GetKind() != fkDrive)
                view.Select(i);
    }
    view.Invalidate();
}

// --- Clipboard ----------------------------------------------------------------------------------

void TSelectionCommands::Copy2Click(TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    // Tag 1 means cut; anything else copies.
    Cut(component && component->Tag == 1);
}

void TSelectionCommands::Cut(bool Cutting)
{
    TCommandContext &commands = FForm.Context();
    // Does nothing in an owner-data listing or when there is nothing to act on.
    if (FForm.FileView->OwnerData() || !commands.HasOperands())
        return;
    TCommandScope scope(FForm);
    TStringList operands;
    commands.GetSelection(operands, true);
    FForm.DropSource->SetFiles(&operands);
    // On every way out, the drop source's file list is cleared, so later drags don't carry these
    // operands.
    vcl::ScopeExit clear([this] { FForm.DropSource->Files()->Clear(); });
    if (Cutting)
    {
        // Items are dimmed only when the cut succeeded; they stay in place until a paste moves
        // them.
        if (FForm.DropSource->CutToClipboard())
        {
            for (int i = 0; i < operands.Count(); ++i)
                ItemOf(operands, i)->Dimmed = true;
            FForm.FileView->Invalidate();
        }
    }
    else
        FForm.DropSource->CopyToClipboard();
}

// Fills List from the clipboard's CF_HDROP data and returns the drop effect, with copy used when
// none is recorded. It returns 0 when there is no file list, the clipboard can't be opened or
// reading fails. For a move without KeepCut the clipboard is emptied even if reading failed.
int TSelectionCommands::ReadClipboardFiles(TStrings &List, bool KeepCut)
{
    if (!::IsClipboardFormatAvailable(CF_HDROP))
        return 0;
    int effect = Fileutil::GetDropEffect();
    if (effect == 0)
        effect = EffectCopy;
    vcl::ClipboardScope clipboard(Application->Handle());
    if (!clipboard.IsOpen())
        return 0;
    const bool read = DragDrop::ReadFileList(::GetClipboardData(CF_HDROP), &List);
    if (effect == EffectMove && !KeepCut)
        ::EmptyClipboard();
    return read ? effect : 0;
}

void TSelectionCommands::Paste1Click(TObject *)
{
    TCommandContext &commands = FForm.Context();
    if (FForm.FileView->OwnerData())
        return;
    TFileCopy copy(&FForm, *commands.Sink);
    TStringList pasted;
    // KeepCut is true here: a cut is emptied further down only once the paste goes ahead, so a
    // refused paste leaves it on the clipboard.
    const int effect = ReadClipboardFiles(pasted, true);
    if (effect == 0)
        return;
    const AnsiString target = FForm.FileView->Folder();
    // Items of the shown folder itself would land on themselves: they are left out, and when
    // nothing is left the paste is refused (a cut stays on the clipboard).
    for (int i = 0; i < pasted.Count(); ++i)
        if (!IsSameFolder(ItemFolder(pasted.Strings(i)), target, DefaultFileSystem()))
            copy.Selection->Add(pasted.Strings(i));
    if (copy.Selection->Count() == 0)
    {
        ShowError(ErrorOntoItself, LoadStr(IDS_ERROR_CAPTION));
        return;
    }

    // Runs on every exit from here on, including an exception from the copy. It re-reads the view
    // with the focus kept by name, updates the status and plays the completion sound.
    vcl::ScopeExit refresh([this] {
        TFile *focused = FForm.FileView->GetItemFocused();
        FForm.FileView->Refresh(focused ? focused->GetFullName() : AnsiString(), true);
        FForm.Status().UpdateStatus(true, false);
        FForm.PlayCompletionSound();
    });
    TCommandScope scope(FForm);
    // A name clash goes to the context's prompt, which asks nothing more once "all" has been
    // answered.
    copy.OnFileExists = [&commands](TObject *Sender, const char *Source, int *Flags, char *Name) {
        commands.CopyFileExists(Sender, Source, Flags, Name);
    };
    if (effect == EffectMove)
    {
        // A cut is pasted once only.
        {
            vcl::ClipboardScope clipboard(Application->Handle());
            if (clipboard.IsOpen())
                ::EmptyClipboard();
        }
        copy.Move(target);
    }
    else
        copy.Copy(target);
    // Hands the finished copy to the file commands so folder-tree data can follow the folders that
    // arrived. The flag says whether the sources were moved away.
    FForm.FileCommands().PatchTreeFilesAfter(copy, target, effect == EffectMove);
}

void TSelectionCommands::PasteShortcut1Click(TObject *)
{
    // The shortcuts go into the shown folder, which an archive listing is not.
    if (FForm.FileView->OwnerData())
        return;
    TStringList paths;
    if (ReadClipboardFiles(paths) == 0)
        return;
    // One shortcut per clipboard path is made in the shown folder. The effect counts only as
    // non-zero, so a cut list gives shortcuts just like a copied one.
    for (int i = 0; i < paths.Count(); ++i)
        Fileutil::CreateShortcut(paths.Strings(i), FForm.FileView->Folder());
    TFile *focused = FForm.FileView->GetItemFocused();
    FForm.FileView->Refresh(focused ? focused->GetFullName() : AnsiString(), true);
}

void TSelectionCommands::CopyPathName1Click(TObject *)
{
    // Puts the view's GetFileName result on the clipboard as text; a failure is silent.
    SetClipboardText(Application->Handle(), FForm.FileView->GetFileName());
}

// --- List file ----------------------------------------------------------------------------------

void TSelectionCommands::SaveSelectedList1Click(TObject *)
{
    TCommandContext &commands = FForm.Context();
    TVelmoraFileView &view = *FForm.FileView;
    if (!commands.HasOperands())
        return;
    // Inside an archive the list file is proposed beside the archive file: the folder shown
    // there is no folder on disk.
    const TArchive *archive = FForm.Archive();
    AnsiString fileName = archive ? ExtractFilePath(archive->FileName) + "list.txt"
                                  : Fileutil::AddToPath(view.Folder(), "list.txt");
    // The dialog may change the proposed name; on cancel nothing is written.
    if (!commands.Dialogs.SaveList(&FForm, fileName))
        return;
    TCommandScope scope(FForm);
    vcl::ScopeExit refresh([&] {
        // The search typed before the command is over. A file written into the shown folder
        // joins the list, focused; written elsewhere (beside an archive shown, say), it changes
        // nothing shown, and the focus and the marks stay where the user left them.
        view.SetFindText("");
        if (!view.OwnerData() &&
            IsSameFolder(ItemFolder(ExpandFileName(fileName)), view.Folder(), DefaultFileSystem()))
            view.Refresh(ExtractFileName(fileName), false);
    });
    TStringList operands;
    // Bare names are enough here, since SelectedListLines is given the view's folder.
    commands.GetSelection(operands, false);
    // Each row copies the name, folder flag, size, write time and attributes from the TFile the
    // operand carries.
    std::vector<TListRow> rows;
    for (int i = 0; i < operands.Count(); ++i)
    {
        const TFile *item = ItemOf(operands, i);
        TListRow row;
        row.Name = operands.Strings(i);
        row.Folder = item->GetKind() == fkFolder;
        row.Size = item->Size;
        row.WriteTime = item->WriteTime;
        row.Attributes = item->Attributes;
        rows.push_back(row);
    }
    TStringList lines;
    for (const AnsiString &line : SelectedListLines(view.Folder(), rows))
        lines.Add(line);
    // The file is written before the deferred refresh runs, so a file written into the shown
    // folder is on disk when the list is read again.
    lines.SaveToFile(fileName);
}

// --- Descriptions -------------------------------------------------------------------------------

void TSelectionCommands::Description1Click(TObject *)
{
    TCommandContext &commands = FForm.Context();
    TVelmoraFileView &view = *FForm.FileView;
    if (view.OwnerData() || !commands.HasOperands())
        return;
    TStringList operands;
    commands.GetSelection(operands, false);
    TCommandScope scope(FForm);
    for (int i = 0; i < operands.Count(); ++i)
    {
        TFile *item = ItemOf(operands, i);
        // The current description is the starting text, and trailing spaces are trimmed when it is
        // accepted.
        AnsiString text = item->Description();
        const AnsiString prompt =
            Format(LoadStr(IDS_DESCRIPTION_PROMPT).c_str(), operands.Strings(i).c_str());
        // Cancelling any item but the last asks whether to go on: No stops the loop and Yes goes
        // to the next item. Cancelling the last item just ends.
        if (commands.Dialogs.Input(
                {&FForm, LoadStr(IDS_DESCRIPTION_CAPTION), prompt, &text, true, ecNormal}) == mrOk)
        {
            item->SetDescription(TrimRight(text));
            // Each accepted item is deselected, so after a stop the selection holds the items not
            // yet described.
            view.Deselect(item->Index());
        }
        else if (i < operands.Count() - 1 &&
                 Application->MessageBox(LoadStr(IDS_ERROR_PROCESS_REST),
                                         LoadStr(IDS_ERROR_CAPTION),
                                         MB_YESNO | MB_ICONSTOP) == IDNO)
            break;
    }
    // Saved once after the loop, even after a stop, so descriptions accepted so far are kept.
    view.SaveDescript();
    view.Invalidate();
    FForm.Status().UpdateFileInfo();
}

void TSelectionCommands::DeleteAllDescriptions1Click(TObject *)
{
    TVelmoraFileView &view = *FForm.FileView;
    // The file belongs to the shown folder, which an archive listing is not.
    if (view.OwnerData())
        return;
    // Before deletion the file's attributes are reset to archive only, since Windows refuses to
    // delete a read-only file.
    const AnsiString file = Fileutil::AddToPath(view.Folder(), DescriptFileName);
    if (!FileExists(file))
        return;
    // No is the default button, as in every question that destroys data.
    if (Application->MessageBox(LoadStr(IDS_DELETE_DESCRIPTIONS_QUESTION),
                                LoadStr(IDS_DELETE_DESCRIPTIONS_CAPTION),
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    ::DeleteFileA(file.c_str());
    // Loading keeps the descriptions of entries without a line: they go first, or a later
    // save would write them all back.
    TFiles &files = *view.Files();
    for (int i = 0; i < files.Count(); ++i)
        files.Get(i)->SetDescription(AnsiString());
    // Reloading after the descriptions were cleared leaves only what a description file still
    // supplies.
    view.LoadDescript();
    view.Invalidate();
}
