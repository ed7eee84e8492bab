#include "platform/core/Juggler.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/DelayedCall.h"
#include "platform/core/UncaughtErrors.h"

namespace fw {

namespace {

// Never destroyed, so that clocks with static storage may still unregister at exit.
std::unordered_set<Juggler*>& allJugglers() {
    static auto* set = new std::unordered_set<Juggler*>();
    return *set;
}

}  // namespace

Juggler::Juggler() {
    allJugglers().insert(this);
}

Juggler::~Juggler() {
    allJugglers().erase(this);
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || object.get() == this || contains(object.get())) {
        return;
    }
    objects_.push_back(std::move(object));
}

void Juggler::remove(const IAnimatable* object) {
    for (auto& o : objects_) {
        if (o.get() == object) {
            // Only the slot is cleared; the list is compacted after the advance.
            std::shared_ptr<IAnimatable> dropped = std::move(o);
            return;
        }
    }
}

bool Juggler::contains(const IAnimatable* object) const {
    if (object == nullptr) {
        return false;
    }
    return std::any_of(objects_.begin(), objects_.end(),
                       [object](const std::shared_ptr<IAnimatable>& o) { return o.get() == object; });
}

void Juggler::purge() {
    std::vector<std::shared_ptr<IAnimatable>> dropped;  // destroyed after the walk
    for (auto& o : objects_) {
        if (o) {
            dropped.push_back(std::move(o));
        }
    }
    if (advancing_ == 0) {
        objects_.clear();
    }
}

std::size_t Juggler::numObjects() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(),
                      [](const std::shared_ptr<IAnimatable>& o) { return o != nullptr; }));
}

void Juggler::advanceTime(double seconds) {
    elapsedTime_ += seconds;
    ++advancing_;
    // Objects appended during this advance lie beyond `count` and start with the next one.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        std::shared_ptr<IAnimatable> object = objects_[i];  // held even if removed meanwhile
        if (!object) {
            continue;
        }
        UncaughtErrors::guard("clock", [&] { object->advanceTime(seconds); });
        if (object->isComplete()) {
            // Usually still in slot i; it may have been removed and added again meanwhile.
            for (auto& slot : objects_) {
                if (slot == object) {
                    slot.reset();
                }
            }
            if (auto next = object->takeSuccessor()) {
                add(std::move(next));
            }
        }
    }
    --advancing_;
    if (advancing_ == 0) {
        std::erase_if(objects_, [](const std::shared_ptr<IAnimatable>& o) { return o == nullptr; });
    }
}

DelayedCallHandle Juggler::delayedCall(std::function<void()> fn, double delay) {
    auto call = std::make_shared<DelayedCall>(std::move(fn), delay);
    add(call);
    return DelayedCallHandle(call);
}

DelayedCallHandle Juggler::addGuardedCall(std::function<void()> fn, double delay, std::weak_ptr<void> owner,
                                          const void* key) {
    auto call = std::make_shared<DelayedCall>(std::move(fn), delay, std::move(owner), key);
    add(call);
    return DelayedCallHandle(call);
}

DelayedCallHandle Juggler::repeatCall(std::function<void()> fn, double interval, int repeatCount) {
    auto call = std::make_shared<DelayedCall>(std::move(fn), interval);
    call->setRepeatCount(repeatCount);
    add(call);
    return DelayedCallHandle(call);
}

void Juggler::removeTweensByKey(const void* target) {
    if (target == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<IAnimatable>> dropped;  // destroyed after the walk
    for (auto& o : objects_) {
        if (o && o->isTween() && o->animationTarget() == target) {
            dropped.push_back(std::move(o));
        }
    }
}

bool Juggler::containsTweensByKey(const void* target) const {
    if (target == nullptr) {
        return false;
    }
    return std::any_of(objects_.begin(), objects_.end(), [target](const std::shared_ptr<IAnimatable>& o) {
        return o && o->isTween() && o->animationTarget() == target && !o->isComplete();
    });
}

void Juggler::removeByKey(const void* target) {
    if (target == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<IAnimatable>> dropped;  // destroyed after the walk
    for (auto& o : objects_) {
        if (o && o->animationTarget() == target) {
            dropped.push_back(std::move(o));
        }
    }
}

void Juggler::removeFromAllJugglersByKey(const void* target) {
    // A copy: dropping animations may end the life of a juggler captured by one of them.
    std::vector<Juggler*> jugglers(allJugglers().begin(), allJugglers().end());
    for (Juggler* j : jugglers) {
        if (allJugglers().count(j) != 0) {
            j->removeByKey(target);
        }
    }
}

}  // namespace fw
