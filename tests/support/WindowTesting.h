// Helpers for tests that drive real windows of the control layer: a fixture that captures
// exception boxes and message boxes instead of showing them, and a bounded message pump that
// goes through the application's loop (so key handling and OnMessage take part).
//
// Speed: with no window manager on the test display, Wine waits two seconds for one each time
// an activated window is hidden or destroyed, unless the prefix sets
// HKCU\Software\Wine\X11 Driver "Managed"="N". The tests pass either way.
#pragma once

#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Application->OnException = [this](TObject *, const std::exception &E) {
            auto *own = dynamic_cast<const Exception *>(&E);
            exceptions.push_back(own ? own->Message() : AnsiString(E.what()));
        };
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text,
                                             const AnsiString &Caption, UINT Flags) {
            boxes.push_back(Caption + "|" + Text);
            lastFlags = Flags;
            return boxAnswer;
        };
    }
    void TearDown() override
    {
        // The hooks may capture the test's locals, which are gone by now.
        Application->OnMessage = nullptr;
        Application->ProcessMessages();
        Application->OnException = nullptr;
        Application->MessageBoxFunc = nullptr;
        Screen->SetCursor(crDefault);
        BYTE keys[256] = {};
        SetKeyboardState(keys);
    }

    // Handles what is waiting, a bounded number of rounds (posted messages may post more).
    static void Pump()
    {
        for (int i = 0; i < 20; ++i)
            Application->ProcessMessages();
    }
    // Posts a key press (down, the character TranslateMessage makes, up) to Wnd and pumps.
    static void PressKey(HWND Wnd, WORD Key)
    {
        PostMessageA(Wnd, WM_KEYDOWN, Key, 1);
        PostMessageA(Wnd, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
        Pump();
    }
    // Posts a key press to Wnd with Ctrl, Alt and Shift held as asked (Alt makes it a system
    // key, as the keyboard does), pumps, and lets the modifiers go.
    static void PressKeyWith(HWND Wnd, WORD Key, bool Ctrl, bool Alt, bool Shift)
    {
        constexpr LPARAM altDown = 0x20000000; // the context bit of a key with Alt held
        SetKey(VK_CONTROL, Ctrl);
        SetKey(VK_SHIFT, Shift);
        SetKey(VK_MENU, Alt);
        const UINT down = Alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const LPARAM extra = Alt ? altDown : 0;
        PostMessageA(Wnd, down, Key, 1 | extra);
        PostMessageA(Wnd, down + 1, Key, static_cast<LPARAM>(0xC0000001u) | extra);
        Pump();
        SetKey(VK_CONTROL, false);
        SetKey(VK_SHIFT, false);
        SetKey(VK_MENU, false);
    }
    // Holds or lets go of a modifier key in the thread's keyboard state.
    static void SetKey(int VirtualKey, bool Down)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VirtualKey] = Down ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    std::vector<AnsiString> exceptions;
    std::vector<AnsiString> boxes;
    UINT lastFlags = 0;
    int boxAnswer = IDOK;
};

// A form placed where tests can show it without getting in the way.
inline TForm *MakeTestForm(int ClientWidth = 300, int ClientHeight = 200)
{
    auto *form = new TForm(nullptr);
    form->SetBounds(40, 40, 100, 100);
    form->SetClientSize(ClientWidth, ClientHeight);
    return form;
}

// A window test with a form of the given client size, made before each test and freed after
// it. Add places a control owned by the form on it (or on Parent) as forms built in code do.
class FormTest : public WindowTest
{
  protected:
    explicit FormTest(int ClientWidth = 300, int ClientHeight = 200)
        : FClientWidth(ClientWidth), FClientHeight(ClientHeight)
    {
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        form.reset(MakeTestForm(FClientWidth, FClientHeight));
    }
    void TearDown() override
    {
        form.reset();
        WindowTest::TearDown();
    }
    template <class T>
    T *Add(int Left, int Top, int Width, int Height, TWinControl *Parent = nullptr)
    {
        return PlaceControl<T>(Parent ? Parent : form.get(), form.get(), Left, Top, Width, Height);
    }
    // At the control's own default size.
    template <class T> T *Add(int Left, int Top, TWinControl *Parent = nullptr)
    {
        return PlaceControl<T>(Parent ? Parent : form.get(), form.get(), Left, Top);
    }
    void ShowForm()
    {
        form->Show();
        Pump();
    }

    std::unique_ptr<TForm> form;

  private:
    int FClientWidth;
    int FClientHeight;
};

// A window test that drives modal loops from inside them: each step given to WhenShown runs,
// in the order given, when a loop of the application takes the message posted for it, that
// is once the dialog shown next is running its loop.
class ModalTest : public WindowTest
{
  protected:
    static constexpr UINT WM_TEST_STEP = WM_APP + 70;

    void TearDown() override
    {
        steps.clear();
        owner.reset();
        WindowTest::TearDown();
    }
    // An owner form for the dialogs, on screen at the given bounds.
    void ShowOwner(int Left, int Top, int Width, int Height)
    {
        owner.reset(MakeTestForm(Width, Height));
        owner->SetBounds(Left, Top, Width, Height);
        owner->Show();
    }
    // A click on a button as the user makes it (the button's own notification).
    template <class TButton> static void Click(TButton *Button)
    {
        SendMessageA(Button->Handle(), BM_CLICK, 0, 0);
    }
    void WhenShown(std::function<void()> Step)
    {
        Application->OnMessage = [this](MSG &Msg, bool &Handled) {
            if (Msg.message != WM_TEST_STEP || steps.empty())
                return;
            Handled = true;
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        };
        steps.push_back(std::move(Step));
        PostMessageA(Application->Handle(), WM_TEST_STEP, 0, 0);
    }
    static void Type(HWND Wnd, const AnsiString &Text)
    {
        for (char c : Text)
            PostMessageA(Wnd, WM_CHAR, static_cast<BYTE>(c), 1);
    }
    static void PostKey(HWND Wnd, WORD Key)
    {
        PostMessageA(Wnd, WM_KEYDOWN, Key, 1);
        PostMessageA(Wnd, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
    }
    static void PostClick(HWND Wnd)
    {
        PostMessageA(Wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageA(Wnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }

    std::deque<std::function<void()>> steps;
    std::unique_ptr<TForm> owner;
};
