#include <gtest/gtest.h>

#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests play the edition's levels: its wheel kinds are known, as after the edition's start-up.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    return RUN_ALL_TESTS();
}
