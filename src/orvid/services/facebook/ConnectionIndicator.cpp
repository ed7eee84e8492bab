/*
 * Shows network activity as a small strip at the bottom of the stage. waitingResponse() slides it
 * in with a spinning picture; dataReceived() swaps that for the ok picture and, after two seconds,
 * slides it out. Both build the pictures on first use and go through show(). The clock is held
 * weakly: without it the strip is placed directly and nothing moves. With it, the indicator must
 * be owned by a shared_ptr, as the tweens are made from shared_from_this().
 */
#include "orvid/services/facebook/ConnectionIndicator.h"

#include <numbers>

#include "platform/assets/AssetManager.h"
#include "platform/core/Juggler.h"
#include "platform/core/Transition.h"
#include "platform/core/Tween.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "utils/Assets.h"

namespace zindo::orvid {

namespace {
std::shared_ptr<fw::Image> picture(const char* name, std::uint32_t fallback) {
    const auto& assets = Assets::assets();
    // Missing assets or a missing texture give a plain 24 by 24 square in the fallback colour, so
    // the callers never handle a null image.
    auto texture = assets ? assets->getTexture(name) : nullptr;
    if (!texture) {
        texture = fw::Texture::fromColor(24, 24, fallback);
    }
    auto image = std::make_shared<fw::Image>(texture);
    image->setName(name);
    return image;
}
}  // namespace

ConnectionIndicator::ConnectionIndicator(std::shared_ptr<fw::Juggler> clock, double stageHeight)
    : clock_(std::move(clock)), stageHeight_(stageHeight) {
    setName("connectionIndicator");
    setTouchable(false);
}

void ConnectionIndicator::build() {
    // searching_ doubles as the built flag, so repeated calls add no second pair of pictures.
    if (searching_) {
        return;
    }
    searching_ = picture("connection_searching", 0xFF3B5998);
    // The pivot sits in the middle so the picture turns about its centre. Moving it by the same
    // half size keeps its corner at the origin: a 24-pixel square has pivot 12 and position 12.
    searching_->setPivot(searching_->width() / 2, searching_->height() / 2);
    searching_->setX(searching_->width() / 2);
    searching_->setY(searching_->height() / 2);
    ok_ = picture("connection_ok", 0xFF44AA44);
    ok_->setPivot(ok_->width() / 2, ok_->height() / 2);
    ok_->setX(searching_->x());
    ok_->setY(searching_->y());
    searching_->setVisible(false);
    ok_->setVisible(false);
    addChild(searching_);
    addChild(ok_);
    setVisible(false);
}

bool ConnectionIndicator::isSpinning() const {
    auto clock = clock_.lock();
    // Having a spin tween is not enough, since it is kept for reuse after being taken off the
    // clock.
    return clock && spin_ && clock->contains(spin_.get());
}

void ConnectionIndicator::show() {
    if (auto p = parent()) {
        // Raised on each call, even when already visible, so siblings added since do not cover it.
        p->setChildIndex(this, p->numChildren() - 1);
    }
    if (visible()) {
        return;
    }
    setVisible(true);
    auto clock = clock_.lock();
    if (!clock) {
        setY(stageHeight_ - height());
        return;
    }
    // An earlier slide still on the clock would fight the new one over y.
    if (slide_) {
        clock->remove(slide_.get());
    }
    auto self = std::static_pointer_cast<ConnectionIndicator>(shared_from_this());
    slide_ = fw::Tween::create(self, 1.0, fw::Transition::EaseOutBack);
    // With a height of 24 on a stage of 640, the strip comes to rest at y 616.
    slide_->animate("y", stageHeight_ - height());
    clock->add(slide_);
}

void ConnectionIndicator::waitingResponse() {
    build();
    // A new request within the two seconds after an answer keeps the strip from leaving on the old
    // timer.
    goAway_.cancel();
    show();
    ok_->setVisible(false);
    searching_->setVisible(true);
    auto clock = clock_.lock();
    if (!clock) {
        return;
    }
    if (!spin_) {
        spin_ = fw::Tween::create(searching_, 1.0, fw::Transition::Linear);
        // A full turn at linear speed ends where it began, so repeating it shows no jump.
        spin_->animate("rotation", 2 * std::numbers::pi);
        spin_->setRepeatCount(0);
    }
    if (!clock->contains(spin_.get())) {
        clock->add(spin_);
    }
}

void ConnectionIndicator::dataReceived() {
    build();
    show();
    searching_->setVisible(false);
    auto clock = clock_.lock();
    if (clock && spin_) {
        clock->remove(spin_.get());
    }
    ok_->setVisible(true);
    if (!clock) {
        return;
    }
    // Restarts the wait: answers at 0 and 1.5 seconds make the strip leave at 3.5, not at 2.
    goAway_.cancel();
    auto self = std::static_pointer_cast<ConnectionIndicator>(shared_from_this());
    std::weak_ptr<ConnectionIndicator> weak = self;
    goAway_ = clock->delayedCall(
        [weak] {
            // Both the indicator and its clock may be gone after two seconds, so they are looked
            // up again here.
            auto me = weak.lock();
            auto c = me ? me->clock_.lock() : nullptr;
            if (!c) {
                return;
            }
            if (me->slide_) {
                c->remove(me->slide_.get());
            }
            me->slide_ = fw::Tween::create(me, 1.0, fw::Transition::EaseInBack);
            // The target lies one full height below the stage edge, 664 in the example of 640 and
            // 24.
            me->slide_->animate("y", me->stageHeight_ + me->height());
            // The indicator holds this tween in slide_, so a strong capture would make it own
            // itself. Hiding at the end matters because show() slides in only from the invisible
            // state.
            me->slide_->onComplete([weak] {
                if (auto m = weak.lock()) {
                    m->setVisible(false);
                }
            });
            c->add(me->slide_);
        },
        2.0, self);
}

void ConnectionIndicator::hide() {
    setVisible(false);
}

void ConnectionIndicator::dispose() {
    // The timer and tweens come off the clock before the base class is disposed, so none of them
    // touches the pictures afterwards.
    goAway_.cancel();
    if (auto clock = clock_.lock()) {
        if (spin_) {
            clock->remove(spin_.get());
        }
        if (slide_) {
            clock->remove(slide_.get());
        }
    }
    spin_.reset();
    slide_.reset();
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
