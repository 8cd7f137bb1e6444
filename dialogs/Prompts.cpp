#include "dialogs/Prompts.h"

#include "framework/Dialogs.h"

namespace
{

AnsiString BrowseWithShell(const TFolderPromptParams &Params)
{
    TFolderBrowser browser(nullptr);
    browser.Title = Params.Caption;
    browser.Directory = Params.StartFolder.empty() ? Params.StartDrive : Params.StartFolder;
    return browser.Execute() ? browser.Directory : AnsiString();
}

} // namespace

TFolderPromptFunc FolderPromptFunc = BrowseWithShell;
TExecuteDialogFunc ExecuteDialogFunc = [](TCommonDialog *Dialog) { return Dialog->Execute(); };

AnsiString PromptForFolder(const TFolderPromptParams &Params)
{
    return FolderPromptFunc ? FolderPromptFunc(Params) : BrowseWithShell(Params);
}

bool ExecuteDialog(TCommonDialog *Dialog)
{
    return ExecuteDialogFunc ? ExecuteDialogFunc(Dialog) : Dialog->Execute();
}
