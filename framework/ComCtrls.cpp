/*
 * Wraps the system toolbar, status bar, header, list view and tab controls as framework window
 * controls. Each keeps its settings in fields, makes its system window through CreateSubClass in
 * CreateParams, and replays those fields into the window in HandleCreated. A setter does one of
 * three things: it pushes its change straight to a live window, rebuilds the window's items, or
 * calls RecreateWnd when the setting is a window style read only in CreateParams. System notices
 * arrive as CN_NOTIFY, CN_COMMAND or CN_DRAWITEM and become events. Image lists and popup menus
 * are held through free notification, so their pointers are cleared when they are freed.
 */
#include "framework/ComCtrls.h"

#include "framework/Menus.h"
#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

AnsiString ShortHintText(const AnsiString &Hint)
{
    // Returns the text before the first '|', or the whole hint when it has none; the bar's tooltip
    // shows only this part.
    size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

} // namespace

TCustomDrawState CustomDrawState(UINT ItemState)
{
    // Each CDIS_ bit of the system's item state sets one flag of the framework's set for the
    // custom draw events.
    TCustomDrawState s;
    if (ItemState & CDIS_SELECTED)
        s << cdsSelected;
    if (ItemState & CDIS_GRAYED)
        s << cdsGrayed;
    if (ItemState & CDIS_DISABLED)
        s << cdsDisabled;
    if (ItemState & CDIS_CHECKED)
        s << cdsChecked;
    if (ItemState & CDIS_FOCUS)
        s << cdsFocused;
    if (ItemState & CDIS_DEFAULT)
        s << cdsDefault;
    if (ItemState & CDIS_HOT)
        s << cdsHot;
    if (ItemState & CDIS_MARKED)
        s << cdsMarked;
    if (ItemState & CDIS_INDETERMINATE)
        s << cdsIndeterminate;
    return s;
}

// --- TToolButton ------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent *AOwner) : TControl(AOwner)
{
    // An empty style: a tool button neither captures the mouse nor accepts children. The toolbar's
    // system button draws it.
    ControlStyle = TControlStyle{};
}

TToolButton::~TToolButton()
{
    // A freed button leaves its bar's list, so ButtonByCommand and Index no longer reach it. The
    // system button stays until the bar next rebuilds.
    if (TToolBar *bar = ToolBar())
    {
        auto &list = bar->FButtons;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TToolBar *TToolButton::ToolBar() const
{
    // Only a TToolBar parent counts. Under any other parent the button has no bar, and every bar
    // call here is skipped.
    return dynamic_cast<TToolBar *>(Parent());
}

int TToolButton::Index() const
{
    TToolBar *bar = ToolBar();
    if (!bar)
        return -1;
    // Index is the position in the bar's FButtons, in the order buttons joined the bar. That order
    // need not match the bar's control order or the system button order.
    auto it = std::find(bar->FButtons.begin(), bar->FButtons.end(), this);
    return it == bar->FButtons.end() ? -1 : static_cast<int>(it - bar->FButtons.begin());
}

void TToolButton::SetParent(TWinControl *AParent)
{
    if (AParent == Parent())
        return;
    // The button leaves the old bar's list before reparenting, and the old bar rebuilds only
    // afterwards, so that rebuild no longer sees this button.
    TToolBar *old = ToolBar();
    if (old)
        old->FButtons.erase(std::remove(old->FButtons.begin(), old->FButtons.end(), this),
                            old->FButtons.end());
    TControl::SetParent(AParent);
    if (old)
        old->UpdateButtons();
    if (TToolBar *bar = ToolBar())
    {
        // Joining a bar appends the button and rebuilds, which gives it a command id.
        bar->FButtons.push_back(this);
        bar->UpdateButtons();
    }
}

void TToolButton::Changed()
{
    if (TToolBar *bar = ToolBar())
        bar->UpdateButtons();
}

void TToolButton::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    // FCommand stays 0 until UpdateButtons places the button. Before that the index is only
    // stored, and the next rebuild uses it. A negative index shows no image.
    if (TToolBar *bar = ToolBar(); bar && bar->HandleAllocated() && FCommand)
        SendMessageA(bar->Handle(), TB_CHANGEBITMAP, FCommand, Value >= 0 ? Value : I_IMAGENONE);
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TToolButton::SetDropdownMenu(TPopupMenu *Value)
{
    if (Value == FDropdownMenu)
        return;
    // The old menu's link is dropped and the new menu is watched, so Notification clears the
    // pointer if the menu is freed first.
    if (FDropdownMenu)
        RemoveFreeNotification(FDropdownMenu);
    FDropdownMenu = Value;
    if (Value)
        FreeNotification(Value);
}

void TToolButton::Notification(TComponent *AComponent, TOperation Operation)
{
    // The base call ends the notification link on opRemove before the pointer is cleared.
    TControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropdownMenu)
        FDropdownMenu = nullptr;
}

void TToolButton::SetDown(bool Value)
{
    if (Value == FDown)
        return;
    FDown = Value;
    // Down and enabled change only the system button's state, so they are sent directly without a
    // full rebuild.
    if (TToolBar *bar = ToolBar())
        bar->ApplyButtonState(this);
}

void TToolButton::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    TControl::SetEnabled(Value);
    if (TToolBar *bar = ToolBar())
        bar->ApplyButtonState(this);
}

void TToolButton::SetVisible(bool Value)
{
    if (Value == Visible())
        return;
    TControl::SetVisible(Value);
    // Visibility decides which system buttons exist, since UpdateButtons skips hidden controls, so
    // a change needs a rebuild.
    Changed();
}

void TToolButton::SetTextInternal(const AnsiString &Value)
{
    FText = Value;
    // Captions enter the system buttons only during a rebuild, so a new text triggers one.
    Changed();
}

bool TToolButton::CheckMenuDropdown()
{
    TToolBar *bar = ToolBar();
    // False lets the bar fall back to its default dropdown handling when there is no menu, no bar
    // or no bar window yet.
    if (!FDropdownMenu || !bar || !bar->HandleAllocated())
        return false;
    TRect r = bar->ButtonRect(this);
    // The menu opens at the button's bottom-left corner, converted to screen coordinates.
    TPoint p = bar->ClientToScreen(TPoint{r.left, r.bottom});
    // The button is held pressed while the menu is shown.
    SendMessageA(bar->Handle(), TB_PRESSBUTTON, FCommand, TRUE);
    // The bar's tooltip is off while the menu is up: a hint on its way (its timer runs on in
    // the menu's loop) would show over the menu's first items. A move away from every button
    // drops it; deactivating alone leaves the timer running under Wine.
    const auto tip = reinterpret_cast<HWND>(SendMessageA(bar->Handle(), TB_GETTOOLTIPS, 0, 0));
    if (tip)
    {
        MSG away{};
        away.hwnd = bar->Handle();
        away.message = WM_MOUSEMOVE;
        away.lParam = MAKELPARAM(-1, -1);
        away.pt = {-1, -1};
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
        SendMessageA(tip, TTM_POP, 0, 0);
        SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    }
    // Release lets the button up and turns the tooltip back on whenever the function leaves,
    // including when Popup throws. Each window is checked first, since it may have been destroyed
    // while the menu was up.
    struct Release
    {
        TToolBar *bar;
        int command;
        HWND tip;
        ~Release()
        {
            if (bar->HandleAllocated())
                SendMessageA(bar->Handle(), TB_PRESSBUTTON, command, FALSE);
            if (tip && IsWindow(tip))
                SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
        }
    } release{bar, FCommand, tip};
    // This tells the menu which button opened it.
    FDropdownMenu->SetPopupComponent(this);
    FDropdownMenu->Popup(p.x, p.y);
    return true;
}

