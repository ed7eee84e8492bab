#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UserParams.h"
#include "platform/core/AliveToken.h"
#include "platform/core/Signal.h"

namespace fw {
class AppFolder;
class LocalStorage;
class MainLoop;
class SharedObject;
}  // namespace fw

namespace zindo::story {

// The story mode's store: the parameters and the progress record, both kept as structured values in the
// local storage object "user1Data" under "params" and "progressData". It is independent of the edition's
// player record.
//
// Progress record: {"currentWorldId", "currentLevelId", "worlds": [{"levels": [level record or null]}]},
// a level record holding any of "unlocked", "numStars" (0..3), "time" (ms), "medal" (0..3),
// "numCompleted", "numStarted".
//
// On the very first launch the record is seeded from "data/user.json" of the application folder; a seed
// that is missing, unreadable or not a progress record gives way to the built-in first-run record. A
// record read from storage or the seed is repaired before use (wrongly typed fields dropped, values
// clamped, missing worlds added) and the repaired record is written back at once.
//
// Writes go through the storage object's atomic flush. A flush that the platform leaves pending (too
// little free space) is tried again after PENDING_RETRY_MS on the main loop and at the next write; a flush
// that fails is traced and the values stay in memory.
class User {
public:
    static constexpr const char* STORAGE_NAME = "user1Data";
    static constexpr const char* PARAMS_ENTRY = "params";
    static constexpr const char* PROGRESS_ENTRY = "progressData";
    static constexpr const char* SEED_FILE = "data/user.json";
    static constexpr std::size_t MIN_DISK_SPACE = 10000;
    static constexpr std::size_t DEFAULT_WORLD_COUNT = 5;
    static constexpr std::int64_t PENDING_RETRY_MS = 2000;

    // Switches the sound engine on (true) or off; given the stored sound flag at construction.
    using SoundSwitch = std::function<void(bool soundOn)>;

    // Reads the parameters and the progress record; without a stored record the seeding starts (the
    // seed file is read on a later pump of `loop`). All three must outlive the store.
    User(fw::LocalStorage& storage, const fw::AppFolder& folder, fw::MainLoop& loop, SoundSwitch sound = {});
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    const UserParams& params() const { return params_; }
    void setParams(UserParams params) { params_ = std::move(params); }

    // The progress record itself (not a copy), nullptr while it is absent (the seeding runs).
    nlohmann::json* userData() { return userData_ ? &*userData_ : nullptr; }
    const nlohmann::json* userData() const { return userData_ ? &*userData_ : nullptr; }
    void setUserData(nlohmann::json record) { userData_ = std::move(record); }

    // Reads "params": when present makes the parameters from it, applies the sound flag and answers true.
    bool getParams();
    // Sets one parameter and writes them all. Throws "This param " + name + " doesn't exist" (nothing is
    // written) for a name other than "sound", "language", "userConnected".
    void saveParams(const std::string& name, const nlohmann::json& value);
    // Reads "progressData" again and makes it the record (repaired); false, and the record in memory
    // unchanged, when none is stored.
    bool getStoredData();
    // Writes the record under "progressData" (the cloud copy is not used: `cloud` has no effect).
    void saveUserData(bool cloud = true);
    // Removes the stored record, then installs and writes the built-in first-run record.
    void deleteData();
    bool useCloud() const { return false; }

    // True while a write waits for the platform (a pending flush); retryPendingFlush tries it now.
    bool hasPendingFlush() const { return pendingFlush_; }
    void retryPendingFlush();
    // The free space every write asks the platform for (MIN_DISK_SPACE bytes).
    void setMinDiskSpace(std::size_t bytes) { minDiskSpace_ = bytes; }

    // Adds worlds missing from the record (first level open) up to `worldCount`, then repairs it; writes
    // it when anything changed. The model calls it once the worlds file is known.
    void fitToWorlds(std::size_t worldCount);

    // What was wrong with the stored or seeded data, one line each (empty when all was well).
    const std::vector<std::string>& notes() const { return notes_; }

    // Fires once the seeded record is in place (after the first-run seeding).
    fw::Signal<> seeded;

    // The built-in first-run record: current world and level 0, `worldCount` worlds whose first level is
    // open with 0 stars.
    static nlohmann::json firstRunRecord(std::size_t worldCount = DEFAULT_WORLD_COUNT);
    // Repairs a progress record in place: a record that is not an object becomes the first-run record;
    // wrongly typed fields are dropped (or reset), numbers clamped to their range, worlds added up to
    // `worldCount`. Answers whether anything changed; each repair adds a line to `notes`.
    static bool repairProgress(nlohmann::json& record, std::size_t worldCount,
                               std::vector<std::string>& notes);
    // The union of two progress records, `local` winning ties (best stars, medals and counters, the lower
    // positive time, unlocked on either side). Pure: neither input changes.
    static nlohmann::json merge(const nlohmann::json& local, const nlohmann::json& cloud);

private:
    void startSeeding();
    void takeSeed(const std::optional<std::vector<std::uint8_t>>& bytes);
    void write(const char* entry, const nlohmann::json& value);
    void flush();
    static void trace(const std::string& line);

    fw::LocalStorage& storage_;
    const fw::AppFolder& folder_;
    fw::MainLoop& loop_;
    SoundSwitch sound_;
    std::shared_ptr<fw::SharedObject> object_;
    UserParams params_;
    std::optional<nlohmann::json> userData_;
    std::vector<std::string> notes_;
    std::size_t worldCount_ = DEFAULT_WORLD_COUNT;
    std::size_t minDiskSpace_ = MIN_DISK_SPACE;
    bool pendingFlush_ = false;
    std::optional<std::uint64_t> seedTask_;
    std::optional<std::uint64_t> retryTask_;
    fw::AliveToken alive_;
};

}  // namespace zindo::story
