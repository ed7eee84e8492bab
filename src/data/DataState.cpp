/*
 * Builds the player's record, turns it into JSON text and back, and applies changes to it. New and
 * loaded records alike are filled by create; unserialize first checks the text, repairs the header
 * members and converts each property, then calls create and lets the record class repair the
 * result. Virtual hooks let a record class change the stored form of single keys. Played time
 * grows only in update, measured from the timer value given to create or to the previous update.
 */
#include "data/DataState.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "data/DataStateError.h"
#include "platform/core/JsonText.h"

namespace zindo {

namespace {

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::int32_t> readInt32(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above the int64 maximum would turn negative in the cast, so it is
        // capped first: 18446744073709551615 ends as 2147483647, not as -1.
        if (value.is_number_unsigned()) {
            return clampToInt32(static_cast<std::int64_t>(std::min<std::uint64_t>(
                value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max())));
        }
        return clampToInt32(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range tests come before the cast because converting an out-of-range double to an
        // int32 is undefined. Inside the range the fraction is dropped: 2.9 gives 2 and -2.9 gives
        // -2.
        if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<std::int32_t>(d);
    }
    // Texts, booleans, null, lists and objects are not numbers here; readInt then falls back to 0.
    return std::nullopt;
}

}  // namespace

std::unique_ptr<DataState> DataState::create(const RecordClass& recordClass,
                                             std::optional<nlohmann::json> properties, std::int32_t version,
                                             std::int64_t timerMs, std::int64_t epochMs, std::string username,
                                             std::string playerTag, std::int32_t playedTime) {
    auto state = recordClass();
    state->version_ = version;
    state->setUsername(std::move(username));
    state->setPlayerTag(std::move(playerTag));
    state->playedTime_ = playedTime;
    state->lastMeasure_ = timerMs;
    // Only an absent optional asks the class for its new-record properties; an empty JSON object
    // is kept as an empty map.
    state->properties_ = properties ? std::move(*properties) : state->createNewEmptyProperties(epochMs);
    // The other methods look keys up in this value, so anything but an object is replaced by an
    // empty one.
    if (!state->properties_.is_object()) {
        state->properties_ = nlohmann::json::object();
    }
    // Runs last, so the hook sees the header fields and the properties already in place.
    state->completeConstruction();
    return state;
}

std::string DataState::serialize(const DataState& state) {
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : state.properties_.items()) {
        // The hook's result goes into the output only; the record in memory keeps its own form.
        auto stored = state.serializeProperty(key, value);
        data[key] = stored ? std::move(*stored) : value;
    }
    nlohmann::json root = {{"data", std::move(data)},
                           {"version", state.version_},
                           {"playerTag", state.playerTag_},
                           {"username", state.username_},
                           {"playedTime", state.playedTime_}};
    return fw::JsonText::dump(root);
}

