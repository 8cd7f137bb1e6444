// Every walk through a folder tree leaves the process's current directory alone while it runs:
// it is the folder the file list shows, which opening, the command line and new folders rely
// on. A walk that moved it and put it back would still break whatever ran meanwhile (an event
// handler called from the walk, a message handled while it pumps).
#include "app/roles/Foldersettings.h"
#include "controls/Velmorafolderview.h"
#include "dialogs/Attribapply.h"
#include "framework/StringList.h"
#include "operations/Copy.h"
#include "operations/Operation.h"
#include "services/Checksum.h"
#include "services/Programtemp.h"
#include "support/CurrentDirectoryWatch.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

// A small tree in Folder: files at the top, one level down and two levels down.
void MakeTree(const AnsiString &Folder)
{
    // CreateDirectoryA makes one level per call, so each parent is created before its children;
    // results are not checked here.
    CreateDirectoryA(Folder.c_str(), nullptr);
    CreateDirectoryA((Folder + "\\a").c_str(), nullptr);
    CreateDirectoryA((Folder + "\\a\\b").c_str(), nullptr);
    CreateDirectoryA((Folder + "\\c").c_str(), nullptr);
    // Four files of four bytes each, one per level and branch. This is where the file-count case
    // expects 4 and the folder-size case expects 16.
    for (const char *name : {"\\top.txt", "\\a\\one.txt", "\\a\\b\\two.txt", "\\c\\three.txt"})
    {
        // CREATE_ALWAYS truncates an existing file, so building the tree again over an existing
        // one still leaves four bytes per file.
        vcl::KernelHandle file(CreateFileA((Folder + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), "data", 4, &written, nullptr);
    }
}

// One parameter of the suite: a label for reports and the walk to run under the watch.
struct WalkCase
{
    const char *What;
    // Walks the tree at Tree; Elsewhere is a folder that does not exist yet, for a target.
    std::function<void(const AnsiString &Tree, const AnsiString &Elsewhere)> Walk;
};

// GoogleTest calls PrintTo to show a parameter in test names and failure output. Without it, the
// std::function would be printed as raw bytes.
void PrintTo(const WalkCase &Case, std::ostream *Out)
{
    *Out << Case.What;
}

// Returns a copier made with new; the caller owns it, and both callers put it in a unique_ptr
// straight away. Progress is turned off so the copy runs without its progress display.
TFileCopy *QuietCopy(fwtest::RecordingSink &Sink)
{
    auto *copy = new TFileCopy(nullptr, Sink);
    copy->ShowProgress = false;
    return copy;
}

class FolderWalkTest : public ::testing::TestWithParam<WalkCase>
{
};

// The tree is built before the watch starts, so its CreateDirectoryA and CreateFileA calls are not
// counted against the walk.
TEST_P(FolderWalkTest, NeverChangesTheCurrentDirectory)
{
    fwtest::TempFolder temp;
    const AnsiString tree = temp / "tree";
    MakeTree(tree);
    {
        fwtest::CurrentDirectoryWatch watch;
        ASSERT_TRUE(watch.Watching());
        // Elsewhere does not exist yet; the cases that need a target create it themselves.
        GetParam().Walk(tree, temp / "elsewhere");
        std::string calls;
        for (const std::string &call : watch.Calls())
            calls += " \"" + call + "\"";
        // Any recorded call fails the case, even one that ends in the same folder it started from.
        // The quoted list names every folder that was set.
        EXPECT_TRUE(watch.Calls().empty()) << "changed to" << calls;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWalk, FolderWalkTest,
    ::testing::Values(
        WalkCase{"the file count",
                 [](const AnsiString &Tree, const AnsiString &) {
                     // Only files are counted: four, and not the three subfolders.
                     EXPECT_EQ(Fileutil::GetFileCount(Tree), 4);
                 }},
        WalkCase{"the folder size",
                 [](const AnsiString &Tree, const AnsiString &) {
                     // 4 files × 4 bytes = 16.
                     EXPECT_EQ(Fileutil::GetFolderSize(Tree), 16u);
                 }},
        WalkCase{"the folder tree's scan",
                 [](const AnsiString &Tree, const AnsiString &) {
                     TStringList lines;
                     ScanFolderLines(Tree, &lines, true);
                     EXPECT_EQ(lines.Count(), 4);
                 }},
        WalkCase{"the folder tree control's scan",
                 [](const AnsiString &Tree, const AnsiString &) {
                     TStringList lines;
                     std::unique_ptr<TVelmoraFolderView> view(new TVelmoraFolderView(nullptr));
                     view->ScanDirectory(Tree, &lines);
                     EXPECT_EQ(lines.Count(), 4);
                 }},
        WalkCase{"the attributes below a folder",
                 [](const AnsiString &Tree, const AnsiString &) {
                     EXPECT_TRUE(ApplyToFolderTree(Tree, FILE_ATTRIBUTE_ARCHIVE, nullptr, false));
                 }},
        WalkCase{"the folder settings written and removed below a folder",
                 [](const AnsiString &Tree, const AnsiString &) {
                     TStringList lines;
                     lines.Add("[Velmora]");
                     WriteFolderSettings(Tree, &lines, true);
                     RemoveFolderSettings(Tree, true);
                 }},
        WalkCase{"the silent removal of a folder tree",
                 [](const AnsiString &Tree, const AnsiString &) {
                     // A failed attribute lookup on the root shows that the whole tree, root
                     // included, is gone.
                     Fileutil::RemoveFolderTree(Tree);
                     EXPECT_EQ(GetFileAttributesA(Tree.c_str()), INVALID_FILE_ATTRIBUTES);
                 }},
        WalkCase{"a copy",
                 [](const AnsiString &Tree, const AnsiString &Elsewhere) {
                     fwtest::RecordingSink sink;
                     std::unique_ptr<TFileCopy> copy(QuietCopy(sink));
                     // The target folder is created first, so the copy goes into an existing
                     // folder.
                     CreateDirectoryA(Elsewhere.c_str(), nullptr);
                     copy->Selection->Add(Tree);
                     // A result of 0 is what this case takes as success.
                     EXPECT_EQ(copy->Copy(Elsewhere), 0);
                 }},
        WalkCase{"a move into a folder that holds the tree already",
                 [](const AnsiString &Tree, const AnsiString &Elsewhere) {
                     fwtest::RecordingSink sink;
                     std::unique_ptr<TFileCopy> copy(QuietCopy(sink));
                     CreateDirectoryA(Elsewhere.c_str(), nullptr);
                     // A second copy of the tree under the target makes every moved file collide
                     // with one already there.
                     MakeTree(Elsewhere + "\\tree");
                     copy->Selection->Add(Tree);
                     // Each collision is answered with overwrite combined with feAll, so the move
                     // goes ahead without failing on the existing files.
                     copy->OnFileExists = [](TObject *, const char *, int *Flags, char *) {
                         *Flags = feOverwrite | feAll;
                     };
                     EXPECT_EQ(copy->Move(Elsewhere), 0);
                 }},
        WalkCase{"a delete", [](const AnsiString &Tree, const AnsiString &) {
                     fwtest::RecordingSink sink;
                     TFileDelete deleter(nullptr, sink);
                     deleter.ShowProgress = false;
                     // Recycling is switched off for this delete.
                     deleter.SetRecycle(false);
                     deleter.Selection->Add(Tree);
                     EXPECT_EQ(deleter.Execute(), 0);
                 }}));

// Checks the watch itself. If it missed a change that is undone at once, every walk case above
// could pass while the directory was still being moved.
TEST(CurrentDirectoryWatchTest, SeesAChangeThatIsPutBackAtOnce)
{
    fwtest::TempFolder temp;
    fwtest::CurrentDirectoryWatch watch;
    ASSERT_TRUE(watch.Watching());
    {
        vcl::CurrentDirectoryScope back;
        SetCurrentDirectoryA(temp.Path().c_str());
    }
    ASSERT_FALSE(watch.Calls().empty());
    // The first recorded call must be the folder set inside the block, whatever else is recorded
    // when back goes out of scope.
    EXPECT_EQ(watch.Calls().front(), temp.Path().c_str());
}

} // namespace
