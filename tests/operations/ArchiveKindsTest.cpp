// TArj, TRar and TAce: the ARJ header reader on hand-made archives (damaged and hostile ones
// too), the command lines of the archiver programs, and listing and extraction through the
// UnRAR and UnACE stand-ins built beside the tests.
#include "operations/Ace.h"
#include "operations/Arj.h"
#include "operations/Rar.h"
#include "operations/Zip.h"

#include "controls/Files.h"
#include "framework/Forms.h"
#include "libraries/UnaceParams.h"
#include "libraries/UnrarParams.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "support/FileBytes.h"
#include "support/HandMadeArchives.h"
#include "support/RecordingSink.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using fwtest::ArjMember;
using fwtest::HandMadeAce;
using fwtest::HandMadeArj;
using fwtest::HandMadeRar4;
using fwtest::Put16;
using fwtest::Put32;
using fwtest::ReadAll;
using fwtest::Stamp;

// Copies the listing's key strings in index order, so a comparison checks the order members were
// listed in as well as their names.
std::vector<std::string> Keys(const TArchiveEntries &List)
{
    std::vector<std::string> keys;
    for (int i = 0; i < List.Count(); ++i)
        keys.push_back(List.Strings(i));
    return keys;
}

// Message boxes and commands of the archiver programs, captured for the whole test.
class ArchiveKinds : public ::testing::Test
{
  protected:
    // Both hooks record instead of acting. Boxes are answered IDOK, and archiver runs start no
    // process: they return whatever outcome the test set last.
    void SetUp() override
    {
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            boxes.push_back(Text);
            return IDOK;
        };
        ArchiverRun = [this](const AnsiString &Program, const AnsiString &Parameters) {
            runs.push_back(Program + "|" + Parameters);
            // The list file is read while it exists.
            size_t bang = Parameters.find_last_of("!@");
            if (bang != AnsiString::npos)
            {
                AnsiString path = Parameters.substr(bang + 1);
                // The list path may arrive quoted, e.g. !"C:\...\velmoratmp.$$$"; the quotes are
                // dropped so ReadAll and GetLongPathNameA get a bare path.
                path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
                lists.push_back(ReadAll(path));
                char longPath[MAX_PATH] = {};
                // GetLongPathNameA only resolves a path that exists, so it must run here too. The
                // long form lets tests compare against GetTempDir whether the command used a short
                // or a long path.
                GetLongPathNameA(path.c_str(), longPath, MAX_PATH);
                listPaths.push_back(longPath);
            }
            return outcome;
        };
    }
    void TearDown() override
    {
        Application->MessageBoxFunc = nullptr;
        // The real runner comes back, so the next test starts with actual program runs.
        ArchiverRun = RunArchiverProgram;
    }
    static AnsiString ExeFolder()
    {
        char exe[MAX_PATH];
        // GetModuleFileNameA returns the count of characters written, which sizes the string.
        // Callers append a file name directly, as in ExeFolder() + library.
        return ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
    }

    fwtest::TempFolder temp;
    std::vector<AnsiString> boxes, runs;
    std::vector<std::string> lists;
    std::vector<AnsiString> listPaths;
    // What the archiver program's run comes to.
    TArchiverOutcome outcome{true, 0, 0};
    // Tests assign ArchivePasswordPrompt lambdas that capture their own locals; this member ties
    // that global to the fixture's lifetime.
    fwtest::ScopedOverride<TArchivePasswordPrompt> keepPrompt{ArchivePasswordPrompt};
};

} // namespace

// --- ARJ -----------------------------------------------------------------------------------------

TEST_F(ArchiveKinds, ArjListsMembersFoldersAttributesAndSlashPaths)
{
    // The 1000-byte prefix means the reader has to search for the archive's header instead of
    // expecting it at offset 0.
    temp.WriteFile("t.arj", HandMadeArj(
                                {
                                    {"readme.txt", "hello", 0, 0, 0x21},
                                    {"docs", "", 3, 0, 0x10},
                                    {"src/main.c", "int main;", 0, 2, 0100644, 0x10},
                                    {"src/ro.c", "x", 0, 2, 0100444, 0x10},
                                    {"bin", "", 3, 2, 040755, 0x10},
                                },
                                std::string(1000, 'S'))); // a self-extractor's stub in front
    TArj arj{WindowOperationSink()};
    arj.Open((temp / "t.arj").c_str());
    EXPECT_FALSE(arj.ListFailed);
    // Folder entries ("docs", "bin") stay out of Files, and forward slashes come back as
    // backslashes.
    EXPECT_EQ((std::vector<std::string>{"readme.txt", "src\\main.c", "src\\ro.c"}),
              Keys(arj.Files));
    // DOS hosts: the attribute byte; other hosts: the file type and the write bit.
    EXPECT_EQ(0x21u, arj.Files.Entries(0)->Attributes);
    EXPECT_EQ(uint32_t(FILE_ATTRIBUTE_ARCHIVE), arj.Files.Entries(1)->Attributes);
    EXPECT_EQ(uint32_t(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY),
              arj.Files.Entries(2)->Attributes);
    // Entry 1 is src\main.c, whose data "int main;" is 9 bytes.
    EXPECT_EQ(9u, arj.Files.Entries(1)->OriginalSize);
    // "bin" was stored with a Unix directory mode yet gets only FILE_ATTRIBUTE_DIRECTORY. "src"
    // has no entry of its own and is listed because member paths run through it.
    const int bin = arj.Folders.IndexOf("bin");
    ASSERT_NE(-1, bin);
    EXPECT_EQ(uint32_t(FILE_ATTRIBUTE_DIRECTORY), arj.Folders.Entries(bin)->Attributes);
    EXPECT_NE(-1, arj.Folders.IndexOf("docs"));
    EXPECT_NE(-1, arj.Folders.IndexOf("src"));
    EXPECT_TRUE(boxes.empty());
}

