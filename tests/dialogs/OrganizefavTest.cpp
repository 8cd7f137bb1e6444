// The favourites organiser on the favourites file: entries renamed, re-pointed, added, deleted
// and moved by position, and written back only by OK.
#include "dialogs/Organizefav.h"
#include "controls/Xpbutton.h"
#include "controls/Xpedit.h"
#include "dialogs/Getstring.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"

#include "support/ModalSteps.h"
#include "support/TempFolder.h"

#include <memory>

namespace
{

// Fixture that gives each test a fresh organiser whose FileName points at favorite.dat in its own
// temp folder. WhenShown, folderAnswers, boxAnswer, boxes, folderPrompts and exceptions are used
// here without being declared, so they come from the ModalStepsTest base.
class OrganizeFavTest : public ModalStepsTest
{
  protected:
    // The base is set up first, so its scripted modal answers exist before the form is made.
    // FileName is set before any FormShow, and a test may leave the file unwritten to get the
    // no-file case.
    void SetUp() override
    {
        ModalStepsTest::SetUp();
        form = std::make_unique<TfOrganizeFav>(nullptr);
        form->FileName = temp / "favorite.dat";
    }
    // Undoes SetUp in reverse order, so the form is destroyed before the base fixture's own
    // cleanup runs.
    void TearDown() override
    {
        form.reset();
        ModalStepsTest::TearDown();
    }
    // Writes the file and then calls FormShow directly rather than ShowModal, so the list loads
    // without a modal loop. Calling it a second time reloads the list from the new text.
    void Open(const std::string &Lines)
    {
        temp.WriteFile("favorite.dat", Lines);
        form->FormShow(form.get());
    }
    // Calls ListBoxClick after setting ItemIndex, as a user's click would, so the Item, ItemPath
    // and Shortcut labels follow the selection.
    void Select(int Index)
    {
        form->ListBox->SetItemIndex(Index);
        form->ListBoxClick(form->ListBox);
    }
    // Copies the favourites in list order, so a test can compare the whole list in one
    // expectation.
    std::vector<TFavorite> Entries() const
    {
        std::vector<TFavorite> entries;
        for (int i = 0; i < form->Favorites().Count(); ++i)
            entries.push_back(form->Favorites().Items(i));
        return entries;
    }

