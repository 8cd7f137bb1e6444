/*
 * Implements the top-level form: its window styles, menu bar, placement, showing and hiding,
 * closing, modal running, focus tracking and message routing. Each form registers itself in
 * `Screen`'s form list on construction. On destruction it clears itself from `Screen`'s list,
 * active form and active control, and from `Application`'s main form. `WM_CLOSE` goes through
 * `Close`, which consults `OnCloseQuery` and `OnClose` and may hide, minimise, terminate the
 * application or post a release. `ShowModal` disables the thread's other windows, pumps messages
 * until `FModalResult` is set and not reset by `CloseModal`, then restores everything through
 * destructor guards.
 */
#include "framework/Forms.h"

#include "framework/Menus.h"
#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

// Each form gets the next serial, starting at 1; `Release` posts it alongside the form's pointer.
unsigned NextFormSerial = 1;

// The vector's first entry is the window to skip. Returning TRUE keeps `EnumThreadWindows` going
// through every window.
BOOL CALLBACK CollectEnabledWindow(HWND Wnd, LPARAM Data)
{
    auto *list = reinterpret_cast<std::vector<HWND> *>(Data);
    if (Wnd != list->front() && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd))
        list->push_back(Wnd);
    return TRUE;
}

// Disables the thread's visible, enabled top-level windows except Except; returns them.
std::vector<HWND> DisableTaskWindows(HWND Except)
{
    // `Except` is placed first only so the callback can see it, then erased. The returned list
    // holds just the windows this call disabled.
    std::vector<HWND> list{Except};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&list));
    list.erase(list.begin());
    for (HWND wnd : list)
        EnableWindow(wnd, FALSE);
    return list;
}

void EnableTaskWindows(const std::vector<HWND> &List)
{
    // A window destroyed while the modal form ran is skipped.
    for (HWND wnd : List)
        if (IsWindow(wnd))
            EnableWindow(wnd, TRUE);
}

} // namespace

