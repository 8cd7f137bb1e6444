// Opening and entering, through the main window, entries made on the Linux side that Windows
// programs cannot use as listed (tests/support/ForeignNames.h): a trailing dot or blank, which
// the file functions drop ("name." is the file "name" beside it), a device name ("aux.txt" is
// the serial port), characters the code page lacks (listed with '?'), and paths beyond the
// ANSI limit. Each must end in an error box that says why, and nothing may be opened in its
// place: the list stays where it was.
#include "app/commands/Commandcontext.h"
#include "app/roles/Navigation.h"
#include "app/window/Main.h"
#include "app/window/Sound.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/StdCtrls.h"
#include "services/Shellutil.h"
#include "support/ForeignNames.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using fwtest::ForeignName;
using fwtest::ForeignNames;

const char *const NameRefused = "cannot be used on this system";
const AnsiString Segment(60, 'a');

class ForeignNamesWindowTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(Disk.Ready());
        ASSERT_TRUE(fwtest::MakeForeignNames(Disk, "src"));
        // Folders of such names, and a plain "dir" beside "dir." and "dir " that the system
        // would enter in their place.
        ASSERT_TRUE(Disk.Shell("cd src && mkdir dir dir. 'dir ' aux \"$(printf '\\316\\251dir')\""
                               " && printf inside > dir/inside.txt"));
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Go(Disk / "src");
        ASSERT_EQ(Disk / "src", Shown());
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    void Go(const AnsiString &Folder) { Form->FileView->SetFolder(Folder); }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    TNavigation &Nav() { return Form->Navigation(); }
    // By the exact name: a search by name takes "name." for "name".
    bool Focus(const AnsiString &Name)
    {
        TFiles &files = *Form->FileView->Files();
        for (int i = 0; i < files.Count(); ++i)
            if (files.Get(i)->GetFullName() == Name)
            {
                Form->FileView->SetFocused(i);
                return Form->FileView->GetItemFocused() == files.Get(i);
            }
        return false;
    }
    // Enter on the list, or the Open menu command (which sends the list the same key).
    void Open(bool ByMenu)
    {
        if (ByMenu)
            Nav().Open1Click(nullptr);
        else
            PressKey(Form->FileView->Handle(), VK_RETURN);
    }
    void TypeAddress(const AnsiString &Text)
    {
        Form->cbAddress->SetText(Text);
        char key = '\r';
        Nav().cbAddressKeyPress(nullptr, key);
    }

    fwtest::ForeignFolder Disk;
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
};

TEST_F(ForeignNamesWindowTest, OpeningAFileOfSuchANameSaysWhyAndOpensNothing)
{
    // ".wav" would be played by the window itself: a file of that name must not be either.
    ASSERT_TRUE(Disk.Shell("cd src && printf RIFF > 'ding.wav.'"));
    Form->FileView->Refresh("", false);
    int played = 0;
    fwtest::ScopedOverride sound(PlaySoundFunc, [&](const AnsiString &, DWORD) {
        ++played;
        return true;
    });
    std::vector<AnsiString> names;
    for (const ForeignName &n : ForeignNames)
        names.push_back(n.Listed);
    names.push_back("ding.wav.");
    bool byMenu = false;
    for (const AnsiString &name : names)
    {
        boxes.clear();
        ASSERT_TRUE(Focus(name)) << name;
        Open(byMenu = !byMenu);
        ASSERT_EQ(1u, boxes.size()) << name;
        EXPECT_NE(AnsiString::npos, boxes[0].find(NameRefused)) << boxes[0];
        EXPECT_NE(AnsiString::npos, boxes[0].find("\"" + (Disk / "src\\") + name + "\""))
            << boxes[0];
        EXPECT_EQ(UINT(MB_ICONSTOP | MB_OK), lastFlags);
        EXPECT_EQ(Disk / "src", Shown());
    }
    EXPECT_EQ(0, played);
}

