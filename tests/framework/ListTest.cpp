/*
 * Tests TList, a list of untyped pointers, using addresses into a static array of eight ints so
 * each item can be told apart by its index. P(i) gives the pointer for index i, and Contents turns
 * a list back into those indexes, so results compare as short vectors.
 */
#include "framework/Classes.h"
#include "framework/SysUtils.h"

#include <gtest/gtest.h>

namespace
{

int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void *P(int i)
{
    return &values[i];
}

// The list's items as indexes into values.
std::vector<int> Contents(const TList &list)
{
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(static_cast<int *>(list.Items(i)) - values);
    return out;
}

void Fill(TList &list, std::initializer_list<int> items)
{
    for (int i : items)
        list.Add(P(i));
}

using V = std::vector<int>;

} // namespace

TEST(List, AddInsertDeleteRemove)
{
    TList list;
    EXPECT_EQ(list.Add(P(1)), 0);
    EXPECT_EQ(list.Add(P(3)), 1);
    list.Insert(1, P(2));
    list.Insert(0, P(0));
    list.Insert(4, P(4)); // at Count: appends
    EXPECT_EQ(Contents(list), (V{0, 1, 2, 3, 4}));
    list.Delete(0);
    // Remove returns the index the item had, which is 2 after Delete(0) shifted the list, or -1
    // when the item is absent.
    EXPECT_EQ(list.Remove(P(3)), 2);
    EXPECT_EQ(list.Remove(P(7)), -1);
    EXPECT_EQ(Contents(list), (V{1, 2, 4}));
    EXPECT_EQ(list.First(), P(1));
    EXPECT_EQ(list.Last(), P(4));
    list.SetItems(1, P(5));
    EXPECT_EQ(list.IndexOf(P(5)), 1);
    EXPECT_EQ(list.IndexOf(P(2)), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, RemoveTakesTheFirstOccurrenceAndNullIsAnItem)
{
    TList list;
    list.Add(P(1));
    list.Add(nullptr);
    list.Add(P(1));
    EXPECT_EQ(list.IndexOf(nullptr), 1);
    EXPECT_EQ(list.Remove(P(1)), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1), P(1));
}

TEST(List, ExchangeAndMove)
{
    TList list;
    Fill(list, {0, 1, 2, 3, 4});
    list.Exchange(0, 4);
    EXPECT_EQ(Contents(list), (V{4, 1, 2, 3, 0}));
    // Move takes the item out and inserts it at the target, so 1 goes from index 1 to index 3,
    // giving 4, 2, 3, 1, 0.
    list.Move(1, 3); // forward
    EXPECT_EQ(Contents(list), (V{4, 2, 3, 1, 0}));
    // The item at index 4, which is 0, goes to the front.
    list.Move(4, 0); // backward
    EXPECT_EQ(Contents(list), (V{0, 4, 2, 3, 1}));
    list.Move(2, 2);
    EXPECT_EQ(Contents(list), (V{0, 4, 2, 3, 1}));
}

TEST(List, SortUsesTheCompareAndKeepsEqualItemsInOrder)
{
    // Compare by value / 2: 2 and 3 are equal, as are 4 and 5.
    TList list;
    Fill(list, {5, 3, 0, 4, 2, 1});
    list.Sort(
        [](void *a, void *b) { return *static_cast<int *>(a) / 2 - *static_cast<int *>(b) / 2; });
    // The sort is stable: 3 came before 2, and 5 before 4, in the input, and they stay in that
    // order.
    EXPECT_EQ(Contents(list), (V{0, 1, 3, 2, 5, 4}));
}

TEST(List, IndexOutOfRangeRaises)
{
    struct Case
    {
        const char *Name;
        void (*Use)(TList &);
    };
    const Case cases[] = {
        {"Items(-1)", [](TList &l) { l.Items(-1); }},
        {"Items(Count)", [](TList &l) { l.Items(3); }},
        {"SetItems(Count)", [](TList &l) { l.SetItems(3, nullptr); }},
        {"Insert(-1)", [](TList &l) { l.Insert(-1, nullptr); }},
        {"Insert(Count + 1)", [](TList &l) { l.Insert(4, nullptr); }},
        {"Delete(Count)", [](TList &l) { l.Delete(3); }},
        {"Exchange(0, Count)", [](TList &l) { l.Exchange(0, 3); }},
        {"Move(Count, 0)", [](TList &l) { l.Move(3, 0); }},
        {"Move(0, Count)", [](TList &l) { l.Move(0, 3); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Name);
        TList list;
        Fill(list, {0, 1, 2});
        EXPECT_THROW(c.Use(list), EListError);
        // A call that raises leaves the list as it was.
        EXPECT_EQ(Contents(list), (V{0, 1, 2})); // unchanged
    }
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
    EXPECT_THROW(empty.Last(), EListError);
    try
    {
        empty.Items(5);
    }
    catch (const EListError &e)
    {
        // The message carries the bad index.
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}
