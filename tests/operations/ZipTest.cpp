/*
 * Tests the Zip operation in three parts: reading a ZIP central directory into lists of files and
 * folders, building the parameter blocks for the add and extract libraries, and answering those
 * libraries' callbacks. A small writer builds stored archives byte by byte, so each test can patch
 * one field of the end record or a central header and check the error id raised and how many
 * members were kept. ZipLibraryTest replaces the library loader with a fake that copies the
 * parameter block, member names, password and current folder, then plays a script of callback
 * records and keeps each answer. ZipRoundTripTest needs the real libraries beside the test program
 * and runs add, list and extract end to end in a temporary folder.
 */
#include "operations/Zip.h"

#include "controls/Files.h"
#include "framework/Forms.h"
#include "operations/Operation.h"
#include "operations/windows/Opsink.h"
#include "services/Checksum.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ZipDirectory;

namespace
{

// --- A small writer of stored (uncompressed) ZIP archives ------------------------------------

void Put16(std::string &S, uint32_t V)
{
    // Little-endian, as ZIP stores its fields: 0x0201 is written as the byte 0x01, then 0x02.
    // Put32 writes its low half first in the same way.
    S += static_cast<char>(V & 0xFF);
    S += static_cast<char>((V >> 8) & 0xFF);
}
void Put32(std::string &S, uint32_t V)
{
    Put16(S, V & 0xFFFF);
    Put16(S, V >> 16);
}
// Patch16 and Patch32 overwrite a field in place at a byte offset, so a test can corrupt a built
// archive. At must leave room inside S for the whole field.
void Patch16(std::string &S, size_t At, uint32_t V)
{
    S[At] = static_cast<char>(V & 0xFF);
    S[At + 1] = static_cast<char>((V >> 8) & 0xFF);
}
void Patch32(std::string &S, size_t At, uint32_t V)
{
    Patch16(S, At, V & 0xFFFF);
    Patch16(S, At + 2, V >> 16);
}

uint32_t Crc(const std::string &Data)
{
    // The register starts at all ones and the result is inverted, which is standard CRC-32 and
    // matches the value ZIP headers store.
    return ~Fileutil::UpdateCRC32(0xFFFFFFFF, Data.data(), Data.size());
}

struct Member
{
    std::string Name;
    std::string Data;
    // 0x20 is the Windows archive attribute; a member given 0x10, the directory attribute, is read
    // as a folder.
    uint32_t Attributes = 0x20;
    uint16_t Date = (44 << 9) | (3 << 5) | 15;   // 2024-03-15
    // DOS times store seconds halved, so 15 means 30 seconds; in the date, 44 is counted from
    // 1980.
    uint16_t Time = (10 << 11) | (20 << 5) | 15; // 10:20:30
    // Only the central header takes this value. The local header and the data keep the real size,
    // so the directory can claim a size the data does not have.
    uint32_t SizeOverride = 0;                   // stored in place of the data's size when set
    uint16_t Flags = 0;                          // general-purpose bits (0x800: UTF-8 name)
};

struct Built
{
    std::string Bytes;
    // Tests add fixed field offsets to these: End + 10 is the total entry count, End + 12 the
    // directory size, End + 16 its offset and End + 20 the comment length.
    size_t Directory = 0; // offset of the first central header
    size_t End = 0;       // offset of the end record
};

// Prefix (a self-extractor's stub), members, directory, end record and comment, then Trailer.
Built WriteZip(const std::vector<Member> &Members, const std::string &Comment = "",
               const std::string &Prefix = "", const std::string &Trailer = "")
{
    Built b;
    b.Bytes = Prefix;
    std::vector<uint32_t> offsets;
    for (const Member &m : Members)
    {
        // Offsets are measured in the whole byte string, prefix included; the central header later
        // subtracts the prefix length.
        offsets.push_back(static_cast<uint32_t>(b.Bytes.size()));
        Put32(b.Bytes, 0x04034b50);
        // Version needed 10 and method 0 (stored). Packed and unpacked sizes are equal because the
        // data is stored as it is.
        Put16(b.Bytes, 10);
        Put16(b.Bytes, m.Flags);
        Put16(b.Bytes, 0); // stored
        Put16(b.Bytes, m.Time);
        Put16(b.Bytes, m.Date);
        Put32(b.Bytes, Crc(m.Data));
        Put32(b.Bytes, static_cast<uint32_t>(m.Data.size()));
        Put32(b.Bytes, static_cast<uint32_t>(m.Data.size()));
        Put16(b.Bytes, static_cast<uint32_t>(m.Name.size()));
        Put16(b.Bytes, 0);
        b.Bytes += m.Name + m.Data;
    }
    // The directory starts right after the last member's data. For ThreeMembers that is 3 × 30
    // header bytes, plus 25 name bytes, plus 14 data bytes, which is 129.
    b.Directory = b.Bytes.size();
    for (size_t i = 0; i < Members.size(); ++i)
    {
        const Member &m = Members[i];
        uint32_t size = m.SizeOverride ? m.SizeOverride : static_cast<uint32_t>(m.Data.size());
        Put32(b.Bytes, 0x02014b50);
        // Each central header has a fixed 46 bytes: version made by and needed, flags, method,
        // time, date, CRC, both sizes, name length, then zero for the extra, comment, disk and
        // internal-attribute fields, then external attributes and the local header offset.
        Put16(b.Bytes, 20);
        Put16(b.Bytes, 10);
        Put16(b.Bytes, m.Flags);
        Put16(b.Bytes, 0);
        Put16(b.Bytes, m.Time);
        Put16(b.Bytes, m.Date);
        Put32(b.Bytes, Crc(m.Data));
        Put32(b.Bytes, size);
        Put32(b.Bytes, size);
        Put16(b.Bytes, static_cast<uint32_t>(m.Name.size()));
        Put16(b.Bytes, 0);
        Put16(b.Bytes, 0);
        Put16(b.Bytes, 0);
        Put16(b.Bytes, 0);
        Put32(b.Bytes, m.Attributes);
        // Like the end record's directory offset, the member's offset ignores the prefix. A reader
        // must add the prefix back to find the local header.
        Put32(b.Bytes, offsets[i] - static_cast<uint32_t>(Prefix.size()));
        b.Bytes += m.Name;
    }
    // With no comment the end record takes 22 bytes: signature, two disk numbers, two entry
    // counts, directory size, directory offset and comment length.
    b.End = b.Bytes.size();
    Put32(b.Bytes, 0x06054b50);
    Put16(b.Bytes, 0);
    Put16(b.Bytes, 0);
    Put16(b.Bytes, static_cast<uint32_t>(Members.size()));
    Put16(b.Bytes, static_cast<uint32_t>(Members.size()));
    Put32(b.Bytes, static_cast<uint32_t>(b.End - b.Directory));
    // Like a self-extractor built by appending a stub, the offset ignores the prefix.
    Put32(b.Bytes, static_cast<uint32_t>(b.Directory - Prefix.size()));
    Put16(b.Bytes, static_cast<uint32_t>(Comment.size()));
    // The trailer comes after the comment but is not counted in the comment's length, so a reader
    // sees it as bytes past the archive's end.
    b.Bytes += Comment + Trailer;
    return b;
}

std::vector<Member> ThreeMembers()
{
    // When listed, these give two files and one folder, because "src/" has the directory attribute
    // and no data.
    return {{"readme.txt", "hello"}, {"src/", "", 0x10}, {"src/main.c", "int main;"}};
}

// Captures message boxes for the whole test.
class ZipTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Every message box is recorded and answered with OK, so tests can check texts without a
        // window opening.
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            boxes.push_back(Text);
            return IDOK;
        };
    }
    void TearDown() override
    {
        Application->MessageBoxFunc = nullptr;
        // Puts back the real loader, so a fake installed by ZipLibraryTest cannot reach the next
        // test.
        ZipLibraryLoader = LoadZipLibrary;
    }

    // Reads Bytes through the parser into Zip; the error id raised, or 0.
    static int Read(TZip &Zip, const std::string &Bytes)
    {
        TMemorySource source(Bytes);
        // Only EZipBuilder is turned into its id; any other exception escapes and fails the test.
        try
        {
            Zip.ReadDirectory(source);
        }
        catch (const EZipBuilder &e)
        {
            return e.ErrorId;
        }
        return 0;
    }

    std::vector<AnsiString> boxes;
};

} // namespace

