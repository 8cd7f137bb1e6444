// Presses a button of another program's window from outside, as the button's own click, for the
// screenshot tour: a click by screen position needs the window's place, which X reports for the
// frame Wine draws and not always for the window as it is now.
//
//   press_button <window caption> <button caption> [seconds]
//
// Waits (ten seconds unless told otherwise) for a visible top-level window whose caption is the
// first argument and a visible, enabled button in it whose caption, without its "&" marks, is the
// second; then posts BM_CLICK to it, again every two seconds while the window stays. The exit
// code is 0 when the window went after a press, 1 when it did not (or never came), 2 for a wrong
// command line.
#include <windows.h>
#include <string>

namespace
{

struct TSearch
{
    const char *Caption;
    bool Enabled; // only an enabled window counts
    HWND Found;
};

std::string TextOf(HWND Wnd)
{
    char text[512] = {};
    GetWindowTextA(Wnd, text, sizeof text);
    std::string plain;
    for (const char *c = text; *c; ++c)
        if (*c != '&')
            plain += *c;
    return plain;
}

BOOL CALLBACK FindNamed(HWND Wnd, LPARAM Param)
{
    auto *search = reinterpret_cast<TSearch *>(Param);
    if (IsWindowVisible(Wnd) && (!search->Enabled || IsWindowEnabled(Wnd)) &&
        TextOf(Wnd) == search->Caption)
    {
        search->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window of that caption, or nullptr.
HWND FindWindowNamed(const char *Caption)
{
    TSearch window{Caption, false, nullptr};
    EnumWindows(FindNamed, reinterpret_cast<LPARAM>(&window));
    return window.Found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const DWORD seconds = argc > 3 ? static_cast<DWORD>(atoi(argv[3])) : 10;
    const DWORD start = GetTickCount();
    bool pressed = false;
    do
    {
        HWND window = FindWindowNamed(argv[1]);
        if (!window && pressed)
            return 0;
        if (window && IsWindowEnabled(window))
        {
            TSearch button{argv[2], true, nullptr};
            EnumChildWindows(window, FindNamed, reinterpret_cast<LPARAM>(&button));
            if (button.Found)
            {
                // A click taken before the dialog's own message loop ran may be lost: pressed
                // again until the window has gone.
                PostMessageA(button.Found, BM_CLICK, 0, 0);
                pressed = true;
                for (int i = 0; i < 20 && FindWindowNamed(argv[1]) == window; ++i)
                    Sleep(100);
                continue;
            }
        }
        Sleep(100);
    } while (GetTickCount() - start < seconds * 1000);
    return pressed && !FindWindowNamed(argv[1]) ? 0 : 1;
}
