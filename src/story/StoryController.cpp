/*
 * Joins two JSON trees: the worlds file, which describes worlds and levels, and the player's
 * progress record, reached through the User. Worlds arrive through init() or loadWorlds() and
 * become data_ only after setWorlds() has validated them; accessors rely on that check.
 * recordLevels() and levelRecord() look progress up and return null for a missing or misshapen
 * part, while makeLevelRecord() creates it. Queries lay the record over the file's data, and
 * updateLevelUserData() writes a result back and opens the next level. Indexes count from 0, but
 * shown names count worlds from 1.
 */
#include "story/StoryController.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "User.h"
#include "game/achievement/ZindoAchievement.h"
#include "platform/core/JsonText.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/MainLoop.h"
#include "utils/logger/Logs.h"

namespace zindo::story {

namespace {

using nlohmann::json;

// Only a real Boolean true counts: a missing key, 1 or "true" all read as false.
bool flag(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && *it == json(true);
}

bool isWhole(const json& value) {
    return value.is_number_integer();
}

std::int64_t whole(const json& object, const char* key, std::int64_t fallback = 0) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return fallback;
    }
    return it->is_number_integer() ? it->get<std::int64_t>() : static_cast<std::int64_t>(it->get<double>());
}

bool hasWhole(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && isWhole(*it);
}

// The product is cut, not rounded: 1001 times 1.5 is 1501.5 and gives 1501.
std::int64_t scaled(std::int64_t time, double factor) {
    return static_cast<std::int64_t>(static_cast<double>(time) * factor);
}

// Reports each fault in a list of background planes and goes on, so one pass names them together.
// The offset and speed fields are optional but must be numbers when given; a missing list is a
// fault only if `required`.
void checkPlanes(const json& world, const char* key, bool required, const std::string& at,
                 std::vector<std::string>& problems) {
    const auto it = world.find(key);
    if (it == world.end()) {
        if (required) {
            problems.push_back(at + ": \"" + key + "\" is missing");
        }
        return;
    }
    if (!it->is_array()) {
        problems.push_back(at + ": \"" + key + "\" is not a list");
        return;
    }
    for (std::size_t p = 0; p < it->size(); ++p) {
        const auto& plane = (*it)[p];
        const std::string where = at + " " + key + "[" + std::to_string(p) + "]";
        if (!plane.is_object()) {
            problems.push_back(where + ": is not an object");
            continue;
        }
        if (!plane.contains("parallax") || !plane["parallax"].is_number()) {
            problems.push_back(where + ": needs a number \"parallax\"");
        }
        if (!plane.contains("textureName") || !plane["textureName"].is_string() ||
            plane["textureName"].get<std::string>().empty()) {
            problems.push_back(where + ": needs a text \"textureName\"");
        }
        for (const char* number : {"offset", "speedX", "speedY"}) {
            if (plane.contains(number) && !plane[number].is_number()) {
                problems.push_back(where + ": \"" + number + "\" is not a number");
            }
        }
    }
}

// Adds a message for each fault found in a level. `labels` gathers the labels of one world, so a
// repeat is caught there while another world may use the same label. The medal-time checks come
// last and stop at the first step that fails, because each needs the one before it to hold.
void checkLevel(const json& level, const std::string& at, std::set<std::string>& labels,
                std::vector<std::string>& problems) {
    if (!level.is_object()) {
        problems.push_back(at + ": is not an object");
        return;
    }
    const auto label = level.find("label");
    if (label == level.end() || !label->is_string() ||
        !StoryController::isSafeLabel(label->get<std::string>())) {
        problems.push_back(at + ": \"label\" must be 1 to 32 letters or digits");
    } else if (!labels.insert(label->get<std::string>()).second) {
        problems.push_back(at + ": label \"" + label->get<std::string>() + "\" is used twice");
    }
    for (const char* key : {"special", "soon"}) {
        if (level.contains(key) && !level[key].is_boolean()) {
            problems.push_back(at + ": \"" + std::string(key) + "\" is not a Boolean");
        }
    }
    if (level.contains("numStarNeeded") &&
        (!isWhole(level["numStarNeeded"]) || level["numStarNeeded"].get<std::int64_t>() < 0)) {
        problems.push_back(at + ": \"numStarNeeded\" is not a whole number of stars");
    }
    if (level.contains("comicsName") &&
        (!level["comicsName"].is_string() ||
         !StoryController::isSafeLabel(level["comicsName"].get<std::string>()))) {
        problems.push_back(at + ": \"comicsName\" must be 1 to 32 letters or digits");
    }
    if (!level.contains("goldTime")) {
        problems.push_back(at + ": \"goldTime\" is missing");
        return;
    }
    bool timesOk = true;
    for (const char* key : {"goldTime", "silverTime", "bronzeTime"}) {
        if (level.contains(key) &&
            (!isWhole(level[key]) || level[key].get<std::int64_t>() <= 0 ||
             level[key].get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
            problems.push_back(at + ": \"" + std::string(key) + "\" is not a positive whole number of ms");
            timesOk = false;
        }
    }
    if (!timesOk) {
        return;
    }
    // Both readings of the times are checked: the awarding one fills each missing time from gold,
    // the listed one derives a missing bronze from a given silver.
    const auto awarded = StoryController::awardingMedalTimes(level);
    if (awarded.silver < awarded.gold || awarded.bronze < awarded.silver) {
        problems.push_back(at + ": medal times out of order (gold " + std::to_string(awarded.gold) +
                           ", silver " + std::to_string(awarded.silver) + ", bronze " +
                           std::to_string(awarded.bronze) + ")");
        return;
    }
    try {
        const auto listed = StoryController::listedMedalTimes(level, at);
        if (listed.bronze < listed.silver) {
            problems.push_back(at + ": listed bronze time below the silver time");
        }
    } catch (const std::exception& error) {
        problems.push_back(at + ": " + error.what());
    }
}

void trace(const std::string& line) {
    std::clog << "[StoryController] " << line << '\n';
}

}  // namespace

