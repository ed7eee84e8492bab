#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievement/AchievementManager.h"
#include "platform/core/ListenerKey.h"

namespace zindo::story {

// The story mode's achievements. Per world W (from 1) four goals measured from the story model: complete
// the world ("perfect" + W, its completion percent), all its stars ("star" + W), all its gold medals
// ("chrono" + W) and its bonus levels ("bonus" + W); the first world's goals carry a head start (30 stars,
// 10 gold medals, 2 bonus levels) on both the value and the threshold. Play counters ("jump1".."jump3",
// "spike", "tnt", "flame1".."flame3") and the one-off "explosion".
//
// The world thresholds come from the worlds file: they are built when the model reports it is
// initialized. A game-service handler that reports ready earlier is taken at once (its state is kept),
// and the world checks it asks for run when the thresholds are there.
//
// Service ids are deployment settings: the role "STORY_ACHIEVEMENT_" + the tag in capitals (for example
// "STORY_ACHIEVEMENT_STAR2"). A tag without an id is tracked here and never sent.
class ZindoAchievement : public AchievementManager {
public:
    static constexpr const char* PERFECT = "perfect";
    static constexpr const char* STAR = "star";
    static constexpr const char* CHRONO = "chrono";
    static constexpr const char* BONUS = "bonus";
    static constexpr const char* JUMP = "jump";
    static constexpr const char* SPIKE = "spike";
    static constexpr const char* TNT = "tnt";
    static constexpr const char* FLAME = "flame";
    static constexpr const char* EXPLOSTION = "explosion";
    static constexpr const char* SETTINGS_PREFIX = "STORY_ACHIEVEMENT_";
    // The tags that have a service id, in the game-service project's order.
    static const std::vector<std::string>& serviceTags();

    // The one instance, built on the first call (its world thresholds wait for the model).
    static ZindoAchievement& getInstance();
    static bool hasInstance();
    static void destroyInstance();

    ~ZindoAchievement() override;

    // Measure the world's value (the current world when -1) and hand it over unforced.
    void checkWolrdCompleteAchievement(int worldId = -1);
    void checkAllStarsAchievement(int worldId = -1);
    void checkAllGoldChronoAchievement(int worldId = -1);
    void checkBonusLevelCompleteAchivement(int worldId = -1);

    void incrementJumpAchievement(double value);
    void incrementSpikeAchievement(double value);
    void incrementFlameAchievement(double value);
    void incrementTNTAchievement(double value);
    void unlockExplosionAchievement();

    std::optional<std::string> getTag(const std::string& tag) const override;

    // Whether the world thresholds are built, and a tag's threshold (nothing when it has none).
    bool hasWorldThresholds() const { return worldThresholds_; }
    std::optional<int> getThreshold(const std::string& tag) const;
    // Replaces the id table (tag -> service id); the settings give the one made at construction.
    void setServiceIds(const std::map<std::string, std::string>& idByTag);

protected:
    void setCurrentAchievementState(const std::map<std::string, double>& states) override;
    void handlerReady(fw::Event& event) override;

private:
    ZindoAchievement();
    static std::unique_ptr<ZindoAchievement>& slot();

    void buildWorldThresholds();
    void checkEveryWorld();
    // The world index for a check, or -1 when the model cannot answer yet.
    int worldFor(int worldId) const;

    std::map<std::string, std::string> idByTag_;
    std::map<std::string, std::string> tagById_;
    bool worldThresholds_ = false;
    bool checksWaiting_ = false;
    fw::ListenerKey initializedKey_;
};

}  // namespace zindo::story
