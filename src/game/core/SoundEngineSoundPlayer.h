#pragma once

#include "game/core/ISoundPlayer.h"

namespace zindo {

class SoundEngine;

// The game world's sounds through the application's sound engine.
class SoundEngineSoundPlayer : public ISoundPlayer {
public:
    explicit SoundEngineSoundPlayer(SoundEngine& engine) : engine_(engine) {}

    std::int32_t playSound(const std::string& tag, double volume) override;
    void stopSound(std::int32_t id) override;

private:
    SoundEngine& engine_;
};

}  // namespace zindo
