// The colour set as the Color page of the preferences edits it: the "[Basic]" lines as the file
// holds them, and the extension colours grouped into one row per colour. LoadColorSet and
// SaveColorSet move it between the page and a colour-set file (the format is the file list's,
// see controls/Colorlist.h), under the program's own name "velmora.col" or any other.
//
// Reading never stops half-way. Whatever the file list would ignore is left out here too, so
// that the page shows what the list draws and saving it changes nothing the user did not touch:
// a file without an "[Ext]" line has no extension rows (every line is a basic line); an
// extension line whose value is not a usable colour is left out, as the list draws that
// extension as if it had no line; an extension that has a line already keeps its first colour,
// as in the list. A basic value that is not a colour stays as it is written (the list gives that
// key its default, and the page shows that default).
#pragma once

#include "framework/Graphics.h"

#include <optional>
#include <vector>

// One row of the extension list: a colour and the extensions drawn in it, "ext1;ext2" in the
// order of the file.
struct TColorSetRow
{
    TColor Color = 0;
    AnsiString Extensions;
    bool operator==(const TColorSetRow &) const = default;
};

struct TColorSet
{
    // The "KEY=value" lines before "[Ext]", as written in the file: the file list's keys, the
    // folder tree's ("TBACK"...) and any other.
    std::vector<AnsiString> Basic;
    // One row per colour, in the order of each colour's first extension line.
    std::vector<TColorSetRow> Ext;
    bool operator==(const TColorSet &) const = default;
};

// Reads a colour-set file. A missing file gives an empty set (the controls' defaults apply);
// a file that exists but cannot be read raises EFOpenError.
TColorSet LoadColorSet(const AnsiString &FileName);

// Writes "[Basic]", the basic lines, an empty line, "[Ext]" and one "ext=colour" line for every
// extension of every row, those lines sorted without regard to case. Blanks around an
// extension, empty ones and ones holding "=" (which would end the name early) are left out; an
// extension written once already (any case) is not written again, so the first row that holds
// it keeps it. The old file is replaced only by a complete new one; failure raises
// EFCreateError.
void SaveColorSet(const AnsiString &FileName, const TColorSet &Set);

// The extensions of a row's text: split at ";", trimmed, empty ones and ones holding "=" left
// out.
std::vector<AnsiString> SplitExtensions(const AnsiString &Text);

// The usable colour stored under Key (any case) in the basic lines, the first line counting;
// nothing when the key is missing or its value is not a colour.
std::optional<TColor> ColorSetValue(const TColorSet &Set, const AnsiString &Key);
// Stores Color under Key as a decimal integer: replaces the value of the key's first line, or
// adds "KEY=value" at the end.
void SetColorSetValue(TColorSet &Set, const AnsiString &Key, TColor Color);
// The colour the list or the folder tree draws for Key: the stored value, else that control's
// default; black for a key neither of them knows.
TColor ColorSetColor(const TColorSet &Set, const AnsiString &Key);

// The index of the extension row with Color, or -1.
int FindColorRow(const TColorSet &Set, TColor Color);

// The fixed rows of the basic colour list: a caption and the key in the file. Header rows and
// the empty row have no key.
struct TBasicColorRow
{
    const char *Caption;
    const char *Key;
    bool Header;
};
constexpr int BasicColorRowCount = 19;
// Row 0..18; an empty row (no caption, no key) outside.
const TBasicColorRow &BasicColorRow(int Row);
