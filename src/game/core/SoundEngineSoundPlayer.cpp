/*
 * Hands both calls on unchanged to the engine, which is borrowed and must outlive this player.
 */
#include "game/core/SoundEngineSoundPlayer.h"

#include "sound/SoundEngine.h"

namespace zindo {

std::int32_t SoundEngineSoundPlayer::playSound(const std::string& tag, double volume) {
    return engine_.playSound(tag, volume);
}

void SoundEngineSoundPlayer::stopSound(std::int32_t id) {
    engine_.stopSound(id);
}

}  // namespace zindo
