/*
 * Turns a caption with a small mark-up into styled, coloured runs of text and draws them. The
 * mark-up is "<b>", "<i>", "<u>" and their closing tags, "<cRRGGBB>" and "</c>", all matched
 * ignoring case. ParseMarkup feeds both the measuring that sizes the label and the painting.
 * Painting goes character by character into an off-screen bitmap, which is then copied to the
 * label. AdjustBounds runs after loading, on each text or font change and when AutoSize changes.
 */
#include "controls/Velmoralabel.h"

#include <cstring>

// --- Mark-up ----------------------------------------------------------------------------------

namespace
{

// "<c" + six characters + ">".
constexpr size_t ColorTagLength = 9;

bool StartsWithNoCase(const AnsiString &Text, size_t Pos, const char *Tag)
{
    const size_t length = std::strlen(Tag);
    // The length check comes first, so a tag running past the end of Text never matches.
    return Pos + length <= Text.size() && _strnicmp(Text.c_str() + Pos, Tag, length) == 0;
}

int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// The colour of the six hexadecimal digits at Digits (red, green, blue pairs), or -1.
TColor HexColor(const char *Digits)
{
    int value[3];
    for (int i = 0; i < 3; ++i)
    {
        // Example: "FF8000" gives pairs 255, 128 and 0, so RGB(255, 128, 0); one non-hex character
        // makes the whole tag no colour.
        const int high = HexDigit(Digits[2 * i]), low = HexDigit(Digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return -1;
        value[i] = high * 16 + low;
    }
    return static_cast<TColor>(RGB(value[0], value[1], value[2]));
}

struct TStyleTag
{
    const char *Tag;
    TFontStyle Style;
    bool On;
};
const TStyleTag StyleTags[] = {{"<b>", fsBold, true},      {"</b>", fsBold, false},
                               {"<i>", fsItalic, true},    {"</i>", fsItalic, false},
                               {"<u>", fsUnderline, true}, {"</u>", fsUnderline, false}};

} // namespace

std::vector<TMarkupRun> ParseMarkup(const AnsiString &Caption, TFontStyles Style, TColor Color)
{
    std::vector<TMarkupRun> runs;
    // Only one earlier colour is kept. In "<cFF0000>a<c00FF00>b</c>c", "c" goes back to red, and a
    // second "</c>" would leave it red.
    TColor remembered = Color;
    auto add = [&](char C) {
        // Consecutive characters with the same style and colour share a run; any change opens a
        // new run.
        if (runs.empty() || !(runs.back().Style == Style) || runs.back().Color != Color)
            runs.push_back(TMarkupRun{AnsiString(), Style, Color});
        runs.back().Text += C;
    };
    const size_t length = Caption.size();
    size_t i = 0;
    while (i < length)
    {
        if (Caption[i] != '<')
        {
            add(Caption[i++]);
            continue;
        }
        bool tag = false;
        for (const TStyleTag &s : StyleTags)
            if (StartsWithNoCase(Caption, i, s.Tag))
            {
                if (s.On)
                    Style.Include(s.Style);
                else
                    Style.Exclude(s.Style);
                i += std::strlen(s.Tag);
                tag = true;
                break;
            }
        if (tag)
            continue;
        if (StartsWithNoCase(Caption, i, "</c>"))
        {
            Color = remembered;
            i += 4;
            continue;
        }
        // The closing ">" must be the ninth character, so "<c" followed by six characters and ">"
        // is the only shape taken as a colour tag.
        if (StartsWithNoCase(Caption, i, "<c") && i + ColorTagLength <= length &&
            Caption[i + ColorTagLength - 1] == '>')
        {
            const TColor color = HexColor(Caption.c_str() + i + 2);
            if (color >= 0)
            {
                remembered = Color;
                Color = color;
            }
            i += ColorTagLength;
            continue;
        }
        // No tag: the "<" is text (also a "<c" that is not a colour tag, so no text is lost).
        add(Caption[i++]);
    }
    return runs;
}

AnsiString MarkupPlainText(const AnsiString &Caption)
{
    AnsiString text;
    const size_t length = Caption.size();
    size_t i = 0;
    while (i < length)
    {
        const char c = Caption[i];
        if (c == '<')
        {
            // Everything from "<" to the next ">" is dropped, whether or not ParseMarkup knows the
            // tag; "a<x>b" gives "ab".
            const size_t close = Caption.find('>', i + 1);
            if (close != AnsiString::npos)
            {
                i = close + 1;
                continue;
            }
            // Unclosed: not a tag, and the text after it must not vanish.
            text += c;
            ++i;
        }
        else if (Caption.compare(i, 4, "&lt;") == 0)
        {
            text += '<';
            i += 4;
        }
        else if (Caption.compare(i, 4, "&gt;") == 0)
        {
            text += '>';
            i += 4;
        }
        else
        {
            text += c;
            ++i;
        }
    }
    return text;
}

// --- TVelmoraLabel ----------------------------------------------------------------------------

namespace
{

// The width of the runs on Target, whose font starts as Font; the font is left in the last
// run's style.
int MeasureRuns(TCanvas *Target, TFont *Font, const std::vector<TMarkupRun> &Runs)
{
    Target->SetFont(Font);
    int width = 0;
    for (const TMarkupRun &run : Runs)
    {
        Target->Font()->SetStyle(run.Style);
        for (char c : run.Text)
            width += Target->TextWidth(AnsiString(1, c));
    }
    return width;
}

} // namespace

TVelmoraLabel::TVelmoraLabel(TComponent *AOwner) : TCustomLabel(AOwner)
{
}

AnsiString TVelmoraLabel::GetOnlyText() const
{
    return MarkupPlainText(Caption());
}

int TVelmoraLabel::GetTextWidth(const AnsiString &Text)
{
    // The runs start from the font's own style and colour, as in DoDrawText.
    return MeasureRuns(FBuffer.Canvas(), Font(),
                       ParseMarkup(Text, Font()->Style(), Font()->Color()));
}

void TVelmoraLabel::SetAutoSize(bool Value)
{
    if (Value == AutoSize())
        return;
    // The plain label would size by the text with its tags; this label sizes itself.
    const TRect bounds = BoundsRect();
    TCustomLabel::SetAutoSize(Value);
    SetBoundsRect(bounds);
    AdjustBounds();
}

void TVelmoraLabel::AdjustBounds()
{
    if (Loading() || !AutoSize())
        return;
    // Only the width follows the text; the height stays as it is.
    const int width = GetTextWidth(Caption()) + ClientRect().left;
    int left = Left();
    if (Alignment() == taRightJustify)
        left += Width() - width;
    SetBounds(left, Top(), width, Height());
}

void TVelmoraLabel::Loaded()
{
    TCustomLabel::Loaded();
    AdjustBounds();
}

void TVelmoraLabel::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        // Both messages return without reaching the base class; the label resizes and repaints
        // itself.
        AdjustBounds();
        Invalidate();
        return;
    case CM_DIALOGCHAR:
        return; // no accelerator characters: "&" is text here
    }
    TCustomLabel::WndProc(Message);
}

