// TArj with the ARJ program beside the tests (arj.exe, built from Debian's arj source): archives
// written by Debian's own arj with each compression method (operations/arj/, remade by
// make-fixtures.sh there) extract byte for byte, a selection extracts exactly what was chosen,
// adding compresses, garbled archives take their password both ways, and a run of the program
// that fails reaches the caller.
#include "operations/Arj.h"

#include "controls/Files.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "operations/Filesource.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "support/FileBytes.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using fwtest::ReadAll;

// What ReadAll gives for a file that is not there, unlike any content the tests expect.
const std::string Missing = "<missing>";

AnsiString ExeFolder()
{
    char exe[MAX_PATH];
    return ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
}

// The folder of the committed archives and the files they hold, through Wine's Z: drive.
AnsiString Fixtures()
{
    AnsiString path = "Z:" VELMORA_TEST_SOURCE "/operations/arj";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Every file below Folder, relative to it, sorted.
std::vector<std::string> FilesBelow(const AnsiString &Folder, const AnsiString &Sub = "")
{
    std::vector<std::string> all;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Folder + "\\" + Sub + "*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return all;
    do
    {
        const AnsiString name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            for (const std::string &below : FilesBelow(Folder, Sub + name + "\\"))
                all.push_back(below);
        }
        else
            all.push_back(Sub + name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    std::sort(all.begin(), all.end());
    return all;
}

class ArjProgram : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(ExeFolder() + "arj.exe"))
            << "arj.exe is not beside the tests, which the build makes it with";
        if (!FileExists(Fixtures() + "\\m1.arj"))
            GTEST_SKIP() << "the source tree is not reachable on drive Z:";
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            boxes.push_back(Text);
            return IDOK;
        };
    }
    void TearDown() override { Application->MessageBoxFunc = nullptr; }

    // Opens a copy of a committed archive, under a name with a blank.
    void OpenCopy(TArj &Arj, const AnsiString &Fixture)
    {
        temp.WriteFile("my arc.arj", ReadAll(Fixtures() + "\\" + Fixture, Missing));
        Arj.ArchiverPath = ExeFolder() + "arj.exe";
        Arj.Open((temp / "my arc.arj").c_str());
    }
    std::string Source(const AnsiString &Member)
    {
        return ReadAll(Fixtures() + "\\src\\" + Member, Missing);
    }

    // Whether the boxes shown are just the one that gives the program's failure exit code.
    bool OneFailureCodeShown(const AnsiString &Program)
    {
        const AnsiString text = LoadStr(IDS_ARCHIVER_FAILED);
        const AnsiString start = text.substr(0, text.find("%d"));
        return boxes.size() == 1 && boxes[0].find(start) == 0 &&
               boxes[0] != Format(text.c_str(), 0, Program.c_str()) &&
               boxes[0].size() > Program.size() &&
               boxes[0].compare(boxes[0].size() - Program.size(), Program.size(), Program) == 0;
    }
    // Whether the boxes shown are just the one that says Program could not be started.
    bool OneNotStartedShown(const AnsiString &Program)
    {
        const AnsiString text = LoadStr(IDS_ARCHIVER_NOT_STARTED);
        return boxes.size() == 1 && boxes[0].find(text.substr(0, text.find("%s")) + Program) == 0;
    }

    // The members and whether each is garbled, as the archive's headers say.
    std::vector<std::string> GarbledFlags(const AnsiString &Archive)
    {
        std::vector<std::string> members;
        vcl::KernelHandle file(CreateFileA(Archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        ZipDirectory::TFileSource source(file.get());
        ArjFormat::ReadArchive(source, [&](const ArjFormat::THeader &h) {
            members.push_back(h.Name + ((h.Flags & ArjFormat::hfGarbled) ? " garbled" : " plain"));
        });
        return members;
    }
    // Each failure as "member: reason".
    static std::vector<AnsiString> Named(const TArchive &Archive)
    {
        std::vector<AnsiString> named;
        for (const TExtractFailure &f : Archive.Failures)
            named.push_back(f.Member + ": " + f.Reason);
        return named;
    }

    fwtest::TempFolder temp;
    std::vector<AnsiString> boxes;
    fwtest::ScopedOverride<TArchiverRun> keepRun{ArchiverRun, RunArchiverProgram};
    fwtest::ScopedOverride<TArchivePasswordPrompt> keepPrompt{ArchivePasswordPrompt};
};

TEST_F(ArjProgram, EveryMethodOfDebiansArjExtractsByteForByte)
{
    for (const char *fixture : {"m1.arj", "m2.arj", "m3.arj", "m4.arj"})
    {
        SCOPED_TRACE(fixture);
        TArj arj{WindowOperationSink()};
        OpenCopy(arj, fixture);
        ASSERT_FALSE(arj.ListFailed);
        ASSERT_EQ(3, arj.Files.Count());
        for (int i = 0; i < arj.Files.Count(); ++i)
            EXPECT_LT(arj.Files.Entries(i)->PackedSize, arj.Files.Entries(i)->OriginalSize)
                << arj.Files.Strings(i) << " is compressed";

        const AnsiString out = temp / (AnsiString("out ") + fixture);
        arj.Extract(out.c_str());
        EXPECT_FALSE(arj.ArchiverFailed);
        EXPECT_EQ((std::vector<std::string>{"notes.txt", "sub\\data.bin", "sub\\notes.txt"}),
                  FilesBelow(out));
        for (const char *member : {"notes.txt", "sub\\notes.txt", "sub\\data.bin"})
            EXPECT_TRUE(Source(member) == ReadAll(out + "\\" + member, Missing)) << member;
    }
    EXPECT_TRUE(boxes.empty());
}

// The archives come from a Unix host: their paths keep '/', and a name picked at the root
// must not also pick the member of that name in a folder.
TEST_F(ArjProgram, ASelectionExtractsExactlyTheChosenMembers)
{
    TFile folder;
    folder.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    struct Case
    {
        std::vector<const char *> Names;
        bool Folder;
        uint8_t Flags;
        std::vector<std::string> Expected;
    } cases[] = {
        {{"notes.txt"}, false, efWithPaths, {"notes.txt"}},
        {{"sub\\data.bin"}, false, efWithPaths, {"sub\\data.bin"}},
        {{"sub"}, true, efWithPaths, {"sub\\data.bin", "sub\\notes.txt"}},
        {{"sub\\data.bin"}, false, 0, {"data.bin"}},
    };
    int n = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Names[0]);
        TArj arj{WindowOperationSink()};
        OpenCopy(arj, "m3.arj");
        for (const char *name : c.Names)
            arj.Names.AddObject(name, c.Folder ? &folder : nullptr);
        arj.ExtractFlags = c.Flags;
        const AnsiString out = temp / ("out" + IntToStr(n++));
        arj.Extract(out.c_str());
        EXPECT_FALSE(arj.ArchiverFailed);
        EXPECT_EQ(c.Expected, FilesBelow(out));
        for (const std::string &file : c.Expected)
            EXPECT_TRUE(Source(c.Flags ? file : "sub\\" + file) ==
                        ReadAll(out + "\\" + file, Missing))
                << file;
    }
}

