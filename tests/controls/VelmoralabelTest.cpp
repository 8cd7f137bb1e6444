// The mark-up label: the parser and the plain text directly, then the label on a hidden form,
// sized by its marked-up text and painted into a memory bitmap.
#include "controls/Velmoralabel.h"

#include "support/WindowTesting.h"

#include <memory>

namespace
{

// --- Parser -----------------------------------------------------------------------------------

constexpr TColor Base = 0x123456;
const TFontStyles Plain;
const TFontStyles Bold{fsBold};

// A run written compactly: text, style, colour.
struct ExpectedRun
{
    const char *Text;
    TFontStyles Style;
    TColor Color;
};

// Each caption is parsed with the empty style and Base as the font's own look, and the runs must
// match in count, text, style and colour. Tag names match in either case ("<B>" opens and "</b>"
// closes), and an unclosed tag lasts to the end. Adjacent text of the same look becomes one run
// ("c" and "d" give "cd"), and a tag pair with nothing between gives no run. The six hex digits of
// a colour tag are read as red, green and blue, so 0000FF gives clBlue and FF0000 gives clRed.
TEST(MarkupParser, TagsSwitchTheLookOfTheRunsAfterThem)
{
    struct Case
    {
        const char *Caption;
        std::vector<ExpectedRun> Runs;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain", Plain, Base}}},
        {"A<b>B</b>C", {{"A", Plain, Base}, {"B", Bold, Base}, {"C", Plain, Base}}},
        {"<B>x</b>y<b>z", {{"x", Bold, Base}, {"y", Plain, Base}, {"z", Bold, Base}}},
        {"<i><U>x</I>y</u>z",
         {{"x", TFontStyles{fsItalic, fsUnderline}, Base},
          {"y", TFontStyles{fsUnderline}, Base},
          {"z", Plain, Base}}},
        {"<c0000FF>x</c>y", {{"x", Plain, clBlue}, {"y", Plain, Base}}},
        {"<cff0000>x", {{"x", Plain, clRed}}},
        // One level: the second "</c>" goes back to red as well.
        {"<cFF0000>a<c00FF00>b</c>c</c>d",
         {{"a", Plain, clRed}, {"b", Plain, clLime}, {"cd", Plain, clRed}}},
        {"</c>x", {{"x", Plain, Base}}},
        // A colour tag of the right shape with other characters: skipped, colour unchanged.
        {"<cGG0000>x", {{"x", Plain, Base}}},
        // Not tags: drawn as written, nothing lost.
        {"a<x>b", {{"a<x>b", Plain, Base}}},
        {"&lt;b&gt;", {{"&lt;b&gt;", Plain, Base}}},
        {"x<cool", {{"x<cool", Plain, Base}}},
        {"<c12345>x", {{"<c12345>x", Plain, Base}}},
        {"<", {{"<", Plain, Base}}},
        {"1 < 2 <b", {{"1 < 2 <b", Plain, Base}}},
        {"<<b>x", {{"<", Plain, Base}, {"x", Bold, Base}}},
        {"<b></b>", {}},
    };
    for (const Case &c : cases)
    {
        // The loop shares one test body, so the caption is added to every failure message to show
        // which case failed.
        SCOPED_TRACE(c.Caption);
        const std::vector<TMarkupRun> runs = ParseMarkup(c.Caption, Plain, Base);
        // ASSERT rather than EXPECT, so the loop below never indexes past the shorter of the two
        // lists when the counts differ.
        ASSERT_EQ(c.Runs.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(c.Runs[i].Text, runs[i].Text) << i;
            EXPECT_EQ(c.Runs[i].Style.Bits(), runs[i].Style.Bits()) << i;
            EXPECT_EQ(c.Runs[i].Color, runs[i].Color) << i;
        }
    }
}

// Style tags work on top of the font's style rather than replacing it. With Bold as the base, "a"
// is bold, "</b>" removes bold so "b" is plain, and "<i>" adds italic to that plain style, so "c"
// is italic only.
TEST(MarkupParser, StyleTagsWorkOnTheFontsOwnStyle)
{
    const std::vector<TMarkupRun> runs = ParseMarkup("a</b>b<i>c", Bold, Base);
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ(Bold.Bits(), runs[0].Style.Bits());
    EXPECT_EQ(Plain.Bits(), runs[1].Style.Bits());
    EXPECT_EQ(TFontStyles{fsItalic}.Bits(), runs[2].Style.Bits());
}

// MarkupPlainText drops every span from a '<' to the next '>', known tag or not: "a<x>b" gives
// "ab", and "<<b>>x" loses "<<b>" and keeps ">x". A '<' with no '>' after it stays as text. Only
// the lowercase &lt; and &gt; are turned into characters.
TEST(MarkupParser, PlainTextDropsEveryTagAndDecodesTheTwoEntities)
{
    struct Case
    {
        const char *Caption, *Text;
    } cases[] = {
        {"", ""},
        {"A<b>B</b>C", "ABC"},
        {"a<x>b", "ab"},
        {"<c0000FF>x</c>y", "xy"},
        {"&lt;b&gt;", "<b>"},
        {"&LT;&amp;", "&LT;&amp;"}, // entities compare with case; others stay
        {"&lt", "&lt"},
        {"<<b>>x", ">x"},
        {"a < b", "a < b"}, // no ">" after it: text, not the start of a tag
        {"x<b>y<", "xy<"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Text, MarkupPlainText(c.Caption)) << c.Caption;
}

// --- The label --------------------------------------------------------------------------------

class LabelTest : public WindowTest
{
  protected:
    // Every label starts at (20, 30), 65 by 40, in Arial 20 black on white. CharWidth copies this
    // same font, so its widths match what the label measures.
    void SetUp() override
    {
        WindowTest::SetUp();
        // Only Form is owned by the fixture. Label stays a raw pointer created with the form as
        // its owner.
        Form.reset(MakeTestForm(300, 100));
        Label = new TVelmoraLabel(Form.get());
        Label->SetBounds(LabelLeft, LabelTop, 65, 40);
        Label->SetParent(Form.get());
        Label->Font()->SetName("Arial");
        Label->Font()->SetSize(20);
        Label->Font()->SetColor(clBlack);
        Label->SetColor(clWhite);
    }
    void TearDown() override
    {
        // The form goes first, so its windows are gone before the base class's teardown runs.
        Form.reset();
        WindowTest::TearDown();
    }

    // Widths measured on a canvas of our own, one character at a time.
    int CharWidth(char C, TFontStyles Style)
    {
        // Widths come from a separate bitmap canvas, so the expected values never depend on the
        // label's own measuring code.
        TBitmap scratch;
        scratch.Canvas()->SetFont(Label->Font());
        scratch.Canvas()->Font()->SetStyle(Style);
        return scratch.Canvas()->TextWidth(AnsiString(1, C));
    }

    void PaintForm(TColor Background = clWhite)
    {
        // The whole bitmap is filled with Background first, so any pixel the label leaves alone is
        // recognisable. WM_PAINT carries the bitmap's DC in wParam, so the form paints into memory
        // in form coordinates.
        Picture.SetSize(300, 100);
        Picture.Canvas()->Brush()->SetColor(Background);
        Picture.Canvas()->FillRect(Rect(0, 0, 300, 100));
        Form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Picture.Canvas()->Handle()));
    }
    // Pixels of a colour in the label's columns [X1, X2) (label coordinates).
    int Count(TColor Color, int X1, int X2)
    {
        // Counts exact colour matches over the label's full height, shifted by the label's
        // position on the form. Anti-aliased edge pixels count for no colour.
        int n = 0;
        for (int y = 0; y < Label->Height(); ++y)
            for (int x = X1; x < X2; ++x)
                n += Picture.Canvas()->Pixels(LabelLeft + x, LabelTop + y) == Color;
        return n;
    }

