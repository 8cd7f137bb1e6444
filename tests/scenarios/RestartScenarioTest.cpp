// The shown folder, a work folder and a favourite kept over a restart of the program, checked
// on the disk and in the restarted program.
#include "scenarios/Scenario.h"

using namespace scenario;

namespace
{

class RestartScenario : public ScenarioTest
{
};

TEST_F(RestartScenario, TheShownFolderAWorkFolderAndAFavouriteSurviveARestart)
{
    PutFile(OnFirst("src\\deep\\inside.txt"), "inside");
    PutFile(OnFirst("src\\other.txt"), "other");
    const AnsiString deep = OnFirst("src\\deep");
    {
        TVelmora &p = Start(OnFirst("src"));
        // The favourites menu (F11), its first item "Add to Favorites", the proposed name.
        Press(VK_F11);
        ASSERT_TRUE(p.WaitMenu());
        Press(VK_DOWN);
        Press(VK_RETURN);
        ASSERT_TRUE(p.WaitWindow("Add Favorites"));
        Press(VK_RETURN);
        ASSERT_TRUE(p.WaitMainActive());
        Type("deep");
        Press(VK_RETURN);
        ASSERT_TRUE(p.WaitAddress(deep)) << p.Address();
        Press('1', mCtrl); // Folder > Set WorkFolder > Work Folder 1
        ASSERT_TRUE(p.Quit());
    }
    const std::string ini = ReadAll(Programs / "velmora.ini");
    EXPECT_NE(ini.find("1=" + deep), std::string::npos) << ini;
    EXPECT_NE(ReadAll(Programs / "last.dir").find(deep), std::string::npos);

    // Without a folder on the command line the program comes back where it was closed; the
    // favourite (Shift+F1) and the work folder (Alt+F1) take it to theirs.
    TVelmora &p = Start("");
    ASSERT_TRUE(p.WaitAddress(deep)) << p.Address();
    Press(VK_F1, mShift);
    ASSERT_TRUE(p.WaitAddress(OnFirst("src"))) << p.Address();
    Press(VK_F1, mAlt);
    ASSERT_TRUE(p.WaitAddress(deep)) << p.Address();
    EXPECT_TRUE(p.Quit());
}

} // namespace
