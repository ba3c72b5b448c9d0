/*
 * Checks the life of a signal on the bus: a type is declared once, then subscribed to and fired,
 * and subscribers run synchronously in the order they joined. Subscribe and Fire throw for a type
 * that was not declared.
 */
#include "engine/di/SignalBus.h"

#include <gtest/gtest.h>

using Tolvane::Engine::SignalBus;

namespace {
struct Ping {
    int value = 0;
};
struct Undeclared {};
} // namespace

TEST(SignalBus, DeliversInSubscriptionOrderWithFreshCopies) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<int> seen;
    bus.Subscribe<Ping>([&](const Ping& p) {
        seen.push_back(p.value);
        // Writes through the const reference on purpose: if both subscribers shared one object,
        // the second would record 990 instead of 30.
        const_cast<Ping&>(p).value = 99;
    });
    bus.Subscribe<Ping>([&](const Ping& p) { seen.push_back(p.value * 10); });
    bus.Fire(Ping{3});
    EXPECT_EQ(seen, (std::vector<int>{3, 30})) << "a subscriber cannot change what the next one reads";
}

TEST(SignalBus, TryUnsubscribeIsANoOpWhenAbsent) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    int calls = 0;
    const int owner = 0;
    // The owner's address is the key by which the subscription is later removed.
    bus.Subscribe<Ping>([&](const Ping&) { ++calls; }, &owner);
    EXPECT_TRUE(bus.TryUnsubscribe<Ping>(&owner));
    EXPECT_FALSE(bus.TryUnsubscribe<Ping>(&owner));
    // Unlike Subscribe and Fire, this reports false for an undeclared type instead of throwing.
    EXPECT_FALSE(bus.TryUnsubscribe<Undeclared>(&owner));
    bus.Fire(Ping{});
    EXPECT_EQ(calls, 0);
}

TEST(SignalBus, UndeclaredOrTwiceDeclaredSignalsAreErrors) {
    SignalBus bus;
    EXPECT_THROW(bus.Fire(Undeclared{}), std::logic_error);
    EXPECT_THROW(bus.Subscribe<Undeclared>([](const Undeclared&) {}), std::logic_error);
    bus.DeclareSignal<Ping>();
    EXPECT_THROW(bus.DeclareSignal<Ping>(), std::logic_error);
}
