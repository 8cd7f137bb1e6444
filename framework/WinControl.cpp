// TWinControl and the layer's one window procedure.
#include "framework/Controls.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <map>
#include <typeinfo>

namespace
{

// The object whose window CreateWindowExA is making: it is attached at the window's first
// message, because a top-level window gets WM_GETMINMAXINFO before WM_NCCREATE.
thread_local TWinControl *CreationControl = nullptr;

// Window classes registered by the layer, by name, with the procedure of the system class each
// stands in for (DefWindowProcA for the layer's own classes).
std::map<AnsiString, WNDPROC> &LayerClasses()
{
    static std::map<AnsiString, WNDPROC> classes;
    return classes;
}

LPARAM PointToLParam(const TPoint &P)
{
    return MAKELPARAM(static_cast<short>(P.x), static_cast<short>(P.y));
}

// Shows an exception that escaped a message handler; nothing may escape from here.
void ReportException(TObject *Sender)
{
    try
    {
        if (Application)
            Application->HandleException(Sender);
    }
    catch (...)
    {
    }
}

} // namespace

// --- The window procedure ---------------------------------------------------------------------

// Every window of a layer class runs this procedure, standard controls included (their
// classes are registered again under the layer's names with this procedure). Running here
// already proves the window is one of ours, so the object is read straight from the user data
// without FromHandle's checks, which are for windows of unknown origin.
//
// Utility windows (AllocateHWnd in Threads.cpp) have a procedure of their own on purpose:
// - Their target is a plain method, not a control, so their user data holds no TWinControl.
//   FromHandle tells the layer's windows by this procedure: a utility window running it would
//   be taken for a control.
// - They sit below this layer: the thread hand-over window is made during static
//   initialisation, before any control or the application object exists.
// - A utility window may be freed from inside its own method (a component freed in its own
//   event): that procedure keeps the target alive until the method returns, while this one
//   still reads its control after the handler has run.
// Both procedures catch every exception; this one hands it to the application's display with
// the control as sender, the other to the handler the application object installs there.
LRESULT CALLBACK LayerWindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto *control = reinterpret_cast<TWinControl *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (!control)
    {
        control = CreationControl;
        if (!control)
            return DefWindowProcA(Wnd, Msg, wParam, lParam);
        CreationControl = nullptr;
        control->AttachHandle(Wnd);
    }
    LRESULT result = 0;
    if (control->FInDestructor)
    {
        // The object is being torn down: only the system's procedure may still run.
        result = CallWindowProcA(control->FDefWndProc, Wnd, Msg, wParam, lParam);
    }
    else
    {
        TMessage message{Msg, wParam, lParam, 0};
        try
        {
            if (control->WindowProc)
                control->WindowProc(message);
            else
                control->WndProc(message);
        }
        catch (...)
        {
            ReportException(control);
        }
        result = message.Result;
    }
    if (Msg == WM_NCDESTROY)
    {
        SetWindowLongPtrA(Wnd, GWLP_USERDATA, 0);
        control->FHandle.release();
        control->FTrackingLeave = false;
    }
    return result;
}

// --- TWinControl ------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner)
{
    FBrush.SetColor(Color());
}

TWinControl::~TWinControl()
{
    // This window and every window below it go now; their objects are half gone or about to
    // be freed, and a replaced WindowProc may belong to an owner that is gone already. Only
    // the system's procedures see the messages of the teardown.
    MarkDestroying();
    if (FMouseControl && (FMouseControl == this || ContainsControl(FMouseControl)))
        FMouseControl = nullptr;
    // The system destroys the child windows with this one; their objects only lose their
    // handles and are freed below.
    FHandle.reset();
    while (!FControls.empty())
        delete FControls.back();
    // Leave the parent now: by the time ~TControl runs this is no longer a TWinControl, and
    // the parent would not find it in its tab list.
    SetParent(nullptr);
}

void TWinControl::MarkDestroying()
{
    FInDestructor = true;
    for (TControl *c : FControls)
        if (auto *win = dynamic_cast<TWinControl *>(c))
            win->MarkDestroying();
}

