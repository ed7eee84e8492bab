/*
 * Checks how ZindoAchievement turns level results and counters into thresholds, held-back progress
 * and unlocks. A StoryWorld loads level definitions and a user record into the model, and a
 * FakeAchievementHandler plays the game service and records what it is sent. Checks compare the
 * record with the service's state, progress waits as a sleeping increment until it is forced, and
 * a reached goal unlocks once a handler is there. ZindoAchievement and StoryController are shared
 * instances, so a StoryWorld is made before either is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "User.h"
#include "game/achievement/ZindoAchievement.h"
#include "story/StoryController.h"
#include "support/story/FakeAchievementHandler.h"
#include "support/story/StoryWorld.h"

namespace zindo::story {
namespace {

using nlohmann::json;
using test::FakeAchievementHandler;
using test::StoryWorld;

// Worlds of the given level counts; the level objects are all standard but for every fifth.
json worldsOf(const std::vector<int>& counts) {
    // One label per world, so counts may hold at most six entries.
    static const char* labels[] = {"home", "forest", "mountain", "swamp", "cave", "extra"};
    json worlds = json::array();
    for (std::size_t w = 0; w < counts.size(); ++w) {
        json levels = json::array();
        for (int l = 0; l < counts[w]; ++l) {
            json level = {{"label", "L" + std::to_string(l)}, {"goldTime", 10000}};
            // Counts from zero, so the 5th, 10th and 15th levels are special: 15 levels have 3 of
            // them and 25 have 5.
            if (l % 5 == 4) {
                level["special"] = true;
            }
            levels.push_back(level);
        }
        worlds.push_back({{"label", labels[w]},
                          {"background", json::array({{{"parallax", 0}, {"textureName", "x"}}})},
                          {"levels", levels}});
    }
    return {{"worlds", worlds}};
}

// Service ids "id-" + tag for the tags of the table.
std::map<std::string, std::string> ids() {
    std::map<std::string, std::string> table;
    // Only tags from this table get an id, so an achievement outside it has none to be sent under.
    for (const auto& tag : ZindoAchievement::serviceTags()) {
        table[tag] = "id-" + tag;
    }
    return table;
}

// The state is keyed by service id and not by tag, so callers set the service ids first. A value
// of -1 marks an achievement the service already holds as unlocked. The handler is added before it
// signals that it is ready, with its state already filled in.
std::shared_ptr<FakeAchievementHandler> readyHandler(ZindoAchievement& achievements,
                                                     std::map<std::string, double> state = {}) {
    auto handler = std::make_shared<FakeAchievementHandler>();
    handler->state = std::move(state);
    achievements.addAchievementHandler(handler);
    handler->achievementReady();
    return handler;
}

TEST(ZindoAchievement, WorldThresholdsFollowTheLevelCounts) {
    StoryWorld world;
    world.load({{"worlds", worldsOf({15, 25, 25})["worlds"]}}, User::firstRunRecord(3));
    auto& achievements = ZindoAchievement::getInstance();
    struct Case {
        const char* tag;
        int threshold;
    };
    // The first world has the same thresholds as the second although it has 15 levels against 25.
    // Its 45 stars count from 30, so 45 + 30 = 75, while 25 * 3 = 75 needs no such start. The
    // perfect goals are percentages, hence 100.
    for (const auto& c : std::vector<Case>{{"perfect1", 100},
                                           {"star1", 75},
                                           {"chrono1", 25},
                                           {"bonus1", 5},
                                           {"perfect2", 100},
                                           {"star2", 75},
                                           {"chrono2", 25},
                                           {"bonus2", 5},
                                           {"star3", 75},
                                           {"jump2", 1000},
                                           {"flame3", 10000},
                                           {"tnt", 150},
                                           {"explosion", 1}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(achievements.getThreshold(c.tag), c.threshold);
    }
    // Three worlds are loaded, so a fourth has no threshold.
    EXPECT_FALSE(achievements.getThreshold("star4").has_value());
}

TEST(ZindoAchievement, ThresholdsWaitForTheModelAndSoDoesAnEarlyHandler) {
    StoryWorld world;
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    // Nothing is loaded yet, so there are no level counts to work out the world thresholds from.
    EXPECT_FALSE(achievements.hasWorldThresholds());
    EXPECT_FALSE(achievements.getThreshold("star1").has_value());
    auto handler = readyHandler(achievements);
    EXPECT_TRUE(achievements.hasHandler()) << "the handler is taken at once";

    json record = User::firstRunRecord(1);
    record["worlds"][0]["levels"] = json::array();
    for (int l = 0; l < 15; ++l) {
        // Three stars and medal 3 on all 15 levels, so the world's star, chrono and perfect goals
        // are reached as soon as the model is there.
        record["worlds"][0]["levels"].push_back({{"unlocked", true}, {"numStars", 3}, {"medal", 3}});
    }
    world.load(worldsOf({15}), record);
    EXPECT_TRUE(achievements.hasWorldThresholds());
    EXPECT_EQ(achievements.getThreshold("star1"), 75);
    // The waiting checks ran: everything is won in the record, so the world's goals unlock.
    EXPECT_TRUE(achievements.isUnlocked("star1"));
    EXPECT_TRUE(achievements.isUnlocked("perfect1"));
    EXPECT_TRUE(achievements.isUnlocked("chrono1"));
    // The whole vector is compared, so the order of the checks counts too: stars, then chrono,
    // then perfect.
    EXPECT_EQ(handler->unlocked, (std::vector<std::string>{"id-star1", "id-chrono1", "id-perfect1"}));
}

TEST(ZindoAchievement, ProgressIsDeferredUntilForced) {
    StoryWorld world;
    json record = User::firstRunRecord(1);
    // 3 + 3 + 3 + 1 = 10 stars, which measure 30 + 10 = 40 in the first world.
    record["worlds"][0]["levels"] =
        json::array({{{"numStars", 3}}, {{"numStars", 3}}, {{"numStars", 3}}, {{"numStars", 1}}});
    world.load(worldsOf({15}), record);
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    // The second entry belongs to no known tag and must not disturb the others.
    auto handler = readyHandler(achievements, {{"id-star1", 35}, {"unknown-id", -1}});
    // 10 stars measure 40 for the first world; the service knew 35.
    EXPECT_EQ(achievements.getCurrentValue("star1"), 35);
    // The measured 40 less the 35 known to the service leaves 5 to send.
    EXPECT_EQ(achievements.getSleepingIncrement("star1"), 5);
    EXPECT_TRUE(handler->increments.empty()) << "nothing is sent before the level screen forces it";
    achievements.forceAchievementIncrement("star1");
    ASSERT_EQ(handler->increments.size(), 1u);
    EXPECT_EQ(handler->increments[0].id, "id-star1");
    EXPECT_EQ(handler->increments[0].increment, 5);
    EXPECT_EQ(handler->increments[0].newValue, 40);
    EXPECT_EQ(handler->increments[0].goal, 75);
}

TEST(ZindoAchievement, ServiceStateUnlockedStopsLaterChecks) {
    StoryWorld world;
    json record = User::firstRunRecord(2);
    record["worlds"][1]["levels"] = json::array({{{"numStars", 3}}});
    world.load(worldsOf({15, 25}), record);
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    auto handler = readyHandler(achievements, {{"id-star2", -1}});
    EXPECT_TRUE(achievements.isUnlocked("star2"));
    // World indexes count from zero, so 1 is the world of star2. Its three stars would be progress
    // to hold back if the service had not reported the goal as unlocked.
    achievements.checkAllStarsAchievement(1);
    EXPECT_EQ(achievements.getSleepingIncrement("star2"), 0);
    EXPECT_TRUE(handler->unlocked.empty());
}

TEST(ZindoAchievement, AWinThatCompletesTheWorldUnlocksAtOnce) {
    StoryWorld world;
    json record = User::firstRunRecord(1);
    // Level 0 is fully won and level 1 is just unlocked, so a single win is left to complete this
    // world of two levels.
    record["worlds"][0]["levels"] =
        json::array({{{"unlocked", true}, {"numStars", 3}, {"medal", 3}, {"time", 1}}, {{"unlocked", true}}});
    json worlds = worldsOf({2});
    world.load(worlds, record);
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    auto handler = readyHandler(achievements);
    auto& model = StoryController::getInstance();
    model.setCurrentLevelId(1);
    // Three stars in a time of 5000, against the goldTime of 10000 set by worldsOf. The test makes
    // no achievement check itself: the model's update has to lead to the unlock.
    model.updateLevelUserData(3, 5000);
    EXPECT_TRUE(achievements.isUnlocked("perfect1"));
    // Looks for the one id instead of comparing the list, since the same win may unlock other
    // goals as well.
    EXPECT_NE(std::find(handler->unlocked.begin(), handler->unlocked.end(), "id-perfect1"),
              handler->unlocked.end());
}

TEST(ZindoAchievement, WithoutAHandlerChecksOnlyDefer) {
    const json won = {{"numStars", 3}, {"medal", 3}};
    {
        StoryWorld world;
        json record = User::firstRunRecord(1);
        record["worlds"][0]["levels"] = json::array({won, won});
        world.load(worldsOf({15}), record);
        auto& achievements = ZindoAchievement::getInstance();
        achievements.checkAllStarsAchievement(0);
        achievements.checkWolrdCompleteAchievement(0);
        // Two levels won give 6 stars, so 30 + 6 = 36. For the perfect goal 2 of 15 levels are
        // 13.3 percent, cut to 13.
        EXPECT_EQ(achievements.getSleepingIncrement("star1"), 36);
        EXPECT_EQ(achievements.getSleepingIncrement("perfect1"), 13);
        achievements.incrementJumpAchievement(5);
        EXPECT_EQ(achievements.getSleepingIncrement("jump1"), 0)
            << "counters change nothing without a handler";
    }
    {
        StoryWorld world;
        json record = User::firstRunRecord(1);
        record["worlds"][0]["levels"] = json::array({won, won});
        world.load(worldsOf({2}), record);
        auto& achievements = ZindoAchievement::getInstance();
        // Both levels of a two-level world are won, so the goal is already reached. Without a
        // handler it is neither unlocked nor held back as an increment, and the check has to run
        // again when a handler arrives.
        achievements.checkWolrdCompleteAchievement(0);
        EXPECT_FALSE(achievements.isUnlocked("perfect1")) << "an unlock waits for a handler";
        EXPECT_EQ(achievements.getSleepingIncrement("perfect1"), 0);
        achievements.setServiceIds(ids());
        auto handler = readyHandler(achievements);
        EXPECT_TRUE(achievements.isUnlocked("perfect1")) << "the handler's checks unlock it";
    }
}

TEST(ZindoAchievement, CountersAddUpAndUnlockOnTheNextIncrement) {
    StoryWorld world;
    world.load(worldsOf({15}), User::firstRunRecord(1));
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    auto handler = readyHandler(achievements);
    achievements.incrementJumpAchievement(60);
    achievements.incrementJumpAchievement(40);
    // 60 + 40 = 100 is added to each jump goal alike, whatever its threshold.
    EXPECT_EQ(achievements.getSleepingIncrement("jump1"), 100);
    EXPECT_EQ(achievements.getSleepingIncrement("jump3"), 100);
    EXPECT_FALSE(achievements.isUnlocked("jump1"));
    // The sum of 100 did not unlock jump1 by itself; the following call does, even with an amount
    // of 1. jump2 needs 1000 and stays locked.
    achievements.incrementJumpAchievement(1);
    EXPECT_TRUE(achievements.isUnlocked("jump1"));
    EXPECT_FALSE(achievements.isUnlocked("jump2"));
    achievements.unlockExplosionAchievement();
    EXPECT_EQ(handler->unlocked, (std::vector<std::string>{"id-jump1", "id-explosion"}));
}

TEST(ZindoAchievement, AFifthWorldIsTrackedButNotSent) {
    StoryWorld world;
    json record = User::firstRunRecord(5);
    // The fifth world has a single level, fully won, so its star goal is reached by three stars.
    record["worlds"][4]["levels"] = json::array({{{"numStars", 3}, {"medal", 3}}});
    world.load(worldsOf({2, 2, 2, 2, 1}), record);
    auto& achievements = ZindoAchievement::getInstance();
    achievements.setServiceIds(ids());
    auto handler = readyHandler(achievements);
    EXPECT_FALSE(achievements.getTag("star5").has_value());
    EXPECT_TRUE(achievements.isUnlocked("star5")) << "tracked here";
    // Goals of the other worlds may be sent, but no id with a 5 in it, as ids() builds each id
    // from its tag.
    for (const auto& id : handler->unlocked) {
        EXPECT_EQ(id.find("5"), std::string::npos) << id;
    }
}

}  // namespace
}  // namespace zindo::story
