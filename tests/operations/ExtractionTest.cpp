// The program's one extraction routine over every archive kind: members that fail are named in
// one box with their reasons, the good ones are extracted, nothing of a failed member is left
// under its name, and an archiver program's failure code is a failed extraction.
#include "operations/Extraction.h"

#include "controls/Xpgauge.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "libraries/UnrarParams.h"
#include "operations/Rar.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "support/HandMadeArchives.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using fwtest::AceMember;
using fwtest::HandMadeAce;
using fwtest::HandMadeRar4;
using fwtest::HandMadeZip;
using fwtest::Rar4Member;
using fwtest::ZipMember;

AnsiString ExeFolder()
{
    char exe[MAX_PATH];
    return ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
}

// Every file below Folder (paths relative to it) with its content.
std::map<std::string, std::string> Tree(const fwtest::TempFolder &Temp, const AnsiString &Folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((Temp / Folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do
    {
        const AnsiString name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            for (const auto &[path, bytes] : Tree(Temp, Folder + "\\" + name))
                files[name + "\\" + path] = bytes;
        else
            files[name] = Temp.ReadFile(Folder + "\\" + name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return files;
}

class Extraction : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *file : {"UNZDLL.DLL", "UnRAR.dll", "UnACE.dll"})
            ASSERT_TRUE(FileExists(ExeFolder() + file))
                << file << " is not beside the tests, which the build makes it with";
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            boxes.push_back(Text);
            return IDOK;
        };
    }
    void TearDown() override
    {
        Application->MessageBoxFunc = nullptr;
        ArchiverRun = RunArchiverProgram;
    }

    TExtractionResult Extract(const AnsiString &Archive, const AnsiString &Folder)
    {
        TExtractionHooks hooks;
        hooks.OnFileExists = [](TObject *, TFile *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
        hooks.ShowProgress = [this] { ++shows; };
        hooks.HideProgress = [this] { ++hides; };
        hooks.OnProgress = [this](TObject *, uint8_t Kind, int64_t, const char *) {
            if (Kind == pkFinished)
                ++hides;
        };
        int flags = 0;
        return ExtractArchiveFile(temp / Archive, temp / Folder, flags, nullptr,
                                  WindowOperationSink(), TArchiverPrograms(), hooks);
    }

    fwtest::TempFolder temp;
    std::vector<AnsiString> boxes;
    int shows = 0, hides = 0;
};

} // namespace

