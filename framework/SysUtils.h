// Run-time helpers: exceptions, formatting and conversions, ANSI case handling, file-name
// functions, small file-system queries and string-table access.
//
// Texts are single-byte strings in the ANSI code page; case handling and comparisons that
// name "Ansi" (and UpperCase/LowerCase) follow that code page, so accented 1252 letters work.
#pragma once

#include "framework/Exception.h"
#include "framework/Types.h"

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Exceptions (the base class is in Exception.h)

// A text that is not a number (or does not fit).
class EConvertError : public Exception
{
    using Exception::Exception;
};

// A list used wrongly: index out of bounds, a duplicate where none are allowed, a
// positional change of a sorted list.
class EListError : public Exception
{
    using Exception::Exception;
};

// An index outside the valid range of a collection.
class ERangeError : public Exception
{
    using Exception::Exception;
};

// Reading or writing a file failed; the message names the file and the system's reason.
class EStreamError : public Exception
{
    using Exception::Exception;
};
class EFOpenError : public EStreamError
{
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError
{
    using EStreamError::EStreamError;
};

// A settings file was asked to store something it cannot hold (a line break, a key with "=").
class EIniFileException : public Exception
{
    using Exception::Exception;
};

// A system call failed; ErrorCode is the GetLastError value.
class EOSError : public Exception
{
  public:
    EOSError(AnsiString Msg, unsigned long Code) : Exception(std::move(Msg)), ErrorCode(Code) {}
    unsigned long ErrorCode;
};

// The system's text for a Win32 error code (FormatMessageA), without the trailing line break;
// "System error <code>" when the system has none.
AnsiString SysErrorMessage(unsigned long ErrorCode);

// ---------------------------------------------------------------------------------------------
// Formatting and conversions

// printf-style formatting into a string of any length. Arguments are C types: pass
// AnsiString values as s.c_str().
AnsiString Format(const char *Fmt, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
AnsiString FormatV(const char *Fmt, va_list Args)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 0)));

AnsiString IntToStr(int64_t Value);
AnsiString IntToStr(uint64_t Value);
inline AnsiString IntToStr(int Value)
{
    return IntToStr(static_cast<int64_t>(Value));
}
inline AnsiString IntToStr(long Value)
{
    return IntToStr(static_cast<int64_t>(Value));
}
inline AnsiString IntToStr(unsigned Value)
{
    return IntToStr(static_cast<uint64_t>(Value));
}
inline AnsiString IntToStr(unsigned long Value)
{
    return IntToStr(static_cast<uint64_t>(Value));
}

// Upper-case hexadecimal, at least Digits wide (padded with zeros, never cut). A negative
// 32-bit value shows its 8-digit two's complement, a negative 64-bit value its 16 digits.
AnsiString IntToHex(uint64_t Value, int Digits);
inline AnsiString IntToHex(int64_t Value, int Digits)
{
    return IntToHex(static_cast<uint64_t>(Value), Digits);
}
inline AnsiString IntToHex(unsigned Value, int Digits)
{
    return IntToHex(static_cast<uint64_t>(Value), Digits);
}
inline AnsiString IntToHex(int Value, int Digits)
{
    return IntToHex(static_cast<unsigned>(Value), Digits);
}
inline AnsiString IntToHex(unsigned long Value, int Digits)
{
    return IntToHex(static_cast<uint64_t>(Value), Digits);
}
inline AnsiString IntToHex(long Value, int Digits)
{
    return IntToHex(static_cast<unsigned long>(Value), Digits);
}

// Text to integer. Accepts blanks around the number, an optional sign and decimal digits, or
// hexadecimal written "$1F" or "0x1F" (hexadecimal up to FFFFFFFF, which wraps to a negative
// int, as colour values are written). Anything else, or a value out of range, raises
// EConvertError naming the text.
int StrToInt(const AnsiString &S);
int64_t StrToInt64(const AnsiString &S);
// As above, but Default instead of the exception.
int StrToIntDef(const AnsiString &S, int Default);
int64_t StrToInt64Def(const AnsiString &S, int64_t Default);

