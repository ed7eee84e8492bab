/*
 * Keeps the story's settings and progress in one storage object and mends what it reads before
 * use. Construction loads the settings, then the progress; when no usable progress is stored, a
 * seed file is read on the main loop and the record stays absent until it arrives. Changes go into
 * the storage object's data in memory and are then flushed, and a flush that waits or fails is
 * tried again by a timer. Repair and merge work on plain JSON and need no instance.
 */
#include "User.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "platform/core/JsonText.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SharedObject.h"
#include "sound/SoundEngine.h"

namespace zindo::story {

namespace {

using nlohmann::json;

json openFirstLevel() {
    return {{"unlocked", true}, {"numStars", 0}};
}

json newWorld() {
    return {{"levels", json::array({openFirstLevel()})}};
}

// A whole number kept in [low, high]; a fractional number is truncated. Nothing for a value that is not a
// number at all.
std::optional<std::int64_t> wholeIn(const json& value, std::int64_t low, std::int64_t high) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    double number = value.get<double>();
    // Casting a NaN or an infinity to an integer is undefined, so non-finite numbers are turned
    // away here.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    // The clamp comes before the cast: 2.9 gives 2, and 1e300 becomes the upper bound instead of
    // overflowing the integer.
    number = std::clamp(std::trunc(number), static_cast<double>(low), static_cast<double>(high));
    return static_cast<std::int64_t>(number);
}

constexpr std::int64_t MAX_COUNT = std::numeric_limits<std::int32_t>::max();

struct FieldRule {
    const char* name;
    std::int64_t low;
    std::int64_t high;
};
// Both bounds are inclusive. repairLevel walks this table, so a new numeric field needs a row here
// to be checked; the Boolean "unlocked" is handled apart.
constexpr FieldRule NUMBER_FIELDS[] = {{"numStars", 0, 3},
                                       {"medal", 0, 3},
                                       {"time", 0, MAX_COUNT},
                                       {"numCompleted", 0, MAX_COUNT},
                                       {"numStarted", 0, MAX_COUNT}};

bool repairLevel(json& record, const std::string& where, std::vector<std::string>& notes) {
    if (record.is_null()) {
        return false;
    }
    if (!record.is_object()) {
        notes.push_back(where + " is not a level record: dropped");
        // Set to null and not erased: a level is known by its position in the list, and erasing
        // would shift the ones behind it.
        record = nullptr;
        return true;
    }
    bool changed = false;
    if (const auto it = record.find("unlocked"); it != record.end() && !it->is_boolean()) {
        notes.push_back(where + ".unlocked is not a Boolean: dropped");
        record.erase(it);
        changed = true;
    }
    for (const auto& rule : NUMBER_FIELDS) {
        const auto it = record.find(rule.name);
        if (it == record.end()) {
            continue;
        }
        const auto value = wholeIn(*it, rule.low, rule.high);
        if (!value) {
            notes.push_back(where + "." + rule.name + " is not a number: dropped");
            record.erase(it);
            changed = true;
        } else if (!it->is_number_integer() || it->get<std::int64_t>() != *value) {
            // Reached for a value out of range or stored as a float: 5 stars become 3, and 2.0
            // becomes the integer 2. The note is built first, while the old value is still there
            // to dump.
            notes.push_back(where + "." + rule.name + " " + it->dump() + " set to " + std::to_string(*value));
            *it = *value;
            changed = true;
        }
    }
    return changed;
}

bool isEmptyRecord(const json& record) {
    return !record.is_object() || record.empty();
}

std::size_t worldCount(const json& record) {
    const auto it = record.find("worlds");
    return it != record.end() && it->is_array() ? it->size() : 0;
}

const json* levelsOf(const json& world) {
    if (!world.is_object()) {
        return nullptr;
    }
    const auto it = world.find("levels");
    return it != world.end() && it->is_array() ? &*it : nullptr;
}

bool has(const json& record, const char* key) {
    return record.contains(key) && !record[key].is_null();
}

// Folds the other record in field by field, so the result can mix both sides: 3 stars from one and
// the faster time from the other.
void mergeLevel(json& into, const json& other) {
    if (!into.is_object()) {
        into = other;
        return;
    }
    // Written when either side has the field, so two records without it don't gain one. Comparing
    // with json(true) makes a value of another type count as locked instead of throwing.
    if (has(into, "unlocked") || has(other, "unlocked")) {
        into["unlocked"] = into.value("unlocked", json(false)) == json(true) ||
                           other.value("unlocked", json(false)) == json(true);
    }
    for (const char* key : {"numStars", "medal", "numCompleted", "numStarted"}) {
        if (has(into, key) && has(other, key)) {
            // The greater number wins: 2 against 3 stars gives 3. A number also replaces a value
            // that isn't one.
            if (other[key].is_number() && (!into[key].is_number() || other[key] > into[key])) {
                into[key] = other[key];
            }
        } else if (has(other, key)) {
            into[key] = other[key];
        }
    }
    const auto number = [](const json& v) { return v.is_number() ? v.get<double>() : 0.0; };
    // For times the lower wins, but 0 or less is treated as no time: 4000 against 3500 gives 3500,
    // 0 against 3500 gives 3500, and 4000 against 0 stays 4000.
    if (has(into, "time") && has(other, "time")) {
        const double mine = number(into["time"]);
        const double theirs = number(other["time"]);
        if (mine <= 0) {
            into["time"] = other["time"];
        } else if (theirs > 0 && theirs < mine) {
            into["time"] = other["time"];
        }
    } else if (has(other, "time") && number(other["time"]) > 0) {
        into["time"] = other["time"];
    }
}

}  // namespace

