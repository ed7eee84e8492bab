/*
 * Adapts a shared movie clip to the clip interface of the game world, passing nearly everything
 * straight on to it.
 */
#pragma once

#include <functional>
#include <memory>

#include "game/core/IGameClip.h"
#include "platform/display/MovieClip.h"

namespace zindo {

// A game-world animation over the display framework's movie clip.
class MovieClipGameClip : public IGameClip {
public:
    explicit MovieClipGameClip(std::shared_ptr<fw::MovieClip> clip);
    ~MovieClipGameClip() override;

    std::shared_ptr<fw::DisplayObject> display() const override { return clip_; }
    void setLoop(bool loop) override { clip_->setLoop(loop); }
    bool loop() const override { return clip_->loop(); }
    void play() override { clip_->play(); }
    void stop() override { clip_->stop(); }
    double fps() const override { return clip_->fps(); }
    int numFrames() const override { return clip_->numFrames(); }
    int currentFrame() const override { return clip_->currentFrame(); }
    double frameWidth() const override;
    void setOnComplete(std::function<void()> onComplete) override;
    // The wrapper is what belongs on the game clock; if the clip were added there as well, it
    // would be advanced twice per tick.
    void advanceTime(double seconds) override { clip_->advanceTime(seconds); }

    const std::shared_ptr<fw::MovieClip>& movieClip() const { return clip_; }

private:
    // Must not be null: the forwarding calls and the destructor use it unchecked.
    std::shared_ptr<fw::MovieClip> clip_;
    std::function<void()> onComplete_;
};

}  // namespace zindo
