// A batch rename of the marked files through the rename dialog, its advanced dialog (Replace)
// and the preview, checked on the disk.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class BatchRenameScenario : public ScenarioTest
{
};

TEST_F(BatchRenameScenario, ReplacesTextInTheMarkedNamesAfterAPreview)
{
    PutFile(OnFirst("src\\draft-one.txt"), "one");
    PutFile(OnFirst("src\\draft-two.txt"), "two");
    PutFile(OnFirst("src\\draft-left.txt"), "left");
    TVelmora &p = Start(OnFirst("src"));

    Type("draft-one");
    Press(VK_SPACE);
    Type("draft-two");
    Press(VK_SPACE);
    Press('R', mAlt);
    HWND rename = p.WaitWindow("Rename");
    ASSERT_TRUE(rename);
    p.ClickButton(rename, "Advanced");
    HWND advanced = p.WaitWindow("Advanced Rename");
    ASSERT_TRUE(advanced);
    // Alt+R chooses the Replace action, Alt+F and Alt+P go to its two boxes.
    Press('R', mAlt);
    Press('F', mAlt);
    Type("draft");
    Press('P', mAlt);
    Type("final");
    p.MouseClickButton(advanced, "Preview");
    HWND preview = p.WaitWindow("Rename Preview");
    ASSERT_TRUE(preview);
    p.ClickButton(preview, "Close");
    ASSERT_TRUE(p.WaitGone("Rename Preview"));
    EXPECT_TRUE(fwtest::Exists(OnFirst("src\\draft-one.txt"))); // nothing renamed yet
    ASSERT_TRUE(p.WaitActive(advanced));
    p.ClickButton(advanced, "OK");

    ASSERT_TRUE(WaitFor([&] { return fwtest::Exists(OnFirst("src\\final-two.txt")); }))
        << p.Describe() << ::testing::PrintToString(ListTree(OnFirst("src")));
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_EQ(ListTree(OnFirst("src")),
              (std::vector<std::string>{"draft-left.txt", "final-one.txt", "final-two.txt"}));
    EXPECT_EQ(ReadAll(OnFirst("src\\final-one.txt")), "one");
    EXPECT_TRUE(p.Quit());
}

} // namespace
