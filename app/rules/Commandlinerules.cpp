/*
 * Turns a typed command line into an action and carries it out through a TCommandLineSite.
 * RunCommandLine splits the line, expands only the parameters, hands the program word and the
 * expanded parameters to ParseCommandWord, which touches no window or file, and dispatches on the
 * resulting TCommandWord. The history functions keep a TStrings of at most CommandHistoryCapacity
 * lines, oldest first, and move it to and from a file; the key and layout functions are plain
 * arithmetic.
 */
#include "app/rules/Commandlinerules.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Errors.h"
#include "services/Fileutil.h"

#include <windows.h>
#include <algorithm>
#include <cctype>

namespace
{

// Drops every double quote wherever it stands, not only at the ends, so "My\"Files" becomes
// MyFiles just as "\"My Files\"" becomes My Files.
AnsiString WithoutQuotes(const AnsiString &Name)
{
    AnsiString text;
    for (char c : Name)
        if (c != '"')
            text += c;
    return text;
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

TCommandLineAction ParseCommandWord(const AnsiString &Program, const AnsiString &Params)
{
    TCommandLineAction action;
    if (Program.empty() && Params.empty())
        return action;
    // Only a bare two-character drive such as "d:" with no parameters changes drive, keeping the
    // letter's case; "d: foo" falls through and is run as a program.
    if (Program.size() == 2 && IsDriveLetter(Program[0]) && Program[1] == ':' && Params.empty())
    {
        action.Word = TCommandWord::ChangeDrive;
        action.Drive = Program[0];
        return action;
    }
    // Both spellings must be the whole program word; substr(2) leaves ".." or "\" as the folder,
    // and any parameters are ignored.
    if (SameText(Program, "cd..") || SameText(Program, "cd\\"))
    {
        action.Word = TCommandWord::ChangeFolder;
        action.Folder = Program.substr(2);
        return action;
    }
    if (SameText(Program, "cd"))
    {
        action.Folder = WithoutQuotes(Params);
        // Showing "no folder" has no meaning; the line is ignored like an empty one.
        action.Word = action.Folder.empty() ? TCommandWord::Nothing : TCommandWord::ChangeFolder;
        return action;
    }
    if (SameText(Program, "md") || SameText(Program, "mkdir"))
    {
        action.Folder = WithoutQuotes(Params);
        action.Word =
            action.Folder.empty() ? TCommandWord::MakeFolderSyntax : TCommandWord::MakeFolder;
        return action;
    }
    if (SameText(Program, "format"))
    {
        // Any other first character would reach the format call as a drive number of its own.
        if (Params.empty() || !IsDriveLetter(Params[0]))
        {
            action.Word = TCommandWord::InvalidDrive;
            return action;
        }
        action.Word = TCommandWord::Format;
        action.Drive = static_cast<char>(std::toupper(static_cast<unsigned char>(Params[0])));
        // The search is case-sensitive and looks anywhere in the parameters, so "/Q" does not make
        // the format quick.
        action.Quick = Params.find("/q") != AnsiString::npos;
        return action;
    }
    if (SameText(Program, "copy"))
    {
        action.Word = TCommandWord::Copy;
        action.Program = "command";
        action.Params = "/k copy " + Params;
        return action;
    }
    if (SameText(Program, "exit"))
    {
        action.Word = TCommandWord::Exit;
        return action;
    }
    action.Word = TCommandWord::Run;
    action.Program = Program;
    action.Params = Params;
    return action;
}

unsigned long MakeFolder(const AnsiString &Folder, const AnsiString &Name)
{
    // RunCommandLine only calls this with a non-empty name, since ParseCommandWord sends an empty
    // one to MakeFolderSyntax. A leading backslash or a colon in second place keeps Name as it is;
    // "sub\new" goes under Folder.
    const bool absolute = Name[0] == '\\' || (Name.size() >= 2 && Name[1] == ':');
    const AnsiString path = absolute ? Name : Fileutil::AddToPath(Folder, Name);
    if (::CreateDirectoryA(path.c_str(), nullptr))
        return 0;
    return ::GetLastError();
}

void RunCommandLine(TCommandLineSite &Site, const AnsiString &Text)
{
    // A line typed with blanks in front is still a command, not an empty program name.
    AnsiString program, params;
    Fileutil::SplitCommand(TrimLeft(Text), program, params);
    const TMacroContext context = Site.MacroContext();
    const std::optional<AnsiString> expanded = ExpandParameters(Site, context, params);
    // A cancelled parameter box or an over-long line ends here; ExpandParameters has already shown
    // the length message.
    if (!expanded)
        return;
    const TCommandLineAction action = ParseCommandWord(program, *expanded);
    switch (action.Word)
    {
    case TCommandWord::Nothing:
        break;
    case TCommandWord::ChangeDrive:
        Site.ChangeDrive(action.Drive);
        break;
    case TCommandWord::ChangeFolder:
        Site.ShowFolder(action.Folder);
        break;
    case TCommandWord::MakeFolderSyntax:
        Site.ShowErrorMessage(LoadStr(IDS_COMMAND_MAKE_FOLDER_SYNTAX));
        break;
    case TCommandWord::MakeFolder:
        if (const unsigned long error = MakeFolder(context.Folder, action.Folder))
            Site.ShowErrorMessage(GetErrorText(static_cast<int>(error)));
        break;
    case TCommandWord::Format:
        Site.FormatDrive(action.Drive, action.Quick);
        break;
    case TCommandWord::InvalidDrive:
        Site.ShowErrorMessage(SysErrorMessage(ERROR_INVALID_DRIVE));
        break;
    case TCommandWord::Copy:
    case TCommandWord::Run:
        LaunchReported(Site, action.Program, action.Params);
        break;
    case TCommandWord::Exit:
        Site.CloseMainWindow();
        break;
    }
}

void AddCommandHistory(TStrings &History, const AnsiString &Text, bool ChosenFromList)
{
    if (ChosenFromList || Text.empty())
        return;
    // Deleting from the front until the count is below the capacity leaves room for exactly one
    // line: with 10 held, one goes and the new line makes 10 again.
    while (History.Count() >= CommandHistoryCapacity)
        History.Delete(0);
    History.Add(Text);
}

void LoadCommandHistory(TStrings &History, const AnsiString &FileName)
{
    // Cleared first, so a missing or unreadable file leaves an empty history rather than the old
    // lines.
    History.Clear();
    if (!FileExists(FileName))
        return;
    TStringList lines;
    try
    {
        lines.LoadFromFile(FileName);
    }
    catch (const Exception &)
    {
        return;
    }
    for (int i = std::max(0, lines.Count() - CommandHistoryCapacity); i < lines.Count(); ++i)
        History.Add(lines.Strings(i));
}

bool SaveCommandHistory(const TStrings &History, const AnsiString &FileName)
{
    try
    {
        History.SaveToFile(FileName);
        return true;
    }
    catch (const Exception &)
    {
        return false;
    }
}

TCommandKey CommandKeyAction(char Key, bool DroppedDown)
{
    // With the list open, Enter and Esc belong to the drop-down list and are not intercepted.
    if (DroppedDown)
        return TCommandKey::Pass;
    if (Key == '\r')
        return TCommandKey::Run;
    if (Key == '\x1b')
        return TCommandKey::Leave;
    return TCommandKey::Pass;
}

TCommandPanelLayout CommandPanelLayout(int PanelWidth, int CommandLeft, int RunWidth)
{
    // A panel 400 wide, the box at 60 and a Run button 75 wide give RunLeft 322 and CommandWidth
    // 259, so the box ends at 319.
    return {PanelWidth - RunWidth - 3, PanelWidth - CommandLeft - RunWidth - 6};
}
