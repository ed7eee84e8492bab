/*
 * Takes the player through the social login as a chain of asynchronous steps: network login,
 * profile, friend list, scores, account link, permission, then success or error. The running login
 * lives in `attempt_`, and each step carries its token, so an answer that comes after that login
 * has ended finds no match and is dropped. Both ends of the chain empty `attempt_` before they
 * call back to the screen. Outside the login, the same object posts and reads scores, builds the
 * invite list and clears the player's data at logout. The wiring setters have to run before
 * `init()`, which hands their values on, and `login()` does nothing until `init()` has run.
 */
#include "orvid/services/facebook/FacebookManager.h"

#include <cmath>

#include "Constants.h"
#include "debug/Debug.h"
#include "orvid/data/AsynchLoginHandler.h"
#include "orvid/data/User.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/services/facebook/ConnectionIndicator.h"
#include "orvid/services/facebook/FacebookPermissionPopup.h"
#include "orvid/services/facebook/FacebookPictureManager.h"
#include "orvid/services/facebook/FacebookPopup.h"
#include "platform/core/Juggler.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "services/facebook/FacebookEvent.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

void trace(const std::string& line) {
    Debug::log("[FacebookManager] " + line);
}

// Without a popup manager the popup is not shown and nothing is reported; the login flow goes on
// the same way.
void addPopUp(const std::shared_ptr<fw::DisplayObject>& popup) {
    if (fw::PopUpManager::hasInstance()) {
        fw::PopUpManager::instance().addPopUp(popup, true, true);
    }
}

// Accepts three shapes of reply: true, the string "true", and an object whose "success" is the
// boolean true. Anything else counts as a failure, so {"success": "true"} gives false because the
// inner value is a string.
bool isSuccessReply(const nlohmann::json& reply) {
    if (reply.is_boolean()) {
        return reply.get<bool>();
    }
    if (reply.is_string()) {
        return reply.get<std::string>() == "true";
    }
    if (reply.is_object()) {
        auto it = reply.find("success");
        return it != reply.end() && it->is_boolean() && it->get<bool>();
    }
    return false;
}

}  // namespace

FacebookManager& FacebookManager::instance() {
    static FacebookManager manager;
    return manager;
}

FacebookManager::~FacebookManager() = default;

void FacebookManager::setOverlay(std::shared_ptr<fw::DisplayObjectContainer> overlay, double stageWidth,
                                 double stageHeight) {
    overlay_ = overlay;
    stageWidth_ = stageWidth;
    stageHeight_ = stageHeight;
}

std::string FacebookManager::text(const std::string& key) {
    return Trad::instance().trans(key);
}

void FacebookManager::init() {
    eventDispatcher_ = std::make_unique<fw::EventDispatcher>();
    connectionIndicator_ = std::make_shared<ConnectionIndicator>(clock_, stageHeight_);
    connectionIndicator_->build();
    // The badge must be built before this, since its position comes from its own size: on a 480
    // wide stage a badge 40 wide goes to x = 440.
    connectionIndicator_->setX(stageWidth_ - connectionIndicator_->width());
    connectionIndicator_->setY(stageHeight_ - connectionIndicator_->height());
    connectionIndicator_->hide();
    if (auto overlay = overlay_.lock()) {
        overlay->addChild(connectionIndicator_);
    }

    auto& pictures = FacebookPictureManager::getInstance();
    pictures.setHttpClient(http_);
    pictures.setGraphBaseUrl(social_ ? social_->graphBaseUrl() : std::string());

    auto& fb = facebook();
    // The network client, clock and links are handed over before `fb.init()`, the call that starts
    // the client with them.
    fb.setSocialNetwork(social_);
    fb.setClock(clock_.get());
    fb.setLinks(Constants::GET_GAME_URL, Constants::GET_GAME_URL);
    // The id is rounded to an integer first so that its text has no decimal part: 123.0 becomes
    // "123", where std::to_string on a double would give "123.000000". Zero or a negative id is
    // passed on as an empty string.
    const auto appId = static_cast<std::int64_t>(std::llround(Constants::FB_APP_ID));
    fb.init(appId > 0 ? std::to_string(appId) : std::string(), Constants::FB_NAMESPACE);
    user_ = std::make_shared<User>();
    isInit_ = true;
}

bool FacebookManager::isAuthenticated() {
    isAuthenticated_ = facebook().isAuthenticated();
    return isAuthenticated_;
}