StoryController::StoryController() = default;

// Holds the one instance in a pointer rather than as a plain static object, so clean() can destroy
// it and a later getInstance() can build a new one.
std::unique_ptr<StoryController>& StoryController::slot() {
    static std::unique_ptr<StoryController> instance;
    return instance;
}

StoryController& StoryController::getInstance() {
    auto& instance = slot();
    if (!instance) {
        instance.reset(new StoryController());
    }
    return *instance;
}

bool StoryController::hasInstance() {
    return slot() != nullptr;
}

// Fits the progress record to the number of worlds if they are loaded; otherwise setWorlds() does
// it when they come in, so user and worlds may arrive in either order.
void StoryController::bindUser(User* user) {
    user_ = user;
    if (user_ && initialized_) {
        user_->fitToWorlds(labels_.size());
    }
}

void StoryController::init(User* user) {
    init(user, fw::AppFolder::instance(), fw::MainLoop::instance());
}

// Later calls only change the user while a read is under way or once worlds are loaded. After a
// failed read neither condition holds, so another call starts a new read.
void StoryController::init(User* user, const fw::AppFolder& folder, fw::MainLoop& loop) {
    bindUser(user);
    if (initialized_ || readTask_) {
        return;
    }
    loop_ = &loop;
    readTask_ = folder.readAsync(
        WORLDS_FILE, loop, [this, alive = alive_.watch()](std::optional<fw::AppFolder::Bytes> bytes) {
            // Covers a callback that arrives after the controller is destroyed: nothing of `this`
            // may be touched before this test.
            if (!alive) {
                return;
            }
            readTask_.reset();
            fw::UncaughtErrors::guard("StoryController worlds file", [&] {
                if (!bytes) {
                    loadError_ =
                        std::string("Story Data didn't load : ioError (") + WORLDS_FILE + " cannot be read)";
                    trace(*loadError_);
                    fw::dispatch(*dispatcher_, ERROR, *loadError_);
                    return;
                }
                takeWorldsText(std::string(bytes->begin(), bytes->end()));
            });
        });
}

bool StoryController::takeWorldsText(const std::string& text, const std::string& origin) {
    json parsed;
    try {
        parsed = fw::JsonText::parse(text, origin);
    } catch (const std::exception& error) {
        loadError_ = origin + ": not valid JSON (" + error.what() + ")";
    }
    // After a parse failure `parsed` is still null and is not tried. An error left by an earlier
    // attempt does not keep a new object from being tried, and setWorlds() clears that error on
    // success.
    if (!loadError_ || parsed.is_object()) {
        try {
            setWorlds(std::move(parsed), origin);
        } catch (const std::runtime_error& error) {
            loadError_ = error.what();
        }
    }
    if (loadError_) {
        trace(*loadError_);
        fw::dispatch(*dispatcher_, ERROR, *loadError_);
        return false;
    }
    fw::dispatch(*dispatcher_, COMPLETE);
    return true;
}

// The synchronous way in: failures leave as std::runtime_error carrying the file's name, and no
// COMPLETE or ERROR event is sent.
void StoryController::loadWorlds(const std::filesystem::path& worldsFile) {
    std::ifstream in(worldsFile, std::ios::binary);
    if (!in) {
        throw std::runtime_error(worldsFile.string() + ": cannot be read");
    }
    json parsed;
    try {
        parsed = fw::JsonText::parse(in, worldsFile.string());
    } catch (const std::exception& error) {
        throw std::runtime_error(worldsFile.string() + ": not valid JSON (" + error.what() + ")");
    }
    setWorlds(std::move(parsed), worldsFile.string());
}

