/*
 * Checks the general helpers: formatting, integer parsing and printing, float formatting without
 * exponents, trimming and case mapping, text comparison, splitting file names, file-system
 * queries, the string-table loader and the exception messages. Most tests are tables of input and
 * expected text run in a loop under SCOPED_TRACE, so a failure names its input. The file-system
 * test changes the process-wide current folder and restores it before returning.
 */
#include "framework/SysUtils.h"

#include "resources/resource.h"
#include "support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using fwtest::TempFolder;

TEST(SysUtils, FormatHasNoLengthLimit)
{
    // A 5000-character argument shows that no fixed buffer cuts the output.
    AnsiString longText(5000, 'x');
    EXPECT_EQ(Format("%s|%d", longText.c_str(), 42), longText + "|42");
    // "%5.2f" pads 2.50 to width 5 and "%-3s" left-justifies "a" to "a  ".
    EXPECT_EQ(Format("%lld %5.2f %-3s|", -1234567890123LL, 2.5, "a"), "-1234567890123  2.50 a  |");
    EXPECT_EQ(Format("%s", ""), "");
}

TEST(SysUtils, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(IntToStr(4000000000u), "4000000000");

    // The digit count is a minimum, padded with zeros. A negative int prints 8 hex digits and a
    // negative int64 prints 16, so the width follows the argument's type.
    EXPECT_EQ(IntToHex(0, 4), "0000");
    EXPECT_EQ(IntToHex(0xABCD, 4), "ABCD");
    EXPECT_EQ(IntToHex(0x12345, 2), "12345"); // never cut
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t(-1), 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0x1234ABCDul >> 16, 4), "1234");
}

TEST(SysUtils, StrToIntAcceptsNumbers)
{
    struct Case
    {
        const char *text;
        int value;
    } cases[] = {{"0", 0},
                 {"  42 ", 42},
                 {"+7", 7},
                 {"-2147483648", std::numeric_limits<int>::min()},
                 {"2147483647", std::numeric_limits<int>::max()},
                 {"$FF", 255},
                 {"0x10", 16},
                 {"$FFFFFFFF", -1},
                 {"-$10", -16}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
        EXPECT_EQ(StrToIntDef(c.text, 99), c.value);
    }
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("1099511627776"), int64_t(1) << 40);
}

TEST(SysUtils, StrToIntRejectsOtherTexts)
{
    // Rejected: empty or blank text, trailing or inner junk, decimal outside the int range, a
    // prefix or sign without digits, a doubled sign, hex needing more than 32 bits, and fractions.
    const char *bad[] = {"",   " ", "abc", "12a", "1 2",        "2147483648", "-2147483649",
                         "0x", "$", "-",   "--1", "$100000000", "4294967296", "1.5"};
    for (const char *text : bad)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(StrToIntDef(text, 99), 99);
        try
        {
            StrToInt(text);
            ADD_FAILURE() << "no exception";
        }
        catch (const EConvertError &e)
        {
            // The error message must quote the rejected text in single quotes.
            EXPECT_NE(e.Message().find(AnsiString("'") + text + "'"), AnsiString::npos)
                << e.Message();
        }
    }
    // This is one past the largest int64.
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", -5), -5);
}

