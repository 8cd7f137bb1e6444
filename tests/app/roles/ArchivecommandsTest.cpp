// The archive commands: their rules directly, and each command end to end with the archive
// stand-ins built beside the tests (ZIPDLL/UNZDLL, UnRAR, UnACE, arj.exe, rar.exe, ace32.exe),
// the main window replaced by a fake site and every dialog by a scripted answer.
#include "app/roles/Archivecommands.h"

#include "FakeCommandContext.h"
#include "dialogs/Common.h"

#include "controls/Files.h"
#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Operation.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "support/ForeignNames.h"
#include "support/HandMadeArchives.h"
#include "support/HostProgram.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- Rules -------------------------------------------------------------------------------------

TEST(ArchiveRules, TempFolderMustBeAFullPathBelowARootAndApartFromSystemFolders)
{
    const AnsiString windows = "C:\\windows";
    const AnsiString profile = "C:\\users\\root";
    struct Case
    {
        const char *Path;
        bool Safe;
    } cases[] = {
        {"C:\\users\\root\\Temp\\", true},
        {"C:\\users\\root\\Temp", true},
        {"D:\\tmp", true},
        {"\\\\server\\share\\tmp\\", true},
        {"", false},
        {"C:\\", false},
        {"C:", false},
        {"\\\\server\\share\\", false},
        {"\\\\server\\share", false},
        {"tmp\\", false},
        {"\\tmp\\", false},
        {"C:tmp", false},
        {"C:\\WINDOWS\\", false},     // the Windows folder, any case
        {"C:\\Users\\Root\\", false}, // the profile folder
        {"C:\\users", false},         // holds the profile folder
        {"C:\\windows\\temp", true},
        {"C:\\users\\root\\Temp\\..", false},
        {"C:\\users\\root\\Temp\\.\\", false},
        {"C:\\a\\\\b", false},
        {"C:\\a/b", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Safe, IsSafeTempFolder(c.Path, windows, profile)) << c.Path;
    // Unknown system folders check the rest.
    EXPECT_TRUE(IsSafeTempFolder("C:\\tmp", "", ""));
    EXPECT_FALSE(IsSafeTempFolder("C:\\", "", ""));
}

TEST(ArchiveRules, NamesTargetsAndPrograms)
{
    EXPECT_EQ("data.rar", ArchiveFileNameFor("data", 1));
    EXPECT_EQ("data.RAR", ArchiveFileNameFor("data.RAR", 1));
    EXPECT_EQ("data.zip.ace", ArchiveFileNameFor("data.zip", 3));
    EXPECT_EQ("x.arj", ArchiveFileNameFor("x", 2));
    EXPECT_EQ("x", ArchiveFileNameFor("x", 7));

    EXPECT_EQ("C:\\x\\a", ExtractToFolder("C:\\x", "C:\\dl\\a.zip"));
    EXPECT_EQ("C:\\x\\b.tar", ExtractToFolder("C:\\x\\", "C:\\x\\b.tar.rar"));

    const auto exists = [](std::vector<AnsiString> Files) {
        return [Files](const AnsiString &Path) {
            return std::find(Files.begin(), Files.end(), Path) != Files.end();
        };
    };
    const AnsiString t = "C:\\T\\$Velmora$";
    EXPECT_EQ(t + "\\setup.exe",
              InstallProgram(t, "", exists({t + "\\setup.exe", t + "\\install.exe"})));
    EXPECT_EQ(t + "\\install.exe", InstallProgram(t, "", exists({t + "\\install.exe"})));
    EXPECT_EQ("", InstallProgram(t, "", exists({t + "\\readme.txt"})));
    EXPECT_EQ(t + "\\bin\\foo.EXE", InstallProgram(t, "bin\\foo.EXE", exists({t + "\\setup.exe"})));
    EXPECT_EQ(t + "\\setup.exe", InstallProgram(t, "bin\\notes.txt", exists({t + "\\setup.exe"})));

    EXPECT_EQ("\"C:\\a b\\c.txt\"", TextFileParameter("C:\\a b\\c.txt"));

    // An "All" answer to overwrite or skip carries to the next archive; nothing else does.
    EXPECT_EQ(feAll | feOverwrite, CarriedFlags(feAll | feOverwrite));
    EXPECT_EQ(feAll | feSkip, CarriedFlags(feAll | feSkip));
    EXPECT_EQ(0, CarriedFlags(feOverwrite));
    EXPECT_EQ(0, CarriedFlags(feAll | feCancel));
    EXPECT_EQ(0, CarriedFlags(feCancel));
}

TEST(ArchiveRules, ProposedNameIsTheFocusedItemsOrTheFolders)
{
    TFile file, folder, parent, drive;
    file.SetFileName("report.2023.doc");
    folder.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    folder.SetFileName("photos.old");
    parent.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    parent.SetFileName("..");
    drive.SetDriveItem(true);
    drive.SetName("D");
    EXPECT_EQ("report.2023", ProposedArchiveName(&file, "C:\\work"));
    EXPECT_EQ("photos.old", ProposedArchiveName(&folder, "C:\\work"));
    EXPECT_EQ("work", ProposedArchiveName(&parent, "C:\\work\\"));
    EXPECT_EQ("work", ProposedArchiveName(&drive, "C:\\work"));
    EXPECT_EQ("work", ProposedArchiveName(nullptr, "C:\\work"));
    EXPECT_EQ("C", ProposedArchiveName(&parent, "C:\\"));
}

TEST(ArchiveRules, EachKindHasItsClassAndProgram)
{
    TProgramSettings programs;
    programs.ARJ = "a.exe";
    programs.RAR = "r.exe";
    programs.ACE = "c.exe";
    EXPECT_EQ(nullptr, MakeArchive(4, WindowOperationSink(), programs));
    const char *expected[] = {"", "r.exe", "a.exe", "c.exe"};
    for (std::uint8_t kind = 0; kind < 4; ++kind)
    {
        std::unique_ptr<TArchive> archive = MakeArchive(kind, WindowOperationSink(), programs);
        ASSERT_NE(nullptr, archive);
        EXPECT_EQ(expected[kind], archive->ArchiverPath) << int(kind);
    }
}

// ---- The commands with the stand-ins -----------------------------------------------------------

namespace
{

AnsiString ExeFolder()
{
    char exe[MAX_PATH];
    return ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
}

// The main window as the commands see it (FakeCommandContext), with the target question
// answered by TargetAnswer (empty: cancelled) and recorded as "SelectTarget".
class FakeSite : public FakeCommandContext
{
  public:
    AnsiString TargetAnswer;

    FakeSite()
    {
        Option.DelBtn = 1;
        Dialogs.SelectDrive = [this](TCustomForm *, AnsiString &Drive, const AnsiString *) {
            Log.push_back("SelectTarget");
            if (TargetAnswer.empty())
                return static_cast<int>(mrCancel);
            Drive = "C";
            return static_cast<int>(mrOk);
        };
        Dialogs.FolderPicker = [this](const TSelectFolderParams &Params) {
            *Params.Folder = TargetAnswer;
        };
    }
};

class FakeProgress : public TArchiveProgressView
{
  public:
    int Shows = 0;
    int Closes = 0;
    bool Up = false;
    bool CancelAnswer = false;
    std::vector<AnsiString> Members;
    std::vector<AnsiString> Sources; // set while the window is up
    std::uint64_t Bytes = 0, TotalBytes = 0;
    int TotalCount = 0;

    void Show(TCustomForm *, const AnsiString &, const AnsiString &, const AnsiString &,
              int) override
    {
        ++Shows;
        Up = true;
    }
    void SetSource(const AnsiString &Text) override { Sources.push_back(Text); }
    void StartMember(const AnsiString &Text) override { Members.push_back(Text); }
    void Advance(std::uint64_t Amount) override { Bytes += Amount; }
    void SetTotalCount(int Count) override { TotalCount = Count; }
    void SetTotalBytes(std::uint64_t Amount) override { TotalBytes = Amount; }
    void Close() override
    {
        if (Up)
            ++Closes;
        Up = false;
    }
    bool Cancelled() override { return CancelAnswer; }
    void ProcessMessages() override {}
};

// Sorted member keys of an archive file.
std::vector<std::string> MemberKeys(const AnsiString &Path, const TProgramSettings &Programs)
{
    std::unique_ptr<TArchive> archive =
        MakeArchive(Fileutil::GetArcType(Path), WindowOperationSink(), Programs);
    archive->Open(Path.c_str());
    std::vector<std::string> keys;
    for (int i = 0; i < archive->Files.Count(); ++i)
        keys.push_back(LowerCase(archive->Files.Strings(i)));
    std::sort(keys.begin(), keys.end());
    return keys;
}

TFile *MakeItem(std::vector<std::unique_ptr<TFile>> &Items, const AnsiString &Name, bool Folder)
{
    auto item = std::make_unique<TFile>();
    if (Folder)
        item->Attributes = FILE_ATTRIBUTE_DIRECTORY;
    item->SetFileName(Name);
    Items.push_back(std::move(item));
    return Items.back().get();
}

class ArchiveCommandsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *file : {"ZIPDLL.DLL", "UNZDLL.DLL", "UnRAR.dll", "UnACE.dll", "arj.exe",
                                 "rar.exe", "ace32.exe"})
            ASSERT_TRUE(FileExists(ExeFolder() + file))
                << file << " is not beside the tests, which the build makes it with";
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            Boxes.push_back(Text);
            return IDOK;
        };
        site.ShownFolder = temp.Path();
        site.ProgramSet.ARJ = ExeFolder() + "arj.exe";
        site.ProgramSet.RAR = ExeFolder() + "rar.exe";
        site.ProgramSet.ACE = ExeFolder() + "ace32.exe";
        prompts.Progress = &progress;
        prompts.AskAdd = [this](TAddArchiveAnswer &Answer) {
            AddPresets.push_back(Answer);
            if (!AddAnswer)
                return false;
            Answer = *AddAnswer;
            return true;
        };
        prompts.ShowProperties = [this](const TArchiveTotals &Totals) {
            Totals_.push_back(Totals);
        };
        prompts.Confirm = [this](const AnsiString &Text, int DefaultButton) {
            Questions.push_back(Text + "|" + IntToStr(DefaultButton));
            return ConfirmAnswer;
        };
        prompts.ShowMessageBox = [this](const AnsiString &Text, const AnsiString &, UINT) {
            Messages.push_back(Text);
            return IDOK;
        };
        prompts.AskFileExists = [this](const TFile *Member, char *Path) {
            // The member, its target's name, and which archive of the run (by progress windows).
            Conflicts.push_back(Member->GetFullName() + "|" + ExtractFileName(AnsiString(Path)) +
                                "|" + IntToStr(progress.Shows));
            return ConflictAnswer;
        };
        prompts.Run = [this](const AnsiString &File, const AnsiString &Parameters) {
            // What a started program would find: the file itself.
            Runs.push_back(File + "|" + Parameters + "|" +
                           (FileExists(File.front() == '"' ? File.substr(1, File.size() - 2) : File)
                                ? "exists"
                                : "missing"));
            return 0ul;
        };
        prompts.DeleteItems = [this](const TStringList &Paths, bool Recycle) {
            // The delete engine itself, for good either way (the recycle bin is the shell's).
            TFileDelete deleter(nullptr, WindowOperationSink());
            deleter.SetRecycle(false);
            for (int i = 0; i < Paths.Count(); ++i)
            {
                Deleted.push_back(Paths.Strings(i) + (Recycle ? "|recycle" : "|gone"));
                deleter.Selection->Add(Paths.Strings(i));
            }
            deleter.Execute();
        };
        prompts.TempFolder = [this] { return IncludeTrailingBackslash(temp / "tmp"); };
        prompts.WindowsFolder = [] { return AnsiString("C:\\windows"); };
        prompts.ProfileFolder = [] { return AnsiString("C:\\users\\nobody"); };
        CreateDirectoryA((temp / "tmp").c_str(), nullptr);
        site.RunFolder = IncludeTrailingBackslash(temp / "run");
        CreateDirectoryA(site.RunFolder.c_str(), nullptr);
        SetCurrentDir(temp.Path());
    }
    void TearDown() override
    {
        Application->MessageBoxFunc = nullptr;
        ArchiveLibraryLoader = LoadArchiveLibrary;
        SetCurrentDir(ExeFolder());
    }

    AnsiString LastBox() const { return Boxes.empty() ? AnsiString() : Boxes.back(); }
    static int CountEntries(const AnsiString &Folder)
    {
        int count = 0;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((IncludeTrailingBackslash(Folder) + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        do
            count += AnsiString(data.cFileName) != "." && AnsiString(data.cFileName) != "..";
        while (FindNextFileA(find, &data));
        FindClose(find);
        return count;
    }

    TArchiveCommands Commands() { return TArchiveCommands(site, prompts, WindowOperationSink()); }

    // Makes src\a.txt, src\sub\b.txt and src\c.txt, and an archive of them in the format.
    AnsiString MakeSample(int Format, const AnsiString &Name = "sample")
    {
        CreateDirectoryA((temp / "src").c_str(), nullptr);
        CreateDirectoryA((temp / "src\\sub").c_str(), nullptr);
        temp.WriteFile("src\\a.txt", "alpha");
        temp.WriteFile("src\\c.txt", "gamma");
        temp.WriteFile("src\\sub\\b.txt", "beta");
        std::vector<std::unique_ptr<TFile>> items;
        TStringList names;
        for (const char *n : {"a.txt", "c.txt"})
            names.AddObject(n, MakeItem(items, n, false));
        names.AddObject("sub", MakeItem(items, "sub", true));
        const AnsiString saved = site.ShownFolder;
        site.ShownFolder = temp / "src";
        const AnsiString path =
            Commands().CreateArchive(temp / Name, Format, false, names, true, 1, 0, "");
        site.ShownFolder = saved;
        return path;
    }

    fwtest::TempFolder temp;
    FakeSite site;
    FakeProgress progress;
    TArchivePrompts prompts;
    std::optional<TAddArchiveAnswer> AddAnswer;
    std::vector<TAddArchiveAnswer> AddPresets;
    std::vector<TArchiveTotals> Totals_;
    int ConfirmAnswer = mrYes;
    int ConflictAnswer = feSkip;
    std::vector<AnsiString> Boxes, Questions, Messages, Conflicts, Runs, Deleted;
};

const char *const FormatNames[] = {"ZIP", "RAR", "ARJ", "ACE"};

} // namespace