User::User(fw::LocalStorage& storage, const fw::AppFolder& folder, fw::MainLoop& loop, SoundSwitch sound)
    : storage_(storage), folder_(folder), loop_(loop), sound_(std::move(sound)) {
    object_ = storage_.getLocal(STORAGE_NAME);
    if (const auto& report = object_->recoveryReport()) {
        notes_.push_back(*report);
    }
    getParams();
    // The record may still be absent when construction ends. The signal seeded fires after seeding
    // but not for a stored record, so a caller has to look at userData() before waiting for it.
    if (!getStoredData()) {
        startSeeding();
    }
}

User::~User() {
    // Both tasks capture this, so neither may stay queued once the store is gone.
    if (seedTask_) {
        loop_.cancel(*seedTask_);
    }
    if (retryTask_) {
        loop_.cancel(*retryTask_);
    }
}

bool User::getParams() {
    const auto& data = object_->data();
    const auto it = data.find(PARAMS_ENTRY);
    if (it == data.end()) {
        return false;
    }
    params_ = UserParams::fromJson(*it);
    const json repaired = params_.toJson();
    // Comparing the round trip with the stored value catches missing, mistyped and unknown fields
    // at once: a stored {"sound": false} gains the default language and userConnected and is
    // rewritten.
    if (repaired != *it) {
        notes_.push_back(std::string("the stored ") + PARAMS_ENTRY + " " + it->dump() + " became " +
                         repaired.dump());
        write(PARAMS_ENTRY, repaired);
    }
    if (sound_) {
        sound_(params_.sound());
    } else if (params_.sound()) {
        SoundEngine::instance().unmuteEngine();
    } else {
        SoundEngine::instance().muteEngine();
    }
    return true;
}

void User::saveParams(const std::string& name, const nlohmann::json& value) {
    if (!UserParams::has(name)) {
        throw std::invalid_argument("This param " + name + " doesn't exist");
    }
    params_.set(name, value);
    write(PARAMS_ENTRY, params_.toJson());
}

bool User::getStoredData() {
    const auto& data = object_->data();
    const auto it = data.find(PROGRESS_ENTRY);
    if (it == data.end()) {
        return false;
    }
    // Answering false makes the constructor start seeding, and the seeded record then overwrites
    // the unusable one.
    if (!it->is_object()) {
        notes_.push_back(std::string("the stored ") + PROGRESS_ENTRY + " is not a record: ignored");
        return false;
    }
    json record = *it;
    std::vector<std::string> notes;
    const bool changed = repairProgress(record, worldCount_, notes);
    for (auto& note : notes) {
        notes_.push_back(std::string(PROGRESS_ENTRY) + ": " + note);
    }
    userData_ = std::move(record);
    if (changed) {
        saveUserData(false);
    }
    return true;
}

void User::saveUserData(bool) {
    if (userData_) {
        write(PROGRESS_ENTRY, *userData_);
    }
}

void User::deleteData() {
    object_->data().erase(PROGRESS_ENTRY);
    userData_ = firstRunRecord(worldCount_);
    saveUserData(false);
}

