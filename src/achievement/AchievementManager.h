#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievement/IAchievementHandler.h"
#include "platform/core/EventType.h"

namespace zindo {

// The generic achievement bookkeeping: per tag a current value, a threshold, increments held back until
// they are sent, and the tags already unlocked, over exactly one back end once it has reported ready.
class AchievementManager {
public:
    static constexpr fw::EventType<void> HANDLER_READY{"handlerReady"};

    AchievementManager() = default;
    virtual ~AchievementManager();
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Attaches a back end, unless one is already active (then it is ignored).
    void addAchievementHandler(std::shared_ptr<IAchievementHandler> handler);
    bool hasHandler() const { return handler_ != nullptr; }
    void displayAchievementList();
    // Counted progress, held back until forceAchievementIncrement (sent at once when `forced`).
    void incrementAchievementValue(const std::string& tag, double increment, bool forced = false);
    // Sends the tag's held-back progress now.
    void forceAchievementIncrement(const std::string& tag);
    // The service id of a tag; the base gives the tag itself. Nothing when the tag has no id.
    virtual std::optional<std::string> getTag(const std::string& tag) const;

    double getCurrentValue(const std::string& tag) const;
    double getSleepingIncrement(const std::string& tag) const;
    bool isUnlocked(const std::string& tag) const;

protected:
    // Takes the loaded state of the back end that dispatched "handlerReady" and makes it the active one.
    virtual void handlerReady(fw::Event& event);
    // -1 adds the key to the unlocked tags; any other value becomes the key's current value.
    virtual void setCurrentAchievementState(const std::map<std::string, double>& state);
    void unlockAchievement(const std::string& tag);
    // Absolute progress.
    void updateAchievementValue(const std::string& tag, double value, bool send = false);

    std::map<std::string, double> achievementValueByTag_;
    std::map<std::string, int> achievementUnlockValueBytag_;
    std::vector<std::string> unlockedAchievementList_;
    std::map<std::string, double> sleepingIncrementValueByTag_;

private:
    double threshold(const std::string& tag) const;
    void release(IAchievementHandler& handler);
    static void trace(const std::string& line);

    std::shared_ptr<IAchievementHandler> handler_;
    std::vector<std::shared_ptr<IAchievementHandler>> pending_;
};

}  // namespace zindo
