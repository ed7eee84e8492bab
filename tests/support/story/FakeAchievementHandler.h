/*
 * An achievement back end that stores requests for the test to read and acts on none of them.
 * Readiness is never reported by init(); the test calls achievementReady(), which dispatches the
 * event to the listeners.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "achievement/AchievementManager.h"
#include "achievement/IAchievementHandler.h"

namespace zindo::test {

// A game-service achievement back end that records what it is asked and reports ready when told to.
class FakeAchievementHandler : public IAchievementHandler {
public:
    struct Increment {
        std::string id;
        double increment;
        double newValue;
        double goal;
    };

    void init() override {}
    void achievementReady() override { dispatchEventWith(AchievementManager::HANDLER_READY); }
    void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    void incrementAchievement(const std::string& id, double increment, double newValue,
                              double goal) override {
        increments.push_back({id, increment, newValue, goal});
    }
    void displayAchievementList() override { ++listShown; }
    void resetAchievements() override {}
    void unlockAchievementList(const std::vector<std::string>& ids) override {
        // Adds to the same list as single unlocks, in order and with repeats kept, so a test
        // cannot tell from it which of the two calls was used.
        unlocked.insert(unlocked.end(), ids.begin(), ids.end());
    }
    // Returns a copy of what the test put in state; recorded unlocks and increments do not change
    // it.
    std::map<std::string, double> getAchievementState() const override { return state; }
    void setManager(AchievementManager* m) override { manager = m; }

    std::map<std::string, double> state;
    std::vector<std::string> unlocked;
    std::vector<Increment> increments;
    int listShown = 0;
    // Not owned, and null until setManager() is called.
    AchievementManager* manager = nullptr;
};

}  // namespace zindo::test
