// The add-to-archive and archive properties dialogs.
#include "operations/windows/Archiveadd.h"
#include "operations/windows/Arcprop.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgauge.h"
#include "controls/Xpgroupbox.h"
#include "framework/Buttons.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"
#include "resources/resource.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <functional>
#include <memory>

namespace
{

// Each test gets a fresh temporary folder and holds the confirm-password slot in a ScopedOverride,
// while the tests assign their own lambdas to ConfirmPasswordSlot().
class ArchiveDialogsTest : public ModalTest
{
  protected:
    // Only the ini test writes here; the folder is per fixture, so that test's file never meets
    // another test's.
    fwtest::TempFolder temp;
    fwtest::ScopedOverride<TConfirmPasswordFunc> keepConfirm{ConfirmPasswordSlot()};
};

} // namespace

TEST_F(ArchiveDialogsTest, TheAddDialogsPartsAndDefaults)
{
    // A null owner builds the dialog without showing it, so these checks see the values it has
    // before FormShow runs.
    TfArchive dialog(nullptr);
    EXPECT_EQ("Add", dialog.Caption());
    EXPECT_EQ("Archive.zip", dialog.FileName->Text());
    EXPECT_EQ("&Filename :", dialog.Label1->Caption());
    EXPECT_EQ("Options", dialog.XPGroupBox1->Caption());
    EXPECT_EQ("Include &Subfolders", dialog.Recursive->Caption());
    EXPECT_EQ("Start", dialog.Start->Caption());
    EXPECT_EQ(mrCancel, dialog.Cancel->ModalResult());
    // The lists in index order, preset as the settings' defaults are (app/settings/Settings).
    const std::vector<AnsiString> formats = {"ZIP", "RAR", "ARJ", "ACE"};
    // ASSERT and not EXPECT, so the loop below never reads past a shorter list.
    ASSERT_EQ(4, dialog.Format->Items()->Count());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(formats[i], dialog.Format->Items()->Strings(i));
    EXPECT_EQ(0, dialog.Format->ItemIndex());
    EXPECT_EQ(1, dialog.Compression->ItemIndex());
    EXPECT_EQ("Normal", dialog.Compression->Items()->Strings(1));
    EXPECT_EQ(8, dialog.Volume->Items()->Count());
    EXPECT_EQ("None", dialog.Volume->Items()->Strings(0));
    EXPECT_EQ("100 MB", dialog.Volume->Items()->Strings(7));
    // The help button has nothing to show: no flat "?" that does nothing.
    EXPECT_FALSE(dialog.Help->Visible());
}

// ZIP archives have no volumes; every other format has.
TEST_F(ArchiveDialogsTest, OnlyZipDisablesTheVolumeList)
{
    TfArchive dialog(nullptr);
    // FormShow is called directly: with ZIP at index 0 it sets the volume text to "None" and
    // disables the list before any format change.
    dialog.FormShow(&dialog);
    EXPECT_EQ("None", dialog.Volume->Text());
    EXPECT_FALSE(dialog.Volume->Enabled());
    // ZIP comes last, so the list is seen to go disabled again after the three other formats have
    // enabled it.
    for (int format : {1, 2, 3, 0})
    {
        dialog.Format->SetItemIndex(format);
        dialog.FormatChange(dialog.Format);
        EXPECT_EQ(format != 0, dialog.Volume->Enabled()) << format;
        // The font colour follows the enabled state, gray text when disabled and button text when
        // enabled.
        EXPECT_EQ(format != 0 ? clBtnText : clGrayText, dialog.Volume->Font()->Color()) << format;
    }
}

