#include "game/core/SoundEngineSoundPlayer.h"

#include "sound/SoundEngine.h"

namespace zindo {

std::int32_t SoundEngineSoundPlayer::playSound(const std::string& tag, double volume) {
    return _engine.playSound(tag, volume);
}

void SoundEngineSoundPlayer::stopSound(std::int32_t id) {
    _engine.stopSound(id);
}

}  // namespace zindo