// Each archive holds good.txt, which extracts, and bad.txt, which cannot for the reason given.
// bad.txt is extracted once into an empty folder, where nothing of it may appear, and once over
// an older bad.txt, which must stay as it was.
TEST_F(Extraction, EachFailedMemberIsNamedWithItsReasonAndLeavesNothingUnderItsName)
{
    const std::string good = "good data";
    const std::string bad = "bad data, whole or not";
    struct Case
    {
        const char *What;
        const char *File;
        std::string Bytes;
        const char *Member; // as named in the box
        int Reason;
    } cases[] = {
        {"zip bad crc", "a.zip", HandMadeZip({{"good.txt", good}, {"bad.txt", bad, 0, 0, 0x5A5A}}),
         "bad.txt", IDS_MEMBER_BAD_CRC},
        {"zip bzip2", "a.zip", HandMadeZip({{"good.txt", good}, {"bad.txt", bad, 12}}), "bad.txt",
         IDS_MEMBER_UNSUPPORTED},
        {"zip aes", "a.zip", HandMadeZip({{"good.txt", good}, {"bad.txt", bad, 99, 0x1}}),
         "bad.txt", IDS_MEMBER_UNSUPPORTED},
        {"zip strong encryption", "a.zip",
         HandMadeZip({{"good.txt", good}, {"bad.txt", bad, 0, 0x41}}), "bad.txt",
         IDS_MEMBER_UNSUPPORTED},
        {"rar bad crc", "a.rar",
         HandMadeRar4({{"bad.txt", bad, 0x30, 0, 0x20, 2, 0x5A5A}, {"good.txt", good}}), "bad.txt",
         IDS_MEMBER_BAD_CRC},
        {"rar encrypted", "a.rar",
         HandMadeRar4({{"bad.txt", bad, 0x30, RarFlagEncrypted}, {"good.txt", good}}), "bad.txt",
         IDS_MEMBER_ENCRYPTED_RAR},
        {"rar climbing name", "a.rar", HandMadeRar4({{"..\\bad.txt", bad}, {"good.txt", good}}),
         "bad.txt", IDS_MEMBER_UNSAFE_NAME},
        {"ace compressed", "a.ace",
         HandMadeAce({{"bad.txt", bad, "", std::string(4, '\0'), 0x20, 0, 1}, {"good.txt", good}}),
         "bad.txt", IDS_MEMBER_COMPRESSED_ACE},
    };
    for (const Case &c : cases)
        for (const bool older : {false, true})
        {
            const AnsiString what = AnsiString(c.What) + (older ? " over an older file" : "");
            const AnsiString folder = older ? "over" : "fresh";
            CreateDirectoryA((temp / folder).c_str(), nullptr);
            std::map<std::string, std::string> expected{{"good.txt", good}};
            if (older)
            {
                temp.WriteFile(folder + "\\bad.txt", "older");
                expected["bad.txt"] = "older";
            }
            temp.WriteFile(c.File, c.Bytes);
            boxes.clear();
            shows = hides = 0;

            const TExtractionResult result = Extract(c.File, folder);
            EXPECT_TRUE(result.Failed) << what;
            ASSERT_EQ(1u, result.Failures.size()) << what;
            EXPECT_EQ(c.Member, result.Failures[0].Member) << what;
            EXPECT_EQ(LoadStr(c.Reason), result.Failures[0].Reason) << what;
            EXPECT_EQ(expected, Tree(temp, folder)) << what;
            // One box, after the progress window went, naming the member and the reason.
            ASSERT_EQ(1u, boxes.size()) << what;
            EXPECT_NE(AnsiString::npos,
                      boxes[0].find(AnsiString(c.Member) + ": " + LoadStr(c.Reason)))
                << what << ": " << boxes[0];
            EXPECT_EQ(shows, hides) << what;
            DeleteFileA((temp / folder + "\\good.txt").c_str());
            DeleteFileA((temp / folder + "\\bad.txt").c_str());
        }
}

