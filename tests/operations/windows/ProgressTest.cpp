/*
 * Tests the copy and delete progress windows and the window-based operation sink that drives them.
 * The pure formatting helpers, the remaining-time text and the middle ellipsis, are checked
 * against tables. Window tests create the global fCopying or fDeleting in SetUp and show it over a
 * test owner form. TearDown deletes the window and nulls the global, so each test starts fresh.
 * The tests check that showing clears the previous run, that closing counts as a cancel, and that
 * the owner is disabled and re-enabled correctly. They also check that time spent in prompts stays
 * out of the estimate.
 */
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Delprogress.h"

#include "controls/Threadtimer.h"
#include "controls/Xpbutton.h"
#include "controls/Xpgauge.h"
#include "framework/StdCtrls.h"
#include "operations/windows/Opsink.h"
#include "operations/windows/Opwindow.h"
#include "support/WindowTesting.h"

#include <functional>
#include <memory>

namespace
{

// --- The remaining-time line and the shortened labels -----------------------------------------

struct RemainCase
{
    int Seconds;
    const char *Text;
};

// From 60 seconds on, the text is in minutes, rounded up only past the half: 90 s gives 1 minute
// and 91 s gives 2. From 59 down to 3 seconds it is in seconds. Below 3, including the -1 used for
// no estimate, the text is empty.
TEST(RemainingTextTest, MinutesFromSixtySecondsRoundingOnlyPastHalf)
{
    const RemainCase cases[] = {
        {89, "1 Minute(s) Remaining"},
        {90, "1 Minute(s) Remaining"},
        {91, "2 Minute(s) Remaining"},
        {60, "1 Minute(s) Remaining"},
        {3600, "60 Minute(s) Remaining"},
        {59, "59 Seconds Remaining"},
        {3, "3 Seconds Remaining"},
        {2, ""},
        {0, ""},
        {-1, ""},
    };
    for (const RemainCase &c : cases)
        EXPECT_EQ(RemainingText(c.Seconds), c.Text) << c.Seconds;
}

// --- Long texts in fixed labels -------------------------------------------------------------

TEST(EllipsizeMiddleTest, KeepsBothEndsAndFitsTheWidth)
{
    // One unit per character keeps the arithmetic visible.
    auto width = [](const AnsiString &S) { return static_cast<int>(S.size()); };
    // Room after the "..." is Max - 3, split so the front gets the odd character. For example, 13
    // gives 5 + 5 ("C:\fo" and "e.txt"), and 6 gives 2 + 1 ("ab" and "h"). A Max of 3 or less
    // leaves just "...".
    const struct
    {
        const char *Text;
        int Max;
        const char *Shown;
    } cases[] = {
        {"short.txt", 20, "short.txt"},
        {"exactly-ten", 11, "exactly-ten"},
        {"C:\\folder\\deep\\name.txt", 13, "C:\\fo...e.txt"},
        {"abcdefgh", 6, "ab...h"},
        {"abcdefgh", 3, "..."},
        {"abcdefgh", 1, "..."}, // nothing narrower
        {"", 0, ""},
    };
    for (const auto &c : cases)
    {
        AnsiString shown = EllipsizeMiddle(c.Text, c.Max, width);
        EXPECT_EQ(shown, c.Shown) << c.Text << " in " << c.Max;
    }
}

// --- TfCopying ------------------------------------------------------------------------------

class CopyingTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Creates the global window the tests and ShowCopyProgress use, before the owner form
        // exists.
        fCopying = new TfCopying(nullptr);
        owner.reset(MakeTestForm(500, 400));
        owner->Show();
    }
    void TearDown() override
    {
        delete fCopying;
        // Nulling the global keeps a later test from reaching a freed window.
        fCopying = nullptr;
        owner.reset();
        WindowTest::TearDown();
    }
    // IsWindowEnabled returns a BOOL, so it is compared with FALSE.
    bool OwnerEnabled() { return IsWindowEnabled(owner->Handle()) != FALSE; }

    std::unique_ptr<TForm> owner;
};

