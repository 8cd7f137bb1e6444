// The XP-look widgets: the look's arithmetic directly, then each widget on a test form, painted
// into memory bitmaps (or read back from its window) and driven with mouse and key messages.
#include "controls/Xpanel.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xplook.h"
#include "controls/Xpradiobutton.h"
#include "support/WindowTesting.h"

#include <memory>
#include <vector>

namespace
{

// --- The look's arithmetic --------------------------------------------------------------------

bool SameRect(const TRect &A, const TRect &B)
{
    // EqualRect returns a Windows BOOL. Comparing it with FALSE turns it into a C++ bool for the
    // EXPECT macros.
    return EqualRect(&A, &B) != FALSE;
}

// The 13 by 13 cell sits at x 0 with top (height - 13) / 2, where C++ division truncates toward
// zero. 17 gives 2, 14 gives 0 (1/2), 12 gives 0 (-1/2), 10 gives -1 (-3/2) and 30 gives 8. The
// checked picture is the left cell and the unchecked one the right cell. The caption starts at x
// 17 and takes the full width and height.
TEST(XPLookTest, CheckCellIsCentredRoundingTowardZero)
{
    struct Case
    {
        int height, top;
    };
    for (const Case &c :
         {Case{17, 2}, Case{13, 0}, Case{14, 0}, Case{12, 0}, Case{10, -1}, Case{30, 8}})
    {
        EXPECT_TRUE(SameRect(Bounds(0, c.top, 13, 13), CheckCellDest(c.height))) << c.height;
    }
    EXPECT_TRUE(SameRect(Rect(0, 0, 13, 13), CheckCellSource(true)));
    EXPECT_TRUE(SameRect(Rect(13, 0, 26, 13), CheckCellSource(false)));
    EXPECT_TRUE(SameRect(Rect(17, 0, 121, 17), CheckCaptionRect(121, 17)));
}

// The drop button is 15 wide at any size. For a 145 by 21 client it sits 2 pixels in from the
// right, top and bottom. The picture has the unpressed cell first and the pressed cell second. The
// clip rectangle starts one pixel left of the button and reaches the right edge at full height.
TEST(XPLookTest, ComboButtonGeometry)
{
    EXPECT_TRUE(SameRect(Rect(128, 2, 143, 19), ComboButtonRect(145, 21)));
    EXPECT_EQ(15, ComboButtonRect(80, 30).right - ComboButtonRect(80, 30).left);
    EXPECT_TRUE(SameRect(Rect(0, 0, 15, 17), ComboButtonSource(false)));
    EXPECT_TRUE(SameRect(Rect(15, 0, 30, 17), ComboButtonSource(true)));
    EXPECT_TRUE(SameRect(Rect(129, 0, 145, 21), ComboButtonClip(145, 21)));
}

// An edit is its text height plus 4, two pixels on each side: 13 gives 17. The group frame starts
// half a caption height down (13 / 2 = 6). The caption box starts at x 8 and is 6 wider than the
// text, 3 pixels on each side.
TEST(XPLookTest, EditAndGroupGeometry)
{
    EXPECT_EQ(17, EditAutoHeight(13));
    EXPECT_TRUE(SameRect(Rect(0, 6, 185, 105), GroupFrameRect(185, 105, 13)));
    EXPECT_TRUE(SameRect(Rect(8, 0, 54, 13), GroupCaptionRect(40, 13)));
}

TEST(XPLookTest, ButtonColoursByState)
{
    struct Case
    {
        bool enabled, pressed;
        TColor pen, brush;
    };
    // The pen depends only on whether the button is enabled. Pressing changes the brush only when
    // enabled, and a disabled button looks the same pressed or not.
    const Case cases[] = {
        {true, false, XPColor(0, 59, 115), XPColor(255, 255, 255)},
        {true, true, XPColor(0, 59, 115), XPColor(235, 235, 235)},
        {false, false, XPColor(201, 199, 186), XPColor(244, 244, 243)},
        {false, true, XPColor(201, 199, 186), XPColor(244, 244, 243)},
    };
    for (const Case &c : cases)
    {
        const XPButtonColors colors = ButtonColors(c.enabled, c.pressed);
        EXPECT_EQ(c.pen, colors.Pen) << c.enabled << c.pressed;
        EXPECT_EQ(c.brush, colors.Brush) << c.enabled << c.pressed;
    }
}

TEST(XPLookTest, ButtonShadingFollowsPressAndFocus)
{
    const TColor dark = XPColor(224, 217, 207), light = XPColor(236, 233, 224);
    // A pressed 75 by 25 button gets four lines and never the two focus lines. Its first, dark
    // line runs near the top, from (2, 1) to x 73, and its last, light line ends at y 23.
    const std::vector<XPLine> pressed = ButtonShading(75, 25, true, true);
    ASSERT_EQ(4u, pressed.size()); // a pressed button never shows the focus line
    EXPECT_EQ(dark, pressed[0].Color);
    EXPECT_EQ(2, pressed[0].From.x);
    EXPECT_EQ(1, pressed[0].From.y);
    EXPECT_EQ(73, pressed[0].To.x);
    EXPECT_EQ(light, pressed[3].Color);
    EXPECT_EQ(23, pressed[3].To.y);

    // Unpressed, the lines alternate bottom and right edge: y 23, x 73, then y 22, x 72 one pixel
    // further in.
    const std::vector<XPLine> plain = ButtonShading(75, 25, false, false);
    ASSERT_EQ(4u, plain.size());
    EXPECT_EQ(23, plain[0].From.y);
    EXPECT_EQ(73, plain[1].From.x);
    EXPECT_EQ(22, plain[2].From.y);
    EXPECT_EQ(72, plain[3].From.x);

    // Focus adds two blue lines at y 23 and y 22 after the four shading lines.
    const std::vector<XPLine> focused = ButtonShading(75, 25, false, true);
    ASSERT_EQ(6u, focused.size());
    EXPECT_EQ(XPColor(89, 143, 217), focused[4].Color);
    EXPECT_EQ(23, focused[4].From.y);
    EXPECT_EQ(XPColor(115, 161, 211), focused[5].Color);
    EXPECT_EQ(22, focused[5].From.y);
}

TEST(XPLookTest, PicturesHaveTheirSizesAndTwoDifferentCells)
{
    struct Case
    {
        XPPicture picture;
        int width, height, cell;
    };
    // Each picture holds two cells side by side. The size must match exactly, and the two cells
    // must differ in more than 4 pixels, so a blank or single-state image fails.
    for (const Case &c :
         {Case{XPPicture::CheckButton, 26, 13, 13}, Case{XPPicture::RadioButton, 26, 13, 13},
          Case{XPPicture::ComboButton, 30, 17, 15}})
    {
        TBitmap bitmap;
        LoadXPPicture(&bitmap, c.picture);
        ASSERT_EQ(c.width, bitmap.Width());
        ASSERT_EQ(c.height, bitmap.Height());
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.cell; ++x)
                differing +=
                    bitmap.Canvas()->Pixels(x, y) != bitmap.Canvas()->Pixels(x + c.cell, y);
        EXPECT_GT(differing, 4) << static_cast<int>(c.picture);
    }
}

