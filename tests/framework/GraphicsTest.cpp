/*
 * Exercises the canvas, font, colour and bitmap wrappers by drawing on small off-screen bitmaps
 * and reading pixels back. CanvasTest gives each test a white 80 x 40 bitmap, so any pixel that is
 * not white was drawn by the test. Counting a colour inside a rectangle then checks both where
 * drawing landed and that nothing spilled outside it. BitmapTest draws a 6 x 4 source with two
 * marked pixels onto a lime 20 x 20 destination to check copying, stretching and transparency. The
 * foreign-DC tests check that a canvas attached to a DC it does not own hands back that DC's own
 * font, brush and pen.
 */
#include "framework/Graphics.h"

#include <gtest/gtest.h>

namespace
{

// Full red and blue with no green, used as the background of test pictures and as the colour a
// transparent draw is expected to leave out.
constexpr TColor Magenta = 0xFF00FF;

// A white off-screen bitmap to draw on and read back.
class CanvasTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The size must be set before Fill, because Fill covers 0..Width by 0..Height of the
        // current bitmap.
        Bmp.SetSize(80, 40);
        Fill(clWhite);
    }
    void Fill(TColor Color)
    {
        // The style is set to solid each time so the fill covers the whole bitmap whatever style
        // the brush had before.
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->Brush()->SetColor(Color);
        Canvas()->FillRect(Rect(0, 0, Bmp.Width(), Bmp.Height()));
    }
    TCanvas *Canvas() { return Bmp.Canvas(); }
    // Pixels of R with this colour.
    int CountIn(const TRect &R, TColor Color)
    {
        int n = 0;
        // Visits rows top..bottom-1 and columns left..right-1, matching the exclusive right and
        // bottom edges; Rect(10, 10, 20, 15) visits 10 x 5 = 50 pixels.
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                n += Canvas()->Pixels(x, y) == Color;
        return n;
    }
    // Uses the same exclusive edges: Rect(0, 0, 80, 40) gives 3200.
    int Area(const TRect &R) { return (R.right - R.left) * (R.bottom - R.top); }

    // The bitmap whose canvas every helper and test draws on and reads from.
    TBitmap Bmp;
};

TEST_F(CanvasTest, FillRectCoversTheRectangleOnly)
{
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(10, 10, 20, 15));
    // Rect(10, 10, 20, 15) is 10 wide and 5 high, so 50 red pixels fill it exactly.
    EXPECT_EQ(CountIn(Rect(10, 10, 20, 15), clRed), 50);
    EXPECT_EQ(CountIn(Rect(0, 0, 80, 40), clRed), 50); // right and bottom are exclusive
}

TEST_F(CanvasTest, FrameRectDrawsTheEdgesInTheBrush)
{
    Canvas()->Brush()->SetColor(clBlue);
    Canvas()->FrameRect(Rect(5, 5, 15, 12));
    // Checks the four corners of Rect(5, 5, 15, 12), which lie at 14 and 11 because the edges are
    // exclusive, plus one point on the top edge.
    for (TPoint p : {Point(5, 5), Point(14, 5), Point(5, 11), Point(14, 11), Point(9, 5)})
        EXPECT_EQ(Canvas()->Pixels(p.x, p.y), clBlue) << p.x << "," << p.y;
    // The interior, one pixel in from each edge, stays white, so FrameRect does not fill.
    EXPECT_EQ(CountIn(Rect(6, 6, 14, 11), clBlue), 0);
    // Column 15 and row 12 lie just past the exclusive edges.
    EXPECT_EQ(Canvas()->Pixels(15, 5), clWhite);
    EXPECT_EQ(Canvas()->Pixels(5, 12), clWhite);
}

TEST_F(CanvasTest, LineToDrawsUpToTheEndPointAndMovesThePen)
{
    Canvas()->Pen()->SetColor(clGreen);
    Canvas()->MoveTo(2, 7);
    Canvas()->LineTo(12, 7);
    // A line from x = 2 to x = 12 lights 10 pixels on row 7, because the end point itself is left
    // undrawn.
    EXPECT_EQ(CountIn(Rect(2, 7, 12, 8), clGreen), 10);
    EXPECT_EQ(Canvas()->Pixels(12, 7), clWhite);
    EXPECT_EQ(Canvas()->Pixels(2, 8), clWhite);
    // After LineTo the pen sits at the end point, so a following LineTo would continue from (12,
    // 7).
    TPoint pos = Canvas()->PenPos();
    EXPECT_EQ(pos.x, 12);
    EXPECT_EQ(pos.y, 7);
}

