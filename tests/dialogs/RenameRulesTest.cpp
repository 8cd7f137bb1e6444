/*
 * Tests the rename rules: the one-name box that hides or shows the extension, CutPart's range
 * syntax, and ComputeNames applying one TRenameRule to a run of names from a start index. Compute
 * fills every new name with "stale" before the run, so a test can see which entries the run wrote
 * and which it left alone. Rule builds a rule from an action, its text and whether the name or the
 * extension is changed. The later tests check that settings out of range are refused, and that a
 * failing run empties its names instead of leaving earlier results behind.
 */
#include "dialogs/Renamerules.h"
#include "framework/StringList.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// --- The one-name box -------------------------------------------------------------------------

TEST(RenameBoxRules, WithoutTheExtensionTheLastDotPartIsKept)
{
    // With the extension hidden, only the part after the last dot is hidden: "archive.tar.gz"
    // edits as "archive.tar". RenameNewName then puts the old ".gz" back, so "backup.tar" becomes
    // "backup.tar.gz". A name with no dot passes through unchanged both ways.
    EXPECT_EQ(RenameEditText("archive.tar.gz", false), "archive.tar");
    EXPECT_EQ(RenameEditText("archive.tar.gz", true), "archive.tar.gz");
    EXPECT_EQ(RenameEditText("Makefile", false), "Makefile");
    EXPECT_EQ(RenameNewName("backup.tar", "archive.tar.gz", false), "backup.tar.gz");
    EXPECT_EQ(RenameNewName("backup.tar", "archive.tar.gz", true), "backup.tar");
    EXPECT_EQ(RenameNewName("Rules", "Makefile", false), "Rules");
}

// Turning the box on appends the old name's extension to the typed text, and turning it off strips
// it. An old name with no dot leaves the text as it is in both directions.
TEST(RenameBoxRules, TogglingTheExtensionBoxAddsOrCutsTheOldExtension)
{
    EXPECT_EQ(ToggleExtensionText("new", "old.txt", true), "new.txt");
    EXPECT_EQ(ToggleExtensionText("new.txt", "old.txt", false), "new");
    EXPECT_EQ(ToggleExtensionText("new", "old", true), "new");
    EXPECT_EQ(ToggleExtensionText("new", "old", false), "new");
}

// --- Cut ranges -------------------------------------------------------------------------------

TEST(CutPartTest, ExamplesAndMalformedRanges)
{
    // Positions are 1-based: "8~8" removes the eighth character. "A~B" cuts positions A to B,
    // where an empty A means from the start and an empty B means to the end. "N-" cuts the last N
    // characters, so "0-" cuts nothing. Spaces around the numbers are allowed. Signs, a zero start
    // in the "~" form, a reversed or too-long range, a range with no separator, an empty range and
    // an empty part are all refused.
    struct
    {
        const char *Part, *Range;
        const char *Expected; // nullptr: refused
    } cases[] = {
        {"12345678", "~4", "5678"},
        {"12345678", "2~4", "15678"},
        {"12345678", "3~", "12"},
        {"12345678", "3-", "12345"},
        {"12345678", " 3 - ", "12345"},
        {"12345678", "~", ""},
        {"12345678", "8~8", "1234567"},
        {"12345678", "0-", "12345678"},
        {"12", "3~", nullptr}, // start beyond the part
        {"12345678", "2~1", nullptr},
        {"12345678", "-3", nullptr},
        {"12345678", "3-x", nullptr},
        {"12345678", "9-", nullptr}, // more than the part holds
        {"12345678", "0~2", nullptr},
        {"12345678", "a~2", nullptr},
        {"12345678", "2~9", nullptr},
        {"12345678", "+2~3", nullptr},
        {"12345678", "4", nullptr},
        {"12345678", "", nullptr},
        {"", "~", nullptr},
    };
    for (auto &c : cases)
    {
        std::optional<AnsiString> cut = CutPart(c.Part, c.Range);
        // ASSERT stops the test on a case that gave no value, so *cut is never read empty. In the
        // refused branch, gtest builds the message holding *cut only when the expectation fails,
        // which is when cut does hold a value.
        if (c.Expected)
        {
            ASSERT_TRUE(cut.has_value()) << c.Part << " / " << c.Range;
            EXPECT_EQ(*cut, c.Expected) << c.Part << " / " << c.Range;
        }
        else
            EXPECT_FALSE(cut.has_value()) << c.Part << " / " << c.Range << " gave " << *cut;
    }
}

