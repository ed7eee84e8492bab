#pragma once

#include "game/core/ISoundPlayer.h"

namespace zindo {

// A sound player that plays nothing (the bare level screen has no sound engine).
class SilentSoundPlayer : public ISoundPlayer {
public:
    std::int32_t playSound(const std::string& tag, double volume) override;
    void stopSound(std::int32_t id) override;
};

}  // namespace zindo
