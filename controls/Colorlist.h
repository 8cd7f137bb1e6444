// TColorList: the colour set of the file list, read from a colour-set file ("velmora.col"):
// ten basic colours (background, column lines, folders, drives, size texts of read-only and
// hidden files, other texts, descriptions, the size unit letters, the title) and one colour per
// file extension.
//
// The file is ini-style: a "[Basic]" section of KEY=value lines (the folder tree keeps its own
// keys there too), then an "[Ext]" section of ext=value lines (extension without the dot).
// Values are decimal TColor integers (0x00BBGGRR, or a system colour constant). After loading,
// the list's lines are the extension lines only.
//
// Bad input never loses the rest: a missing or unreadable file gives the default colours, a
// basic value that is not a usable colour gives that key's default, and an extension line whose
// value is not a usable colour is drawn as if it had no line (NORMAL). Lines without "=" are
// skipped.
#pragma once

#include "framework/Graphics.h"
#include "framework/StringList.h"

#include <unordered_map>

// Indexes of the basic colours.
enum TBasicColor
{
    bcBack = 0,     // background of the list and the title bar
    bcLine = 1,     // lines between list columns
    bcFolder = 2,   // folder names
    bcDrive = 3,    // drive items
    bcReadOnly = 4, // size text of read-only files
    bcHidden = 5,   // size text of hidden files
    bcNormal = 6,   // other texts, and files whose extension has no line
    bcDescript = 7, // descriptions and type names
    bcMB = 8,       // the unit letters of sizes
    bcTitle = 9     // title text
};

class TColorList : public TStringList
{
  public:
    static constexpr int BasicCount = 10;

    // Loads FileName; an empty or missing name leaves the defaults and an empty list.
    explicit TColorList(const AnsiString &FileName = "");

    // Reads the colour set. A file that does not exist gives the defaults and leaves the lines
    // as they were; a file that cannot be read gives the defaults.
    void LoadFromFile(const AnsiString &FileName) override;

    // The colour of an extension (without dot, any case); NORMAL when it has no line or its
    // value is empty or not a usable colour.
    TColor ExtColor(const AnsiString &Ext) const;
    // The basic colour at 0..9; 0 for any other index.
    TColor BasicColor(int Index) const;
    void SetDefaults();

    // The key in the file ("BACK", "LINE"...) and the default of basic colour Index.
    static const char *BasicKey(int Index);
    static TColor DefaultColor(int Index);
    // A colour value as written in the file: a decimal number that is an RGB value or a system
    // colour constant. False for anything else (text, out-of-range numbers, stray high bytes).
    static bool ParseColor(const AnsiString &Text, TColor &Color);

  protected:
    void Changed() override;

  private:
    void BuildIndex() const;

    TColor FBasic[BasicCount];
    // Upper-case extension -> colour, built from the lines on first lookup after a change, so
    // that every entry painted costs one hash lookup whatever order the lines are in.
    mutable std::unordered_map<AnsiString, TColor> FIndex;
    mutable bool FIndexValid = false;
};
