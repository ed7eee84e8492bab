#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zindo {

class AWheel;
class ObstacleData;
struct CoreContext;
struct ObstacleEntry;

// What the game knows about one wheel type string of the level files: how to make its wheel, and the
// properties that the scene, the level reader and the level tools read instead of testing the type.
struct WheelKind {
    using Maker = std::shared_ptr<AWheel> (*)(std::shared_ptr<ObstacleData>, CoreContext&);
    // Checks a level entry of this kind beyond the fields every wheel has (the entry may be normalised);
    // returns the problem, if any.
    using EntryCheck = std::optional<std::string> (*)(ObstacleEntry&);

    Maker make = nullptr;
    // The list of the level file that the level tools file wheels of this kind in.
    std::string levelList = "wheelList";
    // A checkpoint numbered by its place along x: the saved checkpoint times are given to these in that
    // order, and a run may start above one by its number.
    bool numberedCheckPoint = false;
    // A checkpoint known by its text "name": a run may start above one by that name, and the level tools
    // check the name.
    bool namedCheckPoint = false;
    // Paired with another wheel of its kind through its "warpID" and "linkedWarpID".
    bool linked = false;
    // Once removed during a run it is remembered, so that a revert of the run brings it back.
    bool revertible = false;
    EntryCheck checkEntry = nullptr;

    // The maker of a wheel class constructed from (record, context).
    template <typename T>
    static std::shared_ptr<AWheel> makerOf(std::shared_ptr<ObstacleData> data, CoreContext& context) {
        return std::make_shared<T>(std::move(data), context);
    }
};

}  // namespace zindo
