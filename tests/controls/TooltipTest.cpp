// The name tooltip's window: where it goes, how it looks, and what ends it.
#include "controls/Tooltip.h"

#include "framework/Graphics.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

// The virtual screen spans every monitor, so its origin can be negative; Right and Bottom rely on
// Left and Top being declared and initialized before them.
struct TDesktop
{
    int Left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    int Top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    int Right = Left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int Bottom = Top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
};

// Screen coordinates of the whole window, border included; the rectangle stays all zero if the
// call fails.
RECT WindowBounds(HWND Wnd)
{
    RECT r{};
    ::GetWindowRect(Wnd, &r);
    return r;
}

// IsHideMessage is static, so the sorting of messages into those that end a tip and those that
// leave it shown is checked without any window.
TEST(ToolTipTest, HideMessages)
{
    for (const UINT msg : {UINT(WM_KILLFOCUS), UINT(WM_WINDOWPOSCHANGING),
                           UINT(WM_WINDOWPOSCHANGED), UINT(WM_COMMAND), UINT(WM_MOUSEWHEEL),
                           CM_ACTIVATE, CM_DEACTIVATE, CM_APPKEYDOWN, CM_APPSYSCOMMAND})
        EXPECT_TRUE(TToolTip::IsHideMessage(msg)) << std::hex << msg;
    for (const UINT msg : {UINT(WM_PAINT), UINT(WM_MOUSEMOVE), UINT(WM_TIMER), UINT(WM_KEYDOWN),
                           UINT(WM_CHAR), CM_MOUSEENTER, CM_FONTCHANGED})
        EXPECT_FALSE(TToolTip::IsHideMessage(msg)) << std::hex << msg;
}

TEST(ToolTipTest, ShowsTopmostOverTheRectangleWithoutTakingTheMouseOrActivation)
{
    TToolTip tip(nullptr);
    const HWND active = ::GetActiveWindow();
    // The rectangle is 160 by 16; the window keeps its width and place but comes out 20 high.
    tip.ShowAt("A long name.txt", Rect(100, 120, 260, 136));
    ASSERT_TRUE(tip.TipShown());
    const HWND wnd = tip.Handle();
    const RECT r = WindowBounds(wnd);
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(120, r.top);
    EXPECT_EQ(260, r.right);
    EXPECT_EQ(140, r.bottom); // 4 pixels taller
    const LONG style = ::GetWindowLongA(wnd, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongA(wnd, GWL_EXSTYLE);
    // WS_CHILD is in the mask so the check also proves the tip is a top-level popup and not a
    // child.
    EXPECT_EQ(LONG(WS_POPUP | WS_BORDER), style & (WS_POPUP | WS_BORDER | WS_CHILD));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(::GetClassLongA(wnd, GCL_STYLE) & CS_SAVEBITS);
    // The point lies inside the tip; HTTRANSPARENT lets mouse input fall through to the window
    // underneath.
    EXPECT_EQ(HTTRANSPARENT, ::SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(150, 125)));
    EXPECT_EQ(active, ::GetActiveWindow());
    EXPECT_EQ("A long name.txt", tip.TipText());

    // Hiding destroys the window; the next tip makes a new one.
    tip.HideTip();
    EXPECT_FALSE(tip.HandleAllocated());
    EXPECT_FALSE(::IsWindow(wnd));
}

TEST(ToolTipTest, StaysOnTheDesktop)
{
    const TDesktop desk;
    TToolTip tip(nullptr);
    struct Case
    {
        const char *What;
        TRect In;
        int Left, Top;
    } const cases[] = {
        {"right edge: shifted left to end there", Rect(desk.Right - 50, 100, desk.Right + 70, 116),
         desk.Right - 120, 100},
        {"bottom edge: shifted up", Rect(100, desk.Bottom - 10, 200, desk.Bottom + 6), 100,
         desk.Bottom - 20},
        {"above the top: moved down", Rect(100, desk.Top - 30, 200, desk.Top - 14), 100, desk.Top},
        {"wider than the desktop: starts at its left",
         Rect(desk.Left + 10, 100, desk.Right + 500, 116), desk.Left, 100},
    };
    // Worked example for the right edge: the input is 120 wide, from Right - 50 to Right + 70, so
    // the tip is moved to start at Right - 120 and end on the edge. At the bottom, the window is
    // 16 + 4 = 20 high, so its top becomes Bottom - 20. Every case keeps the input width.
    for (const Case &c : cases)
    {
        tip.ShowAt("name", c.In);
        const RECT r = WindowBounds(tip.Handle());
        EXPECT_EQ(c.Left, r.left) << c.What;
        EXPECT_EQ(c.Top, r.top) << c.What;
        EXPECT_EQ(c.In.right - c.In.left, r.right - r.left) << c.What;
    }
}

// ShowTip shows nothing unless both a non-empty text and a non-empty rectangle are set; each step
// leaves out one of them on its own.
TEST(ToolTipTest, ShowTipNeedsATextAndAPlace)
{
    TToolTip tip(nullptr);
    tip.ShowTip();
    EXPECT_FALSE(tip.TipShown());
    tip.SetTipRect(Rect(10, 10, 80, 26));
    tip.ShowTip();
    EXPECT_FALSE(tip.TipShown()); // no text
    tip.SetTipText("name");
    tip.SetTipRect(Rect(0, 0, 0, 0));
    tip.ShowTip();
    EXPECT_FALSE(tip.TipShown()); // no place
    tip.SetTipRect(Rect(10, 10, 80, 26));
    tip.ShowTip();
    EXPECT_TRUE(tip.TipShown());
}

TEST(ToolTipTest, GoesAfterItsDisplayTime)
{
    TToolTip tip(nullptr);
    EXPECT_EQ(5000, tip.DisplayTime());
    // The default is 5000 ms; 30 ms lets the pump see the window destroyed within the test.
    tip.SetDisplayTime(30);
    tip.ShowAt("name", Rect(10, 10, 80, 26));
    ASSERT_TRUE(tip.TipShown());
    EXPECT_TRUE(PumpUntil([&tip] { return !tip.HandleAllocated(); }));
}

TEST(ToolTipTest, PaintsTheTextInTheTooltipColours)
{
    TToolTip tip(nullptr);
    tip.Font()->SetSize(14);
    tip.ShowAt("WWWW", Rect(10, 10, 90, 34));
    const TRect client = tip.ClientRect();
    TBitmap bitmap;
    bitmap.SetSize(client.right, client.bottom);
    // The bitmap's device context goes in wParam, so the paint lands on the bitmap and its pixels
    // can be read back.
    tip.Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    const TColor back = ColorToRGB(clInfoBk);
    const TColor text = ColorToRGB(clInfoText);
    EXPECT_EQ(back, bitmap.Canvas()->Pixels(1, 1));
    EXPECT_EQ(back, bitmap.Canvas()->Pixels(client.right - 2, client.bottom - 2));
    int inked = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            inked += bitmap.Canvas()->Pixels(x, y) == text;
    EXPECT_GT(inked, 10);
    // Nothing left of x = 2.
    for (int y = 0; y < client.bottom; ++y)
        EXPECT_EQ(back, bitmap.Canvas()->Pixels(1, y)) << y;
}

} // namespace
