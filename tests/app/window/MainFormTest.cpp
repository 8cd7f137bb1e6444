// Starts the real program in its own program folder and looks at its main window from outside;
// the folder watcher is tried on a main window made inside the test.
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "services/Shellchangenotify.h"
#include "support/MessagePump.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

constexpr const char *MainTitle = "Velmora 4.2";

// The folder of this test executable, where the build puts velmora.exe too.
AnsiString BinFolder()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return ExtractFilePath(path);
}

struct FindMainWindow
{
    DWORD ProcessId;
    AnsiString Title;
    HWND Found = nullptr;
};

BOOL CALLBACK FindMainWindowProc(HWND Wnd, LPARAM Param)
{
    auto *find = reinterpret_cast<FindMainWindow *>(Param);
    DWORD pid = 0;
    GetWindowThreadProcessId(Wnd, &pid);
    char title[64] = {};
    GetWindowTextA(Wnd, title, sizeof title);
    if (pid == find->ProcessId && SameText(title, find->Title) && IsWindowVisible(Wnd))
    {
        find->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectTextProc(HWND Wnd, LPARAM Param)
{
    // GetWindowTextA does not ask a window of another process for its text; the message does.
    char text[MAX_PATH + 1] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(Wnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    reinterpret_cast<std::vector<AnsiString> *>(Param)->push_back(text);
    return TRUE;
}

// The first window of the system's edit class: the edit of the address box, the only one.
BOOL CALLBACK FindEditProc(HWND Wnd, LPARAM Param)
{
    char name[32] = {};
    GetClassNameA(Wnd, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND *>(Param) = Wnd;
    return FALSE;
}

// One run of velmora.exe from a copy in its own program folder, so that the settings and
// "last.dir" it writes beside itself stay in the test's temporary folder.
class Program
{
  public:
    explicit Program(const AnsiString &ProgramFolder) : FFolder(ProgramFolder) {}
    ~Program() { Stop(); }

    // Starts the program with the parameter text and waits for its visible main window, which
    // has the title Title.
    HWND Start(const AnsiString &Parameters, const AnsiString &Title = MainTitle)
    {
        const AnsiString exe = FFolder + "\\velmora.exe";
        AnsiString command = "\"" + exe + "\"";
        if (!Parameters.empty())
            command += " " + Parameters;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                            FFolder.c_str(), &si, &pi))
            return nullptr;
        FProcess.reset(pi.hProcess);
        vcl::KernelHandle thread(pi.hThread);
        FindMainWindow find{pi.dwProcessId, Title};
        for (int i = 0; i < 300 && !find.Found; ++i)
        {
            if (WaitForSingleObject(FProcess.get(), 0) == WAIT_OBJECT_0)
                break; // ended before showing a window
            Sleep(100);
            EnumWindows(FindMainWindowProc, reinterpret_cast<LPARAM>(&find));
        }
        FWindow = find.Found;
        return FWindow;
    }

    // Closes the main window and returns the exit code (-1 when it does not end in time).
    long Close()
    {
        if (!FProcess)
            return -1;
        if (FWindow)
            PostMessageA(FWindow, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(FProcess.get(), 30000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(FProcess.get(), &code);
        FProcess.reset();
        FWindow = nullptr;
        return static_cast<long>(code);
    }

    // The texts of every window inside the main window (the address box holds the folder).
    std::vector<AnsiString> ChildTexts() const
    {
        std::vector<AnsiString> texts;
        EnumChildWindows(FWindow, CollectTextProc, reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    bool ShowsText(const AnsiString &Text) const
    {
        for (const AnsiString &t : ChildTexts())
            if (SameText(t, Text))
                return true;
        return false;
    }

    AnsiString Title() const
    {
        char text[MAX_PATH + 1] = {};
        GetWindowTextA(FWindow, text, sizeof text);
        return text;
    }

    // Waits up to five seconds for the main window's title to be Text.
    bool WaitForTitle(const AnsiString &Text) const
    {
        for (int i = 0; i < 50; ++i)
        {
            if (SameText(Title(), Text))
                return true;
            Sleep(100);
        }
        return false;
    }

    // Waits up to five seconds for a window inside the main window to show Text.
    bool WaitForText(const AnsiString &Text) const
    {
        for (int i = 0; i < 50; ++i)
        {
            if (ShowsText(Text))
                return true;
            Sleep(100);
        }
        return false;
    }

    // Waits up to five seconds for a visible window of the program titled BoxTitle (a message
    // box) and presses its OK button; false when none came.
    bool AnswerBox(const AnsiString &BoxTitle) const
    {
        FindMainWindow find{GetProcessId(FProcess.get()), BoxTitle};
        for (int i = 0; i < 50 && !find.Found; ++i)
        {
            Sleep(100);
            EnumWindows(FindMainWindowProc, reinterpret_cast<LPARAM>(&find));
        }
        if (!find.Found)
            return false;
        PostMessageA(find.Found, WM_COMMAND, IDOK, 0);
        return true;
    }

    // Types Text into the address box (the edit inside the combo box) and presses Enter.
    bool EnterAddress(const AnsiString &Text) const
    {
        HWND edit = nullptr;
        EnumChildWindows(FWindow, FindEditProc, reinterpret_cast<LPARAM>(&edit));
        if (!edit)
            return false;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()),
                            SMTO_ABORTIFHUNG, 5000, &result);
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(edit, WM_CHAR, '\r', 1);
        PostMessageA(edit, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        return true;
    }

  private:
    void Stop()
    {
        if (FProcess && WaitForSingleObject(FProcess.get(), 0) != WAIT_OBJECT_0)
        {
            TerminateProcess(FProcess.get(), 1);
            WaitForSingleObject(FProcess.get(), 5000);
        }
    }

    AnsiString FFolder;
    vcl::KernelHandle FProcess;
    HWND FWindow = nullptr;
};

class MainFormTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryA(ProgramFolder().c_str(), nullptr));
        ASSERT_TRUE(CopyFileA((BinFolder() + "velmora.exe").c_str(),
                              (ProgramFolder() + "\\velmora.exe").c_str(), FALSE));
        ASSERT_TRUE(CreateDirectoryA(StartFolder().c_str(), nullptr));
    }

    AnsiString ProgramFolder() const { return Temp / "program"; }
    // A name with a blank, so that the command line has to quote it.
    AnsiString StartFolder() const { return Temp / "start here"; }
    AnsiString Quoted(const AnsiString &Path) const { return "\"" + Path + "\""; }
    std::string ProgramFile(const AnsiString &Name) const
    {
        return Temp.ReadFile("program\\" + Name);
    }
    void WriteSettings(const std::string &Text) const
    {
        Temp.WriteFile("program\\velmora.ini", Text);
    }
    static RECT WindowRect(HWND Wnd)
    {
        RECT r{};
        GetWindowRect(Wnd, &r);
        return r;
    }

    fwtest::TempFolder Temp;
};

TEST_F(MainFormTest, OpensTheFolderGivenOnTheCommandLineAndSavesItAtClose)
{
    Program program(ProgramFolder());
    HWND wnd = program.Start(Quoted(StartFolder()));
    ASSERT_NE(nullptr, wnd) << "no window titled " << MainTitle;
    EXPECT_TRUE(program.ShowsText(StartFolder()));
    // First start: the default placement.
    const RECT r = WindowRect(wnd);
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(100, r.top);
    EXPECT_EQ(550, r.right - r.left);
    EXPECT_EQ(500, r.bottom - r.top);
    EXPECT_EQ(0, program.Close());

    const AnsiString drive = ExtractFileDrive(StartFolder());
    const std::string lastDir = ProgramFile("last.dir");
    EXPECT_EQ(UpperCase(drive) + "\\=" + StartFolder() + "\r\n" + drive + "\r\n", lastDir);
    EXPECT_NE(std::string::npos, ProgramFile("velmora.ini").find("File=0,100,100,550,500"));
}

TEST_F(MainFormTest, SecondStartReturnsToTheLastFolderByWayOfLastDir)
{
    {
        Program first(ProgramFolder());
        ASSERT_NE(nullptr, first.Start(Quoted(StartFolder())));
        EXPECT_EQ(0, first.Close());
    }
    Program second(ProgramFolder());
    ASSERT_NE(nullptr, second.Start(""));
    EXPECT_TRUE(second.ShowsText(StartFolder()));
    EXPECT_EQ(0, second.Close());
}

TEST_F(MainFormTest, WithStartDirTheStartDrivesRememberedFolderSurvives)
{
    const AnsiString other = Temp / "other";
    ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
    const AnsiString drive = UpperCase(ExtractFileDrive(StartFolder()));
    Temp.WriteFile("program\\last.dir", drive + "\\=" + other + "\r\n" + drive + "\r\n");
    WriteSettings("[Option]\r\nStartDir=1\r\nStart=" + StartFolder() + "\r\n");
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(""));
    EXPECT_TRUE(program.ShowsText(StartFolder()));
    EXPECT_EQ(0, program.Close());
    EXPECT_EQ(drive + "\\=" + other + "\r\n" + drive + "\r\n", ProgramFile("last.dir"));
    // The tool bar and status area are remembered too.
    const std::string ini = ProgramFile("velmora.ini");
    EXPECT_NE(std::string::npos, ini.find("Toolbar=1"));
    EXPECT_NE(std::string::npos, ini.find("Status=1"));
}

TEST_F(MainFormTest, AStartWithAFolderKeepsTheOtherDrivesRememberedFolders)
{
    // "last.dir" from earlier runs: a drive this run never visits, and the start drive with
    // another folder.
    const AnsiString other = Temp / "other";
    ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
    const AnsiString drive = UpperCase(ExtractFileDrive(StartFolder()));
    const AnsiString away = drive == "Q:" ? "R:" : "Q:";
    Temp.WriteFile("program\\last.dir", away + "\\=" + away + "\\Far away\r\n" + drive +
                                            "\\=" + other + "\r\n" + drive + "\r\n");
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(Quoted(StartFolder())));
    EXPECT_TRUE(program.ShowsText(StartFolder()));
    EXPECT_EQ(0, program.Close());
    // The start drive now remembers the folder shown; the other drive keeps its folder.
    EXPECT_EQ(away + "\\=" + away + "\\Far away\r\n" + drive + "\\=" + StartFolder() + "\r\n" +
                  ExtractFileDrive(StartFolder()) + "\r\n",
              ProgramFile("last.dir"));
}

