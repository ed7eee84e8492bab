#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IGameClip.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"

namespace zindo::test {

// A clip of coloured quads, one size per frame, advanced by its clock like a real animation: frame k shows
// from k / fps to (k + 1) / fps, and a clip that does not loop completes once its last frame has been shown
// for its whole duration (numFrames / fps after play).
class FakeGameClip : public IGameClip {
public:
    FakeGameClip(std::string prefix, double fps, std::vector<fw::Point> frameSizes);

    std::shared_ptr<fw::DisplayObject> display() const override { return _quad; }
    void setLoop(bool loop) override { _loop = loop; }
    bool loop() const override { return _loop; }
    void play() override { _playing = true; }
    void stop() override;
    double fps() const override { return _fps; }
    int numFrames() const override { return static_cast<int>(_frames.size()); }
    int currentFrame() const override { return _frame; }
    double frameWidth() const override { return _frames[static_cast<std::size_t>(_frame)].x; }
    void setOnComplete(std::function<void()> onComplete) override { _onComplete = std::move(onComplete); }
    void advanceTime(double seconds) override;

    const std::string& prefix() const { return _prefix; }
    bool isPlaying() const { return _playing; }
    int completions() const { return _completions; }

private:
    void showFrame(int frame);

    std::string _prefix;
    double _fps;
    std::vector<fw::Point> _frames;
    std::shared_ptr<fw::Quad> _quad;
    bool _loop = true;
    bool _playing = false;
    bool _done = false;
    double _time = 0.0;
    int _frame = 0;
    int _completions = 0;
    std::function<void()> _onComplete;
};

}  // namespace zindo::test
