// Saved tree files patched after folders were copied, moved, renamed and deleted, on tree files
// in temporary folders.
#include "controls/Treeinfo.h"

#include "controls/Ttreeitems.h"
#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<AnsiString>;

// Written with bare line feeds: a file the functions rewrite comes back with CR LF, so a test
// can tell "rewritten with the same tree" from "left alone".
std::string LfText(const Lines &Text)
{
    std::string text;
    for (const AnsiString &line : Text)
        text += line + "\n";
    return text;
}

// Builds the text a rewritten file is expected to hold: every line, the last included, ends in CR
// LF. Comparing against LfText output tells a rewrite from an untouched file even when the tree is
// the same.
std::string CrLfText(const Lines &Text)
{
    std::string text;
    for (const AnsiString &line : Text)
        text += line + "\r\n";
    return text;
}

// Clears Target before filling it, so a list reused across calls holds only this Text. It returns
// Target's address so the fill can sit inside the argument list of the call under test.
TStringList *List(TStringList &Target, const Lines &Text)
{
    Target.Clear();
    for (const AnsiString &line : Text)
        Target.Add(line);
    return &Target;
}

// C:\ with A{X{Deep}, Y}, ab, abc{Inner}, abc2 and B{X{Keep}}, in saved order.
const Lines CTree{"1 0C:",  "1 1A",     "0 2X",    "1 3Deep", "1 2Y", "1 1ab",
                  "1 1abc", "1 2Inner", "1 1abc2", "1 1B",    "1 2X", "0 3Keep"};
const Lines DTree{"1 0D:", "1 1T", "1 2old"};

// Each test gets a fresh temporary folder holding c.dtf and d.dtf in LF form. Every message box
// the code under test shows is recorded instead of displayed.
class TreeInfoTest : public ::testing::Test
{
  protected:
    // The drive-type query is global state that some tests replace. Saving it first lets TearDown
    // restore it, so a CD-ROM stub cannot reach later tests.
    void SetUp() override
    {
        SavedDriveType = TreeFileDriveType;
        // Each box is answered IDOK at once, so no dialog blocks the run, and its text is
        // collected in Boxes for the tests to compare.
        Application->MessageBoxFunc = [this](HWND, const AnsiString &Text, const AnsiString &,
                                             UINT) {
            Boxes.push_back(Text);
            return IDOK;
        };
        // Both files start with bare line feeds, so any CR LF seen afterwards proves the file was
        // rewritten.
        Temp.WriteFile("c.dtf", LfText(CTree));
        Temp.WriteFile("d.dtf", LfText(DTree));
    }
    void TearDown() override
    {
        // Removes the hook before the fixture goes away, since the lambda holds this and would
        // otherwise be left pointing at a destroyed fixture.
        Application->MessageBoxFunc = nullptr;
        TreeFileDriveType = SavedDriveType;
    }

    // Full paths of the two tree files inside the temporary folder, in the form the functions
    // under test take them.
    AnsiString CFile() const { return Temp / "c.dtf"; }
    AnsiString DFile() const { return Temp / "d.dtf"; }

    fwtest::TempFolder Temp;
    // Text of each message box shown since SetUp, in the order shown.
    Lines Boxes;
    // The drive-type query that was in force before the test began.
    TDriveTypeQuery SavedDriveType;
};

// ---- Copy and move within one tree file ----------------------------------------------------

struct MoveCase
{
    // Label that SCOPED_TRACE attaches to any failure inside the case.
    const char *What;
    // Full folder paths handed to MoveTreeInfo, one list entry each.
    Lines Sources;
    // Full path of the folder the sources go into.
    const char *Target;
    // true moves the folders, so their source entries leave the tree; false copies them.
    bool Move;
    Lines After; // empty: the file is left alone
};

