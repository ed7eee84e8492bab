#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/IBackgroundSource.h"
#include "platform/core/AliveToken.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventType.h"
#include "platform/core/Signal.h"

namespace fw {
class AppFolder;
class MainLoop;
}  // namespace fw

namespace zindo::story {

class User;

// The story mode's model: the worlds file joined with the player's progress record of the story store
// (`User`). It answers what the story screens ask about worlds and levels (locks, stars, medals, medal
// times, completion, bonus levels, the next level), records a won level (record, analytics events,
// achievement checks, next level unlocked) and holds the current world and level.
//
// World and level ids are indexes from 0; screens and file names show a world as id + 1 (W) and a level by
// its label ("7", "II").
//
// The worlds file "data/worlds_kalmo.json" is checked as it is taken in: a file that cannot be read or
// parsed, a world or level entry of the wrong shape, a label or comics name that is not letters and
// digits, or medal times missing or out of order are refused with a message naming the file and the entry
// (`loadError`); the model then stays not initialized.
//
// Medal times: gold = goldTime, silver = int(gold x 1.15), bronze = int(gold x 1.25). Two rules read them:
//  - awarding (the medal of a time): silverTime and bronzeTime each replace their default on their own;
//  - the listed times (the recap's time list and the time to beat): silverTime replaces silver, and only
//    then is bronzeTime read; without it bronze becomes int(silver x 1.25 / 1.15).
// They agree whenever a level gives both overrides or none; with silverTime alone, the listed bronze is
// the silver time scaled, while awarding keeps int(gold x 1.25).
class StoryController : public IBackgroundSource {
public:
    static constexpr const char* WORLDS_FILE = "data/worlds_kalmo.json";
    static constexpr const char* NOT_INITIALIZED = "StoryController is not initialized";
    // Dispatched by `dispatcher()` once the worlds file is in, after the model took it; "error", with the
    // message, when it was refused.
    static constexpr fw::EventType<void> COMPLETE{"complete"};
    static constexpr fw::EventType<std::string> ERROR{"error"};
    static constexpr double SILVER_FACTOR = 1.15;
    static constexpr double BRONZE_FACTOR = 1.25;
    static constexpr int DEFAULT_STARS_NEEDED = 12;
    static inline const std::vector<std::string> medalCorresponcance = {"Zindo", "Bronze", "Silver", "Gold"};

    struct WorldCard {
        std::string label;  // the completion and "%", or "" at 0
        std::uint32_t labelColor = 0xFFFFFF;
        std::string worldName;  // "WORLD_" + the world's label
        bool available = true;
        std::string texture;  // "btn_world_" + the world's label
        nlohmann::json backgrounds;
        nlohmann::json worldBackground;
    };
    struct TimeAndMedal {
        std::int64_t time = 0;
        int medal = 0;
        bool operator==(const TimeAndMedal&) const = default;
    };
    struct TimeToBeat {
        std::int64_t medalTime = 0;
        std::string medalType;  // "Bronze", "Silver", "Gold" or "Best"
    };
    struct LevelResult {
        int medal = 0;
        bool newRecord = false;
    };
    struct MedalTimes {
        std::int64_t gold = 0;
        std::int64_t silver = 0;
        std::int64_t bronze = 0;
        bool operator==(const MedalTimes&) const = default;
    };

    // The one model, built on the first call (or again after clean()).
    static StoryController& getInstance();
    static bool hasInstance();

    // Binds the store and starts reading the worlds file on a later pump of `loop`.
    void init(User* user, const fw::AppFolder& folder, fw::MainLoop& loop);
    // The same over the application's folder and main loop.
    void init(User* user);
    // Binds the store only (the worlds come from setWorlds or loadWorlds).
    void bindUser(User* user);
    User* user() const { return user_; }

    // Takes a parsed worlds document after checking it; throws std::runtime_error naming `origin` and the
    // entry when it is refused (the model keeps what it had). Fires `initialized` on the first success.
    void setWorlds(nlohmann::json worlds, const std::string& origin = WORLDS_FILE);
    // Reads and takes a worlds file at once (tools, tests, benchmarks); throws like setWorlds.
    void loadWorlds(const std::filesystem::path& worldsFile);
    // The worlds file as text, as the asynchronous read gives it: false when refused (see loadError()).
    bool takeWorldsText(const std::string& text, const std::string& origin = WORLDS_FILE);
    // Checks a worlds document: the problems, each naming the entry; empty when it can be used.
    static std::vector<std::string> validateWorlds(const nlohmann::json& worlds);

    bool isInitialized() const { return initialized_; }
    // Why the worlds file was refused, when it was.
    const std::optional<std::string>& loadError() const { return loadError_; }
    fw::Signal<> initialized;
    fw::EventDispatcher& dispatcher() { return *dispatcher_; }