// A whole number with the user locale's thousands separator and no decimals:
// 1234567 -> "1,234,567", -1000 -> "-1,000". Used for byte counts ("1,234,567 bytes").
AnsiString FormatNumber(int64_t Value);

enum TFloatFormat
{
    ffGeneral, // up to Precision significant digits, trailing zeros dropped
    ffFixed,   // Digits decimals
    ffNumber   // Digits decimals and thousands separators
};

// A floating-point value as text, with the user locale's decimal (and thousands) separator.
// Precision is the number of significant digits kept in the decimals (further decimals show
// as zeros in ffFixed/ffNumber and are dropped in ffGeneral). Integer digits are never cut
// and there is no scientific notation: 5e12 prints as "5000000000000".
// Infinite and undefined values give "INF", "-INF" and "NAN".
AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);

// ---------------------------------------------------------------------------------------------
// Strings

// Without the leading and/or trailing characters up to and including ' ' (controls, blanks).
AnsiString Trim(const AnsiString &S);
AnsiString TrimLeft(const AnsiString &S);
AnsiString TrimRight(const AnsiString &S);

// Case conversion in the ANSI code page.
AnsiString UpperCase(const AnsiString &S);
AnsiString LowerCase(const AnsiString &S);
inline AnsiString AnsiUpperCase(const AnsiString &S)
{
    return UpperCase(S);
}
inline AnsiString AnsiLowerCase(const AnsiString &S)
{
    return LowerCase(S);
}

// Byte-wise comparison after ANSI upper-casing: <0, 0 or >0. The order of names as file
// systems compare them; SameText is its equality.
int CompareText(const AnsiString &S1, const AnsiString &S2);
bool SameText(const AnsiString &S1, const AnsiString &S2);
// Comparison by the user locale's collation (CompareStringA): the order a user expects in a
// sorted list. AnsiCompareText ignores case, AnsiCompareStr does not. <0, 0 or >0.
int AnsiCompareText(const AnsiString &S1, const AnsiString &S2);
int AnsiCompareStr(const AnsiString &S1, const AnsiString &S2);

// ---------------------------------------------------------------------------------------------
// File names (both '\' and ':' end a folder part; '/' is not a separator here)

// Up to and including the last '\' or ':'; "" when there is none.
AnsiString ExtractFilePath(const AnsiString &FileName);
// After the last '\' or ':'.
AnsiString ExtractFileName(const AnsiString &FileName);
// The extension of the name part, with its dot: the search stops at the last '\' or ':', so
// "C:\dir.old\file" has none (""). Fileutil::ExtractFileExtFromLastDot is the other rule.
AnsiString ExtractFileExt(const AnsiString &FileName);
// "C:" for "C:\x", "\\server\share" for "\\server\share\x" ("\\server" with no share), ""
// otherwise.
AnsiString ExtractFileDrive(const AnsiString &FileName);
// The name with its extension replaced by Extension (which brings its own dot, or is empty to
// remove the extension); a name without extension gets Extension appended.
AnsiString ChangeFileExt(const AnsiString &FileName, const AnsiString &Extension);
// The absolute form of a file name, taken against the current folder (GetFullPathNameA);
// the name unchanged when the system cannot expand it.
AnsiString ExpandFileName(const AnsiString &FileName);
// With exactly one trailing '\' added if missing / one removed if present.
AnsiString IncludeTrailingBackslash(const AnsiString &S);
AnsiString ExcludeTrailingBackslash(const AnsiString &S);

// ---------------------------------------------------------------------------------------------
// File system

// True for an existing file (not a folder).
bool FileExists(const AnsiString &FileName);
bool DirectoryExists(const AnsiString &Name);
AnsiString GetCurrentDir();
bool SetCurrentDir(const AnsiString &Dir);

// ---------------------------------------------------------------------------------------------
// Resources

// The string Ident of the running module's string table, of any length; "" when missing.
AnsiString LoadStr(int Ident);
