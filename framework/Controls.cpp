/*
 * Holds the shared helpers and the base behaviour of every control. The helpers map cursors and
 * message parameters to the layer's types and match accelerator keys. TControlCanvas takes a DC
 * for a windowed control or for a graphic control drawn on its parent. TControl keeps bounds,
 * visibility, colour and font inheritance, capture and z-order. Messages enter through WindowProc,
 * which defaults to WndProc. Mouse messages are turned into click, down, up and move events there,
 * and property setters report through Perform, whose CM_ messages WndProc answers by invalidating.
 * FMouseControl and FCaptureControl are shared by all controls.
 */
#include "framework/Controls.h"

#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

// Set through SetPopupMenuHook and called by DoContextPopup; while it is empty, a control's
// PopupMenu is never shown by this code.
TPopupMenuHook PopupHook;

} // namespace

// --- Free functions ---------------------------------------------------------------------------

HCURSOR CursorHandle(TCursor Cursor)
{
    // Cursors with no system id in the switch return nullptr, so the caller decides what to show
    // for them.
    const char *id = nullptr;
    switch (Cursor)
    {
    case crArrow:
        id = IDC_ARROW;
        break;
    case crCross:
        id = IDC_CROSS;
        break;
    case crIBeam:
        id = IDC_IBEAM;
        break;
    case crSizeNESW:
        id = IDC_SIZENESW;
        break;
    case crSizeNS:
        id = IDC_SIZENS;
        break;
    case crSizeNWSE:
        id = IDC_SIZENWSE;
        break;
    case crSizeWE:
        id = IDC_SIZEWE;
        break;
    case crUpArrow:
        id = IDC_UPARROW;
        break;
    case crHourGlass:
        id = IDC_WAIT;
        break;
    case crNo:
        id = IDC_NO;
        break;
    case crAppStart:
        id = IDC_APPSTARTING;
        break;
    case crHandPoint:
        id = IDC_HAND;
        break;
    case crSizeAll:
        id = IDC_SIZEALL;
        break;
    default:
        return nullptr;
    }
    // System cursors are shared: they are never destroyed, so they need no owner.
    return LoadCursorA(nullptr, id);
}

// Each word is cast to short so that coordinates left of or above the window keep their sign;
// 0xFFFB becomes -5 rather than 65531.
TPoint SmallPointToPoint(LPARAM LParam)
{
    return TPoint{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
}

// Shift and Ctrl come from the current key state, where a set high bit makes the value negative;
// Alt comes from bit 29 of the key message's data.
TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s << ssCtrl;
    if (KeyData & 0x20000000)
        s << ssAlt;
    return s;
}

// Mouse messages carry Shift, Ctrl and the buttons in wParam but not Alt, so Alt is read from the
// key state.
TShiftState MouseKeysToShiftState(WPARAM Keys)
{
    TShiftState s;
    if (Keys & MK_SHIFT)
        s << ssShift;
    if (Keys & MK_CONTROL)
        s << ssCtrl;
    if (Keys & MK_LBUTTON)
        s << ssLeft;
    if (Keys & MK_RBUTTON)
        s << ssRight;
    if (Keys & MK_MBUTTON)
        s << ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        s << ssAlt;
    return s;
}

void SetPopupMenuHook(TPopupMenuHook Hook)
{
    PopupHook = std::move(Hook);
}

// Walks to the topmost parent and returns it only if it is a form; a control not placed in a form
// yields nullptr.
TCustomForm *GetParentForm(const TControl *Control)
{
    if (!Control)
        return nullptr;
    const TControl *top = Control;
    while (top->Parent())
        top = top->Parent();
    return dynamic_cast<TCustomForm *>(const_cast<TControl *>(top));
}

// Stops one short of the end, since a trailing '&' has nothing to mark. Only the first single '&'
// decides: for "Save && E&xit" the "&&" is skipped and 'x' is compared, so Key 'X' matches.
// CharUpperA, given a value whose high word is zero, upper-cases that one character.
bool IsAccel(char Key, const AnsiString &Text)
{
    for (size_t i = 0; i + 1 < Text.size(); ++i)
    {
        if (Text[i] != '&')
            continue;
        if (Text[i + 1] == '&')
        { // "&&" is a plain ampersand
            ++i;
            continue;
        }
        return CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<BYTE>(Key)))) ==
               CharUpperA(
                   reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<BYTE>(Text[i + 1]))));
    }
    return false;
}

