// The application object, the screen object and their globals.
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "framework/Threads.h"

#include <algorithm>

// The two objects live for the whole run and are never deleted: their windows must be gone
// before static destruction begins, so Run frees the forms when the loop ends instead.
TApplication *Application = new TApplication(nullptr);
TScreen *Screen = new TScreen(nullptr);

namespace
{

// Keeps the hint's text before the first '|', its short part; a hint without '|' is shown whole.
// For example, "Open|Opens a file" gives "Open".
AnsiString ShortHint(const AnsiString &Hint)
{
    size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

// An error from a change event fired at the end of an update bracket is shown like one that
// escaped a message handler, rather than lost.
void ShowUpdateScopeError(std::exception_ptr Error)
{
    try
    {
        // Rethrows so that HandleException, which rethrows the exception in flight itself to learn
        // its type, runs inside a catch block.
        std::rethrow_exception(Error);
    }
    catch (...)
    {
        try
        {
            if (Application)
                Application->HandleException(Application);
        }
        catch (...)
        {
            // The display itself failed; the bracket's destructor must not throw.
        }
    }
}

} // namespace

// --- TApplication -----------------------------------------------------------------------------

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner)
{
    char name[MAX_PATH];
    DWORD len = GetModuleFileNameA(nullptr, name, MAX_PATH);
    // The title is the program's file name without its extension: a program at C:\tools\app.exe
    // gets "app".
    FTitle = ChangeFileExt(ExtractFileName(AnsiString(name, len)), "");
    // The constructor installs the update-bracket error hook, so the hook is in place from static
    // initialization on.
    vcl::UpdateScopeError = ShowUpdateScopeError;
}

TApplication::~TApplication()
{
    DestroyComponents();
    // Clears the hook only while it is still this object's, so a handler installed by someone else
    // is left alone.
    if (vcl::UpdateScopeError == ShowUpdateScopeError)
        vcl::UpdateScopeError = nullptr;
    FHandle.reset();
}

void TApplication::Initialize()
{
    // Makes the utility window, the callback exception handler and the common controls now rather
    // than on first use.
    Handle();
}

HWND TApplication::Handle()
{
    // The window is made once; later calls return the same handle.
    if (!FHandle)
    {
        FHandle = UtilWindow(AllocateHWnd([this](UINT Msg, WPARAM wParam, LPARAM lParam) {
            return AppWndMethod(Msg, wParam, lParam);
        }));
        // Exceptions escaping framework callbacks are routed to HandleException, the same way as
        // those from dispatched messages.
        SetCallbackExceptionHandler([] {
            if (Application)
                Application->HandleException(Application);
        });
        // ICC_WIN95_CLASSES registers the common control classes, among them the tooltip class
        // that the hints use.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    return FHandle.get();
}

LRESULT TApplication::AppWndMethod(UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == CM_RELEASE)
    {
        // The form may have been deleted meanwhile: only a live form with that serial goes.
        auto *form = reinterpret_cast<TCustomForm *>(lParam);
        auto &forms = Screen->FForms;
        // wParam carries the form's serial and lParam its address; the serial check keeps a new
        // form made at a reused address from being deleted.
        if (std::find(forms.begin(), forms.end(), form) != forms.end() && form->FSerial == wParam)
            delete form;
    }
    return 0;
}

void TApplication::Run()
{
    Handle();
    // Without a main form, Run returns at once and no loop runs.
    if (!FMainForm)
        return;
    if (ShowMainForm)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
    DestroyComponents();
}

void TApplication::Terminate()
{
    // Only posts WM_QUIT. The loop ends when ProcessMessage takes it off the queue, so messages
    // queued before it are still handled.
    PostQuitMessage(0);
}

void TApplication::Minimize()
{
    if (FMainForm && FMainForm->HandleAllocated())
        ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
}

void TApplication::Restore()
{
    if (FMainForm && FMainForm->HandleAllocated())
        ShowWindow(FMainForm->Handle(), SW_RESTORE);
}

void TApplication::ProcessMessages()
{
    MSG msg;
    // Empties the queue without waiting: it returns as soon as PeekMessage finds nothing.
    while (ProcessMessage(msg))
    {
    }
}

