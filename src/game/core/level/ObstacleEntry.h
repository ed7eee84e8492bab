#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zindo {

// One obstacle of a level file as the game reads it: the keys of its wheel, wall or coin entry as plain
// fields (a key the entry lacks reads 0 or empty), and the marks the game writes into it. Records share
// their entry with every copy made for a run, so a mark written through one copy is seen through all.
struct ObstacleEntry {
    // The warp partner that the reader finds for a warp wheel: its centre and record name.
    struct Partner {
        double x = 0;
        double y = 0;
        std::string name;
    };

    // Wheels and coins: the centre.
    double x = 0;
    double y = 0;
    // Wheels.
    double radius = 0;
    double frequency = 0;
    double power = 0;
    double angle = 0;
    double price = 0;
    std::string type;
    std::string image;
    // A payable checkpoint's name.
    std::string name;
    std::optional<double> warpID;
    std::optional<double> linkedWarpID;
    // Walls: the two ends of the centre line and the full width across it.
    double xStart = 0;
    double yStart = 0;
    double xEnd = 0;
    double yEnd = 0;
    double thickness = 0;

    // Written when the level is read: the warp wheel this one leads to.
    std::optional<Partner> linkedObstacleData;
    // Written at every run start: a checkpoint's saved value and its number from 1 along x, and whether a
    // coin is a diamond in this run.
    std::int32_t time = 0;
    std::int32_t index = 0;
    bool isDiamond = false;
};

}  // namespace zindo
