// The media layer wired into the engine's frame as the application does it: the asset manager and the
// audio device pumped once per frame, the loaded font and frames shown and found on a test stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Event.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "support/TestStage.h"

namespace fw {
namespace {

TEST(MediaSceneTest, AssetsLoadOverFramesAndTheirTextAndClipsShow) {
    FontRegistry::clear();
    zindo::test::TestStage ts;
    AssetManager assets;
    assets.setTraceSink([](const std::string&) {});
    RecordingAudioDevice audio;
    ts.engine().addFramePump(ListenerKey(&assets, "assets"), [&assets](double) { assets.update(); });
    ts.engine().addFramePump(ListenerKey(&audio, "audio"), [&audio](double dt) { audio.update(dt); });

    assets.enqueue(std::string(ZINDO_FIXTURES_DIR) + "/media/queue");
    assets.setAssetsPerUpdate(2);
    std::vector<double> reports;
    assets.loadQueue([&](double ratio) { reports.push_back(ratio); });
    ASSERT_TRUE(ts.stepUntil([&] { return !reports.empty() && reports.back() == 1.0; }, 60));
    // Two assets a frame: three frames hand the six files over, a fourth builds the font and the atlas.
    EXPECT_EQ(reports.size(), 4u);

    auto root = std::make_shared<Sprite>();
    auto label = std::make_shared<TextField>(200, 40, "BONJOUR", "mono", 20);
    auto clip = std::make_shared<MovieClip>(assets.getTextures("q_frame"), 6);
    clip->setY(100);
    root->addChild(label);
    root->addChild(clip);
    ts.setRoot(root);
    ts.juggler().add(clip);

    EXPECT_EQ(ts.findByText("BONJOUR"), label.get());
    EXPECT_EQ(ts.findByTexture("q_frame1"), clip.get());
    ts.advance(1.0 / 6.0);
    EXPECT_EQ(ts.findByTexture("q_frame2"), clip.get());

    int touches = 0;
    label->addEventListener("touch", [&](Event&) { ++touches; });
    EXPECT_TRUE(ts.tapByText("BONJOUR"));
    EXPECT_GT(touches, 0);

    auto click = audio.play(assets.getSound("click1"), 0.4);
    int completes = 0;
    click->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completes; });
    ts.advance(0.2);  // the click lasts 0.1 s
    EXPECT_EQ(completes, 1);
    FontRegistry::clear();
}

}  // namespace
}  // namespace fw
