/*
 * Supplies the shared look's pictures and the geometry of the widgets' parts. LoadXPPicture takes
 * a picture from the program's resources and, when that fails, sizes the bitmap and draws an
 * equivalent picture on its canvas, with the two cells side by side. The rectangle functions then
 * pick a cell out of either source and place the widgets' parts from their sizes. Everything is
 * computed from the arguments alone, with no state kept between calls.
 */
#include "controls/Xplook.h"

namespace
{

// Any value other than CheckButton and RadioButton, ComboButton included, falls through to
// "COMBOBTN".
const char *ResourceName(XPPicture Picture)
{
    switch (Picture)
    {
    case XPPicture::CheckButton:
        return "CHECKBTN";
    case XPPicture::RadioButton:
        return "RADIOBTN";
    case XPPicture::ComboButton:
        break;
    }
    return "COMBOBTN";
}

// The pictures as the resources have them, for a module linked without them. The corners of
// the round and the drop-down cells are magenta, the colour the widgets draw them transparent by.
constexpr TColor Transparent = XPColor(255, 0, 255);
constexpr TColor BoxFrame = XPColor(28, 81, 128);
constexpr TColor Mark = XPColor(33, 161, 33);

void DrawCheckCell(TCanvas *Canvas, int X, bool Checked)
{
    Canvas->Brush()->SetColor(BoxFrame);
    Canvas->FrameRect(Bounds(X, 0, XPCheckCellSize, XPCheckCellSize));
    Canvas->Brush()->SetColor(clWhite);
    Canvas->FillRect(Bounds(X + 1, 1, XPCheckCellSize - 2, XPCheckCellSize - 2));
    if (!Checked)
        return;
    // A tick three pixels thick, from the left middle down and up to the right.
    Canvas->Pen()->SetColor(Mark);
    for (int dy = 0; dy < 3; ++dy)
    {
        Canvas->MoveTo(X + 3, 5 + dy);
        Canvas->LineTo(X + 5, 7 + dy);
        Canvas->LineTo(X + 10, 2 + dy);
    }
}

void DrawRadioCell(TCanvas *Canvas, int X, bool Checked)
{
    // The whole cell is filled with the transparent colour first, so the corners outside the
    // ellipse keep it.
    Canvas->Brush()->SetColor(Transparent);
    Canvas->FillRect(Bounds(X, 0, XPCheckCellSize, XPCheckCellSize));
    Canvas->Pen()->SetColor(BoxFrame);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Ellipse(X, 0, X + XPCheckCellSize, XPCheckCellSize);
    if (!Checked)
        return;
    Canvas->Pen()->SetColor(Mark);
    Canvas->Brush()->SetColor(Mark);
    Canvas->Ellipse(X + 4, 4, X + 9, 9);
}

void DrawComboCell(TCanvas *Canvas, int X, bool Pressed)
{
    Canvas->Brush()->SetColor(Transparent);
    Canvas->FillRect(Bounds(X, 0, 15, 17));
    Canvas->Pen()->SetColor(Pressed ? XPColor(97, 128, 194) : XPColor(180, 200, 246));
    Canvas->Brush()->SetColor(Pressed ? XPColor(152, 181, 226) : XPColor(193, 211, 251));
    Canvas->RoundRect(X, 0, X + 15, 17, 3, 3);
    // The arrow: a small triangle pointing down, in the middle.
    Canvas->Pen()->SetColor(XPColor(77, 97, 133));
    // Each row is one pixel shorter at both ends, since LineTo leaves out its end point: row 0
    // covers x + 4 to x + 10 at y 7, and row 2 covers x + 6 to x + 8 at y 9, the tip.
    for (int row = 0; row < 3; ++row)
    {
        Canvas->MoveTo(X + 4 + row, 7 + row);
        Canvas->LineTo(X + 11 - row, 7 + row);
    }
}

void DrawPicture(TBitmap *Bitmap, XPPicture Picture)
{
    TCanvas *canvas = Bitmap->Canvas();
    // For check and radio, cell 0 is the checked state, as CheckCellSource expects; for the combo
    // button, cell 1 is the pressed one, as ComboButtonSource expects.
    for (int cell = 0; cell < 2; ++cell)
        switch (Picture)
        {
        case XPPicture::CheckButton:
            DrawCheckCell(canvas, cell * XPCheckCellSize, cell == 0);
            break;
        case XPPicture::RadioButton:
            DrawRadioCell(canvas, cell * XPCheckCellSize, cell == 0);
            break;
        case XPPicture::ComboButton:
            DrawComboCell(canvas, cell * 15, cell == 1);
            break;
        }
}

} // namespace

