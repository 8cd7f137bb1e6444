// The copy engine against what would lose a user's files: the same folder under another name,
// a file and a folder of one name, names the code page cannot hold, and a failure or a Cancel
// at every single point of a run.
#include "operations/Copy.h"

#include "framework/StringList.h"
#include "support/FailingFileSystem.h"
#include "support/FileBytes.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using fwtest::Exists;
using fwtest::ReadAll;
using fwtest::UnixPath;
using fwtest::WriteAll;

std::string Pattern(std::size_t Size, char Seed)
{
    std::string s(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        s[i] = static_cast<char>(Seed + i * 7 + i / 251);
    return s;
}

// Every file below Folder by its path relative to Folder, with its bytes.
void Files(const AnsiString &Folder, std::map<std::string, std::string> &Out,
           const AnsiString &Prefix = AnsiString())
{
    WIN32_FIND_DATAA fd;
    vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
    if (!find)
        return;
    do
    {
        const AnsiString name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Files(Folder + "\\" + name, Out, Prefix + name + "\\");
        else
            Out[Prefix + name] = ReadAll(Folder + "\\" + name);
    } while (FindNextFileA(find.get(), &fd));
}

void ClearAttributes(const AnsiString &Folder)
{
    WIN32_FIND_DATAA fd;
    vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
    if (!find)
        return;
    do
    {
        const AnsiString name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        SetFileAttributesA((Folder + "\\" + name).c_str(),
                           fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FILE_ATTRIBUTE_DIRECTORY
                                                                          : FILE_ATTRIBUTE_NORMAL);
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ClearAttributes(Folder + "\\" + name);
    } while (FindNextFileA(find.get(), &fd));
}

void RemoveTree(const AnsiString &Folder)
{
    WIN32_FIND_DATAA fd;
    {
        vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
        if (find)
            do
            {
                const AnsiString name = fd.cFileName;
                if (name == "." || name == "..")
                    continue;
                const AnsiString full = Folder + "\\" + name;
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(find.get(), &fd));
    }
    RemoveDirectoryA(Folder.c_str());
}

// True when A and B are one folder, told without the engine or the system's identity: a file
// written through one spelling is read back through the other. (The identity is what is under
// test, and where Wine cannot read a disk's device it gives each drive letter of that disk a
// volume serial of its own.)
bool OneFolder(const AnsiString &A, const AnsiString &B)
{
    static int serial = 0;
    const AnsiString name =
        "\\alias-probe-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
    const std::string mark = "written through " + A;
    WriteAll(A + name, mark);
    const bool same = ReadAll(B + name) == mark;
    DeleteFileA((A + name).c_str());
    return same;
}

// The spellings of one folder that Wine offers: Z: followed by its Unix path, and a drive
// letter of its own made by a link in the prefix's dosdevices folder (removed at the end); each
// kept when a file written through it is the folder's own.
class FolderAliases
{
  public:
    explicit FolderAliases(const AnsiString &Folder)
    {
        const std::string unix = UnixPath(Folder);
        if (unix.empty() || unix[0] != '/')
            return;
        AnsiString z = "Z:" + unix;
        std::replace(z.begin(), z.end(), '/', '\\');
        while (z.size() > 3 && z.back() == '\\')
            z.pop_back();
        if (z != Folder && OneFolder(z, Folder))
            Spellings.push_back(z);

        std::string drive = UnixPath("C:\\");
        const std::size_t at = drive.find("/drive_c");
        const std::size_t dosdevices = drive.find("/dosdevices/");
        if (dosdevices != std::string::npos)
            drive = drive.substr(0, dosdevices + 12);
        else if (at != std::string::npos)
            drive = drive.substr(0, at) + "/dosdevices/";
        else
            return;
        const DWORD used = GetLogicalDrives();
        for (char letter = 'Y'; letter > 'L'; --letter)
            if (!(used & (1u << (letter - 'A'))))
            {
                FLink = drive + static_cast<char>(letter + 32) + ":";
                fwtest::StartUnixProgram("/bin/ln", "ln -s " + unix + " " + FLink);
                // Wine cannot wait for a Unix process: the link is looked for a while.
                FRoot = AnsiString(1, letter) + ":";
                for (int wait = 0; wait < 100 && !Exists(FRoot + "\\"); ++wait)
                    Sleep(20);
                if (OneFolder(FRoot, Folder))
                    Spellings.push_back(FRoot);
                break;
            }
    }
    ~FolderAliases()
    {
        if (FLink.empty())
            return;
        fwtest::StartUnixProgram("/bin/rm", "rm -f " + FLink);
        for (int wait = 0; wait < 100 && Exists(FRoot + "\\"); ++wait)
            Sleep(20);
    }

    std::vector<AnsiString> Spellings;

  private:
    std::string FLink;
    AnsiString FRoot;
};

using SafetySink = fwtest::RecordingSink;

// A handler that answers at once, as the owner's does once All was chosen; it gives up with
// Cancel after a number of questions that no sound run asks, so a loop ends the test.
struct Answering
{
    int Answer;
    int Asked = 0;
    void operator()(TObject *, const char *, int *Flags, char *)
    {
        ++Asked;
        if ((*Flags & feAll) && Asked < 20)
            return;
        *Flags = Asked < 20 ? Answer : feCancel;
    }
};

class CopySafetyTest : public ::testing::Test
{
  protected:
    fwtest::TempFolder Temp;
    SafetySink Sink;
    TFileCopy Copy{nullptr, Sink};
    AnsiString Src = Temp / "src";
    AnsiString Dst = Temp / "dst";

    void SetUp() override
    {
        CreateDirectoryA(Src.c_str(), nullptr);
        CreateDirectoryA(Dst.c_str(), nullptr);
    }
    void TearDown() override { ClearAttributes(Temp.Path()); }
    void Select(std::initializer_list<AnsiString> Paths)
    {
        Copy.Selection->Clear();
        for (const AnsiString &p : Paths)
            Copy.Selection->Add(p);
    }
};

// ---- the same folder by another name ----------------------------------------------------------

class SameFolderTest : public CopySafetyTest
{
  protected:
    // Copies and moves of a file and of a folder of src onto Alias, src under another
    // spelling, with every Overwrite answer: each is refused and the only copy stays whole.
    void ExpectNothingOverwrittenThrough(const AnsiString &Alias)
    {
        struct Case
        {
            const char *What;
            bool Move, Folder;
            int Answer;
        } cases[] = {
            {"move file, Overwrite", true, false, feOverwrite},
            {"move file, Overwrite+All", true, false, feOverwrite | feAll},
            {"move folder, Overwrite", true, true, feOverwrite},
            {"move folder, Overwrite+All", true, true, feOverwrite | feAll},
            {"copy file, Overwrite+All", false, false, feOverwrite | feAll},
            {"copy folder, Overwrite+All", false, true, feOverwrite | feAll},
        };
        for (const Case &c : cases)
        {
            const std::string what = std::string(c.What) + " to " + Alias;
            WriteAll(Src + "\\precious.txt", "the only copy");
            CreateDirectoryA((Src + "\\box").c_str(), nullptr);
            WriteAll(Src + "\\box\\inner.txt", "inside");
            Sink.Errors.clear();
            Answering handler{c.Answer};
            Copy.OnFileExists = std::ref(handler);
            Select({Src + (c.Folder ? "\\box" : "\\precious.txt")});

            const int result = c.Move ? Copy.Move(Alias) : Copy.Copy(Alias);

            EXPECT_EQ(result, ErrorOntoItself) << what;
            EXPECT_EQ(ReadAll(Src + "\\precious.txt"), "the only copy") << what;
            EXPECT_EQ(ReadAll(Src + "\\box\\inner.txt"), "inside") << what;
            EXPECT_EQ(Copy.GetDoneCount(), 0) << what;
            EXPECT_EQ(Sink.Errors, std::vector<int>{ErrorOntoItself}) << what;
            EXPECT_EQ(handler.Asked, 0) << what;
            std::map<std::string, std::string> left;
            Files(Src, left);
            EXPECT_EQ(left.size(), 2u) << what; // no temporary file stays behind
        }
    }

    // A folder of src copied or moved into its own subfolder spelt through Alias is refused.
    void ExpectNoFolderIntoItselfThrough(const AnsiString &Alias)
    {
        CreateDirectoryA((Src + "\\box").c_str(), nullptr);
        CreateDirectoryA((Src + "\\box\\sub").c_str(), nullptr);
        WriteAll(Src + "\\box\\a.txt", "a");
        Select({Src + "\\box"});
        EXPECT_EQ(Copy.Copy(Alias + "\\box\\sub"), ErrorOntoItself) << Alias;
        EXPECT_EQ(Copy.Move(Alias + "\\box\\sub"), ErrorOntoItself) << Alias;
        EXPECT_FALSE(Exists(Src + "\\box\\sub\\box")) << Alias;
        EXPECT_EQ(ReadAll(Src + "\\box\\a.txt"), "a") << Alias;
    }
};

TEST_F(SameFolderTest, SameFolderUnderAnotherDriveLetterIsNeverOverwritten)
{
    FolderAliases aliases(Src);
    if (aliases.Spellings.empty())
        GTEST_SKIP() << "no second spelling of the folder here";
    for (const AnsiString &alias : aliases.Spellings)
        ExpectNothingOverwrittenThrough(alias);
}

TEST_F(SameFolderTest, FolderIntoItselfUnderAnotherSpellingIsRefused)
{
    FolderAliases aliases(Src);
    if (aliases.Spellings.empty())
        GTEST_SKIP() << "no second spelling of the folder here";
    for (const AnsiString &alias : aliases.Spellings)
        ExpectNoFolderIntoItselfThrough(alias);
}

// A system that cannot read a disk's device gives each of its drive letters a volume serial of
// its own: the short spelling of src is reported on another volume here, and is still src.
TEST_F(SameFolderTest, SpellingsWithDifferentVolumeSerialsAreStillOneFolder)
{
    char shortName[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(Src.c_str(), shortName, MAX_PATH));
    const AnsiString alias = shortName;
    ASSERT_NE(alias, Src);
    fwtest::FailingFileSystem fs;
    fs.OtherVolume = alias;
    Copy.FileSystem = &fs;
    ExpectNothingOverwrittenThrough(alias);
    ExpectNoFolderIntoItselfThrough(alias);
}

// ---- a source that stays after a move ----------------------------------------------------------

TEST_F(CopySafetyTest, AMoveWhoseSourceStaysFailsNamingIt)
{
    // Removals that report success and keep the item, as a read-only mount does under Wine;
    // dst is on another volume when a case moves across, else everything is on one (whatever
    // serials the system gives the drives at the moment).
    class SourcesKept : public TFileSystem
    {
      public:
        AnsiString OtherVolume;
        bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
        {
            if (!TFileSystem::GetIdentity(Path, Identity))
                return false;
            const bool across =
                !OtherVolume.empty() && Path.compare(0, OtherVolume.size(), OtherVolume) == 0;
            Identity.Volume = across ? 2 : 1;
            return true;
        }
        bool RemoveFile(const AnsiString &) override
        {
            SetLastError(0);
            return true;
        }
        bool RemoveFolder(const AnsiString &) override
        {
            SetLastError(0);
            return true;
        }
    } fs;
    struct Case
    {
        const char *What;
        bool OtherVolume;
        const char *Entry, *Moved, *Named, *Reason;
    } cases[] = {
        {"file to another volume", true, "a.txt", "a.txt", "a.txt", "the file is still there"},
        {"folder to another volume", true, "box", "box\\in.txt", "box\\in.txt",
         "the file is still there"},
        {"folder merged on one volume", false, "box", "box\\in.txt", "box",
         "the folder is still there"},
    };
    Copy.FileSystem = &fs;
    Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
        *Flags = feOverwrite | feAll;
    };
    for (const Case &c : cases)
    {
        RemoveTree(Src);
        RemoveTree(Dst);
        CreateDirectoryA(Src.c_str(), nullptr);
        CreateDirectoryA(Dst.c_str(), nullptr);
        WriteAll(Src + "\\a.txt", "file a");
        CreateDirectoryA((Src + "\\box").c_str(), nullptr);
        WriteAll(Src + "\\box\\in.txt", "in the box");
        if (!c.OtherVolume)
            CreateDirectoryA((Dst + "\\box").c_str(), nullptr);
        const std::string moved = ReadAll(Src + "\\" + c.Moved);
        fs.OtherVolume = c.OtherVolume ? Dst : AnsiString();
        Sink.Errors.clear();
        Sink.Texts.clear();
        Select({Src + "\\" + c.Entry});

        EXPECT_EQ(Copy.Move(Dst), ERROR_ACCESS_DENIED) << c.What;

        EXPECT_EQ(Copy.GetDoneCount(), 0) << c.What;
        EXPECT_EQ(ReadAll(Dst + "\\" + c.Moved), moved) << c.What;
        EXPECT_TRUE(Exists(Src + "\\" + c.Named)) << c.What;
        EXPECT_EQ(Sink.Errors, std::vector<int>{ERROR_ACCESS_DENIED}) << c.What;
        ASSERT_EQ(Sink.Texts.size(), 1u) << c.What;
        // The item that stayed on a line of its own, then the reason.
        EXPECT_EQ(Sink.Texts[0].rfind(Src + "\\" + c.Named + "\n\n", 0), 0u)
            << c.What << ": " << Sink.Texts[0];
        EXPECT_NE(Sink.Texts[0].find(c.Reason), AnsiString::npos)
            << c.What << ": " << Sink.Texts[0];
    }
}

