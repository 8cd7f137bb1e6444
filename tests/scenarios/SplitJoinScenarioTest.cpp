// A file of a few megabytes split into parts and joined again from the keyboard, checked on
// the disk byte for byte.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class SplitJoinScenario : public ScenarioTest
{
};

TEST_F(SplitJoinScenario, SplitsIntoPartsAndJoinsThemBackByteForByte)
{
    std::string bytes(3'500'000, '\0');
    unsigned seed = 12345;
    for (char &c : bytes)
    {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    PutFile(OnFirst("src\\big.bin"), bytes);
    TVelmora &p = Start(OnFirst("src"));

    // Parts of one megabyte into the folder shown (the dialog's proposal).
    Type("big");
    Press('S', mCtrl | mShift);
    ASSERT_TRUE(p.WaitWindow("Split File"));
    Press(VK_HOME);
    Press(VK_END, mShift);
    Type("1 MB");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return fwtest::Exists(OnFirst("src\\big.crc")); }))
        << p.Describe() << ::testing::PrintToString(ListTree(First.Root()));
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_EQ(::testing::PrintToString(ListTree(OnFirst("src"))),
              ::testing::PrintToString(std::vector<std::string>{"big.001", "big.002", "big.003",
                                                                "big.004", "big.bin", "big.crc"}));

    // The original gone, the first part joined after the question and the file dialog.
    ASSERT_TRUE(WaitFor([&] { return DeleteFileA(OnFirst("src\\big.bin").c_str()) != 0; }));
    Type("big.001");
    Press('A', mCtrl | mShift);
    HWND question = p.WaitWindow("Confirm");
    ASSERT_TRUE(question);
    p.ClickButton(question, "Yes");
    // The file dialog proposes the name kept in the first part, in the folder shown.
    ASSERT_TRUE(p.WaitWindow("Save As"));
    Press(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(OnFirst("src\\big.bin")).size() == bytes.size(); }))
        << p.Describe() << ::testing::PrintToString(ListTree(First.Root()));
    ASSERT_TRUE(p.WaitMainActive());
    EXPECT_TRUE(ReadAll(OnFirst("src\\big.bin")) == bytes);
    EXPECT_TRUE(p.Quit());
}

} // namespace