void LoadXPPicture(TBitmap *Bitmap, XPPicture Picture)
{
    // The resource is looked up in the executable's own module; when the load reports failure, the
    // picture is drawn instead.
    if (Bitmap->LoadFromResourceName(GetModuleHandleA(nullptr), ResourceName(Picture)))
        return;
    // These sizes follow the resource layout: 30 x 17 holds two 15-pixel combo cells, and 26 x 13
    // holds two 13-pixel check cells.
    if (Picture == XPPicture::ComboButton)
        Bitmap->SetSize(30, 17);
    else
        Bitmap->SetSize(2 * XPCheckCellSize, XPCheckCellSize);
    DrawPicture(Bitmap, Picture);
}

TRect CheckCellSource(bool Checked)
{
    // Right and bottom edges are exclusive, so each rectangle covers exactly one 13-pixel cell.
    return Checked ? Rect(0, 0, 13, 13) : Rect(13, 0, 26, 13);
}

// Height 20 puts the cell's top at (20 - 13) / 2 = 3; Height 10 gives (10 - 13) / 2 = -1, because
// -1.5 truncates toward zero.
TRect CheckCellDest(int Height)
{
    // Division rounds toward zero, also for a control lower than the cell.
    return Bounds(0, (Height - XPCheckCellSize) / 2, XPCheckCellSize, XPCheckCellSize);
}

TRect CheckCaptionRect(int Width, int Height)
{
    return Rect(17, 0, Width, Height);
}

XPButtonColors ButtonColors(bool Enabled, bool Pressed)
{
    // A disabled button gets these colours whatever Pressed says.
    if (!Enabled)
        return {XPColor(201, 199, 186), XPColor(244, 244, 243)};
    return {XPColor(0, 59, 115), Pressed ? XPColor(235, 235, 235) : clWhite};
}

// A pressed button has dark lines at the top and left with light lines just inside them; otherwise
// the lines lie along the bottom and right. The focus lines are appended last, so they are drawn
// over the two bottom lines at the same coordinates. For 75 x 23 the unpressed dark bottom line
// runs from (2, 21) up to (73, 21).
std::vector<XPLine> ButtonShading(int W, int H, bool Pressed, bool FocusLine)
{
    constexpr TColor dark = XPColor(224, 217, 207);
    constexpr TColor light = XPColor(236, 233, 224);
    std::vector<XPLine> lines;
    if (Pressed)
    {
        lines = {{dark, {2, 1}, {W - 2, 1}},
                 {dark, {1, 2}, {1, H - 2}},
                 {light, {1, 2}, {W - 1, 2}},
                 {light, {2, 1}, {2, H - 2}}};
        return lines;
    }
    lines = {{dark, {2, H - 2}, {W - 2, H - 2}},
             {dark, {W - 2, 2}, {W - 2, H - 2}},
             {light, {1, H - 3}, {W - 1, H - 3}},
             {light, {W - 3, 1}, {W - 3, H - 2}}};
    if (FocusLine)
    {
        lines.push_back({XPColor(89, 143, 217), {2, H - 2}, {W - 2, H - 2}});
        lines.push_back({XPColor(115, 161, 211), {1, H - 3}, {W - 1, H - 3}});
    }
    return lines;
}

TRect ComboButtonRect(int W, int H)
{
    // For a 100 x 21 combo box this gives x 83 to 98 and y 2 to 19: 15 x 17, the size of one
    // COMBOBTN cell.
    return Rect(W - 17, 2, W - 2, H - 2);
}

TRect ComboButtonSource(bool Pressed)
{
    return Pressed ? Rect(15, 0, 30, 17) : Rect(0, 0, 15, 17);
}

TRect ComboButtonClip(int ClientWidth, int ClientHeight)
{
    return Rect(ClientWidth - 16, 0, ClientWidth, ClientHeight);
}

TRect GroupFrameRect(int Width, int Height, int H)
{
    // The frame's top sits at H / 2, so the caption's line straddles it; H 13 gives a top of 6.
    return Rect(0, H / 2, Width, Height);
}

TRect GroupCaptionRect(int TextWidth, int H)
{
    // The 6 spare pixels are split around the text by DT_CENTER in Paint, leaving 3 on each side.
    return Rect(8, 0, 8 + TextWidth + 6, H);
}
