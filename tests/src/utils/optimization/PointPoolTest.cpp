/*
 * Checks a pool that hands out shared points and takes them back for reuse. getNew() cuts its
 * coordinates to whole numbers, and recycle() puts a point on a stack from which the latest comes
 * out first.
 */
#include "utils/optimization/PointPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zindo {
namespace {

TEST(PointPoolTest, StoresWholeNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut towards zero, NaN and infinity become 0, and larger values wrap modulo
    // 2^32 into the signed 32-bit range: 2147483648 turns into -2147483648.
    const struct {
        double x, y;
        double px, py;
    } cases[] = {
        {3.7, -2.5, 3, -2},        {0.9, -0.9, 0, 0},
        {std::nan(""), inf, 0, 0}, {2147483648.0, -1e20, -2147483648.0, -1661992960},
        {12, -7, 12, -7},
    };
    PointPool pool;
    for (const auto& c : cases) {
        auto p = pool.getNew(c.x, c.y);
        EXPECT_EQ(p->x, c.px) << c.x;
        EXPECT_EQ(p->y, c.py) << c.y;
        // Negative zero equals zero in a comparison, so only the sign bit can reveal it.
        EXPECT_FALSE(std::signbit(p->x) && p->x == 0) << "no negative zero for " << c.x;
        pool.recycle(p);  // a recycled point comes back whole too
    }
    auto fresh = PointPool().getNew();
    EXPECT_EQ(*fresh, fw::Point(0, 0));
    // Values written afterwards stay real.
    fresh->x = 1.25;
    EXPECT_EQ(fresh->x, 1.25);
}

TEST(PointPoolTest, LastRecycledComesOutFirst) {
    PointPool pool;
    auto p = pool.getNew(5, 5);
    pool.recycle(p);
    EXPECT_EQ(*p, fw::Point(0, 0));  // reads (0, 0) until handed out again
    auto again = pool.getNew(1, 2);
    EXPECT_EQ(again.get(), p.get());
    EXPECT_EQ(*again, fw::Point(1, 2));

    auto a = pool.getNew();
    auto b = pool.getNew();
    pool.recycle(a);
    pool.recycle(b);
    EXPECT_EQ(pool.freePointCount(), 2);
    EXPECT_EQ(pool.getNew().get(), b.get());
    EXPECT_EQ(pool.getNew().get(), a.get());
    EXPECT_EQ(pool.freePointCount(), 0);
    EXPECT_EQ(pool.capacity(), 2u);  // the stack keeps its largest size

    // The pool accepts a point it did not create and ignores null, so the next getNew() returns
    // the foreign point.
    auto foreign = std::make_shared<fw::Point>(9, 9);
    pool.recycle(foreign);
    pool.recycle(nullptr);
    EXPECT_EQ(pool.getNew(3, 3).get(), foreign.get());
}

TEST(PointPoolTest, CleanKeepsHandedOutPointsValid) {
    PointPool pool;
    auto kept = pool.getNew(4, 4);
    // Leaves one free point in the pool, so that clean() has something to drop.
    pool.recycle(pool.getNew());
    pool.clean();
    EXPECT_EQ(pool.freePointCount(), 0);
    EXPECT_EQ(*kept, fw::Point(4, 4));
    pool.recycle(kept);
    EXPECT_EQ(pool.getNew(6, 7).get(), kept.get());
}

}  // namespace
}  // namespace zindo