TEST_F(ArjProgram, AddedFilesAreCompressedAndExtractAgain)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i % 37) + " of a file that compresses well\r\n";
    CreateDirectoryA((temp / "src").c_str(), nullptr);
    CreateDirectoryA((temp / "src\\sub").c_str(), nullptr);
    temp.WriteFile("src\\a.txt", text);
    temp.WriteFile("src\\sub\\b.txt", text.substr(100) + "end");
    const AnsiString old = GetCurrentDir();
    SetCurrentDir(temp / "src");
    TArj add{WindowOperationSink()};
    add.FileName = temp / "new arc.arj";
    add.ArchiverPath = ExeFolder() + "arj.exe";
    add.AddFlags = afAdd | afRecurse;
    TFile folder;
    folder.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    add.Names.Add("a.txt");
    add.Names.AddObject("sub", &folder);
    add.Add();
    SetCurrentDir(old);
    EXPECT_FALSE(add.ArchiverFailed);

    TArj arj{WindowOperationSink()};
    arj.ArchiverPath = ExeFolder() + "arj.exe";
    arj.Open((temp / "new arc.arj").c_str());
    ASSERT_EQ(2, arj.Files.Count());
    for (int i = 0; i < arj.Files.Count(); ++i)
        EXPECT_LT(arj.Files.Entries(i)->PackedSize * 4, arj.Files.Entries(i)->OriginalSize)
            << arj.Files.Strings(i);
    arj.Extract((temp / "out").c_str());
    EXPECT_FALSE(arj.ArchiverFailed);
    EXPECT_EQ((std::vector<std::string>{"a.txt", "sub\\b.txt"}), FilesBelow(temp / "out"));
    EXPECT_TRUE(text == temp.ReadFile("out\\a.txt"));
    EXPECT_TRUE(text.substr(100) + "end" == temp.ReadFile("out\\sub\\b.txt"));
}