// Add and Move to a new and then to an existing archive, in every format.
TEST_F(ArchiveCommandsTest, AddAndMoveToNewAndExistingArchivesInEachFormat)
{
    for (int format = 0; format < 4; ++format)
    {
        SCOPED_TRACE(FormatNames[format]);
        const AnsiString folder = temp / ("f" + IntToStr(format));
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\docs").c_str(), nullptr);
        temp.WriteFile("f" + IntToStr(format) + "\\one.txt", "one");
        temp.WriteFile("f" + IntToStr(format) + "\\docs\\two.txt", "two");
        temp.WriteFile("f" + IntToStr(format) + "\\three.txt", "three");
        site.ShownFolder = folder;
        TFile *one = site.Add("one.txt");
        TFile *docs = site.Add("docs\\");
        site.MarkOnly({one, docs});
        site.FocusOn(one);
        site.ArchiveSet.Type = format;
        site.ArchiveSet.Compression = 2;
        site.Log.clear();
        AddPresets.clear();

        // A new archive: the dialog is preset from the focus, the selection and the settings.
        TAddArchiveAnswer answer;
        answer.FileName = "packed";
        answer.Format = format;
        answer.Compression = 1;
        answer.Recursive = true;
        answer.Volume = "None";
        AddAnswer = answer;
        Commands().AddToArchive(false);
        ASSERT_EQ(1u, AddPresets.size());
        EXPECT_EQ(LoadStr(IDS_COMPRESS_COPY), AddPresets[0].Caption);
        EXPECT_EQ("one", AddPresets[0].FileName);
        EXPECT_TRUE(AddPresets[0].Recursive);
        EXPECT_EQ(format, AddPresets[0].Format);
        EXPECT_EQ(2, AddPresets[0].Compression);
        const AnsiString archive = folder + "\\packed" + ArchiveExtension(format);
        ASSERT_TRUE(FileExists(archive)) << LastBox();
        EXPECT_EQ((std::vector<std::string>{"docs\\two.txt", "one.txt"}),
                  MemberKeys(archive, site.ProgramSet));
        EXPECT_TRUE(FileExists(folder + "\\one.txt")); // copied, not moved
        const AnsiString name = ExtractFileName(archive);
        EXPECT_EQ((std::vector<AnsiString>{"WatchOff", "Refresh " + name, "WatchOn", "Sound"}),
                  site.Log);

        // Moved into the existing archive: the file goes in, the source goes away.
        site.MarkOnly({site.Add("three.txt")});
        AddAnswer->FileName = "packed" + ArchiveExtension(format);
        Commands().AddToArchive(true);
        EXPECT_EQ(LoadStr(IDS_COMPRESS_MOVE), AddPresets.back().Caption);
        EXPECT_EQ((std::vector<std::string>{"docs\\two.txt", "one.txt", "three.txt"}),
                  MemberKeys(archive, site.ProgramSet));
        EXPECT_FALSE(FileExists(folder + "\\three.txt"));
        EXPECT_EQ(progress.Shows, progress.Closes);
    }
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}

