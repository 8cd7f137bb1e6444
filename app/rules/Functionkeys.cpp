/*
 * Expands parameter macros and runs function-key strings through a TCommandSite. RunFunctionString
 * sends "#" strings to RunCommand and others to RunWithParameters; ExpandParameters wraps
 * ExpandMacros and turns its status into an optional; LaunchReported checks the length, calls the
 * site's Launch and words any failure with LaunchFailureText. LaunchProgram is the real launcher
 * behind a site's Launch.
 */
#include "app/rules/Functionkeys.h"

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
// The first entry that matches wins; in "!,!" the "!," macro consumes the comma, so no ",!" is
// seen after it.
const TMacro Macros[] = {
    {"!..!", TMacro::Selected}, {"!:", TMacro::Drive}, {"!.!", TMacro::FullName},
    {"!\\", TMacro::Folder},    {"!,", TMacro::Base},  {",!", TMacro::Ext},
};

bool StartsWith(const AnsiString &Text, std::size_t At, const char *What)
{
    return Text.compare(At, std::strlen(What), What) == 0;
}

AnsiString SelectedNamesText(const TMacroContext &Context)
{
    AnsiString text;
    // Without a SelectedNames callback "!..!" expands to nothing; the callback runs once for each
    // occurrence of the macro.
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

} // namespace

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

TMacroResult ExpandMacros(const AnsiString &Text, const TMacroContext &Context)
{
    TMacroResult result;
    AnsiString &out = result.Text;
    bool editBeforeRun = false;
    std::size_t i = 0;
    while (i < Text.size())
    {
        // "%p" is tested before the macros, and i moves forward over Text alone, so text a macro
        // inserted is never scanned again.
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
    // The limit is checked before the edit box is offered and again on the edited text.
    if (out.size() > MaxCommandLineLength)
    {
        result.Status = TMacroStatus::TooLong;
        return result;
    }
    // When EditParameters is not set, "%p" is still removed and the text is used unedited.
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
    // Trailing blanks go only after the length checks, so text over the limit by blanks alone is
    // still refused.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return result;
}

void RunCommand(TCommandSite &Site, const AnsiString &Name)
{
    const int id = GetFunctionId(Name);
    // Ids at or above fcNone run nothing.
    if (id < fcNone)
        Site.RunInternalCommand(static_cast<TFunctionCommand>(id));
}

bool LaunchReported(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params)
{
    // Checked before Launch, so an over-long line never reaches the shell.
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
    const AnsiString reason = SysErrorMessage(Error);
    // A system text with a "%1" placeholder gets the file name in its place; otherwise the name
    // stands above the reason, a blank line between.
    if (reason.find("%1") != AnsiString::npos)
        return Fileutil::ReplaceString(reason, "%1", File);
    return File + "\n\n" + reason;
}

unsigned long LaunchProgram(const AnsiString &Program, const AnsiString &Params)
{
    ::SetLastError(ERROR_SUCCESS);
    if (Fileutil::ExecuteFile(Program, Params, AnsiString(), false))
        return 0;
    // The launcher refuses an empty or too long name before asking the shell.
    const unsigned long error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND;
}

std::optional<AnsiString> ExpandParameters(TCommandSite &Site, const TMacroContext &Context,
                                           const AnsiString &Params)
{
    // Empty parameters return at once, without any %p box or length check.
    if (Params.empty())
        return Params;
    const TMacroResult expanded = ExpandMacros(Params, Context);
    switch (expanded.Status)
    {
    case TMacroStatus::Done:
        return expanded.Text;
    case TMacroStatus::Cancelled:
        return std::nullopt;
    case TMacroStatus::TooLong:
        Site.ShowErrorMessage(CommandLineTooLongText());
        return std::nullopt;
    }
    return std::nullopt;
}

void RunWithParameters(TCommandSite &Site, const AnsiString &Program, const AnsiString &Params)
{
    if (const std::optional<AnsiString> params =
            ExpandParameters(Site, Site.MacroContext(), Params))
        LaunchReported(Site, Program, *params);
}

void RunFunctionString(TCommandSite &Site, const AnsiString &S)
{
    const AnsiString command = GetFunctionCommand(S);
    if (command.empty())
        return;
    // A leading '#' marks an internal command; the rest of the string is its name.
    if (command[0] == '#')
    {
        RunCommand(Site, command.substr(1));
        return;
    }
    AnsiString program, params;
    Fileutil::SplitCommand(command, program, params);
    // An empty program part ends here without any message.
    if (program.empty())
        return;
    RunWithParameters(Site, program, params);
}
