/*
 * Tests for the archive base class. TTestArchive feeds keys straight into AddFileEntry and
 * AddFolderEntry, and most tests then call List, which derives the folders each path implies and
 * sets every entry's Parent index. The tests then read Files, Folders and the navigation and
 * listing methods built on them. Other tests call free helpers directly: name cutting, folder
 * lookup, path sanitising, time conversion, wildcards and the password prompt.
 */
#include "operations/Archive.h"

#include "controls/Files.h"
#include "framework/SysUtils.h"
#include "operations/windows/Opsink.h"
#include "services/Fileutil.h"
#include "support/ScopedOverride.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Only the low word varies, so tests can tell entries' times apart by dwLowDateTime alone.
FILETIME Stamp(DWORD Low)
{
    return FILETIME{Low, 0x01D00000};
}

std::unique_ptr<TArchiveEntry> Entry(const AnsiString &Key, uint32_t Size, uint32_t Packed,
                                     uint32_t Attributes = 0, FILETIME Time = Stamp(1))
{
    auto e = std::make_unique<TArchiveEntry>();
    SetEntryName(*e, MemberName(Key));
    e->OriginalSize = Size;
    e->PackedSize = Packed;
    e->Attributes = Attributes;
    e->Time = Time;
    return e;
}

// An archive whose "format" is a list of keys given by the test; List derives the folders.
class TTestArchive : public TArchive
{
  public:
    TTestArchive() : TArchive(WindowOperationSink()) {}
    void AddFile(const AnsiString &Key, uint32_t Size = 10, uint32_t Packed = 5,
                 FILETIME Time = Stamp(1))
    {
        AddFileEntry(Key, Entry(Key, Size, Packed, 0x20, Time));
    }
    void AddFolder(const AnsiString &Key) { AddFolderEntry(Key, Entry(Key, 0, 0, 0x10)); }
};

// Returns -1 for a key that is not in Folders, which the tests use as "not found".
int FolderIndex(const TArchive &A, const AnsiString &Key)
{
    return A.Folders.IndexOf(Key);
}

// Every entry's Parent is the index of its folder part, or -1 at the root; every folder a file
// path implies exists.
void ExpectParentsConsistent(const TArchive &A)
{
    // Both lists are checked against Folders, but only files must have every implied folder
    // present; the missing-folder check below applies to Files alone.
    for (const TArchiveEntries *list : {&A.Files, &A.Folders})
        for (int i = 0; i < list->Count(); ++i)
        {
            AnsiString up = MemberFolder(list->Strings(i));
            int expected = up.empty() ? -1 : FolderIndex(A, up);
            EXPECT_EQ(expected, list->Entries(i)->Parent) << list->Strings(i);
            if (list == &A.Files && !up.empty())
            {
                EXPECT_NE(-1, expected) << "missing folder " << up;
            }
        }
}

// Folders get a trailing "/" so the expected vectors show both order and kind.
std::vector<std::string> FillNames(const TArchive &A)
{
    TFiles files;
    A.FillFiles(&files);
    std::vector<std::string> names;
    for (int i = 0; i < files.Count(); ++i)
        names.push_back(files.Get(i)->GetFullName() +
                        (files.Get(i)->GetKind() == fkFolder ? "/" : ""));
    return names;
}

} // namespace

TEST(ArchiveEntry, RecordIsTheFixedSizeAndNamesAreCutSafely)
{
    TArchiveEntry e{};
    // 300 characters are cut to 255, which leaves the terminator inside the fixed-size Name field.
    SetEntryName(e, std::string(300, 'n'));
    EXPECT_EQ(255u, strlen(e.Name));
    SetEntryName(e, "short.txt");
    EXPECT_STREQ("short.txt", e.Name);
}

