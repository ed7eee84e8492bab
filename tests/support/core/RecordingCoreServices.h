#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ICoreServices.h"

namespace zindo::test {

// Records what the game world reports and keeps checkpoint values the way the progress store does: a
// saved value replaces the stored one when the stored one is below 1 or above the saved one.
class RecordingCoreServices : public ICoreServices {
public:
    void countInfo(const std::string& counter) override { ++counters[counter]; }
    void incrementAchievementValue(const std::string& tag, std::int32_t by) override {
        achievements.emplace_back(tag, by);
    }
    void checkFriendsAchievement(bool send) override { friendsChecks.push_back(send); }
    void logAppEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        appEvents.emplace_back(name, params);
    }
    std::int32_t getCheckPointTime(std::int32_t number) override;
    void saveCheckPointTime(std::int32_t value, std::int32_t number) override;
    bool isPCPActivated(const std::string& name) override { return boughtPCP.count(name) > 0; }

    std::map<std::string, int> counters;
    std::vector<std::pair<std::string, std::int32_t>> achievements;
    std::vector<bool> friendsChecks;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> appEvents;
    std::vector<std::pair<std::int32_t, std::int32_t>> saves;  // (value, number)
    std::array<std::int32_t, 10> checkPointTimes{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::set<std::string> boughtPCP;
};

}  // namespace zindo::test
