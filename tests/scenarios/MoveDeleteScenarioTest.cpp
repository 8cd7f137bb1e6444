// Moving a file and a folder to another drive, and deleting to the recycle bin and for good,
// through the keyboard and the delete question, checked on the disk.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class MoveDeleteScenario : public ScenarioTest
{
};

TEST_F(MoveDeleteScenario, MovesTheMarkedItemsToAFolderOfAnotherDrive)
{
    PutFile(OnFirst("src\\alpha\\inner\\x.txt"), "x");
    PutFile(OnFirst("src\\beta.txt"), "beta");
    PutFile(OnFirst("src\\stays.txt"), "stays");
    PutFile(OnSecond("dest\\old.txt"), "old");
    TVelmora &p = Start(OnFirst("src"));

    // Space marks the focused item and moves on; Alt+M moves the marked ones.
    Type("alpha");
    Press(VK_SPACE);
    Type("beta");
    Press(VK_SPACE);
    Press('M', mAlt);
    ASSERT_TRUE(p.WaitWindow("Select Drive"));
    Press(static_cast<WORD>(Second.Drive()[0]));
    ASSERT_TRUE(p.WaitWindow("Select Folder"));
    Type("dest");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !fwtest::Exists(OnFirst("src\\beta.txt")); }));
    ASSERT_TRUE(p.WaitMainActive());

    EXPECT_EQ(ReadAll(OnSecond("dest\\alpha\\inner\\x.txt")), "x");
    EXPECT_EQ(ReadAll(OnSecond("dest\\beta.txt")), "beta");
    EXPECT_EQ(ReadAll(OnSecond("dest\\old.txt")), "old");
    EXPECT_FALSE(fwtest::Exists(OnFirst("src\\alpha")));
    EXPECT_EQ(ReadAll(OnFirst("src\\stays.txt")), "stays");
    EXPECT_TRUE(p.Quit());
}

TEST_F(MoveDeleteScenario, DeletesToTheRecycleBinWithYesAndForGoodWithDelete)
{
    // Wine's recycle bin is the desktop's trash folder: here one of the test's own.
    fwtest::TempFolder dataHome;
    TScopedEnvironment trash("XDG_DATA_HOME", UnixPath(dataHome.Path()));
    PutFile(OnFirst("src\\binned.txt"), "binned");
    PutFile(OnFirst("src\\gone.txt"), "gone");
    PutFile(OnFirst("src\\stays.txt"), "stays");
    TVelmora &p = Start(OnFirst("src"));

    Type("binned");
    Press(VK_DELETE);
    HWND question = p.WaitWindow("Delete Confirm");
    ASSERT_TRUE(question);
    p.MouseClickButton(question, "Yes");
    ASSERT_TRUE(WaitFor([&] { return !fwtest::Exists(OnFirst("src\\binned.txt")); }))
        << p.Describe();
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_EQ(ReadAll(dataHome / "Trash\\files\\binned.txt"), "binned");

    Type("gone");
    Press(VK_DELETE);
    question = p.WaitWindow("Delete Confirm");
    ASSERT_TRUE(question);
    p.ClickButton(question, "Delete");
    ASSERT_TRUE(WaitFor([&] { return !fwtest::Exists(OnFirst("src\\gone.txt")); })) << p.Describe();
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_FALSE(fwtest::Exists(dataHome / "Trash\\files\\gone.txt"));

    // "No" deletes nothing.
    Type("stays");
    Press(VK_DELETE);
    question = p.WaitWindow("Delete Confirm");
    ASSERT_TRUE(question);
    p.ClickButton(question, "No");
    ASSERT_TRUE(p.WaitGone("Delete Confirm"));
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_TRUE(fwtest::Exists(OnFirst("src\\stays.txt")));
    EXPECT_TRUE(p.Quit());
}

} // namespace
