// TMainCommandSite: what the function keys, the function-key bar and the command-line panel ask
// of the main window (TCommandSite and TCommandLineSite of Functionkeys.h and Commandlinerules.h):
// the macros' values from the file list, the internal commands, starting programs, drive and
// folder changes, formatting and the error box.
//
// Internal commands run their command of the command table (FunctionCommandTarget), as a click
// on its menu item; only refresh, which keeps the focused item but not the selection, is done
// here.
//
// Starting programs and asking for text go through replaceable functions, so tests record the
// calls instead of starting programs or showing the text-input box.
#pragma once

#include "app/rules/Commandlinerules.h"

#include <functional>
#include <optional>

class TCommandContext;
class TMainForm;
class TStrings;

class TMainCommandSite : public TCommandLineSite
{
  public:
    explicit TMainCommandSite(TMainForm &Form);

    TMacroContext MacroContext() override;
    void RunInternalCommand(TFunctionCommand Id) override;
    unsigned long Launch(const AnsiString &Program, const AnsiString &Params) override;
    void ShowErrorMessage(const AnsiString &Text) override;
    void ChangeDrive(char Letter) override;
    void ShowFolder(const AnsiString &Folder) override;
    void FormatDrive(char Letter, bool Quick) override;
    void CloseMainWindow() override;

    // Opens the focused file with its program (the list's Enter on a file); a file that cannot
    // be opened (no program for its type, say) gets the system's reason in the error box.
    // Sets Handled when the focused item is a file.
    void OpenFocusedFile(bool &Handled);
    // The selected items' full names in list order, or the focused item's when nothing is
    // selected; empty when the list has neither.
    std::vector<AnsiString> SelectedNames();

    // Starts a program (LaunchProgram by default): 0 or the Win32 error code.
    std::function<unsigned long(const AnsiString &Program, const AnsiString &Params)> LaunchFunc;
    // The text-input box (InputString, text preselected, no case change): the edited text on
    // OK, nothing on Cancel.
    std::function<std::optional<AnsiString>(const AnsiString &Caption, const AnsiString &Prompt,
                                            const AnsiString &Text)>
        AskTextFunc;

  private:
    TMainForm &FForm;
    TCommandContext &FContext;
};
