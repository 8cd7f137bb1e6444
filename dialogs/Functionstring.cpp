/*
 * Parses and names function-key strings: it splits off a leading bracketed display name, tells
 * internal commands from program lines, and maps command names to ids through one table.
 */
#include "dialogs/Functionstring.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"

namespace
{

// Seventeen names in the enum's order, ending with "none", so a name's index is its id.
const char *const FunctionNames[FunctionCommandCount] = {
    "copy",     "move",     "delete",  "rename",  "newfolder", "selectall",
    "textview", "attrib",   "addcopy", "extract", "desktop",   "mydoc",
    "findnext", "textedit", "addmove", "refresh", "none"};

// Names are compared in a buffer of 32 characters: a longer name cannot be one of the table's.
constexpr std::size_t MaxFunctionNameLength = 31;

} // namespace

AnsiString GetFunctionName(int Id)
{
    if (Id < 0 || Id >= FunctionCommandCount)
        return AnsiString();
    return FunctionNames[Id];
}

int GetFunctionId(const AnsiString &Name)
{
    AnsiString name = !Name.empty() && Name[0] == '#' ? Name.substr(1) : Name;
    // The length is tested after the "#" is dropped: "#Copy" becomes "copy" after LowerCase and
    // gives 0.
    if (name.size() > MaxFunctionNameLength)
        return fcNone;
    name = LowerCase(name);
    for (int id = 0; id < FunctionCommandCount; ++id)
        if (name == FunctionNames[id])
            return id;
    return fcNone;
}

AnsiString GetFunctionCommand(const AnsiString &S)
{
    if (S.empty() || S[0] != '[')
        return S;
    const std::size_t close = S.find(']');
    // "[Edit]#textedit" gives "#textedit"; a string without a leading "[" comes back whole.
    return close == AnsiString::npos ? AnsiString() : S.substr(close + 1);
}

bool IsProgramCommand(const AnsiString &S)
{
    // So "#" alone, like the empty string, counts as a program line.
    if (S.size() <= 1)
        return true;
    // Only a leading bracket holds a display name: a "]#" in a program's parameters is theirs.
    const AnsiString command = GetFunctionCommand(S);
    return command.empty() || command[0] != '#';
}

bool IsStorableDisplayName(const AnsiString &Name)
{
    return Name.find(']') == AnsiString::npos;
}

AnsiString GetFunctionCaption(const AnsiString &S)
{
    if (S.empty())
        return AnsiString();
    if (S[0] == '[')
    {
        const std::size_t close = S.find(']');
        if (S.size() <= 2 || close == AnsiString::npos)
            return AnsiString();
        // "[ab]x" has its "]" at 3 and gives substr(1, 2), "ab".
        return S.substr(1, close - 1);
    }
    if (S[0] == '#')
        return S.substr(1);
    AnsiString program, params, base, ext;
    Fileutil::SplitCommand(S, program, params);
    Fileutil::SplitFileName(Fileutil::ExtractFileName(program), base, ext);
    // Only the file name's base is kept, so a folder or extension never shows in the caption.
    return base;
}
