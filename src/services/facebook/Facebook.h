#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DelayedCallHandle.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Signal.h"
#include "services/facebook/FBGraphRequest.h"

namespace fw {
class Juggler;
class SocialNetwork;
struct SocialEvent;
}  // namespace fw

namespace zindo {

// The one place where the game talks to the social network. It starts the network's client, answers session
// and permission questions, logs in and out, reads the profile, the friend list, the application's scores and
// the received requests, posts scores, runs a strictly serial queue of graph requests and opens the invite
// dialog.
//
// Every event of the network is passed on as a FacebookEvent on `eventDispatcher` (after "fb_received", or
// "fb_error" for a failed request), before the operation that waits for it hears it. Each operation takes
// only the answer to its own request and gives up after TIME_OUT_MS: a late answer is dropped.
//
// The client holds no application secret, and its traces carry event types, graph paths and error codes
// only: never a token, a reply body or a player's data.
class Facebook {
public:
    using Json = nlohmann::json;
    // One person of the friend list: the account id and the other fields ("first_name", "installed").
    struct FriendItem {
        std::string id;
        Json properties = Json::object();
    };
    using Callback = std::function<void()>;

    static inline const std::string FB_SENT = "fb_sent";
    static inline const std::string FB_RECEIVED = "fb_received";
    static inline const std::string FB_ERROR = "fb_error";
    static inline const std::string PERMISSION_PUBLISH_ACTIONS = "publish_actions";
    static constexpr double TIME_OUT_MS = 30000;
    // Lists longer than this are refused as malformed.
    static constexpr std::size_t MAX_LIST_ENTRIES = 5000;

    static Facebook& getInstance();
    static Facebook& instance() { return getInstance(); }
    Facebook(const Facebook&) = delete;
    Facebook& operator=(const Facebook&) = delete;

    // The network's client (nullptr: the device has none) and the clock of the time-outs. Set before init.
    void setSocialNetwork(fw::SocialNetwork* sdk);
    void setClock(fw::Juggler* clock);
    // The invite dialog's app-link address and the race object page (settings).
    void setLinks(std::string appLinkUrl, std::string raceObjectUrl);

    void init(const std::string& appID, const std::string& appNamespace,
              const std::string& URLSchemeSuffix = "");
    bool isInit() const { return isInit_; }
    const std::string& appID() const { return appID_; }

    // False without the network's client or without an open session.
    bool isAuthenticated();
    // Starts a login without a session; the outcome comes as FB_LOGGED_IN, FB_LOGIN_CANCELED or
    // FB_LOGIN_FAILED (whose requestId is the answer). 0 when no login was started.
    std::uint64_t login(const std::string& readPermissions = "basic_info");
    // Calls back once the session's permissions are refreshed, or the refresh failed or timed out.
    void refreshPermissions(Callback callback);
    // False without the client or without a session.
    bool isPermissionGranted(const std::string& permission);
    void requestPermissions(const std::string& permissions, Callback sucessCallback,
                            Callback failedCallback = {});
    bool hasDeclinePermission(const std::string& permission);

    // The request operations answer false (and call nothing) when the guards refuse them: no client
    // ("Facebook not supported", "fb_error") or no session. Otherwise exactly one callback runs later.
    //
    // The profile: an object with "id", "name" and "first_name" as texts, "id" a valid id. The failure gets
    // an error record ("graphPath", "graphPathQuery", "notifyUser", "errorCode", "errorMessage",
    // "userErrorMessage"), or nothing after the time-out.
    bool getMyProfile(std::function<void(const Json&)> successCallback,
                      std::function<void(const std::optional<Json>&)> errorCallback = {});
    // The friend list; every id valid.
    bool getFriendsFacebook(std::function<void(const std::vector<FriendItem>&)> callBack,
                            Callback errorCallback = {});
    // The application's scores list as the reply's JSON text; the failure gets the failure's text ("" after
    // a time-out).
    bool getScores(std::function<void(const std::string&)> successCallback,
                   std::function<void(const std::string&)> errorCallback = {});
    // Posts the score; without a session it logs in once first (reloggingFacebook). The success callback gets
    // the parsed reply, after scorePostedSignal; the failure callback the message meant for the player.
    void postScore(std::int64_t score, std::function<void(const Json&)> successCallback = {},
                   std::function<void(const std::string&)> errorCallback = {});
    // One login, then the post; a cancelled or failed login calls the failure callback.
    void reloggingFacebook(std::int64_t score, std::function<void(const Json&)> successCallback = {},
                           std::function<void(const std::string&)> errorCallback = {});
    // The received application requests as the reply's JSON text; a failure calls nothing.
    bool getRequests(std::function<void(const std::string&)> callback);
    FBGraphRequest deleteGraphRequest(const std::string& facebookRequestId) const;
    bool deleteRequest(const std::string& facebookRequestId, std::function<void(bool)> callback = {});
    void logout();
    FBGraphRequest beatFriendRequest(const std::string& facebookID) const;
    FBGraphRequest finishRaceRequest(std::int64_t score) const;
    bool beatFriend(const std::string& facebookID);
    bool finishRace(std::int64_t score);
    // Appends a request unless an equal one waits or runs already; nothing is sent before proceedQueue.
    void queueGraphRequest(const FBGraphRequest& graphRequest);
    // Sends the queue one request at a time, each after the previous one's outcome.
    void proceedQueue();
    std::size_t queuedRequests() const { return graphRequestsQueue_.size(); }
    bool isQueueRunning() const { return queueRunning_; }
    // Opens the invite dialog (with or without a session); the outcome is only traced.
    void inviteFriends(const std::string& excludedIds = "");
    // An app event of the network, with text parameters.
    void logAppEvent(const std::string& name, const Json& params);

    // Account, friend and request ids: digits only, 1 to 32 of them.
    static bool isValidId(const std::string& id);

    fw::Signal<> scorePostedSignal;
    fw::EventDispatcher eventDispatcher;

    // Forgets the client, every waiting operation and the queue (the application's end, tests).
    void reset();

private:
    Facebook() = default;
    // What waits for the answer to one request: called once with the answer's event, or nullptr when
    // TIME_OUT_MS passed first.
    using Waiter = std::function<void(const fw::SocialEvent*)>;

    bool present(const std::string& what);
    bool sessionOpen() const;
    void trace(const std::string& line) const;
    void activity(const std::string& type);
    void await(std::uint64_t requestId, Waiter waiter);
    void onSdkEvent(const fw::SocialEvent& event);
    void sendQueued(const FBGraphRequest& request);

    fw::SocialNetwork* sdk_ = nullptr;
    fw::Juggler* clock_ = nullptr;
    std::string appID_;
    std::string appNamespace_;
    std::string appLinkUrl_;
    std::string raceObjectUrl_;
    double time_ = 0;
    bool isInit_ = false;
    struct Waiting {
        Waiter waiter;
        fw::DelayedCallHandle timer;
    };
    std::map<std::uint64_t, Waiting> waiting_;
    std::deque<FBGraphRequest> graphRequestsQueue_;
    std::optional<FBGraphRequest> queueInFlight_;
    bool queueRunning_ = false;
};

}  // namespace zindo
