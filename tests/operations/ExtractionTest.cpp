// The program's one extraction routine over every archive kind: members that fail are named in
// one box with their reasons, the good ones are extracted, nothing of a failed member is left
// under its name, and an archiver program's failure code is a failed extraction.
#include "operations/Extraction.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "libraries/UnrarParams.h"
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
