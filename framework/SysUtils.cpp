/*
 * Implements the helpers declared in SysUtils.h on top of the Win32 ANSI functions and the C
 * library. Integer texts go through one parser, ParseInt, which the four StrToInt variants call
 * with their own ranges. Number output reads the locale's separators on every call. Case,
 * collation, file-name and file-system helpers are thin wrappers that handle empty input and
 * system failure. GetFullPathNameA, GetCurrentDirectoryA and LoadStringA are called in
 * grow-and-retry loops, so results of any length come back whole. No state is kept between calls.
 */
#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

AnsiString SysErrorMessage(unsigned long ErrorCode)
{
    char *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, so the pointer's address is passed in. That memory belongs to
    // the caller and is released below with LocalFree.
    DWORD len = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ErrorCode, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    AnsiString text;
    if (len != 0 && buffer != nullptr)
        text.assign(buffer, len);
    if (buffer != nullptr)
        LocalFree(buffer);
    // System texts end with CR LF; trimming removes it, and a text that was only blanks falls
    // through to the numeric fallback.
    text = TrimRight(text);
    if (text.empty())
        text = "System error " + IntToStr(ErrorCode);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Formatting and conversions

AnsiString FormatV(const char *Fmt, va_list Args)
{
    // Most results fit this stack buffer, so only longer texts cost a second pass.
    char small[256];
    va_list copy;
    // A va_list can be walked only once, so each pass formats from its own copy and Args stays
    // untouched for the retry.
    va_copy(copy, Args);
    int len = std::vsnprintf(small, sizeof small, Fmt, copy);
    va_end(copy);
    if (len < 0)
        return AnsiString();
    if (static_cast<size_t>(len) < sizeof small)
        return AnsiString(small, static_cast<size_t>(len));
    // len excludes the terminator, and size()+1 gives vsnprintf room to write it onto the string's
    // own closing null. For example, a 300-character result first returns 300, which is 256 or
    // more, so it is formatted again into a string of 300 characters.
    AnsiString result(static_cast<size_t>(len), '\0');
    va_copy(copy, Args);
    std::vsnprintf(result.data(), result.size() + 1, Fmt, copy);
    va_end(copy);
    return result;
}

AnsiString Format(const char *Fmt, ...)
{
    va_list args;
    va_start(args, Fmt);
    AnsiString result = FormatV(Fmt, args);
    va_end(args);
    return result;
}

AnsiString IntToStr(uint64_t Value)
{
    // Filled from the end: 24 bytes hold the 20 digits of the largest uint64_t. For example, 105
    // is written as '5', '0', '1' backwards, and p ends at "105"; the do-while gives "0" for zero.
    char digits[24];
    char *p = digits + sizeof digits;
    do
    {
        *--p = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    return AnsiString(p, digits + sizeof digits);
}

AnsiString IntToStr(int64_t Value)
{
    if (Value >= 0)
        return IntToStr(static_cast<uint64_t>(Value));
    // The magnitude of INT64_MIN does not fit in int64_t: negate in unsigned arithmetic.
    return "-" + IntToStr(0 - static_cast<uint64_t>(Value));
}

AnsiString IntToHex(uint64_t Value, int Digits)
{
    static const char hex[] = "0123456789ABCDEF";
    AnsiString result;
    do
    {
        // Each nibble is prepended, so 255 with Digits 4 becomes "FF" and then "00FF"; a wider
        // value is never cut.
        result.insert(result.begin(), hex[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    if (Digits > static_cast<int>(result.size()))
        result.insert(0, static_cast<size_t>(Digits) - result.size(), '0');
    return result;
}

namespace
{

// Parses S as described for StrToInt into a value between Min and Max (hexadecimal may use
// the unsigned range of the same width and wraps). False when S is not such a number.
bool ParseInt(const AnsiString &S, int64_t Min, int64_t Max, uint64_t HexMax, int64_t &Value)
{
    AnsiString t = Trim(S);
    size_t i = 0;
    bool negative = false;
    // A sign may come before a hexadecimal prefix, so "-$10" is accepted.
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
    {
        negative = t[i] == '-';
        ++i;
    }
    bool isHex = false;
    if (i < t.size() && t[i] == '$')
    {
        isHex = true;
        ++i;
    }
    else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X'))
    {
        isHex = true;
        i += 2;
    }
    // No digits after the sign or prefix ("", "-", "$", "0x") is not a number.
    if (i == t.size())
        return false;
    uint64_t magnitude = 0;
    // A decimal negative may reach Max+1, the magnitude of Min: 2147483648 for int.
    const uint64_t limit = isHex ? HexMax : static_cast<uint64_t>(Max) + (negative ? 1 : 0);
    const unsigned base = isHex ? 16 : 10;
    for (; i < t.size(); ++i)
    {
        char c = t[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (isHex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (isHex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        // This keeps magnitude*base+digit within limit without overflowing. For int, "2147483648"
        // has magnitude 214748364 before its last digit, and (2147483647-8)/10 is 214748363, so it
        // fails. "-2147483648" has limit 2147483648, giving 214748364, so it passes.
        if (magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    if (isHex)
    {
        // Hexadecimal is a bit pattern: FFFFFFFF is -1 for a 32-bit value.
        int64_t v = magnitude > static_cast<uint64_t>(Max)
                        ? static_cast<int64_t>(magnitude - HexMax - 1)
                        : static_cast<int64_t>(magnitude);
        // Negating Min would overflow, so "-$80000000" stays Min.
        Value = negative ? (v == Min ? Min : -v) : v;
        return true;
    }
    // Negation is done in unsigned arithmetic so the magnitude 2^63 becomes INT64_MIN without
    // signed overflow.
    Value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return Value >= Min && Value <= Max;
}

AnsiString NotAnInteger(const AnsiString &S)
{
    return "'" + S + "' is not a valid integer value";
}

} // namespace

int StrToInt(const AnsiString &S)
{
    int64_t v;
    // The int range with a 32-bit hexadecimal limit: "$FFFFFFFF" gives -1, and "$100000000" fails.
    if (!ParseInt(S, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                  0xFFFFFFFFull, v))
        throw EConvertError(NotAnInteger(S));
    return static_cast<int>(v);
}

int64_t StrToInt64(const AnsiString &S)
{
    int64_t v;
    if (!ParseInt(S, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                  std::numeric_limits<uint64_t>::max(), v))
        throw EConvertError(NotAnInteger(S));
    return v;
}

int StrToIntDef(const AnsiString &S, int Default)
{
    int64_t v;
    if (!ParseInt(S, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                  0xFFFFFFFFull, v))
        return Default;
    return static_cast<int>(v);
}

int64_t StrToInt64Def(const AnsiString &S, int64_t Default)
{
    int64_t v;
    if (!ParseInt(S, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                  std::numeric_limits<uint64_t>::max(), v))
        return Default;
    return v;
}

namespace
{

AnsiString LocaleText(LCTYPE Type, const char *Fallback)
{
    char buffer[16];
    // The return value counts the terminator. It is 0 on failure, including a value too long for
    // the buffer, and 1 for an empty value; both use Fallback.
    int len = GetLocaleInfoA(LOCALE_USER_DEFAULT, Type, buffer, sizeof buffer);
    if (len <= 1)
        return Fallback;
    return AnsiString(buffer, static_cast<size_t>(len - 1));
}

// Inserts the thousands separator into a run of digits.
AnsiString GroupDigits(const AnsiString &Digits, const AnsiString &Separator)
{
    AnsiString result;
    size_t n = Digits.size();
    for (size_t i = 0; i < n; ++i)
    {
        // A separator goes before each digit whose remaining count is a multiple of three:
        // "1234567" (n=7) gets one at i=1 and i=4, giving "1,234,567".
        if (i != 0 && (n - i) % 3 == 0)
            result += Separator;
        result += Digits[i];
    }
    return result;
}

} // namespace

AnsiString FormatNumber(int64_t Value)
{
    // The magnitude is taken in unsigned arithmetic so INT64_MIN is formatted without overflow.
    uint64_t magnitude =
        Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    AnsiString text = GroupDigits(IntToStr(magnitude), LocaleText(LOCALE_STHOUSAND, ","));
    return Value < 0 ? "-" + text : text;
}

AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    Precision = std::max(1, std::min(Precision, 18));
    Digits = std::max(0, std::min(Digits, 18));
    if (Format == ffGeneral)
        Digits = 360; // room for the significant digits of the smallest doubles

    // Decimals that still carry significant digits: Precision minus the integer digits, or,
    // below 1, Precision plus the zeros right after the decimal point.
    double magnitude = std::fabs(Value);
    int keep = Digits;
    if (magnitude != 0)
    {
        int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        // For example, 123.456 with Precision 5 has exponent 2, so keep is 2, giving "123.46".
        // 0.001234 with Precision 3 has exponent -3, so keep is 5, giving "0.00123".
        keep = std::max(0, std::min(Digits, Precision - 1 - exponent));
    }
    // There is no scientific notation, so the text is long: near the top of the double range keep
    // is 0 with about 309 integer digits, and tiny values have one integer digit and at most 360
    // decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", keep, magnitude);
    AnsiString text = buffer;

    size_t point = text.find('.');
    AnsiString intPart = text.substr(0, point);
    AnsiString decimals = point == AnsiString::npos ? AnsiString() : text.substr(point + 1);
    if (Format == ffGeneral)
    {
        while (!decimals.empty() && decimals.back() == '0')
            decimals.pop_back();
    }
    else
    {
        // Decimals past the kept significant ones show as zeros. 123.456 in ffFixed with Precision
        // 5 and Digits 4 prints "46" and is padded to "123.4600".
        decimals.append(static_cast<size_t>(Digits) - decimals.size(), '0');
    }
    if (Format == ffNumber)
        intPart = GroupDigits(intPart, LocaleText(LOCALE_STHOUSAND, ","));

    text = intPart;
    if (!decimals.empty())
        text += LocaleText(LOCALE_SDECIMAL, ".") + decimals;
    // A value that rounds to zero shows no sign.
    bool allZero = text.find_first_of("123456789") == AnsiString::npos;
    if (Value < 0 && !allZero)
        text.insert(0, 1, '-');
    return text;
}

// ---------------------------------------------------------------------------------------------
// Strings

namespace
{
bool IsBlank(char c)
{
    // The test is on unsigned bytes, so accented ANSI letters (128 and above) are never trimmed;
    // only bytes 0 to 32 are.
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

AnsiString TrimLeft(const AnsiString &S)
{
    size_t i = 0;
    while (i < S.size() && IsBlank(S[i]))
        ++i;
    return S.substr(i);
}

AnsiString TrimRight(const AnsiString &S)
{
    size_t n = S.size();
    while (n > 0 && IsBlank(S[n - 1]))
        --n;
    return S.substr(0, n);
}

AnsiString Trim(const AnsiString &S)
{
    return TrimLeft(TrimRight(S));
}

AnsiString UpperCase(const AnsiString &S)
{
    AnsiString result = S;
    // Conversion is in place in the ANSI code page; an empty string is skipped so no empty buffer
    // is passed.
    if (!result.empty())
        CharUpperBuffA(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

AnsiString LowerCase(const AnsiString &S)
{
    AnsiString result = S;
    if (!result.empty())
        CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

int CompareText(const AnsiString &S1, const AnsiString &S2)
{
    AnsiString a = UpperCase(S1), b = UpperCase(S2);
    // The result is reduced to -1, 0 or 1 whatever the raw comparison returns.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool SameText(const AnsiString &S1, const AnsiString &S2)
{
    // Upper-casing maps each byte to one byte, so strings of different lengths can never be equal,
    // and the length test skips the conversion.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

namespace
{
int CollateCompare(DWORD Flags, const AnsiString &S1, const AnsiString &S2)
{
    // Explicit lengths are passed, so embedded null bytes are compared rather than ending the
    // strings.
    int r = CompareStringA(LOCALE_USER_DEFAULT, Flags, S1.data(), static_cast<int>(S1.size()),
                           S2.data(), static_cast<int>(S2.size()));
    if (r == 0) // the system could not compare: fall back to the byte order
        return S1.compare(S2);
    // CompareStringA answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, which are
    // consecutive, so subtracting CSTR_EQUAL maps them to -1, 0 and 1.
    return r - CSTR_EQUAL;
}
} // namespace

int AnsiCompareText(const AnsiString &S1, const AnsiString &S2)
{
    return CollateCompare(NORM_IGNORECASE, S1, S2);
}

int AnsiCompareStr(const AnsiString &S1, const AnsiString &S2)
{
    return CollateCompare(0, S1, S2);
}

// ---------------------------------------------------------------------------------------------
// File names

namespace
{
size_t NamePartStart(const AnsiString &FileName)
{
    // The position just after the last '\' or ':', or 0: "C:\dir\a.txt" gives 7.
    size_t pos = FileName.find_last_of("\\:");
    return pos == AnsiString::npos ? 0 : pos + 1;
}
} // namespace

AnsiString ExtractFilePath(const AnsiString &FileName)
{
    return FileName.substr(0, NamePartStart(FileName));
}

AnsiString ExtractFileName(const AnsiString &FileName)
{
    return FileName.substr(NamePartStart(FileName));
}

AnsiString ExtractFileExt(const AnsiString &FileName)
{
    size_t start = NamePartStart(FileName);
    size_t dot = FileName.rfind('.');
    // A dot in a folder part lies before start and does not count; "a.b.c" gives ".c".
    if (dot == AnsiString::npos || dot < start)
        return AnsiString();
    return FileName.substr(dot);
}

AnsiString ExtractFileDrive(const AnsiString &FileName)
{
    // Any second character ':' counts as a drive; the first character is not checked.
    if (FileName.size() >= 2 && FileName[1] == ':')
        return FileName.substr(0, 2);
    // Exactly two leading backslashes start a UNC name; a third one rules it out.
    if (FileName.size() >= 3 && FileName[0] == '\\' && FileName[1] == '\\' && FileName[2] != '\\')
    {
        size_t server = FileName.find('\\', 2);
        // With no backslash after the server, npos takes the whole string; with only a trailing
        // one, it is dropped: "\\srv\" gives "\\srv".
        if (server == AnsiString::npos || server + 1 == FileName.size())
            return FileName.substr(0, server);
        size_t share = FileName.find('\\', server + 1);
        // For example, "\\srv\share\x" has server 5 and share 11, giving "\\srv\share". With no
        // folder after the share, npos keeps the whole string.
        return FileName.substr(0, share);
    }
    return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString &FileName, const AnsiString &Extension)
{
    size_t start = NamePartStart(FileName);
    size_t dot = FileName.rfind('.');
    // The same dot rule as ExtractFileExt, so "C:\dir.old\file" gets Extension appended.
    if (dot == AnsiString::npos || dot < start)
        return FileName + Extension;
    return FileName.substr(0, dot) + Extension;
}

AnsiString ExpandFileName(const AnsiString &FileName)
{
    if (FileName.empty())
        return FileName;
    std::vector<char> buffer(MAX_PATH);
    for (;;)
    {
        // On success the return value is the length without the terminator. When the buffer is too
        // small it is the size needed with it, so only len < size means the path is complete.
        DWORD len = GetFullPathNameA(FileName.c_str(), static_cast<DWORD>(buffer.size()),
                                     buffer.data(), nullptr);
        if (len == 0)
            return FileName;
        if (len < buffer.size())
            return AnsiString(buffer.data(), len);
        buffer.resize(len + 1);
    }
}

AnsiString IncludeTrailingBackslash(const AnsiString &S)
{
    if (!S.empty() && S.back() == '\\')
        return S;
    return S + '\\';
}

AnsiString ExcludeTrailingBackslash(const AnsiString &S)
{
    if (!S.empty() && S.back() == '\\')
        return S.substr(0, S.size() - 1);
    return S;
}

// ---------------------------------------------------------------------------------------------
// File system

bool FileExists(const AnsiString &FileName)
{
    // A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, and a folder is excluded, so
    // either case gives false.
    DWORD attr = GetFileAttributesA(FileName.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const AnsiString &Name)
{
    DWORD attr = GetFileAttributesA(Name.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

AnsiString GetCurrentDir()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;)
    {
        DWORD len = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        // On failure an empty string comes back, not an exception.
        if (len == 0)
            return AnsiString();
        if (len < buffer.size())
            return AnsiString(buffer.data(), len);
        buffer.resize(len + 1); // len is the size needed, terminator included
    }
}

bool SetCurrentDir(const AnsiString &Dir)
{
    return SetCurrentDirectoryA(Dir.c_str()) != 0;
}

// ---------------------------------------------------------------------------------------------
// Resources

AnsiString LoadStr(int Ident)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    // LoadStringA cuts a text that does not fit and then returns the buffer size less one (or
    // less, when the cut falls inside a double-byte character): retry with more room. A
    // string-table entry holds at most 65535 characters.
    for (int size = 256;; size *= 2)
    {
        std::vector<char> buffer(static_cast<size_t>(size));
        int len = LoadStringA(module, static_cast<UINT>(Ident), buffer.data(), size);
        if (len <= 0)
            return AnsiString();
        // Sizes run 256, 512 and so on up to 262144, which exceeds any table entry and ends the
        // loop. For example, a 300-character text first returns 255 at size 256; that is not below
        // 254, so it is read again at 512 and returns 300.
        if (len < size - 2 || size >= 0x40000)
            return AnsiString(buffer.data(), static_cast<size_t>(len));
    }
}
