#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zindo {

// What the game world reports to, and reads from, the rest of the application: the event log's counters,
// the achievements, the social network's app events and the player's checkpoint progress. The run
// controller gives the core an implementation over the event log, the achievement layer and the progress
// store.
class ICoreServices {
public:
    virtual ~ICoreServices() = default;

    // Adds 1 to a counter of the event log ("jump").
    virtual void countInfo(const std::string& counter) = 0;
    // Achievements: "coin" and "diamond" by one per pickup; the "friends" recount at a first arrival.
    virtual void incrementAchievementValue(const std::string& tag, std::int32_t by) = 0;
    virtual void checkFriendsAchievement(bool send) = 0;
    // A social-network app event with text parameters.
    virtual void logAppEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;

    // Checkpoint progress: the stored value of checkpoint `number` (1 to 9; below 1 never reached).
    virtual std::int32_t getCheckPointTime(std::int32_t number) = 0;
    virtual void saveCheckPointTime(std::int32_t value, std::int32_t number) = 0;
    // Whether the payable checkpoint of that name has been bought.
    virtual bool isPCPActivated(const std::string& name) = 0;
};

}  // namespace zindo
