#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/IAnimatable.h"

namespace fw {

// Calls a function after a delay, once or repeatedly (repeatCount 0 = forever). Usually made through
// Juggler::delayedCall, which hands out a DelayedCallHandle. A call guarded by an owner is skipped and
// dropped once that owner is gone.
class DelayedCall : public IAnimatable, public std::enable_shared_from_this<DelayedCall> {
public:
    DelayedCall(std::function<void()> fn, double delay);
    // Guarded by `owner`; `key` is the owner's animation key (see animationKey).
    DelayedCall(std::function<void()> fn, double delay, std::weak_ptr<void> owner, const void* key);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return complete_; }
    const void* animationTarget() const override { return ownerKey_; }

    void cancel() { complete_ = true; }
    void setRepeatCount(int count) { repeatCount_ = count < 0 ? 0 : count; }
    int repeatCount() const { return repeatCount_; }
    double delay() const { return delay_; }
    double currentTime() const { return currentTime_; }

private:
    std::function<void()> fn_;
    double delay_;
    double currentTime_ = 0.0;
    int repeatCount_ = 1;
    bool complete_ = false;
    std::optional<std::weak_ptr<void>> owner_;
    const void* ownerKey_ = nullptr;
};

}  // namespace fw
