/*
 * Reads and writes the colour-set file for the preferences' Color page and answers colour lookups
 * on the set in memory. LoadColorSet splits the file at its first "[Ext]" line: named lines before
 * it are kept as written, and lines after it are parsed, de-duplicated by upper-cased name and
 * grouped by colour through FindColorRow. SaveColorSet goes the other way through SplitExtensions.
 * ColorSetValue and SetColorSetValue act on the first basic line whose trimmed name matches the
 * key; ColorSetColor falls back to the file list's defaults, then the folder tree's.
 */
#include "dialogs/Colorset.h"

#include "controls/Colorlist.h"
#include "controls/Customfolderview.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

// All 19 rows are listed; a shorter initializer would leave the last rows with null pointers
// instead of empty strings.
const TBasicColorRow Rows[BasicColorRowCount] = {
    {"[File Window]", "", true},           {"Background", "BACK", false},
    {"Column Line", "LINE", false},        {"Normal", "NORMAL", false},
    {"Folder", "FOLDER", false},           {"Drive", "DRIVE", false},
    {"Readonly(Size)", "READONLY", false}, {"Hidden(Size)", "HIDDEN", false},
    {"Description", "DESCRIPT", false},    {"MB(Size Mark)", "MB", false},
    {"Folder Name Title", "TITLE", false}, {"", "", false},
    {"[Tree Window]", "", true},           {"Backgound", "TBACK", false},
    {"Normal", "TNORMAL", false},          {"Open Folder", "TOPEN", false},
    {"Selected Folder", "TFOCUS", false},  {"Line", "TLINE", false},
    {"Hint Text", "THINT", false},
};

// Returned by reference for rows out of range, so it needs static storage like Rows.
const TBasicColorRow NoRow = {"", "", false};

// Name and value of a "name=value" line, the name trimmed as the file list reads it; false for a
// line without "=" or without a name.
bool SplitLine(const AnsiString &Line, AnsiString &Name, AnsiString &Value)
{
    // The first '=' splits, so the value may hold more '=' signs and is not trimmed: " txt =a=b"
    // gives name "txt" and value "a=b".
    const std::size_t eq = Line.find('=');
    if (eq == AnsiString::npos)
        return false;
    Name = Trim(Line.substr(0, eq));
    Value = Line.substr(eq + 1);
    return !Name.empty();
}

// The folder tree's defaults, taken from the tree itself so that they live in one place.
std::optional<TColor> TreeDefault(const AnsiString &Key)
{
    const TFolderColors tree;
    const struct
    {
        const char *Key;
        TColor Color;
    } keys[] = {{"TBACK", tree.Back},   {"TLINE", tree.Line}, {"TNORMAL", tree.Normal},
                {"TFOCUS", tree.Focus}, {"TOPEN", tree.Open}, {"THINT", tree.Hint}};
    // The key is compared without regard to case, so "tback" also finds the TBACK default.
    for (const auto &k : keys)
        if (SameText(Key, k.Key))
            return k.Color;
    return std::nullopt;
}

} // namespace

const TBasicColorRow &BasicColorRow(int Row)
{
    return Row >= 0 && Row < BasicColorRowCount ? Rows[Row] : NoRow;
}

std::vector<AnsiString> SplitExtensions(const AnsiString &Text)
{
    std::vector<AnsiString> result;
    std::size_t start = 0;
    // The <= lets a last pass run after a trailing ';' or on empty text; it only yields an empty
    // piece that is dropped. "a; b;" gives "a" and "b", the pass at start 5 finding nothing.
    while (start <= Text.size())
    {
        std::size_t end = Text.find(';', start);
        if (end == AnsiString::npos)
            end = Text.size();
        const AnsiString ext = Trim(Text.substr(start, end - start));
        if (!ext.empty() && ext.find('=') == AnsiString::npos)
            result.push_back(ext);
        start = end + 1;
    }
    return result;
}

