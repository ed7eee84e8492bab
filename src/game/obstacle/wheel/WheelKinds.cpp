/*
 * Maps each wheel type string to a record with its maker and properties, so other code can ask
 * about a type without testing for it by name. The constructor registers the built-in kinds, and
 * add() can extend or replace them. make() reads the type from an obstacle record and calls the
 * matching maker, while the property queries answer from the same map.
 */
#include "game/obstacle/wheel/WheelKinds.h"

#include <stdexcept>

#include "game/core/level/ObstacleData.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/AutomaticWheel.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/BombWheel.h"
#include "game/obstacle/wheel/BumperWheel.h"
#include "game/obstacle/wheel/EndWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "game/obstacle/wheel/JumpWheel.h"
#include "game/obstacle/wheel/SpikeWheel.h"
#include "game/obstacle/wheel/StopWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"

namespace zindo {

namespace {

// Builds a kind with just its maker set; the other properties keep their defaults, and the
// constructor changes those that differ.
template <typename T>
WheelKind kindOf() {
    WheelKind kind;
    kind.make = &WheelKind::makerOf<T>;
    return kind;
}

}  // namespace

WheelKinds::WheelKinds() {
    add(AWheel::TYPE_BASIC, kindOf<BasicWheel>());
    add(AWheel::TYPE_SPIKE, kindOf<SpikeWheel>());
    add(AWheel::TYPE_HALF, kindOf<HaflWheel>());
    add(AWheel::TYPE_POWER, kindOf<JumpWheel>());
    WheelKind eject = kindOf<AutomaticWheel>();
    eject.checkEntry = &AutomaticWheel::checkEntry;
    add(AWheel::TYPE_EJECT, eject);
    add(AWheel::TYPE_BUMPER, kindOf<BumperWheel>());
    WheelKind bomb = kindOf<BombWheel>();
    // The bomb is the only built-in kind that is remembered for a revert once removed.
    bomb.revertible = true;
    add(AWheel::TYPE_BOMB, bomb);
    add(AWheel::TYPE_STOP, kindOf<StopWheel>());
    WheelKind warp = kindOf<WarpWheel>();
    warp.linked = true;
    add(AWheel::TYPE_WARP, warp);
    WheelKind end = kindOf<EndWheel>();
    // The goal is filed in its own list, not the default "wheelList".
    end.levelList = "end";
    add(AWheel::TYPE_END, end);
}

WheelKinds& WheelKinds::shared() {
    // The registry is built on the first call, so it is ready even when used during static
    // initialisation, and later calls return the same object.
    static WheelKinds registry;
    return registry;
}

void WheelKinds::add(const std::string& type, WheelKind kind) {
    // Refusing a kind without a maker here lets make() call the pointer without a check.
    if (kind.make == nullptr) {
        throw std::invalid_argument("the wheel kind \"" + type + "\" has no maker");
    }
    kinds_[type] = std::move(kind);
}

// The pointer stays valid when other types are added, because map nodes do not move. Registering
// the same type again changes the kind it points to.
const WheelKind* WheelKinds::find(const std::string& type) const {
    const auto it = kinds_.find(type);
    return it == kinds_.end() ? nullptr : &it->second;
}

const WheelKind& WheelKinds::get(const std::string& type) const {
    if (const auto* kind = find(type)) {
        return *kind;
    }
    throw std::invalid_argument("this type is not a valid Wheel type : " + type);
}

// This and the three queries below go through find() rather than get(), so an unknown type yields
// false instead of an exception.
bool WheelKinds::isNumberedCheckPoint(const std::string& type) const {
    const auto* kind = find(type);
    return kind != nullptr && kind->numberedCheckPoint;
}

bool WheelKinds::isNamedCheckPoint(const std::string& type) const {
    const auto* kind = find(type);
    return kind != nullptr && kind->namedCheckPoint;
}

bool WheelKinds::isLinked(const std::string& type) const {
    const auto* kind = find(type);
    return kind != nullptr && kind->linked;
}

bool WheelKinds::isRevertible(const std::string& type) const {
    const auto* kind = find(type);
    return kind != nullptr && kind->revertible;
}

std::vector<std::string> WheelKinds::types() const {
    std::vector<std::string> result;
    result.reserve(kinds_.size());
    // The map keeps its keys in order, so the result needs no sorting.
    for (const auto& [type, kind] : kinds_) {
        result.push_back(type);
    }
    return result;
}

std::shared_ptr<AWheel> WheelKinds::make(std::shared_ptr<ObstacleData> obstacleData,
                                         CoreContext& context) const {
    // The type is read before the record is moved into the maker, since the pointer is empty
    // afterwards. An unknown type raises the exception from get().
    const WheelKind& kind = get(obstacleData->getType());
    return kind.make(std::move(obstacleData), context);
}

}  // namespace zindo
