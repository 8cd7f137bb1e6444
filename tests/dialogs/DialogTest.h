// The fixture of the dialog tests: an owner form on screen, and steps that run inside the modal
// loop of the dialog under test.
#pragma once

#include "framework/Forms.h"
#include "framework/WindowTesting.h"

#include <deque>
#include <functional>
#include <memory>

constexpr UINT WM_TEST_STEP = WM_APP + 71;

// Drives modal dialogs from inside their loops: each step is a thread message that the modal
// loop hands to Application->OnMessage, where the step runs.
class DialogTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner.reset(MakeTestForm(400, 300));
        owner->SetBounds(100, 60, 400, 300);
        owner->Show();
        Application->OnMessage = [this](MSG &Msg, bool &Handled) {
            if (Msg.message != WM_TEST_STEP || steps.empty())
                return;
            Handled = true;
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        };
    }
    void TearDown() override
    {
        steps.clear();
        WindowTest::TearDown();
        owner.reset();
    }

    // Action runs once the next modal loop takes its messages.
    void WhenShown(std::function<void()> Action)
    {
        steps.push_back(std::move(Action));
        PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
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

    std::unique_ptr<TForm> owner;
    std::deque<std::function<void()>> steps;
};