TControl *MouseControl()
{
    return TControl::FMouseControl;
}

// --- TControlCanvas ---------------------------------------------------------------------------

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

// Acts only on a DC the canvas took itself. The canvas lets go of the handle before the DC is
// released, so it never holds a released DC.
void TControlCanvas::FreeHandle()
{
    if (!FOwnDc)
        return;
    SetHandle(nullptr);
    ReleaseDC(FDcWindow, FOwnDc);
    FOwnDc = nullptr;
    FDcWindow = nullptr;
}

// A windowed control gets its own window's DC, and only once its handle exists. A graphic control
// gets a cached DC of its parent, clipped to siblings, with the origin moved to its corner. For a
// 30x15 control at (10,20), drawing at (0,0) lands at the parent's (10,20) and is clipped to
// (10,20)-(40,35). Without any handle the canvas stays without a DC.
void TControlCanvas::CreateHandle()
{
    if (auto *win = dynamic_cast<TWinControl *>(FControl))
    {
        if (!win->HandleAllocated())
            return;
        FDcWindow = win->Handle();
        FOwnDc = GetDC(FDcWindow);
    }
    else if (FControl->Parent() && FControl->Parent()->HandleAllocated())
    {
        FDcWindow = FControl->Parent()->Handle();
        FOwnDc = GetDCEx(FDcWindow, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
        if (FOwnDc)
        {
            SetViewportOrgEx(FOwnDc, FControl->Left(), FControl->Top(), nullptr);
            IntersectClipRect(FOwnDc, 0, 0, FControl->Width(), FControl->Height());
        }
    }
    if (FOwnDc)
        SetHandle(FOwnDc);
}

// --- TControl ---------------------------------------------------------------------------------

TControl::TControl(TComponent *AOwner) : TComponent(AOwner)
{
    // Pointing WindowProc at WndProc lets callers replace it to see every message, including those
    // sent through Perform.
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
    WindowProc = [this](TMessage &Message) { WndProc(Message); };
    FFont.OnChange = [this](TObject *Sender) { FontChanged(Sender); };
}

// Clears the shared mouse and capture pointers so they never point at a freed control. The
// application and the form are told before SetParent(nullptr), while GetParentForm can still walk
// the parent chain.
TControl::~TControl()
{
    if (FMouseControl == this)
        FMouseControl = nullptr;
    if (FCaptureControl == this)
        FCaptureControl = nullptr;
    if (Application)
        Application->ControlDestroyed(this);
    if (TCustomForm *form = GetParentForm(this))
        form->ControlDestroyed(this);
    SetParent(nullptr);
}

// Setting the same parent does nothing and self-parenting throws. Otherwise the old parent's
// RemoveControl and the new parent's InsertControl make the change.
void TControl::SetParent(TWinControl *AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw Exception("A control cannot be its own parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

// Negative sizes become 0. The old area is invalidated before the change and the new area after,
// so both repaint. Resize fires only when the size changed, not on a pure move.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    Invalidate();
    bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
    BoundsChanged();
    if (sized)
        Resize();
}

void TControl::BoundsChanged()
{
    RequestAlign();
}

// Only an aligned control makes its parent realign when it moves or changes.
void TControl::RequestAlign()
{
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

TRect TControl::ClientRect()
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientSize(int AWidth, int AHeight)
{
    SetBounds(FLeft, FTop, AWidth, AHeight);
}

// Sums Left and Top up the parent chain; a control at (5,5) in a parent whose origin is (100,50)
// gets (105,55).
TPoint TControl::ClientOrigin()
{
    TPoint p{FLeft, FTop};
    if (FParent)
    {
        TPoint o = FParent->ClientOrigin();
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

TPoint TControl::ClientToScreen(const TPoint &P)
{
    TPoint o = ClientOrigin();
    return TPoint{P.x + o.x, P.y + o.y};
}

TPoint TControl::ScreenToClient(const TPoint &P)
{
    TPoint o = ClientOrigin();
    return TPoint{P.x - o.x, P.y - o.y};
}

// Realigns when either the old or the new value is aligned; any change of alignment qualifies,
// since it returns early on no change.
void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    TAlign old = FAlign;
    FAlign = Value;
    if (FParent && (old != alNone || Value != alNone))
        FParent->Realign();
}

// Invalidate checks FVisible, so the area is invalidated before hiding and again after showing.
void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    if (!Value)
        Invalidate();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value);
    if (Value)
        Invalidate();
    RequestAlign();
}

// A control shows only if it and every ancestor are visible.
bool TControl::Showing() const
{
    if (!FVisible)
        return false;
    return FParent ? FParent->Showing() : true;
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

// An explicit colour stops following the parent even when it equals the current one.
void TControl::SetColor(TColor Value)
{
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (Value && FParent)
        Perform(CM_PARENTCOLORCHANGED);
}

// Adopts the parent's colour without going through SetColor, so FParentColor stays set.
void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent || FParent->Color() == FColor)
        return;
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    FParentFont = Value;
    if (Value && FParent)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    FFont.Assign(FParent->Font());
    // Assign reported the change (if any) through FontChanged, which cleared the flag.
    FParentFont = true;
}

void TControl::FontChanged(TObject *)
{
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

// Setting ShowHint directly stops it following the parent.
void TControl::SetShowHint(bool Value)
{
    FParentShowHint = false;
    FShowHint = Value;
}

void TControl::SetParentShowHint(bool Value)
{
    FParentShowHint = Value;
    if (Value && FParent)
        FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

// The free notification lets the control learn when the menu is destroyed; the one for the
// previous menu is removed first.
void TControl::SetPopupMenu(TComponent *Value)
{
    if (FPopupMenu)
        RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    if (Value)
        FreeNotification(Value);
}

// SetTextInternal stores the text and may be overridden; CM_TEXTCHANGED follows, which the base
// WndProc answers by invalidating.
void TControl::SetText(const AnsiString &Value)
{
    if (GetText() == Value)
        return;
    SetTextInternal(Value);
    Perform(CM_TEXTCHANGED);
}

// Result starts at 0, so a message nobody answers returns 0.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(message);
    else
        WndProc(message);
    return message.Result;
}

// Invalidates the control's bounds on the parent's window; the background is erased unless the
// control is csOpaque.
void TControl::Invalidate()
{
    if (FParent && FParent->HandleAllocated() && FVisible)
    {
        TRect r = BoundsRect();
        InvalidateRect(FParent->Handle(), &r, !ControlStyle.Contains(csOpaque));
    }
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

// The end of the parent's FControls list is the front. A windowed control is also raised in the
// system z-order.
void TControl::BringToFront()
{
    if (!FParent)
        return;
    auto &list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto *win = dynamic_cast<TWinControl *>(this); win && win->HandleAllocated())
        SetWindowPos(win->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto &list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (auto *win = dynamic_cast<TWinControl *>(this); win && win->HandleAllocated())
        SetWindowPos(win->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

bool TControl::MouseCapture() const
{
    return FCaptureControl == this;
}

// A windowed control captures with its own window, a graphic control with its parent's.
// FCaptureControl is set even when there is no window. Capture is released only if that window
// holds it.
void TControl::SetMouseCapture(bool Value)
{
    if (Value == MouseCapture())
        return;
    HWND wnd = nullptr;
    if (auto *win = dynamic_cast<TWinControl *>(this))
        wnd = win->HandleAllocated() ? win->Handle() : nullptr;
    else if (FParent && FParent->HandleAllocated())
        wnd = FParent->Handle();
    if (Value)
    {
        FCaptureControl = this;
        if (wnd)
            SetCapture(wnd);
    }
    else
    {
        FCaptureControl = nullptr;
        if (wnd && GetCapture() == wnd)
            ReleaseCapture();
    }
}

void TControl::Dispatch(TMessage &Message)
{
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage &Message)
{
    (void)Message;
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

// OnContextPopup runs first and may set Handled. A position of (-1,-1) marks a keyboard-invoked
// menu, which opens at the control's top-left corner. The hook's return value becomes Handled.
void TControl::DoContextPopup(TPoint MousePos, bool &Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
    if (Handled || !FPopupMenu || !PopupHook)
        return;
    TPoint screen = MousePos.x == -1 && MousePos.y == -1 ? ClientToScreen(TPoint{0, 0})
                                                         : ClientToScreen(MousePos);
    Handled = PopupHook(FPopupMenu, this, screen);
}

bool TControl::IsAccel(char Key) const
{
    return ::IsAccel(Key, GetText());
}

// Dispatch runs before the events. A Click needs a left press that set FClicked here and a release
// inside the client rect. A press at (5,5) released at (-3,40) gives no Click.
void TControl::HandleMouseMessage(TMessage &Message)
{
    UINT msg = Message.Msg;
    TPoint p = SmallPointToPoint(Message.LParam);
    TShiftState shift = MouseKeysToShiftState(Message.WParam);
    if (msg == WM_MOUSEMOVE)
    {
        Dispatch(Message);
        MouseMove(shift, p.x, p.y);
        return;
    }
    bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
    // Each button's messages are consecutive, DOWN, UP then DBLCLK, so a range test picks the
    // button and anything else counts as left.
    TMouseButton button = (msg >= WM_RBUTTONDOWN && msg <= WM_RBUTTONDBLCLK)   ? mbRight
                          : (msg >= WM_MBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) ? mbMiddle
                                                                               : mbLeft;
    Dispatch(Message);
    if (up)
    {
        if (button == mbLeft && ControlStyle.Contains(csCaptureMouse))
            SetMouseCapture(false);
        if (button == mbLeft && FClicked)
        {
            FClicked = false;
            TRect r = ClientRect();
            if (PtInRect(&r, p))
                Click();
        }
        MouseUp(button, shift, p.x, p.y);
        return;
    }
    // A double click sets no FClicked and takes no capture, so the following release fires MouseUp
    // but no Click.
    if (dbl && ControlStyle.Contains(csDoubleClicks))
    {
        shift << ssDouble;
        if (button == mbLeft)
            DblClick();
    }
    else if (button == mbLeft)
    {
        if (ControlStyle.Contains(csCaptureMouse))
            SetMouseCapture(true);
        if (ControlStyle.Contains(csClickEvents))
            FClicked = true;
    }
    MouseDown(button, shift, p.x, p.y);
}

void TControl::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        HandleMouseMessage(Message);
        return;
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    case CM_PARENTFONTCHANGED:
        ParentFontChanged();
        return;
    case CM_PARENTCOLORCHANGED:
        ParentColorChanged();
        return;
    // At this level a change only repaints the control.
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        return;
    default:
        Dispatch(Message);
    }
}

// --- TCustomControl, TGraphicControl ----------------------------------------------------------

TCustomControl::TCustomControl(TComponent *AOwner) : TWinControl(AOwner), FCanvas(this)
{
}

// Any DC the canvas took earlier is dropped first. The canvas is then bound to the paint DC for
// Paint, with the control's font and colour.
void TCustomControl::PaintWindow(HDC DC)
{
    FCanvas.FreeHandle();
    TCanvasDcScope scope(FCanvas, DC);
    FCanvas.SetFont(Font());
    FCanvas.Brush()->SetColor(Color());
    Paint();
}

void TCustomControl::WndProc(TMessage &Message)
{
    TWinControl::WndProc(Message);
    // A DC the canvas took outside painting is given back after each message.
    FCanvas.FreeHandle();
}

TGraphicControl::TGraphicControl(TComponent *AOwner) : TControl(AOwner), FCanvas(this)
{
}

// Like TCustomControl, it gives back after each message any parent DC the canvas took outside
// painting.
void TGraphicControl::WndProc(TMessage &Message)
{
    TControl::WndProc(Message);
    FCanvas.FreeHandle();
}
