#pragma once

#include <cstdint>

namespace zindo::orvid {

// The rules that decide what a death and a restart offer: the revive price and whether a video is
// offered, from the revives already taken in the run, and the upgrade offer shown before a restart.
class RunOutcome {
public:
    RunOutcome() = delete;

    enum class Upgrade { None, Diamond, Magnet };

    // REVIVE_PRICE at the count of revives taken, its last entry once the count reaches the table's end.
    static std::int32_t revivePrice(std::int32_t reviveCount);
    // The video is offered at the first death of a run only.
    static bool offersVideo(std::int32_t reviveCount) { return reviveCount == 0; }
    // After the games 2, 7, 12... : the diamond offer while the diamond level is 0, else the magnet offer
    // while the magnet level is 0.
    static Upgrade upgradeOffer(std::int32_t numGame, std::int32_t diamondLevel, std::int32_t magnetLevel);
};

}  // namespace zindo::orvid
