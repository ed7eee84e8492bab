/*
 * Keeps the two-way link between an obstacle and its stuck bodies, and tracks the animations it
 * puts on the game clock. stick writes both sides of the link, while eject and detach touch just
 * the obstacle's list, so a caller that needs the body released does that itself. destroy undoes
 * both kinds of link.
 */
#include "game/obstacle/AObstacle.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

AObstacle::AObstacle(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : obstacleData_(std::move(obstacleData)), context_(context) {}

AObstacle::~AObstacle() = default;

fw::Rectangle AObstacle::getObstacleBounds() {
    throw std::logic_error("Must be overrided");
}

void AObstacle::stick(const std::shared_ptr<StickablePhysicObject>& object, bool /*playSound*/) {
    if (hasStickedObject(object.get())) {
        throw std::logic_error("Object already sticked on the obstacle");
    }
    stickedObjectList_.push_back(object);
    object->stick(sharedObstacle());
}

void AObstacle::tick(double /*time*/) {}

void AObstacle::eject(const std::shared_ptr<StickablePhysicObject>& object, bool /*free*/) {
    // A body that isn't in the list is ignored, with no error.
    auto it = std::find(stickedObjectList_.begin(), stickedObjectList_.end(), object);
    if (it != stickedObjectList_.end()) {
        stickedObjectList_.erase(it);
    }
}

void AObstacle::setName(std::string name) {
    fw::Sprite::setName(name);
    name_ = std::move(name);
}

void AObstacle::destroy() {
    destroyed_ = true;
    clearClock();
    // The list is emptied before the bodies are told, so none of them finds itself still listed
    // here. The local copy also keeps them alive through the loop.
    const auto bodies = std::move(stickedObjectList_);
    stickedObjectList_.clear();
    for (const auto& body : bodies) {
        body->obstacleGone(this);
    }
}

bool AObstacle::hasStickedObject(const StickablePhysicObject* object) const {
    return std::any_of(stickedObjectList_.begin(), stickedObjectList_.end(),
                       [object](const auto& body) { return body.get() == object; });
}

void AObstacle::detach(const StickablePhysicObject* object) {
    std::erase_if(stickedObjectList_, [object](const auto& body) { return body.get() == object; });
}

std::shared_ptr<AObstacle> AObstacle::sharedObstacle() {
    return std::static_pointer_cast<AObstacle>(shared_from_this());
}

void AObstacle::addToClock(const std::shared_ptr<fw::IAnimatable>& animation) {
    fw::Juggler& clock = context_.clock();
    // Remembered animations belong to one clock. When the context has moved to another, the old
    // entries are dropped before anything is added.
    if (clockOwner_ != &clock) {
        clockObjects_.clear();
        clockOwner_ = &clock;
    }
    std::erase_if(clockObjects_, [](const auto& weak) { return weak.expired(); });
    clock.add(animation);
    clockObjects_.push_back(animation);
}

void AObstacle::removeFromClock(const fw::IAnimatable* animation) {
    if (animation == nullptr || context_.juggler == nullptr) {
        return;
    }
    context_.juggler->remove(animation);
    // Expired entries are swept out along with the requested one.
    std::erase_if(clockObjects_, [animation](const auto& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == animation;
    });
}

void AObstacle::clearClock() {
    // The clock is touched only if it is the one the animations were added to. After a change of
    // clock, or with none, the entries are just forgotten.
    if (context_.juggler != nullptr && context_.juggler == clockOwner_) {
        for (const auto& weak : clockObjects_) {
            if (auto animation = weak.lock()) {
                context_.juggler->remove(animation.get());
            }
        }
        context_.juggler->removeByTarget(this);
    }
    clockObjects_.clear();
}

}  // namespace zindo
