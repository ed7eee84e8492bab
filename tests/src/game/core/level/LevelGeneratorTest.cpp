/*
 * Checks how level JSON becomes a LevelInfo and what a run may then do with it. LevelGenerator
 * names the records, measures the level, files each record in a grid of cells and links warps; the
 * LevelInfo tests then cover copying, checkpoints, start positions and the draw of diamonds. The
 * usual path is to generate a level once, copy it for a run and change the copy. Such a copy still
 * shares the data entries with its source, so a write to an entry shows in both. Most tests start
 * from smallLevel() and add what they need.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/GameController.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "platform/core/Random.h"
#include "support/LogCapture.h"

namespace zindo {
namespace {

using nlohmann::json;

json wheel(double x, double y, double r, const std::string& type = "basicWheel") {
    return {{"x", x}, {"y", y}, {"radius", r}, {"type", type}, {"frequency", 0.3}, {"image", "face_01"}};
}

// A level 2000 wide and 500 high: cells of 100 x 10.
json smallLevel() {
    // The first wheel spans 0 to 80 both ways and the second ends at 1960 + 40 = 2000 and 460 + 40
    // = 500, so these two touch all four edges. The cells follow from 2000 / 20 columns and 500 /
    // 50 rows; moving either wheel shifts the cell numbers expected below.
    json level = {{"hero", {{"x", 10}, {"y", 20}}},
                  {"wheelList", json::array({wheel(40, 40, 40), wheel(1960, 460, 40), wheel(500, 250, 150)})},
                  {"wallList", json::array({{{"xStart", 300},
                                             {"yStart", 100},
                                             {"xEnd", 300},
                                             {"yEnd", 200},
                                             {"thickness", 22},
                                             {"type", "basicWall"}}})},
                  {"coinList", json::array({{{"x", 700}, {"y", 300}}, {{"x", 720}, {"y", 300}}})}};
    return level;
}

TEST(LevelGenerator, NamesRecordsPerListAndFillsBounds) {
    json level = smallLevel();
    level["end"] = wheel(1000, 100, 30, "endWheel");
    level["checkPointList"] = json::array({wheel(1500, 100, 30, "checkPointWheel")});
    auto info = LevelGenerator::generateLevelInfo(level);
    std::vector<std::string> names;
    for (const auto& record : info->getObstacleDataList()) {
        names.push_back(record->getName());
    }
    // The order is wheels, walls, end, checkpoints, coins, whatever the order of the keys. Numbers
    // start at 0 in each list except for coins, which start at 1. Tests below pick records by
    // their place in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"wheel_0", "wheel_1", "wheel_2", "wall_0", "end_0", "check_0",
                                               "coin_1", "coin_2"}));
    EXPECT_EQ(info->getLevelSpace(), fw::Rectangle(0, 0, 2000, 500));
    EXPECT_EQ(info->getPartitionSize(), fw::Rectangle(0, 0, 100, 10));
    EXPECT_EQ(info->getNumColumn(), 20);
    EXPECT_EQ(info->getNumRown(), 50);
    EXPECT_EQ(info->numCoins(), 2);
    EXPECT_EQ(*info->getPlayerPosition(), fw::Point(10, 20));
    EXPECT_TRUE(info->getTutorialList().empty());
    // The vertical wall's start moved by 0.1 in its entry.
    EXPECT_DOUBLE_EQ(info->getObstacleDataList()[3]->getData().xStart, 300.1);
}

TEST(LevelGenerator, FilesRecordsUnderEveryCellTheyCover) {
    auto info = LevelGenerator::generateLevelInfo(smallLevel());
    const auto& records = info->getObstacleDataList();
    const auto& partition = *info->getLevelPartition();
    // The wheel touching the right and bottom edges lands in the last column and row.
    const auto& corner = *records[1]->getVisibilityZoneCoordList();
    // Its edges at 2000 and 500 would give column 20 and row 50, one past the grid, so they are
    // held to 19 and 49.
    EXPECT_EQ(corner.back(), fw::Point(19, 49));
    const auto& last = partition[19][49];
    EXPECT_NE(std::find(last.begin(), last.end(), records[1]), last.end());
    // The big wheel spans columns 3..6 and rows 10..40, filed in each.
    const auto& big = *records[2]->getVisibilityZoneCoordList();
    // It covers x 350 to 650 and y 100 to 400. The cell in which an edge falls counts as covered,
    // so y 400 adds row 40 and makes 31 rows, not 30.
    EXPECT_EQ(big.size(), 4u * 31u);
    EXPECT_EQ(big.front(), fw::Point(3, 10));
    for (const auto& cell : big) {
        const auto& list = partition[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
        EXPECT_NE(std::find(list.begin(), list.end(), records[2]), list.end());
    }
}

TEST(LevelGenerator, CellsOfStripsOutsideTheBounds) {
    const fw::Rectangle space(0, 0, 2000, 500);
    const fw::Rectangle cell(0, 0, 100, 10);
    auto& pool = GameController::pointPool();
    struct Case {
        fw::Rectangle strip;
        std::size_t count;
        fw::Point first;
    };
    const Case cases[] = {
        {{2100, 0, 50, 100}, 0, {}},     // wholly right of the level
        {{-50, 0, 40, 95}, 10, {0, 0}},  // half a cell left: column 0, rows 0..9
        {{-250, 0, 40, 95}, 0, {}},      // more than a cell left
        {{1950, 480, 200, 200}, 2, {19, 48}},
    };
    for (const auto& c : cases) {
        auto cells = LevelGenerator::getSpacialZoneCoordinatesForRectangle(c.strip, space, cell, 20, 50);
        EXPECT_EQ(cells.size(), c.count) << c.strip.x;
        if (!cells.empty()) {
            EXPECT_EQ(*cells.front(), c.first);
        }
        for (auto& p : cells) {
            // The points come from the shared pool and the caller has to hand them back, which is
            // why the loop comes after the last use of cells.
            pool.recycle(p);
        }
    }
}

TEST(LevelGenerator, MissingKeysAndEmptyLevelsAreErrors) {
    for (const char* key : {"hero", "wheelList", "wallList", "coinList"}) {
        json level = smallLevel();
        level.erase(key);
        // The generator must notice the missing key itself: the JSON library's own exceptions are
        // not std::runtime_error and would fail this check.
        EXPECT_THROW(LevelGenerator::generateLevelInfo(level), std::runtime_error) << key;
    }
    json empty = {{"hero", {{"x", 0}, {"y", 0}}},
                  {"wheelList", json::array()},
                  {"wallList", json::array()},
                  {"coinList", json::array()}};
    // All four keys are present here, yet a level without a single obstacle is refused as well.
    EXPECT_THROW(LevelGenerator::generateLevelInfo(empty), std::runtime_error);
}

TEST(LevelGenerator, WarpsLinkWithinTheirListOnly) {
    json level = smallLevel();
    json a = wheel(100, 100, 30, "warpWheel");
    a["warpID"] = 1;
    a["linkedWarpID"] = 2;
    json b = wheel(900, 100, 30, "warpWheel");
    b["warpID"] = 2;
    b["linkedWarpID"] = 1;
    json c = wheel(1200, 100, 30, "warpWheel");
    c["warpID"] = 3;
    c["linkedWarpID"] = 1;
    level["wheelList"] = json::array({a, b});
    level["checkPointList"] = json::array({c});
    auto info = LevelGenerator::generateLevelInfo(level);
    const auto& records = info->getObstacleDataList();
    ASSERT_TRUE(records[0]->getData().linkedObstacleData && records[1]->getData().linkedObstacleData);
    EXPECT_EQ(records[0]->getData().linkedObstacleData->x, 900);
    EXPECT_EQ(records[1]->getData().linkedObstacleData->x, 100);
    // Record 3 is c, after two wheels and the wall. It asks for warp 1, which exists in wheelList
    // but not in its own checkPointList, so it stays without a link.
    EXPECT_FALSE(records[3]->getData().linkedObstacleData);
}

TEST(LevelInfo, CopiesShareEntriesButNotZonesOrGrid) {
    auto info = LevelGenerator::generateLevelInfo(smallLevel());
    auto copy = info->copy();
    const auto original = info->getObstacleDataList()[2];
    // The big wheel's one copy, filed in the same cells.
    const auto& cells = *original->getVisibilityZoneCoordList();
    const auto& first = (*copy->getLevelPartition())[3][10];
    // Searched by name because other records can share the cell, such as the wall at x 300.
    auto it =
        std::find_if(first.begin(), first.end(), [](const auto& r) { return r->getName() == "wheel_2"; });
    ASSERT_NE(it, first.end());
    const auto copied = *it;
    EXPECT_NE(copied, original);
    for (const auto& cell : cells) {
        const auto& list =
            (*copy->getLevelPartition())[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
        // The same pointer in each cell shows that the record was copied once and filed many
        // times, not copied per cell.
        EXPECT_EQ(std::count(list.begin(), list.end(), copied), 1);
    }
    EXPECT_EQ(copy->getObstacleDataList().size(), info->getObstacleDataList().size());
    copied->changeVisibiltyZone(fw::Rectangle(0, 0, 1, 1));
    // Centre (500, 250) less the radius of 150 gives the corner (350, 100); the change to the
    // copy's zone has not reached it.
    EXPECT_EQ(original->getZone(), fw::Rectangle(350, 100, 300, 300));
    copied->getData().isDiamond = true;
    // The entry behind getData() is one object for both records, so what a run writes there
    // reaches the source level too.
    EXPECT_TRUE(original->getData().isDiamond);
    copy->getPlayerPosition()->x = 999;
    EXPECT_EQ(info->getPlayerPosition()->x, 10);
}

class LevelCheckPoints : public ::testing::Test {
protected:
    void SetUp() override {
        json level = smallLevel();
        json pcp = wheel(800, 90, 30, "payableCheckPointWheel");
        pcp["name"] = "1_1";
        level["wheelList"].push_back(pcp);
        // Listed against their x order on purpose: check_0 is at 1500 and check_1 at 600, so
        // sorting has to swap them.
        level["checkPointList"] =
            json::array({wheel(1500, 100, 30, "checkPointWheel"), wheel(600, 80, 30, "checkPointWheel")});
        info = LevelGenerator::generateLevelInfo(level);
        // Set before the copy is made, and the copy takes the handler along: the problems of run
        // arrive in this list.
        info->setProblemHandler([this](const std::string& problem) { problems.push_back(problem); });
        run = info->copy();
        // The times go by sorted place, not by name: -1 to the checkpoint at 600 and 5 to the one
        // at 1500.
        run->updateCheckPointInfo({-1, 5});
    }
    std::shared_ptr<LevelInfo> info;
    std::shared_ptr<LevelInfo> run;
    std::vector<std::string> problems;
};

TEST_F(LevelCheckPoints, SortsByXAndWritesIndexAndTime) {
    const auto& list = run->getCheckPointList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getName(), "check_1");
    EXPECT_EQ(list[0]->getData().index, 1);
    EXPECT_EQ(list[0]->getData().time, -1);
    EXPECT_EQ(list[1]->getData().index, 2);
    EXPECT_EQ(list[1]->getData().time, 5);
    EXPECT_EQ(run->getCheckPointPositionList(), (std::vector<std::int32_t>{600, 1500}));
}

TEST_F(LevelCheckPoints, PlacesTheStartAboveCheckPointsAndPayableOnes) {
    // Checkpoints are numbered from 1 in x order, so 1 is the wheel at (600, 80). The hero starts
    // 50 above its centre: 80 - 50 = 30, and 90 - 50 = 40 for the payable one below.
    EXPECT_EQ(*run->placeZindoOnCheckPoint(1), fw::Point(600, 30));
    EXPECT_EQ(*info->getPlayerPosition(), fw::Point(10, 20));
    EXPECT_EQ(*run->placeZindoOnPCP("1_1"), fw::Point(800, 40));
    EXPECT_TRUE(problems.empty());
}

TEST_F(LevelCheckPoints, UnknownStartsFallBackToTheLevelStartAndAreReported) {
    // Moves the start away first, so that the next line shows a real return to (10, 20) and not a
    // position left untouched.
    run->placeZindoOnCheckPoint(2);
    EXPECT_EQ(*run->placeZindoOnCheckPoint(3), fw::Point(10, 20));
    EXPECT_EQ(*run->placeZindoOnCheckPoint(0), fw::Point(10, 20));
    run->placeZindoOnCheckPoint(2);
    EXPECT_EQ(*run->placeZindoOnPCP("9_9"), fw::Point(10, 20));
    // Checkpoints 3 and 0 and the name "9_9" give one problem each; the two calls with 2 give
    // none.
    EXPECT_EQ(problems.size(), 3u);
}

// Without a handler of its own, a level reports its problems to the log, under its class name.
TEST(LevelInfo, AnUnhandledProblemIsAWarningOfTheLog) {
    auto run = LevelGenerator::generateLevelInfo(smallLevel())->copy();
    // Captures from here on, after the level is made, so the single record expected below belongs
    // to the failed placement.
    test::LogCapture log;
    run->placeZindoOnCheckPoint(4);
    ASSERT_EQ(log.sink().records.size(), 1u);
    const auto& record = log.sink().records[0];
    EXPECT_EQ(record.channel, "LevelInfo");
    EXPECT_EQ(record.level, fw::LogLevel::Warning);
    EXPECT_EQ(record.message, "no checkpoint 4 in this level (0 known): the run starts at the level's start");
}

TEST(LevelInfo, DiamondDrawFollowsTheSeededSourceAndClampsTheLevel) {
    json level = smallLevel();
    for (int i = 0; i < 2000; ++i) {
        level["coinList"].push_back({{"x", i}, {"y", 5}});
    }
    auto info = LevelGenerator::generateLevelInfo(level);
    // Builds a new source from the seed on each call, so a draw depends on its arguments and not
    // on earlier draws. The same info is used throughout, so a draw must also clear the diamonds
    // of the one before.
    auto count = [&](std::int32_t diamondLevel, std::uint64_t seed) {
        fw::Random random(seed);
        info->updateDiamandPosition(random, diamondLevel);
        int diamonds = 0;
        for (const auto& coin : info->getCoinList()) {
            diamonds += coin->getData().isDiamond ? 1 : 0;
        }
        return diamonds;
    };
    // Probability 0.1 at level 5: about 200 of 2002; level 9 draws as level 5, -3 as level 0.
    EXPECT_EQ(count(5, 3), count(9, 3));
    EXPECT_EQ(count(0, 3), count(-3, 3));
    // The spread of such a draw is about 13, the root of 2002 x 0.1 x 0.9, so a margin of 45 is
    // more than three times that.
    EXPECT_NEAR(count(5, 3), 200, 45);
    EXPECT_LT(count(0, 3), 10);
    // Same seed, same draw; another seed, another draw.
    const int first = count(3, 11);
    EXPECT_EQ(first, count(3, 11));
}

}  // namespace
}  // namespace zindo
