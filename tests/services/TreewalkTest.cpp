/*
 * Drives Fileutil::WalkFolder over folder listings held in memory and checks how it combines each
 * entry's visit result, the listing's own ending code, refused names, cancellation and over-long
 * paths into one folder result. ListedFolder plays the visitor's List function: it hands each name
 * to the walker's entry callback and then reports its Ending code, so each test sets exactly what
 * the walker sees. Each test fills a TFolderVisitor with List, Visit and, where needed, Refused or
 * CancelRequested, runs WalkFolder on Folder, and compares the returned code and the order of
 * names passed to Visit.
 */
#include "services/Treewalk.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Every listing is expected for this path, and its 9 characters set the name lengths in the
// path-limit tests below.
const AnsiString Folder = "C:\\walked";

// A folder listed from memory: its entries in order, then the listing ends with Ending (an
// error when it broke off before its end).
struct ListedFolder
{
    std::vector<std::string> Names;
    DWORD Ending = ERROR_SUCCESS;

    // Hands the names to Fn in order, each as an entry with only the archive attribute; when Fn
    // returns false the listing stops and reports success, so any stop code must come from the
    // walker itself, not from here.
    DWORD operator()(const AnsiString &Listed, const Fileutil::TEntryFunc &Fn) const
    {
        EXPECT_EQ(Listed, Folder);
        for (const std::string &name : Names)
        {
            // Zero-filled so the copied name stays terminated: strncpy writes at most MAX_PATH - 1
            // bytes, and the last byte keeps its zero.
            WIN32_FIND_DATAA data{};
            data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
            std::strncpy(data.cFileName, name.c_str(), MAX_PATH - 1);
            if (!Fn(Fileutil::TFolderEntry{data}))
                return ERROR_SUCCESS;
        }
        return Ending;
    }
};

// One row of the walk rules: Ending is the listing's closing code, Expected the walk's result, and
// Visited the names Visit must see, in order.
struct WalkCase
{
    const char *What;
    // Each entry's name and the result its visit gives.
    std::vector<std::pair<std::string, int>> Entries;
    DWORD Ending;
    int Expected;
    std::vector<std::string> Visited;
};

// Lets gtest print a case by its description instead of dumping its bytes.
void PrintTo(const WalkCase &Case, std::ostream *Out)
{
    *Out << Case.What;
}

class WalkTest : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(WalkTest, TheFolderResultFollowsFromItsEntriesAndItsListing)
{
    const WalkCase &c = GetParam();
    ListedFolder listed;
    // The listing gets only the names; the results stay in c.Entries and are looked up by name in
    // Visit.
    for (const auto &[name, result] : c.Entries)
        listed.Names.push_back(name);
    listed.Ending = c.Ending;

    std::vector<std::string> visited;
    Fileutil::TFolderVisitor visitor;
    visitor.List = listed;
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
        EXPECT_EQ(Path, Folder + "\\" + Entry.Name());
        visited.push_back(Entry.Name());
        // Returns the result configured for the visited name, or 0 for a name with none, so an
        // unexpected entry counts as a success.
        for (const auto &[name, result] : c.Entries)
            if (name == Entry.Name())
                return result;
        return 0;
    };

    EXPECT_EQ(Fileutil::WalkFolder(Folder, visitor), c.Expected) << c.What;
    EXPECT_EQ(visited, c.Visited) << c.What;
}

// Reading the rows: -1 from Visit marks a skipped entry and makes the folder -1 even when later
// entries return 0; a positive error stops the walk at once, so "c" is never visited in the second
// row; a listing that ends in error gives that error, even over a skip.
INSTANTIATE_TEST_SUITE_P(
    Rules, WalkTest,
    ::testing::Values(WalkCase{"a skipped entry makes the folder skipped, whatever came last",
                               {{"a", -1}, {"b", 0}},
                               ERROR_SUCCESS,
                               -1,
                               {"a", "b"}},
                      WalkCase{"an error after a skipped entry ends the walk and is its result",
                               {{"a", -1}, {"b", ERROR_WRITE_FAULT}, {"c", 0}},
                               ERROR_SUCCESS,
                               ERROR_WRITE_FAULT,
                               {"a", "b"}},
                      WalkCase{"a listing that broke off is an error though every entry went well",
                               {{"a", 0}},
                               ERROR_NETNAME_DELETED,
                               ERROR_NETNAME_DELETED,
                               {"a"}},
                      WalkCase{"a listing that broke off outweighs a skipped entry",
                               {{"a", -1}},
                               ERROR_NETNAME_DELETED,
                               ERROR_NETNAME_DELETED,
                               {"a"}}));

