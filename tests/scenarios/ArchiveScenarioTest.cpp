// Archives of every format made from the keyboard (the add dialog), browsed in the list like
// folders, their members extracted to another drive, and a file added to each, checked on the
// disk and with the system's own listers of the formats.
#include "scenarios/Scenario.h"
#include "support/HostProgram.h"
#include "support/WineDrive.h"

using namespace scenario;

namespace
{

class ArchiveScenario : public ScenarioTest
{
  protected:
    // Marks "one.txt" and "sub" (type-ahead, then Space).
    static void MarkOneAndSub()
    {
        Type("one");
        Press(VK_SPACE);
        Type("sub");
        Press(VK_SPACE);
    }

    // Ctrl+A on the marked or focused items: the add dialog, the archive's name typed over the
    // proposal and the format chosen in its list (Index in the list's order).
    void AddTo(const AnsiString &Archive, int Index)
    {
        TVelmora &p = *Program;
        Press('A', mCtrl);
        HWND add = p.WaitWindow("Compress (Copy)");
        ASSERT_TRUE(add);
        Press(VK_HOME);
        Press(VK_END, mShift);
        Type(Archive);
        Press(VK_TAB);
        Press(VK_TAB);
        Press(VK_HOME);
        for (int i = 0; i < Index; ++i)
            Press(VK_DOWN);
        p.MouseClickButton(add, "Start");
        ASSERT_TRUE(p.WaitGone("Compress (Copy)"));
    }

    // What the Unix lister (Lister, e.g. "lsar -l") gives for Archive ("" when it gave nothing).
    // Wine cannot wait for a Unix program, so its output file is polled; it appears whole.
    std::string Listing(const char *Lister, const AnsiString &Archive)
    {
        const AnsiString out = Listings / "list.txt";
        DeleteFileA(out.c_str());
        const std::string unixOut = UnixPath(out);
        EXPECT_TRUE(fwtest::StartUnixProgram(
            "/bin/sh", AnsiString("sh -c \"") + Lister + " '" + UnixPath(Archive) + "' > '" +
                           unixOut + ".part' && mv '" + unixOut + ".part' '" + unixOut + "'\""));
        WaitFor([&] { return fwtest::Exists(out); });
        return ReadAll(out);
    }

    fwtest::TempFolder Listings;
};

// The formats in the order of the add dialog's list, with their archives' extensions and a
// lister of the system that reads them (lsar lists no members of ACE archives; unace does).
const struct
{
    const char *Extension;
    int Index;
    const char *Program; // the lister's program
    const char *Lister;
} Formats[] = {{"zip", 0, "lsar", "lsar -l"},
               {"rar", 1, "lsar", "lsar -l"},
               {"arj", 2, "arj", "arj l"},
               {"ace", 3, "unace", "unace l"}};

TEST_F(ArchiveScenario, MakesBrowsesExtractsAndAddsToArchivesOfEveryFormat)
{
    for (const auto &f : Formats)
        ASSERT_TRUE(fwtest::HostProgram(f.Program));
    PutFile(OnFirst("data\\one.txt"), "first member");
    PutFile(OnFirst("data\\sub\\two.txt"), std::string(5000, 't'));
    PutFile(OnFirst("data\\three.txt"), "added later");
    for (const auto &f : Formats)
        ASSERT_TRUE(CreateDirectoryA(OnSecond(f.Extension).c_str(), nullptr));
    TVelmora &p = Start(OnFirst("data"));

    for (const auto &f : Formats)
    {
        SCOPED_TRACE(f.Extension);
        const AnsiString archive = OnFirst(AnsiString("data\\pack.") + f.Extension);

        // The file and the folder marked (Space) into data\pack.<format>.
        MarkOneAndSub();
        AddTo(OnFirst("data\\pack"), f.Index);
        ASSERT_TRUE(WaitFor([&] { return fwtest::Exists(archive); })) << p.Describe();
        ASSERT_TRUE(p.WaitIdle());
        ASSERT_TRUE(p.WaitMainActive());

        // The archive opened in the list (Enter) like a folder; its members marked and copied
        // out (Ins), which asks for the target as a copy does.
        Type(AnsiString("pack.") + f.Extension);
        Press(VK_RETURN);
        ASSERT_TRUE(p.WaitAddress(archive)) << p.Address() << p.Describe();
        MarkOneAndSub();
        Press(VK_INSERT);
        ASSERT_TRUE(p.WaitWindow("Select Drive"));
        Press(static_cast<WORD>(Second.Drive()[0]));
        ASSERT_TRUE(p.WaitWindow("Select Folder"));
        Type(f.Extension);
        Press(VK_RETURN);
        const AnsiString target = OnSecond(f.Extension);
        ASSERT_TRUE(WaitFor([&] {
            return ReadAll(target + "\\sub\\two.txt") == std::string(5000, 't');
        })) << p.Describe()
            << ::testing::PrintToString(ListTree(target));
        ASSERT_TRUE(p.WaitIdle());
        ASSERT_TRUE(p.WaitMainActive());
        EXPECT_EQ(ReadAll(target + "\\one.txt"), "first member");
        EXPECT_EQ(ListTree(target), (std::vector<std::string>{"one.txt", "sub", "sub\\two.txt"}));

        // Esc closes the archive; the file added to it from the folder.
        Press(VK_ESCAPE);
        ASSERT_TRUE(p.WaitAddress(OnFirst("data"))) << p.Address();
        ASSERT_TRUE(p.WaitIdle());
        ASSERT_TRUE(p.WaitMainActive());
        // Home starts the type-ahead afresh: what was typed inside the archive is forgotten.
        Press(VK_HOME);
        Type("three");
        AddTo(OnFirst("data\\pack"), f.Index);
        std::string listing;
        ASSERT_TRUE(WaitFor([&] {
            listing = Listing(f.Lister, archive);
            return listing.find("three.txt") != std::string::npos;
        })) << listing;
        EXPECT_NE(listing.find("one.txt"), std::string::npos) << listing;
        EXPECT_NE(listing.find("two.txt"), std::string::npos) << listing;
        ASSERT_TRUE(p.WaitIdle());
        ASSERT_TRUE(p.WaitMainActive());
    }
    EXPECT_TRUE(p.Quit());
}

} // namespace
