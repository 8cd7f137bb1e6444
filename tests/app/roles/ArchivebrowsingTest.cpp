// Archive browsing: the rules (paths, focus, title, what opening does, when an extracted member
// may start) directly, and a real main window walking archives of every kind made in the test
// by the program's own archive classes and the archiver stand-ins, driven by keys sent to the
// file list. Starting a member goes through the launch seam; questions and boxes are answered
// by fakes.
#include "ListClicks.h"

#include "app/commands/Commandcontext.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Archivecommands.h"
#include "app/roles/Dragdrop.h"
#include "app/roles/Filecommands.h"
#include "app/roles/Navigation.h"
#include "app/rules/Functionkeys.h"
#include "app/window/Main.h"
#include "app/window/Statuspanels.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "operations/Archive.h"
#include "operations/Extraction.h"
#include "operations/Zip.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Opsink.h"
#include "services/Dropsource.h"
#include "services/Fileutil.h"
#include "support/HandMadeArchives.h"
#include "support/MessagePump.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

// --- Rules -----------------------------------------------------------------------------------

TEST(ArchiveRules, TargetFolderMovesOneLevelOrToTheNamedPlace)
{
    struct Case
    {
        const char *Current, *Name, *Expected;
    } cases[] = {
        {"", "src", "src"},
        {"src", "lib", "src\\lib"},
        {"src\\lib", "..", "src"},
        {"src", "..", ""},
        {"", "..", ""},
        {"src\\lib", "\\", ""},
        {"src\\lib", "", ""},
        {"x", "\\a\\b", "a\\b"},
        {"x", "\\a\\b\\", "a\\b"},
        {"src", "lib\\", "src\\lib"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Expected, ArchiveTargetFolder(c.Current, c.Name)) << c.Current << "|" << c.Name;
}

TEST(ArchiveRules, FocusAfterAMoveIsTheFolderLeft)
{
    struct Case
    {
        const char *Current, *Name, *Expected;
    } cases[] = {
        {"src\\lib", "..", "lib"}, {"src", "..", "src"}, {"src\\lib\\deep", "\\", "src"},
        {"src", "\\", "src"},      {"", "\\", ""},       {"src", "lib", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Expected, ArchiveFocusAfter(c.Current, c.Name)) << c.Current << "|" << c.Name;
    EXPECT_TRUE(LeavesArchive("", ".."));
    EXPECT_FALSE(LeavesArchive("src", ".."));
    EXPECT_FALSE(LeavesArchive("", "\\"));
}

TEST(ArchiveRules, FolderTextAndTitle)
{
    EXPECT_EQ("C:\\dl\\a.zip", ArchiveViewFolder("C:\\dl\\a.zip", ""));
    EXPECT_EQ("C:\\dl\\a.zip\\src\\lib", ArchiveViewFolder("C:\\dl\\a.zip", "src\\lib"));
    EXPECT_EQ("a.zip", ArchiveTitle("C:\\dl\\a.zip", ""));
    EXPECT_EQ("lib", ArchiveTitle("C:\\dl\\a.zip", "src\\lib"));
    EXPECT_EQ("src", ArchiveTitle("C:\\dl\\a.zip", "src"));
    EXPECT_EQ("src\\x.c", MemberPathOf("src", "x.c"));
    EXPECT_EQ("x.c", MemberPathOf("", "x.c"));
    EXPECT_EQ("C:\\tmp\\src\\x.c", ExtractedMemberPath("C:\\tmp\\", "src\\x.c"));
}

TEST(ArchiveRules, AnAddressIsSplitAtTheFirstArchiveFile)
{
    // Files of the fake disk; "C:\\dl.zip" is a folder.
    const auto isFile = [](const AnsiString &Path) {
        return Path == "C:\\dl\\a.zip" || Path == "C:\\dl.zip\\b.zip" ||
               Path == "C:\\dl\\notes.txt";
    };
    struct Case
    {
        const char *Path, *ArchiveFile, *Folder;
    } cases[] = {
        {"C:\\dl\\a.zip\\src\\lib", "C:\\dl\\a.zip", "src\\lib"},
        {"C:\\dl\\a.zip", "C:\\dl\\a.zip", ""},
        {"C:\\dl\\a.zip\\", "C:\\dl\\a.zip", ""},
        {"C:\\dl.zip\\b.zip\\x", "C:\\dl.zip\\b.zip", "x"},
        {"C:\\dl\\notes.txt\\x", "", ""},
        {"C:\\dl\\gone.zip\\x", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases)
    {
        const TArchiveAddress address = SplitArchiveAddress(c.Path, isFile);
        EXPECT_EQ(c.ArchiveFile, address.ArchiveFile) << c.Path;
        EXPECT_EQ(c.Folder, address.Folder) << c.Path;
    }
}

TEST(ArchiveRules, OpeningAnEntry)
{
    EXPECT_EQ(aoClose, ArchiveOpenAction(fkFolder, "..", ""));
    EXPECT_EQ(aoChangeFolder, ArchiveOpenAction(fkFolder, "..", "src"));
    EXPECT_EQ(aoChangeFolder, ArchiveOpenAction(fkFolder, "lib", ""));
    EXPECT_EQ(aoCloseAndDrive, ArchiveOpenAction(fkDrive, "C", "src"));
    EXPECT_EQ(aoOpenMember, ArchiveOpenAction(fkFile, "x.c", "src"));
}

TEST(ArchiveRules, OnlyAFileThisExtractionWroteIsStarted)
{
    EXPECT_TRUE(MemberWasExtracted(false, true, 0));
    EXPECT_FALSE(MemberWasExtracted(false, false, 0)); // missing library, unreadable archive
    EXPECT_FALSE(MemberWasExtracted(true, true, feSkip));
    EXPECT_FALSE(MemberWasExtracted(true, true, 0));
    EXPECT_TRUE(MemberWasExtracted(true, true, feOverwrite));
    EXPECT_TRUE(MemberWasExtracted(true, true, feOverwrite | feAll));
    EXPECT_FALSE(MemberWasExtracted(false, true, feCancel));
}

// --- The main window -------------------------------------------------------------------------

AnsiString BinFolder()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return ExtractFilePath(path);
}

const char *const KindNames[] = {"a.zip", "a.rar", "a.arj", "a.ace"};
const char *const Programs[] = {"", "rar.exe", "arj.exe", "ace32.exe"};

class ArchiveBrowsingTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char *need : {"ZIPDLL.DLL", "UNZDLL.DLL", "UnRAR.dll", "UnACE.dll", "rar.exe",
                                 "arj.exe", "ace32.exe"})
            ASSERT_TRUE(FileExists(BinFolder() + need))
                << need << " is not beside the tests, which the build makes it with";
        for (const char *folder : {"src", "src\\src", "src\\src\\lib", "open"})
            ASSERT_TRUE(CreateDirectoryA((Temp / folder).c_str(), nullptr));
        Temp.WriteFile("src\\readme.txt", "read me");
        Temp.WriteFile("src\\src\\main.c", "int main;");
        Temp.WriteFile("src\\src\\lib\\x.c", "x-content");
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            Boxes.push_back(Text);
            return IDOK;
        };
        OwnProgress = fCopying == nullptr;
        if (OwnProgress)
            fCopying = new TfCopying(nullptr);
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Status().DiskSpaceFunc = [](const AnsiString &, uint64_t &Total, uint64_t &Free) {
            Total = Free = 1;
        };
        Form->IniFile()->WriteString("Program", "ARJ", BinFolder() + "arj.exe");
        Form->Show();
        Arc().LaunchFunc = [this](const AnsiString &File) {
            Launched.push_back(File);
            return LaunchError;
        };
        ProgramTempFolder = Arc().TempFolderFunc;
        Arc().TempFolderFunc = [this] { return Temp / "open\\"; };
        Arc().AskFileExistsFunc = [this](const TFile *, char *) {
            ++Asked;
            return Answer;
        };
        Go(Temp.Path());
    }
    void TearDown() override
    {
        if (Form)
            Form->IniFile()->DeleteKey("Program", "ARJ");
        Form.reset();
        if (OwnProgress)
        {
            delete fCopying;
            fCopying = nullptr;
        }
        Application->MessageBoxFunc = nullptr;
        ZipLibraryLoader = LoadZipLibrary;
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    // Makes Name in the test folder from src: readme.txt, src\main.c and src\lib\x.c.
    void MakeArchive(const AnsiString &Name, const AnsiString &Password = AnsiString())
    {
        const uint8_t kind = Fileutil::GetArcType(Name);
        std::unique_ptr<TArchive> archive = NewArchive(kind, WindowOperationSink());
        archive->FileName = Temp / Name;
        archive->ArchiverPath = BinFolder() + Programs[kind];
        archive->AddFlags = afAdd;
        archive->Level = clFast;
        archive->Password = Password;
        for (const char *n : {"readme.txt", "src\\main.c", "src\\lib\\x.c"})
            archive->Names.Add(n);
        const AnsiString old = GetCurrentDir();
        SetCurrentDir(Temp / "src");
        archive->Add();
        SetCurrentDir(old);
        ASSERT_TRUE(FileExists(Temp / Name)) << Name;
        Form->FileView->Refresh("", false);
    }

    TArchiveBrowsing &Arc() { return Form->ArchiveBrowsing(); }
    void Go(const AnsiString &Folder) { Form->FileView->SetFolder(Folder); }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    AnsiString Focused() const
    {
        const TFile *f = Form->FileView->GetItemFocused();
        return f ? f->GetFullName() : AnsiString("(none)");
    }
    void Focus(const AnsiString &Name)
    {
        const int i = Form->FileView->Files()->IndexOfName(Name);
        ASSERT_GE(i, 0) << Name << " in " << Shown();
        Form->FileView->SetFocused(i);
    }
    void Key(WORD VirtualKey)
    {
        SendMessageA(Form->FileView->Handle(), WM_KEYDOWN, VirtualKey, 1);
        SendMessageA(Form->FileView->Handle(), WM_KEYUP, VirtualKey, 0xC0000001);
        Pump();
    }
    void Enter(const AnsiString &Name)
    {
        Focus(Name);
        Key(VK_RETURN);
    }
    // The entries shown apart from the drive entries.
    std::vector<AnsiString> Entries() const
    {
        std::vector<AnsiString> names;
        TFiles *files = Form->FileView->Files();
        for (int i = 0; i < files->Count(); ++i)
            if (files->Get(i)->GetKind() != fkDrive)
                names.push_back(files->Get(i)->GetFullName());
        return names;
    }

    fwtest::ScopedOverride<TArchivePasswordPrompt> keepPrompt{ArchivePasswordPrompt};
    fwtest::TempFolder Temp;
    // The window's settings and the files it writes at close stay in a folder of the test's.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    std::vector<AnsiString> Boxes, Launched;
    unsigned long LaunchError = 0; // what starting an extracted member answers
    // Where the window extracts members by itself: its temporary folder of the run.
    std::function<AnsiString()> ProgramTempFolder;
    int Asked = 0;
    int Answer = feOverwrite;
    bool OwnProgress = false;
};