    // Current world and level. Setting the world writes it into the record; another world than the
    // current one also sets the level to 0. Setting the level takes its label once the worlds are in and
    // writes both ids into the record. Neither saves. Ids outside the loaded data are brought inside.
    int currentWorldId() const { return worldId_; }
    void setCurrentWorldId(int id);
    int currentLevelId() const { return levelId_; }
    void setCurrentLevelId(int id);
    const std::string& currentLevelLbl() const { return levelLabel_; }
    // W + "-" + the current label ("2-7").
    std::string currentWorldLevelLbl() const;

    // Makes the level that a level file ("levels/level2_7.json", any folder) names the current one; false,
    // and nothing changed, when the name is no level of the loaded worlds.
    bool setCurrentLevelFromFile(const std::string& fileName);

    // Forgets the store and the data and drops the one instance: the next getInstance() starts anew.
    void clean();

    // Worlds. The counting operations give 0 when the record has no entry for the world.
    std::vector<WorldCard> getWorlds();
    const std::vector<std::string>& getWorldsLabel() const { return labels_; }
    nlohmann::json getWorld(int worldId = -1) const;
    // The world's "background" list itself (the core builds its parallax from it).
    const nlohmann::json& getBackground(int worldId);
    const nlohmann::json& getBackground() override { return getBackground(-1); }
    int getNumLevelFromWorld(int worldId) const;
    int worldPercentCompletion(int worldId);
    int getPlayerMedalsFromWorld(int worldId) const;
    int getPlayerMedalsByValorFromWorld(int worldId, int medalLevel) const;
    int getPlayerStarsFromWorld(int worldId) const;
    int getNumBonusLevelCompleteFromWorld(int worldId) const;

    // Levels: copies of the level objects with the player's record copied over them; a locked bonus level
    // also gets "numStarNeededLabel" ("11/12"). getLevels opens (and saves) bonus levels whose stars are
    // reached.
    nlohmann::json getLevels(int worldId = -1);
    nlohmann::json getLevel(int levelId = -1, int worldId = -1) const;
    // The next standard level after `id` in the current world, or `startId` when the world has none
    // before its end or a level coming soon.
    int getNextStandardLevelId(int id, int startId) const;
    int getUserStars(int levelId = -1, int worldId = -1) const;
    TimeAndMedal getBestTimeAndMedal(int levelId = -1, int worldId = -1) const;
    TimeToBeat getTimeToBeat(int levelId = -1, int worldId = -1) const;
    // The player's best (medal 0) and the bronze, silver and gold times, by increasing time, a missing
    // best (0) last.
    std::vector<TimeAndMedal> getUserLevelChronos(int levelId = -1, int worldId = -1) const;
    int getMedalForTime(std::int64_t time, int levelId = -1, int worldId = -1) const;

    // The level file "levels/level" + W + "_" + label + ".json" and the leaderboard key "level" + W + "_" +
    // label of a level.
    std::string levelFileName(int levelId = -1, int worldId = -1) const;
    std::string leaderboardKey(int levelId = -1, int worldId = -1) const;

    // Records a win of the current level: stars 0..3 and the played time in ms.
    LevelResult updateLevelUserData(int numStars = 0, std::int64_t time = 0);
    void updateNumStartedUserData();
    int getNumStartedCurrentLevel() const;

    // The awarding rule's times of a level object.
    static MedalTimes awardingMedalTimes(const nlohmann::json& level);
    // The listed times of a level object; throws the goldTime / silverTime / bronzeTime messages naming
    // `shownName` ("2-7") when they are missing or out of order.
    static MedalTimes listedMedalTimes(const nlohmann::json& level, const std::string& shownName);
    // Letters and digits only, 1 to 32 of them (labels and comics names become file and texture names).
    static bool isSafeLabel(const std::string& text);

private:
    StoryController();
    static std::unique_ptr<StoryController>& slot();

    void requireLoaded() const;
    int worldIndex(int worldId) const;
    int levelIndex(int levelId, int world) const;
    const nlohmann::json& worldData(int world) const;
    const nlohmann::json& levelData(int level, int world) const;
    // The record's levels array of a world; nullptr when the record has no entry for it.
    nlohmann::json* recordLevels(int world);
    const nlohmann::json* recordLevels(int world) const;
    // The record of a level (nullptr when absent or not a record).
    nlohmann::json* levelRecord(int level, int world);
    const nlohmann::json* levelRecord(int level, int world) const;
    nlohmann::json& makeLevelRecord(int level, int world);
    std::string shownName(int level, int world) const;
    void save();
    void writeCurrentIds();

    User* user_ = nullptr;
    nlohmann::json data_;
    bool initialized_ = false;
    std::optional<std::string> loadError_;
    std::vector<std::string> labels_;
    int worldId_ = 0;
    int levelId_ = 0;
    std::string levelLabel_ = "1";
    std::shared_ptr<fw::EventDispatcher> dispatcher_ = std::make_shared<fw::EventDispatcher>();
    fw::MainLoop* loop_ = nullptr;
    std::optional<std::uint64_t> readTask_;
    fw::AliveToken alive_;
};

}  // namespace zindo::story
