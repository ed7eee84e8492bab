/*
 * Checks that centring a pivot also shifts the position, so the object covers the same area of its
 * parent as before.
 */
#include "utils/GraphicsUtils.h"

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace zindo {
namespace {

TEST(GraphicsUtilsTest, CentresThePivotWithoutMovingTheObject) {
    const struct {
        double x, y, pivotX, pivotY;
    } cases[] = {{10, 20, 0, 0}, {-5, 7, 30, 10}, {0, 0, 100, 50}};
    for (const auto& c : cases) {
        auto parent = std::make_shared<fw::Sprite>();
        auto quad = std::make_shared<fw::Quad>(100, 50);
        parent->addChild(quad);
        quad->setX(c.x);
        quad->setY(c.y);
        quad->setPivotX(c.pivotX);
        quad->setPivotY(c.pivotY);
        const fw::Rectangle before = quad->getBounds(parent.get());
        GraphicsUtils::centerObject(*quad);
        EXPECT_EQ(quad->pivotX(), 50);
        EXPECT_EQ(quad->pivotY(), 25);
        EXPECT_EQ(quad->getBounds(parent.get()), before) << c.x << "," << c.y;
        // The position moves by the change of the pivot: for x = -5 and pivot 30 it becomes -5 +
        // 50 - 30 = 15.
        EXPECT_EQ(quad->x(), c.x + 50 - c.pivotX);
    }
}

}  // namespace
}  // namespace zindo
