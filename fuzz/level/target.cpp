// The level file: any JSON either gives a level model or is refused with an error naming the key.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kinds = [] {
        zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
        return true;
    }();
    (void)kinds;
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    try {
        zindo::LevelGenerator::generateLevelInfo(json);
    } catch (const std::exception&) {
    }
    return 0;
}
