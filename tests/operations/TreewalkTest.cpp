/*
 * Checks how WalkFolder folds each entry's visit result and the listing's own ending into one
 * result for the folder. ListedFolder stands in for the file system: it hands its names from
 * memory to the callback in order, stops as soon as the callback returns false, and otherwise
 * returns its Ending code. Each WalkCase gives the result each entry's visit returns, the
 * listing's ending, the result WalkFolder must give and the names that must have been visited, so
 * every case also shows where the walk stops.
 */
#include "operations/Treewalk.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

const AnsiString Folder = "C:\\walked";

// A folder listed from memory: its entries in order, then the listing ends with Ending (an
// error when it broke off before its end).
class ListedFolder : public TFileSystem
{
  public:
    std::vector<std::string> Names;
    DWORD Ending = ERROR_SUCCESS;

    // Every entry is given the archive attribute. A false return from Fn ends the listing with
    // success, so a walk that stops itself is never mistaken for a listing that broke off.
    DWORD ListFolder(const AnsiString &Listed, const Fileutil::TEntryFunc &Fn) override
    {
        EXPECT_EQ(Listed, Folder);
        for (const std::string &name : Names)
        {
            WIN32_FIND_DATAA data{};
            data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
            // The zeroed struct and the MAX_PATH - 1 limit keep the name terminated even when
            // strncpy truncates it.
            std::strncpy(data.cFileName, name.c_str(), MAX_PATH - 1);
            if (!Fn(Fileutil::TFolderEntry{data}))
                return ERROR_SUCCESS;
        }
        return Ending;
    }
};

struct WalkCase
{
    const char *What;
    // Each entry's name and the result its visit gives.
    std::vector<std::pair<std::string, int>> Entries;
    DWORD Ending;
    int Expected;
    std::vector<std::string> Visited;
};

// Lets gtest name a failing parameter by its description instead of printing the struct's bytes.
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
    ListedFolder fs;
    for (const auto &[name, result] : c.Entries)
        fs.Names.push_back(name);
    fs.Ending = c.Ending;

    std::vector<std::string> visited;
    TFolderVisitor visitor;
    // Each visit checks that the path is the folder joined to the entry's name, then records the
    // name. It answers with the result listed for that name; a name the case does not list gets 0.
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
        EXPECT_EQ(Path, Folder + "\\" + Entry.Name());
        visited.push_back(Entry.Name());
        for (const auto &[name, result] : c.Entries)
            if (name == Entry.Name())
                return result;
        return 0;
    };

    // In the second case, the visit to b returns ERROR_WRITE_FAULT, so c is never visited and the
    // earlier -1 from a is outweighed.
    EXPECT_EQ(WalkFolder(fs, Folder, visitor), c.Expected) << c.What;
    EXPECT_EQ(visited, c.Visited) << c.What;
}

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

} // namespace