// Expected lines use the file's format: a flag digit (1 expanded, 0 collapsed), the level in two
// columns, then the name. In the first case Y leaves A and, since Y sorts after X, becomes B's
// last child, written after "0 3Keep". An After equal to CTree means the file was saved again with
// the same tree; only an empty After means it was not written.
const MoveCase OneFileCases[] = {
    {"move: X sorted among B's children, gone from A",
     {"C:\\A\\Y"},
     "C:\\B",
     true,
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B", "1 2X",
      "0 3Keep", "1 2Y"}},
    {"copy keeps the source",
     {"C:\\A\\Y"},
     "C:\\B",
     false,
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B",
      "1 2X", "0 3Keep", "1 2Y"}},
    {"move onto a name the target holds: its subtree stays, the source goes",
     {"C:\\A\\X"},
     "C:\\B",
     true,
     {"1 0C:", "1 1A", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B", "1 2X",
      "0 3Keep"}},
    {"copy onto a name the target holds changes nothing", {"C:\\A\\X"}, "C:\\B", false, CTree},
    {"paths in other letter case; a prefix-named sibling stays",
     {"c:\\ABC"},
     "c:\\b",
     true,
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc2", "1 1B", "1 2abc", "1 3Inner",
      "1 2X", "0 3Keep"}},
    {"only the named folder of prefix-named ones moves",
     {"C:\\ab"},
     "C:\\abc2",
     true,
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1abc", "1 2Inner", "1 1abc2", "1 2ab", "1 1B",
      "1 2X", "0 3Keep"}},
    {"the copy's top is expanded, the folders below keep their flags",
     {"C:\\A\\X"},
     "C:\\abc",
     false,
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 2X", "1 3Deep",
      "1 1abc2", "1 1B", "1 2X", "0 3Keep"}},
    {"several sources, one of them unknown",
     {"C:\\A\\X", "C:\\Nope", "C:\\A\\Y"},
     "C:\\abc",
     true,
     {"1 0C:", "1 1A", "1 1ab", "1 1abc", "1 2Inner", "1 2X", "1 3Deep", "1 2Y", "1 1abc2", "1 1B",
      "1 2X", "0 3Keep"}},
    {"a source with a trailing backslash matches nothing", {"C:\\A\\Y\\"}, "C:\\B", true, CTree},
    {"into itself: the entry stays", {"C:\\A"}, "C:\\A\\X", true, CTree},
    {"to the folder it is in: the entry stays", {"C:\\A\\X"}, "C:\\A", true, CTree},
    {"the root is never moved", {"C:\\"}, "C:\\B", true, CTree},
    {"missing target: the file is not rewritten", {"C:\\A\\X"}, "C:\\Nope", true, {}},
    {"target with a trailing backslash is missing", {"C:\\A\\X"}, "C:\\B\\", true, {}},
};

TEST_F(TreeInfoTest, MoveWithinOneFile)
{
    for (const MoveCase &c : OneFileCases)
    {
        SCOPED_TRACE(c.What);
        // Rewritten for each case, because the case before may have changed the file.
        Temp.WriteFile("c.dtf", LfText(CTree));
        TStringList sources;
        // The same file named in other letter case is one file.
        EXPECT_TRUE(
            MoveTreeInfo(CFile(), UpperCase(CFile()), List(sources, c.Sources), c.Target, c.Move));
        // An empty After expects the original LF bytes; anything else expects the CR LF text of
        // that tree.
        EXPECT_EQ(c.After.empty() ? LfText(CTree) : CrLfText(c.After), Temp.ReadFile("c.dtf"));
    }
    // No case raised a message box, the missing targets and unknown sources included.
    EXPECT_TRUE(Boxes.empty());
}

