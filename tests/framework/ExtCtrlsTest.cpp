/*
 * Tests for panels, shapes, bevels, images, timers and speed buttons. Most tests paint the form,
 * or a single control, into an off-screen bitmap and check the colours of chosen pixels; the rest
 * send mouse messages to the form's window. The base fixture gives the form a white background so
 * pixels that nothing painted are easy to spot. The speed-button fixture adds a full move, press
 * and release near a button's top-left corner. As the pixel checks read them, Add's arguments are
 * left, top, width and height.
 */
#include "framework/ExtCtrls.h"

#include "framework/Buttons.h"
#include "support/WindowTesting.h"

#include <memory>

namespace
{

class ExtCtrlsTest : public FormTest
{
  protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The white background is what the clWhite expectations rely on, for example the point
        // just outside the shape or a flat button's unframed corner.
        form->SetColor(clWhite);
    }
    // The form and its graphic controls painted into a bitmap of its client size.
    void Render()
    {
        shot.SetSize(300, 200);
        shot.Canvas()->Brush()->SetColor(clWhite);
        shot.Canvas()->FillRect(Rect(0, 0, 300, 200));
        // The bitmap is cleared to white first, so pixels left over from an earlier Render cannot
        // pass a check. The bitmap's device context goes in wParam, so the form draws into the
        // bitmap.
        form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(shot.Canvas()->Handle()));
    }
    // A window control painted on its own into a bitmap of its size.
    void RenderControl(TWinControl *Control)
    {
        // The bitmap is not cleared here, so each checked pixel has to come from the control's own
        // painting.
        shot.SetSize(Control->Width(), Control->Height());
        Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(shot.Canvas()->Handle()));
    }
    // Pixels gives plain RGB, so system colours such as clBtnShadow are passed through ColorToRGB
    // before they are compared.
    TColor At(int X, int Y) { return shot.Canvas()->Pixels(X, Y); }

    TBitmap shot;
};

TEST_F(ExtCtrlsTest, PanelBevelsFollowTheirCut)
{
    struct Case
    {
        TBevelCut cut;
        TColor topLeft, bottomRight;
    };
    // The two cases mirror each other: raised puts the highlight top-left and the shadow
    // bottom-right, and lowered swaps them.
    for (const Case &c : {Case{bvRaised, clBtnHighlight, clBtnShadow},
                          Case{bvLowered, clBtnShadow, clBtnHighlight}})
    {
        auto *panel = Add<TPanel>(0, 0, 60, 30);
        panel->SetBevelOuter(c.cut);
        panel->SetColor(clYellow);
        RenderControl(panel);
        // (0, 0) and (59, 29) are the first and last pixels of the 60x30 panel, on the bevel. (30,
        // 3) lies inside the bevel, where the panel's yellow shows.
        EXPECT_EQ(At(0, 0), ColorToRGB(c.topLeft));
        EXPECT_EQ(At(59, 29), ColorToRGB(c.bottomRight));
        EXPECT_EQ(At(30, 3), clYellow);
        // Each case deletes its panel, so the next case's panel is the only one at the same place.
        delete panel;
    }
}

TEST_F(ExtCtrlsTest, PanelCaptionIsDrawnAndBordersShrinkTheClientArea)
{
    auto *panel = Add<TPanel>(0, 0, 100, 60);
    panel->SetColor(clWhite);
    panel->Font()->SetColor(clBlue);
    panel->SetCaption("MMMM");
    RenderControl(panel);
    int ink = 0;
    // The 2-pixel margin leaves out the bevel, so only caption ink is counted.
    for (int x = 2; x < 98; ++x)
        for (int y = 2; y < 58; ++y)
            ink += At(x, y) != clWhite;
    EXPECT_GT(ink, 10);
    panel->SetBorderWidth(4);
    auto *inner = new TPanel(form.get());
    inner->SetParent(panel);
    inner->SetAlign(alClient);
    // The client-aligned child fits inside the bevel and the border on both sides: width 100 - 2 *
    // 5 = 90.
    EXPECT_EQ(inner->Left(), 5); // bevel 1 + border 4
    EXPECT_EQ(inner->Width(), 90);
}

TEST_F(ExtCtrlsTest, ShapeUsesItsPenAndBrush)
{
    auto *shape = Add<TShape>(10, 10, 40, 30);
    shape->Pen()->SetColor(clRed);
    shape->Brush()->SetColor(clLime);
    Render();
    // The rectangle spans 10..49 by 10..39. Both corners carry the red pen, the middle carries the
    // lime brush, and x = 50 is just outside it.
    EXPECT_EQ(At(10, 10), clRed);
    EXPECT_EQ(At(49, 39), clRed);
    EXPECT_EQ(At(30, 25), clLime);
    EXPECT_EQ(At(50, 25), clWhite);
    shape->SetShape(stEllipse);
    Render();
    EXPECT_EQ(At(10, 10), clWhite); // the corner is outside an ellipse
    EXPECT_EQ(At(30, 25), clLime);
}