TEST(Archive, ConstructorDefaults)
{
    TArchive a{WindowOperationSink()};
    EXPECT_EQ(afAdd, a.AddFlags);
    EXPECT_EQ(efWithPaths, a.ExtractFlags);
    EXPECT_EQ(clNormal, a.Level);
    EXPECT_EQ(0, a.VolumeSize);
    EXPECT_EQ(0, a.OverwriteFlags);
    EXPECT_FALSE(a.OnProgress || a.OnChangeVolume || a.OnFileExists);
    EXPECT_EQ(0, a.GetCount());
    EXPECT_EQ(0, a.GetRatio());
}

TEST(Archive, SingleDeepMemberImpliesEveryFolderWithItsTime)
{
    TTestArchive a;
    // One file three levels deep must yield the folders "a" and "a\b", each stamped with the
    // file's time (77).
    a.AddFile("a\\b\\c.txt", 10, 5, Stamp(77));
    a.List();
    ASSERT_EQ(2, a.Folders.Count());
    int ia = FolderIndex(a, "a"), iab = FolderIndex(a, "a\\b");
    ASSERT_NE(-1, ia);
    ASSERT_NE(-1, iab);
    EXPECT_EQ(-1, a.Folders.Entries(ia)->Parent);
    EXPECT_EQ(ia, a.Folders.Entries(iab)->Parent);
    EXPECT_STREQ("b", a.Folders.Entries(iab)->Name);
    EXPECT_EQ(0x10u, a.Folders.Entries(iab)->Attributes);
    EXPECT_EQ(77u, a.Folders.Entries(ia)->Time.dwLowDateTime);
    EXPECT_EQ(77u, a.Folders.Entries(iab)->Time.dwLowDateTime);
    EXPECT_EQ(iab, a.Files.Entries(0)->Parent);
    // The Sorted flag stays false after List, even though the next test expects the keys in
    // case-insensitive order.
    EXPECT_FALSE(a.Folders.Sorted());
}

TEST(Archive, FoldersAreSortedWithoutCaseAndParentsMatchAfterMixedInput)
{
    TTestArchive a;
    a.AddFolder("Zeta");
    a.AddFolder("Docs\\Empty"); // listed by the archive, its parent is not
    a.AddFile("zeta\\x.txt");   // another case of a listed folder: no second entry
    a.AddFile("b\\1.txt");
    a.AddFile("b\\1a.txt");
    a.AddFile("a\\c\\2.txt");
    a.AddFile("a\\3.txt");
    a.AddFile("root.txt");
    a.List();
    std::vector<std::string> keys;
    for (int i = 0; i < a.Folders.Count(); ++i)
        keys.push_back(a.Folders.Strings(i));
    // A folder stored only as its own entry implies its parent just as a file path does.
    EXPECT_EQ((std::vector<std::string>{"a", "a\\c", "b", "Docs", "Docs\\Empty", "Zeta"}), keys);
    // Docs exists only because Docs\Empty implies it, so it is Derived, while Docs\Empty came from
    // the archive.
    EXPECT_EQ(FolderIndex(a, "Docs"), a.Folders.Entries(FolderIndex(a, "Docs\\Empty"))->Parent);
    EXPECT_TRUE(a.Folders.Derived(FolderIndex(a, "Docs")));
    EXPECT_FALSE(a.Folders.Derived(FolderIndex(a, "Docs\\Empty")));
    // Files keep the order they were added, so entry 0 is zeta\x.txt, and its Parent is the listed
    // "Zeta" despite the case.
    EXPECT_EQ(FolderIndex(a, "Zeta"), a.Files.Entries(0)->Parent);
    ExpectParentsConsistent(a);
    // Derived folders count toward GetCount just as listed ones do.
    EXPECT_EQ(a.Files.Count() + a.Folders.Count(), a.GetCount());
}

