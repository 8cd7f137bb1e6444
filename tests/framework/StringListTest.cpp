/*
 * Checks the string-list container through its public interface: index checks, objects paired with
 * strings, name=value lookup, the comma and line-break text forms, sorting with its duplicate
 * rules, change-notification brackets, and saving and loading files. The helpers Lines and Fill
 * read every entry into a vector and refill a list from literals, so each test compares whole
 * contents in one expectation. The file tests share a fixture that gives each test its own
 * temporary folder. They check the exact bytes written and that no other entry is left in the
 * folder.
 */
#include "framework/StringList.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using fwtest::TempFolder;

namespace
{

// Reads entries by index from 0 to Count()-1, so a failing EXPECT_EQ prints the whole list at
// once.
std::vector<AnsiString> Lines(const TStrings &list)
{
    std::vector<AnsiString> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

// Clears first so a list can be refilled; on a sorted list each Add goes to its sorted place, so
// the final order need not follow items.
void Fill(TStrings &list, std::initializer_list<const char *> items)
{
    list.Clear();
    for (const char *s : items)
        list.Add(s);
}

} // namespace

TEST(StringList, IndexesAreChecked)
{
    TStringList list;
    Fill(list, {"a", "b"});
    // The message must contain the bad index as "(5)", so the exception's text is checked, not
    // only its type.
    try
    {
        list.Strings(5);
        ADD_FAILURE() << "no exception";
    }
    catch (const EListError &e)
    {
        EXPECT_NE(e.Message().find("(5)"), AnsiString::npos) << e.Message();
    }
    // Reading, writing and deleting accept 0..Count()-1, while Insert also accepts Count(): with
    // two entries, 3 raises and 2 appends.
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.SetStrings(2, "x"), EListError);
    EXPECT_THROW(list.Objects(2), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    list.Insert(2, "c"); // inserting at Count() appends
    list.Insert(0, "first");
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"first", "a", "b", "c"}));
}

TEST(StringList, ObjectsTravelWithTheirStrings)
{
    TObject one, two;
    TStringList list;
    list.AddObject("one", &one);
    list.AddObject("two", &two);
    // Exchange and SetStrings move or replace the string, but the object stays with its entry:
    // after the swap "two" at 0 still holds &two, and renaming it keeps &two.
    list.Exchange(0, 1);
    EXPECT_EQ(list[0], "two");
    EXPECT_EQ(list.Objects(0), &two);
    list.SetStrings(0, "zwei");
    EXPECT_EQ(list.Objects(0), &two);
    EXPECT_EQ(list.IndexOfObject(&one), 1);

    TStringList copy;
    copy.Assign(&list);
    // The source count is taken once, so two entries become four instead of growing without end;
    // objects are copied too, so index 3 holds &one.
    copy.AddStrings(&copy); // adding a list to itself doubles it once
    EXPECT_EQ(Lines(copy), (std::vector<AnsiString>{"zwei", "one", "zwei", "one"}));
    EXPECT_EQ(copy.Objects(3), &one);
}

TEST(StringList, IndexOfIgnoresCaseUnlessAsked)
{
    TStringList list;
    Fill(list, {"Alpha", "beta"});
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
    // Lookups ignore case by default; once case sensitivity is on, "ALPHA" no longer matches
    // "Alpha".
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("beta"), 1);
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // Entries split at the first "=". "noequals" has an empty name, yet IndexOfName("") finds
    // index 4 ("=nameless"), so entries without "=" are not matched by name.
    Fill(list, {"a=1", "Key=x=y", "noequals", "empty=", "=nameless"});
    EXPECT_EQ(list.Values("KEY"), "x=y"); // the value keeps any further "="
    EXPECT_EQ(list.Names(1), "Key");
    EXPECT_EQ(list.ValueFromIndex(1), "x=y");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("noequals"), "");
    EXPECT_EQ(list.IndexOfName("empty"), 3);
    EXPECT_EQ(list.IndexOfName(""), 4);
    EXPECT_EQ(list.IndexOfName("missing"), -1);

    // An existing name is matched ignoring case, so "A" replaces "a=1" at index 0. A new name is
    // appended at index 5 (count 6). An empty value deletes "Key=x=y", bringing the count back to
    // 5.
    list.SetValues("A", "2=3");
    EXPECT_EQ(list[0], "A=2=3"); // replaced in place
    list.SetValues("new", "v");
    EXPECT_EQ(list[5], "new=v");
    list.SetValues("key", "");
    EXPECT_EQ(list.IndexOfName("Key"), -1);
    EXPECT_EQ(list.Count(), 5);
    list.SetValues("missing", ""); // deleting what is not there changes nothing
    EXPECT_EQ(list.Count(), 5);
}

