/*
 * Tests the masked typing helpers for the date and time fields, the conversion of those fields to
 * a FILETIME, and the attribute, rename and character-case forms. The typing helpers are driven by
 * tables, each row giving the text, the caret, one key, and the expected text and caret
 * afterwards. Each form is shown modally through ModalTest. A WhenShown callback runs inside the
 * dialog's loop and posts input, and a nested WhenShown reads the result once that input has been
 * processed. Captured values are checked after ShowModal or ExecuteItem returns, and boxes holds
 * the message text of any box that was raised.
 */
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpedit.h"
#include "dialogs/Attrib.h"
#include "dialogs/Charcase.h"
#include "dialogs/Rename.h"
#include "framework/StringList.h"
#include "services/Fileutil.h"

#include "support/WindowTesting.h"

#include <deque>
#include <functional>
#include <memory>

namespace
{

// --- Masked typing ----------------------------------------------------------------------------

struct TypingCase
{
    // Each case holds the starting text and caret, one key (8 is Backspace), and the text and
    // caret expected after that key.
    const char *Text;
    int Caret;
    char Key;
    const char *ExpectedText;
    int ExpectedCaret;
};

TEST(MaskedTypingTest, DateDigitsOverwriteSkipSeparatorsAndKeepTheLength)
{
    // Trace of caret 6 with key '2': the month's second digit becomes 2, giving "2024-02-15", then
    // the caret jumps over the '-' at 7 to 8. The mask checks one digit at a time, so caret 8 with
    // '3' is accepted and gives day 35. Such an impossible day is refused later, when the fields
    // are converted.
    const TypingCase cases[] = {
        {"2024-01-15", 0, '1', "1024-01-15", 1},
        {"2024-01-15", 3, '5', "2025-01-15", 5}, // over the '-'
        {"2024-01-15", 6, '2', "2024-02-15", 8},
        {"2024-01-15", 5, '2', "2024-01-15", 5}, // month's first digit is 0 or 1
        {"2024-01-15", 5, '1', "2024-11-15", 6},
        {"2024-01-15", 8, '4', "2024-01-15", 8}, // day's first digit is 0 to 3
        {"2024-01-15", 8, '3', "2024-01-35", 9},
        {"2024-01-15", 4, '1', "2024-01-15", 4}, // separator places
        {"2024-01-15", 7, '1', "2024-01-15", 7},
        {"2024-01-15", 10, '1', "2024-01-15", 10}, // never past the text
        {"2024-01", 7, '1', "2024-01", 7},
        {"2024-0", 5, '1', "2024-1", 6},
        {"2024-01-15", 3, 8, "2024-01-15", 2}, // Backspace moves only
        {"2024-01-15", 0, 8, "2024-01-15", 0},
        {"2024-01-15", 2, 'x', "2024-01-15", 2},
        {"2024-01-15", 2, '-', "2024-01-15", 2},
    };
    for (const TypingCase &c : cases)
    {
        AnsiString text = c.Text;
        int caret = c.Caret;
        DateKeyPress(text, caret, c.Key);
        // The key is printed as a number so that Backspace (8) reads clearly in a failure message.
        EXPECT_EQ(text, c.ExpectedText) << c.Text << " @" << c.Caret << " " << int(c.Key);
        EXPECT_EQ(caret, c.ExpectedCaret) << c.Text << " @" << c.Caret << " " << int(c.Key);
    }
}

TEST(MaskedTypingTest, TimeDigitsOverwriteSkipTheColonAndKeepTheLength)
{
    // The hour's first digit may be at most 2 ('2' at caret 0 is kept, '3' is refused) and the
    // minute's first digit at most 5. A digit at caret 1 moves the caret past the colon to 3. A
    // caret beyond the text, as in "13" at 3, changes nothing.
    const TypingCase cases[] = {
        {"13:34", 0, '2', "23:34", 1}, {"13:34", 0, '3', "13:34", 0}, {"13:34", 1, '9', "19:34", 3},
        {"13:34", 2, '1', "13:34", 2}, {"13:34", 3, '6', "13:34", 3}, {"13:34", 3, '5', "13:54", 4},
        {"13:34", 5, '1', "13:34", 5}, {"13:34", 4, 8, "13:34", 3},   {"13", 3, '1', "13", 3},
    };
    for (const TypingCase &c : cases)
    {
        AnsiString text = c.Text;
        int caret = c.Caret;
        TimeKeyPress(text, caret, c.Key);
        EXPECT_EQ(text, c.ExpectedText) << c.Text << " @" << c.Caret << " " << c.Key;
        EXPECT_EQ(caret, c.ExpectedCaret) << c.Text << " @" << c.Caret << " " << c.Key;
    }
}

TEST(MaskedTypingTest, DatesThatAreNotNumbersTakeDefaultsAndImpossibleOnesAreRefused)
{
    // Read back as the list shows times: the fields give the time they showed.
    auto local = [](const AnsiString &Date, const AnsiString &Time) {
        // An impossible date or time gives no value, which shows as "refused"; otherwise the UTC
        // result is formatted back as local time.
        std::optional<FILETIME> utc = DateTimeToFileTime(Date, Time);
        return utc ? Fileutil::GetTimeFormatA(*utc, Fileutil::tfDateTime) : AnsiString("refused");
    };
    // 2024 is a leap year, so 29 February is accepted; the same day in 2023 is refused below.
    EXPECT_EQ(local("2024-02-29", "23:59"), "2024-02-29 23:59");
    // A summer date keeps its clock time in winter, and a winter one in summer.
    EXPECT_EQ(local("2024-07-15", "12:00"), "2024-07-15 12:00");
    EXPECT_EQ(local("2024-12-15", "12:00"), "2024-12-15 12:00");
    // A month that is not digits becomes 01. A year that is not digits becomes 2000, and an hour
    // or minute that is not digits becomes 00.
    EXPECT_EQ(local("2024-xx-15", "10:00"), "2024-01-15 10:00");
    EXPECT_EQ(local("abcd-03-04", "ab:cd"), "2000-03-04 00:00");
    // Refused cases are: month 19 or 00, 29 February in a year that is not a leap year, 31 April,
    // day 39 or 00, hour 29 and minute 60.
    for (auto bad : {std::pair<const char *, const char *>{"2024-19-01", "00:00"},
                     {"2024-00-01", "00:00"},
                     {"2023-02-29", "00:00"},
                     {"2024-04-31", "00:00"},
                     {"2024-01-39", "00:00"},
                     {"2024-01-00", "00:00"},
                     {"2024-01-01", "29:00"},
                     {"2024-01-01", "12:60"}})
        EXPECT_EQ(local(bad.first, bad.second), "refused") << bad.first << " " << bad.second;
}

// --- The forms, shown modally and driven from inside their loops ------------------------------

using FormsTest = ModalTest;

TEST_F(FormsTest, AttribDateFieldSurvivesPasteCutDeleteAndEnd)
{
    Application->CreateForm(fAttrib);
    std::unique_ptr<TfAttrib> dialog(fAttrib);
    FILETIME time = *DateTimeToFileTime("2024-01-15", "13:34");
    dialog->SetFileTime(time);
    dialog->SetAttributes(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
    // The directory bit given to SetAttributes is not reported back; only the bits the dialog's
    // boxes show are returned.
    EXPECT_EQ(dialog->GetAttributes(), DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(dialog->Date->Text(), "2024-01-15");
    EXPECT_EQ(dialog->Time->Text(), "13:34");
    // The date field stays disabled until ApplyDateTime is checked.
    EXPECT_FALSE(dialog->Date->Enabled());

    AnsiString afterTyping, afterEdits, timeText;
    bool boxesDisabled = false, openAfterEnd = false;
    WhenShown([&] {
        fAttrib->ApplyDateTime->SetChecked(true);
        // Checking ApplyDateTime disables the attribute boxes and enables the date field, and both
        // must hold at once.
        boxesDisabled = !fAttrib->Readonly->Enabled() && fAttrib->Date->Enabled();
        HWND date = fAttrib->Date->Handle();
        fAttrib->Date->SetFocus();
        fAttrib->Date->SetSelStart(5);
        // With the caret at 5, "2" is refused as the month's first digit. "12" then writes month
        // 12, turning "2024-01-15" into "2024-12-15".
        Type(date, "2");  // refused: the month's first digit
        Type(date, "12"); // month 12, caret over the '-'
        WhenShown([&, date] {
            afterTyping = fAttrib->Date->Text();
            // Select everything, then try every way of breaking the field.
            SendMessageA(date, EM_SETSEL, 0, -1);
            // Each edit below is sent with all the text selected, and none of them may change the
            // field, as the later check of afterEdits shows.
            SendMessageA(date, WM_CUT, 0, 0);
            SendMessageA(date, WM_CLEAR, 0, 0);
            SendMessageA(date, WM_PASTE, 0, 0);
            SendMessageA(date, WM_UNDO, 0, 0);
            PostKey(date, VK_DELETE);
            PostKey(date, VK_END); // inside the field End is not All
            WhenShown([&, date] {
                afterEdits = fAttrib->Date->Text();
                // The dialog must still be open after End was pressed inside the date field.
                openAfterEnd = fAttrib->ModalResult() == mrNone;
                // Typing at the end writes nothing.
                fAttrib->Date->SetSelStart(10);
                Type(date, "9");
                // A letter typed into the time field is refused, so the time stays "13:34".
                Type(fAttrib->Time->Handle(), "x");
                WhenShown([&] {
                    timeText = fAttrib->Time->Text();
                    afterEdits += "|" + fAttrib->Date->Text();
                    // Space on Ok closes the dialog with mrOk, which ends the ShowModal call
                    // below.
                    PostKey(fAttrib->Ok->Handle(), VK_SPACE);
                });
            });
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(boxesDisabled);
    EXPECT_EQ(afterTyping, "2024-12-15");
    EXPECT_EQ(afterEdits, "2024-12-15|2024-12-15");
    EXPECT_TRUE(openAfterEnd);
    EXPECT_EQ(timeText, "13:34");
    std::optional<FILETIME> chosen = dialog->GetFileTime();
    ASSERT_TRUE(chosen.has_value());
    // The chosen time combines the edited date with the unchanged time.
    EXPECT_EQ(Fileutil::GetTimeFormatA(*chosen, Fileutil::tfDateTime), "2024-12-15 13:34");
    // No message box was raised during the whole session.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FormsTest, AttribInvalidDateKeepsTheDialogOpenAndEndOutsideTheFieldsMeansAll)
{
    Application->CreateForm(fAttrib);
    std::unique_ptr<TfAttrib> dialog(fAttrib);
    bool stillOpen = false;
    WhenShown([&] {
        fAttrib->ApplyDateTime->SetChecked(true);
        // SetText bypasses the typing mask, so an impossible date reaches the Ok check.
        fAttrib->Date->SetText("2024-04-31");
        PostKey(fAttrib->Ok->Handle(), VK_SPACE);
        WhenShown([&] {
            // After the refused Ok the dialog is still both running and visible.
            stillOpen = fAttrib->ModalResult() == mrNone && IsWindowVisible(fAttrib->Handle());
            fAttrib->Date->SetText("2024-04-30");
            fAttrib->Recurse->SetFocus();
            // End pressed on a check box, outside the date and time fields, closes the dialog with
            // mrAll.
            PostKey(fAttrib->Recurse->Handle(), VK_END);
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrAll);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.size(), 1u);
    // Exactly one box, and it carries the invalid date message.
    EXPECT_NE(boxes[0].find("Invalid Date/Time"), AnsiString::npos);

    // Attributes only: the date is not looked at.
    dialog->ApplyDateTime->SetChecked(false);
    dialog->Date->SetText("2024-19-99");
    // The dialog still holds mrAll from the first session, so it is reset before it is shown
    // again.
    dialog->SetModalResult(mrNone);
    WhenShown([] { PostKey(fAttrib->Ok->Handle(), VK_SPACE); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // No new box appears, so the impossible date was never checked.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FormsTest, RenameBoxWithoutExtensionKeepsTheLastExtension)
{
    TStringList names, newNames;
    names.Add("archive.tar.gz");
    newNames.Add("");
    Application->CreateForm(fRename);
    std::unique_ptr<TfRename> dialog(fRename);
    dialog->SetLists(&names, &newNames);
    dialog->Extension->SetChecked(false);
    AnsiString shown, selected, label, toggled;
    bool advancedEnabled = true;
    WhenShown([&] {
        // With Extension unchecked, only the last extension ".gz" is hidden: the field shows
        // "archive.tar", all of it selected. The label shows the full old name and the item's
        // place in the list.
        shown = fRename->FileName->Text();
        selected = fRename->FileName->SelText();
        label = fRename->OldFileName->Caption();
        advancedEnabled = fRename->Advanced->Enabled();
        fRename->Extension->SetChecked(true);
        // Checking Extension brings back the full name in the field.
        toggled = fRename->FileName->Text();
        fRename->Extension->SetChecked(false);
        fRename->FileName->SetText("backup.tar");
        PostKey(fRename->FileName->Handle(), VK_RETURN);
    });
    EXPECT_EQ(dialog->ExecuteItem(0), mrOk);
    EXPECT_EQ(shown, "archive.tar");
    EXPECT_EQ(selected, "archive.tar");
    EXPECT_EQ(label, "archive.tar.gz (1/1)");
    EXPECT_TRUE(advancedEnabled); // connected to the advanced rename dialog
    EXPECT_EQ(toggled, "archive.tar.gz");
    // With Extension unchecked again, "backup.tar" is stored with the hidden ".gz" added back.
    EXPECT_EQ(newNames[0], "backup.tar.gz");
}

TEST_F(FormsTest, RenameBoxAdvancedAnswersAllAndCancelStoresNothing)
{
    TStringList names, newNames;
    for (const char *name : {"a.txt", "b.txt"})
    {
        names.Add(name);
        newNames.Add("");
    }
    Application->CreateForm(fRename);
    std::unique_ptr<TfRename> dialog(fRename);
    dialog->SetLists(&names, &newNames);
    // The handler gets both lists and fills in every new name; when it returns mrOk, ExecuteItem
    // answers mrAll.
    dialog->OnAdvanced = [](TfRename *, TStrings *, TStrings *NewNames) {
        NewNames->SetStrings(0, "x.txt");
        NewNames->SetStrings(1, "y.txt");
        return mrOk;
    };
    WhenShown([] { PostKey(fRename->Advanced->Handle(), VK_SPACE); });
    EXPECT_EQ(dialog->ExecuteItem(1), mrAll);
    EXPECT_EQ(newNames[1], "y.txt");

    // The name is cleared first, so that anything stored by the cancelled session would show.
    newNames.SetStrings(1, "");
    WhenShown([] { PostKey(fRename->FileName->Handle(), VK_ESCAPE); });
    // Escape cancels the dialog and leaves the new name empty.
    EXPECT_EQ(dialog->ExecuteItem(1), mrCancel);
    EXPECT_EQ(newNames[1], "");
}

TEST_F(FormsTest, CharCaseAnswersYesOrNoAndReportsRecursive)
{
    Application->CreateForm(fCharCase);
    std::unique_ptr<TfCharCase> dialog(fCharCase);
    WhenShown([] {
        fCharCase->Recursive->SetChecked(true);
        PostKey(fCharCase->bYes->Handle(), VK_RETURN);
    });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    // The Recursive box keeps its checked state after the dialog closes, so the caller can read
    // it.
    EXPECT_TRUE(dialog->Recursive->Checked());
    // The modal result from the first session is cleared before the dialog is shown again.
    dialog->SetModalResult(mrNone);
    WhenShown([] { PostKey(fCharCase->bYes->Handle(), VK_ESCAPE); });
    // Escape answers mrNo in this dialog, not mrCancel.
    EXPECT_EQ(dialog->ShowModal(), mrNo);
}

} // namespace
