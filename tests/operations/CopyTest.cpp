#include "operations/Copy.h"

#include "framework/StringList.h"
#include "operations/Operation.h"
#include "support/ForeignNames.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using CopySink = fwtest::RecordingSink;

using fwtest::Exists;

using fwtest::CurrentDir;

std::string Pattern(std::size_t Size, char Seed)
{
    std::string s(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        s[i] = static_cast<char>(Seed + i * 7 + i / 251);
    return s;
}

class CopyTest : public ::testing::Test
{
  protected:
    fwtest::TempFolder Temp;
    CopySink Sink;
    TFileCopy Copy{nullptr, Sink};
    AnsiString StartDir = CurrentDir();
    AnsiString Src = Temp / "src";
    AnsiString Dst = Temp / "dst";

    void SetUp() override
    {
        CreateDirectoryA(Src.c_str(), nullptr);
        CreateDirectoryA(Dst.c_str(), nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDir(), StartDir);
        ClearReadOnly(Temp.Path());
    }
    // Read-only files would stay behind when the temporary folder goes.
    static void ClearReadOnly(const AnsiString &Folder)
    {
        WIN32_FIND_DATAA fd;
        vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
        if (find)
            do
            {
                AnsiString name = fd.cFileName;
                if (name == "." || name == "..")
                    continue;
                SetFileAttributesA((Folder + "\\" + name).c_str(),
                                   fd.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ClearReadOnly(Folder + "\\" + name);
            } while (FindNextFileA(find.get(), &fd));
    }
    void Select(std::initializer_list<AnsiString> Paths)
    {
        Copy.Selection->Clear();
        for (const AnsiString &p : Paths)
            Copy.Selection->Add(p);
    }
    // The names in Folder, files and folders, "." and ".." left out.
    static std::set<std::string> Names(const AnsiString &Folder)
    {
        std::set<std::string> names;
        WIN32_FIND_DATAA fd;
        vcl::FindHandle find(FindFirstFileA((Folder + "\\*").c_str(), &fd));
        if (find)
            do
            {
                const std::string name = fd.cFileName;
                if (name != "." && name != "..")
                    names.insert(name);
            } while (FindNextFileA(find.get(), &fd));
        return names;
    }
};

TEST_F(CopyTest, CopiesFilesAndNestedFoldersByteForByte)
{
    const std::string big = Pattern(200000, 'a'); // several buffer blocks
    Temp.WriteFile("src\\big.bin", big);
    CreateDirectoryA((Src + "\\tree").c_str(), nullptr);
    CreateDirectoryA((Src + "\\tree\\inner").c_str(), nullptr);
    CreateDirectoryA((Src + "\\tree\\empty").c_str(), nullptr);
    Temp.WriteFile("src\\tree\\inner\\small.txt", "hello");
    Temp.WriteFile("src\\tree\\ro.txt", "read only");
    SetFileAttributesA((Src + "\\tree\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Select({Src + "\\big.bin", Src + "\\tree"});

    EXPECT_EQ(Copy.Copy(Dst), 0);

    EXPECT_EQ(Temp.ReadFile("dst\\big.bin"), big);
    EXPECT_EQ(Temp.ReadFile("dst\\tree\\inner\\small.txt"), "hello");
    EXPECT_EQ(Temp.ReadFile("dst\\tree\\ro.txt"), "read only");
    EXPECT_TRUE(GetFileAttributesA((Dst + "\\tree\\ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(Exists(Dst + "\\tree\\empty"));
    EXPECT_EQ(Temp.ReadFile("src\\big.bin"), big); // the source stays
    EXPECT_EQ(Copy.GetDoneCount(), 2);
    EXPECT_EQ(Copy.TotalCount, 3);
    EXPECT_EQ(Copy.TotalBytes, big.size() + 5 + 9);
    EXPECT_EQ(Sink.Progress, Copy.TotalBytes);
    EXPECT_EQ(Sink.Done, 3);
    EXPECT_EQ(Sink.Begun, 1);
    EXPECT_EQ(Sink.Ended, 1);
    EXPECT_EQ(Sink.Caption, "Copying...");
    EXPECT_EQ(Sink.Mode, cpmBytes);

    // The last-write time goes with the bytes.
    WIN32_FILE_ATTRIBUTE_DATA a{}, b{};
    GetFileAttributesExA((Src + "\\big.bin").c_str(), GetFileExInfoStandard, &a);
    GetFileAttributesExA((Dst + "\\big.bin").c_str(), GetFileExInfoStandard, &b);
    EXPECT_EQ(CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime), 0);
}

TEST_F(CopyTest, ProgressNamesTheFolderTheEntriesComeFromWhereverTheRunStarts)
{
    // A paste or a drop runs in the target folder (or anywhere): the progress still names
    // the folder of the entries.
    Temp.WriteFile("src\\f.txt", "x");
    for (const AnsiString &current : {Dst, Src, Temp.Path()})
    {
        ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
        Select({Src + "\\f.txt"});
        DeleteFileA((Dst + "\\f.txt").c_str());
        EXPECT_EQ(Copy.Copy(Dst), 0);
        EXPECT_EQ(Sink.Source, "src") << current;
        EXPECT_EQ(Sink.Target, "dst") << current;
    }
    SetCurrentDirectoryA(StartDir.c_str());
}

TEST_F(CopyTest, ClearReadOnlyGivesWritableCopies)
{
    Temp.WriteFile("src\\ro.txt", "x");
    SetFileAttributesA((Src + "\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Copy.ClearReadOnly = true;
    Select({Src + "\\ro.txt"});
    EXPECT_EQ(Copy.Copy(Dst), 0);
    EXPECT_FALSE(GetFileAttributesA((Dst + "\\ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
}

// One conflict on a.txt, then b.txt conflicts too; the handler answers from the table.
struct ConflictCase
{
    const char *Name;
    int Answer;
    int Result;           // of the run
    const char *AContent; // of dst\a.txt afterwards
    const char *BContent; // of dst\b.txt afterwards
    const char *Renamed;  // content of dst\a-new.txt ("" when absent)
    int Asked;            // handler calls
    int Done;             // entries done
};

class ConflictTest : public CopyTest, public ::testing::WithParamInterface<ConflictCase>
{
};

TEST_P(ConflictTest, AnswersDecideEachEntry)
{
    const ConflictCase &c = GetParam();
    Temp.WriteFile("src\\a.txt", "new a");
    Temp.WriteFile("src\\b.txt", "new b");
    Temp.WriteFile("dst\\a.txt", "old a");
    Temp.WriteFile("dst\\b.txt", "old b");
    // A read-only target is replaced only when the answer says so.
    SetFileAttributesA((Dst + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Select({Src + "\\a.txt", Src + "\\b.txt"});
    int asked = 0;
    const AnsiString renamed = Dst + "\\a-new.txt";
    Copy.OnFileExists = [&](TObject *Sender, const char *Source, int *Flags, char *Target) {
        EXPECT_EQ(Sender, &Copy);
        EXPECT_EQ(*Flags & ~feAll, 0); // a one-off answer was reset before the next question
        ++asked;
        if ((*Flags & feAll) && !(*Flags & feRename))
            return;
        *Flags = c.Answer;
        if (c.Answer & feRename)
        {
            AnsiString name = AnsiString(Source) == Src + "\\a.txt" ? renamed : Dst + "\\b-new.txt";
            std::strcpy(Target, name.c_str());
        }
    };
    EXPECT_EQ(Copy.Copy(Dst), c.Result);
    EXPECT_EQ(Temp.ReadFile("dst\\a.txt"), c.AContent);
    EXPECT_EQ(Temp.ReadFile("dst\\b.txt"), c.BContent);
    EXPECT_EQ(Temp.ReadFile("dst\\a-new.txt"), c.Renamed);
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(Copy.GetDoneCount(), c.Done);
    // Each entry done tells where it went: a renamed one, under its new name.
    const AnsiString suffix = c.Answer & feRename ? "-new.txt" : ".txt";
    for (int i = 0; i < 2; ++i)
    {
        if (Copy.GetItemResult(i) != 1)
            continue;
        EXPECT_EQ(Copy.GetItemTarget(i), Dst + (i == 0 ? "\\a" : "\\b") + suffix) << i;
    }
    EXPECT_FALSE(Exists(Dst + "\\~vc1.tmp"));
    EXPECT_TRUE(Sink.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConflictTest,
    ::testing::Values(
        ConflictCase{"Overwrite", feOverwrite, 0, "new a", "new b", "", 2, 2},
        ConflictCase{"OverwriteAll", feOverwrite | feAll, 0, "new a", "new b", "", 1, 2},
        ConflictCase{"Skip", feSkip, -1, "old a", "old b", "", 2, 0},
        ConflictCase{"SkipAll", feSkip | feAll, -1, "old a", "old b", "", 1, 0},
        ConflictCase{"Rename", feRename, 0, "old a", "old b", "new a", 2, 2},
        // All never goes with a rename: the second entry is asked about again.
        ConflictCase{"RenameAll", feRename | feAll, 0, "old a", "old b", "new a", 2, 2},
        ConflictCase{"Cancel", feCancel, 1223, "old a", "old b", "", 1, 0}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(CopyTest, ARenameToANameThatIsTakenAsksAgainAndOnlyCancelStops)
{
    for (const bool move : {false, true})
    {
        Temp.WriteFile("src\\a.txt", "new a");
        Temp.WriteFile("src\\b.txt", "b");
        Temp.WriteFile("dst\\a.txt", "old a");
        DeleteFileA((Dst + "\\b.txt").c_str());
        // The answers in turn: a rename to the same name, one to the name in other letters, one
        // that says nothing to do, then Skip.
        const struct
        {
            int Flags;
            const char *Name;
        } answers[] = {
            {feRename, "a.txt"}, {feRename, "A.TXT"}, {feAll, nullptr}, {feSkip, nullptr}};
        std::vector<AnsiString> asked;
        Copy.OnFileExists = [&](TObject *, const char *, int *Flags, char *Target) {
            // Like the program's owner, an All answer is kept without asking.
            if (*Flags & feAll)
                return;
            const std::size_t n = asked.size();
            asked.push_back(Target);
            *Flags = n < std::size(answers) ? answers[n].Flags : feCancel;
            if (n < std::size(answers) && answers[n].Name)
                std::strcpy(Target, (Dst + "\\" + answers[n].Name).c_str());
        };
        Select({Src + "\\a.txt", Src + "\\b.txt"});

        EXPECT_EQ(move ? Copy.Move(Dst) : Copy.Copy(Dst), 0) << move;

        const std::vector<AnsiString> expected = {Dst + "\\a.txt", Dst + "\\a.txt", Dst + "\\A.TXT",
                                                  Dst + "\\A.TXT"};
        EXPECT_EQ(asked, expected) << move;
        EXPECT_FALSE(Copy.Cancelled) << move;
        EXPECT_EQ(Temp.ReadFile("dst\\a.txt"), "old a") << move;
        EXPECT_EQ(Temp.ReadFile("src\\a.txt"), "new a") << move;
        EXPECT_EQ(Temp.ReadFile("dst\\b.txt"), "b") << move; // the rest of the selection goes on
        EXPECT_EQ(Exists(Src + "\\b.txt"), !move) << move;
        EXPECT_EQ(Copy.GetItemResult(0), 0) << move;
        EXPECT_EQ(Copy.GetItemResult(1), 1) << move;
        EXPECT_TRUE(Sink.Errors.empty()) << move;
    }
}

TEST_F(CopyTest, ErrorBoxesNameTheFileThatFailedNotTheFolderAroundIt)
{
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    CreateDirectoryA((Src + "\\D\\E").c_str(), nullptr);
    Temp.WriteFile("src\\D\\E\\g.txt", "locked");
    Temp.WriteFile("src\\f.txt", "locked");
    for (const AnsiString &entry : {Src + "\\D", Src + "\\f.txt"})
    {
        const AnsiString locked = entry == Src + "\\D" ? Src + "\\D\\E\\g.txt" : entry;
        // Held open without sharing: its copy fails.
        vcl::KernelHandle lock(CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        Sink.Texts.clear();
        Sink.Errors.clear();
        Select({entry});
        EXPECT_EQ(Copy.Copy(Dst), ERROR_SHARING_VIOLATION);
        ASSERT_EQ(Sink.Texts.size(), 1u) << entry;
        EXPECT_EQ(Sink.Texts[0], locked + "\n\nThere has been sharing violation. File or Folder is "
                                          "being used by another program");
    }
}

TEST_F(CopyTest, FolderIntoItselfOrItsSubfolderIsRefused)
{
    CreateDirectoryA((Src + "\\A").c_str(), nullptr);
    CreateDirectoryA((Src + "\\A\\sub").c_str(), nullptr);
    CreateDirectoryA((Src + "\\AB").c_str(), nullptr);
    Temp.WriteFile("src\\A\\f.txt", "f");
    for (const AnsiString &target : {Src + "\\A", Src + "\\A\\sub", Src + "\\a\\SUB"})
    {
        Sink.Errors.clear();
        Select({Src + "\\A"});
        EXPECT_EQ(Copy.Copy(target), 12) << target;
        ASSERT_EQ(Sink.Errors.size(), 1u);
        EXPECT_EQ(Sink.Errors[0], 12);
        EXPECT_FALSE(Exists(target + "\\A"));
        Select({Src + "\\A"});
        EXPECT_EQ(Copy.Move(target), 12) << target;
        EXPECT_TRUE(Exists(Src + "\\A\\f.txt"));
    }
    // A sibling that merely begins with the same letters is fine.
    Select({Src + "\\A"});
    EXPECT_EQ(Copy.Copy(Src + "\\AB"), 0);
    EXPECT_EQ(Temp.ReadFile("src\\AB\\A\\f.txt"), "f");
}

TEST_F(CopyTest, OverwritingAFolderOrFileWithItselfLosesNothing)
{
    Temp.WriteFile("src\\f.txt", "keep");
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    Temp.WriteFile("src\\D\\g.txt", "keep too");
    Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) { *Flags = feOverwrite; };
    Select({Src + "\\f.txt", Src + "\\D"});
    EXPECT_EQ(Copy.Copy(Src), 12);
    EXPECT_EQ(Temp.ReadFile("src\\f.txt"), "keep");
    EXPECT_EQ(Temp.ReadFile("src\\D\\g.txt"), "keep too");
}

TEST_F(CopyTest, AMergedCopyReplacesReadOnlyFilesAtEveryLevelAndKeepsOthers)
{
    // src\D: a.txt, z.txt, S\s.txt; dst\D holds read-only older copies of all three and a
    // file of its own, so that files of D come both before and after the merge of S.
    const char *names[] = {"D\\a.txt", "D\\z.txt", "D\\S\\s.txt"};
    for (const char *folder : {"src\\D", "src\\D\\S", "dst\\D", "dst\\D\\S"})
        CreateDirectoryA((Temp / folder).c_str(), nullptr);
    for (const char *name : names)
    {
        Temp.WriteFile(AnsiString("src\\") + name, AnsiString("new ") + name);
        Temp.WriteFile(AnsiString("dst\\") + name, "old");
        SetFileAttributesA((Dst + "\\" + name).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    Temp.WriteFile("dst\\D\\own.txt", "own");
    Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
        *Flags = feOverwrite | feAll;
    };
    Select({Src + "\\D"});

    EXPECT_EQ(Copy.Copy(Dst), 0);

    for (const char *name : names)
    {
        EXPECT_EQ(Temp.ReadFile(AnsiString("dst\\") + name), AnsiString("new ") + name) << name;
        // The copy carries the source's attributes, not the replaced file's.
        EXPECT_FALSE(GetFileAttributesA((Dst + "\\" + name).c_str()) & FILE_ATTRIBUTE_READONLY)
            << name;
    }
    EXPECT_EQ(Temp.ReadFile("dst\\D\\own.txt"), "own");
    // No temporary file stays behind.
    EXPECT_EQ(Names(Dst + "\\D"), (std::set<std::string>{"a.txt", "z.txt", "S", "own.txt"}));
    EXPECT_EQ(Names(Dst + "\\D\\S"), std::set<std::string>{"s.txt"});
    EXPECT_TRUE(Sink.Errors.empty());
}

// ---- where replaced files are written first -------------------------------------------------

// The default file system, except that the first names asked for as new files (by path or
// inside an open folder) are taken, whatever folder they are asked for in, as they are where an
// earlier run left its temporary files behind. Counts the new files asked for and records the
// folders made.
class LeftBehind : public TFileSystem
{
  public:
    std::size_t Taken = 0;
    int Asked = 0;
    std::vector<AnsiString> FoldersMade;

    HANDLE CreateNew(const AnsiString &Path) override
    {
        return Free(ExtractFileName(Path)) ? TFileSystem::CreateNew(Path) : Refuse();
    }
    HANDLE CreateNewIn(HANDLE Folder, const AnsiString &Name) override
    {
        return Free(Name) ? TFileSystem::CreateNewIn(Folder, Name) : Refuse();
    }
    bool CreateFolder(const AnsiString &Path) override
    {
        FoldersMade.push_back(Path);
        return TFileSystem::CreateFolder(Path);
    }

  private:
    std::set<std::string> FRefused;
    bool Free(const AnsiString &Name)
    {
        ++Asked;
        std::string name = Name;
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (FRefused.count(name))
            return false;
        return FRefused.size() >= Taken || !FRefused.insert(name).second;
    }
    static HANDLE Refuse()
    {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
};

// Files replaced as entries of the run or inside a merged folder, few or many (many into one
// folder are written in a folder made for them inside it). Each target gets its new bytes, read-
// only ones too; the folder's own file stays; no temporary file or folder is left; and names
// taken by an earlier run's temporary files are tried once in the run, not again for each file.
struct ReplaceCase
{
    const char *What;
    bool Merged;
    int Files;
};

class ReplaceTest : public CopyTest, public ::testing::WithParamInterface<ReplaceCase>
{
  protected:
    LeftBehind Fs;
    std::set<std::string> Expected{"own.txt"};

    // The source folder and the target folder of the case's files, each holding them; the
    // target's older, every fifth read-only, and a file of its own.
    void MakeFixture(const ReplaceCase &C, AnsiString &From, AnsiString &Into)
    {
        From = C.Merged ? Src + "\\D" : Src;
        Into = C.Merged ? Dst + "\\D" : Dst;
        CreateDirectoryA(From.c_str(), nullptr);
        CreateDirectoryA(Into.c_str(), nullptr);
        for (int i = 0; i < C.Files; ++i)
        {
            const AnsiString name = Format("f%02d.txt", i);
            WriteFileAt(From + "\\" + name, "new " + name);
            WriteFileAt(Into + "\\" + name, "old");
            if (i % 5 == 0)
                SetFileAttributesA((Into + "\\" + name).c_str(), FILE_ATTRIBUTE_READONLY);
            Expected.insert(name);
        }
        WriteFileAt(Into + "\\own.txt", "own");
        Copy.FileSystem = &Fs;
        Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
    }
    // The run's entries: the merged folder, or the source folder's files.
    void SelectEntries(const ReplaceCase &C, const AnsiString &From)
    {
        Copy.Selection->Clear();
        if (C.Merged)
            Copy.Selection->Add(From);
        else
            for (const std::string &name : Names(From))
                Copy.Selection->Add(From + "\\" + name);
    }
    static void WriteFileAt(const AnsiString &Path, const std::string &Bytes)
    {
        vcl::KernelHandle f(CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD put = 0;
        WriteFile(f.get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &put, nullptr);
    }
    static std::string ReadFileAt(const AnsiString &Path)
    {
        vcl::KernelHandle f(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        while (f && ReadFile(f.get(), chunk, sizeof chunk, &got, nullptr) && got != 0)
            bytes.append(chunk, got);
        return bytes;
    }
};

TEST_P(ReplaceTest, EveryTargetIsReplacedAndOnlyItsFilesStay)
{
    const ReplaceCase &c = GetParam();
    AnsiString from, into;
    MakeFixture(c, from, into);
    Fs.Taken = 4;
    SelectEntries(c, from);

    EXPECT_EQ(Copy.Copy(Dst), 0) << c.What;

    for (int i = 0; i < c.Files; ++i)
    {
        const AnsiString name = Format("f%02d.txt", i);
        EXPECT_EQ(ReadFileAt(into + "\\" + name), "new " + name) << c.What << ": " << name;
    }
    EXPECT_EQ(ReadFileAt(into + "\\own.txt"), "own") << c.What;
    EXPECT_EQ(Names(into), Expected) << c.What;
    EXPECT_TRUE(Sink.Errors.empty()) << c.What;
    // Each file's temporary file once, and each taken name once.
    EXPECT_EQ(Fs.Asked, c.Files + 4) << c.What;
}

// Many files replaced in one folder are written in a scratch folder made inside it, which takes
// no name that the run meets later: an entry of the name it took in one run is copied as any
// other in the next.
using ScratchNameTest = ReplaceTest;

TEST_P(ScratchNameTest, TheScratchFolderTakesNoNameOfTheRun)
{
    const ReplaceCase &c = GetParam();
    AnsiString from, into;
    MakeFixture(c, from, into);
    SelectEntries(c, from);
    ASSERT_EQ(Copy.Copy(Dst), 0) << c.What;
    ASSERT_EQ(Fs.FoldersMade.size(), 1u) << c.What;
    const AnsiString name = ExtractFileName(Fs.FoldersMade[0]);
    WriteFileAt(from + "\\" + name, "the user's own");
    Expected.insert(name);
    SelectEntries(c, from);

    EXPECT_EQ(Copy.Copy(Dst), 0) << c.What;

    EXPECT_EQ(ReadFileAt(into + "\\" + name), "the user's own") << c.What;
    EXPECT_EQ(Names(into), Expected) << c.What;
    EXPECT_TRUE(Sink.Errors.empty()) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Many, ScratchNameTest,
                         ::testing::Values(ReplaceCase{"many entries", false, 20},
                                           ReplaceCase{"many in a merged folder", true, 20}));

INSTANTIATE_TEST_SUITE_P(FewAndMany, ReplaceTest,
                         ::testing::Values(ReplaceCase{"few entries", false, 3},
                                           ReplaceCase{"many entries", false, 20},
                                           ReplaceCase{"few in a merged folder", true, 3},
                                           ReplaceCase{"many in a merged folder", true, 20}));

TEST_F(CopyTest, CancelMidFileLeavesNoPartialTarget)
{
    const std::string big = Pattern(300000, 'q');
    Temp.WriteFile("src\\big.bin", big);
    Temp.WriteFile("dst\\old.bin", "previous");
    Temp.WriteFile("src\\old.bin", big);
    Copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) { *Flags = feOverwrite; };
    for (const AnsiString &name : {AnsiString("big.bin"), AnsiString("old.bin")})
    {
        Sink.ProgressCalls = 0;
        Sink.CancelAfterProgress = 1; // after the first block
        Select({Src + "\\" + name});
        EXPECT_EQ(Copy.Copy(Dst), 1223);
        EXPECT_TRUE(Copy.Cancelled);
        EXPECT_EQ(Copy.GetItemResult(0), 0);
        EXPECT_EQ(Temp.ReadFile("src\\" + name), big);
    }
    EXPECT_FALSE(Exists(Dst + "\\big.bin"));
    EXPECT_EQ(Temp.ReadFile("dst\\old.bin"), "previous"); // the good target stays whole
    EXPECT_EQ(Temp.EntryCount(), 2);
}

TEST_F(CopyTest, MoveWithinADriveRenames)
{
    Temp.WriteFile("src\\f.txt", "file");
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    CreateDirectoryA((Src + "\\D\\E").c_str(), nullptr);
    Temp.WriteFile("src\\D\\E\\g.txt", "deep");
    Select({Src + "\\f.txt", Src + "\\D"});
    EXPECT_EQ(Copy.Move(Dst), 0);
    EXPECT_EQ(Temp.ReadFile("dst\\f.txt"), "file");
    EXPECT_EQ(Temp.ReadFile("dst\\D\\E\\g.txt"), "deep");
    EXPECT_FALSE(Exists(Src + "\\f.txt"));
    EXPECT_FALSE(Exists(Src + "\\D"));
    EXPECT_EQ(Copy.GetDoneCount(), 2);
    EXPECT_EQ(Sink.Progress, 2u); // one step per entry
    EXPECT_EQ(Sink.Caption, "Moving...");
    EXPECT_EQ(Sink.Mode, cpmCount);
}

TEST_F(CopyTest, MoveWithinADriveMergesOnOverwrite)
{
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    Temp.WriteFile("src\\D\\g.txt", "new");
    Temp.WriteFile("src\\D\\h.txt", "only new");
    CreateDirectoryA((Dst + "\\D").c_str(), nullptr);
    Temp.WriteFile("dst\\D\\g.txt", "old");
    SetFileAttributesA((Dst + "\\D\\g.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Temp.WriteFile("dst\\D\\k.txt", "kept");
    int asked = 0;
    Copy.OnFileExists = [&](TObject *, const char *, int *Flags, char *) {
        ++asked;
        *Flags = feOverwrite;
    };
    Select({Src + "\\D"});
    EXPECT_EQ(Copy.Move(Dst), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Temp.ReadFile("dst\\D\\g.txt"), "new");
    EXPECT_EQ(Temp.ReadFile("dst\\D\\h.txt"), "only new");
    EXPECT_EQ(Temp.ReadFile("dst\\D\\k.txt"), "kept");
    EXPECT_FALSE(Exists(Src + "\\D"));
}

TEST_F(CopyTest, CancelIsSeenBetweenTheEntriesOfAMoveWithinADrive)
{
    std::vector<AnsiString> names;
    Copy.Selection->Clear();
    for (int i = 0; i < 20; ++i)
    {
        names.push_back(Format("f%02d.txt", i));
        Temp.WriteFile("src\\" + names.back(), "x");
        Copy.Selection->Add(Src + "\\" + names.back());
    }
    Sink.CancelAt = 3; // Cancel clicked while the second file goes
    EXPECT_EQ(Copy.Move(Dst), 1223);
    EXPECT_TRUE(Copy.Cancelled);
    EXPECT_EQ(Copy.GetDoneCount(), 2);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Copy.GetItemResult(i), i < 2 ? 1 : 0) << names[i];
        EXPECT_EQ(Exists(Src + "\\" + names[i]), i >= 2) << names[i];
        EXPECT_EQ(Exists(Dst + "\\" + names[i]), i < 2) << names[i];
    }
    EXPECT_TRUE(Sink.Errors.empty());
}

// Puts the target folder Far on another volume, and takes each source in Vanish away (as
// another program might) right after the engine has copied it: a file once its read handle
// is closed, a folder once its listing is through.
class SourceVanishes : public TFileSystem
{
  public:
    AnsiString Far;
    std::vector<AnsiString> Vanish;

    bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
    {
        if (!TFileSystem::GetIdentity(Path, Identity))
            return false;
        if (Path.compare(0, Far.size(), Far) == 0)
            Identity.Volume ^= 0x5a5a;
        return true;
    }
    HANDLE OpenRead(const AnsiString &Path) override
    {
        HANDLE h = TFileSystem::OpenRead(Path);
        if (Vanishes(Path))
            FOpen.push_back({h, Path});
        return h;
    }
    bool Close(HANDLE File) override
    {
        const bool closed = TFileSystem::Close(File);
        for (const auto &open : FOpen)
            if (open.first == File)
                DeleteFileA(open.second.c_str());
        return closed;
    }
    DWORD ListFolder(const AnsiString &Folder, const Fileutil::TEntryFunc &Fn) override
    {
        const DWORD listed = TFileSystem::ListFolder(Folder, Fn);
        if (Vanishes(Folder))
            RemoveTree(Folder);
        return listed;
    }

  private:
    bool Vanishes(const AnsiString &Path) const
    {
        for (const AnsiString &v : Vanish)
            if (lstrcmpiA(v.c_str(), Path.c_str()) == 0)
                return true;
        return false;
    }
    static void RemoveTree(const AnsiString &Folder)
    {
        Fileutil::ForEachEntry(Folder, [&](const Fileutil::TFolderEntry &Entry) {
            const AnsiString path = Folder + "\\" + Entry.Name();
            if (Entry.IsFolder())
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
            return true;
        });
        RemoveDirectoryA(Folder.c_str());
    }
    std::vector<std::pair<HANDLE, AnsiString>> FOpen;
};

TEST_F(CopyTest, MoveToAnotherVolumeWhoseSourceVanishedAfterTheCopySaysWhatHappened)
{
    Temp.WriteFile("src\\f.txt", "file");
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    Temp.WriteFile("src\\D\\g.txt", "deep");
    SourceVanishes fs;
    fs.Far = Dst;
    fs.Vanish = {Src + "\\f.txt", Src + "\\D"};
    Copy.FileSystem = &fs;
    Select({Src + "\\f.txt", Src + "\\D"});

    EXPECT_EQ(Copy.Move(Dst), 0);

    // The copies are whole and the sources are gone: the entries were moved after all.
    EXPECT_EQ(Temp.ReadFile("dst\\f.txt"), "file");
    EXPECT_EQ(Temp.ReadFile("dst\\D\\g.txt"), "deep");
    EXPECT_FALSE(Exists(Src + "\\f.txt"));
    EXPECT_FALSE(Exists(Src + "\\D"));
    EXPECT_EQ(Copy.GetDoneCount(), 2);
    // Each box says so, naming the entry and its copy, instead of "cannot find the file".
    ASSERT_EQ(Sink.Texts.size(), 2u);
    ASSERT_EQ(Sink.Errors.size(), 2u);
    const AnsiString copies[] = {Dst + "\\f.txt", Dst + "\\D"};
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(Sink.Texts[i].find(Copy.Selection->Strings(static_cast<int>(i))),
                  AnsiString::npos)
            << Sink.Texts[i];
        EXPECT_NE(Sink.Texts[i].find(copies[i]), AnsiString::npos) << Sink.Texts[i];
    }
}

// A second folder on drive Z: (the Linux /tmp), when the prefix offers one, for moves between
// drives; the fixture's folder is on C:.
class OtherDrive
{
  public:
    OtherDrive()
    {
        FPath = Format("Z:\\tmp\\velmora-copytest-%lu", GetCurrentProcessId());
        Ok = CreateDirectoryA(FPath.c_str(), nullptr) != 0;
    }
    ~OtherDrive()
    {
        if (Ok)
        {
            // Only what the tests put there.
            DeleteFileA((FPath + "\\f.txt").c_str());
            DeleteFileA((FPath + "\\D\\E\\g.txt").c_str());
            RemoveDirectoryA((FPath + "\\D\\E").c_str());
            RemoveDirectoryA((FPath + "\\D").c_str());
            DeleteFileA((FPath + "\\big.bin").c_str());
            RemoveDirectoryA(FPath.c_str());
        }
    }
    AnsiString FPath;
    bool Ok = false;
};

TEST_F(CopyTest, MoveToAnotherDriveCopiesThenDeletesSources)
{
    if (toupper(Temp.Path()[0]) == 'Z')
        GTEST_SKIP() << "the temporary folder is on Z: already";
    OtherDrive other;
    if (!other.Ok)
        GTEST_SKIP() << "no writable folder on Z:";
    Temp.WriteFile("src\\f.txt", "file");
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    CreateDirectoryA((Src + "\\D\\E").c_str(), nullptr);
    Temp.WriteFile("src\\D\\E\\g.txt", "deep");
    Select({Src + "\\f.txt", Src + "\\D"});
    EXPECT_EQ(Copy.Move(other.FPath), 0);
    EXPECT_EQ(Copy.GetDoneCount(), 2);
    EXPECT_TRUE(Exists(other.FPath + "\\f.txt"));
    EXPECT_TRUE(Exists(other.FPath + "\\D\\E\\g.txt"));
    EXPECT_FALSE(Exists(Src + "\\f.txt"));
    EXPECT_FALSE(Exists(Src + "\\D"));
    EXPECT_EQ(Sink.Progress, 8u); // counted in bytes
}

TEST_F(CopyTest, CancelledMoveToAnotherDriveKeepsTheSource)
{
    if (toupper(Temp.Path()[0]) == 'Z')
        GTEST_SKIP() << "the temporary folder is on Z: already";
    OtherDrive other;
    if (!other.Ok)
        GTEST_SKIP() << "no writable folder on Z:";
    const std::string big = Pattern(300000, 'm');
    Temp.WriteFile("src\\big.bin", big);
    Sink.CancelAfterProgress = 2;
    Select({Src + "\\big.bin"});
    EXPECT_EQ(Copy.Move(other.FPath), 1223);
    EXPECT_EQ(Temp.ReadFile("src\\big.bin"), big);
    EXPECT_FALSE(Exists(other.FPath + "\\big.bin"));
}

TEST_F(CopyTest, FailedMoveToAnotherDriveKeepsTheWholeSourceFolder)
{
    if (toupper(Temp.Path()[0]) == 'Z')
        GTEST_SKIP() << "the temporary folder is on Z: already";
    OtherDrive other;
    if (!other.Ok)
        GTEST_SKIP() << "no writable folder on Z:";
    CreateDirectoryA((Src + "\\D").c_str(), nullptr);
    CreateDirectoryA((Src + "\\D\\E").c_str(), nullptr);
    Temp.WriteFile("src\\D\\E\\g.txt", "locked");
    // Held open without sharing: the copy of this file fails.
    vcl::KernelHandle lock(CreateFileA((Src + "\\D\\E\\g.txt").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    Select({Src + "\\D"});
    EXPECT_GT(Copy.Move(other.FPath), 0);
    lock.reset();
    EXPECT_EQ(Temp.ReadFile("src\\D\\E\\g.txt"), "locked");
    EXPECT_EQ(Copy.GetItemResult(0), 0);
    ASSERT_EQ(Sink.Errors.size(), 1u);
}

TEST_F(CopyTest, FreeSpaceIsComparedIn64Bits)
{
    Copy.TotalBytes = 0;
    EXPECT_TRUE(Copy.HasFreeSpace(Dst));
    Copy.TotalBytes = (1ull << 62) + 1; // beyond any disk, and beyond 32 bits
    EXPECT_FALSE(Copy.HasFreeSpace(Dst));
}

TEST_F(CopyTest, TooLongTargetIsRefusedCleanly)
{
    Temp.WriteFile("src\\f.txt", "x");
    const AnsiString deep = Dst + "\\" + AnsiString(250 - Dst.size(), 'n');
    CreateDirectoryA(deep.c_str(), nullptr); // may fail; the target path is too long anyway
    Select({Src + "\\f.txt", Src + "\\f.txt"});
    EXPECT_EQ(Copy.Copy(deep), ERROR_FILENAME_EXCED_RANGE);
    ASSERT_EQ(Sink.Errors.size(), 2u); // the first entry asks to go on, the second is the last
    EXPECT_EQ(Sink.Errors[0], ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(Copy.GetDoneCount(), 0);
    EXPECT_TRUE(Exists(Src + "\\f.txt"));
}

TEST_F(CopyTest, RelativeSourcesUseTheCurrentFolderAndLeaveIt)
{
    Temp.WriteFile("src\\f.txt", "rel");
    const AnsiString original = StartDir;
    ASSERT_TRUE(SetCurrentDirectoryA(Src.c_str()));
    const AnsiString inside = CurrentDir();
    Select({"f.txt"});
    EXPECT_EQ(Copy.Copy(Dst), 0);
    EXPECT_EQ(Temp.ReadFile("dst\\f.txt"), "rel");
    EXPECT_EQ(CurrentDir(), inside);
    SetCurrentDirectoryA(original.c_str());
}

// A folder on a drive letter of its own holding two files whose names differ only in case, made
// on the Linux side (a Windows program cannot make them), copied to the temporary folder on
// another drive. The second of the two to be copied meets the copy of the first.
struct ClashCase
{
    const char *Name;
    int Answer;
    int Result;          // of the run
    bool FolderDone;     // the folder entry's result
    bool AskedOneWins;   // dst\doc\index.html holds the file that was asked about
    const char *Renamed; // "" or the new name the answer gives the file asked about
    bool NextCopied;     // the entry after the folder
};

class CaseClashTest : public CopyTest, public ::testing::WithParamInterface<ClashCase>
{
  protected:
    void SetUp() override
    {
        CopyTest::SetUp();
        ASSERT_TRUE(Disk.Ready());
        ASSERT_TRUE(Disk.Shell("mkdir doc && printf lower > doc/index.html && "
                               "printf upper > doc/Index.html && printf other > doc/other.txt && "
                               "printf next > next.txt"));
    }
    fwtest::ForeignFolder Disk;
};

TEST_P(CaseClashTest, TheFileThatClashesIsAskedAboutAndTheAnswerIsForItAlone)
{
    const ClashCase &c = GetParam();
    std::vector<std::pair<AnsiString, AnsiString>> asked; // source, target
    Copy.OnFileExists = [&](TObject *, const char *Source, int *Flags, char *Target) {
        asked.emplace_back(Source, Target);
        *Flags = c.Answer;
        if (*c.Renamed)
            std::strcpy(Target, (Dst + "\\doc\\" + c.Renamed).c_str());
    };
    Select({Disk / "doc", Disk / "next.txt"});

    EXPECT_EQ(Copy.Copy(Dst), c.Result);

    // The question names the file, and the target it met, not the folder.
    ASSERT_EQ(asked.size(), 1u);
    const AnsiString name = ExtractFileName(asked[0].first);
    ASSERT_TRUE(name == "index.html" || name == "Index.html") << asked[0].first;
    EXPECT_EQ(asked[0].first, Disk / ("doc\\" + name));
    EXPECT_EQ(asked[0].second, Dst + "\\doc\\" + name);
    const std::string askedContent = name == "Index.html" ? "upper" : "lower";
    const std::string otherContent = name == "Index.html" ? "lower" : "upper";

    if (c.Result != ERROR_CANCELLED)
    {
        EXPECT_EQ(Temp.ReadFile("dst\\doc\\index.html"),
                  c.AskedOneWins ? askedContent : otherContent);
        EXPECT_EQ(Temp.ReadFile("dst\\doc\\other.txt"), "other");
    }
    if (*c.Renamed)
        EXPECT_EQ(Temp.ReadFile(AnsiString("dst\\doc\\") + c.Renamed), askedContent);
    EXPECT_EQ(Copy.GetItemResult(0), c.FolderDone ? 1 : 0);
    EXPECT_EQ(Temp.ReadFile("dst\\next.txt"), c.NextCopied ? "next" : "");
    EXPECT_EQ(Copy.Cancelled, c.Result == ERROR_CANCELLED);
    EXPECT_TRUE(Sink.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CaseClashTest,
    ::testing::Values(
        // Skip leaves out that file only: the folder is not whole, the run goes on.
        ClashCase{"Skip", feSkip, 0, false, false, "", true},
        ClashCase{"SkipAll", feSkip | feAll, 0, false, false, "", true},
        ClashCase{"Overwrite", feOverwrite, 0, true, true, "", true},
        ClashCase{"Rename", feRename, 0, true, false, "index (2).html", true},
        ClashCase{"Cancel", feCancel, ERROR_CANCELLED, false, false, "", false}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(CopyTest, ASubfolderThatClashesIsAskedAboutItselfAndMergedOrSkipped)
{
    fwtest::ForeignFolder disk;
    ASSERT_TRUE(disk.Ready());
    ASSERT_TRUE(disk.Shell("mkdir -p doc/Sub doc/sub && printf one > doc/Sub/one.txt && "
                           "printf two > doc/sub/two.txt"));
    for (const int answer : {feOverwrite, feSkip})
    {
        std::vector<AnsiString> asked;
        Copy.OnFileExists = [&](TObject *, const char *Source, int *Flags, char *Target) {
            asked.push_back(Source);
            EXPECT_EQ(AnsiString(Target), Dst + "\\doc\\" + ExtractFileName(Source));
            *Flags = answer;
        };
        Select({disk / "doc"});
        EXPECT_EQ(Copy.Copy(Dst), answer == feSkip ? -1 : 0);
        ASSERT_EQ(asked.size(), 1u);
        const AnsiString second = ExtractFileName(asked[0]);
        EXPECT_TRUE(second == "Sub" || second == "sub") << asked[0];
        EXPECT_EQ(asked[0], disk / ("doc\\" + second));
        const bool secondIsSub = second == "sub";
        // Merged, both files are there; skipped, only the first folder's.
        EXPECT_EQ(Exists(Dst + "\\doc\\sub\\two.txt"), answer == feOverwrite || !secondIsSub);
        EXPECT_EQ(Exists(Dst + "\\doc\\sub\\one.txt"), answer == feOverwrite || secondIsSub);
        EXPECT_TRUE(Sink.Errors.empty());
        ClearReadOnly(Dst);
        for (const char *file : {"one.txt", "two.txt"})
            DeleteFileA((Dst + "\\doc\\sub\\" + file).c_str());
        RemoveDirectoryA((Dst + "\\doc\\sub").c_str());
        RemoveDirectoryA((Dst + "\\doc").c_str());
    }
}

} // namespace
