/*
 * Checks the geometry, touch handling and disposal of a display object, with quads and sprites
 * standing in as the concrete types. The transform test puts one quad through several positions,
 * pivots, scales and turns and asks the same questions of each: bounds, size, hits and a round
 * trip of coordinates. The remaining tests cover value ranges, sizes set through the scale, hit
 * tests with and without touch rules, and what dispose cleans up.
 */
#include "platform/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace {

using fw::Point;
using fw::Quad;
using fw::Rectangle;
using fw::Sprite;

constexpr double kPi = std::numbers::pi;

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

// A 40 x 20 quad in a parent at (100, 50), transformed per case. Bounds are asked in the parent's
// space; the probes are parent points that must (or must not) hit the quad.
struct TransformCase {
    const char* name;
    double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    Rectangle bounds;
    Point inside;
    Point outside;
};

TEST(DisplayObjectTest, BoundsAndHitTestUnderTransforms) {
    // The pivot is subtracted first, then scale, rotation and position apply. For the turn about
    // the pivot, the corners run from -20 to 20 and -10 to 10 once (20, 10) is taken off; a
    // quarter turn maps (x, y) to (-y, x), which gives a box from (-10, -20) that is 20 wide and
    // 40 high. Probes lie about one unit to either side of an edge, so a small error in a
    // transform shows.
    const TransformCase cases[] = {
        {"plain", 10, 5, 0, 0, 1, 1, 0, {10, 5, 40, 20}, {49, 24}, {51, 10}},
        {"pivot at the centre", 10, 5, 20, 10, 1, 1, 0, {-10, -5, 40, 20}, {-9, -4}, {31, 0}},
        {"scaled by two", 0, 0, 0, 0, 2, 2, 0, {0, 0, 80, 40}, {79, 39}, {81, 10}},
        {"mirrored horizontally", 0, 0, 0, 0, -1, 1, 0, {-40, 0, 40, 20}, {-39, 10}, {1, 10}},
        {"mirrored both ways", 0, 0, 0, 0, -1, -1, 0, {-40, -20, 40, 20}, {-39, -19}, {1, 1}},
        {"quarter turn", 0, 0, 0, 0, 1, 1, kPi / 2, {-20, 0, 20, 40}, {-19, 39}, {1, 10}},
        {"quarter turn about the pivot", 0, 0, 20, 10, 1, 1, kPi / 2, {-10, -20, 20, 40}, {-9, 19}, {11, 0}},
        {"half turn mirrored", 0, 0, 0, 0, -1, 1, kPi, {0, -20, 40, 20}, {39, -19}, {-1, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Sprite>();
        auto parent = std::make_shared<Sprite>();
        auto q = std::make_shared<Quad>(40, 20);
        root->addChild(parent);
        parent->addChild(q);
        parent->setPosition(100, 50);
        q->setPosition(c.x, c.y);
        q->setPivot(c.pivotX, c.pivotY);
        q->setScaleX(c.scaleX);
        q->setScaleY(c.scaleY);
        q->setRotation(c.rotation);
        expectRect(q->getBounds(parent.get()), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);
        // With no target the bounds are in the space of the root, which is not moved itself, so
        // just the parent's (100, 50) is added.
        Rectangle global = q->getBounds(nullptr);
        expectRect(global, c.bounds.x + 100, c.bounds.y + 50, c.bounds.width, c.bounds.height);
        // Width and height describe the box in the parent's space: after a quarter turn the 40 x
        // 20 quad is 20 wide and 40 high.
        EXPECT_NEAR(q->width(), c.bounds.width, 1e-9);
        EXPECT_NEAR(q->height(), c.bounds.height, 1e-9);
        // The point is in the parent's own space, so the parent's position plays no part.
        EXPECT_EQ(parent->hitTest(c.inside), q.get());
        EXPECT_EQ(parent->hitTest(c.outside), nullptr);
        // local -> global -> local round trip
        Point g = q->localToGlobal({3, 4});
        Point back = q->globalToLocal(g);
        EXPECT_NEAR(back.x, 3, 1e-9);
        EXPECT_NEAR(back.y, 4, 1e-9);
        // bounds of the parent in the quad's own space hold the quad's rectangle
        expectRect(q->getBounds(q.get()), 0, 0, 40, 20);
    }
}

TEST(DisplayObjectTest, RotationIsKeptInRangeAndAlphaClamped) {
    struct Case {
        double in;
        double rotation;
    };
    // Angles outside the range lose whole turns: 3/2 pi - 2 pi = -1/2 pi, and -5/2 pi + 2 pi =
    // -1/2 pi. Both ends are kept as given, so pi and -pi are not folded into one. The last case
    // is about half a billion turns away, out of practical reach for a loop that takes off one
    // turn at a time.
    const Case cases[] = {{0.5, 0.5},
                          {kPi, kPi},
                          {-kPi, -kPi},
                          {3 * kPi / 2, -kPi / 2},
                          {-5 * kPi / 2, -kPi / 2},
                          {1e9 * kPi + 0.25, std::remainder(1e9 * kPi + 0.25, 2 * kPi)}};
    Quad q(1, 1);
    for (const auto& c : cases) {
        q.setRotation(c.in);
        EXPECT_NEAR(q.rotation(), c.rotation, 1e-9) << c.in;
        EXPECT_GE(q.rotation(), -kPi);
        EXPECT_LE(q.rotation(), kPi);
    }
    q.setAlpha(1.5);
    EXPECT_EQ(q.alpha(), 1.0);
    q.setAlpha(-0.5);
    EXPECT_EQ(q.alpha(), 0.0);
}

TEST(DisplayObjectTest, SettingSizeScales) {
    auto parent = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(40, 20);
    parent->addChild(q);
    q->setWidth(100);
    q->setHeight(10);
    // The size is turned into a scale over the quad's own size: 100 / 40 = 2.5 and 10 / 20 = 0.5.
    EXPECT_DOUBLE_EQ(q->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(q->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(q->width(), 100);
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);  // nothing to measure: the scale stays
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1.0);
}

TEST(DisplayObjectTest, TouchHitTestSkipsInvisibleAndUntouchableAndCanBeOverridden) {
    // A round hit area, as a round button has.
    class Ring : public Quad {
    public:
        Ring() : Quad(100, 100) {}
        fw::DisplayObject* hitTest(const Point& p, bool forTouch) override {
            // Visibility and touchability count for touches alone; a plain shape query still finds
            // a hidden or untouchable ring.
            if (forTouch && (!visible() || !touchable())) {
                return nullptr;
            }
            double dx = p.x - 50;
            double dy = p.y - 50;
            // The radius is 50, compared squared to spare a root. The corner probe (2, 2) gives 48
            // * 48 * 2 = 4608, beyond 2500, so the hit falls through to the quad below.
            return dx * dx + dy * dy < 2500 ? this : nullptr;
        }
    };
    auto root = std::make_shared<Sprite>();
    auto below = std::make_shared<Quad>(100, 100);
    auto ring = std::make_shared<Ring>();
    root->addChild(below);
    root->addChild(ring);
    struct Step {
        const char* name;
        std::function<void()> change;
        Point at;
        fw::DisplayObject* forTouch;
        fw::DisplayObject* shapeOnly;
    };
    // Changes add up from step to step, so the order matters: below is still invisible in the last
    // step, and the ring is made touchable again there to show that the parent's flag alone blocks
    // the touch.
    const Step steps[] = {
        {"centre hits the ring", [] {}, {50, 50}, ring.get(), ring.get()},
        {"corner is outside the ring", [] {}, {2, 2}, below.get(), below.get()},
        {"untouchable ring", [&] { ring->setTouchable(false); }, {50, 50}, below.get(), ring.get()},
        {"invisible below", [&] { below->setVisible(false); }, {50, 50}, nullptr, ring.get()},
        {"untouchable parent",
         [&] {
             ring->setTouchable(true);
             root->setTouchable(false);
         },
         {50, 50},
         nullptr,
         ring.get()},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(root->hitTest(s.at, true), s.forTouch);
        EXPECT_EQ(root->hitTest(s.at), s.shapeOnly);
    }
}

TEST(DisplayObjectTest, TransformBetweenUnrelatedTreesIsAnError) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    // Two separate roots share no ancestor through which a matrix could be built.
    EXPECT_THROW(a->getTransformationMatrix(b.get()), std::invalid_argument);
}

TEST(DisplayObjectTest, DisposeRemovesAnimationsFromEveryClockAndListeners) {
    fw::Juggler main;
    fw::Juggler game;
    auto q = std::make_shared<Quad>(1, 1);
    // The quad is on two clocks that know nothing of each other, and dispose has to reach both
    // without being told of either.
    main.tween(q, 1.0, {{"x", 10}});
    game.tween(q, 1.0, {{"y", 10}});
    q->addEventListener("ping", [](fw::Event&) {});
    q->dispose();
    EXPECT_FALSE(main.containsTweens(q.get()));
    EXPECT_FALSE(game.containsTweens(q.get()));
    EXPECT_FALSE(q->hasEventListener("ping"));
    EXPECT_TRUE(q->isDisposed());
}

}  // namespace
