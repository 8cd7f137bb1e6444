/*
 * Keeps the number only as the edit's own text: Value parses and clamps the text on each read,
 * SetValue writes the clamped number back, and Step combines the two. A system up-down control is
 * made as a child window when the edit's handle is created. PlaceButton puts it in the right
 * ButtonWidth pixels again on every WM_SIZE. Its WM_VSCROLL is caught in WndProc and turned into
 * Step, and the Up and Down keys take the same path through KeyDown.
 */
#include "framework/Spin.h"

#include "framework/SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int ButtonWidth = 15;
} // namespace

TCSpinEdit::TCSpinEdit(TComponent *AOwner) : TCustomEdit(AOwner)
{
    SetText("0");
}

void TCSpinEdit::CreateParams(TCreateParams &Params)
{
    TCustomEdit::CreateParams(Params);
    // The arrows are a child of the edit: they must not be painted over by its text.
    Params.Style |= WS_CLIPCHILDREN;
}

void TCSpinEdit::HandleCreated()
{
    TCustomEdit::HandleCreated();
    // The up-down control is not a layer control: its WM_VSCROLL comes to this edit's
    // window, which steps the value itself (no buddy, so the text stays ours).
    FButton =
        vcl::WindowHandle(CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                          Handle(), nullptr, GetModuleHandleA(nullptr), nullptr));
    // The arrows' position is set back to 0 after every step (WndProc), so the range only needs
    // room for one step each way: a click reports +1 or -1, and only its sign is read.
    SendMessageA(FButton.get(), UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    SendMessageA(FButton.get(), UDM_SETPOS32, 0, 0);
    PlaceButton();
}

void TCSpinEdit::DestroyWnd()
{
    // The edit's window takes the arrows with it.
    FButton.release();
    TCustomEdit::DestroyWnd();
}

void TCSpinEdit::PlaceButton()
{
    if (!FButton.valid())
        return;
    RECT r;
    GetClientRect(Handle(), &r);
    // The arrows take the full client height at the right edge.
    SetWindowPos(FButton.get(), nullptr, r.right - ButtonWidth, 0, ButtonWidth, r.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The right margin is the arrow width plus 2 pixels, so typed text never runs under the
    // arrows.
    SendMessageA(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, ButtonWidth + 2));
}

int TCSpinEdit::Clamp(long long Value) const
{
    // MinValue and MaxValue both 0 means no limits: the 64-bit value is only cut to the int range,
    // so INT_MAX plus an Increment stays INT_MAX instead of wrapping.
    if (FMinValue == 0 && FMaxValue == 0)
        return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX));
    return static_cast<int>(std::clamp<long long>(Value, FMinValue, FMaxValue));
}

int TCSpinEdit::Value()
{
    AnsiString text = Trim(Text());
    char *end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text or text with anything after the digits (e.g. "12a") answers MinValue, which is 0
    // while no limits are set.
    if (text.empty() || (end && *end))
        return Clamp(FMinValue);
    return Clamp(v);
}

void TCSpinEdit::SetValue(int Value)
{
    AnsiString text = IntToStr(Clamp(Value));
    if (text != Text())
        SetText(text);
}

void TCSpinEdit::SetMinValue(int Value)
{
    FMinValue = Value;
    // Re-reading Value applies the new limit at once; e.g. text "150" with MaxValue set to 100
    // becomes "100".
    SetValue(this->Value());
}

void TCSpinEdit::SetMaxValue(int Value)
{
    FMaxValue = Value;
    SetValue(this->Value());
}

void TCSpinEdit::Step(int Direction)
{
    if (ReadOnly())
        return;
    // The sum is taken in 64 bits before Clamp, so Value + Direction * Increment cannot overflow;
    // e.g. 95 + 1 * 10 with MaxValue 100 gives 100.
    SetValue(
        Clamp(static_cast<long long>(Value()) + static_cast<long long>(Direction) * FIncrement));
    SelectAll();
}

void TCSpinEdit::KeyDown(WORD &Key, TShiftState Shift)
{
    TCustomEdit::KeyDown(Key, Shift);
    if (Key == VK_UP || Key == VK_DOWN)
    {
        Step(Key == VK_UP ? 1 : -1);
        // A zero key marks it as used, so nothing later handles it again.
        Key = 0;
    }
}

void TCSpinEdit::KeyPress(char &Key)
{
    TCustomEdit::KeyPress(Key);
    // Digits, a minus sign and editing keys only.
    if (Key >= 32 && !(Key >= '0' && Key <= '9') && Key != '-')
    {
        // Control characters below 32, such as Backspace, pass through.
        MessageBeep(0);
        Key = 0;
    }
}

void TCSpinEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(Message.LParam) == FButton.get() && FButton.valid())
        {
            if (LOWORD(Message.WParam) == SB_THUMBPOSITION)
            {
                int pos = static_cast<short>(HIWORD(Message.WParam));
                Step(pos > 0 ? 1 : pos < 0 ? -1 : 0);
                SendMessageA(FButton.get(), UDM_SETPOS32, 0, 0);
            }
            return;
        }
        break;
    case WM_SIZE:
        TCustomEdit::WndProc(Message);
        PlaceButton();
        return;
    case CM_EXIT:
        // Leaving the edit rewrites the text as the number Value reads; e.g. "abc" becomes
        // MinValue, and "250" with MaxValue 100 becomes "100".
        SetValue(Value());
        break;
    }
    TCustomEdit::WndProc(Message);
}
