// ZIPDLL.DLL and UNZDLL.DLL driven as the program drives them: loaded from the executable's folder
// by name, called through GetProcAddress with zero-filled parameter blocks.
#include "libraries/ZipParams.h"
#include "standins/ZipFormat.h"

#include "support/HandMadeArchives.h"
#include "support/ScratchFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <windows.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// --- helpers ----------------------------------------------------------------------------------

using fwtest::ExeFolder;
using fwtest::Touch;

// Every scratch folder in these tests gets this name prefix, for sources, targets and archives
// alike.
struct TempDir : fwtest::ScratchFolder
{
    TempDir() : ScratchFolder("velmora-zip-") {}
};

// Makes a folder the current one for a scope (the libraries work relative to it).
class InFolder
{
  public:
    // Saves the current folder before switching to Folder, so the destructor can go back to it.
    // Add and Extract build one of these first, so the relative names in their parameter blocks
    // resolve against Folder for the whole library call.
    explicit InFolder(const std::string &Folder)
    {
        GetCurrentDirectoryA(sizeof Saved, Saved);
        SetCurrentDirectoryA(Folder.c_str());
    }
    // Runs after the library call has returned, because the call's result is computed before
    // locals are destroyed.
    ~InFolder() { SetCurrentDirectoryA(Saved); }

  private:
    char Saved[MAX_PATH];
};

using fwtest::Crc32;
using fwtest::Put16;
using fwtest::Put32;

// Reads a little-endian 16-bit value. Each char is cast to uint8_t so that bytes above 0x7F are
// not sign-extended. For example, bytes 0x50 0x4B give 0x4B50. The caller must make sure At + 1 is
// inside S.
uint32_t Get16(const std::string &S, size_t At)
{
    return uint8_t(S[At]) | (uint32_t(uint8_t(S[At + 1])) << 8);
}
// The low half comes from At and the high half from At + 2, so bytes 50 4B 05 06 give 0x06054B50.
uint32_t Get32(const std::string &S, size_t At)
{
    return Get16(S, At) | (Get16(S, At + 2) << 16);
}

// A stored (uncompressed) archive made by hand, with any member names.
std::string HandMadeZip(const std::vector<std::pair<std::string, std::string>> &Members)
{
    // Local headers with their data go into body, and central headers go into central, in the same
    // order. Each member's offset is taken before its local header is written, so it points at
    // that header's signature.
    std::string body, central;
    for (const auto &[name, data] : Members)
    {
        const uint32_t offset = uint32_t(body.size());
        Put32(body, 0x04034b50);
        // Version needed 20, no flags, method 0 (stored), then the time and date fields.
        for (uint32_t v : {20u, 0u, 0u, 0u, 0x21u})
            Put16(body, v);
        Put32(body, Crc32(data));
        // Compressed and uncompressed sizes are equal because the data is stored as is.
        Put32(body, uint32_t(data.size()));
        Put32(body, uint32_t(data.size()));
        Put16(body, uint32_t(name.size()));
        Put16(body, 0);
        // The data follows the name directly: there is no extra field and no data descriptor.
        body += name + data;
        Put32(central, 0x02014b50);
        // Version made by and version needed, then flags, method, time and date, matching the
        // local header.
        for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0x21u})
            Put16(central, v);
        Put32(central, Crc32(data));
        Put32(central, uint32_t(data.size()));
        Put32(central, uint32_t(data.size()));
        // Name length, followed by zero extra length, comment length, disk number and internal
        // attributes.
        for (uint32_t v : {uint32_t(name.size()), 0u, 0u, 0u, 0u})
            Put16(central, v);
        // External attributes, then the offset of this member's local header within body.
        Put32(central, 0x20);
        Put32(central, offset);
        central += name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    // Disk numbers are 0, and the member count is written both for this disk and in total.
    for (uint32_t v : {0u, 0u, uint32_t(Members.size()), uint32_t(Members.size())})
        Put16(end, v);
    Put32(end, uint32_t(central.size()));
    // The directory starts right after body, so its offset equals body's size. Appending it last
    // keeps that true.
    Put32(end, uint32_t(body.size()));
    Put16(end, 0);
    return body + central + end;
}

// Holds the fields that ListZip copies from one central header. Packed is the compressed size and
// Size the uncompressed size.
struct CentralEntry
{
    std::string Name;
    uint32_t Flags, Method, Crc, Packed, Size;
};

