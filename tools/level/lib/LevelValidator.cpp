/*
 * Checks a parsed level and gathers its problems as "entry: message" lines instead of stopping at
 * the first. The Checker first walks the lists, and each entry the reader accepts widens the
 * shared bounds and, by its wheel kind, leaves a warp, a checkpoint position or a payable
 * checkpoint behind. The checks that compare entries with each other come last, because they need
 * the finished bounds and complete lists. An unreadable entry is reported once and adds nothing to
 * that shared state.
 */
#include "lib/LevelValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "game/core/Camera.h"
#include "game/core/level/LevelGenerator.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/WheelKinds.h"

namespace zindo::level {

namespace {

// The sides start inverted at infinity, so the first add sets all four without a special case:
// after add(10, 20, 30, 40) left is min(inf, 10) = 10 and right is max(-inf, 30) = 30.
struct Bounds {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    void add(double l, double t, double r, double b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    // Written as negated comparisons so that untouched bounds count as empty, and so do bounds
    // flat in either direction.
    bool empty() const { return !(right > left) || !(bottom > top); }
};

// A missing key, a value of another type and a non-finite number all give false, so callers need
// one test only.
bool isNumber(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() && std::isfinite(it->get<double>());
}

// Throws when the key is missing or holds no number, so it is called only on entries the level
// reader has already accepted.
double number(const nlohmann::json& entry, const char* key) {
    return entry.at(key).get<double>();
}

// The id and the link each have a flag of their own because 0 is an ordinary id and cannot mark an
// absent one.
struct Warp {
    std::string name;
    bool hasId = false;
    std::int64_t id = 0;
    bool hasLink = false;
    std::int64_t link = 0;
    double y = 0;
};

class Checker {
public:
    Checker(const nlohmann::json& level, LevelValidator::Rules rules) : _level(level), _rules(rules) {}

    // The order matters: bounds, warps and checkpoints must be collected from every list before
    // checkWarps and checkCheckPoints use them. Only a level that is not an object ends the run
    // early, since no key could be looked up in it.
    std::vector<std::string> run() {
        if (!_level.is_object()) {
            fail("level", "the file is not a JSON object");
            return _problems;
        }
        const auto hero = _level.find("hero");
        if (hero == _level.end() || !hero->is_object() || !isNumber(*hero, "x") || !isNumber(*hero, "y")) {
            fail("hero", "needs numbers \"x\" and \"y\"");
        }
        wheels("wheelList", "wheel_", true);
        walls();
        // A null "end" counts as absent, like a null list.
        if (const auto end = _level.find("end"); end != _level.end() && !end->is_null()) {
            const WheelKind* kind = end->is_object() && end->contains("type") && (*end)["type"].is_string()
                                        ? WheelKinds::shared().find((*end)["type"].get<std::string>())
                                        : nullptr;
            // wheel() runs first, so an unreadable end wheel gets the reader's message alone and a
            // readable one still widens the bounds before its kind is judged.
            if (wheel(*end, "end_0") && (kind == nullptr || kind->levelList != "end")) {
                fail("end_0", "is not an end wheel");
            }
        } else if (_rules == LevelValidator::Rules::Story) {
            // Only the story rules demand an end wheel; under the edition rules its absence passes
            // silently.
            fail("end", "a story level needs an end wheel");
        }
        wheels("checkPointList", "check_", false);
        coins();
        tutorials();
        // Tested only now because walls, coins and both wheel lists may each be what gives the
        // level its size.
        if (_bounds.empty()) {
            fail("level", "its bounds have no size (every obstacle on one line or none at all)");
        }
        checkWarps();
        if (_rules == LevelValidator::Rules::Story) {
            // Checkpoints are counted by wheel kind, not by the list they stand in, so one placed
            // in "wheelList" is caught too. Two numbered and one payable give "found 3".
            if (!_checkPoints.empty() || _pcpWheels > 0) {
                fail("checkPointList", "a story level has no checkpoints, found " +
                                           std::to_string(_checkPoints.size() + _pcpWheels));
            }
        } else {
            checkCheckPoints();
        }
        return _problems;
    }

private:
    void fail(const std::string& entry, const std::string& message) {
        _problems.push_back(entry + ": " + message);
    }

    // Returns null for an absent and for a malformed list alike, with any complaint already made,
    // so callers simply return. The pointer leads into _level and owns nothing.
    const nlohmann::json* list(const char* key, bool required) {
        const auto it = _level.find(key);
        if (it == _level.end() || it->is_null()) {
            if (required) {
                fail(key, "missing");
            }
            return nullptr;
        }
        if (!it->is_array()) {
            fail(key, "is not a list");
            return nullptr;
        }
        return &*it;
    }