TEST_F(MainFormTest, EnterInTheAddressBoxGoesToTheTypedFolder)
{
    const AnsiString sub = StartFolder() + "\\inner";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(Quoted(StartFolder())));
    // Typed with a closing backslash, which the box loses once the folder has been entered:
    // the folder's own text there then shows that the key has been handled.
    ASSERT_TRUE(program.EnterAddress(sub + "\\"));
    EXPECT_TRUE(program.WaitForText(sub));
    // Text that is no folder and nothing to start is said so; the list stays where it is and
    // the folder comes back in the box.
    ASSERT_TRUE(program.EnterAddress(StartFolder() + "\\missing"));
    EXPECT_TRUE(program.AnswerBox("Error"));
    EXPECT_TRUE(program.WaitForText(sub));
    EXPECT_EQ(0, program.Close());
    EXPECT_NE(std::string::npos, ProgramFile("last.dir").find("=" + sub + "\r\n"));
}

TEST_F(MainFormTest, DamagedStartFilesStillGiveAWindow)
{
    // An empty "last.dir" and a short placement value: defaults for what is missing.
    Temp.WriteFile("program\\last.dir", "");
    WriteSettings("[Window]\r\nFile=0,30,40\r\n");
    Program program(ProgramFolder());
    HWND wnd = program.Start("");
    ASSERT_NE(nullptr, wnd);
    const RECT r = WindowRect(wnd);
    EXPECT_EQ(30, r.left);
    EXPECT_EQ(40, r.top);
    EXPECT_EQ(550, r.right - r.left);
    EXPECT_EQ(500, r.bottom - r.top);
    EXPECT_TRUE(program.ShowsText("C:\\"));
    EXPECT_EQ(0, program.Close());
}