// An entry that cannot be reached by its name: what the name is, and why.
struct RefusedCase
{
    const char *What;
    std::string Name;
    int Reason;
};

void PrintTo(const RefusedCase &Case, std::ostream *Out)
{
    *Out << Case.What;
}

class RefusedTest : public ::testing::TestWithParam<RefusedCase>
{
};

// The entries around the refused one: "before" is reached first, "after" only when the refused
// entry did not end the walk.
std::vector<std::string> Around(const std::string &Refused)
{
    return {"before", Refused, "after"};
}

TEST_P(RefusedTest, IsNeverVisitedAndEndsTheWalkUnlessTheCallerPassesOver)
{
    const RefusedCase &c = GetParam();
    std::vector<std::string> visited;
    Fileutil::TFolderVisitor visitor;
    visitor.List = ListedFolder{Around(c.Name)};
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &) {
        visited.push_back(Entry.Name());
        return 0;
    };

    // Without a Refused handler the walk stops at the refused name with its reason, so only
    // "before" reaches Visit.
    EXPECT_EQ(Fileutil::WalkFolder(Folder, visitor), c.Reason);
    EXPECT_EQ(visited, std::vector<std::string>{"before"});

    // Second run with the same List: a Refused handler that hands off to PassOver turns the
    // refusal into success, so the walk goes on to "after", and the handler sees the reason
    // exactly once.
    visited.clear();
    std::vector<int> reasons;
    visitor.Refused = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path, int Reason) {
        EXPECT_EQ(Path, Folder + "\\" + Entry.Name());
        reasons.push_back(Reason);
        return Fileutil::PassOver(Entry, Path, Reason);
    };
    EXPECT_EQ(Fileutil::WalkFolder(Folder, visitor), 0);
    EXPECT_EQ(visited, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(reasons, std::vector<int>{c.Reason});
}

// The last name has MAX_PATH - 9 - 1 = 250 characters, so Folder, the backslash and the name come
// to 260, exactly MAX_PATH, with no room left for the terminator.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedTest,
    ::testing::Values(
        RefusedCase{"a character the code page cannot hold", "caf?.txt", ERROR_INVALID_NAME},
        RefusedCase{"a trailing dot, which names another file", "name.", ERROR_INVALID_NAME},
        RefusedCase{"a device", "aux.txt", ERROR_INVALID_NAME},
        RefusedCase{"a path of MAX_PATH characters", std::string(MAX_PATH - Folder.size() - 1, 'n'),
                    ERROR_FILENAME_EXCED_RANGE}));

TEST(WalkCancel, CancelBeforeAnEntryEndsTheWalkWithoutVisitingIt)
{
    std::vector<std::string> visited;
    Fileutil::TFolderVisitor visitor;
    visitor.List = ListedFolder{{"a", "b"}};
    // False until something has been visited, so "a" is visited and the check before "b" cancels.
    visitor.CancelRequested = [&] { return !visited.empty(); };
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &) {
        visited.push_back(Entry.Name());
        return 0;
    };
    EXPECT_EQ(Fileutil::WalkFolder(Folder, visitor), ERROR_CANCELLED);
    EXPECT_EQ(visited, std::vector<std::string>{"a"});
}

TEST(WalkLimit, AFolderWhoseListingPatternIsTooLongIsNotListed)
{
    // 9 + 1 + 246 = 256 characters, itself under MAX_PATH, so the refusal must come from the
    // longer pattern WalkFolder would list with; the List below fails the test if it is ever
    // called.
    const AnsiString deep = Folder + "\\" + std::string(MAX_PATH - Folder.size() - 5, 'd');
    Fileutil::TFolderVisitor visitor;
    visitor.List = [](const AnsiString &, const Fileutil::TEntryFunc &) -> DWORD {
        ADD_FAILURE() << "listed";
        return ERROR_SUCCESS;
    };
    visitor.Visit = [](const Fileutil::TFolderEntry &, const AnsiString &) { return 0; };
    EXPECT_EQ(Fileutil::WalkFolder(deep, visitor), ERROR_FILENAME_EXCED_RANGE);
}

} // namespace
