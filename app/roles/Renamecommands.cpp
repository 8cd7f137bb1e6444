/*
 * Carries out the main window's commands that change operands in place: rename, attributes and
 * time, name case, shortcuts and the shell's properties sheets. Each command first checks that the
 * list shows the disk and has something to work on. It then collects the operands from the command
 * context, with each entry's list item stored as the string list's object. It shows its dialog and
 * walks the operands, updating each item and deselecting it once it is done. Rename hands the work
 * to RunRenameCommand through TMainRenameSite, which links that routine to the rename box, the
 * items, the descriptions and the settings file.
 */
#include "app/roles/Renamecommands.h"

#include "app/commands/Commandcontext.h"
#include "app/window/Main.h"
#include "controls/Files.h"
#include "controls/Treeinfo.h"
#include "controls/Xpcheckbox.h"
#include "dialogs/Attrib.h"
#include "dialogs/Attribapply.h"
#include "dialogs/Charcase.h"
#include "dialogs/Common.h"
#include "dialogs/Rename.h"
#include "dialogs/Renamecommand.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"
#include "services/Shellmenu.h"
#include "services/Shellutil.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The rename routine's view of the main window: the rename box, the operands' list items, the
// shown folder's descriptions and the settings file.
class TMainRenameSite : public TRenameCommandSite
{
  public:
    // Items must be in the same order as the operands passed to RunRenameCommand, because
    // ItemRenamed looks an item up by the operand's index.
    TMainRenameSite(TMainForm &Form, TfRename &Box, std::vector<TFile *> Items)
        : FForm(Form), FContext(Form.Context()), FBox(Box), FItems(std::move(Items))
    {
    }

    // The command's scope has switched the watcher off already.
    void Begin() override {}
    // The rename box's extension check box stands for the [Rename] ChangeExt choice that the
    // routine reads and writes through the two methods below.
    void SetExtensionChecked(bool Value) override { FBox.Extension->SetChecked(Value); }
    bool ExtensionChecked() override { return FBox.Extension->Checked(); }
    int ExecuteItem(int Index, const TStrings *Names, TStrings *NewNames) override
    {
        // The box reads the old names and writes the new ones; it never changes Names.
        FBox.SetLists(const_cast<TStrings *>(Names), NewNames);
        // The box's result for this item is handed back to the rename routine unchanged.
        return FBox.ExecuteItem(Index);
    }
    void ItemRenamed(int Index, const AnsiString &NewName) override
    {
        // Index is the operand's position, so with operands a, b and c, index 1 names b's list
        // item.
        TFile *item = FItems[Index];
        item->SetFileName(NewName);
        // A renamed entry loses its mark, so the marks still showing after a partial run are the
        // entries left unrenamed.
        FContext.Deselect(item->Index());
    }
    void ShowError(int Code) override { ::ShowError(Code, LoadStr(IDS_ERROR_CAPTION), true); }
    void ShowErrorText(const AnsiString &Text) override
    {
        Application->MessageBox(Text, LoadStr(IDS_ERROR_CAPTION), MB_ICONSTOP | MB_OK);
    }
    bool HasDescript() override { return FContext.HasDescriptions(); }
    void SaveDescript() override { FContext.SaveDescriptions(); }
    // Without the key the extension counts as changeable (true).
    bool ReadChangeExt() override { return FForm.IniFile()->ReadBool("Rename", "ChangeExt", true); }
    void WriteChangeExt(bool Value) override
    {
        FForm.IniFile()->WriteBool("Rename", "ChangeExt", Value);
        // Flushed at once, so the choice is already on disk when the next rename box opens.
        FForm.IniFile()->UpdateFile();
    }
    void Finish() override
    {
        FContext.Repaint();
        // The watcher comes back once the routine is done, so changes it made on disk can show up
        // again.
        FContext.SetWatcherActive(true);
    }

  private:
    TMainForm &FForm;
    TCommandContext &FContext;
    TfRename &FBox;
    std::vector<TFile *> FItems;
};

// Every operand list built by GetSelection holds its list item as the string's object.
TFile *ItemOf(const TStringList &Operands, int Index)
{
    return static_cast<TFile *>(Operands.Objects(Index));
}

} // namespace

TRenameCommands::TRenameCommands(TMainForm &Form) : FForm(Form), FContext(Form.Context())
{
    // Each hook starts out calling the service it names; since the hooks are public members, they
    // can be replaced before a command runs.
    CreateShortcutFunc = [](const AnsiString &Target, const AnsiString &Folder) {
        return Fileutil::CreateShortcut(Target, Folder);
    };
    ShowFilesPropertiesFunc = [](HWND Window, const AnsiString &Folder, const TStrings *Names) {
        return Shellmenu::ShowFilesProperties(Window, Folder, Names);
    };
    ShowPropertiesFunc = [](const AnsiString &Path) { return Fileutil::ShowProperties(Path); };
}

// Every command of this role except the properties ones begins with this check.
bool TRenameCommands::CanRun() const
{
    return !FContext.InArchive() && FContext.HasOperands();
}