void TToolButton::Click()
{
    TControl::Click();
}

// --- TToolBar ---------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent *AOwner) : TWinControl(AOwner), FCanvas(this)
{
    // Accepting child controls lets window controls sit in the row. The bar starts 29 pixels high
    // and aligned to the top.
    ControlStyle = TControlStyle{csAcceptsControls};
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, TOOLBARCLASSNAMEA);
    // CCS_NOPARENTALIGN and CCS_NORESIZE keep the system control from sizing and placing itself,
    // leaving that to the framework's alignment and AlignControls. TBSTYLE_TOOLTIPS gives the bar
    // the tooltip that WndProc feeds.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS;
    if (FFlat)
        Params.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
    if (FList)
        Params.Style |= TBSTYLE_LIST;
    if (FWrapable)
        Params.Style |= TBSTYLE_WRAPABLE;
}

void TToolBar::HandleCreated()
{
    TWinControl::HandleCreated();
    // The toolbar needs the TBBUTTON size before any button is added, so it comes first.
    // DRAWDDARROWS gives dropdown buttons a separate arrow part, which sends TBN_DROPDOWN.
    SendMessageA(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Image lists go in before the buttons, so the image indexes the rebuild sends refer to a list
    // that is already set.
    ApplyImages();
    UpdateButtons();
}

void TToolBar::ApplyImages()
{
    if (!HandleAllocated())
        return;
    HIMAGELIST images = FImages ? FImages->Handle() : nullptr;
    // The bitmap size follows the list's image size so buttons are laid out for it. A null list
    // clears the normal image list in the bar.
    if (FImages)
        SendMessageA(Handle(), TB_SETBITMAPSIZE, 0,
                     MAKELPARAM(FImages->Width(), FImages->Height()));
    SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageA(Handle(), TB_SETDISABLEDIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FDisabledImages ? FDisabledImages->Handle() : nullptr));
}

void TToolBar::UpdateButtons()
{
    // A rebuild asked for while one is running is dropped. Reset clears the flag on every exit
    // from the function, including an exception.
    if (!HandleAllocated() || FUpdating)
        return;
    FUpdating = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FUpdating};
    HWND wnd = Handle();
    // Every system button is deleted, and the row is rebuilt from the bar's controls in their
    // order.
    while (SendMessageA(wnd, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageA(wnd, TB_DELETEBUTTON, 0, 0);
    FPlaced.clear();
    std::vector<AnsiString> texts;
    // ControlCount is an upper bound on the number of captions, so the vector never reallocates
    // and each iString pointer stays valid while the function runs.
    texts.reserve(static_cast<size_t>(ControlCount()));
    // Command ids start at 1, so FCommand 0 marks a button not yet placed. Slot counts only
    // controls actually added, so it equals each one's system index.
    int command = 1, slot = 0;
    for (int i = 0; i < ControlCount(); ++i)
    {
        TControl *c = Controls(i);
        // A hidden control gets neither a command nor a slot.
        if (!c->Visible())
            continue;
        TBBUTTON b{};
        b.idCommand = command++;
        b.iString = -1;
        if (auto *button = dynamic_cast<TToolButton *>(c))
        {
            button->FCommand = b.idCommand;
            switch (button->FStyle)
            {
            case tbsSeparator:
            case tbsDivider:
                b.fsStyle = BTNS_SEP;
                // For a separator, iBitmap holds its width in pixels.
                b.iBitmap = 8;
                break;
            case tbsCheck:
                b.fsStyle = BTNS_CHECK;
                break;
            case tbsDropDown:
                b.fsStyle = BTNS_DROPDOWN;
                break;
            default:
                b.fsStyle = BTNS_BUTTON;
                break;
            }
            if (!(b.fsStyle & BTNS_SEP))
            {
                // Separators keep their width in iBitmap; other buttons get their image index
                // there, or I_IMAGENONE for none.
                b.iBitmap = button->FImageIndex >= 0 ? button->FImageIndex : I_IMAGENONE;
                if (FShowCaptions)
                {
                    // A button with a caption is as wide as its text needs.
                    b.fsStyle |= BTNS_AUTOSIZE;
                    texts.push_back(button->Caption());
                    b.iString = reinterpret_cast<INT_PTR>(texts.back().c_str());
                }
            }
            // The system button starts with the object's enabled and down state.
            b.fsState =
                (button->Enabled() ? TBSTATE_ENABLED : 0) | (button->FDown ? TBSTATE_CHECKED : 0);
        }
        else if (auto *win = dynamic_cast<TWinControl *>(c))
        {
            // A window control keeps its place in the row through a separator of its width.
            b.fsStyle = BTNS_SEP;
            b.iBitmap = win->Width();
            // FPlaced remembers the slot, so AlignControls can move the control onto the
            // separator's rectangle.
            FPlaced.emplace_back(win, slot);
        }
        else
            continue;
        SendMessageA(wnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
        ++slot;
    }
    // The button size is set after all buttons are added. TB_AUTOSIZE then lays out the row before
    // AlignControls reads the item rectangles.
    SendMessageA(wnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(FButtonWidth, FButtonHeight));
    SendMessageA(wnd, TB_AUTOSIZE, 0, 0);
    TRect area = ClientRect();
    AlignControls(nullptr, area);
}

void TToolBar::AlignControls(TControl *AControl, TRect &Rect)
{
    (void)AControl;
    (void)Rect;
    // Without a window there are no item rectangles to read, so nothing moves.
    if (!HandleAllocated())
        return;
    // Buttons and placed controls take the rectangles the bar gave their slots.
    int bottom = 0, right = 0;
    for (int i = 0; i < ControlCount(); ++i)
    {
        TControl *c = Controls(i);
        TRect r{};
        int slot = -1;
        // Tool buttons find their slot from their command id; other controls find it in FPlaced.
        if (auto *button = dynamic_cast<TToolButton *>(c); button && button->FCommand)
            slot = static_cast<int>(SendMessageA(Handle(), TB_COMMANDTOINDEX, button->FCommand, 0));
        else
            for (auto &[placed, index] : FPlaced)
                if (placed == c)
                    slot = index;
        if (slot < 0 || !c->Visible() ||
            !SendMessageA(Handle(), TB_GETITEMRECT, slot, reinterpret_cast<LPARAM>(&r)))
            continue;
        // Tool buttons take the slot's rectangle as it is, through their fields. Other controls
        // keep their own size and only move to the slot's top-left corner.
        if (auto *button = dynamic_cast<TToolButton *>(c))
        {
            button->FLeft = r.left;
            button->FTop = r.top;
            button->FWidth = r.right - r.left;
            button->FHeight = r.bottom - r.top;
        }
        else
            c->SetBounds(r.left, r.top, c->Width(), c->Height());
        // bottom takes the lower of the slot and a placed control taller than it: a slot from 2 to
        // 24 holding a 30-high control gives 32.
        bottom = std::max(
            bottom, static_cast<int>(std::max(r.bottom, static_cast<LONG>(r.top + c->Height()))));
        right = std::max(right, static_cast<int>(r.right));
    }
    // Example: bottom 26 with no border (Height 29 equal to ClientHeight) gives h 26. The width
    // follows the row only when the bar is not aligned.
    if (FAutoSize && bottom > 0)
    {
        int h = bottom + (Height() - ClientHeight());
        int w = Align() == alNone ? right + (Width() - ClientWidth()) : Width();
        if (h != Height() || w != Width())
            SetBounds(Left(), Top(), w, h);
    }
}

TToolButton *TToolBar::ButtonByCommand(int Command) const
{
    // This is a linear search over the buttons that joined the bar.
    for (TToolButton *b : FButtons)
        if (b->FCommand == Command)
            return b;
    return nullptr;
}

TRect TToolBar::ButtonRect(TToolButton *Button)
{
    TRect r{};
    // An empty rectangle comes back when there is no window or the button has not been placed.
    if (HandleAllocated() && Button && Button->FCommand)
        SendMessageA(Handle(), TB_GETRECT, Button->FCommand, reinterpret_cast<LPARAM>(&r));
    return r;
}

void TToolBar::ApplyButtonState(TToolButton *Button)
{
    if (!HandleAllocated() || !Button->FCommand)
        return;
    // The button's enabled and down state are sent to its system button.
    SendMessageA(Handle(), TB_ENABLEBUTTON, Button->FCommand, Button->Enabled());
    SendMessageA(Handle(), TB_CHECKBUTTON, Button->FCommand, Button->FDown);
}

void TToolBar::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    // The flat styles are read only in CreateParams, so the window is made again. HandleCreated
    // then replays images and buttons.
    RecreateWnd();
}

void TToolBar::SetShowCaptions(bool Value)
{
    if (Value == FShowCaptions)
        return;
    FShowCaptions = Value;
    // UpdateButtons reads this flag. Making the window again runs HandleCreated, which rebuilds
    // the row with or without captions.
    RecreateWnd();
}

void TToolBar::SetList(bool Value)
{
    if (Value == FList)
        return;
    FList = Value;
    RecreateWnd();
}

void TToolBar::SetWrapable(bool Value)
{
    if (Value == FWrapable)
        return;
    FWrapable = Value;
    RecreateWnd();
}

void TToolBar::SetAutoSize(bool Value)
{
    // There is no equality check, so every call rebuilds the row.
    FAutoSize = Value;
    UpdateButtons();
}

void TToolBar::SetButtonWidth(int Value)
{
    // The width reaches the system through TB_SETBUTTONSIZE in the rebuild.
    FButtonWidth = Value;
    UpdateButtons();
}

void TToolBar::SetButtonHeight(int Value)
{
    FButtonHeight = Value;
    UpdateButtons();
}

void TToolBar::SetImages(TImageList *Value)
{
    if (Value == FImages)
        return;
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value)
        FreeNotification(Value);
    ApplyImages();
    // The rebuild lays the row out again for the new bitmap size.
    UpdateButtons();
}