// The central directory of an archive without comment, read independently of the libraries.
std::vector<CentralEntry> ListZip(const std::string &Zip)
{
    std::vector<CentralEntry> out;
    // With no archive comment, the end record is exactly the last 22 bytes. Any other layout gives
    // an empty list rather than a search.
    if (Zip.size() < 22 || Get32(Zip, Zip.size() - 22) != 0x06054b50)
        return out;
    // size − 12 is the total entry count (offset 10 in the end record), and size − 6 is the
    // directory offset (offset 16).
    const size_t count = Get16(Zip, Zip.size() - 12);
    size_t at = Get32(Zip, Zip.size() - 6);
    // Stops early if a fixed 46-byte header would run past the end, so a truncated directory
    // yields fewer entries instead of an out-of-range read.
    for (size_t i = 0; i < count && at + 46 <= Zip.size(); ++i)
    {
        CentralEntry e;
        e.Flags = Get16(Zip, at + 8);
        e.Method = Get16(Zip, at + 10);
        e.Crc = Get32(Zip, at + 16);
        e.Packed = Get32(Zip, at + 20);
        e.Size = Get32(Zip, at + 24);
        const size_t n = Get16(Zip, at + 28);
        e.Name = Zip.substr(at + 46, n);
        out.push_back(e);
        // Moves past the fixed part, the name, the extra field (length at +30) and the comment
        // (length at +32).
        at += 46 + n + Get16(Zip, at + 30) + Get16(Zip, at + 32);
    }
    return out;
}

std::vector<std::string> Names(const std::vector<CentralEntry> &Entries)
{
    std::vector<std::string> out;
    for (const CentralEntry &e : Entries)
        out.push_back(e.Name);
    // Sorting makes comparisons independent of the order in which the library wrote its members.
    std::sort(out.begin(), out.end());
    return out;
}

// Compressible text and incompressible bytes, reproducibly.
std::string Text(size_t Size)
{
    std::string s;
    // Lines repeat with a period of 97 numbers, so the text deflates well. The resize cuts the
    // last line so the result is exactly Size bytes.
    for (size_t i = 0; s.size() < Size; ++i)
        s += "line " + std::to_string(i % 97) + " of the sample text\r\n";
    s.resize(Size);
    return s;
}
std::string Noise(size_t Size, uint32_t Seed)
{
    // A linear congruential generator whose top 8 bits become each byte. The same Seed always
    // gives the same bytes. Seed is a copy, so the caller's value is unchanged.
    std::string s(Size, '\0');
    for (char &c : s)
        c = char((Seed = Seed * 1103515245u + 12345u) >> 24);
    return s;
}

// What the callback saw, and how it answers.
struct Calls
{
    // Copies of every record the library passed, in arrival order. The answers below are written
    // back by Callback.
    std::vector<TZipCallbackRecord> Records;
    uint32_t OverwriteAnswer = 0;
    std::string PasswordAnswer;
    int32_t CrcAnswer = 0;
    // The only test that stops uses zaProgress. Callback returns TRUE exactly when a record's
    // Action equals this value.
    int32_t StopOn = 0; // the action at which the callback asks to stop

    // Returns pointers into Records. They stay valid only until Records grows, so use them before
    // the next library call with the same Calls.
    std::vector<const TZipCallbackRecord *> Of(int32_t Action) const
    {
        std::vector<const TZipCallbackRecord *> out;
        for (const TZipCallbackRecord &r : Records)
            if (r.Action == Action)
                out.push_back(&r);
        return out;
    }
    bool HasMessage(int32_t Code) const
    {
        for (const TZipCallbackRecord *r : Of(zaMessage))
            if (r->Code == Code)
                return true;
        return false;
    }
    uint64_t ProgressBytes() const
    {
        uint64_t sum = 0;
        for (const TZipCallbackRecord *r : Of(zaProgress))
            sum += r->Size;
        return sum;
    }
};

// Caller carries the Calls pointer that Add and Extract put in the block. The record is copied
// before any answer is written into it, so Records holds what the library sent and not the reply.
BOOL WINAPI Callback(TZipCallbackRecord *R)
{
    Calls &calls = *static_cast<Calls *>(R->Caller);
    calls.Records.push_back(*R);
    if (R->Action == zaOverwrite)
        R->Size = calls.OverwriteAnswer;
    else if (R->Action == zaPassword)
    {
        // An empty PasswordAnswer sets Code to 0, which the refusal tests expect to end in a
        // zePassword message.
        R->Code = calls.PasswordAnswer.empty() ? 0 : 1;
        std::strcpy(R->Text, calls.PasswordAnswer.c_str());
    }
    else if (R->Action == zaCrcError)
        R->Code = calls.CrcAnswer;
    return R->Action == calls.StopOn;
}

class ZipLibraries : public ::testing::Test
{
  protected:
    // Both libraries are loaded once per suite, by full path from the executable's folder. A
    // failed load or lookup leaves the pointer null, and SetUp then fails every test with a clear
    // message.
    static void SetUpTestSuite()
    {
        ZipLib = LoadLibraryA((ExeFolder() + "\\ZIPDLL.DLL").c_str());
        UnzLib = LoadLibraryA((ExeFolder() + "\\UNZDLL.DLL").c_str());
        if (ZipLib)
            Zip = reinterpret_cast<TZipDllExec>(
                reinterpret_cast<void (*)()>(GetProcAddress(ZipLib, "ZipDllExec")));
        if (UnzLib)
            Unz = reinterpret_cast<TUnzDllExec>(
                reinterpret_cast<void (*)()>(GetProcAddress(UnzLib, "UnzDllExec")));
    }
    static void TearDownTestSuite()
    {
        FreeLibrary(ZipLib);
        FreeLibrary(UnzLib);
    }
    void SetUp() override
    {
        ASSERT_TRUE(Zip) << "ZIPDLL.DLL with ZipDllExec beside the test executable";
        ASSERT_TRUE(Unz) << "UNZDLL.DLL with UnzDllExec beside the test executable";
    }

