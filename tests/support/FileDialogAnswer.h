// Answers the system's file-open and file-save dialogs in place of the user.
#pragma once

#include <windows.h>
#include <functional>
#include <string>

#include <commdlg.h>
#include <dlgs.h>

// The system's file-open dialog runs its own message loop, out of reach of the application's
// hooks. A thread timer's callback is called from any loop, so it answers the dialog once its
// window is up.
class FileDialogAnswer
{
  public:
    explicit FileDialogAnswer(std::function<void(HWND Dialog)> Answer)
    {
        answer = std::move(Answer);
        timer = SetTimer(nullptr, 0, 50, Tick);
    }
    ~FileDialogAnswer()
    {
        if (timer)
            KillTimer(nullptr, timer);
        answer = nullptr;
    }

  private:
    static BOOL CALLBACK FindDialog(HWND Wnd, LPARAM Found)
    {
        char name[16] = {};
        GetClassNameA(Wnd, name, sizeof name);
        if (std::string(name) != "#32770" || !IsWindowVisible(Wnd))
            return TRUE;
        *reinterpret_cast<HWND *>(Found) = Wnd;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog || !answer)
            return;
        KillTimer(nullptr, timer);
        timer = 0;
        auto once = std::move(answer);
        answer = nullptr;
        once(dialog);
    }
    static inline std::function<void(HWND)> answer;
    static inline UINT_PTR timer = 0;
};

// Types Name into the dialog's file name box and presses OK.
inline void ChooseFileInDialog(HWND Dialog, const std::string &Name)
{
    // The file name box (edt1 in the classic template, a combo's edit in newer ones).
    SendMessageA(Dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(Name.c_str()));
    SendMessageA(Dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(Name.c_str()));
    PostMessageA(Dialog, WM_COMMAND, IDOK, 0);
}