TEST_F(CopyingTest, ByteModeSetsTheGaugeToA64BitTotalAndShowsItWithSeparators)
{
    // The total is shown with separators, and the gauge maximum keeps the full 64-bit value.
    const uint64_t bytes = 5000000000ull; // more than 32 bits hold
    ShowCopyProgress(owner.get(), "Copying...", 7, bytes, cpmBytes);
    EXPECT_TRUE(fCopying->Visible());
    EXPECT_EQ(fCopying->Caption(), "Copying...");
    EXPECT_EQ(fCopying->Gauge->MaxValue(), bytes);
    EXPECT_EQ(fCopying->TotalSize->Caption(), "5,000,000,000 bytes");
    EXPECT_EQ(fCopying->TotalCount(), 7);
    EXPECT_EQ(fCopying->DoneCount(), 0);
    // The count line stays empty until the first SetDoneCount.
    EXPECT_EQ(fCopying->lCount->Caption(), ""); // cleared on show, until the first change
    fCopying->SetDoneCount(1);
    EXPECT_EQ(fCopying->lCount->Caption(), "1/7");
    // Centred over the owner.
    EXPECT_EQ(fCopying->Left() + fCopying->Width() / 2, owner->Left() + owner->Width() / 2);
}

// In count mode the gauge maximum is the item count (12, not the 999 bytes), and no byte total is
// shown. cpmNone leaves the gauge and total count as they were, but still sets the caption.
TEST_F(CopyingTest, CountModeCountsItemsAndOtherModesLeaveTheGaugeAlone)
{
    ShowCopyProgress(owner.get(), "Moving...", 12, 999, cpmCount);
    EXPECT_EQ(fCopying->Gauge->MaxValue(), 12u);
    EXPECT_EQ(fCopying->TotalSize->Caption(), "");
    fCopying->Close();

    fCopying->Gauge->SetMaxValue(4321);
    fCopying->SetTotalCount(3);
    ShowCopyProgress(owner.get(), "Compressing...", 1, 0, cpmNone);
    EXPECT_EQ(fCopying->Gauge->MaxValue(), 4321u);
    EXPECT_EQ(fCopying->TotalCount(), 3);
    EXPECT_EQ(fCopying->Caption(), "Compressing...");
}

TEST_F(CopyingTest, ACountRunAfterAByteRunShowsNoByteTotal)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 734003200, cpmBytes);
    EXPECT_EQ(fCopying->TotalSize->Caption(), "734,003,200 bytes");
    fCopying->Close();
    // A move within a drive counts entries: the bytes of the copy before are not its own.
    ShowCopyProgress(owner.get(), "Moving...", 3000, 0, cpmCount);
    EXPECT_EQ(fCopying->TotalSize->Caption(), "");
}

TEST_F(CopyingTest, AnUnchangedCountDoesNotRewriteTheCountLine)
{
    ShowCopyProgress(owner.get(), "Copying...", 4, 100, cpmBytes);
    fCopying->SetDoneCount(2);
    // The marker shows whether a later call writes the line again.
    fCopying->lCount->SetCaption("marker");
    fCopying->SetDoneCount(2);
    fCopying->SetTotalCount(4);
    EXPECT_EQ(fCopying->lCount->Caption(), "marker");
    // A real change rewrites the line, as done/total.
    fCopying->SetTotalCount(5);
    EXPECT_EQ(fCopying->lCount->Caption(), "2/5");
}

TEST_F(CopyingTest, PathLineNamesSourceAndTarget)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    fCopying->SetSource("Documents");
    fCopying->SetTarget("D:");
    EXPECT_EQ(fCopying->Path->Caption(), "From 'Documents'  To 'D:'");
    // A long name stays whole in the caption; the label cuts it only where it is drawn.
    AnsiString longName(240, 'n');
    fCopying->SetTarget(longName);
    EXPECT_EQ(fCopying->Path->Caption(), "From 'Documents'  To '" + longName + "'");
    // The label still ends within the window's client area.
    EXPECT_LE(fCopying->Path->Left() + fCopying->Path->Width(), fCopying->ClientWidth());
}