TColorSet LoadColorSet(const AnsiString &FileName)
{
    TColorSet set;
    if (!FileExists(FileName))
        return set;
    TStringList lines;
    lines.LoadFromFile(FileName);

    // Without an "[Ext]" line ext stays at Count, so every line is read as basic and the extension
    // loop starts past the end.
    int ext = lines.Count();
    for (int i = 0; i < lines.Count(); ++i)
        if (SameText(Trim(lines[i]), "[Ext]"))
        {
            ext = i;
            break;
        }

    // Section headers ("[Basic]" and any other) and lines without a name are no settings.
    for (int i = 0; i < ext; ++i)
    {
        AnsiString name, value;
        // SplitLine succeeds only with a non-empty name, so name[0] exists; a trimmed name
        // beginning with '[' is a section header.
        if (SplitLine(lines[i], name, value) && name[0] != '[')
            set.Basic.push_back(lines[i]);
    }

    // Upper-case extensions seen so far: the first line of an extension is the one the list
    // uses.
    std::vector<AnsiString> seen;
    for (int i = ext + 1; i < lines.Count(); ++i)
    {
        AnsiString name, value;
        TColor color;
        if (!SplitLine(lines[i], name, value) || !TColorList::ParseColor(value, color))
            continue;
        // A later "TXT=..." after "txt=..." is dropped, and the row keeps the first spelling.
        const AnsiString key = UpperCase(name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        // Extensions sharing a colour merge into one row: "txt=255" then "log=255" give a single
        // row with "txt;log".
        const int row = FindColorRow(set, color);
        if (row < 0)
            set.Ext.push_back({color, name});
        else
            set.Ext[row].Extensions += ";" + name;
    }
    return set;
}

void SaveColorSet(const AnsiString &FileName, const TColorSet &Set)
{
    TStringList extLines;
    std::vector<AnsiString> written;
    for (const TColorSetRow &row : Set.Ext)
        for (const AnsiString &ext : SplitExtensions(row.Extensions))
        {
            const AnsiString key = UpperCase(ext);
            if (std::find(written.begin(), written.end(), key) != written.end())
                continue;
            written.push_back(key);
            // The colour goes out as a decimal int, the same form SetColorSetValue writes for
            // basic lines.
            extLines.Add(Format("%s=%d", ext.c_str(), static_cast<int>(row.Color)));
        }
    extLines.Sort();

    TStringList file;
    file.Add("[Basic]");
    for (const AnsiString &line : Set.Basic)
        file.Add(line);
    file.Add("");
    file.Add("[Ext]");
    file.AddStrings(&extLines);
    file.SaveToFile(FileName);
}

std::optional<TColor> ColorSetValue(const TColorSet &Set, const AnsiString &Key)
{
    for (const AnsiString &line : Set.Basic)
    {
        AnsiString name, value;
        if (SplitLine(line, name, value) && SameText(name, Key))
        {
            TColor color;
            if (TColorList::ParseColor(value, color))
                return color;
            // Only the first matching line counts: when its value does not parse, nothing is
            // returned even if a later line with the same key holds a colour.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void SetColorSetValue(TColorSet &Set, const AnsiString &Key, TColor Color)
{
    const AnsiString value = IntToStr(static_cast<int>(Color));
    for (AnsiString &line : Set.Basic)
    {
        AnsiString name, old;
        if (SplitLine(line, name, old) && SameText(name, Key))
        {
            // Everything up to and including the first '=' is kept, so the key's spelling and
            // blanks stay: " back =1" becomes " back =" plus the new value.
            line = line.substr(0, line.find('=') + 1) + value;
            return;
        }
    }
    Set.Basic.push_back(Key + "=" + value);
}

TColor ColorSetColor(const TColorSet &Set, const AnsiString &Key)
{
    if (const std::optional<TColor> stored = ColorSetValue(Set, Key))
        return *stored;
    // A stored value that does not parse also ends up here, since ColorSetValue then returns
    // nothing.
    for (int i = 0; i < TColorList::BasicCount; ++i)
        if (SameText(Key, TColorList::BasicKey(i)))
            return TColorList::DefaultColor(i);
    return TreeDefault(Key).value_or(clBlack);
}

int FindColorRow(const TColorSet &Set, TColor Color)
{
    // Should several rows share one colour, the lowest index is returned.
    for (std::size_t i = 0; i < Set.Ext.size(); ++i)
        if (Set.Ext[i].Color == Color)
            return static_cast<int>(i);
    return -1;
}