TEST_F(MainFormTest, PlacementIsRestoredAndKeptAboveTheMinimum)
{
    const struct
    {
        const char *Value;
        bool Maximized;
        RECT Expected;
    } cases[] = {
        {"0,50,60,700,600", false, {50, 60, 750, 660}},
        {"0,20,30,100,120", false, {20, 30, 470, 430}}, // lifted to 450 x 400
        {"1,20,30,100,120", true, {}},
    };
    for (const auto &c : cases)
    {
        WriteSettings(std::string("[Window]\r\nFile=") + c.Value + "\r\n");
        Program program(ProgramFolder());
        HWND wnd = program.Start(Quoted(StartFolder()));
        ASSERT_NE(nullptr, wnd) << c.Value;
        EXPECT_EQ(c.Maximized, IsZoomed(wnd) != FALSE) << c.Value;
        if (!c.Maximized)
        {
            const RECT r = WindowRect(wnd);
            EXPECT_EQ(c.Expected.left, r.left) << c.Value;
            EXPECT_EQ(c.Expected.top, r.top) << c.Value;
            EXPECT_EQ(c.Expected.right, r.right) << c.Value;
            EXPECT_EQ(c.Expected.bottom, r.bottom) << c.Value;
        }
        EXPECT_EQ(0, program.Close()) << c.Value;
        if (c.Maximized)
        {
            EXPECT_NE(std::string::npos, ProgramFile("velmora.ini").find("File=1,"));
        }
    }
}