TEST_F(ArchiveDialogsTest, APasswordClosesOnlyWhenTypedTheSameAgain)
{
    int asked = 0;
    AnsiString again;
    bool confirmed = true;
    // The stub counts each confirmation, hands back `again` as the retyped text and returns
    // `confirmed` as the user's answer; the cases below change both before each Start.
    ConfirmPasswordSlot() = [&](TCustomForm *, AnsiString &Text) {
        ++asked;
        Text = again;
        return confirmed;
    };
    TfArchive dialog(nullptr);
    // The password is empty here, so Start closes with mrOk and the stub is never called.
    dialog.StartClick(dialog.Start);
    EXPECT_EQ(mrOk, dialog.ModalResult());
    EXPECT_EQ(0, asked); // no password, no question

    const struct
    {
        const char *Again;
        bool Confirmed;
        TModalResult Result;
    } cases[] = {{"Secret", true, mrOk},
                 {"secret", true, mrNone},  // case counts
                 {"Secret", false, mrNone}, // cancelled
                 {"", true, mrNone}};
    // The same dialog is reused, so each case first resets ModalResult to mrNone; otherwise an
    // earlier mrOk would hide a refusal. For example, "secret" against "Secret" leaves mrNone.
    for (const auto &c : cases)
    {
        dialog.SetModalResult(mrNone);
        dialog.Password->SetText("Secret");
        again = c.Again;
        confirmed = c.Confirmed;
        dialog.StartClick(dialog.Start);
        EXPECT_EQ(c.Result, dialog.ModalResult()) << c.Again << c.Confirmed;
    }
    // No case records a message box: a mismatch or a cancel only keeps the dialog open.
    EXPECT_TRUE(boxes.empty());
}

// A password the chosen format's archiver program cannot be given is refused at Start, before
// the confirmation, and the dialog stays open with what was typed; ZIP takes any password.
TEST_F(ArchiveDialogsTest, APasswordTheArchiverCannotTakeKeepsTheDialogOpen)
{
    int asked = 0;
    // The stub always confirms with a text containing a quote, so reaching it shows the password
    // got past the format check.
    ConfirmPasswordSlot() = [&](TCustomForm *, AnsiString &Text) {
        ++asked;
        Text = "a\"b";
        return true;
    };
    // The expected message texts come from the string resources, not literals, so the test follows
    // the resource wording.
    const AnsiString quote = LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE);
    const struct
    {
        int Format;
        const char *Password;
        AnsiString Box; // empty: accepted
    } cases[] = {{1, "a\"b", quote},
                 {2, "a\"b", quote},
                 {3, "a\"b", quote},
                 {2, "?", Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "?")},
                 {2, "-", Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), "-")},
                 {0, "a\"b", ""}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.Format);
        // A new dialog and cleared counters for each case, so one case's box or confirmation
        // cannot count for the next.
        boxes.clear();
        asked = 0;
        TfArchive dialog(nullptr);
        dialog.FileName->SetText("kept");
        dialog.Format->SetItemIndex(c.Format);
        dialog.Password->SetText(c.Password);
        dialog.StartClick(dialog.Start);
        // An empty Box marks an accepted case: ZIP with the quoted password closes and asks once,
        // with no box.
        if (c.Box.empty())
        {
            EXPECT_EQ(mrOk, dialog.ModalResult());
            EXPECT_EQ(1, asked);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_EQ(mrNone, dialog.ModalResult());
        EXPECT_EQ(0, asked);
        ASSERT_EQ(1u, boxes.size());
        // Each recorded box is stored as the application title, a bar, then the message.
        EXPECT_EQ(Application->Title() + "|" + c.Box, boxes[0]);
        // A refusal must leave the file name, format and password exactly as they were typed.
        EXPECT_EQ("kept", dialog.FileName->Text());
        EXPECT_EQ(c.Format, dialog.Format->ItemIndex());
        EXPECT_EQ(c.Password, dialog.Password->Text());
    }
}

