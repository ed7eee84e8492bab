#pragma once

#include <cstdint>
#include <string>

namespace zindo {

// The sounds of the game world: a sound (or a family of numbered variants) played by tag at a volume.
// The sound engine implements it.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays the sound; returns an id that `stopSound` accepts (negative when nothing played).
    virtual std::int32_t playSound(const std::string& tag, double volume) = 0;
    virtual void stopSound(std::int32_t id) = 0;
};

}  // namespace zindo
