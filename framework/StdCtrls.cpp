/*
 * Standard controls either wrap a system window (BUTTON, EDIT, COMBOBOX, LISTBOX) or paint
 * themselves (label, group box), and each reacts in its WndProc to the reflected CN_*
 * notifications and CM_* messages the control layer hands it. Combo box and list box entries live
 * in the system window. TComboBoxStrings and TListBoxStrings are TStrings views that send list
 * messages to their control's handle. Before a style change recreates the window, DestroyWnd
 * copies the entries and selection into a TStringList, which HandleCreated replays into the new
 * window. Text is measured on a screen DC in the control's font, so sizes can be worked out
 * outside painting.
 */
#include "framework/StdCtrls.h"

#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

// Text measuring outside painting: a canvas on a screen DC, with the control's font.
class ScreenCanvas
{
  public:
    // Members are built in declaration order, so FDc already holds its DC when FCanvas is given
    // it.
    explicit ScreenCanvas(const TFont *Font) : FDc(nullptr), FCanvas(FDc.get())
    {
        FCanvas.SetFont(Font);
    }
    TCanvas &Canvas() { return FCanvas; }

  private:
    // Declared first: the canvas lets go of the DC before the DC is released.
    vcl::WindowDc FDc;
    TDcCanvas FCanvas;
};

int FontTextHeight(const TFont *Font)
{
    ScreenCanvas screen(Font);
    // One line of text in Font, measured on "0"; it sets edit heights, default combo item heights
    // and the group box's caption band.
    return screen.Canvas().TextHeight("0");
}

} // namespace

// --- TCustomLabel -----------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // Opaque by default; SetTransparent takes csOpaque off when the label lets its parent show
    // through.
    ControlStyle = TControlStyle{csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    if (Value)
        ControlStyle >> csOpaque;
    else
        ControlStyle << csOpaque;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar)
        return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl *Value)
{
    // The old control's free notification is dropped before the new one is watched, so
    // Notification can clear FFocusControl when the linked control is freed.
    if (FFocusControl)
        RemoveFreeNotification(FFocusControl);
    FFocusControl = Value;
    if (Value)
        FreeNotification(Value);
}