    // Adds Names (relative to Folder) to Archive the way the program fills the block.
    int Add(const std::string &Folder, const std::string &Archive,
            const std::vector<std::string> &Names, Calls &C, int Level = 7,
            void (*Adjust)(TZipAddParams &) = nullptr)
    {
        // The switch must come first: member names and a relative ArchiveName, as in
        // AnArchiveIsNotAddedIntoItself, are resolved by the library against the current folder.
        InFolder in(Folder);
        std::vector<TZipAddEntry> entries(Names.size());
        // Zero-filling leaves every entry field that is not set here at zero. Each Name points
        // into the caller's Names, which outlives the call.
        std::memset(entries.data(), 0, entries.size() * sizeof(TZipAddEntry));
        for (size_t i = 0; i < Names.size(); ++i)
            entries[i].Name = Names[i].c_str();
        TZipAddParams p;
        // Zero-filling the block gives every option not set below its zero value. Seven is set to
        // ZipBlockSeven; with 0 there, ABlockOfAnotherLayoutIsNotTouched expects no work and no
        // callback.
        std::memset(&p, 0, sizeof p);
        p.Caller = &C;
        p.Version = ZipInterfaceVersion;
        p.Callback = Callback;
        p.IncludeSystem = 1;
        p.Quiet = 1;
        p.Level = Level;
        p.Recurse = 1;
        p.Grow = 1;
        p.FileCount = int32_t(Names.size());
        p.ArchiveName = Archive.c_str();
        p.Files = entries.data();
        p.Seven = ZipBlockSeven;
        // Adjust runs last, so a test can override any default set above, including Seven.
        if (Adjust)
            Adjust(p);
        // The tests compare this result with the number of files handled. In RoundTrip it is 4
        // although the archive also gets two folder entries.
        return Zip(&p);
    }

    int Extract(const std::string &Target, const std::string &Archive, Calls &C,
                const std::vector<std::string> &Names = {},
                void (*Adjust)(TUnzipParams &) = nullptr)
    {
        InFolder in(Target);
        // With no Names, FileCount is 0, and RoundTrip expects every member to be extracted.
        std::vector<TUnzipEntry> entries(Names.size());
        std::memset(entries.data(), 0, entries.size() * sizeof(TUnzipEntry));
        for (size_t i = 0; i < Names.size(); ++i)
            entries[i].Name = Names[i].c_str();
        TUnzipParams p;
        std::memset(&p, 0, sizeof p);
        p.Caller = &C;
        p.Version = ZipInterfaceVersion;
        p.Callback = Callback;
        p.Quiet = 1;
        p.WithPaths = 1;
        p.FileCount = int32_t(Names.size());
        p.ArchiveName = Archive.c_str();
        p.Files = entries.data();
        // The password question's Size reports this count, which EncryptsWithThePassword checks as
        // 4.
        p.PasswordTries = 4;
        p.Seven = ZipBlockSeven;
        if (Adjust)
            Adjust(p);
        return Unz(&p);
    }

    // These are shared by all tests and set once in SetUpTestSuite.
    static HMODULE ZipLib, UnzLib;
    static TZipDllExec Zip;
    static TUnzDllExec Unz;
    // Each test gets three fresh folders of its own.
    TempDir Source, Target, Store; // files to add, extraction target, archives
};
HMODULE ZipLibraries::ZipLib = nullptr;
HMODULE ZipLibraries::UnzLib = nullptr;
TZipDllExec ZipLibraries::Zip = nullptr;
TUnzDllExec ZipLibraries::Unz = nullptr;

const std::map<std::string, std::string> &SampleFiles()
{
    // Built once, on first use. The set includes an empty file and two folder levels, so recursion
    // has to create folder entries and zero-length members.
    static const std::map<std::string, std::string> files = {
        {"a.txt", "hello, archive\r\n"},
        {"empty.bin", ""},
        {"sub\\big.txt", Text(300000)},
        {"sub\\deeper\\noise.bin", Noise(100000, 7)},
    };
    return files;
}

// --- round trip -------------------------------------------------------------------------------

class RoundTrip : public ZipLibraries, public ::testing::WithParamInterface<int>
{
};