// --- TCustomForm ------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent *AOwner) : TWinControl(AOwner), FSerial(NextFormSerial++)
{
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    // Calls the base setter because the form's own `SetVisible` would create the window and fire
    // the create and show events.
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBorderStyle(bsSizeable);
    SetBounds(0, 0, 320, 240);
    Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm()
{
    // The window would destroy the menu bar it shows; the menu owns it.
    DetachMenu();
    // Exceptions from `OnDestroy` are handed to the application, since a destructor must not let
    // them escape.
    if (OnDestroy)
    {
        try
        {
            OnDestroy(this);
        }
        catch (...)
        {
            Application->HandleException(this);
        }
    }
    if (FClearReference)
        FClearReference();
    auto &forms = Screen->FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Screen->FActiveForm == this)
        Screen->FActiveForm = nullptr;
    // The screen's active control is cleared when it lies on this form.
    if (Screen->FActiveControl && ContainsControl(Screen->FActiveControl))
        Screen->FActiveControl = nullptr;
    if (Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

void TCustomForm::DoCreate()
{
    // `SetVisible` calls this on every show; the flag makes `OnCreate` run only the first time.
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    Params.ExStyle = 0;
    Params.ClassStyle = CS_DBLCLKS;
    if (Parent())
    {
        // A form placed inside another control becomes a plain child window; the border style and
        // icons do not apply.
        Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0);
        return;
    }
    Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    switch (BorderStyle())
    {
    case bsNone:
        Params.Style |= WS_POPUP;
        break;
    case bsSingle:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        Params.ClassStyle |= CS_SAVEBITS;
        break;
    case bsToolWindow:
        Params.Style |= WS_CAPTION;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    // The system menu needs a border. Minimise and maximise boxes come only with single or
    // sizeable borders, and the help button only with the dialog border.
    if (BorderStyle() != bsNone && FBorderIcons.Contains(biSystemMenu))
    {
        Params.Style |= WS_SYSMENU;
        bool plain = BorderStyle() == bsSingle || BorderStyle() == bsSizeable;
        if (plain && FBorderIcons.Contains(biMinimize))
            Params.Style |= WS_MINIMIZEBOX;
        if (plain && FBorderIcons.Contains(biMaximize))
            Params.Style |= WS_MAXIMIZEBOX;
        if (BorderStyle() == bsDialog && FBorderIcons.Contains(biHelp))
            Params.ExStyle |= WS_EX_CONTEXTHELP;
    }
    // Other forms stay above the main form and go with it when it is minimised.
    TCustomForm *main = Application->MainForm();
    // The main form becomes the owner only once its window exists.
    if (main && main != this && main->HandleAllocated())
        Params.WndParent = main->Handle();
    if (FPosition == poDefault || FPosition == poDefaultPosOnly)
    {
        Params.X = static_cast<int>(CW_USEDEFAULT);
        Params.Y = static_cast<int>(CW_USEDEFAULT);
    }
}

void TCustomForm::HandleCreated()
{
    TWinControl::HandleCreated();
    // Only a top-level window can show a menu bar.
    if (FMenu && !Parent())
    {
        ::SetMenu(Handle(), FMenu->Handle());
        FMenu->SetWindowHandle(Handle());
    }
    // A default position chosen by the system comes back into the fields.
    RECT r;
    GetWindowRect(Handle(), &r);
    // Only the position is read back; the size stays as the fields had it.
    FLeft = r.left;
    FTop = r.top;
}

void TCustomForm::DestroyWnd()
{
    // The menu is taken off first so destroying the window does not destroy the menu bar the menu
    // owns.
    DetachMenu();
    TWinControl::DestroyWnd();
}

void TCustomForm::DetachMenu()
{
    if (!FMenu)
        return;
    // The window's menu is cleared only while it still shows this menu's handle.
    if (HandleAllocated() && GetMenu(Handle()) == FMenu->Handle())
        ::SetMenu(Handle(), nullptr);
    FMenu->SetWindowHandle(nullptr);
}

void TCustomForm::SetMenu(TMainMenu *Value)
{
    if (Value == FMenu)
        return;
    // The old menu is detached and its free notification removed before the new one is stored.
    // `FreeNotification` then makes `Notification` drop the new menu when it is destroyed.
    DetachMenu();
    if (FMenu)
        RemoveFreeNotification(FMenu);
    FMenu = Value;
    if (!FMenu)
    {
        // Redraws the frame so the removed menu bar disappears at once.
        if (HandleAllocated())
            DrawMenuBar(Handle());
        return;
    }
    FreeNotification(FMenu);
    if (HandleAllocated() && !Parent())
    {
        ::SetMenu(Handle(), FMenu->Handle());
        FMenu->SetWindowHandle(Handle());
    }
}

void TCustomForm::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenu)
    {
        DetachMenu();
        FMenu = nullptr;
    }
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (Value == FBorderIcons)
        return;
    FBorderIcons = Value;
    // Border icons are window styles set at creation, so the window has to be made again.
    RecreateWnd();
}

void TCustomForm::ApplyPosition()
{
    // `FPositioned` makes placement happen on the first show only; later shows keep where the user
    // left the form.
    if (FPositioned)
        return;
    FPositioned = true;
    switch (FPosition)
    {
    case poScreenCenter:
    case poDesktopCenter:
        CenterOn(nullptr);
        break;
    case poMainFormCenter:
        // The main form centring on itself is centred on the work area instead.
        CenterOn(Application->MainForm() != this ? Application->MainForm() : nullptr);
        break;
    case poOwnerFormCenter:
        CenterOn(dynamic_cast<TCustomForm *>(Owner()));
        break;
    default:
        break;
    }
}

void TCustomForm::CenterOn(TControl *Other)
{
    TRect area = Screen->WorkAreaRect();
    TRect over = area;
    if (Other)
    {
        // A parented control's origin is taken in screen terms through `ClientOrigin`; a top-level
        // form's `Left` and `Top` already are.
        TPoint origin =
            Other->Parent() ? Other->ClientOrigin() : TPoint{Other->Left(), Other->Top()};
        over = Bounds(origin.x, origin.y, Other->Width(), Other->Height());
    }
    int x = over.left + (over.right - over.left - Width()) / 2;
    int y = over.top + (over.bottom - over.top - Height()) / 2;
    // The result is clamped to the work area. With an area 0..1920, `Width` 400 and `over` at 1800
    // with width 200: x = 1700, clamped to 1520.
    x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - Width()));
    y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - Height()));
    SetBounds(x, y, Width(), Height());
}

