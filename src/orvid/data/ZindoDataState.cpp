/*
 * Defines the player record as JSON: the contents of a new record, the text forms of its two
 * lists, and the repair of a record read from storage. A stored list goes through
 * unserializeProperty, which turns a text into a list and any other form into null.
 * repairLoadedProperties then replaces missing or mistyped values with defaults, brings the others
 * into range and describes repairs in the list it is given. completeConstruction has to come
 * before that repair, which counts on the partner gift key being there. The class holds no fields
 * of its own; everything lives in the properties of DataState.
 */
#include "orvid/data/ZindoDataState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/JsonText.h"

namespace zindo::orvid {

// MAX_UPGRADE_LEVEL comes from the size of MAGNET_RADIUS alone, while the repair step clamps both
// levels with it. If one table grew without the other, a level could pass the clamp and still lie
// outside the shorter table.
static_assert(Constants::MAGNET_RADIUS.size() == Constants::DIAMAND_PROBABILITY.size(),
              "the magnet and diamond levels share one range");

namespace {

// The pieces between ";", at most `maxPieces` of them (empty pieces are skipped when `skipEmpty`).
std::vector<std::string> splitAtSemicolons(const std::string& text, std::size_t maxPieces, bool skipEmpty,
                                           std::size_t maxPieceBytes = 32) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // Only kept pieces count towards the limit. With skipEmpty "a;;b" gives two pieces; without it
    // three, the middle one empty, so that each value keeps its place.
    while (pieces.size() < maxPieces) {
        const auto end = text.find(';', start);
        const auto length = (end == std::string::npos ? text.size() : end) - start;
        if (!(skipEmpty && length == 0)) {
            // A piece longer than any value or name is cut: it reads as no number, or as a cut name.
            pieces.push_back(text.substr(start, std::min<std::size_t>(length, maxPieceBytes + 1)));
        }
        if (end == std::string::npos) {
            break;
        }
        // After a closing ";" start equals the text size, and the next round finds one last empty
        // piece: "12;" splits into "12" and "".
        start = end + 1;
    }
    return pieces;
}

// A whole decimal number (optionally signed) clamped to 32 bits; anything else gives 0.
std::int32_t pieceToInt(const std::string& piece) {
    std::int64_t value = 0;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    // from_chars reads a leading minus but rejects a plus, so the plus is stepped over first.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars leaves value untouched when the number does not fit 64 bits, so the sign in the
    // text picks the limit. Numbers that fit 64 bits but not 32 are clamped at the end:
    // "3000000000" gives 2147483647.
    if (ec == std::errc::result_out_of_range) {
        return (first != last && *first == '-') ? std::numeric_limits<std::int32_t>::min()
                                                : std::numeric_limits<std::int32_t>::max();
    }
    // ptr stops at the first character that is no digit, so "12a" gives 0 and not 12.
    if (ec != std::errc() || ptr != last || first == last) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Brings a double into the range of T and cuts the fraction towards zero: for 32 bits 2.9 gives 2,
// -2.9 gives -2 and 3e9 gives 2147483647. The limits are tested before the cast because casting a
// double outside the range of T is undefined. The >= matters for 64 bits, where the maximum rounds
// up to 2^63 as a double, a value that no longer fits.
template <typename T>
T clampNumber(double value) {
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(std::trunc(value));
}

}  // namespace

// Hands out a factory, not a record: each call of the returned function makes a new ZindoDataState
// that the caller owns.
DataState::RecordClass ZindoDataState::recordClass() {
    return [] { return std::unique_ptr<DataState>(std::make_unique<ZindoDataState>()); };
}

std::string ZindoDataState::serializecheckPoint(const nlohmann::json& list) {
    std::string text;
    if (!list.is_array()) {
        return text;
    }
    // A value is known by its place, so an entry that is not a number is written as 0 instead of
    // being left out: [12, null, 30] becomes "12;0;30".
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text += ';';
        }
        text += std::to_string(list[i].is_number() ? clampNumber<std::int64_t>(list[i].get<double>()) : 0);
    }
    return text;
}

nlohmann::json ZindoDataState::unserializecheckPoint(const std::string& text) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& piece : splitAtSemicolons(text, MAX_CHECK_POINT_VALUES + 1, false)) {
        list.push_back(pieceToInt(piece));
    }
    // A short text is filled up with -1, the value a new record starts with: "12;30" gives 12, 30
    // and seven times -1.
    while (list.size() < static_cast<std::size_t>(NUM_CHECK_POINT)) {
        list.push_back(-1);
    }
    return list;
}

