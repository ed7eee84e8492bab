#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DelayedCallHandle.h"
#include "platform/core/EventDispatcher.h"
#include "services/facebook/Facebook.h"

namespace fw {
class DisplayObjectContainer;
class HttpClient;
class Juggler;
class SocialNetwork;
}  // namespace fw

namespace zindo::orvid {

class ConnectionIndicator;
class FacebookPopup;
class User;
class ZindoDataManager;

// The player's connection to the social network as the screens see it: the login flow (network login,
// profile, friend list, the application's scores, the link between the account and the saved player state
// with its welcome gold, the score-publishing permission), the player record with the friends ranking, score
// posts and reads, the invite dialog and logout. It drives the login popups and the connection badge.
//
// Every login ends by calling exactly one of its two callbacks, through the success or the error step; each
// wait of the flow gives up after TIME_OUT_TIME. A login asked for while one runs is ignored.
class FacebookManager {
public:
    using Callback = std::function<void()>;
    static constexpr double TIME_OUT_TIME = 30000;  // milliseconds
    static inline const std::string LOGOUT = "logout";
    static constexpr std::int32_t WELCOME_GOLD = 300;

    static FacebookManager& instance();
    static FacebookManager& getInstance() { return instance(); }
    FacebookManager(const FacebookManager&) = delete;
    FacebookManager& operator=(const FacebookManager&) = delete;
    ~FacebookManager();

    // Wiring, before init: the network's client (none: the device has none), where the badge goes (on top of
    // everything) on a stage of that size, the framework's main clock, the progress store, and the HTTP
    // client the pictures come through.
    void setSocialNetwork(fw::SocialNetwork* social) { social_ = social; }
    void setOverlay(std::shared_ptr<fw::DisplayObjectContainer> overlay, double stageWidth,
                    double stageHeight);
    void setClock(std::shared_ptr<fw::Juggler> clock) { clock_ = std::move(clock); }
    void setDataManager(ZindoDataManager* dataManager) { dataManager_ = dataManager; }
    void setHttpClient(fw::HttpClient* http) { http_ = http; }

    // Makes the badge and the empty player record and starts the network's client. Once, at start-up.
    void init();
    bool isInit() const { return isInit_; }

    // The login flow; `firstLogin` false is the silent re-login of a linked player: no progress, cancel,
    // time-out or success popup (the error popup still shows).
    void login(Callback successCallback, Callback errorCallback = {}, bool firstLogin = true);
    bool isLoggingIn() const { return attempt_.has_value(); }
    void logout(Callback callback = {});

    // Reads the application's scores: on success merges them into `user` first, then calls back with the
    // list's JSON text; on failure (or a malformed list) calls `errorCallback` with the failure's text.
    // Without a session neither is called and the answer is false (the reading was not asked).
    bool getScores(std::function<void(const std::string&)> successCallback,
                   std::function<void(const std::string&)> errorCallback = {});
    void postScore(std::int64_t score, std::function<void(const nlohmann::json&)> successCallback,
                   std::function<void(const std::string&)> errorCallback = {});
    // Posts the score and, when the post succeeded, reads the scores into `user` again, then calls back.
    // A reply that is not a success calls back at once; a failed post or read calls nothing back.
    void sendScore(std::int64_t score, Callback callback = {});
    // Asks the player for the score-publishing permission with its popup. Granted: the local best is posted
    // and `successCallback` runs at once; refused: `errorCallback`. A closed popup calls nothing.
    void requestPublishActions(Callback successCallback, Callback errorCallback = {});
    bool isPublishActionsGranted();
    // Opens the invite dialog with the friends' ids joined by ",".
    void inviteFriends();
    // The ids passed to the invite dialog.
    std::string inviteIds() const;

    // Asks the network whether a session is open (false without the network's client).
    bool isAuthenticated();
    bool hasReceivedProfile() const { return hasReceivedProfile_; }
    // nullptr until init, then always a record.
    const std::shared_ptr<User>& user() const { return user_; }
    fw::EventDispatcher* eventDispatcher() const { return eventDispatcher_.get(); }
    const std::string& facebookID() const { return facebookID_; }
    const std::string& username() const { return username_; }
    const std::optional<nlohmann::json>& profileData() const { return profileData_; }
    // The friend list read at the last login (invite suggestions are made from it).
    const std::vector<Facebook::FriendItem>& friendsList() const { return friends_; }
    Facebook& facebook() { return Facebook::getInstance(); }
    ConnectionIndicator* connectionIndicator() const { return connectionIndicator_.get(); }

    // Forgets everything (the application's end, tests).
    void reset();

private:
    FacebookManager() = default;
    struct Attempt {
        std::uint64_t token = 0;
        bool firstLogin = true;
        Callback success;
        Callback error;
        std::uint64_t loginRequest = 0;
        fw::DelayedCallHandle timer;
    };
    // A step of the running login, or nothing when that login has ended meanwhile.
    bool current(std::uint64_t token) const { return attempt_ && attempt_->token == token; }
    void stopWaitingForLogin();
    void loginAnswered(std::uint64_t token, const std::string& outcome);
    void readProfile(std::uint64_t token);
    void readFriends(std::uint64_t token);
    void readScores(std::uint64_t token);
    void linkAccount(std::uint64_t token);
    void checkPermissions(std::uint64_t token);
    void connectionSuccess(std::uint64_t token);
    void errorReceived(std::uint64_t token, const std::string& message);
    void askPublishActions(Callback granted, Callback refused, Callback closed);

    void showPopup(const std::string& titleKey, const std::string& textKey);
    void removeProgressPopup();
    static std::string text(const std::string& key);

    fw::SocialNetwork* social_ = nullptr;
    std::weak_ptr<fw::DisplayObjectContainer> overlay_;
    double stageWidth_ = 480;
    double stageHeight_ = 320;
    std::shared_ptr<fw::Juggler> clock_;
    ZindoDataManager* dataManager_ = nullptr;
    fw::HttpClient* http_ = nullptr;

    std::shared_ptr<User> user_;
    std::string facebookID_;
    std::string username_;
    std::optional<nlohmann::json> profileData_;
    std::vector<Facebook::FriendItem> friends_;
    bool isInit_ = false;
    bool isAuthenticated_ = false;
    bool hasReceivedProfile_ = false;
    std::unique_ptr<fw::EventDispatcher> eventDispatcher_;
    std::shared_ptr<ConnectionIndicator> connectionIndicator_;
    std::weak_ptr<FacebookPopup> progressPopup_;
    std::optional<Attempt> attempt_;
    std::uint64_t lastToken_ = 0;
};

}  // namespace zindo::orvid
