// The split dialog and the window side of the split and join commands.
#include "operations/windows/Splitdialog.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "framework/StdCtrls.h"
#include "operations/windows/Opwindow.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <functional>
#include <memory>

namespace
{

// A size equal to a threshold keeps the smaller item; only one byte more moves up, so 10,000,000
// gives "1440 KB" but 10,000,001 gives "2880 KB". The last two rows check that the whole 64-bit
// size is compared.
TEST(SplitSizeIndexTest, TheLargestSizeWhoseThresholdTheFilePasses)
{
    const struct
    {
        std::uint64_t Size;
        const char *Item;
    } cases[] = {
        {0, "1440 KB"},
        {10000000, "1440 KB"},
        {10000001, "2880 KB"},
        {20000001, "5 MB"},
        {50000000, "5 MB"},
        {50000001, "10 MB"},
        {100000001, "20 MB"},
        {200000001, "50 MB"},
        {400000000, "50 MB"},
        {400000001, "100 MB"},
        // 5 GiB is more than 400,000,000 (its low 32 bits, 1 GiB, would say "100 MB" too, but
        // 4 GiB + 1 byte would say "1440 KB").
        {5ull << 30, "100 MB"},
        {(4ull << 30) + 1, "100 MB"},
    };
    // Streaming c.Size names the row that failed.
    for (const auto &c : cases)
        EXPECT_STREQ(SplitSizeItems[SplitSizeIndex(c.Size)], c.Item) << c.Size;
}

// A file of Size bytes that costs no disk: its end is set, nothing is written.
void MakeSparse(const AnsiString &Path, std::uint64_t Size)
{
    // CREATE_ALWAYS truncates any file left by an earlier case, so moving the pointer to Size and
    // calling SetEndOfFile gives exactly Size bytes.
    vcl::KernelHandle f(CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(Size);
    SetFilePointerEx(f.get(), at, nullptr, FILE_BEGIN);
    SetEndOfFile(f.get());
}

class SplitDialogTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        // The owner is shown before each test so that dialogs opened over it, as in the centring
        // check below, have a visible window to place themselves against.
        ShowOwner(100, 80, 500, 400);
    }

    // Each test's files go in this folder.
    fwtest::TempFolder temp;
};

TEST_F(SplitDialogTest, ShowingProposesASizeAndNamesTheFileWithAll64Bits)
{
    const struct
    {
        std::uint64_t Size;
        const char *Item;
        const char *Line;
    } cases[] = {
        {15000000, "2880 KB", "big.iso (15,000,000 bytes)"},
        {5ull << 30, "100 MB", "big.iso (5,368,709,120 bytes)"},
    };
    for (const auto &c : cases)
    {
        // The same path is rewritten each round, and FormShow is called directly instead of
        // showing the form. For example, 15,000,000 passes 10,000,001 but not 20,000,001, so "2880
        // KB" is proposed.
        MakeSparse(temp / "big.iso", c.Size);
        TfSplit dialog(nullptr);
        dialog.SetSource(temp / "big.iso");
        dialog.FormShow(&dialog);
        EXPECT_EQ(dialog.FileSize->Text(), c.Item) << c.Size;
        EXPECT_EQ(dialog.FileName->Caption(), c.Line) << c.Size;
    }
    // A fresh dialog that is never shown checks what the constructor alone sets up. The count is
    // asserted first so that Strings(6) is not read past the list.
    TfSplit dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Split File");
    EXPECT_EQ(dialog.Label1->Caption(), "Path to Sa&ve :");
    EXPECT_EQ(dialog.Label2->Caption(), "&Size per File :");
    EXPECT_EQ(dialog.Label3->Caption(), "Compatible with rzJoin");
    EXPECT_EQ(dialog.bBrowse->Caption(), "...");
    ASSERT_EQ(dialog.FileSize->Items()->Count(), SplitSizeCount);
    EXPECT_EQ(dialog.FileSize->Items()->Strings(0), "1440 KB");
    EXPECT_EQ(dialog.FileSize->Items()->Strings(6), "100 MB");
    EXPECT_EQ(dialog.OK->ModalResult(), mrOk);
    EXPECT_EQ(dialog.Cancel->ModalResult(), mrCancel);
}