void User::fitToWorlds(std::size_t count) {
    // The count is remembered even while the record is absent, because takeSeed uses it once the
    // seed arrives.
    worldCount_ = std::max<std::size_t>(count, 1);
    if (!userData_) {
        return;
    }
    std::vector<std::string> notes;
    if (repairProgress(*userData_, worldCount_, notes)) {
        for (auto& note : notes) {
            notes_.push_back(std::string(PROGRESS_ENTRY) + ": " + note);
        }
        saveUserData(false);
    }
}

void User::startSeeding() {
    seedTask_ = folder_.readAsync(SEED_FILE, loop_,
                                  [this, alive = alive_.watch()](std::optional<fw::AppFolder::Bytes> bytes) {
                                      if (!alive) {
                                          return;
                                      }
                                      // Cleared first, so the destructor doesn't cancel a task
                                      // that has already run.
                                      seedTask_.reset();
                                      takeSeed(bytes);
                                  });
}

void User::takeSeed(const std::optional<std::vector<std::uint8_t>>& bytes) {
    json record;
    std::string problem;
    if (!bytes) {
        problem = "cannot be read";
    } else {
        try {
            record = fw::JsonText::parse(std::string(bytes->begin(), bytes->end()));
            if (!record.is_object() || !record.contains("worlds") || !record["worlds"].is_array()) {
                problem = "is not a progress record (an object with a \"worlds\" list)";
            }
        } catch (const std::exception& error) {
            problem = std::string("is not valid JSON (") + error.what() + ")";
        }
    }
    // Every failure above leaves a text in problem, so an empty text means that the seed parsed
    // and has a worlds list; its details are still repaired below.
    if (!problem.empty()) {
        notes_.push_back(std::string(SEED_FILE) + " " + problem + ": the built-in first-run record is used");
        trace(notes_.back());
        record = firstRunRecord(worldCount_);
    } else {
        std::vector<std::string> notes;
        repairProgress(record, worldCount_, notes);
        for (auto& note : notes) {
            notes_.push_back(std::string(SEED_FILE) + ": " + note);
        }
    }
    userData_ = std::move(record);
    // Stored at once, so that the next launch finds a record and skips the seed. Listeners are
    // told last, when userData() already gives the new record.
    saveUserData(false);
    seeded.dispatch();
}

void User::write(const char* entry, const nlohmann::json& value) {
    // The value enters the storage data before the flush, so when that flush waits or fails, a
    // later one still carries it.
    object_->data()[entry] = value;
    flush();
}

void User::flush() {
    bool retry = false;
    try {
        if (object_->flush(minDiskSpace_) == fw::FlushStatus::Pending) {
            trace("the write of the user data waits for free space");
            retry = true;
        }
    } catch (const std::exception& error) {
        trace(std::string("Error : could not write user data on disk (") + error.what() + ")");
        retry = true;
    }
    // A successful flush clears the mark, so a retry still queued from earlier finds nothing to
    // do. One retry is queued at a time, however many writes fail meanwhile.
    pendingFlush_ = retry;
    if (retry && !retryTask_) {
        retryTask_ = loop_.post(
            [this, alive = alive_.watch()] {
                if (!alive) {
                    return;
                }
                // Must be cleared before the retry: flush posts a new task only when none is set,
                // so otherwise a second failure would end the retries.
                retryTask_.reset();
                retryPendingFlush();
            },
            PENDING_RETRY_MS);
    }
}

void User::retryPendingFlush() {
    if (pendingFlush_) {
        flush();
    }
}

nlohmann::json User::firstRunRecord(std::size_t count) {
    json worlds = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        worlds.push_back(newWorld());
    }
    return {{"currentWorldId", 0}, {"currentLevelId", 0}, {"worlds", worlds}};
}