// ---- a file and a folder of one name ----------------------------------------------------------

TEST_F(CopySafetyTest, FileAndFolderOfOneNameEndWithAnErrorAndLoseNothing)
{
    struct Case
    {
        const char *What;
        bool Move;
        const char *Entry; // below src
        int Answer;
    } cases[] = {
        {"copy folder onto file", false, "x", feOverwrite | feAll},
        {"copy folder onto file, plain Overwrite", false, "x", feOverwrite},
        {"copy file onto folder", false, "y", feOverwrite | feAll},
        {"copy merging: subfolder onto file", false, "m", feOverwrite | feAll},
        {"copy merging: file onto folder", false, "n", feOverwrite | feAll},
        {"move folder onto file", true, "x", feOverwrite | feAll},
        {"move folder onto file, plain Overwrite", true, "x", feOverwrite},
        {"move file onto folder", true, "y", feOverwrite | feAll},
        {"move merging: subfolder onto file", true, "m", feOverwrite | feAll},
        {"move merging: file onto folder", true, "n", feOverwrite | feAll},
    };
    for (const Case &c : cases)
    {
        RemoveTree(Src);
        RemoveTree(Dst);
        CreateDirectoryA(Src.c_str(), nullptr);
        CreateDirectoryA(Dst.c_str(), nullptr);
        // src\x folder / dst\x file; src\y file / dst\y folder; merges of m and n.
        CreateDirectoryA((Src + "\\x").c_str(), nullptr);
        WriteAll(Src + "\\x\\in.txt", "x in");
        WriteAll(Dst + "\\x", "dst x file");
        WriteAll(Src + "\\y", "src y file");
        CreateDirectoryA((Dst + "\\y").c_str(), nullptr);
        WriteAll(Dst + "\\y\\keep.txt", "dst y in");
        CreateDirectoryA((Src + "\\m").c_str(), nullptr);
        CreateDirectoryA((Src + "\\m\\sub").c_str(), nullptr);
        WriteAll(Src + "\\m\\sub\\s.txt", "m sub");
        CreateDirectoryA((Dst + "\\m").c_str(), nullptr);
        WriteAll(Dst + "\\m\\sub", "dst m sub file");
        CreateDirectoryA((Src + "\\n").c_str(), nullptr);
        WriteAll(Src + "\\n\\f", "n f file");
        CreateDirectoryA((Dst + "\\n").c_str(), nullptr);
        CreateDirectoryA((Dst + "\\n\\f").c_str(), nullptr);
        WriteAll(Dst + "\\n\\f\\keep.txt", "dst n f in");
        std::map<std::string, std::string> srcBefore, dstBefore;
        Files(Src, srcBefore);
        Files(Dst, dstBefore);

        Sink.Errors.clear();
        Sink.Texts.clear();
        Answering handler{c.Answer};
        Copy.OnFileExists = std::ref(handler);
        Select({Src + "\\" + c.Entry});
        const int result = c.Move ? Copy.Move(Dst) : Copy.Copy(Dst);

        EXPECT_EQ(result, ERROR_DIRECTORY) << c.What;
        EXPECT_LE(handler.Asked, 1) << c.What;
        EXPECT_EQ(Copy.GetDoneCount(), 0) << c.What;
        EXPECT_EQ(Sink.Errors, std::vector<int>{ERROR_DIRECTORY}) << c.What;
        ASSERT_EQ(Sink.Texts.size(), 1u) << c.What;
        EXPECT_NE(Sink.Texts[0].find(Dst), AnsiString::npos) << c.What << ": " << Sink.Texts[0];
        std::map<std::string, std::string> srcAfter, dstAfter;
        Files(Src, srcAfter);
        Files(Dst, dstAfter);
        // Every source file is where it was or, moved, has its bytes at the target; nothing
        // of the target was lost.
        for (const auto &[name, bytes] : srcBefore)
            if (!srcAfter.count(name))
            {
                ASSERT_TRUE(c.Move) << c.What << ": " << name;
                EXPECT_EQ(dstAfter[name], bytes) << c.What << ": " << name;
            }
        for (const auto &[name, bytes] : dstBefore)
            EXPECT_EQ(dstAfter[name], bytes) << c.What << ": " << name;
    }
}

