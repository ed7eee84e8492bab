/*
 * Drives tweens by hand through a juggler, which acts as the clock: a test advances it by fixed
 * amounts and reads the target's values after each step. The steps are fractions such as 0.5 and
 * 0.25, so progress can be worked out exactly. Besides values and callbacks, the tests cover
 * lifetime: when a finished tween leaves its clock, and what happens when the target goes away
 * before or during a step.
 */
#include "platform/core/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace {

using fw::Juggler;
using fw::Quad;
using fw::Tween;

TEST(TweenTest, AnimatesNamedPropertiesWithCallbacksInOrder) {
    Juggler j;
    auto q = std::make_shared<Quad>(10, 10);
    q->setX(10);
    std::vector<std::string> log;
    auto t = j.tween(q, 1.0, {{"x", 110}, {"alpha", 0.0}});
    t->setDelay(0.5)
        .onStart([&] { log.push_back("start x=" + std::to_string(static_cast<int>(q->x()))); })
        .onUpdate([&](double p) { log.push_back("update " + std::to_string(static_cast<int>(p * 100))); })
        .onComplete([&] { log.push_back("complete"); });
    j.advanceTime(0.5);  // delay only
    EXPECT_TRUE(log.empty());
    q->setX(20);  // start values are read when the delay is over
    // The tween runs from 20, not from the 10 set before it was created: 20 + (110 - 20) * 0.5 =
    // 65.
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(q->x(), 65.0);
    EXPECT_DOUBLE_EQ(q->alpha(), 0.5);
    j.advanceTime(0.75);  // overshoot clamps at the end value
    EXPECT_DOUBLE_EQ(q->x(), 110.0);
    EXPECT_DOUBLE_EQ(q->alpha(), 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"start x=20", "update 50", "update 100", "complete"}));
    // The local pointer keeps the finished tween alive, so its address can still be looked up
    // here.
    EXPECT_FALSE(j.contains(t.get()));
}

struct RepeatCase {
    const char* name;
    // Total number of runs, the first included; 0 repeats without end.
    int repeatCount;
    bool reverse;
    double repeatDelay;
    std::vector<double> expectedX;  // after each 0.5 s step
    // A repeat is counted when a run ends and another is to follow. The last run reports
    // completion instead, so two runs give one repeat.
    int expectedRepeats;
    bool completes;
};

TEST(TweenTest, RepeatWithAndWithoutReverse) {
    // In the last row the steps end at 0.5, 1.0, 1.5, 2.0 and 2.5 s: the first run reaches 100 at
    // 1.0, the delay holds it there until 1.5, and the way back passes 50 and ends at 0. In the
    // endless row, runs end at 1, 2 and 3 s, which makes three repeats.
    const RepeatCase cases[] = {
        {"twice forwards", 2, false, 0.0, {50, 100, 50, 100, 100}, 1, true},
        {"twice reversed", 2, true, 0.0, {50, 100, 50, 0, 0}, 1, true},
        {"forever reversed", 0, true, 0.0, {50, 100, 50, 0, 50, 100}, 3, false},
        {"repeat delay holds the end", 2, true, 0.5, {50, 100, 100, 50, 0}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Juggler j;
        auto q = std::make_shared<Quad>(10, 10);
        int repeats = 0;
        bool completed = false;
        auto t = j.tween(q, 1.0, {{"x", 100}});
        t->setRepeatCount(c.repeatCount).setReverse(c.reverse).setRepeatDelay(c.repeatDelay);
        t->onRepeat([&] { ++repeats; }).onComplete([&] { completed = true; });
        for (std::size_t i = 0; i < c.expectedX.size(); ++i) {
            j.advanceTime(0.5);
            EXPECT_NEAR(q->x(), c.expectedX[i], 1e-9) << "step " << i;
        }
        EXPECT_EQ(repeats, c.expectedRepeats);
        EXPECT_EQ(completed, c.completes);
    }
}

TEST(TweenTest, DisposedTargetDropsItsTweenWithoutTouchingIt) {
    Juggler j;
    auto parent = std::make_shared<fw::Sprite>();
    auto q = std::make_shared<Quad>(10, 10);
    parent->addChild(q);
    std::weak_ptr<Quad> weak = q;
    bool completed = false;
    auto t = j.tween(q, 1.0, {{"x", 100}});
    t->onComplete([&] { completed = true; });
    j.advanceTime(0.25);
    // Dispose removes it from every clock; dropping the last owner frees it.
    q->removeFromParent(true);
    EXPECT_FALSE(j.containsTweens(q.get()));
    q.reset();
    EXPECT_TRUE(weak.expired());
    j.advanceTime(1.0);
    EXPECT_FALSE(completed);

    // A tween on another clock whose target is simply destroyed finishes silently.
    auto other = std::make_shared<Quad>(5, 5);
    auto lone = Tween::create(other, 1.0);
    lone->animate("y", 10).onComplete([&] { completed = true; });
    j.add(lone);
    other.reset();
    // Half a second is less than the tween's duration of one second, so it leaves the clock
    // because its target is gone, not because its time is up.
    j.advanceTime(0.5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(j.contains(lone.get()));
}

TEST(TweenTest, TargetDisposingItselfInAnUpdateIsSafe) {
    Juggler j;
    auto parent = std::make_shared<fw::Sprite>();
    auto q = std::make_shared<Quad>(10, 10);
    parent->addChild(q);
    auto t = j.tween(q, 1.0, {{"x", 100}});
    Quad* raw = q.get();
    q.reset();  // the parent is the only owner now
    // The callback destroys the target in the middle of the tween's own step, so whatever the
    // tween does after the callback must not depend on the parent keeping the quad alive.
    t->onUpdate([&](double) { parent->removeChildren(0, -1, true); });
    j.advanceTime(0.5);
    EXPECT_EQ(parent->numChildren(), 0);
    j.advanceTime(0.5);
    EXPECT_FALSE(j.contains(t.get()));
    (void)raw;
}

TEST(TweenTest, GetterSetterRoundToIntAndNextTween) {
    Juggler j;
    auto holder = std::make_shared<double>(0.0);
    // The lambdas capture a bare pointer and so own nothing; it stays valid because holder
    // outlives both tweens' steps.
    double* field = holder.get();
    auto first = Tween::create(holder, 1.0, "easeIn");
    first->animate([field] { return *field; }, [field](double v) { *field = v; }, 10.0).setRoundToInt(true);
    auto second = Tween::create(holder, 1.0);
    second->animate([field] { return *field; }, [field](double v) { *field = v; }, 0.0);
    // Just the first tween is put on the clock; the second joins when the first completes. It then
    // starts from the 10 it finds, which gives 5 halfway to 0.
    first->setNextTween(second);
    j.add(first);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(*field, 1.0);  // 10 * 0.125 rounded
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(*field, 10.0);
    EXPECT_TRUE(j.contains(second.get()));
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(*field, 5.0);
}

TEST(TweenTest, UnknownPropertyIsAnError) {
    auto q = std::make_shared<Quad>(1, 1);
    auto t = Tween::create(q, 1.0);
    EXPECT_THROW(t->animate("colour", 1.0), std::invalid_argument);
    // The name "x" works for a quad, so it is the target's type that makes it fail here; such
    // targets need a getter and a setter.
    auto plain = std::make_shared<int>(0);
    auto u = Tween::create(plain, 1.0);
    EXPECT_THROW(u->animate("x", 1.0), std::invalid_argument);
}

}  // namespace