// Damaged and hostile headers end the listing with what was read before; nothing is read
// outside the header or the file.
TEST_F(ArchiveKinds, ArjDamagedHeadersEndTheListingNeverTheProgram)
{
    const std::string good = HandMadeArj({{"a.txt", "aaa"}, {"b.txt", "bbb"}});
    // Files is what must stay listed and Failed whether the listing counts as broken. A damaged
    // member costs only itself and what follows: the "huge compressed size" and bad name-offset
    // cases keep a.txt. Climbing names are listed by their last part only.
    struct Case
    {
        const char *What;
        std::string Bytes;
        std::vector<std::string> Files;
        bool Failed;
    } cases[] = {
        {"whole", good, {"a.txt", "b.txt"}, false},
        {"cut in the second header", good.substr(0, good.size() - 20), {"a.txt"}, true},
        {"cut in the first data", good.substr(0, good.find("aaa") + 1), {}, true},
        {"huge compressed size",
         HandMadeArj({{"a.txt", "aaa"}, {"b", "b", 0, 0, 0x20, 0, 0xFFFFFFF0}}),
         {"a.txt"},
         true},
        {"name offset past the header",
         HandMadeArj({{"a.txt", "aaa"}, {"b", "b", 0, 0, 0x20, 0, 0xFFFFFFFF, 200}}),
         {"a.txt"},
         true},
        {"name offset inside the fixed fields",
         HandMadeArj({{"a.txt", "aaa"}, {"b", "b", 0, 0, 0x20, 0, 0xFFFFFFFF, 4}}),
         {"a.txt"},
         true},
        {"garbage", std::string(5000, '\x60'), {}, true},
        {"empty", "", {}, true},
        {"climbing names",
         HandMadeArj({{"../../evil.txt", "e"}, {"C:\\abs.txt", "a"}}),
         {"evil.txt", "abs.txt"},
         false},
    };
    // One TArj per case, so nothing of an earlier listing carries over.
    for (const Case &c : cases)
    {
        temp.WriteFile("d.arj", c.Bytes);
        TArj arj{WindowOperationSink()};
        arj.Open((temp / "d.arj").c_str());
        EXPECT_EQ(c.Files, Keys(arj.Files)) << c.What;
        EXPECT_EQ(c.Failed, arj.ListFailed) << c.What;
    }
    // A candidate id whose header CRC is wrong is passed over.
    temp.WriteFile("d.arj", std::string("\x60\xEA\x10\x00", 4) + good);
    TArj arj{WindowOperationSink()};
    arj.Open((temp / "d.arj").c_str());
    // The rejected four bytes do not stop the search, so both real members are still found.
    EXPECT_EQ(2, arj.Files.Count());
}

TEST_F(ArchiveKinds, ArjExtractWritesItsListToTheTemporaryFolderAndAsksBeforeReplacing)
{
    temp.WriteFile("my arc.arj",
                   HandMadeArj({{"a.txt", "aaa"}, {"sub/b.txt", "bbb", 0, 0, 0x20, 0x10}}));
    // The blank in "out dir" and the existing a.txt make the extraction both quote its target and
    // ask about a conflict.
    CreateDirectoryA((temp / "out dir").c_str(), nullptr);
    temp.WriteFile("out dir\\a.txt", "old");
    TArj arj{WindowOperationSink()};
    arj.ArchiverPath = "arj.exe";
    arj.Open((temp / "my arc.arj").c_str());
    std::vector<AnsiString> asked;
    // Path holds the full target path of the member; feSkip keeps the old file.
    arj.OnFileExists = [&](TObject *, TFile *Member, int *Flags, char *Path) {
        asked.push_back(Member->GetFullName() + "|" + Path);
        *Flags = feSkip;
    };
    arj.Extract((temp / "out dir").c_str());
    ASSERT_EQ(1u, runs.size());
    // Only a.txt is asked about, because sub\b.txt does not exist yet.
    EXPECT_EQ((std::vector<AnsiString>{"a.txt|" + temp / "out dir\\a.txt"}), asked);
    // The kept file is left out of an explicit list; the list is in the temporary folder.
    ASSERT_EQ(1u, lists.size());
    // The list names members in backslash form, one per line with CRLF; the skipped a.txt is
    // absent.
    EXPECT_EQ("sub\\b.txt\r\n", lists[0]);
    EXPECT_EQ(0u, runs[0].find("arj.exe|x -v -y "));
    // AnsiCompareText ignores case, and listPaths holds the long form, so this holds however the
    // temp path is written.
    EXPECT_EQ(AnsiCompareText(Fileutil::GetTempDir() + "velmoratmp.$$$", listPaths[0]), 0)
        << listPaths[0];
    // The list file is gone after the run, from the target folder and from the temp folder alike.
    EXPECT_FALSE(FileExists(temp / "out dir\\velmoratmp.$$$"));
    EXPECT_FALSE(FileExists(Fileutil::GetTempDir() + "velmoratmp.$$$"));

    // Everything, nothing in the way: no list file at all.
    runs.clear();
    // lists fills only when the command holds a "!" or "@" argument, so an empty lists means no
    // list file was named.
    lists.clear();
    DeleteFileA((temp / "out dir\\a.txt").c_str());
    arj.Extract((temp / "out dir").c_str());
    ASSERT_EQ(1u, runs.size());
    EXPECT_TRUE(lists.empty());
}