void TCustomLabel::Notification(TComponent *AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

UINT TCustomLabel::DrawTextFlags() const
{
    // AdjustBounds and Paint use the same flags, so measuring and drawing break lines alike; e.g.
    // no word wrap, no accel char, centred gives DT_EXPANDTABS, DT_SINGLELINE, DT_NOPREFIX and
    // DT_CENTER.
    UINT flags = DT_EXPANDTABS;
    if (FWordWrap)
        flags |= DT_WORDBREAK;
    else
        flags |= DT_SINGLELINE;
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    if (FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (FAlignment == taCenter)
        flags |= DT_CENTER;
    return flags;
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    // A lone "&" with ShowAccelChar draws nothing, so it is measured like an empty caption.
    AnsiString text = Caption();
    // An empty label keeps the height of one line.
    if (text.empty() || (FShowAccelChar && text == "&"))
        text += ' ';
    ScreenCanvas screen(Font());
    // With word wrap the width stays and DT_CALCRECT finds the height for it; without it a
    // zero-width rectangle grows to the text's full width.
    TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
    // Alignment flags are taken out while measuring, so the measured rectangle starts at 0 and
    // r.right is the text's width.
    screen.Canvas().DrawText(text, r, (DrawTextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
    int x = Left();
    // A right-aligned single-line label keeps its right edge; e.g. Left 10, Width 65 and text 40
    // wide give Left 35.
    if (FAlignment == taRightJustify && !FWordWrap)
        x += Width() - r.right;
    SetBounds(x, Top(), FWordWrap ? Width() : r.right, r.bottom);
}

void TCustomLabel::Paint()
{
    TCanvas *canvas = Canvas();
    TRect r = ClientRect();
    if (!FTransparent)
    {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    // Text is drawn without a background, so a transparent label shows its parent between the
    // letters.
    canvas->Brush()->SetStyle(bsClear);
    AnsiString text = Caption();
    UINT flags = DrawTextFlags();
    // For bottom or centre layout the text's height is measured with the same flags and the top
    // moved down; e.g. client height 30 and text 14 give top 16 (bottom) or 8 (centre), never
    // above 0.
    if (FLayout != tlTop)
    {
        TRect calc = r;
        // A blank stands in for an empty caption, so the measure still has one line's height.
        canvas->DrawText(text.empty() ? " " : text, calc, flags | DT_CALCRECT);
        int h = calc.bottom - calc.top;
        int offset = FLayout == tlBottom ? r.bottom - h : (r.bottom - h) / 2;
        r.top = std::max(0, offset);
    }
    if (Enabled())
    {
        canvas->DrawText(text, r, flags);
        return;
    }
    // Disabled text: embossed in the highlight colour under the shadow colour.
    TRect lower = r;
    OffsetRect(&lower, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(text, lower, flags);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(text, r, flags);
}

void TCustomLabel::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        AdjustBounds();
        Invalidate();
        return;
    case CM_DIALOGCHAR:
        // The accelerator only moves the focus to FocusControl, since a label cannot take it;
        // Result 1 tells the sender the character was used.
        if (FFocusControl && Enabled() && FShowAccelChar &&
            IsAccel(static_cast<char>(Message.WParam)) && FFocusControl->CanFocus())
        {
            FFocusControl->SetFocus();
            Message.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(Message);
}

// --- TButtonControl, TButton ------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent *AOwner) : TWinControl(AOwner)
{
    ControlStyle = TControlStyle{csDoubleClicks};
    SetTabStop(true);
}

TButton::TButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    // FActive, not FDefault, chooses the default frame: the Default button holds it while no other
    // button has the focus, and a focused button holds it itself.
    Params.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    FDefault = Value;
    TCustomForm *form = GetParentForm(this);
    if (form && form->HandleAllocated())
    {
        // With a live form the form is told the focus changed, with its current active control, so
        // the default frame is worked out as on a real focus change.
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    }
    else
    {
        // Without a form window the flag and style are set directly.
        FActive = Value;
        SetButtonStyle(Value);
    }
}

void TButton::SetButtonStyle(bool ADefault)
{
    if (HandleAllocated())
        SendMessageA(Handle(), BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click()
{
    if (TCustomForm *form = GetParentForm(this); form && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Click();
        return;
    case CM_DIALOGKEY:
        // Enter presses only the button showing as default (FActive), and Esc only a Cancel
        // button; neither works with Shift, Ctrl or Alt held, or while the button cannot take the
        // focus.
        if (((Message.WParam == VK_RETURN && FActive) ||
             (Message.WParam == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(Message.LParam).Empty() && CanFocus())
        {
            Click();
            Message.Result = 1;
        }
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<char>(Message.WParam)) && CanFocus())
        {
            Click();
            Message.Result = 1;
        }
        return;
    case CM_FOCUSCHANGED: {
        auto *focused = reinterpret_cast<TWinControl *>(Message.LParam);
        // Focus on any button makes only that button active; focus on any other control gives the
        // frame back to the Default button. E.g. with OK the Default, focus on Cancel moves the
        // frame to Cancel, and focus on an edit returns it to OK.
        bool active = dynamic_cast<TButton *>(focused) ? focused == this : FDefault;
        if (active != FActive)
        {
            FActive = active;
            SetButtonStyle(active);
        }
        return;
    }
    }
    TButtonControl::WndProc(Message);
}

// --- TCustomEdit ------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent *AOwner) : TWinControl(AOwner)
{
    ControlStyle = TControlStyle{csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetBorderStyle(bsSingle);
}

void TCustomEdit::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
    if (FPasswordChar)
        Params.Style |= ES_PASSWORD;
    if (FCharCase == ecUpperCase)
        Params.Style |= ES_UPPERCASE;
    else if (FCharCase == ecLowerCase)
        Params.Style |= ES_LOWERCASE;
    if (FReadOnly)
        Params.Style |= ES_READONLY;
    if (!FHideSelection)
        Params.Style |= ES_NOHIDESEL;
    if (FOEMConvert)
        Params.Style |= ES_OEMCONVERT;
}

void TCustomEdit::HandleCreated()
{
    TWinControl::HandleCreated();
    // A limit of 0 asks the system for its largest limit.
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (FPasswordChar)
        SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<BYTE>(FPasswordChar), 0);
    AdjustHeight();
}

void TCustomEdit::SetMaxLength(int Value)
{
    // Negative lengths are taken as 0, the system's largest limit.
    FMaxLength = std::max(Value, 0);
    if (HandleAllocated())
        SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetPasswordChar(char Value)
{
    if (Value == FPasswordChar)
        return;
    // Only a switch between no character and some character changes ES_PASSWORD, which is read at
    // creation and so needs a new window; a change from one character to another is just sent.
    bool styleChanges = (Value == 0) != (FPasswordChar == 0);
    FPasswordChar = Value;
    if (styleChanges)
    {
        RecreateWnd();
    }
    else if (HandleAllocated())
    {
        SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<BYTE>(Value), 0);
        Invalidate();
    }
}

void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    if (Value == FCharCase)
        return;
    FCharCase = Value;
    // The style only converts what is typed; the text already there follows too.
    if (Value == ecUpperCase)
        SetText(UpperCase(Text()));
    else if (Value == ecLowerCase)
        SetText(LowerCase(Text()));
    // The case style is read only at creation, so the window is made again after the text is
    // converted.
    RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    if (HandleAllocated())
        SendMessageA(Handle(), EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool Value)
{
    if (Value == FHideSelection)
        return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool Value)
{
    if (Value == FOEMConvert)
        return;
    FOEMConvert = Value;
    RecreateWnd();
}

bool TCustomEdit::Modified()
{
    // Without a window nothing can have been modified, so the answer is false.
    return HandleAllocated() && SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value)
{
    SendMessageA(Handle(), EM_SETMODIFY, Value, 0);
}

int TCustomEdit::SelStart()
{
    DWORD start = 0, end = 0;
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value)
{
    // Equal start and end: a caret with nothing selected.
    SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(Value), Value);
}

int TCustomEdit::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value)
{
    int start = SelStart();
    // The length counts from the current start, and a negative length is taken as 0.
    SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + std::max(Value, 0));
}

AnsiString TCustomEdit::SelText()
{
    int start = SelStart(), length = SelLength();
    AnsiString text = Text();
    // A start at or past the end answers an empty string, and substr cuts a length that runs past
    // the end.
    if (start >= static_cast<int>(text.size()))
        return "";
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

void TCustomEdit::SetSelText(const AnsiString &Value)
{
    SendMessageA(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll()
{
    // From 0 to -1 selects the whole text.
    SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::AdjustHeight()
{
    if (!FAutoSize)
        return;
    // One text line plus a border allowance: with a single border, SM_CYBORDER times 8 (3D) or 6,
    // otherwise 4; e.g. text 16, SM_CYBORDER 1 and 3D give a height of 24.
    int border = BorderStyle() == bsSingle ? GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6) : 4;
    SetHeight(FontTextHeight(Font()) + border);
}

void TCustomEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == EN_CHANGE)
            Change();
        return;
    case CM_ENTER:
        // A click places the caret where it lands; the keyboard selects the whole text.
        if (FAutoSelect && GetKeyState(VK_LBUTTON) >= 0)
            SelectAll();
        break;
    case CM_FONTCHANGED:
        TWinControl::WndProc(Message);
        AdjustHeight();
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TComboBoxStrings -------------------------------------------------------------------------

HWND TComboBoxStrings::Wnd() const
{
    return FComboBox->Handle();
}

AnsiString TComboBoxStrings::Get(int Index) const
{
    CheckIndex(Index);
    LRESULT len = SendMessageA(Wnd(), CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (len == CB_ERR)
        return "";
    // One more byte for the terminating zero CB_GETLBTEXT writes; the string is then cut to the
    // length it reports.
    AnsiString s(static_cast<size_t>(len) + 1, '\0');
    LRESULT got = SendMessageA(Wnd(), CB_GETLBTEXT, static_cast<WPARAM>(Index),
                               reinterpret_cast<LPARAM>(s.data()));
    s.resize(got == CB_ERR ? 0 : static_cast<size_t>(got));
    return s;
}

int TComboBoxStrings::GetCount() const
{
    return static_cast<int>(SendMessageA(Wnd(), CB_GETCOUNT, 0, 0));
}

TObject *TComboBoxStrings::GetItemObject(int Index) const
{
    CheckIndex(Index);
    return reinterpret_cast<TObject *>(
        SendMessageA(Wnd(), CB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TComboBoxStrings::PutItemObject(int Index, TObject *AObject)
{
    CheckIndex(Index);
    SendMessageA(Wnd(), CB_SETITEMDATA, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(AObject));
}

int TComboBoxStrings::Add(const AnsiString &S)
{
    LRESULT index = SendMessageA(Wnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    // CB_ERR and CB_ERRSPACE are negative; with CBS_SORT a success answers where the string went,
    // not the end of the list.
    if (index < 0)
        throw EListError("Cannot add to the list: out of memory");
    return static_cast<int>(index);
}

void TComboBoxStrings::Insert(int Index, const AnsiString &S)
{
    // Index equal to Count is allowed and appends at the end.
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    if (SendMessageA(Wnd(), CB_INSERTSTRING, static_cast<WPARAM>(Index),
                     reinterpret_cast<LPARAM>(S.c_str())) < 0)
        throw EListError("Cannot add to the list: out of memory");
}

void TComboBoxStrings::Delete(int Index)
{
    CheckIndex(Index);
    SendMessageA(Wnd(), CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TComboBoxStrings::Clear()
{
    // The edit part keeps what the user typed.
    AnsiString text = FComboBox->Text();
    SendMessageA(Wnd(), CB_RESETCONTENT, 0, 0);
    // Only styles with an edit part have text to keep; a list-only combo shows the selected entry,
    // which is gone.
    if (FComboBox->Style() == csDropDown || FComboBox->Style() == csSimple)
        SetWindowTextA(Wnd(), text.c_str());
}

int TComboBoxStrings::IndexOf(const AnsiString &S) const
{
    if (Count() == 0)
        return -1;
    // CB_FINDSTRINGEXACT compares without case, as TStrings does.
    LRESULT index = SendMessageA(Wnd(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(S.c_str()));
    // Starting from -1 searches the whole list from its first entry.
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TComboBoxStrings::SetUpdateState(bool Updating)
{
    // Painting is held off while updating; the end of the update turns it back on and repaints
    // once.
    SendMessageA(Wnd(), WM_SETREDRAW, !Updating, 0);
    if (!Updating)
        FComboBox->Invalidate();
}

// --- TCustomComboBox --------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent *AOwner)
    : TWinControl(AOwner), FItems(this), FCanvas(this)
{
    ControlStyle = TControlStyle{csDoubleClicks};
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "COMBOBOX");
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    switch (FStyle)
    {
    case csDropDown:
        Params.Style |= CBS_DROPDOWN;
        break;
    case csSimple:
        Params.Style |= CBS_SIMPLE;
        break;
    case csDropDownList:
        Params.Style |= CBS_DROPDOWNLIST;
        break;
    case csOwnerDrawFixed:
        Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        break;
    case csOwnerDrawVariable:
        Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
        break;
    }
    if (FSorted)
        Params.Style |= CBS_SORT;
    // A drop-down combo's window height includes its list.
    if (FStyle != csSimple)
    {
        // Window height is the closed height plus the list; e.g. height 21, DropDownCount 8 and
        // item height 16 give 21 + 128 + 2 = 151.
        int item = FItemHeight > 0 ? FItemHeight : FontTextHeight(Font()) + 2;
        Params.Height = FHeight + FDropDownCount * item + 2;
    }
}

void TCustomComboBox::HandleCreated()
{
    TWinControl::HandleCreated();
    HWND wnd = Handle();
    SendMessageA(wnd, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (FItemHeight > 0)
        SendMessageA(wnd, CB_SETITEMHEIGHT, 0, FItemHeight);
    if (FSaveItems)
    {
        // The window is being made again after DestroyWnd: entries are added one by one, so
        // CBS_SORT can place them.
        std::unique_ptr<TStringList> saved = std::move(FSaveItems);
        for (int i = 0; i < saved->Count(); ++i)
            FItems.AddObject(saved->Strings(i), saved->Objects(i));
        // A sorted list puts the entries in new places: the selection follows its entry.
        int selected = -1;
        // The saved index belongs to the old order; the first entry with the same string and
        // object becomes the selection, or -1 when none matches.
        if (FSaveIndex >= 0 && FSaveIndex < saved->Count())
            for (int i = 0; i < FItems.Count() && selected < 0; ++i)
                if (FItems.Strings(i) == saved->Strings(FSaveIndex) &&
                    FItems.Objects(i) == saved->Objects(FSaveIndex))
                    selected = i;
        SendMessageA(wnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        if (FStyle == csDropDown || FStyle == csSimple)
            SetWindowTextA(wnd, FText.c_str());
    }
    // The system's combo box does not take its edit text from the window name it is made with.
    else if ((FStyle == csDropDown || FStyle == csSimple) && !FText.empty())
        SetWindowTextA(wnd, FText.c_str());
}

void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated())
    {
        // Entries and selection are copied out before the window and its list are destroyed.
        FSaveItems = std::make_unique<TStringList>();
        FSaveItems->Assign(&FItems);
        FSaveIndex = ItemIndex();
    }
    TWinControl::DestroyWnd();
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Before the window exists, and for csSimple whose list is always shown, the ordinary bounds
    // handling applies.
    if (!HandleAllocated() || FStyle == csSimple)
    {
        TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // The system keeps the closed height itself; the window's height is the dropped height.
    SetWindowPos(Handle(), nullptr, ALeft, ATop, AWidth,
                 AHeight + FDropDownCount * std::max(ItemHeight(), 1) + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    // The style is read at creation only, so the window is made again; DestroyWnd and
    // HandleCreated carry the entries across.
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (Value == FSorted)
        return;
    FSorted = Value;
    RecreateWnd();
}

int TCustomComboBox::ItemIndex()
{
    return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // An index out of range clears the selection instead of failing.
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    // Counts below 1, and an unchanged count, are ignored.
    if (Value == FDropDownCount || Value < 1)
        return;
    FDropDownCount = Value;
    if (HandleAllocated() && FStyle != csSimple)
        SetWindowPos(Handle(), nullptr, 0, 0, FWidth,
                     FHeight + FDropDownCount * std::max(ItemHeight(), 1) + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    SendMessageA(Handle(), CB_SHOWDROPDOWN, Value, 0);
}

int TCustomComboBox::ItemHeight()
{
    // Without a window the set ItemHeight is answered.
    if (!HandleAllocated())
        return FItemHeight;
    return static_cast<int>(SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(int Value)
{
    // Heights of 0 or less are ignored.
    if (Value <= 0)
        return;
    FItemHeight = Value;
    if (HandleAllocated())
    {
        SendMessageA(Handle(), CB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

void TCustomComboBox::SetMaxLength(int Value)
{
    FMaxLength = std::max(Value, 0);
    if (HandleAllocated())
        SendMessageA(Handle(), CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomComboBox::SelectAll()
{
    // End 0xFFFF is -1 as a 16-bit value, which CB_SETEDITSEL takes as the end of the text.
    SendMessageA(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::SetTextInternal(const AnsiString &Value)
{
    if (FStyle == csDropDown || FStyle == csSimple)
    {
        TWinControl::SetTextInternal(Value);
        return;
    }
    // A list-only combo shows an entry: the text picks the entry that has it.
    FText = Value;
    if (HandleAllocated())
        SetItemIndex(Value.empty() ? -1 : FItems.IndexOf(Value));
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State)
{
    (void)State;
    // The fill and text use the brush and font colours HandleDrawItem chose for the item's state.
    FCanvas.FillRect(Rect);
    if (Index >= 0 && Index < FItems.Count())
        FCanvas.TextOut(Rect.left + 2, Rect.top, FItems.Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int &Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::HandleCommand(TMessage &Message)
{
    switch (HIWORD(Message.WParam))
    {
    case CBN_SELCHANGE: {
        int index = ItemIndex();
        // The edit part takes the new entry only after this notification: OnChange would see
        // the old text, so the text is put there first.
        if (index >= 0 && (FStyle == csDropDown || FStyle == csSimple))
            SetWindowTextA(Handle(), FItems.Strings(index).c_str());
        // Click and then Change run once the new text is in place.
        Click();
        Change();
        break;
    }
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_DBLCLK:
        DblClick();
        break;
    case CBN_SETFOCUS:
        // A click into the edit part focuses that child window, not the box: the box never sees
        // WM_SETFOCUS, so the form learns here that the box has the focus (OnEnter, and OnExit
        // when the focus goes on).
        if (TCustomForm *form = GetParentForm(this))
            form->SetFocusedControl(this);
        break;
    }
}

void TCustomComboBox::HandleDrawItem(TMessage &Message)
{
    auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
    TOwnerDrawState state;
    // System draw flags are turned into the TOwnerDrawState that OnDrawItem and DrawItem receive.
    if (dis->itemState & ODS_SELECTED)
        state << odSelected;
    if (dis->itemState & ODS_GRAYED)
        state << odGrayed;
    if (dis->itemState & ODS_DISABLED)
        state << odDisabled;
    if (dis->itemState & ODS_FOCUS)
        state << odFocused;
    if (dis->itemState & ODS_COMBOBOXEDIT)
        state << odComboBoxEdit;
    // The canvas draws on the system's DC only inside this scope.
    TCanvasDcScope scope(FCanvas, dis->hDC);
    FCanvas.SetFont(Font());
    FCanvas.Brush()->SetStyle(bsSolid);
    // A selected item is drawn in the highlight colours, any other on the control's own colour.
    if (state.Contains(odSelected))
    {
        FCanvas.Brush()->SetColor(clHighlight);
        FCanvas.Font()->SetColor(clHighlightText);
    }
    else
    {
        FCanvas.Brush()->SetColor(Color());
    }
    int index = static_cast<int>(dis->itemID);
    // OnDrawItem replaces DrawItem, but the focus rectangle is drawn afterwards either way.
    if (OnDrawItem)
        OnDrawItem(this, index, dis->rcItem, state);
    else
        DrawItem(index, dis->rcItem, state);
    if (state.Contains(odFocused))
        FCanvas.DrawFocusRect(dis->rcItem);
    Message.Result = 1;
}

void TCustomComboBox::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        HandleCommand(Message);
        return;
    case CN_DRAWITEM:
        HandleDrawItem(Message);
        return;
    case CN_MEASUREITEM: {
        auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam);
        // Each item gets ItemHeight, or a text line plus 2; only csOwnerDrawVariable asks
        // MeasureItem per item, and itemID -1 (the edit part) keeps the default.
        int height = FItemHeight > 0 ? FItemHeight : FontTextHeight(Font()) + 2;
        if (FStyle == csOwnerDrawVariable && static_cast<int>(mis->itemID) >= 0)
            MeasureItem(static_cast<int>(mis->itemID), height);
        mis->itemHeight = static_cast<UINT>(height);
        Message.Result = 1;
        return;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The combo box's own edit and list ask it, not the parent, for their colours.
        Message.Msg += CN_BASE;
        TWinControl::WndProc(Message);
        return;
    case CM_WANTSPECIALKEY:
        // While the list is open, Enter and Esc close it instead of pressing dialog buttons.
        if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown())
            Message.Result = 1;
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TCustomCheckBox --------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent *AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
    SetColor(clBtnFace);
}

void TCustomCheckBox::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    // The control toggles itself (Toggle), so that code and user take one path.
    Params.Style |= BS_3STATE;
    if (FAlignment == taLeftJustify)
        Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::HandleCreated()
{
    TButtonControl::HandleCreated();
    // The state kept while there was no window is put into the new one.
    SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == FState)
        return;
    FState = Value;
    if (HandleAllocated())
        SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(Value), 0);
    // Click runs on every change of state, whether it came from code or from the user.
    Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    RecreateWnd();
}

void TCustomCheckBox::Toggle()
{
    // The cycle is unchecked, checked, grayed (only with AllowGrayed), then unchecked again.
    switch (FState)
    {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCustomCheckBox::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Toggle();
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<char>(Message.WParam)) && CanFocus())
        {
            SetFocus();
            // SetFocus may leave the focus elsewhere; the box is toggled only when it really
            // arrived.
            if (Focused())
                Toggle();
            Message.Result = 1;
        }
        return;
    }
    TButtonControl::WndProc(Message);
}

// --- TRadioButton -----------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
    SetColor(clBtnFace);
    // Unchecked radio buttons are no tab stops; SetChecked gives the stop to the checked one, so
    // Tab enters a group at its checked button.
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= BS_RADIOBUTTON;
    if (FAlignment == taLeftJustify)
        Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::HandleCreated()
{
    TButtonControl::HandleCreated();
    SendMessageA(Handle(), BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    RecreateWnd();
}

void TRadioButton::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessageA(Handle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value)
        return;
    // Checking unchecks each other TRadioButton with the same parent; their SetChecked(false)
    // returns before Click, so only the newly checked button clicks.
    if (TWinControl *parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto *other = dynamic_cast<TRadioButton *>(parent->Controls(i));
                other && other != this)
                other->SetChecked(false);
    Click();
}

void TRadioButton::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED)
            SetChecked(true);
        else if (HIWORD(Message.WParam) == BN_DOUBLECLICKED)
            DblClick();
        return;
    case WM_SETFOCUS:
        TButtonControl::WndProc(Message);
        // Reaching a radio button with the keyboard (arrows, Tab) checks it.
        if (!FChecked && GetKeyState(VK_LBUTTON) >= 0)
            SetChecked(true);
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<char>(Message.WParam)) && CanFocus())
        {
            // The focus alone checks the button, through WM_SETFOCUS above.
            SetFocus();
            Message.Result = 1;
        }
        return;
    }
    TButtonControl::WndProc(Message);
}

// --- TCustomGroupBox --------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent *AOwner) : TCustomControl(AOwner)
{
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect &Rect)
{
    // The client area starts below the caption line and 2 pixels in on every side; e.g. 185 by 105
    // with text 14 gives (2,16)-(183,103).
    Rect.top += FontTextHeight(Font());
    InflateRect(&Rect, -2, -2);
}

void TCustomGroupBox::Paint()
{
    TCanvas *canvas = Canvas();
    int h = canvas->TextHeight("0");
    // The etched frame starts halfway down the caption line, so the caption sits across its top
    // edge.
    TRect frame = Rect(0, h / 2, Width(), Height());
    DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    AnsiString text = Caption();
    if (text.empty())
        return;
    // The caption box starts 8 pixels in; DT_CALCRECT widens it to the text, and 4 more pixels
    // leave a 2-pixel gap on each side, filled in the face colour to break the frame line.
    TRect r = Rect(8, 0, 8, h);
    canvas->DrawText(text, r, DT_SINGLELINE | DT_CALCRECT);
    r.right += 4;
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    r.left += 2;
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    canvas->DrawText(text, r, DT_SINGLELINE);
}

void TCustomGroupBox::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<char>(Message.WParam)) && CanFocus())
        {
            // The accelerator focuses the first control inside the box.
            SelectFirst();
            Message.Result = 1;
            return;
        }
        break;
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        // A new font changes the caption height and with it the client rectangle, so aligned
        // children are placed again.
        Realign();
        return;
    }
    TCustomControl::WndProc(Message);
}

TLabel *PlaceFixedLabel(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                        int Height)
{
    auto *label = new TLabel(Owner);
    // AutoSize goes off before the bounds are set, so measuring the caption does not change them.
    label->SetAutoSize(false);
    label->SetBounds(Left, Top, Width, Height);
    label->SetParent(Parent);
    return label;
}

// --- TListBoxStrings --------------------------------------------------------------------------

HWND TListBoxStrings::Wnd() const
{
    return FListBox->Handle();
}

AnsiString TListBoxStrings::Get(int Index) const
{
    CheckIndex(Index);
    LRESULT len = SendMessageA(Wnd(), LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (len == LB_ERR)
        return "";
    AnsiString s(static_cast<size_t>(len) + 1, '\0');
    LRESULT got = SendMessageA(Wnd(), LB_GETTEXT, static_cast<WPARAM>(Index),
                               reinterpret_cast<LPARAM>(s.data()));
    s.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return s;
}

void TListBoxStrings::Put(int Index, const AnsiString &S)
{
    // The system has no "replace": the entry is made again with its object and selection.
    TObject *object = GetItemObject(Index);
    int selected = FListBox->ItemIndex();
    Delete(Index);
    Insert(Index, S);
    PutItemObject(Index, object);
    // The selection is put back only when it was on the replaced entry.
    if (selected == Index)
        FListBox->SetItemIndex(Index);
}

int TListBoxStrings::GetCount() const
{
    return static_cast<int>(SendMessageA(Wnd(), LB_GETCOUNT, 0, 0));
}

TObject *TListBoxStrings::GetItemObject(int Index) const
{
    CheckIndex(Index);
    return reinterpret_cast<TObject *>(
        SendMessageA(Wnd(), LB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TListBoxStrings::PutItemObject(int Index, TObject *AObject)
{
    CheckIndex(Index);
    SendMessageA(Wnd(), LB_SETITEMDATA, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(AObject));
}

int TListBoxStrings::Add(const AnsiString &S)
{
    LRESULT index = SendMessageA(Wnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (index < 0)
        throw EListError("Cannot add to the list: out of memory");
    return static_cast<int>(index);
}

void TListBoxStrings::Insert(int Index, const AnsiString &S)
{
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    if (SendMessageA(Wnd(), LB_INSERTSTRING, static_cast<WPARAM>(Index),
                     reinterpret_cast<LPARAM>(S.c_str())) < 0)
        throw EListError("Cannot add to the list: out of memory");
}

void TListBoxStrings::Delete(int Index)
{
    CheckIndex(Index);
    SendMessageA(Wnd(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TListBoxStrings::Clear()
{
    SendMessageA(Wnd(), LB_RESETCONTENT, 0, 0);
}

void TListBoxStrings::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    if (Index1 == Index2)
        return;
    // The selection stays on its index, not on its entry.
    int selected = FListBox->ItemIndex();
    AnsiString s1 = Get(Index1), s2 = Get(Index2);
    TObject *o1 = GetItemObject(Index1), *o2 = GetItemObject(Index2);
    TStringsUpdate update(*this);
    Put(Index1, s2);
    PutItemObject(Index1, o2);
    Put(Index2, s1);
    PutItemObject(Index2, o1);
    FListBox->SetItemIndex(selected);
}

void TListBoxStrings::SetUpdateState(bool Updating)
{
    SendMessageA(Wnd(), WM_SETREDRAW, !Updating, 0);
    if (!Updating)
        FListBox->Invalidate();
}

// --- TCustomListBox ---------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent *AOwner)
    : TWinControl(AOwner), FItems(this), FCanvas(this)
{
    // Clicks and double clicks come from the list's own notifications.
    ControlStyle = TControlStyle{};
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "LISTBOX");
    // LBS_NOTIFY makes the list send LBN_SELCHANGE and LBN_DBLCLK, which WndProc turns into Click
    // and DblClick; LBS_NOINTEGRALHEIGHT keeps the height exactly as set.
    Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
    if (FStyle == lbOwnerDrawFixed)
        Params.Style |= LBS_OWNERDRAWFIXED;
    else if (FStyle == lbOwnerDrawVariable)
        Params.Style |= LBS_OWNERDRAWVARIABLE;
}

void TCustomListBox::HandleCreated()
{
    TWinControl::HandleCreated();
    // Only a fixed owner-drawn list uses one item height for all; a variable list is asked per
    // item in CN_MEASUREITEM.
    if (FStyle == lbOwnerDrawFixed)
        SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, FItemHeight);
    if (FSaveItems)
    {
        std::unique_ptr<TStringList> saved = std::move(FSaveItems);
        // The saved entries and objects go back in, and the saved index is set back as it was.
        FItems.Assign(saved.get());
        SetItemIndex(FSaveIndex);
    }
}

void TCustomListBox::DestroyWnd()
{
    if (HandleAllocated())
    {
        FSaveItems = std::make_unique<TStringList>();
        FSaveItems->Assign(&FItems);
        FSaveIndex = ItemIndex();
    }
    TWinControl::DestroyWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    RecreateWnd();
}

int TCustomListBox::ItemIndex()
{
    return static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value)
{
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::TopIndex()
{
    return static_cast<int>(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int Value)
{
    SendMessageA(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::SetItemHeight(int Value)
{
    if (Value <= 0 || Value == FItemHeight)
        return;
    FItemHeight = Value;
    if (HandleAllocated() && FStyle == lbOwnerDrawFixed)
    {
        SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing)
{
    // LB_ITEMFROMPOINT puts the nearest index in the low word and a non-zero high word when the
    // point is outside every item; Existing then chooses -1, otherwise Count as a place past the
    // end.
    LRESULT r = SendMessageA(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.x, Pos.y));
    if (HIWORD(r) != 0)
        return Existing ? -1 : FItems.Count();
    return LOWORD(r);
}

TRect TCustomListBox::ItemRect(int Index)
{
    TRect r{};
    SendMessageA(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&r));
    return r;
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State)
{
    if (OnDrawItem)
    {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas.FillRect(Rect);
    if (Index >= 0 && Index < FItems.Count())
        FCanvas.TextOut(Rect.left + 2, Rect.top, FItems.Strings(Index));
}

void TCustomListBox::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == LBN_SELCHANGE)
            Click();
        else if (HIWORD(Message.WParam) == LBN_DBLCLK)
            DblClick();
        return;
    case CN_MEASUREITEM: {
        auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam);
        int height = FItemHeight;
        // Each item starts at ItemHeight; only lbOwnerDrawVariable with OnMeasureItem changes it,
        // and anything below 1 becomes 1.
        if (FStyle == lbOwnerDrawVariable && OnMeasureItem)
            OnMeasureItem(this, static_cast<int>(mis->itemID), height);
        mis->itemHeight = static_cast<UINT>(std::max(height, 1));
        Message.Result = 1;
        return;
    }
    case CN_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
        TOwnerDrawState state;
        if (dis->itemState & ODS_SELECTED)
            state << odSelected;
        if (dis->itemState & ODS_DISABLED)
            state << odDisabled;
        if (dis->itemState & ODS_FOCUS)
            state << odFocused;
        TCanvasDcScope scope(FCanvas, dis->hDC);
        FCanvas.SetFont(Font());
        FCanvas.Brush()->SetStyle(bsSolid);
        FCanvas.Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
        if (state.Contains(odSelected))
            FCanvas.Font()->SetColor(clHighlightText);
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, state);
        // A handler draws the whole item itself, focus rectangle included.
        if (state.Contains(odFocused) && !OnDrawItem)
            FCanvas.DrawFocusRect(dis->rcItem);
        Message.Result = 1;
        return;
    }
    }
    TWinControl::WndProc(Message);
}

// --- TMemo ------------------------------------------------------------------------------------

// The memo's text as lines: read whole from the window and written back whole.
class TMemo::TMemoStrings : public TStrings
{
  public:
    explicit TMemoStrings(TMemo *Memo) : FMemo(Memo) {}
    void Insert(int Index, const AnsiString &S) override
    {
        TStringList lines;
        Load(lines);
        lines.Insert(Index, S);
        Store(lines);
    }
    void Delete(int Index) override
    {
        TStringList lines;
        Load(lines);
        lines.Delete(Index);
        Store(lines);
    }
    // Clearing needs no parsing: the text is just set empty.
    void Clear() override { FMemo->SetText(""); }

  protected:
    AnsiString Get(int Index) const override
    {
        TStringList lines;
        Load(lines);
        return lines.Strings(Index);
    }
    void Put(int Index, const AnsiString &S) override
    {
        TStringList lines;
        Load(lines);
        lines.SetStrings(Index, S);
        Store(lines);
    }
    // The count parses the whole text again on each call, as every access here does, so a loop
    // over the lines parses once per step.
    int GetCount() const override
    {
        TStringList lines;
        Load(lines);
        return lines.Count();
    }

  private:
    void Load(TStringList &Lines) const { Lines.SetText(FMemo->Text()); }
    void Store(const TStringList &Lines)
    {
        // E.g. lines "a" and "b" give "a\r\nb\r\n", which is stored as "a\r\nb".
        AnsiString text = Lines.Text();
        // No line break after the last line, as the user would type it.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            text.resize(text.size() - 2);
        FMemo->SetText(text);
    }
    TMemo *FMemo;
};

TMemo::TMemo(TComponent *AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this))
{
    // AutoSize goes off first, so the edit's one-line height does not override the memo's height.
    SetAutoSize(false);
    SetBounds(Left(), Top(), 185, 89);
}

TMemo::~TMemo() = default;

TStrings *TMemo::Lines()
{
    return FLines.get();
}

void TMemo::CreateParams(TCreateParams &Params)
{
    TCustomEdit::CreateParams(Params);
    // The edit's ES_AUTOHSCROLL comes back only without word wrap, since a multi-line edit with it
    // scrolls sideways instead of wrapping.
    Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (!FWordWrap)
        Params.Style |= ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        Params.Style |= WS_HSCROLL;
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    RecreateWnd();
}

void TMemo::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    RecreateWnd();
}

void TMemo::WndProc(TMessage &Message)
{
    // Without WantReturns, Enter belongs to the dialog (its default button).
    if (Message.Msg == WM_GETDLGCODE && !FWantReturns)
    {
        TCustomEdit::WndProc(Message);
        // Only DLGC_WANTALLKEYS is taken out of the edit's answer; the other keys it asks for
        // stay.
        Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::WndProc(Message);
}

// --- TRadioGroup ------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent *AOwner) : TCustomGroupBox(AOwner)
{
    // Any change to Items rebuilds the buttons.
    FItems.OnChange = [this](TObject *) { UpdateButtons(); };
}

TRadioGroup::~TRadioGroup()
{
    // The handler is removed first, so no later change of Items calls UpdateButtons on a group
    // being destroyed.
    FItems.OnChange = nullptr;
}

void TRadioGroup::UpdateButtons()
{
    // FUpdating keeps the buttons' OnClick from calling SetItemIndex while the checks are set
    // here; the Reset guard clears it on return or on an exception.
    FUpdating = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FUpdating};
    // Surplus buttons are freed from the end and missing ones made; each new handler holds its
    // index, e.g. the third button sets ItemIndex 2 when the user checks it.
    while (static_cast<int>(FButtons.size()) > FItems.Count())
    {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems.Count())
    {
        auto *button = new TRadioButton(this);
        int index = static_cast<int>(FButtons.size());
        button->OnClick = [this, index](TObject *) {
            if (!FUpdating && FButtons[static_cast<size_t>(index)]->Checked())
                SetItemIndex(index);
        };
        button->SetParent(this);
        FButtons.push_back(button);
    }
    for (int i = 0; i < FItems.Count(); ++i)
    {
        FButtons[static_cast<size_t>(i)]->SetCaption(FItems.Strings(i));
        FButtons[static_cast<size_t>(i)]->SetChecked(i == FItemIndex);
    }
    // An ItemIndex beyond a shorter list becomes -1.
    if (FItemIndex >= FItems.Count())
        FItemIndex = -1;
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    int columns = std::max(FColumns, 1);
    // Buttons fill each column top to bottom, with rows the count divided by columns rounded up;
    // e.g. 5 items in 2 columns give 3 rows, items 0 to 2 in column 0 and items 3 and 4 in column
    // 1.
    int rows = (static_cast<int>(FButtons.size()) + columns - 1) / columns;
    // Each column is (client width - 8) / columns wide and each row (height - 4) / rows high, at
    // least 1; a button is at most 21 high.
    int w = (r.right - r.left - 8) / columns;
    int h = std::max(static_cast<int>(r.bottom - r.top - 4) / std::max(rows, 1), 1);
    for (size_t i = 0; i < FButtons.size(); ++i)
    {
        int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        FButtons[i]->SetBounds(r.left + 8 + col * w, r.top + 2 + row * h, w - 4,
                               std::min(h, 17 + 4));
    }
}

void TRadioGroup::BoundsChanged()
{
    TCustomGroupBox::BoundsChanged();
    ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int Value)
{
    // Out of range gives -1, and an unchanged index returns without Click.
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    // Checks are set under FUpdating so the buttons' handlers do not re-enter; Click runs once
    // afterwards.
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetChecked(static_cast<int>(i) == Value);
    FUpdating = false;
    Click();
}

void TRadioGroup::SetColumns(int Value)
{
    // Columns are held to 1 through 16.
    Value = std::clamp(Value, 1, 16);
    if (Value == FColumns)
        return;
    FColumns = Value;
    ArrangeButtons();
}
