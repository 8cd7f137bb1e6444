// The selection commands with the window replaced by a fake context: the test makes the list's
// entries and answers the text-input box; what the commands mark is read from the entries.
#include "app/roles/Selectioncommands.h"

#include "FakeCommandContext.h"

#include "dialogs/Common.h"
#include "framework/Classes.h"
#include "services/Dropsource.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

struct Item : TComponent
{
    explicit Item(int ATag) : TComponent(nullptr) { Tag = ATag; }
};

class SelectionCommandsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // As the list has them: "..", the folders, the files, then the drive entries.
        for (const char *name : {"..\\", "tree\\", "x.txt\\", "a.txt", "abc.dll", "b.dat", "c.txt"})
            Site.Add(name);
        Site.Files().AddDrive("C", "");
        Site.Dialogs.Input = [this](const TInputStringParams &Params) {
            if (Answers.empty())
                return static_cast<int>(mrCancel);
            *Params.Text = Answers.front();
            Answers.erase(Answers.begin());
            return static_cast<int>(mrOk);
        };
    }
    bool Marked(const char *Name) const { return Site.Item(Name)->Selected(); }

    FakeCommandContext Site;
    TDropFileSource Clipboard{nullptr};
    TSelectionCommands Selection{Site, Clipboard};
    std::vector<AnsiString> Answers;
};

TEST_F(SelectionCommandsTest, GroupsInvertAllAndSameExtensionMarkFilesOnly)
{
    Answers = {"*.txt;a??.dll"};
    Item select(1), deselect(0);
    Selection.SelectGroup1Click(&select);
    EXPECT_EQ(3, Site.SelectedCount()); // a.txt, c.txt, abc.dll; never the folder x.txt
    EXPECT_FALSE(Marked("x.txt"));
    Answers = {"c*"};
    Selection.SelectGroup1Click(&deselect);
    EXPECT_EQ(2, Site.SelectedCount());

    // Invert: files only, ".." never.
    Selection.InvertSelection1Click(nullptr);
    EXPECT_EQ(2, Site.SelectedCount()); // b.dat, c.txt
    EXPECT_TRUE(Marked("b.dat"));
    EXPECT_FALSE(Marked("tree"));
    EXPECT_FALSE(Site.Files().Get(0)->Selected());

    Selection.SelectAll1Click(nullptr); // something selected: deselects
    EXPECT_EQ(0, Site.SelectedCount());
    Selection.SelectAll1Click(nullptr);
    EXPECT_EQ(4, Site.SelectedCount()); // the four files
    Site.DeselectAll(true);

    Site.FocusOn("a.txt");
    Selection.SelectSameExtension1Click(nullptr);
    EXPECT_EQ(2, Site.SelectedCount());
}

} // namespace
