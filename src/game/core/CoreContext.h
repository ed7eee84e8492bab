#pragma once

#include <stdexcept>

#include "game/core/ICoreServices.h"
#include "game/core/IGameArt.h"
#include "game/core/ISoundPlayer.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "platform/core/Juggler.h"
#include "platform/core/Random.h"

namespace zindo {

// What every object of the game world is given at construction: the game clock on which its animations
// run (replaced at each run start, so it is read when used), the run's random source, its pictures, its
// sounds, the services it reports to and the wheel kinds it knows. The owner of the run (the scene and its
// controller) keeps it alive longer than every obstacle and body made with it.
struct CoreContext {
    fw::Juggler* juggler = nullptr;
    fw::Random* random = nullptr;
    IGameArt* art = nullptr;
    ISoundPlayer* sound = nullptr;
    ICoreServices* services = nullptr;
    // Logical stage size in points (the warp exit waits for the hero near its centre).
    double stageWidth = 480.0;
    double stageHeight = 320.0;

    // The wheel kinds the scene makes wheels of (nullptr: the shared registry).
    const WheelKinds* wheelKinds = nullptr;

    const WheelKinds& kinds() const { return wheelKinds != nullptr ? *wheelKinds : WheelKinds::shared(); }
    fw::Juggler& clock() const {
        if (juggler == nullptr) {
            throw std::logic_error("CoreContext: no game clock");
        }
        return *juggler;
    }
};

}  // namespace zindo