// Returns the faults as messages, empty when the worlds can be used. It stops early only when
// there is no list to walk; a faulty world or level does not hide faults in the next. worldData(),
// levelData() and the queries rely on what is accepted here, so a key they read without a test
// must be required by these checks.
std::vector<std::string> StoryController::validateWorlds(const nlohmann::json& worlds) {
    std::vector<std::string> problems;
    if (!worlds.is_object()) {
        problems.push_back("the file is not a JSON object");
        return problems;
    }
    const auto list = worlds.find("worlds");
    if (list == worlds.end() || !list->is_array() || list->empty()) {
        problems.push_back("\"worlds\" must be a list of at least one world");
        return problems;
    }
    std::set<std::string> worldLabels;
    for (std::size_t w = 0; w < list->size(); ++w) {
        const auto& world = (*list)[w];
        std::string at = "worlds[" + std::to_string(w) + "]";
        if (!world.is_object()) {
            problems.push_back(at + ": is not an object");
            continue;
        }
        const auto label = world.find("label");
        if (label == world.end() || !label->is_string() || !isSafeLabel(label->get<std::string>())) {
            problems.push_back(at + ": \"label\" must be 1 to 32 letters or digits");
        } else {
            if (!worldLabels.insert(label->get<std::string>()).second) {
                problems.push_back(at + ": label \"" + label->get<std::string>() + "\" is used twice");
            }
            at += " (" + label->get<std::string>() + ")";
        }
        if (world.contains("labelColor") &&
            (!isWhole(world["labelColor"]) || world["labelColor"].get<std::int64_t>() < 0 ||
             world["labelColor"].get<std::int64_t>() > 0xFFFFFF)) {
            problems.push_back(at + ": \"labelColor\" is not a colour number");
        }
        if (world.contains("available") && !world["available"].is_boolean()) {
            problems.push_back(at + ": \"available\" is not a Boolean");
        }
        checkPlanes(world, "background", true, at, problems);
        checkPlanes(world, "worldBackground", false, at, problems);
        const auto levels = world.find("levels");
        if (levels == world.end() || !levels->is_array()) {
            problems.push_back(at + ": \"levels\" must be a list");
            continue;
        }
        std::set<std::string> labels;
        for (std::size_t l = 0; l < levels->size(); ++l) {
            std::string where = at + " levels[" + std::to_string(l) + "]";
            const auto& level = (*levels)[l];
            if (level.is_object() && level.contains("label") && level["label"].is_string()) {
                where += " (\"" + level["label"].get<std::string>() + "\")";
            }
            checkLevel(level, where, labels, problems);
        }
    }
    return problems;
}

// Replaces the worlds as a whole or not at all: validation runs before anything is stored, so a
// refusal leaves the earlier data in place. The later steps are ordered: the labels and
// initialized_ must be set before the ids are brought into range, and the ids before listeners are
// told.
void StoryController::setWorlds(nlohmann::json worlds, const std::string& origin) {
    const auto problems = validateWorlds(worlds);
    if (!problems.empty()) {
        std::ostringstream message;
        message << origin << " is refused: ";
        for (std::size_t i = 0; i < problems.size(); ++i) {
            message << (i ? "; " : "") << problems[i];
        }
        throw std::runtime_error(message.str());
    }
    data_ = std::move(worlds);
    labels_.clear();
    for (const auto& world : data_["worlds"]) {
        labels_.push_back(world["label"].get<std::string>());
    }
    loadError_.reset();
    const bool first = !initialized_;
    initialized_ = true;
    if (user_) {
        user_->fitToWorlds(labels_.size());
    }
    // Ids set before the worlds came in are brought inside them, and the label follows the level.
    worldId_ = std::clamp(worldId_, 0, static_cast<int>(labels_.size()) - 1);
    setCurrentLevelId(levelId_);
    // A reload does not repeat this signal.
    if (first) {
        initialized.dispatch();
    }
}