void FacebookManager::showPopup(const std::string& titleKey, const std::string& textKey) {
    addPopUp(FacebookPopup::create(text(titleKey), text(textKey), text("OK")));
}

// The weak pointer is locked into a local before it is cleared, which keeps the popup alive until
// its removal is done. A popup the manager does not hold is taken off its parent directly. With no
// progress popup, as in a silent login, this does nothing, so callers need not check.
void FacebookManager::removeProgressPopup() {
    auto popup = progressPopup_.lock();
    progressPopup_.reset();
    if (!popup) {
        return;
    }
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(popup.get())) {
        fw::PopUpManager::instance().removePopUp(popup.get(), true);
    } else {
        popup->removeFromParent(true);
    }
}

void FacebookManager::login(Callback successCallback, Callback errorCallback, bool firstLogin) {
    if (!isInit_) {
        trace("login before init ignored");
        return;
    }
    if (attempt_) {
        trace("login already running: ignored");
        return;
    }
    trace("login");
    Attempt attempt;
    // The counter only grows, and `reset()` leaves it alone too. An answer still on its way from
    // login 4 can therefore not be taken for one of login 5, even after a reset.
    attempt.token = ++lastToken_;
    attempt.firstLogin = firstLogin;
    attempt.success = std::move(successCallback);
    attempt.error = std::move(errorCallback);
    attempt_ = std::move(attempt);
    const auto token = attempt_->token;

    connectionIndicator_->waitingResponse();
    if (firstLogin) {
        auto popup = FacebookPopup::create(text("CONNECTION"), text("CONNECTION_FACEBOOK"), std::nullopt);
        // Only a weak reference is kept here, so this field does not keep the popup alive; later
        // steps have to lock it and accept that it may be gone.
        progressPopup_ = popup;
        addPopUp(popup);
    }

    auto& fb = facebook();
    // With a session already open, the network login, its listeners and its timer are skipped and
    // the flow starts at the profile.
    if (isAuthenticated()) {
        readProfile(token);
        return;
    }
    const auto request = fb.login("public_profile,user_friends");
    // A request number of 0 means no login was started, so no event would answer it. The failure
    // goes through `loginAnswered()` to get the same popups and error callback as a failure event.
    if (request == 0) {
        loginAnswered(token, FacebookEvent::FB_LOGIN_FAILED);
        return;
    }
    attempt_->loginRequest = request;
    for (const auto* type :
         {&FacebookEvent::FB_LOGGED_IN, &FacebookEvent::FB_LOGIN_CANCELED, &FacebookEvent::FB_LOGIN_FAILED}) {
        fb.eventDispatcher.addEventListener(
            *type, fw::ListenerKey(this, "login"), [this, token](fw::Event& e) {
                auto* event = dynamic_cast<FacebookEvent*>(&e);
                // The order of the tests matters: `current()` also proves that `attempt_` holds a
                // value, which the last test reads. Comparing request numbers leaves out events
                // that answer some other login request.
                if (!event || !current(token) || event->requestId != attempt_->loginRequest) {
                    return;
                }
                loginAnswered(token, event->type());
            });
    }
    if (clock_) {
        // The delay is in seconds: 30000 ms / 1000.0 = 30. The word "timeout" matches none of the
        // three event types, which is how `loginAnswered()` ends up in its last branch. Without a
        // clock no timer is set.
        attempt_->timer =
            clock_->delayedCall([this, token] { loginAnswered(token, "timeout"); }, TIME_OUT_TIME / 1000.0);
    }
}

// Removes the three listeners under the same key `login()` added them with, and cancels the timer.
// The timer handle is stored in `attempt_`, so callers that end a login call this before they
// empty `attempt_`.
void FacebookManager::stopWaitingForLogin() {
    auto& dispatcher = facebook().eventDispatcher;
    for (const auto* type :
         {&FacebookEvent::FB_LOGGED_IN, &FacebookEvent::FB_LOGIN_CANCELED, &FacebookEvent::FB_LOGIN_FAILED}) {
        dispatcher.removeEventListener(*type, fw::ListenerKey(this, "login"));
    }
    if (attempt_) {
        attempt_->timer.cancel();
    }
}