// An add the archiver program could not do is reported and ends without the completion sound:
// a password the RAR and ACE programs cannot be given, a program that does not start.
TEST_F(ArchiveCommandsTest, AFailedAddIsReportedWithoutTheCompletionSound)
{
    temp.WriteFile("one.txt", "one");
    site.FocusOn(site.Add("one.txt"));
    const AnsiString missing = temp / "no such archiver.exe";
    const AnsiString notStarted = LoadStr(IDS_ARCHIVER_NOT_STARTED);
    struct Case
    {
        int Format;
        const char *Password;
        bool ProgramMissing;
        AnsiString Box; // the start of the one box shown
    } cases[] = {
        {1, "a\"b", false, LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE)},
        {3, "\"", false, LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE)},
        {2, "a\"b", false, LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE)},
        {2, "?", false, Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "?")},
        {2, "", true, notStarted.substr(0, notStarted.find("%s")) + missing},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(FormatNames[c.Format]);
        Boxes.clear();
        site.Log.clear();
        site.ProgramSet.ARJ = c.ProgramMissing ? missing : ExeFolder() + "arj.exe";
        TAddArchiveAnswer answer;
        answer.FileName = "packed";
        answer.Format = c.Format;
        answer.Password = c.Password;
        answer.Volume = "None";
        AddAnswer = answer;
        Commands().AddToArchive(false);
        EXPECT_FALSE(FileExists(temp / ("packed" + ArchiveExtension(c.Format))));
        ASSERT_EQ(1u, Boxes.size());
        EXPECT_EQ(0u, Boxes[0].find(c.Box)) << Boxes[0];
        const AnsiString name = "packed" + ArchiveExtension(c.Format);
        EXPECT_EQ((std::vector<AnsiString>{"WatchOff", "Refresh " + name, "WatchOn"}), site.Log);
    }
}