// A folder can arrive under a name of the user's (a name conflict answered with Rename): the
// copy takes that name, wherever it lands; an empty name keeps the source's.
TEST_F(TreeInfoTest, AFolderThatArrivedUnderAnotherNameIsCopiedToThatName)
{
    // Like MoveCase, plus Names. Entry i is the name the source at position i arrives under, or
    // empty to keep the source's own name.
    struct Case
    {
        const char *What;
        Lines Sources, Names;
        const char *Target;
        bool Move;
        Lines After;
    };
    // In the second case X moves within A under the name Z. X's line goes, Z sorts after Y and
    // takes X's child Deep, and Z is written expanded ("1 2Z") though X was collapsed ("0 2X"). In
    // the last case x equals B's X ignoring case, so the copy is refused and the tree is saved
    // unchanged.
    const Case cases[] = {
        {"copy beside the folder whose name it met, which keeps its subtree",
         {"C:\\A\\X"},
         {"X2"},
         "C:\\B",
         false,
         {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2",
          "1 1B", "1 2X", "0 3Keep", "1 2X2", "1 3Deep"}},
        {"move into the folder it is in: renamed there",
         {"C:\\A\\X"},
         {"Z"},
         "C:\\A",
         true,
         {"1 0C:", "1 1A", "1 2Y", "1 2Z", "1 3Deep", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2",
          "1 1B", "1 2X", "0 3Keep"}},
        {"several, one of them under its own name",
         {"C:\\A\\X", "C:\\A\\Y"},
         {"New", ""},
         "C:\\abc",
         true,
         {"1 0C:", "1 1A", "1 1ab", "1 1abc", "1 2Inner", "1 2New", "1 3Deep", "1 2Y", "1 1abc2",
          "1 1B", "1 2X", "0 3Keep"}},
        {"a new name the target holds keeps that folder's subtree",
         {"C:\\A\\Y"},
         {"x"},
         "C:\\B",
         false,
         CTree},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        // Each case starts again from the LF file.
        Temp.WriteFile("c.dtf", LfText(CTree));
        TStringList sources, names;
        // Source and target are the same file here, so a single file is read and rewritten.
        EXPECT_TRUE(MoveTreeInfo(CFile(), CFile(), List(sources, c.Sources), c.Target, c.Move,
                                 List(names, c.Names)));
        EXPECT_EQ(CrLfText(c.After), Temp.ReadFile("c.dtf"));
    }

    // Across files with a new name: abc leaves c.dtf and arrives in d.dtf as new, bringing Inner
    // along. Under T, new sorts before old.
    TStringList sources, names;
    EXPECT_TRUE(MoveTreeInfo(CFile(), DFile(), List(sources, {"C:\\abc"}), "D:\\T", true,
                             List(names, {"new"})));
    EXPECT_EQ(CrLfText({"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc2", "1 1B",
                        "1 2X", "0 3Keep"}),
              Temp.ReadFile("c.dtf"));
    EXPECT_EQ(CrLfText({"1 0D:", "1 1T", "1 2new", "1 3Inner", "1 2old"}), Temp.ReadFile("d.dtf"));
    EXPECT_TRUE(Boxes.empty());
}

// ---- Copy and move between two tree files --------------------------------------------------

TEST_F(TreeInfoTest, CopyToAnotherDriveRewritesOnlyTheTargetFile)
{
    TStringList sources;
    EXPECT_TRUE(
        MoveTreeInfo(CFile(), DFile(), List(sources, {"C:\\A\\X", "C:\\ab"}), "D:\\T", false));
    // The source file keeps its LF bytes: a copy to another file writes only the target.
    EXPECT_EQ(LfText(CTree), Temp.ReadFile("c.dtf"));
    // ab and X are placed among T's child old, giving ab, old, X. X was collapsed in c.dtf but
    // arrives expanded, while its child Deep keeps its flag.
    EXPECT_EQ(CrLfText({"1 0D:", "1 1T", "1 2ab", "1 2old", "1 2X", "1 3Deep"}),
              Temp.ReadFile("d.dtf"));
}

TEST_F(TreeInfoTest, MoveToAnotherDriveRewritesBothFiles)
{
    TStringList sources;
    // The target path is given in lower case and still matches D:\T.
    EXPECT_TRUE(MoveTreeInfo(CFile(), DFile(), List(sources, {"C:\\abc"}), "d:\\t", true));
    // abc and Inner leave c.dtf, while the prefix-named ab and abc2 stay.
    EXPECT_EQ(CrLfText({"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc2", "1 1B",
                        "1 2X", "0 3Keep"}),
              Temp.ReadFile("c.dtf"));
    EXPECT_EQ(CrLfText({"1 0D:", "1 1T", "1 2abc", "1 3Inner", "1 2old"}), Temp.ReadFile("d.dtf"));
}