// A window is the layer's when its class runs LayerWindowProc: every class the layer registers
// does (the standard controls' too) and no other class of this process can, so one comparison
// tells, however many classes there are; it runs on every reflected notification and key
// message. The class's procedure, not the window's: a layer window subclassed later
// (SetWindowSubclass, a tool tip's TTF_SUBCLASS) is still the layer's. A window of another
// process may run a procedure at the same address (a second instance of the program), hence
// the process check; its user data would mean nothing here.
TWinControl *TWinControl::FromHandle(HWND Wnd)
{
    if (!Wnd || reinterpret_cast<WNDPROC>(GetClassLongPtrA(Wnd, GCLP_WNDPROC)) != LayerWindowProc)
        return nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(Wnd, &pid);
    if (pid != GetCurrentProcessId())
        return nullptr;
    return reinterpret_cast<TWinControl *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
}

TWinControl *TWinControl::FindControl(HWND Wnd)
{
    while (Wnd)
    {
        if (TWinControl *c = FromHandle(Wnd))
            return c;
        if (!(GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD))
            return nullptr;
        Wnd = GetParent(Wnd);
    }
    return nullptr;
}

void TWinControl::AttachHandle(HWND Wnd)
{
    FHandle.release();
    FHandle = vcl::WindowHandle(Wnd);
    SetWindowLongPtrA(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return FHandle.get();
}

void TWinControl::HandleNeeded()
{
    if (FHandle.valid())
        return;
    if (Parent())
        Parent()->HandleNeeded();
    if (!FHandle.valid())
        CreateHandleTree();
}

void TWinControl::CreateHandleTree()
{
    CreateWnd();
    for (TControl *c : std::vector<TControl *>(FControls))
        if (auto *win = dynamic_cast<TWinControl *>(c); win && !win->HandleAllocated())
            win->CreateHandleTree();
    if (!FControls.empty())
        Realign();
}

void TWinControl::CreateParams(TCreateParams &Params)
{
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    if (FBorderStyle == bsSingle)
    {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.ClassStyle = CS_DBLCLKS;
    Params.WinClassName = AnsiString("Velmora") + typeid(*this).name();
}

void TWinControl::CreateSubClass(TCreateParams &Params, const char *SystemClassName)
{
    Params.SubclassOf = SystemClassName;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    auto &classes = LayerClasses();
    auto found = classes.find(params.WinClassName);
    if (found == classes.end())
    {
        WNDCLASSA wc{};
        WNDPROC defProc = DefWindowProcA;
        if (!params.SubclassOf.empty())
        {
            if (!GetClassInfoA(nullptr, params.SubclassOf.c_str(), &wc))
                throw EOSError(SysErrorMessage(GetLastError()), GetLastError());
            defProc = wc.lpfnWndProc;
            wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
        }
        else
        {
            wc.style = params.ClassStyle;
            wc.hCursor = params.ClassCursor ? params.ClassCursor : LoadCursorA(nullptr, IDC_ARROW);
        }
        wc.lpfnWndProc = LayerWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = params.WinClassName.c_str();
        if (!RegisterClassA(&wc))
            throw EOSError(SysErrorMessage(GetLastError()), GetLastError());
        found = classes.emplace(params.WinClassName, defProc).first;
    }
    FDefWndProc = found->second;

    HMENU id = nullptr;
    if (Parent())
    {
        params.WndParent = Parent()->Handle();
        if (!FControlId)
            FControlId = Parent()->FNextChildId++;
        id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(FControlId));
    }
    CreationControl = this;
    HWND wnd = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height,
                               params.WndParent, id, instance, nullptr);
    DWORD error = GetLastError();
    CreationControl = nullptr;
    if (!wnd)
    {
        FHandle.release();
        throw EOSError(SysErrorMessage(error), error);
    }
    if (!FHandle.valid())
        AttachHandle(wnd);
    UpdateWindowFont();
    HandleCreated();
}

void TWinControl::DestroyWnd()
{
    if (!FHandle.valid())
        return;
    // The children's windows go with this one: they keep their state first.
    for (TControl *c : FControls)
        if (auto *win = dynamic_cast<TWinControl *>(c))
            win->DestroyWnd();
    FText = GetText();
    FHandle.reset();
}

void TWinControl::RecreateWnd()
{
    if (!FHandle.valid())
        return;
    bool focused = Focused();
    DestroyWnd();
    HandleNeeded();
    if (focused && CanFocus())
        ::SetFocus(FHandle.get());
}