TEST_F(ArchiveKinds, AddCommandLinesQuoteTheArchiveAndThePassword)
{
    // The blank in the folder name forces the archive path to be quoted in every command line.
    const AnsiString archive = temp / "with blank\\x.arc";
    // Worked cases: TArj with afAdd|afRecurse and clNormal gives "a -y -r -m1". afMove turns the
    // command into "m", and 5000 becomes -v5000 with clFast as -m0. The password "a b\" gets its
    // trailing backslash doubled so it cannot escape the closing quote. TRar with afFreshen gives
    // "f" and turns 2000000 into -v2000, clBest into -m5. TAce with afUpdate gives "u -y" and
    // clNormal -m3. Only the prefix is compared; the list argument follows.
    struct Case
    {
        std::function<TArchive *()> Make;
        uint8_t Flags;
        uint8_t Level;
        int Volume;
        const char *Password;
        AnsiString Expected;
    } cases[] = {
        {[] { return new TArj(WindowOperationSink()); }, afAdd | afRecurse, clNormal, 0, "",
         "prog| a -y -r -m1 \"" + archive + "\" !"},
        {[] { return new TArj(WindowOperationSink()); }, afAdd | afMove | afUpdate, clFast, 5000,
         "", "prog| m -y -v5000 -m0 \"" + archive + "\" !"},
        {[] { return new TArj(WindowOperationSink()); }, afAdd, clBest, 0, "a b\\",
         "prog| a -y -g\"a b\\\\\" -m1 \"" + archive + "\" !"},
        {[] { return new TRar(WindowOperationSink()); }, afAdd | afFreshen, clBest, 2000000, "a b",
         "prog| f -v2000 -p\"a b\" -m5 \"" + archive + "\" @"},
        {[] { return new TAce(WindowOperationSink()); }, afAdd | afUpdate, clNormal, 0, "pw",
         "prog| u -y -p\"pw\" -m3 \"" + archive + "\" @"},
    };
    for (const Case &c : cases)
    {
        runs.clear();
        // unique_ptr frees each archive before the next case builds its own.
        std::unique_ptr<TArchive> a(c.Make());
        a->FileName = archive;
        a->ArchiverPath = "prog";
        a->AddFlags = c.Flags;
        a->Level = c.Level;
        a->VolumeSize = c.Volume;
        a->Password = c.Password;
        a->Names.Add("one.txt");
        a->Add();
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ(0u, runs[0].find(c.Expected)) << runs[0];
        EXPECT_EQ("one.txt\r\n", lists.back());
        // The list file is deleted once the run is over.
        EXPECT_FALSE(FileExists(listPaths.back())) << listPaths.back();
    }
}

// What the archiver program answers is kept for the caller, failure or not, and the next run
// starts afresh. A failed extraction names the member the program did not write, for the one
// box after it, instead of a box of its own.
TEST_F(ArchiveKinds, TheArchiversOutcomeIsKeptForTheCaller)
{
    temp.WriteFile("t.arj", HandMadeArj({{"a.txt", "aaa"}}));
    struct Case
    {
        std::function<TArchive *()> Make;
        bool Extract;
    } cases[] = {
        {[] { return new TArj(WindowOperationSink()); }, false},
        {[] { return new TArj(WindowOperationSink()); }, true},
        {[] { return new TRar(WindowOperationSink()); }, false},
        {[] { return new TAce(WindowOperationSink()); }, false},
    };
    // A failing exit, a failed start, then success: the last round shows that a success clears
    // what the two failures left behind.
    const TArchiverOutcome answers[] = {
        {true, 3, 0}, {false, 0, ERROR_FILE_NOT_FOUND}, {true, 0, 0}};
    for (const Case &c : cases)
    {
        std::unique_ptr<TArchive> a(c.Make());
        a->ArchiverPath = "prog";
        if (c.Extract)
            a->Open((temp / "t.arj").c_str());
        else
            a->FileName = temp / "new.arc";
        for (const TArchiverOutcome &answer : answers)
        {
            outcome = answer;
            boxes.clear();
            a->Names.Add("a.txt");
            if (c.Extract)
                a->Extract((temp / "out").c_str());
            else
                a->Add();
            // Worked case: extraction answered {true, 3, 0} gives failed and named, so no box and
            // one Failure whose reason carries 3. An add answered {false, 0, ERROR_FILE_NOT_FOUND}
            // gives failed but not named, so one box.
            const bool failed = !answer.Started || answer.ExitCode != 0;
            const bool named = c.Extract && answer.Started && failed;
            EXPECT_EQ(failed, a->ArchiverFailed)
                << c.Extract << " " << answer.Started << " " << answer.ExitCode;
            EXPECT_EQ(failed && !named ? 1u : 0u, boxes.size());
            ASSERT_EQ(named ? 1u : 0u, a->Failures.size());
            if (named)
            {
                EXPECT_EQ("a.txt", a->Failures[0].Member);
                EXPECT_EQ(Format(LoadStr(IDS_MEMBER_ARCHIVER_FAILED).c_str(), 3),
                          a->Failures[0].Reason);
            }
        }
    }
}

