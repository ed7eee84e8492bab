/*
 * Checks how a registry of wheel kinds steers the code that reads it: the lookups of a kind's
 * facts, the making of a wheel from a record, and the reading of a level file. A default-built
 * registry holds the core's types, and the edition extends a copy with its two checkpoint types.
 * AWheel::create finds the registry through the world's context, while LevelGenerator takes it as
 * an argument. Both are also run with the core's registry alone, where they must throw and name
 * the type they do not know.
 */
#include "game/obstacle/wheel/WheelKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/BombWheel.h"
#include "game/obstacle/wheel/EndWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

using nlohmann::json;

json wheel(double x, double y, const std::string& type) {
    return {{"x", x}, {"y", y}, {"radius", 30}, {"type", type}, {"frequency", 0.3}, {"image", "face_01"}};
}

// A level file as the edition writes it: plain wheels, a payable checkpoint among them, two numbered
// checkpoints in their own list and an end.
json editionLevel() {
    json pcp = wheel(800, 90, orvid::PCPWheel::TYPE);
    pcp["name"] = "1_1";
    // A brace list of string-keyed pairs turns into a JSON object, so the lists need json::array
    // to stay arrays. The checkpoint at x 1500 is listed before the one at 600, yet the level test
    // expects number 2 at 1500, so the number is not the place in this list.
    return {{"hero", {{"x", 10}, {"y", 20}}},
            {"wheelList", json::array({wheel(40, 40, "basicWheel"), pcp})},
            {"checkPointList", json::array({wheel(1500, 100, orvid::CheckPointWheel::TYPE),
                                            wheel(600, 80, orvid::CheckPointWheel::TYPE)})},
            {"end", wheel(1900, 100, "endWheel")},
            {"wallList", json::array()},
            {"coinList", json::array({{{"x", 700}, {"y", 300}}})}};
}

// A default-built registry already holds the core kinds, and addTo extends that same object. The
// result is returned by value, so a caller that passes on its address must first keep it in a
// variable.
WheelKinds editionKinds() {
    WheelKinds kinds;
    orvid::OrvidWheelKinds::addTo(kinds);
    return kinds;
}

TEST(WheelKindsTest, TheCoreKnowsItsTenKindsAndTheEditionAddsItsCheckPoints) {
    // Both lists are alphabetical, and types() must return that order: checkPointWheel belongs
    // between bumperWheel and ejectWheel, not at the end where it was added.
    const std::vector<std::string> core{"basicWheel", "bombWheel",  "bumperWheel", "ejectWheel", "endWheel",
                                        "halfWheel",  "powerWheel", "spikeWheel",  "stopWheel",  "warpWheel"};
    EXPECT_EQ(WheelKinds().types(), core);
    const std::vector<std::string> edition{
        "basicWheel", "bombWheel",  "bumperWheel", "checkPointWheel",
        "ejectWheel", "endWheel",   "halfWheel",   "payableCheckPointWheel",
        "powerWheel", "spikeWheel", "stopWheel",   "warpWheel"};
    EXPECT_EQ(editionKinds().types(), edition);
}

// The properties the scene, the level reader and the level tools read, kind by kind.
TEST(WheelKindsTest, EachKindCarriesTheFactsItsReadersNeed) {
    struct Case {
        const char* type;
        const char* levelList;
        // The rows fill these flags by position, so a flag added or moved here shifts the meaning
        // of every row.
        bool numbered, named, linked, revertible, checksEntry;
    };
    // basicWheel is the plain case. The other rows differ from it in one fact each, except
    // checkPointWheel, which has both its own level list and a number.
    const Case cases[] = {
        {"basicWheel", "wheelList", false, false, false, false, false},
        {"ejectWheel", "wheelList", false, false, false, false, true},
        {"bombWheel", "wheelList", false, false, false, true, false},
        {"warpWheel", "wheelList", false, false, true, false, false},
        {"endWheel", "end", false, false, false, false, false},
        {"checkPointWheel", "checkPointList", true, false, false, false, false},
        {"payableCheckPointWheel", "wheelList", false, true, false, false, false},
    };
    const WheelKinds kinds = editionKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const WheelKind& kind = kinds.get(c.type);
        EXPECT_EQ(kind.levelList, c.levelList);
        EXPECT_EQ(kinds.isNumberedCheckPoint(c.type), c.numbered);
        EXPECT_EQ(kinds.isNamedCheckPoint(c.type), c.named);
        EXPECT_EQ(kinds.isLinked(c.type), c.linked);
        EXPECT_EQ(kinds.isRevertible(c.type), c.revertible);
        // Only the presence of an entry check is compared; the check itself is not called here.
        EXPECT_EQ(kind.checkEntry != nullptr, c.checksEntry);
    }
    // An unknown type is an ordinary answer for these two lookups: false and null, not an
    // exception.
    EXPECT_FALSE(kinds.isNumberedCheckPoint("squareWheel"));
    EXPECT_EQ(kinds.find("squareWheel"), nullptr);
}

