// The button status bar: item geometry, hot and pressed items, clicks, and the size grip.
#include "controls/Btnstatusbar.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "support/WindowTesting.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// With the grip, ten items share 818 minus an 18-pixel grip strip, so 800 / 10 = 80 each; item i
// starts at 80 * i, ends 2 pixels short of the next item and begins 3 pixels below the top.
TEST(BtnBarLayoutTest, ItemsShareTheWidthLeftOfTheGrip)
{
    TBtnBarLayout layout;
    layout.ClientWidth = 818;
    layout.ClientHeight = 19;
    layout.ItemCount = 10;
    EXPECT_EQ(80, layout.ItemWidth());
    const TRect first = layout.ItemRect(0);
    EXPECT_EQ((std::vector<LONG>{0, 3, 78, 19}),
              (std::vector<LONG>{first.left, first.top, first.right, first.bottom}));
    EXPECT_EQ(160, layout.ItemRect(2).left);
    EXPECT_EQ(238, layout.ItemRect(2).right);
    // The last item has no trailing gap: it ends at 800, where the grip strip begins, instead of
    // at 720 + 78.
    EXPECT_EQ(800, layout.ItemRect(9).right);
    EXPECT_EQ(1, layout.ItemAt(85, 10));
    EXPECT_EQ(-1, layout.ItemAt(79, 10)); // the gap between two items
    EXPECT_EQ(-1, layout.ItemAt(85, 1));  // the shading along the top
    EXPECT_EQ(-1, layout.ItemAt(805, 10));
    // x = 805 lies in the strip from 800 to 818.
    EXPECT_TRUE(layout.OverGrip(805));

    layout.SizeGrip = false;
    // Without the grip the whole 818 is divided by 10 and truncated to 81, and the last item
    // reaches the client edge at 818 instead of 729 + 79.
    EXPECT_EQ(81, layout.ItemWidth());
    EXPECT_EQ(818, layout.ItemRect(9).right);
    EXPECT_EQ(9, layout.ItemAt(815, 10));
    EXPECT_FALSE(layout.OverGrip(815));

    layout.ItemCount = 0;
    // With no items the width is the whole client width, so there is no division by zero and no
    // point hits an item.
    EXPECT_EQ(818, layout.ItemWidth());
    EXPECT_EQ(-1, layout.ItemAt(10, 10));
}

// Records the sizing request instead of entering the system's sizing loop.
class TestBar : public TBtnStatusBar
{
  public:
    using TBtnStatusBar::TBtnStatusBar;
    // Each control passed to StartFormSizing, in call order; the grip test expects exactly one
    // entry.
    std::vector<TWinControl *> Sized;

  protected:
    void StartFormSizing(TWinControl *Form) override { Sized.push_back(Form); }
};

// Each test gets a new 418-pixel-wide form holding a bar with four items, whose window exists
// before any message is sent to it.
class BtnStatusBarTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form.reset(MakeTestForm(418, 100));
        bar = new TestBar(form.get());
        bar->SetParent(form.get());
        TStringList items;
        for (const char *line : {"F1=Help", "F2=Rename", "F3=View", "F4=Edit"})
            items.Add(line);
        bar->SetItems(&items);
        // Records each fired index and checks that the bar itself is the sender.
        bar->OnClick = [this](TObject *Sender, int Index) {
            EXPECT_EQ(bar, Sender);
            clicks.push_back(Index);
        };
        // SendMessageA needs a real window handle, so it is created here rather than on first
        // paint.
        bar->HandleNeeded();
    }
    void TearDown() override
    {
        form.reset();
        WindowTest::TearDown();
    }
    void Send(UINT Msg, int X, int Y)
    {
        // MK_LBUTTON is sent with button-down and move messages and 0 with button-up, as for a
        // released button; MAKELPARAM packs X into the low word and Y into the high word.
        SendMessageA(bar->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(X, Y));
    }
    // The middle of item Index.
    POINT Middle(int Index)
    {
        const TRect r = bar->ItemRect(Index);
        // For item 2 of this bar, with its rect running from 200 to 298 and from 3 to 19, the
        // integer midpoint is (249, 11).
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    std::unique_ptr<TForm> form;
    TestBar *bar = nullptr;
    std::vector<int> clicks;
};