TEST_F(MainFormTest, OptionsFromTheSettingsFileAreAppliedAtStart)
{
    // With PathCaption the title follows the folder shown, from the first folder on.
    const AnsiString sub = StartFolder() + "\\inner";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    WriteSettings("[Option]\r\nPathCaption=1\r\n");
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(Quoted(StartFolder()), StartFolder()))
        << "no window titled " << StartFolder();
    ASSERT_TRUE(program.EnterAddress(sub));
    EXPECT_TRUE(program.WaitForTitle(sub)) << program.Title();
    EXPECT_EQ(0, program.Close());
}

TEST_F(MainFormTest, UnusableOptionValuesStillGiveAWindow)
{
    WriteSettings("[Option]\r\nFFont=\"Arial, Narrow\",-3\r\nCol=-4\r\nAutoCol=0\r\n"
                  "Sort=9\r\nCharCase=abc\r\nPathCaption=x\r\n");
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(Quoted(StartFolder())));
    EXPECT_TRUE(program.ShowsText(StartFolder()));
    EXPECT_EQ(0, program.Close());
    // Closing writes its own keys and keeps the others.
    const std::string ini = ProgramFile("velmora.ini");
    EXPECT_NE(std::string::npos, ini.find("Sort=9"));
    EXPECT_NE(std::string::npos, ini.find("File=0,100,100,550,500"));
}

TEST_F(MainFormTest, ToolBarAndStatusAreaVisibilityComeBackAtClose)
{
    WriteSettings("[Window]\r\nToolbar=0\r\nStatus=1\r\n");
    Program program(ProgramFolder());
    ASSERT_NE(nullptr, program.Start(Quoted(StartFolder())));
    EXPECT_EQ(0, program.Close());
    const std::string ini = ProgramFile("velmora.ini");
    EXPECT_NE(std::string::npos, ini.find("Toolbar=0"));
    EXPECT_NE(std::string::npos, ini.find("Status=1"));
}

class MainFormWindowTest : public WindowTest
{
};

// The process's error mode as it is now.
UINT CurrentErrorMode()
{
    const UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

TEST_F(MainFormWindowTest, TheWindowGivesBackTheErrorModeItFound)
{
    const UINT outside = CurrentErrorMode();
    const UINT before = SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX;
    SetErrorMode(before);
    fwtest::TempFolder program;
    fwtest::ScopedOverride programFolder(ProgramFolderOverride, program.Path() + "\\");
    auto form = std::make_unique<TMainForm>(nullptr);
    // A drive without a medium gives an error code, not a system box, while it is up.
    EXPECT_TRUE(CurrentErrorMode() & SEM_FAILCRITICALERRORS);
    form.reset();
    EXPECT_EQ(before, CurrentErrorMode());
    SetErrorMode(outside);
}

TEST_F(MainFormWindowTest, TheListReloadsWhenAnotherProgramChangesTheFolder)
{
    fwtest::TempFolder temp;
    temp.WriteFile("old.txt", "x");
    // A program folder with no settings file: the defaults, AutoRefresh on among them.
    fwtest::TempFolder program;
    fwtest::ScopedOverride programFolder(ProgramFolderOverride, program.Path() + "\\");
    auto form = std::make_unique<TMainForm>(nullptr);
    form->Show();
    ASSERT_TRUE(form->Options().AutoRefresh);
    form->FileView->SetFolder(temp.Path());
    EXPECT_EQ(form->FileView->Folder(), form->SHChangeNotify->Folder());
    EXPECT_TRUE(form->SHChangeNotify->Active());
    form->FileView->SetFocused(form->FileView->Files()->IndexOfName("old.txt"));

    temp.WriteFile("new.txt", "x");
    EXPECT_TRUE(
        PumpUntil([&] { return form->FileView->Files()->IndexOfName("new.txt") >= 0; }, 15000));
    ASSERT_NE(nullptr, form->FileView->GetItemFocused());
    EXPECT_EQ("old.txt", form->FileView->GetItemFocused()->GetFullName());
    EXPECT_TRUE(exceptions.empty());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