void TApplication::HandleMessage()
{
    MSG msg;
    // Handles one message or, when the queue is empty, sleeps until one arrives.
    if (!ProcessMessage(msg))
        WaitMessage();
}

bool TApplication::ProcessMessage(MSG &Msg)
{
    // Returns false only when the queue was empty. WM_QUIT counts as handled and sets FTerminated.
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT)
    {
        FTerminated = true;
        return true;
    }
    // An exception from any handler is caught here and shown through HandleException, so one
    // failing handler does not end the loop.
    try
    {
        bool handled = false;
        // OnMessage can claim a message by setting handled, which skips both the hint relay and
        // the dispatch.
        if (OnMessage)
            OnMessage(Msg, handled);
        if (!handled)
            RelayHintMessage(Msg);
        // A key message that a control used in IsKeyMsg is neither translated nor dispatched, so
        // no WM_CHAR follows for it.
        if (!handled && !IsKeyMsg(Msg))
        {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
    }
    catch (...)
    {
        HandleException(this);
    }
    return true;
}

bool TApplication::IsKeyMsg(MSG &Msg)
{
    // Only keyboard messages to a window the framework knows take part.
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST)
        return false;
    TWinControl *control = TWinControl::FindControl(Msg.hwnd);
    if (!control)
        return false;
    // The control first gets the key as a CN_ notification; a nonzero reply consumes it.
    if (control->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0)
        return true;
    // For the control's own window this returns false, and the normal dispatch then runs its key
    // events.
    if (TWinControl::FromHandle(Msg.hwnd) == control)
        return false;
    // An inner window of a system control (a combo box's edit): the control's key events
    // run here, as its own window procedure would run them.
    TMessage message{Msg.message, Msg.wParam, Msg.lParam, 0};
    bool used = false;
    switch (Msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        used = control->DoKeyDown(message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        used = control->DoKeyUp(message);
        break;
    case WM_CHAR:
        used = control->DoKeyPress(message);
        break;
    }
    // Copies the key code back, so a handler that changed or zeroed the key changes what
    // TranslateMessage and the dispatch see.
    Msg.wParam = message.WParam;
    return used;
}

int TApplication::MessageBox(const AnsiString &Text, const AnsiString &Caption, UINT Flags)
{
    // The active window owns the box. MessageBoxFunc, when set, replaces the system dialog.
    HWND owner = GetActiveWindow();
    if (MessageBoxFunc)
        return MessageBoxFunc(owner, Text, Caption, Flags);
    return ::MessageBoxA(owner, Text.c_str(), Caption.c_str(), Flags);
}

void TApplication::HandleException(TObject *Sender)
{
    try
    {
        // Must be called from inside a catch block. An exception that is not a std::exception
        // becomes an Exception with a fixed text, and OnException, when set, replaces the default
        // message box.
        throw;
    }
    catch (const std::exception &e)
    {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    }
    catch (...)
    {
        Exception e("Unknown exception");
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    }
}

