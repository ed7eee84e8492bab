/*
 * Runs a two-state wheel: moving, or braked for a while after a tap at full speed. eject() chooses
 * between braking and throwing, while tick() changes the frequency step by step and then lets the
 * common wheel turn at the new value. The record's frequency, kept from construction, serves as
 * the full speed to return to, and its sign gives the direction.
 */
#include "game/obstacle/wheel/StopWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zindo {

StopWheel::StopWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    originalFrequency_ = obstacleData_->getData().frequency;
}

void StopWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("basicWheelBG");
    onCircleImage_ = context().art->image("stopWheel_circle");
    frontImage_ = context().art->image("stopWheel");
    onLogoImage_ = context().art->image("stopWheel_on");
}

void StopWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {onCircleImage_, frontImage_, onLogoImage_}) {
        picture->setPivot(picture->width() / 2, picture->height() / 2);
        picture->setScale(s);
    }
    // A wheel that turns the other way gets its circle mirrored, so the picture matches the
    // direction.
    if (originalFrequency_ < 0) {
        onCircleImage_->setScaleX(-s);
    }
}

void StopWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                          double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    addChild(onCircleImage_);
    addChild(frontImage_);
    addChild(onLogoImage_);
}

void StopWheel::comeBack() {
    state_ = STATE_MOVING;
    onCircleImage_->setVisible(true);
    onLogoImage_->setVisible(true);
}

void StopWheel::eject(const std::shared_ptr<StickablePhysicObject>& /*object*/, bool /*free*/) {
    // Only a wheel back at full speed can be braked. With a full speed of 0.5, a tap at 0.3 while
    // it regains speed falls through to the throw below.
    if (state_ == STATE_MOVING && std::abs(frequency_) >= std::abs(originalFrequency_)) {
        state_ = STATE_SLOW;
        stopCount_ = 0;
        onCircleImage_->setVisible(false);
        onLogoImage_->setVisible(false);
        return;
    }
    // The loop walks a copy because ejecting changes the list. Each body is checked again, as an
    // earlier ejection may already have released it. All the bodies on the wheel are thrown, not
    // just the one passed in.
    const auto bodies = stickedObjectList_;
    for (const auto& body : bodies) {
        if (hasStickedObject(body.get())) {
            AWheel::eject(body, true);
        }
    }
    // comeBack() touches the pictures, which destroy() releases. It leaves the frequency alone;
    // tick() raises it again.
    if (!isDestroyed()) {
        comeBack();
    }
}

void StopWheel::tick(double time) {
    // The step is per tick and does not depend on the elapsed time. A full speed of 0.5 gives
    // 0.025, so braking to 0.05 takes about 18 ticks.
    const double step = SPEED_STEP_RATIO * std::abs(originalFrequency_);
    if (state_ == STATE_SLOW) {
        if (frequency_ > MIN_FREQUENCY) {
            frequency_ = std::max(frequency_ - step, MIN_FREQUENCY);
        } else if (frequency_ < -MIN_FREQUENCY) {
            frequency_ = std::min(frequency_ + step, -MIN_FREQUENCY);
        }
        // The count starts at the tap, so the time spent slowing down is part of the stop.
        stopCount_ += time;
        if (stopCount_ > STOP_DURATION) {
            comeBack();
        }
    } else {
        const double turn = time * 2 * std::numbers::pi;
        onCircleImage_->setRotation(onCircleImage_->rotation() + (frequency_ > 0 ? turn : -turn));
        if (frequency_ > 0 && frequency_ < originalFrequency_) {
            // The clamp lands exactly on the full speed, which the test in eject() needs before
            // the wheel can be braked again.
            frequency_ = std::min(frequency_ + step, originalFrequency_);
        } else if (frequency_ < 0 && frequency_ > originalFrequency_) {
            frequency_ = std::max(frequency_ - step, originalFrequency_);
        }
    }
    AWheel::tick(time);
}

void StopWheel::destroy() {
    for (auto* picture : {&onCircleImage_, &frontImage_, &onLogoImage_}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    AWheel::destroy();
}

}  // namespace zindo
