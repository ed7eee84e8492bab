/*
 * Checks AssetGameArt against a real asset manager filled with plain coloured textures, so no
 * picture files are needed. Time moves only when a test advances its own fw::Juggler, and clips
 * added to that clock play and complete inside advanceTime. The last test hands art, clock and
 * random source to a wheel and a hero through a CoreContext, and they change clips by themselves.
 */
#include <gtest/gtest.h>

#include "debug/Debug.h"
#include "game/core/AssetGameArt.h"
#include "game/core/MovieClipGameClip.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/JumpWheel.h"
#include "platform/core/Juggler.h"
#include "platform/display/Texture.h"

namespace zindo {
namespace {

TEST(AssetGameArtTest, ClipsOverTextureListsCompleteOnceAtTheirLength) {
    fw::AssetManager assets;
    assets.setTraceSink([](const std::string&) {});
    for (int i = 0; i < 18; ++i) {
        // Adding 100 and cutting the first digit pads the number to two places: 100 gives "00",
        // 117 gives "17". Each frame is one wider than the last, 50 to 67, so a frame's width
        // tells which one is showing.
        assets.addTexture("wheelTNTBurn_" + std::to_string(100 + i).substr(1),
                          fw::Texture::fromColor(50 + i, 40, 0xFFFFFFFF));
    }
    AssetGameArt art(assets);
    auto clip = art.clip("wheelTNTBurn", 6);
    EXPECT_EQ(clip->numFrames(), 18);
    EXPECT_EQ(clip->frameWidth(), 50);
    clip->setLoop(false);
    int completions = 0;
    clip->setOnComplete([&] { ++completions; });
    fw::Juggler clock;
    clock.add(clip);
    clip->play();
    // 18 frames at 6 per second last 3 s: 2.9 s falls just short, and 0.2 s more passes the end.
    clock.advanceTime(2.9);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(clip->frameWidth(), 50 + clip->currentFrame());
    clock.advanceTime(0.2);
    EXPECT_EQ(completions, 1);
    clock.advanceTime(5);
    EXPECT_EQ(completions, 1);
    // The callback holds a reference to the local counter, so it is dropped before the counter
    // goes out of scope.
    clip->setOnComplete({});
}

TEST(AssetGameArtTest, MissingTextureGivesAnEmptyPictureAndOneTrace) {
    fw::AssetManager assets;
    assets.setTraceSink([](const std::string&) {});
    std::vector<std::string> traces;
    auto previous = Debug::setSink([&](const std::string& line) { traces.push_back(line); });
    AssetGameArt art(assets);
    auto picture = art.image("noSuchTexture");
    art.image("noSuchTexture");
    auto clip = art.clip("noSuchList", 12);
    // The sink is put back before the first ASSERT, which could leave the function early and leave
    // a sink pointing at the dead local vector.
    Debug::setSink(previous);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(clip->numFrames(), 1);
    // Three requests, two traces: the repeated picture name is reported once, the missing list
    // once.
    EXPECT_EQ(traces.size(), 2u);
}

// The hero's one-shot clips end on the real movie clip inside the clock's advance, and the next clip takes
// their place there.
TEST(AssetGameArtTest, HeroAndPowerWheelSwapRealClipsWhileTheClockRuns) {
    fw::AssetManager assets;
    assets.setTraceSink([](const std::string&) {});
    for (const char* list :
         {"zindo_idle", "zindo_stick", "zindo_speed", "wheelJumpStick", "wheelJumpSpring"}) {
        for (int i = 0; i < 4; ++i) {
            assets.addTexture(std::string(list) + "_0" + std::to_string(i),
                              fw::Texture::fromColor(30, 30, 0xFFFFFFFF));
        }
    }
    assets.addTexture("wheelJump", fw::Texture::fromColor(80, 80, 0xFFFFFFFF));
    AssetGameArt art(assets);
    fw::Juggler clock;
    fw::Random random(5);
    CoreContext context;
    context.juggler = &clock;
    context.random = &random;
    context.art = &art;
    auto entry = std::make_shared<ObstacleEntry>();
    entry->radius = 40;
    entry->power = 50;
    auto record = std::make_shared<ObstacleData>(fw::Rectangle(-40, -40, 80, 80), AWheel::TYPE_POWER,
                                                 AObstacle::CATEGORY_WHEEL, entry);
    // The cast is unchecked, so it relies on TYPE_POWER making a JumpWheel.
    auto wheel = std::static_pointer_cast<JumpWheel>(AWheel::create(record, context));
    wheel->setBaseImage("");
    wheel->initWheel(fw::Point(0, 0), 40, 1, 0.5);
    auto hero = std::make_shared<Player>(context);
    hero->initObject(fw::Point(0, 44), fw::Point(0, 0), Player::HERO_MASS);
    hero->setBodyAnimation(Player::IDLE_TEXTURE);
    wheel->stick(hero);
    EXPECT_EQ(hero->getCurrentAnimation(), Player::STICK_TEXTURE);
    for (int i = 0; i < 30; ++i) {
        wheel->tick(1.0 / 60);
        clock.advanceTime(1.0 / 60);
    }
    EXPECT_EQ(hero->getCurrentAnimation(), Player::IDLE_TEXTURE);
    hero->jump();
    EXPECT_TRUE(wheel->isSpringPlaying());
    // Only the clock runs here, not the wheel's tick, so the spring has to end through its clip's
    // own completion.
    for (int i = 0; i < 30; ++i) {
        clock.advanceTime(1.0 / 60);
    }
    EXPECT_FALSE(wheel->isSpringPlaying());
    EXPECT_EQ(wheel->getBaseImage()->name(), "wheelJump");
    wheel->destroy();
    hero->destroy();
    // An empty clock shows that neither object left a clip behind that would go on being advanced.
    EXPECT_EQ(clock.numObjects(), 0u);
}

}  // namespace
}  // namespace zindo
