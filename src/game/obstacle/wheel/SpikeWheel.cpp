/*
 * Turns a touch into a hit: stick() reports the wheel's name to the Player and does not call the
 * base version, so no body gets attached here. Bodies other than a Player are ignored.
 */
#include "game/obstacle/wheel/SpikeWheel.h"

#include "game/core/physics/Player.h"

namespace zindo {

SpikeWheel::SpikeWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : BasicWheel(std::move(obstacleData), context) {}

void SpikeWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool /*playSound*/) {
    if (auto hero = std::dynamic_pointer_cast<Player>(object)) {
        hero->picked(getName());
    }
}

void SpikeWheel::setBaseImage(const std::string& textureName) {
    createPictures("spikeWheelBG", textureName);
}

}  // namespace zindo