// ---- names the code page cannot hold -----------------------------------------------------------

TEST_F(CopySafetyTest, NameOutsideTheCodePageIsAnErrorAndKeepsItsFolder)
{
    CreateDirectoryA((Src + "\\box").c_str(), nullptr);
    WriteAll(Src + "\\box\\plain.txt", "plain");
    std::wstring wide(Src.begin(), Src.end());
    wide += L"\\box\\\x4e2d\x6587.txt";
    {
        vcl::KernelHandle f(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(f);
    }
    auto stillThere = [&] { return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES; };

    Select({Src + "\\box"});
    EXPECT_EQ(Copy.Copy(Dst), ERROR_INVALID_NAME);
    ASSERT_EQ(Sink.Texts.size(), 1u);
    EXPECT_NE(Sink.Texts[0].find("box\\?"), AnsiString::npos) << Sink.Texts[0];

    // A move to another volume copies and deletes: the source folder must stay.
    class OtherVolume : public TFileSystem
    {
      public:
        AnsiString Target;
        bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
        {
            if (!TFileSystem::GetIdentity(Path, Identity))
                return false;
            if (Path.compare(0, Target.size(), Target) == 0)
                Identity.Volume ^= 0x5a5a;
            return true;
        }
    } other;
    other.Target = Temp / "far";
    CreateDirectoryA(other.Target.c_str(), nullptr);
    Copy.FileSystem = &other;
    EXPECT_EQ(Copy.Move(other.Target), ERROR_INVALID_NAME);
    EXPECT_TRUE(stillThere());
    EXPECT_EQ(ReadAll(Src + "\\box\\plain.txt"), "plain");

    // Merging into an existing folder moves file by file: the folder stays with the file.
    CreateDirectoryA((Dst + "\\box").c_str(), nullptr);
    Copy.FileSystem = &DefaultFileSystem();
    Answering handler{feOverwrite | feAll};
    Copy.OnFileExists = std::ref(handler);
    EXPECT_EQ(Copy.Move(Dst), ERROR_INVALID_NAME);
    EXPECT_TRUE(stillThere());

    TFileDelete deleter(nullptr, Sink);
    deleter.SetRecycle(false);
    deleter.Selection->Add(Src + "\\box");
    EXPECT_EQ(deleter.Execute(), ERROR_INVALID_NAME);
    EXPECT_TRUE(stillThere());
    DeleteFileW(wide.c_str());
}

// ---- every failure point, every cancel point -------------------------------------------------

enum class RunKind
{
    Copy,
    Move,
    MoveToOtherVolume
};

const char *RunName(RunKind R)
{
    return R == RunKind::Copy ? "copy" : R == RunKind::Move ? "move" : "move to another volume";
}

class EveryPointTest : public CopySafetyTest
{
  protected:
    fwtest::FailingFileSystem Fs;
    std::map<std::string, std::string> Source; // relative to src
    const std::string OldTarget = "the old target";

    // src: top.bin (three blocks), ro.txt (read-only), sub\b.txt, sub\inner\deep.txt;
    // dst: top.bin, an older file that the run replaces.
    void MakeFixture()
    {
        ClearAttributes(Src);
        ClearAttributes(Dst);
        RemoveTree(Src);
        RemoveTree(Dst);
        CreateDirectoryA(Src.c_str(), nullptr);
        CreateDirectoryA(Dst.c_str(), nullptr);
        CreateDirectoryA((Src + "\\sub").c_str(), nullptr);
        CreateDirectoryA((Src + "\\sub\\inner").c_str(), nullptr);
        Source = {{"top.bin", Pattern(150000, 't')},
                  {"ro.txt", "read only"},
                  {"sub\\b.txt", "bee"},
                  {"sub\\inner\\deep.txt", Pattern(70000, 'd')}};
        for (const auto &[name, bytes] : Source)
            WriteAll(Src + "\\" + name, bytes);
        SetFileAttributesA((Src + "\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteAll(Dst + "\\top.bin", OldTarget);
    }

    int Execute(RunKind R)
    {
        Sink.Errors.clear();
        Sink.Texts.clear();
        Sink.Polls = 0;
        Fs.Calls = 0;
        Fs.OtherVolume = R == RunKind::MoveToOtherVolume ? Dst : AnsiString();
        Copy.FileSystem = &Fs;
        Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
        Select({Src + "\\top.bin", Src + "\\ro.txt", Src + "\\sub"});
        return R == RunKind::Copy ? Copy.Copy(Dst) : Copy.Move(Dst);
    }

    // Whether the run did all it was asked: every file at the target, and for a move none left
    // at the source.
    bool Complete(RunKind R)
    {
        std::map<std::string, std::string> src, dst;
        Files(Src, src);
        Files(Dst, dst);
        return dst == Source && (R == RunKind::Copy ? src == Source : src.empty());
    }

    // What must hold after any run, however it ended.
    void CheckNothingLost(RunKind R, const std::string &What)
    {
        std::map<std::string, std::string> src, dst;
        Files(Src, src);
        Files(Dst, dst);
        for (const auto &[name, bytes] : Source)
        {
            if (src.count(name))
                EXPECT_EQ(src[name], bytes) << What << ": source " << name;
            else
            {
                EXPECT_NE(R, RunKind::Copy) << What << ": a copy lost its source " << name;
                EXPECT_EQ(dst[name], bytes) << What << ": " << name << " is neither here nor there";
            }
        }
        // No half-written file under a real name, and nothing else left behind.
        for (const auto &[name, bytes] : dst)
        {
            ASSERT_TRUE(Source.count(name)) << What << ": stray file " << name;
            if (name == "top.bin" && bytes == OldTarget)
                continue;
            EXPECT_EQ(bytes, Source[name]) << What << ": " << name << " is half-written";
        }
        EXPECT_TRUE(dst.count("top.bin")) << What << ": the old target is gone";
    }
};

TEST_F(EveryPointTest, AFailureAtAnyCallLosesNothingAndIsReported)
{
    for (RunKind r : {RunKind::Copy, RunKind::Move, RunKind::MoveToOtherVolume})
    {
        int points = 0;
        for (int n = 1;; ++n)
        {
            MakeFixture();
            Fs.FailAt = n;
            const int result = Execute(r);
            const std::string what = std::string(RunName(r)) + ", call " + std::to_string(n);
            if (Fs.Calls < n)
            {
                // Every call has been failed once: this run had none to fail.
                EXPECT_EQ(result, 0) << what;
                EXPECT_EQ(Copy.GetDoneCount(), 3) << what;
                EXPECT_TRUE(Sink.Errors.empty()) << what;
                break;
            }
            ++points;
            CheckNothingLost(r, what);
            if (result == 0 && Sink.Errors.empty())
            {
                // A failure the run could step round (closing a file it only read, before a
                // retry) may pass unreported, but only when the whole work was done.
                EXPECT_EQ(Copy.GetDoneCount(), 3) << what;
                EXPECT_TRUE(Complete(r)) << what << ": a failure was reported as success";
            }
            else
            {
                EXPECT_FALSE(Sink.Errors.empty()) << what << ": the failure was not reported";
                EXPECT_LT(Copy.GetDoneCount(), 3) << what;
            }
            if (HasFailure())
                return;
        }
        EXPECT_GE(points, r == RunKind::Move ? 3 : 20) << RunName(r);
    }
}

TEST_F(EveryPointTest, CancelAtAnyPollLosesNothing)
{
    Fs.FailAt = -1;
    for (RunKind r : {RunKind::Copy, RunKind::Move, RunKind::MoveToOtherVolume})
        for (int k = 1;; ++k)
        {
            MakeFixture();
            Sink.CancelAt = k;
            const int result = Execute(r);
            const std::string what = std::string(RunName(r)) + ", poll " + std::to_string(k);
            if (Sink.Polls < k)
            {
                EXPECT_EQ(result, 0) << what;
                break;
            }
            EXPECT_EQ(result, ERROR_CANCELLED) << what;
            EXPECT_TRUE(Copy.Cancelled) << what;
            EXPECT_TRUE(Sink.Errors.empty()) << what;
            CheckNothingLost(r, what);
            if (HasFailure())
                return;
        }
    Sink.CancelAt = -1;
}

// ---- every failure point of a merge that replaces many files --------------------------------

// Many files replaced in one folder are written in a scratch folder made inside it first. A
// failure at any call of the run (making, opening or removing that folder among them) or a
// Cancel at any poll leaves each target whole, old or new, the folder's own file in place, no
// file of the run's making anywhere, and a failure told.
class ManyReplacedTest : public CopySafetyTest
{
  protected:
    fwtest::FailingFileSystem Fs;
    std::map<std::string, std::string> Old, New; // relative to dst

    // src\many and dst\many hold f00.txt to f15.txt, dst's older (every fifth read-only), and
    // dst\many a file of its own. A copy leaves src as it is: it is made once.
    void MakeFixture()
    {
        if (New.empty())
        {
            CreateDirectoryA((Src + "\\many").c_str(), nullptr);
            for (int i = 0; i < 16; ++i)
            {
                const std::string name = Format("many\\f%02d.txt", i);
                New[name] = Pattern(100 + i, static_cast<char>('a' + i));
                Old[name] = "old " + name;
                WriteAll(Src + "\\" + name, New[name]);
            }
        }
        ClearAttributes(Dst);
        RemoveTree(Dst);
        CreateDirectoryA(Dst.c_str(), nullptr);
        CreateDirectoryA((Dst + "\\many").c_str(), nullptr);
        int i = 0;
        for (const auto &[name, bytes] : Old)
        {
            WriteAll(Dst + "\\" + name, bytes);
            if (i++ % 5 == 0)
                SetFileAttributesA((Dst + "\\" + name).c_str(), FILE_ATTRIBUTE_READONLY);
        }
        WriteAll(Dst + "\\many\\own.txt", "own");
    }

    int Execute()
    {
        Sink.Errors.clear();
        Sink.Polls = 0;
        Fs.Calls = 0;
        Copy.FileSystem = &Fs;
        Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
        Select({Src + "\\many"});
        return Copy.Copy(Dst);
    }

    // What must hold after any run; true when every target has its new bytes.
    bool CheckNothingLost(const std::string &What)
    {
        std::map<std::string, std::string> dst;
        Files(Dst, dst);
        bool complete = true;
        for (const auto &[name, bytes] : New)
        {
            EXPECT_TRUE(dst[name] == bytes || dst[name] == Old[name])
                << What << ": " << name << " is neither old nor new";
            complete = complete && dst[name] == bytes;
        }
        EXPECT_EQ(dst["many\\own.txt"], "own") << What;
        for (const auto &[name, bytes] : dst)
            EXPECT_TRUE(New.count(name) || name == "many\\own.txt") << What << ": stray " << name;
        return complete;
    }
};

TEST_F(ManyReplacedTest, AFailureAtAnyCallLosesNothingAndIsReported)
{
    for (int n = 1;; ++n)
    {
        MakeFixture();
        Fs.FailAt = n;
        const int result = Execute();
        const std::string what = "call " + std::to_string(n);
        const bool complete = CheckNothingLost(what);
        if (result == 0 && Sink.Errors.empty())
        {
            EXPECT_TRUE(complete) << what << ": a failure was reported as success";
            EXPECT_EQ(Copy.GetDoneCount(), 1) << what;
        }
        else
            EXPECT_FALSE(Sink.Errors.empty()) << what << ": the failure was not reported";
        if (Fs.Calls < n)
        {
            // Every call has been failed once: this run had none to fail.
            EXPECT_TRUE(complete) << what;
            EXPECT_TRUE(Sink.Errors.empty()) << what;
            break;
        }
        if (HasFailure())
            return;
    }
}

TEST_F(ManyReplacedTest, CancelAtAnyPollLosesNothing)
{
    Fs.FailAt = -1;
    for (int k = 1;; ++k)
    {
        MakeFixture();
        Sink.CancelAt = k;
        const int result = Execute();
        const std::string what = "poll " + std::to_string(k);
        CheckNothingLost(what);
        if (Sink.Polls < k)
        {
            EXPECT_EQ(result, 0) << what;
            break;
        }
        EXPECT_EQ(result, ERROR_CANCELLED) << what;
        EXPECT_TRUE(Sink.Errors.empty()) << what;
        if (HasFailure())
            return;
    }
    Sink.CancelAt = -1;
}

} // namespace