    static constexpr int LabelLeft = 20, LabelTop = 30;
    std::unique_ptr<TForm> Form;
    TVelmoraLabel *Label = nullptr;
    TBitmap Picture;
};

// AutoSize sets the width to the sum of the single-character widths, with "B" measured bold.
// Height (40) and Left stay as set. "<x>" is not a tag, so GetTextWidth measures its three
// characters as text.
TEST_F(LabelTest, AutoSizeMakesItExactlyAsWideAsItsCharacters)
{
    Label->SetCaption("A<b>B</b>C");
    EXPECT_EQ(CharWidth('A', Plain) + CharWidth('B', Bold) + CharWidth('C', Plain), Label->Width());
    EXPECT_EQ(40, Label->Height());
    EXPECT_EQ(LabelLeft, Label->Left());
    EXPECT_EQ("ABC", Label->GetOnlyText());
    EXPECT_EQ(0, Label->GetTextWidth(""));
    EXPECT_EQ(CharWidth('<', Plain) + CharWidth('x', Plain) + CharWidth('>', Plain),
              Label->GetTextWidth("<x>"));
}

// With right justification, AutoSize keeps Left + Width fixed. Growing from one plain W to three
// bold W moves Left to the left by the difference.
TEST_F(LabelTest, RightJustifiedKeepsItsRightEdge)
{
    Label->SetAlignment(taRightJustify);
    Label->SetCaption("W");
    const int right = Label->Left() + Label->Width();
    Label->SetCaption("<b>WWW</b>");
    EXPECT_EQ(3 * CharWidth('W', Bold), Label->Width());
    EXPECT_EQ(right, Label->Left() + Label->Width());
}

