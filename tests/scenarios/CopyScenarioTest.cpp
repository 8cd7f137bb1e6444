// Copying a tree to another drive and back through the keyboard, the drive chooser, the folder
// picker and the name-conflict dialog, checked on the disk.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class CopyScenario : public ScenarioTest
{
  protected:
    // Ins on the focused item, then the drive chooser (a drive's letter) and the folder picker,
    // where Folder is typed (type-ahead on the tree) or, when empty, the drive's root is taken.
    void CopyFocusedTo(char Drive, const std::string &Folder)
    {
        TVelmora &p = *Program;
        Press(VK_INSERT);
        ASSERT_TRUE(p.WaitWindow("Select Drive"));
        Press(static_cast<WORD>(Drive));
        ASSERT_TRUE(p.WaitWindow("Select Folder"));
        Type(Folder);
        Press(VK_RETURN);
    }
};

TEST_F(CopyScenario, CopiesATreeToAnotherDriveAndBackAnsweringTheConflicts)
{
    PutFile(OnFirst("src\\tree\\a.txt"), "new a");
    PutFile(OnFirst("src\\tree\\sub\\b.txt"), "new b");
    PutFile(OnFirst("src\\top.txt"), "new top");
    PutFile(OnSecond("tree\\a.txt"), "old a");
    PutFile(OnSecond("tree\\keep.txt"), "keep");
    PutFile(OnSecond("top.txt"), "old top");
    TVelmora &p = Start(OnFirst("src"));

    // The folder "tree" to the root of the other drive, where a "tree" is already: Overwrite
    // merges the two, replacing the files of the same name.
    Type("tree");
    CopyFocusedTo(Second.Drive()[0], "");
    HWND conflict = p.WaitWindow("Confirm Replace file");
    ASSERT_TRUE(conflict);
    p.ClickButton(conflict, "Overwrite");
    ASSERT_TRUE(p.WaitGone("Confirm Replace file"));
    ASSERT_TRUE(p.WaitMainActive());
    ASSERT_TRUE(WaitFor([&] { return ReadAll(OnSecond("tree\\sub\\b.txt")) == "new b"; }));
    EXPECT_EQ(ReadAll(OnSecond("tree\\a.txt")), "new a");
    EXPECT_EQ(ReadAll(OnSecond("tree\\keep.txt")), "keep");

    // The file "top.txt" the same way: Skip leaves the one there.
    Type("top");
    CopyFocusedTo(Second.Drive()[0], "");
    conflict = p.WaitWindow("Confirm Replace file");
    ASSERT_TRUE(conflict);
    p.ClickButton(conflict, "Skip");
    ASSERT_TRUE(p.WaitGone("Confirm Replace file"));
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_EQ(ReadAll(OnSecond("top.txt")), "old top");

    // Back: the other drive's root (Shift and its letter), its "top.txt" into the first
    // drive's "src", picked in the tree; Rename gives the copy a new name.
    Press(static_cast<WORD>(Second.Drive()[0]), mShift);
    ASSERT_TRUE(p.WaitAddress(Second.Root())) << p.Address();
    Type("top");
    CopyFocusedTo(First.Drive()[0], "src");
    conflict = p.WaitWindow("Confirm Replace file");
    ASSERT_TRUE(conflict);
    p.ClickButton(conflict, "Rename");
    HWND input = p.WaitWindow("Rename and Copy");
    ASSERT_TRUE(input) << p.Describe();
    Type("top2.txt");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(OnFirst("src\\top2.txt")) == "old top"; }))
        << p.Describe();
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_EQ(ReadAll(OnFirst("src\\top.txt")), "new top");

    EXPECT_TRUE(p.Quit());
}

} // namespace