std::string ZindoDataState::serializepayableCheckPoint(const nlohmann::json& list) {
    std::string text;
    if (!list.is_array()) {
        return text;
    }
    // The flag, not the index, decides about the separator: a skipped entry at the front would
    // otherwise leave a leading ";". Names are written as they are, so a name must not contain ";"
    // itself.
    bool first = true;
    for (const auto& name : list) {
        if (!name.is_string()) {
            continue;
        }
        if (!first) {
            text += ';';
        }
        text += name.get<std::string>();
        first = false;
    }
    return text;
}

nlohmann::json ZindoDataState::unserializepayableCheckPoint(const std::string& text) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& piece : splitAtSemicolons(text, MAX_PCP_NAMES + 1, true, MAX_PCP_NAME_BYTES)) {
        list.push_back(piece);
    }
    return list;
}

nlohmann::json ZindoDataState::createNewEmptyProperties(std::int64_t epochMs) const {
    nlohmann::json checkPoints = nlohmann::json::array();
    for (int i = 0; i < NUM_CHECK_POINT; ++i) {
        checkPoints.push_back(-1);
    }
    // Each inner pair starts with a string, which makes nlohmann build an object and not an array
    // of arrays. The repair step looks its defaults up here with at(), which throws for an absent
    // key, so a key repaired that way needs an entry in this list.
    return {{GOLD, DEFAULT_GOLD},
            {CREATION_DAY, epochMs},
            {GAME_PLAYED, 0},
            {HIGH_SCORE, 0},
            {CHECK_POINT, std::move(checkPoints)},
            {PAYABLE_CHECK_POINT, nlohmann::json::array()},
            {MAGNET_LEVEL, 0},
            {DIAMOND_LEVEL, 0},
            {FREE_BONUS_DATE, 0},
            {FREE_VIDEO_DATE, 0},
            {NUBO_OFFER_CLAIMED, false}};
}

// Adds the partner gift key as false to a record that lacks it. A value already there stays, even
// one of the wrong type, which the repair step handles.
void ZindoDataState::completeConstruction() {
    if (!getProperties().contains(NUBO_OFFER_CLAIMED)) {
        getProperties()[NUBO_OFFER_CLAIMED] = false;
    }
}

