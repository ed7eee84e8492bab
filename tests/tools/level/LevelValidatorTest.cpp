/*
 * Builds the edition's level from its description and checks that the validator accepts it, then
 * damages fresh copies one at a time and looks for the report that names the damaged entry. A last
 * test feeds the builder a small hand-written description and compares the places it computes. The
 * validator tests go through the builder too, so a fault there can show up in them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "lib/LevelBuilder.h"
#include "lib/LevelValidator.h"

namespace zindo::level {
namespace {

using nlohmann::json;

// Builds anew on each call, so a caller may damage the result without touching another's copy.
json edition() {
    std::ifstream in(std::string(ZINDO_SOURCE_DIR) + "/assets/levels/orvid.json");
    return LevelBuilder::build(json::parse(in));
}

// Gives 0 when no wheel has the type, which can't be told from a match at index 0, so callers ask
// for types that the level holds.
std::size_t firstOfType(const json& level, const std::string& type) {
    const auto& wheels = level["wheelList"];
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i]["type"] == type) {
            return i;
        }
    }
    return 0;
}

// Matches part of a message, so an expected text may be just its beginning, such as "wall_0: ".
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& problem : problems) {
        if (problem.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(LevelValidator, TheEditionsLevelIsSound) {
    const auto problems = LevelValidator::validate(edition());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LevelValidator, RejectsWhatTheReaderWouldChokeOnNamingTheEntry) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        // Takes the damaged level, because some reports carry an index that exists only after the
        // damage. Reports count coins from one, so coinList[4] is coin_5, while wheelList[3] is
        // wheel_3.
        std::function<std::string(const json&)> expected;
    };
    // Found once on an undamaged level; the index also holds in the copies because each is built
    // from the same description.
    const std::size_t warp = firstOfType(edition(), "warpWheel");
    const auto warpName = [warp](const json&) { return "wheel_" + std::to_string(warp) + ": "; };
    const Case cases[] = {
        {"unknown wheel type", [](json& l) { l["wheelList"][3]["type"] = "fooWheel"; },
         [](const json&) { return std::string("wheel_3: \"type\" \"fooWheel\" is not a wheel type"); }},
        {"missing warp partner", [warp](json& l) { l["wheelList"][warp]["linkedWarpID"] = 99; },
         [warpName](const json& l) { return warpName(l) + "no warp wheel of its list has warpID 99"; }},
        {"unpaired warp partner",
         [warp](json& l) {
             // The copy gets its own warpID but keeps the original's link, so two wheels claim one
             // partner. The complaint is expected at the copy, the last wheel in the list.
             json extra = l["wheelList"][warp];
             extra["warpID"] = 7;
             extra["x"] = extra["x"].get<double>() + 50;
             l["wheelList"].push_back(extra);
         },
         [](const json& l) {
             return "wheel_" + std::to_string(l["wheelList"].size() - 1) + ": its partner";
         }},
        {"warp partner on the floor",
         [warp](json& l) {
             for (auto& w : l["wheelList"]) {
                 // Moves every warp wheel but those sharing the first one's warpID, so the report
                 // must come from the wheel whose partner was moved.
                 if (w["type"] == "warpWheel" && w["warpID"] != l["wheelList"][warp]["warpID"]) {
                     w["y"] = 360;
                 }
             }
         },
         [warpName](const json& l) { return warpName(l) + "its partner"; }},
        {"eight checkpoints", [](json& l) { l["checkPointList"].erase(l["checkPointList"].begin()); },
         [](const json&) { return std::string("checkPointList: holds 8 checkpoints, not 9"); }},
        {"payable name outside 1..8",
         [](json& l) { l["wheelList"][firstOfType(l, "payableCheckPointWheel")]["name"] = "9_1"; },
         [](const json& l) {
             return "wheel_" + std::to_string(firstOfType(l, "payableCheckPointWheel")) +
                    ": payable checkpoint name";
         }},
        {"thin wall", [](json& l) { l["wallList"][0]["thickness"] = 4; },
         [](const json&) { return std::string("wall_0: "); }},
        {"coin without y", [](json& l) { l["coinList"][4].erase("y"); },
         [](const json&) { return std::string("coin_5: \"y\" is missing"); }},
        {"unknown tutorial", [](json& l) { l["tutorial"].push_back("danceTutorial"); },
         [](const json&) { return std::string("tutorial: \"danceTutorial\" is not a tutorial"); }},
        {"no size",
         [](json& l) {
             // Empties whatever could stretch the level's bounds. This causes other problems too,
             // such as the missing checkpoints, which is why the expected text is searched for in
             // the whole list of reports.
             l["wheelList"] = json::array();
             l["wallList"] = json::array();
             l["coinList"] = json::array();
             l["checkPointList"] = json::array();
             l.erase("end");
         },
         [](const json&) { return std::string("level: its bounds have no size"); }},
    };
    for (const auto& c : cases) {
        // A fresh level for each case keeps one case's damage from hiding or causing another's
        // report.
        json level = edition();
        c.spoil(level);
        const auto problems = LevelValidator::validate(level);
        // Must follow the damage: the appended warp wheel's index is the new list size less one.
        const auto expected = c.expected(level);
        EXPECT_TRUE(mentions(problems, expected)) << c.what << ": expected \"" << expected << "\", got "
                                                  << (problems.empty() ? "nothing" : problems.front());
    }
}

// The segment's origin is (100, 0), so x values in the result are 100 more than those written in
// the items and y values stay as they are.
TEST(LevelBuilder, PlacesItemsFromTheirSegmentOrigin) {
    const json description = {
        {"hero", {10, 20}},
        {"segments",
         json::array(
             {{{"name", "a"},
               {"origin", {100, 0}},
               {"items", json::array({{{"wheel", "basicWheel"}, {"at", {0, 50}}, {"face", 3}},
                                      {{"wheel", "checkPointWheel"}, {"at", {200, 50}}},
                                      {{"wheel", "spikeWheel"}, {"at", {300, 50}}},
                                      {{"coins", "line"}, {"from", {0, 0}}, {"to", {40, 0}}, {"count", 5}},
                                      {{"coins", "arc"},
                                       {"centre", {0, 0}},
                                       {"radius", 10},
                                       {"from", 0},
                                       {"to", 180},
                                       {"count", 3}},
                                      {{"wall", {0, 0, 100, 0}}}})}}})}};
    const json level = LevelBuilder::build(description);
    // Three wheels are described but two are listed here, as the checkpoint goes to its own list.
    ASSERT_EQ(level["wheelList"].size(), 2u);
    EXPECT_EQ(level["wheelList"][0]["x"], 100);
    EXPECT_EQ(level["wheelList"][0]["image"], "face_03");
    EXPECT_EQ(level["wheelList"][1]["type"], "spikeWheel");
    // The origin's 100 plus the item's 200.
    EXPECT_EQ(level["checkPointList"][0]["x"], 300);
    // Five coins from the line and three from the arc, in the order of the items.
    ASSERT_EQ(level["coinList"].size(), 8u);
    // The line includes both ends: five coins over 40 stand 10 apart, and the last is at 100 + 40.
    EXPECT_EQ(level["coinList"][4]["x"], 140);
    // Three coins from 0 to 180 degrees stand 90 apart. Index 6 is the middle one, at 90 degrees,
    // and its negative y shows that angles turn upwards while y grows downwards.
    EXPECT_EQ(level["coinList"][6]["y"], -10);
    EXPECT_EQ(level["wallList"][0]["xEnd"], 200);
    json broken = description;
    // A wheel without a position must stop the build rather than land on the segment's origin.
    broken["segments"][0]["items"][0].erase("at");
    EXPECT_THROW(LevelBuilder::build(broken), std::runtime_error);
}

}  // namespace
}  // namespace zindo::level
