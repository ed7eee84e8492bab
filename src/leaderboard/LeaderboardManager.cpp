/*
 * Owns the one leaderboard back end and forwards requests to it, silently dropping them while
 * there is none.
 */
#include "leaderboard/LeaderboardManager.h"

#include <stdexcept>

namespace zindo {

LeaderboardManager& LeaderboardManager::getInstance() {
    static LeaderboardManager manager;
    return manager;
}

void LeaderboardManager::addHandler(std::shared_ptr<ILeaderboardHandler> handler) {
    if (!handler) {
        throw std::invalid_argument("A leaderboard handler is needed");
    }
    if (handler_) {
        throw std::logic_error("Theres is already one leaderboardHandler defined  :" + handler_->describe());
    }
    // Stored before init() runs, so hasHandler() is already true during that call and stays true
    // should it throw.
    handler_ = std::move(handler);
    handler_->init();
}

void LeaderboardManager::displayLeaderboard(const std::string& leaderboardID) {
    if (handler_) {
        handler_->displayLeaderboardByID(leaderboardID);
    }
}

void LeaderboardManager::postLeaderboardTime(std::int32_t time, const std::string& leaderboardID) {
    if (handler_) {
        handler_->postNewTime(time, leaderboardID);
    }
}

}  // namespace zindo
