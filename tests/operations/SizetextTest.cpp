/*
 * Checks ParseSizeText against a table: KB and MB count in powers of 1000 in either case, and
 * every refused text in the table (a word, empty text, a fraction, a sign or a value past the
 * signed 32-bit range) gives 0.
 */
#include "operations/Sizetext.h"

#include <gtest/gtest.h>

namespace
{

struct SizeCase
{
    const char *Text;
    int Bytes;
};

TEST(ParseSizeTextTest, ReadsDecimalUnitsAndRefusesWhatIsNoUsableSize)
{
    const SizeCase cases[] = {
        {"1440 KB", 1440000},
        {"2880 KB", 2880000},
        {"5 MB", 5000000},
        {"100 MB", 100000000},
        {"100 mb", 100000000},
        {"64kb", 64000},
        {"12", 12},
        {" 7 KB", 7000},
        {"None", 0},
        {"", 0},
        {"3.5 MB", 0},
        {"-5 MB", 0},
        {"2147 MB", 2147000000}, // still fits 32 bits
        {"2148 MB", 0},          // beyond the signed 32-bit range
        {"99999999999", 0},
    };
    // Streaming the text into each check names the row that failed.
    for (const SizeCase &c : cases)
        EXPECT_EQ(ParseSizeText(c.Text), c.Bytes) << c.Text;
}

} // namespace