    fwtest::TempFolder temp;
    std::unique_ptr<TfOrganizeFav> form;
};

TEST_F(OrganizeFavTest, NoFileGivesAnEmptyListAndOkWritesAnEmptyFile)
{
    form->FormShow(form.get());
    EXPECT_EQ(form->ListBox->Items()->Count(), 0);
    EXPECT_EQ(form->Item->Caption(), "");
    EXPECT_EQ(form->ItemPath->Caption(), "");
    EXPECT_EQ(form->Shortcut->Caption(), "");
    form->OKClick(form->OK);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(FileExists(form->FileName));
    EXPECT_EQ(temp.ReadFile("favorite.dat"), "");
}

// Shortcuts go by position: Shift+F1 for index 0 up to Shift+F10 for index 9. Index 10, the
// eleventh entry, gets an empty caption.
TEST_F(OrganizeFavTest, LabelsShowTheSelectedEntryAndItsShortcut)
{
    std::string lines;
    for (int i = 1; i <= 11; ++i)
        lines += "Name " + std::to_string(i) + "=C:\\Folder " + std::to_string(i) + "\r\n";
    Open(lines);
    EXPECT_EQ(form->ListBox->ItemIndex(), 0);
    EXPECT_EQ(form->Item->Caption(), "Name 1");
    EXPECT_EQ(form->ItemPath->Caption(), "C:\\Folder 1");
    EXPECT_EQ(form->Shortcut->Caption(), "( Shift + F1 )");
    Select(9);
    EXPECT_EQ(form->Shortcut->Caption(), "( Shift + F10 )");
    Select(10); // the eleventh has no shortcut
    EXPECT_EQ(form->Item->Caption(), "Name 11");
    EXPECT_EQ(form->Shortcut->Caption(), "");
}

// Two entries share the name "Same", so a rename that looked entries up by name could hit index 0
// instead of index 1.
TEST_F(OrganizeFavTest, RenameKeepsPathAndPositionAndWorksOnTheEntryNotItsName)
{
    Open("Same=C:\\One\r\nSame=C:\\Two\r\nOther=C:\\Three\r\n");
    Select(1);
    AnsiString caption, prompt;
    WhenShown([&] {
        caption = fGetString->Caption();
        prompt = fGetString->Descript->Caption();
        fGetString->Edit->SetText("New=name");
        fGetString->SetModalResult(mrOk);
    });
    form->ItemClick(form->Item);
    EXPECT_EQ(caption, "Favorites");
    EXPECT_EQ(prompt, "New display name");
    // "=" would end the name early and move the rest into the path.
    EXPECT_EQ(Entries(),
              (std::vector<TFavorite>{
                  {"Same", "C:\\One"}, {"New-name", "C:\\Two"}, {"Other", "C:\\Three"}}));
    EXPECT_EQ(form->Item->Caption(), "New-name");

    // A new path goes to the selected entry, also when another one has its name.
    Open("Same=C:\\One\r\nSame=C:\\Two\r\n");
    Select(1);
    // The folderAnswers list holds one answer; this pick uses it up, and the second ItemPathClick
    // below finds none and is treated as cancelled.
    folderAnswers = {"D:\\Elsewhere"};
    form->ItemPathClick(form->ItemPath);
    ASSERT_EQ(folderPrompts.size(), 1u);
    EXPECT_EQ(folderPrompts[0].Caption, "Select Folder");
    EXPECT_EQ(folderPrompts[0].StartDrive, "C:");
    EXPECT_EQ(folderPrompts[0].StartFolder, "C:\\Two");
    EXPECT_EQ(Entries(), (std::vector<TFavorite>{{"Same", "C:\\One"}, {"Same", "D:\\Elsewhere"}}));
    EXPECT_EQ(form->ItemPath->Caption(), "D:\\Elsewhere");

    // A cancelled picker changes nothing.
    form->ItemPathClick(form->ItemPath);
    EXPECT_EQ(Entries()[1].Path, "D:\\Elsewhere");
}

// The picker starts at the selected entry's path, and the proposed name is the last folder
// component, as in D:\Media\Photos giving "Photos".
TEST_F(OrganizeFavTest, AddAppendsTheChosenFolderWithItsName)
{
    Open("Work=C:\\Work\r\n");
    folderAnswers = {"D:\\Media\\Photos"};
    AnsiString proposed;
    WhenShown([&] {
        proposed = fGetString->Edit->Text();
        fGetString->SetModalResult(mrOk);
    });
    form->AddClick(form->Add);
    EXPECT_EQ(folderPrompts.back().StartFolder, "C:\\Work");
    EXPECT_EQ(proposed, "Photos");
    EXPECT_EQ(Entries().back(), (TFavorite{"Photos", "D:\\Media\\Photos"}));

    // A drive root proposes an empty name; a cancelled picker adds nothing.
    folderAnswers = {"E:\\"};
    WhenShown([&] {
        proposed = fGetString->Edit->Text();
        fGetString->SetModalResult(mrOk);
    });
    form->AddClick(form->Add);
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(Entries().back(), (TFavorite{"", "E:\\"}));
    // No folder answer is left, so this pick is cancelled and the count stays at 3: Work, Photos
    // and E:\.
    form->AddClick(form->Add);
    EXPECT_EQ(form->Favorites().Count(), 3);
}

TEST_F(OrganizeFavTest, DeleteAsksAndUpDownExchangeWithTheNeighbour)
{
    Open("A=C:\\A\r\nB=C:\\B\r\nC=C:\\C\r\n");
    Select(0);
    form->UpClick(form->Up); // the first entry cannot go up
    Select(2);
    form->DownClick(form->Down); // nor the last one down
    EXPECT_EQ(Entries()[0].Name, "A");
    EXPECT_EQ(Entries()[2].Name, "C");

    Select(1);
    form->UpClick(form->Up);
    EXPECT_EQ(Entries(), (std::vector<TFavorite>{{"B", "C:\\B"}, {"A", "C:\\A"}, {"C", "C:\\C"}}));
    // The selected position stays, and now shows the entry moved into it.
    EXPECT_EQ(form->ListBox->ItemIndex(), 1);
    EXPECT_EQ(form->Item->Caption(), "A");
    form->DownClick(form->Down);
    EXPECT_EQ(Entries()[2].Name, "A");

    // The confirmation is Yes/No with No as the default button, and IDNO leaves all three entries
    // in place.
    boxAnswer = IDNO;
    form->DeleteClick(form->Delete);
    EXPECT_EQ(form->Favorites().Count(), 3);
    EXPECT_EQ(boxes.back(), "Favorites|Are you sure to delete?");
    EXPECT_EQ(lastFlags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    boxAnswer = IDYES;
    // The selection is still index 1, which now holds C after A moved down, so B and A remain and
    // are written in that order.
    form->DeleteClick(form->Delete);
    EXPECT_EQ(Entries(), (std::vector<TFavorite>{{"B", "C:\\B"}, {"A", "C:\\A"}}));

    form->OKClick(form->OK);
    EXPECT_EQ(temp.ReadFile("favorite.dat"), "B=C:\\B\r\nA=C:\\A\r\n");
}

TEST_F(OrganizeFavTest, DeletingTheLastEntryClearsItsLabels)
{
    Open("Only=C:\\Only\r\n");
    EXPECT_EQ(form->Item->Caption(), "Only");
    boxAnswer = IDYES;
    form->DeleteClick(form->Delete);
    EXPECT_EQ(form->ListBox->Items()->Count(), 0);
    EXPECT_EQ(form->Item->Caption(), "");
    EXPECT_EQ(form->ItemPath->Caption(), "");
    EXPECT_EQ(form->Shortcut->Caption(), "");
}

// ShowModal runs the whole dialog, including its own load. Count is 0 only because the one entry
// was deleted, while the file still holds it.
TEST_F(OrganizeFavTest, CancelWritesNothing)
{
    temp.WriteFile("favorite.dat", "A=C:\\A\r\n");
    WhenShown([this] {
        form->Delete->SetFocus();
        boxAnswer = IDYES;
        form->DeleteClick(form->Delete);
        form->SetModalResult(mrCancel);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->Favorites().Count(), 0);
    EXPECT_EQ(temp.ReadFile("favorite.dat"), "A=C:\\A\r\n");
}

// The file is opened with share mode 0, so the organiser's read fails and one exception is
// recorded. The lock is released when the block ends, so the unchanged file shows that the
// disabled OK does not write even when a write would succeed.
TEST_F(OrganizeFavTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    temp.WriteFile("favorite.dat", "A=C:\\A\r\n");
    {
        // Open with no sharing: the organiser cannot read it.
        vcl::KernelHandle lock(CreateFileA(form->FileName.c_str(), GENERIC_READ, 0, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        form->FormShow(form.get());
    }
    EXPECT_EQ(exceptions.size(), 1u);
    EXPECT_FALSE(form->OK->Enabled());
    form->OKClick(form->OK);
    EXPECT_EQ(temp.ReadFile("favorite.dat"), "A=C:\\A\r\n");
}

} // namespace
