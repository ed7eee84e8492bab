#pragma once

#include <nlohmann/json_fwd.hpp>

namespace zindo {

// Where the core game loop takes the plane list of its parallax background (entries with "parallax",
// "textureName", "isForeground", "sticked" and the optional "noBlend", "offset", "speedX", "speedY").
class IBackgroundSource {
public:
    virtual ~IBackgroundSource() = default;
    // The plane list of the current world; raises when it cannot be given yet.
    virtual const nlohmann::json& getBackground() = 0;
};

}  // namespace zindo
