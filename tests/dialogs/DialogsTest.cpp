/*
 * Tests the dialog helpers: the centring arithmetic, the InputString prompt and the archive
 * password prompt built on it, the RunModalForm frame's cleanup when a callback throws, the folder
 * customize dialog with its per-folder settings file, and the About box. The dialog tests queue
 * steps with WhenShown that run inside the dialog's modal loop, read the controls into locals, and
 * end the loop by posting keys or clicks. The assertions then check those locals after the call
 * returns. Most dialog tests also check that the global form pointer is null again, so the form
 * was destroyed.
 */
#include "controls/Velmoralabel.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/About.h"
#include "dialogs/Common.h"
#include "dialogs/Customizefolder.h"
#include "dialogs/Getstring.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"

#include "dialogs/DialogTest.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

namespace
{

// --- Centring ---------------------------------------------------------------------------------

struct CenterCase
{
    // Rectangle of the owner the form is centred over; Width and Height are the centred form's
    // size, and Expected is the top-left corner it should get.
    TRect Owner;
    int Width, Height;
    TPoint Expected;
};

// Each half is truncated on its own, so an odd width or height loses its half pixel before the
// subtraction, not after.
TEST(CenterPositionTest, HalvesTruncateTowardZeroOnEachTerm)
{
    // Third case traced: the owner is -699 - -1000 = 301 wide, so -1000 + 301/2 - 101/2 = -1000 +
    // 150 - 50 = -900. It is 201 high, so -500 + 100 - 25 = -425.
    const CenterCase cases[] = {
        {{100, 60, 500, 360}, 200, 100, {200, 160}},
        // Each half is truncated on its own: 150 - 50, not (300 - 101) / 2.
        {{0, 0, 300, 200}, 101, 51, {100, 75}},
        // An owner on a monitor left of and above the primary one.
        {{-1000, -500, -699, -299}, 101, 51, {-900, -425}},
        // A form larger than its owner goes left of and above it.
        {{10, 10, 110, 60}, 301, 151, {-90, -40}},
    };
    for (const CenterCase &c : cases)
    {
        TPoint p = CenterPosition(c.Owner, c.Width, c.Height);
        // The owner's corner is streamed so that a failure names the case that failed.
        EXPECT_EQ(p.x, c.Expected.x) << c.Owner.left << "," << c.Owner.top;
        EXPECT_EQ(p.y, c.Expected.y) << c.Owner.left << "," << c.Owner.top;
    }
}

// --- InputString ------------------------------------------------------------------------------

using InputStringTest = DialogTest;

TEST_F(InputStringTest, OkReturnsTheTypedTextAndTheBoxIsGoneAfterwards)
{
    AnsiString text = "old name";
    AnsiString caption, prompt, selected;
    int promptWidth = 0, boxWidth = 0;
    TRect placed{};
    // The step runs while the prompt is inside its modal loop; values are copied out because
    // fGetString is null again once InputString returns.
    WhenShown([&] {
        ASSERT_NE(fGetString, nullptr);
        caption = fGetString->Caption();
        prompt = fGetString->Descript->Caption();
        promptWidth = fGetString->Descript->Width();
        boxWidth = fGetString->Width();
        // The fifth argument true selects the whole initial text, so the typed "new name" replaces
        // "old name" instead of being added to it.
        selected = fGetString->Edit->SelText();
        placed = fGetString->BoundsRect();
        Type(fGetString->Edit->Handle(), "new name");
        PostKey(fGetString->Edit->Handle(), VK_RETURN);
    });
    TModalResult result = InputString({owner.get(), "New Folder", "Enter the name", &text, true});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(text, "new name");
    EXPECT_EQ(caption, "New Folder");
    EXPECT_EQ(prompt, "Enter the name");
    // A prompt wider than half the box shows the label was not shrunk to fit its text.
    EXPECT_GT(promptWidth, boxWidth / 2); // the prompt keeps its fixed size
    EXPECT_EQ(selected, "old name");
    // The expected corner is computed from the size the dialog actually had, so the check does not
    // depend on the dialog's fixed dimensions.
    TPoint expected =
        CenterPosition(owner->BoundsRect(), placed.right - placed.left, placed.bottom - placed.top);
    EXPECT_EQ(placed.left, expected.x);
    EXPECT_EQ(placed.top, expected.y);
    EXPECT_EQ(fGetString, nullptr);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(InputStringTest, CancelLeavesTheCallersTextAlone)
{
    // Three ways to dismiss the prompt without OK: Esc in the edit, Space on the Cancel button,
    // and WM_CLOSE to the form.
    struct
    {
        const char *Name;
        std::function<void()> Answer;
    } answers[] = {
        {"Esc", [] { PostKey(fGetString->Edit->Handle(), VK_ESCAPE); }},
        {"Cancel button", [] { PostKey(fGetString->Cancel->Handle(), VK_SPACE); }},
        {"close box", [] { PostMessageA(fGetString->Handle(), WM_CLOSE, 0, 0); }},
    };
    // Each round opens a fresh prompt and starts from "keep me", so a leak from one round into the
    // next would show.
    for (auto &answer : answers)
    {
        AnsiString text = "keep me";
        WhenShown([&] {
            Type(fGetString->Edit->Handle(), "typed");
            answer.Answer();
        });
        EXPECT_EQ(InputString({owner.get(), "Caption", "Prompt", &text, true}), mrCancel)
            << answer.Name;
        // The typed text must not reach the caller: "typed" was entered, yet the string is
        // unchanged.
        EXPECT_EQ(text, "keep me") << answer.Name;
        EXPECT_EQ(fGetString, nullptr);
    }
}

TEST_F(InputStringTest, CharacterCaseAppliesToTheInitialAndTheTypedText)
{
    struct
    {
        TEditCharCase Case;
        const char *Expected;
    } cases[] = {
        {ecNormal, "MiXed-aB"},
        {ecUpperCase, "MIXED-AB"},
        {ecLowerCase, "mixed-ab"},
    };
    // The sixth argument sets the edit's character case; it applies both to the starting "MiXed"
    // and to the appended "-aB".
    for (auto &c : cases)
    {
        AnsiString text = "MiXed";
        // Without select-all the caret starts at the end, so typing appends.
        WhenShown([&] {
            Type(fGetString->Edit->Handle(), "-aB");
            PostKey(fGetString->Edit->Handle(), VK_RETURN);
        });
        // Select-all is false here, so "-aB" lands after "MiXed": with ecUpperCase, "MiXed-aB"
        // comes back as "MIXED-AB".
        EXPECT_EQ(InputString({owner.get(), "Extension", "Prompt", &text, false, c.Case}), mrOk);
        EXPECT_EQ(text, c.Expected);
    }
}

TEST_F(InputStringTest, LongTextsAreNotCut)
{
    // 1000 characters to start with, plus 300 typed after them: 1300 must come back whole.
    AnsiString text(1000, 'x');
    WhenShown([&] {
        Type(fGetString->Edit->Handle(), AnsiString(300, 'y'));
        PostKey(fGetString->Edit->Handle(), VK_RETURN);
    });
    EXPECT_EQ(InputString({owner.get(), "Long", "Prompt", &text, false}), mrOk);
    EXPECT_EQ(text, AnsiString(1000, 'x') + AnsiString(300, 'y'));
}

TEST_F(InputStringTest, NoTextPointerStartsEmptyAndTakesNothing)
{
    AnsiString seen = "unset";
    WhenShown([&] {
        seen = fGetString->Edit->Text();
        Type(fGetString->Edit->Handle(), "abc");
        PostKey(fGetString->Edit->Handle(), VK_RETURN);
    });
    // There is no owner and no text pointer: the edit must start empty, and OK still returns mrOk
    // with nowhere to write.
    EXPECT_EQ(InputString({nullptr, "No owner", "Prompt", nullptr, true}), mrOk);
    EXPECT_EQ(seen, "");
}

TEST_F(InputStringTest, HidePasswordClickTogglesThePasswordCharacterAndFocusesTheEdit)
{
    // Both start at values the step must overwrite: 0 for shown and 1 for hidden can only match
    // the expectations if the step ran.
    char hidden = 0, shown = 1;
    bool editFocused = false;
    AnsiString typed;
    WhenShown([&] {
        // As the password prompts do: a check box of their own above the edit, checked.
        auto *hide = new TXPCheckBox(fGetString);
        hide->SetParent(fGetString);
        hide->SetBounds(8, 36, 306, 17);
        hide->SetCaption(" &Hide Password Character");
        fGetString->Edit->SetPasswordChar('*');
        hide->SetChecked(true);
        hide->OnClick = [](TObject *Sender) { fGetString->HidePasswordClick(Sender); };
        Type(fGetString->Edit->Handle(), "secret");
        // The pointer is captured by value because the outer step's local is gone when this later
        // step runs. Running as a separate step lets the loop first handle the typed text.
        WhenShown([&, hide] {
            hide->SetFocus();
            // Unchecking must clear the password character and move focus to the edit; checking
            // again must restore '*'.
            hide->SetChecked(false);
            shown = fGetString->Edit->PasswordChar();
            editFocused = GetFocus() == fGetString->Edit->Handle();
            hide->SetChecked(true);
            hidden = fGetString->Edit->PasswordChar();
            typed = fGetString->Edit->Text();
            PostKey(fGetString->Edit->Handle(), VK_RETURN);
        });
    });
    AnsiString text;
    EXPECT_EQ(InputString({owner.get(), "Confirm password", "\n\npassword", &text, true}), mrOk);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, '*');
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(typed, "secret"); // re-making the edit for the style kept the text
    EXPECT_EQ(text, "secret");
}

// The archive classes ask through the prompt this unit installs: the password box with its
// check box, which answers OK with the typed text and Cancel as not confirmed.
TEST_F(InputStringTest, ArchivePasswordPromptIsTheInstalledPasswordBox)
{
    struct Case
    {
        UINT Key;
        bool Confirmed;
    } cases[] = {{VK_RETURN, true}, {VK_ESCAPE, false}};
    for (const Case &c : cases)
    {
        AnsiString caption, prompt, hideCaption;
        char passwordChar = 0;
        bool hideChecked = false;
        int hideWidth = 0, editWidth = 0, hideTop = 0, promptBottom = 0;
        WhenShown([&] {
            caption = fGetString->Caption();
            prompt = fGetString->Descript->Caption();
            passwordChar = fGetString->Edit->PasswordChar();
            // The check box is found among the form's components because the prompt has no field
            // for it; the last TXPCheckBox found wins.
            for (int i = 0; i < fGetString->ComponentCount(); ++i)
                if (auto *hide = dynamic_cast<TXPCheckBox *>(fGetString->Components(i)))
                {
                    hideCaption = hide->Caption();
                    hideChecked = hide->Checked();
                    hideWidth = hide->Width();
                    hideTop = hide->Top();
                }
            promptBottom = fGetString->Descript->Top() + fGetString->Descript->Height();
            editWidth = fGetString->Edit->Width();
            Type(fGetString->Edit->Handle(), "pw 1");
            PostKey(fGetString->Edit->Handle(), c.Key);
        });
        AnsiString out;
        // The return value is whether the prompt was confirmed, and out receives the edit's text
        // in both rounds.
        EXPECT_EQ(c.Confirmed, AskArchivePassword(out));
        EXPECT_EQ("pw 1", out); // the text comes back whatever the answer
        EXPECT_EQ("Confirm password", caption);
        // The prompt's word stands on the label's first line, clear of the check box under it.
        EXPECT_EQ("password", prompt);
        EXPECT_LE(promptBottom, hideTop);
        EXPECT_EQ('*', passwordChar);
        EXPECT_EQ(" &Hide Password Character", hideCaption);
        EXPECT_TRUE(hideChecked);
        // The check box spans the same width as the edit.
        EXPECT_EQ(editWidth, hideWidth);
        EXPECT_EQ(fGetString, nullptr);
    }
}

// --- The shared front-end frame ---------------------------------------------------------------

using FrontEndTest = DialogTest;

// Checks the first case: when the fill callback throws, the exception reaches the caller,
// fGetString is null, and the screen's form count is back where it was.
TEST_F(FrontEndTest, AnExceptionGoesToTheCallerAndTheFormIsDeletedFirst)
{
    int formsBefore = Screen->FormCount();
    EXPECT_THROW(RunModalForm(
                     fGetString, [](TfGetString *) { throw Exception("while filling"); },
                     [](TfGetString *, TModalResult) {}),
                 Exception);
    EXPECT_EQ(fGetString, nullptr);
    EXPECT_EQ(Screen->FormCount(), formsBefore);

    // This time the form must reach its loop and close with Enter before the read callback throws.
    // A non-VCL exception type must still pass through, and the form must still be deleted.
    WhenShown([] { PostKey(fGetString->Edit->Handle(), VK_RETURN); });
    EXPECT_THROW(RunModalForm(
                     fGetString, [](TfGetString *) {},
                     [](TfGetString *, TModalResult) { throw std::runtime_error("reading"); }),
                 std::runtime_error);
    EXPECT_EQ(fGetString, nullptr);
    EXPECT_EQ(Screen->FormCount(), formsBefore);
}

// --- TfCustomize ------------------------------------------------------------------------------

using CustomizeTest = DialogTest;

TEST_F(CustomizeTest, LargeIconDisablesViewIconAndListEnablesItAgain)
{
    // CreateForm sets the global fCustomize; the unique_ptr owns it, and deleting it must null the
    // global, as checked at the end.
    Application->CreateForm(fCustomize);
    std::unique_ptr<TfCustomize> dialog(fCustomize);
    bool afterLarge = true, afterList = false;
    bool largeChecked = false, listChecked = true;
    // Clicks are posted, so their effects can only be read in a later step, after the loop has
    // handled them; hence the nesting.
    WhenShown([&] {
        PostClick(fCustomize->LargeIcon->Handle());
        WhenShown([&] {
            afterLarge = fCustomize->ViewIcon->Enabled();
            largeChecked = fCustomize->LargeIcon->Checked();
            listChecked = fCustomize->List->Checked();
            PostClick(fCustomize->List->Handle());
            WhenShown([&] {
                afterList = fCustomize->ViewIcon->Enabled();
                PostKey(fCustomize->bCancel->Handle(), VK_SPACE);
            });
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(largeChecked);
    EXPECT_FALSE(listChecked);
    EXPECT_FALSE(afterLarge);
    EXPECT_TRUE(afterList);
    // Filling the dialog for a large-icon folder has the same effect.
    dialog->SetSettings(TFolderSettings{true, fstSize, true, 3, true});
    EXPECT_FALSE(dialog->ViewIcon->Enabled());
    dialog.reset();
    EXPECT_EQ(fCustomize, nullptr);
}

// Round trip: choices made in the dialog, through Settings, FolderSettingsLines and
// SaveFolderSettings, must read back equal to what was chosen.
TEST_F(CustomizeTest, ChoicesMadeInTheDialogAreWrittenToTheFolderAndReadBack)
{
    const TFolderSettings cases[] = {
        {false, fstName, false, 0, false},
        {true, fstNone, true, 6, false},
        {false, fstTime, true, 2, true},
    };
    for (const TFolderSettings &wanted : cases)
    {
        fwtest::TempFolder folder;
        Application->CreateForm(fCustomize);
        std::unique_ptr<TfCustomize> dialog(fCustomize);
        dialog->lFolderName->SetCaption("Photos & Films");
        WhenShown([&] {
            // Choose with the controls, as the user would.
            fCustomize->Column->SetItemIndex(wanted.Columns);
            fCustomize->Sort->SetItemIndex(wanted.SortType);
            fCustomize->Descend->SetChecked(wanted.Descend);
            fCustomize->ViewIcon->SetChecked(wanted.OwnIcons);
            // The radio button is clicked rather than set, so its click handler runs as it would
            // for a user.
            PostClick((wanted.LargeIcons ? fCustomize->LargeIcon : fCustomize->List)->Handle());
            // Enter is posted in a later step, after the radio click has been handled.
            WhenShown([] { PostKey(fCustomize->Column->Handle(), VK_RETURN); });
        });
        ASSERT_EQ(dialog->ShowModal(), mrOk);
        TStringList lines;
        FolderSettingsLines(dialog->Settings(), &lines);
        SaveFolderSettings(folder.Path(), &lines);
        EXPECT_EQ(ReadFolderSettings(folder.Path()), wanted);
    }
}

// --- The per-folder settings file -------------------------------------------------------------

using FolderSettingsTest = ::testing::Test;

// An existing file that is hidden and read-only must be overwritten. Afterwards it is hidden and
// archive, with read-only dropped.
TEST_F(FolderSettingsTest, TheFileIsSixLinesHiddenAndReplacesAHiddenReadOnlyCopy)
{
    fwtest::TempFolder folder;
    AnsiString file = folder / FolderSettingsFileName;
    folder.WriteFile(FolderSettingsFileName, "[FolderSetting]\r\nSort=0\r\n");
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);

    TStringList lines;
    // Traced: {true, fstSize, true, 4, true} gives Views=1, Sort=2, Desc=1, Column=4 and Icon=1,
    // after the section line.
    FolderSettingsLines(TFolderSettings{true, fstSize, true, 4, true}, &lines);
    SaveFolderSettings(folder.Path(), &lines);
    EXPECT_EQ(folder.ReadFile(FolderSettingsFileName),
              "[FolderSetting]\r\nViews=1\r\nSort=2\r\nDesc=1\r\nColumn=4\r\nIcon=1\r\n");
    EXPECT_EQ(GetFileAttributesA(file.c_str()),
              DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(folder.EntryCount(), 1); // no temporary file left beside it

    // A new file is hidden too.
    fwtest::TempFolder empty;
    SaveFolderSettings(empty.Path(), &lines);
    EXPECT_EQ(GetFileAttributesA((empty / FolderSettingsFileName).c_str()),
              DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN});
}

// When the write fails, the old content and attributes must survive, read-only included, and no
// temporary file may remain.
TEST_F(FolderSettingsTest, AFailedWriteKeepsTheOldFileAndItsAttributes)
{
    fwtest::TempFolder folder;
    AnsiString file = folder / FolderSettingsFileName;
    const std::string old = "[FolderSetting]\r\nViews=1\r\n";
    folder.WriteFile(FolderSettingsFileName, old);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    const DWORD oldAttributes = GetFileAttributesA(file.c_str());
    TStringList lines;
    FolderSettingsLines(TFolderSettings{}, &lines);
    {
        // Another program holds the file open without sharing: it cannot be replaced.
        vcl::KernelHandle busy(CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        // Without the open handle the save would succeed and the test would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(busy);
        EXPECT_THROW(SaveFolderSettings(folder.Path(), &lines), EFCreateError);
    }
    EXPECT_EQ(folder.ReadFile(FolderSettingsFileName), old);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), oldAttributes);
    EXPECT_EQ(folder.EntryCount(), 1);

    // A folder that is not there: the error reaches the caller.
    EXPECT_THROW(SaveFolderSettings(folder / "missing", &lines), EFCreateError);
}

TEST_F(FolderSettingsTest, ReadingFillsMissingAndDamagedKeysWithTheirDefaults)
{
    // The defaults that every missing or unusable key falls back to.
    const TFolderSettings defaults{false, fstExt, false, 0, false};
    struct
    {
        const char *Content;
        TFolderSettings Expected;
    } cases[] = {
        {"[FolderSetting]\r\n", defaults},
        {"", defaults},
        {"[foldersetting]\r\nviews=5\r\nsort=3\r\ndesc=-1\r\ncolumn=6\r\nicon=1\r\n",
         {true, fstTime, true, 6, true}},
        // Out of range or not numbers: the defaults, not a sort or column count that
        // does not exist.
        {"[FolderSetting]\r\nSort=7\r\nColumn=-1\r\nViews=yes\r\n", defaults},
        {"[FolderSetting]\r\nSort=4\r\nColumn=0\r\nDesc=0\r\n", {false, fstNone, false, 0, false}},
    };
    for (auto &c : cases)
    {
        fwtest::TempFolder folder;
        folder.WriteFile(FolderSettingsFileName, c.Content);
        EXPECT_EQ(ReadFolderSettings(folder.Path()), c.Expected) << c.Content;
    }
    // A folder with no settings file at all reads as the defaults.
    fwtest::TempFolder none;
    EXPECT_EQ(ReadFolderSettings(none.Path()), defaults);
}

// --- TfAbout ----------------------------------------------------------------------------------

using AboutTest = DialogTest;

TEST_F(AboutTest, EscapeClosesTheBox)
{
    Application->CreateForm(fAbout);
    std::unique_ptr<TfAbout> about(fAbout);
    EXPECT_EQ(about->Caption(), "About Velmora");
    EXPECT_EQ(about->Title->GetOnlyText(), "Velmora 4.2");
    EXPECT_EQ(about->Subtitle->Caption(), "Windows File Manager");
    // Fixed-size labels on the dark body keep their width (taking the form's white font must
    // not shrink them to nothing).
    EXPECT_GT(about->Description->Width(), about->Width() / 2);
    EXPECT_GT(about->CloseHint->Width(), about->Width() / 2);
    bool visible = false;
    WhenShown([&] {
        // Visibility is read inside the loop, while the box is on screen.
        visible = IsWindowVisible(fAbout->Handle()) != 0;
        PostKey(fAbout->Handle(), VK_ESCAPE);
    });
    EXPECT_EQ(about->ShowModal(), mrCancel);
    EXPECT_TRUE(visible);
    about.reset();
    EXPECT_EQ(fAbout, nullptr);
}

} // namespace
