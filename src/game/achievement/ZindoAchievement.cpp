/*
 * Turns story progress and play counters into achievement values kept by tag, and maps tags to
 * service ids in both directions. Construction fills the counter thresholds and the ids at once,
 * but the world thresholds need an initialized story model. Until they exist, worldFor answers -1
 * and the world checks do nothing. A handler that becomes ready starts a pass over every world,
 * either directly or, through checksWaiting_, once the model has reported.
 */
#include "game/achievement/ZindoAchievement.h"

#include <cctype>

#include "platform/runtime/Settings.h"
#include "story/StoryController.h"

namespace zindo::story {

namespace {

// The first world's goals start ahead by these amounts, on both sides of the comparison.
constexpr int FIRST_WORLD_STARS = 30;
constexpr int FIRST_WORLD_GOLDS = 10;
constexpr int FIRST_WORLD_BONUSES = 2;

// World indexes start at 0, so only index 0 gets the amount. A check must add the same amount as
// buildWorldThresholds, or the first world's goal shifts.
int headStart(int world, int amount) {
    return world == 0 ? amount : 0;
}

// Turns the zero-based index into the one-based number in the tag: worldTag(STAR, 1) gives
// "star2".
std::string worldTag(const char* kind, int world) {
    return kind + std::to_string(world + 1);
}

// The keys must match the tags that the increment methods pass on, since a threshold is looked up
// by the exact tag.
const std::map<std::string, int>& counterThresholds() {
    static const std::map<std::string, int> table = {{"jump1", 100},   {"jump2", 1000},   {"jump3", 5000},
                                                     {"spike", 100},   {"tnt", 150},      {"flame1", 250},
                                                     {"flame2", 1500}, {"flame3", 10000}, {"explosion", 1}};
    return table;
}

}  // namespace

// The constructor looks up ids for these tags only. World tags stop at 4, so a fifth world would
// get thresholds but no id from the settings.
const std::vector<std::string>& ZindoAchievement::serviceTags() {
    static const std::vector<std::string> tags = {
        "perfect1", "perfect2", "perfect3", "perfect4", "star1",  "star2",  "star3",    "star4", "chrono1",
        "chrono2",  "chrono3",  "chrono4",  "bonus1",   "bonus2", "bonus3", "bonus4",   "jump1", "jump2",
        "jump3",    "spike",    "tnt",      "flame1",   "flame2", "flame3", "explosion"};
    return tags;
}

std::unique_ptr<ZindoAchievement>& ZindoAchievement::slot() {
    static std::unique_ptr<ZindoAchievement> instance;
    return instance;
}

ZindoAchievement& ZindoAchievement::getInstance() {
    // The model's slot is made first so that it is destroyed last at exit.
    StoryController::hasInstance();
    auto& instance = slot();
    if (!instance) {
        instance.reset(new ZindoAchievement());
    }
    return *instance;
}

bool ZindoAchievement::hasInstance() {
    return slot() != nullptr;
}

// The next getInstance builds a fresh object, with its ids read from the settings again.
void ZindoAchievement::destroyInstance() {
    slot().reset();
}

ZindoAchievement::ZindoAchievement() : initializedKey_(this, "storyInitialized") {
    for (const auto& [tag, threshold] : counterThresholds()) {
        achievementUnlockValueBytag_[tag] = threshold;
    }
    std::map<std::string, std::string> ids;
    const auto& settings = fw::Settings::instance();
    for (const auto& tag : serviceTags()) {
        std::string role = SETTINGS_PREFIX;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (const char c : tag) {
            role += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // A tag without a setting stays out of the table, so getTag returns nothing for it.
        if (!settings.get(role).empty()) {
            ids[tag] = settings.get(role);
        }
    }
    setServiceIds(ids);
    auto& model = StoryController::getInstance();
    if (model.isInitialized()) {
        buildWorldThresholds();
    } else {
        // The callback captures this, so it is registered under a key that the destructor can
        // remove. The thresholds are built before the waiting checks run, because worldFor refuses
        // every world until then.
        model.initialized.addOnce(initializedKey_, [this] {
            buildWorldThresholds();
            if (checksWaiting_ && hasHandler()) {
                checksWaiting_ = false;
                checkEveryWorld();
            }
        });
    }
}

// Removes the callback that may still be pending on the model. The hasInstance test keeps teardown
// from asking for a model that is already gone.
ZindoAchievement::~ZindoAchievement() {
    if (StoryController::hasInstance()) {
        StoryController::getInstance().initialized.remove(initializedKey_);
    }
}

// Both maps are rebuilt together so that they stay in step. If two tags share an id, both can
// still look it up, but the id leads back only to the tag that sorts last.
void ZindoAchievement::setServiceIds(const std::map<std::string, std::string>& idByTag) {
    idByTag_.clear();
    tagById_.clear();
    for (const auto& [tag, id] : idByTag) {
        if (id.empty()) {
            continue;
        }
        idByTag_[tag] = id;
        tagById_[id] = tag;
    }
}

void ZindoAchievement::buildWorldThresholds() {
    const auto& model = StoryController::getInstance();
    const int worlds = static_cast<int>(model.getWorldsLabel().size());
    for (int w = 0; w < worlds; ++w) {
        const int n = model.getNumLevelFromWorld(w);
        // This goal is a percentage, so it takes no head start and does not depend on the number
        // of levels.
        achievementUnlockValueBytag_[worldTag(PERFECT, w)] = 100;
        // Three stars per level: a first world of 20 levels needs 3 * 20 + 30 = 90, and a player
        // with 45 stars is measured there as 75.
        achievementUnlockValueBytag_[worldTag(STAR, w)] = 3 * n + headStart(w, FIRST_WORLD_STARS);
        achievementUnlockValueBytag_[worldTag(CHRONO, w)] = n + headStart(w, FIRST_WORLD_GOLDS);
        // Integer division counts one bonus level per full five levels: 23 levels give 4, or 6 in
        // the first world.
        achievementUnlockValueBytag_[worldTag(BONUS, w)] = n / 5 + headStart(w, FIRST_WORLD_BONUSES);
    }
    worldThresholds_ = true;
}

std::optional<int> ZindoAchievement::getThreshold(const std::string& tag) const {
    const auto it = achievementUnlockValueBytag_.find(tag);
    if (it == achievementUnlockValueBytag_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Any negative id selects the model's current world. An id past the last world gives -1, as does a
// model that is absent or not initialized.
int ZindoAchievement::worldFor(int worldId) const {
    if (!worldThresholds_ || !StoryController::hasInstance()) {
        return -1;
    }
    const auto& model = StoryController::getInstance();
    if (!model.isInitialized()) {
        return -1;
    }
    const int id = worldId < 0 ? model.currentWorldId() : worldId;
    // Only the upper bound is tested here. A negative current world passes through and is stopped
    // by the callers' w >= 0 test.
    return id < static_cast<int>(model.getWorldsLabel().size()) ? id : -1;
}

void ZindoAchievement::checkWolrdCompleteAchievement(int worldId) {
    const int w = worldFor(worldId);
    if (w >= 0) {
        updateAchievementValue(worldTag(PERFECT, w),
                               StoryController::getInstance().worldPercentCompletion(w));
    }
}

void ZindoAchievement::checkAllStarsAchievement(int worldId) {
    const int w = worldFor(worldId);
    if (w >= 0) {
        updateAchievementValue(worldTag(STAR, w), StoryController::getInstance().getPlayerStarsFromWorld(w) +
                                                      headStart(w, FIRST_WORLD_STARS));
    }
}

void ZindoAchievement::checkAllGoldChronoAchievement(int worldId) {
    const int w = worldFor(worldId);
    if (w >= 0) {
        updateAchievementValue(worldTag(CHRONO, w),
                               StoryController::getInstance().getPlayerMedalsByValorFromWorld(w, 3) +
                                   headStart(w, FIRST_WORLD_GOLDS));
    }
}

void ZindoAchievement::checkBonusLevelCompleteAchivement(int worldId) {
    const int w = worldFor(worldId);
    if (w >= 0) {
        updateAchievementValue(worldTag(BONUS, w),
                               StoryController::getInstance().getNumBonusLevelCompleteFromWorld(w) +
                                   headStart(w, FIRST_WORLD_BONUSES));
    }
}

// The same amount goes to all three tiers, each with its own threshold. Counting from zero, 1200
// jumps pass the 100 of "jump1" and the 1000 of "jump2" but not the 5000 of "jump3".
void ZindoAchievement::incrementJumpAchievement(double value) {
    for (const char* tag : {"jump1", "jump2", "jump3"}) {
        incrementAchievementValue(tag, value);
    }
}

void ZindoAchievement::incrementSpikeAchievement(double value) {
    incrementAchievementValue(SPIKE, value);
}

void ZindoAchievement::incrementFlameAchievement(double value) {
    for (const char* tag : {"flame1", "flame2", "flame3"}) {
        incrementAchievementValue(tag, value);
    }
}

void ZindoAchievement::incrementTNTAchievement(double value) {
    incrementAchievementValue(TNT, value);
}

// Unlocks the tag directly instead of adding to a counter.
void ZindoAchievement::unlockExplosionAchievement() {
    unlockAchievement(EXPLOSTION);
}

// Takes a tag and returns its service id, not a tag.
std::optional<std::string> ZindoAchievement::getTag(const std::string& tag) const {
    const auto it = idByTag_.find(tag);
    if (it == idByTag_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Takes over states keyed by service id; ids without a known tag are skipped. A state of -1 marks
// the achievement as unlocked, while another number replaces the value held for the tag. For
// example, 400 under the id of "jump2" sets that counter to 400.
void ZindoAchievement::setCurrentAchievementState(const std::map<std::string, double>& states) {
    for (const auto& [id, state] : states) {
        const auto it = tagById_.find(id);
        if (it == tagById_.end()) {
            continue;
        }
        if (state == -1) {
            // Keeps a tag from entering the unlocked list twice when the same state is reported
            // again.
            if (!isUnlocked(it->second)) {
                unlockedAchievementList_.push_back(it->second);
            }
        } else {
            achievementValueByTag_[it->second] = state;
        }
    }
}

void ZindoAchievement::handlerReady(fw::Event& event) {
    // Read before the base call, which may set the handler. Only the change from no handler to one
    // starts the checks, so a repeated ready event does not run them again.
    const bool had = hasHandler();
    AchievementManager::handlerReady(event);
    if (had || !hasHandler()) {
        return;
    }
    if (worldThresholds_) {
        checkEveryWorld();
    } else {
        checksWaiting_ = true;
    }
}

// Passes each index explicitly, because the checks' default would measure only the current world.
void ZindoAchievement::checkEveryWorld() {
    auto& model = StoryController::getInstance();
    if (!model.isInitialized()) {
        return;
    }
    const int worlds = static_cast<int>(model.getWorldsLabel().size());
    for (int w = 0; w < worlds; ++w) {
        checkAllStarsAchievement(w);
        checkAllGoldChronoAchievement(w);
        checkBonusLevelCompleteAchivement(w);
        checkWolrdCompleteAchievement(w);
    }
}

}  // namespace zindo::story
