/*
 * Exercises the file list entries (TFile) and their owning container (TFiles) with GoogleTest.
 * Covered areas are how an entry splits a path into name and extension and derives its kind, and
 * how the list adds, finds, deletes and frees entries. Also covered are how BeginUpdate/EndUpdate
 * and the TFilesUpdate guard hold back renumbering and the OnChange event, and how Sort orders
 * folders, files and drive items by each key. The FilesTest fixture counts change events, so a
 * case can check exactly how many notifications one step fires. Every sort case is built from one
 * fixed table fed in several input orders, so each expectation must hold whatever the scan order
 * was.
 */
#include "controls/Files.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Names = std::vector<AnsiString>;

// Attribute shorthands for the case tables; the Folder bit alone is what turns an entry into a
// folder in these cases.
constexpr uint32_t Folder = FILE_ATTRIBUTE_DIRECTORY;
constexpr uint32_t Archive = FILE_ATTRIBUTE_ARCHIVE;
// FILE_ATTRIBUTE_ENCRYPTED: what NTFS reports for an encrypted file or folder.
constexpr uint32_t Encrypted = 0x4000;
// Kept 64-bit so products such as 5 * GiB (5368709120) do not wrap at 32 bits.
constexpr uint64_t GiB = 1024ull * 1024 * 1024;

// Splits a 64-bit count into the two FILETIME halves, e.g. Time(1ull << 33) gives low 0 and high
// 2. Small values leave the high half at 0, so dwLowDateTime alone identifies them.
FILETIME Time(uint64_t Value)
{
    FILETIME Result;
    Result.dwLowDateTime = static_cast<DWORD>(Value);
    Result.dwHighDateTime = static_cast<DWORD>(Value >> 32);
    return Result;
}

// Full names in list order, the form most expectations compare against; it reads through Get, so
// an out-of-range index cannot occur here.
Names FullNames(const TFiles &Files)
{
    Names Result;
    for (int i = 0; i < Files.Count(); ++i)
        Result.push_back(Files.Get(i)->GetFullName());
    return Result;
}

// A list that counts its change events.
class FilesTest : public ::testing::Test
{
  protected:
    // Installed once per test, so every change event on the fixture's list is counted.
    FilesTest()
    {
        // The sender check makes sure the event comes from this list; tests reset changes to 0
        // right before the step they measure.
        files.OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, &files);
            ++changes;
        };
    }
    // Plain files of size 1, Archive and time 0, so only the names differ between entries; each
    // call fires one change event while no bracket is open.
    void AddFiles(std::initializer_list<const char *> Names)
    {
        for (const char *Name : Names)
            files.AddFile(Name, 1, Archive, Time(0));
    }
    // Owns every entry added to it and frees them when the fixture ends.
    TFiles files;
    // Number of OnChange calls seen since the last reset.
    int changes = 0;
};

// ---------------------------------------------------------------------------------------------
// Entries

TEST(FileTest, NewEntryIsClearedWithNoPositionOrImage)
{
    TFile f;
    EXPECT_EQ(f.Index(), -1);
    EXPECT_EQ(f.ImageIndex, -1);
    EXPECT_EQ(f.Size, 0u);
    EXPECT_EQ(f.Attributes, 0u);
    // The OR of both halves is zero only when the whole time is zero.
    EXPECT_EQ(f.WriteTime.dwLowDateTime | f.WriteTime.dwHighDateTime, 0u);
    EXPECT_TRUE(f.Name().empty() && f.Ext().empty() && f.Description().empty() &&
                f.TypeName().empty());
    EXPECT_FALSE(f.Selected() || f.Dimmed || f.NameClipped || f.IsDriveItem());
    EXPECT_EQ(f.GetKind(), fkFile);
}

