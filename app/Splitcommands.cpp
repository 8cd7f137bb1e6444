/*
 * Runs the split and join commands on the focused entry of the main form's list through TFileSplit
 * and the window's prompts. RunOnFocused records the entry's folder, name and kind, runs the
 * command inside a TCommandScope, then refreshes the list focused on that name. When
 * AskOutputNameFunc is set on TSplitCommands, it answers the output-name question in place of the
 * dialog.
 */
#include "app/Splitcommands.h"

#include "app/Commandcontext.h"
#include "app/Main.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "framework/Menus.h"
#include "operations/Splitdialog.h"
#include "operations/Splitfile.h"

namespace
{

// The window's questions, with the save dialog replaceable for tests.
class TMainSplitJoinPrompts : public TWindowSplitJoinPrompts
{
  public:
    TMainSplitJoinPrompts(TMainForm &Form, const TSplitCommands &Commands)
        : TWindowSplitJoinPrompts(&Form), FCommands(Commands)
    {
        // The lambda keeps a reference to Form, which outlives the prompts because they exist only
        // inside RunOnFocused.
        OnCompletionSound = [&Form] { Form.PlayCompletionSound(); };
    }
    bool AskOutputName(const AnsiString &Folder, const AnsiString &Name, AnsiString &Path) override
    {
        // A set AskOutputNameFunc fully replaces the save dialog; its result is returned as is.
        if (FCommands.AskOutputNameFunc)
            return FCommands.AskOutputNameFunc(Folder, Name, Path);
        return TWindowSplitJoinPrompts::AskOutputName(Folder, Name, Path);
    }

  private:
    const TSplitCommands &FCommands;
};

} // namespace

TSplitCommands::TSplitCommands(TMainForm &Form) : FForm(Form)
{
}

namespace
{

// Runs Command on the focused item of Form's list, then reads the list again.
template <class F> void RunOnFocused(TMainForm &Form, const TSplitCommands &Commands, F Command)
{
    // Nothing is done in an owner-data listing or without a focused entry.
    if (Form.FileView->OwnerData())
        return;
    const TFile *focused = Form.FileView->GetItemFocused();
    if (!focused)
        return;
    TSplitJoinItem item;
    item.Folder = Form.FileView->Folder();
    item.Name = focused->GetFullName();
    // Folders and drives are passed with IsFile false, and TFileSplit decides what to do with
    // them.
    item.IsFile = focused->GetKind() == fkFile;
    {
        // The scope, prompts and split all end before the refresh, so the list is read after the
        // operation is over.
        TCommandScope scope(Form);
        TMainSplitJoinPrompts prompts(Form, Commands);
        TFileSplit split(&Form, *Form.Context().Sink, prompts);
        Command(split, item);
    }
    // The refresh runs even when the command did nothing, and focus goes back to the entry by its
    // name.
    Form.FileView->Refresh(item.Name, true);
}

} // namespace

void TSplitCommands::SplitFile1Click(TObject *)
{
    RunOnFocused(FForm, *this, [](TFileSplit &Split, const TSplitJoinItem &Item) {
        Split.SplitFile1Click(Item);
    });
}

void TSplitCommands::JoinFiles1Click(TObject *)
{
    RunOnFocused(FForm, *this, [](TFileSplit &Split, const TSplitJoinItem &Item) {
        Split.JoinFiles1Click(Item);
    });
}
