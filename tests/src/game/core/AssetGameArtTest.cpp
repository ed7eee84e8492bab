#include <gtest/gtest.h>

#include "debug/Debug.h"
#include "game/core/AssetGameArt.h"
#include "game/core/MovieClipGameClip.h"
#include "platform/core/Juggler.h"
#include "platform/display/Texture.h"

namespace zindo {
namespace {

TEST(AssetGameArtTest, ClipsOverTextureListsCompleteOnceAtTheirLength) {
    fw::AssetManager assets;
    assets.setTraceSink([](const std::string&) {});
    for (int i = 0; i < 18; ++i) {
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
    clock.advanceTime(2.9);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(clip->frameWidth(), 50 + clip->currentFrame());
    clock.advanceTime(0.2);
    EXPECT_EQ(completions, 1);
    clock.advanceTime(5);
    EXPECT_EQ(completions, 1);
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
    Debug::setSink(previous);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(clip->numFrames(), 1);
    EXPECT_EQ(traces.size(), 2u);
}

}  // namespace
}  // namespace zindo
