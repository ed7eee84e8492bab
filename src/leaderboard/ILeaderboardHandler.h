#pragma once

#include <cstdint>
#include <string>

namespace zindo {

// A back end of the level leaderboards. The "leaderboardID" the manager passes is the level key
// ("level" + world + "_" + label), not the service's own id.
class ILeaderboardHandler {
public:
    virtual ~ILeaderboardHandler() = default;

    // Prepares the back end; called once, when it is given to the manager.
    virtual void init() = 0;
    // Records a time (ms) for the level key.
    virtual void postNewTime(std::int32_t time, const std::string& leaderboardID) = 0;
    // Shows the leaderboard of the level key.
    virtual void displayLeaderboardByID(const std::string& leaderboardID) = 0;
    // How the manager names this back end in its messages.
    virtual std::string describe() const = 0;
};

}  // namespace zindo