// An archive made with a password asks for it when it is extracted. A wrong one extracts none of
// the members, and one box after the extraction names them: every ARJ member for its password;
// the first ZIP member for its password once the tries are used up, the others as cancelled.
TEST_F(ArchiveCommandsTest, AnArchiveAddedWithAPasswordAsksForItWhenExtracted)
{
    temp.WriteFile("one.txt", "one");
    temp.WriteFile("two.txt", "two");
    site.MarkOnly({site.Add("one.txt"), site.Add("two.txt")});
    const AnsiString wrong = LoadStr(IDS_MEMBER_WRONG_PASSWORD);
    struct Case
    {
        int Format;
        int WrongAsks;
        std::vector<AnsiString> Named;
    } cases[] = {
        {2, 1, {"one.txt: " + wrong, "two.txt: " + wrong}},
        {0, 3, {"one.txt: " + wrong, "two.txt: " + LoadStr(IDS_MEMBER_CANCELLED)}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(FormatNames[c.Format]);
        Boxes.clear();
        TAddArchiveAnswer answer;
        answer.FileName = "locked";
        answer.Format = c.Format;
        answer.Password = "pass word";
        answer.Volume = "None";
        AddAnswer = answer;
        Commands().AddToArchive(false);
        const AnsiString archive = temp / ("locked" + ArchiveExtension(c.Format));
        ASSERT_TRUE(FileExists(archive)) << LastBox();
        ASSERT_TRUE(Boxes.empty()) << LastBox();

        for (const char *typed : {"pass", "pass word"})
        {
            SCOPED_TRACE(typed);
            const bool right = AnsiString(typed) == "pass word";
            int asks = 0;
            fwtest::ScopedOverride prompt(ArchivePasswordPrompt,
                                          [&](AnsiString &Out, const AnsiString &) {
                                              ++asks;
                                              Out = typed;
                                              return true;
                                          });
            Boxes.clear();
            const AnsiString sub = FormatNames[c.Format] + AnsiString(" ") + typed;
            const AnsiString out = temp / sub;
            int flags = 0;
            EXPECT_EQ(right, Commands().ExtractArchive(archive, out, flags, nullptr));
            EXPECT_EQ(right ? 1 : c.WrongAsks, asks);
            EXPECT_EQ(right ? "one" : "", temp.ReadFile(sub + "\\one.txt"));
            EXPECT_EQ(right ? "two" : "", temp.ReadFile(sub + "\\two.txt"));
            if (right)
            {
                EXPECT_TRUE(Boxes.empty()) << LastBox();
                continue;
            }
            ASSERT_EQ(1u, Boxes.size());
            AnsiString expected = Format(LoadStr(IDS_EXTRACT_FAILED_MEMBERS).c_str(),
                                         ExtractFileName(archive).c_str());
            for (const AnsiString &line : c.Named)
                expected += "\n" + line;
            EXPECT_EQ(expected, Boxes[0]);
            EXPECT_EQ(progress.Shows, progress.Closes);
        }
    }
}

// Cancel in the add dialog changes nothing; inside an archive there is no add.
TEST_F(ArchiveCommandsTest, AddCancelledOrInsideAnArchiveDoesNothing)
{
    temp.WriteFile("one.txt", "1");
    site.FocusOn(site.Add("one.txt"));
    AddAnswer.reset();
    Commands().AddToArchive(false);
    EXPECT_EQ(1u, AddPresets.size());
    EXPECT_TRUE(site.Log.empty());

    const AnsiString path = MakeSample(0);
    std::unique_ptr<TArchive> shown = MakeArchive(0, WindowOperationSink(), site.ProgramSet);
    shown->Open(path.c_str());
    site.Shown = shown.get();
    Commands().AddToArchive(false);
    EXPECT_EQ(1u, AddPresets.size());
}

// Members selected in the archive shown: at the root (no folder) and in a folder (extracted
// below their folder), in every format.
TEST_F(ArchiveCommandsTest, ExtractSelectedMembersWithAndWithoutPathsInEachFormat)
{
    for (int format = 0; format < 4; ++format)
    {
        SCOPED_TRACE(FormatNames[format]);
        const AnsiString path = MakeSample(format, "s" + IntToStr(format));
        ASSERT_TRUE(FileExists(path)) << LastBox();
        std::unique_ptr<TArchive> shown =
            MakeArchive(static_cast<uint8_t>(format), WindowOperationSink(), site.ProgramSet);
        shown->Open(path.c_str());
        site.Shown = shown.get();
        const AnsiString out = temp / ("out" + IntToStr(format));
        CreateDirectoryA(out.c_str(), nullptr);
        site.TargetAnswer = out;

        // At the root: a.txt alone.
        site.FocusOn(site.Add("a.txt"));
        site.MarkOnly({site.FocusedItem()});
        site.Log.clear();
        Commands().ExtractSelection(false);
        EXPECT_EQ("alpha", temp.ReadFile("out" + IntToStr(format) + "\\a.txt"));
        EXPECT_FALSE(FileExists(out + "\\c.txt"));
        EXPECT_EQ((std::vector<AnsiString>{"SelectTarget", "Refresh a.txt"}), site.Log);

        // Inside the folder sub: b.txt lands in out\sub.
        ASSERT_TRUE(shown->ChangeFolder("sub"));
        site.MarkOnly({site.Add("b.txt")});
        Commands().ExtractSelection(false);
        EXPECT_EQ("beta", temp.ReadFile("out" + IntToStr(format) + "\\sub\\b.txt"));
        EXPECT_FALSE(FileExists(out + "\\b.txt"));

        // A folder selected at the root brings its whole content.
        ASSERT_TRUE(shown->ChangeFolder("\\"));
        const AnsiString out2 = out + "2";
        CreateDirectoryA(out2.c_str(), nullptr);
        site.TargetAnswer = out2;
        site.MarkOnly({site.Add("sub\\")});
        Commands().ExtractSelection(false);
        EXPECT_EQ("beta", temp.ReadFile("out" + IntToStr(format) + "2\\sub\\b.txt"));
        EXPECT_FALSE(FileExists(out2 + "\\a.txt"));
        site.Shown = nullptr;
        if (format != 2)
        {
            EXPECT_LT(0, progress.Shows); // the ARJ program shows its own progress
        }
        EXPECT_EQ(progress.Shows, progress.Closes);
    }
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}

// Extract To: each archive into a folder of its own beside it; an "Overwrite" with All in the
// first archive holds for the second.
TEST_F(ArchiveCommandsTest, ExtractToMakesAFolderPerArchiveAndCarriesAnAllAnswer)
{
    const AnsiString zip = MakeSample(0, "a");
    const AnsiString rar = MakeSample(1, "b");
    CreateDirectoryA((temp / "a").c_str(), nullptr);
    CreateDirectoryA((temp / "b").c_str(), nullptr);
    temp.WriteFile("a\\a.txt", "old");
    temp.WriteFile("b\\a.txt", "old");
    site.FocusOn(site.Add("a.zip"));
    site.MarkOnly({site.FocusedItem(), site.Add("b.rar"), site.Add("src\\")});
    progress.Shows = progress.Closes = 0;
    ConflictAnswer = feOverwrite | feAll;
    Commands().ExtractSelection(true);
    EXPECT_EQ((std::vector<AnsiString>{"a.txt|a.txt|1"}), Conflicts);
    for (const char *f : {"a", "b"})
    {
        EXPECT_EQ("alpha", temp.ReadFile(AnsiString(f) + "\\a.txt")) << f;
        EXPECT_EQ("beta", temp.ReadFile(AnsiString(f) + "\\sub\\b.txt")) << f;
    }
    EXPECT_EQ(std::vector<AnsiString>{"Refresh a.zip"}, site.Log); // nothing asked
    EXPECT_EQ(2, progress.Shows);
    EXPECT_EQ(2, progress.Closes);

    // A Cancel stops that archive at its first conflict (the progress reports that follow it
    // do not undo it) and is not carried: the second archive asks again.
    Conflicts.clear();
    ConflictAnswer = feCancel;
    Commands().ExtractSelection(true);
    EXPECT_EQ((std::vector<AnsiString>{"a.txt|a.txt|3", "a.txt|a.txt|4"}), Conflicts);
}

// Extract into a chosen folder from the disk; nothing without a target or an archive.
TEST_F(ArchiveCommandsTest, ExtractToAChosenFolderAndNothingWithoutATargetOrAnArchive)
{
    MakeSample(3, "pack");
    site.FocusOn(site.Add("pack.ace"));
    site.TargetAnswer = "";
    Commands().ExtractSelection(false);
    EXPECT_EQ(std::vector<AnsiString>{"SelectTarget"}, site.Log);

    CreateDirectoryA((temp / "chosen").c_str(), nullptr);
    site.TargetAnswer = temp / "chosen";
    Commands().ExtractSelection(false);
    EXPECT_EQ("gamma", temp.ReadFile("chosen\\c.txt"));
    EXPECT_EQ("beta", temp.ReadFile("chosen\\sub\\b.txt"));

    // The focus on a file that is no archive: nothing is asked.
    site.Log.clear();
    site.FocusOn(site.Add("notes.txt"));
    Commands().ExtractSelection(false);
    EXPECT_TRUE(site.Log.empty());
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}

// A RAR archive added in volumes extracts from its first volume, each later one shown as the
// source while it is read. With the last volume gone, the question names it (string 525, Yes and
// No, under "Error"): No stops, and the box names the member that goes on in it, of which
// nothing is written; Yes, once the volume is back, goes on to the end.
TEST_F(ArchiveCommandsTest, ExtractingVolumesShowsEachAndAsksForAMissingOne)
{
    std::string noise(10000, '\0');
    uint32_t seed = 5;
    for (char &c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    CreateDirectoryA((temp / "src").c_str(), nullptr);
    temp.WriteFile("src\\a.txt", "alpha");
    temp.WriteFile("src\\noise.bin", noise);
    std::vector<std::unique_ptr<TFile>> items;
    TStringList names;
    names.AddObject("a.txt", MakeItem(items, "a.txt", false));
    names.AddObject("noise.bin", MakeItem(items, "noise.bin", false));
    site.ShownFolder = temp / "src";
    Commands().CreateArchive(temp / "vol", 1, false, names, false, 1, 4000, "");
    site.ShownFolder = temp.Path();
    const AnsiString volumes[] = {"vol.part1.rar", "vol.part2.rar", "vol.part3.rar"};
    for (const AnsiString &v : volumes)
        ASSERT_TRUE(FileExists(temp / v)) << v;
    ASSERT_FALSE(FileExists(temp / "vol.part4.rar"));

    struct Asked
    {
        AnsiString Text, Caption;
        UINT Flags;
    };
    std::vector<Asked> asked;
    int answer = IDNO;
    prompts.ShowMessageBox = [&](const AnsiString &Text, const AnsiString &Caption, UINT Flags) {
        asked.push_back({Text, Caption, Flags});
        if (answer == IDYES)
            MoveFileA((temp / "aside.rar").c_str(), (temp / volumes[2]).c_str());
        return answer;
    };
    int flags = 0;
    EXPECT_TRUE(Commands().ExtractArchive(temp / volumes[0], temp / "whole", flags, nullptr));
    EXPECT_EQ(noise, temp.ReadFile("whole\\noise.bin"));
    EXPECT_EQ((std::vector<AnsiString>{volumes[1], volumes[2]}), progress.Sources);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(Boxes.empty()) << LastBox();

    ASSERT_TRUE(MoveFileA((temp / volumes[2]).c_str(), (temp / "aside.rar").c_str()));
    progress.Sources.clear();
    EXPECT_FALSE(Commands().ExtractArchive(temp / volumes[0], temp / "cut", flags, nullptr));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(Format(LoadStr(IDS_INSERT_DISK).c_str(), (temp / volumes[2]).c_str()), asked[0].Text);
    EXPECT_EQ(LoadStr(IDS_ERROR_CAPTION), asked[0].Caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), asked[0].Flags);
    EXPECT_EQ(std::vector<AnsiString>{volumes[1]}, progress.Sources);
    EXPECT_FALSE(FileExists(temp / "cut\\noise.bin"));
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_NE(AnsiString::npos,
              Boxes[0].find("noise.bin: " +
                            Format(LoadStr(IDS_MEMBER_VOLUME_MISSING).c_str(), volumes[2].c_str())))
        << Boxes[0];

    answer = IDYES;
    asked.clear();
    progress.Sources.clear();
    Boxes.clear();
    EXPECT_TRUE(Commands().ExtractArchive(temp / volumes[0], temp / "again", flags, nullptr));
    EXPECT_EQ(1u, asked.size());
    EXPECT_EQ(noise, temp.ReadFile("again\\noise.bin"));
    EXPECT_EQ(volumes[2], progress.Sources.back());
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}

// The progress window goes and the main window comes back also when the library is missing or
// the archive cannot be read.
TEST_F(ArchiveCommandsTest, ExtractArchiveClosesTheProgressWindowOnEveryPath)
{
    const AnsiString rar = MakeSample(1, "lib");
    int flags = 0;
    ArchiveLibraryLoader = [](const char *) -> HMODULE { return nullptr; };
    Commands().ExtractArchive(rar, temp / "x", flags, nullptr);
    ArchiveLibraryLoader = LoadArchiveLibrary;
    EXPECT_EQ(1, progress.Shows);
    EXPECT_EQ(1, progress.Closes);
    EXPECT_FALSE(progress.Up);

    for (const char *name : {"missing.zip", "missing.rar", "missing.ace"})
    {
        Boxes.clear();
        Commands().ExtractArchive(temp / name, temp / "x", flags, nullptr);
        EXPECT_FALSE(progress.Up) << name;
    }
    temp.WriteFile("garbage.zip", std::string(500, 'g'));
    Commands().ExtractArchive(temp / "garbage.zip", temp / "x", flags, nullptr);
    EXPECT_FALSE(progress.Up);
    EXPECT_EQ(progress.Shows, progress.Closes);
    // Not an archive: nothing at all.
    const int shows = progress.Shows;
    Commands().ExtractArchive(temp / "a.txt", temp / "x", flags, nullptr);
    EXPECT_EQ(shows, progress.Shows);
}

// Install: the package goes to the temporary folder, its setup program starts from there, and
// the folder is deleted afterwards.
TEST_F(ArchiveCommandsTest, InstallRunsTheSetupProgramFromATemporaryCopy)
{
    CreateDirectoryA((temp / "pkg").c_str(), nullptr);
    CreateDirectoryA((temp / "pkg\\bin").c_str(), nullptr);
    temp.WriteFile("pkg\\install.exe", "MZ installer");
    temp.WriteFile("pkg\\bin\\foo.exe", "MZ foo");
    std::vector<std::unique_ptr<TFile>> items;
    TStringList names;
    names.AddObject("install.exe", MakeItem(items, "install.exe", false));
    names.AddObject("bin", MakeItem(items, "bin", true));
    site.ShownFolder = temp / "pkg";
    const AnsiString zip =
        Commands().CreateArchive(temp / "setup", 0, false, names, true, 1, 0, "");
    site.ShownFolder = temp.Path();
    const AnsiString work = temp / "tmp\\$Velmora$";

    // On disk: install.exe (there is no setup.exe) starts from the temporary folder.
    site.FocusOn(site.Add("setup.zip"));
    Commands().Install1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{work + "\\install.exe||exists"}), Runs);
    EXPECT_EQ((std::vector<AnsiString>{LoadStr(IDS_INSTALL_DONE)}), Messages);
    EXPECT_EQ((std::vector<AnsiString>{work + "|gone"}), Deleted);
    EXPECT_FALSE(Fileutil::DirExists(work));
    EXPECT_EQ((std::vector<AnsiString>{"WatchOff", "WatchOn"}), site.Log);

    // Inside the archive with the focus on bin\foo.exe: that member starts instead.
    Runs.clear();
    std::unique_ptr<TArchive> shown = MakeArchive(0, WindowOperationSink(), site.ProgramSet);
    shown->Open(zip.c_str());
    ASSERT_TRUE(shown->ChangeFolder("bin"));
    site.Shown = shown.get();
    site.FocusOn(site.Add("foo.exe"));
    Commands().Install1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{work + "\\bin\\foo.exe||exists"}), Runs);
    EXPECT_FALSE(Fileutil::DirExists(work));

    // A package without a setup program: the error box, and the folder still goes.
    Runs.clear();
    Messages.clear();
    site.Shown = nullptr;
    const AnsiString plain = MakeSample(2, "plain");
    site.FocusOn(site.Add("plain.arj"));
    Commands().Install1Click(nullptr);
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ((std::vector<AnsiString>{LoadStr(IDS_INSTALL_NOTHING)}), Messages);
    EXPECT_FALSE(Fileutil::DirExists(work));
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}