TEST_F(TreeInfoTest, MoveBetweenFilesDoesNothingWithoutTargetOrFile)
{
    struct Case
    {
        const char *What;
        AnsiString Target;
        AnsiString TargetFile;
    };
    // Each case leaves one side unable to take the folders.
    const Case cases[] = {
        {"target folder not in the tree", "D:\\Nope", DFile()},
        {"target tree file missing", "D:\\T", Temp / "none.dtf"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        TStringList sources;
        // The call still returns true, and neither file is rewritten: both keep their LF bytes.
        // The source entries are therefore not dropped when the target side could not take them.
        EXPECT_TRUE(MoveTreeInfo(CFile(), c.TargetFile, List(sources, {"C:\\A"}), c.Target, true));
        EXPECT_EQ(LfText(CTree), Temp.ReadFile("c.dtf"));
        EXPECT_EQ(LfText(DTree), Temp.ReadFile("d.dtf"));
    }
    TStringList sources;
    // With a missing source file, d.dtf stays as written and no file is created.
    EXPECT_TRUE(MoveTreeInfo(Temp / "none.dtf", DFile(), List(sources, {"C:\\A"}), "D:\\T", true));
    EXPECT_EQ(LfText(DTree), Temp.ReadFile("d.dtf"));
    // c.dtf and d.dtf are still the only entries in the temporary folder.
    EXPECT_EQ(2, Temp.EntryCount());
}

TEST_F(TreeInfoTest, DamagedTreeFilesAreNotReplacedByEmptyOnes)
{
    // Two siblings equal but for letter case make a tree the loader refuses with Invalid Format.
    const std::string damaged = "1 0C:\n1 1A\n1 1a\n";
    struct Case
    {
        const char *What;
        const char *Damaged; // which file
        bool Move;
    };
    // The damaged file is the source for a move and for a copy, and the target for a move.
    const Case cases[] = {{"source, move", "c.dtf", true},
                          {"source, copy", "c.dtf", false},
                          {"target, move", "d.dtf", true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.What);
        // Each case must show exactly one box, so the boxes of the case before are dropped.
        Boxes.clear();
        Temp.WriteFile("c.dtf", LfText(CTree));
        Temp.WriteFile("d.dtf", LfText(DTree));
        // Replaces one of the two sound files just written.
        Temp.WriteFile(c.Damaged, damaged);
        TStringList sources;
        // The call returns false after showing one Invalid Format box.
        EXPECT_FALSE(MoveTreeInfo(CFile(), DFile(), List(sources, {"C:\\A"}), "D:\\T", c.Move));
        EXPECT_EQ(Lines{"Invalid Format"}, Boxes);
        // The damaged file keeps its bytes and the sound one keeps its LF text. Neither was
        // rewritten, so the damaged file was not replaced by an empty tree and the other side was
        // not changed.
        EXPECT_EQ(AnsiString(c.Damaged) == "c.dtf" ? damaged : LfText(CTree),
                  Temp.ReadFile("c.dtf"));
        EXPECT_EQ(AnsiString(c.Damaged) == "d.dtf" ? damaged : LfText(DTree),
                  Temp.ReadFile("d.dtf"));
    }
}

// ---- Rename --------------------------------------------------------------------------------

struct RenameCase
{
    const char *What;
    // Entries take the form old full path=new folder name.
    Lines Renames;
    Lines After;
};

// The expected trees show every old path resolved against the tree as loaded, before any rename is
// made. In the swap, C:\B=A still finds the old B after A has become B. Likewise C:\A\X=W still
// finds X after A has become Z. Cases with After equal to CTree still expect a rewrite.
const RenameCase RenameCases[] = {
    {"the new name keeps its place; the folders below follow",
     {"C:\\A=Z"},
     {"1 0C:", "1 1Z", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B",
      "1 2X", "0 3Keep"}},
    {"two folders swapping names",
     {"C:\\A=B", "C:\\B=A"},
     {"1 0C:", "1 1B", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1A",
      "1 2X", "0 3Keep"}},
    {"a folder and its subfolder in one list",
     {"C:\\A=Z", "C:\\A\\X=W"},
     {"1 0C:", "1 1Z", "0 2W", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B",
      "1 2X", "0 3Keep"}},
    {"letter case only, old path in other case",
     {"c:\\ABC=ABC"},
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1ABC", "1 2Inner", "1 1abc2", "1 1B",
      "1 2X", "0 3Keep"}},
    {"prefixes of names match nothing", {"C:\\b2=Q", "C:\\abcd=Q", "C:\\abc\\Inn=Q"}, CTree},
    {"trailing backslash matches nothing", {"C:\\A\\=Z"}, CTree},
    {"empty or nested new names and the root are passed over",
     {"C:\\A=", "C:\\B=x\\y", "C:=Q", "C:\\=Q", "no equals sign"},
     CTree},
};

