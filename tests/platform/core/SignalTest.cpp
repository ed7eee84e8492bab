/*
 * Exercises a signal whose listener list changes while it is being dispatched. Each step compares
 * a log or a counter with the calls expected, so both the order and the absence of calls are
 * checked.
 */
#include "platform/core/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SignalTest, IdentitySnapshotAndOnce) {
    fw::Signal<int> signal;
    std::vector<std::string> log;
    int owner = 0;
    // In the first dispatch this removes b before its turn and adds c too late to be called. In
    // the second, c's key is already taken, so the list stays at a and c.
    signal.add(fw::ListenerKey(&owner, "a"), [&](int v) {
        log.push_back("a" + std::to_string(v));
        signal.remove(fw::ListenerKey(&owner, "b"));
        signal.add(fw::ListenerKey(&owner, "c"), [&](int w) { log.push_back("c" + std::to_string(w)); });
    });
    signal.add(fw::ListenerKey(&owner, "a"), [&](int) { log.push_back("duplicate"); });
    signal.add(fw::ListenerKey(&owner, "b"), [&](int) { log.push_back("b"); });
    signal.addOnce([&](int v) { log.push_back("once" + std::to_string(v)); });

    signal.dispatch(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "once1"}));
    log.clear();
    signal.dispatch(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2"}));
    EXPECT_EQ(signal.numListeners(), 2u);
    signal.removeAll();
    log.clear();
    signal.dispatch(3);
    EXPECT_TRUE(log.empty());
}

TEST(SignalTest, OnceListenerThatRedispatchesRunsOnce) {
    fw::Signal<> signal;
    int calls = 0;
    // The listener must be off the list before it is called, or the nested dispatch would recurse
    // without end.
    signal.addOnce([&] {
        ++calls;
        signal.dispatch();
    });
    signal.dispatch();
    EXPECT_EQ(calls, 1);
}

}  // namespace
