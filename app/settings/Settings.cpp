/*
 * Holds the table of every settings key with its section, type, default text and, for integers,
 * its range, and reads typed values through a TSettingSource. Each Read*Setting call looks the key
 * up case-insensitively and throws if it is absent or of another type. It then asks the source for
 * the raw text, with the table's default as the fallback, and parses it. Text that does not parse,
 * or an integer out of range, gives the table's default parsed the same way. ReadWindowSettings,
 * ReadOptions and ReadSettings build whole records from these single reads, so every key they name
 * must be in the table with a matching type.
 */
#include "app/settings/Settings.h"

#include "framework/IniFiles.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace
{

// Entries without Min and Max take INT_MIN and INT_MAX, so stInt keys such as Esc accept any int.
// Every default here must parse under its own type's rules, because the fallbacks dereference the
// parse result.
const TSettingKey Keys[] = {
    {"Window", "File", stPlacement, "0,100,100,550,500"},
    {"Window", "Toolbar", stBool, "1"},
    {"Window", "Status", stBool, "1"},
    {"Window", "Tree", stPlacement, "0,100,100,800,600"},

    {"WorkFolder", "1", stString, ""},
    {"WorkFolder", "2", stString, ""},
    {"WorkFolder", "3", stString, ""},

    {"Option", "FFont", stFont, "\"MS Sans Serif\",9,0"},
    {"Option", "LongName", stBool, "1"},
    {"Option", "CharCase", stInt, "1", 0, 3},
    {"Option", "AttachExt", stBool, "0"},
    {"Option", "Focus", stInt, "0", 0, 2},
    {"Option", "Hidden", stBool, "0"},
    {"Option", "Sort", stInt, "1", 0, 4},
    {"Option", "Desc", stBool, "0"},
    {"Option", "AutoCol", stBool, "1"},
    {"Option", "Col", stInt, "2", 1, 6},
    {"Option", "Views", stBool, "0"}, // written as the view style's number; only 0 is the list
    {"Option", "Icon", stBool, "0"},
    {"Option", "FolderInfo", stBool, "1"},
    {"Option", "ColLine", stBool, "1"},
    {"Option", "FileType", stBool, "1"},
    {"Option", "PathCaption", stBool, "0"},
    {"Option", "CtrlX", stBool, "0"},
    {"Option", "AutoRefresh", stBool, "1"},
    {"Option", "StartDir", stBool, "0"},
    {"Option", "Start", stString, "C:\\"},
    {"Option", "SaveLastDir", stBool, "1"},
    // Any number: the Esc key does nothing for values other than 0 to 3, which is not the same as
    // minimising (the default).
    {"Option", "Esc", stInt, "2"},
    {"Option", "DelBtn", stInt, "2", 0, 2},
    {"Option", "RemRead", stBool, "0"},
    {"Option", "NoTreeA", stBool, "0"},
    {"Option", "SelDir", stBool, "0"},
    {"Option", "ExplorerMenu", stBool, "0"},
    {"Option", "ExtArcPrg", stBool, "0"},
    {"Option", "Wav", stBool, "1"},
    {"Option", "Sound", stBool, "0"},
    {"Option", "SameWndSize", stBool, "1"},
    {"Option", "TFont", stFont, "\"MS Sans Serif\",9,0"},
    {"Option", "TreeRoot", stBool, "0"},
    {"Option", "TreePath", stString, ""},
    {"Option", "FHidden", stBool, "0"},

    {"Program", "ARJ", stString, "arj.exe"},
    {"Program", "RAR", stString, "rar.exe"},
    {"Program", "ACE", stString, "ace32.exe"},
    {"Program", "View", stString, "notepad.exe"},
    {"Program", "Edit", stString, "notepad.exe"},

    {"Archive", "Type", stInt, "0", 0, 3},        // ZIP, RAR, ARJ, ACE
    {"Archive", "Compression", stInt, "1", 0, 2}, // best, normal, fast

    {"Rename", "ChangeExt", stBool, "1"},

    {"Function", "F2", stString, ""},
    {"Function", "F3", stString, ""},
    {"Function", "F4", stString, ""},
    {"Function", "F5", stString, ""},
    {"Function", "F6", stString, ""},
    {"Function", "F7", stString, ""},
    {"Function", "F8", stString, ""},
    {"Function", "^F1", stString, ""},
    {"Function", "^F2", stString, ""},
    {"Function", "^F3", stString, ""},
    {"Function", "^F4", stString, ""},
    {"Function", "^F5", stString, ""},
    {"Function", "^F6", stString, ""},
    {"Function", "^F7", stString, ""},
    {"Function", "^F8", stString, ""},
    {"Function", "^F9", stString, ""},
    {"Function", "^F10", stString, ""},
    {"Function", "^F11", stString, ""},
};

// A missing key and a key of another type both throw, so ReadIntSetting on a bool key such as
// "Desc" fails.
const TSettingKey &KeyOf(const AnsiString &Section, const AnsiString &Key, TSettingType Type)
{
    const TSettingKey *key = FindSettingKey(Section, Key);
    if (!key || key->Type != Type)
        throw Exception(Format("No setting [%s] %s of this type", Section.c_str(), Key.c_str()));
    return *key;
}

AnsiString Raw(const TSettingSource &Source, const TSettingKey &Key)
{
    // The table default is passed as the source's own default, so a key missing from the file
    // comes back as the default text and is parsed like stored text.
    return Source(Key.Section, Key.Key, Key.Default);
}

bool BoolValue(const AnsiString &Text, const TSettingKey &Key)
{
    // Text that is not a decimal integer falls back to the default. Any other integer, such as
    // "-3", reads as true.
    if (const std::optional<int> value = ParseSettingInt(Text))
        return *value != 0;
    // The dereference relies on every stBool default in the table being a decimal integer.
    return *ParseSettingInt(Key.Default) != 0;
}

int IntValue(const AnsiString &Text, const TSettingKey &Key)
{
    const std::optional<int> value = ParseSettingInt(Text);
    // A value outside [Min, Max] is treated like unparsable text. For example, CharCase "7" with
    // range 0 to 3 gives the default 1.
    if (value && *value >= Key.Min && *value <= Key.Max)
        return *value;
    return *ParseSettingInt(Key.Default);
}

// The defaults of the font and placement keys, read from the table so that they live in one
// place.
TFontSetting DefaultFont(const TSettingKey &Key)
{
    // The TFontSetting{} fallback only matters for a table default that lacks a field; a complete
    // default overrides every field.
    return ParseFontSetting(Key.Default, TFontSetting{});
}

TWindowPlacement DefaultPlacement(const TSettingKey &Key)
{
    return ParsePlacementSetting(Key.Default, TWindowPlacement{});
}

} // namespace