TEST_F(CanvasTest, RectangleFramesInThePenAndFillsWithTheBrush)
{
    Canvas()->Pen()->SetColor(clNavy);
    Canvas()->Brush()->SetColor(clYellow);
    Canvas()->Rectangle(Rect(4, 4, 14, 10));
    // Both corners of Rect(4, 4, 14, 10) carry the pen colour, the last of them at (13, 9).
    EXPECT_EQ(Canvas()->Pixels(4, 4), clNavy);
    EXPECT_EQ(Canvas()->Pixels(13, 9), clNavy);
    // The inside, Rect(5, 5, 13, 9), is 8 x 4 = 32 pixels, all in the brush colour.
    EXPECT_EQ(CountIn(Rect(5, 5, 13, 9), clYellow), 32);
}

TEST_F(CanvasTest, TextOutDrawsInsideItsExtentOnly)
{
    Canvas()->Font()->SetColor(clBlack);
    const AnsiString text = "Hello World";
    TSize size = Canvas()->TextExtent(text);
    ASSERT_GT(size.cx, 0);
    ASSERT_GT(size.cy, 0);
    Canvas()->TextOut(3, 4, text);
    TRect inside = Bounds(3, 4, size.cx, size.cy);
    EXPECT_LT(CountIn(inside, clWhite), Area(inside)); // something was drawn
    // The total white equals the area outside the extent plus the white left inside only if every
    // pixel outside the extent is still white.
    EXPECT_EQ(CountIn(Rect(0, 0, 80, 40), clWhite),
              Area(Rect(0, 0, 80, 40)) - Area(inside) + CountIn(inside, clWhite));
}

// The text's background is the brush colour, unless the brush is clear.
struct TextBackgroundCase
{
    // Brush style set before the text is drawn.
    TBrushStyle style;
    // Whether the yellow brush colour is expected behind the glyphs; when false, the green fill
    // must show there instead.
    bool brushColourShows;
};

class TextBackgroundTest : public CanvasTest,
                           public ::testing::WithParamInterface<TextBackgroundCase>
{
};

TEST_P(TextBackgroundTest, FollowsTheBrushStyle)
{
    // The green underneath makes a clear brush visible: with bsClear green stays between the red
    // glyphs, and with bsSolid yellow replaces it.
    Fill(clGreen);
    Canvas()->Brush()->SetColor(clYellow);
    Canvas()->Brush()->SetStyle(GetParam().style);
    Canvas()->Font()->SetColor(clRed);
    TSize size = Canvas()->TextExtent("Mmm");
    Canvas()->TextOut(2, 2, "Mmm");
    TRect inside = Bounds(2, 2, size.cx, size.cy);
    EXPECT_GT(CountIn(inside, clRed), 0);
    // Only the presence of each colour is compared, so the result does not depend on glyph shapes
    // or pixel counts.
    EXPECT_EQ(CountIn(inside, clYellow) > 0, GetParam().brushColourShows);
    EXPECT_EQ(CountIn(inside, clGreen) > 0, !GetParam().brushColourShows);
}

INSTANTIATE_TEST_SUITE_P(Brush, TextBackgroundTest,
                         ::testing::Values(TextBackgroundCase{bsSolid, true},
                                           TextBackgroundCase{bsClear, false}));

TEST_F(CanvasTest, TextRectClipsToItsRectangle)
{
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(clBlack);
    TRect clip = Rect(10, 5, 20, 25);
    // The text starts at x = 4, left of the clip rectangle, and ten wide letters run past its
    // right edge, yet only pixels inside Rect(10, 5, 20, 25) may change.
    Canvas()->TextRect(clip, 4, 8, "WWWWWWWWWW");
    EXPECT_LT(CountIn(clip, clWhite), Area(clip));
    EXPECT_EQ(CountIn(Rect(0, 0, 80, 40), clWhite),
              Area(Rect(0, 0, 80, 40)) - Area(clip) + CountIn(clip, clWhite));
}