TEST(Archive, FindFolderIndexSearchesSortedKeysWithoutCase)
{
    TArchiveEntries list;
    list.SetSorted(true);
    for (const char *k : {"m", "B", "x\\y", "a", "Q"})
        list.Add(k, std::make_unique<TArchiveEntry>());
    // Sorted without case the keys are a, B, m, Q, x\y, so "A" finds 0, "b" finds 1 and "X\Y"
    // finds 4.
    EXPECT_EQ(0, FindFolderIndex(list, "A"));
    EXPECT_EQ(1, FindFolderIndex(list, "b"));
    EXPECT_EQ(4, FindFolderIndex(list, "X\\Y"));
    EXPECT_EQ(-1, FindFolderIndex(list, "c"));
    // An empty list finds nothing rather than failing.
    EXPECT_EQ(-1, FindFolderIndex(TArchiveEntries(), "a"));
}

TEST(Archive, ChangeFolderMovesOnlyToKnownFolders)
{
    TTestArchive a;
    a.AddFile("a\\b\\c.txt");
    a.AddFile("d\\e.txt");
    a.List();
    struct Case
    {
        const char *From;
        const char *Name;
        bool Result;
        const char *After;
    } cases[] = {
        {"", "..", true, ""},
        {"", "a", true, "a"},
        {"a", "b", true, "a\\b"},
        {"a", "b\\", true, "a\\b"},
        {"a\\b", "..", true, "a"},
        {"a\\b", "\\", true, ""},
        {"a\\b", "", true, ""},
        {"d", "\\a\\b", true, "a\\b"},
        {"a", "missing", false, "a"},
        {"", "\\nope", false, ""},
        {"a\\b", "\\A\\B", true, "A\\B"},
        {"a", "c.txt", false, "a"},
    };
    // "..", "\" and "" at any depth go up or to the root; a leading "\" makes the name absolute; a
    // trailing "\" is dropped. A file name or an unknown folder fails and leaves CurrentFolder as
    // it was. "\A\B" succeeds but keeps the case as typed.
    for (const Case &c : cases)
    {
        // CurrentFolder is set directly for each case, so no case depends on the one before it.
        a.CurrentFolder = c.From;
        EXPECT_EQ(c.Result, a.ChangeFolder(c.Name)) << c.From << " + " << c.Name;
        EXPECT_EQ(c.After, a.CurrentFolder) << c.From << " + " << c.Name;
    }
}

TEST(Archive, FillFilesGivesFoldersFirstAndOnlyTheCurrentFolder)
{
    TTestArchive a;
    a.AddFile("z.txt", 100);
    a.AddFile("sub\\inner.dat");
    a.AddFile("a.txt");
    a.AddFile("sub\\deeper\\x.bin");
    a.AddFolder("empty");
    a.List();
    // Folders come first, then files in the order they were added (z.txt before a.txt), and only
    // members of the root appear; x.bin sits two levels down.
    EXPECT_EQ((std::vector<std::string>{"empty/", "sub/", "z.txt", "a.txt"}), FillNames(a));
    ASSERT_TRUE(a.ChangeFolder("sub"));
    // "deeper" appears although it is only derived from sub\deeper\x.bin.
    EXPECT_EQ((std::vector<std::string>{"deeper/", "inner.dat"}), FillNames(a));
    a.CurrentFolder = "gone";
    // A CurrentFolder that matches no folder yields an empty list, not the root.
    EXPECT_TRUE(FillNames(a).empty());

    a.CurrentFolder = "";
    TFiles files;
    a.FillFiles(&files);
    // Index 2 is z.txt, after the two folders.
    TFile *z = files.Get(2);
    EXPECT_EQ(100u, z->Size);
    // The entry keeps the archive's stamp, local time; the list gets the UTC time that files on
    // disk have, which shows as that clock time again.
    SYSTEMTIME local{};
    const FILETIME stamp = Stamp(1);
    // FileTimeToSystemTime applies no time zone, so local holds the clock time as stamped.
    ASSERT_TRUE(FileTimeToSystemTime(&stamp, &local));
    EXPECT_EQ(Format("%04d-%02d-%02d %02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour,
                     local.wMinute),
              Fileutil::GetTimeFormatA(z->WriteTime, Fileutil::tfDateTime));
}