// A package with a damaged member: Extract writes the good members and names the damaged one in
// one box, with nothing of it on disk; Install starts no setup program from such a package, and
// View Text shows no member that was not extracted.
TEST_F(ArchiveCommandsTest, AMemberThatFailsIsNamedInOneBoxAndNeverUsed)
{
    temp.WriteFile("pkg.zip", fwtest::HandMadeZip({{"setup.exe", "MZ setup"},
                                                   {"readme.txt", "damaged", 0, 0, 0x77},
                                                   {"notes.txt", "notes"}}));
    const AnsiString told = Format(LoadStr(IDS_EXTRACT_FAILED_MEMBERS).c_str(), "pkg.zip") +
                            "\nreadme.txt: " + LoadStr(IDS_MEMBER_BAD_CRC);

    int flags = 0;
    EXPECT_FALSE(Commands().ExtractArchive(temp / "pkg.zip", temp / "out", flags, nullptr));
    EXPECT_EQ("MZ setup", temp.ReadFile("out\\setup.exe"));
    EXPECT_EQ("notes", temp.ReadFile("out\\notes.txt"));
    EXPECT_EQ(2, CountEntries(temp / "out"));
    EXPECT_EQ((std::vector<AnsiString>{told}), Boxes);
    EXPECT_EQ(progress.Shows, progress.Closes);

    Boxes.clear();
    site.FocusOn(site.Add("pkg.zip"));
    Commands().Install1Click(nullptr);
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ((std::vector<AnsiString>{told}), Boxes);
    EXPECT_FALSE(Fileutil::DirExists(temp / "tmp\\$Velmora$"));

    Boxes.clear();
    std::unique_ptr<TArchive> shown = MakeArchive(0, WindowOperationSink(), site.ProgramSet);
    shown->Open((temp / "pkg.zip").c_str());
    site.Shown = shown.get();
    site.FocusOn(site.Add("readme.txt"));
    Commands().ViewText1Click(nullptr);
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ(1u, Boxes.size());
    EXPECT_FALSE(FileExists(temp / "run\\readme.txt"));
}

