#include "game/obstacle/AObstacle.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

AObstacle::AObstacle(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : _obstacleData(std::move(obstacleData)), _context(context) {}

AObstacle::~AObstacle() = default;

fw::Rectangle AObstacle::getObstacleBounds() {
    throw std::logic_error("Must be overrided");
}

void AObstacle::stick(const std::shared_ptr<StickablePhysicObject>& object, bool /*playSound*/) {
    if (hasStickedObject(object.get())) {
        throw std::logic_error("Object already sticked on the obstacle");
    }
    _stickedObjectList.push_back(object);
    object->stick(sharedObstacle());
}

void AObstacle::tick(double /*time*/) {}

void AObstacle::eject(const std::shared_ptr<StickablePhysicObject>& object, bool /*free*/) {
    auto it = std::find(_stickedObjectList.begin(), _stickedObjectList.end(), object);
    if (it != _stickedObjectList.end()) {
        _stickedObjectList.erase(it);
    }
}

void AObstacle::setName(std::string name) {
    fw::Sprite::setName(name);
    _name = std::move(name);
}

void AObstacle::destroy() {
    _destroyed = true;
    clearClock();
    const auto bodies = std::move(_stickedObjectList);
    _stickedObjectList.clear();
    for (const auto& body : bodies) {
        body->obstacleGone(this);
    }
}

bool AObstacle::hasStickedObject(const StickablePhysicObject* object) const {
    return std::any_of(_stickedObjectList.begin(), _stickedObjectList.end(),
                       [object](const auto& body) { return body.get() == object; });
}

void AObstacle::detach(const StickablePhysicObject* object) {
    std::erase_if(_stickedObjectList, [object](const auto& body) { return body.get() == object; });
}

std::shared_ptr<AObstacle> AObstacle::sharedObstacle() {
    return std::static_pointer_cast<AObstacle>(shared_from_this());
}

void AObstacle::addToClock(const std::shared_ptr<fw::IAnimatable>& animation) {
    fw::Juggler& clock = _context.clock();
    if (_clockOwner != &clock) {
        _clockObjects.clear();
        _clockOwner = &clock;
    }
    std::erase_if(_clockObjects, [](const auto& weak) { return weak.expired(); });
    clock.add(animation);
    _clockObjects.push_back(animation);
}

void AObstacle::removeFromClock(const fw::IAnimatable* animation) {
    if (animation == nullptr || _context.juggler == nullptr) {
        return;
    }
    _context.juggler->remove(animation);
    std::erase_if(_clockObjects, [animation](const auto& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == animation;
    });
}

void AObstacle::clearClock() {
    if (_context.juggler != nullptr && _context.juggler == _clockOwner) {
        for (const auto& weak : _clockObjects) {
            if (auto animation = weak.lock()) {
                _context.juggler->remove(animation.get());
            }
        }
        _context.juggler->removeByTarget(this);
    }
    _clockObjects.clear();
}

}  // namespace zindo