// Changes the record in place, key by key. epochMs is the current time: it replaces a lost
// creation day and is the upper bound of the three times.
void ZindoDataState::repairLoadedProperties(std::int64_t epochMs, std::vector<std::string>& repairs) {
    nlohmann::json& props = getProperties();
    const nlohmann::json defaults = createNewEmptyProperties(epochMs);
    auto note = [&](const char* key, const std::string& what) {
        repairs.push_back(std::string("\"") + key + "\" " + what);
    };
    // Whole, fractional and oversized numbers all take the same path through double. With a top
    // level of 5, a stored 7 becomes 5 and 2.7 becomes 2.
    auto repairInt = [&](const char* key, std::int32_t low, std::int32_t high) {
        auto it = props.find(key);
        if (it == props.end() || !it->is_number()) {
            note(key, it == props.end() ? "missing: set to its default" : "not a number: set to its default");
            props[key] = defaults.at(key);
            return;
        }
        const double stored = it->get<double>();
        const std::int32_t value = std::clamp(clampNumber<std::int32_t>(stored), low, high);
        // A stored 2.0 equals its repaired value but is a floating-point number; the first test
        // makes sure it is rewritten as an integer.
        if (!it->is_number_integer() || static_cast<double>(value) != stored) {
            note(key, "out of range or not whole: set to " + std::to_string(value));
            *it = value;
        }
    };
    // A time is a whole number of milliseconds from 0 to now: a time after now (a clock moved back, a
    // hand-edited file) counts as now, so no wait ever lasts longer than one whole wait from now.
    auto repairTime = [&](const char* key) {
        auto it = props.find(key);
        if (it == props.end() || !it->is_number()) {
            note(key, it == props.end() ? "missing: set to its default" : "not a number: set to its default");
            props[key] = defaults.at(key);
            return;
        }
        // The signed read below needs a value that fits 64 signed bits. An unsigned number above
        // that maximum would turn negative and pass for a time before 1970, so it is capped first.
        if (!it->is_number_integer()) {
            note(key, "not whole: truncated");
            *it = clampNumber<std::int64_t>(it->get<double>());
        } else if (it->is_number_unsigned()) {
            *it = static_cast<std::int64_t>(
                std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
        }
        const std::int64_t value = it->get<std::int64_t>();
        // std::clamp requires its low bound not to exceed the high one; the inner max keeps that
        // true when epochMs is negative.
        const std::int64_t clamped = std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(epochMs, 0));
        if (clamped != value) {
            note(key, value < 0 ? "before 1970: set to 0" : "later than now: set to now");
            *it = clamped;
        }
    };
    constexpr auto intMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto intMax = std::numeric_limits<std::int32_t>::max();
    // Coins, games played and the record may take any 32-bit value, negative ones included. The
    // two levels are held to the range of the upgrade tables.
    repairInt(GOLD, intMin, intMax);
    repairInt(GAME_PLAYED, intMin, intMax);
    repairInt(HIGH_SCORE, intMin, intMax);
    repairInt(MAGNET_LEVEL, 0, MAX_UPGRADE_LEVEL);
    repairInt(DIAMOND_LEVEL, 0, MAX_UPGRADE_LEVEL);
    repairTime(CREATION_DAY);
    repairTime(FREE_BONUS_DATE);
    repairTime(FREE_VIDEO_DATE);

    {
        // A stored text has been turned into a list already; any other stored form arrives as null.
        auto it = props.find(CHECK_POINT);
        // An empty array counts as valid and is filled with -1 further down.
        const bool valid =
            it != props.end() && it->is_array() &&
            std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); });
        if (!valid) {
            note(CHECK_POINT,
                 it == props.end() ? "missing: set to its default" : "not a text: set to its default");
            props[CHECK_POINT] = defaults.at(CHECK_POINT);
        } else {
            for (auto& v : *it) {
                v = clampNumber<std::int32_t>(v.get<double>());
            }
            // The reader passes on at most one value too many, and that one shows here: of 70
            // stored values 65 arrive and 64 stay.
            if (it->size() > MAX_CHECK_POINT_VALUES) {
                note(CHECK_POINT, "held more than " + std::to_string(MAX_CHECK_POINT_VALUES) +
                                      " values: the rest dropped");
                it->erase(it->begin() + static_cast<std::ptrdiff_t>(MAX_CHECK_POINT_VALUES), it->end());
            }
            while (it->size() < static_cast<std::size_t>(NUM_CHECK_POINT)) {
                it->push_back(-1);
            }
        }
    }
    {
        auto it = props.find(PAYABLE_CHECK_POINT);
        if (it == props.end() || !it->is_array()) {
            note(PAYABLE_CHECK_POINT,
                 it == props.end() ? "missing: set to its default" : "not a text: set to its default");
            props[PAYABLE_CHECK_POINT] = nlohmann::json::array();
        } else {
            nlohmann::json names = nlohmann::json::array();
            bool changed = false;
            for (const auto& v : *it) {
                // is_string comes before get_ref, which throws for other types. Once 64 names are
                // kept, each further entry is dropped here.
                if (names.size() == MAX_PCP_NAMES || !v.is_string() ||
                    v.get_ref<const std::string&>().empty()) {
                    changed = true;
                    continue;
                }
                std::string name =
                    fw::JsonText::cleanText(v.get_ref<const std::string&>(), MAX_PCP_NAME_BYTES);
                // Notes whether cleaning altered a name, so that an intact list is neither
                // reported nor replaced.
                changed = changed || name != v.get_ref<const std::string&>();
                names.push_back(std::move(name));
            }
            if (changed) {
                note(PAYABLE_CHECK_POINT,
                     "held entries that are not names, too many or too long ones: repaired");
                *it = std::move(names);
            }
        }
    }
    {
        auto it = props.find(NUBO_OFFER_CLAIMED);
        // The iterator is used without a test for end(): the key must exist by now, which
        // completeConstruction provides.
        if (!it->is_boolean()) {
            note(NUBO_OFFER_CLAIMED, "not a boolean: set to false");
            *it = false;
        }
    }
}

std::optional<nlohmann::json> ZindoDataState::serializeProperty(const std::string& key,
                                                                const nlohmann::json& value) const {
    if (key == CHECK_POINT) {
        return serializecheckPoint(value);
    }
    if (key == PAYABLE_CHECK_POINT) {
        return serializepayableCheckPoint(value);
    }
    return std::nullopt;
}

// Null and nullopt mean different things here: null marks a list whose stored form is unusable,
// nullopt a key that has no special form in this class.
std::optional<nlohmann::json> ZindoDataState::unserializeProperty(const std::string& key,
                                                                  const nlohmann::json& stored) const {
    // The two lists are stored as texts; any other stored form becomes null, which the repair step replaces.
    if (key == CHECK_POINT) {
        return stored.is_string() ? unserializecheckPoint(stored.get<std::string>()) : nlohmann::json();
    }
    if (key == PAYABLE_CHECK_POINT) {
        return stored.is_string() ? unserializepayableCheckPoint(stored.get<std::string>())
                                  : nlohmann::json();
    }
    return std::nullopt;
}

}  // namespace zindo::orvid