TEST_F(ZipTest, EndRecordWithoutCommentIsTheLast22Bytes)
{
    Built b = WriteZip(ThreeMembers());
    TMemorySource source(b.Bytes);
    TEndLocation end = FindEndRecord(source);
    // With no comment or trailer, the end record begins 22 bytes before the end of the file, and
    // the directory start follows from its stored offset.
    EXPECT_EQ(static_cast<int64_t>(b.End), end.EndRecordOffset);
    EXPECT_EQ(static_cast<int64_t>(b.Bytes.size()), end.ArchiveEnd);
    EXPECT_EQ(3, end.Record.TotalEntries);
    EXPECT_EQ(static_cast<int64_t>(b.Directory), CentralDirectoryStart(end));
}

TEST_F(ZipTest, EndRecordIsFoundBehindCommentsAndTrailingBytes)
{
    // The second comment holds the end-record signature bytes and must not be taken for the
    // record. 65535 is the largest length the 16-bit comment field can hold.
    struct Case
    {
        const char *What;
        std::string Comment, Trailer;
    } cases[] = {
        {"comment", "made by a test", ""},
        {"comment that looks like a record", std::string("xxPK\x05\x06", 6) + std::string(30, 'y'),
         ""},
        {"longest comment", std::string(65535, 'c'), ""},
        {"bytes after the comment", "c", "junk"},
    };
    for (const Case &c : cases)
    {
        Built b = WriteZip(ThreeMembers(), c.Comment, "", c.Trailer);
        TMemorySource source(b.Bytes);
        TEndLocation end = FindEndRecord(source);
        EXPECT_EQ(static_cast<int64_t>(b.End), end.EndRecordOffset) << c.What;
        // ArchiveEnd stops after the record and its comment. For the trailer case that is End +
        // 23, so the four junk bytes are left out.
        EXPECT_EQ(static_cast<int64_t>(b.End + 22 + c.Comment.size()), end.ArchiveEnd) << c.What;
        TZip zip{WindowOperationSink()};
        EXPECT_EQ(0, Read(zip, b.Bytes)) << c.What;
        // Two files, not three: the "src/" member becomes a folder.
        EXPECT_EQ(2, zip.Files.Count()) << c.What;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ZipTest, MembersBecomeEntriesWithBackslashesSizesAttributesAndTimes)
{
    std::vector<Member> members = ThreeMembers();
    // A member with attributes 0 is still a folder when its name ends in a slash.
    members.push_back({"docs/", "", 0}); // a folder told only by its slash
    members.push_back({"hidden.sys", "x", 0x27});
    TZip zip{WindowOperationSink()};
    ASSERT_EQ(0, Read(zip, WriteZip(members).Bytes));
    ASSERT_EQ(3, zip.Files.Count());
    ASSERT_EQ(2, zip.Folders.Count());
    EXPECT_EQ("readme.txt", zip.Files.Strings(0));
    // Keys are full paths with forward slashes turned into backslashes. The entry's Name holds
    // only the last part.
    EXPECT_EQ("src\\main.c", zip.Files.Strings(1));
    EXPECT_STREQ("main.c", zip.Files.Entries(1)->Name);
    EXPECT_EQ(9u, zip.Files.Entries(1)->OriginalSize);
    EXPECT_EQ(9u, zip.Files.Entries(1)->PackedSize);
    EXPECT_EQ(0x27u, zip.Files.Entries(2)->Attributes);
    EXPECT_EQ("src", zip.Folders.Strings(0));
    EXPECT_EQ("docs", zip.Folders.Strings(1));
    // The directory bit is set on "docs" although its stored attributes were 0, because the
    // trailing slash made it a folder.
    EXPECT_EQ(0x10u, zip.Folders.Entries(1)->Attributes & 0x10);

    FILETIME expected;
    // The expected time goes through the system's own DOS conversion, so the check holds whatever
    // conversion the reader uses inside.
    ASSERT_TRUE(DosDateTimeToFileTime(members[0].Date, members[0].Time, &expected));
    EXPECT_EQ(expected.dwLowDateTime, zip.Files.Entries(0)->Time.dwLowDateTime);
    EXPECT_EQ(expected.dwHighDateTime, zip.Files.Entries(0)->Time.dwHighDateTime);
}

TEST_F(ZipTest, SizesAreKeptAsStoredEvenAtTheZip64Marker)
{
    std::vector<Member> members = {{"huge.bin", "", 0x20}};
    // 0xFFFFFFFF is the Zip64 marker in a size field. The reader keeps it as the size instead of
    // raising an error or looking for Zip64 data.
    members[0].SizeOverride = 0xFFFFFFFF;
    TZip zip{WindowOperationSink()};
    ASSERT_EQ(0, Read(zip, WriteZip(members).Bytes));
    EXPECT_EQ(0xFFFFFFFFu, zip.Files.Entries(0)->OriginalSize);
}

TEST_F(ZipTest, SelfExtractorWarnsOnceAndStillLists)
{
    // The 1000-byte stub moves everything, while the stored offsets ignore it. The reader must
    // still find the directory at its real position, warn once in a box, set zeStructureWarning
    // and list normally.
    Built b = WriteZip(ThreeMembers(), "", std::string(1000, 'M'));
    TZip zip{WindowOperationSink()};
    EXPECT_EQ(0, Read(zip, b.Bytes));
    EXPECT_EQ(static_cast<int64_t>(b.Directory), zip.CentralDirOffset);
    EXPECT_EQ(2, zip.Files.Count());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Warning - Error in zip structure!", boxes[0]);
    EXPECT_EQ(zeStructureWarning, zip.ErrCode);
}

TEST_F(ZipTest, UnsafeAndOverlongNamesAreListedSafely)
{
    // Leading "../", drive letters and slashes are stripped, ".." vanishes, the embedded NUL cuts
    // "nul\0tail" to "nul", and the 300-character name is dropped and counted in OmittedCount.
    std::vector<Member> members = {{"../../evil.txt", "e"},
                                   {"C:\\windows\\x.dll", "d"},
                                   {"/abs.txt", "a"},
                                   {"..", ""},
                                   {std::string(258, 'L'), "l"},
                                   {std::string("nul\0tail", 8), "n"},
                                   {std::string(300, 'T'), "t"}};
    TZip zip{WindowOperationSink()};
    ASSERT_EQ(0, Read(zip, WriteZip(members).Bytes));
    std::vector<std::string> keys;
    for (int i = 0; i < zip.Files.Count(); ++i)
        keys.push_back(zip.Files.Strings(i));
    // A path longer than any the system can create is counted, not listed.
    EXPECT_EQ((std::vector<std::string>{"evil.txt", "windows\\x.dll", "abs.txt",
                                        std::string(258, 'L'), "nul"}),
              keys);
    EXPECT_EQ(1, zip.OmittedCount);
    // The record's name is cut, but the list shows the whole name, which can be opened.
    EXPECT_EQ(255u, strlen(zip.Files.Entries(3)->Name));
    zip.List(); // derives the folders and the lookups (the file is not there: an error)
    for (int i = 0; i < zip.Folders.Count(); ++i)
        EXPECT_NE("..", zip.Folders.Strings(i));
}

TEST_F(ZipTest, LongNamesAreShownWholeSoTheirFoldersCanBeEntered)
{
    // The folder's name, at 257 characters, is longer than the record's Name field can hold.
    // FillFiles must still give the full name, or ChangeFolder could not find the folder.
    const std::string longFolder(257, 'F');
    TZip zip{WindowOperationSink()};
    ASSERT_EQ(0, Read(zip, WriteZip({{longFolder + "/", "", 0x10}}).Bytes));
    // Calling TArchive::List directly derives the folders from the entries just read, without
    // opening a file.
    zip.TArchive::List();
    TFiles files;
    zip.FillFiles(&files);
    ASSERT_EQ(1, files.Count());
    EXPECT_EQ(longFolder, files.Get(0)->GetFullName());
    EXPECT_TRUE(zip.ChangeFolder(files.Get(0)->GetFullName().c_str()));
}

// Each malformed archive gives its error, never a crash, and keeps the members read before it.
TEST_F(ZipTest, MalformedArchivesRaiseTheirError)
{
    const Built good = WriteZip(ThreeMembers());
    const size_t firstHeader = good.Directory;
    // The first header is 46 fixed bytes followed by the 10-byte name "readme.txt", with no extra
    // field or comment, so the second header starts 56 bytes later.
    const size_t secondHeader = firstHeader + 46 + 10; // after "readme.txt"
    struct Case
    {
        const char *What;
        std::function<std::string()> Make;
        int Error;
        int FilesRead;
    } cases[] = {
        {"empty file", [] { return std::string(); }, zeNotZip, 0},
        {"shorter than an end record", [] { return std::string("PK\x05\x06", 4); }, zeNotZip, 0},
        {"no end record", [] { return std::string(5000, 'z'); }, zeNotZip, 0},
        {"end record cut off", [&] { return good.Bytes.substr(0, good.Bytes.size() - 5); },
         zeNotZip, 0},
        {"comment length past the end",
         [&] {
             std::string s = good.Bytes;
             // A comment length of 500 with no comment bytes would run past the end of the file,
             // so no end record is accepted and the result is zeNotZip.
             Patch16(s, good.End + 20, 500);
             return s;
         },
         zeNotZip, 0},
        {"directory larger than the file",
         [&] {
             std::string s = good.Bytes;
             // A directory size far larger than the file is reported as zeListSeek before any
             // member is read.
             Patch32(s, good.End + 12, 0x7FFFFFF0);
             return s;
         },
         zeListSeek, 0},
        {"entry count too high",
         [&] {
             std::string s = good.Bytes;
             // Claims 40000 entries when only 3 exist. The three are read (two of them files)
             // before the fourth header fails, which shows that members read before an error are
             // kept.
             Patch16(s, good.End + 10, 40000);
             return s;
         },
         zeCentralHeaderRead, 2},
        {"central signature wrong",
         [&] {
             std::string s = good.Bytes;
             // Breaking the second header's signature keeps readme.txt, read from the first
             // header.
             Patch32(s, secondHeader, 0x12345678);
             return s;
         },
         zeCentralSignature, 1},
        {"name length beyond the directory",
         [&] {
             std::string s = good.Bytes;
             // Offset 28 in a central header is the name length. 60000 runs past the directory on
             // the very first header.
             Patch16(s, firstHeader + 28, 60000);
             return s;
         },
         zeCentralNameRead, 0},
        {"extra length beyond the directory",
         [&] {
             std::string s = good.Bytes;
             // Offset 30 is the extra-field length. 65535 on the second header fails after
             // readme.txt has been kept.
             Patch16(s, secondHeader + 30, 65535);
             return s;
         },
         zeListSeek, 1},
        {"directory size 0xFFFFFFFF",
         [&] {
             std::string s = good.Bytes;
             // A size or offset of 0xFFFFFFFF marks Zip64 fields and is refused as zeZip64, not
             // used as a real position.
             Patch32(s, good.End + 12, 0xFFFFFFFF);
             return s;
         },
         zeZip64, 0},
        {"directory offset 0xFFFFFFFF",
         [&] {
             std::string s = good.Bytes;
             Patch32(s, good.End + 16, 0xFFFFFFFF);
             return s;
         },
         zeZip64, 0},
        {"entry count 0xFFFF with a Zip64 locator",
         [&] {
             std::string s = good.Bytes;
             // The inserted locator is 20 bytes, a 4-byte signature and 16 zero bytes, placed just
             // before the end record. With an entry count of 0xFFFF this marks a Zip64 archive.
             Patch16(s, good.End + 10, 0xFFFF);
             std::string locator;
             Put32(locator, 0x07064b50);
             locator += std::string(16, '\0');
             return s.substr(0, good.End) + locator + s.substr(good.End);
         },
         zeZip64, 0},
    };
    for (const Case &c : cases)
    {
        TZip zip{WindowOperationSink()};
        EXPECT_EQ(c.Error, Read(zip, c.Make())) << c.What;
        EXPECT_EQ(c.FilesRead, zip.Files.Count()) << c.What;
    }
}

TEST_F(ZipTest, ErrorsHaveTheirTextsAndUnknownIdsSayTheNumber)
{
    EXPECT_EQ("This archive is not a valid Zip archive", EZipBuilder(zeNotZip).Message());
    EXPECT_EQ("A central header signature is wrong", ZipMessageText(zeCentralSignature));
    // An id with no text falls back to a sentence that carries the number.
    EXPECT_EQ("Error String ID is: 10999", ZipMessageText(10999));
}

TEST_F(ZipTest, ListFromFileShowsErrorsAndClosesTheArchive)
{
    fwtest::TempFolder temp;
    temp.WriteFile("good.zip", WriteZip(ThreeMembers(), "note").Bytes);
    temp.WriteFile("bad.zip", std::string(100, 'x'));

    TZip good{WindowOperationSink()};
    // Open lists the archive and closes its handle afterwards. readme.txt has no folder, so its
    // Parent is -1; the one folder is "src".
    good.Open((temp / "good.zip").c_str());
    EXPECT_EQ(temp / "good.zip", good.FileName);
    EXPECT_EQ(2, good.Files.Count());
    EXPECT_EQ(1, good.Folders.Count());
    EXPECT_EQ(-1, good.Files.Entries(0)->Parent); // readme.txt at the root
    EXPECT_FALSE(good.Handle.valid());
    EXPECT_TRUE(boxes.empty());

    TZip bad{WindowOperationSink()};
    std::vector<AnsiString> messages;
    bad.OnMessage = [&](TObject *, int Code, const AnsiString &Text) {
        EXPECT_EQ(0, Code);
        messages.push_back(Text);
    };
    // A failed Open clears FileName and gives the error text twice: to OnMessage with code 0, and
    // in a message box.
    bad.Open((temp / "bad.zip").c_str());
    EXPECT_EQ("", bad.FileName);
    EXPECT_EQ(zeNotZip, bad.ErrCode);
    EXPECT_EQ("This archive is not a valid Zip archive", bad.ErrMessage);
    EXPECT_EQ(std::vector<AnsiString>{bad.ErrMessage}, messages);
    EXPECT_EQ(std::vector<AnsiString>{bad.ErrMessage}, boxes);

    // A file that vanished between the check and the read.
    TZip gone{WindowOperationSink()};
    gone.FileName = temp / "missing.zip";
    // List reads from FileName. A file that cannot be found gives zeNoInputFile and clears the
    // name.
    gone.List();
    EXPECT_EQ(zeNoInputFile, gone.ErrCode);
    EXPECT_EQ("", gone.FileName);
}

TEST_F(ZipTest, PartialListingStillDerivesFolders)
{
    fwtest::TempFolder temp;
    Built b = WriteZip({{"a/b/one.txt", "1"}, {"two.txt", "2"}});
    // Offset 10 in the end record is the total entry count. Three are claimed while two exist, so
    // reading ends in zeCentralHeaderRead.
    Patch16(b.Bytes, b.End + 10, 3); // one header too many
    temp.WriteFile("partial.zip", b.Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "partial.zip").c_str());
    EXPECT_EQ(zeCentralHeaderRead, zip.ErrCode);
    EXPECT_EQ(2, zip.Files.Count());
    EXPECT_EQ(2, zip.Folders.Count());
    // Folders are still derived from the two members read: "a" and "a\\b", with one.txt's parent
    // set to "a\\b".
    EXPECT_EQ(zip.Folders.IndexOf("a\\b"), zip.Files.Entries(0)->Parent);
}