void TVelmoraLabel::Paint()
{
    const int width = Width(), height = Height();
    if (width <= 0 || height <= 0)
        return;
    // Drawing into a buffer first and then copying it over means the label is drawn in one step.
    FBuffer.SetSize(width, height);
    TCanvas *buffer = FBuffer.Canvas();
    if (Transparent())
    {
        // What the parent painted under the label is the background.
        ::BitBlt(buffer->Handle(), 0, 0, width, height, Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    else
    {
        buffer->Brush()->SetColor(Color());
        buffer->FillRect(Rect(0, 0, width, height));
    }
    DoDrawText(buffer, ClientRect(), 0);
    ::BitBlt(Canvas()->Handle(), 0, 0, width, height, buffer->Handle(), 0, 0, SRCCOPY);
}

void TVelmoraLabel::DoDrawText(TCanvas *Target, const TRect &R, UINT Flags)
{
    (void)Flags;
    const AnsiString caption = Caption();
    const std::vector<TMarkupRun> runs = ParseMarkup(caption, Font()->Style(), Font()->Color());

    Target->SetFont(Font());
    // The text is one line high, placed by the height of "Ag" within R.
    const int textHeight = Target->TextHeight("Ag");
    int y = R.top;
    if (Layout() == tlCenter)
        y = R.top + (R.bottom - R.top - textHeight) / 2;
    else if (Layout() == tlBottom)
        y = R.bottom - textHeight;

    int x = R.left;
    if (Alignment() != taLeftJustify)
    {
        const int textWidth = MeasureRuns(Target, Font(), runs);
        // For these alignments x is measured from the control's Width, not from R. With Width 100
        // and text 60 wide, right alignment gives x 40 and centring gives x 20.
        x = Alignment() == taRightJustify ? Width() - textWidth : (Width() - textWidth) / 2;
    }

    // Every run sets its whole look, so an unbalanced tag cannot carry over from measuring.
    Target->Brush()->SetStyle(bsClear);
    for (const TMarkupRun &run : runs)
    {
        // Each run sets its own style and colour, so the style that MeasureRuns leaves on the font
        // is overwritten.
        Target->Font()->SetStyle(run.Style);
        Target->Font()->SetColor(run.Color);
        for (char c : run.Text)
        {
            const AnsiString one(1, c);
            Target->TextOut(x, y, one);
            x += Target->TextWidth(one);
        }
    }
}
