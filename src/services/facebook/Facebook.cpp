/*
 * Operations that need an answer work in three steps: check the client and usually the session,
 * send through sdk_ and keep the returned request id, then give await a waiter to store in
 * waiting_ under that id. Answers arrive through one listener, onSdkEvent, which finds the waiter
 * by id, while a timer on clock_ takes the waiter out when no answer comes. Whichever of the two
 * removes the entry runs the waiter, so it runs at most once. The client and the clock must be set
 * before init, which registers the listener and notes the start time.
 */
#include "services/facebook/Facebook.h"

#include <cmath>

#include "debug/Debug.h"
#include "platform/core/JsonText.h"
#include "platform/core/Juggler.h"
#include "platform/services/SocialEvent.h"
#include "platform/services/SocialNetwork.h"
#include "services/facebook/FacebookEvent.h"

namespace zindo {

namespace {

// The fifteen events of the network that are passed on.
bool isPassedOn(const std::string& type) {
    // The comparison is by text, not by pointer. An event missing from this table is neither
    // dispatched nor traced, but onSdkEvent still hands it to the waiter of its request id.
    static const char* const kTypes[] = {
        fw::SocialEvent::kAdIdResponse,
        fw::SocialEvent::kDialogCanceled,
        fw::SocialEvent::kDialogFinished,
        fw::SocialEvent::kDialogFailed,
        fw::SocialEvent::kLoggedIn,
        fw::SocialEvent::kLoggedOut,
        fw::SocialEvent::kLoginCanceled,
        fw::SocialEvent::kLoginFailed,
        fw::SocialEvent::kPublishPermissionsFailed,
        fw::SocialEvent::kPublishPermissionsUpdated,
        fw::SocialEvent::kReadPermissionsFailed,
        fw::SocialEvent::kReadPermissionsUpdated,
        fw::SocialEvent::kRequestFailed,
        fw::SocialEvent::kRequestResponse,
        fw::SocialEvent::kSessionInvalidated,
    };
    for (const char* t : kTypes) {
        if (type == t) {
            return true;
        }
    }
    return false;
}

// An empty optional means the text is not JSON. The JSON value null parses well and comes back as
// a filled optional, so callers still have to check the kind of value they got.
std::optional<nlohmann::json> parse(const std::string& text) {
    auto json = fw::JsonText::parseOrDiscarded(text);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

// The JSON library turns a braced list of pairs whose first parts are texts into an object, not an
// array. The keys must stay the same as in malformed, because both records reach the same error
// callback.
nlohmann::json errorRecord(const fw::SocialEvent& e) {
    return {{"graphPath", e.graphPath},         {"graphPathQuery", e.graphPathQuery},
            {"notifyUser", e.shouldNotifyUser}, {"errorCode", e.errorCode},
            {"errorMessage", e.errorMessage},   {"userErrorMessage", e.userErrorMessage}};
}

// Stands in for an error record when the network did answer but the reply was refused here. The
// code -1 is set locally, and notifyUser is false because there is no message for the player.
nlohmann::json malformed(const std::string& what) {
    return {{"graphPath", ""}, {"graphPathQuery", ""}, {"notifyUser", false},
            {"errorCode", -1}, {"errorMessage", what}, {"userErrorMessage", ""}};
}

// Needed before get<std::string>(), which throws on a value of another type. A missing key and a
// key holding a number both give false.
bool isText(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string();
}

}  // namespace

Facebook& Facebook::getInstance() {
    // Built on the first call and kept until the program ends; reset is what empties it in
    // between.
    static Facebook facebook;
    return facebook;
}

bool Facebook::isValidId(const std::string& id) {
    // The length is checked first, so the loop below looks at 32 characters at most. An empty id
    // has to be refused here, since the loop would accept it.
    if (id.empty() || id.size() > 32) {
        return false;
    }
    for (char c : id) {
        // Digits alone keep '/', '?' and the like out of an id, which matters because
        // deleteRequest uses the id as the whole graph path. For example "1234" passes and "12/34"
        // does not.
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

void Facebook::setSocialNetwork(fw::SocialNetwork* sdk) {
    // Takes the listener off the old client before the pointer is replaced, so that client must
    // still exist at this point. The new client gets its listener only in init, and operations
    // already waiting stay in waiting_.
    if (sdk_) {
        sdk_->events.removeAllOf(this);
    }
    sdk_ = sdk;
}

void Facebook::setClock(fw::Juggler* clock) {
    clock_ = clock;
}

void Facebook::setLinks(std::string appLinkUrl, std::string raceObjectUrl) {
    appLinkUrl_ = std::move(appLinkUrl);
    raceObjectUrl_ = std::move(raceObjectUrl);
}

void Facebook::trace(const std::string& line) const {
    Debug::log("[Facebook] " + line);
}

void Facebook::activity(const std::string& type) {
    eventDispatcher.dispatchEventWith(type);
}

// Guard that reports as well as answers: without a client it traces and dispatches FB_ERROR. A
// missing session is not its concern; callers test that with sessionOpen, which is silent.
bool Facebook::present(const std::string& what) {
    if (sdk_) {
        return true;
    }
    if (!what.empty()) {
        trace(what);
    }
    trace("Facebook not supported");
    activity(FB_ERROR);
    return false;
}

bool Facebook::sessionOpen() const {
    return sdk_ && sdk_->isSessionOpen();
}

void Facebook::init(const std::string& appID, const std::string& appNamespace,
                    const std::string& URLSchemeSuffix) {
    appID_ = appID;
    appNamespace_ = appNamespace;
    // Zero point for the "ms" figure in the traces of onSdkEvent. Without a clock it stays 0 and
    // so do those figures.
    time_ = clock_ ? clock_->elapsedTime() : 0;
    trace("init FB");
    // Set before the client is looked at, so isInit() tells that init has run, not that the
    // network can be used.
    isInit_ = true;
    if (!sdk_) {
        activity(FB_ERROR);
        trace("Facebook not supported");
        return;
    }
    if (sdk_->isSupported()) {
        sdk_->init(appID, appNamespace, URLSchemeSuffix);
    } else {
        activity(FB_ERROR);
        trace("Facebook pas géré sur ce mobile");
    }
    // A second init would otherwise leave two listeners, and each event would be passed on twice.
    sdk_->events.removeAllOf(this);
    // Registered before any operation waits: the passing on of an event always comes first.
    sdk_->events.add(fw::ListenerKey(this, "sdk"), [this](const fw::SocialEvent& e) { onSdkEvent(e); });
    trace("intited | APP_ID : " + appID);
}

void Facebook::onSdkEvent(const fw::SocialEvent& e) {
    if (isPassedOn(e.type)) {
        // Only a failed request counts as FB_ERROR here. Other failures, such as a failed login,
        // are announced as FB_RECEIVED and told apart by the type of the FacebookEvent that
        // follows.
        const bool failure = e.type == fw::SocialEvent::kRequestFailed;
        activity(failure ? FB_ERROR : FB_RECEIVED);
        FacebookEvent event = FacebookEvent::from(e);
        eventDispatcher.dispatchEvent(event);
        // The clock counts in seconds. With init at 2.0 and the event at 3.5 this gives 1500,
        // traced as "1500 ms" and the event type.
        const double since = clock_ ? (clock_->elapsedTime() - time_) * 1000.0 : 0;
        std::string line = std::to_string(static_cast<std::int64_t>(std::llround(since))) + " ms " + e.type;
        if (!e.graphPath.empty()) {
            line += " " + e.graphPath;
        }
        // A failed request shows its code even when that is 0; other events show one only when it
        // differs from 0.
        if (failure || e.errorCode != 0) {
            line += " errorCode " + std::to_string(e.errorCode);
        }
        trace(line);
    }
    // Id 0 marks an event that belongs to no request, such as one the network sends by itself, so
    // no waiter is looked up.
    if (e.requestId == 0) {
        return;
    }
    auto it = waiting_.find(e.requestId);
    if (it == waiting_.end()) {
        return;  // nobody waits: answered after its time-out, or never awaited
    }
    // The waiter is moved out and its entry erased before it runs, because it may start a new
    // operation, as proceedQueue does, or call reset, and both change waiting_. Cancelling the
    // timer keeps it from firing later for an id that is already settled.
    Waiter waiter = std::move(it->second.waiter);
    it->second.timer.cancel();
    waiting_.erase(it);
    waiter(&e);
}

// Called right after a request is sent, with the id the client returned. The answer has to be
// dispatched after this entry is stored, since onSdkEvent drops an answer whose id it does not
// find.
void Facebook::await(std::uint64_t requestId, Waiter waiter) {
    Waiting w;
    w.waiter = std::move(waiter);
    // Without a clock there is no time-out: the entry then stays until its answer or reset.
    if (clock_) {
        w.timer = clock_->delayedCall(
            [this, requestId] {
                // The timer looks the entry up again by id instead of keeping a reference to it,
                // as the entry may be gone by then. TIME_OUT_MS is in milliseconds and the clock
                // takes seconds, so 30000 becomes 30.
                auto it = waiting_.find(requestId);
                if (it == waiting_.end()) {
                    return;
                }
                Waiter expired = std::move(it->second.waiter);
                waiting_.erase(it);
                expired(nullptr);
            },
            TIME_OUT_MS / 1000.0);
    }
    waiting_[requestId] = std::move(w);
}

bool Facebook::isAuthenticated() {
    if (!present("")) {
        return false;
    }
    const bool open = sdk_->isSessionOpen();
    trace(std::string("isAuthenticated :") + (open ? "true" : "false"));
    return open;
}

std::uint64_t Facebook::login(const std::string& readPermissions) {
    if (!present("")) {
        return 0;
    }
    // An open session is no error: 0 is returned and neither FB_SENT nor FB_ERROR is dispatched. A
    // started login has no waiter here, so its outcome is heard only through eventDispatcher.
    if (sdk_->isSessionOpen()) {
        trace("Already logged in");
        return 0;
    }
    activity(FB_SENT);
    const auto id = sdk_->login(readPermissions);
    trace("logging in");
    return id;
}

void Facebook::refreshPermissions(Callback callback) {
    // Without a client the callback runs at once, inside this call, so the caller can go on in
    // either case. Callers must not count on it running later.
    if (!sdk_) {
        if (callback) {
            callback();
        }
        return;
    }
    const auto id = sdk_->refreshPermissions();
    await(id, [this, callback](const fw::SocialEvent* e) {
        if (e && e->type == fw::SocialEvent::kReadPermissionsUpdated) {
            trace("permissionsRefreshed");
        } else {
            trace(e ? "permissionsRefreshFailed errorCode " + std::to_string(e->errorCode)
                    : std::string("permissionsRefreshFailed time-out"));
        }
        if (callback) {
            callback();
        }
    });
}

bool Facebook::isPermissionGranted(const std::string& permission) {
    if (!present("")) {
        return false;
    }
    return sdk_->isSessionOpen() && sdk_->isPermissionGranted(permission);
}

void Facebook::requestPermissions(const std::string& permissions, Callback sucessCallback,
                                  Callback failedCallback) {
    if (!sdk_) {
        if (failedCallback) {
            failedCallback();
        }
        return;
    }
    const auto id = sdk_->requestPublishPermissions(permissions);
    // Anything but the "updated" event goes to the failure callback, the time-out (null event)
    // included. Both callbacks are copied into the waiter and may be empty, hence the tests before
    // each call.
    await(id, [sucessCallback, failedCallback](const fw::SocialEvent* e) {
        if (e && e->type == fw::SocialEvent::kPublishPermissionsUpdated) {
            if (sucessCallback) {
                sucessCallback();
            }
        } else if (failedCallback) {
            failedCallback();
        }
    });
}

bool Facebook::hasDeclinePermission(const std::string& permission) {
    if (!sdk_) {
        return false;
    }
    for (const auto& p : sdk_->declinedPermissions()) {
        if (p == permission) {
            return true;
        }
    }
    return false;
}

bool Facebook::getMyProfile(std::function<void(const Json&)> successCallback,
                            std::function<void(const std::optional<Json>&)> errorCallback) {
    // The order decides what is reported: a missing client is traced and dispatched as FB_ERROR,
    // while a closed session just returns false.
    if (!present("") || !sessionOpen()) {
        return false;
    }
    trace("retrieve MyProfile");
    const auto id = sdk_->requestProfile("first_name");
    activity(FB_SENT);
    await(id, [this, successCallback, errorCallback](const fw::SocialEvent* e) {
        // Captures by reference, which holds because it is used only while the waiter is running.
        auto fail = [&](const std::optional<Json>& error) {
            if (errorCallback) {
                errorCallback(error);
            }
        };
        if (!e) {
            trace("profile time-out");
            fail(std::nullopt);
            return;
        }
        if (e->type != fw::SocialEvent::kRequestResponse) {
            fail(errorRecord(*e));
            return;
        }
        activity(FB_RECEIVED);
        auto reply = parse(e->jsonData);
        // Each part relies on the one before it: the reply must have parsed, then be an object,
        // then hold the three texts. Only after that can the id be read below without a type
        // exception.
        if (!reply || !reply->is_object() || !isText(*reply, "id") || !isText(*reply, "name") ||
            !isText(*reply, "first_name")) {
            trace("malformed profile reply refused");
            fail(malformed("malformed profile reply"));
            return;
        }
        if (!isValidId((*reply)["id"].get<std::string>())) {
            trace("profile with an unsafe id refused");
            fail(malformed("unsafe account id"));
            return;
        }
        if (successCallback) {
            successCallback(*reply);
        }
    });
    return true;
}

bool Facebook::getFriendsFacebook(std::function<void(const std::vector<FriendItem>&)> callBack,
                                  Callback errorCallback) {
    if (!present("") || !sessionOpen()) {
        return false;
    }
    trace("getting friends");
    const auto id = sdk_->requestFriends("installed,first_name");
    trace("sent friend list request.");
    await(id, [this, callBack, errorCallback](const fw::SocialEvent* e) {
        auto fail = [&](const std::string& why) {
            trace(why);
            if (errorCallback) {
                errorCallback();
            }
        };
        if (!e) {
            fail("friend list time-out");
            return;
        }
        if (e->type != fw::SocialEvent::kRequestResponse) {
            fail("friend list failed errorCode " + std::to_string(e->errorCode));
            return;
        }
        auto reply = parse(e->jsonData);
        // Points into reply and does not copy the list, so reply has to live until the loop below
        // is done. It stays null for text that is not JSON, for a non-object and for a missing or
        // non-array "data".
        const Json* data = nullptr;
        if (reply && reply->is_object()) {
            auto it = reply->find("data");
            if (it != reply->end() && it->is_array()) {
                data = &*it;
            }
        }
        if (!data) {
            fail("malformed friend list refused");
            return;
        }
        // Checked before anything is copied. 5000 entries still pass; 5001 are refused as a whole,
        // not cut short.
        if (data->size() > MAX_LIST_ENTRIES) {
            fail("friend list too long, refused");
            return;
        }
        std::vector<FriendItem> friends;
        for (const auto& entry : *data) {
            // One bad entry refuses the whole list, so the callback gets a complete list or is not
            // called at all. An empty list is valid and is passed on empty.
            if (!entry.is_object() || !isText(entry, "id") || !isValidId(entry["id"].get<std::string>())) {
                fail("friend list with a malformed or unsafe id refused");
                return;
            }
            FriendItem item;
            item.id = entry["id"].get<std::string>();
            // Both fields are optional and copied as they are, whatever their type. A missing one
            // leaves no key in properties, so readers must test for it.
            for (const char* key : {"first_name", "installed"}) {
                if (auto v = entry.find(key); v != entry.end()) {
                    item.properties[key] = *v;
                }
            }
            friends.push_back(std::move(item));
        }
        if (callBack) {
            callBack(friends);
        }
    });
    return true;
}

bool Facebook::getScores(std::function<void(const std::string&)> successCallback,
                         std::function<void(const std::string&)> errorCallback) {
    if (!present("Retrieve Score") || !sessionOpen()) {
        return false;
    }
    // With an empty id the path below would be "/scores" and name no application. Init has to run
    // first; the id "123" gives "123/scores".
    if (appID_.empty()) {
        trace("no application id: the scores cannot be read");
        return false;
    }
    const std::string path = appID_ + "/scores";
    const auto id = sdk_->graphRequest(path, "GET", {{"fields", "score"}}, "");
    activity(FB_SENT);
    await(id, [this, successCallback, errorCallback](const fw::SocialEvent* e) {
        if (e && e->type == fw::SocialEvent::kRequestResponse) {
            activity(FB_RECEIVED);
            if (successCallback) {
                successCallback(e->jsonData);
            }
            return;
        }
        activity(FB_ERROR);
        trace(e ? "scores failed errorCode " + std::to_string(e->errorCode) : std::string("scores time-out"));
        if (errorCallback) {
            // After a failure the caller gets the event's JSON text; after the time-out there is
            // no event to read from, hence the empty text.
            errorCallback(e ? e->jsonData : std::string());
        }
    });
    return true;
}

void Facebook::postScore(std::int64_t score, std::function<void(const Json&)> successCallback,
                         std::function<void(const std::string&)> errorCallback) {
    if (!present("postScore")) {
        return;
    }
    // Without a session the score travels through reloggingFacebook, which calls this method again
    // once the login has worked. The callbacks can be moved because this call returns right after.
    if (!sdk_->isSessionOpen()) {
        activity(FB_ERROR);
        reloggingFacebook(score, std::move(successCallback), std::move(errorCallback));
        return;
    }
    activity(FB_SENT);
    const auto id = sdk_->graphRequest("me/scores", "POST", {{"score", std::to_string(score)}},
                                       PERMISSION_PUBLISH_ACTIONS);
    await(id, [this, successCallback, errorCallback](const fw::SocialEvent* e) {
        if (e && e->type == fw::SocialEvent::kRequestResponse) {
            activity(FB_RECEIVED);
            scorePostedSignal.dispatch();
            if (successCallback) {
                // A reply that is not JSON still counts as a posted score; the callback then gets
                // a JSON null and must be ready for it.
                successCallback(parse(e->jsonData).value_or(Json()));
            }
            return;
        }
        activity(FB_ERROR);
        trace(e ? "score post failed errorCode " + std::to_string(e->errorCode)
                : std::string("score post time-out"));
        if (errorCallback) {
            errorCallback(e ? e->userErrorMessage : std::string());
        }
    });
}

void Facebook::reloggingFacebook(std::int64_t score, std::function<void(const Json&)> successCallback,
                                 std::function<void(const std::string&)> errorCallback) {
    if (!present("")) {
        return;
    }
    activity(FB_SENT);
    const auto id = sdk_->login("basic_info");
    trace("logging in");
    await(id, [this, score, successCallback, errorCallback](const fw::SocialEvent* e) {
        // The open session is required as well as the event: postScore would otherwise find no
        // session and log in again, over and over. sdk_ is tested anew because setSocialNetwork
        // can replace it with null while the login is waiting.
        if (e && e->type == fw::SocialEvent::kLoggedIn && sdk_ && sdk_->isSessionOpen()) {
            activity(FB_RECEIVED);
            postScore(score, successCallback, errorCallback);
            return;
        }
        // One login at most: the post is given up and its caller hears it.
        activity(FB_ERROR);
        trace(e ? "re-login " + e->type : std::string("re-login time-out"));
        if (errorCallback) {
            errorCallback(e ? e->userErrorMessage : std::string());
        }
    });
}

bool Facebook::getRequests(std::function<void(const std::string&)> callback) {
    if (!present("") || !sessionOpen()) {
        return false;
    }
    const auto id = sdk_->graphRequest("me/apprequests", "GET", {{"fields", "id,from"}}, "");
    activity(FB_SENT);
    await(id, [this, callback](const fw::SocialEvent* e) {
        activity(FB_RECEIVED);
        if (e && e->type == fw::SocialEvent::kRequestResponse && callback) {
            callback(e->jsonData);
        }
    });
    return true;
}

FBGraphRequest Facebook::deleteGraphRequest(const std::string& facebookRequestId) const {
    return FBGraphRequest(facebookRequestId, "DELETE", Json::object());
}

bool Facebook::deleteRequest(const std::string& facebookRequestId, std::function<void(bool)> callback) {
    if (!present("") || !sessionOpen()) {
        return false;
    }
    // The id becomes the graph path of a DELETE, so it is checked before anything is sent or
    // announced.
    if (!isValidId(facebookRequestId)) {
        trace("delete of an unsafe request id refused");
        return false;
    }
    activity(FB_SENT);
    const auto id = sdk_->graphRequest(facebookRequestId, "DELETE", Json::object(), "");
    await(id, [this, callback](const fw::SocialEvent* e) {
        activity(FB_RECEIVED);
        bool deleted = false;
        if (e && e->type == fw::SocialEvent::kRequestResponse) {
            auto reply = parse(e->jsonData);
            // Only a bare true or the text "true" counts as deleted. A reply that does not parse,
            // a failure and the time-out all give false, and the callback still runs.
            deleted = reply && ((reply->is_boolean() && reply->get<bool>()) ||
                                (reply->is_string() && reply->get<std::string>() == "true"));
        }
        trace(std::string("delete request ") + (deleted ? "done" : "not done"));
        if (callback) {
            callback(deleted);
        }
    });
    return true;
}

void Facebook::logout() {
    if (!present("") || !sessionOpen()) {
        return;
    }
    sdk_->logout();
    activity(FB_SENT);
    trace("FB : logout");
}

FBGraphRequest Facebook::beatFriendRequest(const std::string& facebookID) const {
    // The action path is built from the namespace given to init: "demo" gives "me/demo:beat". The
    // method only builds the request, so it can be sent at once or put into the queue.
    return FBGraphRequest("me/" + appNamespace_ + ":beat", "POST", Json{{"profile", facebookID}},
                          PERMISSION_PUBLISH_ACTIONS);
}

FBGraphRequest Facebook::finishRaceRequest(std::int64_t score) const {
    // Needs both init, for the namespace, and setLinks, for the race page. The score is sent as
    // text, as in postScore.
    return FBGraphRequest("me/" + appNamespace_ + ":finish", "POST",
                          Json{{"score", std::to_string(score)}, {"race", raceObjectUrl_}},
                          PERMISSION_PUBLISH_ACTIONS);
}

bool Facebook::beatFriend(const std::string& facebookID) {
    if (!present("") || !sessionOpen()) {
        return false;
    }
    if (!isValidId(facebookID)) {
        trace("beat of an unsafe id refused");
        return false;
    }
    trace("Graph posting...");
    sendQueued(beatFriendRequest(facebookID));
    trace("post complete.");
    return true;
}

bool Facebook::finishRace(std::int64_t score) {
    if (!present("") || !sessionOpen()) {
        return false;
    }
    trace("Graph posting...");
    sendQueued(finishRaceRequest(score));
    trace("post complete.");
    return true;
}

// Sends at once, bypassing graphRequestsQueue_, and registers no waiter, so the outcome shows only
// in the events and traces of onSdkEvent. Callers must have checked sdk_. Absent parameters become
// an empty object and absent permissions an empty text.
void Facebook::sendQueued(const FBGraphRequest& request) {
    sdk_->graphRequest(request.graphPath(), request.httpMethod(), request.params().value_or(Json::object()),
                       request.publishPermissions().value_or(""));
}

void Facebook::queueGraphRequest(const FBGraphRequest& graphRequest) {
    // The running request has already left the deque, so it needs its own comparison. Once its
    // outcome is in, an equal request can be queued again.
    if (queueInFlight_ && *queueInFlight_ == graphRequest) {
        return;
    }
    for (const auto& r : graphRequestsQueue_) {
        if (r == graphRequest) {
            return;
        }
    }
    graphRequestsQueue_.push_back(graphRequest);
}

void Facebook::proceedQueue() {
    if (queueRunning_) {
        return;  // the running request moves the queue on
    }
    // Also reached when the last queued request is done, so FB_RECEIVED here tells listeners that
    // the queue has run dry.
    if (graphRequestsQueue_.empty()) {
        trace("Facebook GraphRequestQueue empty");
        activity(FB_RECEIVED);
        return;
    }
    // Tested before anything is taken out, so the requests stay queued and can be sent once a
    // client is set.
    if (!sdk_) {
        trace("Facebook not supported");
        activity(FB_ERROR);
        return;
    }
    trace("proceed Queue : " + std::to_string(graphRequestsQueue_.size()));
    // Copied because pop_front destroys the original, while the request is still needed for the
    // send and for queueInFlight_.
    FBGraphRequest request = graphRequestsQueue_.front();
    graphRequestsQueue_.pop_front();
    // Set before the send and before FB_SENT goes out, so a listener that calls proceedQueue in
    // response does not start a second request.
    queueRunning_ = true;
    queueInFlight_ = request;
    const auto id = sdk_->graphRequest(request.graphPath(), request.httpMethod(),
                                       request.params().value_or(Json::object()),
                                       request.publishPermissions().value_or(""));
    activity(FB_SENT);
    await(id, [this](const fw::SocialEvent* e) {
        // Both must be cleared before proceedQueue is called below, which would otherwise return
        // at once and leave the queue standing.
        queueRunning_ = false;
        queueInFlight_.reset();
        if (!e) {
            trace("queued request time-out");
        } else if (e->type == fw::SocialEvent::kRequestFailed) {
            trace("queued request failed errorCode " + std::to_string(e->errorCode));
        }
        // Goes on after a failure or time-out too; the failed request is not put back. With two
        // requests queued, the outcome of the first sends the second, and the outcome of the
        // second finds the queue empty.
        proceedQueue();
    });
}

void Facebook::inviteFriends(const std::string&) {
    if (!sdk_) {
        return;
    }
    const auto id = sdk_->appInviteDialog(appLinkUrl_);
    // No session is needed and no callback is taken. A dialog event that is neither canceled nor
    // finished is traced as a failure with its code.
    await(id, [this](const fw::SocialEvent* e) {
        if (!e) {
            trace("The AppInvite Dialog has failed: time-out");
        } else if (e->type == fw::SocialEvent::kDialogCanceled) {
            trace("The AppInvite Dialog was canceled.");
        } else if (e->type == fw::SocialEvent::kDialogFinished) {
            trace("Successfully posted to AppInvite dialog.");
        } else {
            trace("The AppInvite Dialog has failed: errorCode " + std::to_string(e->errorCode));
        }
    });
}

void Facebook::logAppEvent(const std::string& name, const Json& params) {
    if (!present("")) {
        return;
    }
    sdk_->logAppEvent(name, params);
}

void Facebook::reset() {
    // Must come before sdk_ is cleared, since the listener is removed through it.
    if (sdk_) {
        sdk_->events.removeAllOf(this);
    }
    sdk_ = nullptr;
    // The timers run on a clock that outlives this call. One left running could later expire a new
    // operation that happens to have the same request id. The waiters are dropped without being
    // called, so their callers hear nothing.
    for (auto& [id, w] : waiting_) {
        w.timer.cancel();
    }
    waiting_.clear();
    graphRequestsQueue_.clear();
    queueInFlight_.reset();
    queueRunning_ = false;
    // Listeners of other objects go as well and must be added again after a reset. The two
    // addresses from setLinks are kept.
    eventDispatcher.removeEventListeners();
    scorePostedSignal.removeAll();
    clock_ = nullptr;
    isInit_ = false;
    appID_.clear();
    appNamespace_.clear();
}

}  // namespace zindo