TEST_F(TreeInfoTest, RenameFolders)
{
    for (const RenameCase &c : RenameCases)
    {
        SCOPED_TRACE(c.What);
        Temp.WriteFile("c.dtf", LfText(CTree));
        TStringList renames;
        // One call applies the whole list.
        EXPECT_TRUE(RenameTreeInfo(CFile(), List(renames, c.Renames)));
        // Saved once at the end, also when nothing matched.
        EXPECT_EQ(CrLfText(c.After), Temp.ReadFile("c.dtf"));
    }
    // The file written by the last case still loads as a valid tree.
    TTreeItems tree;
    ASSERT_TRUE(tree.LoadFromFile(CFile()));
}

TEST_F(TreeInfoTest, RenamedPathsAreFoundBelowTheNewName)
{
    TStringList renames;
    // Renames A to Z.
    ASSERT_TRUE(RenameTreeInfo(CFile(), List(renames, {"C:\\A=Z"})));
    TTreeItems tree;
    ASSERT_TRUE(tree.LoadFromFile(CFile()));
    // Deep is reached through the new name, and the old path leads nowhere.
    EXPECT_NE(nullptr, tree.FindPath("C:\\Z\\X\\Deep"));
    EXPECT_EQ(nullptr, tree.FindPath("C:\\A\\X"));
}

TEST_F(TreeInfoTest, RenameFoldersWhoseNamesHoldEqualSigns)
{
    // A tree whose folder names contain equal signs: a=b with c=d below it, and x.
    Temp.WriteFile("eq.dtf", LfText({"1 0C:", "1 1a=b", "1 2c=d", "1 1x"}));
    TStringList renames;
    // The split comes from what the tree holds. In C:\x=y=z only C:\x is a folder, so x becomes
    // y=z. In the first entry, C:\a=b\c=d is the folder found, so c=d becomes e=f; splitting at
    // the first equals sign would give a nested new name.
    EXPECT_TRUE(RenameTreeInfo(Temp / "eq.dtf", List(renames, {"C:\\a=b\\c=d=e=f", "C:\\x=y=z"})));
    EXPECT_EQ(CrLfText({"1 0C:", "1 1a=b", "1 2e=f", "1 1y=z"}), Temp.ReadFile("eq.dtf"));
    // A fresh copy, so the first call's renames do not carry over.
    Temp.WriteFile("eq.dtf", LfText({"1 0C:", "1 1a=b", "1 2c=d", "1 1x"}));
    // Here the folder is a=b itself; it becomes Z, with c=d kept below it.
    EXPECT_TRUE(RenameTreeInfo(Temp / "eq.dtf", List(renames, {"C:\\a=b=Z"})));
    EXPECT_EQ(CrLfText({"1 0C:", "1 1Z", "1 2c=d", "1 1x"}), Temp.ReadFile("eq.dtf"));
}

// ---- Delete --------------------------------------------------------------------------------

struct DeleteCase
{
    const char *What;
    // Full paths of the folders to delete.
    Lines Folders;
    Lines After;
};

