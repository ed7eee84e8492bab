// Every picture and animation the game world asks for is one the asset list names, so the baked atlases hold
// it: each obstacle kind is made and taken through what it shows (lit, sprung, won, opened, bought).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/obstacle/wheel/AutomaticWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

// Collects the names from the JSON files directly inside assets/list, without entering subfolders.
// A file with no "assets" array adds nothing, a name found in several files counts once, and text
// that does not parse throws and so fails the test.
std::set<std::string> listedNames() {
    std::set<std::string> names;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(ZINDO_SOURCE_DIR) / "assets" / "list")) {
        if (file.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(file.path());
        const auto list = nlohmann::json::parse(in);
        for (const auto& asset : list.value("assets", nlohmann::json::array())) {
            names.insert(asset.value("name", ""));
        }
    }
    return names;
}

// The art of the test world records the names it is asked for. The test drives the objects first
// and compares the names afterwards, so it covers only the states that are actually reached here.
TEST(CoreArtNamesTest, EveryTextureTheWorldAsksForIsListed) {
    test::CoreTestWorld world;
    // This is static and outlives the test, so it is set to "home" again once the last object has
    // been made.
    AWall::CURRENT_WORLD_NAME = "orvid";
    const double step = 1.0 / 60;
    for (const char* type :
         {AWheel::TYPE_BASIC, AWheel::TYPE_SPIKE, AWheel::TYPE_HALF, AWheel::TYPE_POWER, AWheel::TYPE_EJECT,
          AWheel::TYPE_BUMPER, AWheel::TYPE_BOMB, AWheel::TYPE_STOP, AWheel::TYPE_WARP, AWheel::TYPE_END,
          orvid::CheckPointWheel::TYPE, orvid::PCPWheel::TYPE}) {
        // Each type starts again from -1, because the previous type left the times at 2. Round 0
        // therefore runs with -1 and rounds 1 to 3 with 2.
        world.services.checkPointTimes.fill(-1);
        for (int round = 0; round < 4; ++round) {
            auto wheel = world.makeWheel(type, 0, 0, 40, 0.5,
                                         {{"index", 1 + round},
                                          {"name", "1_1"},
                                          {"angle", 120},
                                          {"linkedObstacleData", {{"x", 0}, {"y", 0}}}},
                                         0, "wheel_" + std::to_string(round));
            auto hero = world.makeHero(0, 44);
            wheel->stick(hero);
            // 60 steps of 1/60 s give one second on the wheel, with tick and clock moving
            // together.
            for (int i = 0; i < 60; ++i) {
                wheel->tick(step);
                world.juggler->advanceTime(step);
            }
            // Some wheels may have let go of the hero by now; only one that still holds it is left
            // by a jump.
            if (hero->getStickedObstacle() == wheel) {
                hero->jump();
            }
            // Five more seconds on the clock alone let running clips end and ask for whatever
            // follows them.
            world.juggler->advanceTime(5);
            // These two kinds have pictures that need a direct call; for other wheels the cast
            // gives null and the step is skipped.
            if (auto pcp = std::dynamic_pointer_cast<orvid::PCPWheel>(wheel)) {
                pcp->activate();
            }
            if (auto warp = std::dynamic_pointer_cast<WarpWheel>(wheel)) {
                warp->addWarpAnimation(0);
            }
            wheel->destroy();
            world.services.checkPointTimes.fill(2);  // the second round makes open checkpoints
        }
    }
    world.makeWall(0, 0, 300, 100);
    world.makeCoin(0, 0, false);
    world.makeCoin(0, 0, true);
    auto hero = world.makeHero(0, 0);
    for (const char* animation :
         {Player::IDLE_TEXTURE, Player::STICK_TEXTURE, Player::SPEED_TEXTURE, Player::DEAD_TEXTURE,
          Player::FALL_TEXTURE, Player::COIN_IDLE_TEXTURE, Player::COIN_SPEED_TEXTURE}) {
        hero->setBodyAnimation(animation);
    }
    AWall::CURRENT_WORLD_NAME = "home";

    const std::set<std::string> listed = listedNames();
    // Pictures and clips go into one set and are compared by their whole name, so the list must
    // carry a clip's own name and not just those of its frames.
    std::set<std::string> asked(world.art.images.begin(), world.art.images.end());
    asked.insert(world.art.clips.begin(), world.art.clips.end());
    asked.erase("face01");  // the level file's own face names
    for (const std::string& name : asked) {
        EXPECT_TRUE(listed.count(name) > 0) << name;
    }
    // Guards the check above, which would also pass if little had been asked for. If a wheel
    // stopped short of its burning or its spring, that name would be missing here.
    for (const char* expected :
         {"wheelTNTBurn", "wheelTNTExplose", "wheelJumpSpring", "wheelEjectSpring", "princess_afraid",
          "character_01_cry", "character_02", "checkpointWheel_on", "orvidWallM0", "warp_animation"}) {
        EXPECT_TRUE(asked.count(expected) > 0) << expected;
    }
}

}  // namespace
}  // namespace zindo