namespace
{

// The test data of the stand-ins, through Wine's drive for the whole Linux file system.
AnsiString StandinData(const AnsiString &Name)
{
    AnsiString path = "Z:" VELMORA_TEST_SOURCE "/standins/data/" + Name;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

// An archive that cannot be read at all is one failure: one box with the library's words, and
// the extraction says it failed.
TEST_F(Extraction, AnArchiveThatCannotBeReadIsOneFailureWithOneBox)
{
    for (const char *name : {"rar5_dirdata.rar", "rar5_bad_window_sz_in_mltarc_file.rar"})
    {
        ASSERT_TRUE(
            CopyFileA(StandinData(AnsiString("rar/") + name).c_str(), (temp / name).c_str(), FALSE))
            << name;
        boxes.clear();
        shows = hides = 0;
        const TExtractionResult result = Extract(name, "out");
        EXPECT_TRUE(result.Failed) << name;
        EXPECT_TRUE(result.Failures.empty()) << name;
        ASSERT_EQ(1u, boxes.size()) << name;
        EXPECT_EQ(RarErrorText(RarBadData, false), boxes[0]) << name;
        EXPECT_TRUE(Tree(temp, "out").empty()) << name;
        EXPECT_EQ(shows, hides) << name;
    }
}

// A volume set extracts from its first volume, each later volume announced as it is opened. With
// the last volume missing the question names it; told to do without, the member that goes on
// in it is named in the one box with that volume, and nothing of it is written.
TEST_F(Extraction, AVolumeSetAnnouncesItsVolumesAndNamesTheMemberAMissingOneCuts)
{
    const char *const set = "rar_multivolume_single_file";
    const char *const member = "LibarchiveAddingTest.html";
    for (const bool lastMissing : {false, true})
    {
        const AnsiString folder = lastMissing ? "cut" : "whole";
        CreateDirectoryA((temp / folder).c_str(), nullptr);
        for (int part = 1; part <= (lastMissing ? 2 : 3); ++part)
        {
            const AnsiString volume = AnsiString(set) + ".part" + IntToStr(part) + ".rar";
            ASSERT_TRUE(CopyFileA(StandinData("rar-volumes/" + volume).c_str(),
                                  (temp / folder + "\\" + volume).c_str(), FALSE));
        }
        std::vector<std::pair<int, AnsiString>> calls;
        TExtractionHooks hooks;
        hooks.OnChangeVolume = [&](const char *Volume, int *Mode) {
            calls.push_back({*Mode, ExtractFileName(AnsiString(Volume))});
        };
        boxes.clear();
        int flags = 0;
        const TExtractionResult result =
            ExtractArchiveFile(temp / folder + "\\" + set + ".part1.rar", temp / folder + "\\out",
                               flags, nullptr, WindowOperationSink(), TArchiverPrograms(), hooks);
        const AnsiString part2 = AnsiString(set) + ".part2.rar";
        const AnsiString part3 = AnsiString(set) + ".part3.rar";
        if (!lastMissing)
        {
            EXPECT_FALSE(result.Failed);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ((std::vector<std::pair<int, AnsiString>>{{1, part2}, {1, part3}}), calls);
            EXPECT_EQ(20111u, Tree(temp, folder + "\\out")[member].size());
            continue;
        }
        EXPECT_EQ((std::vector<std::pair<int, AnsiString>>{{1, part2}, {0, part3}}), calls);
        EXPECT_TRUE(result.Failed);
        ASSERT_EQ(1u, result.Failures.size());
        EXPECT_EQ(member, result.Failures[0].Member);
        EXPECT_EQ(Format(LoadStr(IDS_MEMBER_VOLUME_MISSING).c_str(), part3.c_str()),
                  result.Failures[0].Reason);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_NE(AnsiString::npos, boxes[0].find(AnsiString(member) + ": "));
        EXPECT_TRUE(Tree(temp, folder + "\\out").empty());
    }
}

// The questions an extraction asks while its progress window is up are no part of the work's
// rate: the name conflict of every kind and the next-volume question pause the window's time
// estimate, and the work after each goes on with the estimate running again.
TEST_F(Extraction, QuestionsAskedWhileTheProgressWindowIsUpPauseTheTimeEstimate)
{
    std::unique_ptr<TfCopying> ownWindow;
    if (!fCopying)
    {
        ownWindow = std::make_unique<TfCopying>(nullptr);
        fCopying = ownWindow.get();
    }
    vcl::ScopeExit dropWindow([&] {
        if (ownWindow)
            fCopying = nullptr;
    });
    TOperationSink &sink = WindowOperationSink();
    const auto paused = [] { return fCopying->Gauge->Paused(); };
    // Whether the estimate stood still: at each question, and at each member's start.
    std::vector<bool> atQuestions, atMembers;
    TExtractionHooks hooks;
    hooks.ShowProgress = [&] { sink.BeginCopy(nullptr, "Extracting...", 0, 0, cpmBytes, "", ""); };
    hooks.HideProgress = [&] { sink.EndCopy(); };
    hooks.OnProgress = [&](TObject *, uint8_t Kind, int64_t, const char *) {
        if (Kind == pkMemberStart)
            atMembers.push_back(paused());
    };
    hooks.OnFileExists = [&](TObject *, TFile *, int *Flags, char *) {
        atQuestions.push_back(paused());
        *Flags = feOverwrite; // asked again for the next member
    };
    hooks.OnChangeVolume = [&](const char *, int *Mode) {
        if (*Mode == 0)
            atQuestions.push_back(paused());
        else
            atMembers.push_back(paused());
    };

    const struct
    {
        const char *File;
        std::string Bytes;
    } archives[] = {
        {"two.zip", HandMadeZip({{"a.txt", "alpha"}, {"b.txt", "beta"}})},
        {"two.rar", HandMadeRar4({{"a.txt", "alpha"}, {"b.txt", "beta"}})},
        {"two.ace", HandMadeAce({{"a.txt", "alpha"}, {"b.txt", "beta"}})},
    };
    for (const auto &a : archives)
    {
        SCOPED_TRACE(a.File);
        const AnsiString folder = AnsiString("over-") + a.File;
        CreateDirectoryA((temp / folder).c_str(), nullptr);
        temp.WriteFile(folder + "\\a.txt", "old a");
        temp.WriteFile(folder + "\\b.txt", "old b");
        temp.WriteFile(a.File, a.Bytes);
        atQuestions.clear();
        atMembers.clear();
        int flags = 0;
        EXPECT_FALSE(ExtractArchiveFile(temp / a.File, temp / folder, flags, nullptr, sink,
                                        TArchiverPrograms(), hooks)
                         .Failed);
        EXPECT_EQ("beta", temp.ReadFile(folder + "\\b.txt"));
        EXPECT_EQ((std::vector<bool>{true, true}), atQuestions);
        EXPECT_EQ((std::vector<bool>{false, false}), atMembers);
    }

    // A volume set whose last volume is missing: the second is announced, the third asked for.
    const char *const set = "rar_multivolume_single_file";
    CreateDirectoryA((temp / "cut").c_str(), nullptr);
    for (int part = 1; part <= 2; ++part)
    {
        const AnsiString volume = AnsiString(set) + ".part" + IntToStr(part) + ".rar";
        ASSERT_TRUE(CopyFileA(StandinData("rar-volumes/" + volume).c_str(),
                              (temp / "cut\\" + volume).c_str(), FALSE));
    }
    atQuestions.clear();
    atMembers.clear();
    int flags = 0;
    ExtractArchiveFile(temp / "cut\\" + set + ".part1.rar", temp / "cut\\out", flags, nullptr, sink,
                       TArchiverPrograms(), hooks);
    EXPECT_EQ((std::vector<bool>{true}), atQuestions);
    EXPECT_EQ((std::vector<bool>{false, false}), atMembers); // the member, then the announcement
}

// A hard link is extracted as a copy of the member it names; chosen without that member, it is
// named as a link to a member that was not extracted, and nothing is written for it.
TEST_F(Extraction, AHardLinkWithoutItsMemberIsNamedAsSuch)
{
    ASSERT_TRUE(CopyFileA(StandinData("rar/rar5_hardlink.rar").c_str(),
                          (temp / "links.rar").c_str(), FALSE));
    TExtractionHooks hooks;
    int flags = 0;
    ExtractArchiveFile(temp / "links.rar", temp / "both", flags, nullptr, WindowOperationSink(),
                       TArchiverPrograms(), hooks);
    EXPECT_EQ(
        (std::map<std::string, std::string>{{"file.txt", "1234\n"}, {"hardlink.txt", "1234\n"}}),
        Tree(temp, "both"));

    TStringList names;
    names.Add("hardlink.txt");
    boxes.clear();
    const TExtractionResult result =
        ExtractArchiveFile(temp / "links.rar", temp / "alone", flags, &names, WindowOperationSink(),
                           TArchiverPrograms(), hooks);
    ASSERT_EQ(1u, result.Failures.size());
    EXPECT_EQ("hardlink.txt", result.Failures[0].Member);
    EXPECT_EQ(LoadStr(IDS_MEMBER_LINK_NOT_EXTRACTED), result.Failures[0].Reason);
    EXPECT_TRUE(Tree(temp, "alone").empty());
    EXPECT_EQ(1u, boxes.size());
}

// A member whose path would be too long in the target folder is named itself, not the archive
// nor the member extracted before it.
TEST_F(Extraction, AMemberTooLongForTheTargetIsNamedItself)
{
    const std::string deep = "d\\" + std::string(70, 'x') + "\\hello.txt";
    temp.WriteFile("deep.zip", HandMadeZip({{"a.txt", "alpha"}, {deep, "hello"}}));
    const AnsiString folder = AnsiString(std::string(150, 'f'));
    ASSERT_TRUE(CreateDirectoryA((temp / folder).c_str(), nullptr));
    const TExtractionResult result = Extract("deep.zip", folder);
    ASSERT_EQ(1u, result.Failures.size());
    EXPECT_EQ(deep, result.Failures[0].Member);
    EXPECT_EQ("alpha", temp.ReadFile(folder + "\\a.txt"));
}

// The ARJ program extracts; whatever failure code it ends with, the extraction failed and says
// so, and a program that cannot be started is a failure too.
TEST_F(Extraction, AnArchiverProgramsFailureCodeIsAFailedExtraction)
{
    temp.WriteFile("a.arj", fwtest::HandMadeArj({{"a.txt", "alpha"}}));
    struct Case
    {
        TArchiverOutcome Outcome;
        bool Failed;
    } cases[] = {{{true, 0, 0}, false},
                 {{true, 1, 0}, true},
                 {{true, 3, 0}, true},
                 {{true, 0xC0000005, 0}, true},
                 {{false, 0, ERROR_FILE_NOT_FOUND}, true}};
    for (const Case &c : cases)
    {
        ArchiverRun = [&](const AnsiString &, const AnsiString &) { return c.Outcome; };
        boxes.clear();
        const TExtractionResult result = Extract("a.arj", "out");
        const AnsiString what = "exit code " + IntToStr(static_cast<int>(c.Outcome.ExitCode));
        EXPECT_EQ(c.Failed, result.Failed) << what;
        EXPECT_EQ(c.Failed ? 1u : 0u, boxes.size()) << what;
    }
}

// A ZIP name is read in the code page its writer used: OEM from DOS and Windows hosts, UTF-8 with
// the UTF-8 flag or from a Unix host that wrote valid UTF-8, else as it is. A character the ANSI
// code page (1252 here) lacks keeps the member from being written under any name.
TEST_F(Extraction, ZipNamesAreReadInTheCodePageOfTheirWriter)
{
    const uint16_t dos = 20, unix = (3 << 8) | 20;
    struct Case
    {
        const char *What;
        ZipMember Member;
        const char *Written; // null: refused
    } cases[] = {
        {"dos oem", {"File - \x86.txt", "a", 0, 0, 0, dos}, "File - \xE5.txt"},
        {"windows ntfs oem", {"\x82t\x82.txt", "a", 0, 0, 0, (10 << 8) | 20}, "\xE9t\xE9.txt"},
        {"utf-8 flag", {"File - \xC3\xA5.txt", "a", 0, 0x800, 0, dos}, "File - \xE5.txt"},
        {"unix utf-8", {"File - \xC3\xA5.txt", "a", 0, 0, 0, unix}, "File - \xE5.txt"},
        {"unix latin-1", {"File - \xE5.txt", "a", 0, 0, 0, unix}, "File - \xE5.txt"},
        {"ascii", {"plain.txt", "a", 0, 0, 0, dos}, "plain.txt"},
        {"oem lacking in ansi", {"\xC9\xCD.txt", "a", 0, 0, 0, dos}, nullptr},
        {"utf-8 lacking in ansi", {"\xCE\xB1.txt", "a", 0, 0x800, 0, dos}, nullptr},
    };
    for (const Case &c : cases)
    {
        temp.WriteFile("n.zip", HandMadeZip({c.Member}));
        const AnsiString folder = AnsiString("n-") + c.What;
        boxes.clear();
        const TExtractionResult result = Extract("n.zip", folder);
        const std::map<std::string, std::string> tree = Tree(temp, folder);
        if (c.Written)
        {
            EXPECT_EQ((std::map<std::string, std::string>{{c.Written, "a"}}), tree) << c.What;
            EXPECT_FALSE(result.Failed) << c.What;
            EXPECT_TRUE(boxes.empty()) << c.What;
        }
        else
        {
            EXPECT_TRUE(tree.empty()) << c.What;
            EXPECT_EQ(1u, boxes.size()) << c.What;
        }
    }
}
