/*
 * Runs one pause at a time, while the quads of earlier pauses may still be fading out. `start`
 * arms a timer and fades a quad in; the timer or `tap` then leads to `finish`, which starts the
 * fade out and calls the owner back. `cancel` drops quads, timer and callback without calling
 * `onEnd`.
 */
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
    if (active_) {
        finish();
    }
    active_ = true;
    clock_ = clock;
    onEnd_ = std::move(onEnd);
    auto quad = std::make_shared<fw::Quad>(width, height, 0x000000);
    quad->setAlpha(0);
    quad->setTouchable(false);
    parent.addChildAt(quad, std::clamp(index, 0, parent.numChildren()));
    quads_.push_back(quad);
    currentQuad_ = quad;
    clock->tween(quad, 0.2, {{"alpha", 0.2}});
    const fw::AliveToken::Watch alive = alive_.watch();
    timer_ = clock->delayedCall(
        [this, alive]() {
            if (alive && active_) {
                finish();
            }
        },
        seconds);
}

bool TutorialPause::tap() {
    if (!active_) {
        return false;
    }
    finish();
    return true;
}

void TutorialPause::finish() {
    active_ = false;
    timer_.cancel();
    auto quad = std::move(currentQuad_);
    auto clock = clock_.lock();
    if (quad && clock) {
        // A tap within the first 0.2 seconds finds the fade in still running, and both tweens
        // would drive alpha. If the clock is gone, the quad stays in `quads_` until `cancel`.
        clock->removeTweens(quad);
        const fw::AliveToken::Watch alive = alive_.watch();
        std::weak_ptr<fw::Quad> weakQuad = quad;
        clock->tween(quad, 0.3, {{"alpha", 0}})->onComplete([this, alive, weakQuad]() {
            auto done = weakQuad.lock();
            if (!alive || !done) {
                return;
            }
            std::erase(quads_, done);
            done->removeFromParent(true);
        });
    }
    // Moved out before the call, so `onEnd` may start a new pause without its own callback being
    // overwritten or cleared here.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) {
        onEnd();
    }
}

void TutorialPause::cancel() {
    active_ = false;
    timer_.cancel();
    onEnd_ = nullptr;
    currentQuad_.reset();
    auto clock = clock_.lock();
    for (const auto& quad : quads_) {
        if (clock) {
            clock->removeTweens(quad);
        }
        quad->removeFromParent(true);
    }
    quads_.clear();
}

}  // namespace zindo
