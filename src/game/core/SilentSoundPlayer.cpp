#include "game/core/SilentSoundPlayer.h"

namespace zindo {

std::int32_t SilentSoundPlayer::playSound(const std::string& /*tag*/, double /*volume*/) {
    return -1;
}

void SilentSoundPlayer::stopSound(std::int32_t /*id*/) {}

}  // namespace zindo
