/*
 * Answers the game core's service calls without any outside service: reports are dropped, and only
 * checkpoint times are kept, in a fixed array.
 */
#include "game/core/BareCoreServices.h"

namespace zindo {

void BareCoreServices::countInfo(const std::string& /*counter*/) {}

void BareCoreServices::incrementAchievementValue(const std::string& /*tag*/, std::int32_t /*by*/) {}

void BareCoreServices::checkFriendsAchievement(bool /*send*/) {}

void BareCoreServices::logAppEvent(const std::string& /*name*/,
                                   const std::map<std::string, std::string>& /*params*/) {}

// Checkpoint numbers start at 1, so number 3 reads index 2. A number outside 1 to 9 gives -1, the
// same answer as a checkpoint not saved yet.
std::int32_t BareCoreServices::getCheckPointTime(std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(checkPoints_.size())) {
        return -1;
    }
    return checkPoints_[static_cast<std::size_t>(number - 1)];
}

// A number outside the array is ignored.
void BareCoreServices::saveCheckPointTime(std::int32_t value, std::int32_t number) {
    if (number >= 1 && number <= static_cast<std::int32_t>(checkPoints_.size())) {
        checkPoints_[static_cast<std::size_t>(number - 1)] = value;
    }
}

bool BareCoreServices::isPCPActivated(const std::string& /*name*/) {
    return false;
}

}  // namespace zindo
