#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/DelayedCallHandle.h"
#include "platform/core/IAnimatable.h"
#include "platform/core/Tween.h"

namespace fw {

// A clock: advances the animatables added to it by the time it is given. Jugglers nest (a juggler is
// itself animatable), so the framework's main clock can drive a game clock which drives screen clocks.
//
// Objects are held by shared_ptr while on the juggler; removing or destroying them (or anything else)
// during an advance is safe. Objects added during an advance start with the next one. Finished objects
// (tweens, delayed calls) are taken off after the advance in which they finished; a finished tween's
// nextTween takes its place.
class Juggler : public IAnimatable {
public:
    Juggler();
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler() override;

    void add(std::shared_ptr<IAnimatable> object);
    void remove(const IAnimatable* object);
    bool contains(const IAnimatable* object) const;
    // Removes everything.
    void purge();

    void advanceTime(double seconds) override;
    // Total time this juggler has been advanced by.
    double elapsedTime() const { return elapsedTime_; }

    DelayedCallHandle delayedCall(std::function<void()> fn, double delay);
    // A delayed call that is skipped and dropped if `owner` is gone before it fires; disposing a
    // display object owner also removes it.
    template <typename T>
    DelayedCallHandle delayedCall(std::function<void()> fn, double delay, const std::shared_ptr<T>& owner) {
        return addGuardedCall(std::move(fn), delay, std::weak_ptr<void>(owner), animationKey(owner.get()));
    }
    // Calls fn every `interval` seconds, `repeatCount` times (0 = forever).
    DelayedCallHandle repeatCall(std::function<void()> fn, double interval, int repeatCount = 0);

    // Creates a tween of named properties, adds it and returns it for further settings.
    template <typename T>
    std::shared_ptr<Tween> tween(const std::shared_ptr<T>& target, double time,
                                 std::initializer_list<std::pair<std::string_view, double>> properties,
                                 std::string_view transition = "linear") {
        auto t = Tween::create(target, time, transition);
        for (const auto& [name, value] : properties) {
            t->animate(name, value);
        }
        add(t);
        return t;
    }

    // Removes the tweens of `target` from this juggler.
    template <typename T>
    void removeTweens(const T* target) {
        removeTweensByKey(animationKey(target));
    }
    template <typename T>
    void removeTweens(const std::shared_ptr<T>& target) {
        removeTweensByKey(animationKey(target.get()));
    }
    template <typename T>
    bool containsTweens(const T* target) const {
        return containsTweensByKey(animationKey(target));
    }
    template <typename T>
    bool containsTweens(const std::shared_ptr<T>& target) const {
        return containsTweensByKey(animationKey(target.get()));
    }
    // Removes the tweens and owner-guarded delayed calls of `target`.
    template <typename T>
    void removeByTarget(const T* target) {
        removeByKey(animationKey(target));
    }
    // Removes the animations of `target` from every juggler that exists (used when an object is disposed).
    template <typename T>
    static void removeFromAllJugglers(const T* target) {
        removeFromAllJugglersByKey(animationKey(target));
    }

    void removeTweensByKey(const void* key);
    bool containsTweensByKey(const void* key) const;
    void removeByKey(const void* key);
    static void removeFromAllJugglersByKey(const void* key);

    std::size_t numObjects() const;

private:
    DelayedCallHandle addGuardedCall(std::function<void()> fn, double delay, std::weak_ptr<void> owner,
                                     const void* key);

    std::vector<std::shared_ptr<IAnimatable>> objects_;
    double elapsedTime_ = 0.0;
    int advancing_ = 0;
};

}  // namespace fw