TEST_F(CopyingTest, PathLineGivenBeforeTheWindowShowsStaysAfterIt)
{
    // Every operation names its folders as it starts, before the window comes up: directly
    // (the archive commands) or through the operations' sink (copy, move, split and join).
    struct Way
    {
        const char *Name;
        std::function<void()> Start;
    } ways[] = {
        {"window",
         [&] {
             fCopying->SetSource("Documents");
             fCopying->SetTarget("D:");
             ShowCopyProgress(owner.get(), "Extracting...", 1, 1, cpmBytes);
         }},
        {"sink",
         [&] {
             WindowOperationSink().BeginCopy(owner->Handle(), "Copying...", 1, 1, cpmBytes,
                                             "Documents", "D:");
         }},
    };
    for (const Way &way : ways)
    {
        way.Start();
        Pump();
        EXPECT_EQ(fCopying->Path->Caption(), "From 'Documents'  To 'D:'") << way.Name;
        // The run ends through the sink in both ways, which hides the window.
        WindowOperationSink().EndCopy();
        // The next run starts with a blank line until it names its own folders.
        ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
        EXPECT_EQ(fCopying->Path->Caption(), "") << way.Name;
        fCopying->Close();
    }
}

TEST_F(CopyingTest, CancelSetsTheFlagAndKeepsTheWindowUp)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    Pump();
    EXPECT_FALSE(fCopying->Cancelled());
    // BM_CLICK presses Cancel as a mouse click would.
    SendMessageA(fCopying->XPButton1->Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(fCopying->Cancelled());
    // Cancelling only sets the flag. The window stays up and the owner stays disabled until the
    // operation closes it.
    EXPECT_TRUE(fCopying->Visible());
    EXPECT_FALSE(OwnerEnabled());

    // Showing again starts a new run with the flag cleared; Esc presses Cancel too.
    fCopying->Close();
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    EXPECT_FALSE(fCopying->Cancelled());
    // Escape sent to the Cancel button sets the flag as well.
    PressKey(fCopying->XPButton1->Handle(), VK_ESCAPE);
    EXPECT_TRUE(fCopying->Cancelled());
}

TEST_F(CopyingTest, ClosingEnablesTheOwnerItDisabledAndCountsAsCancel)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    EXPECT_FALSE(OwnerEnabled());
    EXPECT_EQ(fCopying->OwnerForm(), owner.get());
    // The user closes the window: the running operation must see it as a cancel.
    SendMessageA(fCopying->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(fCopying->Visible());
    EXPECT_TRUE(fCopying->Cancelled());
    EXPECT_TRUE(OwnerEnabled());
    EXPECT_EQ(fCopying->OwnerForm(), nullptr);
    // The operation's own Close afterwards changes nothing.
    fCopying->Close();
    EXPECT_TRUE(OwnerEnabled());
}

TEST_F(CopyingTest, AnOwnerDisabledBeforeStaysDisabled)
{
    // The window stores no owner in this case, so closing it does not enable a window it never
    // disabled.
    EnableWindow(owner->Handle(), FALSE); // say, a modal dialog holds it
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    EXPECT_EQ(fCopying->OwnerForm(), nullptr);
    fCopying->Close();
    EXPECT_FALSE(OwnerEnabled());
}

TEST_F(CopyingTest, AnOwnerFreedWhileTheWindowIsUpIsForgotten)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    // The window drops the owner freed under it, and closing afterwards raises nothing.
    owner.reset();
    EXPECT_EQ(fCopying->OwnerForm(), nullptr);
    fCopying->Close();
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(CopyingTest, NoOwnerCentresOnTheScreen)
{
    ShowCopyProgress(nullptr, "Copying...", 1, 1, cpmBytes);
    EXPECT_TRUE(fCopying->Visible());
    TRect area = Screen->WorkAreaRect();
    // With no owner, the window is centred across the screen's work area, halving the leftover
    // width.
    EXPECT_EQ(fCopying->Left(), area.left + (area.right - area.left - fCopying->Width()) / 2);
    fCopying->Close();
}

