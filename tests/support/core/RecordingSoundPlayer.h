#pragma once

#include <string>
#include <vector>

#include "game/core/ISoundPlayer.h"

namespace zindo::test {

// Records every sound played and stopped.
class RecordingSoundPlayer : public ISoundPlayer {
public:
    struct Play {
        std::string tag;
        double volume;
        std::int32_t id;
    };

    std::int32_t playSound(const std::string& tag, double volume) override;
    void stopSound(std::int32_t id) override { stopped.push_back(id); }

    // How often that tag was played.
    int count(const std::string& tag) const;
    const Play* last(const std::string& tag) const;

    std::vector<Play> plays;
    std::vector<std::int32_t> stopped;

private:
    std::int32_t _nextId = 1;
};

}  // namespace zindo::test