TEST_F(CanvasTest, TextWidthGrowsWithTheTextAndTheFont)
{
    int one = Canvas()->TextWidth("M");
    int three = Canvas()->TextWidth("MMM");
    int small = Canvas()->TextHeight("Ag");
    EXPECT_GT(one, 0);
    EXPECT_GT(three, one);
    // Doubling the point size must make the same strings both wider and taller, measured with the
    // canvas's current font.
    Canvas()->Font()->SetSize(Canvas()->Font()->Size() * 2);
    EXPECT_GT(Canvas()->TextWidth("MMM"), three);
    EXPECT_GT(Canvas()->TextHeight("Ag"), small);
}

TEST_F(CanvasTest, DrawTextCalcRectMeasuresWithoutDrawing)
{
    // An empty rectangle goes in, and with DT_CALCRECT DrawText widens it to fit the text instead
    // of drawing.
    TRect r = Rect(0, 0, 0, 0);
    int height = Canvas()->DrawText("Some text", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(height, Canvas()->TextHeight("Some text"));
    EXPECT_EQ(r.right, Canvas()->TextWidth("Some text"));
    // No pixel changed: all 80 x 40 are still white.
    EXPECT_EQ(CountIn(Rect(0, 0, 80, 40), clWhite), 80 * 40);
}

TEST_F(CanvasTest, PenModeNotInvertsAndTheDcModeComesBack)
{
    HDC dc = Canvas()->Handle();
    // The DC's raster operation is read before the pen mode changes, so it can be compared after
    // Refresh.
    int rop = ::GetROP2(dc);
    Canvas()->Pen()->SetMode(pmNot);
    Canvas()->MoveTo(0, 1);
    Canvas()->LineTo(5, 1);
    // pmNot inverts what lies below, so the white pixels of row 1 from x = 0 to 4 turn black: 5
    // pixels.
    EXPECT_EQ(CountIn(Rect(0, 1, 5, 2), clBlack), 5);
    Canvas()->Refresh();
    EXPECT_EQ(::GetROP2(dc), rop);
}

TEST(Colors, SystemColoursGoThroughGetSysColor)
{
    const struct
    {
        TColor color;
        int index;
    } cases[] = {{clBtnFace, COLOR_BTNFACE},       {clWindow, COLOR_WINDOW},
                 {clWindowText, COLOR_WINDOWTEXT}, {clHighlight, COLOR_HIGHLIGHT},
                 {clInfoBk, COLOR_INFOBK},         {cl3DDkShadow, COLOR_3DDKSHADOW}};
    // Each system colour constant must resolve to the current GetSysColor value, so the test holds
    // under any colour scheme.
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(c.color)), ::GetSysColor(c.index)) << c.index;
    // TColor keeps red in the low byte, as COLORREF does, so clRed maps to 0x0000FF, while a plain
    // RGB value passes through unchanged.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
}

TEST(Font, SizeAndHeightFollowTheScreenResolution)
{
    const int ppi = ScreenPixelsPerInch();
    TFont font;
    EXPECT_EQ(font.Size(), 8);
    // Size is in points and Height in pixels, with a negative value meaning character height: at
    // 96 ppi, size 8 gives -MulDiv(8, 96, 72) = -11 (10.67 rounded).
    EXPECT_EQ(font.Height(), -::MulDiv(8, ppi, 72));
    for (int size : {6, 9, 10, 12, 24})
    {
        font.SetSize(size);
        EXPECT_EQ(font.Height(), -::MulDiv(size, ppi, 72));
        EXPECT_EQ(font.Size(), size);
    }
    font.SetHeight(-32);
    // Going the other way, height -32 at 96 ppi gives MulDiv(32, 72, 96) = 24 points.
    EXPECT_EQ(font.Size(), ::MulDiv(32, 72, ppi));
}