// --- Widgets on a form ------------------------------------------------------------------------

class XPWidgetTest : public FormTest
{
  protected:
    XPWidgetTest() : FormTest(400, 300) {}
    // The control painted into a bitmap of its size, first filled with Fill.
    static void PaintInto(TWinControl *Control, TBitmap &Bitmap, TColor Fill = clWhite)
    {
        // The bitmap is the control's size and filled with Fill first, so pixels the control never
        // paints keep that colour. WM_PAINT with the bitmap's DC makes the control paint in its
        // own client coordinates.
        Bitmap.SetSize(Control->Width(), Control->Height());
        Bitmap.Canvas()->Brush()->SetColor(Fill);
        Bitmap.Canvas()->FillRect(Rect(0, 0, Control->Width(), Control->Height()));
        Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Bitmap.Canvas()->Handle()));
    }
    // How many pixels of R have Color.
    static int CountColor(TBitmap &Bitmap, const TRect &R, TColor Color)
    {
        int count = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                count += Bitmap.Canvas()->Pixels(x, y) == ColorToRGB(Color);
        return count;
    }
    // MAKELPARAM keeps the low 16 bits of each coordinate, so a y of 0xFFF0 reads back as -16 when
    // taken as a signed value. The "above" case uses this.
    static LPARAM At(int X, int Y) { return MAKELPARAM(X, Y); }
};

// --- TXPCheckBox ------------------------------------------------------------------------------

TEST_F(XPWidgetTest, CheckBoxStartsAsATabStopOfItsSize)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    EXPECT_EQ(121, box->Width());
    EXPECT_EQ(17, box->Height());
    EXPECT_TRUE(box->TabStop());
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(XPColor(0, 0, 255), box->FocusedColor());
}

