/*
 * Implements selection, clipboard, list-file and description commands for the main window, working
 * only through the command context. The selection commands walk the shown files by index and mark
 * or unmark entries under a TMarksUpdate. Cut and Copy hand the operands to the drag source, which
 * puts them on the clipboard. Paste and Paste Shortcut read the clipboard's file list back through
 * ReadClipboardFiles, whose result tells a cut from a copy. The list-file and description commands
 * read each operand's list item to write a file or change the descriptions, then save and repaint.
 */
#include "app/roles/Selectioncommands.h"

#include "app/commands/Commandcontext.h"
#include "app/rules/Filerules.h"
#include "controls/Descript.h"
#include "controls/Files.h"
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
#include "services/Dropsource.h"
#include "services/Droptarget.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <cstring>
#include <vector>

namespace
{

TFile *ItemOf(const TStrings &List, int Index)
{
    // Operand lists built by GetSelection carry each entry's TFile as the string's object.
    return static_cast<TFile *>(List.Objects(Index));
}

} // namespace

bool SetClipboardText(HWND Owner, const AnsiString &Text)
{
    vcl::ClipboardScope clipboard(Owner);
    if (!clipboard.IsOpen())
        return false;
    // One byte more than the text, so the terminating zero is copied as well.
    vcl::GlobalMemoryHandle block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Text.size() + 1));
    if (!block)
        return false;
    {
        // The inner block unlocks the memory before the handle is passed on.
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

TSelectionCommands::TSelectionCommands(TCommandContext &Context, TDropFileSource &Clipboard)
    : FContext(Context), FClipboard(Clipboard)
{
}

// --- Selection ----------------------------------------------------------------------------------

void TSelectionCommands::SelectAll1Click(TObject *)
{
    // A toggle: with nothing marked it marks all, otherwise it unmarks all; SelDir decides in both
    // cases whether folders are included.
    if (FContext.SelectedCount() == 0)
        FContext.SelectAll(FContext.Options().SelDir);
    else
        FContext.DeselectAll(FContext.Options().SelDir);
}

void TSelectionCommands::InvertSelection1Click(TObject *)
{
    const TFiles &files = FContext.Files();
    const bool withFolders = FContext.Options().SelDir;
    TMarksUpdate update(FContext);
    for (int i = 0; i < files.Count(); ++i)
    {
        const TFile *item = files.Get(i);
        if (item->GetKind() == fkFolder && !withFolders)
            continue;
        // The index in the shown files is the one Select and Deselect expect; the parent entry can
        // be unmarked but never gets newly marked.
        if (item->Selected())
            FContext.Deselect(i);
        else if (!item->IsParent())
            FContext.Select(i);
    }
}

void TSelectionCommands::SelectGroup1Click(TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    const bool selecting = component && component->Tag == 1;
    AnsiString text;
    if (FContext.Dialogs.Input(
            {FContext.Owner(), LoadStr(selecting ? IDS_MENU_SELECT_GROUP : IDS_MENU_DESELECT_GROUP),
             LoadStr(IDS_FILTER_PROMPT), &text, true, ecNormal}) != mrOk ||
        text.empty())
        return;
    // "*.txt;a*": the files any of the patterns matches.
    std::vector<TMask> masks;
    std::size_t start = 0;
    // Using <= lets a trailing empty piece be read: "a;" of size 2 gives "a", then an empty
    // pattern at start 2, which is skipped; "*.txt;;a*" gives "*.txt" and "a*".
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
    const TFiles &files = FContext.Files();
    AnsiString name;
    TMarksUpdate update(FContext);
    for (int i = 0; i < files.Count(); ++i)
    {
        const TFile *item = files.Get(i);
        // Only plain files are looked at, and entries already in the wanted state are skipped.
        if (item->GetKind() != fkFile || item->Selected() == selecting)
            continue;
        item->GetFullName(name);
        for (const TMask &mask : masks)
            if (mask.Matches(name))
            {
                if (selecting)
                    FContext.Select(i);
                else
                    FContext.Deselect(i);
                // The first matching pattern decides, so an entry is marked or unmarked at most
                // once.
                break;
            }
    }
}

void TSelectionCommands::SelectSameExtension1Click(TObject *)
{
    const TFile *focused = FContext.FocusedItem();
    if (!focused || focused->GetKind() != fkFile)
        return;
    const AnsiString ext = focused->Ext();
    const TFiles &files = FContext.Files();
    TMarksUpdate update(FContext);
    for (int i = 0; i < files.Count(); ++i)
        if (SameText(files.Get(i)->Ext(), ext) && files.Get(i)->GetKind() != fkDrive)
            FContext.Select(i);
}

// --- Clipboard ----------------------------------------------------------------------------------

void TSelectionCommands::Copy2Click(TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    Cut(component && component->Tag == 1);
}

void TSelectionCommands::Cut(bool Cutting)
{
    if (FContext.InArchive() || !FContext.HasOperands())
        return;
    TCommandScope scope(FContext);
    TStringList operands;
    FContext.GetSelection(operands, true);
    FClipboard.SetFiles(&operands);
    // Once the clipboard call has run, the drag source's file list is emptied on every way out.
    vcl::ScopeExit clear([this] { FClipboard.Files()->Clear(); });
    if (Cutting)
    {
        if (FClipboard.CutToClipboard())
        {
            for (int i = 0; i < operands.Count(); ++i)
                ItemOf(operands, i)->Dimmed = true;
            FContext.Repaint();
        }
    }
    else
        FClipboard.CopyToClipboard();
}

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
    // A failed read gives 0 even though the clipboard held a file list.
    return read ? effect : 0;
}