// --- Rename -----------------------------------------------------------------------------------

void TRenameCommands::Rename1Click(TObject *)
{
    if (!CanRun())
        return;
    // The scope is made before the selection is read, so the watcher is off for the whole rename.
    TCommandScope scope(FContext);
    TStringList operands;
    FContext.GetSelection(operands, false);

    TRenameCommandParams params;
    params.Folder = FContext.Folder();
    std::vector<TFile *> items;
    for (int i = 0; i < operands.Count(); ++i)
    {
        TFile *item = ItemOf(operands, i);
        items.push_back(item);
        // The rename routine gets each operand's name and whether it is a folder, so folders can
        // be handled apart from files.
        params.Operands.push_back({operands[i], item->GetKind() == fkFolder});
    }
    params.TreeFile = FContext.GetTreeFile(FContext.Drive());
    // An empty LogFile falls back to "error.log" in the program folder.
    params.LogFile = LogFile.empty() ? AnsiString(ProgramFolder) + "error.log" : LogFile;

    Application->CreateForm(fRename);
    // Deleting the box clears fRename, also while an exception passes.
    std::unique_ptr<TfRename> box(fRename);
    CenterForm(box.get(), &FForm);
    // The items are moved into the site in operand order, which is what ItemRenamed relies on.
    TMainRenameSite site(FForm, *box, std::move(items));
    RunRenameCommand(site, params);
    FContext.UpdateFileInfo();
}

// --- Attributes and time ----------------------------------------------------------------------

void TRenameCommands::AttributesTime1Click(TObject *)
{
    EditAttributes();
}

void TRenameCommands::EditAttributes()
{
    if (!CanRun())
        return;
    Application->CreateForm(fAttrib);
    std::unique_ptr<TfAttrib> dialog(fAttrib);
    CenterForm(dialog.get(), &FForm);
    TStringList operands;
    FContext.GetSelection(operands, true);
    TCommandScope scope(FContext);

    const int count = operands.Count();
    // mrNone until the first answer: after All, the dialog stays closed and the last change is
    // applied to each remaining operand.
    TModalResult answer = mrNone;
    TAttribChange change;
    // Folders whose own hidden bit was set, and cleared.
    TStringList hidden, shown;
    for (int i = 0; i < count; ++i)
    {
        TFile *item = ItemOf(operands, i);
        if (answer != mrAll)
        {
            dialog->SetFileTime(item->WriteTime);
            dialog->SetAttributes(item->Attributes);
            // The attributes as the dialog shows them before the user edits, kept for the
            // comparison below.
            const DWORD shown = dialog->GetAttributes();
            dialog->FileName->SetCaption(
                Format("%s (%d/%d)", item->GetFullName().c_str(), i + 1, count));
            dialog->SetModalResult(mrNone);
            answer = dialog->ShowModal();
            // Cancel, or any answer other than OK and All, ends the loop before the current item
            // is touched.
            if (answer != mrOk && answer != mrAll)
                break;
            change.ApplyDateTime = dialog->ApplyDateTime->Checked();
            change.Attributes = dialog->GetAttributes();
            // Boxes changed before turning to the time were meant as well; unchanged ones are
            // no answer (with All they would give every further item this item's attributes).
            change.AttributesToo = change.ApplyDateTime && change.Attributes != shown;
            change.Recurse = dialog->Recurse->Checked();
            if (change.ApplyDateTime)
            {
                // The dialog closes only on a real date and time; should that ever fail, no
                // undefined time may reach the files.
                const std::optional<FILETIME> time = dialog->GetFileTime();
                if (!time)
                    break;
                change.Time = *time;
            }
        }
        const bool folder = item->GetKind() == fkFolder;
        // The change was last set by the dialog; with All it is the same for this operand as for
        // the one it was made on.
        const TAttribOutcome outcome = ApplyAttribChange(operands[i], folder, change);
        if (outcome.TimeSet)
            item->WriteTime = change.Time;
        if (outcome.AttributesSet)
        {
            const DWORD hiddenBefore = item->Attributes & FILE_ATTRIBUTE_HIDDEN;
            item->Attributes = outcome.Attributes;
            // Example: a folder whose hidden bit goes from 0 to set has hiddenBefore 0 and lands
            // in hidden; one losing the bit lands in shown.
            if (folder && (outcome.Attributes & FILE_ATTRIBUTE_HIDDEN) != hiddenBefore)
                (hiddenBefore ? shown : hidden).Add(operands[i]);
        }
        // An item stays marked when nothing changed or the change failed, so it can be tried
        // again.
        if (outcome.Changed && outcome.Succeeded)
            FContext.Deselect(item->Index());
    }
    // A tree that leaves hidden folders out would lose or gain these on its next rescan.
    if (!FContext.TreeShowsHidden() && (hidden.Count() > 0 || shown.Count() > 0))
    {
        const AnsiString treeFile = FContext.GetTreeFile(FContext.Drive());
        // Newly hidden folders leave the tree file and newly shown ones join it, which keeps it in
        // line with a tree that skips hidden folders.
        DeleteTreeInfo(treeFile, &hidden);
        AddTreeInfo(treeFile, &shown, false);
    }
    // The operands' bits are already updated here, so hiding a folder in this run removes it from
    // the list right away.
    RemoveHiddenEntries(operands);
    FContext.Repaint();
    FContext.UpdateFileInfo();
}