void TToolBar::SetDisabledImages(TImageList *Value)
{
    if (Value == FDisabledImages)
        return;
    if (FDisabledImages)
        RemoveFreeNotification(FDisabledImages);
    FDisabledImages = Value;
    if (Value)
        FreeNotification(Value);
    // The disabled list does not change the layout, so no rebuild follows.
    ApplyImages();
}

void TToolBar::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FImages || AComponent == FDisabledImages)
    {
        if (AComponent == FImages)
            FImages = nullptr;
        else
            FDisabledImages = nullptr;
        // Clearing the pointer first means ApplyImages sends null for the freed list and never
        // reads its handle.
        ApplyImages();
    }
}

LRESULT TToolBar::CustomDraw(NMTBCUSTOMDRAW *Draw)
{
    NMCUSTOMDRAW &cd = Draw->nmcd;
    switch (cd.dwDrawStage)
    {
    case CDDS_PREPAINT: {
        // Per-button notices are requested only when a button handler exists. The bar handler can
        // turn off all default drawing by clearing defaultDraw.
        LRESULT result = OnAdvancedCustomDrawButton ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        if (OnAdvancedCustomDraw)
        {
            bool defaultDraw = true;
            // The scope lends the paint DC to FCanvas for the handler and restores the DC's state
            // when it ends.
            TCanvasDcScope scope(FCanvas, cd.hdc, TCanvasDcScope::RestoreDcState);
            FCanvas.SetFont(Font());
            OnAdvancedCustomDraw(this, cd.rc, cdPrePaint, defaultDraw);
            if (!defaultDraw)
                return CDRF_SKIPDEFAULT;
        }
        return result;
    }
    case CDDS_ITEMPREPAINT: {
        // dwItemSpec holds the button's command id, which ButtonByCommand maps back to the object.
        TToolButton *button = ButtonByCommand(static_cast<int>(cd.dwItemSpec));
        if (!button || !OnAdvancedCustomDrawButton)
            return CDRF_DODEFAULT;
        bool defaultDraw = true;
        TTBCustomDrawFlags flags;
        {
            // The scope closes before the result is returned, so the DC is restored before the
            // system draws the button.
            TCanvasDcScope scope(FCanvas, cd.hdc, TCanvasDcScope::RestoreDcState);
            FCanvas.SetFont(Font());
            OnAdvancedCustomDrawButton(this, button, CustomDrawState(cd.uItemState), cdPrePaint,
                                       flags, defaultDraw);
        }
        if (!defaultDraw)
            return CDRF_SKIPDEFAULT;
        // The post-paint stage comes after the system has drawn the button's hot or pressed
        // face: what is drawn there stays on top of it.
        LRESULT result = CDRF_NOTIFYPOSTPAINT;
        // Each flag the handler set adds one TBCDRF_ bit. For example, tbNoEdges alone gives
        // CDRF_NOTIFYPOSTPAINT | TBCDRF_NOEDGES.
        if (flags.Contains(tbNoEdges))
            result |= TBCDRF_NOEDGES;
        if (flags.Contains(tbHiliteHotTrack))
            result |= TBCDRF_HILITEHOTTRACK;
        if (flags.Contains(tbNoOffset))
            result |= TBCDRF_NOOFFSET;
        if (flags.Contains(tbNoMark))
            result |= TBCDRF_NOMARK;
        if (flags.Contains(tbNoEtchedEffect))
            result |= TBCDRF_NOETCHEDEFFECT;
        return result;
    }
    case CDDS_ITEMPOSTPAINT: {
        TToolButton *button = ButtonByCommand(static_cast<int>(cd.dwItemSpec));
        if (!button || !OnAdvancedCustomDrawButton)
            return CDRF_DODEFAULT;
        bool defaultDraw = true;
        TTBCustomDrawFlags flags;
        TCanvasDcScope scope(FCanvas, cd.hdc, TCanvasDcScope::RestoreDcState);
        FCanvas.SetFont(Font());
        // The post-paint call gets fresh flags, and neither they nor defaultDraw are read
        // afterwards; what it draws stays on top.
        OnAdvancedCustomDrawButton(this, button, CustomDrawState(cd.uItemState), cdPostPaint, flags,
                                   defaultDraw);
        return CDRF_DODEFAULT;
    }
    }
    return CDRF_DODEFAULT;
}

void TToolBar::HandleNotify(TMessage &Message)
{
    auto *hdr = reinterpret_cast<NMHDR *>(Message.LParam);
    switch (hdr->code)
    {
    case TBN_DROPDOWN: {
        auto *tb = reinterpret_cast<NMTOOLBARA *>(Message.LParam);
        TToolButton *button = ButtonByCommand(tb->iItem);
        // TBDDRET_DEFAULT reports that the button showed its menu; otherwise the bar handles the
        // dropdown itself.
        Message.Result =
            button && button->CheckMenuDropdown() ? TBDDRET_DEFAULT : TBDDRET_NODEFAULT;
        return;
    }
    case NM_CUSTOMDRAW:
        Message.Result = CustomDraw(reinterpret_cast<NMTBCUSTOMDRAW *>(Message.LParam));
        return;
    }
}

