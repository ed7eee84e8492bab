#pragma once

#include <string_view>

namespace fw {

// An object whose numeric properties a Tween can animate by name ("x", "alpha", ...).
class ITweenable {
public:
    virtual ~ITweenable() = default;
    // Reads a property; returns false when the object has no property of that name.
    virtual bool getTweenProperty(std::string_view name, double& value) const = 0;
    // Writes a property; returns false when the object has no property of that name.
    virtual bool setTweenProperty(std::string_view name, double value) = 0;
};

}  // namespace fw