// Labels become parts of file names and keys in leaderboardKey(), so separators, dots and spaces
// are refused. The characters are taken as unsigned because std::isalnum is undefined for negative
// values other than EOF.
bool StoryController::isSafeLabel(const std::string& text) {
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

void StoryController::requireLoaded() const {
    if (!initialized_) {
        throw std::runtime_error(NOT_INITIALIZED);
    }
}

// A negative id stands for the current world. The result is below the number of worlds, or the
// call throws.
int StoryController::worldIndex(int worldId) const {
    const int id = worldId < 0 ? worldId_ : worldId;
    if (id >= static_cast<int>(labels_.size())) {
        throw std::out_of_range("StoryController: no world " + std::to_string(id));
    }
    return id;
}

// A negative id stands for the current level, even when `world` is not the current one, so the
// bound is tested against `world`. In a world without levels every id throws.
int StoryController::levelIndex(int levelId, int world) const {
    const int id = levelId < 0 ? levelId_ : levelId;
    if (id >= getNumLevelFromWorld(world)) {
        throw std::out_of_range("StoryController: world " + std::to_string(world + 1) + " has no level " +
                                std::to_string(id));
    }
    return id;
}

// No bounds check here: worlds must be loaded and `world` already checked, as worldIndex() does.
const nlohmann::json& StoryController::worldData(int world) const {
    return data_["worlds"][static_cast<std::size_t>(world)];
}

const nlohmann::json& StoryController::levelData(int level, int world) const {
    return worldData(world)["levels"][static_cast<std::size_t>(level)];
}

// Gives the player's list of levels for a world, or null as soon as one step of the path is
// missing or has another type. The pointer aims into the record and can go stale when its lists
// grow.
const nlohmann::json* StoryController::recordLevels(int world) const {
    const json* record = user_ ? user_->userData() : nullptr;
    if (record == nullptr || !record->is_object() || world < 0) {
        return nullptr;
    }
    const auto worlds = record->find("worlds");
    if (worlds == record->end() || !worlds->is_array() || world >= static_cast<int>(worlds->size())) {
        return nullptr;
    }
    const auto& entry = (*worlds)[static_cast<std::size_t>(world)];
    if (!entry.is_object()) {
        return nullptr;
    }
    const auto levels = entry.find("levels");
    return levels != entry.end() && levels->is_array() ? &*levels : nullptr;
}

// The record itself is not const; only the other overload's view of it is, so one walk can serve
// both.
nlohmann::json* StoryController::recordLevels(int world) {
    return const_cast<json*>(std::as_const(*this).recordLevels(world));
}

// A null entry, such as the padding made by makeLevelRecord(), counts as no record.
const nlohmann::json* StoryController::levelRecord(int level, int world) const {
    const json* levels = recordLevels(world);
    if (levels == nullptr || level < 0 || level >= static_cast<int>(levels->size())) {
        return nullptr;
    }
    const auto& record = (*levels)[static_cast<std::size_t>(level)];
    return record.is_object() ? &record : nullptr;
}

nlohmann::json* StoryController::levelRecord(int level, int world) {
    return const_cast<json*>(std::as_const(*this).levelRecord(level, world));
}

// Finds or creates a level's record, ready to be written to. The list is padded with null up to
// the index: asking for level 4 in a list of two adds entries 2, 3 and 4, then turns the last into
// an object. Growing the list can move its entries, so pointers and references taken earlier must
// be fetched again.
nlohmann::json& StoryController::makeLevelRecord(int level, int world) {
    json* record = user_ ? user_->userData() : nullptr;
    if (record == nullptr) {
        throw std::runtime_error("StoryController: the story progress record is not there yet");
    }
    if (recordLevels(world) == nullptr) {
        user_->fitToWorlds(std::max(labels_.size(), static_cast<std::size_t>(world) + 1));
    }
    json& levels = *recordLevels(world);
    while (static_cast<int>(levels.size()) <= level) {
        levels.push_back(nullptr);
    }
    json& entry = levels[static_cast<std::size_t>(level)];
    if (!entry.is_object()) {
        entry = json::object();
    }
    return entry;
}

// World index 0 with level label "5" gives "1-5": the world is counted from 1, the level goes by
// its label.
std::string StoryController::shownName(int level, int world) const {
    return std::to_string(world + 1) + "-" + levelData(level, world)["label"].get<std::string>();
}

void StoryController::save() {
    if (user_) {
        user_->saveUserData();
    }
}

void StoryController::writeCurrentIds() {
    json* record = user_ ? user_->userData() : nullptr;
    if (record != nullptr && record->is_object()) {
        (*record)["currentWorldId"] = worldId_;
        (*record)["currentLevelId"] = levelId_;
    }
}

// Before the worlds are loaded only negative ids are corrected, and setWorlds() clamps the rest
// later. Choosing another world goes back to level 0; choosing the same one keeps the level.
void StoryController::setCurrentWorldId(int id) {
    if (initialized_) {
        id = std::clamp(id, 0, static_cast<int>(labels_.size()) - 1);
    }
    id = std::max(id, 0);
    json* record = user_ ? user_->userData() : nullptr;
    if (record != nullptr && record->is_object()) {
        (*record)["currentWorldId"] = id;
    }
    if (id == worldId_) {
        return;
    }
    worldId_ = id;
    setCurrentLevelId(0);
}

// Once loaded, the id is held to the world's last level, and the label and the record follow: with
// 10 levels, 12 becomes 9. Before that only the id is kept, and setWorlds() calls this again to
// complete the work.
void StoryController::setCurrentLevelId(int id) {
    id = std::max(id, 0);
    if (initialized_) {
        const int count = getNumLevelFromWorld(worldId_);
        id = count == 0 ? 0 : std::min(id, count - 1);
        levelId_ = id;
        if (count > 0) {
            levelLabel_ = levelData(id, worldId_)["label"].get<std::string>();
        }
        writeCurrentIds();
        return;
    }
    levelId_ = id;
}

std::string StoryController::currentWorldLevelLbl() const {
    return std::to_string(worldId_ + 1) + "-" + levelLabel_;
}

// The folder part is ignored, and the name is compared with the one built for each level:
// "levels/level2_3.json" selects world index 1 and its level labelled "3". Nothing changes when no
// level matches.
bool StoryController::setCurrentLevelFromFile(const std::string& fileName) {
    if (!initialized_) {
        return false;
    }
    const std::string name = std::filesystem::path(fileName).filename().string();
    for (int w = 0; w < static_cast<int>(labels_.size()); ++w) {
        for (int l = 0; l < getNumLevelFromWorld(w); ++l) {
            if (name == leaderboardKey(l, w) + ".json") {
                // World first, since a change of world sets the level to 0.
                setCurrentWorldId(w);
                setCurrentLevelId(l);
                return true;
            }
        }
    }
    return false;
}

void StoryController::clean() {
    if (readTask_ && loop_) {
        loop_->cancel(*readTask_);
    }
    user_ = nullptr;
    slot().reset();  // `this` is gone from here on
}

// Not const: the percentage goes through getLevels(), which may open bonus levels and save.
std::vector<StoryController::WorldCard> StoryController::getWorlds() {
    requireLoaded();
    std::vector<WorldCard> cards;
    for (int w = 0; w < static_cast<int>(labels_.size()); ++w) {
        const auto& world = worldData(w);
        WorldCard card;
        const int completion = worldPercentCompletion(w);
        // A result of 0 gives no text, which also covers progress below one per cent.
        card.label = completion == 0 ? std::string() : std::to_string(completion) + "%";
        card.labelColor = static_cast<std::uint32_t>(whole(world, "labelColor", 0xFFFFFF));
        card.worldName = "WORLD_" + labels_[static_cast<std::size_t>(w)];
        card.available = world.value("available", true);
        card.texture = "btn_world_" + labels_[static_cast<std::size_t>(w)];
        card.backgrounds = world["background"];
        card.worldBackground = world.value("worldBackground", json::array());
        cards.push_back(std::move(card));
    }
    return cards;
}

nlohmann::json StoryController::getWorld(int worldId) const {
    requireLoaded();
    return worldData(worldIndex(worldId));
}

const nlohmann::json& StoryController::getBackground(int worldId) {
    requireLoaded();
    return worldData(worldIndex(worldId))["background"];
}

// Gives 0 instead of throwing when worlds are not loaded or the index is out of range, so loops
// over it need no check of their own. Unlike in worldIndex(), a negative id does not mean the
// current world.
int StoryController::getNumLevelFromWorld(int worldId) const {
    if (!initialized_ || worldId < 0 || worldId >= static_cast<int>(labels_.size())) {
        return 0;
    }
    return static_cast<int>(worldData(worldId)["levels"].size());
}

// Stars and medals make up half each, counted out of three per level. With 4 levels, 6 medals and
// 12 stars: 6/12/2 + 12/12/2 = 0.25 + 0.5, so 75. The fraction is cut, so 99.9 becomes 99.
int StoryController::worldPercentCompletion(int worldId) {
    if (recordLevels(worldId) == nullptr) {
        return 0;
    }
    const auto levels = getLevels(worldId);
    const double n = static_cast<double>(levels.size());
    if (n == 0) {
        return 0;
    }
    const double medals = getPlayerMedalsFromWorld(worldId);
    const double stars = getPlayerStarsFromWorld(worldId);
    const double value = std::min(medals / (3 * n) / 2 + stars / (3 * n) / 2, 1.0);
    return static_cast<int>(value * 100);
}

// Walks the file's levels, so record entries beyond them are not counted.
int StoryController::getPlayerMedalsFromWorld(int worldId) const {
    int sum = 0;
    for (int l = 0; l < getNumLevelFromWorld(worldId); ++l) {
        if (const json* record = levelRecord(l, worldId)) {
            sum += static_cast<int>(whole(*record, "medal"));
        }
    }
    return sum;
}

// Counts the record's own entries with that medal or better: medals 3, 1 and 2 with `medalLevel` 2
// give 2.
int StoryController::getPlayerMedalsByValorFromWorld(int worldId, int medalLevel) const {
    const json* levels = recordLevels(worldId);
    int count = 0;
    for (std::size_t l = 0; levels != nullptr && l < levels->size(); ++l) {
        const auto& record = (*levels)[l];
        if (record.is_object() && record.contains("medal") && whole(record, "medal") >= medalLevel) {
            ++count;
        }
    }
    return count;
}

int StoryController::getPlayerStarsFromWorld(int worldId) const {
    int sum = 0;
    for (int l = 0; l < getNumLevelFromWorld(worldId); ++l) {
        if (const json* record = levelRecord(l, worldId)) {
            sum += static_cast<int>(whole(*record, "numStars"));
        }
    }
    return sum;
}

int StoryController::getNumBonusLevelCompleteFromWorld(int worldId) const {
    int count = 0;
    for (int l = 0; l < getNumLevelFromWorld(worldId); ++l) {
        const json* record = levelRecord(l, worldId);
        if (flag(levelData(l, worldId), "special") && record != nullptr &&
            whole(*record, "numCompleted") > 0) {
            ++count;
        }
    }
    return count;
}

// Copies a world's levels and lays the player's record over them, the record winning where both
// have a key. A second pass then finds special levels that are still closed and can be opened; it
// stores and saves each opening, so this query can change the record. That pass needs the merged
// list of the first for its star counts.
nlohmann::json StoryController::getLevels(int worldId) {
    requireLoaded();
    const int w = worldIndex(worldId);
    const auto& levels = worldData(w)["levels"];
    json result = json::array();
    for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
        json entry = levels[static_cast<std::size_t>(l)];
        if (const json* record = levelRecord(l, w)) {
            entry.update(*record);
        }
        result.push_back(std::move(entry));
    }
    // Without progress there are no stars to count, so special levels stay as the file gives them.
    if (recordLevels(w) == nullptr) {
        return result;
    }
    for (int l = 0; l < static_cast<int>(result.size()); ++l) {
        auto& entry = result[static_cast<std::size_t>(l)];
        const json* record = levelRecord(l, w);
        if (!flag(entry, "special") || (record != nullptr && flag(*record, "unlocked"))) {
            continue;
        }
        const std::int64_t needed = whole(entry, "numStarNeeded", DEFAULT_STARS_NEEDED);
        std::int64_t have = 0;
        // Counts the stars of up to four levels just before this one: level 6 looks at 2 to 5,
        // level 2 only at 0 and 1. Stars of 3, 2, 0 and 2 against a need of 9 give the label
        // "7/9", and the level stays closed.
        for (int k = std::max(l - 4, 0); k < l; ++k) {
            have += whole(result[static_cast<std::size_t>(k)], "numStars");
        }
        entry["numStarNeededLabel"] = std::to_string(have) + "/" + std::to_string(needed);
        if (have >= needed) {
            json& opened = makeLevelRecord(l, w);
            if (opened.empty()) {
                opened["numStars"] = 0;
            }
            opened["unlocked"] = true;
            entry["unlocked"] = true;
            save();
        }
    }
    return result;
}

