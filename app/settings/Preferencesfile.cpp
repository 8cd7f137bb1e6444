#include "app/settings/Preferencesfile.h"

#include "framework/IniFiles.h"
#include "framework/SysUtils.h"

#include <vector>

namespace
{

struct TWrite
{
    const char *Section;
    AnsiString Key;
    AnsiString Value;
};

AnsiString Bool(bool Value)
{
    return Value ? "1" : "0";
}

// Every key the dialog writes, in the order of its pages. Key names come from the settings
// table, so that the dialog and the main window cannot spell a key two ways.
std::vector<TWrite> WritesOf(const TPreferenceSettings &Settings)
{
    const TOptions &o = Settings.Option;
    const TProgramSettings &p = Settings.Program;
    const auto key = [](const char *Section, const char *Name) {
        const TSettingKey *k = FindSettingKey(Section, Name);
        return AnsiString(k ? k->Key : Name);
    };
    std::vector<TWrite> w;
    const auto option = [&](const char *Name, const AnsiString &Value) {
        w.push_back({"Option", key("Option", Name), Value});
    };
    // View.
    option("FFont", FormatFontSetting(o.FileFont));
    option("TFont", FormatFontSetting(o.TreeFont));
    option("CharCase", IntToStr(o.CharCase));
    option("Views", o.LargeIcons ? "1" : "0");
    option("Icon", Bool(o.Icon));
    option("FolderInfo", Bool(o.FolderInfo));
    option("AttachExt", Bool(o.AttachExt));
    option("LongName", Bool(o.LongName));
    option("Hidden", Bool(o.Hidden));
    option("ColLine", Bool(o.ColLine));
    option("FileType", Bool(o.FileType));
    option("Focus", IntToStr(o.Focus));
    option("PathCaption", Bool(o.PathCaption));
    option("AutoCol", Bool(o.AutoCol));
    // The fixed number means nothing while the columns are automatic; the dialog has always
    // written it as 0 then.
    option("Col", IntToStr(o.AutoCol ? 0 : o.Col));
    option("Sort", IntToStr(o.Sort));
    option("Desc", Bool(o.Desc));
    // Option.
    option("ExtArcPrg", Bool(o.ExtArcPrg));
    option("AutoRefresh", Bool(o.AutoRefresh));
    option("RemRead", Bool(o.RemRead));
    option("NoTreeA", Bool(o.NoTreeA));
    option("SelDir", Bool(o.SelDir));
    option("Sound", Bool(o.Sound));
    option("SaveLastDir", Bool(o.SaveLastDir));
    option("StartDir", Bool(o.StartDir));
    option("Wav", Bool(o.Wav));
    option("Start", o.Start);
    // Misc.
    option("ExplorerMenu", Bool(o.ExplorerMenu));
    option("SameWndSize", Bool(o.SameWndSize));
    option("DelBtn", IntToStr(o.DelBtn));
    option("Esc", IntToStr(o.Esc));
    option("CtrlX", Bool(o.CtrlX));
    option("TreeRoot", Bool(o.TreeRoot));
    option("TreePath", o.TreePath);
    // Program.
    w.push_back({"Program", key("Program", "ARJ"), p.ARJ});
    w.push_back({"Program", key("Program", "RAR"), p.RAR});
    w.push_back({"Program", key("Program", "ACE"), p.ACE});
    w.push_back({"Program", key("Program", "View"), p.View});
    w.push_back({"Program", key("Program", "Edit"), p.Edit});
    // Function Key.
    for (int i = 0; i < FunctionKeyCount; ++i)
        w.push_back({"Function", FunctionKeyName(i), Settings.FunctionKeys[i]});
    return w;
}

} // namespace

TPreferenceSettings LoadSettings(const AnsiString &FileName)
{
    const TIniFile ini(FileName);
    const TSettingSource source = IniSettingSource(ini);
    // The main window's reader, key by key; it never stops at a bad value.
    const TSettings all = ReadSettings(source);
    TPreferenceSettings s;
    s.Option = all.Option;
    s.Program = all.Program;
    for (int i = 0; i < FunctionKeyCount; ++i)
        s.FunctionKeys[i] = all.FunctionKeys[i];
    return s;
}

void SaveSettings(const AnsiString &FileName, const TPreferenceSettings &Settings)
{
    TIniFile ini(FileName);
    const std::vector<TWrite> writes = WritesOf(Settings);
    // Each write replaces one line of the file: checking them all first keeps a value that
    // cannot be written from leaving the file half new and half old.
    for (const TWrite &w : writes)
        if (w.Value.find_first_of("\r\n") != AnsiString::npos)
            throw EIniFileException(Format("The value of [%s] %s has a line break and cannot be "
                                           "written to %s",
                                           w.Section, w.Key.c_str(), FileName.c_str()));
    for (const TWrite &w : writes)
        ini.WriteString(w.Section, w.Key, w.Value);
    ini.UpdateFile();
}

int ColumnIndex(const TOptions &Options)
{
    return Options.AutoCol ? 0 : Options.Col;
}

void SetColumnIndex(TOptions &Options, int Index)
{
    const TSettingKey *col = FindSettingKey("Option", "Col");
    if (Index == 0)
        Options.AutoCol = true;
    else if (col && Index >= col->Min && Index <= col->Max)
    {
        Options.AutoCol = false;
        Options.Col = Index;
    }
}
