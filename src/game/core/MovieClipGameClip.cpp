/*
 * Lets the game world measure a movie clip's current frame and hear when the clip completes. The
 * wrapper keeps at most one callback and listens to the clip under a fixed key, by which it can
 * unhook itself again.
 */
#include "game/core/MovieClipGameClip.h"

#include "platform/core/Event.h"

namespace zindo {

MovieClipGameClip::MovieClipGameClip(std::shared_ptr<fw::MovieClip> clip) : clip_(std::move(clip)) {}

// The clip is shared and may outlive the wrapper, whose address the listener holds.
MovieClipGameClip::~MovieClipGameClip() {
    clip_->removeEventListener(fw::Event::COMPLETE, fw::ListenerKey(this, "complete"));
}

double MovieClipGameClip::frameWidth() const {
    const auto& texture = clip_->frameTexture(clip_->currentFrame());
    return texture ? texture->width() : 0.0;
}

void MovieClipGameClip::setOnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    const fw::ListenerKey key(this, "complete");
    if (!onComplete_) {
        clip_->removeEventListener(fw::Event::COMPLETE, key);
        return;
    }
    clip_->addEventListener(fw::Event::COMPLETE, key, [this](fw::Event&) {
        // The callback may replace or clear itself: call a copy.
        if (auto complete = onComplete_) {
            complete();
        }
    });
}

}  // namespace zindo