nlohmann::json StoryController::getLevel(int levelId, int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const int l = levelIndex(levelId, w);
    json entry = levelData(l, w);
    if (const json* record = levelRecord(l, w)) {
        entry.update(*record);
    }
    return entry;
}

// Looks for the first level after `id` in the current world that is not special. At the end of the
// world, or at a level marked "soon", it gives back `startId`, by which a caller can tell that
// there is none. If level 4 is special and 5 is ordinary, id 3 leads to 5.
int StoryController::getNextStandardLevelId(int id, int startId) const {
    requireLoaded();
    const int count = getNumLevelFromWorld(worldId_);
    for (int k = id + 1;; ++k) {
        if (k < 0 || k >= count || flag(levelData(k, worldId_), "soon")) {
            return startId;
        }
        if (!flag(levelData(k, worldId_), "special")) {
            return k;
        }
    }
}

int StoryController::getUserStars(int levelId, int worldId) const {
    if (!initialized_) {
        return 0;
    }
    const int w = worldIndex(worldId);
    const json* record = levelRecord(levelIndex(levelId, w), w);
    return record ? static_cast<int>(whole(*record, "numStars")) : 0;
}

StoryController::TimeAndMedal StoryController::getBestTimeAndMedal(int levelId, int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const json* record = levelRecord(levelIndex(levelId, w), w);
    TimeAndMedal best;
    if (record != nullptr) {
        best.time = hasWhole(*record, "time") ? (*record)["time"].get<std::int64_t>() : 0;
        best.medal = hasWhole(*record, "medal") ? (*record)["medal"].get<int>() : 0;
    }
    return best;
}

