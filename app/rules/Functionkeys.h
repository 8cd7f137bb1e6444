// The user function keys without a window: the macro expansion of parameters and running a
// bound key (its stored form is in dialogs/Functionstring.h) through a TCommandSite that the
// main window implements (tests use a fake). The function-key bar that shows the keys is
// Functionbar.h.
//
// Command lines are built in growing strings. What limits them is the longest command line
// Windows starts a program with (MaxCommandLineLength); a longer one is refused with a message
// rather than cut, because a cut list of names would run the program on other files.
#pragma once

#include "dialogs/Functionstring.h"
#include "framework/Types.h"

#include <functional>
#include <optional>
#include <vector>

// The longest command line (program and parameters) that Windows starts a program with.
constexpr std::size_t MaxCommandLineLength = 32767;
// True when the program, quoted, with a blank and the parameters, stays within the limit.
bool CommandLineFits(const AnsiString &Program, const AnsiString &Params);
// The message for a command line that does not fit.
AnsiString CommandLineTooLongText();

// What the macros stand for when a command runs.
struct TMacroContext
{
    AnsiString Folder;      // the shown folder
    AnsiString FocusedName; // "!.!": name and extension; a folder's name; a drive row "C:\"
    AnsiString FocusedBase; // "!,": the name without extension
    AnsiString FocusedExt;  // ",!": the extension without the dot
    // "!..!": the selected items' names (no folders), or the focused item's when nothing is
    // selected. Asked only when the text holds the macro.
    std::function<std::vector<AnsiString>()> SelectedNames;
    // "%p": lets the user edit the expanded text (the text-input box "Edit Param..."); nothing
    // when the user cancels. Not set: the text is used as it is.
    std::function<std::optional<AnsiString>(const AnsiString &Text)> EditParameters;
};

enum class TMacroStatus
{
    Done,
    Cancelled, // the user cancelled the parameter box: nothing is to run
    TooLong    // the expanded text is longer than a command line can be
};

struct TMacroResult
{
    TMacroStatus Status = TMacroStatus::Done;
    AnsiString Text;
};

// Expands the macros of a command's parameters in one pass from left to right. Where two
// macros could start at one place the longer "!..!" wins over "!.!". Text that a macro inserts
// is never looked at again, so a file named "a!.!b" or "50%p.txt" goes in as it is:
//   !..!  the selected names, each in double quotes, separated by single blanks
//   !:    the drive of the shown folder ("C:")
//   !.!   the focused item's name with extension
//   !\    the shown folder with a trailing backslash
//   !,    the focused item's name without extension
//   ,!    the focused item's extension without the dot
//   %p    (either case, only as written in Text) removed; then the whole result goes to
//         EditParameters before the command runs
// Trailing blanks of the result are removed (leading blanks stay).
TMacroResult ExpandMacros(const AnsiString &Text, const TMacroContext &Context);

// What the main window does for the function keys and the command line.
class TCommandSite
{
  public:
    virtual ~TCommandSite() = default;
    // The macros' values at this moment.
    virtual TMacroContext MacroContext() = 0;
    // Runs an internal command, fcCopy .. fcRefresh.
    virtual void RunInternalCommand(TFunctionCommand Id) = 0;
    // Starts Program with Params and an empty working folder, without waiting. Returns 0 when
    // the shell took it, else the Win32 error code.
    virtual unsigned long Launch(const AnsiString &Program, const AnsiString &Params) = 0;
    // The application's message box with the caption "Error" and the error icon.
    virtual void ShowErrorMessage(const AnsiString &Text) = 0;
};

// The parameters of a command line with their macros expanded in Context: nothing when the user
// cancelled the parameter box or the result is longer than a command line can be (said through
// ShowErrorMessage). Empty parameters stay empty and ask nothing.
std::optional<AnsiString> ExpandParameters(TCommandSite &Site, const TMacroContext &Context,
                                           const AnsiString &Params);

// Runs the internal command of a name (with or without "#"); unknown names do nothing.
void RunCommand(TCommandSite &Site, const AnsiString &Name);
// Runs a function-key string: "#name" as an internal command, else the program with its
// parameters macro-expanded (the program part is not expanded). An empty string, or one with
// an empty program (the editor stores empty fields as two quotation marks), does nothing;
// a cancelled parameter box runs nothing; a command line too long or a program that cannot be
// started is reported through ShowErrorMessage.
void RunFunctionString(TCommandSite &Site, const AnsiString &S);
// Starts Program with the typed parameters macro-expanded, reporting failures as above (the
// "Open with parameters" command).
void RunWithParameters(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params);
// Starts an expanded command line and reports a failure; true when it started.
bool LaunchReported(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params);
// What a site's Launch does for real: the shell's default verb on Program with Params and no
// working folder, not waiting. 0 when the shell took it, else the Win32 error code (a document
// with no program for its type gives the system's reason, not silence).
unsigned long LaunchProgram(const AnsiString &Program, const AnsiString &Params);
// The error box's text when File could not be started: the system's reason, naming the file
// (in the reason itself where it has a place for it, "Bad EXE format for %1.", else above it).
AnsiString LaunchFailureText(const AnsiString &File, unsigned long Error);
