// The arithmetic of the file list's layout, kept apart from the window so that it can be tested
// on plain numbers: how many columns and rows the list view has, which fields (size, date,
// time, attributes, description) fit beside the names, where each entry of the shown page
// lies, which entry a point hits, and how the list pages.
//
// List view: entries fill column by column, each column top to bottom. Icon view: large icons
// in a grid, filled row by row. Either way a page holds Rows x Column entries, and the first
// entry shown is always a multiple of the page size.
//
// A window too small for one column, one row or one icon cell still gets one of each (clipped
// by the window): the page is never empty, so paging never divides by zero.
#pragma once

#include "framework/Graphics.h"
#include "framework/Types.h"

#include <cstdint>
#include <functional>

// Pixel widths of the sample texts the layout is built from, measured in the list's font.
struct TTextWidths
{
    int Gap = 0;        // "0"
    int NarrowSize = 0; // "000,000"
    int WideSize = 0;   // "00,000,000"
    int Date = 0;       // "0000-00-00"
    int Time = 0;       // "00:00"
    int Attributes = 0; // "ARHS"
    int ShortName = 0;  // "WWWWAAAA"
    int ShortFull = 0;  // "WWWWAAAA.WWW"
    int ShortExt = 0;   // "WWW"
    int TextHeight = 0; // height of "Ag"
};

// The widest text of a kind among the entries, measured up to a limit: the function may stop
// and return as soon as it meets a text wider than Max.
using TWidestText = std::function<int(int Max)>;

struct TLayoutOptions
{
    bool IconView = false;
    bool ViewTitle = true;
    bool ViewIcon = true;
    bool AutoColumn = true;
    int Column = 0; // the fixed number of columns when not AutoColumn
    bool LongName = true;
    bool AttachExt = false;
    int IconHSpacing = 43;
    int IconVSpacing = 43;
};

// Which fields of the list view fit beside the name.
struct TListFields
{
    int SizeMode = 0; // 0 none, 1 narrow, 2 wide
    bool Date = false;
    bool Time = false;
    bool Attributes = false;
    bool Description = false;
};

// The fields that fit in Room pixels after the name field.
TListFields VisibleFields(int Room, const TTextWidths &W);

// Rounds to the nearest integer, halves to even (as the name field shares are rounded).
int RoundHalfEven(double Value);

// Name and extension widths of the list view.
struct TNameWidths
{
    int Name = 0;
    int Ext = 0;   // 0 with AttachExt
    int Field = 0; // the whole name field: name, gap and extension
};

// Shares the available width A between name and extension. LongestName measures names (full
// names with AttachExt), LongestExt extensions.
TNameWidths FileNameWidths(bool LongName, bool AttachExt, int Available, const TTextWidths &W,
                           const TWidestText &LongestName, const TWidestText &LongestExt);

// The list's columns chosen from the width: all that are needed when they fit, else half of them
// when that fits better, else as many as fit (at least one).
int AutoColumnCount(int ClientWidth, int NameFieldWidth, int IconColumn, int Count, int Rows);

class TFileLayout
{
  public:
    // Lays out Count entries in a client area of Width x Height. LongestDrive measures drive
    // item texts.
    void Calculate(const TLayoutOptions &Options, int Width, int Height, int Count,
                   const TTextWidths &W, const TWidestText &LongestName,
                   const TWidestText &LongestExt, const TWidestText &LongestDrive);

    bool IconView = false;
    int ClientTop = 0; // 25 below the title bar, else 0
    int ClientWidth = 0;
    int ClientHeight = 0;
    int IconColumn = 8;  // list view: the icon column in front of the names
    int RowHeight = 18;  // list view row, or icon cell height
    int ColumnWidth = 0; // list view column, or icon cell width
    int TextOffset = 0;  // list view: text top inside a row
    int Rows = 1;        // rows per column (list) or per page (icons)
    int Column = 1;      // columns of the page
    TNameWidths Names;   // list view name and extension widths
    int DriveWidth = 0;  // widest drive item text
    TListFields Fields;  // list view fields
    TTextWidths Widths;  // the sample widths it was built from

    int PageSize() const { return Rows * Column; }
    // Pages needed for Count entries (at least 1).
    int PageCount(int Count) const;
    // The first entry of the page that holds Index.
    int PageTop(int Index) const;
    // The page shown after a scroll request from page Current: clamped to the list.
    int ClampPage(int Page, int Count) const;
    // Top-left corner of the entry K places after the first one shown.
    TPoint ItemPos(int K) const;
    // List view: the entry's row (x, y, x + column width, y + row height - 2).
    TRect ItemRect(int K) const;
    // The place on the page (K) under a client point, or -1 above the entries, beside the
    // columns or below the last row. Count is the number of entries from the top shown on.
    int PlaceAt(int X, int Y, int Count) const;
    // The place whose selection area (the first 10 pixels of its row) holds the point, or -1.
    int SelectAreaAt(int X, int Y, int Count) const;
};

// Cuts Text so that it ends in "~" within Fit bytes: the last character that fits (both bytes of
// a double-byte character) becomes "~". Text is unchanged (false) when Fit covers all of it.
bool ClipText(AnsiString &Text, int Fit);

// The size of a file as the list shows it: Number then a unit letter ("M", "G" or none).
// Narrow: below 1,000,000 bytes as a plain number, then megabytes or gigabytes with one
// decimal. Wide: below 100,000,000 with thousands separators, then with two decimals.
void SizeText(uint64_t Size, bool Wide, AnsiString &Number, AnsiString &Unit);

// A fixed drive's space in whole megabytes, "12345 MB".
AnsiString MegabyteText(uint64_t Bytes);

// The frame colour of the focused entry for a background: each of red, green and blue reduced
// by 15 %; grey for black.
TColor FocusLineColor(TColor Background);
