/*
 * Turns user function-key strings into launches or internal commands, and supplies the function
 * bar's captions and click mapping. RunFunctionString does one of two things. It strips a leading
 * '#' and hands the name to RunCommand, or it splits the string into program and parameters,
 * expands the parameter macros through ExpandMacros with the site's TMacroContext, and launches
 * through LaunchReported. LaunchReported checks the command-line length and reports failures with
 * LaunchFailureText. Every error on these paths is shown through the site's ShowErrorMessage.
 * TFunctionBarStateMachine tracks which bar row the held modifier shows, and FunctionBarClick maps
 * a click in that row to a function key or a command id.
 */
#include "app/Functionkeys.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <cstring>

namespace
{

// The macros in the order that decides between two starting at one place.
struct TMacro
{
    const char *Text;
    enum
    {
        Selected,
        Drive,
        FullName,
        Folder,
        Base,
        Ext
    } Kind;
};
// ExpandMacros takes the first entry whose text starts at the current position; text matching no
// entry is copied one character at a time.
const TMacro Macros[] = {
    {"!..!", TMacro::Selected}, {"!:", TMacro::Drive}, {"!.!", TMacro::FullName},
    {"!\\", TMacro::Folder},    {"!,", TMacro::Base},  {",!", TMacro::Ext},
};

bool StartsWith(const AnsiString &Text, std::size_t At, const char *What)
{
    // std::string::compare clips the length at the end of Text, so a macro that would run past the
    // end compares unequal instead of matching a prefix.
    return Text.compare(At, std::strlen(What), What) == 0;
}

// Quotes each selected name and joins them with single blanks, e.g. a.txt and b c give "a.txt" "b
// c"; the result is empty when no SelectedNames callback is set or it returns no names.
AnsiString SelectedNamesText(const TMacroContext &Context)
{
    AnsiString text;
    if (!Context.SelectedNames)
        return text;
    for (const AnsiString &name : Context.SelectedNames())
    {
        if (!text.empty())
            text += ' ';
        text += '"' + name + '"';
    }
    return text;
}

// Splits a string resource into its lines, one vector item per line, in resource order.
std::vector<AnsiString> ResourceLines(int Ident)
{
    TStringList lines;
    lines.SetText(LoadStr(Ident));
    std::vector<AnsiString> items;
    for (int i = 0; i < lines.Count(); ++i)
        items.push_back(lines.Strings(i));
    return items;
}

} // namespace

// Example: a 10-character program with 20 characters of parameters needs 33, which must not exceed
// MaxCommandLineLength.
bool CommandLineFits(const AnsiString &Program, const AnsiString &Params)
{
    // The shell quotes the program and puts a blank before the parameters.
    return Program.size() + 3 + Params.size() <= MaxCommandLineLength;
}

AnsiString CommandLineTooLongText()
{
    return Format(LoadStr(IDS_COMMAND_LINE_TOO_LONG).c_str(),
                  static_cast<int>(MaxCommandLineLength));
}

