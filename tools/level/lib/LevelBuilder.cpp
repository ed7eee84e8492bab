/*
 * Turns a level description, written as segments with their own origins, into the flat lists of a
 * level file. Segments and their items are walked in order, each item's position is shifted by the
 * segment's origin and rounded, and the result is appended to the list it belongs to, so list
 * order follows the description. The small readers for numbers and points throw errors that name
 * the segment and item, and the first such error ends the build.
 */
#include "lib/LevelBuilder.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "game/obstacle/wheel/WheelKinds.h"

namespace zindo::level {

namespace {

// Carries the position in the description for error messages. Items count from 0, and 0 also
// stands in when the error concerns a segment as a whole.
struct Where {
    std::string segment;
    std::size_t item;
    std::string text() const { return "segment \"" + segment + "\", item " + std::to_string(item); }
};

// Accepts JSON numbers only; a quoted "40" is an error, not converted. The last argument just
// names the key in the message.
double num(const nlohmann::json& value, const Where& where, const char* what) {
    if (!value.is_number()) {
        throw std::runtime_error(where.text() + ": \"" + what + "\" is not a number");
    }
    return value.get<double>();
}

std::pair<double, double> pair(const nlohmann::json& item, const char* key, const Where& where) {
    const auto it = item.find(key);
    // The end test must come first, since the iterator may not be dereferenced when the key is
    // missing. A missing key, a wrong type and a wrong length share one message.
    if (it == item.end() || !it->is_array() || it->size() != 2) {
        throw std::runtime_error(where.text() + ": \"" + key + "\" must be [x, y]");
    }
    return {num((*it)[0], where, key), num((*it)[1], where, key)};
}

// Rounds to two decimals, which removes floating-point noise from sums and cosines: 0.1 + 0.2 is
// stored as 0.3.
double round2(double v) {
    return std::round(v * 100) / 100;
}

}  // namespace

nlohmann::json LevelBuilder::build(const nlohmann::json& description) {
    // The four lists exist from the start, so a level without walls still has an empty wallList.
    // The "end" entry appears only when an item supplies it.
    nlohmann::json level = {{"wheelList", nlohmann::json::array()},
                            {"wallList", nlohmann::json::array()},
                            {"coinList", nlohmann::json::array()},
                            {"checkPointList", nlohmann::json::array()}};
    // Stands for the description itself, which lies outside any segment. The hero position is
    // therefore absolute and gets no origin added.
    const Where top{"(top)", 0};
    const auto [hx, hy] = pair(description, "hero", top);
    level["hero"] = {{"x", hx}, {"y", hy}};
    if (description.contains("tutorial")) {
        level["tutorial"] = description["tutorial"];
    }
    const auto segments = description.find("segments");
    if (segments == description.end() || !segments->is_array()) {
        throw std::runtime_error("level description: \"segments\" must be a list");
    }
    for (const auto& segment : *segments) {
        // The name serves only error messages and is not written to the level, so a missing one is
        // allowed.
        const std::string name = segment.value("name", std::string("?"));
        const Where at{name, 0};
        const auto [ox, oy] = pair(segment, "origin", at);
        const auto items = segment.find("items");
        if (items == segment.end() || !items->is_array()) {
            throw std::runtime_error("segment \"" + name + "\": \"items\" must be a list");
        }
        for (std::size_t i = 0; i < items->size(); ++i) {
            const auto& item = (*items)[i];
            const Where where{name, i};
            // The first matching key decides what an item is, in the order wheel, wall, coins; an
            // item with both "wheel" and "wall" becomes a wheel.
            if (item.contains("wheel")) {
                const auto [x, y] = pair(item, "at", where);
                // With origin (1000, 0), an item at (50, 120) lands at (1050, 120). Radius and
                // frequency fall back to 40 and 0 when absent, but a present value of the wrong
                // type still throws.
                nlohmann::json wheel = {
                    {"type", item["wheel"]},
                    {"x", round2(ox + x)},
                    {"y", round2(oy + y)},
                    {"radius", num(item.value("radius", nlohmann::json(40)), where, "radius")},
                    {"frequency", num(item.value("frequency", nlohmann::json(0)), where, "frequency")}};
                if (item.contains("face")) {
                    char face[16];
                    // Pads to two digits, so 7 gives "face_07". A fraction is cut off, and the
                    // size argument keeps longer text within the buffer.
                    std::snprintf(face, sizeof face, "face_%02d",
                                  static_cast<int>(num(item["face"], where, "face")));
                    wheel["image"] = face;
                } else {
                    wheel["image"] = "";
                }
                // Copied as they stand, without a type check; a key missing here stays missing in
                // the level.
                for (const char* key : {"power", "angle", "name", "price"}) {
                    if (item.contains(key)) {
                        wheel[key] = item[key];
                    }
                }
                if (item.contains("warp")) {
                    wheel["warpID"] = item["warp"];
                }
                // For a wheel, "to" is a link and is written as linkedWarpID; for coins the same
                // key is an end point or an end angle.
                if (item.contains("to")) {
                    wheel["linkedWarpID"] = item["to"];
                }
                // A type that is not a string is looked up as empty text instead of throwing here,
                // while the wheel keeps the value as written.
                const std::string type = item["wheel"].is_string() ? item["wheel"].get<std::string>() : "";
                // Each kind says which list of the level file holds it; an unknown kind goes with the
                // plain wheels, where the check names it.
                const WheelKind* kind = WheelKinds::shared().find(type);
                const std::string list = kind != nullptr ? kind->levelList : "wheelList";
                // The end is a single object rather than a list, so a later end item replaces an
                // earlier one.
                if (list == "end") {
                    level["end"] = wheel;
                } else {
                    level[list].push_back(wheel);
                }
            } else if (item.contains("wall")) {
                const auto& w = item["wall"];
                if (!w.is_array() || w.size() != 4) {
                    throw std::runtime_error(where.text() + ": \"wall\" must be [x1, y1, x2, y2]");
                }
                // Both end points are relative to the segment's origin. Thickness defaults to 22
                // and the type to basicWall.
                level["wallList"].push_back(
                    {{"xStart", round2(ox + num(w[0], where, "wall"))},
                     {"yStart", round2(oy + num(w[1], where, "wall"))},
                     {"xEnd", round2(ox + num(w[2], where, "wall"))},
                     {"yEnd", round2(oy + num(w[3], where, "wall"))},
                     {"thickness", num(item.value("thickness", nlohmann::json(22)), where, "thickness")},
                     {"type", item.value("type", std::string("basicWall"))}});
            } else if (item.contains("coins")) {
                const std::string shape = item["coins"].is_string() ? item["coins"].get<std::string>() : "";
                const int count =
                    static_cast<int>(num(item.value("count", nlohmann::json(1)), where, "count"));
                // The shape is checked inside the loop, so a count of at least 1 also ensures that
                // an unknown shape gets reported.
                if (count < 1) {
                    throw std::runtime_error(where.text() + ": \"count\" must be at least 1");
                }
                for (int k = 0; k < count; ++k) {
                    // Runs from 0 to 1 with both ends included: five coins give 0, 0.25, 0.5, 0.75
                    // and 1. A single coin sits in the middle, which also avoids dividing by zero.
                    const double t = count == 1 ? 0.5 : static_cast<double>(k) / (count - 1);
                    double x = 0;
                    double y = 0;
                    if (shape == "line") {
                        const auto [x1, y1] = pair(item, "from", where);
                        const auto [x2, y2] = pair(item, "to", where);
                        x = x1 + (x2 - x1) * t;
                        y = y1 + (y2 - y1) * t;
                    } else if (shape == "arc") {
                        const auto [cx, cy] = pair(item, "centre", where);
                        const double r = num(item.value("radius", nlohmann::json(60)), where, "radius");
                        const double a1 = num(item.value("from", nlohmann::json(0)), where, "from");
                        const double a2 = num(item.value("to", nlohmann::json(180)), where, "to");
                        // Angles are in degrees, and y is subtracted below, so 90 degrees gives
                        // the smallest y. With centre (0, 0), the defaults and three coins, the
                        // points are (60, 0), (0, -60) and (-60, 0).
                        const double a = (a1 + (a2 - a1) * t) * std::numbers::pi / 180;
                        x = cx + r * std::cos(a);
                        y = cy - r * std::sin(a);
                    } else {
                        throw std::runtime_error(where.text() + ": coins must be \"line\" or \"arc\"");
                    }
                    level["coinList"].push_back({{"x", round2(ox + x)}, {"y", round2(oy + y)}});
                }
            } else {
                throw std::runtime_error(where.text() + ": neither a wheel, a wall nor coins");
            }
        }
    }
    return level;
}

}  // namespace zindo::level