TEST(FileTest, KindAndFullNameFollowFolderBitAndDriveMarkOnly)
{
    struct Case
    {
        const char *name;
        const char *ext;
        uint32_t attributes;
        bool drive;
        TFileKind kind;
        const char *fullName;
    } cases[] = {
        {"readme", "txt", Archive, false, fkFile, "readme.txt"},
        {"Makefile", "", Archive, false, fkFile, "Makefile"},
        {"secret", "doc", Encrypted | Archive, false, fkFile, "secret.doc"},
        {"vault", "", Encrypted, false, fkFile, "vault"},
        {"my.docs", "", Folder, false, fkFolder, "my.docs"},
        {"private", "", Folder | Encrypted, false, fkFolder, "private"},
        {"C", "System", 0, true, fkDrive, "C:\\"},
        {"/", "Network", 0, true, fkDrive, "/:\\"},
        // The folder test comes first.
        {"odd", "", Folder, true, fkFolder, "odd"},
    };
    // Each case uses a fresh entry, and the fields are set directly, so no path splitting is
    // involved. The expected names show the joining rules: a dot only when the extension is
    // non-empty, and name plus ":\\" for a drive item with its label left out. For "odd", the
    // folder bit wins over the drive mark.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.fullName);
        TFile f;
        f.SetName(c.name);
        f.SetExt(c.ext);
        f.Attributes = c.attributes;
        f.SetDriveItem(c.drive);
        EXPECT_EQ(f.GetKind(), c.kind);
        EXPECT_EQ(f.GetFullName(), c.fullName);
    }
}

// SetFileName drops any directory part and splits a file at its last dot. A leading dot gives an
// empty name ("" + "profile"), and a trailing dot stays in the name with an empty extension.
// Folders keep the whole text as name, and a drive item keeps its old name and label.
TEST(FileTest, SetFileNameSplitsFilesAndKeepsFoldersAndDrivesWhole)
{
    struct Case
    {
        uint32_t attributes;
        bool drive;
        const char *path;
        const char *name;
        const char *ext;
    } cases[] = {
        {Archive, false, "C:\\work\\archive.tar.gz", "archive.tar", "gz"},
        {Archive, false, "notes", "notes", ""},
        {Archive, false, "C:\\a.b\\plain", "plain", ""},
        {Archive, false, ".profile", "", "profile"},
        // Made by another system: the dot stays, or the full name would be another file's.
        {Archive, false, "C:\\x\\name.", "name.", ""},
        {Archive, false, "a.b.", "a.b.", ""},
        {Encrypted, false, "secret.doc", "secret", "doc"},
        {Folder, false, "new.folder.name", "new.folder.name", ""},
        {0, true, "X:\\other.txt", "C", "System"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.path);
        TFile f;
        f.SetName("C");
        // Prefilling "C"/"System" lets the drive case show that SetFileName leaves those values
        // untouched. The folder case starts with no extension.
        f.SetExt(c.attributes == Folder ? "" : "System");
        f.Attributes = c.attributes;
        f.SetDriveItem(c.drive);
        f.SetFileName(c.path);
        EXPECT_EQ(f.Name(), c.name);
        EXPECT_EQ(f.Ext(), c.ext);
    }
}

// ---------------------------------------------------------------------------------------------
// Adding, getting, deleting

TEST_F(FilesTest, AddFileSplitsFilesAndStoresFoldersWhole)
{
    // Sizes, attributes and times differ per entry so each field can be traced back to its call.
    files.AddFile("archive.tar.gz", 100, Archive, Time(7));
    files.AddFile("my.docs", 100, Folder, Time(8));
    files.AddFile("LICENSE", 30, Archive, Time(9));
    files.AddFile("secret.doc", 5 * GiB, Encrypted | Archive, Time(10));
    files.AddFile("name.", 1, Archive, Time(11)); // "name" would be another file

    // The folder's expected size is 0 although 100 was passed, so AddFile does not keep a size for
    // folders.
    struct Expect
    {
        const char *name;
        const char *ext;
        uint64_t size;
        TFileKind kind;
    } expected[] = {
        {"archive.tar", "gz", 100, fkFile}, {"my.docs", "", 0, fkFolder},
        {"LICENSE", "", 30, fkFile},        {"secret", "doc", 5 * GiB, fkFile},
        {"name.", "", 1, fkFile},
    };
    ASSERT_EQ(files.Count(), 5);
    // The trailing dot must survive the round trip through AddFile and GetFullName.
    EXPECT_EQ(files.Get(4)->GetFullName(), "name.");
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const TFile *f = files.Get(i);
        EXPECT_EQ(f->Name(), expected[i].name);
        EXPECT_EQ(f->Ext(), expected[i].ext);
        EXPECT_EQ(f->Size, expected[i].size);
        EXPECT_EQ(f->GetKind(), expected[i].kind);
        EXPECT_EQ(f->Index(), i);
        // Entry i was added with Time(7 + i), so the low half follows its position.
        EXPECT_EQ(f->WriteTime.dwLowDateTime, 7u + i);
    }
    EXPECT_EQ(files.Get(3)->Attributes, Encrypted | Archive); // kept as reported
    // One event per AddFile, five in all.
    EXPECT_EQ(changes, 5);
}

