#pragma once
#include <string>

namespace zindo {

// One achievement as the game service reports it.
struct GameServiceAchievement {
    std::string id;
    bool unlocked = false;
    bool incremental = false;
    double currentSteps = 0;
};

}  // namespace zindo
