/*
 * Checks two things about obstacle records: what a copy shares with its source, and how records
 * are ordered by their edges. The copy test changes the copy's zone and entry, then reads the
 * source to see which change came through. The same is done for a wall, where addresses tell a
 * shared object from an equal duplicate. The ordering test needs no state beyond two fixed
 * rectangles.
 */
#include <gtest/gtest.h>

#include "game/core/level/ObstacleData.h"
#include "game/core/level/WallObstacleData.h"

namespace zindo {
namespace {

// A copy for one run: its own zone, but the level file's entry and the grid cells are shared, so what a run
// writes into the entry is seen through every copy.
TEST(ObstacleDataTest, CopiesShareTheEntryAndCellsButNotTheZone) {
    auto entry = std::make_shared<ObstacleEntry>();
    entry->x = 10;
    ObstacleData record(fw::Rectangle(0, 0, 20, 20), "coin", 2, entry);
    record.setName("coin_1");
    record.addVisibilityZoneCoord(3, 4);
    auto copy = record.copy();
    copy->changeVisibiltyZone(fw::Rectangle(-50, -50, 100, 100));
    EXPECT_EQ(record.getZone(), fw::Rectangle(0, 0, 20, 20));
    copy->getData().isDiamond = true;
    EXPECT_TRUE(record.getData().isDiamond);
    EXPECT_EQ(copy->getVisibilityZoneCoordList(), record.getVisibilityZoneCoordList());
    EXPECT_EQ(copy->getName(), "coin_1");

    const LineEquation line(1, 0);
    const auto body = OrientedRectangle::defineOrientedRectangleWithEquation({0, 0}, {10, 10}, line, 2);
    WallObstacleData wall(body.getBounds(), body, "basicWall", 1, nullptr);
    wall.setLineEquation(line);
    auto wallCopy = std::static_pointer_cast<WallObstacleData>(wall.copy());
    // Equal addresses mean one shared line equation; the rectangle has its own address but the
    // same corner points.
    EXPECT_EQ(&wallCopy->getLineEquation(), &wall.getLineEquation());
    EXPECT_NE(&wallCopy->getOrientedRectangle(), &wall.getOrientedRectangle());
    EXPECT_EQ(wallCopy->getOrientedRectangle().getVertice(), wall.getOrientedRectangle().getVertice());
}

// a spans x 0 to 10 and y 0 to 30, b spans x 5 to 7 and y -5 to 5. So a is first by left edge (0 <
// 5) but later by right (10 > 7), top (0 > -5) and bottom (30 > 5).
TEST(ObstacleDataTest, OrderingsByEachEdge) {
    const ObstacleData a(fw::Rectangle(0, 0, 10, 30), "coin", 2, nullptr);
    const ObstacleData b(fw::Rectangle(5, -5, 2, 10), "coin", 2, nullptr);
    EXPECT_EQ(ObstacleData::compareObstacleOnLeft(a, b), -1);
    EXPECT_EQ(ObstacleData::compareObstacleOnRight(a, b), 1);
    EXPECT_EQ(ObstacleData::compareObstacleOnTop(a, b), 1);
    EXPECT_EQ(ObstacleData::compareObstacleOnBottom(a, b), 1);
    EXPECT_EQ(ObstacleData::compareObstacleOnLeft(a, a), 0);
}

}  // namespace
}  // namespace zindo