// A setup program that does not start is named with the system's reason, and no box waits for
// the end of a setup that never began; the unpacked package still goes.
TEST_F(ArchiveCommandsTest, InstallSaysWhyTheSetupProgramDidNotStart)
{
    CreateDirectoryA((temp / "pkg").c_str(), nullptr);
    temp.WriteFile("pkg\\setup.exe", "no program at all");
    std::vector<std::unique_ptr<TFile>> items;
    TStringList names;
    names.AddObject("setup.exe", MakeItem(items, "setup.exe", false));
    site.ShownFolder = temp / "pkg";
    Commands().CreateArchive(temp / "broken", 0, false, names, false, 1, 0, "");
    site.ShownFolder = temp.Path();
    const AnsiString work = temp / "tmp\\$Velmora$";
    const AnsiString program = work + "\\setup.exe";

    // The program's own launcher, which is refused this file.
    const auto launch = WindowArchivePrompts(nullptr, nullptr).Run;
    unsigned long error = 0;
    prompts.Run = [&](const AnsiString &File, const AnsiString &Parameters) {
        Runs.push_back(File);
        return error = launch(File, Parameters);
    };
    site.FocusOn(site.Add("broken.zip"));
    Commands().Install1Click(nullptr);
    EXPECT_EQ(std::vector<AnsiString>{program}, Runs);
    ASSERT_NE(0ul, error);
    EXPECT_EQ((std::vector<AnsiString>{
                  Format(LoadStr(IDS_INSTALL_NOT_STARTED).c_str(), program.c_str(),
                         Fileutil::ReplaceString(SysErrorMessage(error), "%1", program).c_str())}),
              Messages);
    EXPECT_FALSE(Fileutil::DirExists(work));
}

// The temporary folder is checked before Install and Empty Temp Folder fill or empty it.
TEST_F(ArchiveCommandsTest, AnUnsafeTemporaryFolderIsRefusedAndNamed)
{
    const AnsiString zip = MakeSample(0, "t");
    site.FocusOn(site.Add("t.zip"));
    for (const char *bad : {"", "C:\\", "C:\\windows\\", "C:\\users\\nobody", "tmp"})
    {
        SCOPED_TRACE(bad);
        Messages.clear();
        prompts.TempFolder = [bad] { return AnsiString(bad); };
        Commands().EmptyTempFolder1Click(nullptr);
        Commands().Install1Click(nullptr);
        EXPECT_EQ(2u, Messages.size());
        EXPECT_EQ(Format(LoadStr(IDS_TEMP_FOLDER_UNSAFE).c_str(), bad), Messages.front());
        EXPECT_TRUE(Questions.empty());
        EXPECT_TRUE(Deleted.empty());
        EXPECT_TRUE(Runs.empty());
    }
}