// OnClick fires once per change of Checked, and setting the same value again fires nothing. A
// BN_CLICKED notification fires a click without changing the state. BM_SETCHECK sent to the window
// updates Checked, and BM_GETCHECK reads it back.
TEST_F(XPWidgetTest, CheckBoxClickFiresOnEveryChangeOnly)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    int clicks = 0;
    box->OnClick = [&](TObject *) { ++clicks; };
    box->SetChecked(true);
    EXPECT_EQ(1, clicks);
    box->SetChecked(true);
    EXPECT_EQ(1, clicks);
    box->SetChecked(false);
    EXPECT_EQ(2, clicks);
    // The button-click command from the window clicks without changing the state.
    box->Perform(CN_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(box->Handle()));
    EXPECT_EQ(3, clicks);
    EXPECT_FALSE(box->Checked());
    SendMessageA(box->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(BST_CHECKED, SendMessageA(box->Handle(), BM_GETCHECK, 0, 0));
}

struct PressCase
{
    const char *name;
    LPARAM releaseAt; // where the button comes up (a point outside: x 200)
    bool interrupt;   // the press is ended by another window taking the mouse
    bool toggles;
};

class CheckBoxPressTest : public XPWidgetTest, public ::testing::WithParamInterface<PressCase>
{
};

// A press sets Pressed, captures the mouse and takes the focus. If another window takes the
// capture, the press ends at once. The release goes to whichever window holds the capture, or to
// the box if none does. It toggles only inside an uninterrupted press and always leaves no
// capture.
TEST_P(CheckBoxPressTest, PressAndReleaseToggleOnlyInsideAndAlwaysLetTheMouseGo)
{
    const PressCase &c = GetParam();
    auto *box = Add<TXPCheckBox>(10, 10);
    ShowForm();
    HWND wnd = box->Handle();
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_TRUE(box->Pressed());
    EXPECT_EQ(wnd, GetCapture());
    EXPECT_TRUE(box->Focused());
    if (c.interrupt)
    {
        SetCapture(form->Handle());
        EXPECT_FALSE(box->Pressed());
        EXPECT_FALSE(box->MouseCapture());
        ReleaseCapture();
    }
    // After the interrupted case's ReleaseCapture nothing holds the capture, so the button-up goes
    // straight to the box.
    SendMessageA(GetCapture() ? GetCapture() : wnd, WM_LBUTTONUP, 0, c.releaseAt);
    EXPECT_EQ(c.toggles, box->Checked());
    EXPECT_FALSE(box->Pressed());
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_FALSE(box->MouseCapture());
}

// Each case is named after its name field, so the test names read as "inside", "outside" and so
// on.
INSTANTIATE_TEST_SUITE_P(Cases, CheckBoxPressTest,
                         ::testing::Values(PressCase{"inside", MAKELPARAM(50, 8), false, true},
                                           PressCase{"outside", MAKELPARAM(200, 8), false, false},
                                           PressCase{"above", MAKELPARAM(5, 0xFFF0), false, false},
                                           PressCase{"interrupted", MAKELPARAM(50, 8), true,
                                                     false}),
                         [](const auto &Info) { return std::string(Info.param.name); });

TEST_F(XPWidgetTest, CheckBoxPressEndsWhenDisabledOrHidden)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    ShowForm();
    // Disabling or hiding the box in the middle of a press must end the press and drop the
    // capture. The later button-up then toggles nothing. Each pass restores both properties before
    // the next.
    for (int way = 0; way < 2; ++way)
    {
        SendMessageA(box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        ASSERT_TRUE(box->Pressed());
        if (way == 0)
            box->SetEnabled(false);
        else
            box->SetVisible(false);
        EXPECT_FALSE(box->Pressed()) << way;
        EXPECT_NE(box->Handle(), GetCapture()) << way;
        SendMessageA(box->Handle(), WM_LBUTTONUP, 0, At(5, 5));
        EXPECT_FALSE(box->Checked()) << way;
        box->SetEnabled(true);
        box->SetVisible(true);
    }
}

TEST_F(XPWidgetTest, CheckBoxKeys)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    box->SetCaption("&Keep");
    auto *other = Add<TXPCheckBox>(10, 40);
    ShowForm();
    other->SetFocus();
    // 'k' matches the "&Keep" accelerator even while the other box has the focus. A nonzero result
    // means it was handled; the box takes the focus and toggles.
    EXPECT_NE(0, form->Perform(CM_DIALOGCHAR, 'k'));
    EXPECT_TRUE(box->Focused());
    EXPECT_TRUE(box->Checked());
    // Each Space toggles the focused box and never touches the other one.
    PressKey(box->Handle(), VK_SPACE);
    EXPECT_FALSE(box->Checked());
    PressKey(box->Handle(), VK_SPACE);
    EXPECT_TRUE(box->Checked());
    EXPECT_FALSE(other->Checked());
    // A disabled box takes no accelerator.
    box->SetEnabled(false);
    EXPECT_EQ(0, form->Perform(CM_DIALOGCHAR, 'k'));
    EXPECT_TRUE(box->Checked());
}