TEST(Font, AChangeFiresOnChangeAndRemakesTheHandle)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject *Sender) {
        EXPECT_EQ(Sender, &font);
        ++changes;
    };
    ASSERT_NE(font.Handle(), nullptr);
    font.SetStyle({fsBold, fsItalic});
    EXPECT_EQ(changes, 1);
    // The change freed the handle; the next Handle() call builds a new one from the current
    // properties, which GetObjectA then reads back.
    EXPECT_FALSE(font.HandleAllocated());
    LOGFONTA lf = {};
    ASSERT_TRUE(::GetObjectA(font.Handle(), sizeof lf, &lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_EQ(lf.lfHeight, font.Height());
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");

    font.SetColor(clRed); // not part of the HFONT
    EXPECT_EQ(changes, 2);
    // The handle survives, so only changes to properties stored in the HFONT free it.
    EXPECT_TRUE(font.HandleAllocated());

    TFont same;
    same.Assign(&font);
    font.Assign(&same); // equal: nothing to do
    // Assigning an equal font and setting the same style fire no OnChange, so the count stays at
    // 2.
    font.SetStyle(font.Style());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(same.SameAs(font));
}

TEST(Font, ALongNameIsCutToTheFaceNameBuffer)
{
    TFont font;
    // A 100-character name cannot fit LOGFONT's face buffer, so it is cut to LF_FACESIZE - 1
    // characters, leaving room for the terminator.
    font.SetName(AnsiString(100, 'x'));
    LOGFONTA lf = {};
    ASSERT_TRUE(::GetObjectA(font.Handle(), sizeof lf, &lf));
    EXPECT_EQ(AnsiString(lf.lfFaceName), AnsiString(LF_FACESIZE - 1, 'x'));
}

// A DC that belongs to someone else (a paint or menu DC): the canvas must give it back with
// its own objects selected.
TEST(ForeignDc, CanvasPutsTheDcsObjectsBack)
{
    // A memory DC made outside any canvas, holding its own 32-bit bitmap; its original font, brush
    // and pen are recorded in before.
    vcl::MemoryDcHandle dc(::CreateCompatibleDC(nullptr));
    vcl::BitmapHandle bitmap(::CreateBitmap(20, 20, 1, 32, nullptr));
    HGDIOBJ oldBitmap = ::SelectObject(dc.get(), bitmap.get());
    const UINT kinds[] = {OBJ_FONT, OBJ_BRUSH, OBJ_PEN};
    HGDIOBJ before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = ::GetCurrentObject(dc.get(), kinds[i]);
    {
        TCanvas canvas;
        // Attaching the DC does not hand it over, but drawing selects the canvas's own font and
        // brush into it.
        canvas.SetHandle(dc.get());
        canvas.Brush()->SetColor(clRed);
        canvas.Rectangle(0, 0, 10, 10);
        canvas.TextOut(0, 0, "x");
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), canvas.Font()->Handle());
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), canvas.Brush()->Handle());

        // A change takes the old font out of the DC before the font is freed.
        canvas.Font()->SetSize(20);
        // Between the change and the next draw, the DC holds its original font again.
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), before[0]);
        canvas.TextOut(0, 0, "x");
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), canvas.Font()->Handle());

        // Detaching restores all three original objects.
        canvas.SetHandle(nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(::GetCurrentObject(dc.get(), kinds[i]), before[i]) << i;

        // The canvas is attached and drawn with again, so its destructor, which runs before the
        // DC's, has objects to put back.
        canvas.SetHandle(dc.get());
        canvas.LineTo(5, 5);
        canvas.TextOut(0, 0, "y");
    } // and when the canvas goes first
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(::GetCurrentObject(dc.get(), kinds[i]), before[i]) << i;
    ::SelectObject(dc.get(), oldBitmap);
}

TEST(ForeignDc, NoDcDrawsNothingAndDoesNotFail)
{
    TCanvas canvas;
    // Without a DC every draw does nothing, TextWidth reports 0 and Pixels reports -1.
    canvas.FillRect(Rect(0, 0, 5, 5));
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(canvas.Handle(), nullptr);
    EXPECT_EQ(canvas.TextWidth("x"), 0);
    EXPECT_EQ(canvas.Pixels(0, 0), -1);
}

// A derived canvas gets its DC through CreateHandle when first needed.
TEST(ForeignDc, CreateHandleIsAskedForTheDc)
{
    struct LazyCanvas : TCanvas
    {
        HDC dc = nullptr;
        int asked = 0;
        // Called when a draw finds no DC; once SetHandle has run, the second SetPixels finds the
        // DC and does not ask again, so asked stays 1.
        void CreateHandle() override
        {
            ++asked;
            SetHandle(dc);
        }
    };
    TBitmap bmp;
    bmp.SetSize(4, 4);
    LazyCanvas canvas;
    // Borrows the bitmap's DC, so a pixel set through LazyCanvas can be read through the bitmap's
    // own canvas.
    canvas.dc = bmp.Canvas()->Handle();
    canvas.SetPixels(1, 1, clRed);
    canvas.SetPixels(2, 2, clRed);
    EXPECT_EQ(canvas.asked, 1);
    EXPECT_EQ(bmp.Canvas()->Pixels(1, 1), clRed);
    // Detached before the canvas is destroyed, so it lets go of the borrowed DC first.
    canvas.SetHandle(nullptr);
}

