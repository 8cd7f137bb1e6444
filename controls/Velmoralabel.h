// TVelmoraLabel: a one-line label whose caption carries a small inline mark-up for bold,
// italic, underline and colour (the about box uses it, also for its links).
//
// Mark-up, tags compared without regard to case:
//   <b> </b>, <i> </i>, <u> </u>  bold, italic, underline on / off
//   <cRRGGBB>                     text colour from hexadecimal red, green and blue pairs
//                                 (<cFF0000> is red); the colour before it is remembered
//   </c>                          back to the remembered colour (at first the font's); one level
// A "<" that starts none of these is text and is drawn. A "<c" of the tag's shape whose pairs
// are not hexadecimal is skipped and leaves the colour as it was. "&lt;" and "&gt;" are drawn as
// written (only GetOnlyText decodes them). There is no line breaking and no accelerator
// character: "&" is an ordinary character.
//
// The label sizes itself to its marked-up text (AutoSize): the width follows the text, the
// height stays; a right-justified label keeps its right edge. The text is drawn character by
// character, each at the sum of the widths before it, so the drawing matches the measure.
#pragma once

#include "framework/StdCtrls.h"

#include <vector>

// A piece of a caption drawn in one look.
struct TMarkupRun
{
    AnsiString Text;
    TFontStyles Style;
    TColor Color = clBlack;
};

// Splits a marked-up caption into runs of one look each, starting from Style and Color (the
// font's); tags leave no text. Neighbouring characters of the same look share one run.
std::vector<TMarkupRun> ParseMarkup(const AnsiString &Caption, TFontStyles Style, TColor Color);

// The caption without mark-up: every "<...>" up to the next ">" is dropped, known tag or not;
// "&lt;" becomes "<" and "&gt;" becomes ">" (compared with case). A "<" with no ">" after it
// is kept as text.
AnsiString MarkupPlainText(const AnsiString &Caption);

class TVelmoraLabel : public TCustomLabel
{
  public:
    explicit TVelmoraLabel(TComponent *AOwner);

    // The caption as plain text (MarkupPlainText).
    AnsiString GetOnlyText() const;
    // The width of marked-up Text in the label's font: the sum of the widths of its characters,
    // each in the style the tags before it set.
    int GetTextWidth(const AnsiString &Text);
    // Sizes the label by its marked-up text when switched on. (Hides the plain label's
    // version: call it on a TVelmoraLabel.)
    void SetAutoSize(bool Value);

  protected:
    void Paint() override;
    void WndProc(TMessage &Message) override;
    void Loaded() override;
    // Replaces the plain label's sizing (see above); nothing while loading or without AutoSize.
    void AdjustBounds();
    // Draws the caption on Target within R, placed by Alignment and Layout. Flags are unused
    // (kept for the label's drawing interface).
    void DoDrawText(TCanvas *Target, const TRect &R, UINT Flags);

  private:
    // Holds the picture while it is drawn; its memory DC also serves for measuring.
    TBitmap FBuffer;
};
