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

#include <gtest/gtest.h>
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
