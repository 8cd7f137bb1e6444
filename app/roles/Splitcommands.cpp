/*
 * Runs the split and join engine on the focused entry of the file list, then reads the list again.
 * RunOnFocused builds a TSplitJoinItem from the context's folder and the focused entry. Inside a
 * TCommandScope it creates the prompts and a TFileSplit over the owner window and the context's
 * sink, and hands both to the command lambda. The prompts send the completion sound and the folder
 * picker through the context, and send the save dialog through AskOutputNameFunc when that hook is
 * set.
 */
#include "app/roles/Splitcommands.h"

#include "app/commands/Commandcontext.h"
#include "controls/Files.h"
#include "dialogs/Common.h"
#include "framework/Menus.h"
#include "operations/Splitfile.h"
#include "operations/windows/Splitdialog.h"

namespace
{

// The window's questions, with the save dialog replaceable for tests.
class TMainSplitJoinPrompts : public TWindowSplitJoinPrompts
{
  public:
    TMainSplitJoinPrompts(TCommandContext &Context, const TSplitCommands &Commands)
        : TWindowSplitJoinPrompts(Context.Owner()), FCommands(Commands)
    {
        OnCompletionSound = [&Context] { Context.PlayCompletionSound(); };
        // The split dialog's "..." asks the folder picker of the copy and move commands.
        SelectFolder = [&Context](const AnsiString &Caption, char StartDrive) {
            return PickFolder(Context.Dialogs.FolderPicker, Caption,
                              StartDrive ? AnsiString(1, StartDrive) + ":" : AnsiString(), nullptr);
        };
    }
    bool AskOutputName(const AnsiString &Folder, const AnsiString &Name, AnsiString &Path) override
    {
        // The hook is read at each question, so one set after construction still applies.
        if (FCommands.AskOutputNameFunc)
            return FCommands.AskOutputNameFunc(Folder, Name, Path);
        return TWindowSplitJoinPrompts::AskOutputName(Folder, Name, Path);
    }

  private:
    const TSplitCommands &FCommands;
};

} // namespace

TSplitCommands::TSplitCommands(TCommandContext &Context) : FContext(Context)
{
}

template <class F> void TSplitCommands::RunOnFocused(F Command)
{
    if (FContext.InArchive())
        return;
    const TFile *focused = FContext.FocusedItem();
    if (!focused)
        return;
    TSplitJoinItem item;
    item.Folder = FContext.Folder();
    item.Name = focused->GetFullName();
    item.IsFile = focused->GetKind() == fkFile;
    {
        // The scope, the prompts and the engine all end at the closing brace, before the list is
        // read again with the focused entry's name.
        TCommandScope scope(FContext);
        TMainSplitJoinPrompts prompts(FContext, *this);
        TFileSplit split(FContext.OwnerWindow(), *FContext.Sink, prompts);
        Command(split, item);
    }
    FContext.Refresh(item.Name, true);
}

void TSplitCommands::SplitFile1Click(TObject *)
{
    RunOnFocused([](TFileSplit &Split, const TSplitJoinItem &Item) { Split.Split(Item); });
}

void TSplitCommands::JoinFiles1Click(TObject *)
{
    RunOnFocused([](TFileSplit &Split, const TSplitJoinItem &Item) { Split.Join(Item); });
}
