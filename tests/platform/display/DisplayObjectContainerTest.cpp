/*
 * Checks how a container orders and owns its children and how events travel from the stage down to
 * them. Child order is compared as a list of names, which makes a move or swap visible in one
 * line. The later tests attach a tree to a stage, advance it by hand and count what the listeners
 * heard, including when a listener changes the tree in mid-frame.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {

using fw::Quad;
using fw::Sprite;

std::vector<std::string> names(const fw::DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) {
        out.push_back(ch->name());
    }
    return out;
}

std::shared_ptr<Quad> named(const std::string& n) {
    auto q = std::make_shared<Quad>(10, 10);
    q->setName(n);
    return q;
}

TEST(DisplayObjectContainerTest, ChildListOperations) {
    auto s = std::make_shared<Sprite>();
    auto a = s->addChild(named("a"));
    auto b = s->addChild(named("b"));
    s->addChildAt(named("c"), 0);
    EXPECT_EQ(names(*s), (std::vector<std::string>{"c", "a", "b"}));
    // The index is the place the child has after the move: c, a, b becomes c, b, a.
    s->setChildIndex(a.get(), 2);
    EXPECT_EQ(names(*s), (std::vector<std::string>{"c", "b", "a"}));
    s->swapChildren(a.get(), s->getChildByName("c"));
    EXPECT_EQ(names(*s), (std::vector<std::string>{"a", "b", "c"}));
    // Negative indices count from the end, so -1 is the last child.
    EXPECT_EQ(s->getChildAt(-1)->name(), "c");
    EXPECT_EQ(s->getChildIndex(b.get()), 1);
    EXPECT_TRUE(s->contains(b.get()));
    // A container counts as containing itself.
    EXPECT_TRUE(s->contains(s.get()));

    // Re-adding a child moves it; adding it to another parent takes it from the first.
    s->addChild(a);
    EXPECT_EQ(names(*s), (std::vector<std::string>{"b", "c", "a"}));
    auto other = std::make_shared<Sprite>();
    other->addChild(b);
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(names(*s), (std::vector<std::string>{"c", "a"}));

    auto removed = s->removeChild(a.get());
    EXPECT_EQ(removed, a);
    EXPECT_EQ(a->parent(), nullptr);
    // Removal without the dispose flag leaves the child usable, which is why it can be added again
    // below.
    EXPECT_FALSE(a->isDisposed());
    s->addChild(a);
    // The range 0 to -1 runs to the last child, and true disposes what is removed.
    s->removeChildren(0, -1, true);
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_TRUE(a->isDisposed());
}

TEST(DisplayObjectContainerTest, MisuseThrows) {
    auto s = std::make_shared<Sprite>();
    auto inner = s->addChild(std::make_shared<Sprite>());
    // s already holds inner, so this would close a cycle in which the two own each other.
    EXPECT_THROW(inner->addChild(s), std::invalid_argument);
    EXPECT_THROW(s->addChild(s), std::invalid_argument);
    EXPECT_THROW(s->addChildAt(named("x"), 5), std::invalid_argument);
    EXPECT_THROW(s->addChild(std::shared_ptr<Quad>()), std::invalid_argument);
    EXPECT_THROW(s->getChildAt(3), std::out_of_range);
    EXPECT_EQ(s->removeChild(nullptr), nullptr);
}

TEST(DisplayObjectContainerTest, StageEventsAndFrameEventsReachObjectsOnStage) {
    auto stage = std::make_shared<fw::Stage>(480, 320);
    auto group = std::make_shared<Sprite>();
    // The leaf joins its group before the group is on a stage, so no event is logged here. It
    // comes later, when the group is added, and has to reach a grandchild of the stage.
    auto leaf = group->addChild(named("leaf"));
    std::vector<std::string> log;
    leaf->addEventListener(fw::Event::ADDED_TO_STAGE, [&](fw::Event&) { log.push_back("leaf on stage"); });
    leaf->addEventListener(fw::Event::REMOVED_FROM_STAGE,
                           [&](fw::Event&) { log.push_back("leaf off stage"); });
    double passed = 0;
    leaf->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event& e) { passed += e.dataAs<double>(); });
    stage->advanceTime(0.5);
    EXPECT_EQ(passed, 0.0);  // not on stage yet
    stage->addChild(group);
    stage->advanceTime(0.5);
    EXPECT_EQ(passed, 0.5);
    stage->removeChild(group.get());
    stage->advanceTime(0.5);
    EXPECT_EQ(passed, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf on stage", "leaf off stage"}));
}

TEST(DisplayObjectContainerTest, FrameListenersMayChangeTheTree) {
    auto stage = std::make_shared<fw::Stage>(480, 320);
    auto a = stage->addChild(named("a"));
    auto b = stage->addChild(named("b"));
    int bFrames = 0;
    int lateFrames = 0;
    a->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) {
        stage->removeChildren(0, -1, true);  // disposes b as well as itself
        auto late = stage->addChild(named("late"));
        late->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) { ++lateFrames; });
    });
    b->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) { ++bFrames; });
    // With the local handles gone the stage is the sole owner, so a's listener drops the last
    // outside reference to its own object while it is still running.
    a.reset();
    b.reset();
    stage->advanceTime(0.1);
    EXPECT_EQ(bFrames, 0);
    EXPECT_EQ(lateFrames, 0);  // added during the frame: hears the next one
    stage->advanceTime(0.1);
    // One call, not two: a was disposed in the first frame, so its listener does not run again and
    // adds no second quad.
    EXPECT_EQ(lateFrames, 1);
}

TEST(DisplayObjectContainerTest, BoundsUniteChildren) {
    auto s = std::make_shared<Sprite>();
    EXPECT_EQ(s->getBounds(s.get()), fw::Rectangle(0, 0, 0, 0));
    auto a = s->addChild(std::make_shared<Quad>(10, 10));
    auto b = s->addChild(std::make_shared<Quad>(10, 10));
    a->setPosition(-5, 0);
    b->setPosition(20, 30);
    // The children cover -5 to 5 and 20 to 30 across, 0 to 10 and 30 to 40 down, so the union is
    // 35 wide and 40 high.
    EXPECT_EQ(s->getBounds(s.get()), fw::Rectangle(-5, 0, 35, 40));
    s->setScale(2);
    // Width is measured in the parent's space and includes the object's own scale: 35 * 2 = 70.
    EXPECT_DOUBLE_EQ(s->width(), 70);
}

}  // namespace
