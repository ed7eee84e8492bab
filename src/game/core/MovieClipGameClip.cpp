#include "game/core/MovieClipGameClip.h"

#include "platform/core/Event.h"

namespace zindo {

MovieClipGameClip::MovieClipGameClip(std::shared_ptr<fw::MovieClip> clip) : _clip(std::move(clip)) {}

MovieClipGameClip::~MovieClipGameClip() {
    _clip->removeEventListener(fw::Event::COMPLETE, fw::ListenerKey(this, "complete"));
}

double MovieClipGameClip::frameWidth() const {
    const auto& texture = _clip->frameTexture(_clip->currentFrame());
    return texture ? texture->width() : 0.0;
}

void MovieClipGameClip::setOnComplete(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    const fw::ListenerKey key(this, "complete");
    if (!_onComplete) {
        _clip->removeEventListener(fw::Event::COMPLETE, key);
        return;
    }
    _clip->addEventListener(fw::Event::COMPLETE, key, [this](fw::Event&) {
        // The callback may replace or clear itself: call a copy.
        if (auto complete = _onComplete) {
            complete();
        }
    });
}

}  // namespace zindo
