/*
 * Checks the story rules through the one shared controller: medal limits, the opening of levels,
 * completion, and what a win writes. A StoryWorld supplies the user and loads two JSON documents,
 * the definition of the worlds and the player's record, which the controller combines when levels
 * are read. The user's data shows the record in memory and storedRecord the saved one, so a test
 * can tell a change from a save. Ids count from 0, while event names, file names and messages use
 * world numbers from 1 and level labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "User.h"
#include "game/achievement/ZindoAchievement.h"
#include "story/StoryController.h"
#include "support/story/StoryWorld.h"
#include "utils/logger/Logs.h"

namespace zindo::story {
namespace {

using nlohmann::json;
using test::StoryWorld;

StoryController& model() {
    return StoryController::getInstance();
}

// Keys in extra replace the defaults or add to them. An empty {} in a case table becomes a null
// json, not an empty object, and update would throw on it, hence the check.
json level(const std::string& label, json extra = json::object()) {
    json entry = {{"label", label}, {"goldTime", 10000}};
    if (extra.is_object()) {
        entry.update(extra);
    }
    return entry;
}

// 1, 2, 3, 4, I, 5: four standard levels, a bonus level, one more.
json bonusWorld(json lastExtra = json::object()) {
    // The bonus level takes id 4, so ids and labels stop running in step: label 4 has id 3, but
    // label 5 has id 5.
    return json::array({level("1"), level("2"), level("3"), level("4"), level("I", {{"special", true}}),
                        level("5", lastExtra)});
}

// A time equal to a limit still earns its medal, so the limits are tried at the exact value and 1
// ms beyond. Gold 10000 gives silver 11500 and bronze 12500 by default. An override replaces its
// own limit only; the other is still worked out from gold, so with silver at 12000 a time of 12501
// gets nothing.
TEST(StoryController, MedalLimitsOfTheAwardingRule) {
    struct Case {
        const char* name;
        json extra;
        std::int64_t time;
        int medal;
    };
    const std::vector<Case> cases = {
        {"gold exactly", {}, 10000, 3},
        {"1 ms over gold", {}, 10001, 2},
        {"silver exactly", {}, 11500, 2},
        {"1 ms over silver", {}, 11501, 1},
        {"bronze exactly", {}, 12500, 1},
        {"1 ms over bronze", {}, 12501, 0},
        {"zero time", {}, 0, 3},
        {"silver override", {{"silverTime", 12000}}, 12000, 2},
        {"silver override keeps the default bronze", {{"silverTime", 12000}}, 12501, 0},
        {"bronze override alone", {{"bronzeTime", 14000}}, 13999, 1},
        {"bronze override keeps the default silver", {{"bronzeTime", 14000}}, 11501, 1},
        {"both overrides", {{"silverTime", 11000}, {"bronzeTime", 11200}}, 11100, 1},
        {"both overrides, past bronze", {{"silverTime", 11000}, {"bronzeTime", 11200}}, 11201, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the record of one case from reaching the next.
        StoryWorld world;
        world.load(StoryWorld::oneWorld(json::array({level("1", c.extra)})),
                   StoryWorld::recordWith(json::array()));
        EXPECT_EQ(model().getMedalForTime(c.time, 0, 0), c.medal);
    }
}

TEST(StoryController, MedalTimesAreTruncatedProducts) {
    using T = StoryController::MedalTimes;
    // In floating point 12000 x 1.15 comes out just under 13800, and dropping the fraction leaves
    // 13799. Rounding to the nearest instead would move the limit by 1 ms.
    EXPECT_EQ(StoryController::awardingMedalTimes({{"goldTime", 12000}}), (T{12000, 13799, 15000}));
    EXPECT_EQ(StoryController::awardingMedalTimes({{"goldTime", 10000}}), (T{10000, 11500, 12500}));
    // The listed times scale the silver override for bronze; awarding keeps gold x 1.25.
    EXPECT_EQ(StoryController::listedMedalTimes({{"goldTime", 10000}, {"silverTime", 12000}}, "1-1"),
              (T{10000, 12000, 13043}));
    EXPECT_EQ(StoryController::awardingMedalTimes({{"goldTime", 10000}, {"silverTime", 12000}}),
              (T{10000, 12000, 12500}));
    // Without a silver override the listed times ignore bronzeTime; awarding takes it.
    EXPECT_EQ(StoryController::listedMedalTimes({{"goldTime", 10000}, {"bronzeTime", 14000}}, "1-1"),
              (T{10000, 11500, 12500}));
    EXPECT_EQ(StoryController::awardingMedalTimes({{"goldTime", 10000}, {"bronzeTime", 14000}}),
              (T{10000, 11500, 14000}));
}

// The times must not decrease from gold to silver to bronze. The last case has a bronze above gold
// but below silver, so comparing with gold alone would miss it. The second argument only names the
// level in the message.
TEST(StoryController, ListedTimesRefuseMissingOrDisorderedTimes) {
    struct Case {
        json level;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{{"label", "7"}}, "You need to set a goldTime in worlds.json for level 2-7"},
        {{{"goldTime", 10000}, {"silverTime", 9000}},
         "silverTime is less than goldTime in worlds.json for level 2-7"},
        {{{"goldTime", 10000}, {"silverTime", 11000}, {"bronzeTime", 10500}},
         "bronzeTime is less than silverTime in worlds.json for level 2-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            StoryController::listedMedalTimes(c.level, "2-7");
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The list holds the three limits plus the player's best time, which is marked with medal 0. The
// time to beat is the slowest limit strictly below the best: a best of exactly 12500 already has
// bronze, so silver at 11500 comes next. At gold or faster no limit is left and the best time
// itself is the target. Without a best time the target is bronze.
TEST(StoryController, TimeListAndTimeToBeat) {
    struct Case {
        const char* name;
        json record;
        std::vector<StoryController::TimeAndMedal> list;
        std::int64_t beatTime;
        const char* beatType;
    };
    const std::vector<Case> cases = {
        {"no best time", {{"unlocked", true}}, {{10000, 3}, {11500, 2}, {12500, 1}, {0, 0}}, 12500, "Bronze"},
        {"best past bronze",
         {{"time", 13000}},
         {{10000, 3}, {11500, 2}, {12500, 1}, {13000, 0}},
         12500,
         "Bronze"},
        {"best on bronze",
         {{"time", 12500}},
         {{10000, 3}, {11500, 2}, {12500, 1}, {12500, 0}},
         11500,
         "Silver"},
        {"best between silver and bronze",
         {{"time", 12000}},
         {{10000, 3}, {11500, 2}, {12000, 0}, {12500, 1}},
         11500,
         "Silver"},
        {"best between gold and silver",
         {{"time", 11000}},
         {{10000, 3}, {11000, 0}, {11500, 2}, {12500, 1}},
         10000,
         "Gold"},
        {"best on gold", {{"time", 10000}}, {{10000, 3}, {10000, 0}, {11500, 2}, {12500, 1}}, 10000, "Best"},
        {"best under gold", {{"time", 9000}}, {{9000, 0}, {10000, 3}, {11500, 2}, {12500, 1}}, 9000, "Best"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoryWorld world;
        world.load(StoryWorld::oneWorld(json::array({level("1")})),
                   StoryWorld::recordWith(json::array({c.record})));
        auto list = model().getUserLevelChronos(0, 0);
        // By increasing time, the missing best last; entries of equal times may come in either order.
        ASSERT_EQ(list.size(), c.list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].time, c.list[i].time) << "entry " << i;
        }
        // The medal values within one list all differ, so sorting by them gives a single fixed
        // order. That lets the pairs be compared in full even where two times are equal.
        auto byMedal = [](std::vector<StoryController::TimeAndMedal> v) {
            std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.medal < b.medal; });
            return v;
        };
        EXPECT_EQ(byMedal(list), byMedal(c.list));
        const auto beat = model().getTimeToBeat(0, 0);
        EXPECT_EQ(beat.medalTime, c.beatTime);
        EXPECT_EQ(beat.medalType, c.beatType);
    }
}

// Reading the levels is what opens the bonus level: getLevels adds up the stars of the four levels
// before it, and saves only when the total is enough.
TEST(StoryController, BonusLevelOpensWhenTheFourLevelsBeforeItHaveTheStars) {
    StoryWorld world;
    json records = json::array({{{"unlocked", true}, {"numStars", 3}},
                                {{"unlocked", true}, {"numStars", 3}},
                                {{"unlocked", true}, {"numStars", 3}},
                                {{"unlocked", true}, {"numStars", 2}}});
    world.load(StoryWorld::oneWorld(bonusWorld()), StoryWorld::recordWith(records));
    auto levels = model().getLevels(0);
    EXPECT_EQ(levels[4]["numStarNeededLabel"], "11/12");
    EXPECT_FALSE(levels[4].value("unlocked", false));
    EXPECT_FALSE(world.storedRecord()["worlds"][0]["levels"].size() > 4) << "nothing opened, nothing saved";

    (*world.user->userData())["worlds"][0]["levels"][3]["numStars"] = 3;
    // The record was edited directly, without telling the controller. The stars now make 12
    // instead of 11, so this read must count them afresh.
    levels = model().getLevels(0);
    EXPECT_EQ(levels[4]["numStarNeededLabel"], "12/12");
    EXPECT_TRUE(levels[4]["unlocked"].get<bool>());
    const json opened = {{"unlocked", true}, {"numStars", 0}};
    EXPECT_EQ(world.storedRecord()["worlds"][0]["levels"][4], opened) << "saved when it opens";

    // Once open it stays open and is not saved again.
    (*world.user->userData())["worlds"][0]["levels"][3]["numStars"] = 0;
    (*world.user->userData())["currentLevelId"] = 99;  // a change that only a save would write
    // The total is now 9 of 12, too few to open the level, so it is the recorded flag that keeps
    // it open.
    levels = model().getLevels(0);
    EXPECT_TRUE(levels[4]["unlocked"].get<bool>());
    EXPECT_FALSE(levels[4].contains("numStarNeededLabel"));
    EXPECT_NE(world.storedRecord()["currentLevelId"], 99);
}

TEST(StoryController, BonusLevelTakesItsOwnStarCount) {
    StoryWorld world;
    json levels = bonusWorld();
    levels[4]["numStarNeeded"] = 4;
    // The level's own count replaces the default of 12. A null record and a missing fourth one
    // both count as no stars, so 1 + 0 + 3 just reaches 4.
    world.load(StoryWorld::oneWorld(levels),
               StoryWorld::recordWith(json::array({{{"numStars", 1}}, nullptr, {{"numStars", 3}}})));
    EXPECT_TRUE(model().getLevels(0)[4]["unlocked"].get<bool>());
}

TEST(StoryController, NextStandardLevel) {
    struct Case {
        const char* name;
        json levels;
        int id;
        int next;
    };
    // When no further level can be played, the id passed in comes back, so a caller has to compare
    // the two to notice the end. In the last case the search from 3 passes over the bonus level,
    // meets one that is coming soon, and answers 3 rather than 4.
    const std::vector<Case> cases = {
        {"the next level", bonusWorld(), 0, 1},
        {"a bonus level is skipped", bonusWorld(), 3, 5},
        {"from the bonus level", bonusWorld(), 4, 5},
        {"the last level answers itself", bonusWorld(), 5, 5},
        {"a level coming soon stops the chain", bonusWorld({{"soon", true}}), 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoryWorld world;
        world.load(StoryWorld::oneWorld(c.levels), StoryWorld::recordWith(json::array()));
        EXPECT_EQ(model().getNextStandardLevelId(c.id, c.id), c.next);
    }
}

TEST(StoryController, WorldCompletion) {
    struct Case {
        const char* name;
        int medals[15];
        int stars[15];
        int percent;
        const char* label;
    };
    // With 15 levels of up to 3 stars and a medal value of up to 3, the full score is 90. The
    // first case has 30 + 45 = 75, or 83.3 percent, cut to 83; a single star is 1.1 percent, cut
    // to 1. A world at zero gets an empty label, not "0%". Array entries that are not listed are
    // zero, so {1} gives one star to the first level alone.
    const std::vector<Case> cases = {
        {"medals 30, stars 45",
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         83,
         "83%"},
        {"everything",
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         100,
         "100%"},
        {"nothing", {}, {}, 0, ""},
        {"one star", {}, {1}, 1, "1%"},
    };
    json levels = json::array();
    for (int i = 0; i < 15; ++i) {
        levels.push_back(level(std::to_string(i + 1)));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json records = json::array();
        for (int i = 0; i < 15; ++i) {
            records.push_back({{"unlocked", true}, {"medal", c.medals[i]}, {"numStars", c.stars[i]}});
        }
        StoryWorld world;
        world.load(StoryWorld::oneWorld(levels), StoryWorld::recordWith(records));
        EXPECT_EQ(model().worldPercentCompletion(0), c.percent);
        EXPECT_EQ(model().getWorlds()[0].label, c.label);
    }
}

TEST(StoryController, CountsGiveZeroWithoutAWorldEntry) {
    StoryWorld world;
    json record = StoryWorld::recordWith(json::array());
    record["worlds"] = json::array();
    world.user->setUserData(record);
    model().bindUser(world.user.get());
    // fitToWorlds pads the record when the worlds arrive; a record replaced afterwards may lack the world.
    model().setWorlds(StoryWorld::oneWorld(bonusWorld()), "test worlds");
    // Putting the record without worlds back undoes that padding, so the counts below really meet
    // a world that has no entry.
    world.user->setUserData(record);
    EXPECT_EQ(model().worldPercentCompletion(0), 0);
    EXPECT_EQ(model().getPlayerStarsFromWorld(0), 0);
    EXPECT_EQ(model().getPlayerMedalsFromWorld(0), 0);
    EXPECT_EQ(model().getNumBonusLevelCompleteFromWorld(0), 0);
    EXPECT_EQ(model().getLevels(0).size(), 6u) << "the levels come back without records";
}

// Plays three wins on one level, each building on the record the one before left. The event lists
// keep growing through the test, so an unchanged size means that the win logged no such event.
TEST(StoryController, WinSequenceFirstBetterWorse) {
    StoryWorld world;
    world.load(StoryWorld::oneWorld(bonusWorld()),
               StoryWorld::recordWith(json::array({{{"unlocked", true}}})));
    model().setCurrentLevelId(0);
    auto& log = Logs::getInstance();
    log.countInfo("jump");
    log.countInfo("jump");

    auto first = model().updateLevelUserData(2, 9000);
    // 9000 is under the gold limit of 10000. The win is still no new record, because there was no
    // earlier time to beat.
    EXPECT_EQ(first.medal, 3);
    EXPECT_FALSE(first.newRecord);
    ASSERT_EQ(log.getEvent("completeLevel1-1").size(), 1u);
    EXPECT_EQ(log.getEvent("unlockStar1-1").size(), 1u);
    EXPECT_EQ(log.getEvent("unlockMedal1-1").size(), 1u);
    EXPECT_EQ(log.getCountInfo("jump"), 0) << "the jump counter went into the event and was reset";
    // This is a copy, so it stays as it was after the first win until it is assigned again below.
    json record = (*world.user->userData())["worlds"][0]["levels"];
    EXPECT_EQ(record[0]["time"], 9000);
    EXPECT_EQ(record[0]["numCompleted"], 1);
    EXPECT_EQ(record[1], json({{"unlocked", true}, {"numStars", 0}, {"medal", 0}})) << "the next level opens";
    EXPECT_EQ(world.storedRecord()["worlds"][0]["levels"], record) << "saved";

    auto better = model().updateLevelUserData(2, 8000);
    EXPECT_TRUE(better.newRecord);
    EXPECT_EQ(log.getEvent("completeLevel1-1").size(), 1u) << "only the first win completes";
    EXPECT_EQ(log.getEvent("unlockStar1-1").size(), 1u) << "no more stars";

    // Stars and time are judged apart. Three stars improve on two and are kept, although 8500 is
    // slower than the best time of 8000, which stays. The number of completions rises with every
    // win, better or not.
    auto worse = model().updateLevelUserData(3, 8500);
    EXPECT_FALSE(worse.newRecord);
    EXPECT_EQ(log.getEvent("unlockStar1-1").size(), 2u) << "three stars are new";
    record = (*world.user->userData())["worlds"][0]["levels"][0];
    EXPECT_EQ(record["time"], 8000);
    EXPECT_EQ(record["numStars"], 3);
    EXPECT_EQ(record["numCompleted"], 3);
    EXPECT_EQ(record["medal"], 3);
}

TEST(StoryController, WinWithoutARecordMakesAnOpenRecord) {
    StoryWorld world;
    world.load(StoryWorld::oneWorld(bonusWorld()), StoryWorld::recordWith(json::array()));
    model().setCurrentLevelId(3);
    const auto result = model().updateLevelUserData(1, 12000);
    // 12000 lies between silver at 11500 and bronze at 12500.
    EXPECT_EQ(result.medal, 1);
    const json record = (*world.user->userData())["worlds"][0]["levels"][3];
    // The new record is open and counts one start, although no start was ever reported for this
    // level.
    EXPECT_EQ(record, json({{"unlocked", true},
                            {"numStars", 1},
                            {"time", 12000},
                            {"medal", 1},
                            {"numCompleted", 1},
                            {"numStarted", 1}}));
    EXPECT_EQ(Logs::getInstance().getEvent("unlockStar1-4").size(), 1u);
    EXPECT_EQ(Logs::getInstance().getEvent("unlockMedal1-4").size(), 1u);
    // Unlike the first win on an existing record, a win that has to create the record logs no
    // completion event, while the star and medal events are still sent.
    EXPECT_TRUE(Logs::getInstance().getEvent("completeLevel1-4").empty());
    EXPECT_TRUE((*world.user->userData())["worlds"][0]["levels"][5]["unlocked"].get<bool>())
        << "the bonus level is skipped: level 5 opens";
}

// Stars from 0 to 3 and times from 0 up are accepted. The values tried lie just outside these
// ranges.
TEST(StoryController, WinRefusesBadInputAndRecordsNothing) {
    struct Case {
        int stars;
        std::int64_t time;
        const char* message;
    };
    const std::vector<Case> cases = {{4, 1000, "numsStars = 4 is not correct should be between 0 and 3"},
                                     {-1, 1000, "numsStars = -1 is not correct should be between 0 and 3"},
                                     {2, -1, "time should be positive"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        StoryWorld world;
        const json record = StoryWorld::recordWith(json::array({{{"unlocked", true}}}));
        world.load(StoryWorld::oneWorld(bonusWorld()), record);
        try {
            model().updateLevelUserData(c.stars, c.time);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The whole record is compared, not just the level played, so a write made before the
        // check, such as opening the next level, would show up too.
        EXPECT_EQ(*world.user->userData(), record);
    }
}

TEST(StoryController, NotInitializedOperationsThrow) {
    StoryWorld world;
    // Creating a StoryWorld without loading it leaves the controller uninitialized, even if an
    // earlier test had loaded worlds into it.
    EXPECT_FALSE(model().isInitialized());
    // The labels are the exception: they come back empty, where the calls below throw.
    EXPECT_TRUE(model().getWorldsLabel().empty());
    for (auto call : std::vector<std::function<void()>>{
             [] { model().getLevels(); }, [] { model().getWorlds(); }, [] { model().getBackground(); },
             [] { model().updateLevelUserData(1, 1000); }, [] { model().getTimeToBeat(); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "StoryController is not initialized");
        }
    }
}

TEST(StoryController, CurrentWorldAndLevel) {
    StoryWorld world;
    json worlds = StoryWorld::oneWorld(bonusWorld());
    // The second world is a copy with another label. Its levels are still shown as 2-5, since the
    // number comes from the position in the list and not from the label.
    worlds["worlds"].push_back(worlds["worlds"][0]);
    worlds["worlds"][1]["label"] = "forest";
    world.load(worlds, StoryWorld::recordWith(json::array(), 2));
    model().setCurrentLevelId(4);
    EXPECT_EQ(model().currentLevelLbl(), "I");
    EXPECT_EQ(model().currentWorldLevelLbl(), "1-I");
    model().setCurrentWorldId(0);
    EXPECT_EQ(model().currentLevelId(), 4) << "choosing the current world again keeps the level";
    model().setCurrentWorldId(1);
    EXPECT_EQ(model().currentLevelId(), 0) << "another world starts at its first level";
    // The ids run from 0 to 5, so 6 is the first one past the end.
    model().setCurrentLevelId(6);
    EXPECT_EQ(model().currentLevelId(), 5) << "an id past the end stays on the last level";
    EXPECT_EQ(model().currentWorldLevelLbl(), "2-5");
    EXPECT_EQ((*world.user->userData())["currentWorldId"], 1);
    EXPECT_EQ((*world.user->userData())["currentLevelId"], 5);
    EXPECT_EQ(model().levelFileName(), "levels/level2_5.json");
    // The level id comes before the world id. The key is that of the bonus level in the first
    // world, although the second one is current.
    EXPECT_EQ(model().leaderboardKey(4, 0), "level1_I");
}

TEST(StoryController, StartsAreCounted) {
    StoryWorld world;
    world.load(StoryWorld::oneWorld(bonusWorld()),
               StoryWorld::recordWith(json::array({{{"unlocked", true}}})));
    // A record without a start count reads as 0. No level was chosen here, so the starts go to the
    // first level of the first world, and the saved record has them as well.
    EXPECT_EQ(model().getNumStartedCurrentLevel(), 0);
    model().updateNumStartedUserData();
    model().updateNumStartedUserData();
    EXPECT_EQ(model().getNumStartedCurrentLevel(), 2);
    EXPECT_EQ(world.storedRecord()["worlds"][0]["levels"][0]["numStarted"], 2);
}

// A level as returned joins the label from the definition with the stars from the record. Changing
// it must leave the model alone, so the level is read again after the change.
TEST(StoryController, CopiesAreDeepAndTheBackgroundIsTheModelsOwn) {
    StoryWorld world;
    world.load(StoryWorld::oneWorld(bonusWorld()), StoryWorld::recordWith(json::array({{{"numStars", 2}}})));
    auto levels = model().getLevels(0);
    levels[0]["label"] = "changed";
    EXPECT_EQ(model().getLevel(0, 0)["label"], "1");
    EXPECT_EQ(model().getLevel(0, 0)["numStars"], 2);
    // Comparing addresses shows that both calls return the same object and not two equal copies.
    // Without an argument the current world is used, which is world 0 here.
    EXPECT_EQ(&model().getBackground(0), &model().getBackground());
    EXPECT_EQ(model().getBackground()[0]["textureName"], "homeBg05");
}

}  // namespace
}  // namespace zindo::story