TEST_F(FilesTest, AddDriveMakesDriveItemsWithLabel)
{
    // A drive's second argument becomes its Ext; the size is optional and set only for the second
    // drive.
    files.AddDrive("C", "System");
    files.AddDrive("/", "Network", 4);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Get(0)->GetKind(), fkDrive);
    EXPECT_EQ(files.Get(0)->Ext(), "System");
    EXPECT_EQ(files.Get(1)->GetFullName(), "/:\\");
    EXPECT_EQ(files.Get(1)->Size, 4u);
}

TEST_F(FilesTest, ParentEntryGoesToTheTopWhereverItArrives)
{
    AddFiles({"b.txt", "a.txt"});
    files.Add("sub", "", Folder, Time(0), 0);
    // Three entries already precede it, yet AddFile places ".." at index 0 and returns the stored
    // entry.
    EXPECT_EQ(files.AddFile("..", 0, Folder, Time(0))->Index(), 0);
    // A second ".." is an ordinary entry.
    files.Add("..", "", Folder, Time(0), 0);
    // Only the first ".." is moved to the top; the later one, added with Add, stays where it
    // arrived.
    EXPECT_EQ(FullNames(files), (Names{"..", "b.txt", "a.txt", "sub", ".."}));
}

TEST_F(FilesTest, GetAndDeleteOutsideTheListRaiseAndChangeNothing)
{
    AddFiles({"a.txt", "b.txt"});
    changes = 0;
    // Below zero, exactly Count, and far past the end.
    for (int bad : {-1, 2, 1000})
    {
        SCOPED_TRACE(bad);
        try
        {
            files.Get(bad);
            ADD_FAILURE() << "Get did not raise";
        }
        catch (const ERangeError &e)
        {
            EXPECT_STREQ(e.what(), "List index of bounds!");
        }
        try
        {
            files.Delete(bad);
            ADD_FAILURE() << "Delete did not raise";
        }
        catch (const ERangeError &e)
        {
            EXPECT_STREQ(e.what(), "List index of bounds!");
        }
    }
    // A failed Get or Delete leaves the contents and the event count untouched.
    EXPECT_EQ(FullNames(files), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(changes, 0);
}

TEST_F(FilesTest, AddObjectRefusesNoEntry)
{
    // A null entry is refused with std::invalid_argument, and the count stays 0.
    EXPECT_THROW(files.AddObject(nullptr), std::invalid_argument);
    EXPECT_EQ(files.Count(), 0);
}

TEST_F(FilesTest, DeleteAtEveryPositionClosesTheGapAndRenumbers)
{
    const Names all{"a.txt", "b.txt", "c.txt", "d.txt"};
    // A fresh four-entry list for each position, e.g. deleting at 1 leaves a, c and d numbered 0
    // to 2.
    for (size_t pos = 0; pos < all.size(); ++pos)
    {
        SCOPED_TRACE(pos);
        files.Clear();
        for (const AnsiString &n : all)
            files.AddFile(n, 1, Archive, Time(0));
        changes = 0;
        files.Delete(static_cast<int>(pos));
        Names expected = all;
        expected.erase(expected.begin() + pos);
        EXPECT_EQ(FullNames(files), expected);
        for (int i = 0; i < files.Count(); ++i)
            EXPECT_EQ(files.Get(i)->Index(), i);
        // One event per Delete when no bracket is open.
        EXPECT_EQ(changes, 1);
    }
}

// An entry that reports when it is freed.
class TrackedFile : public TFile
{
  public:
    explicit TrackedFile(int &Freed) : freed(Freed) {}
    ~TrackedFile() override { ++freed; }

  private:
    int &freed;
};

// Ownership trace: Delete(2) frees one entry, Clear frees the other four (total 5), and the entry
// added after Clear is freed when the list leaves scope (total 6).
TEST_F(FilesTest, ListFreesItsEntriesOnDeleteClearAndDestruction)
{
    int freed = 0;
    {
        TFiles list;
        for (int i = 0; i < 5; ++i)
            list.AddObject(new TrackedFile(freed));
        list.Delete(2);
        EXPECT_EQ(freed, 1);
        int before = 0;
        // A new handler just before Clear proves that Clear itself fires no event.
        list.OnChange = [&before](TObject *) { ++before; };
        list.Clear();
        EXPECT_EQ(freed, 5);
        EXPECT_EQ(list.Count(), 0);
        // Clear also releases the storage, not just the entries.
        EXPECT_EQ(list.Capacity(), 0);
        EXPECT_EQ(before, 0); // Clear fires nothing
        list.AddObject(new TrackedFile(freed));
    }
    EXPECT_EQ(freed, 6);
}

// DeleteWhere asks the predicate once per entry in list order, even for entries it goes on to
// remove. It returns how many were removed, frees exactly those, renumbers the rest and fires one
// event only when something went.
TEST_F(FilesTest, DeleteWhereAsksInOrderFreesWhatGoesAndRenumbersOnce)
{
    const Names all{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    struct Case
    {
        const char *What;
        Names Removed;
    };
    for (const Case &c :
         {Case{"none", {}}, Case{"first and last", {"a.txt", "e.txt"}},
          Case{"a run in the middle", {"b.txt", "c.txt", "d.txt"}}, Case{"all", all}})
    {
        SCOPED_TRACE(c.What);
        files.Clear();
        int freed = 0;
        for (const AnsiString &n : all)
        {
            // The name is set before AddObject, so GetFullName gives the plain file name inside
            // the predicate.
            auto *f = new TrackedFile(freed);
            f->SetFileName(n);
            files.AddObject(f);
        }
        changes = 0;
        Names asked;
        const int removed = files.DeleteWhere([&](const TFile &Item) {
            asked.push_back(Item.GetFullName());
            return std::find(c.Removed.begin(), c.Removed.end(), Item.GetFullName()) !=
                   c.Removed.end();
        });
        // The predicate saw every entry once, in the original order, whatever was removed.
        EXPECT_EQ(asked, all);
        EXPECT_EQ(removed, static_cast<int>(c.Removed.size()));
        EXPECT_EQ(freed, removed);
        Names expected;
        for (const AnsiString &n : all)
            if (std::find(c.Removed.begin(), c.Removed.end(), n) == c.Removed.end())
                expected.push_back(n);
        EXPECT_EQ(FullNames(files), expected);
        for (int i = 0; i < files.Count(); ++i)
            EXPECT_EQ(files.Get(i)->Index(), i);
        EXPECT_EQ(changes, removed > 0 ? 1 : 0);
    }
}

TEST_F(FilesTest, CapacityGrowsInSmallStepsThenByAQuarter)
{
    // 4 while at most 8, 16 while at most 64, then a quarter.
    const int steps[] = {4, 8, 12, 28, 44, 60, 76, 95, 118};
    int count = 0;
    // Each pass fills to the current capacity, so the next add forces growth: 0, 4, 8 by 4, then
    // 12, 28, 44, 60, 76 by 16, then 76 + 19 = 95 and 95 + 23 = 118.
    for (int capacity : steps)
    {
        while (files.Count() < capacity)
            files.AddFile("x", 0, Archive, Time(0));
        EXPECT_EQ(files.Capacity(), capacity) << "at " << count;
        count = files.Count();
    }
    // A request at least as large is honoured; a request below Count is only checked not to drop
    // under Count.
    files.SetCapacity(100000);
    EXPECT_GE(files.Capacity(), 100000);
    files.SetCapacity(1);
    EXPECT_GE(files.Capacity(), files.Count());
}

// ---------------------------------------------------------------------------------------------
// Look-up, counts and totals

TEST_F(FilesTest, IndexOfNameComparesFullNamesIgnoringCase)
{
    // Two "readme.txt" entries differing in case check which match is returned.
    files.Add("..", "", Folder, Time(0), 0);
    files.Add("My.Docs", "", Folder, Time(0), 0);
    files.Add("README", "txt", Archive, Time(0), 0);
    files.Add("secret", "doc", Encrypted, Time(0), 0);
    files.Add("Makefile", "", Archive, Time(0), 0);
    files.Add("readme", "TXT", Archive, Time(0), 0);
    files.AddDrive("C", "System");
    files.AddDrive("/", "Network", 4);

    struct Case
    {
        const char *text;
        int index;
    } cases[] = {
        {"readme.TXT", 2}, // the first of two matches
        {"my.docs", 1},    {"..", 0},   {"SECRET.DOC", 3}, {"makefile", 4},
        {"c:\\", 6},       {"/:\\", 7}, {"C", -1},         {"secret:\\", -1},
        {"readme", -1},    {"", -1},    {"Makefile.", -1},
    };
    // Matching is by full name ignoring case, first match first. A drive matches only its "C:\\"
    // form, never the bare "C", and "Makefile." does not match "Makefile".
    for (const Case &c : cases)
        EXPECT_EQ(files.IndexOfName(c.text), c.index) << c.text;
}

// Each case rebuilds the list so the encrypted entries are either absent or present.
TEST_F(FilesTest, CountsAndTotalKeepEncryptedFilesAsFilesAndSizesAbove4GiB)
{
    struct Case
    {
        bool withEncrypted;
        int folders, files, drives;
        uint64_t total;
    } cases[] = {
        {false, 3, 2, 2, 5 * GiB + 300},
        {true, 3, 4, 2, 5 * GiB + 300 + (4 * GiB + 1) + 7},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.withEncrypted);
        files.Clear();
        // Folders counted: "..", "sub" and the encrypted "locked", three in both cases. Encrypted
        // files count as files.
        files.Add("..", "", Folder, Time(0), 0);
        files.AddFile("sub", 0, Folder, Time(0));
        files.AddFile("locked", 0, Folder | Encrypted, Time(0));
        files.AddFile("movie.mkv", 5 * GiB, Archive, Time(0));
        files.AddFile("notes.txt", 300, Archive, Time(0));
        if (c.withEncrypted)
        {
            files.AddFile("vault.bin", 4 * GiB + 1, Encrypted | Archive, Time(0));
            files.AddFile("key", 7, Encrypted, Time(0));
        }
        files.AddDrive("C", "System");
        // The drive's size of 4 is left out of the total, as are folders; only file sizes are
        // summed, e.g. 5 GiB + 300 without the encrypted files.
        files.AddDrive("/", "Network", 4);
        EXPECT_EQ(files.CountOf(fkFolder), c.folders);
        EXPECT_EQ(files.CountOf(fkFile), c.files);
        EXPECT_EQ(files.CountOf(fkDrive), c.drives);
        EXPECT_EQ(files.TotalFileSize(), c.total);
    }
}

// ---------------------------------------------------------------------------------------------
// Update bracket

TEST_F(FilesTest, BracketDefersRenumberingAndTheEventToTheOutermostEnd)
{
    // Brackets nest: after two BeginUpdate calls, one EndUpdate still leaves the list updating.
    files.BeginUpdate();
    files.BeginUpdate();
    EXPECT_TRUE(files.IsUpdating());
    AddFiles({"a.txt", "b.txt"});
    // Changed inside a bracket fires nothing.
    files.Changed();
    EXPECT_EQ(changes, 0);
    // New entries keep index -1 until the outermost EndUpdate renumbers them.
    EXPECT_EQ(files.Get(1)->Index(), -1);

    files.EndUpdate();
    EXPECT_TRUE(files.IsUpdating());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(files.Get(1)->Index(), -1);

    files.EndUpdate();
    EXPECT_FALSE(files.IsUpdating());
    // The outermost end fires exactly one event for all the adds and the Changed call.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(files.Get(0)->Index(), 0);
    EXPECT_EQ(files.Get(1)->Index(), 1);

    // With no bracket open EndUpdate still renumbers and notifies, and stays at zero.
    files.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(files.IsUpdating());
    files.BeginUpdate();
    EXPECT_TRUE(files.IsUpdating());
    files.EndUpdate();
    EXPECT_EQ(changes, 3);
}

TEST_F(FilesTest, DeleteInsideABracketRenumbersAtItsEnd)
{
    AddFiles({"a.txt", "b.txt", "c.txt"});
    changes = 0;
    {
        // The guard opens a bracket when constructed and closes it when destroyed.
        TFilesUpdate update(files);
        files.Delete(0);
        // The remaining entry still carries its old index 1 until the bracket closes.
        EXPECT_EQ(files.Get(0)->Index(), 1);
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(files.Get(0)->Index(), 0);
    EXPECT_EQ(files.Get(1)->Index(), 1);
    EXPECT_EQ(changes, 1);
}

// An exception leaving the guard's scope still closes the bracket, and the deferred event and
// renumbering happen on the way out.
TEST_F(FilesTest, UpdateGuardClosesTheBracketWhenAnExceptionPasses)
{
    try
    {
        TFilesUpdate update(files);
        AddFiles({"a.txt"});
        throw std::runtime_error("scan failed");
    }
    catch (const std::runtime_error &)
    {
    }
    EXPECT_FALSE(files.IsUpdating());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(files.Get(0)->Index(), 0);

    // A failing change handler during unwinding does not replace the first exception.
    files.OnChange = [](TObject *) { throw std::logic_error("handler"); };
    EXPECT_THROW(
        {
            TFilesUpdate update(files);
            throw std::runtime_error("first");
        },
        std::runtime_error);
    EXPECT_FALSE(files.IsUpdating());
}

// ---------------------------------------------------------------------------------------------
// Sort

// The mixed listing every sort case starts from, in scan order: folders with "..", files,
// drive items. Sizes above 4 GiB and an encrypted file check that neither is truncated nor
// taken for a drive item.
struct Entry
{
    // Passed to SetFileName through AddFile; for drive items it is the drive name.
    const char *fileName;
    uint32_t attributes;
    uint64_t size;
    // Raw count given to Time. Equal sizes (300) and times (50) on the two "notes" files exercise
    // the tie-breaks.
    uint64_t time;
    bool drive;
};
// The numbers on the right are the indexes used by inputOrders.
const Entry entries[] = {
    {"..", Folder, 0, 0, false},                                 // 0
    {"Beta", Folder, 0, 300, false},                             // 1
    {"alpha", Folder, 0, 100, false},                            // 2
    {"gamma.d", Folder, 0, 200, false},                          // 3
    {"notes.txt", Archive, 300, 50, false},                      // 4
    {"Apple.zip", Archive, 5 * GiB, 400, false},                 // 5
    {"zeta", Archive, 20, 10, false},                            // 6
    {"notes.doc", Archive, 300, 50, false},                      // 7
    {"secret.bin", Encrypted | Archive, 4 * GiB + 1, 20, false}, // 8
    {"C", 0, 0, 0, true},                                        // 9
    {"/", 0, 4, 0, true},                                        // 10
};

// Input orders: the scan's own, reversed, ".." among or after the others, kinds interleaved.
const std::vector<std::vector<int>> inputOrders = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
    {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
    {5, 9, 2, 0, 8, 1, 10, 6, 3, 4, 7}, {4, 0, 8, 3, 7, 6, 1, 5, 2, 10, 9},
};

// Built inside a bracket, so filling fires one event at the end; the sort test installs its
// counter only afterwards, so that event is not counted.
void Fill(TFiles &Files, const std::vector<int> &Order)
{
    TFilesUpdate update(Files);
    for (int i : Order)
    {
        const Entry &e = entries[i];
        if (e.drive)
            Files.AddDrive(e.fileName, "label", e.size);
        else
            Files.AddFile(e.fileName, e.size, e.attributes, Time(e.time));
    }
}

// One sort key and direction, with the order expected after sorting.
struct SortCase
{
    TFileSortType type;
    bool descend;
    Names expected; // without the drive items, which keep their input order at the end
};

class FilesSortTest : public ::testing::TestWithParam<SortCase>
{
};

// Each input order builds a fresh list, sorts it once and expects one event, full renumbering and
// the same result.
TEST_P(FilesSortTest, OrdersGroupsAndKeepsParentFirstForAnyInputOrder)
{
    const SortCase &c = GetParam();
    for (const auto &order : inputOrders)
    {
        SCOPED_TRACE(::testing::PrintToString(order));
        TFiles files;
        Fill(files, order);
        int changes = 0;
        files.OnChange = [&changes](TObject *) { ++changes; };
        files.Sort(c.type, c.descend);

        Names expected = c.expected;
        // Drive names are appended in input order, e.g. the reversed order expects "/:\\" before
        // "C:\\".
        for (int i : order)
            if (entries[i].drive)
                expected.push_back(AnsiString(entries[i].fileName) + ":\\");
        EXPECT_EQ(FullNames(files), expected);
        EXPECT_EQ(changes, 1);
        for (int i = 0; i < files.Count(); ++i)
            ASSERT_EQ(files.Get(i)->Index(), i);
    }
}

// Folders sort by name ignoring case with ".." pinned first; in the descending list ".." stays
// first too.
const Names nameFolders{"..", "alpha", "Beta", "gamma.d"};
const Names nameFoldersDown{"..", "gamma.d", "Beta", "alpha"};

// Concatenation of A then B, used to put the folder block ahead of the file block.
Names Join(const Names &A, const Names &B)
{
    Names r = A;
    r.insert(r.end(), B.begin(), B.end());
    return r;
}

// Worked traces from the table: by size ascending, zeta (20) comes first, then the two 300-byte
// notes with doc before txt, then secret.bin and Apple.zip. By time ascending, folders go alpha
// 100, gamma.d 200, Beta 300. Descending, the notes tie reverses as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, FilesSortTest,
    ::testing::Values(
        SortCase{fstName, false,
                 Join(nameFolders, {"Apple.zip", "notes.doc", "notes.txt", "secret.bin", "zeta"})},
        SortCase{
            fstName, true,
            Join(nameFoldersDown, {"zeta", "secret.bin", "notes.txt", "notes.doc", "Apple.zip"})},
        SortCase{fstExt, false,
                 Join(nameFolders, {"zeta", "secret.bin", "notes.doc", "notes.txt", "Apple.zip"})},
        SortCase{
            fstExt, true,
            Join(nameFoldersDown, {"Apple.zip", "notes.txt", "notes.doc", "secret.bin", "zeta"})},
        // Folders by name, files by size; equal sizes fall back to name, then extension.
        SortCase{fstSize, false,
                 Join(nameFolders, {"zeta", "notes.doc", "notes.txt", "secret.bin", "Apple.zip"})},
        SortCase{
            fstSize, true,
            Join(nameFoldersDown, {"Apple.zip", "secret.bin", "notes.txt", "notes.doc", "zeta"})},
        // Folders by time too; equal times fall back to name, then extension.
        SortCase{fstTime,
                 false,
                 {"..", "alpha", "gamma.d", "Beta", "zeta", "secret.bin", "notes.doc", "notes.txt",
                  "Apple.zip"}},
        SortCase{fstTime,
                 true,
                 {"..", "Beta", "gamma.d", "alpha", "Apple.zip", "notes.txt", "notes.doc",
                  "secret.bin", "zeta"}}));

// Input order 4 puts "..", entry 0, in fourth place, so a first place in the result comes from
// insertion, not from sorting.
TEST_F(FilesTest, SortNoneKeepsTheOrderAndFiresNothing)
{
    Fill(files, inputOrders[4]);
    const Names before = FullNames(files);
    changes = 0;
    // No key means no reordering and no event, in either direction.
    files.Sort(fstNone, false);
    files.Sort(fstNone, true);
    EXPECT_EQ(FullNames(files), before);
    EXPECT_EQ(changes, 0);
    // The insertion path already put ".." on top.
    EXPECT_EQ(before.front(), "..");
}

// With ".." as the only folder, only the files are reordered.
TEST_F(FilesTest, SortWithParentAsOnlyFolderOrWithoutParent)
{
    files.Add("..", "", Folder, Time(0), 0);
    AddFiles({"b.txt", "a.txt"});
    files.Sort(fstName, true);
    EXPECT_EQ(FullNames(files), (Names{"..", "b.txt", "a.txt"}));

    // At a root there is no parent entry: every folder takes part.
    files.Clear();
    files.AddFile("alpha", 0, Folder, Time(0));
    files.AddFile("Beta", 0, Folder, Time(0));
    // Without a real "..", "..x" is an ordinary folder and takes part in the name sort.
    files.AddFile("..x", 0, Folder, Time(0));
    files.Sort(fstName, true);
    EXPECT_EQ(FullNames(files), (Names{"Beta", "alpha", "..x"}));
}

// "dup.txt" and "DUP.TXT" compare equal on name and extension; both must stay, with their relative
// order left open.
TEST_F(FilesTest, EntriesEqualOnEveryKeyStayInTheList)
{
    AddFiles({"dup.txt", "b.txt", "DUP.TXT", "a.txt"});
    files.Sort(fstName, false);
    const Names names = FullNames(files);
    EXPECT_EQ(names[0], "a.txt");
    EXPECT_EQ(names[1], "b.txt");
    EXPECT_EQ(Names(names.begin() + 2, names.end()).size(), 2u);
    EXPECT_EQ(lstrcmpiA(names[2].c_str(), "dup.txt"), 0);
    EXPECT_EQ(lstrcmpiA(names[3].c_str(), "dup.txt"), 0);
    EXPECT_NE(names[2], names[3]);
}

// A large listing full of ties: every key and direction gives a permutation of the input in
// which each neighbouring pair is in order.
TEST_F(FilesTest, LargeListingsSortIntoOrderWithoutLosingEntries)
{
    // A fixed seed keeps the listing the same on every run; pick returns 0 to n - 1.
    std::mt19937 random(42);
    auto pick = [&random](size_t n) { return static_cast<int>(random() % n); };
    // Texts the locale orders unlike a byte compare: hyphens and apostrophes, accents (code page
    // 1252, in octal), sharp s, digits, blanks and underscores.
    const char *stems[] = {"a",     "B",    "c",       "ab",     "Ab",          "b",
                           "co-op", "coop", "O'Brien", "obrien", "\311b\350ne", "ebene",
                           "a_b",   "a b",  "10",      "9",      "stra\337e",   "strasse"};
    const char *exts[] = {"", "txt", "TXT", "doc", "z"};
    Names all;
    {
        TFilesUpdate update(files);
        for (int i = 0; i < 3000; ++i)
        {
            // About one entry in five is a folder, and files get an extension three times in four,
            // which yields many equal names.
            const bool folder = pick(5) == 0;
            AnsiString name = stems[pick(std::size(stems))];
            if (!folder && pick(4) != 0)
                name = name + "." + exts[pick(5)];
            // Sizes are either 0 to 2 or just above 5 GiB, so sizes tie often and the large ones
            // use the high bits.
            const uint64_t size = pick(3) == 0 ? 5 * GiB + pick(3) : pick(3);
            // Times are k << 33 for k from 0 to 3, i.e. high halves 0, 2, 4 and 6 with the low
            // half 0, so only the high half orders them.
            files.AddFile(name, size, folder ? Folder : (pick(2) ? Encrypted : Archive),
                          Time(static_cast<uint64_t>(pick(4)) << 33));
        }
        // Added last, yet expected first after every sort.
        files.AddFile("..", 0, Folder, Time(0));
        files.AddDrive("C", "System");
    }
    // Sorted copy of the names, compared after each sort to prove nothing was lost or duplicated.
    all = FullNames(files);
    std::sort(all.begin(), all.end());
    // Includes "..", so positions 0 to folders - 1 hold folders, then files, and the last slot
    // holds the drive.
    const int folders = files.CountOf(fkFolder);

    auto byName = [](const TFile &A, const TFile &B) {
        int r = lstrcmpiA(A.Name().c_str(), B.Name().c_str());
        return r ? r : lstrcmpiA(A.Ext().c_str(), B.Ext().c_str());
    };
    for (TFileSortType type : {fstName, fstExt, fstSize, fstTime})
        for (bool descend : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << type << " " << descend);
            files.Sort(type, descend);
            Names now = FullNames(files);
            EXPECT_EQ(now.front(), "..");
            EXPECT_EQ(now.back(), "C:\\");
            std::sort(now.begin(), now.end());
            EXPECT_EQ(now, all);
            // Starting at 2 skips the pair with the pinned "..", and stopping before Count - 1
            // skips the drive.
            for (int i = 2; i < files.Count() - 1; ++i)
            {
                const TFile &a = *files.Get(i - 1);
                const TFile &b = *files.Get(i);
                const bool bothFolders = i < folders;
                // The only pair that crosses a group is the last folder with the first file.
                if (i == folders)
                {
                    ASSERT_EQ(a.GetKind(), fkFolder);
                    ASSERT_EQ(b.GetKind(), fkFile);
                    continue;
                }
                // Folders are ordered by name under every key except time, matching the fixed
                // cases.
                const TFileSortType key = bothFolders && type != fstTime ? fstName : type;
                int r = 0;
                // Size or time decide first; on a tie the name comparison below, then the
                // extension, breaks it.
                if (key == fstSize && a.Size != b.Size)
                    r = a.Size < b.Size ? -1 : 1;
                else if (key == fstTime && CompareFileTime(&a.WriteTime, &b.WriteTime) != 0)
                    r = CompareFileTime(&a.WriteTime, &b.WriteTime);
                else if (key == fstExt)
                {
                    // The extension key falls back to the name when extensions match.
                    r = lstrcmpiA(a.Ext().c_str(), b.Ext().c_str());
                    if (r == 0)
                        r = lstrcmpiA(a.Name().c_str(), b.Name().c_str());
                }
                else
                    r = byName(a, b);
                // Ties (r == 0) are allowed in both directions; otherwise the sign must match the
                // direction.
                ASSERT_TRUE(descend ? r >= 0 : r <= 0)
                    << i << " " << a.GetFullName() << " / " << b.GetFullName();
            }
        }
}

} // namespace