TEST_F(ForeignNamesWindowTest, EnteringAFolderOfSuchANameSaysWhyAndStays)
{
    bool byMenu = false;
    for (const char *name : {"dir.", "dir ", "aux", "?dir"})
    {
        boxes.clear();
        ASSERT_TRUE(Focus(name)) << name;
        Open(byMenu = !byMenu);
        ASSERT_EQ(1u, boxes.size()) << name;
        EXPECT_NE(AnsiString::npos, boxes[0].find(NameRefused)) << boxes[0];
        EXPECT_EQ(Disk / "src", Shown()) << name;
    }
    // The plain folder beside them is entered as ever, without a word.
    boxes.clear();
    ASSERT_TRUE(Focus("dir"));
    Open(false);
    EXPECT_EQ(Disk / "src\\dir", Shown());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ForeignNamesWindowTest, AFolderThatCannotBeEnteredGivesTheSystemsReason)
{
    ASSERT_TRUE(Focus("dir"));
    // Gone from the disk after it was listed.
    ASSERT_TRUE(Disk.Shell("rm -rf src/dir"));
    Open(false);
    ASSERT_EQ(1u, boxes.size());
    const AnsiString expected = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    const AnsiString expected3 = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(boxes[0].find(expected) != AnsiString::npos ||
                boxes[0].find(expected3) != AnsiString::npos)
        << boxes[0];
    EXPECT_EQ(Disk / "src", Shown());
}

TEST_F(ForeignNamesWindowTest, AFileBeyondThePathLimitGivesTheSystemsReason)
{
    // Each level is entered from the one above, so the list reaches the deep folder; a path
    // of a file there is longer than the shell takes.
    const AnsiString chain = "deep/" + Segment + "/" + Segment + "/" + Segment + "/" + Segment;
    ASSERT_TRUE(Disk.Shell(
        ("mkdir -p " + chain + " && printf x > " + chain + "/" + Segment + ".txt").c_str()));
    Go(Disk / "deep");
    for (int i = 0; i < 4; ++i)
        Go(Segment);
    ASSERT_EQ(Disk.Root().size() + 4 + 4 * 61, Shown().size()) << Shown();
    ASSERT_TRUE(Focus(Segment + ".txt"));
    const AnsiString folder = Shown();
    Open(false);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(AnsiString::npos, boxes[0].find(SysErrorMessage(ERROR_FILENAME_EXCED_RANGE)))
        << boxes[0];
    EXPECT_EQ(folder, Shown());
}

// The address box: a typed path that the system would take for another entry or a device, or
// that is too long for it, is refused with the reason; the list stays and the box shows it.
TEST_F(ForeignNamesWindowTest, TypedAddressesOfSuchNamesAreRefused)
{
    const AnsiString longPath =
        Disk / (Segment + "\\" + Segment + "\\" + Segment + "\\" + Segment + "\\" + Segment);
    const struct
    {
        AnsiString Typed;
        AnsiString Says;
    } cases[] = {
        {Disk / "src\\dir.", NameRefused},  // would enter "dir"
        {Disk / "src\\name.", NameRefused}, // would open the file "name"
        {Disk / "src\\aux.txt", NameRefused},
        {Disk / "src\\aux\\..\\dir", NameRefused},
        {"CON", NameRefused},
        {longPath, SysErrorMessage(ERROR_FILENAME_EXCED_RANGE)},
    };
    for (const auto &c : cases)
    {
        boxes.clear();
        TypeAddress(c.Typed);
        ASSERT_EQ(1u, boxes.size()) << c.Typed;
        EXPECT_NE(AnsiString::npos, boxes[0].find(c.Says)) << boxes[0];
        EXPECT_EQ(Disk / "src", Shown()) << c.Typed;
        EXPECT_EQ(Shown(), Form->cbAddress->Text());
    }
    boxes.clear();
    TypeAddress(Disk / "src\\dir");
    EXPECT_EQ(Disk / "src\\dir", Shown());
    EXPECT_TRUE(boxes.empty());
}

// The folder tree window as the folder chooser: a folder of such a name that it lists is not
// shown in the list when picked, but refused with the reason.
TEST_F(ForeignNamesWindowTest, AFolderPickedInTheTreeWindowIsRefusedByItsName)
{
    AnsiString answer;
    Form->Context().Dialogs.FolderPicker = [&](const TSelectFolderParams &Params) {
        if (Params.Folder)
            *Params.Folder = answer;
    };
    answer = Disk / "src\\aux";
    Nav().Tree1Click(nullptr);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(AnsiString::npos, boxes[0].find(NameRefused)) << boxes[0];
    EXPECT_EQ(Disk / "src", Shown());

    boxes.clear();
    answer = Disk / "src\\dir";
    Nav().Tree1Click(nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Disk / "src\\dir", Shown());
}

} // namespace