// The list and the conflict question show a member at the time its file had: a DOS stamp is
// the clock time where the archive was made (2021-06-15 10:30 in this zone too, UTC+2 on that
// date), an archive made on Unix stamps Unix time, one moment the world over.
TEST_F(ArchiveKinds, ArjMemberTimesAreReadAsTheHostThatMadeTheArchiveStampedThem)
{
    const uint32_t unixSeconds = 1623753000; // 2021-06-15 10:30:00 UTC
    // Converts the Unix seconds to FILETIME units (100-nanosecond ticks from the FILETIME epoch),
    // the form WriteTime holds.
    const uint64_t ticks = 116444736000000000ull + uint64_t(unixSeconds) * 10000000ull;
    ArjMember unixMember{"unix.txt", "u", 0, 2, 0100644};
    unixMember.Time = unixSeconds;
    temp.WriteFile("t.arj", HandMadeArj({{"dos.txt", "d"}, unixMember}));
    CreateDirectoryA((temp / "out").c_str(), nullptr);
    temp.WriteFile("out\\dos.txt", "old");
    temp.WriteFile("out\\unix.txt", "old");
    TArj arj{WindowOperationSink()};
    arj.ArchiverPath = "arj.exe";
    arj.Open((temp / "t.arj").c_str());
    TFiles listed;
    arj.FillFiles(&listed);
    std::vector<std::pair<AnsiString, FILETIME>> times;
    for (int i = 0; i < listed.Count(); ++i)
        times.emplace_back("list " + listed.Get(i)->GetFullName(), listed.Get(i)->WriteTime);
    arj.OnFileExists = [&](TObject *, TFile *Member, int *Flags, char *) {
        times.emplace_back("asked " + Member->GetFullName(), Member->WriteTime);
        *Flags = feSkip;
    };
    arj.Extract((temp / "out").c_str());
    // Two listed members plus two questions, since both files already exist in out.
    ASSERT_EQ(4u, times.size());
    for (const auto &[what, utc] : times)
    {
        SCOPED_TRACE(what);
        if (what.find("unix") != AnsiString::npos)
        {
            // The member made on Unix must match the exact UTC tick count, untouched by the local
            // zone.
            EXPECT_EQ(ticks, (uint64_t(utc.dwHighDateTime) << 32) | utc.dwLowDateTime);
            continue;
        }
        // 10:30 in June, summer time here: 08:30 UTC, whatever the season today.
        const SYSTEMTIME clock{2021, 6, 0, 15, 8, 30, 0, 0};
        FILETIME stamped{};
        ASSERT_TRUE(SystemTimeToFileTime(&clock, &stamped));
        EXPECT_EQ((uint64_t(stamped.dwHighDateTime) << 32) | stamped.dwLowDateTime,
                  (uint64_t(utc.dwHighDateTime) << 32) | utc.dwLowDateTime);
    }
}

// An archiver program that cannot be started, that ends with a failure code, or that cannot
// be given the password is reported, and the archive object says that the work was not done.
TEST_F(ArchiveKinds, ArchiverFailuresAreReportedNotTakenForSuccess)
{
    temp.WriteFile("t.arj", HandMadeArj({{"a.txt", "aaa"}}));
    CreateDirectoryA((temp / "out").c_str(), nullptr);
    // The expected text names the program and the system's message for ERROR_FILE_NOT_FOUND, the
    // error the not-started outcomes carry.
    const AnsiString notStarted = Format(LoadStr(IDS_ARCHIVER_NOT_STARTED).c_str(), "prog",
                                         SysErrorMessage(ERROR_FILE_NOT_FOUND).c_str());
    const AnsiString quote = LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE);
    // Message is the one box expected; Runs is how many times the program was started. The quote
    // and switch cases expect 0 runs: a password holding a double quote is refused for every kind,
    // and for TArj "?", "-" or "+" alone is too. "?x+-" is none of these, so it runs.
    struct Case
    {
        const char *What;
        std::function<TArchive *()> Make;
        bool Extract;
        const char *Password;
        TArchiverOutcome Outcome;
        AnsiString Message; // empty: none, and the work counts as done
        size_t Runs;
    } cases[] = {
        {"arj add",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "",
         {true, 2, 0},
         Format(LoadStr(IDS_ARCHIVER_FAILED).c_str(), 2, "prog"),
         1},
        {"arj extract",
         [] { return new TArj(WindowOperationSink()); },
         true,
         "",
         {false, 0, ERROR_FILE_NOT_FOUND},
         notStarted,
         1},
        {"rar add",
         [] { return new TRar(WindowOperationSink()); },
         false,
         "",
         {true, 3, 0},
         Format(LoadStr(IDS_ARCHIVER_FAILED).c_str(), 3, "prog"),
         1},
        {"ace add",
         [] { return new TAce(WindowOperationSink()); },
         false,
         "",
         {false, 0, ERROR_FILE_NOT_FOUND},
         notStarted,
         1},
        {"rar quote",
         [] { return new TRar(WindowOperationSink()); },
         false,
         "a\"b",
         {true, 0, 0},
         quote,
         0},
        {"ace quote",
         [] { return new TAce(WindowOperationSink()); },
         false,
         "\"",
         {true, 0, 0},
         quote,
         0},
        {"arj quote",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "a\"b",
         {true, 0, 0},
         quote,
         0},
        {"arj console prompt",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "?",
         {true, 0, 0},
         Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "?"),
         0},
        {"arj garbling off",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "-",
         {true, 0, 0},
         Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "-"),
         0},
        {"arj garbling on",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "+",
         {true, 0, 0},
         Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "+"),
         0},
        {"arj plain",
         [] { return new TArj(WindowOperationSink()); },
         false,
         "?x+-",
         {true, 0, 0},
         "",
         1},
        {"rar plain",
         [] { return new TRar(WindowOperationSink()); },
         false,
         "a b",
         {true, 0, 0},
         "",
         1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        runs.clear();
        boxes.clear();
        outcome = c.Outcome;
        std::unique_ptr<TArchive> a(c.Make());
        a->ArchiverPath = "prog";
        a->Password = c.Password;
        if (c.Extract)
        {
            a->Open((temp / "t.arj").c_str());
            a->Extract((temp / "out").c_str());
        }
        else
        {
            a->FileName = temp / "new.arc";
            a->Names.Add("one.txt");
            a->Add();
        }
        // A refused password starts no program, and ArchiverFailed follows exactly whether a box
        // was shown.
        EXPECT_EQ(c.Runs, runs.size());
        EXPECT_EQ(!c.Message.empty(), a->ArchiverFailed);
        EXPECT_EQ(c.Message.empty() ? std::vector<AnsiString>{}
                                    : std::vector<AnsiString>{c.Message},
                  boxes);
    }
}