// --- ComputeNames -----------------------------------------------------------------------------

std::vector<AnsiString> Compute(const std::vector<AnsiString> &Old, const TRenameRule &Rule,
                                int StartIndex = 0, int *Failed = nullptr)
{
    // Entries before StartIndex keep "stale", which lets a test see that the run did not touch
    // them.
    TStringList oldNames, newNames;
    for (const AnsiString &name : Old)
    {
        oldNames.Add(name);
        newNames.Add("stale");
    }
    // The result is -1 when every name of the run worked, otherwise the index of the first entry
    // that failed.
    int failed = ComputeNames(&oldNames, &newNames, StartIndex, Rule);
    if (Failed)
        *Failed = failed;
    std::vector<AnsiString> result;
    for (int i = 0; i < newNames.Count(); ++i)
        result.push_back(newNames[i]);
    return result;
}

// Only Action, Text and ChangeName are set; every other field keeps its default, and the tests set
// Find, Start and the like after the call.
TRenameRule Rule(TRenameAction Action, const AnsiString &Text, bool ChangeName = true)
{
    TRenameRule rule;
    rule.Action = Action;
    rule.Text = Text;
    rule.ChangeName = ChangeName;
    return rule;
}

// Head and tail go at the start of the chosen part or at its end; a tail on the name goes before
// the last dot, so "b.tar.gz" becomes "b.tar_1.gz". A name without a dot gains a trailing dot
// ("x_noext."). Replace ignores case ("Old" and "old" both change) but only touches the chosen
// part, so ".OLD" stays.
TEST(ComputeNamesTest, EachActionOnTheNameAndOnTheExtension)
{
    TRenameRule replace = Rule(raReplace, "");
    replace.Find = "OLD";
    replace.Replacement = "new";
    TRenameRule replaceExt = replace;
    replaceExt.ChangeName = false;
    struct
    {
        const char *Case;
        TRenameRule Rule;
        std::vector<AnsiString> Old, Expected;
    } cases[] = {
        {"head", Rule(raHead, "x_"), {"a.txt", "noext"}, {"x_a.txt", "x_noext."}},
        {"tail", Rule(raTail, "_1"), {"a.txt", "b.tar.gz"}, {"a_1.txt", "b.tar_1.gz"}},
        {"tail on extension", Rule(raTail, "_old", false), {"a.txt"}, {"a.txt_old"}},
        {"head on extension", Rule(raHead, "x", false), {"a.txt", "b"}, {"a.xtxt", "b.x"}},
        {"cut", Rule(raCut, "2~4"), {"12345678.EXT"}, {"15678.EXT"}},
        {"cut dash", Rule(raCut, "3-"), {"12345678.EXT"}, {"12345.EXT"}},
        {"cut on extension", Rule(raCut, "1-", false), {"a.txt"}, {"a.tx"}},
        {"change extension",
         Rule(raChangeExtension, "bak"),
         {"readme.txt", "name"},
         {"readme.bak", "name.bak"}},
        // The extension radio button plays no part in Change Extension.
        {"change extension ignores the part",
         Rule(raChangeExtension, "bak", false),
         {"readme.txt"},
         {"readme.bak"}},
        {"replace without case", replace, {"Old_old.OLD", "x.txt"}, {"new_new.OLD", "x.txt"}},
        {"replace on extension", replaceExt, {"old.old"}, {"old.new"}},
    };
    for (auto &c : cases)
        EXPECT_EQ(Compute(c.Old, c.Rule), c.Expected) << c.Case;
}

