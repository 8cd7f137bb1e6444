// The arithmetic of the main window's own look, kept apart from the windows that use it: the
// darkening gradient of the tool bar and the find panel, where a tool button's picture goes,
// the find panel's width and the two texts of a menu item.
#pragma once

#include "framework/Graphics.h"
#include "framework/Menus.h"
#include "framework/Types.h"

#include <vector>

// One band of the gradient: the rows Top and Top + 1 in Color.
struct TGradientBand
{
    int Top;
    TColor Color;
    bool operator==(const TGradientBand &) const = default;
};
// The bands of a surface Height rows high in Base (an RGB colour): from row 14 down, every pair
// of rows 0.8 % darker than the pair above (each channel c becomes c - c x 0.008, truncated).
// Rows 0 to 13 keep Base.
std::vector<TGradientBand> GradientBands(TColor Base, int Height);

// The top-left corner of a tool button's 16 x 16 picture: 4 pixels in when the button shows a
// caption, else centred (6 pixels further left on a drop-down button, leaving room for its
// arrow); centred vertically; both one pixel further when the button is pressed.
TPoint ToolButtonImageOrigin(const TRect &Button, bool HasCaption, bool DropDown, bool Pressed);

// The find panel takes the tool bar's width after the Views button, less a margin of 10.
int FindPanelWidth(int ToolBarWidth, int ViewsButtonRight);

// A menu item's caption and the text drawn right-aligned after it: the part after a tab when
// the caption has one, else the shortcut's text.
struct TMenuTexts
{
    AnsiString Caption;
    AnsiString Right;
};
TMenuTexts MenuItemTexts(const AnsiString &Caption, TShortCut ShortCut);