TEST_F(XPWidgetTest, CheckBoxPaintsTheCellOfItsState)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    // With a height of 21 the cell top is (21 - 13) / 2 = 4. Rows 4 to 16 of the painting must
    // then equal the picture's cell for the state, pixel for pixel.
    box->SetHeight(21);
    TBitmap picture;
    LoadXPPicture(&picture, XPPicture::CheckButton);
    for (bool checked : {true, false})
    {
        box->SetChecked(checked);
        TBitmap bitmap;
        PaintInto(box, bitmap);
        const TRect source = CheckCellSource(checked);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(picture.Canvas()->Pixels(source.left + x, y),
                          bitmap.Canvas()->Pixels(x, 4 + y))
                    << checked << " " << x << "," << y;
    }
}

TEST_F(XPWidgetTest, CheckBoxCaptionColourShowsFocusAndDisabled)
{
    auto *box = Add<TXPCheckBox>(10, 10);
    box->SetCaption("Hidden files");
    box->SetFocusedColor(clRed);
    auto *other = Add<TXPCheckBox>(10, 40);
    ShowForm();
    const TRect caption = CheckCaptionRect(box->Width(), box->Height());
    struct Look
    {
        const char *state;
        TColor shown, absent;
    };
    auto paint = [&](const Look &look) {
        TBitmap bitmap;
        PaintInto(box, bitmap);
        EXPECT_GT(CountColor(bitmap, caption, look.shown), 5) << look.state;
        EXPECT_EQ(0, CountColor(bitmap, caption, look.absent)) << look.state;
    };
    // The caption is clWindowText normally, the focused colour (red here) while focused, and
    // clGrayText when disabled. The focus moves away before disabling, so the disabled look is not
    // mixed with focus.
    other->SetFocus();
    paint({"plain", clWindowText, clRed});
    box->SetFocus();
    paint({"focused", clRed, clWindowText});
    other->SetFocus();
    box->SetEnabled(false);
    paint({"disabled", clGrayText, clRed});
}

// --- TXPRadioButton ---------------------------------------------------------------------------

class RadioGroupTest : public XPWidgetTest
{
  protected:
    void SetUp() override
    {
        XPWidgetTest::SetUp();
        // Radios 0 to 2 share the default group on the panel, and radio 3 is in group 1 on the
        // same panel. "elsewhere" sits directly on the form.
        panel = Add<TXPanel>(0, 0);
        panel->SetBounds(0, 0, 200, 150);
        for (int i = 0; i < 4; ++i)
        {
            radios[i] = Add<TXPRadioButton>(10, 10 + 25 * i, panel);
            radios[i]->OnClick = [this, i](TObject *) { clicks.push_back(i); };
        }
        radios[3]->SetGroupIndex(1);
        elsewhere = Add<TXPRadioButton>(220, 10);
        elsewhere->SetChecked(true);
        radios[3]->SetChecked(true);
        // Setup's own checks may fire clicks, so the list is cleared and each test sees only its
        // own.
        clicks.clear();
    }
    std::vector<bool> States()
    {
        // The order is the four panel radios, then "elsewhere".
        std::vector<bool> states;
        for (auto *radio : radios)
            states.push_back(radio->Checked());
        states.push_back(elsewhere->Checked());
        return states;
    }
    TXPanel *panel = nullptr;
    TXPRadioButton *radios[4] = {};
    TXPRadioButton *elsewhere = nullptr;
    std::vector<int> clicks;
};

// Checking a radio unchecks only radios of the same group on the same parent. Radio 3 (group 1)
// and "elsewhere" (on the form) stay checked throughout. Only the checked radio of a group is a
// tab stop.
TEST_F(RadioGroupTest, CheckingOneUnchecksOnlyItsGroupOnItsParent)
{
    EXPECT_FALSE(radios[0]->TabStop());
    radios[0]->SetChecked(true);
    EXPECT_EQ((std::vector<bool>{true, false, false, true, true}), States());
    radios[1]->SetChecked(true);
    EXPECT_EQ((std::vector<bool>{false, true, false, true, true}), States());
    radios[2]->SetChecked(true);
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true}), States());
    // Only checking clicks; the unchecked ones stay silent.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), clicks);
    EXPECT_TRUE(radios[2]->TabStop());
    EXPECT_FALSE(radios[1]->TabStop());
}