void TWinControl::UpdateWindowFont()
{
    if (FHandle.valid())
        SendMessageA(FHandle.get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

AnsiString TWinControl::GetText() const
{
    if (!FHandle.valid())
        return FText;
    int len = GetWindowTextLengthA(FHandle.get());
    AnsiString s(static_cast<size_t>(std::max(len, 0)) + 1, '\0');
    int got = GetWindowTextA(FHandle.get(), s.data(), len + 1);
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

void TWinControl::SetTextInternal(const AnsiString &Value)
{
    FText = Value;
    if (FHandle.valid())
        SetWindowTextA(FHandle.get(), Value.c_str());
}

void TWinControl::InsertControl(TControl *AControl)
{
    AControl->FParent = this;
    FControls.push_back(AControl);
    auto *win = dynamic_cast<TWinControl *>(AControl);
    if (win)
        FTabList.push_back(win);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTCOLORCHANGED);
    if (AControl->FParentShowHint)
        AControl->FShowHint = ShowHint();
    if (win && HandleAllocated())
        win->CreateHandleTree();
    AControl->Invalidate();
    if (AControl->Align() != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl *AControl)
{
    auto *win = dynamic_cast<TWinControl *>(AControl);
    if (TCustomForm *form = GetParentForm(this))
        form->ControlDestroyed(AControl);
    if (win)
    {
        win->DestroyWnd();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
    }
    else
    {
        AControl->Invalidate();
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    if (AControl->Align() != alNone && !FInDestructor)
        Realign();
}

bool TWinControl::ContainsControl(const TControl *Control) const
{
    for (const TControl *c = Control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl *TWinControl::ControlAtPos(const TPoint &P, bool AllowDisabled) const
{
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    {
        TControl *c = *it;
        TRect r = c->BoundsRect();
        if (c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(&r, P))
            return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage &Message)
{
    for (TControl *c : std::vector<TControl *>(FControls))
    {
        c->WindowProc(Message);
        if (Message.Result != 0)
            return;
    }
}

bool TWinControl::CanFocus() const
{
    for (const TControl *c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return FHandle.valid() && GetFocus() == FHandle.get();
}

void TWinControl::SetFocus()
{
    TCustomForm *form = GetParentForm(this);
    if (form && form != this && !form->Showing())
    {
        // The focus goes there when the form is shown.
        form->SetActiveControl(this);
        return;
    }
    if (!CanFocus())
        throw Exception("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

void TWinControl::SetTabStop(bool Value)
{
    if (Value == FTabStop)
        return;
    FTabStop = Value;
    if (FHandle.valid())
    {
        LONG style = GetWindowLongA(FHandle.get(), GWL_STYLE);
        SetWindowLongA(FHandle.get(), GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto &list = Parent()->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!Parent())
        return;
    auto &list = Parent()->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    Value = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl *> &List) const
{
    for (TWinControl *c : FTabList)
    {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl *TWinControl::FindNextControl(TWinControl *CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const
{
    std::vector<TWinControl *> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int count = static_cast<int>(list.size());
    int start = static_cast<int>(std::find(list.begin(), list.end(), CurControl) - list.begin());
    if (start == count)
        start = GoForward ? count - 1 : 0;
    int i = start;
    do
    {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl *c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) &&
            (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl *CurControl, bool GoForward, bool CheckTabStop)
{
    if (TWinControl *next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    if (TWinControl *first = FindNextControl(nullptr, true, true, false))
        first->SetFocus();
}

void TWinControl::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    Perform(CM_BORDERCHANGED);
    RecreateWnd();
}

void TWinControl::SetCtl3D(bool Value)
{
    if (Value == FCtl3D)
        return;
    FCtl3D = Value;
    RecreateWnd();
}

void TWinControl::EnableAlign()
{
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending)
        Realign();
}

void TWinControl::Realign()
{
    if (FAlignLevel > 0 || FAligning)
    {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    DoAlign();
}

void TWinControl::DoAlign()
{
    FAligning = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FAligning};
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(nullptr, r);
}

void TWinControl::AlignControls(TControl *AControl, TRect &Rect)
{
    (void)AControl;
    // Within one side, controls keep their order on that side (ties: creation order).
    auto place = [&](TAlign align) {
        std::vector<TControl *> list;
        for (TControl *c : FControls)
            if (c->Align() == align && c->Visible())
                list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [align](TControl *a, TControl *b) {
            switch (align)
            {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        for (TControl *c : list)
        {
            int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
            switch (align)
            {
            case alTop:
                c->SetBounds(Rect.left, Rect.top, w, c->Height());
                Rect.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(Rect.left, Rect.bottom - c->Height(), w, c->Height());
                Rect.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(Rect.left, Rect.top, c->Width(), h);
                Rect.left += c->Width();
                break;
            case alRight:
                c->SetBounds(Rect.right - c->Width(), Rect.top, c->Width(), h);
                Rect.right -= c->Width();
                break;
            case alClient:
                c->SetBounds(Rect.left, Rect.top, w, h);
                break;
            default:
                break;
            }
            if (Rect.bottom < Rect.top)
                Rect.bottom = Rect.top;
            if (Rect.right < Rect.left)
                Rect.right = Rect.left;
        }
    };
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (!FHandle.valid())
    {
        TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // WM_WINDOWPOSCHANGED brings the new bounds into the fields.
    SetWindowPos(FHandle.get(), nullptr, ALeft, ATop, AWidth, AHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::BoundsChanged()
{
    Realign();
    TControl::BoundsChanged();
}

void TWinControl::HandleWindowPosChanged(TMessage &Message)
{
    auto *pos = reinterpret_cast<WINDOWPOS *>(Message.LParam);
    if (!(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOMOVE))
    {
        RECT r;
        GetWindowRect(FHandle.get(), &r);
        if (HWND parent = GetParent(FHandle.get());
            parent && (GetWindowLongA(FHandle.get(), GWL_STYLE) & WS_CHILD))
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
        int w = r.right - r.left, h = r.bottom - r.top;
        bool sized = w != FWidth || h != FHeight;
        if (r.left != FLeft || r.top != FTop || sized)
        {
            FLeft = r.left;
            FTop = r.top;
            FWidth = w;
            FHeight = h;
            BoundsChanged();
            if (sized)
                Resize();
        }
    }
    Dispatch(Message);
}

void TWinControl::SetVisible(bool Value)
{
    if (Value == Visible())
        return;
    TControl::SetVisible(Value);
    if (FHandle.valid())
        SetWindowPos(FHandle.get(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (Value ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    TControl::SetEnabled(Value);
    if (FHandle.valid())
        EnableWindow(FHandle.get(), Value);
}

TRect TWinControl::ClientRect()
{
    if (FHandle.valid())
    {
        RECT r;
        GetClientRect(FHandle.get(), &r);
        return r;
    }
    TCreateParams params;
    CreateParams(params);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    return Rect(0, 0, std::max(0, FWidth - frameWidth), std::max(0, FHeight - frameHeight));
}

void TWinControl::SetClientSize(int AWidth, int AHeight)
{
    TRect client = ClientRect();
    SetBounds(FLeft, FTop, FWidth + AWidth - client.right, FHeight + AHeight - client.bottom);
}

TPoint TWinControl::ClientOrigin()
{
    TPoint p{0, 0};
    ::ClientToScreen(Handle(), &p);
    return p;
}

void TWinControl::Invalidate()
{
    if (FHandle.valid())
        InvalidateRect(FHandle.get(), nullptr, !ControlStyle.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (FHandle.valid())
        UpdateWindow(FHandle.get());
}

void TWinControl::DefaultHandler(TMessage &Message)
{
    if (!FHandle.valid())
        return;
    Message.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : DefWindowProcA, FHandle.get(),
                                     Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::KeyDown(WORD &Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD &Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char &Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

namespace
{
TWinControl *PreviewForm(TWinControl *Control)
{
    TCustomForm *form = GetParentForm(Control);
    if (form && static_cast<TWinControl *>(form) != Control && form->KeyPreview())
        return form;
    return nullptr;
}
} // namespace

bool TWinControl::DoKeyDown(TMessage &Message)
{
    if (TWinControl *form = PreviewForm(this); form && form->DoKeyDown(Message))
        return true;
    WORD key = static_cast<WORD>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage &Message)
{
    if (TWinControl *form = PreviewForm(this); form && form->DoKeyUp(Message))
        return true;
    WORD key = static_cast<WORD>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage &Message)
{
    if (TWinControl *form = PreviewForm(this); form && form->DoKeyPress(Message))
        return true;
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    Message.WParam = static_cast<BYTE>(key);
    return key == 0;
}

bool TWinControl::HandleDialogKey(TMessage &Message)
{
    TCustomForm *form = GetParentForm(this);
    if (!form)
        return false;
    TWMKey key{Message.Msg - CN_BASE, static_cast<WORD>(Message.WParam), Message.LParam};
    if (form->IsShortCut(key))
    {
        // The default window procedure never sees a key taken as a shortcut: with Alt held it
        // would take the Alt release for Alt pressed alone and put the menu bar into its
        // keyboard mode (Wine sends that release as WM_SYSKEYUP). A release of the taken key
        // tells it another key came between; it does nothing else.
        if (Message.Msg == CN_SYSKEYDOWN && (Message.LParam & (KF_ALTDOWN << 16)))
            DefWindowProcA(Handle(), WM_SYSKEYUP, Message.WParam,
                           Message.LParam | static_cast<LPARAM>(0xC0000000u));
        if (Application)
            PostMessageA(Application->Handle(), CM_APPKEYDOWN, Message.WParam, Message.LParam);
        return true;
    }
    if (Message.Msg != CN_KEYDOWN)
        return false;
    LRESULT mask = 0;
    switch (Message.WParam)
    {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    }
    return mask != 0 && Perform(CM_WANTSPECIALKEY, Message.WParam) == 0 &&
           (Perform(WM_GETDLGCODE) & mask) == 0 &&
           form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0;
}

bool TWinControl::RouteMouseToChild(TMessage &Message)
{
    TPoint p = SmallPointToPoint(Message.LParam);
    TControl *target = nullptr;
    if (FCaptureControl && FCaptureControl->Parent() == this &&
        !dynamic_cast<TWinControl *>(FCaptureControl))
        target = FCaptureControl;
    else if (!FCaptureControl || FCaptureControl == this)
        target = ControlAtPos(p, false);
    if (!target || dynamic_cast<TWinControl *>(target))
        return false;
    TMessage child{Message.Msg, Message.WParam,
                   PointToLParam(TPoint{p.x - target->Left(), p.y - target->Top()}), 0};
    target->WindowProc(child);
    Message.Result = child.Result;
    return true;
}

void TWinControl::HandleSetCursor(TMessage &Message)
{
    if (reinterpret_cast<HWND>(Message.WParam) == FHandle.get() &&
        LOWORD(Message.LParam) == HTCLIENT)
    {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        if (cursor == crDefault)
        {
            TPoint p;
            GetCursorPos(&p);
            p = ScreenToClient(p);
            TControl *c = ControlAtPos(p, true);
            if (!c || dynamic_cast<TWinControl *>(c) || c->Cursor() == crDefault)
                c = this;
            cursor = c->Cursor();
        }
        if (cursor != crDefault)
        {
            ::SetCursor(CursorHandle(cursor));
            Message.Result = 1;
            return;
        }
    }
    Dispatch(Message);
}

void TWinControl::PaintWindow(HDC DC)
{
    if (FDefWndProc && FDefWndProc != DefWindowProcA)
    {
        TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
        DefaultHandler(message);
    }
}

void TWinControl::PaintControls(HDC DC)
{
    RECT clip;
    if (GetClipBox(DC, &clip) == ERROR)
        return;
    for (TControl *c : std::vector<TControl *>(FControls))
    {
        auto *graphic = dynamic_cast<TGraphicControl *>(c);
        if (!graphic || !graphic->Visible())
            continue;
        RECT bounds = graphic->BoundsRect(), overlap;
        if (!IntersectRect(&overlap, &bounds, &clip))
            continue;
        TCanvasDcScope scope(graphic->FCanvas, DC, TCanvasDcScope::RestoreDcState);
        OffsetViewportOrgEx(DC, bounds.left, bounds.top, nullptr);
        IntersectClipRect(DC, 0, 0, graphic->Width(), graphic->Height());
        graphic->FCanvas.SetFont(graphic->Font());
        graphic->FCanvas.Brush()->SetColor(graphic->Color());
        graphic->Paint();
    }
}

void TWinControl::HandlePaint(TMessage &Message)
{
    if (Message.WParam)
    {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        PaintWindow(dc);
        PaintControls(dc);
        return;
    }
    bool ownPainting = dynamic_cast<TCustomControl *>(this) != nullptr;
    bool hasGraphic = std::any_of(FControls.begin(), FControls.end(), [](TControl *c) {
        return dynamic_cast<TGraphicControl *>(c) != nullptr;
    });
    if (!ownPainting && !hasGraphic)
    {
        Dispatch(Message);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle.get(), &ps);
    struct End
    {
        HWND wnd;
        PAINTSTRUCT *ps;
        ~End() { EndPaint(wnd, ps); }
    } end{FHandle.get(), &ps};
    PaintWindow(dc);
    PaintControls(dc);
}

void TWinControl::HandleFocus(TMessage &Message, bool Gained)
{
    if (Gained)
    {
        if (TCustomForm *form = GetParentForm(this))
            form->SetFocusedControl(this);
    }
    Dispatch(Message);
}

void TWinControl::ColorChanged()
{
    FBrush.SetColor(Color());
    for (TControl *c : std::vector<TControl *>(FControls))
        c->Perform(CM_PARENTCOLORCHANGED);
    Invalidate();
}

bool TWinControl::ReflectToChild(TMessage &Message)
{
    HWND childWnd = nullptr;
    switch (Message.Msg)
    {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
        childWnd = reinterpret_cast<HWND>(Message.LParam);
        break;
    case WM_NOTIFY:
        childWnd = reinterpret_cast<NMHDR *>(Message.LParam)->hwndFrom;
        break;
    case WM_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
        if (dis->CtlType != ODT_MENU)
            childWnd = dis->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam);
        if (mis->CtlType != ODT_MENU)
            childWnd = GetDlgItem(FHandle.get(), static_cast<int>(mis->CtlID));
        break;
    }
    case WM_DELETEITEM:
        childWnd = reinterpret_cast<DELETEITEMSTRUCT *>(Message.LParam)->hwndItem;
        break;
    case WM_COMPAREITEM:
        childWnd = reinterpret_cast<COMPAREITEMSTRUCT *>(Message.LParam)->hwndItem;
        break;
    default:
        return false;
    }
    TWinControl *child = FromHandle(childWnd);
    if (!child || child == this)
        return false;
    Message.Result = child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return Message.Result != 0;
}

// --- Message handlers ---------------------------------------------------------------------------

// A child's colour request reflected back to it: its font colour on its own colour and brush.
void TWinControl::HandleControlColor(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
    Message.Result = reinterpret_cast<LRESULT>(FBrush.Handle());
}

void TWinControl::HandleEraseBackground(TMessage &Message)
{
    // A standard control erases its own background its own way.
    if (FDefWndProc && FDefWndProc != DefWindowProcA)
    {
        Dispatch(Message);
        return;
    }
    if (!ControlStyle.Contains(csOpaque))
    {
        RECT r;
        GetClientRect(FHandle.get(), &r);
        FillRect(reinterpret_cast<HDC>(Message.WParam), &r, FBrush.Handle());
    }
    Message.Result = 1;
}

// A character the focused control does not take is offered to the form as a mnemonic.
void TWinControl::HandleDialogChar(TMessage &Message)
{
    TCustomForm *form = GetParentForm(this);
    bool wantsChars = Message.Msg == CN_CHAR && (Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) != 0;
    if (form && !wantsChars && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam))
        Message.Result = 1;
}

void TWinControl::HandleFontChanged()
{
    UpdateWindowFont();
    for (TControl *c : std::vector<TControl *>(FControls))
        c->Perform(CM_PARENTFONTCHANGED);
    Invalidate();
}

// Tracks which control the mouse is over (a graphic child, or this window) for the enter and
// leave notifications and the hint, and asks for WM_MOUSELEAVE once per stay.
void TWinControl::HandleMouseMove(TMessage &Message)
{
    TPoint p = SmallPointToPoint(Message.LParam);
    TControl *over = ControlAtPos(p, false);
    if (!over || dynamic_cast<TWinControl *>(over))
        over = this;
    if (over != FMouseControl)
    {
        TControl *old = FMouseControl;
        FMouseControl = over;
        if (old)
            old->Perform(CM_MOUSELEAVE);
        over->Perform(CM_MOUSEENTER);
        if (Application)
            Application->HintMouseMessage(over);
    }
    if (!FTrackingLeave && FHandle.valid())
    {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, FHandle.get(), 0};
        FTrackingLeave = TrackMouseEvent(&tme) != FALSE;
    }
    if (!RouteMouseToChild(Message))
        TControl::WndProc(Message);
}

void TWinControl::HandleMouseLeave(TMessage &Message)
{
    FTrackingLeave = false;
    if (FMouseControl && (FMouseControl == this || (FMouseControl->Parent() == this &&
                                                    !dynamic_cast<TWinControl *>(FMouseControl))))
    {
        TControl *old = FMouseControl;
        FMouseControl = nullptr;
        old->Perform(CM_MOUSELEAVE);
        if (Application)
            Application->HintMouseMessage(nullptr);
    }
    Dispatch(Message);
}

void TWinControl::HandleMouseWheel(TMessage &Message)
{
    TPoint p = SmallPointToPoint(Message.LParam);
    if (DoMouseWheel(MouseKeysToShiftState(LOWORD(Message.WParam)),
                     static_cast<short>(HIWORD(Message.WParam)), p))
        Message.Result = 1;
    else
        Dispatch(Message);
}

// A click's menu goes to the graphic child under the mouse first, then to this control; the
// keyboard's (at -1,-1) to this control only.
void TWinControl::HandleContextMenu(TMessage &Message)
{
    TPoint p = SmallPointToPoint(Message.LParam);
    bool keyboard = p.x == -1 && p.y == -1;
    TPoint client = keyboard ? p : ScreenToClient(p);
    bool handled = false;
    if (!keyboard)
    {
        TControl *c = ControlAtPos(client, false);
        if (c && !dynamic_cast<TWinControl *>(c))
            c->DoContextPopup(TPoint{client.x - c->Left(), client.y - c->Top()}, handled);
    }
    if (!handled)
        DoContextPopup(client, handled);
    if (handled)
        Message.Result = 1;
    else
        Dispatch(Message);
}

// --- Dispatch -----------------------------------------------------------------------------------

void TWinControl::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (!ReflectToChild(Message))
            Dispatch(Message);
        return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC:
        HandleControlColor(Message);
        return;
    case WM_PAINT:
        HandlePaint(Message);
        return;
    case WM_ERASEBKGND:
        HandleEraseBackground(Message);
        return;
    case WM_WINDOWPOSCHANGED:
        HandleWindowPosChanged(Message);
        return;
    case WM_SETCURSOR:
        HandleSetCursor(Message);
        return;
    case WM_SETFOCUS:
        HandleFocus(Message, true);
        return;
    case WM_KILLFOCUS:
        HandleFocus(Message, false);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+Space belongs to the system menu: the control must not also take the Space.
        if (Message.Msg == WM_SYSKEYDOWN && Message.WParam == VK_SPACE)
            Dispatch(Message);
        else if (!DoKeyDown(Message))
            Dispatch(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message))
            Dispatch(Message);
        return;
    case WM_CHAR:
        if (!DoKeyPress(Message))
            Dispatch(Message);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
        Message.Result = HandleDialogKey(Message) ? 1 : 0;
        return;
    case CN_CHAR:
    case CN_SYSCHAR:
        HandleDialogChar(Message);
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        Broadcast(Message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_COLORCHANGED:
        ColorChanged();
        return;
    case CM_FONTCHANGED:
        HandleFontChanged();
        return;
    case CM_ENABLEDCHANGED:
        if (FHandle.valid())
            EnableWindow(FHandle.get(), Enabled());
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        return;
    case WM_MOUSEMOVE:
        HandleMouseMove(Message);
        return;
    case WM_MOUSELEAVE:
        HandleMouseLeave(Message);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (Application && Message.Msg != WM_LBUTTONUP && Message.Msg != WM_RBUTTONUP &&
            Message.Msg != WM_MBUTTONUP)
            Application->HintMouseMessage(nullptr);
        if (!RouteMouseToChild(Message))
            TControl::WndProc(Message);
        return;
    case WM_CANCELMODE:
        if (FCaptureControl && (FCaptureControl == this || FCaptureControl->Parent() == this))
            FCaptureControl->SetMouseCapture(false);
        Dispatch(Message);
        return;
    case WM_MOUSEWHEEL:
        HandleMouseWheel(Message);
        return;
    case WM_CONTEXTMENU:
        HandleContextMenu(Message);
        return;
    default:
        TControl::WndProc(Message);
    }
}
