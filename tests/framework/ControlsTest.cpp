/*
 * Exercises the control layer against real windows on a test form. It covers the mapping between
 * window handles and objects, teardown order, the replaceable window procedure, mouse and key
 * routing, painting through a canvas, alignment, inherited font and colour, and re-made windows.
 * Two probe controls serve the tests: Swatch, a windowed control that fills itself with one
 * colour, counts its paints, keeps the code of reflected commands and answers WM_GETDLGCODE with a
 * settable value; and Blot, a windowless control that paints far past its bounds. Most tests add
 * probes to the fixture's form with Add, drive them with sent messages or Perform, then read back
 * state.
 */
#include "framework/Controls.h"

#include "support/WindowTesting.h"

#include <memory>

namespace
{

// A custom-painted control that fills itself with one colour and counts what it sees.
class Swatch : public TCustomControl
{
  public:
    using TCustomControl::TCustomControl;
    // The colour Paint fills the whole client area with.
    TColor Fill = clRed;
    // Raised once per Paint call; tests compare it before and after a redraw.
    int Paints = 0;
    // The notification code (high word of WParam) of the last reflected command.
    UINT LastCommand = 0;
    // The reply to WM_GETDLGCODE. 0 leaves arrow keys to dialog navigation; DLGC_WANTARROWS keeps
    // them for the control.
    LRESULT DlgCode = 0;

  protected:
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
    }
    void WndProc(TMessage &Message) override
    {
        // The reflected form of a command the parent received; returning here keeps it from the
        // base handler.
        if (Message.Msg == CN_COMMAND)
        {
            LastCommand = HIWORD(Message.WParam);
            return;
        }
        // Answered here without the base, so a test decides which keys the control claims.
        if (Message.Msg == WM_GETDLGCODE)
        {
            Message.Result = DlgCode;
            return;
        }
        TCustomControl::WndProc(Message);
    }
};

// A windowless control that paints far beyond its bounds: the parent's clipping must hold it.
class Blot : public TGraphicControl
{
  public:
    using TGraphicControl::TGraphicControl;

  protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clBlue);
        // A rectangle far larger than any bounds the tests give, so only the parent's clipping
        // keeps the blue inside the control.
        Canvas()->FillRect(Rect(-500, -500, 500, 500));
    }
};

using ControlsTest = FormTest;

// FromHandle gives the object only for windows this layer made; null and the desktop window give
// null.
TEST_F(ControlsTest, FromHandleFindsTheObjectOnlyForLayerWindows)
{
    auto *swatch = Add<Swatch>(10, 10, 50, 50);
    HWND wnd = swatch->Handle();
    EXPECT_EQ(TWinControl::FromHandle(wnd), swatch);
    EXPECT_EQ(TWinControl::FromHandle(form->Handle()), form.get());
    EXPECT_EQ(TWinControl::FromHandle(nullptr), nullptr);
    EXPECT_EQ(TWinControl::FromHandle(GetDesktopWindow()), nullptr);
    EXPECT_EQ(GetParent(wnd), form->Handle());
}

// When the window is destroyed behind the object, the object drops its handle and the handle
// mapping. It makes a new window on demand, and deleting it still removes it from the parent's
// control and tab lists.
TEST_F(ControlsTest, AWindowDestroyedFirstLeavesTheObjectSafe)
{
    auto *swatch = Add<Swatch>(10, 10, 50, 50);
    swatch->SetText("kept");
    HWND wnd = swatch->Handle();
    DestroyWindow(wnd);
    EXPECT_FALSE(swatch->HandleAllocated());
    EXPECT_EQ(TWinControl::FromHandle(wnd), nullptr);
    // A new window is made on demand; deleting the object afterwards is fine too.
    EXPECT_NE(swatch->Handle(), nullptr);
    delete swatch;
    EXPECT_EQ(form->ControlCount(), 0);
    std::vector<TWinControl *> tabs;
    form->GetTabOrderList(tabs);
    EXPECT_TRUE(tabs.empty());
}

TEST_F(ControlsTest, DeletingTheParentDeletesChildrenAndTheirWindows)
{
    auto *panel = Add<Swatch>(0, 0, 100, 100);
    // The panel must accept controls before inner can be placed on it.
    panel->ControlStyle << csAcceptsControls;
    auto *inner = Add<Swatch>(5, 5, 20, 20, panel);
    HWND innerWnd = inner->Handle();
    HWND formWnd = form->Handle();
    // Deleting the form deletes its children, and with them every window down to the innermost.
    form.reset();
    EXPECT_FALSE(IsWindow(innerWnd));
    EXPECT_FALSE(IsWindow(formWnd));
}

