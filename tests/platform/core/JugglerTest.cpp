/*
 * Checks the clock that drives animations: what is added to it receives the seconds of each
 * advance, and delayed calls, tweens and nested clocks are driven the same way. Objects may add or
 * remove others, or themselves, while an advance is running; what is added then waits for the next
 * one. Handles, owners and display targets can end before or after the clock, so several tests
 * check what is left active as well as what was called. Time is passed in by the tests, so nothing
 * here waits.
 */
#include "platform/core/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DelayedCall.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace {

// Counts advances; optionally runs an action inside its advance.
class Probe : public fw::IAnimatable {
public:
    void advanceTime(double seconds) override {
        ++calls;
        total += seconds;
        if (action) {
            action();
        }
    }
    int calls = 0;
    double total = 0.0;
    std::function<void()> action;
};

TEST(JugglerTest, AddRemoveContainsAndElapsedTime) {
    fw::Juggler j;
    auto p = std::make_shared<Probe>();
    j.add(p);
    j.add(p);  // once only
    EXPECT_TRUE(j.contains(p.get()));
    j.advanceTime(0.25);
    j.advanceTime(0.5);
    // Two advances, two calls: a probe registered twice would have counted 4.
    EXPECT_EQ(p->calls, 2);
    EXPECT_DOUBLE_EQ(j.elapsedTime(), 0.75);
    j.remove(p.get());
    EXPECT_FALSE(j.contains(p.get()));
    j.advanceTime(1.0);
    EXPECT_EQ(p->calls, 2);
    j.add(p);
    j.purge();
    EXPECT_EQ(j.numObjects(), 0u);
}

TEST(JugglerTest, ChangesDuringAnAdvanceAreSafe) {
    fw::Juggler j;
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    auto late = std::make_shared<Probe>();
    std::weak_ptr<Probe> weakA = a;
    // The action captures this raw pointer: a captured shared_ptr would make the probe own itself,
    // and it would not be destroyed.
    Probe* rawA = a.get();
    // a removes itself (its last owner) and b, and adds `late`, all during its own advance.
    a->action = [&] {
        j.remove(rawA);
        j.remove(b.get());
        j.add(late);
    };
    // The clock becomes the sole owner, so it has to keep the probe alive until its advance
    // returns, even though the action removes it.
    j.add(std::move(a));
    // Added after `a`, so its turn is still to come when `a` removes it, and it gets no call.
    j.add(b);
    j.advanceTime(0.1);
    EXPECT_TRUE(weakA.expired());
    EXPECT_EQ(b->calls, 0);
    EXPECT_EQ(late->calls, 0);  // added meanwhile: starts with the next advance
    j.advanceTime(0.1);
    EXPECT_EQ(late->calls, 1);
}

TEST(JugglerTest, NestedClocksAdvanceTogether) {
    fw::Juggler main;
    auto game = std::make_shared<fw::Juggler>();
    auto p = std::make_shared<Probe>();
    game->add(p);
    // A Juggler can be added to another like any animatable, so advancing the outer clock advances
    // the inner one by the same seconds.
    main.add(game);
    main.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(p->total, 0.5);
    EXPECT_DOUBLE_EQ(game->elapsedTime(), 0.5);
}

struct DelayedCase {
    const char* name;
    double delay;
    // 1 goes through delayedCall, other values through repeatCall, where 0 repeats until
    // cancelled.
    int repeatCount;
    std::vector<double> steps;
    int expectedCalls;
    // With repeatCount 1 the cancel comes before the first step; otherwise it comes after the
    // advance that made the first call.
    bool cancelAfterFirst;
    bool activeAtEnd;
};