// Picks the next goal after the player's best time; matching a time counts as reaching it. With
// gold 10000, silver 15000 and bronze 20000, a best of 17000 gives 15000 "Silver", 15000 gives
// 10000 "Gold", and 9000 gives 9000 "Best". No time yet leads to bronze.
StoryController::TimeToBeat StoryController::getTimeToBeat(int levelId, int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const int l = levelIndex(levelId, w);
    const auto times = listedMedalTimes(levelData(l, w), shownName(l, w));
    const json* record = levelRecord(l, w);
    const std::int64_t best = record != nullptr ? whole(*record, "time") : 0;
    if (best <= 0 || best > times.bronze) {
        return {times.bronze, "Bronze"};
    }
    if (best > times.silver) {
        return {times.silver, "Silver"};
    }
    if (best > times.gold) {
        return {times.gold, "Gold"};
    }
    return {best, "Best"};
}

std::vector<StoryController::TimeAndMedal> StoryController::getUserLevelChronos(int levelId,
                                                                                int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const int l = levelIndex(levelId, w);
    const auto times = listedMedalTimes(levelData(l, w), shownName(l, w));
    const json* record = levelRecord(l, w);
    const std::int64_t best =
        record != nullptr && hasWhole(*record, "time") ? (*record)["time"].get<std::int64_t>() : 0;
    std::vector<TimeAndMedal> list = {{best, 0}, {times.bronze, 1}, {times.silver, 2}, {times.gold, 3}};
    // A time of 0 means none yet and is sorted to the end as if it were the longest.
    const auto key = [](const TimeAndMedal& entry) {
        return entry.time == 0 ? std::numeric_limits<std::int64_t>::max() : entry.time;
    };
    // The player's entry starts first, and the stable sort keeps it ahead of a medal time it
    // equals.
    std::stable_sort(list.begin(), list.end(),
                     [&](const TimeAndMedal& a, const TimeAndMedal& b) { return key(a) < key(b); });
    return list;
}