TEST_P(RoundTrip, AddedFilesExtractToTheSameBytesWithProgressAndTotals)
{
    // The compression level: 0 stores, while 7 and 9 deflate.
    const int level = GetParam();
    uint64_t total = 0;
    for (const auto &[name, data] : SampleFiles())
    {
        Source.Write(name, data);
        // 16 + 0 + 300000 + 100000 = 400016 bytes, which both callbacks must report as the total
        // size.
        total += data.size();
    }
    const std::string archive = Store / "new.zip";

    Calls adding;
    // With Recurse on, "sub\\*.*" picks up both nested files, for 4 files in all.
    EXPECT_EQ(Add(Source.Path, archive, {"a.txt", "empty.bin", "sub\\*.*"}, adding, level), 4);
    const std::vector<CentralEntry> listed = ListZip(Store.Read("new.zip"));
    // Names inside the archive use forward slashes and include the folder entries "sub/" and
    // "sub/deeper/".
    EXPECT_EQ(Names(listed), (std::vector<std::string>{"a.txt", "empty.bin", "sub/", "sub/big.txt",
                                                       "sub/deeper/", "sub/deeper/noise.bin"}));
    for (const CentralEntry &e : listed)
    {
        // Zero-length members and folder entries are skipped; only members with data are expected
        // to be stored at level 0 and deflated (method 8) otherwise.
        if (e.Size != 0)
        {
            EXPECT_EQ(e.Method, level == 0 ? 0u : 8u) << e.Name;
        }
    }

    Calls extracting;
    EXPECT_EQ(Extract(Target.Path, archive, extracting), 4);
    for (const auto &[name, data] : SampleFiles())
        EXPECT_TRUE(Target.Read(name) == data) << name;

    for (const Calls *c : {&adding, &extracting})
    {
        // Adding and extracting must report the same totals: one total-files record, one
        // total-size record, one new-file record per file, progress summing to the total, and end
        // of batch last.
        ASSERT_EQ(c->Of(zaTotalFiles).size(), 1u);
        EXPECT_EQ(c->Of(zaTotalFiles)[0]->Size, 4u);
        ASSERT_EQ(c->Of(zaTotalSize).size(), 1u);
        EXPECT_EQ(c->Of(zaTotalSize)[0]->Size, total);
        EXPECT_EQ(c->Of(zaNewFile).size(), 4u);
        EXPECT_EQ(c->ProgressBytes(), total);
        EXPECT_EQ(c->Records.back().Action, zaEndOfBatch);
        // The streamed message is evaluated only when the check fails, which is when at least one
        // message exists, so [0] is in range.
        EXPECT_TRUE(c->Of(zaMessage).empty()) << c->Of(zaMessage)[0]->Text;
        EXPECT_EQ(c->Records.front().Caller, c);
    }
    std::vector<std::string> starts;
    for (const TZipCallbackRecord *r : extracting.Of(zaNewFile))
        starts.push_back(std::string(r->Text) + "=" + std::to_string(r->Size));
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::string>{"a.txt=16", "empty.bin=0", "sub\\big.txt=300000",
                                                "sub\\deeper\\noise.bin=100000"}));
}

// Level 7 is also Add's default, so the other tests run at that level.
INSTANTIATE_TEST_SUITE_P(Levels, RoundTrip, ::testing::Values(0, 7, 9));

TEST_F(ZipLibraries, ExtractsChosenMembersAndFlattensWithoutPaths)
{
    for (const auto &[name, data] : SampleFiles())
        Source.Write(name, data);
    const std::string archive = Store / "a.zip";
    Calls c;
    ASSERT_EQ(Add(Source.Path, archive, {"*.*"}, c), 4);

    // Only the two files under sub count. The folders "sub\\" and "sub\\deeper\\" are created but
    // not counted.
    EXPECT_EQ(Extract(Target.Path, archive, c, {"sub\\*.*"}), 2);
    EXPECT_EQ(Target.List(), (std::vector<std::string>{"sub\\", "sub\\big.txt", "sub\\deeper\\",
                                                       "sub\\deeper\\noise.bin"}));
    TempDir flat;
    // With WithPaths 0, folders are dropped. "A.TXT" selects the member "a.txt", and the file is
    // written under the member's own spelling.
    EXPECT_EQ(Extract(flat.Path, archive, c, {"sub\\deeper\\noise.bin", "A.TXT"},
                      [](TUnzipParams &p) { p.WithPaths = 0; }),
              2);
    EXPECT_EQ(flat.List(), (std::vector<std::string>{"a.txt", "noise.bin"}));
}

// --- safety -----------------------------------------------------------------------------------

TEST_F(ZipLibraries, RefusesMemberNamesThatLeaveTheTargetFolder)
{
    // Each of these 13 names either leaves the target by a parent step, a root or a drive, or
    // names a device or a stream. Every one must be refused.
    const std::vector<std::string> unsafe = {
        "..\\evil.txt",      "../evil.txt", "a/../../evil.txt",
        "\\evil.txt",        "/evil.txt",   "C:evil.txt",
        "C:\\evil.txt",      "..",          ".. /x.txt",
        "ok/../../evil.txt", "NUL",         "sub/con.txt",
        "good.txt:stream",
    };
    std::vector<std::pair<std::string, std::string>> members = {{"ok/good.txt", "good"}};
    for (const std::string &name : unsafe)
        members.push_back({name, "evil"});
    Store.Write("evil.zip", HandMadeZip(members));
    // Extracting into inner means a name that climbs one level would land in Target itself and
    // show up in Target.List.
    Target.Write("inner\\keep.txt", "mine");

    Calls c;
    // Only ok/good.txt may come out, and keep.txt must stay untouched.
    EXPECT_EQ(Extract(Target / "inner", Store / "evil.zip", c), 1);
    EXPECT_EQ(Target.List(), (std::vector<std::string>{"inner\\", "inner\\keep.txt", "inner\\ok\\",
                                                       "inner\\ok\\good.txt"}));
    EXPECT_EQ(Target.Read("inner\\ok\\good.txt"), "good");
    size_t refused = 0;
    for (const TZipCallbackRecord *r : c.Of(zaMessage))
        refused += r->Code == zeUnsafeName;
    EXPECT_EQ(refused, unsafe.size());
    EXPECT_FALSE(GetFileAttributesA("C:\\evil.txt") != INVALID_FILE_ATTRIBUTES);
}

