#include "game/core/TutorialPause.h"

#include <algorithm>

#include "platform/core/Tween.h"

namespace zindo {

TutorialPause::~TutorialPause() {
    cancel();
    alive_.revoke();
}

void TutorialPause::start(double seconds, const std::shared_ptr<fw::Juggler>& clock,
                          fw::DisplayObjectContainer& parent, int index, double width, double height,
                          std::function<void()> onEnd) {
    if (_active) {
        finish();
    }
    _active = true;
    _clock = clock;
    _onEnd = std::move(onEnd);
    auto quad = std::make_shared<fw::Quad>(width, height, 0x000000);
    quad->setAlpha(0);
    quad->setTouchable(false);
    parent.addChildAt(quad, std::clamp(index, 0, parent.numChildren()));
    _quads.push_back(quad);
    _currentQuad = quad;
    clock->tween(quad, 0.2, {{"alpha", 0.2}});
    const fw::AliveToken::Watch alive = alive_.watch();
    _timer = clock->delayedCall(
        [this, alive]() {
            if (alive && _active) {
                finish();
            }
        },
        seconds);
}

bool TutorialPause::tap() {
    if (!_active) {
        return false;
    }
    finish();
    return true;
}

void TutorialPause::finish() {
    _active = false;
    _timer.cancel();
    auto quad = std::move(_currentQuad);
    auto clock = _clock.lock();
    if (quad && clock) {
        clock->removeTweens(quad);
        const fw::AliveToken::Watch alive = alive_.watch();
        std::weak_ptr<fw::Quad> weakQuad = quad;
        clock->tween(quad, 0.3, {{"alpha", 0}})->onComplete([this, alive, weakQuad]() {
            auto done = weakQuad.lock();
            if (!alive || !done) {
                return;
            }
            std::erase(_quads, done);
            done->removeFromParent(true);
        });
    }
    auto onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (onEnd) {
        onEnd();
    }
}

void TutorialPause::cancel() {
    _active = false;
    _timer.cancel();
    _onEnd = nullptr;
    _currentQuad.reset();
    auto clock = _clock.lock();
    for (const auto& quad : _quads) {
        if (clock) {
            clock->removeTweens(quad);
        }
        quad->removeFromParent(true);
    }
    _quads.clear();
}

}  // namespace zindo
