/*
 * Tests TStringHistory, a bounded list of visited entries with a current position. Add stores
 * after the current entry, dropping anything ahead of it and, when full, the oldest entry. Back
 * and Forward move the position and return the entry there. Truncate cuts the list. The fixture
 * hooks OnChange to count change events. Each test calls Watch only after its setup, so only the
 * calls under test are counted. Reads outside the stored entries give an empty string instead of
 * failing.
 */
#include "services/Functions.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// A history that counts its change events and can list its entries.
class StringHistoryTest : public ::testing::Test
{
  protected:
    // Replaces any earlier OnChange handler and also checks that the sender passed in is this
    // history; the handler holds h by reference, so it must not fire after h is gone.
    void Watch(TStringHistory &h)
    {
        h.OnChange = [this, &h](TObject *Sender) {
            EXPECT_EQ(Sender, &h);
            ++changes;
        };
    }
    // Reads indices 0 through LastIndex with Get, whatever the current position is; an empty
    // history (LastIndex -1) gives an empty vector.
    static std::vector<AnsiString> Entries(const TStringHistory &h)
    {
        std::vector<AnsiString> result;
        for (int i = 0; i <= h.LastIndex(); ++i)
            result.push_back(h.Get(i));
        return result;
    }
    static void AddAll(TStringHistory &h, std::initializer_list<const char *> texts)
    {
        for (const char *t : texts)
            h.Add(t);
    }
    int changes = 0;
};

using Strings = std::vector<AnsiString>;

// A fresh history has both indices at -1, and Back, Forward and Get at its ends give "" without
// firing a change.
TEST_F(StringHistoryTest, NewHistoryGoesNowhereAndFiresNothing)
{
    TStringHistory h(12);
    Watch(h);
    EXPECT_FALSE(h.CanBack());
    EXPECT_FALSE(h.CanForward());
    EXPECT_EQ(h.Back(), "");
    EXPECT_EQ(h.Forward(), "");
    EXPECT_EQ(h.Get(0), "");
    EXPECT_EQ(h.LastIndex(), -1);
    EXPECT_EQ(h.CurrentIndex(), -1);
    EXPECT_EQ(changes, 0);
}

// Capacity 12 and 13 adds: visit1 is dropped and the rest shift down one, so index 0 holds visit2,
// index 11 holds visit13, and index 12 lies past the end.
TEST_F(StringHistoryTest, FullHistoryDropsTheOldestVisit)
{
    TStringHistory h(12);
    for (int i = 1; i <= 13; ++i)
        h.Add("C:\\visit" + std::to_string(i));
    EXPECT_EQ(h.LastIndex(), 11);
    EXPECT_EQ(h.CurrentIndex(), 11);
    EXPECT_EQ(h.Get(0), "C:\\visit2");
    EXPECT_EQ(h.Get(11), "C:\\visit13");
    EXPECT_EQ(h.Get(12), "");
    EXPECT_TRUE(h.CanBack());
    EXPECT_FALSE(h.CanForward());
}

TEST_F(StringHistoryTest, BackAndForwardMoveAndFire)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B", "C"});
    Watch(h);
    // From C at index 2, two Backs fire two changes; the third Back at index 0 returns "" and
    // fires nothing, so the count stays 2 and reaches 4 after the same trip forward.
    EXPECT_EQ(h.Back(), "B");
    EXPECT_EQ(h.Back(), "A");
    EXPECT_EQ(h.Back(), "");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(h.CanBack());
    EXPECT_TRUE(h.CanForward());
    EXPECT_EQ(h.Forward(), "B");
    EXPECT_EQ(h.Forward(), "C");
    EXPECT_EQ(h.Forward(), "");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(h.CurrentIndex(), 2);
}

TEST_F(StringHistoryTest, AddAfterGoingBackDiscardsTheForwardPart)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B", "C"});
    h.Back();
    h.Back();
    Watch(h);
    // Current is A at index 0, so adding D replaces B and C and leaves A, D with one change event.
    h.Add("D");
    EXPECT_EQ(Entries(h), (Strings{"A", "D"}));
    EXPECT_EQ(h.CurrentIndex(), 1);
    EXPECT_FALSE(h.CanForward());
    EXPECT_EQ(h.Get(2), "");
    EXPECT_EQ(changes, 1);
}