// Uses the awarding times, and a time equal to a limit still earns the medal: with gold 10000 and
// silver 15000, 10000 earns 3 and 10001 earns 2.
int StoryController::getMedalForTime(std::int64_t time, int levelId, int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const auto times = awardingMedalTimes(levelData(levelIndex(levelId, w), w));
    if (time > times.bronze) {
        return 0;
    }
    if (time > times.silver) {
        return 1;
    }
    if (time > times.gold) {
        return 2;
    }
    return 3;
}

std::string StoryController::levelFileName(int levelId, int worldId) const {
    return "levels/" + leaderboardKey(levelId, worldId) + ".json";
}

// World index 1 with level label "3" gives "level2_3"; levelFileName() adds the folder and the
// extension.
std::string StoryController::leaderboardKey(int levelId, int worldId) const {
    requireLoaded();
    const int w = worldIndex(worldId);
    const int l = levelIndex(levelId, w);
    return "level" + std::to_string(w + 1) + "_" + levelData(l, w)["label"].get<std::string>();
}

// Stores the result of a run of the current level. Best values only improve: fewer stars, a slower
// time or a lower medal leave the stored ones alone. Events are logged and achievements checked as
// values change; then the next standard level is opened, and save() comes last. Arguments are
// tested before anything is written.
StoryController::LevelResult StoryController::updateLevelUserData(int numStars, std::int64_t time) {
    requireLoaded();
    if (numStars < 0 || numStars > 3) {
        throw std::invalid_argument("numsStars = " + std::to_string(numStars) +
                                    " is not correct should be between 0 and 3");
    }
    if (time < 0) {
        throw std::invalid_argument("time should be positive");
    }
    const int w = worldId_;
    const int l = levelIndex(levelId_, w);
    const std::string suffix = shownName(l, w);
    auto& log = Logs::getInstance();
    auto& achievements = ZindoAchievement::getInstance();
    LevelResult result;
    result.medal = getMedalForTime(time, l, w);
    json* existing = levelRecord(l, w);
    if (existing == nullptr) {
        // A won level stays open, whatever brought the player to it.
        json& record = makeLevelRecord(l, w);
        record = {{"unlocked", true},      {"numStars", numStars}, {"time", time},
                  {"medal", result.medal}, {"numCompleted", 1},    {"numStarted", 1}};
        if (numStars > 0) {
            log.logEvent("unlockStar" + suffix, {{"numStar", numStars}});
        }
        if (result.medal > 0) {
            log.logEvent("unlockMedal" + suffix, {{"medal", result.medal}, {"time", time}});
        }
        achievements.checkAllStarsAchievement();
        achievements.checkWolrdCompleteAchievement();
        if (result.medal == 3) {
            achievements.checkAllGoldChronoAchievement();
        }
    } else {
        // The checks read the model again (and may open a bonus level, growing the record's list): the
        // record is looked up afresh after each of them.
        const auto record = [&]() -> json& { return *levelRecord(l, w); };
        bool completionDue = false;
        if (!hasWhole(record(), "numStars") || record()["numStars"].get<int>() < numStars) {
            log.logEvent("unlockStar" + suffix, {{"numStar", numStars}});
            record()["numStars"] = numStars;
            achievements.checkAllStarsAchievement();
            completionDue = true;
        }
        // Taken before the time is written, because completeLevel is logged only for a first time,
        // and newRecord is set only when an earlier time is beaten.
        const bool hadBest = hasWhole(record(), "time") && record()["time"].get<std::int64_t>() != 0;
        if (!hadBest) {
            log.logEvent("completeLevel" + suffix, {{"currStar", numStars},
                                                    {"numStarted", whole(record(), "numStarted")},
                                                    {"currMedal", result.medal},
                                                    {"time", time},
                                                    {"numJump", log.getCountInfo("jump", true)}});
        }
        if (!hadBest || time < record()["time"].get<std::int64_t>()) {
            result.newRecord = hadBest;
            record()["time"] = time;
        }
        if (!hasWhole(record(), "medal") || record()["medal"].get<int>() < result.medal) {
            if (result.medal > 0) {
                log.logEvent("unlockMedal" + suffix, {{"medal", result.medal}, {"time", time}});
            }
            record()["medal"] = result.medal;
            if (result.medal == 3) {
                achievements.checkAllGoldChronoAchievement();
                completionDue = true;
            }
        }
        const std::int64_t completed =
            hasWhole(record(), "numCompleted") ? whole(record(), "numCompleted") : 0;
        record()["numCompleted"] = completed <= 0 ? 1 : completed + 1;
        // Held back to this point so the check runs once, after stars, time and medal are stored.
        if (completionDue) {
            achievements.checkWolrdCompleteAchievement();
        }
    }
    if (flag(levelData(l, w), "special")) {
        achievements.checkBonusLevelCompleteAchivement();
    }
    // With `l` as the fallback, `next == l` means there is no level to open.
    const int next = getNextStandardLevelId(l, l);
    if (next != l) {
        // A next level that already has a record keeps its stars and times; only its flag is set.
        json* nextRecord = levelRecord(next, w);
        if (nextRecord == nullptr) {
            makeLevelRecord(next, w) = {{"unlocked", true}, {"numStars", 0}, {"medal", 0}};
        } else {
            (*nextRecord)["unlocked"] = true;
        }
    }
    save();
    return result;
}