TEST_F(CopyingTest, RemainingLineFollowsTheGaugesEstimate)
{
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    // 151 s is 2 minutes and 31 seconds, past the half, so the text reads 3 minutes.
    fCopying->Gauge->SetRemainSeconds(151);
    fCopying->Gauge->OnRemainSeconds(fCopying->Gauge);
    EXPECT_EQ(fCopying->Remaining->Caption(), "3 Minute(s) Remaining");
    // -1 means no estimate and blanks the line.
    fCopying->Gauge->SetRemainSeconds(-1);
    fCopying->Gauge->OnRemainSeconds(fCopying->Gauge);
    EXPECT_EQ(fCopying->Remaining->Caption(), "");
}

TEST_F(CopyingTest, TimeSpentInABoxOrAQuestionIsLeftOutOfTheEstimate)
{
    TOperationSink &sink = WindowOperationSink();
    std::uint32_t now = 50000;
    // The gauge reads a clock in milliseconds from this lambda, so the test moves time by hand.
    fCopying->Gauge->Clock = [&now] { return now; };
    // Every box keeps the user a minute.
    const auto recordBox = Application->MessageBoxFunc;
    Application->MessageBoxFunc = [&now, recordBox](HWND Window, const AnsiString &Text,
                                                    const AnsiString &Caption, UINT Flags) {
        now += 60000;
        return recordBox(Window, Text, Caption, Flags);
    };
    const struct
    {
        const char *What;
        std::function<void()> Prompt;
    } prompts[] = {
        {"error box", [&] { sink.ShowError(ERROR_SHARING_VIOLATION, false); }},
        {"error box with a text", [&] { sink.ShowErrorText(32, "C:\\f.txt", false); }},
        {"message", [&] { sink.ShowMessage("Wrong password"); }},
        {"name conflict",
         [&] {
             // A name conflict pauses the copy, takes a minute, and restarts it.
             sink.PauseCopy();
             now += 60000;
             sink.RestartCopy();
         }},
    };
    for (const auto &prompt : prompts)
    {
        sink.BeginCopy(owner->Handle(), "Copying...", 1, 100, cpmBytes, "src", "dst");
        // The gauge's timer exists once a copy begins. Its handler is called directly instead of
        // waiting for it.
        TThreadTimer *timer = fCopying->Gauge->Timer();
        ASSERT_NE(timer, nullptr);
        // One tick recomputes the estimate and reads it back.
        const auto tick = [&] {
            timer->OnTimer(timer);
            return fCopying->Gauge->RemainSeconds();
        };
        // 3 seconds pass while 10 of the 100 bytes are copied.
        now += 3000;
        sink.AddCopyProgress(10);
        EXPECT_EQ(tick(), 27) << prompt.What; // 90 left at 10 per 3 s
        prompt.Prompt();
        now += 3000;
        sink.AddCopyProgress(10);
        // 80 left at 10 per 3 s of work; counting the minute it would be 504 s.
        EXPECT_EQ(tick(), 24) << prompt.What;
        sink.EndCopy();
    }
}

TEST_F(CopyingTest, ShowClearsTheLinesOfThePreviousRun)
{
    ShowCopyProgress(owner.get(), "Copying...", 2, 100, cpmBytes);
    fCopying->SetSource("a");
    fCopying->FileName->SetCaption("x.txt");
    fCopying->Remaining->SetCaption("5 Seconds Remaining");
    // Progress is set by hand so that the next show can be seen to reset it.
    fCopying->Gauge->SetProgress(60);
    fCopying->Close();
    ShowCopyProgress(owner.get(), "Copying...", 2, 100, cpmBytes);
    for (TControl *line :
         {static_cast<TControl *>(fCopying->Path), static_cast<TControl *>(fCopying->FileName),
          static_cast<TControl *>(fCopying->Remaining)})
        EXPECT_EQ(line->Caption(), "");
    // The gauge starts again from 0.
    EXPECT_EQ(fCopying->Gauge->Progress(), 0u);
}

TEST_F(CopyingTest, NothingHappensWithoutTheWindow)
{
    TfCopying *kept = fCopying;
    // With the global null, ShowCopyProgress must do nothing, and the owner stays enabled.
    fCopying = nullptr;
    ShowCopyProgress(owner.get(), "Copying...", 1, 1, cpmBytes);
    EXPECT_TRUE(OwnerEnabled());
    // The pointer is restored so TearDown frees the window.
    fCopying = kept;
}