// The ACE archiver writes no volumes: a volume size is refused with its reason before the list
// file is written or the program runs, where it would fail with nothing but an exit code. The
// kinds whose programs write volumes run them with the size.
TEST_F(ArchiveKinds, AVolumeSizeTheArchiverCannotWriteIsRefusedBeforeItRuns)
{
    // Each kind is given the same 1440000-byte volume size, except the one-file TAce case with 0.
    const struct
    {
        const char *What;
        std::function<TArchive *()> Make;
        int Volume;
        bool Refused;
    } cases[] = {
        {"ace volumes", [] { return new TAce(WindowOperationSink()); }, 1440000, true},
        {"ace one file", [] { return new TAce(WindowOperationSink()); }, 0, false},
        {"rar volumes", [] { return new TRar(WindowOperationSink()); }, 1440000, false},
        {"arj volumes", [] { return new TArj(WindowOperationSink()); }, 1440000, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.What);
        runs.clear();
        boxes.clear();
        lists.clear();
        std::unique_ptr<TArchive> a(c.Make());
        a->ArchiverPath = "prog";
        a->FileName = temp / "new.arc";
        a->VolumeSize = c.Volume;
        a->Names.Add("one.txt");
        a->Add();
        EXPECT_EQ(c.Refused, a->ArchiverFailed);
        // A refused size starts no program; every other case runs once.
        EXPECT_EQ(c.Refused ? 0u : 1u, runs.size());
        EXPECT_EQ(c.Refused ? std::vector<AnsiString>{LoadStr(IDS_ACE_NO_VOLUMES)}
                            : std::vector<AnsiString>{},
                  boxes);
        // No temporary file of this name is left in the temp folder, refused or not.
        EXPECT_FALSE(FileExists(Fileutil::GetTempDir() + "velmoraTempFile.$$$"));
    }
}

TEST_F(ArchiveKinds, QuotedPathsKeepTheirClosingQuote)
{
    EXPECT_EQ("\"C:\\a b\"", QuotedPath("C:\\a b"));
    // A trailing backslash is doubled, so "C:\a b\" does not end in \" and the closing quote
    // survives.
    EXPECT_EQ("\"C:\\a b\\\\\"", QuotedPath("C:\\a b\\"));
    // A path the system has no short form for is quoted whole.
    EXPECT_EQ("\"Z:\\no\\such folder\\x\"", ShortOrQuoted("Z:\\no\\such folder\\x"));
}

// A path is selected when it equals a name or lies below it (name plus a backslash), ignoring
// case. "dir2\x", "dirx" and "di" share letters with "dir" but are not below it.
TEST(ArchiveSelection, IsSelectedIsEqualOrBelowNeverABarePrefix)
{
    TRar rar{WindowOperationSink()};
    rar.Names.Add("dir");
    rar.Names.Add("Other\\file.txt");
    struct Case
    {
        const char *Path;
        bool Selected;
    } cases[] = {
        {"dir", true}, {"DIR\\sub\\x", true},     {"dir2\\x", false},         {"dirx", false},
        {"di", false}, {"other\\FILE.txt", true}, {"other\\file.txt2", false}};
    for (const Case &c : cases)
        EXPECT_EQ(c.Selected, rar.IsSelected(c.Path)) << c.Path;
    TAce ace{WindowOperationSink()};
    ace.Names.Add("dir");
    EXPECT_FALSE(ace.IsSelected("dir2"));
    EXPECT_TRUE(ace.IsSelected("dir\\a"));
    rar.Names.Clear();
    // With no names at all, every path counts as selected.
    EXPECT_TRUE(rar.IsSelected("anything"));
}

// --- RAR and ACE through the library stand-ins ---------------------------------------------------

namespace
{

class LibraryKinds : public ArchiveKinds
{
  protected:
    // An ASSERT failing here stops the test before its body runs. dst is the target folder the
    // extraction tests share.
    void SetUp() override
    {
        ArchiveKinds::SetUp();
        for (const char *library : {"UnRAR.dll", "UnACE.dll"})
            ASSERT_TRUE(FileExists(ExeFolder() + library))
                << library << " is not beside the tests, which the build makes it with";
        CreateDirectoryA((temp / "dst").c_str(), nullptr);
    }
};

} // namespace

// Reading a list shows no window of its own: the busy cursor is the sink's, and it goes again
// however the listing ends (a damaged archive included).
TEST_F(LibraryKinds, ListingIsABusyStretchOfTheSinkThatEnds)
{
    using fwtest::HandMadeZip;
    struct Case
    {
        const char *Name;
        std::string Bytes;
        std::unique_ptr<TArchive> (*Make)(TOperationSink &);
    };
    const Case cases[] = {
        {"t.zip", HandMadeZip({{"a.txt", "alpha"}}),
         [](TOperationSink &S) -> std::unique_ptr<TArchive> { return std::make_unique<TZip>(S); }},
        {"t.arj", HandMadeArj({{"a.txt", "alpha"}}),
         [](TOperationSink &S) -> std::unique_ptr<TArchive> { return std::make_unique<TArj>(S); }},
        {"bad.arj", "not an archive",
         [](TOperationSink &S) -> std::unique_ptr<TArchive> { return std::make_unique<TArj>(S); }},
        {"t.rar", HandMadeRar4({{"a.txt", "alpha"}}),
         [](TOperationSink &S) -> std::unique_ptr<TArchive> { return std::make_unique<TRar>(S); }},
        {"t.ace", HandMadeAce({{"a.txt", "alpha"}}),
         [](TOperationSink &S) -> std::unique_ptr<TArchive> { return std::make_unique<TAce>(S); }},
    };
    for (const Case &c : cases)
    {
        temp.WriteFile(c.Name, c.Bytes);
        fwtest::RecordingSink sink;
        std::unique_ptr<TArchive> archive = c.Make(sink);
        archive->Open((temp / c.Name).c_str());
        // At least one busy stretch began, and depth back at 0 means each one ended, even for the
        // archive that is not one.
        EXPECT_GT(sink.BusyStretches, 0) << c.Name;
        EXPECT_EQ(sink.BusyDepth, 0) << c.Name;
    }
}