TEST_F(BtnStatusBarTest, StartsAlignedToTheBottomWithItsDefaults)
{
    EXPECT_EQ(alBottom, bar->Align());
    EXPECT_EQ(19, bar->Height());
    EXPECT_EQ(418, bar->Width());
    EXPECT_EQ(0xFF0000, int(bar->HeadColor()));
    EXPECT_EQ(0x0000FF, int(bar->HotColor()));
    EXPECT_TRUE(bar->SizeGrip());
    EXPECT_TRUE(bar->ShowDivier());
    EXPECT_EQ(clBtnFace, bar->Color());
    // Four items share 418 - 18 = 400 pixels, so each is 100 wide and the first ends 2 pixels
    // short of 100.
    EXPECT_EQ(100, bar->ItemRect(0).right + 2);
    EXPECT_EQ(400, bar->ItemRect(3).right);
}

TEST_F(BtnStatusBarTest, AClickOnOneItemFiresItsIndex)
{
    const POINT p = Middle(2);
    Send(WM_LBUTTONDOWN, p.x, p.y);
    EXPECT_EQ(2, bar->PressedIndex());
    // x = 249 + 3 is still inside item 2, so the press and the release match and the click fires.
    Send(WM_LBUTTONUP, p.x + 3, p.y);
    EXPECT_EQ(std::vector<int>{2}, clicks);
    EXPECT_EQ(-1, bar->PressedIndex());
}

TEST_F(BtnStatusBarTest, AClickThatEndsOnAnotherItemFiresNothing)
{
    const POINT from = Middle(0);
    const POINT to = Middle(1);
    Send(WM_LBUTTONDOWN, from.x, from.y);
    // The pressed index is cleared even though no click fired.
    Send(WM_LBUTTONUP, to.x, to.y);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(-1, bar->PressedIndex());
}

TEST_F(BtnStatusBarTest, TheItemUnderTheMouseIsHotUntilItLeaves)
{
    const POINT p = Middle(1);
    Send(WM_MOUSEMOVE, p.x, p.y);
    EXPECT_EQ(1, bar->HotIndex());
    const POINT q = Middle(3);
    Send(WM_MOUSEMOVE, q.x, q.y);
    EXPECT_EQ(3, bar->HotIndex());
    // The leave notice goes straight to the control through Perform, not through the window's
    // message queue.
    bar->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(-1, bar->HotIndex());
}

TEST_F(BtnStatusBarTest, TheGripSizesTheFormAndShowsTheSizingCursor)
{
    // x = 413 lies in the last 18 pixels, over the grip rather than over any item.
    const int x = bar->ClientWidth() - 5;
    Send(WM_MOUSEMOVE, x, 12);
    EXPECT_EQ(crSizeNWSE, bar->Cursor());
    Send(WM_LBUTTONDOWN, x, 12);
    Send(WM_LBUTTONUP, x, 12);
    // Pressing the grip hands the parent form to StartFormSizing and fires no item click.
    EXPECT_EQ(std::vector<TWinControl *>{form.get()}, bar->Sized);
    EXPECT_TRUE(clicks.empty());
    Send(WM_MOUSEMOVE, 10, 12);
    EXPECT_EQ(crDefault, bar->Cursor());

    // Without the grip the corner is the last item.
    bar->SetSizeGrip(false);
    // Without the grip the last item stretches to 418, so the same x = 413 now clicks item 3, and
    // Sized stays at one entry.
    Send(WM_LBUTTONDOWN, x, 12);
    Send(WM_LBUTTONUP, x, 12);
    EXPECT_EQ(1u, bar->Sized.size());
    EXPECT_EQ(std::vector<int>{3}, clicks);
}

TEST_F(BtnStatusBarTest, PaintsKeysInTheHeadColour)
{
    form->Show();
    bar->SetHeadColor(0x00C000);
    // The form is shown and the paint is forced now, so the pixels are on screen before GetPixel
    // reads them.
    UpdateWindow(bar->Handle());
    // Some pixel of the first key's text is in the head colour.
    HDC dc = GetDC(bar->Handle());
    // Counts pixels in 5..24 by 5..17, where the first key's text is drawn, that exactly match the
    // head colour just set.
    int found = 0;
    for (int x = 5; x < 25; ++x)
        for (int y = 5; y < 18; ++y)
            if (GetPixel(dc, x, y) == 0x00C000)
                ++found;
    ReleaseDC(bar->Handle(), dc);
    EXPECT_GT(found, 0);
    form->Hide();
}

} // namespace
