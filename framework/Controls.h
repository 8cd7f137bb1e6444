// The control layer: TControl (anything visible on a form), TWinControl (a control with a
// window), TCustomControl (a window that paints itself on a canvas) and TGraphicControl (a
// windowless control painted by its parent).
//
// Lifetime rule: the object owns its window. Deleting a control destroys its window, the
// controls placed on it (its Parent children) and the components it owns. A window that is
// destroyed first (by DestroyWindow on a parent, say) only detaches from its object: the object
// stays whole, has no handle, and is safe to delete; it makes a new window when one is needed
// again. Nothing is ever deleted from inside a window message (no delete on WM_NCDESTROY).
// While a control is being deleted, the messages its windows and its children's windows get
// from the teardown go to the system's procedures only (not to WindowProc or WndProc).
// A form's OnDestroy and a derived class's destructor still run with all windows whole.
//
// Messages: every window of the layer has the one window procedure (WinControl.cpp), which finds
// the object through FromHandle and calls its WindowProc. WindowProc is replaceable: an owner
// may save it, put its own method in its place and chain to the saved one. The default
// WindowProc is the virtual WndProc, one switch per class that unpacks a message and calls a
// named handler; what it does not handle goes to Dispatch (overridable for a class's own
// messages) and from there to DefaultHandler, the system's procedure for the window. An
// exception that escapes any of it is caught in the window procedure and shown by the
// application's exception box; it never unwinds through the system.
//
// Notifications that the parent gets from a child control (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM, WM_CTLCOLOR*) are handed to the child's object first as CN_BASE + message
// (Messages.h), then to the parent when the child left the result at 0.
#pragma once

#include "framework/Classes.h"
#include "framework/Graphics.h"
#include "framework/Handles.h"
#include "framework/Messages.h"

#include <functional>
#include <vector>

class TControl;
class TWinControl;

namespace vcl
{
struct WindowTraits
{
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyWindow(h); }
};
// A window made by the control layer; destroying the owner destroys the window.
using WindowHandle = UniqueHandle<WindowTraits>;
} // namespace vcl

// --- Small types -------------------------------------------------------------------------------

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};
enum TShiftStateItem
{
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble
};
using TShiftState = TSet<TShiftStateItem>;
enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};
// Border of a window; forms use all of them, controls bsNone and bsSingle.
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using TBorderStyle = TFormBorderStyle;

enum TControlStyleItem
{
    csAcceptsControls, // other controls may be placed on it
    csCaptureMouse,    // captures the mouse while a button is down
    csClickEvents,     // a press and release inside it is a Click
    csOpaque,          // paints its whole area: the background is not erased first
    csDoubleClicks,    // a double click is a DblClick (else a second press)
    csFramed,
};
using TControlStyle = TSet<TControlStyleItem>;

// Cursors: crDefault lets the control's window class decide; the others are system cursors.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// The system cursor for a TCursor (nullptr for crNone and crDefault).
HCURSOR CursorHandle(TCursor Cursor);

// A key message as a form's shortcut handling sees it.
struct TWMKey
{
    UINT Msg;
    WORD CharCode;
    LPARAM KeyData;
};

// The point packed in a mouse message's LPARAM (signed: a captured mouse may be outside).
TPoint SmallPointToPoint(LPARAM LParam);

// The modifier keys of a key message (its data and the keyboard state) and of a mouse message.
TShiftState KeyDataToShiftState(LPARAM KeyData);
TShiftState MouseKeysToShiftState(WPARAM Keys);

using TWindowProc = std::function<void(TMessage &Message)>;
using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject *Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool &Handled)>;
using TKeyEvent = std::function<void(TObject *Sender, WORD &Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject *Sender, char &Key)>;
using TContextPopupEvent = std::function<void(TObject *Sender, TPoint MousePos, bool &Handled)>;

// Pop-up menus come with the menu classes; a control only keeps the component. The menu unit
// installs this hook; it shows Menu for Control at a screen point and answers whether it did.
using TPopupMenuHook = std::function<bool(TComponent *Menu, TControl *Control, TPoint Screen)>;
void SetPopupMenuHook(TPopupMenuHook Hook);

struct TCreateParams
{
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    UINT ClassStyle = 0;
    HCURSOR ClassCursor = nullptr;
    // Our class name; a control over a system class names that class in SubclassOf and gets a
    // class of its own with the same behaviour and the layer's window procedure.
    AnsiString WinClassName;
    AnsiString SubclassOf;
};

// A canvas on a control: the paint DC while painting, else a DC of the control's window taken
// on first use and given back by FreeHandle.
class TControlCanvas : public TCanvas
{
  public:
    explicit TControlCanvas(TControl *AControl) : FControl(AControl) {}
    ~TControlCanvas() override;
    // Gives back a DC the canvas took itself (a paint DC is left to its painter).
    void FreeHandle();

  protected:
    void CreateHandle() override;

  private:
    TControl *FControl;
    HWND FDcWindow = nullptr;
    HDC FOwnDc = nullptr;
};