// --- Add and Extract through a fake library ---------------------------------------------------

namespace
{

// What the fake library saw, and what it does with the callback.
struct FakeLibrary
{
    // Block is a byte copy of the parameter struct, so tests can read fields at fixed offsets.
    // Answers holds each script record as the callback left it, and Returns holds what the
    // callback returned.
    std::vector<uint8_t> Block;
    std::vector<std::string> Names;
    std::string ArchiveName, Password, CurrentDir;
    std::vector<TZipCallbackRecord> Script; // records sent to the callback, in order
    std::vector<TZipCallbackRecord> Answers;
    std::vector<int> Returns;
    int Result = 0;
};
// The library entry is a plain function taking only the parameter block, so the fake reaches its
// state through this global, set and cleared by the fixture.
FakeLibrary *Fake = nullptr;

template <class Params, class Entry> int RunFake(Params *P, const char *Password)
{
    // The copy is sizeof *P bytes: 216 for the add block and 148 for the extract block, as the
    // tests check.
    Fake->Block.assign(reinterpret_cast<uint8_t *>(P), reinterpret_cast<uint8_t *>(P) + sizeof *P);
    for (int i = 0; i < P->FileCount; ++i)
        Fake->Names.push_back(reinterpret_cast<Entry *>(P->Files)[i].Name);
    Fake->ArchiveName = P->ArchiveName;
    // "(null)" tells a null password pointer apart from an empty string.
    Fake->Password = Password ? Password : "(null)";
    Fake->CurrentDir = GetCurrentDir();
    for (TZipCallbackRecord r : Fake->Script)
    {
        // Each script record is copied, stamped with the block's Caller, and passed to the
        // callback. The copy as the callback left it becomes the answer.
        r.Caller = P->Caller;
        Fake->Returns.push_back(P->Callback(&r));
        Fake->Answers.push_back(r);
    }
    return Fake->Result;
}

int __stdcall FakeZipExec(void *Params)
{
    auto *p = static_cast<TZipAddParams *>(Params);
    return RunFake<TZipAddParams, TZipAddEntry>(p, p->Password);
}

int __stdcall FakeUnzExec(void *Params)
{
    auto *p = static_cast<TUnzipParams *>(Params);
    return RunFake<TUnzipParams, TUnzipEntry>(p, p->Password);
}

TZipCallbackRecord Record(int Action, int Code, int Size, const char *Text = "")
{
    TZipCallbackRecord r{};
    r.Action = Action;
    r.Code = Code;
    r.Size = Size;
    // lstrcpynA cuts Text to the buffer's size and always terminates it.
    lstrcpynA(r.Text, Text, sizeof r.Text);
    return r;
}

int32_t At(const std::vector<uint8_t> &Block, size_t Offset)
{
    int32_t v;
    // memcpy reads four bytes at any offset without alignment concerns, in the host's byte order.
    memcpy(&v, Block.data() + Offset, 4);
    return v;
}

class ZipLibraryTest : public ZipTest
{
  protected:
    void SetUp() override
    {
        ZipTest::SetUp();
        Fake = &fake;
        ZipLibraryLoader = [this](const char *Library, const char *Entry, vcl::LibraryHandle &,
                                  TZipLibraryEntry &Exec) {
            // Records each "library!entry" request. A nonzero missing is returned as the loader's
            // failure without setting Exec; the message test shows 1 reporting the library and 2
            // the entry.
            loaded.push_back(std::string(Library) + "!" + Entry);
            if (missing)
                return missing;
            // ZIPDLL.DLL gets the add fake and any other library gets the extract fake.
            Exec = std::string(Library) == "ZIPDLL.DLL" ? FakeZipExec : FakeUnzExec;
            return 0;
        };
    }
    void TearDown() override
    {
        Fake = nullptr;
        ZipTest::TearDown();
    }

