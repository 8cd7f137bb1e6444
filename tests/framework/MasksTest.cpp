/*
 * Checks wildcard matching of names against masks, through both the free MatchesMask call and a
 * reusable TMask object. A table of name, mask and expected result covers star, question mark,
 * bracket sets with ranges, negation and literal brackets, letters compared without case, and an
 * empty name or mask. Each row is checked under a trace that names it, so a failure shows which
 * pair went wrong.
 */
#include "framework/Masks.h"

#include <gtest/gtest.h>

TEST(Masks, MatchesMask)
{
    struct Case
    {
        const char *name, *mask;
        bool match;
    } cases[] = {
        {"readme.txt", "*.txt", true},
        {"README.TXT", "*.txt", true},
        {"readme.txt", "*.doc", false},
        {"readme", "*.*", true}, // the shell's rule: "*.*" means every name
        {"readme", "readme.*", true},
        {"readme", "*.txt", false},
        {"a.b.c", "*.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abcd", "a?c", false},
        {"file1", "file[0-9]", true},
        {"fileA", "file[0-9]", false},
        {"Q.txt", "[a-z].txt", true},
        {"fileb", "file[!a]", true},
        {"fileA", "file[!a]", false},
        {"file", "file[!a]", false},
        {"x-y", "x[+-]y", true},
        {"]", "[]]", true},
        {"file[1", "file[1", true}, // an unclosed "[" is an ordinary character
        {"aXbXc", "*b*c", true},
        {"abcd", "*b*c", false},
        {"report.txt", "r*.t?t", true},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "", false},
        {"\xE9t\xE9.TXT", "\xC9T\xC9.txt", true}, // 1252 letters compare without case
        {"\xE9t\xE9", "[\xC9]*", true},
    };
    for (const Case &c : cases)
    {
        // The trace tags any failure in this loop body with the row's name and mask, since the
        // check alone would not say which row failed.
        SCOPED_TRACE(std::string(c.name) + " / " + c.mask);
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match);
    }
}

TEST(Masks, OneMaskForManyNames)
{
    // One mask built once is asked about several names; "[ch]" is a single c or h, so "main.c"
    // lacks the "pp" and "main.cxx" has x where c or h must be.
    TMask mask("*.[ch]pp");
    EXPECT_TRUE(mask.Matches("main.cpp"));
    EXPECT_TRUE(mask.Matches("Main.HPP"));
    EXPECT_FALSE(mask.Matches("main.c"));
    EXPECT_FALSE(mask.Matches("main.cxx"));
}