TEST(JugglerTest, DelayedCallsFireCancelAndRepeat) {
    // A step of 1.5 over a delay of 0.5 owes three calls and makes them in one advance. A zero
    // delay gives no such count, so it is held to one call per advance: two steps give 2.
    const DelayedCase cases[] = {
        {"fires once after its delay", 1.0, 1, {0.5, 0.49, 0.01, 5.0}, 1, false, false},
        {"not before its delay", 1.0, 1, {0.5, 0.49}, 0, false, true},
        {"cancel before it fires", 1.0, 1, {1.0}, 0, true, false},
        {"repeats three times", 0.5, 3, {0.5, 0.5, 0.5, 0.5}, 3, false, false},
        {"a long step covers several repeats", 0.5, 3, {1.5}, 3, false, false},
        {"forever until cancelled", 0.5, 0, {0.5, 0.5, 0.5}, 1, true, false},
        {"zero delay forever fires once per advance", 0.0, 0, {0.1, 0.1}, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Juggler j;
        int calls = 0;
        fw::DelayedCallHandle h;
        h = c.repeatCount == 1 ? j.delayedCall([&] { ++calls; }, c.delay)
                               : j.repeatCall([&] { ++calls; }, c.delay, c.repeatCount);
        if (c.cancelAfterFirst && c.repeatCount == 1) {
            h.cancel();
        }
        for (double s : c.steps) {
            j.advanceTime(s);
            if (c.cancelAfterFirst && calls == 1) {
                h.cancel();
            }
        }
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(h.isActive(), c.activeAtEnd);
    }
}

TEST(JugglerTest, HandleReportsRepeatCountAndOutlivesItsClock) {
    fw::DelayedCallHandle h;
    {
        fw::Juggler j;
        h = j.repeatCall([] {}, 1.0, 3);
        // Counts the calls still to come: 3 at first, 2 after one has fired.
        EXPECT_EQ(h.repeatCount(), 3);
        j.advanceTime(1.0);
        EXPECT_EQ(h.repeatCount(), 2);
        EXPECT_TRUE(h.isActive());
    }
    // The clock is destroyed by now; the handle must notice that without reaching into it.
    EXPECT_FALSE(h.isActive());
    h.cancel();  // harmless
}

TEST(JugglerTest, OwnerGuardedCallIsSkippedOnceTheOwnerIsGone) {
    fw::Juggler j;
    auto owner = std::make_shared<int>(1);
    int calls = 0;
    // The owner is not kept alive by the call: after the reset it is gone, so the step of 2.0
    // passes the delay of 1.0 without firing.
    auto h = j.delayedCall([&] { ++calls; }, 1.0, owner);
    owner.reset();
    j.advanceTime(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.isActive());
}

TEST(JugglerTest, ThrowingCallbackGoesToTheErrorHandlerAndTheClockGoesOn) {
    std::vector<std::string> errors;
    // The handler belongs to no single clock, so the earlier one is kept and put back before the
    // checks.
    auto previous = fw::UncaughtErrors::setHandler([&](const std::string& where, std::exception_ptr e) {
        errors.push_back(where + ": " + fw::UncaughtErrors::describe(e));
    });
    fw::Juggler j;
    int later = 0;
    j.delayedCall([] { throw std::runtime_error("boom"); }, 0.1);
    j.delayedCall([&] { ++later; }, 0.1);
    j.advanceTime(0.2);
    fw::UncaughtErrors::setHandler(previous);
    EXPECT_EQ(errors, (std::vector<std::string>{"delayed call: boom"}));
    EXPECT_EQ(later, 1);
}

TEST(JugglerTest, RemoveTweensLeavesOtherTargetsAndDelayedCalls) {
    fw::Juggler j;
    auto a = std::make_shared<fw::Quad>(10, 10);
    auto b = std::make_shared<fw::Quad>(10, 10);
    j.tween(a, 1.0, {{"x", 100}});
    j.tween(b, 1.0, {{"x", 100}});
    int calls = 0;
    j.delayedCall([&] { ++calls; }, 0.5);
    EXPECT_TRUE(j.containsTweens(a.get()));
    j.removeTweens(a.get());
    EXPECT_FALSE(j.containsTweens(a.get()));
    // One full second ends b's tween at 100; a's was removed before any advance, so its x stays 0.
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(a->x(), 0.0);
    EXPECT_DOUBLE_EQ(b->x(), 100.0);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// A display object whose display part is not its first base.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
// Tagged comes first, so in the usual layout the Quad part sits at another address than the
// object's start. A search comparing unconverted addresses would miss it.
class TaggedQuad : public Tagged, public fw::Quad {
public:
    TaggedQuad() : fw::Quad(1, 1) {}
};

TEST(JugglerTest, AnimationsAreFoundFromAnyPointerToTheObject) {
    fw::Juggler j;
    auto q = std::make_shared<TaggedQuad>();
    int calls = 0;
    j.tween(q, 1.0, {{"x", 10}});
    j.delayedCall([&] { ++calls; }, 0.5, q);
    const fw::DisplayObject* asDisplay = q.get();
    EXPECT_TRUE(j.containsTweens(asDisplay));
    EXPECT_TRUE(j.containsTweens(q));
    q->dispose();  // through the DisplayObject part
    // Disposing ends the tween and the guarded call although `q` still owns the object, so the
    // advance below makes no call and leaves the clock empty.
    EXPECT_FALSE(j.containsTweens(q.get()));
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(j.numObjects(), 0u);
}

}  // namespace
