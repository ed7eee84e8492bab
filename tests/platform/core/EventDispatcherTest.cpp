/*
 * Checks the rules a listener may rely on while an event is sent: adding under the same key twice
 * keeps one listener, a dispatch skips what is removed meanwhile and leaves what is added for the
 * next one, and bubbling climbs a parent chain that later reparenting does not change. The tests
 * append names to a log, which shows the order, or add distinct amounts to a counter, which shows
 * who was called. Several listeners change the dispatcher or the display tree from inside a
 * dispatch, where lifetimes matter.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace {

using fw::Event;
using fw::EventDispatcher;
using fw::ListenerKey;

TEST(EventDispatcherTest, SameKeyTwiceIsOneListenerAndRemovalWorks) {
    EventDispatcher d;
    int calls = 0;
    int owner = 0;
    d.addEventListener("ping", ListenerKey(&owner, "onPing"), [&](Event&) { ++calls; });
    // The first callback registered under a key stays: this repeat is dropped, so the dispatch
    // adds 1 + 10 = 11.
    d.addEventListener("ping", ListenerKey(&owner, "onPing"), [&](Event&) { calls += 100; });
    d.addEventListener("ping", ListenerKey(&owner, "other"), [&](Event&) { calls += 10; });
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, 11);

    d.removeEventListener("ping", ListenerKey(&owner, "onPing"));
    EXPECT_TRUE(d.hasEventListener("ping"));
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, 21);

    // Adding without a key returns one made for this listener. It does not belong to `owner`, so
    // removeEventListenersOf drops "other" and leaves this one: 21 + 1000 = 1021.
    ListenerKey token = d.addEventListener("ping", [&](Event&) { calls += 1000; });
    d.removeEventListenersOf(&owner);
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, 1021);
    d.removeEventListener("ping", token);
    EXPECT_FALSE(d.hasEventListener("ping"));
}

TEST(EventDispatcherTest, DataTargetAndTypeReachTheListener) {
    EventDispatcher d;
    std::string seen;
    int value = 0;
    EventDispatcher* target = nullptr;
    d.addEventListener("score", [&](Event& e) {
        seen = e.type();
        value = e.dataAs<int>();
        target = e.target();
    });
    d.dispatchEventWith("score", false, 42);
    EXPECT_EQ(seen, "score");
    EXPECT_EQ(value, 42);
    EXPECT_EQ(target, &d);
}

// Snapshot rules: each case changes the listener list from inside the first listener.
struct SnapshotCase {
    const char* name;
    bool removeSecond;
    bool addThird;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
};

TEST(EventDispatcherTest, DispatchWalksASnapshot) {
    // Removal counts at once, addition from the next dispatch. In "both", `a` drops `b` before its
    // turn and adds `c`: the first log is just a, the second is a, c.
    const SnapshotCase cases[] = {
        {"remove a later listener", true, false, {"a"}, {"a"}},
        {"add a listener", false, true, {"a", "b"}, {"a", "b", "c"}},
        {"both", true, true, {"a"}, {"a", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventDispatcher d;
        std::vector<std::string> log;
        // Limits the change to the first dispatch, so the second one shows the list that the
        // change left.
        bool changed = false;
        d.addEventListener("e", ListenerKey(&d, "a"), [&](Event&) {
            log.push_back("a");
            if (changed) {
                return;
            }
            changed = true;
            if (c.removeSecond) {
                d.removeEventListener("e", ListenerKey(&d, "b"));
            }
            if (c.addThird) {
                d.addEventListener("e", ListenerKey(&d, "c"), [&](Event&) { log.push_back("c"); });
            }
        });
        // Registered after `a`, so it is still waiting when `a` runs and can be removed before its
        // turn.
        d.addEventListener("e", ListenerKey(&d, "b"), [&](Event&) { log.push_back("b"); });
        d.dispatchEventWith("e");
        EXPECT_EQ(log, c.firstDispatch);
        log.clear();
        d.dispatchEventWith("e");
        EXPECT_EQ(log, c.secondDispatch);
    }
}

TEST(EventDispatcherTest, ListenerRemovingItselfKeepsItsClosureAlive) {
    EventDispatcher d;
    auto payload = std::make_shared<std::string>("alive");
    std::string seen;
    // `payload` is captured by value and the test's own pointer is reset below, so the closure is
    // its last owner. Removing the listeners drops the list's hold on the running closure; the
    // dispatch must keep it until the call returns, or `*payload` would read freed memory.
    d.addEventListener("e", ListenerKey(&d, "self"), [&d, payload, &seen](Event&) {
        d.removeEventListeners();
        seen = *payload;  // the closure must still exist here
    });
    payload.reset();
    d.dispatchEventWith("e");
    EXPECT_EQ(seen, "alive");
}

struct BubbleCase {
    const char* name;
    bool bubbles;
    std::string stopAt;  // "" none, else the object whose listener stops
    // Matters only when stopAt names an object: it picks stopImmediatePropagation over
    // stopPropagation.
    bool immediate;
    std::vector<std::string> expected;
};

TEST(EventDispatcherTest, BubblesThroughDisplayParents) {
    const BubbleCase cases[] = {
        {"not bubbling", false, "", false, {"leaf", "leaf2"}},
        {"bubbles to the root", true, "", false, {"leaf", "leaf2", "mid", "root"}},
        {"stopPropagation finishes the current object", true, "leaf", false, {"leaf", "leaf2"}},
        {"stopImmediatePropagation stops at once", true, "leaf", true, {"leaf"}},
        {"stopped in the middle", true, "mid", false, {"leaf", "leaf2", "mid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<fw::Sprite>();
        auto mid = std::make_shared<fw::Sprite>();
        auto leaf = std::make_shared<fw::Sprite>();
        root->addChild(mid);
        mid->addChild(leaf);
        std::vector<std::string> log;
        fw::EventDispatcher* currentAtMid = nullptr;
        auto listen = [&](fw::DisplayObject& o, const std::string& name) {
            // `name` is copied because the listener outlives the argument, a temporary string made
            // for this call; the rest is captured by reference and outlives the dispatch below.
            o.addEventListener("hit", ListenerKey(&o, name), [&, name](Event& e) {
                log.push_back(name);
                if (name == "mid") {
                    currentAtMid = e.currentTarget();
                    // Reparenting during the dispatch does not change the chain already walked.
                    root->removeChild(mid.get());
                }
                if (name == c.stopAt) {
                    c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
                }
            });
        };
        listen(*leaf, "leaf");
        // A second listener on the same object tells the two stops apart: after a plain stop at
        // the leaf it still runs, after an immediate one it does not.
        leaf->addEventListener("hit", ListenerKey(leaf.get(), "second"),
                               [&](Event&) { log.push_back("leaf2"); });
        listen(*mid, "mid");
        listen(*root, "root");
        leaf->dispatchEventWith("hit", c.bubbles);
        EXPECT_EQ(log, c.expected);
        // Where the event did not reach mid, currentAtMid is still null. Where it did, the current
        // target is mid although the dispatch started at the leaf.
        if (std::find(log.begin(), log.end(), "mid") != log.end()) {
            EXPECT_EQ(currentAtMid, mid.get());
        }
    }
}

TEST(EventDispatcherTest, ParentDestroyedDuringBubblingIsStillSafe) {
    auto holder = std::make_shared<fw::Sprite>();
    auto parent = std::make_shared<fw::Sprite>();
    auto child = std::make_shared<fw::Sprite>();
    holder->addChild(parent);
    parent->addChild(child);
    // Watches the parent without owning it, so the test can tell that it was destroyed and not
    // merely detached.
    std::weak_ptr<fw::Sprite> weakParent = parent;
    int parentCalls = 0;
    parent->addEventListener("hit", [&](Event&) { ++parentCalls; });
    child->addEventListener("hit", [&](Event&) {
        holder->removeChildren(0, -1, true);  // drops the last owner of parent
    });
    parent.reset();
    child->dispatchEventWith("hit", true);
    // The chain was fixed and held: the parent is still called (its listeners went with dispose).
    EXPECT_EQ(parentCalls, 0);
    // Whatever the dispatch holds while it runs, it must let go on return, otherwise the parent
    // would still be alive here.
    EXPECT_TRUE(weakParent.expired());
}

}  // namespace