// A replaced window procedure that captures locals must not be called while the windows are torn
// down.
TEST_F(ControlsTest, TeardownMessagesSkipAReplacedWindowProc)
{
    auto *swatch = Add<Swatch>(5, 5, 20, 20);
    // The window is made now, so the hook replaces the procedure of an existing window.
    swatch->Handle();
    int seen = 0;
    TWindowProc saved = swatch->WindowProc;
    // An owner's hook that would be gone by the time the windows are torn down.
    swatch->WindowProc = [&](TMessage &Message) {
        ++seen;
        saved(Message);
    };
    // Perform passes once through the hook, which then chains to the saved procedure.
    swatch->Perform(WM_NULL);
    ASSERT_EQ(seen, 1);
    form.reset();
    // Still 1: no teardown message reached the hook.
    EXPECT_EQ(seen, 1);
}

TEST_F(ControlsTest, ControlsAreListedInCreationOrderAndLeaveOnReparent)
{
    auto *a = Add<Swatch>(0, 0, 10, 10);
    auto *b = Add<Blot>(0, 0, 10, 10);
    auto *c = Add<Swatch>(0, 0, 10, 10);
    ASSERT_EQ(form->ControlCount(), 3);
    EXPECT_EQ(form->Controls(0), a);
    EXPECT_EQ(form->Controls(1), b);
    EXPECT_EQ(form->Controls(2), c);
    // a must accept controls before c can move into it.
    a->ControlStyle << csAcceptsControls;
    // c leaves the form's list for a's, and its window is moved under a's window too.
    c->SetParent(a);
    EXPECT_EQ(form->ControlCount(), 2);
    EXPECT_EQ(a->Controls(0), c);
    EXPECT_EQ(GetParent(c->Handle()), a->Handle());
}

// A replaced window procedure sees messages whether they are sent to the window or given through
// Perform, can answer them itself, and passes the rest on to the saved procedure.
TEST_F(ControlsTest, ReplacedWindowProcSeesMessagesAndChainsToTheSavedOne)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    form->Show();
    TWindowProc saved = swatch->WindowProc;
    std::vector<UINT> seen;
    swatch->WindowProc = [&](TMessage &Message) {
        seen.push_back(Message.Msg);
        if (Message.Msg == WM_USER + 7)
        {
            Message.Result = 42;
            return;
        }
        saved(Message);
    };
    EXPECT_EQ(SendMessageA(swatch->Handle(), WM_USER + 7, 0, 0), 42);
    EXPECT_EQ(swatch->Perform(WM_USER + 7), 42);
    // Everything else still reaches the control's own procedure.
    int paints = swatch->Paints;
    // RDW_UPDATENOW paints at once, so Paints can be checked without a Pump.
    RedrawWindow(swatch->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(swatch->Paints, paints);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_PAINT)), seen.end());
    // The saved procedure is put back before the lambda's captured locals go out of scope.
    swatch->WindowProc = saved;
}

// An exception thrown by an event handler is caught at the message level and reported, and the
// control's window lives on; first through the fixture's OnException, which collects the text.
TEST_F(ControlsTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    swatch->OnClick = [](TObject *) { throw Exception("Boom"); };
    HWND wnd = swatch->Handle();
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], "Boom");
    // Without OnException the standard box shows the text with a full stop, stop icon.
    Application->OnException = nullptr;
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Application->Title() + "|Boom.");
    EXPECT_TRUE(lastFlags & MB_ICONSTOP);
    EXPECT_TRUE(IsWindow(wnd));
}

// A click needs the press and the release both inside the control: 100 lies outside the 40-pixel
// width, while 6,6 lies inside.
TEST_F(ControlsTest, ClickNeedsPressAndReleaseInside)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    int clicks = 0;
    swatch->OnClick = [&](TObject *) { ++clicks; };
    HWND wnd = swatch->Handle();
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(clicks, 0);
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndPosition)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    // Starts as mbMiddle, so a changed value proves the handler ran.
    TMouseButton button = mbMiddle;
    TShiftState shift;
    TPoint at{};
    swatch->OnMouseDown = [&](TObject *, TMouseButton b, TShiftState s, int x, int y) {
        button = b;
        shift = s;
        at = TPoint{x, y};
    };
    // MK_RBUTTON | MK_SHIFT maps to the shift state ssRight plus ssShift; the point is packed as x
    // = 7, y = 9.
    SendMessageA(swatch->Handle(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(7, 9));
    EXPECT_EQ(button, mbRight);
    EXPECT_TRUE(shift.Contains(ssShift));
    EXPECT_TRUE(shift.Contains(ssRight));
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, 9);
    int doubles = 0;
    swatch->OnDblClick = [&](TObject *) { ++doubles; };
    SendMessageA(swatch->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(doubles, 1);
}