// A press and release on a radio that is already checked leaves it checked, fires no click and
// leaves no capture.
TEST_F(RadioGroupTest, ClickingACheckedButtonChangesNothing)
{
    ShowForm();
    radios[0]->SetChecked(true);
    clicks.clear();
    HWND wnd = radios[0]->Handle();
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_TRUE(radios[0]->Checked());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(nullptr, GetCapture());
}

// The point (300, 5) is outside the radio, so the first release does nothing. Only the second
// press and release, both at (5, 5), checks it and fires its single click.
TEST_F(RadioGroupTest, MouseChecksOnReleaseInsideOnly)
{
    ShowForm();
    HWND wnd = radios[1]->Handle();
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The press took the focus without checking: the release decides.
    EXPECT_TRUE(radios[1]->Focused());
    EXPECT_FALSE(radios[1]->Checked());
    SendMessageA(wnd, WM_LBUTTONUP, 0, At(300, 5));
    EXPECT_FALSE(radios[1]->Checked());
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_TRUE(radios[1]->Checked());
    EXPECT_EQ((std::vector<int>{1}), clicks);
}

// Focus given by keyboard, through the accelerator or SetFocus, also checks the radio and unchecks
// the rest of its group. Space never unchecks it.
TEST_F(RadioGroupTest, KeyboardFocusChecksAndSpaceDoesNothing)
{
    radios[0]->SetCaption("&Name");
    ShowForm();
    radios[3]->SetFocus();
    EXPECT_NE(0, form->Perform(CM_DIALOGCHAR, 'n'));
    EXPECT_TRUE(radios[0]->Focused());
    EXPECT_TRUE(radios[0]->Checked());
    PressKey(radios[0]->Handle(), VK_SPACE);
    EXPECT_TRUE(radios[0]->Checked());
    radios[1]->SetFocus();
    EXPECT_TRUE(radios[1]->Checked());
    EXPECT_FALSE(radios[0]->Checked());
}

TEST_F(RadioGroupTest, PaintLeavesTheRoundCellsCornersToTheBackground)
{
    TXPRadioButton *radio = radios[0];
    // Lime is easy to tell from the picture. The round cell's corners must show it, and its centre
    // (6, 6 into the cell) must not.
    radio->SetColor(clLime);
    for (bool checked : {false, true})
    {
        radio->SetChecked(checked);
        TBitmap bitmap;
        PaintInto(radio, bitmap);
        const TRect cell = CheckCellDest(radio->Height());
        EXPECT_EQ(ColorToRGB(clLime), bitmap.Canvas()->Pixels(cell.left, cell.top)) << checked;
        EXPECT_EQ(ColorToRGB(clLime), bitmap.Canvas()->Pixels(cell.right - 1, cell.bottom - 1));
        EXPECT_NE(ColorToRGB(clLime), bitmap.Canvas()->Pixels(cell.left + 6, cell.top + 6));
    }
}

// --- TXPButton --------------------------------------------------------------------------------

TEST_F(XPWidgetTest, ButtonIsOwnerDrawnAndKeepsThatAsDefault)
{
    // The style's type bits must stay BS_OWNERDRAW even after the button becomes the default,
    // while IsDefaultLook still reports the default state.
    auto *button = Add<TXPButton>(10, 10);
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK);
    button->SetDefault(true);
    ShowForm();
    EXPECT_TRUE(button->IsDefaultLook());
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK);
}

struct ButtonLookCase
{
    const char *name;
    bool enabled, pressed, focused, tabStop;
    TColor face, bottomLine;
};

class ButtonLookTest : public XPWidgetTest, public ::testing::WithParamInterface<ButtonLookCase>
{
};