TEST_F(LibraryKinds, RarListsAndExtractsReplacingOnlyAfterACompleteMember)
{
    // "sub" is a folder entry, packed.txt claims a method its bytes do not carry, and
    // "..\evil.txt" tries to climb out of the target.
    temp.WriteFile("t.rar", HandMadeRar4({{"a.txt", "alpha"},
                                          {"sub", "", 0x30, 0xE0, 0x10},
                                          {"sub\\b.txt", "beta"},
                                          {"packed.txt", "zz", 0x33},
                                          {"..\\evil.txt", "evil"}}));
    temp.WriteFile("dst\\a.txt", "old a");
    temp.WriteFile("dst\\packed.txt", "old packed");
    // The read-only attribute shows that a failed member leaves the old file's attributes
    // untouched.
    SetFileAttributesA((temp / "dst\\packed.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    TRar rar{WindowOperationSink()};
    rar.Open((temp / "t.rar").c_str());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "sub\\b.txt", "packed.txt", "evil.txt"}),
              Keys(rar.Files));
    // A member's Parent is the index of its folder in Folders.
    EXPECT_EQ(rar.Folders.IndexOf("sub"), rar.Files.Entries(1)->Parent);
    uint64_t total = 0;
    // With nothing named, every member is selected: 4 members totalling 5 + 4 + 2 + 4 bytes for
    // "alpha", "beta", "zz" and "evil".
    EXPECT_EQ(4, rar.GetSelectedTotal(total));
    EXPECT_EQ(5u + 4 + 2 + 4, total);

    // The member that cannot be unpacked (it claims compression over plain bytes) keeps the old
    // file as it was, attributes included, and is named with the reason for the box that follows
    // the extraction.
    std::vector<int> kinds;
    rar.OnProgress = [&](TObject *, uint8_t Kind, int64_t, const char *) { kinds.push_back(Kind); };
    // Overwrite is always answered, so the old packed.txt surviving shows that replacing waits for
    // a complete member, not just for the answer.
    rar.OnFileExists = [](TObject *, TFile *, int *Flags, char *) { *Flags = feOverwrite; };
    rar.Names.Add("a.txt");
    rar.Names.Add("sub");
    rar.Names.Add("packed.txt");
    rar.Extract((temp / "dst").c_str());
    EXPECT_EQ("alpha", temp.ReadFile("dst\\a.txt"));
    EXPECT_EQ("beta", temp.ReadFile("dst\\sub\\b.txt"));
    EXPECT_EQ("old packed", temp.ReadFile("dst\\packed.txt"));
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY),
              GetFileAttributesA((temp / "dst\\packed.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(1u, rar.Failures.size());
    EXPECT_EQ("packed.txt", rar.Failures[0].Member);
    EXPECT_FALSE(rar.Failures[0].Reason.empty());
    EXPECT_TRUE(boxes.empty());
    // The last progress kind must be pkFinished even though one member failed.
    EXPECT_EQ(pkFinished, kinds.back());
    // Read-only is cleared before dst is written again.
    SetFileAttributesA((temp / "dst\\packed.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

    // The climbing member is never written outside the target.
    boxes.clear();
    rar.Names.Clear();
    rar.Names.Add("evil.txt");
    rar.Extract((temp / "dst").c_str());
    // The climbing member lands neither one folder up nor in dst under its last part.
    EXPECT_FALSE(FileExists(temp / "evil.txt"));
    EXPECT_FALSE(FileExists(temp / "dst\\evil.txt"));
    ASSERT_EQ(1u, rar.Failures.size());
    EXPECT_EQ("evil.txt", rar.Failures[0].Member);
    EXPECT_EQ(LoadStr(IDS_MEMBER_UNSAFE_NAME), rar.Failures[0].Reason);
}

TEST_F(LibraryKinds, RarDamagedArchivesSayWhatWentWrong)
{
    const std::string whole = HandMadeRar4({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    struct Case
    {
        const char *What;
        std::string Bytes;
        // Files is how many members stay listed: a cut archive keeps the member read before the
        // cut.
        size_t Files;
    } cases[] = {{"cut", whole.substr(0, whole.size() - 30), 1},
                 {"garbage", std::string(300, 'g'), 0},
                 {"empty", "", 0}};
    for (const Case &c : cases)
    {
        boxes.clear();
        temp.WriteFile("bad.rar", c.Bytes);
        TRar rar{WindowOperationSink()};
        rar.Open((temp / "bad.rar").c_str());
        EXPECT_TRUE(rar.ListFailed) << c.What;
        EXPECT_EQ(c.Files, size_t(rar.Files.Count())) << c.What;
        // Each damaged archive shows a box of its own.
        EXPECT_FALSE(boxes.empty()) << c.What;
    }
}

namespace
{

// A library that lists two members and refuses to skip the second with Code.
class TSkipRefusingLibrary : public TArchiveLibrary
{
  public:
    explicit TSkipRefusingLibrary(int ACode) : Code(ACode) {}
    int Open(bool) override { return 0; }
    int ReadHeader(TLibraryHeader &Header) override
    {
        // Read counts headers; the third call reports the end of the archive.
        if (++Read > 2)
            return EndCode();
        Header.Stored = Read == 1 ? "a.txt" : "b.txt";
        return 0;
    }
    // Only skipping the second member fails, with Code.
    int Skip() override { return Read == 2 ? Code : 0; }
    int Test() override { return 0; }
    int ExtractTo(const AnsiString &, const AnsiString &) override { return 0; }
    void SetPassword(AnsiString &) override {}
    int EndCode() const override { return RarEndArchive; }
    TSkipAnswer ListingSkipped(int Skipped, bool) const override
    {
        // Any non-zero skip code stops the listing and has it told.
        return Skipped == 0 ? saGoOn : saStopAndTell;
    }
    bool ShowsListingEnd(int) const override { return true; }
    bool ShowsExtractionEnd(int) const override { return true; }

  private:
    int Code;
    int Read = 0;
};

class TListingRar : public TRar
{
  public:
    using TRar::TRar;
    // Makes the protected listing path callable, so a scripted library can be fed into it.
    void ListWith(TArchiveLibrary &Library) { ListThroughLibrary(Library); }
};

} // namespace

// A member the library refuses to skip ends the listing with the library's words for the code,
// the code beside them (one text serves every code the library has no sentence for); what was
// read stays listed.
TEST(LibraryListing, ARefusedSkipIsShownInTheLibrarysWordsWithTheCode)
{
    // Two codes the library names, and 99, which it does not.
    for (int code : {RarNoMemory, RarReadError, 99})
    {
        fwtest::RecordingSink sink;
        TListingRar rar{sink};
        TSkipRefusingLibrary library(code);
        rar.ListWith(library);
        EXPECT_TRUE(rar.ListFailed) << code;
        // b.txt stays listed: its header was read before its skip was refused.
        EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Keys(rar.Files)) << code;
        // The sink's one message is the text followed by the code, e.g. the unknown-error text and
        // " (99)" for code 99.
        EXPECT_EQ(std::vector<AnsiString>{RarErrorText(code, false) + " (" + IntToStr(code) + ")"},
                  sink.Messages)
            << code;
    }
    EXPECT_EQ(LoadStr(IDS_ARCHIVE_UNKNOWN_ERROR), RarErrorText(99, false));
}

// RAR refuses an encrypted member by name without asking: the stand-in cannot decrypt, so a
// password would change nothing. ACE asks at every encrypted member. Only the second member is
// selected, so it is extracted with the answer given at the first; the ACE stand-in cannot
// decrypt either, so the member is named as encrypted with a scheme that cannot be extracted,
// or, without a password, as wanting one.
TEST_F(LibraryKinds, EncryptedMembersAskForThePasswordAsEachKindSays)
{
    temp.WriteFile("e.rar", HandMadeRar4({{"a.txt", "alpha", 0x30, RarFlagEncrypted},
                                          {"b.txt", "beta", 0x30, RarFlagEncrypted}}));
    const std::string none(4, '\0');
    temp.WriteFile("e.ace", HandMadeAce({{"a.txt", "alpha", "", none, 0x20, AceFlagEncrypted},
                                         {"b.txt", "beta", "", none, 0x20, AceFlagEncrypted}}));
    struct Case
    {
        const char *What;
        bool Rar;
        const char *Answer; // null: the prompt is cancelled
        int Asks;
        int Reason;
        const char *Password; // afterwards
    } cases[] = {{"rar", true, "pw", 0, IDS_MEMBER_ENCRYPTED_RAR, ""},
                 {"ace typed", false, "pw", 2, IDS_MEMBER_UNSUPPORTED, "pw"},
                 {"ace cancelled", false, nullptr, 2, IDS_MEMBER_WRONG_PASSWORD, ""}};
    for (const Case &c : cases)
    {
        boxes.clear();
        int asks = 0;
        // The prompt counts its calls. A null Answer cancels, returning false with Out empty.
        ArchivePasswordPrompt = [&](AnsiString &Out, const AnsiString &) {
            ++asks;
            Out = c.Answer ? c.Answer : "";
            return c.Answer != nullptr;
        };
        std::unique_ptr<TArchive> archive;
        if (c.Rar)
            archive = std::make_unique<TRar>(WindowOperationSink());
        else
            archive = std::make_unique<TAce>(WindowOperationSink());
        archive->Open((temp / (c.Rar ? "e.rar" : "e.ace")).c_str());
        ASSERT_EQ(2, archive->Files.Count()) << c.What;
        // Only b.txt is selected. TAce still asks at a.txt, so Asks is 2 for both TAce cases.
        archive->Names.Add("b.txt");
        archive->Extract((temp / "dst").c_str());
        EXPECT_EQ(c.Asks, asks) << c.What;
        ASSERT_EQ(1u, archive->Failures.size()) << c.What;
        EXPECT_EQ("b.txt", archive->Failures[0].Member) << c.What;
        EXPECT_EQ(LoadStr(c.Reason), archive->Failures[0].Reason) << c.What;
        EXPECT_TRUE(boxes.empty()) << c.What;
        EXPECT_FALSE(FileExists(temp / "dst\\b.txt")) << c.What;
        // The typed password is kept on the archive, while a cancelled prompt or TRar's refusal
        // leaves it empty.
        EXPECT_EQ(c.Password, archive->Password) << c.What;
    }

    // Every encrypted RAR member selected is named, each at once, and the others extract.
    temp.WriteFile("mixed.rar", HandMadeRar4({{"a.txt", "alpha", 0x30, RarFlagEncrypted},
                                              {"plain.txt", "plain"},
                                              {"c.txt", "gamma", 0x30, RarFlagEncrypted}}));
    int asks = 0;
    // Any call would be counted, and TRar must make none.
    ArchivePasswordPrompt = [&](AnsiString &, const AnsiString &) {
        ++asks;
        return false;
    };
    TRar rar{WindowOperationSink()};
    rar.Open((temp / "mixed.rar").c_str());
    // With no names, every member is selected: both encrypted ones are named at once and plain.txt
    // extracts.
    rar.Extract((temp / "mixed").c_str());
    EXPECT_EQ(0, asks);
    std::vector<AnsiString> named;
    for (const TExtractFailure &f : rar.Failures)
        named.push_back(f.Member + ": " + f.Reason);
    const AnsiString reason = LoadStr(IDS_MEMBER_ENCRYPTED_RAR);
    EXPECT_EQ((std::vector<AnsiString>{"a.txt: " + reason, "c.txt: " + reason}), named);
    EXPECT_EQ("plain", ReadAll(temp / "mixed\\plain.txt"));
    EXPECT_FALSE(FileExists(temp / "mixed\\a.txt"));
}

TEST_F(LibraryKinds, MissingLibrariesAreReportedAndTheProgressWindowIsClosed)
{
    // Every library load fails for the rest of this test, listing and extraction alike.
    ArchiveLibraryLoader = [](const char *) -> HMODULE { return nullptr; };
    temp.WriteFile("t.rar", HandMadeRar4({{"a.txt", "alpha"}}));
    TRar rar{WindowOperationSink()};
    rar.Open((temp / "t.rar").c_str());
    TAce ace{WindowOperationSink()};
    ace.Open((temp / "t.rar").c_str());
    std::vector<int> kinds;
    auto progress = [&](TObject *, uint8_t Kind, int64_t, const char *) { kinds.push_back(Kind); };
    rar.OnProgress = progress;
    ace.OnProgress = progress;
    rar.Extract((temp / "dst").c_str());
    ace.Extract((temp / "dst").c_str());
    // The real loader comes back before the assertions, so later tests load libraries again.
    ArchiveLibraryLoader = LoadArchiveLibrary;
    // Told once by the listing; the extraction that meets the same fault fails without a
    // second box.
    EXPECT_EQ((std::vector<AnsiString>{"UNRAR.DLL, Can't find Dll file",
                                       "UNACE.DLL, Can't find Dll file"}),
              boxes);
    EXPECT_TRUE(rar.ExtractFailed);
    EXPECT_TRUE(ace.ExtractFailed);
    // Each failed extraction still reports pkFinished exactly once, so a progress window can
    // close.
    EXPECT_EQ((std::vector<int>{pkFinished, pkFinished}), kinds);
}

// The ACE stand-in program writes the archive (through TAce::Add) that the library then lists
// and extracts.
TEST_F(LibraryKinds, AceAddedFilesListAndExtractAndReplaceWhenComplete)
{
    ASSERT_TRUE(FileExists(ExeFolder() + "ace32.exe"))
        << "ace32.exe is not beside the tests, which the build makes it with";
    // This test runs the program for real instead of through the recording hook.
    ArchiverRun = RunArchiverProgram;
    CreateDirectoryA((temp / "src").c_str(), nullptr);
    CreateDirectoryA((temp / "src\\sub").c_str(), nullptr);
    temp.WriteFile("src\\a.txt", "alpha");
    temp.WriteFile("src\\sub\\b.txt", "beta");
    const AnsiString old = GetCurrentDir();
    // The names are relative, so Add runs from src; the old folder comes back right after.
    SetCurrentDir(temp / "src");
    TAce add{WindowOperationSink()};
    add.FileName = temp / "my arc.ace";
    add.ArchiverPath = ExeFolder() + "ace32.exe";
    add.AddFlags = afAdd | afRecurse;
    add.Names.Add("a.txt");
    add.Names.Add("sub");
    add.Add();
    SetCurrentDir(old);
    ASSERT_TRUE(FileExists(temp / "my arc.ace")) << add.LastCommand;

    TAce ace{WindowOperationSink()};
    ace.Open((temp / "my arc.ace").c_str());
    EXPECT_FALSE(ace.ListFailed);
    std::vector<std::string> keys = Keys(ace.Files);
    // Sorted, since the order the program stores members in is not what this test checks.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "sub\\b.txt"}), keys);

    temp.WriteFile("dst\\a.txt", "old");
    int asked = 0;
    ace.OnFileExists = [&](TObject *, TFile *, int *Flags, char *) {
        ++asked;
        *Flags = feOverwrite;
    };
    ace.Extract((temp / "dst").c_str()); // no trailing backslash
    // Only a.txt conflicts; sub\b.txt is new.
    EXPECT_EQ(1, asked);
    EXPECT_EQ("alpha", temp.ReadFile("dst\\a.txt"));
    EXPECT_EQ("beta", temp.ReadFile("dst\\sub\\b.txt"));
    // Nothing of the work folders is left behind.
    WIN32_FIND_DATAA data;
    // A file or folder starting with "vlm" in dst would be a work folder left behind.
    HANDLE find = FindFirstFileA((temp / "dst\\vlm*").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ArchiveKinds, ArjClimbingMembersAreNeverNamedToTheProgram)
{
    temp.WriteFile("evil.arj", HandMadeArj({{"../evil.txt", "e"}, {"ok.txt", "o"}}));
    TArj arj{WindowOperationSink()};
    arj.ArchiverPath = "arj.exe";
    arj.Open((temp / "evil.arj").c_str());
    arj.Extract((temp / "dst").c_str());
    ASSERT_EQ(1u, lists.size());
    // Only ok.txt goes into the list; the climbing member is left out, and one box tells of it.
    EXPECT_EQ("ok.txt\r\n", lists[0]);
    EXPECT_EQ((std::vector<AnsiString>{LoadStr(IDS_ZIP_UNSAFE_NAMES_SKIPPED)}), boxes);
}