// --- TControl ---------------------------------------------------------------------------------

class TControl : public TComponent
{
  public:
    explicit TControl(TComponent *AOwner);
    ~TControl() override;

    TWinControl *Parent() const { return FParent; }
    virtual void SetParent(TWinControl *AParent);

    // Geometry, in the parent's client coordinates (a form's: the screen's).
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect &R)
    {
        SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
    }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().right; }
    int ClientHeight() { return ClientRect().bottom; }
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    virtual void SetClientSize(int AWidth, int AHeight);
    // The client origin on the screen (a window control makes its window for it).
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint &P);
    TPoint ScreenToClient(const TPoint &P);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to a form showing too.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont *Font() { return &FFont; }
    void SetFont(const TFont *Value) { FFont.Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    AnsiString Hint() const { return FHint; }
    void SetHint(const AnsiString &Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TComponent *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent *Value);

    // Caption and Text are one string: a window's text, or the control's own.
    AnsiString Text() const { return GetText(); }
    void SetText(const AnsiString &Value);
    AnsiString Caption() const { return GetText(); }
    void SetCaption(const AnsiString &Value) { SetText(Value); }

    // Sends a message through WindowProc at once and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    virtual void Invalidate();
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    TControlStyle ControlStyle;
    TWindowProc WindowProc;
    virtual void Dispatch(TMessage &Message);
    virtual void DefaultHandler(TMessage &Message);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;

  protected:
    virtual void WndProc(TMessage &Message);
    virtual AnsiString GetText() const { return FText; }
    // Stores the text (a window control also sets its window's text).
    virtual void SetTextInternal(const AnsiString &Value) { FText = Value; }
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Resize();
    // True when the wheel turn was used (OnMouseWheel set Handled).
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // Fires OnContextPopup, then shows PopupMenu; Handled true when either took it.
    virtual void DoContextPopup(TPoint MousePos, bool &Handled);
    // The text with '&' marks an accelerator: true when Key is this control's.
    bool IsAccel(char Key) const;
    // The control moved or changed size (the geometry fields are already new).
    virtual void BoundsChanged();
    // Asks the parent to lay out its aligned controls again.
    void RequestAlign();
    // The font of the parent changed (ParentFont controls take it over).
    void ParentFontChanged();
    void ParentColorChanged();

    AnsiString FText;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

  private:
    friend class TWinControl;
    friend TControl *MouseControl();
    // The control that holds the mouse capture, and the one the mouse is over.
    inline static TControl *FCaptureControl = nullptr;
    inline static TControl *FMouseControl = nullptr;
    void FontChanged(TObject *);
    void HandleMouseMessage(TMessage &Message);

    TWinControl *FParent = nullptr;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    TFont FFont;
    bool FParentFont = true;
    AnsiString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TComponent *FPopupMenu = nullptr;
    bool FClicked = false; // a press started inside (csClickEvents)
};

// --- TWinControl ------------------------------------------------------------------------------

class TWinControl : public TControl
{
  public:
    explicit TWinControl(TComponent *AOwner);
    ~TWinControl() override;

    // The window, made now when there is none (with the windows of the parents).
    HWND Handle();
    bool HandleAllocated() const { return FHandle.valid(); }
    void HandleNeeded();
    // Destroys the window and makes it again (for a change of style); the text, bounds and
    // children carry over.
    void RecreateWnd();
    // The control object of a window made by this layer, or nullptr.
    static TWinControl *FromHandle(HWND Wnd);
    // The object of Wnd or of its nearest parent window that has one.
    static TWinControl *FindControl(HWND Wnd);

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl *Controls(int Index) const { return FControls.at(Index); }
    bool ContainsControl(const TControl *Control) const;
    // The topmost visible (and, unless AllowDisabled, enabled) child at a client point.
    TControl *ControlAtPos(const TPoint &P, bool AllowDisabled) const;
    void Broadcast(TMessage &Message);

    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    // This control's window children (recursively) in tab order.
    void GetTabOrderList(std::vector<TWinControl *> &List) const;
    // The next control after CurControl in tab order among this control's descendants.
    TWinControl *FindNextControl(TWinControl *CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;
    void SelectNext(TWinControl *CurControl, bool GoForward, bool CheckTabStop);
    void SelectFirst();

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);

