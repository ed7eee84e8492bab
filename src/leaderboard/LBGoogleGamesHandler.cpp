/*
 * Turns level keys into service ids through a table filled in the constructor, then passes scores
 * and display requests to the game service. A time posted while signed out is dropped, whereas a
 * display request starts a sign-in and resumes from its callback with the same key. The callbacks
 * hold the handler weakly, so it must be owned by a shared_ptr for them to reach it. init() adds
 * the service listener and the destructor removes it, so the service must outlive a listening
 * handler.
 */
#include "leaderboard/LBGoogleGamesHandler.h"

#include <algorithm>

#include "achievement/AchievementManager.h"
#include "achievement/PlayCenterHandler.h"
#include "debug/Debug.h"
#include "platform/runtime/Settings.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/GameServiceEvent.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeDialogs.h"
#include "services/PlayGamesManager.h"
#include "utils/T.h"

namespace zindo {

namespace {

std::vector<std::string> buildLevelKeys() {
    std::vector<std::string> keys;
    auto add = [&keys](int world, const std::string& label) {
        keys.push_back("level" + std::to_string(world) + "_" + label);
    };
    // World 1: twelve levels, a bonus level after every fourth.
    const char* firstWorld[] = {"1", "2",  "3", "4",  "I",  "5",  "6",  "7",
                                "8", "II", "9", "10", "11", "12", "III"};
    for (const char* label : firstWorld) {
        add(1, label);
    }
    // Worlds 2 to 5: twenty levels, a bonus level after every fourth.
    const char* bonus[] = {"I", "II", "III", "IV", "V"};
    for (int world = 2; world <= 5; ++world) {
        for (int level = 1; level <= 20; ++level) {
            add(world, std::to_string(level));
            // The bonus key follows its fourth level directly: level 8 of world 2 gives bonus[8 /
            // 4 - 1], so "level2_8" is followed by "level2_II". With 15 keys for world 1 and 25
            // for each of the other four, the table has 115.
            if (level % 4 == 0) {
                add(world, bonus[level / 4 - 1]);
            }
        }
    }
    return keys;
}

}  // namespace

const std::vector<std::string>& LBGoogleGamesHandler::levelKeys() {
    // Built on the first call and shared by all handlers, so the returned reference stays valid.
    static const std::vector<std::string> keys = buildLevelKeys();
    return keys;
}

LBGoogleGamesHandler::LBGoogleGamesHandler(Environment environment) : env_(std::move(environment)) {
    // The fallbacks must be in place before the loop below, as calling an empty std::function
    // throws.
    if (!env_.text) {
        env_.text = [](const std::string& key) { return T::instance().trans(key); };
    }
    if (!env_.setting) {
        env_.setting = [](const std::string& role) { return fw::Settings::instance().get(role); };
    }
    for (const auto& key : levelKeys()) {
        std::string id = env_.setting(SETTING_PREFIX + key);
        leaderboardCode_.emplace_back(key, id.empty() ? key : std::move(id));
    }
}

LBGoogleGamesHandler::~LBGoogleGamesHandler() {
    // The listener captured a raw pointer to this handler, so it is removed under the same key
    // that init() used.
    if (listening_ && env_.games) {
        env_.games->events.remove(fw::ListenerKey(this, "scores"));
    }
}

std::optional<std::string> LBGoogleGamesHandler::leaderboardId(const std::string& key) const {
    // A linear search that keeps the table in level order; callers must test the result before
    // using it.
    auto it = std::find_if(leaderboardCode_.begin(), leaderboardCode_.end(),
                           [&key](const auto& entry) { return entry.first == key; });
    if (it == leaderboardCode_.end()) {
        Debug::log("Error on the leaderboardname : " + key);
        return std::nullopt;
    }
    return it->second;
}

void LBGoogleGamesHandler::init() {
    // The flag keeps a repeated call from subscribing twice.
    if (!env_.games || listening_) {
        return;
    }
    env_.games->events.add(fw::ListenerKey(this, "scores"),
                           [this](const fw::GameServiceEvent& e) { onEvent(e); });
    listening_ = true;
}

void LBGoogleGamesHandler::onEvent(const fw::GameServiceEvent& event) {
    // Neither answer reaches the player; a refused time is only traced.
    if (event.type == fw::GameServiceEvent::kScoreSubmitFailed) {
        Debug::log("Leaderboard time not recorded: " + event.errorMessage);
    }
}

void LBGoogleGamesHandler::postNewTime(std::int32_t time, const std::string& leaderboardID) {
    // The key is looked up first, so an unknown one is traced even when nobody is signed in.
    const auto id = leaderboardId(leaderboardID);
    if (!id || !env_.games || !env_.games->isSignedIn()) {
        return;
    }
    env_.games->submitScore(*id, time);
}

void LBGoogleGamesHandler::displayLeaderboardByID(const std::string& leaderboardID) {
    const auto id = leaderboardId(leaderboardID);
    if (!id) {
        return;
    }
    if (env_.games && env_.games->isSignedIn()) {
        env_.games->showLeaderboard(*id);
        return;
    }
    // The answer may come after this handler is gone: it is dropped then.
    std::weak_ptr<LBGoogleGamesHandler> weak = weak_from_this();
    PlayGamesManager::getInstance().signIn(
        [weak](const PlayGamesManager::Arguments& args) {
            if (auto self = weak.lock(); self && !args.empty()) {
                self->showAfterSignIn(args.front());
            }
        },
        PlayGamesManager::Arguments{leaderboardID},
        [weak](const PlayGamesManager::Arguments&) {
            if (auto self = weak.lock()) {
                self->signInFailed();
            }
        },
        std::nullopt, true);
}

void LBGoogleGamesHandler::showAfterSignIn(const std::string& key) {
    // hasHandler() keeps a later sign-in from adding a second achievement handler.
    if (env_.achievements && env_.games && !env_.achievements->hasHandler()) {
        env_.achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*env_.games));
    }
    // Checked again although the sign-in has answered: without it, a player still signed out would
    // be sent from displayLeaderboardByID() straight into another sign-in.
    if (env_.games && env_.games->isSignedIn()) {
        displayLeaderboardByID(key);
    }
}

void LBGoogleGamesHandler::signInFailed() {
    if (!env_.dialogs) {
        return;
    }
    fw::AlertRequest request;
    // Incremented first, so the alerts of one handler are numbered from 1.
    request.id = ++lastAlertId_;
    request.title = "";
    request.message = env_.text(FAILURE_TEXT);
    request.buttons = {"OK"};
    env_.dialogs->showAlert(request);
}

}  // namespace zindo
