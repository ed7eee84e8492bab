#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/AnimationKey.h"
#include "platform/core/IAnimatable.h"
#include "platform/core/ITweenable.h"
#include "platform/core/Transition.h"

namespace fw {

// Animates numeric properties of a target over time. The target is held weakly: once it is gone the
// tween drops itself (no callbacks, no successor). Properties are named ("x", "alpha", ...) when the
// target is an ITweenable (display objects are), or given as a getter/setter pair for any field.
// Start values are read when the delay is over. Callbacks run inside the advance that triggers them;
// what they throw is handed to UncaughtErrors.
class Tween : public IAnimatable, public std::enable_shared_from_this<Tween> {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    template <typename T>
    static std::shared_ptr<Tween> create(const std::shared_ptr<T>& target, double time,
                                         Transition transition = Transition::Linear) {
        ITweenable* props = nullptr;
        if constexpr (std::is_base_of_v<ITweenable, T>) {
            props = target.get();
        }
        return std::shared_ptr<Tween>(
            new Tween(std::weak_ptr<void>(target), animationKey(target.get()), props, time, transition));
    }
    template <typename T>
    static std::shared_ptr<Tween> create(const std::shared_ptr<T>& target, double time,
                                         std::string_view transition) {
        return create(target, time, transitionFromName(transition));
    }

    // A named property; throws std::invalid_argument when the target has no such property.
    Tween& animate(std::string_view property, double endValue);
    // Any numeric field: the getter and setter are only called while the target lives.
    Tween& animate(Getter getter, Setter setter, double endValue);
    Tween& moveTo(double x, double y);
    Tween& scaleTo(double scale);
    Tween& fadeTo(double alpha);
    Tween& rotateTo(double angle);

    Tween& setDelay(double seconds);
    Tween& setRepeatCount(int count);  // 1 = once (the default), 0 = forever
    Tween& setRepeatDelay(double seconds);
    Tween& setReverse(bool reverse);  // every second cycle runs backwards
    Tween& setRoundToInt(bool round);
    Tween& setTransition(Transition transition);
    Tween& setTransition(std::string_view name) { return setTransition(transitionFromName(name)); }
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void(double progress)> fn);
    Tween& onRepeat(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    // Added to the same juggler when this tween completes.
    Tween& setNextTween(std::shared_ptr<Tween> next);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return complete_; }
    std::shared_ptr<IAnimatable> takeSuccessor() override;
    const void* animationTarget() const override { return targetKey_; }
    bool isTween() const override { return true; }

    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    bool reverse() const { return reverse_; }
    Transition transition() const { return transition_; }
    // Ratio of the current cycle, 0 to 1.
    double progress() const;
    std::shared_ptr<Tween> nextTween() const { return next_; }
    // Restarts from the beginning with its settings (properties, callbacks) kept.
    void reset();

private:
    struct Property {
        std::string name;  // empty for getter/setter pairs
        Getter getter;
        Setter setter;
        double start = 0.0;
        double end = 0.0;
        bool started = false;
    };

    Tween(std::weak_ptr<void> target, const void* key, ITweenable* props, double time, Transition transition);
    // Advances within the current cycle; returns the time left over for the next one.
    double advanceCycle(double time);
    void call(const std::function<void()>& fn, const char* where);
    void applyRatio();
    double readProperty(const Property& p) const;
    void writeProperty(const Property& p, double value);

    std::weak_ptr<void> target_;
    const void* targetKey_;
    ITweenable* props_;
    double totalTime_;
    Transition transition_;
    std::vector<Property> properties_;
    double currentTime_ = 0.0;
    double delay_ = 0.0;
    int repeatCount_ = 1;
    int initialRepeatCount_ = 1;
    double repeatDelay_ = 0.0;
    bool reverse_ = false;
    bool roundToInt_ = false;
    int currentCycle_ = -1;
    bool complete_ = false;
    std::function<void()> onStart_;
    std::function<void(double)> onUpdate_;
    std::function<void()> onRepeat_;
    std::function<void()> onComplete_;
    std::shared_ptr<Tween> next_;
};

}  // namespace fw