TEST(StringList, SetValuesKeepsASortedListSorted)
{
    TObject tag;
    TStringList list;
    list.SetSorted(true);
    // Fill sorts to a=1, b=2, c=3, so the tag lands on "a=1"; changing that value keeps both its
    // place and its object, and "bb=4" falls between "b=2" and "c=3".
    Fill(list, {"b=2", "c=3", "a=1"});
    list.SetObjects(0, &tag);
    list.SetValues("a", "zz");
    list.SetValues("bb", "4");
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"a=zz", "b=2", "bb=4", "c=3"}));
    EXPECT_EQ(list.Objects(0), &tag);
}

TEST(StringList, CommaTextRoundTrip)
{
    // Awkward items (blanks at either end, quotes, commas, empty strings, a lone empty item and an
    // empty list) must all survive encoding and decoding unchanged.
    std::vector<std::vector<AnsiString>> lists = {
        {"a", "b c", "", " lead", "trail ", "quote\"d", "comma,x", "\"\"", "x"},
        {""},
        {},
        {"tab\there", "semi;colon", "C:\\Program Files\\x.exe"},
    };
    for (const auto &items : lists)
    {
        TStringList list, back;
        for (const AnsiString &s : items)
            list.Add(s);
        back.SetCommaText(list.CommaText());
        SCOPED_TRACE(list.CommaText());
        EXPECT_EQ(Lines(back), items);
    }
    TStringList list;
    Fill(list, {"a", "b c", "", "q\"x"});
    // Items that are empty or contain a blank or quote are quoted, with inner quotes doubled (q"x
    // becomes "q""x"); a plain "a" stays bare.
    EXPECT_EQ(list.CommaText(), "a,\"b c\",\"\",\"q\"\"x\"");
}

TEST(StringList, SetCommaTextSplits)
{
    struct Case
    {
        const char *text;
        std::vector<AnsiString> items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"\"a \"\"q\"\" b\", x", {"a \"q\" b", "x"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"unclosed", {"unclosed"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.items);
    }
}

TEST(StringList, TextSplitsAtAnyLineBreak)
{
    struct Case
    {
        const char *text;
        std::vector<AnsiString> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines);
    }
    TStringList list;
    Fill(list, {"a", "", "b"});
    // Text() writes CRLF after every line, including the last and the empty one.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, SortedListFindsAndRefusesDuplicates)
{
    TStringList list;
    Fill(list, {"pear", "Apple", "fig", "banana"});
    // Turning on sorting reorders the existing entries, ignoring case, so "Apple" comes before
    // "banana".
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"Apple", "banana", "fig", "pear"}));
    int index = -1;
    EXPECT_TRUE(list.Find("FIG", index));
    EXPECT_EQ(index, 2);
    // On a miss, Find returns the insertion point: "cherry" goes before "fig" at 2, and "zucchini"
    // goes after everything, at Count() = 4.
    EXPECT_FALSE(list.Find("cherry", index));
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_FALSE(list.Find("zucchini", index));
    EXPECT_EQ(index, 4);

    // In the default duplicates mode, Add returns the index of the equal entry and keeps its
    // spelling.
    EXPECT_EQ(list.Add("BANANA"), 1); // dupIgnore: the old one stays
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1], "banana");
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("apple"), EListError);
    EXPECT_EQ(list.Count(), 4);
    list.SetDuplicates(dupAccept);
    // With dupAccept, a new equal entry goes after existing equal ones: "Fig" lands at 3 behind
    // "fig", and then "cherry" at 2 shifts both along.
    EXPECT_EQ(list.Add("Fig"), 3); // after the equal one
    EXPECT_EQ(list.Add("cherry"), 2);
    EXPECT_EQ(Lines(list),
              (std::vector<AnsiString>{"Apple", "banana", "cherry", "fig", "Fig", "pear"}));

    // Positional operations raise on a sorted list; SetStrings instead moves the renamed entry to
    // its sorted place, here the end.
    EXPECT_THROW(list.Insert(0, "x"), EListError);
    EXPECT_THROW(list.Exchange(0, 1), EListError);
    EXPECT_THROW(list.CustomSort([](TStringList *, int, int) { return 0; }), EListError);
    list.SetStrings(0, "zebra"); // takes its sorted place
    EXPECT_EQ(list[list.Count() - 1], "zebra");
}