TEST_F(ArchiveBrowsingTest, EveryKindIsWalkedIntoItsFoldersAndLeftByKeys)
{
    for (const char *name : KindNames)
    {
        SCOPED_TRACE(name);
        MakeArchive(name);
        const AnsiString archive = Temp / name;
        Enter(name);
        ASSERT_TRUE(Form->InArchive());
        EXPECT_EQ(archive, Shown());
        EXPECT_EQ(name, Form->FileView->Title());
        EXPECT_EQ((std::vector<AnsiString>{"..", "src", "readme.txt"}), Entries());

        Enter("src");
        EXPECT_EQ(archive + "\\src", Shown());
        EXPECT_EQ("src", Form->FileView->Title());
        EXPECT_EQ((std::vector<AnsiString>{"..", "lib", "main.c"}), Entries());
        Enter("lib");
        EXPECT_EQ(archive + "\\src\\lib", Shown());
        EXPECT_EQ((std::vector<AnsiString>{"..", "x.c"}), Entries());

        // Backspace goes one level, and only one: the list's own Backspace does not follow.
        Key(VK_BACK);
        EXPECT_EQ(archive + "\\src", Shown());
        EXPECT_EQ("lib", Focused());
        Enter("lib");
        Enter("..");
        EXPECT_EQ(archive + "\\src", Shown());
        EXPECT_EQ("lib", Focused());
        // Up goes through the archive too.
        Form->Navigation().Up1Click(nullptr);
        EXPECT_EQ(archive, Shown());
        EXPECT_EQ("src", Focused());
        Enter("src");
        Enter("lib");
        Key(VK_OEM_5); // "\"
        EXPECT_EQ(archive, Shown());
        EXPECT_EQ("src", Focused());
        ASSERT_TRUE(Form->InArchive());

        // ".." at the root leaves, with the archive focused.
        Enter("..");
        EXPECT_FALSE(Form->InArchive());
        EXPECT_EQ(Temp.Path(), Shown());
        EXPECT_EQ(name, Focused());

        Enter(name);
        Enter("src");
        Key(VK_ESCAPE);
        EXPECT_FALSE(Form->InArchive());
        EXPECT_EQ(Temp.Path(), Shown());
        EXPECT_EQ(name, Focused());

        Enter(name);
        Key(VK_BACK);
        EXPECT_FALSE(Form->InArchive());
        EXPECT_EQ(Temp.Path(), Shown());
        EXPECT_EQ(name, Focused());
        EXPECT_EQ(Form->Navigation().LastFolder(), Temp.Path());
    }
    // Nothing inside an archive became a visit of the history, and leaving was no new visit.
    for (const AnsiString &entry : Form->Navigation().History().BackEntries())
        EXPECT_EQ(AnsiString::npos, entry.find(".zip")) << entry;
    EXPECT_EQ(Temp.Path(), Form->Navigation().History().Current());
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(ArchiveBrowsingTest, EnterOnAMemberOfEveryKindExtractsAndStartsIt)
{
    for (const char *name : KindNames)
    {
        SCOPED_TRACE(name);
        MakeArchive(name);
        Launched.clear();
        Asked = 0;
        const AnsiString copy = Temp / "open\\src\\lib\\x.c";
        DeleteFileA(copy.c_str());
        Enter(name);
        Enter("src");
        Enter("lib");
        Enter("x.c");
        EXPECT_EQ((std::vector<AnsiString>{copy}), Launched);
        EXPECT_EQ("x-content", Temp.ReadFile("open\\src\\lib\\x.c"));
        EXPECT_EQ(0, Asked);
        // The archive is still shown where it was.
        EXPECT_EQ(Temp / name + "\\src\\lib", Shown());

        // Opened again: the copy there is the program's own, replaced without a question and
        // started again.
        Temp.WriteFile("open\\src\\lib\\x.c", "edited");
        Answer = feSkip;
        Enter("x.c");
        EXPECT_EQ(0, Asked);
        EXPECT_EQ((std::vector<AnsiString>{copy, copy}), Launched);
        EXPECT_EQ("x-content", Temp.ReadFile("open\\src\\lib\\x.c"));
        Key(VK_ESCAPE);
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// A member whose extracted copy cannot be started (no program for its type, say) is not left
// without a word: the error box names the copy with the system's reason, as for a file of the
// disk.
TEST_F(ArchiveBrowsingTest, AMemberThatCannotBeStartedGetsTheErrorBoxNamingIt)
{
    MakeArchive("a.zip");
    Enter("a.zip");
    const AnsiString copy = Temp / "open\\readme.txt";
    for (const unsigned long error : {ERROR_NO_ASSOCIATION, ERROR_BAD_EXE_FORMAT})
    {
        SCOPED_TRACE(error);
        Boxes.clear();
        Launched.clear();
        LaunchError = error;
        Enter("readme.txt");
        EXPECT_EQ((std::vector<AnsiString>{copy}), Launched);
        ASSERT_EQ(1u, Boxes.size());
        EXPECT_EQ(LaunchFailureText(copy, error), Boxes[0]);
        EXPECT_NE(AnsiString::npos, Boxes[0].find(copy));
        EXPECT_EQ(AnsiString::npos, Boxes[0].find("%1"));
    }
    // Started, it says nothing.
    Boxes.clear();
    LaunchError = 0;
    Enter("readme.txt");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// A member opened or viewed is extracted into the program's own temporary folder of the run
// (below the system's), not among other programs' files, and it goes when the window does.
TEST_F(ArchiveBrowsingTest, MembersOpenedOrViewedAreExtractedForTheRunAndGoWithTheWindow)
{
    Arc().TempFolderFunc = ProgramTempFolder;
    std::vector<AnsiString> viewed;
    Form->ArchiveCommands().Prompts().Run = [&](const AnsiString &, const AnsiString &File) {
        viewed.push_back(File);
        return 0ul;
    };
    MakeArchive("a.zip");
    Enter("a.zip");
    Enter("src");
    Enter("lib");
    Enter("x.c");
    const AnsiString run =
        Fileutil::GetTempDir() +
        Format("$Velmora%lu$", static_cast<unsigned long>(GetCurrentProcessId()));
    const AnsiString copy = run + "\\src\\lib\\x.c";
    EXPECT_EQ((std::vector<AnsiString>{copy}), Launched);
    std::ifstream extracted(copy.c_str(), std::ios::binary);
    EXPECT_EQ("x-content", std::string(std::istreambuf_iterator<char>(extracted), {}));
    extracted.close();
    EXPECT_FALSE(FileExists(Fileutil::GetTempDir() + "src\\lib\\x.c"));
    Form->ArchiveCommands().ViewText1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{"\"" + copy + "\""}), viewed);
    Key(VK_ESCAPE);

    Form.reset();
    EXPECT_FALSE(FileExists(copy));
    EXPECT_FALSE(Fileutil::DirExists(run));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// Inside an archive a member shows the time its file had when it was added, as the disk shows
// files (the clock time the archiver stamped), and ".." the archive file's own time; the
// question before replacing a copy of the member gives the same time.
TEST_F(ArchiveBrowsingTest, MembersShowTheTimeTheirFilesHadAndTheParentTheArchives)
{
    // Summer, and an even second: a DOS stamp counts in two-second steps.
    const SYSTEMTIME added{2021, 6, 2, 15, 8, 30, 0, 0};
    FILETIME when{};
    ASSERT_TRUE(SystemTimeToFileTime(&added, &when));
    HANDLE file = CreateFileA((Temp / "src\\readme.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &when));
    CloseHandle(file);
    const auto ticks = [](const FILETIME &T) {
        return (uint64_t(T.dwHighDateTime) << 32) | T.dwLowDateTime;
    };
    std::vector<uint64_t> asked;
    Arc().AskFileExistsFunc = [&](const TFile *Member, char *) {
        asked.push_back(ticks(Member->WriteTime));
        return feSkip;
    };
    ASSERT_TRUE(CreateDirectoryA((Temp / "out").c_str(), nullptr));
    for (const char *name : KindNames)
    {
        SCOPED_TRACE(name);
        MakeArchive(name);
        WIN32_FILE_ATTRIBUTE_DATA archive{};
        ASSERT_TRUE(GetFileAttributesExA((Temp / name).c_str(), GetFileExInfoStandard, &archive));
        Enter(name);
        TFiles *files = Form->FileView->Files();
        const int member = files->IndexOfName("readme.txt");
        ASSERT_GE(member, 0);
        uint64_t stamped = ticks(when);
        if (AnsiString(name) == "a.arj")
        {
            // arj.exe, the Win32 ARJ, stamps a file by today's offset from UTC: in winter a
            // summer file an hour late. The list shows the clock time it stamped.
            FILETIME local{};
            SYSTEMTIME clock{};
            ASSERT_TRUE(FileTimeToLocalFileTime(&when, &local));
            ASSERT_TRUE(FileTimeToSystemTime(&local, &clock));
            EXPECT_EQ(
                Format("%04d-%02d-%02d %02d:%02d", clock.wYear, clock.wMonth, clock.wDay,
                       clock.wHour, clock.wMinute),
                Fileutil::GetTimeFormatA(files->Get(member)->WriteTime, Fileutil::tfDateTime));
            stamped = ticks(files->Get(member)->WriteTime);
        }
        else
            EXPECT_EQ(ticks(when), ticks(files->Get(member)->WriteTime));
        EXPECT_EQ(ticks(archive.ftLastWriteTime),
                  ticks(files->Get(files->IndexOfName(".."))->WriteTime));
        Temp.WriteFile("out\\readme.txt", "an earlier copy");
        asked.clear();
        TStringList names;
        names.AddObject("readme.txt", files->Get(member));
        int flags = 0;
        Arc().ExtractArchive(Temp / name, Temp / "out", flags, &names);
        EXPECT_EQ(std::vector<uint64_t>{stamped}, asked);
        Key(VK_ESCAPE);
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// Inside an archive "." and Backspace belong to a type-ahead search while one is being typed,
// as they do outside; with no search typed they go up a level.
TEST_F(ArchiveBrowsingTest, DotAndBackspaceEditATypeAheadSearchInsideAnArchive)
{
    MakeArchive("a.zip");
    const AnsiString archive = Temp / "a.zip";
    Enter("a.zip");
    Enter("src");
    // As typed: the key goes down, its character follows, the key comes up.
    const auto type = [this](WORD VirtualKey, char Char) {
        const HWND list = Form->FileView->Handle();
        SendMessageA(list, WM_KEYDOWN, VirtualKey, 1);
        SendMessageA(list, WM_CHAR, static_cast<BYTE>(Char), 1);
        SendMessageA(list, WM_KEYUP, VirtualKey, 0xC0000001);
        Pump();
    };
    for (char c : std::string("main.c"))
        type(c == '.' ? VK_OEM_PERIOD : static_cast<WORD>(toupper(c)), c);
    EXPECT_EQ(archive + "\\src", Shown());
    EXPECT_EQ("main.c", Form->FileView->FindText());
    EXPECT_EQ("main.c", Focused());
    for (int i = 0; i < 6; ++i)
        type(VK_BACK, '\b');
    EXPECT_EQ(archive + "\\src", Shown());
    EXPECT_EQ("", Form->FileView->FindText());
    // Nothing typed now: Backspace goes up, and so does ".".
    type(VK_BACK, '\b');
    EXPECT_EQ(archive, Shown());
    Enter("src");
    type(VK_OEM_PERIOD, '.');
    EXPECT_EQ(archive, Shown());
    EXPECT_TRUE(Form->InArchive());
}

// A drag out of an archive offers copies of the members extracted for it, never member names
// that a drop target would take for files of its own folder. The copies stay when the drag is
// over, for a target that takes them later (after its drop menu); the next drag replaces them.
TEST_F(ArchiveBrowsingTest, ADragOutOfAnArchiveOffersExtractedCopiesOfTheMembers)
{
    // Files of the folders around, named like the members: none of them may be offered.
    Temp.WriteFile("main.c", "not the member");
    Temp.WriteFile("src\\main.c.bak", "not the member either");
    const AnsiString dragged = "open\\$VelmoraDrag$";
    TDragDropCommands &drag = Form->DragDrop();
    for (const char *name : KindNames)
    {
        SCOPED_TRACE(name);
        MakeArchive(name);
        Enter(name);
        Enter("src");
        TVelmoraFileView &view = *Form->FileView;
        view.Select(view.Files()->IndexOfName("main.c"));
        view.Select(view.Files()->IndexOfName("lib"));
        std::vector<AnsiString> offered;
        std::vector<std::string> contents;
        unsigned types = 0;
        drag.ExecuteDragFunc = [&] {
            types = Form->DropSource->Dragtypes.Bits();
            for (int i = 0; i < Form->DropSource->Files()->Count(); ++i)
                offered.push_back(Form->DropSource->Files()->Strings(i));
            contents = {Temp.ReadFile(dragged + "\\src\\main.c"),
                        Temp.ReadFile(dragged + "\\src\\lib\\x.c")};
        };
        const TRect r = view.ItemRect(view.Files()->Get(view.Files()->IndexOfName("main.c")));
        const int x = r.left + 40, y = (r.top + r.bottom) / 2;
        drag.FileViewMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, x, y);
        drag.FileViewMouseMove(nullptr, TShiftState{ssLeft}, x + 20, y);
        drag.FileViewMouseUp(nullptr, mbLeft, {}, x + 20, y);
        EXPECT_EQ((std::vector<AnsiString>{Temp / dragged + "\\src\\lib",
                                           Temp / dragged + "\\src\\main.c"}),
                  offered);
        EXPECT_EQ((std::vector<std::string>{"int main;", "x-content"}), contents);
        EXPECT_EQ(TDragTypes{dtCopy}.Bits(), types);
        EXPECT_EQ("int main;", Temp.ReadFile(dragged + "\\src\\main.c"));
        EXPECT_FALSE(FileExists(Temp / dragged + "\\left.txt")); // the last drag's copies went
        Temp.WriteFile(dragged + "\\left.txt", "from this drag");
        Key(VK_ESCAPE);
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(ArchiveBrowsingTest, AnEncryptedZipMemberAsksForThePasswordAndExtracts)
{
    MakeArchive("a.zip", "pw");
    std::vector<AnsiString> typed{"pw"};
    int prompts = 0;
    ArchivePasswordPrompt = [&](AnsiString &Out, const AnsiString &) {
        Out = prompts < static_cast<int>(typed.size()) ? typed[prompts] : AnsiString();
        ++prompts;
        return !Out.empty();
    };
    Enter("a.zip");
    Enter("readme.txt");
    EXPECT_EQ(1, prompts);
    EXPECT_EQ((std::vector<AnsiString>{Temp / "open\\readme.txt"}), Launched);
    EXPECT_EQ("read me", Temp.ReadFile("open\\readme.txt"));

    // A wrong password (or none) extracts nothing, says so, and starts nothing.
    typed = {"wrong", "wrong", "wrong"};
    prompts = 0;
    Enter("src");
    Enter("main.c");
    EXPECT_GE(prompts, 1);
    EXPECT_EQ(1u, Launched.size());
    EXPECT_FALSE(FileExists(Temp / "open\\src\\main.c"));
    EXPECT_FALSE(Boxes.empty());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

TEST_F(ArchiveBrowsingTest, AMissingLibraryClosesTheProgressAndSaysSo)
{
    MakeArchive("a.zip");
    Enter("a.zip");
    ZipLibraryLoader = [](const char *, const char *, vcl::LibraryHandle &,
                          TZipLibraryEntry &Exec) {
        Exec = nullptr;
        return 1;
    };
    Enter("readme.txt");
    EXPECT_TRUE(Launched.empty());
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_EQ("UNZDLL.DLL not found!", Boxes[0]);
    EXPECT_FALSE(fCopying->Visible());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    // The archive is still shown and works once the library is back.
    ZipLibraryLoader = LoadZipLibrary;
    Enter("readme.txt");
    EXPECT_EQ(1u, Launched.size());
}

TEST_F(ArchiveBrowsingTest, AnUnreadableArchiveShowsOnlyTheParentEntry)
{
    Temp.WriteFile("bad.zip", std::string(300, 'x'));
    Form->FileView->Refresh("", false);
    Enter("bad.zip");
    ASSERT_TRUE(Form->InArchive());
    EXPECT_EQ(Temp / "bad.zip", Shown());
    EXPECT_EQ((std::vector<AnsiString>{".."}), Entries());
    EXPECT_FALSE(Boxes.empty());
    Enter("..");
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ("bad.zip", Focused());
}

// A damaged archive lists what could be read and says what is wrong once, when it is entered.
// Copying a member out (F5) or opening one reads the archive again; the listing's box is not
// shown a second time. A member the damage left whole comes out without a word; one that cannot
// be had is named in the extraction's own box.
TEST_F(ArchiveBrowsingTest, ADamagedArchivesListingErrorIsShownOnce)
{
    // A RAR archive whose second header fails its check, and a ZIP archive whose second
    // central header is not one.
    std::string rar = fwtest::HandMadeRar4({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    rar[rar.rfind("b.txt") - 1] ^= 0x01;
    Temp.WriteFile("a.rar", rar);
    MakeArchive("a.zip");
    std::string zip = Temp.ReadFile("a.zip");
    const std::size_t second = zip.find("PK\x01\x02", zip.find("PK\x01\x02") + 1);
    ASSERT_NE(std::string::npos, second);
    zip[second + 2] = 'X';
    Temp.WriteFile("a.zip", zip);
    Form->FileView->Refresh("", false);

    const AnsiString target = Temp / "out";
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    Form->Context().Dialogs.SelectDrive = [&](TCustomForm *, AnsiString &Drive,
                                              const AnsiString *) {
        Drive = target.substr(0, 1);
        return static_cast<int>(mrOk);
    };
    Form->Context().Dialogs.FolderPicker = [&](const TSelectFolderParams &Params) {
        *Params.Folder = target;
    };
    struct Case
    {
        const char *Archive, *Member;
        bool Whole; // the member can be extracted
    };
    for (const Case c : {Case{"a.rar", "a.txt", true}, Case{"a.zip", "readme.txt", false}})
    {
        SCOPED_TRACE(c.Archive);
        Boxes.clear();
        Enter(c.Archive);
        ASSERT_TRUE(Form->InArchive());
        EXPECT_EQ((std::vector<AnsiString>{"..", c.Member}), Entries());
        ASSERT_EQ(1u, Boxes.size());
        const AnsiString listing = Boxes[0];

        for (const bool copy : {true, false})
        {
            SCOPED_TRACE(copy ? "copy" : "open");
            Boxes.clear();
            Launched.clear();
            Focus(c.Member);
            if (copy)
                Form->FileCommands().Copy1Click(nullptr);
            else
                Key(VK_RETURN);
            const AnsiString out = (copy ? target : Temp / "open") + "\\" + c.Member;
            EXPECT_EQ(c.Whole, FileExists(out));
            EXPECT_EQ(!copy && c.Whole, !Launched.empty());
            EXPECT_EQ(0, std::count(Boxes.begin(), Boxes.end(), listing));
            EXPECT_EQ(c.Whole ? 0u : 1u, Boxes.size());
            if (!c.Whole && !Boxes.empty())
            {
                EXPECT_NE(AnsiString::npos, Boxes.back().find(c.Member)) << Boxes.back();
            }
            EXPECT_TRUE(Form->InArchive());
        }
        Key(VK_ESCAPE);
    }
}

TEST_F(ArchiveBrowsingTest, ADriveEntryAndAnAddressLeaveTheArchive)
{
    MakeArchive("a.zip");
    Enter("a.zip");
    Enter("src");
    // A folder of the disk typed into the address box.
    Form->cbAddress->SetText(Temp / "open");
    char key = '\r';
    Form->Navigation().cbAddressKeyPress(nullptr, key);
    EXPECT_FALSE(Form->InArchive());
    EXPECT_FALSE(Form->FileView->OwnerData());
    EXPECT_EQ(Temp / "open", Shown());

    Go(Temp.Path());
    Enter("a.zip");
    TFiles *files = Form->FileView->Files();
    int drive = -1;
    for (int i = 0; i < files->Count() && drive < 0; ++i)
        if (files->Get(i)->GetKind() == fkDrive && files->Get(i)->Name() != "/")
            drive = i;
    ASSERT_GE(drive, 0);
    const AnsiString letter = files->Get(drive)->Name();
    Form->FileView->SetFocused(drive);
    Key(VK_RETURN);
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ(0u, Shown().find(letter + ":")) << Shown();
}

TEST_F(ArchiveBrowsingTest, TheAddressOfAFolderInsideAnArchiveOpensItThere)
{
    MakeArchive("a.zip");
    const AnsiString archive = Temp / "a.zip";
    const auto type = [this](const AnsiString &Address) {
        Form->cbAddress->SetText(Address);
        char key = '\r';
        Form->Navigation().cbAddressKeyPress(nullptr, key);
    };
    struct Case
    {
        const char *Typed; // after the archive's path
        const char *Shown; // after the archive's path
        std::vector<AnsiString> Entries;
    };
    const Case cases[] = {
        {"", "", {"..", "src", "readme.txt"}},
        {"\\src\\lib", "\\src\\lib", {"..", "x.c"}},
        {"\\src\\", "\\src", {"..", "lib", "main.c"}},
        {"\\SRC", "\\SRC", {"..", "lib", "main.c"}},
    };
    for (bool fromInside : {false, true})
        for (const Case &c : cases)
        {
            SCOPED_TRACE(AnsiString(c.Typed) + (fromInside ? " from inside" : ""));
            if (fromInside)
                type(archive + "\\src\\lib");
            else
                Go(Temp / "open");
            type(archive + c.Typed);
            ASSERT_TRUE(Form->InArchive());
            EXPECT_EQ(archive + c.Shown, Shown());
            EXPECT_EQ(archive + c.Shown, Form->cbAddress->Text());
            EXPECT_EQ(c.Entries, Entries());
        }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // A folder the archive lacks is not found, and the list stays where it was.
    type(archive + "\\src\\none");
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_EQ(SysErrorMessage(ERROR_PATH_NOT_FOUND), Boxes[0]);
    EXPECT_EQ(archive + "\\SRC", Shown());
    EXPECT_EQ((std::vector<AnsiString>{"..", "lib", "main.c"}), Entries());

    // Entered from another folder, the archive is left for the folder that holds it.
    Go(Temp / "open");
    type(archive + "\\src");
    Enter("..");
    Enter("..");
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ(Temp.Path(), Shown());
    EXPECT_EQ("a.zip", Focused());
}

TEST_F(ArchiveBrowsingTest, EnteringAnArchiveIsAVisitOfTheHistory)
{
    MakeArchive("a.zip");
    const AnsiString archive = Temp / "a.zip";
    TNavigation &nav = Form->Navigation();
    Go(Temp / "open");
    Go(Temp.Path());
    Enter("a.zip");
    Enter("src"); // a move inside the archive is no visit
    nav.Back1Click(nullptr);
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ(Temp.Path(), Shown());
    nav.Foward1Click(nullptr);
    ASSERT_TRUE(Form->InArchive());
    EXPECT_EQ(archive, Shown());
    EXPECT_EQ((std::vector<AnsiString>{"..", "src", "readme.txt"}), Entries());
    nav.Back1Click(nullptr);
    nav.Back1Click(nullptr);
    EXPECT_EQ(Temp / "open", Shown());
    nav.Foward1Click(nullptr);
    nav.Foward1Click(nullptr);
    ASSERT_TRUE(Form->InArchive());

    // Leaving by ".." returns to the folder the archive was entered from: a step back, after
    // which Forward enters the archive again.
    Enter("..");
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ(Temp.Path(), Shown());
    EXPECT_EQ(Temp.Path(), nav.History().Current());
    EXPECT_EQ((std::vector<AnsiString>{archive}), nav.History().ForwardEntries());
    nav.Foward1Click(nullptr);
    EXPECT_TRUE(Form->InArchive());
    EXPECT_EQ(archive, Shown());
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(ArchiveBrowsingTest, ThePopupMenuOpensAndLeaves)
{
    MakeArchive("a.zip");
    Enter("a.zip");
    ASSERT_EQ(3, Arc().pmArchive->Items()->Count());
    EXPECT_EQ("&Open", Arc().Open2->Caption());
    EXPECT_EQ("&Extract", Arc().Extract3->Caption());
    EXPECT_EQ("E&xit", Arc().Close1->Caption());
    EXPECT_TRUE(Arc().Open2->Enabled());
    EXPECT_TRUE(Arc().Extract3->Enabled());
    Focus("readme.txt");
    Arc().Open2Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{Temp / "open\\readme.txt"}), Launched);
    Arc().Close1Click(nullptr);
    EXPECT_FALSE(Form->InArchive());
    EXPECT_EQ("a.zip", Focused());
}

TEST_F(ArchiveBrowsingTest, TheRightButtonAndTheAppsKeyShowTheArchiveMenuOverAMember)
{
    std::vector<TPopupMenu *> shown;
    Form->DragDrop().PopupFunc = [&](TPopupMenu *Menu, int, int) { shown.push_back(Menu); };
    MakeArchive("a.zip");
    Enter("a.zip");
    ASSERT_TRUE(Form->InArchive());

    Focus("readme.txt");
    RightClickItem(*Form->FileView, "readme.txt");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(Arc().pmArchive, shown[0]);

    shown.clear();
    Focus("src");
    Key(VK_APPS);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(Arc().pmArchive, shown[0]);

    // Over ".." there is no menu.
    shown.clear();
    Focus("..");
    Key(VK_APPS);
    EXPECT_TRUE(shown.empty());

    // "Extract" asks for the folder and extracts the focused member there.
    const AnsiString target = Temp / "out";
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    Form->Context().Dialogs.SelectDrive = [&](TCustomForm *, AnsiString &Drive,
                                              const AnsiString *) {
        Drive = target.substr(0, 1);
        return static_cast<int>(mrOk);
    };
    Form->Context().Dialogs.FolderPicker = [&](const TSelectFolderParams &Params) {
        *Params.Folder = target;
    };
    Focus("readme.txt");
    Arc().Extract3->Click();
    EXPECT_TRUE(FileExists(target + "\\readme.txt"));
    EXPECT_TRUE(Form->InArchive());
}

} // namespace
