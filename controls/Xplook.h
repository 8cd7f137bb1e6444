// The flat, rounded look shared by the XP-look widgets (Xpbutton, Xpedit, Xpcombobox,
// Xpcheckbox, Xpradiobutton, Xpgroupbox, Xpanel): their colours, the geometry of their parts and
// the three small pictures they draw from. The arithmetic is plain functions, so it is tested
// without windows; the widgets only hand it their sizes and states.
#pragma once

#include "framework/Graphics.h"

#include <vector>

// A colour of the look from its red, green and blue parts (0x00BBGGRR).
constexpr TColor XPColor(int Red, int Green, int Blue)
{
    return Red | Green << 8 | Blue << 16;
}

constexpr TColor XPBorderColor = XPColor(127, 157, 185); // edit and combo frame
constexpr TColor XPGroupLineColor = XPColor(128, 128, 128);
constexpr TColor XPFocusedColor = XPColor(0, 0, 255); // caption of a focused check or radio box

// The pictures in the program's resources, 24 bits per pixel:
//   "CHECKBTN" 26 x 13: checked box at x 0-12, unchecked box at x 13-25;
//   "RADIOBTN" 26 x 13: the same for the round button;
//   "COMBOBTN" 30 x 17: the drop-down button, normal at x 0-14, pressed at x 15-29.
enum class XPPicture
{
    CheckButton,
    RadioButton,
    ComboButton
};
// Loads the picture into Bitmap. A module built without it gets the same picture drawn here, so
// a widget never shows an empty square.
void LoadXPPicture(TBitmap *Bitmap, XPPicture Picture);
// The size of a cell of the check and radio pictures.
constexpr int XPCheckCellSize = 13;

// --- Check box and radio button ---------------------------------------------------------------

// The cell of "CHECKBTN" or "RADIOBTN" for the state.
TRect CheckCellSource(bool Checked);
// Where the cell goes in a control of this height: at x 0, centred, rounded toward zero.
TRect CheckCellDest(int Height);
// The caption's area: from x 17 to the width, the full height.
TRect CheckCaptionRect(int Width, int Height);

// --- Push button ------------------------------------------------------------------------------

struct XPButtonColors
{
    TColor Pen;
    TColor Brush;
};
XPButtonColors ButtonColors(bool Enabled, bool Pressed);

struct XPLine
{
    TColor Color;
    TPoint From;
    TPoint To; // excluded, as LineTo draws
};
// The inner shading of an enabled button of W x H pixels, in drawing order. FocusLine: the
// button shows that Enter would press it (focused or default, not pressed, a tab stop).
std::vector<XPLine> ButtonShading(int W, int H, bool Pressed, bool FocusLine);
// The corner ellipse of the button's rounded rectangle.
constexpr int XPButtonCorner = 5;

// --- Edit box and combo box -------------------------------------------------------------------

// The height of an auto-sized edit box for a font of this text height.
inline int EditAutoHeight(int TextHeight)
{
    return TextHeight + 4;
}
// The width of the edit box's frame on every side.
constexpr int XPEditFrame = 2;
// The drop-down button of a combo box of W x H pixels: from (W - 17, 2) to (W - 2, H - 2).
TRect ComboButtonRect(int W, int H);
// The cell of "COMBOBTN": the pressed button or the normal one.
TRect ComboButtonSource(bool Pressed);
// The part of the client area the combo box leaves to its button (from ClientWidth - 16).
TRect ComboButtonClip(int ClientWidth, int ClientHeight);

// --- Group box --------------------------------------------------------------------------------

// The rounded frame under a caption of text height H.
TRect GroupFrameRect(int Width, int Height, int H);
// The caption's box for a text of TextWidth pixels: from x 8, H high, with 6 pixels to spare.
TRect GroupCaptionRect(int TextWidth, int H);
constexpr int XPGroupCorner = 8;
