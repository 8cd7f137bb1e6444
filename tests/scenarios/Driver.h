// The driver of the end-to-end scenarios: the real program started as a process of its own from a
// program folder of its own (so that its settings files land there), found by its windows and
// driven through the system's input queue (SendInput), as a user at the keyboard and mouse would.
//
// How it works: the program runs on its own thread in its own process; keys and clicks are
// queued to whichever window is active when they are sent. So every step that opens a window
// first waits until that window is the program's active window, and only then sends the keys
// meant for it; keys for one window may be sent in one go, since the queue keeps their order.
// Every wait polls for a window or a file with a time-out that only keeps a broken scenario from
// hanging the run; no step waits a fixed time.
// A dialog's answer right after it has come up is its button's own click (BM_CLICK), which
// reaches that button whatever the load on the machine. A posted click would overtake keys
// still queued, so after keys a button is clicked with the mouse, whose events queue behind
// them; each mouse event carries its own place.
#pragma once

#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>
#include <tlhelp32.h>
#include <vector>

namespace scenario
{

using fwtest::UnixPath;

// Long enough for a slow machine; reached only when a scenario is broken.
constexpr DWORD WaitMs = 20000;

// Polls Done until it holds or TimeoutMs has passed; the result is Done().
inline bool WaitFor(const std::function<bool()> &Done, DWORD TimeoutMs = WaitMs)
{
    const DWORD start = GetTickCount();
    while (!Done())
    {
        if (GetTickCount() - start > TimeoutMs)
            return Done();
        Sleep(20);
    }
    return true;
}

inline std::string WindowText(HWND Wnd)
{
    char text[512] = {};
    GetWindowTextA(Wnd, text, sizeof text);
    return text;
}

inline std::string WindowClass(HWND Wnd)
{
    char name[256] = {};
    GetClassNameA(Wnd, name, sizeof name);
    return name;
}

// Calls Visit for each window EnumWindows or EnumChildWindows gives, until it returns false.
using TWindowVisit = std::function<bool(HWND)>;
inline BOOL CALLBACK VisitWindow(HWND Wnd, LPARAM Data)
{
    return (*reinterpret_cast<TWindowVisit *>(Data))(Wnd) ? TRUE : FALSE;
}

// The visible top-level windows of a process.
inline std::vector<HWND> TopWindows(DWORD ProcessId)
{
    std::vector<HWND> found;
    TWindowVisit visit = [&](HWND Wnd) {
        DWORD pid = 0;
        GetWindowThreadProcessId(Wnd, &pid);
        if (pid == ProcessId && IsWindowVisible(Wnd))
            found.push_back(Wnd);
        return true;
    };
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
    return found;
}

// The child window (at any depth) whose text, with or without its "&" marks, is Text.
inline HWND FindChild(HWND Parent, const std::string &Text)
{
    HWND found = nullptr;
    TWindowVisit visit = [&](HWND Wnd) {
        std::string text = WindowText(Wnd), plain;
        for (char c : text)
            if (c != '&')
                plain += c;
        if (text == Text || plain == Text)
            found = Wnd;
        return found == nullptr;
    };
    EnumChildWindows(Parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
    return found;
}

// The first visible child window of a class ("Edit", "ComboBox"...), compared without case.
inline HWND FindChildOfClass(HWND Parent, const std::string &ClassName)
{
    HWND found = nullptr;
    TWindowVisit visit = [&](HWND Wnd) {
        if (IsWindowVisible(Wnd) && lstrcmpiA(WindowClass(Wnd).c_str(), ClassName.c_str()) == 0)
            found = Wnd;
        return found == nullptr;
    };
    EnumChildWindows(Parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
    return found;
}

// Whether a window's caption is Caption, or Caption followed by " - " and more (the folder
// picker adds the drive, for instance).
inline bool CaptionMatches(const std::string &Text, const std::string &Caption)
{
    return Text == Caption || Text.rfind(Caption + " - ", 0) == 0;
}

// --- Input -------------------------------------------------------------------------------------

// Modifier keys held while a key is pressed.
enum TModifier : unsigned
{
    mNone = 0,
    mShift = 1,
    mCtrl = 2,
    mAlt = 4
};
inline TModifier operator|(TModifier A, TModifier B)
{
    return static_cast<TModifier>(static_cast<unsigned>(A) | static_cast<unsigned>(B));
}

// The keys and mouse events sent so far (a button's own click must not overtake them).
inline unsigned InputSent = 0;

inline void SendKey(WORD VirtualKey, bool Down)
{
    ++InputSent;
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VirtualKey;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VirtualKey, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = Down ? 0 : KEYEVENTF_KEYUP;
    switch (VirtualKey)
    {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    }
    SendInput(1, &in, sizeof in);
}

// One key press with the modifiers held.
inline void Press(WORD VirtualKey, TModifier Modifiers = mNone)
{
    const WORD mods[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (int i = 0; i < 3; ++i)
        if (Modifiers & (1u << i))
            SendKey(mods[i], true);
    SendKey(VirtualKey, true);
    SendKey(VirtualKey, false);
    for (int i = 2; i >= 0; --i)
        if (Modifiers & (1u << i))
            SendKey(mods[i], false);
}

// Types Text key by key, as the keyboard layout makes each character.
inline void Type(const std::string &Text)
{
    for (char c : Text)
    {
        const SHORT scan = VkKeyScanA(c);
        ASSERT_NE(scan, -1) << "no key types '" << c << "'";
        TModifier mods = mNone;
        if (scan & 0x100)
            mods = mods | mShift;
        if (scan & 0x200)
            mods = mods | mCtrl;
        if (scan & 0x400)
            mods = mods | mAlt;
        Press(LOBYTE(scan), mods);
    }
}

// Sends one mouse event at the screen point X, Y. Every event carries its own place: a button
// event without one would be taken wherever the cursor is when it is queued, which a late
// motion of the display may have moved.
inline void SendMouse(int X, int Y, DWORD Flags)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (X * 65535 + (w - 1) / 2) / (w - 1);
    in.mi.dy = (Y * 65535 + (h - 1) / 2) / (h - 1);
    in.mi.dwFlags = Flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ++InputSent;
    SendInput(1, &in, sizeof in);
}

// A left click in the middle of a window, with the mouse. A dialog may still be placed (centred
// over its owner) after it has become active, so the click waits until the window's place has
// settled and the window is the one under that point.
inline void Click(HWND Wnd)
{
    RECT r{}, before{};
    WaitFor([&] {
        before = r;
        GetWindowRect(Wnd, &r);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return EqualRect(&r, &before) && WindowFromPoint(centre) == Wnd;
    });
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    SendMouse(x, y, 0);
    SendMouse(x, y, MOUSEEVENTF_LEFTDOWN);
    SendMouse(x, y, MOUSEEVENTF_LEFTUP);
}

// --- Files -------------------------------------------------------------------------------------

using fwtest::ReadAll;

// Writes Bytes as the whole file, making the folders on the way.
inline void PutFile(const AnsiString &Path, const std::string &Bytes)
{
    fwtest::MakeFoldersTo(Path);
    ASSERT_TRUE(fwtest::WriteAll(Path, Bytes)) << Path;
}

// The files and folders below Folder, as relative paths in sorted order ("sub", "sub\\a.txt").
inline std::vector<std::string> ListTree(const AnsiString &Folder)
{
    std::vector<std::string> found;
    std::function<void(const std::string &)> walk = [&](const std::string &Relative) {
        WIN32_FIND_DATAA fd;
        const std::string prefix = Relative.empty() ? "" : Relative + "\\";
        HANDLE find = FindFirstFileA((Folder + "\\" + prefix + "*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do
        {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            found.push_back(prefix + name);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                walk(prefix + name);
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    };
    walk("");
    std::sort(found.begin(), found.end());
    return found;
}

// An environment variable set for the programs started while the object lives (they inherit
// the test's environment), restored at the end.
class TScopedEnvironment
{
  public:
    TScopedEnvironment(const char *Name, const std::string &Value) : FName(Name)
    {
        char old[1024] = {};
        FHadValue = GetEnvironmentVariableA(Name, old, sizeof old) != 0;
        FOld = old;
        SetEnvironmentVariableA(Name, Value.c_str());
    }
    ~TScopedEnvironment() { SetEnvironmentVariableA(FName, FHadValue ? FOld.c_str() : nullptr); }
    TScopedEnvironment(const TScopedEnvironment &) = delete;
    TScopedEnvironment &operator=(const TScopedEnvironment &) = delete;

  private:
    const char *FName;
    bool FHadValue;
    std::string FOld;
};

// --- The program -------------------------------------------------------------------------------

// The folder of the test executable, where the build puts the program and the stand-ins.
inline AnsiString BuildFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return ExtractFilePath(path);
}

// A program folder: the program and the archive stand-ins, and whatever settings files a
// scenario puts beside them before the start.
class TProgramFolder
{
  public:
    TProgramFolder()
    {
        for (const char *name : {"velmora.exe", "ZIPDLL.DLL", "UNZDLL.DLL", "UnRAR.dll",
                                 "UnACE.dll", "arj.exe", "rar.exe", "ace32.exe"})
            EXPECT_TRUE(CopyFileA((BuildFolder() + name).c_str(), (FFolder / name).c_str(), FALSE))
                << name;
    }
    const AnsiString &Path() const { return FFolder.Path(); }
    AnsiString operator/(const AnsiString &Name) const { return FFolder / Name; }

  private:
    fwtest::TempFolder FFolder;
};

// One run of the program.
class TVelmora
{
  public:
    // Starts the program from Folder with the command-line parameters and waits for its main
    // window to be up and active.
    TVelmora(const TProgramFolder &Folder, const AnsiString &Parameters)
    {
        AnsiString commandLine = "\"" + (Folder / "velmora.exe") + "\" " + Parameters;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            Folder.Path().c_str(), &si, &FProcess))
        {
            ADD_FAILURE() << "cannot start " << commandLine << ": " << GetLastError();
            return;
        }
        WaitFor([this] {
            for (HWND wnd : TopWindows(FProcess.dwProcessId))
                if (WindowClass(wnd) == "Velmora9TMainForm")
                    FMain = wnd;
            return FMain != nullptr;
        });
        EXPECT_TRUE(FMain) << "no main window";
        if (FMain)
        {
            EXPECT_TRUE(WaitMainActive());
        }
    }
    ~TVelmora()
    {
        if (!FProcess.hProcess)
            return;
        if (Running())
        {
            // A broken scenario leaves the program running (a dialog up): end it, so that the
            // next scenario starts on a clean desktop.
            TerminateProcess(FProcess.hProcess, 1);
            WaitForSingleObject(FProcess.hProcess, WaitMs);
        }
        CloseHandle(FProcess.hThread);
        CloseHandle(FProcess.hProcess);
    }
    TVelmora(const TVelmora &) = delete;
    TVelmora &operator=(const TVelmora &) = delete;

    HWND Main() const { return FMain; }
    bool Running() const { return WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT; }

    // The program's active window and the window with the keyboard focus.
    HWND Active() const { return ThreadInfo().hwndActive; }
    HWND Focus() const { return ThreadInfo().hwndFocus; }

    // Waits until Wnd is the program's active window and the foreground window, so that keys
    // sent now reach it. The program is brought to the foreground only when none of its
    // windows is there (at the start): activating a window that a progress window or a dialog
    // keeps disabled would leave it without a focused control, which no user could cause.
    bool WaitActive(HWND Wnd) const
    {
        const bool active = WaitFor([&] {
            DWORD pid = 0;
            GetWindowThreadProcessId(GetForegroundWindow(), &pid);
            if (pid != FProcess.dwProcessId)
                SetForegroundWindow(Wnd);
            return Active() == Wnd && GetForegroundWindow() == Wnd;
        });
        FInputAtActive = InputSent;
        return active;
    }

    // Waits for a window of the program with that caption (CaptionMatches) to be up and active,
    // with the keyboard focus on one of its controls (a form gives its active control the focus
    // only after it has been activated, and keys sent before that would reach the form itself).
    HWND WaitWindow(const std::string &Caption) const
    {
        HWND found = nullptr;
        WaitFor([&] {
            for (HWND wnd : TopWindows(FProcess.dwProcessId))
                if (CaptionMatches(WindowText(wnd), Caption) && Active() == wnd &&
                    IsChild(wnd, Focus()))
                    found = wnd;
            return found != nullptr;
        });
        if (found)
            WaitActive(found);
        else
            ADD_FAILURE() << "no window \"" << Caption << "\"; " << Describe();
        return found;
    }

    // Waits for a pop-up menu of the program to be up.
    bool WaitMenu() const
    {
        return WaitFor([&] {
            for (HWND wnd : TopWindows(FProcess.dwProcessId))
                if (WindowClass(wnd) == "#32768")
                    return true;
            return false;
        });
    }

    // Waits until no window of the program has that caption (a dialog has closed).
    bool WaitGone(const std::string &Caption) const
    {
        return WaitFor([&] {
            for (HWND wnd : TopWindows(FProcess.dwProcessId))
                if (CaptionMatches(WindowText(wnd), Caption))
                    return false;
            return true;
        });
    }

    // Waits until the work of a command that has been seen to start (a file it writes) has
    // ended: no program it started (an archiver) runs any more and no window of it (a progress
    // window) is up. The program handles its messages while it works, so keys sent earlier
    // would be taken in the middle of that command: then one message is sent to reach the last
    // wait, and a second one reaches the program after the command has ended.
    bool WaitIdle() const
    {
        const bool done = WaitFor([&] {
            HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            if (snapshot == INVALID_HANDLE_VALUE)
                return false;
            PROCESSENTRY32 entry{};
            entry.dwSize = sizeof entry;
            bool child = false;
            for (BOOL more = Process32First(snapshot, &entry); more && !child;
                 more = Process32Next(snapshot, &entry))
                child = entry.th32ParentProcessID == FProcess.dwProcessId;
            CloseHandle(snapshot);
            return !child && TopWindows(FProcess.dwProcessId) == std::vector<HWND>{FMain};
        });
        for (int i = 0; i < 2; ++i)
        {
            DWORD_PTR result = 0;
            SendMessageTimeoutA(FMain, WM_NULL, 0, 0, SMTO_NORMAL, WaitMs, &result);
        }
        return done;
    }

    // Waits for the main window to be active again (every dialog closed, the work done), with
    // the keyboard focus back on one of its controls, where the next keys are meant to go.
    bool WaitMainActive() const
    {
        const bool active =
            WaitActive(FMain) && WaitFor([&] { return IsChild(FMain, Focus()) != FALSE; });
        if (!active)
            ADD_FAILURE() << "the main window is not active; " << Describe();
        return active;
    }

    // Waits until Window is the program's active and enabled window with its button of that
    // caption (without "&") shown and enabled, so that it is this button that answers; the
    // button, or nullptr after a failure.
    HWND ReadyButton(HWND Window, const std::string &Caption) const
    {
        HWND button = nullptr;
        const bool ready = WaitFor([&] {
            button = FindChild(Window, Caption);
            return button && Active() == Window && GetForegroundWindow() == Window &&
                   IsWindowEnabled(Window) && IsWindowVisible(button) && IsWindowEnabled(button);
        });
        if (!ready)
        {
            ADD_FAILURE() << "no button " << Caption << " ready in \"" << WindowText(Window)
                          << "\"; " << Describe();
            return nullptr;
        }
        return button;
    }

    // Presses the button of Window whose caption (without "&") is Caption as the button's own
    // click (BM_CLICK), so that the answer reaches that very button. Posted, since the answer
    // may open a window of its own that the program waits on; a posted message is taken before
    // queued keys, so this is only for a window that has had no keys since it came up.
    void ClickButton(HWND Window, const std::string &Caption) const
    {
        EXPECT_EQ(InputSent, FInputAtActive)
            << "keys were sent to \"" << WindowText(Window) << "\": MouseClickButton";
        if (HWND button = ReadyButton(Window, Caption))
            PostMessageA(button, BM_CLICK, 0, 0);
    }

    // Clicks that button with the mouse: after keys (the click queues behind them), and for
    // the steps that are about the mouse.
    void MouseClickButton(HWND Window, const std::string &Caption) const
    {
        if (HWND button = ReadyButton(Window, Caption))
            Click(button);
    }

    // Closes the program with Alt+F4 and waits for the process to end.
    bool Quit()
    {
        if (!WaitMainActive())
            return false;
        Press(VK_F4, mAlt);
        return WaitForSingleObject(FProcess.hProcess, WaitMs) == WAIT_OBJECT_0;
    }

    // The text of the main window's address box: the folder shown (inside an archive, the
    // archive's path and the folder in it).
    std::string Address() const
    {
        HWND box = FindChildOfClass(FMain, "Velmora9TComboBox");
        char text[512] = {};
        DWORD_PTR copied = 0;
        // GetWindowTextA does not ask a window of another process; WM_GETTEXT does.
        if (box)
            SendMessageTimeoutA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                                SMTO_ABORTIFHUNG, WaitMs, &copied);
        return text;
    }

    // Waits until the address box shows Folder (a folder change the program makes after the
    // key that asked for it has been handled).
    bool WaitAddress(const std::string &Folder, DWORD TimeoutMs = WaitMs) const
    {
        return WaitFor([&] { return lstrcmpiA(Address().c_str(), Folder.c_str()) == 0; },
                       TimeoutMs);
    }

    // The captions of the program's windows, for failure messages.
    std::string Describe() const
    {
        std::string text = "windows:";
        for (HWND wnd : TopWindows(FProcess.dwProcessId))
            text += " [" + WindowText(wnd) + "|" + WindowClass(wnd) + "]";
        text += " active [" + WindowText(Active()) + "] focus [" + WindowText(Focus()) + "|" +
                WindowClass(Focus()) + "]";
        return text;
    }

  private:
    GUITHREADINFO ThreadInfo() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(FProcess.dwThreadId, &info);
        return info;
    }

    PROCESS_INFORMATION FProcess{};
    HWND FMain = nullptr;
    // InputSent when a window was last seen active.
    mutable unsigned FInputAtActive = 0;
};

} // namespace scenario