TEST_F(SplitDialogTest, BrowseReplacesThePathOnlyWithAnAnswer)
{
    AnsiString caption;
    char drive = 0;
    AnsiString answer = "D:\\Backup";
    TfSplit dialog(nullptr);
    // The folder picker is replaced by a lambda that records its caption and drive and returns
    // answer.
    dialog.SelectFolder = [&](const AnsiString &Caption, char Drive) {
        caption = Caption;
        drive = Drive;
        return answer;
    };
    dialog.Path->SetText("C:\\Data");
    dialog.bBrowseClick(dialog.bBrowse);
    EXPECT_EQ(caption, "Select Folder");
    // The drive passed is the first character of the current directory.
    EXPECT_EQ(drive, GetCurrentDir()[0]);
    EXPECT_EQ(dialog.Path->Text(), "D:\\Backup");
    // An empty answer leaves Path as it was.
    answer.clear();
    dialog.bBrowseClick(dialog.bBrowse);
    EXPECT_EQ(dialog.Path->Text(), "D:\\Backup");
}

TEST_F(SplitDialogTest, TheCommandsDialogReturnsTheFolderAndTheTypedSize)
{
    temp.WriteFile("a.txt", "hello");
    TWindowSplitJoinPrompts prompts(owner.get());
    AnsiString folder = "C:\\Start", size;
    bool centred = false;
    AnsiString name;
    // WhenShown runs this once the modal dialog is up, while AskSplit is still blocked inside it;
    // fSplit points at the form only then.
    WhenShown([&] {
        ASSERT_NE(fSplit, nullptr);
        // A tolerance of one pixel allows for the rounding of odd widths halved.
        centred = std::abs(fSplit->Left() + fSplit->Width() / 2 -
                           (owner->Left() + owner->Width() / 2)) <= 1;
        name = fSplit->FileName->Caption();
        EXPECT_EQ(fSplit->Path->Text(), "C:\\Start");
        fSplit->Path->SetText("C:\\Target");
        fSplit->FileSize->SetText("7 MB");
        Click(fSplit->OK);
    });
    // folder is in and out: it seeds Path and, on OK, receives the edited text.
    EXPECT_TRUE(prompts.AskSplit(temp / "a.txt", folder, size));
    EXPECT_TRUE(centred);
    EXPECT_EQ(name, "a.txt (5 bytes)");
    EXPECT_EQ(folder, "C:\\Target");
    EXPECT_EQ(size, "7 MB");
    // AskSplit clears fSplit before it returns.
    EXPECT_EQ(fSplit, nullptr);

    WhenShown([&] { Click(fSplit->Cancel); });
    folder = "C:\\Start";
    // On Cancel the call returns false and leaves folder untouched.
    EXPECT_FALSE(prompts.AskSplit(temp / "a.txt", folder, size));
    EXPECT_EQ(folder, "C:\\Start");
    EXPECT_EQ(fSplit, nullptr);
}

TEST_F(SplitDialogTest, QuestionsAreYesNoBoxesCaptionedConfirm)
{
    TWindowSplitJoinPrompts prompts(owner.get());
    int sounds = 0;
    prompts.OnCompletionSound = [&] { ++sounds; };
    // boxAnswer is what the message box returns; lastFlags and boxes record each call, as
    // "caption|text".
    boxAnswer = IDYES;
    EXPECT_TRUE(prompts.Confirm("Join?", TDefaultAnswer::Yes));
    // TDefaultAnswer::Yes makes the first button the default and No the second.
    EXPECT_EQ(lastFlags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1));
    boxAnswer = IDNO;
    EXPECT_FALSE(prompts.Confirm("Replace?", TDefaultAnswer::No));
    EXPECT_EQ(lastFlags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(boxes, (std::vector<AnsiString>{"Confirm|Join?", "Confirm|Replace?"}));
    // The sound goes through OnCompletionSound, which is counted exactly once.
    prompts.PlayCompletionSound();
    EXPECT_EQ(sounds, 1);
}

} // namespace