class BitmapTest : public ::testing::Test
{
  protected:
    // A 6 x 4 picture in Magenta with one red pixel at (1, 1) and one blue at (4, 2).
    void SetUp() override
    {
        Source.SetSize(6, 4);
        Source.Canvas()->Brush()->SetColor(Magenta);
        Source.Canvas()->FillRect(Rect(0, 0, 6, 4));
        Source.Canvas()->SetPixels(1, 1, clRed);
        Source.Canvas()->SetPixels(4, 2, clBlue);
        Dest.SetSize(20, 20);
        Dest.Canvas()->Brush()->SetColor(clLime);
        Dest.Canvas()->FillRect(Rect(0, 0, 20, 20));
    }
    TColor At(int x, int y) { return Dest.Canvas()->Pixels(x, y); }

    TBitmap Source;
    TBitmap Dest;
};

TEST_F(BitmapTest, OpaqueDrawCopiesEveryPixel)
{
    // The source lands at (3, 5)..(8, 8): its red pixel (1, 1) ends at (4, 6), while (9, 5) and
    // (3, 9) lie just past its right and bottom edges.
    Dest.Canvas()->Draw(3, 5, &Source);
    EXPECT_EQ(At(3, 5), Magenta);
    EXPECT_EQ(At(4, 6), clRed);
    EXPECT_EQ(At(8, 8), Magenta);
    EXPECT_EQ(At(9, 5), clLime);
    EXPECT_EQ(At(3, 9), clLime);
}

TEST_F(BitmapTest, TransparentDrawKeepsTheDestinationUnderTheBottomLeftColour)
{
    Source.SetTransparent(true);
    // In automatic mode the transparent colour comes from the bottom-left pixel, which is Magenta
    // here.
    EXPECT_EQ(Source.TransparentColor(), Magenta);
    Dest.Canvas()->Draw(3, 5, &Source);
    EXPECT_EQ(At(3, 5), clLime);
    EXPECT_EQ(At(8, 8), clLime);
    EXPECT_EQ(At(4, 6), clRed);
    // Blue at (4, 2), offset by (3, 5), lands at (7, 7).
    EXPECT_EQ(At(7, 7), clBlue);
}

TEST_F(BitmapTest, AFixedTransparentColourIsUsedInstead)
{
    Source.SetTransparent(true);
    Source.SetTransparentColor(clRed);
    // Setting a colour switches the mode to fixed, so red is left out and Magenta is drawn; going
    // back to tmAuto takes the bottom-left pixel again.
    EXPECT_EQ(Source.TransparentMode(), tmFixed);
    Dest.Canvas()->Draw(0, 0, &Source);
    EXPECT_EQ(At(1, 1), clLime);
    EXPECT_EQ(At(0, 0), Magenta);
    Source.SetTransparentMode(tmAuto);
    EXPECT_EQ(Source.TransparentColor(), Magenta);
}

TEST_F(BitmapTest, StretchDrawScalesThePicture)
{
    // 6 x 4 into 12 x 8 scales by two, so blue at (4, 2) covers (8..9, 4..5) and (9, 5) is blue,
    // while x = 12 lies past the target.
    Dest.Canvas()->StretchDraw(Rect(0, 0, 12, 8), &Source);
    EXPECT_EQ(At(2, 2), clRed); // (1, 1) doubled covers (2..3, 2..3)
    EXPECT_EQ(At(3, 3), clRed);
    EXPECT_EQ(At(9, 5), clBlue);
    EXPECT_EQ(At(12, 0), clLime);
}

TEST_F(BitmapTest, CopyRectCopiesAPartOfAnotherCanvas)
{
    // The source Rect(3, 1, 6, 3) is 3 x 2 and goes to (10, 10)..(12, 11), so blue (4, 2) lands at
    // (11, 11) and x = 13 is outside.
    Dest.Canvas()->CopyRect(Rect(10, 10, 13, 12), Source.Canvas(), Rect(3, 1, 6, 3));
    EXPECT_EQ(At(10, 10), Magenta);
    EXPECT_EQ(At(11, 11), clBlue);
    EXPECT_EQ(At(13, 10), clLime);
}

