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

    std::shared_ptr<fw::DisplayObject> display() const override { return _clip; }
    void setLoop(bool loop) override { _clip->setLoop(loop); }
    bool loop() const override { return _clip->loop(); }
    void play() override { _clip->play(); }
    void stop() override { _clip->stop(); }
    double fps() const override { return _clip->fps(); }
    int numFrames() const override { return _clip->numFrames(); }
    int currentFrame() const override { return _clip->currentFrame(); }
    double frameWidth() const override;
    void setOnComplete(std::function<void()> onComplete) override;
    void advanceTime(double seconds) override { _clip->advanceTime(seconds); }

    const std::shared_ptr<fw::MovieClip>& movieClip() const { return _clip; }

private:
    std::shared_ptr<fw::MovieClip> _clip;
    std::function<void()> _onComplete;
};

}  // namespace zindo
