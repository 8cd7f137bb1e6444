/*
 * Parses and formats the values that decide where the program starts: a window placement, the
 * folder given on the command line, and the saved last-folder text. That text is a list of
 * drive=folder lines, optionally followed by a line naming the current drive. SplitLastDir and
 * JoinLastDir convert it to and from a TLastDir, and MergeLastDir updates a saved list with new
 * drive lines. ChooseStartFolder picks between the command-line folder, the fixed start folder and
 * the saved folders.
 */
#include "app/settings/Startup.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{

// A whole decimal number of the int range, blanks around it allowed.
std::optional<int> ParseInt(const AnsiString &Text)
{
    const AnsiString t = Trim(Text);
    if (t.empty())
        return std::nullopt;
    char *end = nullptr;
    errno = 0;
    // The end check rejects trailing text, so "12abc" gives nothing rather than 12.
    const long value = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<AnsiString> SplitLines(const AnsiString &Text)
{
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    while (start <= Text.size())
    {
        // CR, LF and CRLF each end a line. "a\r\nb" gives "a" and "b", a trailing break adds a
        // final empty line, and empty text gives one empty line.
        std::size_t end = Text.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
            end = Text.size();
        lines.push_back(Text.substr(start, end - start));
        if (end < Text.size() && Text[end] == '\r' && end + 1 < Text.size() &&
            Text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace

TWindowPlacement ParseWindowPlacement(const AnsiString &Value)
{
    TWindowPlacement placement;
    // Slot 0 has no int target because the first field sets the Maximized flag instead.
    int *fields[] = {nullptr, &placement.Left, &placement.Top, &placement.Width, &placement.Height};
    std::size_t start = 0;
    for (int i = 0; i < 5 && start <= Value.size(); ++i)
    {
        std::size_t comma = Value.find(',', start);
        if (comma == AnsiString::npos)
            comma = Value.size();
        const std::optional<int> number = ParseInt(Value.substr(start, comma - start));
        if (number)
        {
            if (i == 0)
                placement.Maximized = *number == 1;
            else
                *fields[i] = *number;
        }
        start = comma + 1;
    }
    return placement;
}

AnsiString FormatWindowPlacement(const TWindowPlacement &Placement)
{
    // Writes the same five fields in the order ParseWindowPlacement reads them.
    return Format("%d,%d,%d,%d,%d", Placement.Maximized ? 1 : 0, Placement.Left, Placement.Top,
                  Placement.Width, Placement.Height);
}

AnsiString StartFolderParameter(const AnsiString &CommandLine)
{
    AnsiString program, params;
    Fileutil::SplitCommand(CommandLine, program, params);
    params = Trim(params);
    // One pair of surrounding quotes is removed, so "\"C:\My Files\"" gives C:\My Files, while a
    // lone quote character is kept.
    if (params.size() >= 2 && params.front() == '"' && params.back() == '"')
        params = params.substr(1, params.size() - 2);
    return params;
}

TLastDir SplitLastDir(const AnsiString &Text)
{
    TLastDir result;
    for (const AnsiString &line : SplitLines(Text))
        if (!Trim(line).empty())
            result.DriveFolders.push_back(line);
    // A last line without '=' is the drive. For example, "C=C:\a\r\nD:" gives one drive folder and
    // Drive "D:".
    if (!result.DriveFolders.empty() && result.DriveFolders.back().find('=') == AnsiString::npos)
    {
        result.Drive = result.DriveFolders.back();
        result.DriveFolders.pop_back();
    }
    return result;
}

AnsiString JoinLastDir(const TLastDir &LastDir)
{
    AnsiString text;
    for (const AnsiString &line : LastDir.DriveFolders)
        text += line + "\r\n";
    // An empty Drive writes no line, so SplitLastDir of the result finds no drive.
    if (!LastDir.Drive.empty())
        text += LastDir.Drive + "\r\n";
    return text;
}

TLastDir MergeLastDir(const TLastDir &Saved, const std::vector<AnsiString> &DriveFolders,
                      const AnsiString &Drive)
{
    // The part before "=" names the drive (a line without one is kept as it is).
    const auto driveOf = [](const AnsiString &Line) { return Line.substr(0, Line.find('=')); };
    TLastDir merged;
    merged.Drive = Drive;
    std::vector<bool> used(DriveFolders.size(), false);
    for (const AnsiString &line : Saved.DriveFolders)
    {
        AnsiString kept = line;
        // Each saved line is replaced by the first unused new line with the same drive part,
        // ignoring case. Saved [C=C:\old, E=E:\x] with new [D=D:\y, c=C:\new] gives [c=C:\new,
        // E=E:\x, D=D:\y].
        for (std::size_t i = 0; i < DriveFolders.size(); ++i)
            if (!used[i] && SameText(driveOf(DriveFolders[i]), driveOf(line)))
            {
                kept = DriveFolders[i];
                used[i] = true;
                break;
            }
        merged.DriveFolders.push_back(kept);
    }
    // New lines that matched no saved line are appended in their given order.
    for (std::size_t i = 0; i < DriveFolders.size(); ++i)
        if (!used[i])
            merged.DriveFolders.push_back(DriveFolders[i]);
    return merged;
}

TStartPlan ChooseStartFolder(const AnsiString &Parameter, bool ParameterIsFolder,
                             const TStartOptions &Options,
                             const std::optional<AnsiString> &LastDirText)
{
    TStartPlan plan;
    // A parameter that is a folder decides alone, and the plan then carries no saved folders.
    if (!Parameter.empty() && ParameterIsFolder)
    {
        plan.Folder = Parameter;
        return plan;
    }
    if (Options.StartDir)
        plan.Folder = Options.Start;
    if (Options.SaveLastDir && LastDirText)
    {
        TLastDir lastDir = SplitLastDir(*LastDirText);
        plan.DriveFolders = std::move(lastDir.DriveFolders);
        // The saved drive is taken only when StartDir is off; with StartDir on, Folder is
        // Options.Start and Drive keeps the plan's default.
        if (!Options.StartDir)
            plan.Drive = std::move(lastDir.Drive);
    }
    return plan;
}