void TSelectionCommands::Paste1Click(TObject *)
{
    if (FContext.InArchive())
        return;
    TFileCopy copy(FContext.OwnerWindow(), *FContext.Sink);
    TStringList pasted;
    // KeepCut keeps a cut on the clipboard until the checks below let the paste run.
    const int effect = ReadClipboardFiles(pasted, true);
    if (effect == 0)
        return;
    const AnsiString target = FContext.Folder();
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

    // Declared before the command scope, so this runs after the scope ends, with the watcher back
    // on.
    vcl::ScopeExit refresh([this] {
        FContext.RefreshKeepingFocus(true);
        FContext.UpdateStatus(true, false);
        FContext.PlayCompletionSound();
    });
    TCommandScope scope(FContext);
    copy.OnFileExists = [this](TObject *Sender, const char *Source, int *Flags, char *Name) {
        FContext.CopyFileExists(Sender, Source, Flags, Name);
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
    // The tree files learn of the copied or moved folders under target.
    FContext.PatchTreeFilesAfter(copy, target, effect == EffectMove);
}

void TSelectionCommands::PasteShortcut1Click(TObject *)
{
    // The shortcuts go into the shown folder, which an archive listing is not.
    if (FContext.InArchive())
        return;
    TStringList paths;
    // Without KeepCut a cut is taken off the clipboard here, so it can't later be pasted as a
    // move.
    if (ReadClipboardFiles(paths) == 0)
        return;
    for (int i = 0; i < paths.Count(); ++i)
        Fileutil::CreateShortcut(paths.Strings(i), FContext.Folder());
    FContext.RefreshKeepingFocus(true);
}

void TSelectionCommands::CopyPathName1Click(TObject *)
{
    // Fails silently when the clipboard can't be opened.
    SetClipboardText(Application->Handle(), FContext.FocusedPath());
}

// --- List file ----------------------------------------------------------------------------------

void TSelectionCommands::SaveSelectedList1Click(TObject *)
{
    if (!FContext.HasOperands())
        return;
    // Inside an archive the list file is proposed beside the archive file: the folder shown
    // there is no folder on disk.
    const TArchive *archive = FContext.ShownArchive();
    // The list file is placed in the folder of the archive file, since the folder shown inside the
    // archive is not on disk.
    AnsiString fileName = archive ? ExtractFilePath(archive->FileName) + "list.txt"
                                  : Fileutil::AddToPath(FContext.Folder(), "list.txt");
    if (!FContext.Dialogs.SaveList(FContext.Owner(), fileName))
        return;
    TCommandScope scope(FContext);
    vcl::ScopeExit refresh([&] {
        // The search typed before the command is over. A file written into the shown folder
        // joins the list, focused; written elsewhere (beside an archive shown, say), it changes
        // nothing shown, and the focus and the marks stay where the user left them.
        FContext.EndTypeAhead();
        // fileName holds the name picked in the save dialog; the check runs after writing because
        // the lambda runs at the end of the method.
        if (!FContext.InArchive() && IsSameFolder(ItemFolder(ExpandFileName(fileName)),
                                                  FContext.Folder(), DefaultFileSystem()))
            FContext.Refresh(ExtractFileName(fileName), false);
    });
    TStringList operands;
    FContext.GetSelection(operands, false);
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
    // SelectedListLines shapes the lines from the shown folder and the rows collected above.
    for (const AnsiString &line : SelectedListLines(FContext.Folder(), rows))
        lines.Add(line);
    lines.SaveToFile(fileName);
}

// --- Descriptions -------------------------------------------------------------------------------

void TSelectionCommands::Description1Click(TObject *)
{
    if (FContext.InArchive() || !FContext.HasOperands())
        return;
    TStringList operands;
    FContext.GetSelection(operands, false);
    TCommandScope scope(FContext);
    for (int i = 0; i < operands.Count(); ++i)
    {
        TFile *item = ItemOf(operands, i);
        AnsiString text = item->Description();
        const AnsiString prompt =
            Format(LoadStr(IDS_DESCRIPTION_PROMPT).c_str(), operands.Strings(i).c_str());
        if (FContext.Dialogs.Input({FContext.Owner(), LoadStr(IDS_DESCRIPTION_CAPTION), prompt,
                                    &text, true, ecNormal}) == mrOk)
        {
            // Trailing blanks are cut off, and the entry is unmarked only when its description was
            // accepted.
            item->SetDescription(TrimRight(text));
            FContext.Deselect(item->Index());
        }
        else if (i < operands.Count() - 1 &&
                 Application->MessageBox(LoadStr(IDS_ERROR_PROCESS_REST),
                                         LoadStr(IDS_ERROR_CAPTION),
                                         MB_YESNO | MB_ICONSTOP) == IDNO)
            break;
    }
    // Saved even after a stop, so the descriptions already entered are kept.
    FContext.SaveDescriptions();
    FContext.Repaint();
    FContext.UpdateFileInfo();
}

void TSelectionCommands::DeleteAllDescriptions1Click(TObject *)
{
    // The file belongs to the shown folder, which an archive listing is not.
    if (FContext.InArchive())
        return;
    const AnsiString file = Fileutil::AddToPath(FContext.Folder(), DescriptFileName);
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
    TFiles &files = FContext.Files();
    for (int i = 0; i < files.Count(); ++i)
        files.Get(i)->SetDescription(AnsiString());
    FContext.LoadDescriptions();
    FContext.Repaint();
}
