/*
 * Turns run counters into offers with pure static functions that keep no state between calls.
 */
#include "orvid/game/RunOutcome.h"

#include "Constants.h"

namespace zindo::orvid {

std::int32_t RunOutcome::revivePrice(std::int32_t reviveCount) {
    const auto last = static_cast<std::int32_t>(Constants::REVIVE_PRICE.size()) - 1;
    // Clamps to the table, which must hold at least one entry: a count of -1 reads entry 0.
    const std::int32_t index = reviveCount < 0 ? 0 : (reviveCount > last ? last : reviveCount);
    return Constants::REVIVE_PRICE[static_cast<std::size_t>(index)];
}

RunOutcome::Upgrade RunOutcome::upgradeOffer(std::int32_t numGame, std::int32_t diamondLevel,
                                             std::int32_t magnetLevel) {
    // Game 7 passes, since 7 % 5 is 2; game 10 gives 0 and gets no offer.
    if (numGame % 5 != 2) {
        return Upgrade::None;
    }
    if (diamondLevel == 0) {
        return Upgrade::Diamond;
    }
    if (magnetLevel == 0) {
        return Upgrade::Magnet;
    }
    return Upgrade::None;
}

}  // namespace zindo::orvid
