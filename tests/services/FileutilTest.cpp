/*
 * Tests the Fileutil helpers: path splitting and joining, output-buffer limits, command and text
 * helpers, local time formatting, file-system queries and reserved names. Most helpers have a
 * char-buffer form and an AnsiString form, and the table tests run each case through both, so the
 * two must agree. The buffer forms are also checked for refusing results that do not fit, and for
 * leaving their outputs empty when they refuse. File tests work in a fresh temporary folder from
 * the FileutilFiles fixture. The time tests assume the process runs in Central European time.
 */
#include "services/Fileutil.h"

#include "framework/Handles.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace
{

using Fileutil::TFolderState;

// The program's helpers, not the Win32 functions of the same names, are the ones callers get.
static_assert(std::is_same_v<decltype(Fileutil::GetFileSize(AnsiString())), std::uint64_t>);
// Checked at compile time: if a Win32 function or macro were picked instead, the return type would
// differ and the build would stop.
static_assert(std::is_same_v<decltype(Fileutil::SetFileTime(AnsiString(), nullptr)), bool>);
static_assert(
    std::is_same_v<decltype(Fileutil::GetTimeFormatA(FILETIME{}, Fileutil::tfTime)), AnsiString>);

// ---- Path parts --------------------------------------------------------------------------

struct PartsCase
{
    // Expected folder, name and extension for one path. Each is compared as a C string.
    const char *path, *dir, *name, *ext;
};
// The extension is taken from the last dot even across a backslash, so "C:\dir.old\file" gives
// ".old\file". A drive root's folder loses its backslash ("C:\" gives "C:").
const PartsCase partsCases[] = {
    {"C:\\", "C:", "", ""},
    {"C:\\a", "C:", "a", ""},
    {"C:\\dir\\file.txt", "C:\\dir", "file.txt", ".txt"},
    {"name", "", "name", ""},
    {"C:name", "", "name", ""},
    {"C:\\dir.old\\file", "C:\\dir.old", "file", ".old\\file"},
    {"file.", "", "file.", "."},
    {"\\\\srv\\share\\x.tar.gz", "\\\\srv\\share", "x.tar.gz", ".gz"},
    {"", "", "", ""},
};

TEST(FileutilPathParts, BothFormsSplitTheSameWay)
{
    for (const auto &c : partsCases)
    {
        SCOPED_TRACE(c.path);
        // 260 characters is the buffer size the char forms assume, unless an explicit size is
        // given.
        char buf[260];
        EXPECT_STREQ(Fileutil::ExtractFileDir(c.path, buf), c.dir);
        EXPECT_STREQ(Fileutil::ExtractFileName(c.path, buf), c.name);
        EXPECT_STREQ(Fileutil::ExtractFileExtFromLastDot(c.path, buf), c.ext);
        EXPECT_EQ(Fileutil::ExtractFileDir(AnsiString(c.path)), c.dir);
        EXPECT_EQ(Fileutil::ExtractFileName(AnsiString(c.path)), c.name);
        EXPECT_EQ(Fileutil::ExtractFileExtFromLastDot(AnsiString(c.path)), c.ext);
    }
}

// The base is the part before the last dot and the extension the part after it, without the dot.
// ".profile" therefore has an empty base, and "file." an empty extension.
TEST(FileutilPathParts, SplitFileName)
{
    struct
    {
        const char *name, *base, *ext;
    } cases[] = {
        {"a.txt", "a", "txt"}, {"noext", "noext", ""},      {"x.tar.gz", "x.tar", "gz"},
        {"file.", "file", ""}, {".profile", "", "profile"}, {"C:\\a.b\\c", "C:\\a", "b\\c"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        char base[260], ext[260];
        Fileutil::SplitFileName(c.name, base, ext);
        EXPECT_STREQ(base, c.base);
        EXPECT_STREQ(ext, c.ext);
        // Preset to "old" to prove that both outputs are overwritten even when the new value is
        // empty.
        AnsiString sBase = "old", sExt = "old";
        Fileutil::SplitFileName(AnsiString(c.name), sBase, sExt);
        EXPECT_EQ(sBase, c.base);
        EXPECT_EQ(sExt, c.ext);
    }
}

// A backslash goes in only when the folder is not empty and does not end in one. An empty name
// returns the folder unchanged.
TEST(FileutilPathParts, AddToPath)
{
    struct
    {
        const char *folder, *name, *result;
    } cases[] = {
        {"C:\\", "a", "C:\\a"},
        {"C:", "a", "C:\\a"},
        {"", "a", "a"},
        {"C:\\x", "", "C:\\x"},
        {"C:\\x", "y", "C:\\x\\y"},
        {"", "", ""},
        {"\\\\srv\\share", "f.txt", "\\\\srv\\share\\f.txt"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        char buf[260];
        EXPECT_STREQ(Fileutil::AddToPath(buf, c.folder, c.name), c.result);
        EXPECT_EQ(Fileutil::AddToPath(AnsiString(c.folder), AnsiString(c.name)), c.result);
    }
}

// AddLastSlash leaves an empty path empty. StripLastSlash removes a single backslash, so a drive
// root "C:\" becomes "C:".
TEST(FileutilPathParts, TrailingBackslash)
{
    struct
    {
        const char *path, *added, *stripped;
    } cases[] = {
        {"", "", ""},           {"C:", "C:\\", "C:"},
        {"C:\\", "C:\\", "C:"}, {"C:\\a\\\\", "C:\\a\\\\", "C:\\a\\"}, // only one of two is removed
        {"x", "x\\", "x"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        char buf[260];
        EXPECT_STREQ(Fileutil::AddLastSlash(c.path, buf), c.added);
        EXPECT_STREQ(Fileutil::StripLastSlash(c.path, buf), c.stripped);
        EXPECT_EQ(Fileutil::AddLastSlash(AnsiString(c.path)), c.added);
        EXPECT_EQ(Fileutil::StripLastSlash(AnsiString(c.path)), c.stripped);
    }
}

// A UNC root keeps the server and share and adds one backslash, and forward slashes are kept as
// they are. A path with no drive or UNC prefix keeps its first part, and an empty path gives "\".
TEST(FileutilPathParts, RootPath)
{
    struct
    {
        const char *path, *root;
    } cases[] = {
        {"d:\\x\\y", "d:\\"},
        {"C:", "C:\\"},
        {"abc", "a:\\"}, // a leading letter is taken as a drive, whatever follows
        {"\\\\srv\\share\\dir", "\\\\srv\\share\\"},
        {"\\\\srv\\share\\a\\b\\", "\\\\srv\\share\\"},
        {"\\\\srv\\share", "\\\\srv\\share\\"},
        {"\\\\srv\\share\\", "\\\\srv\\share\\"},
        {"//srv/share/dir", "//srv/share\\"},
        {"\\\\srv", "\\\\srv\\"},
        {"\\dir", "\\dir\\"},
        {"", "\\"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        char buf[260];
        EXPECT_STREQ(Fileutil::RootPath(c.path, buf), c.root);
        EXPECT_EQ(Fileutil::RootPath(AnsiString(c.path)), c.root);
    }
}

// A drive form is a root only at exactly three characters. A UNC form is a root only as two
// separators (either slash), a server and a share, with nothing after them.
TEST(FileutilPathParts, PathIsRoot)
{
    struct
    {
        const char *path;
        bool root;
    } cases[] = {
        {"C:\\", true},
        {"C:x", true},
        {"C:\\a", false},
        {"C:", false},
        {"", false},
        {"\\\\srv\\share", true},
        {"//srv/share", true},
        {"\\/srv/share", true},
        {"\\\\srv", false},
        {"\\\\srv\\share\\", false},
        {"\\\\srv\\share\\dir", false},
        {"\\srv\\share", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Fileutil::PathIsRoot(c.path), c.root) << c.path;
}

// Counts the folder levels below the root. The buffer form also removes one trailing backslash in
// place, except on a three-character drive root.
TEST(FileutilPathParts, GetDirLevel)
{
    struct
    {
        const char *path;
        int level;
        const char *bufferAfter;
    } cases[] = {
        {"C:\\a", 1, "C:\\a"},
        {"C:\\a\\b", 2, "C:\\a\\b"},
        {"C:\\a\\", 1, "C:\\a"},
        {"C:\\a\\b\\", 2, "C:\\a\\b"},
        {"\\\\srv\\share\\a", 1, "\\\\srv\\share\\a"},
        {"\\\\srv\\share\\", 0, "\\\\srv\\share"},
        {"C:\\", 0, "C:\\"}, // too short to be touched
        {"", 0, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        char buf[260];
        std::strcpy(buf, c.path);
        EXPECT_EQ(Fileutil::GetDirLevel(buf), c.level);
        EXPECT_STREQ(buf, c.bufferAfter);
        // The string form never writes into the caller's text.
        const AnsiString text = c.path;
        // A second copy makes sure that no buffer the two strings may share is written through by
        // the call.
        const AnsiString shared = text;
        EXPECT_EQ(Fileutil::GetDirLevel(text), c.level);
        EXPECT_EQ(text, c.path);
        EXPECT_EQ(shared, c.path);
    }
}

// ---- Buffer bounds -----------------------------------------------------------------------

TEST(FileutilBuffers, ResultThatDoesNotFitIsRefusedAndTerminated)
{
    // Five bytes hold four characters and the terminator. "abcde" needs six bytes, so the result
    // is refused and the output made empty.
    char small[5];
    std::strcpy(small, "junk");
    EXPECT_STREQ(Fileutil::ExtractFileName("C:\\abcde", small), "");
    EXPECT_STREQ(Fileutil::ExtractFileName("C:\\abcd", small), "abcd"); // exactly fits

    // The explicit size form writes nothing beyond the size it is given.
    char big[16];
    std::memset(big, 'x', sizeof big);
    // "C:\dir" needs seven bytes but only four are allowed. Only the terminator at index 0 is
    // written, and index 4 stays 'x'.
    Fileutil::AddToPath(big, 4, "C:", "dir");
    EXPECT_EQ(big[0], '\0');
    EXPECT_EQ(big[4], 'x');
    // "d:\" plus its terminator is exactly four bytes, so it fits the limit with index 4
    // untouched.
    Fileutil::RootPath("d:\\x", big, 4);
    EXPECT_STREQ(big, "d:\\");
    EXPECT_EQ(big[4], 'x');

    // A size of 0 leaves the buffer alone.
    Fileutil::AddLastSlash("x", big, 0);
    EXPECT_EQ(big[0], 'd');
}

TEST(FileutilBuffers, LongPathsFitTheStringFormOnly)
{
    // The 304-character folder exceeds the 260-byte buffer form but not the string form, which
    // joins and splits it back exactly.
    const AnsiString folder = "C:\\" + AnsiString(300, 'f');
    const AnsiString joined = Fileutil::AddToPath(folder, "name.txt");
    EXPECT_EQ(joined, folder + "\\name.txt");
    EXPECT_EQ(Fileutil::ExtractFileName(joined), "name.txt");
    EXPECT_EQ(Fileutil::ExtractFileDir(joined), folder);

    char buf[260];
    EXPECT_STREQ(Fileutil::AddToPath(buf, folder.c_str(), "name.txt"), "");
}

TEST(FileutilBuffers, SourceMayBeTheDestinationAndNullIsEmpty)
{
    // Each call reads its source from the buffer it writes to, so the operations must tolerate
    // overlapping input and output.
    char buf[260] = "C:\\dir\\";
    EXPECT_STREQ(Fileutil::StripLastSlash(buf, buf), "C:\\dir");
    EXPECT_STREQ(Fileutil::AddToPath(buf, buf, "file.txt"), "C:\\dir\\file.txt");
    EXPECT_STREQ(Fileutil::ExtractFileName(buf, buf), "file.txt");
    EXPECT_STREQ(Fileutil::AddLastSlash(nullptr, buf), "");
}

TEST(FileutilBuffers, SplitPartsAreWrittenTogetherOrNotAtAll)
{
    // "long" needs five bytes but base has four. The extension would fit, yet both parts come back
    // empty.
    char base[4], ext[8];
    Fileutil::SplitFileName("long.txt", base, ext);
    EXPECT_STREQ(base, "");
    EXPECT_STREQ(ext, "");

    char program[8], params[260];
    // The unquoted program path does not fit eight bytes, so the parameters, which would fit, are
    // emptied as well.
    Fileutil::SplitCommand("\"C:\\Program Files\\x.exe\" /s", program, params);
    EXPECT_STREQ(program, "");
    EXPECT_STREQ(params, "");

    // Either output may be left out.
    Fileutil::SplitCommand("prog -a", nullptr, 0, params, sizeof params);
    EXPECT_STREQ(params, "-a");
    Fileutil::SplitCommand("prog -a", program, sizeof program, nullptr, 0);
    EXPECT_STREQ(program, "prog");
}

// ---- Texts -------------------------------------------------------------------------------

TEST(FileutilTexts, GetArcType)
{
    // Kinds 0 to 3 stand for zip, rar, arj and ace, matched without case. A letter r, a, c plus
    // two digits maps to the same kind as rar, arj and ace, and anything else is 4. The extension
    // comes from the last dot, so "C:\a.zip\b" is not a zip.
    struct
    {
        const char *name;
        int kind;
    } cases[] = {
        {"x.zip", 0}, {"X.Rar", 1}, {"x.ARJ", 2}, {"x.ace", 3},        {"x.r00", 1},
        {"x.R01", 1}, {"x.a01", 2}, {"x.C07", 3}, {"x.tar", 4},        {"x.zip2", 4},
        {"x.x01", 4}, {"x.r0a", 4}, {"noext", 4}, {"C:\\a.zip\\b", 4}, {"", 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Fileutil::GetArcType(c.name), c.kind) << c.name;
}

TEST(FileutilTexts, AttributeText)
{
    struct
    {
        // Positions are A, H, R and S, with '_' for a clear bit. 0x27 sets archive, hidden,
        // read-only and system, and the directory bit is ignored.
        DWORD attributes;
        const char *text;
    } cases[] = {
        {0, "____"},
        {FILE_ATTRIBUTE_ARCHIVE, "A___"},
        {FILE_ATTRIBUTE_HIDDEN, "_H__"},
        {FILE_ATTRIBUTE_READONLY, "__R_"},
        {FILE_ATTRIBUTE_SYSTEM, "___S"},
        {0x27, "AHRS"},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, "__R_"},
    };
    for (const auto &c : cases)
    {
        // Eight bytes leave room for the four letters and the terminator.
        char buf[8];
        EXPECT_STREQ(Fileutil::AttributeText(buf, c.attributes), c.text);
        EXPECT_EQ(Fileutil::AttributeText(c.attributes), c.text);
    }
}

TEST(FileutilTexts, SplitCommand)
{
    struct
    {
        // Quotes around the program are removed. Blanks after the program are skipped and trailing
        // whitespace is trimmed, but blanks inside the parameters stay. A leading blank gives an
        // empty program, and an unterminated quote takes the rest of the line as the program.
        const char *command, *program, *params;
    } cases[] = {
        {"\"C:\\Program Files\\x.exe\" -a  b", "C:\\Program Files\\x.exe", "-a  b"},
        {"notepad", "notepad", ""},
        {"\"C:\\P F\\x.exe\"", "C:\\P F\\x.exe", ""},
        {"notepad   file.txt \t\r\n", "notepad", "file.txt"},
        {" x y", "", "x y"},          // a leading blank is not skipped
        {"\"C:\\a b", "C:\\a b", ""}, // unterminated quote
        {"\"C:\\x.exe\"-y", "C:\\x.exe", "-y"},
        {"", "", ""},
        {"   ", "", ""},
        {"\t\r\n", "", ""},
        {"\"", "", ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.command);
        char program[260], params[260];
        // Prefilled with "junk" to prove that both outputs are written, even when the result is
        // empty.
        std::strcpy(program, "junk");
        std::strcpy(params, "junk");
        Fileutil::SplitCommand(c.command, program, params);
        EXPECT_STREQ(program, c.program);
        EXPECT_STREQ(params, c.params);
        AnsiString sProgram = "junk", sParams = "junk";
        Fileutil::SplitCommand(AnsiString(c.command), sProgram, sParams);
        EXPECT_EQ(sProgram, c.program);
        EXPECT_EQ(sParams, c.params);
    }
}

TEST(FileutilTexts, SplitCommandKeepsLongParameters)
{
    // Parameters of over 400 characters must survive the string form whole, beyond the 260 of the
    // buffers.
    const AnsiString params = AnsiString(400, 'p') + " end";
    AnsiString program, rest;
    Fileutil::SplitCommand("prog " + params, program, rest);
    EXPECT_EQ(program, "prog");
    EXPECT_EQ(rest, params);
}

TEST(FileutilTexts, ReplaceString)
{
    struct
    {
        // Matching ignores case and runs left to right without overlaps: "aaa" with "aa" gives
        // "ba". Only the text given is searched, so "%N.%e" changes only its first part.
        const char *text, *find, *replacement, *result;
    } cases[] = {
        {"Foo.FOO", "foo", "x", "x.x"},
        {"aaa", "aa", "b", "ba"},
        {"ab", "a", "aa", "aab"}, // the replacement is not searched again
        {"abc", "", "x", "abc"},  // an empty find changes nothing
        {"", "x", "y", ""},
        {"%N.%e", "%n", "name", "name.%e"},
        {"\xC9t\xC9", "\xE9", "e", "ete"}, // code-page letters match without case too
    };
    for (const auto &c : cases)
        EXPECT_EQ(Fileutil::ReplaceString(c.text, c.find, c.replacement), c.result) << c.text;
}

TEST(FileutilTexts, ReplaceStringGrowsPast255Characters)
{
    AnsiString text;
    // 400 characters grow to 800. "A" still matches each lower-case 'a' because matching ignores
    // case.
    for (int i = 0; i < 200; ++i)
        text += "ab";
    AnsiString expected;
    for (int i = 0; i < 200; ++i)
        expected += "xyzb";
    EXPECT_EQ(Fileutil::ReplaceString(text, "A", "xyz"), expected);
}

// ---- Times -------------------------------------------------------------------------------

FILETIME UtcTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    FILETIME ft = {};
    EXPECT_TRUE(::SystemTimeToFileTime(&st, &ft));
    return ft;
}

// The tests run with TZ set to Central European time: UTC+1 in winter, UTC+2 in summer.
TEST(FileutilTimes, ShownInLocalTimeWithoutSeconds)
{
    struct
    {
        FILETIME time;
        Fileutil::TTimeFormat format;
        const char *text;
    } cases[] = {
        {UtcTime(2024, 1, 15, 12, 34, 56), Fileutil::tfDate, "2024-01-15"},
        {UtcTime(2024, 1, 15, 12, 34, 56), Fileutil::tfTime, "13:34"},
        {UtcTime(2024, 1, 15, 12, 34, 56), Fileutil::tfDateTime, "2024-01-15 13:34"},
        {UtcTime(2024, 7, 15, 12, 34, 56), Fileutil::tfTime, "14:34"},
        {UtcTime(2023, 12, 31, 23, 30, 0), Fileutil::tfDateTime, "2024-01-01 00:30"},
        {UtcTime(1999, 3, 5, 7, 8, 9), Fileutil::tfDateTime, "1999-03-05 08:08"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        char buf[260];
        EXPECT_STREQ(Fileutil::GetTimeFormatA(buf, c.time, c.format), c.text);
        EXPECT_EQ(Fileutil::GetTimeFormatA(c.time, c.format), c.text);
    }
}

TEST(FileutilTimes, InvalidFormatGivesAnEmptyText)
{
    const FILETIME time = UtcTime(2024, 1, 15, 12, 34, 56);
    // 7 is not one of the formats the table uses, and both forms must give an empty text for it.
    const auto invalid = static_cast<Fileutil::TTimeFormat>(7);
    // Prefilled so that the empty result proves the buffer was cleared.
    char buf[260] = "junk";
    EXPECT_STREQ(Fileutil::GetTimeFormatA(buf, time, invalid), "");
    EXPECT_EQ(Fileutil::GetTimeFormatA(time, invalid), "");
}

TEST(FileutilTimes, WindowsMacroNameReachesOurFunction)
{
    // windows.h maps GetTimeFormat to GetTimeFormatA; through the namespace that is ours.
    char buf[6];
    EXPECT_STREQ(Fileutil::GetTimeFormat(buf, UtcTime(2024, 1, 15, 12, 34, 56), Fileutil::tfTime),
                 "13:34");
}

// ---- File system -------------------------------------------------------------------------

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class FileutilFiles : public ::testing::Test
{
  protected:
    // Declared before dir, so it is built first and dir can take its path.
    fwtest::TempFolder temp;
    const AnsiString dir = temp.Path();

    // Creates the file, or replaces an existing one, in the temporary folder and fills it with
    // size bytes of 'v'.
    AnsiString MakeFile(const char *name, DWORD size)
    {
        const AnsiString path = dir + "\\" + name;
        vcl::KernelHandle file(
            ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        EXPECT_TRUE(file) << path;
        const std::string data(size, 'v');
        DWORD written = 0;
        // A zero size skips WriteFile, leaving an empty file.
        EXPECT_TRUE(size == 0 || ::WriteFile(file.get(), data.data(), size, &written, nullptr));
        return path;
    }
};

TEST_F(FileutilFiles, GetTempDirIsAnExistingFolderWithBackslash)
{
    const AnsiString temp = Fileutil::GetTempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_TRUE(Fileutil::DirExists(temp));
}

TEST_F(FileutilFiles, DirExists)
{
    const AnsiString file = MakeFile("f.txt", 3);
    EXPECT_TRUE(Fileutil::DirExists(dir));
    // A trailing backslash is accepted. A file, a missing path and an empty string are all not
    // folders.
    EXPECT_TRUE(Fileutil::DirExists(dir + "\\"));
    EXPECT_FALSE(Fileutil::DirExists(file));
    EXPECT_FALSE(Fileutil::DirExists(dir + "\\missing"));
    EXPECT_FALSE(Fileutil::DirExists(""));
}

TEST_F(FileutilFiles, FolderStates)
{
    const AnsiString empty = dir + "\\empty", withFile = dir + "\\file", withDir = dir + "\\dir";
    ASSERT_TRUE(::CreateDirectoryA(empty.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(withFile.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(withDir.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((withDir + "\\sub").c_str(), nullptr));
    // The name contains a folder, so the file lands inside "file" and makes that folder non-empty.
    const AnsiString file = MakeFile("file\\one.txt", 1);

    struct
    {
        AnsiString folder;
        TFolderState state;
    } cases[] = {
        {empty, TFolderState::Empty},
        {empty + "\\", TFolderState::Empty},
        {withFile, TFolderState::NotEmpty},
        {withDir, TFolderState::NotEmpty},
        {dir + "\\missing", TFolderState::CannotList},
        {file, TFolderState::CannotList},
        {"", TFolderState::CannotList},
    };
    // A missing path, a plain file and an empty string all give CannotList, not Empty.
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(Fileutil::GetFolderState(c.folder), c.state);
        // Only a folder seen to be empty is reported empty: a caller may remove it.
        EXPECT_EQ(Fileutil::IsFolderEmpty(c.folder), c.state == TFolderState::Empty);
    }
}

TEST_F(FileutilFiles, GetFileSizeOfAFileByPath)
{
    const AnsiString path = MakeFile("size.bin", 1234);
    EXPECT_EQ(Fileutil::GetFileSize(path), 1234u);
    EXPECT_EQ(Fileutil::GetFileSize(MakeFile("zero.bin", 0)), 0u);
    // A missing file gives 0, the same as an empty one.
    EXPECT_EQ(Fileutil::GetFileSize(dir + "\\missing.bin"), 0u);

    // Another program writing the file does not keep us from reading its size.
    vcl::KernelHandle writer(::CreateFileA(path.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(Fileutil::GetFileSize(path), 1234u);
}

TEST_F(FileutilFiles, GetFileSizeBeyondFourGigabytes)
{
    const AnsiString path = dir + "\\big.bin";
    // 5 GiB plus 123 is 5368709243 bytes. Its high 32-bit half is 1, so a size kept in one DWORD
    // would come out as 1073741947.
    const std::uint64_t size = (5ull << 30) + 123;
    {
        vcl::KernelHandle file(
            ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // A sparse end-of-file costs no disk space where the file system allows it.
        if (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) ||
            !::SetEndOfFile(file.get()))
            GTEST_SKIP() << "the file system cannot hold a sparse 5 GB file";
    }
    EXPECT_EQ(Fileutil::GetFileSize(path), size);
}

TEST_F(FileutilFiles, SetFileTimeSetsAllThreeTimes)
{
    const AnsiString path = MakeFile("t.txt", 10);
    const FILETIME when = UtcTime(2024, 1, 15, 12, 34, 56);
    // One time is given, and it must be stored as the creation, access and write time alike.
    ASSERT_TRUE(Fileutil::SetFileTime(path, &when));

    vcl::KernelHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    FILETIME created, accessed, written;
    ASSERT_TRUE(::GetFileTime(file.get(), &created, &accessed, &written));
    EXPECT_EQ(::CompareFileTime(&created, &when), 0);
    EXPECT_EQ(::CompareFileTime(&accessed, &when), 0);
    EXPECT_EQ(::CompareFileTime(&written, &when), 0);

    SYSTEMTIME local = {};
    // GetFileSystemTime gives local time, so 12:34:56 UTC reads back as 13:34:56 with its seconds
    // kept.
    ASSERT_TRUE(Fileutil::GetFileSystemTime(file.get(), &local));
    EXPECT_EQ(local.wYear, 2024);
    EXPECT_EQ(local.wDay, 15);
    EXPECT_EQ(local.wHour, 13);
    EXPECT_EQ(local.wMinute, 34);
    EXPECT_EQ(local.wSecond, 56);
}

TEST_F(FileutilFiles, SetFileTimeFailures)
{
    const FILETIME when = UtcTime(2024, 1, 15, 12, 34, 56);
    EXPECT_FALSE(Fileutil::SetFileTime(dir + "\\missing.txt", &when));
    // A null time is refused even for a file that exists.
    EXPECT_FALSE(Fileutil::SetFileTime(MakeFile("t.txt", 1), nullptr));
    SYSTEMTIME local;
    EXPECT_FALSE(Fileutil::GetFileSystemTime(INVALID_HANDLE_VALUE, &local));
}

} // namespace

namespace
{

// Names a listing shows that the file functions take for another file or a device.
TEST(FileutilNames, ReservedFileNames)
{
    struct Case
    {
        const char *Name;
        bool Reserved;
    };
    // Names with a trailing dot or space, and device names with or without an extension and in any
    // case, are reserved. "." and "..", COM0, COM10 and longer words that merely start with a
    // device name are not.
    const Case cases[] = {
        {"name.", true},      {"name ", true},     {"a.txt.", true},
        {"dir. ", true},      {"CON", true},       {"con", true},
        {"aux.txt", true},    {"nul.txt", true},   {"Nul.tar.gz", true},
        {"nul .txt", true},   {"com1", true},      {"LPT9.a", true},
        {"PRN", true},        {"conin$", true},    {"CONOUT$.x", true},
        {"com0", false},      {"com10", false},    {"console.txt", false},
        {"nully.txt", false}, {"aux_.txt", false}, {"name", false},
        {".hidden", false},   {"a.b", false},      {".", false},
        {"..", false},        {"", false},         {"caf\xE9.txt", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Fileutil::IsReservedFileName(c.Name), c.Reserved) << "[" << c.Name << "]";
}

} // namespace
