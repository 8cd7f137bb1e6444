// The folder tree window as the main window uses it: its settings kept in the main window's
// settings file ([Option] SameWndSize, TFont, TreeRoot, TreePath, FHidden and [Window] Tree).
// The window itself (dialogs/Tree) reads and writes them through TreeSettingsStore, which a
// TTreeSettingsBinding points at one main window's file while that window lives.
#pragma once

#include "app/settings/Settings.h"
#include "dialogs/Tree.h"

class TIniFile;
class TMainForm;

// The window's settings as the file holds them. MainBounds (the main window's bounds) is where
// the window opens while SameWndSize is on.
TTreeWindowSettings ReadTreeWindowSettings(const TSettingSource &Source, const TRect &MainBounds);

// What the window leaves behind when it closes: [Window] Tree as "%d,%d,%d,%d,%d" (1 when
// maximized, else 0; left, top, width, height of its normal bounds) and [Option] FHidden; then
// the file is flushed, so that a later crash does not lose them.
void WriteTreeWindowSettings(TIniFile &IniFile, const TTreeWindowSettings &Settings);

// While it lives, TreeSettingsStore reads and writes Form's settings file; when it ends, the
// store it replaced is back (a form of a test may end before the program's).
class TTreeSettingsBinding
{
  public:
    explicit TTreeSettingsBinding(TMainForm &Form);
    ~TTreeSettingsBinding();
    TTreeSettingsBinding(const TTreeSettingsBinding &) = delete;
    TTreeSettingsBinding &operator=(const TTreeSettingsBinding &) = delete;

  private:
    TTreeSettingsStore FPrevious;
};

// While it lives, what the tree window does to folders (TreeFolderEvents) reaches Form's list,
// which follows it; when it ends, the events it replaced are back.
class TTreeFolderEventsBinding
{
  public:
    explicit TTreeFolderEventsBinding(TMainForm &Form);
    ~TTreeFolderEventsBinding();
    TTreeFolderEventsBinding(const TTreeFolderEventsBinding &) = delete;
    TTreeFolderEventsBinding &operator=(const TTreeFolderEventsBinding &) = delete;

  private:
    TTreeFolderEvents FPrevious;
};
