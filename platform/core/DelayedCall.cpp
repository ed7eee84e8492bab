#include "platform/core/DelayedCall.h"

#include "platform/core/UncaughtErrors.h"

namespace fw {

DelayedCall::DelayedCall(std::function<void()> fn, double delay)
    : fn_(std::move(fn)), delay_(delay < 0.0 ? 0.0 : delay) {}

DelayedCall::DelayedCall(std::function<void()> fn, double delay, std::weak_ptr<void> owner, const void* key)
    : fn_(std::move(fn)), delay_(delay < 0.0 ? 0.0 : delay), owner_(std::move(owner)), ownerKey_(key) {}

void DelayedCall::advanceTime(double seconds) {
    if (complete_) {
        return;
    }
    std::shared_ptr<DelayedCall> self = weak_from_this().lock();
    currentTime_ += seconds;
    // A repeating call fires as often as the passed time covers its delay; one without a delay fires
    // once per advance (never in an endless loop).
    while (!complete_ && currentTime_ >= delay_) {
        std::shared_ptr<void> hold;
        if (owner_) {
            hold = owner_->lock();
            if (!hold) {
                complete_ = true;
                return;
            }
        }
        bool last = repeatCount_ == 1;
        if (last) {
            complete_ = true;
        } else if (repeatCount_ > 1) {
            --repeatCount_;
        }
        currentTime_ = delay_ > 0.0 ? currentTime_ - delay_ : 0.0;
        std::function<void()> fn = fn_;
        UncaughtErrors::guard("delayed call", fn);
        if (delay_ <= 0.0) {
            break;
        }
    }
}

}  // namespace fw
