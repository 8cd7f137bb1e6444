// The archive commands through the real main window: its menu items run them, its list gives
// the operands, and the add dialog answers through its own window.
#include "app/commands/Commandcontext.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Archivecommands.h"
#include "app/window/Main.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "dialogs/Common.h"
#include "framework/Menus.h"
#include "operations/Archive.h"
#include "operations/windows/Archiveadd.h"
#include "operations/windows/Splitdialog.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

class ArchiveMenuTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        char exe[MAX_PATH];
        const AnsiString bin =
            ExtractFilePath(AnsiString(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH)));
        for (const char *library : {"ZIPDLL.DLL", "UNZDLL.DLL"})
            ASSERT_TRUE(FileExists(bin + library))
                << library << " is not beside the tests, which the build makes it with";
        Temp.WriteFile("a.txt", "alpha");
        Temp.WriteFile("b.txt", "beta");
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        Pump();
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        ModalTest::TearDown();
    }
    TMenuItem *Item(const char *Name)
    {
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    }
    void Command(const char *Name)
    {
        SendMessageA(Form->Handle(), WM_COMMAND, Item(Name)->Command(), 0);
        Pump();
    }
    void Focus(const char *Name)
    {
        Form->FileView->SetFocused(Form->FileView->Files()->IndexOfName(Name));
    }
    // The copy commands' target question answered with the folder "out": the drive chooser
    // takes the temporary folder's drive, the folder picker the folder.
    void AnswerTargetOut()
    {
        CreateDirectoryA((Temp / "out").c_str(), nullptr);
        Form->Context().Dialogs.SelectDrive = [this](TCustomForm *, AnsiString &Drive,
                                                     const AnsiString *) {
            Drive = Temp.Path().substr(0, 1);
            return static_cast<int>(mrOk);
        };
        Form->Context().Dialogs.FolderPicker = [this](const TSelectFolderParams &Params) {
            *Params.Folder = Temp / "out";
        };
    }

    fwtest::TempFolder Temp;
    // The add dialog stores its choices in the program's settings file: one of the test's own.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
};

} // namespace

TEST_F(ArchiveMenuTest, TheArchiveItemsAreEnabledAndShareTheirHandlersByTag)
{
    for (const char *name : {"AddToArchive1", "MovetoArchive1", "Extract1", "Properties2",
                             "Install1", "ViewText1", "EditText1", "EmptyTempFolder1"})
    {
        ASSERT_NE(nullptr, Item(name)) << name;
        EXPECT_TRUE(Item(name)->Enabled()) << name;
        EXPECT_TRUE(static_cast<bool>(Item(name)->OnClick)) << name;
    }
    EXPECT_EQ(0, Item("AddToArchive1")->Tag);
    EXPECT_EQ(1, Item("MovetoArchive1")->Tag);
    EXPECT_EQ(0, Item("ViewText1")->Tag);
    EXPECT_EQ(1, Item("EditText1")->Tag);
}

// Add to Archive from the menu with the dialog answered in its window, then Extract of the new
// archive into a chosen folder; Properties outside an archive does nothing.
TEST_F(ArchiveMenuTest, AddThenExtractThroughTheMenus)
{
    Focus("a.txt");
    WhenShown([] {
        ASSERT_NE(nullptr, fArchive);
        EXPECT_EQ("Compress (Copy)", fArchive->Caption());
        EXPECT_EQ("a", fArchive->FileName->Text());
        fArchive->FileName->SetText("both");
        SendMessageA(fArchive->Start->Handle(), BM_CLICK, 0, 0);
    });
    Command("AddToArchive1");
    ASSERT_TRUE(FileExists(Temp / "both.zip"));
    EXPECT_EQ(nullptr, fArchive);
    EXPECT_EQ("both.zip", Form->FileView->GetItemFocused()->GetFullName());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));

    AnswerTargetOut();
    Command("Extract1");
    EXPECT_EQ("alpha", Temp.ReadFile("out\\a.txt"));
    EXPECT_FALSE(FileExists(Temp / "out\\b.txt"));
    EXPECT_EQ(Temp / "out", Form->Context().LastDestination);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));

    Command("Properties2");
    EXPECT_TRUE(boxes.empty());
}

// Copy (Ins, Alt+C) while the list shows an archive extracts the members, asking for the target
// as a copy does.
TEST_F(ArchiveMenuTest, CopyInsideAnArchiveExtractsTheFocusedMember)
{
    Focus("b.txt");
    WhenShown([] {
        ASSERT_NE(nullptr, fArchive);
        fArchive->FileName->SetText("pack");
        SendMessageA(fArchive->Start->Handle(), BM_CLICK, 0, 0);
    });
    Command("AddToArchive1");
    ASSERT_TRUE(FileExists(Temp / "pack.zip"));
    Form->ArchiveBrowsing().OpenArchive(Temp / "pack.zip");
    Pump();
    ASSERT_TRUE(Form->InArchive());
    Focus("b.txt");

    AnswerTargetOut();
    Command("Copy1");
    EXPECT_EQ("beta", Temp.ReadFile("out\\b.txt"));
    EXPECT_EQ(Temp / "out", Form->Context().LastDestination);
    EXPECT_TRUE(Form->InArchive());
}