// Whichever comes first, event or timer, settles the network login; the listeners and the timer
// are stopped at once so the other cannot answer as well. From here on this class's timer no
// longer runs, as it covers the network login step only.
void FacebookManager::loginAnswered(std::uint64_t token, const std::string& outcome) {
    if (!current(token)) {
        return;
    }
    stopWaitingForLogin();
    if (outcome == FacebookEvent::FB_LOGGED_IN) {
        isAuthenticated_ = true;
        readProfile(token);
        return;
    }
    const bool first = attempt_->firstLogin;
    std::string message;
    if (outcome == FacebookEvent::FB_LOGIN_CANCELED) {
        message = "login cancelled";
        if (first) {
            removeProgressPopup();
            showPopup("CONNECTION_CANCELED", "CONNECTION_CANCELED_MSG");
        }
    } else if (outcome == FacebookEvent::FB_LOGIN_FAILED) {
        message = "login failed";
        if (first) {
            removeProgressPopup();
            showPopup("CONNECTION_ERROR", "CONNECTION_FACEBOOK_ERROR");
        }
    } else {
        message = "login time-out";
        if (first) {
            removeProgressPopup();
            showPopup("CONNECTION_ERROR", "TIME_OUT_CONNEXION");
        }
    }
    errorReceived(token, message);
}

// Stores the profile and fills the player record before asking for friends. `user_` can be used
// without a test here: `init()` creates it, `logout()` replaces it, and `reset()` clears it
// together with `attempt_`, so `current()` fails first.
void FacebookManager::readProfile(std::uint64_t token) {
    const bool asked = facebook().getMyProfile(
        [this, token](const nlohmann::json& profile) {
            if (!current(token)) {
                return;
            }
            trace("myProfileReceived");
            profileData_ = profile;
            facebookID_ = profile["id"].get<std::string>();
            username_ = profile["name"].get<std::string>();
            user_->setPublishAction(facebook().isPermissionGranted(Facebook::PERMISSION_PUBLISH_ACTIONS));
            user_->init(username_, facebookID_);
            hasReceivedProfile_ = true;
            readFriends(token);
        },
        [this, token](const std::optional<nlohmann::json>& error) {
            // The token is not tested here because `errorReceived()` does that itself; the same
            // holds for the failure callbacks of the next steps.
            std::string message = "no msg";
            if (error && error->contains("errorMessage") && (*error)["errorMessage"].is_string()) {
                message = (*error)["errorMessage"].get<std::string>();
            }
            errorReceived(token, message);
        });
    // A refused request is turned into an error so the login still ends. If the failure callback
    // had already ended it, the token no longer matches and this second report does nothing.
    if (!asked) {
        errorReceived(token, "no session for the profile");
    }
}

void FacebookManager::readFriends(std::uint64_t token) {
    const bool asked = facebook().getFriendsFacebook(
        [this, token](const std::vector<Facebook::FriendItem>& friends) {
            if (!current(token)) {
                return;
            }
            trace("friendsReceived");
            friends_ = friends;
            readScores(token);
        },
        [this, token] { errorReceived(token, "friend list not received"); });
    if (!asked) {
        errorReceived(token, "no session for the friend list");
    }
}

void FacebookManager::readScores(std::uint64_t token) {
    const bool asked = facebook().getScores(
        [this, token](const std::string& json) {
            if (!current(token)) {
                return;
            }
            trace("scoreReceived");
            // The scores text also builds the friends in the player record, and a text it cannot
            // use ends the login as an error instead of going on to the account link.
            if (!user_->addFriends(json)) {
                errorReceived(token, "malformed scores list");
                return;
            }
            linkAccount(token);
        },
        [this, token](const std::string&) { errorReceived(token, "scores not received"); });
    if (!asked) {
        errorReceived(token, "no session for the scores");
    }
}

// Ties the network account to the saved player state. Only the creation result earns the welcome
// gold, 300, so a player whose account was linked before gets none on a later login.
// `dataManager_` is tested before the request, and `reset()` clears it along with the attempt that
// `current()` looks for.
void FacebookManager::linkAccount(std::uint64_t token) {
    trace("onUserFacebookReady");
    if (attempt_->firstLogin) {
        if (auto popup = progressPopup_.lock()) {
            popup->updateDescription(text("RETRIEVING_DATA"));
        }
    }
    if (!dataManager_) {
        errorReceived(token, "no progress store");
        return;
    }
    AsynchLoginHandler handler(*dataManager_);
    handler.synchronizeAccountData(
        facebookID_, username_,
        [this, token](int state) {
            if (!current(token)) {
                return;
            }
            trace("_synchComplete");
            Debug::log("synch complete state : " + std::to_string(state));
            if (state == AsynchLoginHandler::SYNCH_RESULT_CREATION) {
                dataManager_->increaseGold(WELCOME_GOLD);
            }
            checkPermissions(token);
        },
        [this, token](const std::string& why) {
            trace("_synchFailed");
            Debug::log("synch failed state : " + why);
            errorReceived(token, why);
        });
}