// Works downwards through worlds and levels, then adds missing worlds and checks the two current
// ids. A second run with the same count changes nothing and so causes no further write.
bool User::repairProgress(nlohmann::json& record, std::size_t count, std::vector<std::string>& notes) {
    if (!record.is_object()) {
        notes.push_back("the record is not an object: the first-run record replaces it");
        record = firstRunRecord(count);
        return true;
    }
    bool changed = false;
    // For a missing key operator[] inserts null, which the list check below then treats like
    // another wrong type.
    auto& worlds = record["worlds"];
    if (!worlds.is_array()) {
        notes.push_back("worlds is not a list: every world starts anew");
        worlds = json::array();
        changed = true;
    }
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const std::string at = "worlds[" + std::to_string(w) + "]";
        auto& world = worlds[w];
        if (!world.is_object()) {
            notes.push_back(at + " is not an object: the world starts anew");
            world = newWorld();
            changed = true;
            continue;
        }
        auto& levels = world["levels"];
        if (!levels.is_array()) {
            notes.push_back(at + ".levels is not a list: the world starts anew");
            levels = newWorld()["levels"];
            changed = true;
            continue;
        }
        for (std::size_t l = 0; l < levels.size(); ++l) {
            changed |= repairLevel(levels[l], at + ".levels[" + std::to_string(l) + "]", notes);
        }
    }
    // Worlds are added at the end and none are removed: a record with 7 worlds keeps 7 for a count
    // of 5.
    while (worlds.size() < count) {
        notes.push_back("worlds[" + std::to_string(worlds.size()) + "] was missing: its first level is open");
        worlds.push_back(newWorld());
        changed = true;
    }
    // Taken after the missing worlds are added, so a currentWorldId of 9 with 5 worlds becomes 4.
    // The outer max covers an empty list.
    const std::int64_t lastWorld = std::max<std::int64_t>(static_cast<std::int64_t>(worlds.size()) - 1, 0);
    for (const auto& [key, high] : {std::pair<const char*, std::int64_t>{"currentWorldId", lastWorld},
                                    std::pair<const char*, std::int64_t>{"currentLevelId", MAX_COUNT}}) {
        const auto it = record.find(key);
        const auto value = it == record.end() ? std::nullopt : wholeIn(*it, 0, high);
        if (!value) {
            if (it != record.end()) {
                notes.push_back(std::string(key) + " is not a number: set to 0");
            }
            // A missing id becomes 0 without a note but still counts as a change.
            record[key] = 0;
            changed = true;
        } else if (!it->is_number_integer() || it->get<std::int64_t>() != *value) {
            notes.push_back(std::string(key) + " " + it->dump() + " set to " + std::to_string(*value));
            *it = *value;
            changed = true;
        }
    }
    return changed;
}

nlohmann::json User::merge(const nlohmann::json& local, const nlohmann::json& cloud) {
    if (isEmptyRecord(local)) {
        return cloud;
    }
    if (isEmptyRecord(cloud)) {
        return local;
    }
    // The record with more worlds is the base, and its extra worlds and current ids are taken over
    // as they are: with 5 local and 7 cloud worlds, the worlds at index 5 and 6 and both ids come
    // from the cloud.
    const bool localLeads = worldCount(local) >= worldCount(cloud);
    json result = localLeads ? local : cloud;
    const std::size_t common = std::min(worldCount(local), worldCount(cloud));
    for (std::size_t w = 0; w < common; ++w) {
        // The const operator[] needs the key to exist. It does here, as common is above 0 only
        // when both records have a worlds list.
        const json& a = local["worlds"][w];
        const json& b = cloud["worlds"][w];
        const json* aLevels = levelsOf(a);
        const json* bLevels = levelsOf(b);
        const std::size_t aCount = aLevels ? aLevels->size() : 0;
        const std::size_t bCount = bLevels ? bLevels->size() : 0;
        // The longer level list is the base for this world, whichever record leads overall, so the
        // shorter one can be folded in by index.
        const bool aLeads = aCount >= bCount;
        json world = aLeads ? a : b;
        const json* otherLevels = aLeads ? bLevels : aLevels;
        if (otherLevels != nullptr && world.is_object()) {
            auto& levels = world["levels"];
            if (!levels.is_array()) {
                levels = json::array();
            }
            for (std::size_t l = 0; l < otherLevels->size(); ++l) {
                const json& theirs = (*otherLevels)[l];
                // A null level has nothing to add and must not replace a record on the other side.
                if (!theirs.is_object()) {
                    continue;
                }
                while (levels.size() <= l) {
                    levels.push_back(nullptr);
                }
                mergeLevel(levels[l], theirs);
            }
        }
        result["worlds"][w] = std::move(world);
    }
    return result;
}

void User::trace(const std::string& line) {
    std::clog << "[User] " << line << '\n';
}

}  // namespace zindo::story
