/*
 * Reads the list of story worlds and follows it to the level files, checking the labels, the
 * files' soundness and their growth in length. File names are derived from a world's position and
 * a level's label, so the list decides which files are opened. Each baked level is also compared
 * with a new build of its description, which ties the two folders together. The last test shows,
 * on damaged copies of one good level, what the story rules refuse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/LevelBuilder.h"
#include "lib/LevelValidator.h"

namespace zindo::level {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A file that can't be opened records a failure and gives a null value, since parsing an empty
// stream would throw instead. The caller carries on with that null.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file << " is missing";
    return in.good() ? json::parse(in) : json();
}

json worldsFile() {
    return readJson(fs::path(ZINDO_SOURCE_DIR) / "assets/data/worlds_kalmo.json");
}

// The world index counts from 0 and the file names from 1: world 0 with label "3" gives
// "level1_3", and its special level "II" gives "level1_II".
std::string key(std::size_t world, const json& level) {
    return "level" + std::to_string(world + 1) + "_" + level["label"].get<std::string>();
}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& problem : problems) {
        if (problem.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(StoryLevels, TheWorldsNameTheLeaderboardsLevels) {
    const json worlds = worldsFile();
    const std::vector<std::string> names = {"home", "forest", "mountain", "swamp", "cave"};
    ASSERT_EQ(worlds["worlds"].size(), names.size());
    for (std::size_t w = 0; w < names.size(); ++w) {
        SCOPED_TRACE(names[w]);
        const auto& world = worlds["worlds"][w];
        EXPECT_EQ(world["label"], names[w]);
        // The first world has 12 numbered levels and 3 special ones, 15 in all; the others have 20
        // and 5, making 25.
        const int standard = w == 0 ? 12 : 20;
        static const char* roman[] = {"I", "II", "III", "IV", "V"};
        std::vector<std::string> expected;
        for (int n = 1; n <= standard; ++n) {
            expected.push_back(std::to_string(n));
            // A special level follows every fourth numbered one: after 4 comes roman[0], "I", and
            // after 20 comes roman[4], "V".
            if (n % 4 == 0) {
                expected.push_back(roman[n / 4 - 1]);
            }
        }
        std::vector<std::string> labels;
        for (const auto& level : world["levels"]) {
            labels.push_back(level["label"]);
            EXPECT_EQ(level.value("special", false),
                      level["label"].get<std::string>().find_first_of("IV") == 0)
                << level["label"];
            if (level.value("special", false)) {
                EXPECT_TRUE(level.contains("numStarNeeded")) << level["label"];
            }
        }
        // Compares whole lists, so a wrong order fails as well as a missing or extra label.
        EXPECT_EQ(labels, expected);
    }
}

TEST(StoryLevels, EveryLevelFileIsBakedAndSoundByTheStoryRules) {
    const json worlds = worldsFile();
    std::set<std::string> kinds;
    int files = 0;
    for (std::size_t w = 0; w < worlds["worlds"].size(); ++w) {
        // Starts afresh for each world. Levels marked as coming soon have no file to check and may
        // stand only at the end of the last world.
        bool soonSeen = false;
        for (const auto& entry : worlds["worlds"][w]["levels"]) {
            if (entry.value("soon", false)) {
                soonSeen = true;
                EXPECT_EQ(w, worlds["worlds"].size() - 1) << "only the last world has levels coming soon";
                continue;
            }
            EXPECT_FALSE(soonSeen) << key(w, entry) << " comes after a level coming soon";
            const std::string name = key(w, entry);
            SCOPED_TRACE(name);
            const json level = readJson(fs::path(ZINDO_APP_DIR) / "levels" / (name + ".json"));
            const auto problems = LevelValidator::validate(level, LevelValidator::Rules::Story);
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_EQ(level["end"]["type"], "endWheel");
            EXPECT_FALSE(level["coinList"].empty()) << "the stars are counted from the coins";
            for (const auto& wheel : level["wheelList"]) {
                // Gathered over all the worlds, because a single level needn't use every kind.
                kinds.insert(wheel["type"].get<std::string>());
            }
            // The baked file is what the description builds.
            const json description =
                readJson(fs::path(ZINDO_SOURCE_DIR) / "assets/levels/story" / (name + ".json"));
            // Changing a description or the builder makes this fail until the levels are baked
            // again.
            EXPECT_EQ(LevelBuilder::build(description), level);
            ++files;
        }
    }
    // The sets must be equal, so a new kind of wheel used in a story level has to be added here.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"basicWheel", "spikeWheel", "halfWheel", "powerWheel", "ejectWheel",
                                     "bumperWheel", "bombWheel", "stopWheel", "warpWheel"}))
        << "every kind of wheel but the edition's checkpoints appears over the worlds";
    // Keeps the test from passing when every level was skipped.
    EXPECT_GT(files, 0);
}

TEST(StoryLevels, LevelsGrowLongerWithinAWorld) {
    const json worlds = worldsFile();
    for (std::size_t w = 0; w < worlds["worlds"].size(); ++w) {
        std::vector<double> ends;
        for (const auto& entry : worlds["worlds"][w]["levels"]) {
            // Special levels are left out of the comparison of lengths, and levels coming soon
            // have no file to measure.
            if (entry.value("soon", false) || entry.value("special", false)) {
                continue;
            }
            const json level = readJson(fs::path(ZINDO_APP_DIR) / "levels" / (key(w, entry) + ".json"));
            ends.push_back(level["end"]["x"].get<double>());
        }
        ASSERT_GE(ends.size(), 4u);
        // Compares just the first and last numbered levels by the x of their end wheel, so a level
        // in between may be shorter than the one before it.
        EXPECT_LT(ends.front(), ends.back())
            << "world " << w + 1 << ": the last level is longer than the first";
    }
}

TEST(StoryLevels, TheStoryRulesRefuseCheckpointsAndAMissingEnd) {
    const json description = readJson(fs::path(ZINDO_SOURCE_DIR) / "assets/levels/story/level1_1.json");
    const json good = LevelBuilder::build(description);
    // The starting level must have no problems, so that each report below can come only from the
    // one change made to its copy.
    ASSERT_TRUE(LevelValidator::validate(good, LevelValidator::Rules::Story).empty());
    // Without a second argument the validator applies the edition's rules, so the same level that
    // passes as a story fails there.
    EXPECT_TRUE(mentions(LevelValidator::validate(good), "checkPointList: holds 0 checkpoints"))
        << "the edition's rules still ask for nine";

    json noEnd = good;
    noEnd.erase("end");
    EXPECT_TRUE(
        mentions(LevelValidator::validate(noEnd, LevelValidator::Rules::Story), "end: a story level needs"));

    json checkpoint = good;
    // An ordinary wheel is copied and retyped, then put into the checkpoint list, which makes the
    // count 1.
    json wheel = good["wheelList"][0];
    wheel["type"] = "checkPointWheel";
    checkpoint["checkPointList"].push_back(wheel);
    EXPECT_TRUE(mentions(LevelValidator::validate(checkpoint, LevelValidator::Rules::Story),
                         "a story level has no checkpoints, found 1"));

    json payable = good;
    // A payable checkpoint stays in the wheel list, so the story rules must count these too, even
    // with an empty checkpoint list.
    payable["wheelList"][1]["type"] = "payableCheckPointWheel";
    payable["wheelList"][1]["name"] = "1_1";
    EXPECT_TRUE(mentions(LevelValidator::validate(payable, LevelValidator::Rules::Story),
                         "a story level has no checkpoints, found 1"));

    json wrongEnd = good;
    // The end is still present, so this reaches the check of its type and not the one for a
    // missing end.
    wrongEnd["end"]["type"] = "basicWheel";
    EXPECT_TRUE(mentions(LevelValidator::validate(wrongEnd, LevelValidator::Rules::Story),
                         "end_0: is not an end wheel"));
}

}  // namespace
}  // namespace zindo::level