TEST(WheelKindsTest, AWheelIsMadeOfItsKindsClassFromTheContextsRegistry) {
    struct Case {
        const char* type;
        std::function<bool(const std::shared_ptr<AWheel>&)> isItsClass;
    };
    const Case cases[] = {
        {"bombWheel", [](const auto& w) { return std::dynamic_pointer_cast<BombWheel>(w) != nullptr; }},
        {"endWheel", [](const auto& w) { return std::dynamic_pointer_cast<EndWheel>(w) != nullptr; }},
        {"checkPointWheel",
         [](const auto& w) { return std::dynamic_pointer_cast<orvid::CheckPointWheel>(w) != nullptr; }},
        {"payableCheckPointWheel",
         [](const auto& w) { return std::dynamic_pointer_cast<orvid::PCPWheel>(w) != nullptr; }},
    };
    // Declared outside the loop because each world's context holds only its address, so the
    // registry must outlive them all.
    const WheelKinds kinds = editionKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::CoreTestWorld world;
        world.context.wheelKinds = &kinds;
        // One set of extra fields serves all four types, which spares the table a column for them.
        auto record = world.wheelRecord(c.type, 0, 0, 40, 0.5, {{"index", 1}, {"name", "1_1"}});
        auto made = AWheel::create(record, world.context);
        EXPECT_TRUE(c.isItsClass(made));
        EXPECT_EQ(made->getType(), c.type);
    }
}

// A front end that registers nothing (the story mode) knows no checkpoint wheel: making one fails with
// the type's name, and a registration without a maker is refused.
TEST(WheelKindsTest, AnUnregisteredKindCannotBeMade) {
    // Still holds the ten core kinds, so the failure below comes from the checkpoint type and not
    // from an empty registry.
    const WheelKinds bare;
    test::CoreTestWorld world;
    world.context.wheelKinds = &bare;
    auto record = world.wheelRecord(orvid::CheckPointWheel::TYPE, 0, 0, 80, 0.2, {{"index", 1}});
    try {
        AWheel::create(record, world.context);
        FAIL() << "made a wheel of an unknown kind";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "this type is not a valid Wheel type : checkPointWheel");
    }
    WheelKinds kinds;
    EXPECT_THROW(kinds.add("emptyWheel", WheelKind{}), std::invalid_argument);
    // The refused registration must leave no entry behind.
    EXPECT_EQ(kinds.find("emptyWheel"), nullptr);
}

// The edition's registry reads its level file and finds the checkpoints in it; a front end without the
// edition's kinds refuses the same file at once, naming the first wheel it cannot make.
TEST(WheelKindsTest, ALevelReadsOnlyUnderARegistryThatKnowsEachOfItsWheels) {
    const WheelKinds edition = editionKinds();  // the level keeps reading its kinds
    auto level = LevelGenerator::generateLevelInfo(editionLevel(), edition);
    std::vector<std::string> names;
    for (const auto& record : level->getObstacleDataList()) {
        names.push_back(record->getName());
    }
    // Names are built from the list and a counter, not from the file: the wheel whose "name" is
    // "1_1" appears as wheel_1. Coins count from 1, the others from 0, and the empty wall list
    // adds nothing.
    EXPECT_EQ(names,
              (std::vector<std::string>{"wheel_0", "wheel_1", "end_0", "check_0", "check_1", "coin_1"}));
    std::vector<std::string> problems;
    auto run = level->copy();
    // Set before the checkpoint calls so that a problem they report ends up in the list checked
    // below.
    run->setProblemHandler([&](const std::string& p) { problems.push_back(p); });
    run->updateCheckPointInfo({-1, -1});
    // Only the two numbered checkpoints count; the payable one is reached by its name.
    EXPECT_EQ(run->getCheckPointList().size(), 2u);
    // The hero keeps the wheel's x and gets a y 50 less than its centre: (1500, 100) gives (1500,
    // 50), and the payable wheel at (800, 90) gives (800, 40).
    EXPECT_EQ(*run->placeZindoOnCheckPoint(2), fw::Point(1500, 50));
    EXPECT_EQ(*run->placeZindoOnPCP("1_1"), fw::Point(800, 40));
    EXPECT_TRUE(problems.empty());

    try {
        LevelGenerator::generateLevelInfo(editionLevel(), WheelKinds());
        ADD_FAILURE() << "the core's registry alone read the edition's checkpoints";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "level file: wheel_1: \"type\" \"payableCheckPointWheel\" is not a wheel type");
    }
}

}  // namespace
}  // namespace zindo