// The form routes mouse input to a windowless child: the press in the child's coordinates, enter,
// click and leave in that order, and afterwards the form is the mouse control again.
TEST_F(ControlsTest, ParentRoutesMouseAndEnterLeaveToGraphicChild)
{
    auto *blot = Add<Blot>(50, 50, 20, 20);
    std::vector<AnsiString> events;
    blot->OnMouseEnter = [&](TObject *) { events.push_back("enter"); };
    blot->OnMouseLeave = [&](TObject *) { events.push_back("leave"); };
    TPoint down{};
    blot->OnMouseDown = [&](TObject *, TMouseButton, TShiftState, int x, int y) {
        down = TPoint{x, y};
    };
    blot->OnClick = [&](TObject *) { events.push_back("click"); };
    HWND wnd = form->Handle();
    // 55,56 falls inside the blot at 50,50 sized 20 by 20, so the mouse enters it. The press is
    // reported at 55 - 50 = 5, 56 - 50 = 6.
    SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(55, 56));
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 56));
    // 56,56 is still inside, so the press and release make a click.
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(56, 56));
    // 5,5 is outside the blot, so it gets leave.
    SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(down.x, 5);
    EXPECT_EQ(down.y, 6);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "enter");
    EXPECT_EQ(events[1], "click");
    EXPECT_EQ(events[2], "leave");
    EXPECT_EQ(MouseControl(), form.get());
}

TEST_F(ControlsTest, GraphicChildPaintsClippedInTheParentsPaint)
{
    // The blot covers x 10..39 and y 20..34.
    Add<Blot>(10, 20, 30, 15);
    TBitmap bitmap;
    bitmap.SetSize(100, 60);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(Rect(0, 0, 100, 60));
    // WM_PAINT with a device context in WParam paints into the bitmap rather than the window.
    form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    TCanvas *c = bitmap.Canvas();
    // Both corners of the blot are blue, while the pixels just left, right and below it stay
    // white.
    EXPECT_EQ(c->Pixels(10, 20), clBlue);
    EXPECT_EQ(c->Pixels(39, 34), clBlue);
    EXPECT_EQ(c->Pixels(9, 20), clWhite);
    EXPECT_EQ(c->Pixels(40, 20), clWhite);
    EXPECT_EQ(c->Pixels(10, 35), clWhite);
}

TEST_F(ControlsTest, CustomControlPaintsOnItsCanvas)
{
    auto *swatch = Add<Swatch>(0, 0, 30, 30);
    swatch->Fill = clLime;
    TBitmap bitmap;
    bitmap.SetSize(30, 30);
    // A device context in WParam makes the control paint its canvas into the bitmap; both corners
    // show its fill.
    swatch->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(bitmap.Canvas()->Pixels(29, 29), clLime);
}

// Alignment in a 300 by 200 client area: top takes 0..30 across, bottom takes 180..200, left is 50
// wide between them, and client gets the rest. Hiding, a new client size or a new height lays them
// out again.
TEST_F(ControlsTest, AlignLaysOutSidesThenClientAndFollowsChanges)
{
    auto *top = Add<Swatch>(0, 0, 10, 30);
    auto *bottom = Add<Swatch>(0, 0, 10, 20);
    auto *left = Add<Swatch>(0, 0, 50, 10);
    auto *client = Add<Swatch>(0, 0, 10, 10);
    top->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);
    form->Handle();
    struct Case
    {
        TControl *c;
        TRect r;
    };
    for (const Case &k : {Case{top, Rect(0, 0, 300, 30)}, Case{bottom, Rect(0, 180, 300, 200)},
                          Case{left, Rect(0, 30, 50, 180)}, Case{client, Rect(50, 30, 300, 180)}})
    {
        TRect r = k.c->BoundsRect();
        EXPECT_EQ(r.left, k.r.left);
        EXPECT_EQ(r.top, k.r.top);
        EXPECT_EQ(r.right, k.r.right);
        EXPECT_EQ(r.bottom, k.r.bottom);
    }
    // With top hidden, left starts at 0, and client is 200 - 20 = 180 high.
    top->Hide();
    EXPECT_EQ(left->Top(), 0);
    EXPECT_EQ(client->Height(), 180);
    // In 400 by 250, bottom starts at 250 - 20 = 230, and client is 400 - 50 = 350 wide.
    form->SetClientSize(400, 250);
    EXPECT_EQ(bottom->Top(), 230);
    EXPECT_EQ(client->Width(), 350);
    // Bottom now starts at 250 - 50 = 200, so client spans 0..200.
    bottom->SetHeight(50);
    EXPECT_EQ(bottom->Top(), 200);
    EXPECT_EQ(client->Height(), 200);
}

