/*
 * Path, name, time, attribute and command-line helpers. Most are offered twice: a form that writes
 * into a caller's char buffer through Put, and an AnsiString form. Both forms call the same worker
 * in the anonymous namespace, so they give the same text. A buffer form writes the whole result or
 * an empty text; a form with two outputs clears both when either does not fit. Folder checks list
 * entries with ForEachEntry, and file times become local through Localtime.
 */
#include "services/Fileutil.h"

#include "framework/Handles.h"
#include "services/Folderwalk.h"
#include "services/Localtime.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace Fileutil
{

namespace
{

std::string_view View(const char *Text)
{
    // A null pointer becomes an empty view, so every buffer form takes a null input as empty text.
    return Text ? std::string_view(Text) : std::string_view();
}

// Copies a finished result into a caller's buffer, or refuses with an empty text when it does
// not fit (see the header for why a path is never cut).
char *Put(const AnsiString &Result, char *Dst, std::size_t DstSize)
{
    // A null or zero-sized buffer is handed back untouched, since not even the terminator fits.
    if (!Dst || DstSize == 0)
        return Dst;
    // The terminator needs one byte more than the text: "C:\a" (4 chars) needs DstSize 5, and with
    // 4 the buffer gets "".
    if (Result.size() >= DstSize)
    {
        Dst[0] = '\0';
        return Dst;
    }
    std::memcpy(Dst, Result.data(), Result.size());
    Dst[Result.size()] = '\0';
    return Dst;
}

bool Fits(const AnsiString &Result, const char *Dst, std::size_t DstSize)
{
    // A null buffer counts as fitting because Put writes nothing to it; callers check both outputs
    // this way before writing either.
    return !Dst || Result.size() < DstSize;
}

void Clear(char *Dst, std::size_t DstSize)
{
    if (Dst && DstSize > 0)
        Dst[0] = '\0';
}

bool IsSeparator(char c)
{
    // Both slash kinds count here, but DirOf, Join, WithLastSlash and LevelOf look only for
    // backslashes.
    return c == '\\' || c == '/';
}

bool IsBlankOrControl(char c)
{
    // The unsigned cast keeps code-page bytes above 127, negative as char, from passing as blanks;
    // space and every control byte count.
    return static_cast<unsigned char>(c) <= 32;
}

// Drive letters are plain ASCII letters; a code-page letter such as an accented one is not.
bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

AnsiString DirOf(std::string_view Path)
{
    // Everything before the last backslash: "C:\a\b.txt" gives "C:\a", "C:\b.txt" gives "C:", and
    // a path with no backslash gives "".
    std::size_t p = Path.rfind('\\');
    return p == std::string_view::npos ? AnsiString() : AnsiString(Path.substr(0, p));
}

AnsiString NameOf(std::string_view Path)
{
    // A colon also ends the folder part, so "C:b.txt" gives "b.txt".
    std::size_t p = Path.find_last_of("\\:");
    return p == std::string_view::npos ? AnsiString(Path) : AnsiString(Path.substr(p + 1));
}

AnsiString ExtOf(std::string_view Path)
{
    // The extension keeps its dot, and the search runs over the whole path, not only its name
    // part; no dot gives "".
    std::size_t p = Path.rfind('.');
    return p == std::string_view::npos ? AnsiString() : AnsiString(Path.substr(p));
}

void SplitName(std::string_view Name, AnsiString &Base, AnsiString &Ext)
{
    // Unlike ExtOf, Ext drops the dot: "a.tar.gz" gives Base "a.tar" and Ext "gz".
    std::size_t p = Name.rfind('.');
    if (p == std::string_view::npos)
    {
        Base.assign(Name);
        Ext.clear();
    }
    else
    {
        Base.assign(Name.substr(0, p));
        Ext.assign(Name.substr(p + 1));
    }
}

AnsiString Join(std::string_view Folder, std::string_view Name)
{
    // An empty part returns the other unchanged, with no backslash added; "C:\" plus "x" gives
    // "C:\x" without a doubled separator.
    if (Name.empty())
        return AnsiString(Folder);
    if (Folder.empty())
        return AnsiString(Name);
    AnsiString Result(Folder);
    if (Result.back() != '\\')
        Result += '\\';
    Result.append(Name);
    return Result;
}

AnsiString WithLastSlash(std::string_view Path)
{
    AnsiString Result(Path);
    // An empty path stays empty rather than becoming "\".
    if (!Result.empty() && Result.back() != '\\')
        Result += '\\';
    return Result;
}

AnsiString WithoutLastSlash(std::string_view Path)
{
    // Only one trailing backslash is removed.
    if (!Path.empty() && Path.back() == '\\')
        Path.remove_suffix(1);
    return AnsiString(Path);
}

AnsiString RootOf(std::string_view Path)
{
    // Cases are tried in order. An empty path gives "\". A path whose first character is a letter
    // gives that letter, a colon and a backslash. "\\srv\share\dir" gives "\\srv\share\". Anything
    // else comes back whole with a backslash added.
    if (Path.empty())
        return "\\";
    if (IsDriveLetter(Path[0]))
        return AnsiString{Path[0], ':', '\\'};
    if (Path.size() > 2 && IsSeparator(Path[0]) && IsSeparator(Path[1]))
    {
        // A path below a share: its root ends after the share name.
        std::size_t ServerEnd = Path.find_first_of("\\/", 2);
        if (ServerEnd != std::string_view::npos && ServerEnd > 2)
        {
            std::size_t ShareEnd = Path.find_first_of("\\/", ServerEnd + 1);
            if (ShareEnd != std::string_view::npos && ShareEnd > ServerEnd + 1)
                return AnsiString(Path.substr(0, ShareEnd)) + '\\';
        }
    }
    AnsiString Result(Path);
    if (Result.back() != '\\')
        Result += '\\';
    return Result;
}

// Counts the levels of a path that has already lost one trailing backslash.
int LevelOf(std::string_view Path)
{
    // The last character is never counted. "C:\a\b" gives 2. "\\srv\share\a" has four backslashes
    // and gives 4 - 3 = 1.
    int Level = 0;
    for (std::size_t i = 0; i + 1 < Path.size(); ++i)
        if (Path[i] == '\\')
            ++Level;
    // "\\server\share" contributes three backslashes and no level.
    if (!Path.empty() && Path[0] == '\\')
        Level -= 3;
    return Level;
}

void SplitCommandText(std::string_view Command, AnsiString &Program, AnsiString &Params)
{
    // The outputs are cleared first, so an all-blank command leaves both empty.
    Program.clear();
    Params.clear();
    AnsiString Text(Command);
    while (!Text.empty() && IsBlankOrControl(Text.back()))
        Text.pop_back();
    // A command of blanks only is empty now.
    if (Text.empty())
        return;
    char Delimiter = ' ';
    // For a quoted program the closing quote ends it, so blanks inside the quotes stay in the
    // name; otherwise the first space ends it.
    if (Text[0] == '"')
    {
        Text.erase(0, 1);
        Delimiter = '"';
    }
    std::size_t p = Text.find(Delimiter);
    // With no delimiter the whole text is the program and Params stays empty; an opening quote
    // without a closing one is still dropped.
    if (p != AnsiString::npos)
    {
        Params = Text.substr(p + 1);
        Text.erase(p);
    }
    while (!Text.empty() && IsBlankOrControl(Text.back()))
        Text.pop_back();
    // Leading blanks of the parameters go: "notepad  a.txt" gives "notepad" and "a.txt".
    std::size_t First = 0;
    while (First < Params.size() && IsBlankOrControl(Params[First]))
        ++First;
    Params.erase(0, First);
    Program = std::move(Text);
}

// UTC file time to calendar fields in local time, with the daylight-saving rule of that date
// (not of today), so a time shows the same in summer and in winter.
bool ToLocalTime(const FILETIME &Utc, SYSTEMTIME &Local)
{
    return Localtime::UtcToLocal(Utc, Local);
}

AnsiString TimeText(const FILETIME &Time, TTimeFormat Format)
{
    SYSTEMTIME t;
    // An unknown format gives "" before any conversion; a failed conversion gives "" as well.
    if (Format != tfDate && Format != tfTime && Format != tfDateTime)
        return AnsiString();
    if (!ToLocalTime(Time, t))
        return AnsiString();
    // 32 bytes hold the longest form, "YYYY-MM-DD HH:MM" (16 characters).
    char Text[32] = "";
    switch (Format)
    {
    case tfDate:
        std::snprintf(Text, sizeof Text, "%.4d-%.2d-%.2d", t.wYear, t.wMonth, t.wDay);
        break;
    case tfTime:
        std::snprintf(Text, sizeof Text, "%.2d:%.2d", t.wHour, t.wMinute);
        break;
    case tfDateTime:
        std::snprintf(Text, sizeof Text, "%.4d-%.2d-%.2d %.2d:%.2d", t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute);
        break;
    }
    return Text;
}

AnsiString AttrText(DWORD Attributes)
{
    // Each flag has a fixed position (A, H, R, S), so a hidden read-only file gives "_HR_".
    AnsiString Text = "____";
    if (Attributes & FILE_ATTRIBUTE_ARCHIVE)
        Text[0] = 'A';
    if (Attributes & FILE_ATTRIBUTE_HIDDEN)
        Text[1] = 'H';
    if (Attributes & FILE_ATTRIBUTE_READONLY)
        Text[2] = 'R';
    if (Attributes & FILE_ATTRIBUTE_SYSTEM)
        Text[3] = 'S';
    return Text;
}

// Lower case in the ANSI code page; one byte stays one byte, so positions carry over.
AnsiString Lowered(AnsiString Text)
{
    // Lowering happens in place over the same length, which ReplaceString relies on to use
    // positions in the lowered copy on the original.
    if (!Text.empty())
        ::CharLowerBuffA(Text.data(), static_cast<DWORD>(Text.size()));
    return Text;
}

} // namespace

// ---- Path parts --------------------------------------------------------------------------

char *ExtractFileDir(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(DirOf(View(Path)), Dst, DstSize);
}

AnsiString ExtractFileDir(const AnsiString &Path)
{
    return DirOf(Path);
}

char *ExtractFileName(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(NameOf(View(Path)), Dst, DstSize);
}

AnsiString ExtractFileName(const AnsiString &Path)
{
    return NameOf(Path);
}

char *ExtractFileExtFromLastDot(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(ExtOf(View(Path)), Dst, DstSize);
}

AnsiString ExtractFileExtFromLastDot(const AnsiString &Path)
{
    return ExtOf(Path);
}

void SplitFileName(const char *Name, char *Base, std::size_t BaseSize, char *Ext,
                   std::size_t ExtSize)
{
    AnsiString BaseText, ExtText;
    SplitName(View(Name), BaseText, ExtText);
    if (!Fits(BaseText, Base, BaseSize) || !Fits(ExtText, Ext, ExtSize))
    {
        Clear(Base, BaseSize);
        Clear(Ext, ExtSize);
        return;
    }
    Put(BaseText, Base, BaseSize);
    Put(ExtText, Ext, ExtSize);
}

void SplitFileName(const AnsiString &Name, AnsiString &Base, AnsiString &Ext)
{
    SplitName(Name, Base, Ext);
}

char *AddToPath(char *Dst, std::size_t DstSize, const char *Folder, const char *Name)
{
    return Put(Join(View(Folder), View(Name)), Dst, DstSize);
}

AnsiString AddToPath(const AnsiString &Folder, const AnsiString &Name)
{
    return Join(Folder, Name);
}

char *AddLastSlash(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(WithLastSlash(View(Path)), Dst, DstSize);
}

AnsiString AddLastSlash(const AnsiString &Path)
{
    return WithLastSlash(Path);
}

char *StripLastSlash(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(WithoutLastSlash(View(Path)), Dst, DstSize);
}

AnsiString StripLastSlash(const AnsiString &Path)
{
    return WithoutLastSlash(Path);
}

char *RootPath(const char *Path, char *Dst, std::size_t DstSize)
{
    return Put(RootOf(View(Path)), Dst, DstSize);
}

AnsiString RootPath(const AnsiString &Path)
{
    return RootOf(Path);
}

bool PathIsRoot(const AnsiString &Path)
{
    // A three-character drive path such as "C:\" is a root. A share is a root only with exactly
    // three separators, so "\\srv\share" is one and "\\srv\share\" is not.
    if (Path.size() == 3 && Path[1] == ':')
        return true;
    if (Path.size() < 3 || !IsSeparator(Path[0]) || !IsSeparator(Path[1]))
        return false;
    int Separators = 0;
    for (char c : Path)
        if (IsSeparator(c))
            ++Separators;
    return Separators == 3;
}

int GetDirLevel(char *Path)
{
    if (!Path)
        return 0;
    std::size_t Length = std::strlen(Path);
    // Paths shorter than four characters, such as "C:\", are level 0.
    if (Length < 4)
        return 0;
    // The caller's own buffer loses its trailing backslash, as the folder tree expects.
    if (Path[Length - 1] == '\\')
        Path[--Length] = '\0';
    return LevelOf(std::string_view(Path, Length));
}

int GetDirLevel(const AnsiString &Path)
{
    // Same count as the buffer form, but the caller's string is not changed.
    if (Path.size() < 4)
        return 0;
    std::string_view Text(Path);
    if (Text.back() == '\\')
        Text.remove_suffix(1);
    return LevelOf(Text);
}

// ---- File system -------------------------------------------------------------------------

bool IsReservedFileName(const AnsiString &Name)
{
    // "." and ".." are not reserved, while a name ending in a dot or blank is.
    if (Name.empty() || Name == "." || Name == "..")
        return false;
    if (Name.back() == '.' || Name.back() == ' ')
        return true;
    // The device is named by the text before the first dot, blanks at its end not counting.
    AnsiString base = Name.substr(0, Name.find('.'));
    // The device name is compared in ASCII upper case: "con .txt" becomes "CON" and is reserved.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char &c : base)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char *device : devices)
        if (base == device)
            return true;
    // COM and LPT count with a single digit 1 to 9 only, so "COM0" and "COM10" are allowed.
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

bool PathTooLong(const AnsiString &Path)
{
    // MAX_PATH includes the terminator, so 260 characters or more are too long.
    return Path.size() >= MAX_PATH;
}

bool DirExists(const AnsiString &Path)
{
    DWORD Attributes = ::GetFileAttributesA(Path.c_str());
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

AnsiString GetTempDir()
{
    char Buffer[MAX_PATH + 1];
    // On success the returned length excludes the terminator; when the buffer is too small it is
    // the size needed, terminator included.
    DWORD Length = ::GetTempPathA(sizeof Buffer, Buffer);
    if (Length == 0)
        return AnsiString();
    if (Length < sizeof Buffer)
        return AnsiString(Buffer, Length);
    // Too long for the buffer: Length is the size needed, terminator included.
    AnsiString Path(Length, '\0');
    DWORD Written = ::GetTempPathA(Length, Path.data());
    // A second result at or above Length means the path grew between the two calls, and that gives
    // "".
    if (Written == 0 || Written >= Length)
        return AnsiString();
    Path.resize(Written);
    return Path;
}

TFolderState GetFolderState(const AnsiString &Folder)
{
    // An empty name would list the current directory instead.
    if (Folder.empty())
        return TFolderState::CannotList;
    bool found = false;
    // The callback returns false to stop at the first entry, so a large folder is not listed in
    // full.
    const DWORD error = ForEachEntry(Folder, [&found](const TFolderEntry &) {
        found = true;
        return false;
    });
    // A found entry means NotEmpty whatever status the listing returns.
    if (found)
        return TFolderState::NotEmpty;
    if (error != ERROR_SUCCESS)
        return TFolderState::CannotList;
    // The listing also ends without an error when nothing at all was found: a drive root with
    // nothing on it (it has no "." or ".." either), or a name that is not a folder.
    return DirExists(Folder) ? TFolderState::Empty : TFolderState::CannotList;
}

bool IsFolderEmpty(const AnsiString &Folder)
{
    return GetFolderState(Folder) == TFolderState::Empty;
}

std::uint64_t GetFileSize(const AnsiString &Path)
{
    // Sharing read and write lets a file another process is writing still be measured. A file that
    // cannot be opened gives 0, the same as an empty one.
    vcl::KernelHandle File(::CreateFileA(Path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         0, nullptr));
    LARGE_INTEGER Size;
    if (!File || !::GetFileSizeEx(File.get(), &Size))
        return 0;
    return static_cast<std::uint64_t>(Size.QuadPart);
}

bool SetFileTime(const AnsiString &Path, const FILETIME *Time)
{
    if (!Time)
        return false;
    vcl::KernelHandle File(::CreateFileA(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    // The one time is set as creation, last-access and last-write time alike.
    return File && ::SetFileTime(File.get(), Time, Time, Time);
}

bool GetFileSystemTime(HANDLE File, SYSTEMTIME *Time)
{
    FILETIME Written;
    // Only the last-write time is read, then turned into local calendar fields.
    if (!Time || !::GetFileTime(File, nullptr, nullptr, &Written))
        return false;
    return ToLocalTime(Written, *Time);
}

char *GetTimeFormatA(char *Dst, std::size_t DstSize, FILETIME Time, TTimeFormat Format)
{
    return Put(TimeText(Time, Format), Dst, DstSize);
}

AnsiString GetTimeFormatA(FILETIME Time, TTimeFormat Format)
{
    return TimeText(Time, Format);
}

char *AttributeText(char *Dst, std::size_t DstSize, DWORD Attributes)
{
    return Put(AttrText(Attributes), Dst, DstSize);
}

AnsiString AttributeText(DWORD Attributes)
{
    return AttrText(Attributes);
}

std::uint8_t GetArcType(const AnsiString &Name)
{
    AnsiString Ext = ExtOf(Name);
    // Only a dot and three characters can match. Upper-casing makes ".zip" and ".ZIP" alike, and
    // the index in Known is the kind: 0 ZIP, 1 RAR, 2 ARJ, 3 ACE.
    if (Ext.size() != 4)
        return NotAnArchive;
    for (char &c : Ext)
        c = AsciiUpper(c);
    static const char *const Known[] = {".ZIP", ".RAR", ".ARJ", ".ACE"};
    for (std::uint8_t Kind = 0; Kind < 4; ++Kind)
        if (Ext == Known[Kind])
            return Kind;
    // Numbered volumes of a multi-part archive: .r00, .a01, .c07 ...
    if (IsDigit(Ext[2]) && IsDigit(Ext[3]))
    {
        // Volume letters map to the same kinds: ".r00" gives 1, ".a01" gives 2, ".c07" gives 3.
        switch (Ext[1])
        {
        case 'R':
            return 1;
        case 'A':
            return 2;
        case 'C':
            return 3;
        }
    }
    return NotAnArchive;
}

// ---- Command lines and text --------------------------------------------------------------

void SplitCommand(const char *Command, char *Program, std::size_t ProgramSize, char *Params,
                  std::size_t ParamsSize)
{
    AnsiString ProgramText, ParamsText;
    SplitCommandText(View(Command), ProgramText, ParamsText);
    // A program without its parameters (or the reverse) would run something else than asked.
    if (!Fits(ProgramText, Program, ProgramSize) || !Fits(ParamsText, Params, ParamsSize))
    {
        Clear(Program, ProgramSize);
        Clear(Params, ParamsSize);
        return;
    }
    Put(ProgramText, Program, ProgramSize);
    Put(ParamsText, Params, ParamsSize);
}

void SplitCommand(const AnsiString &Command, AnsiString &Program, AnsiString &Params)
{
    SplitCommandText(Command, Program, Params);
}

AnsiString ReplaceString(const AnsiString &Text, const AnsiString &Find,
                         const AnsiString &Replacement)
{
    // An empty Find would match at every position without advancing From, so the text comes back
    // unchanged.
    if (Find.empty())
        return Text;
    const AnsiString LowText = Lowered(Text);
    const AnsiString LowFind = Lowered(Find);
    AnsiString Result;
    std::size_t From = 0;
    // Matching is case-insensitive on the lowered copies, but pieces are copied from the original
    // Text, so unmatched text keeps its case. After each hit the search resumes past it, so "aaa"
    // with "aa" replaced by "b" gives "ba".
    for (std::size_t Hit; (Hit = LowText.find(LowFind, From)) != AnsiString::npos;
         From = Hit + LowFind.size())
    {
        Result.append(Text, From, Hit - From);
        Result += Replacement;
    }
    Result.append(Text, From, AnsiString::npos);
    return Result;
}

} // namespace Fileutil
