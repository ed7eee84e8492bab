/*
 * Plays movie clips made of frames with different widths and checks which frame shows after given
 * amounts of time. Some tests advance the clip directly, others through a juggler, where it also
 * matters whether the clip stays on the clock. Completion is counted by a listener, so a missing
 * or doubled event shows up as a wrong number.
 */
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Juggler.h"

namespace fw {
namespace {

// Frame i is (i + 1) x 10 points, so the clip's size tells which frame shows.
std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Texture::fromColor(i + 1, 10, 0xFFFFFFFF));
    }
    return out;
}

TEST(MovieClipTest, TwelveFramesAtTheDefaultRateShowEachFrameInOneSecondAndCompleteOnce) {
    auto clip = std::make_shared<MovieClip>(frames(12));
    clip->setLoop(false);
    EXPECT_DOUBLE_EQ(clip->fps(), 12.0);
    Juggler juggler;
    juggler.add(clip);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    std::vector<int> seen;
    for (int step = 0; step < 60; ++step) {  // one second at 60 steps a second
        // The frame is noted before the clock moves, so frame 0 is seen too. At 12 frames a second
        // each frame lasts five of these steps.
        if (seen.empty() || seen.back() != clip->currentFrame()) {
            seen.push_back(clip->currentFrame());
        }
        juggler.advanceTime(1.0 / 60.0);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Sixty additions of 1/60 need not sum to exactly 1 in floating point, yet the clip must count
    // its end as reached.
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->completed());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_DOUBLE_EQ(clip->width(), 12.0);  // the last frame's size
    for (int step = 0; step < 30; ++step) {
        juggler.advanceTime(1.0 / 60.0);
    }
    EXPECT_EQ(completes, 1);                    // stays on its last frame
    EXPECT_TRUE(juggler.contains(clip.get()));  // and on its clock, ready to be replayed

    // Stopping rewinds to frame 0, so the next full second reaches the end again.
    clip->stop();
    clip->play();
    juggler.advanceTime(1.0);
    EXPECT_EQ(completes, 2);
}

TEST(MovieClipTest, LoopingClipWrapsAndSignalsEachEnd) {
    auto clip = std::make_shared<MovieClip>(frames(4), 4.0);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // Four frames of 0.25 s make a loop of one second. 0.75 s lands on frame 3; another 0.5 s
    // makes 1.25, which wraps to 0.25 and frame 1.
    clip->advanceTime(0.75);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(completes, 1);
    clip->advanceTime(0.75);
    // The total is now exactly 2.0 s: an end reached exactly counts as complete and shows frame 0.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(clip->currentFrame(), 0);
    // A step over many loops wraps at once, with one "complete".
    clip->advanceTime(1e9 + 0.5);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(MovieClipTest, PauseStopAndFrameControls) {
    auto clip = std::make_shared<MovieClip>(frames(4), 4.0);
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(clip->width(), 3.0);
    clip->pause();
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_DOUBLE_EQ(clip->width(), 1.0);
    clip->play();
    clip->setFps(8.0);  // twice as fast: 0.125 s a frame
    clip->advanceTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    // Frame 2 now spans 0.25 to 1.25 s, so half a second later, at 0.75, it still shows.
    clip->setFrameDuration(2, 1.0);
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 2);
    // An index past the end is clamped to the last frame, whereas asking for a texture out of
    // range throws, as below.
    clip->setCurrentFrame(99);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->addFrame(Texture::fromColor(9, 9, 0xFFFFFFFF));
    EXPECT_EQ(clip->numFrames(), 5);
    clip->removeFrameAt(0);
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_THROW(MovieClip({}), std::invalid_argument);
    EXPECT_THROW(clip->frameTexture(7), std::out_of_range);
}

TEST(MovieClipTest, DisposingTakesItOffItsClockAndListenersMayDisposeIt) {
    Juggler juggler;
    auto clip = std::make_shared<MovieClip>(frames(2), 2.0);
    clip->setLoop(false);
    juggler.add(clip);
    std::weak_ptr<MovieClip> weak = clip;
    // Disposing takes the clip off the clock, its last owner, while the clip is still sending the
    // event. The temporary from lock() lasts just for this call.
    clip->addEventListener(Event::COMPLETE, [&](Event&) { weak.lock()->dispose(); });
    clip.reset();  // only the clock holds it now
    juggler.advanceTime(1.5);
    EXPECT_EQ(juggler.numObjects(), 0u);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace fw
