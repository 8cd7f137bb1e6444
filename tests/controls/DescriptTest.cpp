// The folder descriptions file: reading lines into entries, writing them back, the file's
// hidden attribute and its removal, on temporary folders.
#include "controls/Descript.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{

using Descriptions = std::map<AnsiString, AnsiString>;

// Each test gets an empty temporary folder and an empty entry list; the helpers fill the list, set
// descriptions by name and read the described entries back for comparison.
class DescriptTest : public ::testing::Test
{
  protected:
    // Lists the names as entries: a trailing "\" makes a folder.
    void List(const std::vector<AnsiString> &Names)
    {
        // Each name is copied, so removing the trailing backslash does not change the caller's
        // vector.
        for (AnsiString name : Names)
        {
            if (!name.empty() && name.back() == '\\')
            {
                name.pop_back();
                // A folder entry gets the directory attribute, while a file entry is added through
                // AddFile with size 1.
                Files.Add(name, "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
            }
            else
            {
                Files.AddFile(name, 1, FILE_ATTRIBUTE_ARCHIVE, FILETIME{});
            }
        }
    }
    // Full name -> description of every entry that has one.
    Descriptions Described() const
    {
        Descriptions result;
        // Only entries with a non-empty description are kept, so an empty description found in the
        // file looks the same as none; LoadCase::Found tells those two apart.
        for (int i = 0; i < Files.Count(); ++i)
            if (!Files.Get(i)->Description().empty())
                result[Files.Get(i)->GetFullName()] = Files.Get(i)->Description();
        return result;
    }
    void Describe(const AnsiString &Name, const AnsiString &Text)
    {
        const int i = Files.IndexOfName(Name);
        // An ASSERT inside a helper returns only from Describe; the calling test runs on after
        // recording the failure.
        ASSERT_NE(-1, i) << Name;
        Files.Get(i)->SetDescription(Text);
    }
    // Gives INVALID_FILE_ATTRIBUTES once the descriptions file no longer exists.
    DWORD Attributes() const { return GetFileAttributesA((Temp / DescriptFileName).c_str()); }

    fwtest::TempFolder Temp;
    TFiles Files;
};

struct LoadCase
{
    const char *What;
    std::string Content;
    std::vector<AnsiString> Listed;
    Descriptions Expected;
    // The result LoadDescript is expected to return for the case.
    bool Found = true; // a line was found for a listed name
};

TEST_F(DescriptTest, LoadMatchesListedNamesLine)
{
    // The description that is expected is everything after the first "x.txt=": 100000 '='
    // characters followed by 70000 'x', that is longLine.substr(6).
    const std::string longLine = "x.txt=" + std::string(100000, '=') + std::string(70000, 'x');
    // Which "=" ends the name depends on the listed entries: "a=b.txt=third" gives the listed
    // "a=b.txt" the text "third", but when only "a" is listed, "a" gets "b.txt=third".
    const LoadCase cases[] = {
        {"names match ignoring case",
         "README.TXT=read me\r\nsub=a folder\r\n",
         {"readme.txt", "sub\\"},
         {{"readme.txt", "read me"}, {"sub", "a folder"}}},
        {"the description keeps its own \"=\"", "a.txt=x=1\r\n", {"a.txt"}, {{"a.txt", "x=1"}}},
        {"a name holding \"=\" is matched, and a shorter name beside it too",
         "a=b.txt=third = part\r\na=plain\r\n",
         {"a=b.txt", "a"},
         {{"a=b.txt", "third = part"}, {"a", "plain"}}},
        {"without the longer name the line is the shorter one's",
         "a=b.txt=third\r\n",
         {"a"},
         {{"a", "b.txt=third"}}},
        {"lines without \"=\", with an empty name or over-long lose nothing else",
         "no equals sign\r\n=empty name\r\n" + longLine + "\r\n\r\nb.txt=kept\r\n",
         {"b.txt", "x.txt"},
         {{"b.txt", "kept"}, {"x.txt", longLine.substr(6)}}},
        {"the first line of a name counts",
         "b.txt=one\nB.TXT=two\n",
         {"b.txt"},
         {{"b.txt", "one"}}},
        {"lines of names not listed are ignored", "gone.txt=old\r\n", {"b.txt"}, {}, false},
        {"an empty description is found, and empty", "b.txt=\r\n", {"b.txt"}, {}, true},
    };
    for (const LoadCase &c : cases)
    {
        SCOPED_TRACE(c.What);
        // The list is cleared and the file is rewritten for every case, so no description carries
        // over between cases.
        Files.Clear();
        List(c.Listed);
        Temp.WriteFile(DescriptFileName, c.Content);
        // False only when no line matched a listed name; an empty description still counts as
        // found.
        EXPECT_EQ(c.Found, LoadDescript(Temp.Path(), Files));
        EXPECT_EQ(c.Expected, Described());
    }
}

TEST_F(DescriptTest, MissingFileChangesNothing)
{
    List({"a.txt"});
    Describe("a.txt", "mine");
    // With no file, LoadDescript returns false and the description that was already set stays.
    EXPECT_FALSE(LoadDescript(Temp.Path(), Files));
    EXPECT_EQ((Descriptions{{"a.txt", "mine"}}), Described());
    // A folder of that name is no descriptions file either.
    ASSERT_TRUE(CreateDirectoryA((Temp / DescriptFileName).c_str(), nullptr));
    EXPECT_FALSE(LoadDescript(Temp.Path(), Files));
}

TEST_F(DescriptTest, SaveWritesListedDescriptionsInListOrderHidden)
{
    // The old line for an unlisted name must disappear: saving writes the file from the list, not
    // by merging with its contents.
    Temp.WriteFile(DescriptFileName, "gone.txt=dropped\r\n");
    List({"sub\\", "a=b.txt", "b.txt", "c.txt"});
    Describe("sub", "folder");
    Describe("a=b.txt", "x=y");
    Describe("c.txt", "two\r\nlines");
    EXPECT_TRUE(SaveDescript(Temp.Path(), Files));
    // Entries are written in list order and b.txt, which has no description, is left out; the CR
    // LF inside c.txt's text comes out as two spaces, so each entry stays on one line.
    EXPECT_EQ("sub=folder\r\na=b.txt=x=y\r\nc.txt=two  lines\r\n", Temp.ReadFile(DescriptFileName));
    // Saving leaves the file hidden but not read-only.
    EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(Attributes() & FILE_ATTRIBUTE_READONLY);

    // Read back into fresh entries: the same descriptions, "=" in names and texts included.
    const Descriptions written = Described();
    for (int i = 0; i < Files.Count(); ++i)
        Files.Get(i)->SetDescription("");
    EXPECT_TRUE(LoadDescript(Temp.Path(), Files));
    EXPECT_EQ(written.at("a=b.txt"), Described().at("a=b.txt"));
    EXPECT_EQ(written.at("sub"), Described().at("sub"));

    // Saving again over the hidden (and even read-only) file works.
    SetFileAttributesA((Temp / DescriptFileName).c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    Describe("b.txt", "new");
    EXPECT_TRUE(SaveDescript(Temp.Path(), Files));
    EXPECT_NE(std::string::npos, Temp.ReadFile(DescriptFileName).find("b.txt=new\r\n"));
    EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(1, Temp.EntryCount()); // no temporary file left beside it
}

TEST_F(DescriptTest, SavingNoDescriptionDeletesTheFile)
{
    List({"a.txt"});
    Temp.WriteFile(DescriptFileName, "a.txt=old\r\n");
    SetFileAttributesA((Temp / DescriptFileName).c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    // With no description left, saving returns false and deletes the old file, even though it is
    // hidden and read-only.
    EXPECT_FALSE(SaveDescript(Temp.Path(), Files));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes());
    // Nothing to delete is no error.
    EXPECT_NO_THROW(EXPECT_FALSE(SaveDescript(Temp.Path(), Files)));
    EXPECT_EQ(0, Temp.EntryCount());
}

TEST_F(DescriptTest, FailedWriteRaisesAndKeepsTheOldFile)
{
    List({"a.txt"});
    Describe("a.txt", "new");
    // A folder that does not exist cannot hold the new file, so saving throws EFCreateError.
    EXPECT_THROW(SaveDescript(Temp / "missing", Files), EFCreateError);

    Temp.WriteFile(DescriptFileName, "a.txt=old\r\n");
    SetFileAttributesA((Temp / DescriptFileName).c_str(), FILE_ATTRIBUTE_HIDDEN);
    {
        // Held open without sharing: the new file cannot take its place.
        vcl::KernelHandle held(CreateFileA((Temp / DescriptFileName).c_str(), GENERIC_READ, 0,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        // The failed save leaves the existing file hidden, as it was.
        EXPECT_THROW(SaveDescript(Temp.Path(), Files), EFCreateError);
        EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_HIDDEN);
    }
    // Once the handle is closed, the old content is still intact and no extra file is left in the
    // folder.
    EXPECT_EQ("a.txt=old\r\n", Temp.ReadFile(DescriptFileName));
    EXPECT_EQ(1, Temp.EntryCount());
}

} // namespace