    // Align bracket: layout waits until the outer EnableAlign.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    TRect ClientRect() override;
    void SetClientSize(int AWidth, int AHeight) override;
    TPoint ClientOrigin() override;
    void Invalidate() override;
    void Update() override;
    void DefaultHandler(TMessage &Message) override;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Key handling shared by the window procedure and the message loop (for keys that go to a
    // system control's inner window, such as a combo box's edit): the form's key preview, then
    // KeyDown/KeyPress/KeyUp. True when the key was used up (set to 0).
    bool DoKeyDown(TMessage &Message);
    bool DoKeyPress(TMessage &Message);
    bool DoKeyUp(TMessage &Message);

  protected:
    virtual void CreateParams(TCreateParams &Params);
    void CreateSubClass(TCreateParams &Params, const char *SystemClassName);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void WndProc(TMessage &Message) override;
    AnsiString GetText() const override;
    void SetTextInternal(const AnsiString &Value) override;
    // Lays out the aligned children in Rect (the client area, shrunk by AdjustClientRect).
    virtual void AlignControls(TControl *AControl, TRect &Rect);
    virtual void AdjustClientRect(TRect &Rect) { (void)Rect; }
    virtual void KeyDown(WORD &Key, TShiftState Shift);
    virtual void KeyUp(WORD &Key, TShiftState Shift);
    virtual void KeyPress(char &Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Paints the window itself on DC (the system's painting by default); PaintControls then
    // paints the graphic children on top.
    virtual void PaintWindow(HDC DC);
    void PaintControls(HDC DC);
    // The brush the window's background and a system control's colour message use.
    TBrush *Brush() { return &FBrush; }
    // The font handed to the window (WM_SETFONT) after creation and on every change.
    void UpdateWindowFont();
    // Called when the window exists (after CreateWnd) and before it is destroyed.
    virtual void HandleCreated() {}
    virtual void BoundsChanged() override;
    // CN_KEYDOWN/CN_SYSKEYDOWN: form shortcuts and dialog keys (Tab, arrows, Enter, Esc).
    virtual bool HandleDialogKey(TMessage &Message);

    WNDPROC FDefWndProc = nullptr;

  private:
    friend class TControl;
    friend LRESULT CALLBACK LayerWindowProc(HWND, UINT, WPARAM, LPARAM);
    void InsertControl(TControl *AControl);
    void RemoveControl(TControl *AControl);
    void CreateHandleTree(); // this window, then the children's
    void AttachHandle(HWND Wnd);
    void MarkDestroying();
    void DoAlign();
    bool RouteMouseToChild(TMessage &Message);
    void ColorChanged();
    void HandlePaint(TMessage &Message);
    void HandleSetCursor(TMessage &Message);
    void HandleWindowPosChanged(TMessage &Message);
    void HandleFocus(TMessage &Message, bool Gained);
    void HandleControlColor(TMessage &Message);
    void HandleEraseBackground(TMessage &Message);
    void HandleDialogChar(TMessage &Message);
    void HandleFontChanged();
    void HandleMouseMove(TMessage &Message);
    void HandleMouseLeave(TMessage &Message);
    void HandleMouseWheel(TMessage &Message);
    void HandleContextMenu(TMessage &Message);
    bool ReflectToChild(TMessage &Message);

    vcl::WindowHandle FHandle;
    std::vector<TControl *> FControls; // creation order
    std::vector<TWinControl *> FTabList;
    TBrush FBrush;
    bool FTabStop = false;
    TBorderStyle FBorderStyle = bsNone;
    bool FCtl3D = true;
    int FAlignLevel = 0;
    bool FAligning = false;
    bool FAlignPending = false;
    bool FTrackingLeave = false;
    bool FInDestructor = false;
    UINT FControlId = 0;
    UINT FNextChildId = 1;
};

// --- TCustomControl, TGraphicControl ----------------------------------------------------------

// A window that draws itself: Paint draws on Canvas while the window is painted.
class TCustomControl : public TWinControl
{
  public:
    explicit TCustomControl(TComponent *AOwner);
    TCanvas *Canvas() { return &FCanvas; }

  protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;
    void WndProc(TMessage &Message) override;

  private:
    TControlCanvas FCanvas;
};

// A control without a window, painted by its parent on the parent's DC, moved to the control's
// origin and clipped to its bounds. The parent hands it the mouse messages over its area.
class TGraphicControl : public TControl
{
  public:
    explicit TGraphicControl(TComponent *AOwner);
    TCanvas *Canvas() { return &FCanvas; }

  protected:
    friend class TWinControl;
    virtual void Paint() {}
    void WndProc(TMessage &Message) override;

  private:
    TControlCanvas FCanvas;
};

class TCustomForm;
// The form a control sits on (the top of its parent chain when that is a form), or nullptr.
TCustomForm *GetParentForm(const TControl *Control);
// True when Key is the accelerator ('&' before it, compared without case) of Text.
bool IsAccel(char Key, const AnsiString &Text);
// The control under the mouse, as the layer last saw it (for enter/leave and hints).
TControl *MouseControl();

// Makes a control owned by Owner and places it on Parent at the given bounds: how forms built
// in code add their controls.
template <class T>
T *PlaceControl(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width, int Height)
{
    auto *control = new T(Owner);
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Parent);
    return control;
}
// The same, owned by its parent.
template <class T> T *PlaceControl(TWinControl *Parent, int Left, int Top, int Width, int Height)
{
    return PlaceControl<T>(Parent, Parent, Left, Top, Width, Height);
}
// The same at the control's own default size.
template <class T> T *PlaceControl(TWinControl *Parent, TComponent *Owner, int Left, int Top)
{
    auto *control = new T(Owner);
    control->SetBounds(Left, Top, control->Width(), control->Height());
    control->SetParent(Parent);
    return control;
}