    FakeLibrary fake;
    std::vector<std::string> loaded;
    int missing = 0;
};

} // namespace

TEST_F(ZipLibraryTest, AddBlockCarriesTheOptionsAtTheirOffsets)
{
    fwtest::TempFolder temp;
    CreateDirectoryA((temp / "dir").c_str(), nullptr);
    TZip zip{WindowOperationSink()};
    zip.FileName = temp / "new.zip";
    zip.Names.Add(temp / "dir");
    zip.Names.Add(temp / "file.txt");
    zip.Password = "pw";
    zip.Level = clFast;
    zip.AddFlags = afAdd | afRecurse | afFreshen | afMove;
    // The fake library returns 2, which Add reports as SuccessCount.
    fake.Result = 2;
    zip.Add();

    EXPECT_EQ(std::vector<std::string>{"ZIPDLL.DLL!ZipDllExec"}, loaded);
    // The offsets below are positions in the add parameter block. The test fixes the values the
    // chosen options produce there, and zero at each offset that no option sets.
    ASSERT_EQ(216u, fake.Block.size());
    EXPECT_EQ(160, At(fake.Block, 8));
    EXPECT_EQ(1, At(fake.Block, 28));
    EXPECT_EQ(1, At(fake.Block, 32));
    EXPECT_EQ(1, At(fake.Block, 56));
    EXPECT_EQ(0, At(fake.Block, 60)); // Fast stores
    EXPECT_EQ(1, At(fake.Block, 76) & 0xFFFF);
    EXPECT_EQ(1, At(fake.Block, 80));
    EXPECT_EQ(1, At(fake.Block, 88));
    EXPECT_EQ(0, At(fake.Block, 96));
    EXPECT_EQ(1, At(fake.Block, 100));
    EXPECT_EQ(2, At(fake.Block, 120));
    EXPECT_EQ(7, At(fake.Block, 212));
    for (size_t offset : {16u, 24u, 36u, 64u, 84u, 128u, 132u, 136u, 148u, 152u, 208u})
        EXPECT_EQ(0, At(fake.Block, offset)) << offset;
    // A folder is sent as its path with "\\*.*" appended, and a file as given.
    EXPECT_EQ((std::vector<std::string>{temp / "dir\\*.*", temp / "file.txt"}), fake.Names);
    EXPECT_EQ(temp / "new.zip", fake.ArchiveName);
    EXPECT_EQ("pw", fake.Password);
    EXPECT_EQ(2, zip.SuccessCount);
    // After the call, Add clears Names, drops the busy flag and releases the parameter block.
    EXPECT_EQ(0, zip.Names.Count());
    EXPECT_FALSE(zip.ZipBusy);
    EXPECT_EQ(nullptr, zip.ZipParams);
}

TEST_F(ZipLibraryTest, LevelsAndUpdateFlagsMapToTheBlock)
{
    struct Case
    {
        uint8_t Level, Flags;
        int Deflate, Update, Freshen, Move, Recurse;
    } cases[] = {
        {clBest, afAdd, 9, 0, 0, 0, 0},
        {clNormal, afAdd | afUpdate | afFreshen, 7, 1, 0, 0, 0},
        {clNormal, afAdd | afFreshen, 7, 0, 1, 0, 0},
    };
    for (const Case &c : cases)
    {
        // A fresh fake for each case, so Block holds only this Add's copy.
        fake = FakeLibrary();
        TZip zip{WindowOperationSink()};
        zip.Level = c.Level;
        zip.AddFlags = c.Flags;
        zip.Add();
        ASSERT_EQ(216u, fake.Block.size());
        EXPECT_EQ(c.Deflate, At(fake.Block, 60));
        // With afUpdate and afFreshen together, only update is set. Freshen is set only when it is
        // given without update.
        EXPECT_EQ(c.Update, At(fake.Block, 96));
        EXPECT_EQ(c.Freshen, At(fake.Block, 100));
        EXPECT_EQ(0, At(fake.Block, 28)); // no password, no encryption
    }
}

