#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/obstacle/wheel/WheelKind.h"

namespace zindo {

// The wheel kinds a program knows, by type string. A new registry holds the core's ten kinds; a front end
// adds its own at start-up (the edition its two checkpoint wheels, see orvid::OrvidWheelKinds) to the
// shared registry, which the scene, the level reader and the level tools use unless they are given
// another. The level reader refuses a level with a wheel of a type the registry does not know.
class WheelKinds {
public:
    WheelKinds();

    // The program's registry.
    static WheelKinds& shared();

    // Registers a kind; a second registration of a type replaces the first (start-up may run twice).
    void add(const std::string& type, WheelKind kind);
    // The kind of a type string, or nullptr when none is registered.
    const WheelKind* find(const std::string& type) const;
    // The kind of a type string; raises "this type is not a valid Wheel type : " + type for any other.
    const WheelKind& get(const std::string& type) const;
    // Whether a record of that type has the property (false for an unknown type).
    bool isNumberedCheckPoint(const std::string& type) const;
    bool isNamedCheckPoint(const std::string& type) const;
    bool isLinked(const std::string& type) const;
    bool isRevertible(const std::string& type) const;
    // Every registered type string, sorted.
    std::vector<std::string> types() const;

    // Makes the wheel of a record's type.
    std::shared_ptr<AWheel> make(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context) const;

private:
    std::map<std::string, WheelKind, std::less<>> kinds_;
};

}  // namespace zindo