TEST_P(ButtonLookTest, DrawsTheStateItIsGiven)
{
    const ButtonLookCase &c = GetParam();
    // A DRAWITEMSTRUCT is built the way a parent passes one and delivered through CN_DRAWITEM, so
    // the look is drawn for exactly the given state into a 75 by 25 bitmap. The pixel at y 23 is
    // where ButtonShading puts its bottom line.
    auto *button = Add<TXPButton>(10, 10); // 75 x 25, no caption
    button->SetEnabled(c.enabled);
    button->SetTabStop(c.tabStop);
    TBitmap bitmap;
    bitmap.SetSize(75, 25);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (c.pressed ? ODS_SELECTED : 0) | (c.focused ? ODS_FOCUS : 0) |
                    (c.enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = button->Handle();
    dis.hDC = bitmap.Canvas()->Handle();
    dis.rcItem = Rect(0, 0, 75, 25);
    EXPECT_NE(0, button->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)));
    TCanvas *canvas = bitmap.Canvas();
    const XPButtonColors colors = ButtonColors(c.enabled, c.pressed);
    EXPECT_EQ(c.face, canvas->Pixels(37, 12));
    EXPECT_EQ(colors.Pen, canvas->Pixels(37, 0));
    EXPECT_EQ(colors.Pen, canvas->Pixels(0, 12));
    // The rounded corner shows the button face behind it.
    EXPECT_EQ(ColorToRGB(clBtnFace), canvas->Pixels(0, 0));
    EXPECT_EQ(c.bottomLine, canvas->Pixels(37, 23));
}

const TColor white = XPColor(255, 255, 255);
// The blue focus line needs both focus and TabStop ("focusedNoTabStop" keeps the plain dark line).
// Pressed and disabled buttons show their face colour on that row.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonLookTest,
    ::testing::Values(
        ButtonLookCase{"plain", true, false, false, true, white, XPColor(224, 217, 207)},
        ButtonLookCase{"focused", true, false, true, true, white, XPColor(89, 143, 217)},
        ButtonLookCase{"focusedNoTabStop", true, false, true, false, white, XPColor(224, 217, 207)},
        ButtonLookCase{"pressed", true, true, true, true, XPColor(235, 235, 235),
                       XPColor(235, 235, 235)},
        ButtonLookCase{"disabled", false, false, false, true, XPColor(244, 244, 243),
                       XPColor(244, 244, 243)}),
    [](const auto &Info) { return std::string(Info.param.name); });

// Space and Enter each click the focused button. A double-click message counts as a second press,
// so two quick clicks give two clicks. Pump lets posted messages run before counting. Moving the
// focus to the edit afterwards adds no click.
TEST_F(XPWidgetTest, ButtonPressesWithSpaceEnterAndQuickClicks)
{
    auto *button = Add<TXPButton>(10, 10);
    auto *edit = Add<TXPEdit>(10, 50);
    int clicks = 0;
    button->OnClick = [&](TObject *) { ++clicks; };
    ShowForm();
    button->SetFocus();
    PressKey(button->Handle(), VK_SPACE);
    EXPECT_EQ(1, clicks);
    PressKey(button->Handle(), VK_RETURN);
    EXPECT_EQ(2, clicks);
    // Two quick clicks are two presses.
    HWND wnd = button->Handle();
    for (UINT down : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})
    {
        SendMessageA(wnd, down, MK_LBUTTON, At(20, 10));
        SendMessageA(wnd, WM_LBUTTONUP, 0, At(20, 10));
    }
    Pump();
    EXPECT_EQ(4, clicks);
    EXPECT_EQ(nullptr, GetCapture());
    edit->SetFocus();
    Pump();
    EXPECT_EQ(4, clicks);
}

// --- TXPEdit ----------------------------------------------------------------------------------

TEST_F(XPWidgetTest, EditHeightFollowsTheFontAfterLoading)
{
    auto *edit = new TXPEdit(form.get());
    // The font height is set while loading. The height is applied only at EndLoading, then at once
    // on each later font change, and never once AutoSize is off.
    edit->BeginLoading();
    edit->SetParent(form.get());
    edit->Font()->SetHeight(13);
    edit->EndLoading();
    const int textHeight = [&] {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->SetFont(edit->Font());
        return b.Canvas()->TextHeight("0");
    }();
    // The height expectations (13 + 4 = 17, 20 + 4 = 24) hold only if the font's text height
    // equals its set height, so that is checked first.
    ASSERT_EQ(13, textHeight);
    EXPECT_EQ(17, edit->Height());
    edit->Font()->SetHeight(20);
    EXPECT_EQ(24, edit->Height());
    edit->SetAutoSize(false);
    edit->Font()->SetHeight(13);
    EXPECT_EQ(24, edit->Height());
    EXPECT_EQ(XPColor(127, 157, 185), edit->BorderColor());
    EXPECT_TRUE(edit->AutoSelect());
    EXPECT_TRUE(edit->HideSelection());
}

