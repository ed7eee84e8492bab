#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "leaderboard/ILeaderboardHandler.h"

namespace fw {
class GameServices;
class NativeDialogs;
struct GameServiceEvent;
}  // namespace fw

namespace zindo {

class AchievementManager;

// The level leaderboards on the game service: maps each of the 115 level keys to the service's leaderboard
// id, submits times while a player is signed in, and shows a leaderboard, signing the player in first when
// needed (the story achievements get their game-service handler on the way).
//
// The ids are settings: the role "LEADERBOARD_" + key; a key whose role is not set uses the key itself (the
// local game service names its boards so). A key outside the table is traced and its request skipped.
class LBGoogleGamesHandler : public ILeaderboardHandler,
                             public std::enable_shared_from_this<LBGoogleGamesHandler> {
public:
    struct Environment {
        fw::GameServices* games = nullptr;  // nullptr: the device has no game service
        fw::NativeDialogs* dialogs = nullptr;
        // The story achievements, given their game-service handler after a sign-in (may be nullptr).
        AchievementManager* achievements = nullptr;
        // The story mode's texts (the failure alert); the story translator when not given.
        std::function<std::string(const std::string&)> text;
        // The service's id of a key by its settings role; the application's settings when not given.
        std::function<std::string(const std::string& role)> setting;
    };

    static inline const std::string SETTING_PREFIX = "LEADERBOARD_";
    static inline const std::string FAILURE_TEXT = "SERVER_CONNECTION_FAILED";

    explicit LBGoogleGamesHandler(Environment environment);
    ~LBGoogleGamesHandler() override;
    LBGoogleGamesHandler(const LBGoogleGamesHandler&) = delete;
    LBGoogleGamesHandler& operator=(const LBGoogleGamesHandler&) = delete;

    // The level keys of the table, in order (world 1 first).
    static const std::vector<std::string>& levelKeys();

    void init() override;
    void postNewTime(std::int32_t time, const std::string& leaderboardID) override;
    void displayLeaderboardByID(const std::string& leaderboardID) override;
    std::string describe() const override { return "LBGoogleGamesHandler"; }

    // The service's id of a key; a key outside the table is traced and has none.
    std::optional<std::string> leaderboardId(const std::string& key) const;

private:
    void showAfterSignIn(const std::string& key);
    void signInFailed();
    void onEvent(const fw::GameServiceEvent& event);

    Environment env_;
    std::vector<std::pair<std::string, std::string>> leaderboardCode_;
    bool listening_ = false;
    int lastAlertId_ = 0;
};

}  // namespace zindo