// --- TfDeleting -----------------------------------------------------------------------------

class DeletingTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Same setup as CopyingTest, for the global delete window.
        fDeleting = new TfDeleting(nullptr);
        owner.reset(MakeTestForm(500, 400));
        owner->Show();
    }
    void TearDown() override
    {
        delete fDeleting;
        fDeleting = nullptr;
        owner.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<TForm> owner;
};

TEST_F(DeletingTest, CancelButtonAndClosingSetTheFlagAndShowClearsIt)
{
    // Progress is set beforehand so the test can check that ShowOver resets it to 0.
    fDeleting->Gauge->SetProgress(50);
    fDeleting->ShowOver(owner.get());
    EXPECT_EQ(fDeleting->Caption(), "Deleting...");
    EXPECT_EQ(fDeleting->Gauge->Progress(), 0u);
    EXPECT_FALSE(fDeleting->Cancelled());
    EXPECT_FALSE(IsWindowEnabled(owner->Handle()));
    SendMessageA(fDeleting->bCancel->Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(fDeleting->Cancelled());
    EXPECT_TRUE(fDeleting->Visible());

    // Closing after a cancel enables the owner again, and the next ShowOver clears the flag.
    fDeleting->Close();
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    fDeleting->ShowOver(owner.get());
    EXPECT_FALSE(fDeleting->Cancelled());
    // The close box also counts as a cancel and enables the owner again.
    SendMessageA(fDeleting->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(fDeleting->Cancelled());
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

TEST_F(DeletingTest, AnOwnerDisabledBeforeStaysDisabled)
{
    // As for the copy window, an owner that was already disabled is not enabled on close.
    EnableWindow(owner->Handle(), FALSE);
    fDeleting->ShowOver(owner.get());
    fDeleting->Close();
    EXPECT_FALSE(IsWindowEnabled(owner->Handle()));
}

// --- The window sink ------------------------------------------------------------------------

// The engines name their owner by its window handle; the sink finds the form behind it, which
// the progress window disables while it is up. A window that is no form of the program's is
// nobody's to lock.
class WindowSinkTest : public CopyingTest
{
  protected:
    void SetUp() override
    {
        CopyingTest::SetUp();
        // The fixture adds the delete window alongside the copy window CopyingTest creates.
        fDeleting = new TfDeleting(nullptr);
    }
    void TearDown() override
    {
        delete fDeleting;
        fDeleting = nullptr;
        CopyingTest::TearDown();
    }
};

TEST_F(WindowSinkTest, TheProgressWindowsLockTheFormBehindTheOwnersHandle)
{
    // Each run pairs its begin and end calls with a getter for the form the window locked.
    TOperationSink &sink = WindowOperationSink();
    const struct
    {
        const char *Run;
        std::function<void(HWND)> Begin;
        std::function<void()> End;
        std::function<TCustomForm *()> Locked;
    } runs[] = {
        {"copy",
         [&](HWND Owner) { sink.BeginCopy(Owner, "Copying...", 1, 1, cpmBytes, "src", "dst"); },
         [&] { sink.EndCopy(); }, [] { return fCopying->OwnerForm(); }},
        {"delete", [&](HWND Owner) { sink.BeginDelete(Owner, 1); }, [&] { sink.EndDelete(); },
         [] { return fDeleting->OwnerForm(); }},
    };
    for (const auto &run : runs)
    {
        // The owner form's handle leads the sink to that form, which is then disabled until the
        // run ends.
        run.Begin(owner->Handle());
        EXPECT_EQ(run.Locked(), owner.get()) << run.Run;
        EXPECT_FALSE(IsWindowEnabled(owner->Handle())) << run.Run;
        run.End();
        EXPECT_TRUE(IsWindowEnabled(owner->Handle())) << run.Run;

        // A plain popup that no form of the program owns.
        HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        run.Begin(plain);
        // The sink finds no form behind this handle, so nothing is locked and the popup stays
        // enabled.
        EXPECT_EQ(run.Locked(), nullptr) << run.Run;
        EXPECT_TRUE(IsWindowEnabled(plain)) << run.Run;
        run.End();
        DestroyWindow(plain);
    }
}

} // namespace
