/*
 * Checks that an event treats its handlers as a list that may hold duplicates, and that a raise
 * works on a copy of that list.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

using Tolvane::Engine::Event;

TEST(Event, DelegateListSemantics) {
    Event<int> e;
    e.Invoke(1); // no subscriber: nothing happens
    int total = 0;
    const int key = 0;
    auto add = [&](int v) { total += v; };
    e.Subscribe(&key, add);
    e.Subscribe(&key, add);
    e.Invoke(2);
    EXPECT_EQ(total, 4) << "a handler subscribed twice runs twice";
    EXPECT_TRUE(e.Unsubscribe(&key));
    e.Invoke(1);
    EXPECT_EQ(total, 5) << "unsubscribing removes one occurrence";
    EXPECT_TRUE(e.Unsubscribe(&key));
    EXPECT_FALSE(e.Unsubscribe(&key));
    e.Invoke(100);
    EXPECT_EQ(total, 5);
}

TEST(Event, InvocationUsesASnapshot) {
    Event<> e;
    std::vector<int> calls;
    Event<>::Token second = 0;
    // The first handler removes the second and adds a third in mid-raise. It captures second by
    // reference because the token is assigned only after this lambda has been subscribed.
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(second);
        e.Subscribe([&] { calls.push_back(3); });
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "changes during a raise apply to the next raise";
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}
