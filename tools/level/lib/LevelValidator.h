#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zindo::level {

// Checks a level file for what the reader and the scene would choke on: missing or non-numeric keys,
// unknown wheel types and tutorial names, warp wheels without a partner or with one that does not lead
// back, a warp exit too close to the floor for the camera to centre it, a checkpoint count other than
// nine, payable checkpoint names outside "1_n".."8_n" or used twice, a level without size, thin walls.
// Every problem names the entry ("wheel_12", "check_3", "wall_0", "coin_5", "end_0").
//
// The story's levels follow other rules: no checkpoint wheels of either kind, and an end wheel, which is
// what a story level is won on.
class LevelValidator {
public:
    enum class Rules { Edition, Story };

    static constexpr int CHECKPOINT_COUNT = 9;
    // The view is this high: a warp exit's centre must leave half of it above the camera's floor.
    static constexpr double VIEW_HEIGHT = 320;

    // The problems of a level; empty when it can be played.
    static std::vector<std::string> validate(const nlohmann::json& level, Rules rules = Rules::Edition);
};

}  // namespace zindo::level