TEST_F(BitmapTest, SameSizeKeepsTheBitmapAndAGrownOneKeepsThePicture)
{
    int changes = 0;
    Source.OnChange = [&](TObject *) { ++changes; };
    HBITMAP before = Source.Handle();
    Source.SetSize(6, 4);
    // Resizing to the current size keeps the same HBITMAP and fires no change.
    EXPECT_EQ(Source.Handle(), before);
    EXPECT_EQ(changes, 0);

    // Growing keeps the old pixels where they were and fills the new area white, as (9, 7) shows.
    Source.SetSize(10, 8);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Source.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(Source.Canvas()->Pixels(4, 2), clBlue);
    EXPECT_EQ(Source.Canvas()->Pixels(9, 7), clWhite);

    // A zero width empties the bitmap and frees its handle.
    Source.SetSize(0, 8);
    EXPECT_TRUE(Source.Empty());
    EXPECT_EQ(Source.Handle(), nullptr);
}

TEST_F(BitmapTest, HandleLeavesTheCanvasDcSoOthersCanSelectIt)
{
    HBITMAP handle = Source.Handle();
    vcl::MemoryDcHandle dc(::CreateCompatibleDC(nullptr));
    // Selecting the bitmap into another DC only works if the canvas's DC has let go of it, which
    // Handle() is expected to ensure.
    HGDIOBJ old = ::SelectObject(dc.get(), handle);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(::GetPixel(dc.get(), 1, 1), static_cast<COLORREF>(clRed));
    ::SetPixel(dc.get(), 2, 2, RGB(0, 0, 0));
    ::SelectObject(dc.get(), old);
    EXPECT_EQ(Source.Canvas()->Pixels(2, 2), clBlack); // the canvas takes it back
}

TEST_F(BitmapTest, AssignCopiesThePictureAndItsTransparency)
{
    Source.SetTransparent(true);
    Source.SetTransparentColor(clBlue);
    TBitmap copy;
    copy.Assign(&Source);
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.Height(), 4);
    // The copy gets its own HBITMAP, so drawing on Source afterwards leaves the copy's red pixel
    // as it was.
    EXPECT_NE(copy.Handle(), Source.Handle());
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clRed);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.TransparentColor(), clBlue);
    Source.Canvas()->SetPixels(1, 1, clLime);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clRed);
    // Assigning null empties the copy.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST_F(BitmapTest, ReleaseHandleGivesTheBitmapAway)
{
    // Ownership of the HBITMAP moves to taken, and Source is left empty with no handle.
    vcl::BitmapHandle taken(Source.ReleaseHandle());
    EXPECT_TRUE(taken);
    EXPECT_TRUE(Source.Empty());
    EXPECT_EQ(Source.Handle(), nullptr);
    BITMAP bm = {};
    ASSERT_TRUE(::GetObjectA(taken.get(), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 6);
}

TEST(BitmapResource, LoadsByNameAndLeavesThePictureOnAMissingName)
{
    TBitmap bmp;
    // Loads a bitmap resource linked into the test executable.
    ASSERT_TRUE(bmp.LoadFromResourceName(::GetModuleHandleA(nullptr), "TESTPICTURE"));
    EXPECT_EQ(bmp.Width(), 16);
    EXPECT_EQ(bmp.Height(), 16);
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), Magenta);
    EXPECT_EQ(bmp.Canvas()->Pixels(4, 4), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixels(11, 11), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixels(12, 11), Magenta);
    bmp.Canvas()->SetPixels(0, 0, clGray); // a device bitmap: any colour can be drawn
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), clGray);

    // Failed loads by name or by ID return false and leave the 16 x 16 picture already loaded in
    // place.
    EXPECT_FALSE(bmp.LoadFromResourceName(::GetModuleHandleA(nullptr), "NO SUCH PICTURE"));
    EXPECT_FALSE(bmp.LoadFromResourceID(::GetModuleHandleA(nullptr), 31999));
    EXPECT_EQ(bmp.Width(), 16);
    EXPECT_EQ(bmp.Canvas()->Pixels(4, 4), clRed);
}

} // namespace