void TToolBar::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_COMMAND:
        // LOWORD of WParam is the command id of the clicked system button.
        if (TToolButton *button = ButtonByCommand(LOWORD(Message.WParam)))
        {
            // A check button's system state has already toggled. It is copied into FDown before
            // Click, so the handler sees the new state.
            if (button->FStyle == tbsCheck)
                button->FDown =
                    SendMessageA(Handle(), TB_ISBUTTONCHECKED, button->FCommand, 0) != 0;
            button->Click();
        }
        // Result 1 marks the command as handled.
        Message.Result = 1;
        return;
    case CN_NOTIFY:
        HandleNotify(Message);
        return;
    case WM_NOTIFY: {
        // The bar's own tooltip asks it for a button's text: the button's short hint.
        auto *hdr = reinterpret_cast<NMHDR *>(Message.LParam);
        if (hdr->code == TTN_GETDISPINFOA || hdr->code == TTN_GETDISPINFOW)
        {
            TToolButton *button = ButtonByCommand(static_cast<int>(hdr->idFrom));
            // FTipText is a member because the tooltip reads the text after this handler returns.
            FTipText = button ? ShortHintText(button->Hint()) : AnsiString();
            if (hdr->code == TTN_GETDISPINFOA)
            {
                auto *info = reinterpret_cast<NMTTDISPINFOA *>(Message.LParam);
                info->lpszText = FTipText.data();
                info->hinst = nullptr;
            }
            else
            {
                auto *info = reinterpret_cast<NMTTDISPINFOW *>(Message.LParam);
                FTipTextW.assign(FTipText.begin(), FTipText.end());
                // n counts the terminator. The buffer keeps at least one element so that data()
                // points at storage.
                int n = MultiByteToWideChar(CP_ACP, 0, FTipText.c_str(), -1, nullptr, 0);
                FTipTextW.resize(static_cast<size_t>(std::max(n, 1)));
                MultiByteToWideChar(CP_ACP, 0, FTipText.c_str(), -1, FTipTextW.data(), n);
                info->lpszText = FTipTextW.data();
                info->hinst = nullptr;
            }
            return;
        }
        break;
    }
    case WM_PARENTNOTIFY:
        // Normal handling runs first, then the rebuild gives the new window its slot in the row.
        Dispatch(Message);
        // A window control was made on the bar: it takes its place in the row.
        if (LOWORD(Message.WParam) == WM_CREATE)
            UpdateButtons();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
        // The bar's own buttons take the mouse, not the windowless button objects over them.
        TControl::WndProc(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TStatusBar -------------------------------------------------------------------------------

void TStatusPanel::SetText(const AnsiString &Value)
{
    if (Value == FText)
        return;
    FText = Value;
    // Each panel change rebuilds every part of the bar.
    FOwner->UpdatePanels();
}

void TStatusPanel::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    FOwner->UpdatePanels();
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    FOwner->UpdatePanels();
}

TStatusBar::TStatusBar(TComponent *AOwner) : TWinControl(AOwner)
{
    ControlStyle = TControlStyle{};
    // The bar starts 19 pixels high, at the bottom of its parent.
    SetBounds(0, 0, 150, 19);
    SetAlign(alBottom);
}

void TStatusBar::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, STATUSCLASSNAMEA);
    // As with the toolbar, these keep the system control from placing and sizing itself.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (FSizeGrip)
        Params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::HandleCreated()
{
    TWinControl::HandleCreated();
    // Panels set before the window existed are sent now.
    UpdatePanels();
}