void TApplication::ShowException(const std::exception &E)
{
    // The framework's Exception gives its Message; any other std::exception gives its what().
    auto *own = dynamic_cast<const Exception *>(&E);
    AnsiString text = own ? own->Message() : AnsiString(E.what());
    if (!text.empty() && text.back() > '.')
        text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::SetShowHint(bool Value)
{
    FShowHint = Value;
    // Turning hints off also removes the hint that is showing.
    if (!Value)
        CancelHint();
}

void TApplication::CancelHint()
{
    // The tool is registered with id 1 on its host window, so the host and the id alone are enough
    // to delete it.
    if (FHintWindow.valid() && FHintHost)
    {
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        ti.hwnd = FHintHost;
        ti.uId = 1;
        SendMessageA(FHintWindow.get(), TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
    FHintHost = nullptr;
    FHintControl = nullptr;
}

void TApplication::HintMouseMessage(TControl *Control)
{
    // For the control that already has the hint nothing is redone, so the tooltip keeps its timer
    // while the mouse moves over that control.
    if (Control == FHintControl)
        return;
    CancelHint();
    if (!Control || !FShowHint || !Control->ShowHint())
        return;
    FHintText = ShortHint(Control->Hint());
    if (FHintText.empty())
        return;
    HWND host = nullptr;
    TRect area;
    // A windowed control hosts the tool over its own client area. A graphic control borrows its
    // parent's window, with its bounds as the area. A control without a handle gets no hint.
    if (auto *win = dynamic_cast<TWinControl *>(Control))
    {
        host = win->HandleAllocated() ? win->Handle() : nullptr;
        area = win->ClientRect();
    }
    else if (Control->Parent() && Control->Parent()->HandleAllocated())
    {
        host = Control->Parent()->Handle();
        area = Control->BoundsRect();
    }
    if (!host)
        return;
    // The tooltip window is made on the first hint and reused after that.
    if (!FHintWindow.valid())
    {
        Handle();
        FHintWindow = vcl::WindowHandle(CreateWindowExA(
            WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
            GetModuleHandleA(nullptr), nullptr));
        if (!FHintWindow.valid())
            return;
    }
    SendMessageA(FHintWindow.get(), TTM_SETDELAYTIME, TTDT_INITIAL, HintPause);
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.uFlags = 0;
    ti.hwnd = host;
    ti.uId = 1;
    ti.rect = area;
    // lpszText points into the FHintText member, which stays unchanged until the next hint
    // replaces the tool.
    ti.lpszText = FHintText.data();
    SendMessageA(FHintWindow.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    FHintHost = host;
    FHintControl = Control;
}

void TApplication::RelayHintMessage(const MSG &Msg)
{
    // The loop hands the tooltip the mouse messages of the hinted window, so that no window
    // procedure needs to be hooked for it.
    if (FHintWindow.valid() && Msg.hwnd == FHintHost && Msg.message >= WM_MOUSEFIRST &&
        Msg.message <= WM_MOUSELAST)
        SendMessageA(FHintWindow.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Msg));
}

void TApplication::ControlDestroyed(TControl *Control)
{
    // The hint is cancelled when the hinted control itself, or a windowed control that contains
    // it, is destroyed.
    if (Control == FHintControl ||
        (FHintControl && dynamic_cast<TWinControl *>(Control) &&
         static_cast<TWinControl *>(Control)->ContainsControl(FHintControl)))
        CancelHint();
}

// --- TScreen ----------------------------------------------------------------------------------

TScreen::TScreen(TComponent *AOwner) : TComponent(AOwner)
{
}

void TScreen::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    FCursor = Value;
    // A non-default cursor is set at once.
    if (Value != crDefault)
    {
        ::SetCursor(CursorHandle(Value));
        return;
    }
    // Let the window under the mouse choose its own cursor again.
    POINT p;
    GetCursorPos(&p);
    HWND wnd = WindowFromPoint(p);
    // Only a window of this thread gets the WM_SETCURSOR, with the hit-test code that WM_NCHITTEST
    // gives for the mouse point.
    if (wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId())
        SendMessageA(
            wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
            MAKELPARAM(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
}

TRect TScreen::DesktopRect() const
{
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // When the virtual-screen metrics report no size, this falls back to the screen's size at the
    // origin.
    if (w <= 0 || h <= 0)
        return Rect(0, 0, Width(), Height());
    return Bounds(x, y, w, h);
}

int TScreen::DesktopWidth() const
{
    TRect r = DesktopRect();
    return r.right - r.left;
}

int TScreen::DesktopHeight() const
{
    TRect r = DesktopRect();
    return r.bottom - r.top;
}

TRect TScreen::WorkAreaRect() const
{
    RECT r;
    // The same fallback applies when the work area cannot be read.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return Rect(0, 0, Width(), Height());
    return r;
}

// Sets the cursor for the object's lifetime and puts the previous one back on destruction, so
// nested scopes unwind in order.
TScreenCursor::TScreenCursor(TCursor Cursor) : FOld(Screen->Cursor())
{
    Screen->SetCursor(Cursor);
}

TScreenCursor::~TScreenCursor()
{
    Screen->SetCursor(FOld);
}

void ShowMessage(const AnsiString &Msg)
{
    // Uses the application title as the caption and a plain OK box, without the stop icon that
    // ShowException uses.
    Application->MessageBox(Msg, Application->Title(), MB_OK);
}