// What names the case in the test output. Apply damages an archive in place.
struct Damage
{
    const char *What;
    void (*Apply)(std::string &Zip);
};

class DamagedArchive : public ZipLibraries, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedArchive, GivesAnErrorAndWritesNothing)
{
    Source.Write("data.txt", Text(50000));
    Calls made;
    // Starts from a valid archive written by the library itself, with one 50 kB member.
    ASSERT_EQ(Add(Source.Path, Store / "good.zip", {"data.txt"}, made), 1);
    std::string zip = Store.Read("good.zip");
    GetParam().Apply(zip);
    Store.Write("bad.zip", zip);

    Calls c;
    EXPECT_EQ(Extract(Target.Path, Store / "bad.zip", c), 0);
    // The listing's first element is read only when the check fails, when the listing is not
    // empty.
    EXPECT_TRUE(Target.List().empty()) << Target.List()[0];
    ASSERT_FALSE(c.Of(zaMessage).empty());
    EXPECT_NE(c.Of(zaMessage)[0]->Code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArchive,
    ::testing::Values(
        Damage{"Empty", [](std::string &z) { z.clear(); }},
        Damage{"TenBytes", [](std::string &z) { z.resize(10); }},
        Damage{"ShorterThanEndRecord", [](std::string &z) { z.resize(21); }},
        Damage{"Half", [](std::string &z) { z.resize(z.size() / 2); }},
        Damage{"LastByteCut", [](std::string &z) { z.pop_back(); }},
        Damage{"DirectoryCut", [](std::string &z) { z.erase(z.size() - 30, 8); }},
        Damage{"HugeDirectorySize",
               [](std::string &z) { z.replace(z.size() - 10, 4, "\xF0\xFF\xFF\x7F"); }},
        Damage{"ManyEntriesClaimed",
               [](std::string &z) { z.replace(z.size() - 12, 2, "\xFE\xFF"); }},
        Damage{"HugeDeclaredSize",
               [](std::string &z) {
                   // Uncompressed size in the central header: 2 GiB for 50 kB of data.
                   const size_t central = Get32(z, z.size() - 6);
                   // The explicit length is needed because the literal holds zero bytes, which
                   // would otherwise end it early.
                   z.replace(central + 24, 4, std::string("\x00\x00\x00\x80", 4));
               }},
        Damage{"LocalOffsetOutside",
               [](std::string &z) {
                   // Reads where the central directory starts from the end record, as the other
                   // cases do.
                   const size_t central = Get32(z, z.size() - 6);
                   z.replace(central + 42, 4, "\x00\x00\x00\x70");
               }},
        Damage{"CorruptData",
               [](std::string &z) {
                   // Inverts 60 bytes starting at offset 200, past the 38-byte local header of
                   // data.txt.
                   for (size_t i = 200; i < 260; ++i)
                       z[i] = char(~z[i]);
               }}),
    [](const ::testing::TestParamInfo<Damage> &i) { return std::string(i.param.What); });

// 65535 is the largest member count a plain end record holds; only a ZIP64 locator in front of
// the end record makes it mean "look in the ZIP64 record".
TEST_F(ZipLibraries, ExactlyAllOnesMembersWithoutZip64LocatorIsAPlainArchive)
{
    // One more member would not fit the 16-bit count fields.
    const uint32_t count = 0xFFFF;
    std::string local, central;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Names run from f00000 to f65534 and are always six characters long, which matches the
        // name length of 6 written below.
        char name[16];
        std::snprintf(name, sizeof name, "f%05u", unsigned(i));
        const uint32_t offset = uint32_t(local.size());
        Put32(local, 0x04034B50);
        // Version 10, no flags, stored, then time and date. The CRC and both sizes are 0 because
        // every member is empty, and the CRC of no data is 0.
        Put16(local, 10), Put16(local, 0), Put16(local, 0), Put16(local, 0), Put16(local, 0x21);
        Put32(local, 0), Put32(local, 0), Put32(local, 0);
        Put16(local, 6), Put16(local, 0);
        local += name;
        Put32(central, 0x02014B50);
        Put16(central, 20), Put16(central, 10), Put16(central, 0), Put16(central, 0);
        Put16(central, 0), Put16(central, 0x21);
        Put32(central, 0), Put32(central, 0), Put32(central, 0);
        Put16(central, 6), Put16(central, 0), Put16(central, 0), Put16(central, 0),
            Put16(central, 0);
        Put32(central, 0), Put32(central, offset);
        central += name;
    }
    std::string zip = local + central;
    Put32(zip, 0x06054B50);
    // Both count fields hold 0xFFFF, and nothing in front of the end record is a ZIP64 locator.
    Put16(zip, 0), Put16(zip, 0), Put16(zip, count), Put16(zip, count);
    Put32(zip, uint32_t(central.size())), Put32(zip, uint32_t(local.size())), Put16(zip, 0);
    Store.Write("many.zip", zip);