// Start 9, Step 2, Digits 3 at the tail gives "009", then 9+2=11 gives "011". At the head with
// Digits 1, no padding is needed, giving "9" and "11".
TEST(ComputeNamesTest, CountPadsAndSteps)
{
    TRenameRule rule = Rule(raCount, "");
    rule.Start = 9;
    rule.Step = 2;
    rule.Digits = 3;
    rule.CountAtHead = false;
    EXPECT_EQ(Compute({"a.txt", "b.txt"}, rule), (std::vector<AnsiString>{"a009.txt", "b011.txt"}));
    rule.CountAtHead = true;
    rule.Digits = 1;
    EXPECT_EQ(Compute({"a.txt", "b.txt"}, rule), (std::vector<AnsiString>{"9a.txt", "11b.txt"}));
    // A number longer than the digits is not cut.
    rule.Start = 123456;
    // A name without an extension still gets a trailing dot after the count: "123456a.".
    EXPECT_EQ(Compute({"a"}, rule), (std::vector<AnsiString>{"123456a."}));
    // The counter starts at Start for the first entry of the run, not for entry 0.
    rule.Start = 1;
    rule.Step = 1;
    // StartIndex 1 leaves entry 0 "stale"; entry 1 gets Start (1) and entry 2 gets 1+1=2.
    EXPECT_EQ(Compute({"a", "b", "c"}, rule, 1), (std::vector<AnsiString>{"stale", "1b.", "2c."}));
}

// 2147483647 is the largest 32-bit int. The second count is 2147483647+2147483647=4294967294 and
// the third is 6442450941, so the counter must be kept wider than int.
TEST(ComputeNamesTest, ACounterNearTheTopOfItsRangeKeepsCountingInsteadOfWrapping)
{
    TRenameRule rule = Rule(raCount, "");
    rule.Start = 2147483647;
    rule.Step = 2147483647;
    rule.Digits = 10;
    rule.CountAtHead = false;
    EXPECT_EQ(Compute({"a.txt", "b.txt", "c.txt"}, rule),
              (std::vector<AnsiString>{"a2147483647.txt", "b4294967294.txt", "c6442450941.txt"}));
}

// Each lambda puts one count setting outside its allowed range. The unary + turns each
// capture-less lambda into a plain function pointer, so the braced list has one element type.
TEST(ComputeNamesTest, CountSettingsOutsideTheSpinRangesAreRefused)
{
    for (auto change :
         {+[](TRenameRule &r) { r.Start = 0; }, +[](TRenameRule &r) { r.Step = 0; },
          +[](TRenameRule &r) { r.Start = 2147483648LL; }, +[](TRenameRule &r) { r.Digits = 11; },
          +[](TRenameRule &r) { r.Digits = 0; }})
    {
        TRenameRule rule = Rule(raCount, "");
        change(rule);
        // Starting at -2 shows that ComputeNames wrote the result. The expected 0 is the run's
        // first entry, and both names are emptied, not left "stale".
        int failed = -2;
        EXPECT_EQ(Compute({"a", "b"}, rule, 0, &failed), (std::vector<AnsiString>{"", ""}));
        EXPECT_EQ(failed, 0);
    }
}

// With an empty Find every name comes back unchanged, including a name with no dot or with several
// dots.
TEST(ComputeNamesTest, ReplaceWithAnEmptyFindChangesNothing)
{
    TRenameRule rule = Rule(raReplace, "");
    rule.Replacement = "x";
    EXPECT_EQ(Compute({"a.txt", "noext", "b.c.d"}, rule),
              (std::vector<AnsiString>{"a.txt", "noext", "b.c.d"}));
}

// The first run (start 1, cut "1~1") removes the first character of each name: "12.txt" gives
// "2.txt", and it returns -1. The second run, "3~", is refused on "12" because position 3 lies
// beyond its two characters. It returns 2 and empties entries 1 to 3, including "12345.txt", which
// alone would have cut to "12.txt".
TEST(ComputeNamesTest, AFailureEmptiesEveryNameOfTheRunSoNoStaleNameIsUsed)
{
    TStringList oldNames, newNames;
    for (const char *name : {"keep.me", "12345.txt", "12.txt", "123.txt"})
    {
        oldNames.Add(name);
        newNames.Add("");
    }
    // A first run that works fills the names...
    EXPECT_EQ(ComputeNames(&oldNames, &newNames, 1, Rule(raCut, "1~1")), -1);
    EXPECT_EQ(newNames[2], "2.txt");
    EXPECT_TRUE(AllNamesFilled(&newNames, 1));
    // ...a second one that fails on "12" must not leave them behind for OK.
    EXPECT_EQ(ComputeNames(&oldNames, &newNames, 1, Rule(raCut, "3~")), 2);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(newNames[i], "") << i;
    EXPECT_FALSE(AllNamesFilled(&newNames, 1));
    EXPECT_EQ(newNames[0], ""); // before the start: untouched
}

} // namespace