void TRenameCommands::RemoveHiddenEntries(const TStringList &Operands)
{
    // With hidden entries shown nothing leaves the list.
    if (FContext.ShowsHidden())
        return;
    std::vector<int> hidden;
    for (int i = 0; i < Operands.Count(); ++i)
        if (ItemOf(Operands, i)->Attributes & FILE_ATTRIBUTE_HIDDEN)
            hidden.push_back(ItemOf(Operands, i)->Index());
    // The indexes of every operand now carrying the hidden bit are handed over in one call.
    FContext.RemoveEntries(std::move(hidden));
}

// --- Name case --------------------------------------------------------------------------------

void TRenameCommands::CharCaseFilename(TObject *Sender)
{
    if (!CanRun())
        return;
    auto *component = dynamic_cast<TComponent *>(Sender);
    // Only Tag 1 means upper case; any other tag, or a sender that is no component, gives lower
    // case.
    const bool upper = component && component->Tag == 1;

    Application->CreateForm(fCharCase);
    std::unique_ptr<TfCharCase> dialog(fCharCase);
    CenterForm(dialog.get(), &FForm);
    dialog->SetCaption(LoadStr(upper ? IDS_CASE_UPPER_CAPTION : IDS_CASE_LOWER_CAPTION));
    dialog->Text->SetCaption(LoadStr(upper ? IDS_CASE_UPPER_QUESTION : IDS_CASE_LOWER_QUESTION));
    // Anything but Yes leaves without a change.
    if (dialog->ShowModal() != mrYes)
        return;
    const bool recursive = dialog->Recursive->Checked();

    TStringList operands;
    FContext.GetSelection(operands, true);
    TCommandScope scope(FContext);
    for (int i = 0; i < operands.Count(); ++i)
    {
        TFile *item = ItemOf(operands, i);
        const bool last = i == operands.Count() - 1;
        // For a recursive run a folder's contents are done first; when they fail, the folder's own
        // name is left as it is and the loop goes on or stops on the error box's answer.
        if (recursive && item->GetKind() == fkFolder &&
            !ChangeFolderEntriesCase(operands[i], upper))
        {
            // The first entry that failed left its code behind.
            if (!::ShowError(static_cast<int>(::GetLastError()), LoadStr(IDS_ERROR_CAPTION), last))
                break;
            continue;
        }
        const TBatchRenameResult result = ChangeNameCase(operands[i], upper);
        // The entry takes the name the result reports even when the change failed, so a partial
        // change still shows in the list.
        if (result.CurrentName != item->GetFullName())
            item->SetFileName(result.CurrentName);
        if (result.Succeeded())
        {
            FContext.Deselect(item->Index());
            continue;
        }
        if (!::ShowError(static_cast<int>(result.Error), LoadStr(IDS_ERROR_CAPTION), last))
            break;
    }
    FContext.Repaint();
    FContext.UpdateFileInfo();
}

// --- Shortcuts and properties -----------------------------------------------------------------

void TRenameCommands::CreateShortcut1Click(TObject *)
{
    if (!CanRun())
        return;
    TStringList operands;
    FContext.GetSelection(operands, true);
    const AnsiString folder = FContext.Folder();
    TCommandScope scope(FContext);
    const TFile *focused = FContext.FocusedItem();
    // The name is taken before any shortcut is made, so the refresh can put the focus back on the
    // same entry.
    const AnsiString focusedName = focused ? focused->GetFullName() : AnsiString();
    // The new shortcuts appear, also when a later one failed with an exception.
    vcl::ScopeExit refresh([&] { FContext.Refresh(focusedName, false); });
    for (int i = 0; i < operands.Count(); ++i)
        CreateShortcutFunc(operands[i], folder);
}

void TRenameCommands::Properties1Click(TObject *)
{
    ShowSelectionProperties();
}

void TRenameCommands::ShowSelectionProperties()
{
    if (FContext.InArchive())
        return;
    const TFile *focused = FContext.FocusedItem();
    // With nothing selected and nothing focused there is no sheet to show; a focused drive gets
    // the single-path sheet.
    if (FContext.SelectedCount() == 0)
    {
        if (!focused)
            return;
        if (focused->GetKind() == fkDrive)
        {
            ShowPropertiesFunc(focused->GetFullName());
            return;
        }
    }
    TStringList names;
    // Reached with a selection, or with a focused entry that is no drive.
    FContext.GetSelection(names, false);
    ShowFilesPropertiesFunc(FForm.Handle(), FContext.Folder(), &names);
}

void TRenameCommands::Properties4Click(TObject *)
{
    if (FContext.InArchive())
        return;
    // The sheet of the shown folder itself, whatever is selected.
    ShowPropertiesFunc(FContext.Folder());
}
