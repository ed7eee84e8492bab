#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class EventDispatcher;
class Texture;
}  // namespace fw

namespace zindo::orvid {

// A friend as the milestone indicator sees one: the social id, the name, the best distance in metres, the
// square picture (none while it loads; asking may start the load) and what dispatches "complete" when the
// picture has arrived.
struct MileStoneFriend {
    static constexpr const char* PICTURE_COMPLETE = "complete";

    std::string id;
    std::string name;
    std::int32_t score = 0;
    std::function<std::shared_ptr<fw::Texture>()> picture;
    std::shared_ptr<fw::EventDispatcher> events;
};

}  // namespace zindo::orvid
