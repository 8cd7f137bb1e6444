// The settings file "velmora.ini": every key the program knows, with its type and default, and
// the rules by which a stored value is read. Kept apart from the main window so that the rules
// can be tested without a window or a file: values come through a TSettingSource, which the
// main window binds to its open TIniFile.
//
// Reading never fails. A missing file, section or key gives the default; so does a value that
// cannot be used: a bool or int that is not a decimal integer, an int outside the key's range,
// a font or placement field that is missing or not a number. Section and key names compare
// without regard to case (the preferences dialog writes "Esc" as "ESC").
//
// The colour set of the file list is not here: it is the colour-set file "velmora.col" (see
// controls/Colorlist.h).
#pragma once

#include "app/settings/Startup.h"
#include "framework/Types.h"

#include <climits>
#include <functional>
#include <optional>

class TIniFile;

enum TSettingType
{
    stBool,     // "1" or "0"; any integer but 0 reads as true
    stInt,      // a decimal integer within [Min, Max]
    stString,   // the text after the equals sign
    stFont,     // "name",size,bold
    stPlacement // maximised,left,top,width,height
};

struct TSettingKey
{
    const char *Section;
    const char *Key;
    TSettingType Type;
    const char *Default; // as it would be written in the file
    int Min = INT_MIN;   // stInt only
    int Max = INT_MAX;
};

// Every key of the file, section by section.
const TSettingKey *SettingKeys();
int SettingKeyCount();
// The table's entry for Section and Key (any case); nullptr for a key the program does not know.
const TSettingKey *FindSettingKey(const AnsiString &Section, const AnsiString &Key);

// The stored text of Key in Section, or Default when there is none.
using TSettingSource = std::function<AnsiString(const AnsiString &Section, const AnsiString &Key,
                                                const AnsiString &Default)>;
// A source reading the given settings file; the file must outlive the source.
TSettingSource IniSettingSource(const TIniFile &IniFile);

// A decimal integer, blanks around it allowed; nothing for any other text.
std::optional<int> ParseSettingInt(const AnsiString &Text);

struct TFontSetting
{
    AnsiString Name = "MS Sans Serif";
    int Size = 9; // points
    bool Bold = false;
    bool operator==(const TFontSetting &) const = default;
};
// Font sizes outside this range fall back to the default.
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 72;
// Reads "name",size,bold. The name may be in double quotes, which may hold commas and blanks;
// without quotes it ends at the first comma. A field that is missing or unusable (an empty name
// or one too long for the system's font names, a size that is not a number in range) takes
// Default's; a missing or non-numeric bold flag leaves the font not bold.
TFontSetting ParseFontSetting(const AnsiString &Value, const TFontSetting &Default);
// "\"%s\",%d,%d", as ParseFontSetting reads it back.
AnsiString FormatFontSetting(const TFontSetting &Font);

// Reads "maximised,left,top,width,height": maximised when the first field is 1. A field that is
// missing or not a number, and a width or height below 1, takes Default's.
TWindowPlacement ParsePlacementSetting(const AnsiString &Value, const TWindowPlacement &Default);

// Typed reads of one key of the table (any case); an unknown key raises Exception, since that is
// a mistake in the program, not in the file.
bool ReadBoolSetting(const TSettingSource &Source, const AnsiString &Section,
                     const AnsiString &Key);
int ReadIntSetting(const TSettingSource &Source, const AnsiString &Section, const AnsiString &Key);
AnsiString ReadStringSetting(const TSettingSource &Source, const AnsiString &Section,
                             const AnsiString &Key);
TFontSetting ReadFontSetting(const TSettingSource &Source, const AnsiString &Section,
                             const AnsiString &Key);
TWindowPlacement ReadPlacementSetting(const TSettingSource &Source, const AnsiString &Section,
                                      const AnsiString &Key);

// [Window]
struct TWindowSettings
{
    TWindowPlacement File;                            // the main window
    bool Toolbar = true;                              // tool bar visible
    bool Status = true;                               // status area visible
    TWindowPlacement Tree{false, 100, 100, 800, 600}; // the folder tree window
};

// [Option]
struct TOptions
{
    // The file list.
    TFontSetting FileFont;
    bool LongName = true;
    int CharCase = 1; // 0 normal, 1 upper, 2 lower, 3 capital
    bool AttachExt = false;
    int Focus = 0; // focus frame: 0 none, 1 line, 2 dot
    bool Hidden = false;
    int Sort = 1; // 0 name, 1 extension, 2 size, 3 time, 4 none
    bool Desc = false;
    bool AutoCol = true;
    int Col = 2;             // 1 to 6, used when AutoCol is off
    bool LargeIcons = false; // "Views": any integer but 0 is the icon view
    bool Icon = false;
    bool FolderInfo = true;
    bool ColLine = true;
    bool FileType = true;
    // The window.
    bool PathCaption = false;
    bool CtrlX = false;
    bool AutoRefresh = true;
    // Start-up.
    bool StartDir = false;
    AnsiString Start = "C:\\";
    bool SaveLastDir = true;
    // Commands.
    int Esc = 2;    // 0 command line, 1 close, 2 minimise, 3 deselect all; others nothing
    int DelBtn = 2; // 0 delete all, 1 yes, 2 no
    bool RemRead = false;
    bool NoTreeA = false;
    bool SelDir = false;
    bool ExplorerMenu = false;
    bool ExtArcPrg = false;
    bool Wav = true;
    bool Sound = false;
    // The folder tree window.
    bool SameWndSize = true;
    TFontSetting TreeFont;
    bool TreeRoot = false;
    AnsiString TreePath;
    bool FHidden = false;
    bool operator==(const TOptions &) const = default;
};

// [Program]
struct TProgramSettings
{
    AnsiString ARJ = "arj.exe";
    AnsiString RAR = "rar.exe";
    AnsiString ACE = "ace32.exe";
    AnsiString View = "notepad.exe";
    AnsiString Edit = "notepad.exe";
    bool operator==(const TProgramSettings &) const = default;
};

// [Archive]
struct TArchiveSettings
{
    int Type = 0;
    int Compression = 1;
    bool operator==(const TArchiveSettings &) const = default;
};

// Function keys: F2..F8 are keys 0..6, Ctrl+F1..Ctrl+F11 keys 7..17.
constexpr int FunctionKeyCount = 18;
// The key's name in [Function]: "F2".."F8", "^F1".."^F11"; empty outside 0..17.
AnsiString FunctionKeyName(int Index);

struct TSettings
{
    TWindowSettings Window;
    AnsiString WorkFolders[3];
    TOptions Option;
    TProgramSettings Program;
    TArchiveSettings Archive;
    bool ChangeExt = true;                     // [Rename]
    AnsiString FunctionKeys[FunctionKeyCount]; // empty: not bound
};

TWindowSettings ReadWindowSettings(const TSettingSource &Source);
TOptions ReadOptions(const TSettingSource &Source);
// The whole file.
TSettings ReadSettings(const TSettingSource &Source);
