/*
 * Tests the delete-confirmation and replace-file dialogs and the helpers behind them. The pure
 * helpers (answer bits, new-name checks, the size-and-date line) are checked directly against
 * tables of cases. The dialogs run modally: WhenShown queues an action that runs once the dialog's
 * loop is up, and that action answers with clicks, keys or close messages. FileExistsTest makes a
 * source and a destination folder, each holding a.txt. It copies the target path into a fixed
 * buffer that AskFileExists rewrites on a rename, and each test may install the new-name callback
 * that Rename needs.
 */
#include "operations/windows/Delwarning.h"
#include "operations/windows/Fileexists.h"

#include "controls/Files.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "framework/StdCtrls.h"
#include "operations/windows/Opwindow.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// --- Answer bits and new names --------------------------------------------------------------

struct AnswerCase
{
    // The modal result the dialog closed with.
    TModalResult Result;
    // State of the All check box at that moment.
    bool All;
    // Answer bits FileExistsAnswer must return for this pair.
    int Bits;
};

// With All ticked, Overwrite, Skip and Cancel add feAll, but Rename gives feRename alone. A result
// that is no action, such as mrNone or mrOk, gives 0 even with All ticked.
TEST(FileExistsAnswerTest, AllGoesWithOverwriteSkipAndCancelButNeverWithRename)
{
    const AnswerCase cases[] = {
        {mrYes, false, feOverwrite}, {mrYes, true, feOverwrite | feAll}, // 0x22
        {mrNo, false, feSkip},       {mrNo, true, feSkip | feAll},       // 0x24
        {mrCancel, false, feCancel}, {mrCancel, true, feCancel | feAll}, // 0x28
        {mrRename, false, feRename}, {mrRename, true, feRename},         // 0x10 only
        {mrNone, true, 0},           {mrOk, true, 0},                    // no action: no All either
    };
    // The result and the All flag are streamed on failure so the failing row can be told apart.
    for (const AnswerCase &c : cases)
        EXPECT_EQ(FileExistsAnswer(c.Result, c.All), c.Bits) << c.Result << " " << c.All;
}

struct NameCase
{
    const char *Name;
    bool Valid;
};

