#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Sound;
}

namespace zindo {

// What the screen loader needs of the sound engine: binding the sounds of a screen's asset group to
// tags, unbinding them, and starting the entries marked to play.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;

    virtual void registerSound(const std::string& tag, std::shared_ptr<fw::Sound> sound,
                               bool multiple = false) = 0;
    virtual void unregisterSound(const std::string& tag) = 0;
    virtual std::int32_t playSound(const std::string& tag, double volume = 1.0, int repetitions = 1,
                                   double panning = 0.0) = 0;
    virtual void playMusic(const std::string& tag, double volume = 1.0, double panning = 0.0) = 0;
};

}  // namespace zindo