// An entry's time is the clock time the archive stamped; the list gets the moment that clock
// time was on its own date. In the tests' zone (Central European) 12:00 is 10:00 UTC on a
// summer date and 11:00 UTC on a winter one, whatever the season today; a Unix stamp comes back
// as the moment it was.
TEST(Archive, EntryTimesAreTheClockTimeOfTheirOwnDate)
{
    const auto ticks = [](const FILETIME &T) {
        // Joins the two halves into one count of 100-nanosecond ticks so FILETIMEs compare as
        // numbers.
        return (uint64_t(T.dwHighDateTime) << 32) | T.dwLowDateTime;
    };
    const auto fileTime = [](int Month, int Hour) {
        // Fields are year, month, day of week (ignored), day 15 and hour. SystemTimeToFileTime
        // applies no zone, so fileTime(m, 12) is the raw 12:00 stamp an archive would store.
        const SYSTEMTIME t{2023, WORD(Month), 0, 15, WORD(Hour), 0, 0, 0};
        FILETIME f{};
        SystemTimeToFileTime(&t, &f);
        return f;
    };
    const struct
    {
        int Month, UtcHour;
    } cases[] = {{6, 10}, {12, 11}, {3, 11}, {10, 10}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.Month);
        TTestArchive a;
        a.AddFile("m.txt", 1, 1, fileTime(c.Month, 12));
        a.List();
        TFiles files;
        a.FillFiles(&files);
        ASSERT_EQ(1, files.Count());
        EXPECT_EQ(ticks(fileTime(c.Month, c.UtcHour)), ticks(files.Get(0)->WriteTime));
        EXPECT_EQ(Format("2023-%02d-15 12:00", c.Month),
                  Fileutil::GetTimeFormatA(files.Get(0)->WriteTime, Fileutil::tfDateTime));

        const uint32_t unixSeconds =
            uint32_t((ticks(fileTime(c.Month, c.UtcHour)) - 116444736000000000ull) / 10000000ull);
        EXPECT_EQ(ticks(fileTime(c.Month, c.UtcHour)),
                  ticks(EntryTimeToUtc(UnixTimeToEntryTime(unixSeconds))));
        // UnixTimeToEntryTime yields the local clock time, 12:00, and EntryTimeToUtc takes that
        // back to the original moment.
        EXPECT_EQ(ticks(fileTime(c.Month, 12)), ticks(UnixTimeToEntryTime(unixSeconds)));
    }
}

TEST(Archive, TotalsIgnoreFoldersAndDoNotWrapAt4GB)
{
    TTestArchive a;
    a.AddFile("big1", 0xFFFFFFFFu, 0x80000000u);
    a.AddFile("d\\big2", 0xFFFFFFFFu, 0x80000000u);
    a.AddFolder("f");
    a.List();
    // 2 × 0xFFFFFFFF = 0x1FFFFFFFE and 2 × 0x80000000 = 0x100000000, both above 32 bits; folder f
    // adds nothing.
    EXPECT_EQ(0x1FFFFFFFEull, a.GetOriginalSize());
    EXPECT_EQ(0x100000000ull, a.GetPackedSize());
    EXPECT_EQ(51, a.GetRatio()); // 50.0000000116 % rounds up
    EXPECT_EQ(4, a.GetCount());  // two files, f and the derived d
}

TEST(Archive, RatioRoundsUpAndIsZeroForEmptyOriginals)
{
    struct Case
    {
        uint32_t Original, Packed;
        int Ratio;
    } cases[] = {{0, 0, 0}, {0, 7, 0}, {100, 33, 33}, {300, 100, 34}, {10, 20, 200}};
    for (const Case &c : cases)
    {
        TTestArchive a;
        // No List call: the expected totals come from the added entry alone.
        a.AddFile("f", c.Original, c.Packed);
        EXPECT_EQ(c.Ratio, a.GetRatio()) << c.Original << "/" << c.Packed;
    }
}

