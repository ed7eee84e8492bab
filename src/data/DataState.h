#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/UpdateRequest.h"

namespace zindo {

// The player's whole progress: a map of properties plus the account link and the played time.
// A record class (a subclass) gives the properties of a new record, the stored form of its keys and the
// repairs applied to a record read back from storage.
class DataState {
public:
    // Makes an empty record of a record class; the static builders below fill it.
    using RecordClass = std::function<std::unique_ptr<DataState>()>;

    virtual ~DataState() = default;

    // A record built from a property map, or from the class's new-record properties when `properties` is
    // empty. `timerMs` is the runtime timer now (the start of the played-time measure), `epochMs` the date.
    static std::unique_ptr<DataState> create(const RecordClass& recordClass,
                                             std::optional<nlohmann::json> properties, std::int32_t version,
                                             std::int64_t timerMs, std::int64_t epochMs,
                                             std::string username = {}, std::string playerTag = {},
                                             std::int32_t playedTime = 0);

    // The JSON text of a record: {"data", "version", "playerTag", "username", "playedTime"}.
    static std::string serialize(const DataState& state);

    // Reads a record back. Throws DataStateError when the text is not JSON (or nests too deep) or is not
    // shaped like a record.
    // Members that are missing or of the wrong type are given their defaults; each repair is described in
    // `repairs` when it is given.
    static std::unique_ptr<DataState> unserialize(const std::string& text, const RecordClass& recordClass,
                                                  std::int64_t timerMs, std::int64_t epochMs,
                                                  std::vector<std::string>* repairs = nullptr);

    // Applies one change and adds the time since the last measure to the played time.
    void update(const UpdateRequest& request, std::int64_t timerMs);

    // The value itself (a list comes back as the very list the record holds). Throws when absent or null.
    nlohmann::json& getProperty(const std::string& key);
    const nlohmann::json& getProperty(const std::string& key) const;
    bool hasProperty(const std::string& key) const;
    nlohmann::json& getProperties() { return properties_; }
    const nlohmann::json& getProperties() const { return properties_; }

    std::int32_t getVersion() const { return version_; }
    const std::string& getUsername() const { return username_; }
    // Texts from outside are kept as valid UTF-8 (bad sequences replaced) and cut to a sane length.
    void setUsername(std::string username);
    const std::string& getPlayerTag() const { return playerTag_; }
    void setPlayerTag(std::string playerTag);

    static constexpr std::size_t MAX_USERNAME_BYTES = 128;
    static constexpr std::size_t MAX_PLAYER_TAG_BYTES = 256;
    std::int32_t getPlayedTime() const { return playedTime_; }

protected:
    DataState() = default;

    // The properties of a brand-new record; the base gives an empty map.
    virtual nlohmann::json createNewEmptyProperties(std::int64_t epochMs) const;
    // Runs once the record is built, new or loaded.
    virtual void completeConstruction() {}
    // Runs on a record read back from storage, after construction: brings its properties to the types and
    // ranges this class uses, describing each repair.
    virtual void repairLoadedProperties(std::int64_t epochMs, std::vector<std::string>& repairs);
    // The stored form of a key's value, or nothing when the key is stored as its plain value.
    virtual std::optional<nlohmann::json> serializeProperty(const std::string& key,
                                                            const nlohmann::json& value) const;
    // The in-memory value of a stored key, or nothing when the key is kept as its plain stored value.
    virtual std::optional<nlohmann::json> unserializeProperty(const std::string& key,
                                                              const nlohmann::json& stored) const;

private:
    std::int32_t version_ = 0;
    std::string username_;
    std::string playerTag_;
    std::int32_t playedTime_ = 0;
    std::int64_t lastMeasure_ = 0;
    nlohmann::json properties_ = nlohmann::json::object();
};

}  // namespace zindo