const TSettingKey *SettingKeys()
{
    // The pointer covers SettingKeyCount() entries, and the array lives for the whole program.
    return Keys;
}

int SettingKeyCount()
{
    return static_cast<int>(std::size(Keys));
}

const TSettingKey *FindSettingKey(const AnsiString &Section, const AnsiString &Key)
{
    // A linear scan that returns the first entry whose section and key both match, ignoring case.
    for (const TSettingKey &key : Keys)
        if (SameText(Section, key.Section) && SameText(Key, key.Key))
            return &key;
    return nullptr;
}

TSettingSource IniSettingSource(const TIniFile &IniFile)
{
    // The lambda captures IniFile by reference, so the file object must stay alive as long as the
    // returned source is used.
    return [&IniFile](const AnsiString &Section, const AnsiString &Key, const AnsiString &Default) {
        return IniFile.ReadString(Section, Key, Default);
    };
}

std::optional<int> ParseSettingInt(const AnsiString &Text)
{
    // Blanks around the number are removed first, so " 12 " parses as 12.
    const AnsiString t = Trim(Text);
    if (t.empty())
        return std::nullopt;
    // strtol alone would also take "0x10" and leading blanks inside a sign; decimal digits only.
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9')
            return std::nullopt;
    // errno is cleared so that ERANGE here can only come from this strtoll call.
    errno = 0;
    const long long value = std::strtoll(t.c_str(), nullptr, 10);
    // Digits that fit a long long but not an int, such as "3000000000", give nothing instead of a
    // truncated value.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

TFontSetting ParseFontSetting(const AnsiString &Value, const TFontSetting &Default)
{
    TFontSetting font = Default;
    // Bold is cleared regardless of Default, so a value with no bold field reads as not bold.
    font.Bold = false;

    // The name: quoted (up to the closing quote, commas and blanks included) or up to a comma.
    // A quote that is never closed is dropped, and the name read as if it had none.
    AnsiString text = TrimLeft(Value);
    const bool quoted = !text.empty() && text[0] == '"';
    // With an unclosed quote, "\"Arial,12" becomes "Arial,12" and is then read by the unquoted
    // branch as name Arial, size 12.
    if (quoted && text.find('"', 1) == AnsiString::npos)
        text.erase(0, 1);
    AnsiString name;
    std::size_t rest;
    if (quoted && !text.empty() && text[0] == '"')
    {
        const std::size_t close = text.find('"', 1);
        // The name is taken between the quotes. For "\"Courier New\",10,1", close is 12 and name
        // is "Courier New".
        name = text.substr(1, close - 1);
        // Any text between the closing quote and the next comma is skipped.
        const std::size_t comma = text.find(',', close + 1);
        rest = comma == AnsiString::npos ? text.size() : comma + 1;
    }
    else
    {
        const std::size_t comma = text.find(',');
        name = text.substr(0, comma);
        rest = comma == AnsiString::npos ? text.size() : comma + 1;
    }
    name = Trim(name);
    // The system keeps font names in LF_FACESIZE characters with the terminator; a longer name
    // would be cut and give some other face.
    if (!name.empty() && name.size() < LF_FACESIZE)
        font.Name = name;

    const AnsiString tail = text.substr(rest);
    const std::size_t comma = tail.find(',');
    // The size field runs up to the next comma. A size outside MinFontSize to MaxFontSize, or one
    // that is not a number, keeps Default's size.
    const std::optional<int> size = ParseSettingInt(tail.substr(0, comma));
    if (size && *size >= MinFontSize && *size <= MaxFontSize)
        font.Size = *size;
    if (comma != AnsiString::npos)
    {
        const AnsiString boldText = tail.substr(comma + 1);
        // Only the first field after the size is read as the bold flag. Any field after it is
        // ignored, and "1" or any other non-zero integer makes the font bold.
        const std::optional<int> bold = ParseSettingInt(boldText.substr(0, boldText.find(',')));
        font.Bold = bold && *bold != 0;
    }
    return font;
}

AnsiString FormatFontSetting(const TFontSetting &Font)
{
    // A quote inside the name would end it early when read back; no font name has one.
    AnsiString name;
    // Quotes are dropped so the written name cannot close early. For example, {"Arial", 10, true}
    // writes "\"Arial\",10,1".
    for (char c : Font.Name)
        if (c != '"')
            name += c;
    return Format("\"%s\",%d,%d", name.c_str(), Font.Size, Font.Bold ? 1 : 0);
}

TWindowPlacement ParsePlacementSetting(const AnsiString &Value, const TWindowPlacement &Default)
{
    TWindowPlacement placement = Default;
    std::optional<int> fields[5];
    std::size_t start = 0;
    // The loop stops after five fields or at the end of Value. With "1,20" it parses two fields
    // and then stops, because start passes the length.
    for (int i = 0; i < 5 && start <= Value.size(); ++i)
    {
        std::size_t comma = Value.find(',', start);
        if (comma == AnsiString::npos)
            comma = Value.size();
        fields[i] = ParseSettingInt(Value.substr(start, comma - start));
        start = comma + 1;
    }
    if (fields[0])
        placement.Maximized = *fields[0] == 1;
    if (fields[1])
        placement.Left = *fields[1];
    if (fields[2])
        placement.Top = *fields[2];
    // A width or height of zero or less keeps Default's. For example, "0,5,5,0,400" keeps
    // Default's width but takes height 400.
    if (fields[3] && *fields[3] > 0)
        placement.Width = *fields[3];
    if (fields[4] && *fields[4] > 0)
        placement.Height = *fields[4];
    return placement;
}

bool ReadBoolSetting(const TSettingSource &Source, const AnsiString &Section, const AnsiString &Key)
{
    const TSettingKey &key = KeyOf(Section, Key, stBool);
    return BoolValue(Raw(Source, key), key);
}

int ReadIntSetting(const TSettingSource &Source, const AnsiString &Section, const AnsiString &Key)
{
    const TSettingKey &key = KeyOf(Section, Key, stInt);
    return IntValue(Raw(Source, key), key);
}

AnsiString ReadStringSetting(const TSettingSource &Source, const AnsiString &Section,
                             const AnsiString &Key)
{
    return Raw(Source, KeyOf(Section, Key, stString));
}

TFontSetting ReadFontSetting(const TSettingSource &Source, const AnsiString &Section,
                             const AnsiString &Key)
{
    const TSettingKey &key = KeyOf(Section, Key, stFont);
    return ParseFontSetting(Raw(Source, key), DefaultFont(key));
}

TWindowPlacement ReadPlacementSetting(const TSettingSource &Source, const AnsiString &Section,
                                      const AnsiString &Key)
{
    const TSettingKey &key = KeyOf(Section, Key, stPlacement);
    return ParsePlacementSetting(Raw(Source, key), DefaultPlacement(key));
}

AnsiString FunctionKeyName(int Index)
{
    // Indexes 0 to 6 give F2 to F8, and 7 to 17 give ^F1 to ^F11. For example, index 7 gives
    // "^F1", matching the table's names.
    if (Index >= 0 && Index < 7)
        return Format("F%d", Index + 2);
    if (Index >= 7 && Index < FunctionKeyCount)
        return Format("^F%d", Index - 6);
    return "";
}

TWindowSettings ReadWindowSettings(const TSettingSource &Source)
{
    TWindowSettings w;
    w.File = ReadPlacementSetting(Source, "Window", "File");
    w.Toolbar = ReadBoolSetting(Source, "Window", "Toolbar");
    w.Status = ReadBoolSetting(Source, "Window", "Status");
    w.Tree = ReadPlacementSetting(Source, "Window", "Tree");
    return w;
}

TOptions ReadOptions(const TSettingSource &Source)
{
    // These helpers capture Source by reference and are used only within this call.
    const auto b = [&](const char *Key) { return ReadBoolSetting(Source, "Option", Key); };
    const auto n = [&](const char *Key) { return ReadIntSetting(Source, "Option", Key); };
    const auto s = [&](const char *Key) { return ReadStringSetting(Source, "Option", Key); };
    TOptions o;
    o.FileFont = ReadFontSetting(Source, "Option", "FFont");
    o.LongName = b("LongName");
    o.CharCase = n("CharCase");
    o.AttachExt = b("AttachExt");
    o.Focus = n("Focus");
    o.Hidden = b("Hidden");
    o.Sort = n("Sort");
    o.Desc = b("Desc");
    o.AutoCol = b("AutoCol");
    o.Col = n("Col");
    // The key "Views" is read into LargeIcons, and any non-zero number means the icon view.
    o.LargeIcons = b("Views");
    o.Icon = b("Icon");
    o.FolderInfo = b("FolderInfo");
    o.ColLine = b("ColLine");
    o.FileType = b("FileType");
    o.PathCaption = b("PathCaption");
    o.CtrlX = b("CtrlX");
    o.AutoRefresh = b("AutoRefresh");
    o.StartDir = b("StartDir");
    o.Start = s("Start");
    o.SaveLastDir = b("SaveLastDir");
    o.Esc = n("Esc");
    o.DelBtn = n("DelBtn");
    o.RemRead = b("RemRead");
    o.NoTreeA = b("NoTreeA");
    o.SelDir = b("SelDir");
    o.ExplorerMenu = b("ExplorerMenu");
    o.ExtArcPrg = b("ExtArcPrg");
    o.Wav = b("Wav");
    o.Sound = b("Sound");
    o.SameWndSize = b("SameWndSize");
    o.TreeFont = ReadFontSetting(Source, "Option", "TFont");
    o.TreeRoot = b("TreeRoot");
    o.TreePath = s("TreePath");
    o.FHidden = b("FHidden");
    return o;
}

TSettings ReadSettings(const TSettingSource &Source)
{
    TSettings settings;
    settings.Window = ReadWindowSettings(Source);
    for (int i = 0; i < 3; ++i)
        settings.WorkFolders[i] = ReadStringSetting(Source, "WorkFolder", IntToStr(i + 1));
    settings.Option = ReadOptions(Source);
    settings.Program.ARJ = ReadStringSetting(Source, "Program", "ARJ");
    settings.Program.RAR = ReadStringSetting(Source, "Program", "RAR");
    settings.Program.ACE = ReadStringSetting(Source, "Program", "ACE");
    settings.Program.View = ReadStringSetting(Source, "Program", "View");
    settings.Program.Edit = ReadStringSetting(Source, "Program", "Edit");
    settings.Archive.Type = ReadIntSetting(Source, "Archive", "Type");
    settings.Archive.Compression = ReadIntSetting(Source, "Archive", "Compression");
    settings.ChangeExt = ReadBoolSetting(Source, "Rename", "ChangeExt");
    for (int i = 0; i < FunctionKeyCount; ++i)
        settings.FunctionKeys[i] = ReadStringSetting(Source, "Function", FunctionKeyName(i));
    return settings;
}