TEST_F(ArchiveCommandsTest, EmptyTempFolderNamesTheFolderAndDeletesItsEntries)
{
    const AnsiString tmp = IncludeTrailingBackslash(temp / "tmp");
    temp.WriteFile("tmp\\x.tmp", "x");
    CreateDirectoryA((temp / "tmp\\dir").c_str(), nullptr);
    temp.WriteFile("tmp\\dir\\y.tmp", "y");

    ConfirmAnswer = mrNo;
    Commands().EmptyTempFolder1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{LoadStr(IDS_EMPTY_TEMP_QUESTION) + "\n\n" + tmp + "|1"}),
              Questions);
    EXPECT_TRUE(Deleted.empty());

    // "&Delete" deletes for good; Yes would use the recycle bin.
    ConfirmAnswer = mrAll;
    Commands().EmptyTempFolder1Click(nullptr);
    std::sort(Deleted.begin(), Deleted.end());
    EXPECT_EQ((std::vector<AnsiString>{tmp + "dir|gone", tmp + "x.tmp|gone"}), Deleted);
    EXPECT_EQ(0, CountEntries(tmp));
    EXPECT_EQ(std::vector<AnsiString>{"DiskPanel"}, site.Log);

    Deleted.clear();
    temp.WriteFile("tmp\\z.tmp", "z");
    ConfirmAnswer = mrYes;
    Commands().EmptyTempFolder1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{tmp + "z.tmp|recycle"}), Deleted);
}

// View and Edit: a file on disk and a member (extracted first, into the program's temporary
// folder) are both passed quoted.
TEST_F(ArchiveCommandsTest, ViewAndEditPassTheFileQuoted)
{
    site.ProgramSet.View = "viewer.exe";
    site.ProgramSet.Edit = "editor.exe";
    temp.WriteFile("a b.txt", "text");
    site.FocusOn(site.Add("a b.txt"));
    TComponent editItem(nullptr);
    editItem.Tag = 1;
    Commands().ViewText1Click(nullptr);
    Commands().ViewText1Click(&editItem);
    EXPECT_EQ((std::vector<AnsiString>{"viewer.exe|\"" + temp / "a b.txt" + "\"|missing",
                                       "editor.exe|\"" + temp / "a b.txt" + "\"|missing"}),
              Runs);

    Runs.clear();
    const AnsiString zip = MakeSample(0, "v");
    std::unique_ptr<TArchive> shown = MakeArchive(0, WindowOperationSink(), site.ProgramSet);
    shown->Open(zip.c_str());
    ASSERT_TRUE(shown->ChangeFolder("sub"));
    site.Shown = shown.get();
    site.FocusOn(site.Add("b.txt"));
    Commands().ViewText1Click(nullptr);
    const AnsiString copy = temp / "run\\sub\\b.txt";
    EXPECT_EQ((std::vector<AnsiString>{"viewer.exe|\"" + copy + "\"|missing"}), Runs);
    EXPECT_EQ("beta", temp.ReadFile("run\\sub\\b.txt"));
    EXPECT_FALSE(FileExists(temp / "tmp\\sub\\b.txt"));

    // The copy of an earlier View is the program's own: Edit replaces it without a question.
    temp.WriteFile("run\\sub\\b.txt", "changed in the viewer");
    Runs.clear();
    Commands().ViewText1Click(&editItem);
    EXPECT_EQ((std::vector<AnsiString>{"editor.exe|\"" + copy + "\"|missing"}), Runs);
    EXPECT_EQ("beta", temp.ReadFile("run\\sub\\b.txt"));
    EXPECT_TRUE(Conflicts.empty());

    // Folders and nothing focused: nothing.
    Runs.clear();
    site.FocusOn(site.Add(AnsiString("sub") + "\\"));
    Commands().ViewText1Click(nullptr);
    site.FocusOn(static_cast<const TFile *>(nullptr));
    Commands().ViewText1Click(nullptr);
    EXPECT_TRUE(Runs.empty());
}

// A viewer or editor that cannot be started is named in the error box with the system's reason.
TEST_F(ArchiveCommandsTest, AViewerThatCannotBeStartedIsNamedInTheErrorBox)
{
    site.ProgramSet.View = "C:\\Tools\\viewer.exe";
    temp.WriteFile("a.txt", "text");
    site.FocusOn(site.Add("a.txt"));
    std::vector<AnsiString> asked;
    prompts.ShowMessageBox = [&](const AnsiString &Text, const AnsiString &Caption, UINT Flags) {
        asked.push_back(Caption + "|" + Text + "|" + IntToStr(static_cast<int>(Flags)));
        return IDOK;
    };
    prompts.Run = [](const AnsiString &, const AnsiString &) {
        return static_cast<unsigned long>(ERROR_FILE_NOT_FOUND);
    };
    Commands().ViewText1Click(nullptr);
    EXPECT_EQ((std::vector<AnsiString>{LoadStr(IDS_ERROR_CAPTION) + "|C:\\Tools\\viewer.exe\n\n" +
                                       SysErrorMessage(ERROR_FILE_NOT_FOUND) + "|" +
                                       IntToStr(MB_ICONERROR)}),
              asked);
}

TEST_F(ArchiveCommandsTest, PropertiesShowCountsSizesAndRatioOnlyInsideAnArchive)
{
    const AnsiString zip = MakeSample(0, "p");
    Commands().Properties2Click(nullptr);
    EXPECT_TRUE(Totals_.empty());

    std::unique_ptr<TArchive> shown = MakeArchive(0, WindowOperationSink(), site.ProgramSet);
    shown->Open(zip.c_str());
    site.Shown = shown.get();
    Commands().Properties2Click(nullptr);
    ASSERT_EQ(1u, Totals_.size());
    EXPECT_EQ("p.zip", Totals_[0].FileName);
    EXPECT_EQ("4", Totals_[0].Count); // three files and the folder sub
    EXPECT_EQ("14 bytes", Totals_[0].OriginalSize);
    EXPECT_EQ(FormatNumber(static_cast<int64_t>(shown->GetPackedSize())) + " bytes",
              Totals_[0].PackedSize);
    EXPECT_EQ(shown->GetRatio(), Totals_[0].Ratio);
    EXPECT_LT(0, Totals_[0].Ratio);
}

