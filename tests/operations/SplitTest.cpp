// Split and join: part names, the header and the checksum list, round trips, the gap in the
// numbering, the header test, the output's safety (overwrite question, never onto a part, a
// temporary file until the end), checksum mismatches, 64-bit sizes, and a failure or a cancel
// at every point of a run.
#include "operations/Splitfile.h"

#include "framework/SysUtils.h"
#include "services/Checksum.h"
#include "support/FailingFileSystem.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

// Gives Size bytes that change with every index; the i / 251 term shifts the values, so they do
// not repeat every 256 bytes. A different Seed gives different content, so a block read from the
// wrong offset shows up as a mismatch. Example: Seed 'a' gives 'a' at index 0 and 'h' at index 1.
std::string Pattern(std::size_t Size, char Seed)
{
    std::string s(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        s[i] = static_cast<char>(Seed + i * 7 + i / 251);
    return s;
}

using fwtest::Exists;
using fwtest::UnixPath;

// The names in a folder ("." and ".." left out), sorted.
std::vector<std::string> Names(const AnsiString &Folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // The loop runs only when the wrapped handle converts to true. fd then already holds the first
    // entry, so the do-while reads it before FindNextFileA fetches the next one. An unreadable or
    // missing folder gives an empty list.
    vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
    if (find)
        do
        {
            const std::string name = fd.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(find.get(), &fd));
    // Sorting keeps comparisons against literal lists independent of the order in which the file
    // system enumerates.
    std::sort(names.begin(), names.end());
    return names;
}

// Split and join report their errors as the last ones, and count their progress in bytes.
class SplitSink : public fwtest::RecordingSink
{
  public:
    // Every sink starts with the inherited GoOn flag cleared, including the fresh ones that Reset
    // assigns.
    SplitSink() { GoOn = false; }
    void BeginCopy(HWND Owner, const AnsiString &ACaption, int ACount, std::uint64_t ABytes,
                   TCopyProgressMode AMode, const AnsiString &ASource,
                   const AnsiString &ATarget) override
    {
        // A BeginCopy in any mode other than bytes fails the test here. The call is then passed on
        // so the base still records the caption, counts and names that the tests compare.
        EXPECT_EQ(AMode, cpmBytes);
        RecordingSink::BeginCopy(Owner, ACaption, ACount, ABytes, AMode, ASource, ATarget);
    }
};

// Scripted answers of the user.
class FakePrompts : public TSplitJoinPrompts
{
  public:
    // The split dialog: cancelled when SplitFolder is empty.
    AnsiString SplitFolder, SplitSize;
    // Set by AskSplit from what the command offered: the source path and the folder it proposed
    // before any answer.
    AnsiString AskedSource, ProposedFolder;
    // Yes/No answers in order (Yes once they run out); the questions asked, and the default
    // button of each.
    std::deque<bool> Answers;
    // Each Confirm text is appended in the order asked. Defaults runs in parallel, so index k of
    // both belongs to the same question.
    std::vector<AnsiString> Questions;
    std::vector<TDefaultAnswer> Defaults;
    // The save dialog: cancelled when Output is empty.
    AnsiString Output, ProposedName, OutputFolder;
    // Counts PlayCompletionSound calls; the tests expect 1 after a finished run and 0 after a
    // failure, a decline or a cancel.
    int Sounds = 0;

    // The offer is recorded before the cancel check, so a cancelled dialog can still be checked.
    // On success, Folder and SizeText are overwritten, as the dialog's outputs would be.
    bool AskSplit(const AnsiString &Source, AnsiString &Folder, AnsiString &SizeText) override
    {
        AskedSource = Source;
        ProposedFolder = Folder;
        if (SplitFolder.empty())
            return false;
        Folder = SplitFolder;
        SizeText = SplitSize;
        return true;
    }
    // Logging text and default before answering lets tests check both the wording and that the
    // replace question defaults to No.
    bool Confirm(const AnsiString &Text, TDefaultAnswer Default) override
    {
        Questions.push_back(Text);
        Defaults.push_back(Default);
        // An empty queue answers Yes, so a test that scripts nothing passes every question.
        if (Answers.empty())
            return true;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // As in AskSplit, the folder and the proposed name are kept before deciding, so a cancelled
    // save dialog still shows which name was offered.
    bool AskOutputName(const AnsiString &Folder, const AnsiString &Name, AnsiString &Path) override
    {
        OutputFolder = Folder;
        ProposedName = Name;
        if (Output.empty())
            return false;
        Path = Output;
        return true;
    }
    void PlayCompletionSound() override { ++Sounds; }
};

class SplitJoinTest : public ::testing::Test
{
  protected:
    // Temp is declared first because In, Parts and Out are built from it, and members are
    // initialised in declaration order.
    fwtest::TempFolder Temp;
    SplitSink Sink;
    FakePrompts Prompts;
    // Split receives the Sink and Prompts members declared just above it.
    TFileSplit Split{nullptr, Sink, Prompts};
    AnsiString In = Temp / "in";
    AnsiString Parts = Temp / "parts";
    AnsiString Out = Temp / "out";

    // In holds the sources. Parts receives the split output and is where Join looks for parts. Out
    // receives joined files.
    void SetUp() override
    {
        CreateDirectoryA(In.c_str(), nullptr);
        CreateDirectoryA(Parts.c_str(), nullptr);
        CreateDirectoryA(Out.c_str(), nullptr);
    }
    void Reset()
    {
        // Fresh values are assigned into the same Sink and Prompts objects instead of new objects
        // being made, so what Split was given stays the object the test inspects.
        Sink = SplitSink();
        Prompts = FakePrompts();
    }
    // Scripts the save dialog's answer (empty Output makes it cancel), then joins from Parts with
    // Focused as the selected item. true marks it as a file, since the split test shows that a
    // false item is ignored.
    int Join(const AnsiString &Focused, const AnsiString &Output)
    {
        Prompts.Output = Output;
        return Split.Join({Parts, Focused, true});
    }
};

// ---- names and texts --------------------------------------------------------------------------

TEST(SplitNamesTest, PartsAndListTakeTheSourcesNameWithANewExtension)
{
    // Part numbers are padded to three digits and grow past 999. Only the last extension is
    // replaced, a name without one gains one, and a dot in a folder name is not taken as an
    // extension.
    const struct
    {
        const char *Base;
        int Number;
        const char *Part;
    } cases[] = {
        {"C:\\out\\report.doc", 1, "C:\\out\\report.001"},
        {"C:\\out\\report.doc", 12, "C:\\out\\report.012"},
        {"C:\\out\\report.doc", 1000, "C:\\out\\report.1000"},
        {"C:\\out\\archive.tar.gz", 2, "C:\\out\\archive.tar.002"},
        {"C:\\out\\noext", 3, "C:\\out\\noext.003"},
        {"C:\\a.b\\noext", 1, "C:\\a.b\\noext.001"}, // a dot in the folder is no extension
    };
    for (const auto &c : cases)
        EXPECT_EQ(PartFileName(c.Base, c.Number), c.Part) << c.Base << " " << c.Number;
    // The checksum list takes the same base name with .crc.
    EXPECT_EQ(ChecksumListName("C:\\out\\report.doc"), "C:\\out\\report.crc");
    EXPECT_EQ(ChecksumListName("C:\\a.b\\noext"), "C:\\a.b\\noext.crc");
    // The header is the name, three blanks, the total size in decimal and a slash. 5368709120 is 5
    // GiB, past 32 bits, so the total has to be carried as 64-bit.
    EXPECT_EQ(SplitHeader("report.doc", 5368709120ull), "report.doc   5368709120/");
}

TEST(SplitNamesTest, ChecksumListLinesAreInTheirOrderWithCrLf)
{
    // 2147483647 is the largest part size and 0x0123ABCD has a leading zero. The expected text
    // therefore shows sizes right-aligned to 12 columns after "; " and CRCs as eight upper-case
    // hex digits. The total 2147483652 is 2147483647 + 5.
    const std::vector<TPartRecord> parts = {{"big.001", 2147483647u, 0x0123abcdu},
                                            {"big.002", 5, 0xffffffffu}};
    EXPECT_EQ(ChecksumListText(2147483652ull, parts),
              "; Generated by Velmora. (compatible with rzJoin)\r\n"
              "; TotalSize : 2147483652\r\n"
              ";\r\n"
              ";   2147483647 big.001\r\n"
              ";            5 big.002\r\n"
              "big.001 0123ABCD\r\n"
              "big.002 FFFFFFFF\r\n");
}

TEST(SplitNamesTest, ChecksumListReadsTheFileNameKeyAndTheCrcLines)
{
    // The FileName key is read. Names may contain blanks, lower-case hex, trailing blanks and a
    // bare LF are accepted, and the size comment, the line with non-hex digits and plain text are
    // skipped. That leaves two entries.
    const TChecksumList list = ParseChecksumList("; Generated by someone\r\n"
                                                 "FileName=The Report.doc\r\n"
                                                 ";        10 a b.001\r\n"
                                                 "a b.001 0123abcd\r\n"
                                                 "a b.002 FFFFFFFF  \n"
                                                 "a b.003 XYZ00000\r\n"
                                                 "just text\r\n");
    EXPECT_EQ(list.FileName, "The Report.doc");
    ASSERT_EQ(list.Crcs.size(), 2u);
    EXPECT_EQ(list.Crcs[0].Name, "a b.001");
    EXPECT_EQ(list.Crcs[0].Crc, 0x0123abcdu);
    EXPECT_EQ(list.Crcs[1].Name, "a b.002");
    EXPECT_EQ(list.Crcs[1].Crc, 0xffffffffu);
    // Without a FileName key the name stays empty.
    EXPECT_TRUE(ParseChecksumList("; only comments\r\n").FileName.empty());
}

TEST(SplitNamesTest, OnlyTheSplitsOwnHeaderCountsAsOne)
{
    // Total is the size of the whole first part. A header is valid only when its number plus its
    // own length equals Total. "report.doc   300/" is 17 bytes and 300 + 17 = 317, so 299 or 301
    // is refused. "my file.doc   5/" is 16 bytes, and 5 + 16 = 21.
    const struct
    {
        const char *What;
        std::string Head;
        std::uint64_t Total;
        bool Valid;
        unsigned Length;
        const char *Name;
    } cases[] = {
        {"own header", "report.doc   300/" + Pattern(50, 'a'), 317, true, 17, "report.doc"},
        {"blanks in the name", "my file.doc   5/abcde", 21, true, 16, "my file.doc"},
        {"number one too large", "report.doc   301/", 317, false, 0, ""},
        {"number one too small", "report.doc   299/", 317, false, 0, ""},
        {"no slash", "plain text without it", 1000, false, 0, ""},
        {"no number before the slash", "see http://example", 1000, false, 0, ""},
        {"a sign is no number", "x   +3/abc", 10, false, 0, ""},
        {"no blank before the number", "x3/abc", 6, false, 0, ""},
        // Ordinary text that happens to look like it: joined whole.
        {"text with a fraction", "There are 3/4 parts here", 100, false, 0, ""},
        {"slash after a NUL", std::string("name   5\0/abcd", 14), 14, false, 0, ""},
        {"number beyond 64 bits", "n   99999999999999999999999/", 1000, false, 0, ""},
    };
    for (const auto &c : cases)
    {
        // The size is passed explicitly because a head may contain NUL bytes, as one row does.
        const TJoinHeader h = ParseJoinHeader(c.Head.data(), c.Head.size(), c.Total);
        EXPECT_EQ(h.Valid, c.Valid) << c.What;
        // Length and Name only matter for a valid header.
        if (!c.Valid)
            continue;
        EXPECT_EQ(h.Length, c.Length) << c.What;
        EXPECT_EQ(h.Name, c.Name) << c.What;
    }
}

// ---- round trips ------------------------------------------------------------------------------

TEST_F(SplitJoinTest, SmallFileGivesExactPartsHeaderAndChecksumList)
{
    Temp.WriteFile("in\\data.bin", "0123456789");
    // A part size of 4 splits 10 bytes into 4, 4 and 2 data bytes. Part 1 also carries the 14-byte
    // header "data.bin   10/", so it is 18 bytes.
    EXPECT_EQ(Split.SplitFile(In + "\\data.bin", Parts, 4), 0);

    EXPECT_EQ(Names(Parts),
              (std::vector<std::string>{"data.001", "data.002", "data.003", "data.crc"}));
    EXPECT_EQ(Temp.ReadFile("parts\\data.001"), "data.bin   10/0123");
    EXPECT_EQ(Temp.ReadFile("parts\\data.002"), "4567");
    EXPECT_EQ(Temp.ReadFile("parts\\data.003"), "89");
    // CRCs of the part files as zlib computes them, the header of part 1 included.
    EXPECT_EQ(Temp.ReadFile("parts\\data.crc"),
              "; Generated by Velmora. (compatible with rzJoin)\r\n"
              "; TotalSize : 10\r\n"
              ";\r\n"
              ";            4 data.001\r\n"
              ";            4 data.002\r\n"
              ";            2 data.003\r\n"
              "data.001 AAA734F3\r\n"
              "data.002 4D0CA3EB\r\n"
              "data.003 0943260C\r\n");
    EXPECT_EQ(Sink.Caption, "Split File");
    EXPECT_EQ(Sink.Count, 3);
    // The split counts the 10 source bytes. The join below counts the 24 bytes of the part files
    // (18 + 4 + 2), header included.
    EXPECT_EQ(Sink.Bytes, 10u);
    EXPECT_EQ(Sink.Progress, 10u);
    EXPECT_EQ(Sink.Done, 3);
    EXPECT_EQ(Sink.Source, "data.bin");
    // Source and Target are bare names, not full paths.
    EXPECT_EQ(Sink.Target, "parts");
    EXPECT_EQ(Sink.Items, (std::vector<AnsiString>{"data.001", "data.002", "data.003"}));
    EXPECT_EQ(Sink.Ended, 1);

    Reset();
    // Starting from part 2 still finds the whole set, since the numbering is followed from part 1.
    EXPECT_EQ(Join("data.002", Out + "\\data.bin"), 0);
    EXPECT_EQ(Prompts.Questions,
              std::vector<AnsiString>{"Do you want to join 3 files (24 bytes)?"});
    EXPECT_EQ(Prompts.ProposedName, "data.bin"); // from the header
    // The save dialog opens in the folder holding the parts.
    EXPECT_EQ(Prompts.OutputFolder, Parts);
    EXPECT_EQ(Temp.ReadFile("out\\data.bin"), "0123456789");
    // Only the output is left in Out; nothing else from the join stays behind.
    EXPECT_EQ(Names(Out), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(Sink.Caption, "Join Files");
    EXPECT_EQ(Sink.Count, 3);
    EXPECT_EQ(Sink.Bytes, 24u);
    EXPECT_EQ(Sink.Progress, 24u);
    EXPECT_EQ(Sink.Items[0], "data.001 (18)");
    EXPECT_EQ(Prompts.Sounds, 1);
    EXPECT_FALSE(Sink.Reported());
}

TEST_F(SplitJoinTest, RoundTripsAreByteIdenticalAroundThePartSize)
{
    // Parts that are not a multiple of the block.
    Split.BlockSize = 65535;
    // Blocks of 65535 do not divide 100000. Each part is 65535 + 34465, so the split has to cut a
    // block short at every part boundary.
    const std::int64_t part = 100000;
    // The first two rows show that a file no larger than one part is left alone. From one byte
    // over, the last part takes the remainder.
    const struct
    {
        const char *What;
        std::size_t Size;
        std::vector<std::size_t> PartBytes; // empty: not split
    } cases[] = {
        {"smaller than a part", 99999, {}},
        {"exactly one part", 100000, {}},
        {"one byte over", 100001, {100000, 1}},
        {"exact multiple", 300000, {100000, 100000, 100000}},
        {"multiple and one byte", 300001, {100000, 100000, 100000, 1}},
    };
    for (const auto &c : cases)
    {
        Reset();
        // Seeding with the size makes each case's bytes differ, so a file left from an earlier
        // case cannot pass for the current one.
        const std::string bytes = Pattern(c.Size, static_cast<char>(c.Size));
        Temp.WriteFile("in\\file.dat", bytes);
        EXPECT_EQ(Split.SplitFile(In + "\\file.dat", Parts, part), 0) << c.What;
        const std::vector<std::string> names = Names(Parts);
        if (c.PartBytes.empty())
        {
            // Nothing is written, and nothing is shown.
            EXPECT_TRUE(names.empty()) << c.What;
            EXPECT_EQ(Sink.Begun, 0) << c.What;
            continue;
        }
        // One name more than the parts: the .crc list, which sorts after the numbered parts
        // because digits sort before letters.
        ASSERT_EQ(names.size(), c.PartBytes.size() + 1) << c.What;
        const std::string header = "file.dat   " + std::to_string(c.Size) + "/";
        std::string joined;
        for (std::size_t k = 0; k < c.PartBytes.size(); ++k)
        {
            const std::string data = Temp.ReadFile("parts\\" + names[k]);
            EXPECT_EQ(names[k], Format("file.%03d", static_cast<int>(k + 1))) << c.What;
            // Only part 1 carries the header, so only it is longer than its share of data.
            EXPECT_EQ(data.size(), c.PartBytes[k] + (k == 0 ? header.size() : 0)) << c.What;
            joined += data;
        }
        // Concatenating the parts in order must give exactly the header followed by the source.
        EXPECT_EQ(joined, header + bytes) << c.What;

        EXPECT_EQ(Join("file.001", Out + "\\file.dat"), 0) << c.What;
        // EXPECT_TRUE on == keeps a failure from printing both strings of up to 300 KB.
        EXPECT_TRUE(Temp.ReadFile("out\\file.dat") == bytes) << c.What;
        EXPECT_FALSE(Sink.Reported()) << c.What;
        // The files are removed because the next case reuses the same names, and a split refuses
        // to write over an existing part.
        for (const std::string &name : names)
            DeleteFileA((Parts + "\\" + name).c_str());
        DeleteFileA((Out + "\\file.dat").c_str());
    }
}

TEST_F(SplitJoinTest, SplitCommandAsksRefusesBadSizesAndReportsTheSystemsText)
{
    Temp.WriteFile("in\\a.txt", Pattern(5000, 'a'));
    // A folder or drive item: nothing at all.
    EXPECT_EQ(Split.Split({In, "sub", false}), 0);
    EXPECT_TRUE(Prompts.AskedSource.empty());
    // The dialog cancelled: nothing.
    EXPECT_EQ(Split.Split({In, "a.txt", true}), 0);
    EXPECT_EQ(Prompts.AskedSource, In + "\\a.txt");
    EXPECT_EQ(Prompts.ProposedFolder, In);
    EXPECT_EQ(Prompts.Sounds, 0);

    // Typed sizes outside 1 .. 2^31-1 are refused before anything is written.
    for (const char *size : {"0", "0 KB", "None", "3000 MB", "99999999999", "-5"})
    {
        // Resetting per size keeps Messages limited to this size's message.
        Reset();
        Prompts.SplitFolder = Parts;
        Prompts.SplitSize = size;
        EXPECT_EQ(Split.Split({In, "a.txt", true}), ERROR_INVALID_PARAMETER) << size;
        ASSERT_EQ(Sink.Messages.size(), 1u) << size;
        EXPECT_NE(Sink.Messages[0].find("2,147,483,647"), AnsiString::npos) << Sink.Messages[0];
        EXPECT_TRUE(Names(Parts).empty()) << size;
        EXPECT_EQ(Prompts.Sounds, 0) << size;
    }
    // SplitFile checks the same range itself, so a caller that bypasses the dialog is refused too,
    // at 0 and at one past MaxPartSize.
    EXPECT_EQ(Split.SplitFile(In + "\\a.txt", Parts, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Split.SplitFile(In + "\\a.txt", Parts, MaxPartSize + 1), ERROR_INVALID_PARAMETER);

    Reset();
    Prompts.SplitFolder = Parts;
    // "2 kb" is 2000 bytes, so the 5000-byte file gives parts of 2000, 2000 and 1000 plus the
    // list.
    Prompts.SplitSize = "2 kb";
    EXPECT_EQ(Split.Split({In, "a.txt", true}), 0);
    EXPECT_EQ(Names(Parts), (std::vector<std::string>{"a.001", "a.002", "a.003", "a.crc"}));
    EXPECT_EQ(Prompts.Sounds, 1);

    // Splitting again meets the existing part 1: the system's text for the code, no sound.
    Reset();
    Prompts.SplitFolder = Parts;
    Prompts.SplitSize = "2 KB";
    // a.001 from the previous run is still in Parts, so the new split fails with ERROR_FILE_EXISTS
    // instead of writing over it.
    EXPECT_EQ(Split.Split({In, "a.txt", true}), ERROR_FILE_EXISTS);
    EXPECT_EQ(Sink.Messages, std::vector<AnsiString>{SysErrorMessage(ERROR_FILE_EXISTS)});
    // 80 is the numeric value of ERROR_FILE_EXISTS; the message must be the system's text, not the
    // bare code.
    EXPECT_NE(Sink.Messages[0], "80");
    EXPECT_EQ(Prompts.Sounds, 0);
}

// The short spelling of Folder, which the file system reports on another volume (as a system
// that cannot read a disk's device does for each drive letter of it).
AnsiString OtherSerialSpelling(const AnsiString &Folder, fwtest::FailingFileSystem &Fs)
{
    // The zeroed buffer leaves an empty string if the call fails. Callers assert that the result
    // differs from Folder, which catches that too.
    char shortName[MAX_PATH] = {};
    GetShortPathNameA(Folder.c_str(), shortName, MAX_PATH);
    Fs.OtherVolume = shortName;
    return shortName;
}

// Splitting notes.crc into its own folder would give the checksum list that same name.
TEST_F(SplitJoinTest, TheListNeverReplacesTheFileBeingSplit)
{
    fwtest::FailingFileSystem otherSerial;
    const AnsiString shortIn = OtherSerialSpelling(In, otherSerial);
    ASSERT_NE(shortIn, In);
    struct
    {
        AnsiString Target;
        TFileSystem *Fs;
    } cases[] = {{In, &DefaultFileSystem()}, {shortIn, &otherSerial}};
    for (const auto &c : cases)
    {
        // Rewritten each round so every case starts from the same source.
        Temp.WriteFile("in\\notes.crc", Pattern(3000, 'n'));
        Split.FileSystem = c.Fs;
        // The split must stop with ERROR_FILE_EXISTS. The source keeps its 3000 bytes and no part
        // is left beside it.
        EXPECT_EQ(Split.SplitFile(In + "\\notes.crc", c.Target, 1000), ERROR_FILE_EXISTS)
            << c.Target;
        EXPECT_TRUE(Temp.ReadFile("in\\notes.crc") == Pattern(3000, 'n')) << c.Target;
        EXPECT_EQ(Names(In), std::vector<std::string>{"notes.crc"}) << c.Target;
    }
}

// ---- the join -----------------------------------------------------------------------------------

TEST_F(SplitJoinTest, AGapInTheNumberingEndsThePartsFound)
{
    Temp.WriteFile("parts\\report.001", "one ");
    Temp.WriteFile("parts\\report.002", "two ");
    Temp.WriteFile("parts\\report.004", "four");
    // Part 3 is missing, so only parts 1 and 2 count, although the join started from part 4.
    EXPECT_EQ(Join("report.004", Out + "\\joined"), 0);
    EXPECT_EQ(Prompts.Questions, std::vector<AnsiString>{"Do you want to join 2 files (8 bytes)?"});
    EXPECT_EQ(Prompts.ProposedName, "report"); // no header, no list: the base name
    EXPECT_EQ(Temp.ReadFile("out\\joined"), "one two ");

    // Without part 1 there is nothing to join, and nobody is asked.
    Reset();
    DeleteFileA((Parts + "\\report.001").c_str());
    DeleteFileA((Out + "\\joined").c_str());
    EXPECT_EQ(Join("report.002", Out + "\\joined"), 0);
    EXPECT_TRUE(Prompts.Questions.empty());
    EXPECT_FALSE(Exists(Out + "\\joined"));
}

TEST_F(SplitJoinTest, PartsWithoutTheHeaderAreJoinedWhole)
{
    // Text with a number and a slash in front, and a header of the wrong size.
    Temp.WriteFile("parts\\notes.001", "There are 3/4 parts");
    Temp.WriteFile("parts\\notes.002", " left.");
    // The first part is not a header: nothing is cut from it, and the proposed name comes from the
    // parts' base name.
    EXPECT_EQ(Join("notes.001", Out + "\\n1"), 0);
    EXPECT_EQ(Prompts.ProposedName, "notes");
    EXPECT_EQ(Temp.ReadFile("out\\n1"), "There are 3/4 parts left.");

    Reset();
    // "fake.txt   99/" is 14 bytes and claims 99, but 99 + 14 is not part 1's 17 bytes. It is
    // refused as a header and joined as data with part 2.
    Temp.WriteFile("parts\\notes.001", "fake.txt   99/abc");
    EXPECT_EQ(Join("notes.001", Out + "\\n2"), 0);
    EXPECT_EQ(Prompts.ProposedName, "notes");
    EXPECT_EQ(Temp.ReadFile("out\\n2"), "fake.txt   99/abc left.");

    // The list's filename key names the output when the header does not.
    Reset();
    // A lower-case key is accepted too.
    Temp.WriteFile("parts\\notes.crc", "filename=from list.txt\r\n");
    EXPECT_EQ(Join("notes.001", Out + "\\n3"), 0);
    EXPECT_EQ(Prompts.ProposedName, "from list.txt");
}

TEST_F(SplitJoinTest, DecliningOrCancellingWritesNothing)
{
    Temp.WriteFile("in\\x.bin", Pattern(3000, 'x'));
    ASSERT_EQ(Split.SplitFile(In + "\\x.bin", Parts, 1000), 0);
    Reset();
    // No to the first question, whether to join: the join returns 0 before the save dialog.
    Prompts.Answers = {false};
    EXPECT_EQ(Join("x.001", Out + "\\x.bin"), 0);
    EXPECT_TRUE(Prompts.ProposedName.empty()); // the save dialog was not shown
    Reset();
    EXPECT_EQ(Join("x.001", AnsiString()), 0); // the save dialog cancelled
    EXPECT_EQ(Prompts.ProposedName, "x.bin");
    EXPECT_TRUE(Names(Out).empty());
    // Sink.Begun stays 0 in both cases, as when nothing is split.
    EXPECT_EQ(Sink.Begun, 0);
    EXPECT_EQ(Prompts.Sounds, 0);
}

TEST_F(SplitJoinTest, AnExistingOutputIsReplacedOnlyAfterTheQuestion)
{
    Temp.WriteFile("in\\x.bin", Pattern(3000, 'x'));
    ASSERT_EQ(Split.SplitFile(In + "\\x.bin", Parts, 1000), 0);
    Temp.WriteFile("out\\x.bin", "precious");

    Reset();
    // Yes to joining, No to replacing the existing output.
    Prompts.Answers = {true, false};
    EXPECT_EQ(Join("x.001", Out + "\\x.bin"), 0);
    ASSERT_EQ(Prompts.Questions.size(), 2u);
    EXPECT_EQ(Prompts.Questions[1], "The file \"" + Out +
                                        "\\x.bin\" already exists.\n\nDo you want to replace it "
                                        "with the joined file?");
    // Replacing destroys the file: a hasty Enter keeps it. Joining itself harms nothing.
    EXPECT_EQ(Prompts.Defaults,
              (std::vector<TDefaultAnswer>{TDefaultAnswer::Yes, TDefaultAnswer::No}));
    EXPECT_EQ(Temp.ReadFile("out\\x.bin"), "precious");
    EXPECT_EQ(Names(Out), std::vector<std::string>{"x.bin"});

    // Yes replaces it, also when it is read-only.
    Reset();
    SetFileAttributesA((Out + "\\x.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Join("x.001", Out + "\\x.bin"), 0);
    EXPECT_TRUE(Temp.ReadFile("out\\x.bin") == Pattern(3000, 'x'));
    // Only x.bin is left in Out after the replacement.
    EXPECT_EQ(Names(Out), std::vector<std::string>{"x.bin"});
    EXPECT_FALSE(Sink.Reported());
}

TEST_F(SplitJoinTest, NoPartAndNotTheListCanBeTheOutputUnderAnySpelling)
{
    Temp.WriteFile("in\\x.bin", Pattern(3000, 'x'));
    ASSERT_EQ(Split.SplitFile(In + "\\x.bin", Parts, 1000), 0);
    std::map<std::string, std::string> before;
    for (const std::string &name : Names(Parts))
        before[name] = Temp.ReadFile("parts\\" + name);

    fwtest::FailingFileSystem otherSerial;
    const AnsiString shortParts = OtherSerialSpelling(Parts, otherSerial);
    ASSERT_NE(shortParts, Parts);
    Split.FileSystem = &otherSerial;
    // Five spellings of a file in the set: a part, a part with different case, a path through ".",
    // the list reached through "..", and a part through the short folder name on a file system
    // that reports that name on another volume.
    for (const AnsiString &output : {Parts + "\\x.001", Parts + "\\X.002", Parts + "\\.\\x.003",
                                     Temp / "out\\..\\parts\\x.crc", shortParts + "\\x.002"})
    {
        Reset();
        // Refused with ERROR_ALREADY_EXISTS after the join question and before any replace
        // question, with one message quoting the output as typed.
        EXPECT_EQ(Join("x.001", output), ERROR_ALREADY_EXISTS) << output;
        ASSERT_EQ(Sink.Texts.size(), 1u) << output;
        EXPECT_EQ(Sink.Texts[0], "\"" + output +
                                     "\" is one of the files being joined; choose another name "
                                     "for the joined file.");
        EXPECT_EQ(Prompts.Questions.size(), 1u) << output; // no overwrite question
        EXPECT_EQ(Prompts.Sounds, 0);
        std::map<std::string, std::string> after;
        for (const std::string &name : Names(Parts))
            after[name] = Temp.ReadFile("parts\\" + name);
        // Every part and the list must keep their bytes.
        EXPECT_EQ(after, before) << output;
    }
}

TEST_F(SplitJoinTest, TheChecksumListCatchesDamagedMissingAndStrayParts)
{
    const std::string bytes = Pattern(3000, 'c');
    const struct
    {
        const char *What;
        // Each case spoils a fresh split in one way. Named is the file that the error text must
        // name.
        void (*Spoil)(const fwtest::TempFolder &);
        const char *Named;
    } cases[] = {
        {"a changed byte",
         [](const fwtest::TempFolder &t) {
             std::string part = t.ReadFile("parts\\c.002");
             // Byte 500 of part 2 is data, since only part 1 carries the header.
             part[500] ^= 1;
             t.WriteFile("parts\\c.002", part);
         },
         "c.002"},
        {"a changed header",
         [](const fwtest::TempFolder &t) {
             std::string part = t.ReadFile("parts\\c.001");
             // Changing the header's first letter keeps its length but changes part 1's CRC.
             part[0] = 'd';
             t.WriteFile("parts\\c.001", part);
         },
         "c.001"},
        {"a part missing at the end",
         [](const fwtest::TempFolder &t) { DeleteFileA((t / "parts\\c.003").c_str()); }, "c.003"},
        {"a gap", [](const fwtest::TempFolder &t) { DeleteFileA((t / "parts\\c.002").c_str()); },
         "c.002"},
        {"a stray part of another split",
         [](const fwtest::TempFolder &t) { t.WriteFile("parts\\c.004", "stray"); }, "c.004"},
    };
    for (const auto &c : cases)
    {
        // Everything in Parts is deleted first, because a case such as the stray part leaves a
        // file that the next split would meet.
        for (const std::string &name : Names(Parts))
            DeleteFileA((Parts + "\\" + name).c_str());
        Temp.WriteFile("in\\c.bin", bytes);
        ASSERT_EQ(Split.SplitFile(In + "\\c.bin", Parts, 1000), 0);
        c.Spoil(Temp);
        Reset();
        const int result = Join("c.001", Out + "\\c.bin");
        // Every kind of damage gives ERROR_CRC and one text naming the file and the list's full
        // path, while Out stays empty.
        EXPECT_EQ(result, ERROR_CRC) << c.What;
        ASSERT_EQ(Sink.Texts.size(), 1u) << c.What;
        EXPECT_NE(Sink.Texts[0].find(AnsiString(c.Named) + "\" does not match the checksum list"),
                  AnsiString::npos)
            << c.What << ": " << Sink.Texts[0];
        EXPECT_NE(Sink.Texts[0].find(Parts + "\\c.crc"), AnsiString::npos) << Sink.Texts[0];
        EXPECT_TRUE(Names(Out).empty()) << c.What; // no output, no temporary file
        EXPECT_EQ(Prompts.Sounds, 0) << c.What;
    }
}

TEST_F(SplitJoinTest, NotEnoughSpaceIsRefusedBeforeAnythingIsWritten)
{
    Temp.WriteFile("in\\x.bin", Pattern(3000, 'x'));
    ASSERT_EQ(Split.SplitFile(In + "\\x.bin", Parts, 1000), 0);
    Reset();
    AnsiString asked;
    // FreeSpace is replaced so the check needs no full disk. The path it is asked about is
    // recorded and must be the output.
    Split.FreeSpace = [&](const AnsiString &Path) {
        asked = Path;
        return std::uint64_t{3000}; // the parts hold 3000 bytes and the header
    };
    EXPECT_EQ(Join("x.001", Out + "\\x.bin"), ERROR_DISK_FULL);
    EXPECT_EQ(asked, Out + "\\x.bin");
    // The sink's no-space report is counted once, and no other error text is expected.
    EXPECT_EQ(Sink.NoSpace, 1);
    EXPECT_TRUE(Names(Out).empty());
    EXPECT_EQ(Prompts.Sounds, 0);
}

// ---- every failure point, every cancel point ----------------------------------------------------

class SplitEveryPointTest : public SplitJoinTest
{
  protected:
    // Used by the failure tests: FailAt picks the call to fail, and Calls is read back to see how
    // many calls the run made.
    fwtest::FailingFileSystem Fs;
    // Three parts: two of two 65,535-byte blocks each, and one of a single block.
    const std::string Bytes = Pattern(250000, 'e');
    // With 65535-byte blocks, each 100000-byte part takes a block of 65535 and one of 34465. The
    // last 50000 bytes take one block, so there are five blocks in all.
    const std::int64_t PartSize = 100000;
    void SetUp() override
    {
        SplitJoinTest::SetUp();
        Split.BlockSize = 65535;
    }

    void Clear(const AnsiString &Folder)
    {
        for (const std::string &name : Names(Folder))
        {
            // Attributes are reset first because DeleteFileA fails on a read-only file, and the
            // join tests leave one in Out.
            SetFileAttributesA((Folder + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((Folder + "\\" + name).c_str());
        }
    }
    // Every part present is whole; the list is there only with all of them.
    void CheckSplitLeftovers(bool Complete, const std::string &What)
    {
        const std::string header = "e.bin   " + std::to_string(Bytes.size()) + "/";
        const std::string all = header + Bytes;
        const std::vector<std::string> names = Names(Parts);
        const bool list = std::find(names.begin(), names.end(), "e.crc") != names.end();
        EXPECT_EQ(list, Complete) << What;
        for (const std::string &name : names)
        {
            if (name == "e.crc")
                continue;
            // A part name is "e." plus three digits; any other name, such as a leftover temporary
            // file, counts as a stray.
            ASSERT_EQ(name.size(), 5u) << What << ": stray file " << name;
            const int k = std::stoi(name.substr(2));
            // Part k starts at offset header + (k-1)*PartSize of header + file, and part 1 also
            // holds the header. With the 15-byte header "e.bin   250000/", part 2 starts at
            // 100015, and part 3 at 200015, where substr clamps it to the 50000 bytes left.
            const std::size_t from = k == 1 ? 0 : header.size() + (k - 1) * PartSize;
            const std::size_t size = k == 1 ? header.size() + PartSize : PartSize;
            EXPECT_TRUE(Temp.ReadFile("parts\\" + name) == all.substr(from, size))
                << What << ": " << name << " is not whole";
        }
        if (Complete)
        {
            // 250000 bytes in parts of 100000 give 3 parts, plus the list: 4 names.
            EXPECT_EQ(names.size(), (Bytes.size() + PartSize - 1) / PartSize + 1) << What;
        }
    }
};

TEST_F(SplitEveryPointTest, AFailedSplitIsReportedAndLeavesOnlyWholeParts)
{
    Temp.WriteFile("in\\e.bin", Bytes);
    Split.FileSystem = &Fs;
    int points = 0;
    // Each round fails the n-th call and starts over from an empty Parts.
    for (int n = 1;; ++n)
    {
        Clear(Parts);
        Reset();
        Fs.Calls = 0;
        Fs.FailAt = n;
        Prompts.SplitFolder = Parts;
        Prompts.SplitSize = "100000";
        const int result = Split.Split({In, "e.bin", true});
        const std::string what = "call " + std::to_string(n);
        // Fewer than n calls means the n-th call was never reached: every point has been tried,
        // and this last run must succeed with the full set.
        if (Fs.Calls < n)
        {
            EXPECT_EQ(result, 0) << what;
            CheckSplitLeftovers(true, what);
            break;
        }
        ++points;
        if (result == 0)
        {
            // Only a failure that took nothing away (removing a file of no use) may pass.
            CheckSplitLeftovers(true, what);
            EXPECT_EQ(Prompts.Sounds, 1) << what;
        }
        else
        {
            // Exactly one message, the system's text for the returned code.
            EXPECT_EQ(Sink.Messages, std::vector<AnsiString>{SysErrorMessage(result)}) << what;
            EXPECT_EQ(Prompts.Sounds, 0) << what;
            CheckSplitLeftovers(false, what);
        }
        // Every BeginCopy must be matched by an end, whatever path the run took.
        EXPECT_EQ(Sink.Begun, Sink.Ended) << what;
        // Stopping at the first broken point keeps one fault from repeating for every later n.
        if (HasFailure())
            return;
    }
    // The run must have offered at least 20 calls to fail.
    EXPECT_GE(points, 20);
}

TEST_F(SplitEveryPointTest, ACancelledSplitIsSilentAndWritesNoList)
{
    Temp.WriteFile("in\\e.bin", Bytes);
    for (int k = 1; k <= 5; ++k) // a poll after each block
    {
        Clear(Parts);
        Reset();
        // Cancelling at poll k for k from 1 to 5 covers every block: two in part 1, two in part 2
        // and one in part 3.
        Sink.CancelAt = k;
        // A cancel returns ERROR_CANCELLED, leaves only whole parts and no list, and shows no
        // message.
        EXPECT_EQ(Split.SplitFile(In + "\\e.bin", Parts, PartSize), ERROR_CANCELLED) << k;
        CheckSplitLeftovers(false, "cancel at poll " + std::to_string(k));
        EXPECT_FALSE(Sink.Reported()) << k;
    }
}

TEST_F(SplitEveryPointTest, AFailedJoinIsReportedAndKeepsTheOldOutput)
{
    Temp.WriteFile("in\\e.bin", Bytes);
    ASSERT_EQ(Split.SplitFile(In + "\\e.bin", Parts, PartSize), 0);
    Split.FileSystem = &Fs;
    int points = 0;
    for (int n = 1;; ++n)
    {
        Clear(Out);
        // Each round starts with a read-only old output, so a failed join must leave both its
        // bytes and its attribute unchanged.
        Temp.WriteFile("out\\e.bin", "old output");
        SetFileAttributesA((Out + "\\e.bin").c_str(), FILE_ATTRIBUTE_READONLY);
        Reset();
        Fs.Calls = 0;
        Fs.FailAt = n;
        const int result = Join("e.001", Out + "\\e.bin");
        const std::string what = "call " + std::to_string(n);
        const std::string output = Temp.ReadFile("out\\e.bin");
        // Never a temporary file left, never a partial output.
        EXPECT_EQ(Names(Out), std::vector<std::string>{"e.bin"}) << what;
        if (Fs.Calls < n)
        {
            EXPECT_EQ(result, 0) << what;
            EXPECT_TRUE(output == Bytes) << what;
            break;
        }
        ++points;
        if (result == 0)
        {
            EXPECT_TRUE(output == Bytes) << what;
            EXPECT_EQ(Prompts.Sounds, 1) << what;
        }
        else
        {
            EXPECT_EQ(output, "old output") << what;
            // Exactly one error is recorded, with the code that Join returned.
            EXPECT_EQ(Sink.Errors, std::vector<int>{result}) << what;
            // The box names the file the failed call was about: a part, the list or the output.
            ASSERT_EQ(Sink.Texts.size(), 1u) << what;
            const AnsiString &text = Sink.Texts[0];
            // The text starts with the path of the file involved: a part or the list under Parts,
            // or the output followed by a newline.
            EXPECT_TRUE(text.rfind(Parts + "\\e.", 0) == 0 || text.rfind(Out + "\\e.bin\n", 0) == 0)
                << what << ": " << text;
            EXPECT_EQ(Prompts.Sounds, 0) << what;
            // The old output must still be read-only after the failure.
            EXPECT_EQ(GetFileAttributesA((Out + "\\e.bin").c_str()) & FILE_ATTRIBUTE_READONLY,
                      static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))
                << what;
        }
        EXPECT_EQ(Sink.Begun, Sink.Ended) << what;
        if (HasFailure())
            return;
    }
    // The join must have offered at least 30 calls to fail.
    EXPECT_GE(points, 30);
}

TEST_F(SplitEveryPointTest, ACancelledJoinLeavesNoOutput)
{
    Temp.WriteFile("in\\e.bin", Bytes);
    ASSERT_EQ(Split.SplitFile(In + "\\e.bin", Parts, PartSize), 0);
    for (int k = 1; k <= 5; ++k) // a poll after each block
    {
        // The parts from the split above serve every round; only the cancel point changes.
        Reset();
        Sink.CancelAt = k;
        EXPECT_EQ(Join("e.001", Out + "\\e.bin"), ERROR_CANCELLED) << k;
        // Out stays empty: no output and no temporary file.
        EXPECT_TRUE(Names(Out).empty()) << k;
        EXPECT_FALSE(Sink.Reported()) << k;
        EXPECT_EQ(Prompts.Sounds, 0) << k;
    }
}

// ---- 64-bit sizes
// ---------------------------------------------------------------------------------

// A source of 5 GiB that exists only here: reads give its bytes without touching a disk, parts
// are counted and their CRCs taken, and only the checksum list is written for real.
class HugeFileSystem : public TFileSystem
{
  public:
    // 5 << 30 is 5368709120 bytes, the total that the header and the list must show.
    static constexpr std::uint64_t Size = 5ull << 30;
    AnsiString SourcePath;
    // Offset of the next read from the source; OpenRead rewinds it to 0.
    std::uint64_t Position = 0;
    // What was written to one created part: its byte count, its running CRC and its first 64
    // bytes.
    struct Part
    {
        std::uint64_t Bytes = 0;
        // The running value starts at 0xFFFFFFFF, and the test complements it before comparing
        // with the list.
        std::uint32_t Crc = 0xFFFFFFFF;
        std::string Head; // the first bytes
    };
    // Keyed by the full path given to CreateNew.
    std::map<AnsiString, Part> Parts;

    HANDLE OpenRead(const AnsiString &Path) override
    {
        // Only the source path is faked; every other path is opened on the real file system.
        if (Path != SourcePath)
            return TFileSystem::OpenRead(Path);
        Position = 0;
        return Source();
    }
    bool GetSize(HANDLE File, std::uint64_t &Out) override
    {
        if (File != Source())
            return TFileSystem::GetSize(File, Out);
        Out = Size;
        return true;
    }
    HANDLE CreateNew(const AnsiString &Path) override
    {
        // New .tmp files are created for real. Any other new file is taken as a part: recorded
        // fresh under its path, marked as the current one in FOpen, and given the fake handle.
        if (ExtractFileExt(Path) == ".tmp")
            return TFileSystem::CreateNew(Path);
        Parts[Path] = Part();
        FOpen = Path;
        return Fake();
    }
    bool Read(HANDLE File, void *Buffer, DWORD Count, DWORD &Got) override
    {
        if (File != Source())
            return TFileSystem::Read(File, Buffer, Count, Got);
        // Zeros, with the position written every 4 KiB so that a lost or repeated block shows.
        Got = static_cast<DWORD>(std::min<std::uint64_t>(Count, Size - Position));
        std::memset(Buffer, 0, Got);
        // Marks sit at the multiples of 4096 at or after Position, and one is written only when
        // all 8 bytes fit in this read. From Position 65535, the first mark is 65536 at buffer
        // offset 1.
        for (std::uint64_t at = (Position + 4095) / 4096 * 4096; at + 8 <= Position + Got;
             at += 4096)
            std::memcpy(static_cast<char *>(Buffer) + (at - Position), &at, 8);
        Position += Got;
        return true;
    }
    bool Write(HANDLE File, const void *Buffer, DWORD Count, DWORD &Put) override
    {
        if (File != Fake())
            return TFileSystem::Write(File, Buffer, Count, Put);
        // Writes go to the part created last, so the fake relies on parts being written one after
        // another.
        Part &part = Parts[FOpen];
        // The head keeps only the first 64 bytes, enough for the header and the first mark.
        if (part.Head.size() < 64)
            part.Head.append(static_cast<const char *>(Buffer),
                             std::min<std::size_t>(Count, 64 - part.Head.size()));
        part.Bytes += Count;
        part.Crc = Fileutil::UpdateCRC32(part.Crc, Buffer, Count);
        Put = Count;
        return true;
    }
    bool Close(HANDLE File) override
    {
        // Closing a fake handle succeeds without calling the system.
        return File == Source() || File == Fake() || TFileSystem::Close(File);
    }
    bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
    {
        // The fake source reports no identity; every other path is asked of the real file system.
        return Path != SourcePath && TFileSystem::GetIdentity(Path, Identity);
    }

  private:
    // Fixed values that differ from each other; they are only compared, never passed to the
    // system.
    static HANDLE Source() { return reinterpret_cast<HANDLE>(0x5005); }
    static HANDLE Fake() { return reinterpret_cast<HANDLE>(0x5009); }
    AnsiString FOpen;
};

TEST_F(SplitJoinTest, AFileOfFiveGiBSplitsWhole)
{
    HugeFileSystem fs;
    fs.SourcePath = In + "\\huge.img";
    Split.FileSystem = &fs;
    // Parts of MaxPartSize from a 5 GiB source push both the part offsets and the total past 32
    // bits.
    ASSERT_EQ(Split.SplitFile(fs.SourcePath, Parts, MaxPartSize), 0);

    // 2 * (2^31 - 1) bytes and the rest: three parts.
    const std::uint64_t last = HugeFileSystem::Size - 2 * std::uint64_t{MaxPartSize};
    const std::string header = "huge.img   5368709120/";
    ASSERT_EQ(fs.Parts.size(), 3u);
    const auto &p1 = fs.Parts[Parts + "\\huge.001"];
    const auto &p2 = fs.Parts[Parts + "\\huge.002"];
    const auto &p3 = fs.Parts[Parts + "\\huge.003"];
    EXPECT_EQ(p1.Bytes, header.size() + MaxPartSize);
    EXPECT_EQ(p2.Bytes, std::uint64_t{MaxPartSize});
    EXPECT_EQ(p3.Bytes, last);
    EXPECT_EQ(p1.Head.substr(0, header.size()), header);
    // Part 2 starts where part 1 ended: at byte 2^31 - 1 of the file.
    std::uint64_t mark = 0;
    // next is the first multiple of 4096 at or after byte 2^31 - 1 of the file, which is
    // 2147483648. It lies 1 byte into part 2, so the mark read there equals it only if no block
    // was lost or repeated.
    const std::uint64_t next = (std::uint64_t{MaxPartSize} + 4095) / 4096 * 4096;
    std::memcpy(&mark, p2.Head.data() + (next - MaxPartSize), 8);
    EXPECT_EQ(mark, next);

    // Progress counts source bytes, 5 GiB, without the header.
    EXPECT_EQ(Sink.Bytes, HugeFileSystem::Size);
    EXPECT_EQ(Sink.Progress, HugeFileSystem::Size);
    EXPECT_EQ(Sink.Count, 3);
    // The list must match the text built from the sizes and the completed CRCs of what was
    // written.
    EXPECT_EQ(Temp.ReadFile("parts\\huge.crc"),
              ChecksumListText(HugeFileSystem::Size, {{"huge.001", MaxPartSize, ~p1.Crc},
                                                      {"huge.002", MaxPartSize, ~p2.Crc},
                                                      {"huge.003", last, ~p3.Crc}}));
    EXPECT_NE(Temp.ReadFile("parts\\huge.crc").find("; TotalSize : 5368709120\r\n"),
              std::string::npos);
    EXPECT_NE(Temp.ReadFile("parts\\huge.crc").find(";   1073741826 huge.003\r\n"),
              std::string::npos);
}

// ---- the parts are plain files ----------------------------------------------------------------

TEST_F(SplitJoinTest, PartsJoinedWithCatAreTheHeaderAndTheFile)
{
    const std::string unixParts = UnixPath(Parts);
    // An empty result, or one that does not start with a slash, leaves no Unix path to run cat in.
    if (unixParts.empty() || unixParts[0] != '/')
        GTEST_SKIP() << "not under Wine";
    const std::string bytes = Pattern(250001, 'k');
    Temp.WriteFile("in\\k.bin", bytes);
    ASSERT_EQ(Split.SplitFile(In + "\\k.bin", Parts, 100000), 0);

    // Wine cannot wait for a Unix process: it leaves a mark when done.
    const std::string command = "/bin/sh -c \"cd '" + unixParts +
                                "' && cat k.001 k.002 k.003 > cat.out && touch cat.done\"";
    ASSERT_TRUE(fwtest::StartUnixProgram("/bin/sh", command.c_str()));
    // Polling up to 500 times at 20 ms waits about 10 seconds.
    for (int wait = 0; wait < 500 && !Exists(Parts + "\\cat.done"); ++wait)
        Sleep(20);
    ASSERT_TRUE(Exists(Parts + "\\cat.done"));
    // Plain concatenation gives the header followed by the file, so any tool that joins files can
    // rebuild it once the header is stripped.
    EXPECT_TRUE(Temp.ReadFile("parts\\cat.out") == "k.bin   250001/" + bytes);
}

} // namespace