TEST(StringList, DupErrorRenameLosesNothing)
{
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    Fill(list, {"a", "b"});
    // "B" collides with "b" under dupError; the list must still hold "a" afterwards, so the old
    // entry may not be removed before the check.
    EXPECT_THROW(list.SetStrings(0, "B"), EListError);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"a", "b"}));
}

TEST(StringList, CaseSensitiveSortedList)
{
    TStringList list;
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    // With case-sensitive sorting, "b" and "B" are distinct and both kept, and "A" does not find
    // "a".
    Fill(list, {"b", "B", "a"});
    EXPECT_EQ(list.Count(), 3);
    int index;
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(list[index], "B");
    EXPECT_FALSE(list.Find("A", index));
}

TEST(StringList, CustomSortMatchesAReferenceSort)
{
    TStringList list;
    std::vector<int> values;
    unsigned seed = 12345;
    for (int i = 0; i < 300; ++i)
    {
        // A linear congruential step; bits from 16 upward, taken modulo 100, give 300 values with
        // many repeats. Equal keys are equal strings, so the comparison does not depend on the
        // sort being stable.
        seed = seed * 1103515245 + 12345;
        int v = static_cast<int>((seed >> 16) % 100); // many equal keys
        values.push_back(v);
        list.Add(IntToStr(v));
    }
    list.CustomSort([](TStringList *l, int i1, int i2) {
        // The difference of two values in 0..99 cannot overflow, and its sign gives the order.
        return StrToInt(l->Strings(i1)) - StrToInt(l->Strings(i2));
    });
    std::sort(values.begin(), values.end());
    for (int i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list[i], IntToStr(values[static_cast<size_t>(i)])) << i;

    TObject tag;
    Fill(list, {"10", "9", "100", "1"});
    list.SetObjects(2, &tag);
    // A text comparison puts "100" before "9"; "100" stays at index 2 and keeps the tag set there
    // before sorting.
    list.Sort(); // as text
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"1", "10", "100", "9"}));
    EXPECT_EQ(list.Objects(2), &tag);
}

TEST(StringList, UpdateBracketReportsOnce)
{
    TStringList list;
    int changes = 0, changings = 0;
    list.OnChange = [&](TObject *sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.OnChanging = [&](TObject *) { ++changings; };
    // Outside a bracket, each Add fires OnChanging and then OnChange once.
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(changings, 2);

    changes = changings = 0;
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("c");
    list.Delete(0);
    // The inner EndUpdate fires nothing; only the outermost one reports.
    list.EndUpdate();
    EXPECT_EQ(changes, 0);
    // The whole nested block reports a single change and a single changing event.
    list.SetText("x\r\ny\r\n"); // a bracket of its own inside ours
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changings, 1);

    changes = 0;
    {
        // A scope bracket with no change inside fires nothing when it closes.
        TStringsUpdate update(list);
        list.IndexOf("x"); // no change
    }
    EXPECT_EQ(changes, 0);
    list.Clear();
    // Clearing an empty list fires nothing, so two Clears count as one change.
    list.Clear(); // nothing left to clear
    EXPECT_EQ(changes, 1);
}

