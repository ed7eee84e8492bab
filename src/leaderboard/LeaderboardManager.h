#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "leaderboard/ILeaderboardHandler.h"

namespace zindo {

// The single entry point of the level leaderboards: forwards to its one back end, set once.
class LeaderboardManager {
public:
    static LeaderboardManager& getInstance();
    LeaderboardManager(const LeaderboardManager&) = delete;
    LeaderboardManager& operator=(const LeaderboardManager&) = delete;

    // Keeps the handler and starts it. A second handler is a misuse: throws and keeps the first.
    void addHandler(std::shared_ptr<ILeaderboardHandler> handler);
    bool hasHandler() const { return handler_ != nullptr; }
    // Both do nothing without a handler.
    void displayLeaderboard(const std::string& leaderboardID);
    void postLeaderboardTime(std::int32_t time, const std::string& leaderboardID);

    // Drops the handler (the application's end, tests).
    void reset() { handler_.reset(); }

private:
    LeaderboardManager() = default;

    std::shared_ptr<ILeaderboardHandler> handler_;
};

}  // namespace zindo
