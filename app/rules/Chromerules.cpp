/*
 * Computes drawing values for the window's chrome: gradient bands, tool button image placement,
 * the find panel width and the two parts of a menu item's text.
 */
#include "app/rules/Chromerules.h"

std::vector<TGradientBand> GradientBands(TColor Base, int Height)
{
    int r = GetRValue(Base), g = GetGValue(Base), b = GetBValue(Base);
    std::vector<TGradientBand> bands;
    // From y 14, every 2 pixels, each band is 0.8% darker than the one before, truncated: red 200
    // becomes 198. A Height of 20 gives bands at 14, 16 and 18.
    for (int y = 14; y < Height; y += 2)
    {
        r = static_cast<int>(r - r * 0.008);
        g = static_cast<int>(g - g * 0.008);
        b = static_cast<int>(b - b * 0.008);
        bands.push_back({y, static_cast<TColor>(RGB(r, g, b))});
    }
    return bands;
}

TPoint ToolButtonImageOrigin(const TRect &Button, bool HasCaption, bool DropDown, bool Pressed)
{
    const int width = Button.right - Button.left;
    const int height = Button.bottom - Button.top;
    // Example: a 36 by 22 button at (10,0) with no caption puts its 16-pixel image at (20,3). A
    // drop-down moves it to x 14, and pressing adds 1 to both coordinates.
    int x = HasCaption ? Button.left + 4 : Button.left + (width - 16) / 2;
    if (DropDown && !HasCaption)
        x -= 6;
    int y = Button.top + (height - 16) / 2;
    if (Pressed)
    {
        ++x;
        ++y;
    }
    return {x, y};
}

int FindPanelWidth(int ToolBarWidth, int ViewsButtonRight)
{
    return ToolBarWidth - ViewsButtonRight - 10;
}

TMenuTexts MenuItemTexts(const AnsiString &Caption, TShortCut ShortCut)
{
    const size_t tab = Caption.find('\t');
    if (tab != AnsiString::npos)
        return {Caption.substr(0, tab), Caption.substr(tab + 1)};
    return {Caption, ShortCut != scNone ? ShortCutToText(ShortCut) : AnsiString()};
}