TEST_F(ExtCtrlsTest, BevelDrawsLoweredAndRaisedLines)
{
    auto *bevel = Add<TBevel>(10, 10, 50, 20);
    bevel->SetShape(bsTopLine);
    Render();
    // The default style gives a shadow line with a highlight line under it. After bsRaised the top
    // line turns to highlight.
    EXPECT_EQ(At(20, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(20, 11), ColorToRGB(clBtnHighlight));
    bevel->SetStyle(bsRaised);
    Render();
    EXPECT_EQ(At(20, 10), ColorToRGB(clBtnHighlight));
}

TEST_F(ExtCtrlsTest, ImageShowsABitmapResourceAndTakesClicks)
{
    auto *image = Add<TImage>(20, 20, 50, 50);
    ASSERT_TRUE(image->Picture()->LoadFromResourceID(nullptr, 32754)); // OBM_BTSIZE
    image->SetAutoSize(true);
    // With AutoSize on, the control takes the loaded picture's width.
    EXPECT_EQ(image->Width(), image->Picture()->Width());
    TColor corner = image->Picture()->Canvas()->Pixels(0, 0);
    Render();
    EXPECT_EQ(At(20, 20), corner);
    int clicks = 0;
    image->OnClick = [&](TObject *) { ++clicks; };
    // The press and release go to the form's window at a point inside the image, so the form has
    // to pass the click on to the image.
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(22, 22));
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(22, 22));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ExtCtrlsTest, TimerComesWithTheFormControls)
{
    TTimer timer(form.get());
    // A new timer starts out enabled.
    EXPECT_TRUE(timer.Enabled());
}

// --- Speed buttons ----------------------------------------------------------------------------

class SpeedButtonTest : public ExtCtrlsTest
{
  protected:
    void ClickAt(TSpeedButton *Button)
    {
        // (3, 3) inside the button. The move comes first, as it would from a real mouse, before
        // the press and release.
        LPARAM at = MAKELPARAM(Button->Left() + 3, Button->Top() + 3);
        SendMessageA(form->Handle(), WM_MOUSEMOVE, 0, at);
        SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(form->Handle(), WM_LBUTTONUP, 0, at);
    }
};

TEST_F(SpeedButtonTest, GroupedButtonsStayDownOneAtATime)
{
    TSpeedButton *buttons[3];
    for (int i = 0; i < 3; ++i)
    {
        buttons[i] = Add<TSpeedButton>(10 + 30 * i, 10, 25, 25);
        // All three buttons share group 1, so at most one of them stays down.
        buttons[i]->SetGroupIndex(1);
    }
    int clicks = 0;
    buttons[1]->OnClick = [&](TObject *) { ++clicks; };
    ClickAt(buttons[0]);
    EXPECT_TRUE(buttons[0]->Down());
    ClickAt(buttons[1]);
    EXPECT_TRUE(buttons[1]->Down());
    EXPECT_FALSE(buttons[0]->Down());
    // Only buttons[1] counts clicks, so this counts the single click on it.
    EXPECT_EQ(clicks, 1);
    // Without AllowAllUp the down button stays down when pressed again.
    ClickAt(buttons[1]);
    EXPECT_TRUE(buttons[1]->Down());
    buttons[1]->SetAllowAllUp(true);
    ClickAt(buttons[1]);
    // With AllowAllUp, a second click raises the down button and leaves no button in the group
    // down.
    EXPECT_FALSE(buttons[1]->Down());
}

TEST_F(SpeedButtonTest, UngroupedButtonClicksButNeverStaysDown)
{
    auto *button = Add<TSpeedButton>(10, 10, 25, 25);
    int clicks = 0;
    button->OnClick = [&](TObject *) { ++clicks; };
    button->SetDown(true);
    // With group index 0, SetDown(true) has no lasting effect.
    EXPECT_FALSE(button->Down());
    ClickAt(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), bsUp);
    // Released outside: no click.
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    // Pressed inside the button at (12, 12) and released outside at (200, 150).
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, FlatButtonShowsItsFrameOnlyUnderTheMouse)
{
    auto *button = Add<TSpeedButton>(10, 10, 25, 25);
    button->SetFlat(true);
    button->SetColor(clWhite);
    Render();
    // An unhovered flat button draws no frame, so its corner stays white.
    EXPECT_EQ(At(10, 10), clWhite);
    SendMessageA(form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
    EXPECT_TRUE(button->MouseInControl());
    Render();
    EXPECT_EQ(At(10, 10), ColorToRGB(clBtnHighlight));
    SendMessageA(form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 150));
    // Moving the mouse away clears MouseInControl again.
    EXPECT_FALSE(button->MouseInControl());
}

TEST_F(SpeedButtonTest, GlyphIsDrawnWithItsTransparentColour)
{
    auto *button = Add<TSpeedButton>(10, 10, 30, 30);
    button->SetFlat(true);
    button->SetColor(clWhite);
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
    glyph.Canvas()->Brush()->SetColor(clNavy);
    // An 8x8 fuchsia glyph with a navy block over pixels 2..5.
    glyph.Canvas()->FillRect(Rect(2, 2, 6, 6));
    button->SetGlyph(&glyph);
    Render();
    // Centred: the glyph's cell starts at 10 + (30 - 8) / 2 = 21.
    EXPECT_EQ(At(21 + 3, 21 + 3), clNavy);
    // 21 + 3 falls inside the navy block. At the glyph's own corner the fuchsia is not drawn, and
    // the white button shows through.
    EXPECT_EQ(At(21, 21), clWhite);
}

} // namespace
