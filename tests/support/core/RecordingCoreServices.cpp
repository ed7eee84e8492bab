/*
 * Keeps checkpoint values for numbers 1 to 9 and logs each save, even one it does not store.
 */
#include "support/core/RecordingCoreServices.h"

namespace zindo::test {

std::int32_t RecordingCoreServices::getCheckPointTime(std::int32_t number) {
    if (number < 1 || number > 9) {
        return -1;
    }
    return checkPointTimes[static_cast<std::size_t>(number)];
}

void RecordingCoreServices::saveCheckPointTime(std::int32_t value, std::int32_t number) {
    saves.emplace_back(value, number);
    if (number < 1 || number > 9) {
        return;
    }
    auto& stored = checkPointTimes[static_cast<std::size_t>(number)];
    // With 50 stored, saving 60 changes nothing and saving 40 stores 40.
    if (stored < 1 || stored > value) {
        stored = value;
    }
}

}  // namespace zindo::test
