// A user function key bound to a command line with macros, pressed in the list, checked on
// the disk.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class FunctionKeyScenario : public ScenarioTest
{
};

TEST_F(FunctionKeyScenario, F2RunsItsCommandLineWithTheFocusedItemExpanded)
{
    // F2 copies the focused file to a ".bak" of the same name in the shown folder.
    PutFile(Programs / "velmora.ini",
            "[Function]\r\nF2=[Backup]cmd.exe /c copy !\\!.! !\\!,.bak\r\n");
    PutFile(OnFirst("src\\report.txt"), "report");
    PutFile(OnFirst("src\\other.txt"), "other");
    TVelmora &p = Start(OnFirst("src"));

    Type("report");
    Press(VK_F2);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(OnFirst("src\\report.bak")) == "report"; }))
        << ::testing::PrintToString(ListTree(First.Root()));
    EXPECT_FALSE(fwtest::Exists(OnFirst("src\\other.bak")));
    EXPECT_TRUE(p.Quit());
}

} // namespace