class StringListFiles : public ::testing::Test
{
  protected:
    TempFolder dir;
};

TEST_F(StringListFiles, SaveAndLoadRoundTrip)
{
    TStringList list;
    // Trailing blanks and bytes above 127 must be written byte for byte, with CRLF after every
    // line.
    Fill(list, {"first", "", "with blanks  ", "\xE9t\xE9"});
    list.SaveToFile(dir / "list.txt");
    EXPECT_EQ(dir.ReadFile("list.txt"), "first\r\n\r\nwith blanks  \r\n\xE9t\xE9\r\n");
    // Only the saved file remains in the folder.
    EXPECT_EQ(dir.EntryCount(), 1); // no temporary file left beside it

    TStringList back;
    back.LoadFromFile(dir / "list.txt");
    EXPECT_EQ(Lines(back), Lines(list));

    // An LF-only file without a final break loads as four lines, including the empty third one.
    dir.WriteFile("unix.txt", "a\nb\n\nc");
    back.LoadFromFile(dir / "unix.txt");
    EXPECT_EQ(Lines(back), (std::vector<AnsiString>{"a", "b", "", "c"}));
}

TEST_F(StringListFiles, SaveReplacesAndKeepsHiddenAttribute)
{
    // The old content is longer than the new one, so the file must be truncated, and its hidden
    // attribute must survive the save.
    dir.WriteFile("d.txt", "old content that is longer than the new\r\n");
    SetFileAttributesA((dir / "d.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    TStringList list;
    list.Add("new");
    list.SaveToFile(dir / "d.txt");
    EXPECT_EQ(dir.ReadFile("d.txt"), "new\r\n");
    DWORD attributes = GetFileAttributesA((dir / "d.txt").c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.EntryCount(), 1);
}

TEST_F(StringListFiles, LoadOfAMissingFileRaisesAndKeepsTheList)
{
    TStringList list;
    list.Add("kept");
    AnsiString name = dir / "missing.txt";
    try
    {
        list.LoadFromFile(name);
        ADD_FAILURE() << "no exception";
    }
    catch (const EFOpenError &e)
    {
        EXPECT_NE(e.Message().find(name), AnsiString::npos) << e.Message();
        // The message holds the file name plus more than 20 further characters, which are expected
        // to come from the system's error text.
        EXPECT_GT(e.Message().size(), name.size() + 20) << "no system text: " << e.Message();
    }
    EXPECT_EQ(Lines(list), std::vector<AnsiString>{"kept"});
    // A folder path also fails to open, even though it exists.
    EXPECT_THROW(list.LoadFromFile(dir.Path()), EFOpenError); // a folder
}

TEST_F(StringListFiles, FailedSaveKeepsTheOldFile)
{
    TStringList list;
    list.Add("new");
    // Both a path inside a missing folder and a folder path fail to create.
    EXPECT_THROW(list.SaveToFile(dir / "no\\such\\folder.txt"), EFCreateError);
    EXPECT_THROW(list.SaveToFile(dir.Path()), EFCreateError);

    dir.WriteFile("ro.txt", "old\r\n");
    SetFileAttributesA((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    try
    {
        list.SaveToFile(dir / "ro.txt");
        ADD_FAILURE() << "no exception";
    }
    catch (const EFCreateError &e)
    {
        EXPECT_NE(e.Message().find(dir / "ro.txt"), AnsiString::npos) << e.Message();
    }
    // A failed save onto a read-only file leaves its old content and adds no extra file.
    EXPECT_EQ(dir.ReadFile("ro.txt"), "old\r\n");
    EXPECT_EQ(dir.EntryCount(), 1);
}
