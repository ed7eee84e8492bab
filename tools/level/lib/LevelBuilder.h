#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo::level {

// Turns a readable level description into a level file. The description holds the hero's start, the
// tutorial names and a list of segments; each segment has an origin and items placed relative to it:
//
//   {"wheel": "basicWheel", "at": [x, y], "radius": 40, "frequency": 0.3, "face": 2}
//       any wheel type; "power", "angle", "warp" (its id) and "to" (its partner's id), "name" (payable
//       checkpoints) and "price" are copied; "face" n names the picture "face_0n" (basic and spike wheels).
//       Checkpoint wheels go to "checkPointList", the end wheel to "end", every other to "wheelList", in
//       the order written, so a wheel's index is its rank among the plain wheels of the whole description.
//   {"coins": "line", "from": [x, y], "to": [x, y], "count": n}
//   {"coins": "arc", "centre": [x, y], "radius": r, "from": degrees, "to": degrees, "count": n}
//   {"wall": [x1, y1, x2, y2], "thickness": t}
//
// Raises an error naming the segment and item for an item it cannot read.
class LevelBuilder {
public:
    static nlohmann::json build(const nlohmann::json& description);
};

}  // namespace zindo::level
