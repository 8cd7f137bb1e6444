#include "services/Shellchangenotify.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// Keeps dispatching for a while, to give events that should not come a chance to come.
void PumpFor(DWORD Ms)
{
    PumpUntil([] { return false; }, Ms);
}

// Generous: the time-outs only keep a broken case from hanging the run.
constexpr DWORD WaitMs = 8000;
// What a "nothing arrives" check pumps for, once a witness has seen the change (or the pending
// timer is known to be gone): only what is already on its way can still come.
constexpr DWORD QuietMs = 300;

// A second watcher of the same folder, without delay and with the usual filter. Once it has
// reported a change, the system has told every watcher of that folder, so a check that the
// watcher under test stays silent need not sit through a long quiet period.
class Witness
{
  public:
    explicit Witness(const AnsiString &Folder)
    {
        FWatcher.OnChange = [this](TObject *) { ++FSeen; };
        FWatcher.SetFolder(Folder);
        FWatcher.SetActive(true);
    }
    bool WaitForChange()
    {
        return PumpUntil([this] { return FSeen > 0; }, WaitMs);
    }

  private:
    TShellChangeNotify FWatcher{nullptr};
    int FSeen = 0;
};

class ShellChangeNotifyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        notify.OnChange = [this](TObject *Sender) {
            ++changes;
            lastSender = Sender;
        };
    }

    void Watch(const AnsiString &Folder, int Delay)
    {
        notify.Delay = Delay;
        notify.SetFolder(Folder);
        notify.SetActive(true);
        ASSERT_TRUE(notify.Active());
    }
    bool WaitForChanges(int Count)
    {
        return PumpUntil([&] { return changes >= Count; }, WaitMs);
    }
    // A delayed notification is pending: its timer is owned by the component.
    static bool WaitForPending(const TShellChangeNotify &Notify)
    {
        return PumpUntil([&] { return Notify.ComponentCount() == 1; }, WaitMs);
    }

    fwtest::TempFolder folder;
    TShellChangeNotify notify{nullptr};
    int changes = 0;
    TObject *lastSender = nullptr;
};

} // namespace

TEST(ShellChangeFlagsTest, EachMemberAddsItsFlag)
{
    const struct
    {
        TShellChangeFilters Filter;
        DWORD Flags;
    } cases[] = {
        {{}, 0},
        {{cfFileName}, 0x001},
        {{cfDirName}, 0x002},
        {{cfAttributes}, 0x004},
        {{cfSize}, 0x008},
        {{cfLastWrite}, 0x010},
        {{cfSecurity}, 0x100},
        {{cfFileName, cfSecurity}, 0x101},
        {{cfFileName, cfDirName, cfAttributes, cfSize, cfLastWrite, cfSecurity}, 0x11F},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Flags, ShellChangeFlags(c.Filter)) << c.Flags;
}

TEST_F(ShellChangeNotifyTest, StartsSwitchedOffWithTheUsualFilter)
{
    EXPECT_FALSE(notify.Active());
    EXPECT_EQ(0, notify.Delay);
    EXPECT_EQ("", notify.Folder());
    EXPECT_FALSE(notify.SubFolder());
    EXPECT_FALSE(notify.Lock);
    EXPECT_EQ(0x1Bu, ShellChangeFlags(notify.Filter()));
}

TEST_F(ShellChangeNotifyTest, NewFileFiresOnceAfterTheDelay)
{
    Watch(folder.Path(), 300);
    folder.WriteFile("new.txt", "some text");
    ASSERT_TRUE(WaitForChanges(1));
    PumpFor(QuietMs);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(&notify, lastSender);
    EXPECT_TRUE(notify.Active());
}

TEST_F(ShellChangeNotifyTest, BurstOfChangesGivesOneOnChange)
{
    Watch(folder.Path(), 700);
    for (int i = 0; i < 10; ++i)
        folder.WriteFile("file" + IntToStr(i) + ".txt", "x");
    CreateDirectoryA((folder / "sub").c_str(), nullptr);
    ASSERT_TRUE(WaitForChanges(1));
    PumpFor(QuietMs);
    EXPECT_EQ(1, changes);
}

TEST_F(ShellChangeNotifyTest, WithoutDelayEveryChangeFires)
{
    Watch(folder.Path(), 0);
    folder.WriteFile("one.txt", "1");
    ASSERT_TRUE(WaitForChanges(1));
    PumpFor(QuietMs);
    const int afterFirst = changes;
    folder.WriteFile("two.txt", "2");
    EXPECT_TRUE(WaitForChanges(afterFirst + 1));
}

TEST_F(ShellChangeNotifyTest, SwitchedOffFiresNothing)
{
    Watch(folder.Path(), 0);
    notify.SetActive(false);
    EXPECT_FALSE(notify.Active());
    Witness witness(folder.Path());
    folder.WriteFile("new.txt", "x");
    ASSERT_TRUE(witness.WaitForChange());
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
}

