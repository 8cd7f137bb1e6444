#include "controls/Colorlist.h"

#include "framework/SysUtils.h"

#include <exception>

namespace
{

struct TBasicDefault
{
    const char *Key;
    TColor Color;
};

constexpr TBasicDefault BasicDefaults[TColorList::BasicCount] = {
    {"BACK", 0x000000},     {"LINE", 0xFF8080},   {"FOLDER", 0x4040FF}, {"DRIVE", 0xFF8080},
    {"READONLY", 0x00FFFF}, {"HIDDEN", 0x0000FF}, {"NORMAL", 0xC0C0C0}, {"DESCRIPT", 0xFFFFFF},
    {"MB", 0x0000FF},       {"TITLE", 0xFFFFFF}};

// System colour constants: ours (0x80000000 | index) and the 0xFF000000 | index form that
// colour sets written by other tools use; both are read by ColorToRGB through the index.
bool IsSystemColor(uint32_t Value)
{
    const uint32_t high = Value & 0xFFFFFF00u;
    return (high == 0x80000000u || high == 0xFF000000u) && (Value & 0xFFu) <= COLOR_MENUBAR;
}

// Name and value of a "name=value" line; false when the line has no "=" or no name.
bool SplitLine(const AnsiString &Line, AnsiString &Name, AnsiString &Value)
{
    const size_t eq = Line.find('=');
    if (eq == AnsiString::npos)
        return false;
    Name = Trim(Line.substr(0, eq));
    Value = Line.substr(eq + 1);
    return !Name.empty();
}

} // namespace

TColorList::TColorList(const AnsiString &FileName)
{
    SetDefaults();
    if (!FileName.empty())
        LoadFromFile(FileName);
}

const char *TColorList::BasicKey(int Index)
{
    return Index >= 0 && Index < BasicCount ? BasicDefaults[Index].Key : "";
}

TColor TColorList::DefaultColor(int Index)
{
    return Index >= 0 && Index < BasicCount ? BasicDefaults[Index].Color : 0;
}

bool TColorList::ParseColor(const AnsiString &Text, TColor &Color)
{
    const AnsiString text = Trim(Text);
    if (text.empty())
        return false;
    int64_t value = 0;
    try
    {
        value = StrToInt64(text);
    }
    catch (const EConvertError &)
    {
        return false;
    }
    // Negative decimal numbers are how system colour constants are written.
    if (value >= 0 && value <= 0xFFFFFF)
    {
        Color = static_cast<TColor>(value);
        return true;
    }
    if (value >= INT32_MIN && value < 0 && IsSystemColor(static_cast<uint32_t>(value)))
    {
        Color = static_cast<TColor>(value);
        return true;
    }
    return false;
}

void TColorList::SetDefaults()
{
    for (int i = 0; i < BasicCount; ++i)
        FBasic[i] = BasicDefaults[i].Color;
}

TColor TColorList::BasicColor(int Index) const
{
    return Index >= 0 && Index < BasicCount ? FBasic[Index] : 0;
}

void TColorList::LoadFromFile(const AnsiString &FileName)
{
    if (GetFileAttributesA(FileName.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        SetDefaults();
        return;
    }
    // The file is read into a list of its own: this list may be sorted, and the sections are
    // told apart by the order of the lines in the file.
    TStringList lines;
    try
    {
        lines.LoadFromFile(FileName);
    }
    catch (const std::exception &)
    {
        SetDefaults();
        return;
    }
    int ext = -1;
    for (int i = 0; i < lines.Count(); ++i)
        if (SameText(Trim(lines[i]), "[Ext]"))
        {
            ext = i;
            break;
        }
    // Basic keys are looked up above "[Ext]" only, so that an extension named like a key
    // ("mb", "back") cannot change a basic colour. Without an "[Ext]" line every line is basic
    // and there are no extension colours.
    const int basicEnd = ext >= 0 ? ext : lines.Count();
    for (int k = 0; k < BasicCount; ++k)
    {
        FBasic[k] = BasicDefaults[k].Color;
        for (int i = 0; i < basicEnd; ++i)
        {
            AnsiString name, value;
            if (SplitLine(lines[i], name, value) && SameText(name, BasicDefaults[k].Key))
            {
                TColor color;
                if (ParseColor(value, color))
                    FBasic[k] = color;
                break;
            }
        }
    }
    TStringsUpdate update(*this);
    Clear();
    if (ext >= 0)
        for (int i = ext + 1; i < lines.Count(); ++i)
            if (lines[i].find('=') != AnsiString::npos)
                Add(lines[i]);
}

void TColorList::Changed()
{
    FIndexValid = false;
    TStringList::Changed();
}

void TColorList::BuildIndex() const
{
    FIndex.clear();
    for (int i = 0; i < Count(); ++i)
    {
        AnsiString name, value;
        if (!SplitLine(Strings(i), name, value))
            continue;
        TColor color;
        // The first line of an extension wins, as a lookup by name finds it; a line whose value
        // is no colour still takes the name, so the extension is drawn in NORMAL.
        FIndex.emplace(UpperCase(name), ParseColor(value, color) ? color : clNone);
    }
    FIndexValid = true;
}

TColor TColorList::ExtColor(const AnsiString &Ext) const
{
    if (!FIndexValid)
        BuildIndex();
    const auto found = FIndex.find(UpperCase(Ext));
    return found != FIndex.end() && found->second != clNone ? found->second : FBasic[bcNormal];
}