    // Entries are named by their position from 0, and skipped ones still use up their number, so
    // "wheel_12" is the element at index 12 of the list.
    void wheels(const char* key, const char* prefix, bool required) {
        const auto* entries = list(key, required);
        if (entries == nullptr) {
            return;
        }
        std::vector<Warp> warps;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const std::string name = prefix + std::to_string(i);
            const auto& entry = (*entries)[i];
            if (!wheel(entry, name)) {
                continue;
            }
            if (WheelKinds::shared().isLinked(entry["type"].get<std::string>())) {
                Warp warp;
                warp.name = name;
                warp.y = number(entry, "y");
                // A missing or non-integer id leaves hasId false here; checkWarps reports it
                // later.
                if (entry.contains("warpID") && entry["warpID"].is_number_integer()) {
                    warp.hasId = true;
                    warp.id = entry["warpID"].get<std::int64_t>();
                }
                if (entry.contains("linkedWarpID") && entry["linkedWarpID"].is_number_integer()) {
                    warp.hasLink = true;
                    warp.link = entry["linkedWarpID"].get<std::int64_t>();
                }
                warps.push_back(warp);
            }
        }
        // Each list keeps its own group of warps, so partners are looked up within one list and
        // two lists may use the same ids.
        _warpLists.push_back(std::move(warps));
    }

    // True when the entry is a readable wheel: the reader's checks, then the tool's own.
    bool wheel(const nlohmann::json& entry, const std::string& name) {
        ObstacleEntry read;
        if (auto problem = LevelGenerator::readWheelEntry(entry, WheelKinds::shared(), read)) {
            fail(name, *problem);
            return false;
        }
        // The kind is used without a null test, which relies on the reader rejecting types that
        // this same WheelKinds does not know.
        const WheelKind* kind = WheelKinds::shared().find(read.type);
        if (kind->namedCheckPoint) {
            // Counted before the name is checked, so a badly named payable checkpoint still breaks
            // the story rule.
            ++_pcpWheels;
            checkPcpName(name, read.name, read.x);
        }
        if (kind->numberedCheckPoint) {
            _checkPoints.push_back(read.x);
        }
        const double r = read.radius;
        _bounds.add(read.x - r, read.y - r, read.x + r, read.y + r);
        return true;
    }

    // Accepts "3_12", refuses "9_1" for its digit and "3_" for its length. The length is tested
    // first because the next tests index the name. A malformed name is not stored, so
    // checkCheckPoints can trust the first character to be 1 to 8.
    void checkPcpName(const std::string& entry, const std::string& pcpName, double x) {
        if (pcpName.size() < 3 || pcpName[0] < '1' || pcpName[0] > '8' || pcpName[1] != '_' ||
            !std::all_of(pcpName.begin() + 2, pcpName.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; })) {
            fail(entry, "payable checkpoint name \"" + pcpName + "\" is not \"<1..8>_<n>\"");
            return;
        }
        if (!_pcpNames.insert(pcpName).second) {
            fail(entry, "payable checkpoint name \"" + pcpName + "\" is used twice");
        }
        // A repeated name is stored as well, so its position is still checked.
        _pcps.push_back({entry, pcpName, x});
    }

    void walls() {
        const auto* entries = list("wallList", true);
        if (entries == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const std::string name = "wall_" + std::to_string(i);
            const auto& entry = (*entries)[i];
            ObstacleEntry read;
            if (auto problem = LevelGenerator::readWallEntry(entry, read)) {
                fail(name, *problem);
                continue;
            }
            // Half the thickness is added on all four sides, ends included, and min and max allow
            // a wall drawn in either direction. A wall from (100, 0) to (0, 0) with thickness 10
            // covers -5, -5 to 105, 5.
            const double half = number(entry, "thickness") / 2;
            _bounds.add(std::min(number(entry, "xStart"), number(entry, "xEnd")) - half,
                        std::min(number(entry, "yStart"), number(entry, "yEnd")) - half,
                        std::max(number(entry, "xStart"), number(entry, "xEnd")) + half,
                        std::max(number(entry, "yStart"), number(entry, "yEnd")) + half);
        }
    }