TEST_F(ControlsTest, GeometryAndCoordinateConversion)
{
    // With no border the client size equals the 56 by 78 bounds.
    auto *swatch = Add<Swatch>(12, 34, 56, 78);
    EXPECT_EQ(swatch->ClientWidth(), 56);
    EXPECT_EQ(swatch->ClientHeight(), 78);
    // The client point 1,2 is 13,36 in the form's client area (12 + 1, 34 + 2), plus the form's
    // screen origin.
    TPoint screen = swatch->ClientToScreen(TPoint{1, 2});
    TPoint formOrigin = form->ClientOrigin();
    EXPECT_EQ(screen.x, formOrigin.x + 13);
    EXPECT_EQ(screen.y, formOrigin.y + 36);
    TPoint back = swatch->ScreenToClient(screen);
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 2);
    // Moving the window by the system brings the new bounds into the object.
    SetWindowPos(swatch->Handle(), nullptr, 3, 4, 20, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(swatch->Left(), 3);
    EXPECT_EQ(swatch->Top(), 4);
    EXPECT_EQ(swatch->Width(), 20);
    int resized = 0;
    swatch->OnResize = [&](TObject *) { ++resized; };
    // The first call changes the width from 20 to 25 and raises OnResize. The second moves only
    // Left, so the count stays at 1.
    swatch->SetBounds(3, 4, 25, 10);
    swatch->SetBounds(5, 4, 25, 10);
    EXPECT_EQ(resized, 1);
}

// The child takes the parent's font and colour until it sets its own; after that, changes on the
// parent no longer reach it.
TEST_F(ControlsTest, ParentFontAndColourFlowDownUntilSetOnTheChild)
{
    auto *swatch = Add<Swatch>(0, 0, 10, 10);
    form->Font()->SetName("Arial");
    form->SetColor(clYellow);
    EXPECT_EQ(swatch->Font()->Name(), "Arial");
    EXPECT_EQ(swatch->Color(), clYellow);
    swatch->SetColor(clAqua);
    swatch->Font()->SetName("Courier New");
    EXPECT_FALSE(swatch->ParentColor());
    EXPECT_FALSE(swatch->ParentFont());
    form->SetColor(clWhite);
    form->Font()->SetName("Tahoma");
    EXPECT_EQ(swatch->Color(), clAqua);
    EXPECT_EQ(swatch->Font()->Name(), "Courier New");
}