TEST_F(ZipLibraryTest, ExtractBlockRunsInTheTargetFolderAndPutsTheOldOneBack)
{
    fwtest::TempFolder temp;
    AnsiString before = GetCurrentDir();
    TZip zip{WindowOperationSink()};
    zip.FileName = "C:\\a.zip";
    // The library receives 81 characters of this 100-character password, as checked below.
    zip.Password = std::string(100, 'p');
    zip.ExtractFlags = efWithPaths | 0x02 | 0x04 | 0x08 | 0x10;
    TFile folder;
    folder.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    // An object with the directory attribute marks "src" as a folder, which is sent as "src\\*.*".
    // A name with no object is sent as given.
    zip.Names.AddObject("src", &folder);
    zip.Names.Add("readme.txt");
    zip.Extract(temp.Path().c_str());

    EXPECT_EQ(std::vector<std::string>{"UNZDLL.DLL!UnzDllExec"}, loaded);
    ASSERT_EQ(148u, fake.Block.size());
    EXPECT_EQ(160, At(fake.Block, 8));
    EXPECT_EQ(0, At(fake.Block, 20) & 0xFFFF);
    EXPECT_EQ(1, At(fake.Block, 28));
    EXPECT_EQ(1, At(fake.Block, 40));
    EXPECT_EQ(1, At(fake.Block, 48));
    EXPECT_EQ(0, At(fake.Block, 52)); // bit 2 yields to bit 3
    EXPECT_EQ(1, At(fake.Block, 56));
    EXPECT_EQ(1, At(fake.Block, 60));
    EXPECT_EQ(2, At(fake.Block, 64));
    EXPECT_EQ(4, At(fake.Block, 104));
    EXPECT_EQ(7, At(fake.Block, 144));
    EXPECT_EQ(81u, fake.Password.size());
    EXPECT_EQ((std::vector<std::string>{"src\\*.*", "readme.txt"}), fake.Names);
    // The fake recorded the current folder during the call. Extract must switch to the target for
    // the call and restore the previous folder afterwards.
    EXPECT_TRUE(SameText(temp.Path(), fake.CurrentDir)) << fake.CurrentDir;
    EXPECT_TRUE(SameText(before, GetCurrentDir()));
    EXPECT_FALSE(zip.UnzipBusy);
}

TEST_F(ZipLibraryTest, MissingLibraryOrEntryShowsItsMessageAndCallsNothing)
{
    struct Case
    {
        int Missing;
        bool Extract;
        const char *Text;
    } cases[] = {
        {1, false, "ZIPDLL.DLL not found!"},
        {2, false, "ZipDllExec function not found in ZIPDLL.DLL!"},
        {1, true, "UNZDLL.DLL not found!"},
        {2, true, "UnzDllExec function not found in UNZDLL.DLL!"},
    };
    // In every case a message box names what was missing, no block reaches a library, and neither
    // busy flag is left set.
    for (const Case &c : cases)
    {
        boxes.clear();
        missing = c.Missing;
        TZip zip{WindowOperationSink()};
        zip.Names.Add("x");
        c.Extract ? zip.Extract("C:\\") : zip.Add();
        EXPECT_EQ(std::vector<AnsiString>{c.Text}, boxes);
        EXPECT_TRUE(fake.Block.empty());
        EXPECT_FALSE(zip.ZipBusy || zip.UnzipBusy);
    }
}

TEST_F(ZipLibraryTest, CallbackReportsProgressMessagesAndTotals)
{
    // Action 5 sets the member count and action 6 the total size, which is kept in TotalSize.
    // Action 1 starts a member, with slashes flipped and trailing spaces trimmed. Action 4 carries
    // an error code and text, action 7's Code is answered with 0, and action 3 gives the finished
    // notice.
    fake.Script = {Record(5, 0, 2),
                   Record(6, 0, 300),
                   Record(1, 0, 120, "dir/a.txt  "),
                   Record(2, 0, 120),
                   Record(4, 0x1FE, 0, "disk full"),
                   Record(7, 55, 0),
                   Record(3, 0, 0)};
    TZip zip{WindowOperationSink()};
    std::vector<std::string> progress;
    zip.OnProgress = [&](TObject *Sender, uint8_t Kind, int64_t Value, const char *Name) {
        EXPECT_EQ(&zip, Sender);
        progress.push_back(IntToStr(Kind) + ":" + IntToStr(Value) + ":" + Name);
    };
    std::vector<int> codes;
    zip.OnMessage = [&](TObject *, int Code, const AnsiString &) { codes.push_back(Code); };
    zip.Extract("C:\\");
    EXPECT_EQ((std::vector<std::string>{"3:2:", "4:300:", "0:120:dir\\a.txt", "1:120:", "2:0:"}),
              progress);
    EXPECT_EQ(300u, zip.TotalSize);
    // 0x1FE keeps only its low byte, 0xFE, which read as signed is -2.
    EXPECT_EQ(-2, zip.ErrCode); // the low byte, signed
    EXPECT_EQ("disk full", zip.ErrMessage);
    EXPECT_EQ(std::vector<int>{0x1FE}, codes);
    // Answers[5] is the action 7 record: its Code, sent as 55, comes back as 0.
    EXPECT_EQ(0, fake.Answers[5].Code);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 0}), fake.Returns);
}