// Creates the level's record if needed, so a level can have a start count and no time;
// updateLevelUserData() then takes its existing-record path.
void StoryController::updateNumStartedUserData() {
    requireLoaded();
    json& record = makeLevelRecord(levelIndex(levelId_, worldId_), worldId_);
    record["numStarted"] = hasWhole(record, "numStarted") ? whole(record, "numStarted") + 1 : 1;
    save();
}

int StoryController::getNumStartedCurrentLevel() const {
    if (!initialized_) {
        return 0;
    }
    const json* record = levelRecord(levelIndex(levelId_, worldId_), worldId_);
    return record ? static_cast<int>(whole(*record, "numStarted")) : 0;
}

// Gives the limits that decide the medal. Each missing time is filled from gold on its own, so a
// bronzeTime without a silverTime is used.
StoryController::MedalTimes StoryController::awardingMedalTimes(const nlohmann::json& level) {
    MedalTimes times;
    times.gold = whole(level, "goldTime");
    times.silver = level.contains("silverTime") && level["silverTime"].is_number()
                       ? whole(level, "silverTime")
                       : scaled(times.gold, SILVER_FACTOR);
    times.bronze = level.contains("bronzeTime") && level["bronzeTime"].is_number()
                       ? whole(level, "bronzeTime")
                       : scaled(times.gold, BRONZE_FACTOR);
    return times;
}

// Gives the limits used by getTimeToBeat() and getUserLevelChronos(). Unlike in
// awardingMedalTimes(), bronzeTime is read only beside a silverTime, a missing bronze follows the
// given silver, and times out of order throw.
StoryController::MedalTimes StoryController::listedMedalTimes(const nlohmann::json& level,
                                                              const std::string& shownName) {
    if (!level.contains("goldTime") || !level["goldTime"].is_number()) {
        throw std::runtime_error("You need to set a goldTime in worlds.json for level " + shownName);
    }
    MedalTimes times;
    times.gold = whole(level, "goldTime");
    times.silver = scaled(times.gold, SILVER_FACTOR);
    times.bronze = scaled(times.gold, BRONZE_FACTOR);
    if (level.contains("silverTime") && level["silverTime"].is_number()) {
        const std::int64_t silver = whole(level, "silverTime");
        if (silver < times.gold) {
            throw std::runtime_error("silverTime is less than goldTime in worlds.json for level " +
                                     shownName);
        }
        times.silver = silver;
        if (level.contains("bronzeTime") && level["bronzeTime"].is_number()) {
            const std::int64_t bronze = whole(level, "bronzeTime");
            if (bronze < times.silver) {
                throw std::runtime_error("bronzeTime is less than silverTime in worlds.json for level " +
                                         shownName);
            }
            times.bronze = bronze;
        } else {
            // Divides out the silver factor and applies the bronze one. If the factors were 1.5
            // and 2, a silver of 12000 would give 12000 * 2 / 1.5 = 16000.
            times.bronze =
                static_cast<std::int64_t>(static_cast<double>(times.silver) * BRONZE_FACTOR / SILVER_FACTOR);
        }
    }
    return times;
}

}  // namespace zindo::story