    void coins() {
        const auto* entries = list("coinList", true);
        if (entries == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < entries->size(); ++i) {
            // Coins are named from 1, unlike wheels and walls: index 0 is "coin_1".
            const std::string name = "coin_" + std::to_string(i + 1);
            ObstacleEntry read;
            if (auto problem = LevelGenerator::readCoinEntry((*entries)[i], read)) {
                fail(name, *problem);
                continue;
            }
            // A coin counts as a square of 20 around its centre.
            _bounds.add(read.x - 10, read.y - 10, read.x + 10, read.y + 10);
        }
    }

    void tutorials() {
        const auto it = _level.find("tutorial");
        if (it == _level.end()) {
            return;
        }
        if (auto problem = LevelGenerator::checkTutorials(*it)) {
            fail("tutorial", *problem);
        }
    }

    // Y grows downwards. With the lowest obstacle edge at 1000 and a margin of 30, the view ends
    // at 1030 and its centre can reach 870 at most; one camera step is then taken off. Each list
    // is walked twice, because a warp may link to one that stands later.
    void checkWarps() {
        // The camera never shows more than 30 below the level; a warp exit must be centrable, with one
        // camera step to spare.
        const double lowestCentre =
            _bounds.bottom + Camera::FLOOR_MARGIN - LevelValidator::VIEW_HEIGHT / 2 - Camera::MAX_MOVE_LENGTH;
        for (const auto& warps : _warpLists) {
            std::map<std::int64_t, const Warp*> byId;
            for (const auto& warp : warps) {
                if (!warp.hasId) {
                    fail(warp.name, "a warp wheel needs an integer \"warpID\"");
                    continue;
                }
                // On a repeated id the map keeps the first wheel, so links to that id are checked
                // against the first.
                if (!byId.emplace(warp.id, &warp).second) {
                    fail(warp.name, "warpID " + std::to_string(warp.id) + " is used twice");
                }
            }
            for (const auto& warp : warps) {
                if (!warp.hasLink) {
                    fail(warp.name, "a warp wheel needs an integer \"linkedWarpID\"");
                    continue;
                }
                const auto partner = byId.find(warp.link);
                if (partner == byId.end()) {
                    fail(warp.name, "no warp wheel of its list has warpID " + std::to_string(warp.link));
                    continue;
                }
                if (!partner->second->hasLink || partner->second->link != warp.id) {
                    fail(warp.name, "its partner " + partner->second->name + " does not lead back to it");
                }
                // The height tested is the partner's, as that is where the hero comes out, but the
                // problem is filed under the wheel that leads there. Empty bounds give no usable
                // limit and were reported already.
                if (!_bounds.empty() && partner->second->y > lowestCentre) {
                    fail(warp.name, "its partner " + partner->second->name +
                                        " is too close to the floor for the camera to centre it");
                }
            }
        }
    }

    void checkCheckPoints() {
        // The lookups below index up to xs[8], so a wrong count must end the check here.
        if (_checkPoints.size() != LevelValidator::CHECKPOINT_COUNT) {
            fail("checkPointList", "holds " + std::to_string(_checkPoints.size()) + " checkpoints, not " +
                                       std::to_string(LevelValidator::CHECKPOINT_COUNT));
            return;
        }
        // Sorted in a copy, so checkpoints may stand in any order in the file.
        std::vector<double> xs = _checkPoints;
        std::sort(xs.begin(), xs.end());
        // A payable checkpoint "<d>_<n>" lies between checkpoints d and d + 1.
        for (const auto& pcp : _pcps) {
            // For "3_2" d is 3, and x must lie strictly between xs[2] and xs[3], the third and
            // fourth checkpoints from the left.
            const int d = pcp.name[0] - '0';
            if (!(pcp.x > xs[static_cast<std::size_t>(d - 1)] && pcp.x < xs[static_cast<std::size_t>(d)])) {
                fail(pcp.entry, "payable checkpoint \"" + pcp.name + "\" does not lie between checkpoints " +
                                    std::to_string(d) + " and " + std::to_string(d + 1));
            }
        }
    }

    struct Pcp {
        std::string entry;
        std::string name;
        double x;
    };

    // Held by reference, so the level must outlive the Checker.
    const nlohmann::json& _level;
    LevelValidator::Rules _rules;
    std::vector<std::string> _problems;
    Bounds _bounds;
    std::vector<std::vector<Warp>> _warpLists;
    std::vector<double> _checkPoints;
    std::set<std::string> _pcpNames;
    std::vector<Pcp> _pcps;
    std::size_t _pcpWheels = 0;
};

}  // namespace

std::vector<std::string> LevelValidator::validate(const nlohmann::json& level, Rules rules) {
    // A new Checker for each call, so no problem or bound carries over between levels.
    return Checker(level, rules).run();
}

}  // namespace zindo::level
