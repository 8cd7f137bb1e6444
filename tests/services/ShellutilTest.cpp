#include "services/Shellutil.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "services/Fileutil.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <thread>

namespace
{

// ---- The waited-for program --------------------------------------------------------------
//
// ExecuteFileTest.WaitPumpsMessages starts this test program a second time with
// VELMORA_WAIT_CHILD set to a name prefix. That copy signals "<prefix>started", waits for
// "<prefix>go" and ends before any test runs; the parent sets "go" only from a message handled
// while ExecuteFile waits, so the child ends only if the wait pumps messages.
const char ChildVariable[] = "VELMORA_WAIT_CHILD";

const bool ChildRoleChecked = [] {
    char prefix[128];
    const DWORD length = ::GetEnvironmentVariableA(ChildVariable, prefix, sizeof prefix);
    if (length == 0 || length >= sizeof prefix)
        return false;
    const std::string started = std::string(prefix) + "started", go = std::string(prefix) + "go";
    vcl::KernelHandle startedEvent(::OpenEventA(EVENT_MODIFY_STATE, FALSE, started.c_str()));
    vcl::KernelHandle goEvent(::OpenEventA(SYNCHRONIZE, FALSE, go.c_str()));
    if (startedEvent && goEvent)
    {
        ::SetEvent(startedEvent.get());
        // Bounded, so that a parent that never answers fails its test instead of hanging.
        ::WaitForSingleObject(goEvent.get(), 60000);
    }
    ::ExitProcess(0);
    return true;
}();

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class ShellutilFiles : public ::testing::Test
{
  protected:
    fwtest::TempFolder temp;
    const AnsiString dir = temp.Path();

    AnsiString MakeFile(const AnsiString &name, const std::string &content = "text")
    {
        const AnsiString path = dir + "\\" + name;
        vcl::KernelHandle file(
            ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        EXPECT_TRUE(file) << path;
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()),
                                &written, nullptr));
        return path;
    }

    AnsiString MakeFolder(const AnsiString &name)
    {
        const AnsiString path = dir + "\\" + name;
        EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path;
        return path;
    }

    static bool Exists(const AnsiString &path)
    {
        return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// ---- ExecuteFile ---------------------------------------------------------------------------

using ExecuteFileTest = ShellutilFiles;

TEST_F(ExecuteFileTest, RefusesWhatTheShellCannotStart)
{
    const AnsiString unassociated = MakeFile("data.velmoranoprogram");
    const AnsiString tooLong = dir + "\\" + AnsiString(MAX_PATH, 'n') + ".exe";
    const struct
    {
        AnsiString File, Folder;
    } cases[] = {
        {dir + "\\missing.txt", ""},
        {unassociated, ""},
        {"", ""},
        {tooLong, ""},
        {"cmd.exe", dir + "\\" + AnsiString(MAX_PATH, 'f')}, // working folder too long
    };
    for (const auto &c : cases)
        for (bool wait : {false, true})
            EXPECT_FALSE(Fileutil::ExecuteFile(c.File, "/c exit 0", c.Folder, wait))
                << c.File.substr(0, 80) << " wait " << wait;
}

// A refusal leaves its reason as the thread's last error, for the error box: a document whose
// type has no program is said to be one, not a program of a bad format (Wine's code for it).
TEST_F(ExecuteFileTest, ARefusalLeavesTheShellsReason)
{
    const struct
    {
        AnsiString File;
        DWORD Error;
    } cases[] = {
        {MakeFile("data.velmoranoprogram"), ERROR_NO_ASSOCIATION},
        {dir + "\\missing.velmoranoprogram", ERROR_FILE_NOT_FOUND},
        {dir + "\\no folder\\missing.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto &c : cases)
    {
        ::SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(Fileutil::ExecuteFile(c.File, "", "", false)) << c.File;
        EXPECT_EQ(c.Error, ::GetLastError()) << c.File;
    }
}

TEST_F(ExecuteFileTest, WaitsForAProgramThatEndsAtOnce)
{
    EXPECT_TRUE(Fileutil::ExecuteFile("cmd.exe", "/c exit 0", "", true));
}

TEST_F(ExecuteFileTest, WaitGivesTheProgramsExitCode)
{
    for (unsigned long expected : {0ul, 1ul, 7ul, 255ul})
    {
        unsigned long code = 12345;
        ASSERT_TRUE(Fileutil::ExecuteFile("cmd.exe", "/c exit " + std::to_string(expected), "",
                                          true, &code));
        EXPECT_EQ(expected, code);
    }
}

TEST_F(ExecuteFileTest, WaitReturnsAfterTheProgramHasDoneItsWork)
{
    // The program runs in the given folder; its output is there as soon as the call returns.
    ASSERT_TRUE(Fileutil::ExecuteFile("cmd.exe", "/c echo done> out.txt", dir, true));
    EXPECT_TRUE(Exists(dir + "\\out.txt"));
}

TEST_F(ExecuteFileTest, WaitPumpsMessages)
{
    char module[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    const std::string prefix = "velmora-wait-" + std::to_string(::GetCurrentProcessId()) + "-";
    vcl::KernelHandle started(::CreateEventA(nullptr, TRUE, FALSE, (prefix + "started").c_str()));
    vcl::KernelHandle go(::CreateEventA(nullptr, TRUE, FALSE, (prefix + "go").c_str()));
    ASSERT_TRUE(started && go);

    // Once the child runs, a message is posted to this thread; only a wait that handles
    // messages lets the child go.
    const UINT ping = WM_APP + 17;
    const DWORD mainThread = ::GetCurrentThreadId();
    MSG probe; // makes sure this thread has a message queue to post to
    ::PeekMessageA(&probe, nullptr, 0, 0, PM_NOREMOVE);
    std::thread poster([&] {
        if (::WaitForSingleObject(started.get(), 60000) == WAIT_OBJECT_0)
            ::PostThreadMessageA(mainThread, ping, 0, 0);
    });
    bool waiting = false, handledWhileWaiting = false;
    const TMessageEvent savedOnMessage = Application->OnMessage;
    Application->OnMessage = [&](MSG &Msg, bool &Handled) {
        if (Msg.message != ping)
            return;
        Handled = true;
        handledWhileWaiting = waiting;
        ::SetEvent(go.get());
    };

    ::SetEnvironmentVariableA(ChildVariable, prefix.c_str());
    waiting = true;
    const bool result = Fileutil::ExecuteFile(AnsiString(module, length), "", "", true);
    waiting = false;
    ::SetEnvironmentVariableA(ChildVariable, nullptr);
    ::SetEvent(started.get()); // lets the poster end even if the child never started
    poster.join();
    Application->OnMessage = savedOnMessage;
    MSG leftover; // a ping that came after the wait ended
    while (::PeekMessageA(&leftover, nullptr, ping, ping, PM_REMOVE))
    {
    }

    EXPECT_TRUE(result);
    EXPECT_TRUE(handledWhileWaiting);
}

// ---- ShowProperties ------------------------------------------------------------------------

TEST_F(ShellutilFiles, ShowPropertiesRefusesMissingAndOverlongPaths)
{
    EXPECT_FALSE(Fileutil::ShowProperties(dir + "\\missing.txt"));
    EXPECT_FALSE(Fileutil::ShowProperties(""));
    EXPECT_FALSE(Fileutil::ShowProperties(dir + "\\" + AnsiString(MAX_PATH, 'p')));
}

// ---- GetDropEffect -------------------------------------------------------------------------

// Puts a "Preferred DropEffect" block with the given bytes on the clipboard, or only empties
// it when Data is null.
void PutDropEffect(const void *Data, SIZE_T Size)
{
    const UINT format = ::RegisterClipboardFormatA("Preferred DropEffect");
    ASSERT_NE(0u, format);
    ASSERT_TRUE(::OpenClipboard(Application->Handle()));
    ::EmptyClipboard();
    if (Data)
    {
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, Size);
        ASSERT_NE(nullptr, block);
        std::memcpy(::GlobalLock(block), Data, Size);
        ::GlobalUnlock(block);
        if (!::SetClipboardData(format, block))
            ::GlobalFree(block);
    }
    ::CloseClipboard();
}

TEST(GetDropEffectTest, EmptyClipboardGivesNoEffect)
{
    PutDropEffect(nullptr, 0);
    EXPECT_EQ(0, Fileutil::GetDropEffect());
}

TEST(GetDropEffectTest, MoveBitWinsOverCopyBit)
{
    const struct
    {
        DWORD Value;
        int Effect;
    } cases[] = {
        {DROPEFFECT_COPY, 1},
        {DROPEFFECT_MOVE, 2},
        {DROPEFFECT_COPY | DROPEFFECT_LINK, 1}, // 5
        {DROPEFFECT_COPY | DROPEFFECT_MOVE, 2}, // 3
        {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, 2},
        {DROPEFFECT_LINK, 0},
        {DROPEFFECT_NONE, 0},
    };
    for (const auto &c : cases)
    {
        PutDropEffect(&c.Value, sizeof c.Value);
        EXPECT_EQ(c.Effect, Fileutil::GetDropEffect()) << "value " << c.Value;
    }
    PutDropEffect(nullptr, 0);
}

TEST(GetDropEffectTest, BlockTooShortForTheValueGivesNoEffect)
{
    const WORD shortValue = DROPEFFECT_MOVE;
    PutDropEffect(&shortValue, sizeof shortValue);
    // The block keeps the size asked for (GlobalSize 2), so a four-byte read would overrun it.
    EXPECT_EQ(0, Fileutil::GetDropEffect());
    PutDropEffect(nullptr, 0);
}

// ---- Shortcuts -----------------------------------------------------------------------------

// The shell link hands back the short (8.3) form of the target; compare long forms.
AnsiString LongPath(const AnsiString &Path)
{
    char buffer[MAX_PATH];
    const DWORD length = ::GetLongPathNameA(Path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? AnsiString(buffer, length) : Path;
}

using ShortcutTest = ShellutilFiles;

TEST_F(ShortcutTest, RoundTripKeepsTheTargetAndItsExtension)
{
    MakeFolder("docs");
    MakeFolder("links");
    const struct
    {
        AnsiString Target, Link;
    } cases[] = {
        {MakeFile("docs\\report.txt"), "report.txt.lnk"},
        {MakeFile("docs\\Long Name Document.velmora"), "Long Name Document.velmora.lnk"},
        {dir + "\\docs", "docs.lnk"},
        {dir + "\\docs\\", "docs.lnk"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(1, Fileutil::CreateShortcut(c.Target, dir + "\\links")) << c.Target;
        const AnsiString link = dir + "\\links\\" + c.Link;
        ASSERT_TRUE(Exists(link)) << link;
        const AnsiString target = Fileutil::GetShortcutTarget(link);
        ASSERT_FALSE(target.empty()) << link;
        EXPECT_EQ(0, ::lstrcmpiA(LongPath(Fileutil::StripLastSlash(c.Target)).c_str(),
                                 LongPath(Fileutil::StripLastSlash(target)).c_str()))
            << c.Target << " -> " << target;
        ::DeleteFileA(link.c_str());
    }
}

TEST_F(ShortcutTest, FailureWritesNothingAndIsNegative)
{
    const AnsiString target = MakeFile("report.txt");
    const struct
    {
        AnsiString Target, Folder;
    } cases[] = {
        {target, dir + "\\missing"},                      // folder does not exist
        {target, dir + "\\" + AnsiString(MAX_PATH, 'f')}, // shortcut name too long
        {dir + "\\" + AnsiString(MAX_PATH, 't'), dir},    // target too long
        {"", dir},
    };
    for (const auto &c : cases)
        EXPECT_LT(Fileutil::CreateShortcut(c.Target, c.Folder), 0) << c.Target.substr(0, 80);
    // Only the target itself is in the folder.
    WIN32_FIND_DATAA data;
    vcl::FindHandle find(::FindFirstFileA((dir + "\\*.lnk").c_str(), &data));
    EXPECT_FALSE(find);
}

TEST_F(ShortcutTest, NonShortcutHasNoTarget)
{
    const AnsiString text = MakeFile("plain.lnk", "this is not a shell link");
    EXPECT_EQ("", Fileutil::GetShortcutTarget(MakeFile("plain.txt")));
    EXPECT_EQ("", Fileutil::GetShortcutTarget(text));
    EXPECT_EQ("", Fileutil::GetShortcutTarget(MakeFile("empty.lnk", "")));
    EXPECT_EQ("", Fileutil::GetShortcutTarget(dir + "\\missing.lnk"));
    EXPECT_EQ("", Fileutil::GetShortcutTarget(""));
}

// ---- GetShellFolderPath --------------------------------------------------------------------

const char ShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

TEST(GetShellFolderPathTest, KnownNamesMatchTheShell)
{
    const struct
    {
        const char *Name;
        int Folder;
    } cases[] = {
        {"Desktop", CSIDL_DESKTOPDIRECTORY},
        {"Start Menu", CSIDL_STARTMENU},
        {"Personal", CSIDL_PERSONAL},
    };
    for (const auto &c : cases)
    {
        char expected[MAX_PATH] = {};
        ASSERT_EQ(S_OK,
                  ::SHGetFolderPathA(nullptr, c.Folder, nullptr, SHGFP_TYPE_CURRENT, expected));
        const AnsiString path = Fileutil::GetShellFolderPath(c.Name);
        EXPECT_EQ(0, ::lstrcmpiA(expected, path.c_str())) << c.Name << ": " << path;
    }
}

TEST(GetShellFolderPathTest, UnknownNameGivesEmptyText)
{
    EXPECT_EQ("", Fileutil::GetShellFolderPath("Velmora No Such Folder"));
}

// A value of the test's own, longer than any fixed path buffer, removed afterwards.
TEST(GetShellFolderPathTest, LongValueComesBackWhole)
{
    const AnsiString name = "Velmora Test " + std::to_string(::GetCurrentProcessId());
    const AnsiString value = "C:\\" + AnsiString(400, 'v');
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, ShellFoldersKey, 0, KEY_SET_VALUE, &key));
    const LONG written = ::RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE *>(value.c_str()),
                                          static_cast<DWORD>(value.size() + 1));
    const AnsiString read = Fileutil::GetShellFolderPath(name);
    ::RegDeleteValueA(key, name.c_str());
    ::RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, written);
    EXPECT_EQ(value, read);
}

} // namespace
