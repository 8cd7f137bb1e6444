// Path, name and text helpers for narrow (ANSI) Windows paths with backslashes.
//
// Everything lives in namespace Fileutil: the class library has its own string ExtractFileName
// and friends, and Win32 has GetFileSize, SetFileTime and GetTimeFormatA with other arguments.
// Callers always qualify (Fileutil::AddToPath).
//
// Most helpers come in two forms:
// - buffer form: a zero-terminated source and a destination buffer with its size, either as an
//   array (the size is deduced) or as a pointer and a size. The result is always terminated. A
//   result that does not fit is refused: the destination gets an empty text, because a path cut
//   short may name a different file. Source and destination may be the same buffer. A null
//   source reads as an empty text. The destination pointer is returned.
// - string form: AnsiString in, AnsiString out, with no length limit.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
// shlwapi.h maps PathIsRoot to PathIsRootA with a macro, which would rename our function in
// some translation units and not in others. It is included here once (its include guard keeps
// it from coming back) and the macro removed; code that wants the shell function calls
// PathIsRootA.
#include <shlwapi.h>
#undef PathIsRoot

namespace Fileutil
{

// Which parts of a file time GetTimeFormatA shows.
enum TTimeFormat : std::uint8_t
{
    tfDate = 0,
    tfTime = 1,
    tfDateTime = 2
};

// What a listing of a folder found, for callers that must tell "empty" from "unreadable".
enum class TFolderState
{
    Empty,
    NotEmpty,
    CannotList
};

// ---- Path parts --------------------------------------------------------------------------

// The text before the last backslash ("C:\" -> "C:"); empty without a backslash.
char *ExtractFileDir(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *ExtractFileDir(const char *Path, char (&Dst)[N])
{
    return ExtractFileDir(Path, Dst, N);
}
AnsiString ExtractFileDir(const AnsiString &Path);

// The text after the last backslash or colon; the whole path when it holds neither.
char *ExtractFileName(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *ExtractFileName(const char *Path, char (&Dst)[N])
{
    return ExtractFileName(Path, Dst, N);
}
AnsiString ExtractFileName(const AnsiString &Path);

// The text from the last dot on, dot included; empty without a dot. Unlike the class
// library's ExtractFileExt (the name part's extension), the search does not stop at a
// backslash: "C:\a.b\c" gives ".b\c". Callers that hold a bare name get the same answer.
char *ExtractFileExtFromLastDot(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *ExtractFileExtFromLastDot(const char *Path, char (&Dst)[N])
{
    return ExtractFileExtFromLastDot(Path, Dst, N);
}
AnsiString ExtractFileExtFromLastDot(const AnsiString &Path);

// Base = the name up to the last dot, Ext = the text after it (no dot); without a dot the base
// is the whole name and the extension empty. When either part does not fit, both are empty.
void SplitFileName(const char *Name, char *Base, std::size_t BaseSize, char *Ext,
                   std::size_t ExtSize);
template <std::size_t N, std::size_t M>
void SplitFileName(const char *Name, char (&Base)[N], char (&Ext)[M])
{
    SplitFileName(Name, Base, N, Ext, M);
}
void SplitFileName(const AnsiString &Name, AnsiString &Base, AnsiString &Ext);

// Folder and name joined by one backslash; an empty name gives the folder, an empty folder the
// name, and a folder that ends in a backslash gets none added.
char *AddToPath(char *Dst, std::size_t DstSize, const char *Folder, const char *Name);
template <std::size_t N> char *AddToPath(char (&Dst)[N], const char *Folder, const char *Name)
{
    return AddToPath(Dst, N, Folder, Name);
}
AnsiString AddToPath(const AnsiString &Folder, const AnsiString &Name);

// The path with one backslash appended, unless it is empty or already ends in one.
char *AddLastSlash(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *AddLastSlash(const char *Path, char (&Dst)[N])
{
    return AddLastSlash(Path, Dst, N);
}
AnsiString AddLastSlash(const AnsiString &Path);

// The path with one trailing backslash removed (only one).
char *StripLastSlash(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *StripLastSlash(const char *Path, char (&Dst)[N])
{
    return StripLastSlash(Path, Dst, N);
}
AnsiString StripLastSlash(const AnsiString &Path);

// The root of a path, always ending in a backslash: "d:\" when it begins with a letter
// (whatever follows); "\\server\share\" for a UNC path (slashes count as separators too);
// otherwise the path itself with a backslash appended. An empty path gives "\".
char *RootPath(const char *Path, char *Dst, std::size_t DstSize);
template <std::size_t N> char *RootPath(const char *Path, char (&Dst)[N])
{
    return RootPath(Path, Dst, N);
}
AnsiString RootPath(const AnsiString &Path);

// True for a three-character path with a colon second ("C:\"), and for a UNC path with exactly
// three separators in all ("\\srv\share", "//srv/share"); "\\srv\share\" is not a root.
bool PathIsRoot(const AnsiString &Path);

// Depth of a folder: "C:\a" 1, "C:\a\b" 2, "\\srv\share\a" 1; 0 for paths shorter than four
// characters. The buffer form removes one trailing backslash from the caller's buffer in
// place; the string form leaves its argument alone.
int GetDirLevel(char *Path);
int GetDirLevel(const AnsiString &Path);

// A name that a listing shows but the Win32 file functions cannot address as it stands (made by
// another system, such as the Linux side under Wine): one ending in a dot or a blank, which the
// functions strip, so that "name." opens or deletes the file "name"; and a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$, with any extension and blanks
// before it), which opens the device: reading "aux.txt" waits for ever, writing "nul.txt" keeps
// nothing. "." and ".." are not such names.
bool IsReservedFileName(const AnsiString &Name);

// Whether Path is too long for the ANSI file functions, which take at most MAX_PATH - 1
// characters: some of them would cut a longer path and then name another item, so it is
// refused before anything is touched.
bool PathTooLong(const AnsiString &Path);

// ---- File system -------------------------------------------------------------------------

// True when the path exists and is a folder.
bool DirExists(const AnsiString &Path);

// The system's temporary folder with its trailing backslash; empty when the system has none.
AnsiString GetTempDir();

// Lists the folder's entries, not counting "." and "..". A folder that cannot be listed
// (missing, not a folder, no access) is CannotList, never Empty.
TFolderState GetFolderState(const AnsiString &Folder);
// True only when the folder was listed and holds nothing; safe to decide a removal on.
bool IsFolderEmpty(const AnsiString &Folder);

// Size of a file in bytes (64-bit); 0 when it cannot be opened. Reading and writing by others
// is allowed while it is open.
std::uint64_t GetFileSize(const AnsiString &Path);

// Sets creation, last-access and last-write time of an existing file to one value.
bool SetFileTime(const AnsiString &Path, const FILETIME *Time);

// Last-write time of an open file as local calendar fields.
bool GetFileSystemTime(HANDLE File, SYSTEMTIME *Time);

// A UTC file time shown in local time: tfDate "2024-01-15", tfTime "13:34", tfDateTime
// "2024-01-15 13:34"; never seconds. Any other format value, or a time that cannot be
// converted, gives an empty text.
char *GetTimeFormatA(char *Dst, std::size_t DstSize, FILETIME Time, TTimeFormat Format);
template <std::size_t N> char *GetTimeFormatA(char (&Dst)[N], FILETIME Time, TTimeFormat Format)
{
    return GetTimeFormatA(Dst, N, Time, Format);
}
AnsiString GetTimeFormatA(FILETIME Time, TTimeFormat Format);

// Four characters "AHRS" (archive, hidden, read-only, system), a clear bit shown as "_".
char *AttributeText(char *Dst, std::size_t DstSize, DWORD Attributes);
template <std::size_t N> char *AttributeText(char (&Dst)[N], DWORD Attributes)
{
    return AttributeText(Dst, N, Attributes);
}
AnsiString AttributeText(DWORD Attributes);

// Archive kind by extension: 0 ZIP, 1 RAR, 2 ARJ, 3 ACE, NotAnArchive for anything else.
// Numbered volumes count too: ".r00" RAR, ".a01" ARJ, ".c00" ACE.
constexpr std::uint8_t NotAnArchive = 4;
std::uint8_t GetArcType(const AnsiString &Name);
// Whether GetArcType knows Name as an archive.
inline bool IsArchiveName(const AnsiString &Name)
{
    return GetArcType(Name) != NotAnArchive;
}

// ---- Command lines and text --------------------------------------------------------------

// Splits a command line into the program (optionally in double quotes, which are dropped) and
// its parameters. A command that begins with a blank has an empty program. Either output of
// the buffer form may be null; when a wanted output does not fit, every output is empty.
void SplitCommand(const char *Command, char *Program, std::size_t ProgramSize, char *Params,
                  std::size_t ParamsSize);
template <std::size_t N, std::size_t M>
void SplitCommand(const char *Command, char (&Program)[N], char (&Params)[M])
{
    SplitCommand(Command, Program, N, Params, M);
}
void SplitCommand(const AnsiString &Command, AnsiString &Program, AnsiString &Params);

// Every occurrence of Find replaced, compared without regard to letter case. An empty Find
// leaves the text unchanged.
AnsiString ReplaceString(const AnsiString &Text, const AnsiString &Find,
                         const AnsiString &Replacement);

} // namespace Fileutil