// Deleting C:\A takes its four lines (A, X, Deep and Y); the other lines and their flags are
// unchanged. In the third case Inner goes from abc, and X with Keep goes from B, leaving abc and B
// without children. Entries that are passed over still lead to a rewrite with the same tree.
const DeleteCase DeleteCases[] = {
    {"a folder with its subtree",
     {"C:\\A"},
     {"1 0C:", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B", "1 2X", "0 3Keep"}},
    {"prefix-named siblings stay",
     {"C:\\abc"},
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc2", "1 1B", "1 2X", "0 3Keep"}},
    {"several, in other letter case",
     {"c:\\ABC\\inner", "C:\\b\\x"},
     {"1 0C:", "1 1A", "0 2X", "1 3Deep", "1 2Y", "1 1ab", "1 1abc", "1 1abc2", "1 1B"}},
    {"a subfolder listed before its folder",
     {"C:\\A\\X", "C:\\A"},
     {"1 0C:", "1 1ab", "1 1abc", "1 2Inner", "1 1abc2", "1 1B", "1 2X", "0 3Keep"}},
    {"unknown paths, trailing backslashes and the root are passed over",
     {"C:\\A\\Xy", "C:\\ab\\", "C:\\", "C:", "C:\\abcd"},
     CTree},
};

TEST_F(TreeInfoTest, DeleteFolders)
{
    for (const DeleteCase &c : DeleteCases)
    {
        SCOPED_TRACE(c.What);
        // Each case starts from the LF file.
        Temp.WriteFile("c.dtf", LfText(CTree));
        TStringList folders;
        // One call deletes every listed folder.
        EXPECT_TRUE(DeleteTreeInfo(CFile(), List(folders, c.Folders)));
        EXPECT_EQ(CrLfText(c.After), Temp.ReadFile("c.dtf"));
    }
}

// ---- Folders added as found on the disk -----------------------------------------------------

// Lines of a tree file below the folder "disk" of the temporary folder: "1 1new" is an expanded
// folder one level below it. Prefixed with the folders down to "disk".
Lines BelowDisk(const AnsiString &Disk, const Lines &Below)
{
    Lines lines;
    int level = 0;
    // One pass per backslash-separated part of Disk. Level ends as the number of parts, so disk
    // itself sits at level - 1.
    for (std::size_t start = 0; start < Disk.size(); ++level)
    {
        std::size_t end = Disk.find('\\', start);
        if (end == AnsiString::npos)
            end = Disk.size();
        // Each part becomes an expanded line one level deeper than the last. C:, Tmp and disk give
        // "1 0C:", "1 1Tmp" and "1 2disk".
        lines.push_back(Format("1%2d%s", level, Disk.substr(start, end - start).c_str()));
        start = end + 1;
    }
    // A line of Below keeps its flag character, and its one-digit level is counted from disk's.
    // With disk at level 2, "1 1new" becomes "1 3new".
    for (const AnsiString &line : Below)
        lines.push_back(
            Format("%c%2d%s", line[0], level - 1 + (line[2] - '0'), line.substr(3).c_str()));
    return lines;
}

struct AddCase
{
    const char *What;
    Lines Folders; // below "disk"
    // Passed to AddTreeInfo. The cases expect folders whose names start with a dot to be added
    // only when it is true.
    bool ShowHidden;
    Lines After; // below "disk"
};

// What the tree file holds below disk before each case. The folder kept exists only in the file,
// not on the disk. Its survival shows that a folder the tree already holds does not have its
// subtree replaced by what the disk has.
const Lines DiskTree{"1 1old", "0 2kept"};
// In the first case new arrives with a and b from the disk and sorts before old; new and a are
// written expanded, b collapsed. The second case names the folder with a trailing backslash and
// still matches it; .h then sorts before a. A folder below new, which the tree lacks, and a folder
// missing from the disk add nothing.
const AddCase AddCases[] = {
    {"with its subfolders, only the first level below it expanded",
     {"new"},
     false,
     {"1 1new", "1 2a", "0 3b", "1 1old", "0 2kept"}},
    {"hidden subfolders when the tree shows them",
     {"new\\"},
     true,
     {"1 1new", "1 2.h", "1 2a", "0 3b", "1 1old", "0 2kept"}},
    {"a folder the tree holds keeps its subtree", {"old"}, false, DiskTree},
    {"a hidden folder as the tree shows it", {".hid"}, false, DiskTree},
    {"a hidden folder when the tree shows them", {".hid"}, true, {"1 1.hid", "1 1old", "0 2kept"}},
    {"a folder below one the tree lacks, or one not on the disk",
     {"new\\a", "gone"},
     false,
     DiskTree},
};

TEST_F(TreeInfoTest, AddedFoldersComeWithTheSubfoldersARescanFinds)
{
    // The layout on disk: new holds a (which holds b) and .h, old is empty, and .hid sits beside
    // them. CreateDirectoryA needs each parent made first, hence this order.
    for (const char *folder : {"disk", "disk\\new", "disk\\new\\a", "disk\\new\\a\\b",
                               "disk\\new\\.h", "disk\\old", "disk\\.hid"})
        ASSERT_TRUE(CreateDirectoryA((Temp / folder).c_str(), nullptr)) << folder;
    const AnsiString disk = Temp / "disk";
    for (const AddCase &c : AddCases)
    {
        SCOPED_TRACE(c.What);
        // Each case starts from disk's path followed by DiskTree.
        Temp.WriteFile("c.dtf", LfText(BelowDisk(disk, DiskTree)));
        TStringList folders;
        for (const AnsiString &folder : c.Folders)
            folders.Add(disk + "\\" + folder);
        EXPECT_TRUE(AddTreeInfo(CFile(), &folders, c.ShowHidden));
        // The expected lines are shifted below disk in the same way.
        EXPECT_EQ(CrLfText(BelowDisk(disk, c.After)), Temp.ReadFile("c.dtf"));
    }
    // No case raised a message box.
    EXPECT_TRUE(Boxes.empty());
}

// ---- Failures ------------------------------------------------------------------------------

TEST_F(TreeInfoTest, MissingFilesAreLeftMissing)
{
    TStringList list;
    // Neither call creates the missing file.
    EXPECT_TRUE(RenameTreeInfo(Temp / "none.dtf", List(list, {"C:\\A=Z"})));
    EXPECT_TRUE(DeleteTreeInfo(Temp / "none.dtf", List(list, {"C:\\A"})));
    // Only the two files SetUp wrote are present.
    EXPECT_EQ(2, Temp.EntryCount());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TreeInfoTest, DamagedFileIsKeptOnRenameAndDelete)
{
    // The x in the flag column cannot be converted to a number, so the file fails to load.
    const std::string damaged = "1 0C:\nx 1A\n";
    Temp.WriteFile("c.dtf", damaged);
    TStringList list;
    // Both calls report the damage and return false without writing.
    EXPECT_FALSE(RenameTreeInfo(CFile(), List(list, {"C:\\A=Z"})));
    EXPECT_FALSE(DeleteTreeInfo(CFile(), List(list, {"C:\\A"})));
    EXPECT_EQ(damaged, Temp.ReadFile("c.dtf"));
    // One box per call.
    EXPECT_EQ(2u, Boxes.size());
}

TEST_F(TreeInfoTest, FailedWriteKeepsTheOldFileAndIsReported)
{
    // A read-only file makes each save fail.
    SetFileAttributesA(CFile().c_str(), FILE_ATTRIBUTE_READONLY);
    TStringList list;
    // Each function reports the failed write by returning false.
    EXPECT_FALSE(DeleteTreeInfo(CFile(), List(list, {"C:\\A"})));
    EXPECT_FALSE(RenameTreeInfo(CFile(), List(list, {"C:\\A=Z"})));
    EXPECT_FALSE(MoveTreeInfo(CFile(), CFile(), List(list, {"C:\\A\\Y"}), "C:\\B", true));
    SetFileAttributesA(CFile().c_str(), FILE_ATTRIBUTE_NORMAL);
    // The old LF bytes are intact after all three failed saves.
    EXPECT_EQ(LfText(CTree), Temp.ReadFile("c.dtf"));
    // No leftover file sits beside c.dtf and d.dtf.
    EXPECT_EQ(2, Temp.EntryCount());
}

TEST_F(TreeInfoTest, FilesOnCdRomDrivesAreNotWritten)
{
    // From here on, every path is reported to be on a CD-ROM drive.
    TreeFileDriveType = [](const AnsiString &) { return UINT(DRIVE_CDROM); };
    TStringList list;
    // The calls return true yet write nothing: both files keep their LF bytes.
    EXPECT_TRUE(DeleteTreeInfo(CFile(), List(list, {"C:\\A"})));
    EXPECT_TRUE(MoveTreeInfo(CFile(), DFile(), List(list, {"C:\\A"}), "D:\\T", true));
    EXPECT_EQ(LfText(CTree), Temp.ReadFile("c.dtf"));
    EXPECT_EQ(LfText(DTree), Temp.ReadFile("d.dtf"));
}

} // namespace