// Walks Text once: "%p" or "%P" is dropped and asks for the parameter editor, a macro is replaced
// by its context value, and anything else is copied. The length is checked after expansion and
// again after editing, and trailing blanks are trimmed only when both checks pass. Example: "!.!
// %p" with FocusedName a.txt and no EditParameters set expands to "a.txt " and ends as "a.txt".
TMacroResult ExpandMacros(const AnsiString &Text, const TMacroContext &Context)
{
    TMacroResult result;
    AnsiString &out = result.Text;
    bool editBeforeRun = false;
    std::size_t i = 0;
    while (i < Text.size())
    {
        if (Text[i] == '%' && i + 1 < Text.size() && (Text[i + 1] == 'p' || Text[i + 1] == 'P'))
        {
            editBeforeRun = true;
            i += 2;
            continue;
        }
        const TMacro *found = nullptr;
        for (const TMacro &macro : Macros)
            if (StartsWith(Text, i, macro.Text))
            {
                found = &macro;
                break;
            }
        if (!found)
        {
            out += Text[i++];
            continue;
        }
        switch (found->Kind)
        {
        case TMacro::Selected:
            out += SelectedNamesText(Context);
            break;
        case TMacro::Drive:
            out += ExtractFileDrive(Context.Folder);
            break;
        case TMacro::FullName:
            out += Context.FocusedName;
            break;
        case TMacro::Folder:
            out += Fileutil::AddLastSlash(Context.Folder);
            break;
        case TMacro::Base:
            out += Context.FocusedBase;
            break;
        case TMacro::Ext:
            out += Context.FocusedExt;
            break;
        }
        i += std::strlen(found->Text);
    }
    if (out.size() > MaxCommandLineLength)
    {
        result.Status = TMacroStatus::TooLong;
        return result;
    }
    // Without an EditParameters callback the %p marker is simply removed; an empty optional from
    // the editor ends with status Cancelled.
    if (editBeforeRun && Context.EditParameters)
    {
        std::optional<AnsiString> edited = Context.EditParameters(out);
        if (!edited)
        {
            result.Status = TMacroStatus::Cancelled;
            return result;
        }
        out = *edited;
        if (out.size() > MaxCommandLineLength)
        {
            result.Status = TMacroStatus::TooLong;
            return result;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return result;
}

void RunCommand(TCommandSite &Site, const AnsiString &Name)
{
    // Only ids below fcNone are internal commands; a name that GetFunctionId maps to fcNone or
    // above does nothing.
    const int id = GetFunctionId(Name);
    if (id < fcNone)
        Site.RunInternalCommand(static_cast<TFunctionCommand>(id));
}

// The length is checked before launching, so an overlong line gets the same message as in
// ExpandMacros rather than a launch error; returns true only when Launch returns 0.
bool LaunchReported(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params)
{
    if (!CommandLineFits(Program, Params))
    {
        Site.ShowErrorMessage(CommandLineTooLongText());
        return false;
    }
    const unsigned long error = Site.Launch(Program, Params);
    if (error == 0)
        return true;
    Site.ShowErrorMessage(LaunchFailureText(Program, error));
    return false;
}

AnsiString LaunchFailureText(const AnsiString &File, unsigned long Error)
{
    // A system message with a %1 placeholder gets the file name put into it; otherwise the name
    // goes on its own line above the message.
    const AnsiString reason = SysErrorMessage(Error);
    if (reason.find("%1") != AnsiString::npos)
        return Fileutil::ReplaceString(reason, "%1", File);
    return File + "\n\n" + reason;
}

// The last error is cleared first, so a failure that sets none can be told apart and reported as
// ERROR_FILE_NOT_FOUND.
unsigned long LaunchProgram(const AnsiString &Program, const AnsiString &Params)
{
    ::SetLastError(ERROR_SUCCESS);
    if (Fileutil::ExecuteFile(Program, Params, AnsiString(), false))
        return 0;
    // The launcher refuses an empty or too long name before asking the shell.
    const unsigned long error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND;
}

void RunWithParameters(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params)
{
    AnsiString params = Params;
    // Empty parameters skip expansion, so a program without parameters never opens the parameter
    // editor; a cancelled edit returns silently, while TooLong is reported.
    if (!params.empty())
    {
        const TMacroResult expanded = ExpandMacros(params, Site.MacroContext());
        if (expanded.Status == TMacroStatus::Cancelled)
            return;
        if (expanded.Status == TMacroStatus::TooLong)
        {
            Site.ShowErrorMessage(CommandLineTooLongText());
            return;
        }
        params = expanded.Text;
    }
    LaunchReported(Site, Program, params);
}

void RunFunctionString(TCommandSite &Site, const AnsiString &S)
{
    // A '#' prefix names an internal command, e.g. "#Name" runs the command GetFunctionId finds
    // for "Name"; anything else is a program with parameters, and an empty command or program does
    // nothing.
    const AnsiString command = GetFunctionCommand(S);
    if (command.empty())
        return;
    if (command[0] == '#')
    {
        RunCommand(Site, command.substr(1));
        return;
    }
    AnsiString program, params;
    Fileutil::SplitCommand(command, program, params);
    if (program.empty())
        return;
    RunWithParameters(Site, program, params);
}

// Bindings[0..6] belong to F2..F8: Bindings[0] gives "F2=" followed by its caption.
std::vector<AnsiString> NormalFunctionBarItems(const AnsiString (&Bindings)[7])
{
    std::vector<AnsiString> items;
    for (int n = 2; n <= 8; ++n)
        items.push_back(Format("F%d=%s", n, GetFunctionCaption(Bindings[n - 2]).c_str()));
    return items;
}

std::vector<AnsiString> AltFunctionBarItems()
{
    return ResourceLines(IDS_FUNCTION_BAR_ALT);
}

std::vector<AnsiString> CtrlFunctionBarItems(bool ExtractOnCtrlE)
{
    std::vector<AnsiString> items = ResourceLines(IDS_FUNCTION_BAR_CTRL);
    // The third Ctrl-row caption is replaced only when the resource has at least three lines.
    if (ExtractOnCtrlE && items.size() > 2)
        items[2] = "E=Extract";
    return items;
}

// An index outside the row leaves the click at its defaults. For Alt and Ctrl the command is
// (State - 1) * 7 + Index, written here as State * 7 + Index - 7.
TBarClick FunctionBarClick(TFunctionBarState State, int Index)
{
    TBarClick click;
    if (State == fbNormal)
    {
        if (Index >= 0 && Index < 7)
            click.FunctionKey = Index;
        return click;
    }
    // The Alt row runs ids 0..6, the Ctrl row ids 7..12, as their captions say.
    const int rowSize = State == fbAlt ? 7 : 6;
    if (Index >= 0 && Index < rowSize)
        click.Command = State * 7 + Index - 7;
    return click;
}

// Alt shows the Alt row, Ctrl the Ctrl row, and any other key the normal row; it returns false
// when the row stays the same.
bool TFunctionBarStateMachine::ShortCut(unsigned Key)
{
    TFunctionBarState next;
    if (Key == VK_MENU)
        next = fbAlt;
    else if (Key == VK_CONTROL)
        next = fbCtrl;
    else
        next = fbNormal;
    if (next == FState)
        return false;
    FState = next;
    return true;
}

// Releasing either Ctrl or Alt returns to the normal row even while the other is still held; other
// keys leave the state alone and return false.
bool TFunctionBarStateMachine::KeyUp(unsigned Key)
{
    if (Key != VK_CONTROL && Key != VK_MENU)
        return false;
    FState = fbNormal;
    return true;
}
