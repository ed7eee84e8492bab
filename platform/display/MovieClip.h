#pragma once

#include <memory>
#include <vector>

#include "platform/core/AnimationKey.h"
#include "platform/core/IAnimatable.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace fw {

// An image that shows a list of textures in turn. It advances when added to a Juggler (the clip is both
// a display object and an animatable; disposing it takes it off every juggler).
//
// Every frame lasts 1/fps seconds unless given its own duration; the clip takes the size of the current
// frame's texture. A looping clip starts over after its last frame; a clip that does not loop stops on
// its last frame. "complete" (Event::COMPLETE) is dispatched each time the end is reached: once per end
// for a clip that does not loop (again only after it is rewound and played), at every wrap for a looping
// one (once in a step that wraps several times). stop() pauses and rewinds to the first frame. New clips
// play.
class MovieClip : public Image, public IAnimatable {
public:
    // Throws std::invalid_argument when `textures` is empty or holds a null texture, or fps <= 0.
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps = 12.0);
    ~MovieClip() override;

    void addFrame(std::shared_ptr<Texture> texture, double duration = -1.0);
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double duration = -1.0);
    // Throws std::logic_error when it would remove the last frame.
    void removeFrameAt(int index);
    const std::shared_ptr<Texture>& frameTexture(int index) const;
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double frameDuration(int index) const;
    void setFrameDuration(int index, double seconds);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    double totalTime() const;
    double currentTime() const { return currentTime_; }
    int currentFrame() const { return currentFrame_; }
    // Jumps to the start of a frame (clamped to the range).
    void setCurrentFrame(int frame);

    double fps() const { return 1.0 / defaultDuration_; }
    // Scales every frame's duration (and the time already played) to the new rate.
    void setFps(double fps);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    void stop();
    bool isPlaying() const;
    // True when a clip that does not loop has reached its end.
    bool completed() const;

    void advanceTime(double seconds) override;
    const void* animationTarget() const override { return animationKey(this); }

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
    };
    void checkIndex(int index, bool allowEnd) const;
    double startOf(int frame) const;
    void showFrame(int frame);

    std::vector<Frame> frames_;
    double defaultDuration_;
    double currentTime_ = 0.0;
    int currentFrame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace fw