TEST_F(XPWidgetTest, EditDrawsItsFlatFrameInTheTwoPixelMargin)
{
    auto *edit = Add<TXPEdit>(10, 10);
    edit->SetColor(clYellow);
    ShowForm();
    // The client area is 4 pixels smaller in each direction, two on each side for the frame.
    // Pixels are read through GetWindowDC, which covers that non-client margin.
    const TRect client = edit->ClientRect();
    EXPECT_EQ(edit->Width() - 4, client.right);
    EXPECT_EQ(edit->Height() - 4, client.bottom);
    HWND wnd = edit->Handle();
    auto pixel = [wnd](int X, int Y) {
        HDC dc = GetWindowDC(wnd);
        COLORREF c = GetPixel(dc, X, Y);
        ReleaseDC(wnd, dc);
        return static_cast<TColor>(c);
    };
    const int w = edit->Width(), h = edit->Height();
    // The outer ring is the border colour and the ring inside it the edit's own colour. A new
    // border colour appears without waiting for another paint.
    EXPECT_EQ(XPBorderColor, pixel(0, 0));
    EXPECT_EQ(XPBorderColor, pixel(w - 1, h - 1));
    EXPECT_EQ(XPBorderColor, pixel(w / 2, h - 1));
    EXPECT_EQ(clYellow, pixel(1, 1));
    EXPECT_EQ(clYellow, pixel(w / 2, 1));
    // A new border colour shows at once.
    edit->SetBorderColor(clRed);
    EXPECT_EQ(clRed, pixel(0, h / 2));
    EXPECT_EQ(clRed, pixel(w - 1, 0));
}

// --- TXPComboBox ------------------------------------------------------------------------------

TEST_F(XPWidgetTest, ComboFrameAndButtonAndGreyWhenDisabled)
{
    auto *combo = Add<TXPComboBox>(10, 10);
    combo->SetStyle(csDropDownList);
    combo->Items()->Add("one");
    combo->SetColor(clWhite);
    EXPECT_EQ(8, combo->DropDownCount());
    RECT client;
    GetClientRect(combo->Handle(), &client);
    const TRect button = ComboButtonRect(client.right, client.bottom);
    // Counts button pixels whose red, green and blue differ, that is, any non-grey pixel. The
    // enabled button has such colour, and the disabled one must be entirely grey.
    auto colouredPixels = [&](TBitmap &bitmap) {
        int coloured = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x)
            {
                const TColor c = bitmap.Canvas()->Pixels(x, y);
                coloured += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
            }
        return coloured;
    };
    TBitmap enabled;
    // A black fill shows anything left unpainted. The white interior must reach from x 1 up to the
    // pixel left of the button.
    PaintInto(combo, enabled, clBlack);
    EXPECT_EQ(XPBorderColor, enabled.Canvas()->Pixels(0, 0));
    EXPECT_EQ(XPBorderColor, enabled.Canvas()->Pixels(client.right - 1, client.bottom - 1));
    EXPECT_EQ(clWhite, enabled.Canvas()->Pixels(1, 1));
    EXPECT_EQ(clWhite, enabled.Canvas()->Pixels(2, client.bottom / 2));
    EXPECT_EQ(clWhite, enabled.Canvas()->Pixels(button.left - 1, client.bottom / 2));
    EXPECT_GT(colouredPixels(enabled), 20);

    combo->SetEnabled(false);
    TBitmap disabled;
    PaintInto(combo, disabled, clBlack);
    EXPECT_EQ(0, colouredPixels(disabled));
    EXPECT_EQ(XPBorderColor, disabled.Canvas()->Pixels(0, 0));
}

TEST_F(XPWidgetTest, ComboButtonPressEndsOnEveryPath)
{
    auto *combo = Add<TXPComboBox>(10, 10);
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    ShowForm();
    RECT client;
    GetClientRect(combo->Handle(), &client);
    const TRect button = ComboButtonRect(client.right, client.bottom);
    const LPARAM onButton = At(button.left + 5, client.bottom / 2);
    HWND wnd = combo->Handle();

    // A press beside the button is not a button press.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(button.left - 20, client.bottom / 2));
    EXPECT_FALSE(combo->ButtonPressed());
    SendMessageA(wnd, WM_LBUTTONUP, 0, At(button.left - 20, client.bottom / 2));
    combo->SetDroppedDown(false);

    // The button press must end on each of three paths: a button-up on the button, the list
    // closing, or the combo being disabled. After each, the list is closed, the combo re-enabled
    // and messages pumped.
    for (int way = 0; way < 3; ++way)
    {
        SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
        ASSERT_TRUE(combo->ButtonPressed()) << way;
        if (way == 0)
            SendMessageA(wnd, WM_LBUTTONUP, 0, onButton);
        else if (way == 1)
            combo->SetDroppedDown(false); // the list closes: its own button-up never comes here
        else
            combo->SetEnabled(false);
        EXPECT_FALSE(combo->ButtonPressed()) << way;
        combo->SetDroppedDown(false);
        combo->SetEnabled(true);
        Pump();
    }
    if (GetCapture())
        ReleaseCapture();
}

