/*
 * Registers the edition's two wheel kinds under their classes' TYPE strings, each with a factory
 * function for its class.
 */
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"

#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"

namespace zindo::orvid {

void OrvidWheelKinds::addTo(WheelKinds& kinds) {
    WheelKind checkPoint;
    checkPoint.make = &WheelKind::makerOf<CheckPointWheel>;
    checkPoint.levelList = "checkPointList";
    checkPoint.numberedCheckPoint = true;
    kinds.add(CheckPointWheel::TYPE, checkPoint);

    // Flagged as named where the other is numbered, and levelList keeps its default.
    WheelKind payable;
    payable.make = &WheelKind::makerOf<PCPWheel>;
    payable.namedCheckPoint = true;
    kinds.add(PCPWheel::TYPE, payable);
}

}  // namespace zindo::orvid