// A new border style makes the window again with WS_EX_CLIENTEDGE, destroys the old one and
// carries the text across.
TEST_F(ControlsTest, RecreateWndKeepsTextAndAppliesTheNewStyle)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    swatch->SetText("caption");
    HWND before = swatch->Handle();
    EXPECT_FALSE(GetWindowLongA(before, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    swatch->SetBorderStyle(bsSingle);
    HWND after = swatch->Handle();
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(GetWindowLongA(after, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(swatch->Text(), "caption");
}

TEST_F(ControlsTest, ParentNotificationsGoFirstToTheChild)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    // A WM_COMMAND sent to the form with the child's window in lParam reaches the child as
    // CN_COMMAND.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(swatch->Handle()));
    EXPECT_EQ(swatch->LastCommand, static_cast<UINT>(BN_CLICKED));
}

// Key handlers take the key by reference. Zeroing it makes DoKeyDown report the key handled. A
// changed character is written back into the message, and DoKeyPress still returns false.
TEST_F(ControlsTest, KeyEventsTakeTheKeyByReference)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    std::vector<WORD> keys;
    swatch->OnKeyDown = [&](TObject *, WORD &Key, TShiftState) {
        keys.push_back(Key);
        if (Key == 'A')
            Key = 0;
    };
    swatch->OnKeyPress = [&](TObject *, char &Key) { Key = 'z'; };
    TMessage down{WM_KEYDOWN, 'A', 1, 0};
    EXPECT_TRUE(swatch->DoKeyDown(down));
    TMessage other{WM_KEYDOWN, 'B', 1, 0};
    EXPECT_FALSE(swatch->DoKeyDown(other));
    TMessage press{WM_CHAR, 'q', 1, 0};
    EXPECT_FALSE(swatch->DoKeyPress(press));
    EXPECT_EQ(press.WParam, static_cast<WPARAM>('z'));
    EXPECT_EQ(keys, (std::vector<WORD>{'A', 'B'}));
}

TEST_F(ControlsTest, ContextPopupEventAndMenuHook)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    TComponent menu(nullptr);
    TComponent *shown = nullptr;
    // The hook stands in for showing the menu and records which one was asked for.
    SetPopupMenuHook([&](TComponent *Menu, TControl *, TPoint) {
        shown = Menu;
        return true;
    });
    swatch->SetPopupMenu(&menu);
    TPoint at = swatch->ClientToScreen(TPoint{3, 3});
    bool asked = false;
    // The handler gets client coordinates, converted from the screen point in lParam.
    swatch->OnContextPopup = [&](TObject *, TPoint P, bool &) { asked = P.x == 3 && P.y == 3; };
    SendMessageA(swatch->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(swatch->Handle()),
                 MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(asked);
    EXPECT_EQ(shown, &menu);
    // The hook is global, so it is removed before the test ends.
    SetPopupMenuHook(nullptr);
    swatch->SetPopupMenu(nullptr);
}

// A wheel message the child leaves unhandled goes on to the form with the same delta; once the
// child sets Handled, the form sees nothing.
TEST_F(ControlsTest, WheelGoesToTheParentWhenTheControlLeavesItUnhandled)
{
    auto *swatch = Add<Swatch>(0, 0, 40, 40);
    int childDelta = 0, formDelta = 0;
    bool childTakes = false;
    swatch->OnMouseWheel = [&](TObject *, TShiftState, int Delta, TPoint, bool &Handled) {
        childDelta = Delta;
        Handled = childTakes;
    };
    form->OnMouseWheel = [&](TObject *, TShiftState, int Delta, TPoint, bool &Handled) {
        formDelta = Delta;
        Handled = true;
    };
    SendMessageA(swatch->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(childDelta, -WHEEL_DELTA);
    EXPECT_EQ(formDelta, -WHEEL_DELTA);
    childTakes = true;
    formDelta = 0;
    SendMessageA(swatch->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(childDelta, WHEEL_DELTA);
    EXPECT_EQ(formDelta, 0);
}

// With DlgCode 0, the right arrow moves the focus to the next tab stop and never reaches
// OnKeyDown. With DLGC_WANTARROWS, the key reaches the control and the focus stays.
TEST_F(ControlsTest, AControlThatWantsArrowsGetsThemInsteadOfTheDialog)
{
    auto *first = Add<Swatch>(0, 0, 40, 40);
    auto *second = Add<Swatch>(50, 0, 40, 40);
    first->SetTabStop(true);
    second->SetTabStop(true);
    std::vector<WORD> keys;
    first->OnKeyDown = [&](TObject *, WORD &Key, TShiftState) { keys.push_back(Key); };
    form->Show();
    first->SetFocus();
    PressKey(first->Handle(), VK_RIGHT); // the dialog moves on
    EXPECT_TRUE(second->Focused());
    EXPECT_TRUE(keys.empty());
    first->SetFocus();
    first->DlgCode = DLGC_WANTARROWS;
    PressKey(first->Handle(), VK_RIGHT);
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(keys, std::vector<WORD>{VK_RIGHT});
}

TEST_F(ControlsTest, AcceleratorMatchesTheMarkedLetterOnly)
{
    struct Case
    {
        char key;
        const char *text;
        bool match;
    };
    // Only the letter right after a single '&' matches, in either case. "&&" is a literal
    // ampersand, and a trailing '&' or no '&' matches nothing.
    for (const Case &c :
         {Case{'o', "&OK", true}, Case{'K', "&OK", false}, Case{'s', "Save &as", false},
          Case{'a', "Save &as", true}, Case{'b', "A && B", false}, Case{'x', "plain", false},
          Case{'x', "end&", false}})
        EXPECT_EQ(IsAccel(c.key, c.text), c.match) << c.text << " " << c.key;
}

// TScreenCursor shows the hourglass for its lifetime and puts the default cursor back when it
// leaves scope, here through an exception.
TEST_F(ControlsTest, ScreenCursorGuardRestoresOnEveryPath)
{
    try
    {
        TScreenCursor busy;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        throw Exception("stop");
    }
    catch (const Exception &)
    {
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_NE(Screen->Cursors(crHandPoint), nullptr);
    EXPECT_GT(Screen->DesktopWidth(), 0);
}

} // namespace