void TStatusBar::WndProc(TMessage &Message)
{
    TWinControl::WndProc(Message);
    // The grip sits at the bar's right end: it must be painted again when the bar grows.
    if (Message.Msg == WM_SIZE)
        Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value)
{
    if (Value == FSimplePanel)
        return;
    FSimplePanel = Value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const AnsiString &Value)
{
    if (Value == FSimpleText)
        return;
    FSimpleText = Value;
    // Only a live bar in simple mode shows the text at once. Otherwise UpdatePanels sends it when
    // simple mode is turned on.
    if (HandleAllocated() && FSimplePanel)
        SendMessageA(Handle(), SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TStatusBar::SetSizeGrip(bool Value)
{
    if (Value == FSizeGrip)
        return;
    FSizeGrip = Value;
    // The grip is a window style read only in CreateParams.
    RecreateWnd();
}

TStatusPanel *TStatusBar::AddPanel()
{
    // The bar owns its panels; the returned pointer stays valid until ClearPanels.
    FPanels.push_back(std::make_unique<TStatusPanel>(this));
    UpdatePanels();
    return FPanels.back().get();
}

void TStatusBar::ClearPanels()
{
    FPanels.clear();
    UpdatePanels();
}

void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    HWND wnd = Handle();
    // Simple mode is sent on every update, so turning it off brings the parts back.
    SendMessageA(wnd, SB_SIMPLE, FSimplePanel, 0);
    if (FSimplePanel)
    {
        SendMessageA(wnd, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
        return;
    }
    // Edges are cumulative right ends, and the last part reaches the bar's right edge: widths 100,
    // 50 and 80 give 100, 150 and -1.
    std::vector<int> edges;
    int x = 0;
    for (size_t i = 0; i < FPanels.size(); ++i)
    {
        x += FPanels[i]->Width();
        edges.push_back(i + 1 == FPanels.size() ? -1 : x);
    }
    if (edges.empty())
        edges.push_back(-1);
    SendMessageA(wnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < FPanels.size(); ++i)
    {
        // A tab before the text centres it, two right-align it.
        const char *prefix = FPanels[i]->Alignment() == taCenter         ? "\t"
                             : FPanels[i]->Alignment() == taRightJustify ? "\t\t"
                                                                         : "";
        AnsiString text = prefix + FPanels[i]->Text();
        // The part number is the panel's index.
        SendMessageA(wnd, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

AnsiString TStatusBar::ShownText(int Index)
{
    // In simple mode the bar reads its one text for any part number.
    WPARAM part = FSimplePanel ? 0 : static_cast<WPARAM>(Index);
    // LOWORD of the reply is the text length; the high word carries drawing type bits.
    LRESULT len = LOWORD(SendMessageA(Handle(), SB_GETTEXTLENGTHA, part, 0));
    // One extra character leaves room for the terminator that SB_GETTEXTA writes.
    AnsiString s(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(Handle(), SB_GETTEXTA, part, reinterpret_cast<LPARAM>(s.data()));
    // The string is cut back to the text length before the tabs are stripped: two tabs then Ready
    // reads back as Ready.
    s.resize(static_cast<size_t>(len));
    // The alignment tabs are not part of the text.
    s.erase(0,
            s.find_first_not_of('\t') == AnsiString::npos ? s.size() : s.find_first_not_of('\t'));
    return s;
}

// --- THeaderControl ---------------------------------------------------------------------------

void THeaderSection::SetText(const AnsiString &Value)
{
    if (Value == FText)
        return;
    FText = Value;
    // Only this section is rewritten in the header window.
    FOwner->UpdateSection(FIndex);
}

void THeaderSection::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    FOwner->UpdateSection(FIndex);
}

void THeaderSection::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    FOwner->UpdateSection(FIndex);
}

int THeaderSection::Left() const
{
    // Left adds the widths of the earlier sections: widths 80 and 120 put the third section at
    // 200.
    int left = 0;
    for (int i = 0; i < FIndex; ++i)
        left += FOwner->Sections(i)->Width();
    return left;
}

THeaderControl::THeaderControl(TComponent *AOwner) : TWinControl(AOwner)
{
    ControlStyle = TControlStyle{};
    // The header starts 17 pixels high, aligned to the top.
    SetBounds(0, 0, 150, 17);
    SetAlign(alTop);
}

void THeaderControl::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_HEADERA);
    Params.Style |= HDS_HORZ | CCS_NOPARENTALIGN | CCS_NORESIZE;
    // Flat sections have no button faces; HDS_BUTTONS makes sections look and act as buttons.
    if (FFlat)
        Params.Style |= HDS_FLAT;
    else
        Params.Style |= HDS_BUTTONS;
}

void THeaderControl::HandleCreated()
{
    TWinControl::HandleCreated();
    UpdateSections();
}

void THeaderControl::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    // Without a window the flag is only stored, since CreateParams reads it when the window is
    // made.
    if (HandleAllocated())
        RecreateWnd();
}

THeaderSection *THeaderControl::AddSection(const AnsiString &Text, int Width, TAlignment Alignment)
{
    // The new section's index is the count before the push, so it always goes last.
    FSections.push_back(std::make_unique<THeaderSection>(this, SectionCount()));
    THeaderSection *section = FSections.back().get();
    section->FText = Text;
    section->FWidth = Width;
    section->FAlignment = Alignment;
    if (HandleAllocated())
    {
        // An empty item is inserted at the section's index, then UpdateSection fills in its text,
        // width and format.
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        item.fmt = HDF_STRING;
        SendMessageA(Handle(), HDM_INSERTITEMA, section->FIndex, reinterpret_cast<LPARAM>(&item));
        UpdateSection(section->FIndex);
    }
    return section;
}

void THeaderControl::ClearSections()
{
    FSections.clear();
    // UpdateSections deletes every system item and, with no sections left, adds none back.
    UpdateSections();
}

void THeaderControl::UpdateSection(int Index)
{
    if (!HandleAllocated())
        return;
    const THeaderSection *section = Sections(Index);
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    // The field is declared non-const; the set message reads from it.
    item.pszText = const_cast<char *>(section->FText.c_str());
    item.cxy = section->FWidth;
    // Right and centre map to their header formats; any other alignment is left.
    item.fmt = HDF_STRING | (section->FAlignment == taRightJustify ? HDF_RIGHT
                             : section->FAlignment == taCenter     ? HDF_CENTER
                                                                   : HDF_LEFT);
    SendMessageA(Handle(), HDM_SETITEMA, Index, reinterpret_cast<LPARAM>(&item));
}

void THeaderControl::UpdateSections()
{
    if (!HandleAllocated())
        return;
    HWND wnd = Handle();
    // Items are deleted at index 0 until none remain, then added back in section order.
    while (SendMessageA(wnd, HDM_GETITEMCOUNT, 0, 0) > 0)
        SendMessageA(wnd, HDM_DELETEITEM, 0, 0);
    for (int i = 0; i < SectionCount(); ++i)
    {
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        item.fmt = HDF_STRING;
        SendMessageA(wnd, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        UpdateSection(i);
    }
}

AnsiString THeaderControl::ShownText(int Index)
{
    // Text longer than 255 characters comes back cut to fit the buffer.
    char buffer[256] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(Handle(), HDM_GETITEMA, Index, reinterpret_cast<LPARAM>(&item));
    // The control may point pszText at other storage, so the returned pointer is read rather than
    // the buffer.
    return item.pszText ? AnsiString(item.pszText) : AnsiString();
}

int THeaderControl::ShownWidth(int Index)
{
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    SendMessageA(Handle(), HDM_GETITEMA, Index, reinterpret_cast<LPARAM>(&item));
    // This reads the width the window shows now, which can differ from the stored width during a
    // drag.
    return item.cxy;
}

void THeaderControl::HandleNotify(TMessage &Message)
{
    auto *nm = reinterpret_cast<NMHEADERA *>(Message.LParam);
    switch (nm->hdr.code)
    {
    // The system may send either character set's form of the notice.
    case HDN_ENDTRACKA:
    // Only iItem and pitem's mask and cxy are read, and they sit at the same places in both forms.
    case HDN_ENDTRACKW:
        if (nm->iItem >= 0 && nm->iItem < SectionCount() && nm->pitem &&
            (nm->pitem->mask & HDI_WIDTH))
        {
            // The stored width follows what the user dragged, before OnSectionResize runs.
            FSections[nm->iItem]->FWidth = nm->pitem->cxy;
            if (OnSectionResize)
                OnSectionResize(this, FSections[nm->iItem].get());
        }
        return;
    }
}

void THeaderControl::WndProc(TMessage &Message)
{
    if (Message.Msg == CN_NOTIFY)
    {
        HandleNotify(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TListView --------------------------------------------------------------------------------

void TListColumn::Apply()
{
    // Without a window the fields are kept, and HandleCreated calls Apply later.
    if (!FOwner->HandleAllocated())
        return;
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = FCaption.data();
    col.cx = FWidth;
    // Right and centre map to their list view formats; any other alignment is left.
    col.fmt = FAlignment == taRightJustify ? LVCFMT_RIGHT
              : FAlignment == taCenter     ? LVCFMT_CENTER
                                           : LVCFMT_LEFT;
    SendMessageA(FOwner->Handle(), LVM_SETCOLUMNA, FIndex, reinterpret_cast<LPARAM>(&col));
}

void TListColumn::SetCaption(const AnsiString &Value)
{
    FCaption = Value;
    Apply();
}

int TListColumn::Width() const
{
    // The live width is read because the user can drag a column; the stored width is used only
    // before the window exists.
    if (FOwner->HandleAllocated())
        return static_cast<int>(SendMessageA(FOwner->Handle(), LVM_GETCOLUMNWIDTH, FIndex, 0));
    return FWidth;
}

void TListColumn::SetWidth(int Value)
{
    FWidth = Value;
    Apply();
}

void TListColumn::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Apply();
}

void TListItem::SetCaption(const AnsiString &Value)
{
    FCaption = Value;
    Update();
}

void TListItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Update();
}

void TListItem::Update()
{
    // An owner-data row is filled while the view asks for it: it must not ask to be redrawn.
    if (FOwner->HandleAllocated() && !FOwner->FOwnerData)
        SendMessageA(FOwner->Handle(), LVM_UPDATE, FIndex, 0);
}

bool TListItem::Selected() const
{
    // Without a window, no item counts as selected.
    return FOwner->HandleAllocated() &&
           (SendMessageA(FOwner->Handle(), LVM_GETITEMSTATE, FIndex, LVIS_SELECTED) &
            LVIS_SELECTED);
}

void TListItem::SetSelected(bool Value)
{
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = Value ? LVIS_SELECTED : 0;
    // stateMask limits the change to the selected bit, so focus stays as it was.
    SendMessageA(FOwner->Handle(), LVM_SETITEMSTATE, FIndex, reinterpret_cast<LPARAM>(&item));
}

bool TListItem::Focused() const
{
    return FOwner->HandleAllocated() &&
           (SendMessageA(FOwner->Handle(), LVM_GETITEMSTATE, FIndex, LVIS_FOCUSED) & LVIS_FOCUSED);
}

void TListItem::SetFocused(bool Value)
{
    LVITEMA item{};
    item.stateMask = LVIS_FOCUSED;
    item.state = Value ? LVIS_FOCUSED : 0;
    SendMessageA(FOwner->Handle(), LVM_SETITEMSTATE, FIndex, reinterpret_cast<LPARAM>(&item));
}

void TListItem::MakeVisible(bool PartialOK)
{
    FOwner->MakeVisible(FIndex, PartialOK);
}

TRect TListItem::DisplayRect() const
{
    TRect r{};
    // LVM_GETITEMRECT reads the kind of rectangle from left; LVIR_BOUNDS asks for the whole item.
    r.left = LVIR_BOUNDS;
    SendMessageA(FOwner->Handle(), LVM_GETITEMRECT, FIndex, reinterpret_cast<LPARAM>(&r));
    return r;
}

TListItems::~TListItems() = default;

int TListItems::Count() const
{
    // An owner-data view counts rows through FCount; otherwise the item objects are counted.
    return FOwner->FOwnerData ? FCount : static_cast<int>(FItems.size());
}

void TListItems::SetCount(int Value)
{
    if (!FOwner->FOwnerData)
        throw Exception("Only an owner-data list view has a settable count");
    // A negative count becomes 0.
    FCount = std::max(Value, 0);
    if (FOwner->HandleAllocated())
        SendMessageA(FOwner->Handle(), LVM_SETITEMCOUNT, FCount, 0);
}

void TListItems::Renumber(int From)
{
    // Renumbering keeps each item's FIndex equal to its position from From onwards.
    for (size_t i = static_cast<size_t>(From); i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
}

TListItem *TListItems::Add()
{
    // Inserting at Count() appends.
    return Insert(Count());
}

TListItem *TListItems::Insert(int Index)
{
    if (FOwner->FOwnerData)
        throw Exception("An owner-data list view keeps its rows in the program");
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    // The new item is made with Index, and Renumber shifts those after it: inserting at 1 into
    // [a,b] gives [a,new,b], with b renumbered 2.
    FItems.insert(FItems.begin() + Index, std::make_unique<TListItem>(FOwner, Index));
    Renumber(Index);
    if (FOwner->HandleAllocated())
        FOwner->InsertSystemItem(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

void TListItems::Delete(int Index)
{
    if (FOwner->FOwnerData)
    {
        // An owner-data delete ignores Index and only shrinks the count by one.
        SetCount(FCount - 1);
        return;
    }
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    // The system row goes before the object, so the view cannot ask for a row whose object is
    // gone.
    if (FOwner->HandleAllocated())
        SendMessageA(FOwner->Handle(), LVM_DELETEITEM, Index, 0);
    FItems.erase(FItems.begin() + Index);
    Renumber(Index);
}

void TListItems::Clear()
{
    if (FOwner->HandleAllocated())
        SendMessageA(FOwner->Handle(), LVM_DELETEALLITEMS, 0, 0);
    FItems.clear();
    FCount = 0;
    // An owner-data view also gets its count set back to 0.
    if (FOwner->FOwnerData && FOwner->HandleAllocated())
        SendMessageA(FOwner->Handle(), LVM_SETITEMCOUNT, 0, 0);
}

TListItem *TListItems::Item(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    if (FOwner->FOwnerData)
        return FOwner->DataItem(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

void TListItems::BeginUpdate()
{
    // Only the outermost BeginUpdate turns redraw off; nested calls are counted.
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated())
        SendMessageA(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate()
{
    // An extra EndUpdate is ignored. The last one turns redraw back on and repaints the view.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner->HandleAllocated())
    {
        SendMessageA(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
        FOwner->Invalidate();
    }
}

TListView::TListView(TComponent *AOwner)
    : TWinControl(AOwner), FItems(this), FDataItem(this, -1), FCanvas(this)
{
    ControlStyle = TControlStyle{};
    // The view takes focus by tab, has a single border and starts at 250x150.
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 250, 150);
}

TListView::~TListView() = default;

void TListView::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_LISTVIEWA);
    // The array is indexed by FViewStyle, so TViewStyle's order must be icon, small icon, list,
    // report.
    static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    // The view never frees the image lists: they belong to their TImageList or to the shell.
    Params.Style |= views[FViewStyle] | LVS_SHAREIMAGELISTS;
    // These options are the reverse of the style bits: the style is added when the option is off.
    if (!FShowColumnHeaders)
        Params.Style |= LVS_NOCOLUMNHEADER;
    if (!FReadOnly)
        Params.Style |= LVS_EDITLABELS;
    if (!FMultiSelect)
        Params.Style |= LVS_SINGLESEL;
    if (!FHideSelection)
        Params.Style |= LVS_SHOWSELALWAYS;
    if (FOwnerData)
        Params.Style |= LVS_OWNERDATA;
}

void TListView::HandleCreated()
{
    TWinControl::HandleCreated();
    HWND wnd = Handle();
    // Extended styles and image lists are replayed first, then columns and rows.
    UpdateExStyle();
    SendMessageA(wnd, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(FSmallImages ? FSmallImages->Handle() : nullptr));
    SendMessageA(wnd, LVM_SETIMAGELIST, LVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(FLargeImages ? FLargeImages->Handle() : nullptr));
    // Columns are inserted again in order with text and width. Apply then adds the format that the
    // insert leaves out.
    for (auto &column : FColumns)
    {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = column->FCaption.data();
        col.cx = column->FWidth;
        SendMessageA(wnd, LVM_INSERTCOLUMNA, column->FIndex, reinterpret_cast<LPARAM>(&col));
        column->Apply();
    }
    // An owner-data view gets only its count; otherwise each item gets a callback row.
    if (FOwnerData)
        SendMessageA(wnd, LVM_SETITEMCOUNT, FItems.FCount, 0);
    else
        for (int i = 0; i < FItems.Count(); ++i)
            InsertSystemItem(i);
}

void TListView::InsertSystemItem(int Index)
{
    // Texts and images are asked for when the row is shown (LVN_GETDISPINFO).
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = Index;
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void TListView::UpdateExStyle()
{
    if (!HandleAllocated())
        return;
    // The mask limits the change to grid lines and full-row select, so other extended styles keep
    // their values.
    DWORD ex = (FGridLines ? LVS_EX_GRIDLINES : 0) | (FRowSelect ? LVS_EX_FULLROWSELECT : 0);
    SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 ex);
}

TListColumn *TListView::AddColumn(const AnsiString &Caption, int Width)
{
    FColumns.push_back(std::make_unique<TListColumn>(this, ColumnCount()));
    TListColumn *column = FColumns.back().get();
    column->FCaption = Caption;
    column->FWidth = Width;
    if (HandleAllocated())
    {
        // A live view gets the column at once, with text and width only. The format comes with a
        // later SetAlignment or when the window is made again.
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = column->FCaption.data();
        col.cx = Width;
        SendMessageA(Handle(), LVM_INSERTCOLUMNA, column->FIndex, reinterpret_cast<LPARAM>(&col));
    }
    return column;
}

void TListView::SetViewStyle(TViewStyle Value)
{
    if (Value == FViewStyle)
        return;
    FViewStyle = Value;
    RecreateWnd();
}

void TListView::SetShowColumnHeaders(bool Value)
{
    if (Value == FShowColumnHeaders)
        return;
    FShowColumnHeaders = Value;
    RecreateWnd();
}

void TListView::SetGridLines(bool Value)
{
    FGridLines = Value;
    // Extended styles can change on a live window, so no re-creation is needed.
    UpdateExStyle();
}

void TListView::SetRowSelect(bool Value)
{
    FRowSelect = Value;
    UpdateExStyle();
}

void TListView::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    RecreateWnd();
}

void TListView::SetMultiSelect(bool Value)
{
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    RecreateWnd();
}

void TListView::SetHideSelection(bool Value)
{
    if (Value == FHideSelection)
        return;
    FHideSelection = Value;
    RecreateWnd();
}

void TListView::SetOwnerData(bool Value)
{
    if (Value == FOwnerData)
        return;
    // Items are cleared while the old mode still holds, then CreateParams makes the window again
    // with or without LVS_OWNERDATA.
    FItems.Clear();
    FOwnerData = Value;
    RecreateWnd();
}

void TListView::SetSmallImages(TImageList *Value)
{
    if (Value == FSmallImages)
        return;
    if (FSmallImages)
        RemoveFreeNotification(FSmallImages);
    FSmallImages = Value;
    if (Value)
        FreeNotification(Value);
    // A live view gets the new list's handle, or none, at once.
    if (HandleAllocated())
        SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL,
                     reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
}

void TListView::SetLargeImages(TImageList *Value)
{
    if (Value == FLargeImages)
        return;
    if (FLargeImages)
        RemoveFreeNotification(FLargeImages);
    FLargeImages = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated())
        SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL,
                     reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
}

void TListView::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // SetSmallImages(nullptr) also takes the freed list's handle out of the view.
    if (AComponent == FSmallImages)
        SetSmallImages(nullptr);
    if (AComponent == FLargeImages)
        SetLargeImages(nullptr);
}

TListItem *TListView::DataItem(int Index)
{
    // Every field is reset, so values from an earlier row never leak into one the handler leaves
    // unfilled.
    FDataItem.FIndex = Index;
    FDataItem.FCaption.clear();
    FDataItem.FSubItems.Clear();
    FDataItem.FImageIndex = -1;
    FDataItem.Data = nullptr;
    if (OnData)
        OnData(this, &FDataItem);
    return &FDataItem;
}

TListItem *TListView::Selected()
{
    int index = ItemIndex();
    // This is the first selected item, or nullptr when none is selected or there is no window.
    return index >= 0 ? FItems.Item(index) : nullptr;
}

void TListView::SetSelected(TListItem *Item)
{
    SetItemIndex(Item ? Item->Index() : -1);
}

TListItem *TListView::ItemFocused()
{
    if (!HandleAllocated())
        return nullptr;
    int index = static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    return index >= 0 ? FItems.Item(index) : nullptr;
}

void TListView::SetItemFocused(TListItem *Item)
{
    // A null item does nothing; this never clears the focus.
    if (Item)
        Item->SetFocused(true);
}

int TListView::ItemIndex()
{
    if (!HandleAllocated())
        return -1;
    return static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void TListView::SetItemIndex(int Value)
{
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    // Index -1 clears selection and focus on every item before the new item gets both. A negative
    // Value leaves nothing selected.
    SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&item));
    if (Value < 0)
        return;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(Handle(), LVM_SETITEMSTATE, Value, reinterpret_cast<LPARAM>(&item));
}

int TListView::SelCount()
{
    // Without a window the count is 0.
    return HandleAllocated() ? static_cast<int>(SendMessageA(Handle(), LVM_GETSELECTEDCOUNT, 0, 0))
                             : 0;
}

int TListView::TopIndex()
{
    return static_cast<int>(SendMessageA(Handle(), LVM_GETTOPINDEX, 0, 0));
}

int TListView::VisibleRowCount()
{
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

void TListView::MakeVisible(int Index, bool PartialOK)
{
    SendMessageA(Handle(), LVM_ENSUREVISIBLE, Index, PartialOK);
}

void TListView::FillDispInfo(LVITEMA &Item)
{
    // Rows outside the current count are left unfilled, for example when an owner-data count has
    // just shrunk.
    if (Item.iItem < 0 || Item.iItem >= FItems.Count())
        return;
    TListItem *row = FItems.Item(Item.iItem);
    if ((Item.mask & LVIF_TEXT) && Item.pszText && Item.cchTextMax > 0)
    {
        // Column 0 shows the caption and column n shows sub-item n-1. A column past the last
        // sub-item shows empty.
        if (Item.iSubItem == 0)
            FDispText = row->Caption();
        else if (Item.iSubItem - 1 < row->SubItems()->Count())
            FDispText = row->SubItems()->Strings(Item.iSubItem - 1);
        else
            FDispText.clear();
        // lstrcpynA cuts the text to fit cchTextMax, terminator included.
        lstrcpynA(Item.pszText, FDispText.c_str(), Item.cchTextMax);
    }
    // Images are given only for the first column.
    if ((Item.mask & LVIF_IMAGE) && Item.iSubItem == 0)
        Item.iImage = row->ImageIndex();
}

LRESULT TListView::CustomDraw(NMLVCUSTOMDRAW *Draw)
{
    NMCUSTOMDRAW &cd = Draw->nmcd;
    // Without a handler the view asks for no per-item notices.
    if (!OnCustomDrawItem)
        return CDRF_DODEFAULT;
    if (cd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    // Rows beyond the current count get default drawing.
    if (cd.dwDrawStage != CDDS_ITEMPREPAINT || static_cast<int>(cd.dwItemSpec) >= FItems.Count())
        return CDRF_DODEFAULT;
    bool defaultDraw = true;
    HFONT font = nullptr;
    {
        TCanvasDcScope scope(FCanvas, cd.hdc, TCanvasDcScope::RestoreDcState);
        FCanvas.SetFont(Font());
        // The canvas starts with the view's own font and colour, so the handler's changes can be
        // told apart afterwards.
        FCanvas.Brush()->SetColor(Color());
        OnCustomDrawItem(this, FItems.Item(static_cast<int>(cd.dwItemSpec)),
                         CustomDrawState(cd.uItemState), defaultDraw);
        // The text colour is always taken from the canvas; the background only when the handler
        // changed the brush.
        Draw->clrText = static_cast<COLORREF>(ColorToRGB(FCanvas.Font()->Color()));
        if (FCanvas.Brush()->Color() != Color())
            Draw->clrTextBk = static_cast<COLORREF>(ColorToRGB(FCanvas.Brush()->Color()));
        // The font handle is taken while the canvas still holds the DC.
        font = FCanvas.Font()->Handle();
    }
    if (!defaultDraw)
        return CDRF_SKIPDEFAULT;
    // The canvas has let go of the DC; the view draws the row in the handler's font.
    SelectObject(cd.hdc, font);
    return CDRF_NEWFONT;
}

void TListView::HandleNotify(TMessage &Message)
{
    auto *hdr = reinterpret_cast<NMHDR *>(Message.LParam);
    switch (hdr->code)
    {
    case LVN_GETDISPINFOA:
        FillDispInfo(reinterpret_cast<NMLVDISPINFOA *>(Message.LParam)->item);
        return;
    case LVN_GETDISPINFOW: {
        LVITEMW &w = reinterpret_cast<NMLVDISPINFOW *>(Message.LParam)->item;
        // A narrow buffer of the same length, at least 1, receives the text before it is widened.
        std::string buffer(static_cast<size_t>(std::max(w.cchTextMax, 1)), '\0');
        LVITEMA a{};
        a.mask = w.mask;
        a.iItem = w.iItem;
        a.iSubItem = w.iSubItem;
        a.pszText = buffer.data();
        a.cchTextMax = w.cchTextMax;
        FillDispInfo(a);
        if ((w.mask & LVIF_TEXT) && w.pszText && w.cchTextMax > 0)
            MultiByteToWideChar(CP_ACP, 0, buffer.c_str(), -1, w.pszText, w.cchTextMax);
        if (w.mask & LVIF_IMAGE)
            w.iImage = a.iImage;
        return;
    }
    case LVN_ODFINDITEMA: {
        auto *find = reinterpret_cast<NMLVFINDITEMA *>(Message.LParam);
        int index = -1;
        if (OnDataFind)
        {
            // Flags are checked in order: a search by data wins over partial text, partial text
            // over exact text, and a search with none of them is nearest.
            TItemFind kind = (find->lvfi.flags & LVFI_PARAM)     ? ifData
                             : (find->lvfi.flags & LVFI_PARTIAL) ? ifPartialString
                             : (find->lvfi.flags & LVFI_STRING)  ? ifExactString
                                                                 : ifNearest;
            // Text is passed only for string searches.
            AnsiString text = find->lvfi.psz && (find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL))
                                  ? AnsiString(find->lvfi.psz)
                                  : AnsiString();
            OnDataFind(this, kind, text, find->lvfi.pt, reinterpret_cast<void *>(find->lvfi.lParam),
                       find->iStart, sdAll, (find->lvfi.flags & LVFI_WRAP) != 0, index);
        }
        // -1 tells the view that no row matched.
        Message.Result = index;
        return;
    }
    case LVN_ODFINDITEMW:
        // Wide find requests always report no match.
        Message.Result = -1;
        return;
    case LVN_ITEMCHANGED: {
        auto *nm = reinterpret_cast<NMLISTVIEW *>(Message.LParam);
        // Only state changes of rows within the count raise OnChange.
        if (OnChange && (nm->uChanged & LVIF_STATE) && nm->iItem >= 0 && nm->iItem < FItems.Count())
            OnChange(this, FItems.Item(nm->iItem), ctState);
        return;
    }
    case NM_DBLCLK:
        DblClick();
        return;
    case NM_CLICK:
        Click();
        return;
    case NM_CUSTOMDRAW:
        Message.Result = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW *>(Message.LParam));
        return;
    }
}

void TListView::WndProc(TMessage &Message)
{
    if (Message.Msg == CN_NOTIFY)
    {
        HandleNotify(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TTabSheet, TPageControl ------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent *AOwner) : TWinControl(AOwner)
{
    ControlStyle = TControlStyle{csAcceptsControls};
    // A sheet stays hidden until its page control makes it active; it fills the control's display
    // area.
    TControl::SetVisible(false);
    SetAlign(alClient);
}

TTabSheet::~TTabSheet()
{
    // A freed sheet leaves its page control, which may then make another page active.
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl *Value)
{
    if (Value == FPageControl)
        return;
    // The sheet leaves the old control, is reparented, then joins the new one, whose InsertPage
    // makes it active if it has no active page.
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = Value;
    SetParent(Value);
    if (Value)
        Value->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    auto &pages = FPageControl->FPages;
    // This is the sheet's position among the control's pages.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetImageIndex(int Value)
{
    FImageIndex = Value;
    // Tabs are rebuilt so the new image shows.
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TTabSheet::SetTextInternal(const AnsiString &Value)
{
    TWinControl::SetTextInternal(Value);
    if (FPageControl)
        FPageControl->UpdateTabs();
}

TPageControl::TPageControl(TComponent *AOwner) : TWinControl(AOwner), FCanvas(this)
{
    ControlStyle = TControlStyle{csAcceptsControls};
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // Pages forget this control, so a page freed later does not call RemovePage on it.
    for (TTabSheet *page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TABCONTROLA);
    // Clipping children keeps the tab control from painting over the pages' controls.
    Params.Style |= WS_CLIPCHILDREN;
    // With owner draw, each tab arrives as CN_DRAWITEM.
    if (FOwnerDraw)
        Params.Style |= TCS_OWNERDRAWFIXED;
}

void TPageControl::HandleCreated()
{
    TWinControl::HandleCreated();
    // The image list is sent, then the tabs are built for any pages added before the window
    // existed.
    if (FImages)
        SendMessageA(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
    UpdateTabs();
}

void TPageControl::InsertPage(TTabSheet *Page)
{
    FPages.push_back(Page);
    UpdateTabs();
    // The first page added becomes the active one.
    if (!FActivePage)
        SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet *Page)
{
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    if (FActivePage == Page)
        FActivePage = nullptr;
    UpdateTabs();
    // When the active page leaves, the first remaining page takes its place, except while this
    // control is being destroyed.
    if (!FActivePage && !FPages.empty() && !Destroying())
        SetActivePage(FPages.front());
}

void TPageControl::UpdateTabs()
{
    if (!HandleAllocated())
        return;
    HWND wnd = Handle();
    // Every tab is deleted and made again from the pages in order.
    SendMessageA(wnd, TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < FPages.size(); ++i)
    {
        AnsiString caption = FPages[i]->Caption();
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = caption.data();
        item.iImage = FPages[i]->ImageIndex();
        SendMessageA(wnd, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // With no active page the index is -1, which leaves no tab selected.
    SendMessageA(wnd, TCM_SETCURSEL, ActivePageIndex(), 0);
    // Realign is needed because adding or removing tabs can change the display area that
    // AdjustClientRect reports.
    Realign();
}

int TPageControl::ActivePageIndex() const
{
    auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
    return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index out of range leaves no page active.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet *Value)
{
    // A page belonging to another control is ignored; null is accepted and hides every page.
    if (Value && Value->PageControl() != this)
        return;
    FActivePage = Value;
    if (HandleAllocated())
        SendMessageA(Handle(), TCM_SETCURSEL, ActivePageIndex(), 0);
    ShowActive();
}

void TPageControl::ShowActive()
{
    // Other pages are hidden first, then the active one is shown and raised.
    for (TTabSheet *page : FPages)
        if (page != FActivePage)
            page->SetVisible(false);
    if (FActivePage)
    {
        FActivePage->SetVisible(true);
        FActivePage->BringToFront();
    }
    Realign();
}

void TPageControl::SetOwnerDraw(bool Value)
{
    if (Value == FOwnerDraw)
        return;
    FOwnerDraw = Value;
    RecreateWnd();
}

void TPageControl::SetImages(TImageList *Value)
{
    if (Value == FImages)
        return;
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated())
        SendMessageA(Handle(), TCM_SETIMAGELIST, 0,
                     reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
}

void TPageControl::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        SetImages(nullptr);
}

void TPageControl::AdjustClientRect(TRect &Rect)
{
    // FALSE turns the window rectangle into the display area below the tabs, which the alClient
    // pages then fill.
    if (HandleAllocated())
        SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&Rect));
}

void TPageControl::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CN_NOTIFY: {
        auto *hdr = reinterpret_cast<NMHDR *>(Message.LParam);
        if (hdr->code == TCN_SELCHANGE)
        {
            // The user changed the tab: the new selection is read back and made the active page
            // before OnChange runs.
            SetActivePageIndex(static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)));
            if (OnChange)
                OnChange(this);
        }
        return;
    }
    case CN_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
        int index = static_cast<int>(dis->itemID);
        bool active = (dis->itemState & ODS_SELECTED) != 0;
        TCanvasDcScope scope(FCanvas, dis->hDC, TCanvasDcScope::RestoreDcState);
        FCanvas.SetFont(Font());
        FCanvas.Brush()->SetColor(clBtnFace);
        // A handler draws the whole tab. Without one, the tab is filled with the button face
        // colour and the caption is centred in it.
        if (OnDrawTab)
            OnDrawTab(this, index, dis->rcItem, active);
        else if (index >= 0 && index < PageCount())
        {
            FCanvas.FillRect(dis->rcItem);
            TRect r = dis->rcItem;
            FCanvas.DrawText(FPages[static_cast<size_t>(index)]->Caption(), r,
                             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // Result 1 tells the system the item was drawn.
        Message.Result = 1;
        return;
    }
    }
    TWinControl::WndProc(Message);
}