TEST_F(XPWidgetTest, ComboOwnerDrawSeesOnlyEntriesThatExist)
{
    auto *combo = Add<TXPComboBox>(10, 10);
    combo->SetStyle(csOwnerDrawFixed);
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    std::vector<int> drawn;
    combo->OnDrawItem = [&](TWinControl *Control, int Index, TRect, TOwnerDrawState) {
        drawn.push_back(Index);
        auto *box = static_cast<TXPComboBox *>(Control);
        (void)box->Items()->Strings(Index); // what a handler does; throws on a bad index
    };
    TBitmap bitmap;
    bitmap.SetSize(145, 20);
    // Only two entries exist, so indexes -1 and 2 must not reach OnDrawItem, though CN_DRAWITEM
    // still reports the message handled. The handler reads its entry by index, and the fixture's
    // exceptions list must stay empty.
    for (int index : {-1, 2, 1, 0})
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = combo->Handle();
        dis.hDC = bitmap.Canvas()->Handle();
        dis.rcItem = Rect(0, 0, 145, 20);
        EXPECT_NE(0, combo->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis))) << index;
    }
    EXPECT_EQ((std::vector<int>{1, 0}), drawn);
    EXPECT_TRUE(exceptions.empty());
}

// --- TXPGroupBox and TXPanel ------------------------------------------------------------------

TEST_F(XPWidgetTest, GroupBoxFrameIsCutOnlyByACaption)
{
    auto *group = Add<TXPGroupBox>(10, 10);
    group->SetColor(clWhite);
    group->SetLineColor(clBlue);
    EXPECT_EQ(clBlue, group->LineColor());
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->SetFont(group->Font());
    const int h = measure.Canvas()->TextHeight("0");
    for (const char *caption : {"", "Options"})
    {
        // The frame's top line runs at half the text height. With a caption, x 9 lies inside the
        // caption box (from x 8) and shows the white background. Without one, the blue line runs
        // through it.
        group->SetCaption(caption);
        TBitmap bitmap;
        PaintInto(group, bitmap, clBlack);
        const bool cut = *caption != 0;
        // The caption's box starts at x 8, its text 3 pixels further in.
        EXPECT_EQ(cut ? clWhite : clBlue, bitmap.Canvas()->Pixels(9, h / 2)) << caption;
        EXPECT_EQ(clBlue, bitmap.Canvas()->Pixels(group->Width() - 20, h / 2)) << caption;
        EXPECT_EQ(clBlue, bitmap.Canvas()->Pixels(0, group->Height() / 2)) << caption;
        EXPECT_EQ(clWhite, bitmap.Canvas()->Pixels(group->Width() / 2, group->Height() / 2));
        // Above the frame the group box leaves the background alone.
        EXPECT_EQ(clBlack, bitmap.Canvas()->Pixels(group->Width() - 20, 0)) << caption;
    }
}

TEST_F(XPWidgetTest, PanelDrawsOnlyWhatOnPaintDraws)
{
    auto *panel = Add<TXPanel>(10, 10);
    EXPECT_EQ(100, panel->Width());
    EXPECT_EQ(100, panel->Height());
    EXPECT_EQ(taCenter, panel->Alignment());
    // The panel is not opaque and draws neither a background nor its caption, so the painting
    // stays entirely black.
    EXPECT_FALSE(panel->ControlStyle.Contains(csOpaque));
    panel->SetCaption("not drawn");
    TBitmap bare;
    PaintInto(panel, bare, clBlack);
    EXPECT_EQ(100 * 100, CountColor(bare, Rect(0, 0, 100, 100), clBlack));
    TCanvas *given = nullptr;
    // OnPaint receives the panel's own Canvas. Its red square is the only thing drawn; the rest
    // stays black.
    panel->OnPaint = [&](TCanvas *ACanvas) {
        given = ACanvas;
        ACanvas->Brush()->SetColor(clRed);
        ACanvas->FillRect(Rect(10, 10, 20, 20));
    };
    TBitmap bitmap;
    PaintInto(panel, bitmap, clBlack);
    EXPECT_EQ(panel->Canvas(), given);
    EXPECT_EQ(clRed, bitmap.Canvas()->Pixels(15, 15));
    EXPECT_EQ(clBlack, bitmap.Canvas()->Pixels(50, 50));
}

} // namespace