// The library counts its requests for a member down from PasswordReqCount + 1. The first is
// answered with the password given, if any; a later one asks, saying that the last password was
// wrong; the last (1) stops the run without asking, and so does an empty or cancelled answer.
// The member is then named with the reason.
TEST_F(ZipLibraryTest, PasswordRequestsUseTheGivenOneFirstThenAskSayingItWasWrong)
{
    const AnsiString wrong = WrongPasswordNote("dir\\a.txt");
    struct Answer
    {
        const char *Text;
        bool Confirmed;
    };
    struct Case
    {
        const char *What;
        const char *Given;
        std::vector<Answer> Typed;
        std::vector<int> Sizes;          // of the requests sent
        std::vector<const char *> Texts; // answered, null: no answer (Code 0)
        std::vector<int> Returns;
        std::vector<AnsiString> Notes; // of the prompts shown
        const char *Password;          // afterwards
    } cases[] = {
        {"given, then typed, then used up",
         "given",
         {{"typed", true}},
         {4, 3, 1},
         {"given", "typed", nullptr},
         {0, 0, 1},
         {wrong},
         "typed"},
        {"asked at once, cancelled",
         "",
         {{"typed", false}},
         {4, 3},
         {nullptr, nullptr},
         {1, 1},
         {""},
         ""},
        {"asked again, answered with nothing",
         "",
         {{"first", true}, {"", true}},
         {4, 3, 2},
         {"first", nullptr, nullptr},
         {0, 1, 1},
         {"", wrong},
         "first"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        fake = FakeLibrary();
        size_t next = 0;
        std::vector<AnsiString> notes;
        // The override applies to one case and is restored at the end of the iteration. c.Typed.at
        // throws if the prompt is called more often than the case expects, which fails the test.
        fwtest::ScopedOverride prompt(ArchivePasswordPrompt,
                                      [&](AnsiString &Out, const AnsiString &Note) {
                                          notes.push_back(Note);
                                          const Answer a = c.Typed.at(next++);
                                          Out = a.Text;
                                          return a.Confirmed;
                                      });
        for (int size : c.Sizes)
            fake.Script.push_back(Record(8, 0, size, "dir/a.txt"));
        TZip zip{WindowOperationSink()};
        zip.Password = c.Given;
        zip.Extract("C:\\");
        ASSERT_EQ(c.Texts.size(), fake.Answers.size());
        for (size_t i = 0; i < c.Texts.size(); ++i)
        {
            // An answered request comes back with Code 1 and the password in Text. An unanswered
            // one comes back with Code 0.
            EXPECT_EQ(c.Texts[i] ? 1 : 0, fake.Answers[i].Code) << i;
            if (c.Texts[i])
                EXPECT_STREQ(c.Texts[i], fake.Answers[i].Text) << i;
        }
        EXPECT_EQ(c.Returns, fake.Returns);
        EXPECT_EQ(c.Notes, notes);
        EXPECT_EQ(c.Password, zip.Password);
        // A nonzero last return means the run stopped. The member is then recorded once, with the
        // wrong-password reason.
        const bool stopped = c.Returns.back() != 0;
        ASSERT_EQ(stopped ? 1u : 0u, zip.Failures.size());
        if (stopped)
        {
            EXPECT_EQ("dir\\a.txt", zip.Failures[0].Member);
            EXPECT_EQ(LoadStr(IDS_MEMBER_WRONG_PASSWORD), zip.Failures[0].Reason);
        }
    }
}

TEST_F(ZipLibraryTest, NewPasswordIsAskedTwiceAndAMismatchAnswersNone)
{
    // No answer (Code 0) stops the run, as a cancelled prompt does.
    struct Case
    {
        std::vector<AnsiString> Typed;
        std::vector<bool> Confirmed;
        const char *Answer;
        bool Refused;
        size_t Boxes;
    } cases[] = {
        {{"same", "same"}, {true, true}, "same", false, 0},
        {{"one", "two"}, {true, true}, "", true, 1},
        {{"typed"}, {false}, "", true, 0}, // cancelled with text in the box
        {{"one", "one"}, {true, false}, "", true, 0},
    };
    for (const Case &c : cases)
    {
        fake = FakeLibrary();
        boxes.clear();
        size_t next = 0;
        fwtest::ScopedOverride prompt(ArchivePasswordPrompt,
                                      [&](AnsiString &Out, const AnsiString &Note) {
                                          EXPECT_EQ("", Note);
                                          Out = c.Typed[next];
                                          return c.Confirmed[next++];
                                      });
        // Action 8 with Code 1 asks for a new password. The prompt runs twice with an empty note
        // and must get the same text both times.
        fake.Script = {Record(8, 1, 4)};
        TZip zip{WindowOperationSink()};
        zip.Add();
        ASSERT_EQ(1u, fake.Answers.size());
        // A mismatch shows one box and a cancel shows none; both return 1 and answer with Code 0.
        EXPECT_EQ(c.Refused ? 1 : 0, fake.Returns[0]) << c.Answer;
        EXPECT_EQ(c.Refused ? 0 : 1, fake.Answers[0].Code);
        if (!c.Refused)
        {
            EXPECT_STREQ(c.Answer, fake.Answers[0].Text);
        }
        EXPECT_EQ(c.Boxes, boxes.size());
    }
}

TEST_F(ZipLibraryTest, OverwriteQuestionGoesToOnFileExistsWithTheMember)
{
    fwtest::TempFolder temp;
    temp.WriteFile("a.zip", WriteZip({{"dir/a.txt", "12345"}}).Bytes);
    struct Case
    {
        int Preset, Answer;
        int Size, Cancel, Asked;
    } cases[] = {
        {0, feOverwrite, 2, 0, 1},
        {0, feSkip, 0, 0, 1},
        {0, feCancel, 0, 1, 1},
        {feAll | feOverwrite, feSkip, 2, 0, 1}, // the handler sees the kept "All" answer
    };
    for (const Case &c : cases)
    {
        fake = FakeLibrary();
        // Action 10 asks whether to overwrite the member. Its answer comes back in Size: 2 to
        // overwrite, 0 to skip, while a cancel makes the callback return 1.
        fake.Script = {Record(10, 0, 0, "dir/a.txt")};
        TZip zip{WindowOperationSink()};
        zip.Open((temp / "a.zip").c_str());
        zip.OverwriteFlags = c.Preset;
        int asked = 0;
        // The handler gets the listed TFile (name a.txt, 5 bytes) and the member's path with
        // backslashes. When the preset already holds feAll, the handler leaves it, and the kept
        // overwrite answer gives Size 2.
        zip.OnFileExists = [&](TObject *, TFile *Member, int *Flags, char *Path) {
            ++asked;
            EXPECT_EQ("a.txt", Member->GetFullName());
            EXPECT_EQ(5u, Member->Size);
            EXPECT_STREQ("dir\\a.txt", Path);
            if (!(*Flags & feAll))
                *Flags = c.Answer;
        };
        zip.Extract(temp.Path().c_str());
        ASSERT_EQ(1u, fake.Answers.size());
        EXPECT_EQ(c.Asked, asked);
        EXPECT_EQ(c.Size, static_cast<int>(fake.Answers[0].Size)) << c.Answer;
        EXPECT_EQ(c.Cancel, fake.Returns[0]) << c.Answer;
    }
}

TEST_F(ZipLibraryTest, QuestionAndCancelFromProgress)
{
    fake.Script = {Record(9, 7, 8, "bad.crc"), Record(1, 0, 10, "x"), Record(1, 0, 10, "y")};
    TZip zip{WindowOperationSink()};
    zip.Extract("C:\\");
    // Action 9 is a question. With no OnQuestion handler, the Code comes back as 2, unchanged.
    EXPECT_EQ(2, fake.Answers[0].Code); // no handler: the library's default answer

    fake = FakeLibrary();
    fake.Script = {Record(9, 7, 8, "bad.crc"), Record(1, 0, 10, "x"), Record(1, 0, 10, "y")};
    std::vector<int> kinds;
    zip.OnQuestion = [](TObject *, const AnsiString &Name, int A, int B, uint8_t *Answer) {
        EXPECT_EQ("bad.crc", Name);
        EXPECT_EQ(7, A);
        EXPECT_EQ(8, B);
        *Answer = 5;
    };
    zip.OnProgress = [&](TObject *Sender, uint8_t Kind, int64_t, const char *) {
        kinds.push_back(Kind);
        if (Kind == pkMemberStart)
            static_cast<TZip *>(Sender)->Cancel = true;
    };
    zip.Extract("C:\\");
    EXPECT_EQ(5, fake.Answers[0].Code);
    EXPECT_EQ((std::vector<int>{0, 1, 1}), fake.Returns);
    // After the cancel only the finished notice comes, once per callback.
    EXPECT_EQ((std::vector<int>{pkMemberStart, pkFinished, pkFinished}), kinds);
    EXPECT_FALSE(zip.Cancel); // cleared when the operation ends
}

TEST_F(ZipLibraryTest, HandlerExceptionStopsTheLibraryAndIsReported)
{
    fake.Script = {Record(1, 0, 1, "x"), Record(1, 0, 1, "y")};
    TZip zip{WindowOperationSink()};
    zip.OnProgress = [](TObject *, uint8_t, int64_t, const char *) {
        // An exception from a handler must not cross into the library: the callback returns 1, a
        // fatal-error box is shown, and the busy flag is still cleared.
        throw Exception("handler failed");
    };
    zip.Add();
    EXPECT_EQ(1, fake.Returns[0]);
    EXPECT_EQ(std::vector<AnsiString>{"Fatal Error in ZipDLL.DLL: abort exception"}, boxes);
    EXPECT_FALSE(zip.ZipBusy);
}

TEST_F(ZipLibraryTest, UnsafeMembersAreNeverHandedToTheLibrary)
{
    fwtest::TempFolder temp;
    temp.WriteFile(
        "evil.zip",
        WriteZip({{"../../evil.txt", "e"}, {"ok/a.txt", "a"}, {"C:/x.dll", "x"}, {"ok/b.txt", "b"}})
            .Bytes);
    struct Case
    {
        std::vector<const char *> Names;
        std::vector<std::string> Passed;
        size_t Refused;
    } cases[] = {
        {{}, {"ok/a.txt", "ok/b.txt"}, 2},
        {{"ok\\*.*"}, {"ok/a.txt", "ok/b.txt"}, 0},
        {{"ok\\b.txt"}, {"ok/b.txt"}, 0},
        {{"evil.txt"}, {}, 1}, // the listed (stripped) name of an unsafe member
    };
    for (const Case &c : cases)
    {
        fake = FakeLibrary();
        boxes.clear();
        TZip zip{WindowOperationSink()};
        zip.Open((temp / "evil.zip").c_str());
        for (const char *n : c.Names)
            zip.Names.Add(n);
        zip.Extract(temp.Path().c_str());
        EXPECT_EQ(c.Passed, fake.Names);
        // When nothing is left to send, the library is not called at all, so no block is copied.
        EXPECT_EQ(!c.Passed.empty(), !fake.Block.empty()); // nothing to pass: no call at all
        // The refused members are named for the box after the extraction.
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(c.Refused, zip.Failures.size());
        for (const TExtractFailure &f : zip.Failures)
            EXPECT_EQ(LoadStr(IDS_MEMBER_UNSAFE_NAME), f.Reason) << f.Member;
    }
}

TEST_F(ZipLibraryTest, BusyOperationsReturnAtOnce)
{
    // With its busy flag set, each operation returns before any library is loaded.
    TZip zip{WindowOperationSink()};
    zip.ZipBusy = true;
    zip.Add();
    zip.UnzipBusy = true;
    zip.Extract("C:\\");
    EXPECT_TRUE(loaded.empty());
}

// --- Add and Extract through the real libraries in the program's folder -----------------------

namespace
{

class ZipRoundTripTest : public ZipTest
{
  protected:
    void SetUp() override
    {
        ZipTest::SetUp();
        char exe[MAX_PATH];
        // GetModuleFileNameA returns the length it wrote, which bounds the AnsiString built from
        // the buffer.
        AnsiString folder =
            ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
        for (const char *library : {"ZIPDLL.DLL", "UNZDLL.DLL"})
            ASSERT_TRUE(FileExists(folder + library))
                << library << " is not beside the tests, which the build makes it with";
        // Source tree: src\\a.txt holds "alpha" and src\\sub\\b.txt holds "beta"; dst starts
        // empty.
        CreateDirectoryA((temp / "src").c_str(), nullptr);
        CreateDirectoryA((temp / "src\\sub").c_str(), nullptr);
        CreateDirectoryA((temp / "dst").c_str(), nullptr);
        temp.WriteFile("src\\a.txt", "alpha");
        temp.WriteFile("src\\sub\\b.txt", "beta");
    }
    void TearDown() override
    {
        // Restores the folder that was current when the fixture was built, even when a test fails
        // after changing it.
        SetCurrentDir(oldDir);
        ZipTest::TearDown();
    }

    // Adds a.txt and the folder sub from src into out.zip.
    void AddSources(const AnsiString &Password = AnsiString())
    {
        // The names below are relative, so Add runs inside src and the previous folder is restored
        // after it.
        SetCurrentDir(temp / "src");
        TZip zip{WindowOperationSink()};
        zip.FileName = temp / "out.zip";
        zip.Names.Add("a.txt");
        zip.Names.Add("sub");
        zip.AddFlags = afAdd | afRecurse;
        zip.Level = clFast;
        zip.Password = Password;
        // Records each member's name as it starts. The two adds, a.txt and the recursed sub
        // folder, give two members.
        zip.OnProgress = [this](TObject *, uint8_t Kind, int64_t, const char *Name) {
            if (Kind == pkMemberStart)
                added.push_back(Name);
        };
        zip.Add();
        SetCurrentDir(oldDir);
        ASSERT_EQ(2, zip.SuccessCount) << zip.ErrMessage;
        ASSERT_EQ(0, zip.ErrCode) << zip.ErrMessage;
    }

    fwtest::TempFolder temp;
    AnsiString oldDir = GetCurrentDir();
    std::vector<std::string> added;
};

} // namespace

TEST_F(ZipRoundTripTest, AddedFilesAreListedAndExtractedWithTheirFolders)
{
    AddSources();
    EXPECT_EQ(2u, added.size());

    TZip zip{WindowOperationSink()};
    zip.Open((temp / "out.zip").c_str());
    ASSERT_EQ(2, zip.Files.Count()) << zip.ErrMessage;
    EXPECT_NE(-1, zip.Files.IndexOf("a.txt"));
    int b = zip.Files.IndexOf("sub\\b.txt");
    ASSERT_NE(-1, b);
    EXPECT_EQ(4u, zip.Files.Entries(b)->OriginalSize);
    // The fast level stores the data, so the packed size equals the 4 bytes of "beta".
    EXPECT_EQ(4u, zip.Files.Entries(b)->PackedSize); // Fast stores
    EXPECT_EQ(zip.Folders.IndexOf("sub"), zip.Files.Entries(b)->Parent);

    zip.Extract((temp / "dst").c_str());
    EXPECT_EQ(2, zip.SuccessCount) << zip.ErrMessage;
    EXPECT_EQ("alpha", temp.ReadFile("dst\\a.txt"));
    EXPECT_EQ("beta", temp.ReadFile("dst\\sub\\b.txt"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ZipRoundTripTest, ExistingFilesAreKeptOrReplacedAsTheHandlerAnswers)
{
    AddSources();
    struct Case
    {
        int Answer;
        const char *After;
    } cases[] = {{feSkip, "changed"}, {feOverwrite, "alpha"}};
    for (const Case &c : cases)
    {
        // Rewritten before each case, so the existing file always triggers the question and its
        // content shows which answer was applied.
        temp.WriteFile("dst\\a.txt", "changed");
        TZip zip{WindowOperationSink()};
        zip.Open((temp / "out.zip").c_str());
        zip.Names.Add("a.txt");
        int asked = 0;
        zip.OnFileExists = [&](TObject *, TFile *Member, int *Flags, char *) {
            ++asked;
            EXPECT_EQ("a.txt", Member->GetFullName());
            *Flags = c.Answer;
        };
        zip.Extract((temp / "dst").c_str());
        EXPECT_EQ(1, asked);
        EXPECT_EQ(c.After, temp.ReadFile("dst\\a.txt"));
    }
}

TEST_F(ZipRoundTripTest, EncryptedMembersNeedThePassword)
{
    AddSources("pw");
    struct Case
    {
        const char *Password;
        const char *Typed;
        const char *Content;
    } cases[] = {{"pw", "", "alpha"}, {"", "pw", "alpha"}, {"", "", ""}};
    for (const Case &c : cases)
    {
        // Removes the previous case's output, so a case that extracts nothing cannot see an older
        // file.
        DeleteFileA((temp / "dst\\a.txt").c_str());
        fwtest::ScopedOverride prompt(ArchivePasswordPrompt,
                                      [&](AnsiString &Out, const AnsiString &) {
                                          Out = c.Typed;
                                          return *c.Typed != '\0';
                                      });
        TZip zip{WindowOperationSink()};
        zip.Open((temp / "out.zip").c_str());
        zip.Password = c.Password;
        zip.Names.Add("a.txt");
        zip.Extract((temp / "dst").c_str());
        EXPECT_EQ(c.Content, temp.ReadFile("dst\\a.txt")) << c.Password << "/" << c.Typed;
    }
}

TEST_F(ZipRoundTripTest, MembersNamedOutsideTheTargetStayOut)
{
    CreateDirectoryA((temp / "dst\\inner").c_str(), nullptr);
    temp.WriteFile("evil.zip", WriteZip({{"../evil.txt", "e"}, {"ok.txt", "o"}}).Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "evil.zip").c_str());
    // Extracting into dst\\inner would put "../evil.txt" in dst. It is refused under its listed
    // name instead, while ok.txt is extracted.
    zip.Extract((temp / "dst\\inner").c_str());
    EXPECT_EQ("o", temp.ReadFile("dst\\inner\\ok.txt"));
    EXPECT_FALSE(FileExists(temp / "dst\\evil.txt"));
    ASSERT_EQ(1u, zip.Failures.size());
    EXPECT_EQ("evil.txt", zip.Failures[0].Member);
}

// Archives from other tools: each fixture shows one thing the reader and the extraction got
// wrong before.
TEST_F(ZipRoundTripTest, HarmlessOddNamesAreExtractedUnderTheirNormalName)
{
    // "./" and a doubled slash are normalized, both in the list and on disk.
    temp.WriteFile("odd.zip", WriteZip({{"./dot.txt", "d"}, {"a//b.txt", "ab"}}).Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "odd.zip").c_str());
    EXPECT_NE(-1, zip.Files.IndexOf("dot.txt"));
    EXPECT_NE(-1, zip.Files.IndexOf("a\\b.txt"));
    zip.Names.Add("dot.txt");
    zip.Names.Add("a\\b.txt");
    zip.Extract((temp / "dst").c_str());
    EXPECT_EQ("d", temp.ReadFile("dst\\dot.txt"));
    EXPECT_EQ("ab", temp.ReadFile("dst\\a\\b.txt"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ZipRoundTripTest, AStoredNameThatIsAMaskSelectsNothingElse)
{
    // The member named "*" must not act as a mask and pull in b.txt when only a.txt is asked for.
    temp.WriteFile("mask.zip", WriteZip({{"*", "star"}, {"a.txt", "a"}, {"b.txt", "b"}}).Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "mask.zip").c_str());
    zip.Names.Add("a.txt");
    zip.Extract((temp / "dst").c_str());
    EXPECT_EQ("a", temp.ReadFile("dst\\a.txt"));
    EXPECT_FALSE(FileExists(temp / "dst\\b.txt"));
    // The member named "*" itself is listed under a file name and refused by that name.
    EXPECT_NE(-1, zip.Files.IndexOf("_"));
    zip.Names.Add("_");
    zip.Extract((temp / "dst").c_str());
    EXPECT_FALSE(FileExists(temp / "dst\\b.txt"));
    ASSERT_EQ(1u, zip.Failures.size());
    EXPECT_EQ("_", zip.Failures[0].Member);
}

TEST_F(ZipRoundTripTest, Utf8NamesAreShownAndWrittenInTheCodePageOrRefused)
{
    // "caf\xC3\xA9.txt" is "cafe" with an e acute, which code page 1252 holds; the Greek
    // alpha does not fit.
    temp.WriteFile("utf8.zip", WriteZip({{"caf\xC3\xA9.txt", "c", 0x20, 0, 0, 0, 0x800},
                                         {"\xCE\xB1.txt", "g", 0x20, 0, 0, 0, 0x800},
                                         {"caf\xC3\xA9.raw", "r"}})
                                   .Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "utf8.zip").c_str());
    EXPECT_NE(-1, zip.Files.IndexOf("caf\xE9.txt"));
    EXPECT_NE(-1, zip.Files.IndexOf("_.txt"));
    // Not flagged and from a DOS host: the OEM code page, whose box-drawing characters the
    // ANSI code page lacks.
    EXPECT_NE(-1, zip.Files.IndexOf("caf__.raw"));
    zip.Extract((temp / "dst").c_str());
    EXPECT_EQ("c", temp.ReadFile("dst\\caf\xE9.txt"));
    EXPECT_FALSE(FileExists(temp / "dst\\_.txt"));
    EXPECT_FALSE(FileExists(temp / "dst\\?.txt"));
    std::vector<AnsiString> refused;
    for (const TExtractFailure &f : zip.Failures)
        refused.push_back(f.Member);
    // Only the Greek-named member and the OEM-named one are refused. The flagged Latin name was
    // written under its code-page form.
    EXPECT_EQ((std::vector<AnsiString>{"_.txt", "caf__.raw"}), refused);
}

TEST_F(ZipRoundTripTest, AMissingTargetIsMadeAndTheCurrentFolderIsKept)
{
    AddSources();
    const AnsiString before = GetCurrentDir();
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "out.zip").c_str());
    // Both missing levels of the target are created, and the current folder is the same
    // afterwards.
    zip.Extract((temp / "new\\deeper").c_str());
    EXPECT_EQ("alpha", temp.ReadFile("new\\deeper\\a.txt"));
    EXPECT_EQ(before, GetCurrentDir());
    // A target that cannot be made is an error, and nothing goes anywhere else.
    temp.WriteFile("file", "x");
    // The target lies under a file, so it cannot be made. The box names it with the
    // zeTargetNotCreated text, and nothing is extracted into the current folder.
    zip.Extract((temp / "file\\sub").c_str());
    EXPECT_EQ(std::vector<AnsiString>{ZipMessageText(zeTargetNotCreated) + temp / "file\\sub"},
              boxes);
    EXPECT_FALSE(FileExists(before + "\\a.txt"));
}

