/*
 * Moves a target's properties from their start values to their end values as time is fed in. The
 * setup calls return the tween so that they can be chained. advanceTime then hands the time to
 * advanceCycle, which moves currentTime_ from a negative delay up to totalTime_, writes the eased
 * values through applyRatio, fires the callbacks and either completes or winds back for another
 * cycle. Because callbacks run in the middle of an advance and may change this tween, complete_ is
 * checked again after them.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/UncaughtErrors.h"

namespace fw {

Tween::Tween(std::weak_ptr<void> target, const void* key, ITweenable* props, double time,
             Transition transition)
    : target_(std::move(target)),
      targetKey_(key),
      props_(props),
      totalTime_(std::max(0.0001, time)),
      transition_(transition) {}

Tween& Tween::animate(std::string_view property, double endValue) {
    // The value read is discarded; the call only checks that the property exists, so a wrong name
    // fails here and not during an advance.
    double probe = 0.0;
    if (props_ == nullptr || !props_->getTweenProperty(property, probe)) {
        throw std::invalid_argument("Tween target has no numeric property \"" + std::string(property) + "\"");
    }
    for (auto& p : properties_) {
        if (p.name == property) {
            // Animating the same name again replaces the end value only. A start value that was
            // already captured stays.
            p.end = endValue;
            return *this;
        }
    }
    Property p;
    p.name = std::string(property);
    p.end = endValue;
    properties_.push_back(std::move(p));
    return *this;
}

Tween& Tween::animate(Getter getter, Setter setter, double endValue) {
    if (!getter || !setter) {
        throw std::invalid_argument("Tween property needs both a getter and a setter");
    }
    Property p;
    p.getter = std::move(getter);
    p.setter = std::move(setter);
    p.end = endValue;
    properties_.push_back(std::move(p));
    return *this;
}

Tween& Tween::moveTo(double x, double y) {
    return animate("x", x).animate("y", y);
}
Tween& Tween::scaleTo(double scale) {
    return animate("scaleX", scale).animate("scaleY", scale);
}
Tween& Tween::fadeTo(double alpha) {
    return animate("alpha", alpha);
}
Tween& Tween::rotateTo(double angle) {
    return animate("rotation", angle);
}

Tween& Tween::setDelay(double seconds) {
    // Time already elapsed is kept when the delay changes. A fresh tween goes from 0 to -2 with a
    // delay of 2; changing the delay to 0.5 then gives -2 + 2 - 0.5 = -0.5.
    currentTime_ = currentTime_ + delay_ - seconds;
    delay_ = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    repeatCount_ = std::max(0, count);
    // repeatCount_ counts down while the tween runs, so reset needs this copy to restore it.
    initialRepeatCount_ = repeatCount_;
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    repeatDelay_ = seconds;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

Tween& Tween::setRoundToInt(bool round) {
    roundToInt_ = round;
    return *this;
}

Tween& Tween::setTransition(Transition transition) {
    transition_ = transition;
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void(double)> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::onRepeat(std::function<void()> fn) {
    onRepeat_ = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::setNextTween(std::shared_ptr<Tween> next) {
    next_ = std::move(next);
    return *this;
}

// Ownership of the successor passes to the caller, so a second call returns null.
std::shared_ptr<IAnimatable> Tween::takeSuccessor() {
    std::shared_ptr<IAnimatable> n = std::move(next_);
    next_.reset();
    return n;
}

double Tween::progress() const {
    // currentTime_ is negative during the delay and the repeat delay, which reads as 0 here.
    return std::clamp(currentTime_ / totalTime_, 0.0, 1.0);
}

void Tween::reset() {
    currentTime_ = -delay_;
    currentCycle_ = -1;
    repeatCount_ = initialRepeatCount_;
    complete_ = false;
    for (auto& p : properties_) {
        // Start values are read again on the next run, so a restarted tween sets out from wherever
        // the target is by then.
        p.started = false;
    }
}

void Tween::call(const std::function<void()>& fn, const char* where) {
    if (fn) {
        std::function<void()> copy = fn;  // the callback may replace itself
        UncaughtErrors::guard(where, copy);
    }
}

// props_ is a raw pointer into the target, so this may run only while advanceCycle holds the
// target alive.
double Tween::readProperty(const Property& p) const {
    if (p.getter) {
        return p.getter();
    }
    double v = 0.0;
    props_->getTweenProperty(p.name, v);
    return v;
}

void Tween::writeProperty(const Property& p, double value) {
    if (p.setter) {
        p.setter(value);
    } else {
        props_->setTweenProperty(p.name, value);
    }
}

void Tween::applyRatio() {
    double ratio = currentTime_ / totalTime_;
    bool reversed = reverse_ && (currentCycle_ % 2 == 1);
    // Mirroring the ratio before easing makes a reversed cycle retrace the same curve. From 10 to
    // 20 with a linear transition, a ratio of 0.25 in cycle 1 becomes 0.75 and writes 17.5.
    double eased = applyTransition(transition_, reversed ? 1.0 - ratio : ratio);
    for (auto& p : properties_) {
        if (!p.started) {
            p.start = readProperty(p);
            p.started = true;
        }
        double value = p.start + (p.end - p.start) * eased;
        if (roundToInt_) {
            value = std::round(value);
        }
        writeProperty(p, value);
    }
}

void Tween::advanceTime(double time) {
    // Time left over at the end of a cycle runs on into the next one.
    while (time > 0.0 && !complete_) {
        // With a duration of 1, a repeat count of 3 and no delays, advancing by 2.5 passes on 1.5,
        // then 0.5, and stops halfway through the third cycle.
        time = advanceCycle(time);
    }
}

double Tween::advanceCycle(double time) {
    // The target is held weakly; a tween whose target is gone finishes silently.
    std::shared_ptr<void> hold = target_.lock();
    // The lock also keeps the target alive until this method returns, even if a callback releases
    // its last other owner. A null targetKey_ skips the check.
    if (!hold && targetKey_ != nullptr) {
        complete_ = true;
        next_.reset();
        return 0.0;
    }
    // Keep this tween alive even if a callback removes it from its juggler.
    std::shared_ptr<Tween> self = weak_from_this().lock();

    double previousTime = currentTime_;
    // The remaining time includes any delay still to run: at -0.5 with a duration of 1 it is 1.5,
    // so advancing by 2 carries over 0.5.
    double restTime = totalTime_ - currentTime_;
    double carryOver = time > restTime ? time - restTime : 0.0;

    currentTime_ += time;
    if (currentTime_ <= 0.0) {
        return 0.0;  // still in the delay
    }
    if (currentTime_ > totalTime_) {
        currentTime_ = totalTime_;
    }
    // The cycle number stays at 0 or above after this, so repeats do not fire onStart again. It
    // runs before applyRatio reads the start values, so changes it makes to the target count.
    if (currentCycle_ < 0 && previousTime <= 0.0 && currentTime_ > 0.0) {
        currentCycle_ = 0;
        call(onStart_, "tween start");
        if (complete_) {
            return 0.0;
        }
    }
    UncaughtErrors::guard("tween update", [this] { applyRatio(); });
    if (onUpdate_) {
        auto fn = onUpdate_;
        // This is the plain time ratio, without easing or reversal.
        double pr = currentTime_ / totalTime_;
        UncaughtErrors::guard("tween update", [&fn, pr] { fn(pr); });
    }
    if (complete_) {
        return 0.0;
    }
    if (previousTime < totalTime_ && currentTime_ >= totalTime_) {
        // 0 repeats forever and is not counted down; a count of 3 runs the cycles with 3, 2 and 1
        // left, and the last one completes. onRepeat fires as the cycle ends, before the repeat
        // delay.
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            currentTime_ = -repeatDelay_;
            ++currentCycle_;
            if (repeatCount_ > 1) {
                --repeatCount_;
            }
            call(onRepeat_, "tween repeat");
        } else {
            // Set before the callback so that isComplete() is already true inside it, and so that
            // a reset() called there is not overwritten.
            complete_ = true;
            call(onComplete_, "tween complete");
            return 0.0;
        }
    }
    return carryOver;
}

}  // namespace fw