// Refreshes the permissions first so the choice rests on the current answer. A player who has
// already granted or declined publishing is not asked again and the login finishes directly;
// otherwise the popup decides when it finishes.
void FacebookManager::checkPermissions(std::uint64_t token) {
    facebook().refreshPermissions([this, token] {
        if (!current(token)) {
            return;
        }
        auto& fb = facebook();
        if (fb.isPermissionGranted(Facebook::PERMISSION_PUBLISH_ACTIONS) ||
            fb.hasDeclinePermission(Facebook::PERMISSION_PUBLISH_ACTIONS)) {
            connectionSuccess(token);
            return;
        }
        // Granted (the local best is then posted), refused or closed: the player stays logged in, with or
        // without the permission.
        auto done = [this, token] { connectionSuccess(token); };
        askPublishActions(
            [this, done] {
                // The post is only started here; the login completes without waiting for its
                // reply. With no progress store the score sent is 0.
                sendScore(dataManager_ ? dataManager_->getPlayerHighScore() : 0);
                done();
            },
            done, done);
    });
}

void FacebookManager::connectionSuccess(std::uint64_t token) {
    if (!current(token)) {
        return;
    }
    trace("connectionSuccess");
    // The attempt is moved out and the field emptied before any callback runs. That makes a second
    // ending impossible, since `current()` now fails, and lets the success callback start a new
    // login without it being ignored.
    Attempt attempt = std::move(*attempt_);
    attempt_.reset();
    connectionIndicator_->dataReceived();
    if (attempt.firstLogin) {
        removeProgressPopup();
        std::string firstName;
        if (profileData_ && (*profileData_)["first_name"].is_string()) {
            firstName = (*profileData_)["first_name"].get<std::string>();
        }
        addPopUp(FacebookPopup::create(text("SUCCESS"), text("CONNECTION_SUCCESS") + " " + firstName, "OK"));
    }
    KALMOService::instance().userLogged(KALMOService::FACEBOOK);
    facebook().logAppEvent("fb_mobile_complete_registration", {{"fb_registration_method", "Facebook"}});
    if (attempt.success) {
        attempt.success();
    }
}

// The common end of every failed step. It stops the listeners and the timer again because a
// failure can come from steps other than `loginAnswered()`. As in the success step, the attempt is
// emptied first, so the error callback may call `login()` again.
void FacebookManager::errorReceived(std::uint64_t token, const std::string& message) {
    if (!current(token)) {
        return;
    }
    stopWaitingForLogin();
    trace("errorReceived : " + message);
    Attempt attempt = std::move(*attempt_);
    attempt_.reset();
    connectionIndicator_->dataReceived();
    if (attempt.firstLogin) {
        removeProgressPopup();
    }
    showPopup("ERROR", "TRY_AGAIN");
    if (attempt.error) {
        attempt.error();
    }
}

void FacebookManager::logout(Callback callback) {
    trace("logout()");
    if (attempt_) {
        // A logout ends a running login: its caller hears the failure, without popups.
        stopWaitingForLogin();
        Attempt attempt = std::move(*attempt_);
        attempt_.reset();
        removeProgressPopup();
        if (connectionIndicator_) {
            connectionIndicator_->dataReceived();
        }
        if (attempt.error) {
            attempt.error();
        }
    }
    facebook().logout();
    if (dataManager_) {
        dataManager_->getDataState().setUsername("");
        dataManager_->saveLocalState();
    }
    FacebookPictureManager::getInstance().releaseAll();
    facebookID_.clear();
    username_.clear();
    profileData_.reset();
    friends_.clear();
    // A new record rather than a cleared one: score reads still under way compare their record
    // with `user_` and drop their answer when it differs. All player data is emptied before LOGOUT
    // is dispatched, so its listeners see the logged-out state.
    user_ = std::make_shared<User>();
    isAuthenticated_ = false;
    hasReceivedProfile_ = false;
    if (eventDispatcher_) {
        eventDispatcher_->dispatchEventWith(LOGOUT);
    }
    KALMOService::instance().userLogout();
    if (callback) {
        callback();
    }
}