TEST_F(StringHistoryTest, RevisitingTheForwardEntryStoresItAnew)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B"});
    h.Back();
    // Adding the entry just ahead of the current one still drops the forward part and stores a new
    // copy, so the list only looks unchanged.
    h.Add("B");
    EXPECT_EQ(Entries(h), (Strings{"A", "B"}));
    EXPECT_EQ(h.CurrentIndex(), 1);
    // The current folder added again is a second visit: the caller filters repeats.
    h.Add("B");
    EXPECT_EQ(Entries(h), (Strings{"A", "B", "B"}));
}

// With capacity 1 each add drops the previous entry, so there is never anywhere to go back or
// forward.
TEST_F(StringHistoryTest, CapacityOneKeepsOnlyTheLastVisit)
{
    TStringHistory h(1);
    for (const char *t : {"A", "B", "C"})
    {
        h.Add(t);
        EXPECT_EQ(Entries(h), (Strings{t}));
        EXPECT_FALSE(h.CanBack());
        EXPECT_FALSE(h.CanForward());
    }
}

TEST_F(StringHistoryTest, CapacityBelowOneIsRefused)
{
    // Construction rejects any capacity of 0 or below by throwing std::invalid_argument.
    EXPECT_THROW(TStringHistory(0), std::invalid_argument);
    EXPECT_THROW(TStringHistory(-3), std::invalid_argument);
}

TEST_F(StringHistoryTest, TruncateBelowTheCurrentEntryMovesItToTheNewLast)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B", "C", "D"});
    Watch(h);
    // Current is D at 3; keeping indices 0..1 removes it, so the position moves to the new last
    // index 1, and that move fires the single change.
    h.Truncate(1);
    EXPECT_EQ(Entries(h), (Strings{"A", "B"}));
    EXPECT_EQ(h.CurrentIndex(), 1);
    EXPECT_EQ(h.Get(2), "");
    EXPECT_EQ(changes, 1);
    // Slots after the cut are empty, so a later add does not bring old entries back.
    h.Add("E");
    EXPECT_EQ(Entries(h), (Strings{"A", "B", "E"}));
}

TEST_F(StringHistoryTest, TruncateAfterTheCurrentEntryKeepsIt)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B", "C", "D"});
    h.Back();
    h.Back(); // current B
    Watch(h);
    // Current is B at 1 and only D is dropped; the position stays put, so no change fires.
    h.Truncate(2);
    EXPECT_EQ(Entries(h), (Strings{"A", "B", "C"}));
    EXPECT_EQ(h.CurrentIndex(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(StringHistoryTest, TruncateEdges)
{
    TStringHistory h(12);
    AddAll(h, {"A", "B", "C"});
    // Truncate(n) keeps entries 0..n; any n at or past LastIndex changes nothing.
    h.Truncate(2); // at the last entry: nothing
    h.Truncate(7); // beyond it: nothing
    EXPECT_EQ(Entries(h), (Strings{"A", "B", "C"}));
    h.Truncate(-5); // counts as 0
    EXPECT_EQ(Entries(h), (Strings{"A"}));
    EXPECT_EQ(h.CurrentIndex(), 0);

    TStringHistory empty(3);
    // On an empty history negative values leave both indices at -1.
    empty.Truncate(-1);
    empty.Truncate(-5);
    EXPECT_EQ(empty.LastIndex(), -1);
    EXPECT_EQ(empty.CurrentIndex(), -1);
}

TEST_F(StringHistoryTest, GetOutsideTheEntriesIsEmpty)
{
    TStringHistory h(4);
    AddAll(h, {"A", "B"});
    // Indices below zero and at or past the two stored entries all read as "".
    EXPECT_EQ(h.Get(-1), "");
    EXPECT_EQ(h.Get(2), "");
    EXPECT_EQ(h.Get(100), "");
    EXPECT_EQ(h.Get(1), "B");
}

} // namespace