TEST(Archive, SafeMemberPathStripsEverythingThatLeavesTheTarget)
{
    struct Case
    {
        const char *Stored;
        const char *Safe;
        bool Unchanged;
    } cases[] = {
        {"a/b/c.txt", "a\\b\\c.txt", true},
        {"dir/", "dir", true},
        {"..\\..\\x", "x", false},
        {"../../etc/passwd", "etc\\passwd", false},
        {"a/../../b", "a\\b", false},
        {"C:\\x", "x", false},
        {"c:x", "x", false},
        {"\\x", "x", false},
        {"//server/share/x", "server\\share\\x", false},
        {"a/./b", "a\\b", true}, // harmless: only normalised
        {"./a", "a", true},
        {"a/. ./b", "a\\b", false},
        {"a/.../b", "a\\b", false},
        {"a\\\\b", "a\\b", true},
        {"*", "_", false}, // a mask to the libraries, and no file name
        {"dir/a?.txt", "dir\\a_.txt", false},
        {"name:stream", "name_stream", false},
        {"..", "", false},
        {"/", "", true}, // nothing is left to write
        {".hidden/..x", ".hidden\\..x", true},
        // Windows would write these to a device or under another name ("a." is "a").
        {"aux.txt", "aux.txt", false},
        {"sub/CON", "sub\\CON", false},
        {"nul.doc", "nul.doc", false},
        {"dir./in.txt", "dir.\\in.txt", false},
        {"a/name ", "a\\name ", false},
        {"console.txt", "console.txt", true},
    };
    for (const Case &c : cases)
    {
        // The flag starts opposite to the expected value, so the check proves SafeMemberPath
        // writes it in every case.
        bool unchanged = !c.Unchanged;
        EXPECT_EQ(c.Safe, SafeMemberPath(c.Stored, unchanged)) << c.Stored;
        EXPECT_EQ(c.Unchanged, unchanged) << c.Stored;
    }
}

TEST(Archive, AppendWildcardOnlyToFolderItems)
{
    TStringList names;
    TFile folder, file;
    folder.Attributes = FILE_ATTRIBUTE_DIRECTORY;
    names.AddObject("sub", &folder);
    names.AddObject("a.txt", &file);
    names.Add("plain");
    // Only an item whose object has the directory attribute gains "\*.*"; an item with no object
    // is left as it is.
    AppendWildcardToFolders(&names);
    EXPECT_EQ("sub\\*.*", names.Strings(0));
    EXPECT_EQ("a.txt", names.Strings(1));
    EXPECT_EQ("plain", names.Strings(2));
}

TEST(Archive, PasswordPromptCountsAsCancelledUntilOneIsInstalled)
{
    AnsiString out = "stale";
    // With no prompt installed the call returns false, as a cancel does, and clears the stale
    // output.
    EXPECT_FALSE(AskArchivePassword(out));
    EXPECT_EQ("", out);
    // The override lasts until the end of the test, so later tests see no prompt again.
    fwtest::ScopedOverride prompt(ArchivePasswordPrompt, [](AnsiString &Out, const AnsiString &) {
        Out = "secret";
        return true;
    });
    EXPECT_TRUE(AskArchivePassword(out));
    EXPECT_EQ("secret", out);
}

TEST(Archive, OpenListsOnlyAnExistingFile)
{
    struct TCounting : TArchive
    {
        TCounting() : TArchive(WindowOperationSink()) {}
        int Lists = 0;
        // List is replaced by a counter, so Open can be tested without parsing any format.
        void List() override { ++Lists; }
    } a;
    // A path that does not exist is stored in FileName, but List is never called.
    a.Open("Z:\\no\\such\\archive.zip");
    EXPECT_EQ(0, a.Lists);
    EXPECT_EQ("Z:\\no\\such\\archive.zip", a.FileName);
    char self[MAX_PATH];
    // The test's own executable is a file sure to exist; Open lists it once even though it is no
    // archive.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    a.Open(self);
    EXPECT_EQ(1, a.Lists);
}