// A volume size the chosen format's archiver cannot write is refused at Start, before anything
// is written, and the dialog stays open with what was chosen and typed: the ACE archiver writes
// no volumes. RAR and ARJ take a size, and ZIP, whose list is disabled, ignores one.
TEST_F(ArchiveDialogsTest, AVolumeSizeTheArchiverCannotWriteKeepsTheDialogOpen)
{
    int asked = 0;
    ConfirmPasswordSlot() = [&](TCustomForm *, AnsiString &Text) {
        ++asked;
        Text = "pw";
        return true;
    };
    const struct
    {
        int Format;
        const char *Volume;
        const char *Password;
        bool Refused;
    } cases[] = {{3, "1440 KB", "", true}, {3, "100 MB", "pw", true}, {3, "700 kb", "", true},
                 {3, "None", "", false},   {1, "1440 KB", "", false}, {2, "5 MB", "pw", false},
                 {0, "1440 KB", "", false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(AnsiString(c.Volume) + " " + IntToStr(c.Format));
        boxes.clear();
        asked = 0;
        TfArchive dialog(nullptr);
        // FormShow and FormatChange put the volume list in the state the real dialog would have
        // for the chosen format before the size is typed.
        dialog.FormShow(&dialog);
        dialog.FileName->SetText("kept");
        dialog.Format->SetItemIndex(c.Format);
        dialog.FormatChange(dialog.Format);
        dialog.Volume->SetText(c.Volume);
        dialog.Password->SetText(c.Password);
        dialog.StartClick(dialog.Start);
        if (!c.Refused)
        {
            EXPECT_EQ(mrOk, dialog.ModalResult());
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_EQ(mrNone, dialog.ModalResult());
        // Confirmation comes after the volume check, so a refused case never calls the stub, even
        // when a password is set.
        EXPECT_EQ(0, asked); // refused before the password is confirmed
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(Application->Title() + "|" + LoadStr(IDS_ACE_NO_VOLUMES), boxes[0]);
        EXPECT_EQ("kept", dialog.FileName->Text());
        EXPECT_EQ(c.Format, dialog.Format->ItemIndex());
        EXPECT_EQ(c.Volume, dialog.Volume->Text());
        EXPECT_EQ(c.Password, dialog.Password->Text());
    }
}

// Closing stores the format and compression, Cancel too; what the dialog was preset with goes
// back unchanged.
TEST_F(ArchiveDialogsTest, ClosingStoresFormatAndCompression)
{
    // The file is preset with Type=2 and Compression=0, plus a [Program] key the dialog must leave
    // alone.
    const AnsiString ini = temp / "velmora.ini";
    temp.WriteFile("velmora.ini",
                   "[Archive]\r\nType=2\r\nCompression=0\r\n[Program]\r\nRAR=x.exe\r\n");
    TIniFile file(ini);
    {
        TfArchive dialog(nullptr);
        // The dialog writes its choices to this file when it closes; it does not own it.
        dialog.IniFile = &file;
        dialog.Format->SetItemIndex(2);
        dialog.Compression->SetItemIndex(0);
        // WhenShown clicks Start once the modal loop is running, so ShowModal returns through the
        // real close path.
        WhenShown([&] { Click(dialog.Start); });
        EXPECT_EQ(mrOk, dialog.ShowModal());
    }
    // A second TIniFile on the same path reads back what closing wrote.
    TIniFile check(ini);
    EXPECT_EQ(2, check.ReadInteger("Archive", "Type", -1));
    EXPECT_EQ(0, check.ReadInteger("Archive", "Compression", -1));
    // The unrelated [Program] entry survives the write.
    EXPECT_EQ("x.exe", check.ReadString("Program", "RAR", ""));
    {
        TfArchive dialog(nullptr);
        dialog.IniFile = &file;
        dialog.Format->SetItemIndex(3);
        dialog.Compression->SetItemIndex(2);
        // Cancel still stores the new choices, 3 and 2, as the reads below show.
        WhenShown([&] { Click(dialog.Cancel); });
        EXPECT_EQ(mrCancel, dialog.ShowModal());
    }
    TIniFile after(ini);
    EXPECT_EQ(3, after.ReadInteger("Archive", "Type", -1));
    EXPECT_EQ(2, after.ReadInteger("Archive", "Compression", -1));
}

TEST_F(ArchiveDialogsTest, ThePropertiesFormFreesItselfWhenItCloses)
{
    // CreateForm assigns the global fArcProp, which the test later expects to go back to null.
    Application->CreateForm(fArcProp);
    TfArcProp *dialog = fArcProp;
    EXPECT_EQ("Archive Properties", dialog->Caption());
    EXPECT_EQ("Properties", dialog->XPGroupBox1->Caption());
    EXPECT_EQ("Total Files : ", dialog->Label1->Caption());
    EXPECT_EQ("Original Size :", dialog->Label3->Caption());
    EXPECT_EQ("Packed Size :", dialog->Label4->Caption());
    // The Ratio gauge's maximum is 100.
    EXPECT_EQ(100u, dialog->Ratio->MaxValue());
    // SetFileIcon is given a path only; the test does not create this file.
    dialog->SetFileIcon("C:\\x\\a.zip");
    WhenShown([&] { Click(dialog->XPButton1); });
    EXPECT_EQ(mrOk, dialog->ShowModal());
    // Pump runs pending messages, so the form's self-freeing after close has taken place and
    // fArcProp is null.
    Pump();
    EXPECT_EQ(nullptr, fArcProp);
}