// garbled.arj (Debian's arj): notes.txt and sub/data.bin garbled with "two words", sub/notes.txt
// not. The password given, or typed when none is, extracts everything; a wrong one extracts the
// plain member, names the garbled ones, and leaves a file they were to replace as it was; Cancel
// at the prompt runs nothing.
TEST_F(ArjProgram, GarbledArchivesOfDebiansArjAskForThePasswordAndNameTheMembersItFails)
{
    const AnsiString wrong = LoadStr(IDS_MEMBER_WRONG_PASSWORD);
    const AnsiString cancelled = LoadStr(IDS_MEMBER_CANCELLED);
    const std::vector<std::string> all = {"notes.txt", "sub\\data.bin", "sub\\notes.txt"};
    struct Case
    {
        const char *What;
        const char *Given;
        const char *Typed; // null: the prompt is cancelled
        int Asks;
        std::vector<std::string> Written; // besides the older notes.txt, which stays
        std::vector<AnsiString> Named;
    } cases[] = {
        {"given", "two words", "", 0, all, {}},
        {"typed", "", "two words", 1, all, {}},
        {"wrong",
         "",
         "two word",
         1,
         {"sub\\notes.txt"},
         {"notes.txt: " + wrong, "sub\\data.bin: " + wrong}},
        {"cancelled",
         "",
         nullptr,
         1,
         {},
         {"notes.txt: " + wrong, "sub\\data.bin: " + wrong, "sub\\notes.txt: " + cancelled}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        boxes.clear();
        int asks = 0;
        ArchivePasswordPrompt = [&](AnsiString &Out, const AnsiString &) {
            ++asks;
            Out = c.Typed ? c.Typed : "typed, then cancelled";
            return c.Typed != nullptr;
        };
        TArj arj{WindowOperationSink()};
        OpenCopy(arj, "garbled.arj");
        ASSERT_EQ(3, arj.Files.Count());
        arj.Password = c.Given;
        const AnsiString out = temp / (AnsiString("out ") + c.What);
        CreateDirectoryA(out.c_str(), nullptr);
        temp.WriteFile(AnsiString("out ") + c.What + "\\notes.txt", "older");
        arj.OnFileExists = [](TObject *, TFile *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
        arj.Extract(out.c_str());
        EXPECT_EQ(c.Asks, asks);
        EXPECT_EQ(c.Named, Named(arj));
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        std::vector<std::string> expected = c.Written;
        if (std::find(expected.begin(), expected.end(), "notes.txt") == expected.end())
        {
            EXPECT_EQ("older", temp.ReadFile(AnsiString("out ") + c.What + "\\notes.txt"));
            expected.push_back("notes.txt");
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(expected, FilesBelow(out));
        for (const std::string &file : c.Written)
            EXPECT_TRUE(Source(file) == ReadAll(out + "\\" + file, Missing)) << file;
    }
}

// A password given to Add garbles every member (stored, so that plain text would show); the
// archive then wants it back, and a blank in it survives the command line.
TEST_F(ArjProgram, AddingWithAPasswordGarblesEveryMember)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "a line of plain text that must not show in the archive\r\n";
    CreateDirectoryA((temp / "src").c_str(), nullptr);
    temp.WriteFile("src\\a.txt", text);
    temp.WriteFile("src\\b.txt", "short " + text);
    const AnsiString old = GetCurrentDir();
    SetCurrentDir(temp / "src");
    TArj add{WindowOperationSink()};
    add.FileName = temp / "secret.arj";
    add.ArchiverPath = ExeFolder() + "arj.exe";
    add.Level = clFast;
    add.Password = "pass word";
    add.Names.Add("a.txt");
    add.Names.Add("b.txt");
    add.Add();
    SetCurrentDir(old);
    EXPECT_FALSE(add.ArchiverFailed);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ((std::vector<std::string>{"a.txt garbled", "b.txt garbled"}),
              GarbledFlags(temp / "secret.arj"));
    EXPECT_EQ(std::string::npos, ReadAll(temp / "secret.arj", Missing).find("plain text"));

    for (const char *password : {"pass wor", "pass word"})
    {
        SCOPED_TRACE(password);
        TArj arj{WindowOperationSink()};
        arj.ArchiverPath = ExeFolder() + "arj.exe";
        arj.Open((temp / "secret.arj").c_str());
        arj.Password = password;
        const AnsiString out = temp / (AnsiString("out ") + password);
        arj.Extract(out.c_str());
        const bool right = std::string(password) == "pass word";
        const AnsiString reason = LoadStr(IDS_MEMBER_WRONG_PASSWORD);
        const std::vector<AnsiString> named = {"a.txt: " + reason, "b.txt: " + reason};
        EXPECT_EQ(right ? std::vector<AnsiString>() : named, Named(arj));
        EXPECT_EQ(right ? text : Missing, ReadAll(out + "\\a.txt", Missing));
        EXPECT_EQ(right ? "short " + text : Missing, ReadAll(out + "\\b.txt", Missing));
    }
}

TEST_F(ArjProgram, AFailedRunReachesTheCaller)
{
    // Damaged data in the first member: a CRC error. The member is named with the program's
    // exit code, for the one box after the extraction, and the older file it was to replace
    // stays as it was.
    TArj damaged{WindowOperationSink()};
    std::string bytes = ReadAll(Fixtures() + "\\m2.arj", Missing);
    bytes[bytes.find("notes.txt") + 400] ^= 0x55;
    temp.WriteFile("bad.arj", bytes);
    CreateDirectoryA((temp / "bad").c_str(), nullptr);
    temp.WriteFile("bad\\notes.txt", "older");
    damaged.ArchiverPath = ExeFolder() + "arj.exe";
    damaged.Open((temp / "bad.arj").c_str());
    ASSERT_EQ(3, damaged.Files.Count());
    damaged.OnFileExists = [](TObject *, TFile *, int *Flags, char *) { *Flags = feOverwrite; };
    damaged.Extract((temp / "bad").c_str());
    EXPECT_TRUE(damaged.ArchiverFailed);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    const AnsiString exitCode = LoadStr(IDS_MEMBER_ARCHIVER_FAILED);
    ASSERT_EQ(1u, damaged.Failures.size());
    EXPECT_EQ("notes.txt", damaged.Failures[0].Member);
    EXPECT_EQ(0u, damaged.Failures[0].Reason.find(exitCode.substr(0, exitCode.find("%d"))));
    EXPECT_NE(Format(exitCode.c_str(), 0), damaged.Failures[0].Reason);
    EXPECT_EQ("older", ReadAll(temp / "bad\\notes.txt", Missing));
    EXPECT_TRUE(Source("sub\\notes.txt") == ReadAll(temp / "bad\\sub\\notes.txt", Missing));
    EXPECT_EQ((std::vector<std::string>{"notes.txt", "sub\\data.bin", "sub\\notes.txt"}),
              FilesBelow(temp / "bad"));

    // Adding to a file that is no ARJ archive, or into a folder that is not there.
    for (const char *target : {"junk.arj", "no folder\\add.arj"})
    {
        temp.WriteFile("junk.arj", "not an archive");
        boxes.clear();
        TArj add{WindowOperationSink()};
        add.FileName = temp / target;
        add.ArchiverPath = ExeFolder() + "arj.exe";
        add.Names.Add(temp / "bad.arj");
        add.Add();
        EXPECT_TRUE(add.ArchiverFailed) << target;
        EXPECT_TRUE(OneFailureCodeShown(add.ArchiverPath)) << ::testing::PrintToString(boxes);
        EXPECT_EQ("not an archive", temp.ReadFile("junk.arj"));
    }

    // No program at all.
    TArj missing{WindowOperationSink()};
    OpenCopy(missing, "m1.arj");
    missing.ArchiverPath = temp / "no-arj.exe";
    boxes.clear();
    missing.Extract((temp / "none").c_str());
    EXPECT_TRUE(missing.ArchiverFailed);
    EXPECT_TRUE(OneNotStartedShown(missing.ArchiverPath)) << ::testing::PrintToString(boxes);
    missing.FileName = temp / "add2.arj";
    missing.Names.Add(temp / "bad.arj");
    boxes.clear();
    missing.Add();
    EXPECT_TRUE(missing.ArchiverFailed);
    EXPECT_TRUE(OneNotStartedShown(missing.ArchiverPath)) << ::testing::PrintToString(boxes);
}

} // namespace