// Without AutoSize the bounds stay at 65 wide. Switching AutoSize on resizes at once to the bold
// "xyz" width and leaves the height at 40.
TEST_F(LabelTest, WithoutAutoSizeTheBoundsStayUntilSwitchedOn)
{
    Label->SetAutoSize(false);
    Label->SetBounds(LabelLeft, LabelTop, 65, 40);
    Label->SetCaption("<b>xyz</b>");
    EXPECT_EQ(65, Label->Width());
    Label->SetAutoSize(true);
    EXPECT_EQ(CharWidth('x', Bold) + CharWidth('y', Bold) + CharWidth('z', Bold), Label->Width());
    EXPECT_EQ(40, Label->Height());
}

TEST_F(LabelTest, ColourTagsPaintTheirTextInTheirColour)
{
    Label->SetCaption("<c0000FF>W</c>W");
    PaintForm();
    // The first run is a plain W, so its ink lies in columns [0, split) and the second W lies to
    // the right of that.
    const int split = CharWidth('W', Plain);
    // More than 20 pixels are required, so stray pixels cannot pass as a drawn glyph. An exact
    // zero of the other colour shows that no run took the wrong colour.
    EXPECT_GT(Count(clBlue, 0, split), 20);
    EXPECT_EQ(0, Count(clBlack, 0, split));
    EXPECT_GT(Count(clBlack, split, Label->Width()), 20);
    EXPECT_EQ(0, Count(clBlue, split, Label->Width()));
}

TEST_F(LabelTest, AColourTagWithoutHexDigitsLeavesTheFontColour)
{
    Label->SetCaption("<cGG0000>W");
    // The malformed colour tag is consumed and not measured, so the width is that of a single W.
    EXPECT_EQ(CharWidth('W', Plain), Label->Width());
    PaintForm();
    EXPECT_GT(Count(clBlack, 0, Label->Width()), 20);
}

TEST_F(LabelTest, BoldTextHasMoreInk)
{
    Label->SetCaption("H<b>H</b>");
    PaintForm();
    // The plain H occupies [0, split). The bold H after it must put more black pixels in its
    // columns than the plain one does.
    const int split = CharWidth('H', Plain);
    EXPECT_GT(Count(clBlack, split, Label->Width()), Count(clBlack, 0, split));
}

// The label is fixed at 200 by 60 and holds one bold W of width w. Each case gives the box that
// must hold all the ink. With w = 20, centring gives columns 90 to 110 and rows 10 to 50. The row
// bounds assume the line is at most 40 pixels high.
TEST_F(LabelTest, AlignmentAndLayoutPlaceTheText)
{
    Label->SetAutoSize(false);
    Label->SetBounds(LabelLeft, LabelTop, 200, 60);
    Label->SetCaption("<b>W</b>");
    const int w = CharWidth('W', Bold);
    struct Case
    {
        TAlignment Alignment;
        TTextLayout Layout;
        int InkLeft, InkRight; // the columns that must hold all the ink
        int InkTop, InkBottom; // the rows
    } cases[] = {
        {taLeftJustify, tlTop, 0, w, 0, 40},
        {taRightJustify, tlBottom, 200 - w, 200, 20, 60},
        {taCenter, tlCenter, (200 - w) / 2, (200 - w) / 2 + w, 10, 50},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Alignment);
        Label->SetAlignment(c.Alignment);
        Label->SetLayout(c.Layout);
        PaintForm();
        int inside = 0, outside = 0;
        // Scans the label's whole 200 by 60 area, so ink drawn anywhere outside the expected box
        // is caught.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const bool ink = Picture.Canvas()->Pixels(LabelLeft + x, LabelTop + y) == clBlack;
                const bool in =
                    x >= c.InkLeft && x < c.InkRight && y >= c.InkTop && y < c.InkBottom;
                (in ? inside : outside) += ink;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(0, outside);
    }
}

TEST_F(LabelTest, TransparentLabelKeepsWhatIsBehindIt)
{
    Label->SetCaption("W");
    Label->SetTransparent(true);
    PaintForm(clYellow);
    // The pixel is read at the label's bottom-left corner, where the W is expected to leave no
    // ink. It shows the yellow form when transparent and the label's own white when opaque.
    EXPECT_EQ(clYellow, Picture.Canvas()->Pixels(LabelLeft, LabelTop + Label->Height() - 1));
    EXPECT_GT(Count(clBlack, 0, Label->Width()), 20);
    Label->SetTransparent(false);
    PaintForm(clYellow);
    EXPECT_EQ(clWhite, Picture.Canvas()->Pixels(LabelLeft, LabelTop + Label->Height() - 1));
}

} // namespace
