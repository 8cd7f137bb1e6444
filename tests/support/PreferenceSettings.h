// A preferences record for the settings-file and preferences-dialog tests.
#pragma once

#include "app/settings/Preferencesfile.h"
#include "framework/SysUtils.h"

namespace fwtest
{

// Every field of the record away from the program's default, each value one the dialog can
// show.
inline TPreferenceSettings ChangedPreferences()
{
    TPreferenceSettings s;
    TOptions &o = s.Option;
    o.FileFont = {"Courier New", 11, true};
    o.TreeFont = {"Arial", 8, false};
    o.LongName = false;
    o.CharCase = 3;
    o.AttachExt = true;
    o.Focus = 2;
    o.Hidden = true;
    o.Sort = 4;
    o.Desc = true;
    o.AutoCol = false;
    o.Col = 5;
    o.LargeIcons = true;
    o.Icon = true;
    o.FolderInfo = false;
    o.ColLine = false;
    o.FileType = false;
    o.PathCaption = true;
    o.CtrlX = true;
    o.AutoRefresh = false;
    o.StartDir = true;
    o.Start = "D:\\My Work";
    o.SaveLastDir = false;
    o.Esc = 3;
    o.DelBtn = 0;
    o.RemRead = true;
    o.NoTreeA = true;
    o.SelDir = true;
    o.ExplorerMenu = true;
    o.ExtArcPrg = true;
    o.Wav = false;
    o.Sound = true;
    o.SameWndSize = false;
    o.TreeRoot = true;
    o.TreePath = " D:\\Trees "; // blanks at the ends survive the file
    s.Program = {"C:\\arj\\arj32.exe", "\"C:\\Program Files\\rar.exe\"", "ace.exe", "view.exe",
                 "edit.exe"};
    for (int i = 0; i < FunctionKeyCount; ++i)
        s.FunctionKeys[i] = Format("[Key %d]cmd%d.exe %%s", i, i);
    return s;
}

} // namespace fwtest
