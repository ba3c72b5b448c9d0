/*
 * Pins down where the sorted list inserts items and how it finds and removes them. The comparer
 * steers the binary search on insertion, so the place of an equal item depends on which element
 * that search meets.
 */
#include "game/ui/SortedList.h"

#include <gtest/gtest.h>
#include <string>

namespace Tolvane::Scripts::UI {
namespace {

// Equality looks at both fields while ByOrder looks at the order alone, so two items can tie in
// the list and still be different items. The tests below depend on that gap.
struct Item {
    int order;
    std::string name;
    bool operator==(const Item& other) const { return order == other.order && name == other.name; }
};

struct ByOrder final : IComparer<Item> {
    int Compare(const Item& x, const Item& y) const override {
        // Yields -1, 0 or 1; the bool of the second comparison converts to 0 on a tie.
        return x.order < y.order ? -1 : (x.order > y.order);
    }
};

std::string Names(const SortedList<Item>& list) {
    std::string names;
    for (const Item& item : list) {
        names += item.name;
    }
    return names;
}

TEST(SortedList, InsertsInFrontOfTheEqualElementTheSearchMeets) {
    SortedList<Item> list(std::make_shared<ByOrder>());
    list.Add({1, "a"});
    list.Add({1, "b"}); // meets a: goes in front
    list.Add({2, "c"});
    list.Add({0, "d"});
    list.Add({1, "e"}); // [d b a c]: the first middle it tries is a
    // The e lands at index 2, in front of a but behind b, although all three have order 1. Equal
    // items therefore keep neither their order of insertion nor its reverse.
    EXPECT_EQ(Names(list), "dbeac");
}

TEST(SortedList, ContainsAsksTheComparerRemoveLooksForTheItem) {
    SortedList<Item> list(std::make_shared<ByOrder>());
    list.Add({1, "a"});
    list.Add({3, "b"});
    EXPECT_TRUE(list.Contains({3, "someone else"}));
    EXPECT_FALSE(list.Contains({2, "a"}));
    // The comparer would accept this item, since an order of 3 is present, but removal also needs
    // the name to match, so the list keeps both entries.
    EXPECT_FALSE(list.Remove({3, "someone else"}));
    EXPECT_TRUE(list.Remove({3, "b"}));
    EXPECT_EQ(list.Count(), 1u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(SortedList, DefaultsToTheItemsOwnOrder) {
    SortedList<int> list;
    for (int v : {5, 1, 4, 1, 3}) {
        list.Add(v);
    }
    std::vector<int> values(list.begin(), list.end());
    // Without a comparer the ints sort ascending, and the second 1 is kept rather than dropped as
    // a duplicate.
    EXPECT_EQ(values, (std::vector<int>{1, 1, 3, 4, 5}));
}

} // namespace
} // namespace Tolvane::Scripts::UI