    Calls c;
    // Extracting only the very last member shows that all 65535 directory entries were read.
    EXPECT_EQ(Extract(Target.Path, Store / "many.zip", c, {"f65534"}), 1);
    EXPECT_EQ(Target.List(), (std::vector<std::string>{"f65534"}));
}

TEST_F(ZipLibraries, InflationStopsAtTheDeclaredSize)
{
    Source.Write("data.txt", Text(500000));
    Calls made;
    ASSERT_EQ(Add(Source.Path, Store / "bomb.zip", {"data.txt"}, made, 9), 1);
    std::string zip = Store.Read("bomb.zip");
    // The directory offset comes from the end record, and +24 in the central header is the
    // uncompressed size. The explicit length keeps the zero bytes.
    const size_t central = Get32(zip, zip.size() - 6);
    zip.replace(central + 24, 4, std::string("\x64\x00\x00\x00", 4)); // declares 100 bytes
    Store.Write("bomb.zip", zip);

    Calls c;
    EXPECT_EQ(Extract(Target.Path, Store / "bomb.zip", c), 0);
    // Progress must never go past the declared 100 bytes, although the data inflates to 500000.
    EXPECT_LE(c.ProgressBytes(), 100u);
    EXPECT_TRUE(c.HasMessage(zeCrc));
    EXPECT_TRUE(Target.List().empty());
}

// --- questions --------------------------------------------------------------------------------

