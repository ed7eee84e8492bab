#pragma once

#include <memory>

namespace fw {

class DelayedCall;

// A cancellable reference to a delayed call. Copyable; an empty or finished handle is inactive and
// cancelling it does nothing.
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    explicit DelayedCallHandle(std::weak_ptr<DelayedCall> call) : call_(std::move(call)) {}

    void cancel();
    // True while the call is still to fire (not cancelled, not done, its clock alive).
    bool isActive() const;
    // Remaining repetitions of a repeating call (0 = forever); 0 for an inactive handle.
    int repeatCount() const;
    void setRepeatCount(int count);

private:
    std::weak_ptr<DelayedCall> call_;
};

}  // namespace fw
