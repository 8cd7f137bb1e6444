/*
 * Turns a typed size into bytes as an int, with 0 for any text it cannot read.
 */
#include "operations/Sizetext.h"

#include "framework/SysUtils.h"

#include <windows.h>
#include <climits>
#include <cstdint>

int ParseSizeText(const AnsiString &Text)
{
    AnsiString upper = UpperCase(TrimLeft(Text));
    int64_t multiplier = 1;
    // The unit may stand anywhere in the text and MB is looked for first; "5 MB" gives 5 ×
    // 1,000,000 = 5,000,000.
    if (upper.find("MB") != AnsiString::npos)
        multiplier = 1000000;
    else if (upper.find("KB") != AnsiString::npos)
        multiplier = 1000;
    std::size_t end = 0;
    while (end < upper.size() && upper[end] != ' ' && !IsCharAlphaA(upper[end]))
        ++end;
    AnsiString digits = upper.substr(0, end);
    // At most ten digits, so even 9,999,999,999 × 1,000,000 fits int64 before the INT_MAX check.
    if (digits.empty() || digits.size() > 10)
        return 0;
    int64_t value = 0;
    for (char c : digits)
    {
        // A minus sign or other non-digit before the first blank or letter gives 0.
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    // A value the 32-bit callers cannot hold is refused like any other bad text.
    value *= multiplier;
    return value > INT_MAX ? 0 : static_cast<int>(value);
}
