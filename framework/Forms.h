// Forms, the application object and the screen object.
//
// TApplication runs the message loops. Every loop (Run, a form's ShowModal, ProcessMessages)
// takes each message through ProcessMessage: OnMessage first, then the hint window, then the
// key handling of the focused control (form shortcuts, key preview, dialog keys and
// accelerators), then TranslateMessage and DispatchMessageA. An exception that escapes a handler
// anywhere in that path is caught there (or in the window procedure) and shown by
// HandleException: OnException when assigned, else the standard exception box.
//
// Forms are owned by the application (CreateForm) or by another component; deleting a form
// destroys its window and controls. A form made by CreateForm clears the global pointer the
// factory set when it is deleted. Release (and the close action caFree) frees a form later,
// from the message loop, so a handler may close its own form; a form deleted before that
// happens is simply not freed twice.
#pragma once

#include "framework/Controls.h"
#include "framework/Threads.h"

#include <exception>

// windows.h maps MessageBox to MessageBoxA; TApplication has a method of that name.
#undef MessageBox
#include <functional>
#include <vector>

class TCustomForm;
class TMainMenu;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;         // 1
constexpr TModalResult mrCancel = IDCANCEL; // 2
constexpr TModalResult mrAbort = IDABORT;   // 3
constexpr TModalResult mrRetry = IDRETRY;   // 4
constexpr TModalResult mrIgnore = IDIGNORE; // 5
constexpr TModalResult mrYes = IDYES;       // 6
constexpr TModalResult mrNo = IDNO;         // 7
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TBorderIcon
{
    biSystemMenu,
    biMinimize,
    biMaximize,
    biHelp
};
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition
{
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;
using TShortCutEvent = std::function<void(TWMKey &Msg, bool &Handled)>;
using TMessageEvent = std::function<void(MSG &Msg, bool &Handled)>;
using TExceptionEvent = std::function<void(TObject *Sender, const std::exception &E)>;
// Shows a message box and returns the button pressed; replaceable so that tests can answer.
using TMessageBoxFunc =
    std::function<int(HWND Owner, const AnsiString &Text, const AnsiString &Caption, UINT Flags)>;

// The smallest and largest size the user may drag a window to (0: no limit).
struct TSizeConstraints
{
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

// --- TCustomForm ------------------------------------------------------------------------------

class TCustomForm : public TWinControl
{
  public:
    explicit TCustomForm(TComponent *AOwner);
    ~TCustomForm() override; // fires OnDestroy while the controls and their windows exist

    void Show();
    // Shows the form and runs a message loop until ModalResult is non-zero; every top-level
    // window of the thread that was enabled is disabled meanwhile and enabled again afterwards.
    // Raises Exception when the form is already visible or modal.
    TModalResult ShowModal();
    // Asks OnCloseQuery, then OnClose for the action: hide (the default), minimise, free, or
    // nothing. Closing the main form ends the application; closing a modal form ends its loop
    // with mrCancel.
    void Close();
    bool CloseQuery();
    // Frees the form once the message loop gets to it (safe from the form's own handlers).
    void Release();

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Modal() const { return FModal; }
    bool Active() const { return FActive; }

    void SetVisible(bool Value) override;
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // The bounds the window has when neither minimised nor maximised.
    TRect NormalBoundsRect();
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TWinControl *ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl *Control);
    // Moves the focus to Control when the form is active.
    void FocusControl(TWinControl *Control);
    // Places the form in the middle of Other (of the work area when Other is nullptr), kept
    // inside the work area.
    void CenterOn(TControl *Other);

    // The menu bar. The form hands the menu its messages (commands, owner drawing, opening
    // sub-menus, hints) and offers it every key as a shortcut after OnShortCut.
    TMainMenu *Menu() const { return FMenu; }
    void SetMenu(TMainMenu *Value);

    TSizeConstraints Constraints;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TShortCutEvent OnShortCut;

    // Called by the control layer.
    virtual bool IsShortCut(TWMKey &Key);
    void SetFocusedControl(TWinControl *Control);
    void ControlDestroyed(TControl *Control);
    // Fires OnCreate once (CreateForm calls it after construction; a first Show does too).
    void DoCreate();

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    virtual void DoClose(TCloseAction &Action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    void HandleCreated() override;
    void DestroyWnd() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    friend class TApplication;
    void CloseModal();
    void ApplyPosition();
    void HandleDialogKeyMessage(TMessage &Message);
    void HandleActivate(TMessage &Message);
    void ShowWindowNow(bool Value);
    void DetachMenu();

    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FCreated = false;
    bool FPositioned = false;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    TWinControl *FActiveControl = nullptr;
    TWinControl *FFocusedControl = nullptr;
    TMainMenu *FMenu = nullptr;
    unsigned FSerial;
    std::function<void()> FClearReference;
};

class TForm : public TCustomForm
{
  public:
    using TCustomForm::TCustomForm;
};

// --- TApplication -----------------------------------------------------------------------------

class TApplication : public TComponent
{
  public:
    explicit TApplication(TComponent *AOwner);
    ~TApplication() override;

    void Initialize();
    // Shows the main form and runs the message loop until Terminate; then frees the forms.
    void Run();
    // Makes a form owned by the application, stores it in Reference (which is cleared again
    // when the form is deleted) and fires its OnCreate; the first form made is the main form.
    template <class T> void CreateForm(T *&Reference)
    {
        T *form = new T(this);
        Reference = form;
        form->FClearReference = [&Reference, form] {
            if (Reference == form)
                Reference = nullptr;
        };
        if (!FMainForm)
            FMainForm = form;
        form->DoCreate();
    }

    AnsiString Title() const { return FTitle; }
    void SetTitle(const AnsiString &Value) { FTitle = Value; }
    // The application's hidden window: notices (Messages.h) and form releases are posted here.
    HWND Handle();
    TCustomForm *MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm *Form) { FMainForm = Form; }
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void Minimize();
    void Restore();
    // Handles every message waiting, then returns.
    void ProcessMessages();
    // Handles one message, waiting for one when none is there.
    void HandleMessage();
    // Takes one message from the queue and handles it; false when none was waiting.
    bool ProcessMessage(MSG &Msg);
    int ModalLevel() const { return FModalLevel; }

    // A message box owned by the active window (MessageBoxFunc when set).
    int MessageBox(const AnsiString &Text, const AnsiString &Caption, UINT Flags);
    // Call only inside a catch block: reports the exception being handled.
    void HandleException(TObject *Sender);
    // The standard exception box: the message (with a full stop) under the title, stop icon.
    void ShowException(const std::exception &E);

    // Hints: a tooltip with the short part (before '|') of the Hint of the control under the
    // mouse, when both the application's and the control's ShowHint are set.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    AnsiString Hint() const { return FHint; }
    void SetHint(const AnsiString &Value) { FHint = Value; }
    int HintPause = 500;

    bool ShowMainForm = true;
    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TMessageBoxFunc MessageBoxFunc;

    // Called by the control layer.
    void ControlDestroyed(TControl *Control);
    void HintMouseMessage(TControl *Control);

  private:
    friend class TCustomForm;
    bool IsKeyMsg(MSG &Msg);
    void RelayHintMessage(const MSG &Msg);
    LRESULT AppWndMethod(UINT Msg, WPARAM wParam, LPARAM lParam);
    void CancelHint();

    AnsiString FTitle;
    AnsiString FHint;
    TCustomForm *FMainForm = nullptr;
    bool FTerminated = false;
    int FModalLevel = 0;
    bool FShowHint = true;
    UtilWindow FHandle;
    vcl::WindowHandle FHintWindow;
    HWND FHintHost = nullptr;
    TControl *FHintControl = nullptr;
    AnsiString FHintText;
};

// --- TScreen ----------------------------------------------------------------------------------

class TScreen : public TComponent
{
  public:
    explicit TScreen(TComponent *AOwner);

    // A cursor for the whole program (crDefault: each control's own).
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR Cursors(TCursor Index) const { return CursorHandle(Index); }

    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
    // All monitors together; the work area leaves out the task bar.
    TRect DesktopRect() const;
    int DesktopLeft() const { return DesktopRect().left; }
    int DesktopTop() const { return DesktopRect().top; }
    int DesktopWidth() const;
    int DesktopHeight() const;
    TRect WorkAreaRect() const;

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm *Forms(int Index) const { return FForms.at(Index); }
    TCustomForm *ActiveForm() const { return FActiveForm; }
    TWinControl *ActiveControl() const { return FActiveControl; }

  private:
    friend class TCustomForm;
    friend class TApplication;
    TCursor FCursor = crDefault;
    std::vector<TCustomForm *> FForms;
    TCustomForm *FActiveForm = nullptr;
    TWinControl *FActiveControl = nullptr;
};

// Sets the screen cursor for its lifetime and puts the previous one back on every path.
class TScreenCursor
{
  public:
    explicit TScreenCursor(TCursor Cursor = crHourGlass);
    ~TScreenCursor();
    TScreenCursor(const TScreenCursor &) = delete;
    TScreenCursor &operator=(const TScreenCursor &) = delete;

  private:
    TCursor FOld;
};

extern TApplication *Application;
extern TScreen *Screen;

// A message box with the application title and an OK button.
void ShowMessage(const AnsiString &Msg);
