// The file list's layout arithmetic on plain numbers: columns, fields, positions, hit testing,
// paging, and the texts of names and sizes.
#include "controls/Filelayout.h"

#include "framework/SysUtils.h"

#include <gtest/gtest.h>
#include <ostream>

// Geometry is plain Win32 structs: compared and printed here, field by field.
static bool operator==(const POINT &A, const POINT &B)
{
    return A.x == B.x && A.y == B.y;
}
static bool operator==(const RECT &A, const RECT &B)
{
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}
static std::ostream &operator<<(std::ostream &Out, const POINT &P)
{
    return Out << "(" << P.x << ", " << P.y << ")";
}
static std::ostream &operator<<(std::ostream &Out, const RECT &R)
{
    return Out << "(" << R.left << ", " << R.top << ", " << R.right << ", " << R.bottom << ")";
}

namespace
{

// Sample widths of a font whose digits are 6 pixels wide.
TTextWidths SampleWidths()
{
    TTextWidths w;
    w.Gap = 6;
    w.NarrowSize = 39;
    w.WideSize = 57;
    w.Date = 60;
    w.Time = 30;
    w.Attributes = 28;
    w.ShortName = 72;
    w.ShortFull = 100;
    w.ShortExt = 30;
    w.TextHeight = 13;
    return w;
}

// A measure that always finds a text of Width pixels, cut short at Max as the control's is.
TWidestText Widest(int Width)
{
    return [Width](int Max) { return Width > Max ? Max + 1 : Width; };
}

TEST(AutoColumnTest, AllNeededColumnsWhenTheyFitElseHalfElseAsManyAsFit)
{
    const struct
    {
        int ClientWidth, Field, Count, Rows, Expected;
    } cases[] = {
        // Room for 5 columns of 100 pixels (66 + 28 + 6), 10 rows.
        {500, 66, 30, 10, 3},
        {500, 66, 50, 10, 5},
        {500, 66, 51, 10, 3}, // needed 6, half 3
        // Room for 8: 100 entries need 10, half 5.
        {800, 66, 100, 10, 5},
        {800, 66, 200, 10, 8}, // needed 20, half 10: as many as fit
        // Narrower than one column, an empty list: still one column.
        {50, 66, 100, 10, 1},
        {500, 66, 0, 10, 1},
        {0, 66, 10, 10, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, AutoColumnCount(c.ClientWidth, c.Field, 28, c.Count, c.Rows))
            << c.ClientWidth << " " << c.Count;
}

TEST(VisibleFieldsTest, FieldsAppearAsTheRoomGrows)
{
    const TTextWidths w = SampleWidths();
    const int g = 6, n = 39, wd = 57, d = 60, t = 30, a = 28;
    const struct
    {
        int Room;
        int Size;
        bool Date, Time, Attributes, Description;
    } cases[] = {
        {g + n - 1, 0, false, false, false, false},
        {g + n, 1, false, false, false, false},
        {g + wd, 2, false, false, false, false},          // wide before the date fits
        {2 * g + n + d, 1, true, false, false, false},    // the date takes the room
        {2 * g + wd + d, 2, true, false, false, false},   // wide again with the date
        {3 * g + n + d + t, 1, true, true, false, false}, // narrow once the time fits
        {4 * g + n + d + t + a, 1, true, true, true, false},
        {4 * g + n + d + t + 10 * g, 1, true, true, false, true}, // never both
    };
    for (const auto &c : cases)
    {
        const TListFields f = VisibleFields(c.Room, w);
        EXPECT_EQ(c.Size, f.SizeMode) << c.Room;
        EXPECT_EQ(c.Date, f.Date) << c.Room;
        EXPECT_EQ(c.Time, f.Time) << c.Room;
        EXPECT_EQ(c.Attributes, f.Attributes) << c.Room;
        EXPECT_EQ(c.Description, f.Description) << c.Room;
    }
}

TEST(FileNameWidthsTest, NameAndExtensionShareTheWidth)
{
    const TTextWidths w = SampleWidths();
    // LongName: the longest name up to 70 % of A - gap (306 here: 214 / 92).
    TNameWidths r = FileNameWidths(true, false, 312, w, Widest(150), Widest(20));
    EXPECT_EQ(150, r.Name);
    EXPECT_EQ(20, r.Ext);
    EXPECT_EQ(150 + 6 + 20, r.Field);
    r = FileNameWidths(true, false, 312, w, Widest(500), Widest(500));
    EXPECT_EQ(214, r.Name);
    EXPECT_EQ(92, r.Ext);
    // Short names are widened to "WWWWAAAA", but never beyond the cap.
    EXPECT_EQ(72, FileNameWidths(true, false, 312, w, Widest(10), Widest(5)).Name);
    EXPECT_EQ(35, FileNameWidths(true, false, 56, w, Widest(10), Widest(5)).Name);
    // AttachExt: one field, no extension.
    r = FileNameWidths(true, true, 312, w, Widest(120), Widest(20));
    EXPECT_EQ(120, r.Name);
    EXPECT_EQ(0, r.Ext);
    EXPECT_EQ(120, r.Field);
    EXPECT_EQ(100, FileNameWidths(true, true, 312, w, Widest(40), Widest(0)).Name);
    EXPECT_EQ(312, FileNameWidths(true, true, 312, w, Widest(900), Widest(0)).Name);
    // Short names: fixed samples.
    r = FileNameWidths(false, false, 312, w, Widest(500), Widest(500));
    EXPECT_EQ(72, r.Name);
    EXPECT_EQ(30, r.Ext);
    EXPECT_EQ(100, FileNameWidths(false, true, 312, w, Widest(500), Widest(0)).Field);
    // No room at all: nothing negative.
    r = FileNameWidths(true, false, -40, w, Widest(50), Widest(5));
    EXPECT_EQ(0, r.Name);
    EXPECT_EQ(0, r.Ext);
    EXPECT_EQ(0, RoundHalfEven(0.5));
    EXPECT_EQ(2, RoundHalfEven(1.5));
    EXPECT_EQ(2, RoundHalfEven(2.5));
}

class LayoutTest : public ::testing::Test
{
  protected:
    void Lay(int Width, int Height, int Count)
    {
        L.Calculate(Options, Width, Height, Count, SampleWidths(), Widest(90), Widest(20),
                    Widest(100));
    }
    TLayoutOptions Options;
    TFileLayout L;
};

TEST_F(LayoutTest, ListViewFillsColumnByColumnBelowTheTitle)
{
    Lay(600, 25 + 10 * 18 + 5, 25);
    EXPECT_EQ(25, L.ClientTop);
    EXPECT_EQ(28, L.IconColumn);
    EXPECT_EQ(18, L.RowHeight); // text height + 4, at least 18 with icons
    EXPECT_EQ(2, L.TextOffset);
    EXPECT_EQ(10, L.Rows);
    EXPECT_EQ(3, L.Column); // 25 entries need 3 columns and 3 fit
    EXPECT_EQ(200, L.ColumnWidth);
    EXPECT_EQ(30, L.PageSize());
    EXPECT_EQ(Point(0, 25), L.ItemPos(0));
    EXPECT_EQ(Point(0, 25 + 9 * 18), L.ItemPos(9));
    EXPECT_EQ(Point(200, 25), L.ItemPos(10));
    EXPECT_EQ(Point(400, 25 + 18), L.ItemPos(21));
    const TRect r = L.ItemRect(12);
    EXPECT_EQ(Rect(200, 25 + 36, 400, 25 + 36 + 16), r);
    EXPECT_EQ(100, L.DriveWidth);

    // Without title and icons: rows start at the top, the icon column is 8.
    Options.ViewTitle = false;
    Options.ViewIcon = false;
    Lay(600, 170, 25);
    EXPECT_EQ(0, L.ClientTop);
    EXPECT_EQ(8, L.IconColumn);
    EXPECT_EQ(17, L.RowHeight);
    EXPECT_EQ(10, L.Rows);
}

TEST_F(LayoutTest, FixedColumnsShareTheWidthAndShowTheFieldsThatFit)
{
    Options.AutoColumn = false;
    Options.Column = 2;
    Lay(800, 400, 5);
    EXPECT_EQ(2, L.Column);
    EXPECT_EQ(400, L.ColumnWidth);
    // Room = 400 - 28 - (90 + 6 + 20) - 6 = 250: everything up to the description.
    EXPECT_EQ(1, L.Fields.SizeMode);
    EXPECT_TRUE(L.Fields.Date);
    EXPECT_TRUE(L.Fields.Time);
    EXPECT_TRUE(L.Fields.Description);
    Options.Column = 6;
    Lay(800, 400, 5);
    EXPECT_EQ(133, L.ColumnWidth);
    EXPECT_EQ(0, L.Fields.SizeMode);
}

TEST_F(LayoutTest, IconViewFillsRowByRowInWidenedCells)
{
    Options.IconView = true;
    Lay(400, 25 + 2 * 75 + 10, 20);
    EXPECT_EQ(75, L.RowHeight);
    EXPECT_EQ(5, L.Column);       // 400 / 75
    EXPECT_EQ(80, L.ColumnWidth); // widened to 400 / 5
    EXPECT_EQ(2, L.Rows);
    EXPECT_EQ(Point(80, 25), L.ItemPos(1));
    EXPECT_EQ(Point(0, 100), L.ItemPos(5));
    EXPECT_EQ(6, L.PlaceAt(85, 110, 20));
    Options.IconHSpacing = 8;
    Options.IconVSpacing = 8;
    Lay(400, 25 + 2 * 75 + 10, 20);
    EXPECT_EQ(10, L.Column);
    EXPECT_EQ(4, L.Rows);
}

TEST_F(LayoutTest, TinyWindowsStillHaveOnePlaceAndNoDivisionByZero)
{
    for (const bool icons : {false, true})
    {
        Options.IconView = icons;
        for (const auto &size : {Point(0, 0), Point(5, 5), Point(30, 30), Point(1000, 10)})
        {
            Lay(size.x, size.y, 100);
            EXPECT_EQ(1, L.Rows) << size.x << "x" << size.y;
            EXPECT_GE(L.Column, 1);
            EXPECT_GE(L.ColumnWidth, 1);
            EXPECT_GT(L.PageSize(), 0);
            EXPECT_EQ((100 + L.PageSize() - 1) / L.PageSize(), L.PageCount(100));
            EXPECT_EQ(-1, L.PlaceAt(size.x + 50, 40, 100));
        }
    }
    Options.IconView = false;
    Lay(600, 300, 0);
    EXPECT_EQ(1, L.Column);
    EXPECT_EQ(1, L.PageCount(0));
}

TEST_F(LayoutTest, PointsHitOnlyTheEntriesOfThePage)
{
    Lay(600, 25 + 10 * 18 + 10, 25);
    ASSERT_EQ(3, L.Column);
    ASSERT_EQ(10, L.Rows);
    const struct
    {
        int X, Y, Count, Expected;
    } cases[] = {
        {5, 10, 25, -1}, // the title bar
        {5, 25, 25, 0},  // the first row
        {250, 25 + 18 * 2 + 5, 25, 12},
        {450, 25 + 18 * 4, 25, 24},
        {450, 25 + 18 * 5, 25, -1},    // beyond the last entry
        {5, 25 + 18 * 10 + 2, 25, -1}, // the strip below the last whole row
        {-1, 30, 25, -1},
        {599, 30, 25, 20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, L.PlaceAt(c.X, c.Y, c.Count)) << c.X << "," << c.Y;
    // The selection area is the first 10 pixels of a row.
    EXPECT_EQ(12, L.SelectAreaAt(209, 25 + 18 * 2 + 5, 25));
    EXPECT_EQ(-1, L.SelectAreaAt(210, 25 + 18 * 2 + 5, 25));
    EXPECT_EQ(-1, L.SelectAreaAt(5, 10, 25));

    // One pixel column to the right of the last whole column belongs to none.
    Lay(601, 25 + 10 * 18, 25);
    EXPECT_EQ(-1, L.PlaceAt(600, 30, 25));
}

TEST_F(LayoutTest, PagesAreWholeMultiplesOfThePageSize)
{
    Lay(600, 25 + 10 * 18, 100);
    ASSERT_EQ(4, L.Column); // 10 needed, half 5, 4 fit
    ASSERT_EQ(40, L.PageSize());
    EXPECT_EQ(3, L.PageCount(100));
    EXPECT_EQ(0, L.PageTop(39));
    EXPECT_EQ(40, L.PageTop(40));
    EXPECT_EQ(80, L.PageTop(99));
    EXPECT_EQ(0, L.PageTop(-1));
    EXPECT_EQ(2, L.ClampPage(99, 100));
    EXPECT_EQ(0, L.ClampPage(-2, 100));
    EXPECT_EQ(0, L.ClampPage(1, 40)); // the list shrank to one page
}

TEST(ClipTextTest, CutNamesEndInATilde)
{
    AnsiString text = "readme";
    EXPECT_FALSE(ClipText(text, 6));
    EXPECT_EQ("readme", text);
    EXPECT_TRUE(ClipText(text, 4));
    EXPECT_EQ("rea~", text);
    EXPECT_TRUE(ClipText(text, 0));
    EXPECT_EQ("~", text);
    // Names longer than any path buffer are cut all the same.
    AnsiString longName(600, 'x');
    EXPECT_TRUE(ClipText(longName, 300));
    EXPECT_EQ(AnsiString(299, 'x') + "~", longName);
}

TEST(SizeTextTest, NarrowAndWideSizeFields)
{
    const struct
    {
        uint64_t Size;
        bool Wide;
        const char *Number, *Unit;
    } cases[] = {
        {0, false, "0", ""},
        {999999, false, "999999", ""},
        {1500000, false, "1.4", "M"},
        {1500000, true, "1,500,000", ""},
        {99999999, true, "99,999,999", ""},
        {150u * 1024 * 1024, true, "150.00", "M"},
        {3ull << 30, false, "3.0", "G"},
        {3ull << 30, true, "3.00", "G"},
        {5ull << 40, true, "5120.00", "G"}, // 64-bit sizes are not cut to 32 bits
    };
    for (const auto &c : cases)
    {
        AnsiString number, unit;
        SizeText(c.Size, c.Wide, number, unit);
        EXPECT_EQ(c.Number, number) << c.Size;
        EXPECT_EQ(c.Unit, unit) << c.Size;
    }
    EXPECT_EQ("2048 MB", MegabyteText(2ull << 30));
}

TEST(FocusLineColorTest, FifteenPercentDarkerAndGreyOnBlack)
{
    EXPECT_EQ(0x808080, FocusLineColor(0));
    EXPECT_EQ(0xD9D9D9, FocusLineColor(0xFFFFFF));
    EXPECT_EQ(0x3636D9, FocusLineColor(0x4040FF));
}

} // namespace