void TCustomForm::ShowWindowNow(bool Value)
{
    if (!Value)
    {
        ShowWindow(Handle(), SW_HIDE);
        return;
    }
    int cmd = SW_SHOWNORMAL;
    if (FWindowState == wsMaximized)
        cmd = SW_SHOWMAXIMIZED;
    else if (FWindowState == wsMinimized)
        cmd = SW_SHOWMINIMIZED;
    ShowWindow(Handle(), cmd);
}

void TCustomForm::SetVisible(bool Value)
{
    if (Value == Visible())
        return;
    if (Value)
    {
        // Order matters. `OnCreate` runs first, then the window is created so a system-chosen
        // default position is known before `ApplyPosition`. `OnShow` runs before the window
        // appears.
        DoCreate();
        HandleNeeded();
        ApplyPosition();
        TControl::SetVisible(true);
        DoShow();
        ShowWindowNow(true);
        if (!FActiveControl)
            FActiveControl = FindNextControl(nullptr, true, true, false);
        // Focus is moved only when this form is the active window, so showing a form in the
        // background does not take the keyboard.
        if (FActiveControl && GetActiveWindow() == Handle() && FActiveControl->CanFocus())
            ::SetFocus(FActiveControl->Handle());
    }
    else
    {
        DoHide();
        TControl::SetVisible(false);
        if (HandleAllocated())
            ShowWindowNow(false);
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    // Raises a form that was already visible, where `SetVisible` returned early.
    if (HandleAllocated())
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction &Action)
{
    if (OnClose)
        OnClose(this, Action);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // During `ShowModal` a close only sets the result; the modal loop then runs `CloseModal`.
    if (FModal)
    {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the application whatever `OnClose` chose, except `caNone`.
    if (Application->MainForm() == this)
    {
        Application->Terminate();
        return;
    }
    switch (action)
    {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Release()
{
    // The form is freed later, when the application window handles the posted `CM_RELEASE`, so the
    // form is still alive while the current code returns through it.
    PostMessageA(Application->Handle(), CM_RELEASE, FSerial, reinterpret_cast<LPARAM>(this));
}

void TCustomForm::CloseModal()
{
    // A refused `CloseQuery` or `caNone` resets the result to `mrNone` and the modal loop goes on.
    // `caFree` keeps the result, so the loop ends and the form is released afterwards.
    TCloseAction action = caNone;
    if (CloseQuery())
    {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || FModal)
        throw Exception("Cannot make a visible window modal");
    // Any mouse capture is cancelled so no other window keeps receiving the mouse during the modal
    // run.
    if (HWND capture = GetCapture())
    {
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    HWND activeWindow = GetActiveWindow();
    HWND own = Handle();
    FModal = true;
    ++Application->FModalLevel;
    // `hideAfter` is built after `restore`, so it is destroyed first. The form hides before the
    // other windows are enabled again, also when an exception leaves the loop.
    struct Restore
    {
        TCustomForm *form;
        std::vector<HWND> disabled;
        // A reference, so the check after the loop can stop the old window from being activated
        // again.
        HWND &activeWindow;
        ~Restore()
        {
            // Only what this form disabled: a window kept disabled by someone else stays so.
            EnableTaskWindows(disabled);
            if (activeWindow && IsWindow(activeWindow))
                SetActiveWindow(activeWindow);
            form->FModal = false;
            --Application->FModalLevel;
        }
    } restore{this, DisableTaskWindows(own), activeWindow};
    struct HideAfter
    {
        TCustomForm *form;
        ~HideAfter() { form->Hide(); }
    } hideAfter{this};
    Show();
    Perform(CM_ACTIVATE);
    FModalResult = mrNone;
    // Each pass handles one message. Termination forces `mrCancel`; a set result goes through
    // `CloseModal`, which may put it back to `mrNone`.
    do
    {
        Application->HandleMessage();
        if (Application->Terminated())
            FModalResult = mrCancel;
        else if (FModalResult != mrNone)
            CloseModal();
    } while (FModalResult == mrNone);
    TModalResult result = FModalResult;
    Perform(CM_DEACTIVATE);
    // If another window took activation from the form, the window active before `ShowModal` is not
    // forced back.
    if (GetActiveWindow() != own)
        activeWindow = nullptr;
    return result;
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    if (Value == FWindowState)
        return;
    FWindowState = Value;
    // A hidden form only keeps the state; `ShowWindowNow` applies it at the next show.
    if (HandleAllocated() && Visible())
        ShowWindow(Handle(), Value == wsMaximized   ? SW_MAXIMIZE
                             : Value == wsMinimized ? SW_MINIMIZE
                                                    : SW_RESTORE);
}

TRect TCustomForm::NormalBoundsRect()
{
    if (!HandleAllocated())
        return BoundsRect();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    GetWindowPlacement(Handle(), &wp);
    // `rcNormalPosition` gives the restored bounds even while the form is minimised or maximised.
    return wp.rcNormalPosition;
}

void TCustomForm::SetActiveControl(TWinControl *Control)
{
    if (Control && !ContainsControl(Control))
        throw Exception("Cannot focus a control of another form");
    FActiveControl = Control;
    if (Control && HandleAllocated() && GetActiveWindow() == Handle() && Control->CanFocus())
        ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl *Control)
{
    SetActiveControl(Control);
}

void TCustomForm::SetFocusedControl(TWinControl *Control)
{
    Screen->FActiveForm = this;
    // `FActiveForm` is set before the early return, so it is updated even when focus does not
    // move.
    if (Control == this || Control == FFocusedControl)
        return;
    TWinControl *old = FFocusedControl;
    FFocusedControl = Control;
    FActiveControl = Control;
    Screen->FActiveControl = Control;
    if (old)
        old->Perform(CM_EXIT);
    // `CM_EXIT` may have moved the focus again, in which case the control this call was given gets
    // no `CM_ENTER`.
    if (FFocusedControl == Control)
        Control->Perform(CM_ENTER);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
}

void TCustomForm::ControlDestroyed(TControl *Control)
{
    // True when the control, or any control it sits inside, is the one being destroyed.
    auto gone = [Control](TControl *c) {
        for (; c; c = c->Parent())
            if (c == Control)
                return true;
        return false;
    };
    if (gone(FActiveControl))
        FActiveControl = nullptr;
    if (gone(FFocusedControl))
        FFocusedControl = nullptr;
    if (gone(Screen->FActiveControl))
        Screen->FActiveControl = nullptr;
}

bool TCustomForm::IsShortCut(TWMKey &Key)
{
    // The form's `OnShortCut` is asked first, then each popup menu from the focused control
    // outward, then the menu bar.
    bool handled = false;
    if (OnShortCut)
        OnShortCut(Key, handled);
    if (handled)
        return true;
    // The context menus of the focused control and its parents, then the menu bar.
    for (TControl *c = FFocusedControl; c; c = c->Parent())
        if (auto *popup = dynamic_cast<TPopupMenu *>(c->PopupMenu());
            popup && popup->IsShortCut(Key))
            return true;
    return FMenu && FMenu->IsShortCut(Key);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::HandleDialogKeyMessage(TMessage &Message)
{
    // `GetKeyState` is negative while the key is held down.
    bool control = GetKeyState(VK_CONTROL) < 0;
    switch (Message.WParam)
    {
    case VK_TAB:
        if (!control)
        {
            // Tab moves forward and Shift+Tab backward; Ctrl+Tab falls through to the base class.
            SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
            Message.Result = 1;
            return;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Arrows move among the siblings of the active control. The message is never passed on,
        // and `Result` is 1 only when a move was made.
        if (FActiveControl && FActiveControl->Parent())
        {
            FActiveControl->Parent()->SelectNext(
                FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
            Message.Result = 1;
        }
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomForm::HandleActivate(TMessage &Message)
{
    // The low word of `WParam` is the activation state and the high word is non-zero when the
    // window is minimised.
    bool active = LOWORD(Message.WParam) != WA_INACTIVE;
    bool minimized = HIWORD(Message.WParam) != 0;
    FActive = active;
    if (active)
    {
        Screen->FActiveForm = this;
        Activate();
        Perform(CM_ACTIVATE);
        if (!minimized && FActiveControl && FActiveControl->CanFocus())
        {
            // The system would give the focus to the form's own window.
            ::SetFocus(FActiveControl->Handle());
            // Skipping `Dispatch` here keeps the default handling from putting the focus back on
            // the form's own window.
            return;
        }
    }
    else
    {
        Deactivate();
        Perform(CM_DEACTIVATE);
    }
    Dispatch(Message);
}

void TCustomForm::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE:
        HandleActivate(Message);
        return;
    case WM_SETFOCUS:
    case WM_ENABLE: {
        // A form activated while disabled keeps the focus on its own window, where keys reach
        // no control: the focus goes on to the active control as soon as it can take it.
        const bool focusOnForm =
            Message.Msg == WM_SETFOCUS ||
            (Message.WParam && GetActiveWindow() == Handle() && GetFocus() == Handle());
        if (focusOnForm && FActiveControl && FActiveControl->CanFocus())
        {
            ::SetFocus(FActiveControl->Handle());
            return;
        }
        break;
    }
    case WM_ACTIVATEAPP:
        // The application window learns of the switch through a posted message, after this one is
        // handled.
        PostMessageA(Application->Handle(), Message.WParam ? CM_ACTIVATE : CM_DEACTIVATE, 0, 0);
        Dispatch(Message);
        return;
    case WM_SYSCOMMAND:
        PostMessageA(Application->Handle(), CM_APPSYSCOMMAND, Message.WParam, Message.LParam);
        Dispatch(Message);
        return;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR:
        // Menu messages go to the menu bar first; anything it does not handle continues to the
        // base class.
        if (FMenu && FMenu->DispatchMenuMessage(Message))
            return;
        break;
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        // The menu's own work first (a sub-menu's OnClick, the hint); the form's Dispatch
        // still sees the message.
        if (FMenu)
            FMenu->DispatchMenuMessage(Message);
        Dispatch(Message);
        return;
    case WM_WINDOWPOSCHANGED:
        // A minimised window sits far off screen; the fields keep the bounds it had.
        if (HandleAllocated() && IsIconic(Handle()))
        {
            Dispatch(Message);
            return;
        }
        break;
    case WM_SIZE:
        if (Visible())
        {
            // The state is tracked only while visible, so sizes reported during hidden or creation
            // steps do not change it.
            if (Message.WParam == SIZE_MINIMIZED)
                FWindowState = wsMinimized;
            else if (Message.WParam == SIZE_MAXIMIZED)
                FWindowState = wsMaximized;
            else if (Message.WParam == SIZE_RESTORED)
                FWindowState = wsNormal;
        }
        break;
    case WM_GETMINMAXINFO: {
        auto *info = reinterpret_cast<MINMAXINFO *>(Message.LParam);
        // A zero constraint leaves the system's limit in place; `Result` 0 reports the message as
        // handled.
        if (Constraints.MinWidth > 0)
            info->ptMinTrackSize.x = Constraints.MinWidth;
        if (Constraints.MinHeight > 0)
            info->ptMinTrackSize.y = Constraints.MinHeight;
        if (Constraints.MaxWidth > 0)
            info->ptMaxTrackSize.x = Constraints.MaxWidth;
        if (Constraints.MaxHeight > 0)
            info->ptMaxTrackSize.y = Constraints.MaxHeight;
        Message.Result = 0;
        return;
    }
    case CM_DIALOGKEY:
        HandleDialogKeyMessage(Message);
        return;
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
        // `CM_ACTIVATE` and `CM_DEACTIVATE` are sent by `ShowModal` and `HandleActivate`; they are
        // swallowed here.
        return;
    }
    TWinControl::WndProc(Message);
}
