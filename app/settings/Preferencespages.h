// Between the preferences dialog's pages (dialogs/Preferences.h) and the settings record it
// edits (app/settings/Preferencesfile.h), and the dialog's connection to the main window: the
// dialog's layer cannot reach the settings file's rules, so the main window hands them in here.
#pragma once

#include "app/settings/Preferencesfile.h"

#include <functional>

class TfPreferences;

// Fills the View, Option, Misc., Program and Function Key pages from Settings, with the enable
// rules applied.
void ShowPreferenceSettings(TfPreferences *Form, const TPreferenceSettings &Settings);

// The record the pages hold now. What no control shows comes from Shown (the record the pages
// were filled from): the folder tree window's FHidden, the fixed column count while the
// columns are automatic, and a number that no choice of its combo or group stands for (an Esc
// action the list does not offer), so that a value the user did not touch is written back as
// it was.
TPreferenceSettings PreferenceSettingsOfPages(TfPreferences *Form,
                                              const TPreferenceSettings &Shown);

// Connects the dialog: settings files are read with LoadSettings into the pages and written
// with SaveSettings from them; Apply and OK then call LoadOptions so that the main window takes
// the file up again.
void ConnectPreferences(TfPreferences *Form, std::function<void()> LoadOptions);