TEST_F(ZipRoundTripTest, ListingAgainStartsAfresh)
{
    AddSources();
    temp.WriteFile("other.zip", WriteZip({{"x.txt", "x"}}).Bytes);
    TZip zip{WindowOperationSink()};
    zip.Open((temp / "out.zip").c_str());
    zip.List();
    EXPECT_EQ(2, zip.Files.Count());
    // Opening a second archive clears the first one's files and folders.
    zip.Open((temp / "other.zip").c_str());
    EXPECT_EQ(1, zip.Files.Count());
    EXPECT_EQ(0, zip.Folders.Count());
}

// plain.txt comes first and has no password; a.txt and sub\\b.txt have one. A wrong password
// is asked for again with a note saying so until the tries are used up; that, or Cancel at the
// first prompt, stops the extraction there, and the member and those after it are named.
TEST_F(ZipRoundTripTest, AWrongOrCancelledPasswordStopsTheExtractionNamingWhatWasLeft)
{
    temp.WriteFile("src\\plain.txt", "plain");
    // plain.txt goes into out.zip first with no password. AddSources then adds a.txt and
    // sub\\b.txt with "pw", which gives the three files checked below.
    SetCurrentDir(temp / "src");
    {
        TZip plain{WindowOperationSink()};
        plain.FileName = temp / "out.zip";
        plain.Names.Add("plain.txt");
        plain.Add();
        ASSERT_EQ(1, plain.SuccessCount) << plain.ErrMessage;
    }
    AddSources("pw");
    const AnsiString wrong = WrongPasswordNote("a.txt");
    struct Case
    {
        const char *What;
        bool Confirm;
        // "wrong every time" is prompted three times, first with an empty note and then twice with
        // the wrong-password note. "cancelled" is prompted once.
        std::vector<AnsiString> Notes;
    } cases[] = {{"wrong every time", true, {"", wrong, wrong}}, {"cancelled", false, {""}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        const AnsiString out = temp / (AnsiString("dst\\") + c.What);
        std::vector<AnsiString> notes;
        fwtest::ScopedOverride prompt(ArchivePasswordPrompt,
                                      [&](AnsiString &Out, const AnsiString &Note) {
                                          notes.push_back(Note);
                                          Out = "wrong";
                                          return c.Confirm;
                                      });
        TZip zip{WindowOperationSink()};
        zip.Open((temp / "out.zip").c_str());
        ASSERT_EQ(3, zip.Files.Count());
        zip.Extract(out.c_str());
        EXPECT_EQ(c.Notes, notes);
        // plain.txt comes before the encrypted members, so it is extracted either way. a.txt fails
        // with the wrong-password reason and the member after it is named as cancelled.
        EXPECT_EQ("plain", temp.ReadFile(AnsiString("dst\\") + c.What + "\\plain.txt"));
        EXPECT_FALSE(FileExists(out + "\\a.txt"));
        EXPECT_FALSE(FileExists(out + "\\sub\\b.txt"));
        std::vector<AnsiString> named;
        for (const TExtractFailure &f : zip.Failures)
            named.push_back(f.Member + ": " + f.Reason);
        EXPECT_EQ((std::vector<AnsiString>{"a.txt: " + LoadStr(IDS_MEMBER_WRONG_PASSWORD),
                                           "sub\\b.txt: " + LoadStr(IDS_MEMBER_CANCELLED)}),
                  named);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ZipTest, DeepPathsAndManyMembersListWithEveryFolder)
{
    // 120 levels (the longest path that is listed) and 20000 members in descending order.
    std::string deep;
    for (int i = 0; i < 120; ++i)
        deep += "d/";
    std::vector<Member> members = {{deep + "x", "x"}};
    // i % 100 spreads the 20000 members over folders f0 to f99, with 200 members each, given in
    // descending order.
    for (int i = 20000; i > 0; --i)
        members.push_back({"f" + std::to_string(i % 100) + "/m" + std::to_string(i), ""});
    TZip zip{WindowOperationSink()};
    ASSERT_EQ(0, Read(zip, WriteZip(members).Bytes));
    zip.TArchive::List();
    // The deep member adds 120 nested "d" folders; the f folders add 100 more.
    EXPECT_EQ(120 + 100, zip.Folders.Count());
    EXPECT_TRUE(zip.ChangeFolder("f7"));
    TFiles files;
    zip.FillFiles(&files);
    EXPECT_EQ(200, files.Count());
    EXPECT_TRUE(zip.ChangeFolder(("\\" + std::string(deep.size() - 1, 'd')).c_str()) ||
                zip.ChangeFolder("\\d"));
}