bool FacebookManager::getScores(std::function<void(const std::string&)> successCallback,
                                std::function<void(const std::string&)> errorCallback) {
    // The record read at the answer: a logout meanwhile has replaced it, and the answer is then dropped.
    std::weak_ptr<User> asked = user_;
    return facebook().getScores(
        [this, asked, successCallback, errorCallback](const std::string& json) {
            auto user = asked.lock();
            // Both tests are needed: the old record may be gone, or still held by a screen
            // although `user_` now points to another one. In either case neither callback runs.
            if (!user || user != user_) {
                return;
            }
            if (!user->updateFriendsScore(json)) {
                if (errorCallback) {
                    errorCallback(json);
                }
                return;
            }
            if (successCallback) {
                successCallback(json);
            }
        },
        [errorCallback](const std::string& json) {
            if (errorCallback) {
                errorCallback(json);
            }
        });
}

void FacebookManager::postScore(std::int64_t score,
                                std::function<void(const nlohmann::json&)> successCallback,
                                std::function<void(const std::string&)> errorCallback) {
    facebook().postScore(score, std::move(successCallback), std::move(errorCallback));
}

void FacebookManager::sendScore(std::int64_t score, Callback callback) {
    trace("sendScore : " + std::to_string(score));
    if (user_) {
        user_->saveProperty("score", score);
    }
    facebook().postScore(score, [this, callback](const nlohmann::json& reply) {
        trace("scoreSent");
        // A reply can arrive and still say no. The callback then runs without a fresh read of the
        // scores, as nothing has changed in them.
        if (!isSuccessReply(reply)) {
            if (callback) {
                callback();
            }
            return;
        }
        getScores(
            [callback](const std::string&) {
                if (callback) {
                    callback();
                }
            },
            {});
    });
}

// Pressing the popup's button leads to the network's own permission request, which ends in
// `granted` or `refused`; closing the popup leads to `closed`.
void FacebookManager::askPublishActions(Callback granted, Callback refused, Callback closed) {
    auto popup = FacebookPermissionPopup::create(
        "", "", text("FB_PERMISSIONS_BTN"),
        [this, granted, refused] {
            facebook().requestPermissions(Facebook::PERMISSION_PUBLISH_ACTIONS, granted, refused);
        },
        closed);
    addPopUp(popup);
}

void FacebookManager::requestPublishActions(Callback successCallback, Callback errorCallback) {
    askPublishActions(
        [this, successCallback] {
            sendScore(dataManager_ ? dataManager_->getPlayerHighScore() : 0);
            if (successCallback) {
                successCallback();
            }
        },
        [errorCallback] {
            if (errorCallback) {
                errorCallback();
            }
        },
        {});
}

bool FacebookManager::isPublishActionsGranted() {
    auto& fb = facebook();
    // Without a session the answer is true, so a caller that uses this to decide whether to ask
    // for the permission will not ask a player who is logged out.
    if (!fb.isAuthenticated()) {
        return true;
    }
    return fb.isPermissionGranted(Facebook::PERMISSION_PUBLISH_ACTIONS);
}

std::string FacebookManager::inviteIds() const {
    std::string ids;
    if (user_) {
        for (const auto& f : user_->friends()) {
            // The comma goes before each id except the first, so ids 12 and 34 give "12,34", and
            // no friends give an empty string.
            ids += (ids.empty() ? "" : ",") + f->id();
        }
    }
    return ids;
}

void FacebookManager::inviteFriends() {
    facebook().inviteFriends(inviteIds());
}

// A login still running is dropped without calling either of its callbacks, unlike in `logout()`.
// Listeners and timer go first, while `attempt_` still holds the timer. The wiring is cleared too,
// so the setters and `init()` are needed before the next login.
void FacebookManager::reset() {
    stopWaitingForLogin();
    attempt_.reset();
    facebook().reset();
    FacebookPictureManager::getInstance().releaseAll();
    FacebookPictureManager::getInstance().setHttpClient(nullptr);
    if (connectionIndicator_) {
        connectionIndicator_->removeFromParent(true);
    }
    connectionIndicator_.reset();
    progressPopup_.reset();
    eventDispatcher_.reset();
    user_.reset();
    facebookID_.clear();
    username_.clear();
    profileData_.reset();
    friends_.clear();
    isInit_ = false;
    isAuthenticated_ = false;
    hasReceivedProfile_ = false;
    social_ = nullptr;
    clock_.reset();
    dataManager_ = nullptr;
    http_ = nullptr;
}

}  // namespace zindo::orvid
