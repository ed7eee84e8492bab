#pragma once

#include <string>

namespace fw {

// The state of one achievement as the game service keeps it.
struct Achievement {
    std::string id;
    bool unlocked = false;
    bool incremental = false;
    int currentSteps = 0;
    int totalSteps = 0;  // incremental achievements: the steps that unlock it
};

}  // namespace fw