// Names made on the Linux side that Windows programs cannot use as listed (see
// tests/operations/ForeignNamesTest.cpp for what Wine makes of each): moving them into a ZIP
// archive leaves them where they are, never reading or deleting "name" for "name." nor waiting
// on the device behind "aux.txt"; a ZIP made on Linux with such members lists them, extracts the
// others and says what it left out.
TEST_F(ArchiveCommandsTest, ForeignNamesStayOutOfAddAndExtract)
{
    ASSERT_TRUE(fwtest::HostProgram("zip"));
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    ASSERT_TRUE(fwtest::MakeForeignNames(disk, "src"));
    ASSERT_TRUE(disk.Shell("printf ok > src/ok.txt"));
    const auto before = disk.Snapshot("src");

    site.ShownFolder = disk / "src";
    site.FocusOn(site.Add("name"));
    site.MarkOnly({site.FocusedItem(), site.Add("ok.txt")});
    for (const fwtest::ForeignName &n : fwtest::ForeignNames)
        site.Select(site.Add(n.Listed)->Index());
    TAddArchiveAnswer answer;
    answer.FileName = "packed";
    answer.Format = 0;
    answer.Compression = 1;
    answer.Volume = "None";
    AddAnswer = answer;
    Commands().AddToArchive(true);
    const AnsiString archive = disk / "src\\packed.zip";
    ASSERT_TRUE(FileExists(archive)) << LastBox();
    EXPECT_EQ((std::vector<std::string>{"name", "ok.txt"}), MemberKeys(archive, site.ProgramSet));
    auto after = disk.Snapshot("src");
    for (const fwtest::ForeignName &n : fwtest::ForeignNames)
        EXPECT_EQ(after[n.Utf8], n.Label) << n.Label;
    EXPECT_EQ(after.count("name"), 0u); // moved into the archive
    EXPECT_EQ(after.count("ok.txt"), 0u);

    // Extracting everything from a ZIP made by Linux zip.
    ASSERT_TRUE(disk.Shell("mkdir -p z/dir. out && cd z && printf dot > name. && printf aux > "
                           "aux.txt && printf con > CON && printf in > dir./in.txt && "
                           "printf ok > ok.txt && zip -q -r ../odd.zip name. aux.txt CON dir. "
                           "ok.txt"));
    EXPECT_EQ((std::vector<std::string>{"aux.txt", "con", "dir.\\in.txt", "name.", "ok.txt"}),
              MemberKeys(disk / "odd.zip", site.ProgramSet));
    Messages.clear();
    Boxes.clear();
    int flags = 0;
    Commands().ExtractArchive(disk / "odd.zip", disk / "out", flags, nullptr);
    const auto out = disk.Snapshot("out");
    EXPECT_EQ((std::map<std::string, std::string>{{"ok.txt", "ok"}}), out);
    // The refused members are named in the one box after the extraction.
    ASSERT_EQ(1u, Boxes.size());
    for (const char *refused : {"aux.txt", "CON", "name.", "dir.\\in.txt"})
        EXPECT_NE(Boxes[0].find(AnsiString(refused) + ": " + LoadStr(IDS_MEMBER_UNSAFE_NAME)),
                  AnsiString::npos)
            << Boxes[0];
    EXPECT_EQ(progress.Shows, progress.Closes);
}

// A member's DOS stamp is the clock time of the place where the archive was made. In the tests'
// zone (Central European: UTC+2 in summer, UTC+1 in winter) members stamped 12:00 on a summer
// date and on a winter date list, are asked about and are extracted at 12:00 of their own date,
// whatever the season today, as the host's unzip and arj extract them.
TEST_F(ArchiveCommandsTest, MemberTimesAreTheClockTimeOfTheirStampInSummerAndInWinter)
{
    ASSERT_TRUE(fwtest::HostProgram("unzip"));
    ASSERT_TRUE(fwtest::HostProgram("arj"));
    const auto dos = [](int Month) {
        return (uint32_t(((2023 - 1980) << 9) | (Month << 5) | 15) << 16) | (12 << 11);
    };
    const auto ticks = [](const FILETIME &T) {
        return (uint64_t(T.dwHighDateTime) << 32) | T.dwLowDateTime;
    };
    const auto utc = [&](int Month, int Hour) {
        const SYSTEMTIME t{2023, WORD(Month), 0, 15, WORD(Hour), 0, 0, 0};
        FILETIME f{};
        SystemTimeToFileTime(&t, &f);
        return ticks(f);
    };
    const auto written = [&](const AnsiString &Path) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data)
                   ? ticks(data.ftLastWriteTime)
                   : 0;
    };
    const std::vector<uint64_t> expected{utc(6, 10), utc(12, 11)}; // summer.txt, winter.txt
    struct Kind
    {
        const char *File;
        std::string Bytes;
        const char *HostExtract; // the host's own archiver, extracting into "host-<ext>"
    } kinds[] = {
        {"t.zip",
         fwtest::HandMadeZip({{.Name = "summer.txt", .Data = "s", .Time = dos(6)},
                              {.Name = "winter.txt", .Data = "w", .Time = dos(12)}}),
         "unzip -q -o t.zip -d host-zip"},
        {"t.rar",
         fwtest::HandMadeRar4({{.Name = "summer.txt", .Data = "s", .Time = dos(6)},
                               {.Name = "winter.txt", .Data = "w", .Time = dos(12)}}),
         nullptr},
        {"t.arj",
         fwtest::HandMadeArj({{.Name = "summer.txt", .Data = "s", .Time = dos(6)},
                              {.Name = "winter.txt", .Data = "w", .Time = dos(12)}}),
         "mkdir -p host-arj && arj x -y t.arj host-arj/ >/dev/null"},
        {"t.ace",
         fwtest::HandMadeAce({{.Name = "summer.txt", .Data = "s", .Comment = "", .Time = dos(6)},
                              {.Name = "winter.txt", .Data = "w", .Comment = "", .Time = dos(12)}}),
         nullptr},
    };
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    for (const Kind &k : kinds)
    {
        SCOPED_TRACE(k.File);
        const AnsiString path = disk / k.File;
        {
            std::ofstream file(path.c_str(), std::ios::binary);
            file << k.Bytes;
        }
        std::unique_ptr<TArchive> archive =
            MakeArchive(Fileutil::GetArcType(path), WindowOperationSink(), site.ProgramSet);
        archive->Open(path.c_str());
        TFiles listed;
        archive->FillFiles(&listed);
        std::vector<uint64_t> shown;
        for (int i = 0; i < listed.Count(); ++i)
            shown.push_back(ticks(listed.Get(i)->WriteTime));
        EXPECT_EQ(expected, shown);

        const AnsiString out = disk / ("out-" + ExtractFileExt(path).substr(1));
        CreateDirectoryA(out.c_str(), nullptr);
        int flags = 0;
        EXPECT_TRUE(Commands().ExtractArchive(path, out, flags, nullptr)) << LastBox();
        EXPECT_EQ(expected, (std::vector<uint64_t>{written(out + "\\summer.txt"),
                                                   written(out + "\\winter.txt")}));

        std::vector<uint64_t> asked;
        prompts.AskFileExists = [&](const TFile *Member, char *) {
            asked.push_back(ticks(Member->WriteTime));
            return feSkip;
        };
        flags = 0;
        Commands().ExtractArchive(path, out, flags, nullptr);
        EXPECT_EQ(expected, asked);

        if (k.HostExtract)
        {
            ASSERT_TRUE(disk.Shell(k.HostExtract));
            const AnsiString host = disk / ("host-" + ExtractFileExt(path).substr(1));
            EXPECT_EQ(expected, (std::vector<uint64_t>{written(host + "\\summer.txt"),
                                                       written(host + "\\winter.txt")}));
        }
    }
    EXPECT_TRUE(Boxes.empty()) << LastBox();
}