std::unique_ptr<DataState> DataState::unserialize(const std::string& text, const RecordClass& recordClass,
                                                  std::int64_t timerMs, std::int64_t epochMs,
                                                  std::vector<std::string>* repairs) {
    std::string why;
    auto parsed = fw::JsonText::tryParse(text, &why);
    if (!parsed) {
        throw DataStateError("saved state " + why);
    }
    nlohmann::json root = std::move(*parsed);
    if (!root.is_object()) {
        throw DataStateError("saved state is not a JSON object");
    }
    const auto dataIt = root.find("data");
    // "data" is the one member that must be there: the others have defaults, so their absence is a
    // repair and not an error.
    if (dataIt == root.end() || !dataIt->is_object()) {
        throw DataStateError("saved state has no \"data\" object");
    }

    std::vector<std::string> localRepairs;
    // Without a caller's list the repairs go to a local one and are dropped, so the code below
    // need not test the pointer.
    std::vector<std::string>& fixes = repairs ? *repairs : localRepairs;

    auto readText = [&](const char* name) {
        const auto it = root.find(name);
        if (it != root.end() && it->is_string()) {
            const std::size_t limit =
                std::string(name) == "username" ? MAX_USERNAME_BYTES : MAX_PLAYER_TAG_BYTES;
            std::string value = fw::JsonText::cleanText(it->get_ref<const std::string&>(), limit);
            if (value != it->get_ref<const std::string&>()) {
                fixes.push_back(std::string("\"") + name + "\" too long or not valid UTF-8: repaired");
            }
            return value;
        }
        fixes.push_back(std::string("\"") + name + "\" missing or not a text: set to \"\"");
        return std::string();
    };
    auto readInt = [&](const char* name) {
        const auto it = root.find(name);
        if (it != root.end()) {
            if (auto value = readInt32(*it)) {
                // A number stored as 5.0 is noted even though its value stays 5, and 5000000000 is
                // noted because it was clamped to 2147483647.
                if (!it->is_number_integer() || *value != it->get<double>()) {
                    fixes.push_back(std::string("\"") + name + "\" brought to a 32-bit whole number");
                }
                return *value;
            }
        }
        fixes.push_back(std::string("\"") + name + "\" missing or not a number: set to 0");
        return std::int32_t{0};
    };

    const std::int32_t version = readInt("version");
    const std::string username = readText("username");
    const std::string playerTag = readText("playerTag");
    const std::int32_t playedTime = readInt("playedTime");

    // unserializeProperty is a virtual member, so an object of the class is needed before the real
    // record exists. This one is discarded, and nothing a hook might keep in it reaches the
    // returned record.
    auto prototype = recordClass();
    nlohmann::json properties = nlohmann::json::object();
    for (const auto& [key, stored] : dataIt->items()) {
        auto value = prototype->unserializeProperty(key, stored);
        properties[key] = value ? std::move(*value) : stored;
    }
    auto state = create(recordClass, std::move(properties), version, timerMs, epochMs, username, playerTag,
                        playedTime);
    state->repairLoadedProperties(epochMs, fixes);
    return state;
}

void DataState::setUsername(std::string username) {
    username_ = fw::JsonText::cleanText(username, MAX_USERNAME_BYTES);
}

void DataState::setPlayerTag(std::string playerTag) {
    playerTag_ = fw::JsonText::cleanText(playerTag, MAX_PLAYER_TAG_BYTES);
}

void DataState::update(const UpdateRequest& request, std::int64_t timerMs) {
    // Adds the key or replaces its value. A null value is stored too, but getProperty and
    // hasProperty then treat the key as absent.
    properties_[request.getPropertyName()] = request.getValue();
    // The played time is a 32-bit count of milliseconds: it stops at its largest value instead of wrapping.
    const std::int64_t played = static_cast<std::int64_t>(playedTime_) + (timerMs - lastMeasure_);
    // With 1000 ms played, a last measure of 5000 and a timer of 5250, the total becomes 1250. A
    // total below 0 becomes 0.
    playedTime_ = clampToInt32(std::max<std::int64_t>(played, 0));
    // Moving the mark forward keeps the same span from being counted again by the next update.
    lastMeasure_ = timerMs;
}

nlohmann::json& DataState::getProperty(const std::string& key) {
    const auto it = properties_.find(key);
    if (it == properties_.end() || it->is_null()) {
        throw std::runtime_error("No value for property : " + key);
    }
    return *it;
}

const nlohmann::json& DataState::getProperty(const std::string& key) const {
    // The cast is sound because the other overload only searches with find and inserts nothing.
    return const_cast<DataState*>(this)->getProperty(key);
}

bool DataState::hasProperty(const std::string& key) const {
    const auto it = properties_.find(key);
    return it != properties_.end() && !it->is_null();
}

nlohmann::json DataState::createNewEmptyProperties(std::int64_t) const {
    return nlohmann::json::object();
}

void DataState::repairLoadedProperties(std::int64_t, std::vector<std::string>&) {}

std::optional<nlohmann::json> DataState::serializeProperty(const std::string&, const nlohmann::json&) const {
    // Nothing means "use the plain value"; a returned JSON null would instead be stored as null.
    return std::nullopt;
}

std::optional<nlohmann::json> DataState::unserializeProperty(const std::string&,
                                                             const nlohmann::json&) const {
    return std::nullopt;
}

}  // namespace zindo
