/*
 * Runs a clip by adding up the seconds it is given and turning that time into a frame index, which
 * resizes one shared quad.
 */
#include "support/core/FakeGameClip.h"

#include <cmath>

namespace zindo::test {

FakeGameClip::FakeGameClip(std::string prefix, double fps, std::vector<fw::Point> frameSizes)
    : _prefix(std::move(prefix)), _fps(fps), _frames(std::move(frameSizes)) {
    // Guarantees at least one frame, since the quad's first size and showFrame(0) read index 0.
    if (_frames.empty()) {
        _frames.emplace_back(40, 40);
    }
    _quad = std::make_shared<fw::Quad>(_frames[0].x, _frames[0].y);
    _quad->setName(_prefix);
}

void FakeGameClip::stop() {
    _playing = false;
    _done = false;
    _time = 0;
    showFrame(0);
}

void FakeGameClip::showFrame(int frame) {
    _frame = frame;
    const fw::Point& size = _frames[static_cast<std::size_t>(frame)];
    _quad->setSize(size.x, size.y);
}

void FakeGameClip::advanceTime(double seconds) {
    if (!_playing || _done) {
        return;
    }
    _time += seconds;
    const double total = _frames.size() / _fps;
    if (_loop) {
        _time = std::fmod(_time, total);
        // With 4 frames at 8 fps, a time of 0.3 gives 2.4 and shows frame 2; the cap guards
        // against rounding past the last index.
        showFrame(std::min(numFrames() - 1, static_cast<int>(_time * _fps)));
        return;
    }
    if (_time >= total - 1e-9) {
        showFrame(numFrames() - 1);
        _done = true;
        ++_completions;
        // Calls a copy, so the callback may replace the stored one while it runs.
        if (auto complete = _onComplete) {
            complete();
        }
        return;
    }
    showFrame(std::min(numFrames() - 1, static_cast<int>(_time * _fps)));
}

}  // namespace zindo::test
