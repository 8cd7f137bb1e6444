// The settings that the preferences dialog edits (the [Option] keys, [Program] and [Function]),
// as one plain record, and LoadSettings / SaveSettings between that record and a settings file:
// the program's own "velmora.ini" or a whole settings file under any other name.
//
// The record is read with the main window's own rules and defaults (app/settings/Settings), key by
// key: a missing file, section or key, or a value that cannot be used, gives that key the value the
// main window uses for it, and the keys after it are read as usual. So loading and saving
// without a change leaves every setting as the program uses it: a key the user did not touch
// may be written out with the value it already had in effect, never with another.
//
// It lives beside the settings table because it reads through it; the dialog's pages are filled
// from the record and write back into it.
#pragma once

#include "app/settings/Settings.h"

struct TPreferenceSettings
{
    // [Option]. FHidden is the folder tree window's own: read here like the rest, never
    // written.
    TOptions Option;
    TProgramSettings Program;
    // [Function] "F2".."F8", "^F1".."^F11"; empty: not bound.
    AnsiString FunctionKeys[FunctionKeyCount];
    bool operator==(const TPreferenceSettings &) const = default;
};

// Reads the record from a settings file. Never fails: a file that does not exist or cannot be
// read gives the defaults.
TPreferenceSettings LoadSettings(const AnsiString &FileName);

// Writes every key of the record into a settings file (made when missing), leaving its other
// keys and sections as they are. Booleans are written "1"/"0", fonts "\"%s\",%d,%d", the view
// style as 0 (list) or 1 (large icons), and Col as 0 while the columns are chosen automatically.
// All values are checked before the first write: a value that the file cannot hold (a line
// break) raises EIniFileException with nothing written; a file that cannot be written raises
// EFCreateError.
void SaveSettings(const AnsiString &FileName, const TPreferenceSettings &Settings);

// The Column combo box: index 0 is "Auto", 1..6 a fixed number of columns.
int ColumnIndex(const TOptions &Options);
// Index 0 chooses columns automatically (keeping the fixed number for later); 1..6 fixes it.
// Other indexes change nothing.
void SetColumnIndex(TOptions &Options, int Index);