// A name that only starts with dots, such as "...x", passes, while "." and ".." are refused. Blank
// names, names with a tab, and names holding a separator or a reserved character are refused too.
TEST(IsValidNewNameTest, RefusesEmptyDotsSeparatorsAndForbiddenCharacters)
{
    const NameCase cases[] = {
        {"report.txt", true}, {"a b.doc", true},    {"...x", true},  {"", false},
        {"   ", false},       {".", false},         {"..", false},   {"a:b", false},
        {"a>b", false},       {"a<b", false},       {"a*", false},   {"a?", false},
        {"a|b", false},       {"a\"b", false},      {"a\\b", false}, {"a/b", false},
        {"..\\up", false},    {"tab\there", false},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(IsValidNewName(c.Name, "C:\\folder\\", FileExistsPathSize), c.Valid) << c.Name;
}

TEST(IsValidNewNameTest, TheNewPathMustFitTheCallersBuffer)
{
    // "C:\" is 3 characters, plus 200 'f' and the final separator: 204 in all.
    AnsiString folder = "C:\\" + AnsiString(200, 'f') + "\\";       // 204 characters
    // 204 + 51 = 255 characters, and with the terminating NUL they fill the 256-character buffer
    // exactly.
    EXPECT_TRUE(IsValidNewName(AnsiString(51, 'n'), folder, 256));  // 255 + NUL
    EXPECT_FALSE(IsValidNewName(AnsiString(52, 'n'), folder, 256)); // 256 + NUL
    // With no folder and a large buffer, a limit on the name itself still applies: 254 characters
    // pass and 255 do not.
    EXPECT_TRUE(IsValidNewName(AnsiString(254, 'n'), "", 1000));
    EXPECT_FALSE(IsValidNewName(AnsiString(255, 'n'), "", 1000));
}

// FileInfoLine prints the size with thousands separators, then the date and time between "( " and
// " )".
TEST(FileInfoLineTest, SizeWithSeparatorsThenDateAndTimeInBrackets)
{
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 15;
    t.wHour = 13;
    t.wMinute = 34;
    AnsiString line = FileInfoLine(5000000000ull, t);
    // Checks for a prefix: rfind with position 0 matches only at the start.
    EXPECT_EQ(line.rfind("5,000,000,000 bytes ( ", 0), 0u) << line;
    EXPECT_NE(line.find("2024"), AnsiString::npos) << line;
    // The first and last ", " differ only if at least two follow the size part, which holds no ",
    // " of its own.
    EXPECT_NE(line.find(", "), line.rfind(", ")) << line; // a date and a time after it
    EXPECT_EQ(line.substr(line.size() - 2), " )");
}

// The existing file's line shows its time as the file list does, by the offset of its own date:
// in the tests' zone (Central European) a file written at 10:00 UTC on a summer date shows
// 12:00, one written at 11:00 UTC on a winter date shows 12:00 too, whatever the season today.
TEST(FileInfoLineTest, AFilesTimeIsTheClockTimeOfItsOwnDate)
{
    fwtest::TempFolder temp;
    const struct
    {
        int Month, UtcHour;
    } cases[] = {{6, 10}, {12, 11}};
    for (const auto &c : cases)
    {
        // Tags any failure with the month, so the summer and winter cases can be told apart.
        SCOPED_TRACE(c.Month);
        // The file is written afresh on each pass before its write time is set.
        temp.WriteFile("t.txt", "four");
        // Fields in order: year, month, day of week (left 0), day, hour, minute, second,
        // millisecond.
        const SYSTEMTIME utc{2023, WORD(c.Month), 0, 15, WORD(c.UtcHour), 0, 0, 0};
        FILETIME written{};
        ASSERT_TRUE(SystemTimeToFileTime(&utc, &written));
        // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; OPEN_EXISTING fails instead of
        // creating a file.
        HANDLE file = CreateFileA((temp / "t.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        // Only the last-write time is set: the creation and access arguments are null.
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
        CloseHandle(file);
        // The expected line is for 12:00 on the same date, the clock time both cases must show.
        SYSTEMTIME clock = utc;
        clock.wHour = 12;
        FILETIME noon{};
        ASSERT_TRUE(SystemTimeToFileTime(&clock, &noon));
        // The round trip through FILETIME fills in the day of the week, so the expected SYSTEMTIME
        // is complete like a real file time.
        ASSERT_TRUE(FileTimeToSystemTime(&noon, &clock)); // with its day of the week
        // The file holds "four", so its size is 4 bytes.
        EXPECT_EQ(FileInfoLine(4, clock), FileInfoText(temp / "t.txt"));
    }
}

// --- Modal dialogs, answered from inside their loops ----------------------------------------

class DialogTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        // Shows the owner form that every dialog in these tests is placed over.
        ShowOwner(100, 80, 500, 400);
    }
    // Compares the centres of the two forms on both axes. One pixel of slack absorbs the rounding
    // of integer halves, so an odd width such as 301 still counts as centred.
    static bool Centred(TForm *Dialog, TForm *Over)
    {
        return std::abs(Dialog->Left() + Dialog->Width() / 2 -
                        (Over->Left() + Over->Width() / 2)) <= 1 &&
               std::abs(Dialog->Top() + Dialog->Height() / 2 -
                        (Over->Top() + Over->Height() / 2)) <= 1;
    }
};

using ConfirmDialogTest = DialogTest;

TEST_F(ConfirmDialogTest, EnterPressesTheButtonChosenAsDefault)
{
    const struct
    {
        int Default;
        TModalResult Result;
    } cases[] = {{DelBtn, mrAll}, {YesBtn, mrYes}, {NoBtn, mrNo}, {5, mrNo}};
    for (const auto &c : cases)
    {
        // Runs inside the dialog's modal loop and sends Enter to whichever control has focus.
        WhenShown([&] {
            ASSERT_NE(fDelWarning, nullptr);
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
            // The key-up lParam carries a repeat count of 1 plus the previous-state and transition
            // bits that Windows sets on a real key release.
            PostMessageA(GetFocus(), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        });
        EXPECT_EQ(ConfirmDialog(owner.get(), "x.txt", c.Default, false), c.Result) << c.Default;
        // Once the modal call returns, the global dialog pointer must be cleared again.
        EXPECT_EQ(fDelWarning, nullptr);
    }
}

// Whatever its caption, the first button answers mrAll, and the dialog is centred over its owner
// in both modes.
TEST_F(ConfirmDialogTest, FirstButtonReadsDeleteOrAllAndAnswersEight)
{
    for (bool showAll : {false, true})
    {
        AnsiString caption;
        bool centred = false;
        // Reads the caption and position while the dialog is still up, then clicks, which ends the
        // modal call.
        WhenShown([&] {
            caption = fDelWarning->AllBtn->Caption();
            centred = Centred(fDelWarning, owner.get());
            Click(fDelWarning->AllBtn);
        });
        EXPECT_EQ(ConfirmDialog(owner.get(), "x.txt", NoBtn, showAll), mrAll);
        EXPECT_EQ(caption, showAll ? "All(&A)" : "&Delete");
        EXPECT_TRUE(centred);
    }
}

TEST_F(ConfirmDialogTest, EscapeAndTheCloseBoxAnswerCancel)
{
    AnsiString title;
    WhenShown([&] {
        title = fDelWarning->Caption();
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    // Escape gives mrCancel even though YesBtn is the default and All is shown.
    EXPECT_EQ(ConfirmDialog(owner.get(), "x.txt", YesBtn, true), mrCancel);
    EXPECT_EQ(title, "Delete Confirm");
    // Closing through WM_CLOSE, as the close box does, also answers mrCancel.
    WhenShown([&] { PostMessageA(fDelWarning->Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(ConfirmDialog(owner.get(), "x.txt", YesBtn, true), mrCancel);
    // The modal loop disables the owner, so this checks it is enabled again after the close path.
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

// A long question wraps inside a fixed width: the height grows, the width stays, and the buttons
// move below the text.
TEST_F(ConfirmDialogTest, ALongQuestionGrowsTheDialogDownNotSideways)
{
    int shortHeight = 0, longHeight = 0, width[2] = {};
    bool buttonsBelowText = false;
    WhenShown([&] {
        shortHeight = fDelWarning->Height();
        width[0] = fDelWarning->Width();
        Click(fDelWarning->NoBtn);
    });
    // Two short lines make the reference height and width.
    ConfirmDialog(owner.get(), "a.txt\nDo you really want to delete?", NoBtn, false);
    // A 250-character name cannot fit on one line, so the label must wrap it.
    AnsiString question = AnsiString(250, 'w') + ".txt\nFile/Folder has a important attributes";
    WhenShown([&] {
        longHeight = fDelWarning->Height();
        width[1] = fDelWarning->Width();
        TWrapLabel *text = fDelWarning->Text;
        EXPECT_EQ(text->Caption(), question);
        // The No button's top must be at or below the label's bottom edge.
        buttonsBelowText = fDelWarning->NoBtn->Top() >= text->Top() + text->Height();
        Click(fDelWarning->NoBtn);
    });
    ConfirmDialog(owner.get(), question, NoBtn, false);
    EXPECT_GT(longHeight, shortHeight);
    EXPECT_EQ(width[0], width[1]);
    EXPECT_TRUE(buttonsBelowText);
}

// --- AskFileExists --------------------------------------------------------------------------

class FileExistsTest : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Each side gets its own subfolder so the source and target of a.txt differ.
        CreateDirectoryA((from / "src").c_str(), nullptr);
        CreateDirectoryA((to / "dst").c_str(), nullptr);
        // The contents set the sizes the dialog shows: 11 bytes for the new file and 3 for the old
        // one.
        from.WriteFile("src\\a.txt", "new content");
        to.WriteFile("dst\\a.txt", "old");
        SetTarget(to / "dst\\a.txt");
    }
    void SetTarget(const AnsiString &Path)
    {
        // Zeroing the whole buffer supplies the terminator that memcpy does not copy. The path
        // must stay shorter than FileExistsPathSize.
        std::memset(target, 0, sizeof target);
        std::memcpy(target, Path.c_str(), Path.size());
    }
    // Queues Act to run on the live dialog, then asks about the default source src\a.txt unless
    // another source is given. askNewName stays empty unless the test has set it.
    int Ask(std::function<void(TfFileExists *)> Act, const AnsiString &Source = AnsiString())
    {
        WhenShown([Act] { Act(fFileExists); });
        return AskFileExists(owner.get(), Source.empty() ? from / "src\\a.txt" : Source, target,
                             askNewName);
    }

    fwtest::TempFolder from, to;
    // The buffer AskFileExists reads the destination from and rewrites with the new path on a
    // rename.
    char target[FileExistsPathSize];
    // The new-name question Rename asks; none: Rename cannot be used.
    TAskNewNameFunc askNewName;
};

TEST_F(FileExistsTest, ShowsBothFilesAndAnswersWithTheButtonAndAll)
{
    const struct
    {
        bool All;
        int Button; // 0 Overwrite, 1 Skip, 2 Cancel
        int Bits;
    } cases[] = {{false, 0, feOverwrite}, {true, 0, 0x22},      {false, 1, feSkip},
                 {true, 1, 0x24},         {false, 2, feCancel}, {true, 2, 0x28}};
    for (const auto &c : cases)
    {
        AnsiString message, origin, incoming, title;
        int bits = Ask([&](TfFileExists *d) {
            title = d->Caption();
            message = d->FileName->Caption();
            origin = d->Origin->Caption();
            incoming = d->New->Caption();
            d->All->SetChecked(c.All);
            // 0 clicks Overwrite, 1 clicks Skip, 2 clicks Cancel.
            Click(c.Button == 0 ? d->Overwrite : c.Button == 1 ? d->Skip : d->Cancel);
        });
        EXPECT_EQ(bits, c.Bits);
        EXPECT_EQ(title, "Confirm Replace file");
        EXPECT_EQ(message, "Destination folder already contains a file named 'a.txt'");
        // The existing "old" file is 3 bytes; the incoming "new content" is 11.
        EXPECT_EQ(origin.rfind("3 bytes ( ", 0), 0u) << origin;
        EXPECT_EQ(incoming.rfind("11 bytes ( ", 0), 0u) << incoming;
        EXPECT_EQ(AnsiString(target), to / "dst\\a.txt"); // untouched without a rename
    }
    // After the last run the global dialog pointer must be cleared.
    EXPECT_EQ(fFileExists, nullptr);
}

// The target is spelled "A.TXT", but the message must show "a.txt", the name the disk reports.
TEST_F(FileExistsTest, TheMessageNamesTheFileAsTheDiskHoldsIt)
{
    // "A.TXT" is taken by "a.txt" on a disk that ignores case.
    SetTarget(to / "dst\\A.TXT");
    AnsiString message;
    Ask([&](TfFileExists *d) {
        message = d->FileName->Caption();
        Click(d->Skip);
    });
    EXPECT_EQ(message, "Destination folder already contains a file named 'a.txt'");
}

TEST_F(FileExistsTest, ALongNameIsShortenedInTheMiddleOfTheMessage)
{
    // 5 + 200 + 7 characters: too long for the message label, so the middle gives way.
    AnsiString name = "start" + AnsiString(200, 'm') + "end.txt";
    to.WriteFile("dst\\" + name, "old");
    SetTarget(to / ("dst\\" + name));
    AnsiString message;
    Ask([&](TfFileExists *d) {
        message = d->FileName->Caption();
        Click(d->Skip);
    });
    EXPECT_EQ(message.rfind("Destination folder already contains a file named 'start", 0), 0u)
        << message;
    // An ellipsis between two runs of 'm' shows the cut fell inside the middle run.
    EXPECT_NE(message.find("m...m"), AnsiString::npos) << message;
    // The last 8 characters are "end.txt" and the closing quote, so the end of the name survives.
    EXPECT_EQ(message.substr(message.size() - 8), "end.txt'");
}

// Neither way out sets feAll; the answer is feCancel alone.
TEST_F(FileExistsTest, TheCloseBoxAndEscapeCancel)
{
    EXPECT_EQ(Ask([](TfFileExists *d) { PostMessageA(d->Handle(), WM_CLOSE, 0, 0); }), feCancel);
    EXPECT_EQ(Ask([](TfFileExists *) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); }),
              feCancel);
}

TEST_F(FileExistsTest, TheButtonsAcceleratorsAnswerWithAltAndTheirLetter)
{
    struct Case
    {
        char Letter;
        int Expected;
    } cases[] = {{'S', feSkip}, {'W', feOverwrite}, {'C', feCancel}};
    for (const Case &c : cases)
    {
        const int answer = Ask([&](TfFileExists *) {
            // As the keyboard gives Alt+letter: a system key and its system character.
            const LPARAM alt = 1 | (1 << 29);
            PostMessageA(GetFocus(), WM_SYSKEYDOWN, c.Letter, alt);
            // WM_SYSCHAR carries the lower-case letter: adding 'a' - 'A' turns 'S' into 's'.
            PostMessageA(GetFocus(), WM_SYSCHAR, c.Letter + ('a' - 'A'), alt);
        });
        // Masks the answer down to the three action bits, so the check does not depend on the All
        // bit.
        EXPECT_EQ(c.Expected, answer & (feSkip | feOverwrite | feCancel)) << c.Letter;
    }
}

// When the target is a folder, the message says "folder", the size lines are hidden, and the
// folder question is shown instead.
TEST_F(FileExistsTest, AFolderShowsTheFolderQuestionInsteadOfSizes)
{
    CreateDirectoryA((to / "dst\\src").c_str(), nullptr);
    SetTarget(to / "dst\\src");
    AnsiString message, question;
    bool questionShown = false, originShown = true;
    int bits = Ask(
        [&](TfFileExists *d) {
            message = d->FileName->Caption();
            question = d->FolderOverConfirm->Caption();
            questionShown = d->FolderOverConfirm->Visible();
            originShown = d->Origin->Visible();
            Click(d->Overwrite);
        },
        from / "src");
    EXPECT_EQ(bits, feOverwrite);
    EXPECT_EQ(message, "Destination folder already contains a folder named 'src'");
    EXPECT_EQ(question.rfind("If the files in the existing folder", 0), 0u);
    EXPECT_TRUE(questionShown);
    EXPECT_FALSE(originShown);
}

// Each refused name shows an error box and asks again, offering the refused text back. The first
// offer is the current name, a.txt. Four bad answers ("bad:name.txt", "..", "sub\x.txt" and the
// empty one) give four boxes, and the fifth answer is accepted.
TEST_F(FileExistsTest, RenameRefusesBadNamesAndAsksAgainWithTheRefusedText)
{
    std::vector<AnsiString> offered;
    std::vector<AnsiString> answers = {"bad:name.txt", "..", "sub\\x.txt", "", "renamed.txt"};
    std::size_t next = 0;
    askNewName = [&](HWND Owner, const AnsiString &Caption, const AnsiString &Prompt,
                     AnsiString &Name) {
        EXPECT_EQ(Owner, fFileExists->Handle());
        EXPECT_EQ(Caption, "Rename and Copy");
        EXPECT_EQ(Prompt, "Put new name you want to change to");
        offered.push_back(Name);
        // at() makes a sixth request fail the test instead of reading past the list.
        Name = answers.at(next++);
        return true;
    };
    int bits = Ask([](TfFileExists *d) {
        d->All->SetChecked(true); // never goes with a rename
        Click(d->Rename);
    });
    // feAll is missing even though All was ticked.
    EXPECT_EQ(bits, feRename);
    // The new name replaces only the file name; the folder stays dst.
    EXPECT_EQ(AnsiString(target), to / "dst\\renamed.txt");
    EXPECT_EQ(offered, (std::vector<AnsiString>{"a.txt", "bad:name.txt", "..", "sub\\x.txt", ""}));
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "Error|Invalid Name");
    // lastFlags holds the flags of the last box recorded, and its icon must be the error icon.
    EXPECT_EQ(lastFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// When the callback returns false, the typed name is ignored and the dialog stays open with no
// result, so another button can still answer it.
TEST_F(FileExistsTest, CancelledRenameLeavesTheDialogOpenAndUnchanged)
{
    int asked = 0;
    askNewName = [&](HWND, const AnsiString &, const AnsiString &, AnsiString &Name) {
        ++asked;
        Name = "typed but cancelled.txt";
        return false;
    };
    bool stillUp = false;
    int bits = Ask([&](TfFileExists *d) {
        Click(d->Rename);
        // Lets the messages caused by the click run before the dialog's state is read.
        Pump();
        stillUp = d->Visible() && d->ModalResult() == mrNone;
        Click(d->Skip);
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(bits, feSkip);
    // The cancelled rename has left the target path untouched.
    EXPECT_EQ(AnsiString(target), to / "dst\\a.txt");
}

TEST_F(FileExistsTest, ANewNameThatWouldOverflowTheBufferIsRefused)
{
    AnsiString longName = AnsiString(FileExistsPathSize, 'n');
    int calls = 0;
    askNewName = [&](HWND, const AnsiString &, const AnsiString &, AnsiString &Name) {
        // The first answer, 250 characters, cannot fit in the target buffer together with its
        // folder, so it is refused and the callback is asked again.
        Name = ++calls == 1 ? longName.substr(0, 250) : "ok.txt";
        return true;
    };
    EXPECT_EQ(Ask([](TfFileExists *d) { Click(d->Rename); }), feRename);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(AnsiString(target), to / "dst\\ok.txt");
}

// askNewName is left empty here, so the dialog disables Rename.
TEST_F(FileExistsTest, WithoutANameBoxRenameCannotBeUsed)
{
    bool renameEnabled = true;
    Ask([&](TfFileExists *d) {
        renameEnabled = d->Rename->Enabled();
        Click(d->Skip);
    });
    EXPECT_FALSE(renameEnabled);
}

// A member of an archive is given as a TFile with a name, extension, size and write time. Its size
// shows with separators and Rename stays disabled, while Skip with All keeps feAll.
TEST_F(FileExistsTest, ArchiveMemberShowsItsSizeAndCannotBeRenamed)
{
    TFile member;
    member.SetName("a");
    member.SetExt("txt");
    member.Size = 1234567;
    SYSTEMTIME st{2023, 6, 0, 1, 12, 0, 0, 0};
    SystemTimeToFileTime(&st, &member.WriteTime);
    AnsiString message, incoming, origin;
    bool renameEnabled = true;
    WhenShown([&] {
        TfFileExists *d = fFileExists;
        message = d->FileName->Caption();
        incoming = d->New->Caption();
        origin = d->Origin->Caption();
        renameEnabled = d->Rename->Enabled();
        d->All->SetChecked(true);
        Click(d->Skip);
    });
    // This overload takes no new-name callback.
    EXPECT_EQ(AskFileExists(owner.get(), &member, target), feSkip | feAll);
    EXPECT_EQ(message, "Destination folder already contains a file named 'a.txt'");
    EXPECT_EQ(incoming.rfind("1,234,567 bytes ( ", 0), 0u) << incoming;
    EXPECT_NE(incoming.find("2023"), AnsiString::npos) << incoming;
    // The existing file on disk is still the 3-byte "old" one.
    EXPECT_EQ(origin.rfind("3 bytes ( ", 0), 0u) << origin;
    EXPECT_FALSE(renameEnabled);
}

} // namespace
