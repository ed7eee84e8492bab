/*
 * Checks that equal seeds give equal sequences through mixed calls, and that values stay in range.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomTest, SameSeedSameSequenceAndValuesInRange) {
    fw::Random a(7);
    fw::Random b(7);
    fw::Random c(8);
    bool differs = false;
    std::vector<int> hits(5, 0);
    for (int i = 0; i < 2000; ++i) {
        double x = a.nextDouble();
        EXPECT_EQ(x, b.nextDouble());
        differs = differs || x != c.nextDouble();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        int k = a.nextInt(3, 7);
        // The bounds may come in either order, and both are included.
        EXPECT_EQ(k, b.nextInt(7, 3));
        ASSERT_GE(k, 3);
        ASSERT_LE(k, 7);
        ++hits[static_cast<std::size_t>(k - 3)];
        c.nextInt(3, 7);
    }
    EXPECT_TRUE(differs);
    for (int h : hits) {
        // 2000 draws over 5 values average 400 each, so 300 leaves room for chance.
        EXPECT_GT(h, 300);  // every value of the range comes up
    }
    a.seed(7);
    fw::Random fresh(7);
    EXPECT_EQ(a.nextUint32(), fresh.nextUint32());
}

}  // namespace