TEST_F(ZipLibraries, AsksBeforeOverwritingAndFollowsTheAnswer)
{
    Source.Write("a.txt", "new content");
    // The temporary Calls lives until the end of the full expression, which outlasts the call.
    ASSERT_EQ(Add(Source.Path, Store / "a.zip", {"a.txt"}, *std::make_unique<Calls>()), 1);
    Target.Write("a.txt", "old");

    Calls keep;
    keep.OverwriteAnswer = 0;
    // Answer 0 keeps the old file, so nothing counts as extracted.
    EXPECT_EQ(Extract(Target.Path, Store / "a.zip", keep), 0);
    EXPECT_EQ(Target.Read("a.txt"), "old");
    ASSERT_EQ(keep.Of(zaOverwrite).size(), 1u);
    EXPECT_STREQ(keep.Of(zaOverwrite)[0]->Text, "a.txt");

    // The test expects answer 2 to replace the file even though it is read-only.
    SetFileAttributesA((Target / "a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Calls replace;
    replace.OverwriteAnswer = 2;
    EXPECT_EQ(Extract(Target.Path, Store / "a.zip", replace), 1);
    EXPECT_EQ(Target.Read("a.txt"), "new content");
    EXPECT_EQ(Target.List(), std::vector<std::string>{"a.txt"}); // no temporary file left
}

TEST_F(ZipLibraries, EncryptsWithThePasswordAndAsksWhenTheGivenOneIsWrong)
{
    const std::string secret = Text(20000);
    Source.Write("secret.txt", secret);
    Calls c;
    ASSERT_EQ(Add(Source.Path, Store / "locked.zip", {"secret.txt"}, c, 9,
                  [](TZipAddParams &p) {
                      p.Password = "open sesame";
                      p.Encrypt = 1;
                  }),
              1);
    const std::vector<CentralEntry> listed = ListZip(Store.Read("locked.zip"));
    ASSERT_EQ(listed.size(), 1u);
    // Bit 0 of the general-purpose flags marks the member as encrypted.
    EXPECT_TRUE(listed[0].Flags & 1);
    // The plain text must not appear anywhere in the archive.
    EXPECT_EQ(Store.Read("locked.zip").find("line 1 of"), std::string::npos);

    Calls given;
    EXPECT_EQ(Extract(Target.Path, Store / "locked.zip", given, {},
                      [](TUnzipParams &p) { p.Password = "open sesame"; }),
              1);
    EXPECT_TRUE(Target.Read("secret.txt") == secret);
    EXPECT_TRUE(given.Of(zaPassword).empty());

    TempDir second;
    Calls asked;
    asked.PasswordAnswer = "open sesame";
    EXPECT_EQ(Extract(second.Path, Store / "locked.zip", asked, {},
                      [](TUnzipParams &p) { p.Password = "wrong"; }),
              1);
    EXPECT_TRUE(second.Read("secret.txt") == secret);
    ASSERT_EQ(asked.Of(zaPassword).size(), 1u);
    // Size holds the PasswordTries value set by Extract.
    EXPECT_EQ(asked.Of(zaPassword)[0]->Size, 4u); // the first of PasswordTries requests

    TempDir third;
    Calls refused;
    // No password is given and PasswordAnswer is empty, so the callback answers with Code 0 and
    // the member is refused.
    EXPECT_EQ(Extract(third.Path, Store / "locked.zip", refused), 0);
    EXPECT_TRUE(third.List().empty());
    EXPECT_TRUE(refused.HasMessage(zePassword));
}

// The encryption header checks a password with one byte, so one wrong password in 256 passes
// it; what that password decodes fails the checksum (stored) or does not even inflate
// (deflated), and the member is skipped as unreadable with that password instead of being
// offered as a damaged file.
TEST_F(ZipLibraries, AWrongPasswordThatPassesTheCheckByteIsStillRefused)
{
    for (int level : {0, 9})
    {
        SCOPED_TRACE(level);
        TempDir source, store, target;
        source.Write("secret.txt", Text(3000));
        Calls c;
        ASSERT_EQ(Add(source.Path, store / "locked.zip", {"secret.txt"}, c, level,
                      [](TZipAddParams &p) {
                          p.Password = "open sesame";
                          p.Encrypt = 1;
                      }),
                  1);
        const std::string zip = store.Read("locked.zip");
        // The first member's local header starts at 0. Its variable part (name length at 26, extra
        // length at 28) ends where the encryption header begins.
        const size_t header = 30 + Get16(zip, 26) + Get16(zip, 28);
        // Decrypts the whole encryption header with Password and keeps its last byte, the one the
        // check compares.
        auto lastHeaderByte = [&](const std::string &Password) {
            zipfmt::Cipher cipher(Password);
            uint8_t last = 0;
            for (uint32_t i = 0; i < zipfmt::CipherHeaderSize; ++i)
                last = cipher.Decrypt(uint8_t(zip[header + i]));
            return last;
        };
        const uint8_t check = lastHeaderByte("open sesame");
        std::string impostor;
        // Tries up to 100000 candidate passwords until one decodes the same last byte as the right
        // one. At 1 in 256, one turns up long before the limit.
        for (int i = 0; impostor.empty() && i < 100000; ++i)
            if (lastHeaderByte("guess " + std::to_string(i)) == check)
                impostor = "guess " + std::to_string(i);
        ASSERT_FALSE(impostor.empty());

        Calls refused;
        // Adjust is a plain function pointer, so the lambda cannot capture. A static variable is
        // how it reaches the impostor.
        static std::string given;
        given = impostor;
        EXPECT_EQ(Extract(target.Path, store / "locked.zip", refused, {},
                          [](TUnzipParams &p) { p.Password = given.c_str(); }),
                  0);
        EXPECT_TRUE(refused.HasMessage(zePassword));
        // The member must be refused as having the wrong password: no checksum message and no
        // checksum question.
        EXPECT_FALSE(refused.HasMessage(zeCrc));
        EXPECT_TRUE(refused.Of(zaCrcError).empty());
        EXPECT_TRUE(target.List().empty());

        // With someone to ask, the impostor is set aside and the right password asked for.
        TempDir second;
        Calls asked;
        asked.PasswordAnswer = "open sesame";
        EXPECT_EQ(Extract(second.Path, store / "locked.zip", asked, {},
                          [](TUnzipParams &p) { p.Password = given.c_str(); }),
                  1);
        EXPECT_TRUE(second.Read("secret.txt") == Text(3000));
        EXPECT_EQ(asked.Of(zaPassword).size(), 1u);
        EXPECT_TRUE(asked.Of(zaCrcError).empty());
    }
}

TEST_F(ZipLibraries, ChecksumErrorAsksWhetherToKeepTheFile)
{
    Store.Write("crc.zip", HandMadeZip({{"a.txt", "payload"}}));
    std::string zip = Store.Read("crc.zip");
    // The data starts after the 30-byte local header and the 5-byte name, so this turns "payload"
    // into "Xayload".
    zip[30 + 5] = 'X'; // the data, after the local header and the name
    Store.Write("crc.zip", zip);

    Calls drop;
    EXPECT_EQ(Extract(Target.Path, Store / "crc.zip", drop), 0);
    EXPECT_TRUE(Target.List().empty());
    ASSERT_EQ(drop.Of(zaCrcError).size(), 1u);
    // The question's Size carries the CRC stored in the archive, which is that of the original
    // data.
    EXPECT_EQ(drop.Of(zaCrcError)[0]->Size, Crc32("payload"));

    Calls keep;
    // Answer 1 keeps the damaged file, which then counts as extracted.
    keep.CrcAnswer = 1;
    EXPECT_EQ(Extract(Target.Path, Store / "crc.zip", keep), 1);
    EXPECT_EQ(Target.Read("a.txt"), "Xayload");
}

// --- add options ------------------------------------------------------------------------------

TEST_F(ZipLibraries, FreshenUpdateAndMoveChooseTheirFiles)
{
    Source.Write("a.txt", "a1");
    Source.Write("b.txt", "b1");
    const std::string archive = Store / "opt.zip";
    Calls c;
    ASSERT_EQ(Add(Source.Path, archive, {"*.*"}, c), 2);

    Source.Write("b.txt", "b2");
    // The test relies on this making b.txt count as newer than its archived copy.
    Touch(Source / "b.txt", 2);
    Source.Write("c.txt", "c1");
    // Freshen replaces only members already in the archive whose files are newer, so c.txt is
    // skipped.
    EXPECT_EQ(Add(Source.Path, archive, {"*.*"}, c, 7, [](TZipAddParams &p) { p.Freshen = 1; }),
              1); // b only: c is new
    EXPECT_EQ(Names(ListZip(Store.Read("opt.zip"))), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Add(Source.Path, archive, {"*.*"}, c, 7, [](TZipAddParams &p) { p.Update = 1; }),
              1); // c only: a and b are not newer
    EXPECT_EQ(Names(ListZip(Store.Read("opt.zip"))),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));

    Source.Write("d\\d.txt", "d1");
    // The folder is added with its file through recursion, and Move then removes it from the
    // source.
    EXPECT_EQ(Add(Source.Path, archive, {"d"}, c, 7, [](TZipAddParams &p) { p.Move = 1; }), 1);
    EXPECT_FALSE(Source.Exists("d"));
    Calls out;
    // The archive now holds a, b, c and d\d.txt.
    EXPECT_EQ(Extract(Target.Path, archive, out), 4);
    EXPECT_EQ(Target.Read("b.txt"), "b2");
    EXPECT_EQ(Target.Read("d\\d.txt"), "d1");
}

TEST_F(ZipLibraries, AnArchiveIsNotAddedIntoItself)
{
    Source.Write("a.txt", "a");
    Calls c;
    // The relative name resolves inside Source because Add switches to it, so the archive sits
    // among the files it takes in.
    ASSERT_EQ(Add(Source.Path, "self.zip", {"*.*"}, c), 1);
    Source.Write("b.txt", "b");
    // "*.*" now also matches self.zip, but only a.txt and b.txt are added.
    EXPECT_EQ(Add(Source.Path, "self.zip", {"*.*"}, c), 2);
    EXPECT_EQ(Names(ListZip(Source.Read("self.zip"))),
              (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Source.List(), (std::vector<std::string>{"a.txt", "b.txt", "self.zip"}));
}

TEST_F(ZipLibraries, AddErrorsLeaveTheArchiveAsItWas)
{
    Source.Write("a.txt", "a");
    Calls c;
    EXPECT_EQ(Add(Source.Path, Store / "x.zip", {"missing.txt"}, c), 0);
    EXPECT_TRUE(c.HasMessage(zeNotFound));
    EXPECT_FALSE(Store.Exists("x.zip"));

    // The file starts with the end record signature but is not an archive. It must be refused and
    // left untouched.
    Store.Write("broken.zip", "PK\x05\x06 not really an archive");
    const std::string before = Store.Read("broken.zip");
    Calls broken;
    EXPECT_EQ(Add(Source.Path, Store / "broken.zip", {"a.txt"}, broken), 0);
    EXPECT_TRUE(broken.HasMessage(zeBadArchive));
    EXPECT_EQ(Store.Read("broken.zip"), before);
    // Only the original file may remain, with no temporary file beside it.
    EXPECT_EQ(Store.List(), std::vector<std::string>{"broken.zip"}); // no temporary file left
}

TEST_F(ZipLibraries, AStopRequestLeavesNoTraces)
{
    Source.Write("a.txt", Text(200000));
    Source.Write("b.txt", Text(1000));
    Calls made;
    ASSERT_EQ(Add(Source.Path, Store / "s.zip", {"a.txt"}, made), 1);
    const std::string before = Store.Read("s.zip");

    Calls adding;
    // The callback returns TRUE on the first progress record.
    adding.StopOn = zaProgress;
    EXPECT_EQ(Add(Source.Path, Store / "s.zip", {"*.*"}, adding), 0);
    EXPECT_EQ(Store.Read("s.zip"), before);
    EXPECT_EQ(Store.List(), std::vector<std::string>{"s.zip"});
    // Exactly one progress record shows that nothing was sent after the stop.
    EXPECT_EQ(adding.Of(zaProgress).size(), 1u); // nothing is sent after the stop

    Calls extracting;
    extracting.StopOn = zaProgress;
    EXPECT_EQ(Extract(Target.Path, Store / "s.zip", extracting), 0);
    EXPECT_TRUE(Target.List().empty());
    EXPECT_EQ(extracting.Of(zaProgress).size(), 1u);
}

TEST_F(ZipLibraries, ABlockOfAnotherLayoutIsNotTouched)
{
    Source.Write("a.txt", "a");
    Calls c;
    EXPECT_EQ(
        Add(Source.Path, Store / "x.zip", {"a.txt"}, c, 7, [](TZipAddParams &p) { p.Seven = 0; }),
        0);
    EXPECT_TRUE(c.Records.empty());
    EXPECT_FALSE(Store.Exists("x.zip"));
    // A null block must simply return 0.
    EXPECT_EQ(Unz(nullptr), 0);
}

} // namespace