TEST(SysUtils, FormatNumberGroupsThousands)
{
    struct Case
    {
        int64_t value;
        const char *text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {-1234567, "-1,234,567"},
                 {int64_t(1) << 40, "1,099,511,627,776"},
                 {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text);
}

TEST(SysUtils, FloatToStrFNeverUsesExponents)
{
    struct Case
    {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char *text;
    } cases[] = {
        {5e12, ffFixed, 6, 0, "5000000000000"},
        {5e12, ffNumber, 12, 0, "5,000,000,000,000"},
        {5e12 / 1048576, ffFixed, 6, 0, "4768372"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {1.5, ffFixed, 15, 2, "1.50"},
        {123.456, ffFixed, 3, 1, "123.0"}, // decimals past the precision show as zeros
        {-0.001, ffFixed, 15, 2, "0.00"},
        {-2.75, ffFixed, 15, 1, "-2.8"},
        {0, ffNumber, 12, 0, "0"},
        {123.456, ffGeneral, 15, 0, "123.456"},
        {5e12, ffGeneral, 15, 0, "5000000000000"},
        {1e20, ffGeneral, 6, 0, "100000000000000000000"},
        {2.5e-7, ffGeneral, 15, 0, "0.00000025"},
        {2.0 / 3, ffGeneral, 3, 0, "0.667"},
        {NAN, ffFixed, 15, 2, "NAN"},
        {-INFINITY, ffFixed, 15, 2, "-INF"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text);
    }
}

TEST(SysUtils, TrimAndCase)
{
    // Trim removes control characters as well as blanks at both ends.
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("\x01x\x1f"), "x");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // \xE9 e-acute, \xE4 a-umlaut in code page 1252; bytes above 127 are not blanks.
    EXPECT_EQ(Trim("\xA0x\xE9"), "\xA0x\xE9");
    // Case mapping also covers letters above 127, not only ASCII.
    EXPECT_EQ(UpperCase("abc\xE9\xE4z"), "ABC\xC9\xC4Z");
    EXPECT_EQ(LowerCase("ABC\xC9\xC4Z"), "abc\xE9\xE4z");
}

TEST(SysUtils, Comparisons)
{
    // SameText ignores case, including letters above 127; length differences make texts unequal.
    EXPECT_TRUE(SameText("\xC4rger.TXT", "\xE4rger.txt"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_LT(CompareText("a", "B"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_EQ(CompareText("Name", "nAME"), 0);
    // AnsiCompareText ignores case, while AnsiCompareStr does not.
    EXPECT_EQ(AnsiCompareText("Stra\xDF"
                              "e",
                              "STRA\xDF"
                              "E"),
              0);
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
    EXPECT_NE(AnsiCompareStr("a", "A"), 0);
    EXPECT_EQ(AnsiCompareStr("same", "same"), 0);
}

TEST(SysUtils, FileNameParts)
{
    struct Case
    {
        const char *name, *path, *file, *ext, *drive;
    } cases[] = {
        {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt", ".txt", "C:"},
        {"C:file.txt", "C:", "file.txt", ".txt", "C:"},
        {"\\\\server\\share\\dir\\f", "\\\\server\\share\\dir\\", "f", "", "\\\\server\\share"},
        {"\\\\server\\share", "\\\\server\\", "share", "", "\\\\server\\share"},
        {"\\\\server", "\\\\", "server", "", "\\\\server"},
        {"dir.x\\file", "dir.x\\", "file", "", ""},
        {"\\root\\a.tar.gz", "\\root\\", "a.tar.gz", ".gz", ""},
        {"plain", "", "plain", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(ExtractFileDrive(c.name), c.drive);
    }
    // ChangeFileExt appends when there is no extension and removes the last one when given "".
    EXPECT_EQ(ChangeFileExt("a.txt", ".bak"), "a.bak");
    EXPECT_EQ(ChangeFileExt("dir.x\\file", ".b"), "dir.x\\file.b");
    EXPECT_EQ(ChangeFileExt("a.tar.gz", ""), "a.tar");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\a\\"), "C:\\a");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\a"), "C:\\a");
}

TEST(SysUtils, FileSystemQueries)
{
    TempFolder dir;
    dir.WriteFile("f.txt", "x");
    CreateDirectoryA((dir / "sub").c_str(), nullptr);
    // FileExists is true only for files: folders, missing names and wildcards give false.
    EXPECT_TRUE(FileExists(dir / "f.txt"));
    EXPECT_FALSE(FileExists(dir / "sub"));
    EXPECT_FALSE(FileExists(dir / "missing"));
    EXPECT_FALSE(FileExists(dir / "*.txt"));
    EXPECT_TRUE(DirectoryExists(dir / "sub"));
    EXPECT_FALSE(DirectoryExists(dir / "f.txt"));

    AnsiString old = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir / "sub"));
    EXPECT_TRUE(SameText(GetCurrentDir(), dir / "sub"));
    // ExpandFileName resolves against the current folder just set.
    EXPECT_TRUE(SameText(ExpandFileName("x.ini"), dir / "sub\\x.ini"));
    EXPECT_FALSE(SetCurrentDir(dir / "missing"));
    // The current folder is process-wide, so it is restored for later tests.
    SetCurrentDir(old);
}

TEST(SysUtils, LoadStrReadsTheStringTable)
{
    EXPECT_EQ(LoadStr(IDS_APP_TITLE), "Velmora 4.2");
    // An id with no entry in the string table yields an empty string.
    EXPECT_EQ(LoadStr(64999), "");
}

TEST(SysUtils, ExceptionsCarryTheirText)
{
    try
    {
        throw EListError("List index out of bounds (3)");
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
        // Message() and what() carry the same text.
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
    AnsiString text = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    // System text comes without a trailing line break; a code with no system text yields "System
    // error " plus the number.
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(SysErrorMessage(0x2FFFFFFF), "System error " + IntToStr(0x2FFFFFFF));
}