TEST_F(ShellChangeNotifyTest, SwitchingOffCancelsAPendingNotification)
{
    Watch(folder.Path(), 1000);
    folder.WriteFile("new.txt", "x");
    ASSERT_TRUE(WaitForPending(notify));
    notify.SetActive(false);
    // The pending timer went with the watch: nothing is left that could fire later.
    EXPECT_EQ(0, notify.ComponentCount());
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
}

TEST_F(ShellChangeNotifyTest, OffAndOnAgainKeepsTheFolder)
{
    Watch(folder.Path(), 0);
    notify.SetActive(false);
    notify.SetActive(true);
    EXPECT_TRUE(notify.Active());
    EXPECT_EQ(folder.Path(), notify.Folder());
    folder.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

TEST_F(ShellChangeNotifyTest, FolderSetWhileOffIsWatchedWhenSwitchedOn)
{
    notify.SetFolder(folder.Path());
    EXPECT_FALSE(notify.Active());
    notify.SetActive(true);
    EXPECT_TRUE(notify.Active());
    folder.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

// Lock holds the state it finds through any number of off/on pairs.
TEST_F(ShellChangeNotifyTest, LockKeepsTheStateThroughOffOnPairs)
{
    for (bool activeWhenLocked : {false, true})
    {
        SCOPED_TRACE(activeWhenLocked);
        TShellChangeNotify locked(nullptr);
        int lockedChanges = 0;
        locked.OnChange = [&](TObject *) { ++lockedChanges; };
        locked.SetFolder(folder.Path());
        locked.SetActive(activeWhenLocked);
        locked.Lock = true;
        for (int i = 0; i < 2; ++i)
        {
            locked.SetActive(!activeWhenLocked);
            EXPECT_EQ(activeWhenLocked, locked.Active());
            locked.SetActive(activeWhenLocked);
            EXPECT_EQ(activeWhenLocked, locked.Active());
        }
        locked.SetActive(!activeWhenLocked);
        Witness witness(folder.Path());
        folder.WriteFile("locked" + IntToStr(activeWhenLocked) + ".txt", "x");
        if (activeWhenLocked)
            EXPECT_TRUE(PumpUntil([&] { return lockedChanges > 0; }, WaitMs));
        else
        {
            ASSERT_TRUE(witness.WaitForChange());
            PumpFor(QuietMs);
            EXPECT_EQ(0, lockedChanges);
        }
    }
}

TEST_F(ShellChangeNotifyTest, UnlockingLetsSetActiveWorkAgain)
{
    notify.SetFolder(folder.Path());
    notify.Lock = true;
    notify.SetActive(true);
    EXPECT_FALSE(notify.Active());
    notify.Lock = false;
    notify.SetActive(true);
    EXPECT_TRUE(notify.Active());
}

TEST_F(ShellChangeNotifyTest, NewFolderMovesTheWatch)
{
    fwtest::TempFolder other;
    Watch(folder.Path(), 0);
    notify.SetFolder(other.Path());
    EXPECT_TRUE(notify.Active());
    Witness witness(folder.Path());
    folder.WriteFile("old.txt", "x");
    ASSERT_TRUE(witness.WaitForChange());
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
    other.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

// A change seen in the previous folder must not refresh the folder shown now.
TEST_F(ShellChangeNotifyTest, PendingChangeOfThePreviousFolderIsDropped)
{
    fwtest::TempFolder other;
    Watch(folder.Path(), 1000);
    folder.WriteFile("old.txt", "x");
    ASSERT_TRUE(WaitForPending(notify));
    notify.SetFolder(other.Path());
    EXPECT_EQ(0, notify.ComponentCount()); // the pending timer is gone
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
    EXPECT_TRUE(notify.Active());
}

TEST_F(ShellChangeNotifyTest, SameFolderInOtherCaseKeepsTheWatch)
{
    Watch(folder.Path(), 1000);
    folder.WriteFile("new.txt", "x");
    ASSERT_TRUE(WaitForPending(notify));
    notify.SetFolder(UpperCase(folder.Path()));
    EXPECT_EQ(folder.Path(), notify.Folder());
    // Not restarted: the notification pending from before still comes.
    EXPECT_TRUE(WaitForChanges(1));
}

TEST_F(ShellChangeNotifyTest, MissingFolderLeavesItOffQuietly)
{
    for (const AnsiString &missing : {folder / "missing", AnsiString(), AnsiString("Q:\\none")})
    {
        SCOPED_TRACE(missing);
        notify.SetFolder(missing);
        EXPECT_NO_THROW(notify.SetActive(true));
        EXPECT_FALSE(notify.Active());
        EXPECT_EQ(missing, notify.Folder());
    }
    // Switched on still: the next folder that exists is watched.
    notify.SetFolder(folder.Path());
    EXPECT_TRUE(notify.Active());
    folder.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

TEST_F(ShellChangeNotifyTest, ThreadOnAFolderThatCannotBeWatchedIsNotWatching)
{
    TNotifyThread missing(folder / "missing", {cfFileName}, false);
    EXPECT_FALSE(missing.Watching());
    TNotifyThread present(folder.Path(), {cfFileName}, false);
    EXPECT_TRUE(present.Watching());
    // Both are freed without being started.
}

TEST_F(ShellChangeNotifyTest, SwitchingOnWaitsForLoading)
{
    notify.BeginLoading();
    notify.SetFolder(folder.Path());
    notify.SetActive(true);
    EXPECT_FALSE(notify.Active());
    notify.EndLoading();
    EXPECT_TRUE(notify.Active());
    folder.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

// Wine reports no changes below the watched folder, so only the restart onto the folder itself
// is checked here.
TEST_F(ShellChangeNotifyTest, SwitchingSubFolderKeepsWatchingTheFolder)
{
    Watch(folder.Path(), 0);
    notify.SetSubFolder(true);
    EXPECT_TRUE(notify.SubFolder());
    EXPECT_TRUE(notify.Active());
    folder.WriteFile("new.txt", "x");
    EXPECT_TRUE(WaitForChanges(1));
}

TEST_F(ShellChangeNotifyTest, FilterChoosesWhatCounts)
{
    notify.SetFilter({cfDirName});
    Watch(folder.Path(), 0);
    Witness witness(folder.Path());
    folder.WriteFile("file.txt", "x");
    ASSERT_TRUE(witness.WaitForChange());
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
    ASSERT_TRUE(CreateDirectoryA((folder / "sub").c_str(), nullptr));
    EXPECT_TRUE(WaitForChanges(1));
}

TEST_F(ShellChangeNotifyTest, DestroyedWhileANotificationIsPending)
{
    auto owned = std::make_unique<TShellChangeNotify>(nullptr);
    owned->OnChange = [this](TObject *) { ++changes; };
    owned->Delay = 1000;
    owned->SetFolder(folder.Path());
    owned->SetActive(true);
    folder.WriteFile("new.txt", "x");
    ASSERT_TRUE(WaitForPending(*owned));
    owned.reset(); // the pending timer is the component's and goes with it
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
}

// The worker has handed a change over and waits for this thread, which does not dispatch:
// destroying the component must neither wait for the worker nor call the gone component later.
TEST_F(ShellChangeNotifyTest, DestroyedWhileTheWorkerWaitsInAHandOver)
{
    vcl::KernelHandle handOver(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    TNotifyThread::HandOverSignal = handOver.get();
    auto owned = std::make_unique<TShellChangeNotify>(nullptr);
    owned->OnChange = [this](TObject *) { ++changes; };
    owned->SetFolder(folder.Path());
    owned->SetActive(true);
    folder.WriteFile("new.txt", "x");
    // No dispatching from here on: the worker signals, then queues its hand-over and waits.
    const bool reached = WaitForSingleObject(handOver.get(), WaitMs) == WAIT_OBJECT_0;
    TNotifyThread::HandOverSignal = nullptr;
    ASSERT_TRUE(reached);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, WaitMs, QS_POSTMESSAGE);
    owned.reset();
    PumpFor(QuietMs);
    EXPECT_EQ(0, changes);
}

TEST_F(ShellChangeNotifyTest, HandlerMaySwitchTheWatcherOff)
{
    notify.OnChange = [this](TObject *) {
        ++changes;
        notify.SetActive(false);
    };
    Watch(folder.Path(), 0);
    folder.WriteFile("one.txt", "1");
    ASSERT_TRUE(WaitForChanges(1));
    EXPECT_FALSE(notify.Active());
    Witness witness(folder.Path());
    folder.WriteFile("two.txt", "2");
    ASSERT_TRUE(witness.WaitForChange());
    PumpFor(QuietMs);
    EXPECT_EQ(1, changes);
}

TEST_F(ShellChangeNotifyTest, HandlerMayFreeTheComponent)
{
    auto *owned = new TShellChangeNotify(nullptr);
    owned->OnChange = [&](TObject *Sender) {
        ++changes;
        delete Sender;
    };
    owned->SetFolder(folder.Path());
    owned->SetActive(true);
    folder.WriteFile("one.txt", "1");
    ASSERT_TRUE(WaitForChanges(1));
    Witness witness(folder.Path());
    folder.WriteFile("two.txt", "2");
    ASSERT_TRUE(witness.WaitForChange());
    PumpFor(QuietMs);
    EXPECT_EQ(1, changes);
}

// An exception from OnChange is reported like any handler's, and watching goes on.
TEST_F(ShellChangeNotifyTest, ExceptionInTheHandlerIsReportedAndWatchingGoesOn)
{
    std::vector<AnsiString> reported;
    Application->OnException = [&](TObject *, const std::exception &E) {
        auto *own = dynamic_cast<const Exception *>(&E);
        reported.push_back(own ? own->Message() : AnsiString(E.what()));
    };
    notify.OnChange = [this](TObject *) {
        if (++changes == 1)
            throw Exception("Cannot read the folder");
    };
    Watch(folder.Path(), 0);
    folder.WriteFile("one.txt", "1");
    ASSERT_TRUE(WaitForChanges(1));
    PumpFor(QuietMs);
    const int afterFirst = changes;
    folder.WriteFile("two.txt", "2");
    EXPECT_TRUE(WaitForChanges(afterFirst + 1));
    EXPECT_TRUE(notify.Active());
    Application->OnException = nullptr;
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ("Cannot read the folder", reported[0]);
}
