/*
 * Imitates a social network offline: session, permissions, graph requests, invitations and profile
 * pictures. Calls that return a request id take it from nextId() and pass respond() a callback;
 * the callback reads the scripted outcome, updates the state where needed and emits an event
 * carrying the same id. Graph requests go through graphRequest() to answerGraph(), which works on
 * the account, friends, scores and requests held in memory. The configuration supplies the
 * starting state, kept storage overrides it, and save() writes changes back. Pictures take a
 * separate path, from the mounted HTTP handler to picture().
 */
#include "platform/services/LocalSocialNetwork.h"

#include <algorithm>
#include <cctype>

#include "platform/log/LogChannel.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/AvatarPicture.h"

namespace fw {

namespace {

// A kept picture larger than this is not ours: it is made again.
constexpr std::size_t kMaxPictureBytes = 4u * 1024u * 1024u;

// The added comma makes the last item end like the others. Outer spaces are trimmed and blank
// items dropped, while inner spaces stay: " a, ,b c" gives "a" and "b c".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text + ",") {
        if (c == ',') {
            auto first = current.find_first_not_of(' ');
            auto last = current.find_last_not_of(' ');
            if (first != std::string::npos) {
                out.push_back(current.substr(first, last - first + 1));
            }
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// The set is already sorted and free of duplicates, so the same permissions always give the same
// text, whatever order they were granted in.
std::string joinList(const std::set<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

std::string upper(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is required: std::toupper is undefined for negative values,
        // which a plain char may hold for non-ASCII bytes.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Strings come back without JSON quotes and null becomes empty text; other values are written as
// JSON, so 12 gives "12" and true gives "true".
std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? std::string() : value.dump();
}

std::string queryOf(const nlohmann::json& params) {
    HttpClient::Query query;
    if (params.is_object()) {
        for (auto& [k, v] : params.items()) {
            query.emplace_back(k, textOf(v));
        }
    }
    return HttpClient::buildQuery(query);
}

}  // namespace

LocalSocialNetwork::LocalSocialNetwork(MainLoop& loop, std::shared_ptr<ServiceScript> script,
                                       LocalStorage* storage, UrlOpener* opener)
    : StandInService("social", loop, std::move(script)), opener_(opener) {
    // Runs before storage is read, so that the configured values serve as the fallbacks for
    // members missing from the kept state.
    loadConfig();
    if (storage != nullptr) {
        picturesFolder_ = storage->folder() / "social-pictures";
        state_ = storage->getLocal("fwSocial");
        const auto& d = state_->data();
        try {
            // value() falls back only when the key is missing; a value of an incompatible type
            // throws and ends in the catch below.
            sessionOpen_ = d.value("sessionOpen", sessionOpen_);
            playerScore_ = d.value("playerScore", playerScore_);
            actionCount_ = d.value("actionCount", 0);
            // A list that is missing or is not an array leaves the configured one in place,
            // whereas an array holding something other than strings throws.
            if (auto g = d.find("granted"); g != d.end() && g->is_array()) {
                granted_ = g->get<std::set<std::string>>();
            }
            if (auto g = d.find("declined"); g != d.end() && g->is_array()) {
                declined_ = g->get<std::set<std::string>>();
            }
            if (auto r = d.find("requests"); r != d.end() && r->is_array()) {
                requests_ = *r;
            }
        } catch (const nlohmann::json::exception& e) {
            static const LogChannel log("LocalSocialNetwork");
            log.warning(std::string("fwSocial.json: ") + e.what() + "; its kept state is not used");
            // A kept state of the wrong shape: the configured defaults stand.
            loadConfig();
            // loadConfig() does not set these two, so they are reset by hand. A score of -1 means
            // the player has none, and scoresList() then leaves the player out.
            playerScore_ = -1;
            actionCount_ = 0;
        }
    }
}

void LocalSocialNetwork::loadConfig() {
    const auto& c = config();
    auto person = [](const nlohmann::json& j) {
        Person p;
        p.id = j.value("id", "");
        p.name = j.value("name", "");
        // Without "first_name", the text before the first space is used: "A B" gives "A". For a
        // name with no space, find() returns npos and substr() yields the whole name.
        p.firstName = j.value("first_name", p.name.substr(0, p.name.find(' ')));
        // A negative score marks a person without one; scoresList() skips such friends.
        p.score = j.value("score", -1.0);
        p.installed = j.value("installed", true);
        return p;
    };
    account_ = person(c.value(
        "account", nlohmann::json{{"id", "10001"}, {"name", "Camille Martin"}, {"first_name", "Camille"}}));
    nlohmann::json friends =
        c.value("friends", nlohmann::json::array({
                               {{"id", "10002"}, {"name", "Léo Bernard"}, {"score", 1840}},
                               {{"id", "10003"}, {"name", "Inès Petit"}, {"score", 1210}},
                               {{"id", "10004"}, {"name", "Hugo Moreau"}, {"score", 760}},
                               {{"id", "10005"}, {"name", "Jade Laurent"}, {"score", 320}},
                           }));
    // The constructor may call this a second time after unusable kept state, and without clearing,
    // the friends would be listed twice.
    friends_.clear();
    for (const auto& f : friends) {
        friends_.push_back(person(f));
    }
    requests_ = c.value("requests", nlohmann::json::array({{{"id", "50001"}, {"from", "10003"}}}));
    if (auto g = c.find("granted"); g != c.end() && g->is_array()) {
        granted_ = g->get<std::set<std::string>>();
    }
    if (auto g = c.find("declined"); g != c.end() && g->is_array()) {
        declined_ = g->get<std::set<std::string>>();
    }
    sessionOpen_ = c.value("sessionOpen", false);
}

void LocalSocialNetwork::save() {
    if (!state_) {
        return;
    }
    auto& d = state_->data();
    d["sessionOpen"] = sessionOpen_;
    d["playerScore"] = playerScore_;
    d["actionCount"] = actionCount_;
    d["granted"] = granted_;
    d["declined"] = declined_;
    d["requests"] = requests_;
    try {
        state_->flush();
    } catch (const StorageError&) {
        // The session survives in memory; a later change writes again.
    }
}

void LocalSocialNetwork::emit(SocialEvent event) {
    announce(events, event);
}

// Builds a failure event in which each error field comes from the scripted data if present and
// otherwise from a default that may depend on the outcome.
void LocalSocialNetwork::fail(const std::string& type, const ScriptedAnswer& answer,
                              const std::string& graphPath, RequestId id) {
    SocialEvent e;
    e.type = type;
    e.requestId = id;
    e.graphPath = graphPath;
    // With no scripted code, a cancelled call reports 4201 and any other failure 1; a scripted
    // code wins in both cases.
    e.errorCode = answer.data.value("errorCode", answer.outcome == ServiceOutcome::Cancel ? 4201 : 1);
    e.errorMessage = answer.data.value("errorMessage", answer.outcome == ServiceOutcome::Cancel
                                                           ? "cancelled"
                                                           : "the social network did not answer");
    e.userErrorMessage = answer.data.value("userErrorMessage", "Connexion impossible pour le moment.");
    e.shouldNotifyUser = answer.data.value("shouldNotifyUser", false);
    emit(e);
}

bool LocalSocialNetwork::isSupported() const {
    return config().value("supported", true);
}

void LocalSocialNetwork::init(const std::string& appId, const std::string& appNamespace, const std::string&) {
    record("init");
    appId_ = appId;
    appNamespace_ = appNamespace;
}

bool LocalSocialNetwork::isSessionOpen() const {
    return sessionOpen_;
}

SocialNetwork::RequestId LocalSocialNetwork::login(const std::string& readPermissions) {
    const RequestId id = nextId();
    // The callback holds copies of the permissions and the id, because the caller's string may be
    // gone by the time the answer is handled.
    respond("login", [this, readPermissions, id](const ScriptedAnswer& a) {
        if (a.outcome == ServiceOutcome::Success) {
            sessionOpen_ = true;
            // New permissions are added to those already granted, and granting one withdraws an
            // earlier refusal. With "email" granted, a login asking for "user_friends" reports
            // "email,user_friends".
            for (const auto& p : splitList(readPermissions)) {
                granted_.insert(p);
                declined_.erase(p);
            }
            save();
            SocialEvent e;
            e.type = SocialEvent::kLoggedIn;
            e.requestId = id;
            e.permissions = joinList(granted_);
            emit(e);
        } else {
            // A login that does not succeed leaves the session and the permissions as they were,
            // so nothing is saved here.
            SocialEvent e;
            e.requestId = id;
            e.type =
                a.outcome == ServiceOutcome::Cancel ? SocialEvent::kLoginCanceled : SocialEvent::kLoginFailed;
            e.errorMessage =
                a.data.value("errorMessage", a.outcome == ServiceOutcome::Cancel ? "" : "login failed");
            emit(e);
        }
    });
    return id;
}

void LocalSocialNetwork::logout() {
    // Closing the session takes effect at once, as on the device; the notice follows on the loop.
    sessionOpen_ = false;
    save();
    // The scripted outcome is ignored: the session is already closed, so the event is kLoggedOut
    // in every case. The granted permissions are kept for the next login, and
    // isPermissionGranted() denies them until then.
    respond("logout", [this](const ScriptedAnswer&) {
        SocialEvent e;
        e.type = SocialEvent::kLoggedOut;
        emit(e);
    });
}

SocialNetwork::RequestId LocalSocialNetwork::refreshPermissions() {
    const RequestId id = nextId();
    respond("refreshPermissions", [this, id](const ScriptedAnswer& a) {
        SocialEvent e;
        e.requestId = id;
        // The session is tested when the answer is handled, so a logout made in the meantime turns
        // a scripted success into "no open session".
        if (a.outcome == ServiceOutcome::Success && sessionOpen_) {
            e.type = SocialEvent::kReadPermissionsUpdated;
            e.permissions = joinList(granted_);
        } else {
            e.type = SocialEvent::kReadPermissionsFailed;
            e.errorMessage = sessionOpen_ ? "refresh failed" : "no open session";
        }
        emit(e);
    });
    return id;
}

SocialNetwork::RequestId LocalSocialNetwork::requestPublishPermissions(const std::string& permissions) {
    const RequestId id = nextId();
    respond("requestPublishPermissions", [this, permissions, id](const ScriptedAnswer& a) {
        SocialEvent e;
        e.requestId = id;
        // A scripted success with a closed session takes the failure branch too, and then neither
        // list changes.
        if (a.outcome == ServiceOutcome::Success && sessionOpen_) {
            for (const auto& p : splitList(permissions)) {
                granted_.insert(p);
                declined_.erase(p);
            }
            e.type = SocialEvent::kPublishPermissionsUpdated;
        } else {
            // Only a cancel counts as a refusal by the player; a plain failure leaves declined_
            // untouched, so declinedPermissions() does not report it.
            if (a.outcome == ServiceOutcome::Cancel) {
                for (const auto& p : splitList(permissions)) {
                    declined_.insert(p);  // the player said no in the dialog
                }
            }
            e.type = SocialEvent::kPublishPermissionsFailed;
            e.errorMessage = a.outcome == ServiceOutcome::Cancel ? "declined" : "permission request failed";
        }
        save();
        // The event carries the complete granted list, on failure as well as on success, not just
        // the permissions asked for.
        e.permissions = joinList(granted_);
        emit(e);
    });
    return id;
}

bool LocalSocialNetwork::isPermissionGranted(const std::string& permission) const {
    // granted_ outlives the session, so both conditions are needed: after logout() no permission
    // counts as granted.
    return sessionOpen_ && granted_.count(permission) > 0;
}

std::vector<std::string> LocalSocialNetwork::declinedPermissions() const {
    return {declined_.begin(), declined_.end()};
}

SocialNetwork::RequestId LocalSocialNetwork::requestProfile(const std::string& fields) {
    // The fields reach the event only as part of graphPathQuery; answerGraph() does not use them
    // to choose what it returns.
    return graphRequest("me", "GET", {{"fields", fields}}, "");
}

SocialNetwork::RequestId LocalSocialNetwork::requestFriends(const std::string& fields) {
    return graphRequest("me/friends", "GET", {{"fields", fields}}, "");
}

// Looks at the account first, then at the friends. The pointer leads into this object's own
// members, so it must not be kept across loadConfig(), which refills friends_. Returns null for an
// unknown id.
const LocalSocialNetwork::Person* LocalSocialNetwork::findPerson(const std::string& id) const {
    if (id == account_.id) {
        return &account_;
    }
    for (const auto& f : friends_) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

nlohmann::json LocalSocialNetwork::scoresList() const {
    std::vector<std::pair<double, const Person*>> listed;
    for (const auto& f : friends_) {
        if (f.installed && f.score >= 0) {
            listed.emplace_back(f.score, &f);
        }
    }
    if (playerScore_ >= 0) {
        listed.emplace_back(playerScore_, &account_);
    }
    // Highest score first. The sort is stable and the player is added last, so a friend with an
    // equal score stays ahead: friends at 1840 and 1210 and a player at 1210 come out in exactly
    // that order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    nlohmann::json data = nlohmann::json::array();
    for (const auto& [score, p] : listed) {
        nlohmann::json shown = score;
        // A double that survives the round trip through an integer is whole: 1840.0 is shown as
        // 1840, while 12.5 stays as it is.
        if (score == static_cast<double>(static_cast<std::int64_t>(score))) {
            shown = static_cast<std::int64_t>(score);  // whole scores read as integers
        }
        data.push_back({{"score", shown},
                        {"user", {{"id", p->id}, {"name", p->name}}},
                        {"application", {{"id", appId_}}}});
    }
    return {{"data", data}};
}

// Answers one graph call from the state in memory. The checks run in order: open session,
// publishing permission, then the known routes, with anything left over refused. An empty result
// means refusal, and failure then holds the reason; on success failure is not touched.
std::optional<nlohmann::json> LocalSocialNetwork::answerGraph(const std::string& rawPath,
                                                              const std::string& rawMethod,
                                                              const nlohmann::json& params,
                                                              SocialEvent& failure) {
    std::string path = rawPath;
    // Leading slashes are dropped so that "/me" and "me" reach the same route. The method is
    // compared in upper case, but the path stays case-sensitive.
    while (!path.empty() && path.front() == '/') {
        path.erase(path.begin());
    }
    const std::string method = upper(rawMethod);
    // Fills in failure and returns the empty result, so that a branch can refuse in a single
    // return statement.
    auto refuse = [&](int code, const std::string& message) -> std::optional<nlohmann::json> {
        failure.errorCode = code;
        failure.errorMessage = message;
        failure.userErrorMessage = "Action impossible pour le moment.";
        return std::nullopt;
    };
    if (!sessionOpen_) {
        return refuse(2500, "An active session is required for this request");
    }
    const bool publishing = method == "POST";
    // Applies to each POST before its path is looked at, so even an unknown path gets code 200
    // when the permission is missing. DELETE needs only the open session.
    if (publishing && !isPermissionGranted("publish_actions")) {
        return refuse(200, "(#200) Requires extended permission: publish_actions");
    }
    if (method == "GET" && path == "me") {
        return nlohmann::json{
            {"id", account_.id}, {"name", account_.name}, {"first_name", account_.firstName}};
    }
    if (method == "GET" && path == "me/friends") {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& f : friends_) {
            data.push_back({{"id", f.id}, {"first_name", f.firstName}, {"installed", f.installed}});
        }
        return nlohmann::json{{"data", data}};
    }
    if (method == "GET" && path == appId_ + "/scores") {
        return scoresList();
    }
    if (method == "POST" && path == "me/scores") {
        const auto it = params.find("score");
        double score = -1;
        if (it != params.end()) {
            try {
                // Accepts a number or text holding one. std::stod throws on text such as "abc",
                // which then counts as -1, the same as a missing score.
                score = it->is_number() ? it->get<double>() : std::stod(textOf(*it));
            } catch (const std::exception&) {
                score = -1;
            }
        }
        // Written as a negation so that NaN is refused too: every comparison with NaN is false,
        // and score < 0 would let it through.
        if (!(score >= 0)) {
            return refuse(100, "(#100) score must be a number >= 0");
        }
        // The new score replaces the old one even when it is lower; no best score is kept.
        playerScore_ = score;
        save();
        return nlohmann::json{{"success", true}};
    }
    if (method == "GET" && path == "me/apprequests") {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& r : requests_) {
            const Person* from = findPerson(r.value("from", ""));
            nlohmann::json entry = {{"id", r.value("id", "")}};
            // A sender who is neither the account nor a friend cannot be described, so the request
            // is still listed but without "from".
            if (from != nullptr) {
                entry["from"] = {{"id", from->id}, {"name", from->name}};
            }
            data.push_back(entry);
        }
        return nlohmann::json{{"data", data}};
    }
    // A DELETE path without a slash is taken as a request id. Deleting "50001" removes that
    // request and answers true; a second attempt finds nothing and is refused with code 100.
    if (method == "DELETE" && path.find('/') == std::string::npos) {
        auto it = std::find_if(requests_.begin(), requests_.end(),
                               [&](const nlohmann::json& r) { return r.value("id", "") == path; });
        if (it == requests_.end()) {
            return refuse(100, "(#100) Unknown request id");
        }
        requests_.erase(it);
        save();
        return nlohmann::json(true);
    }
    // Matches published actions such as "me/app:verb": rfind with position 0 tests only the start
    // of the path, and the colon sets actions apart from other paths under "me/".
    if (method == "POST" && path.rfind("me/", 0) == 0 && path.find(':') != std::string::npos) {
        ++actionCount_;
        save();
        // The first action gets id "900001". The count is saved with the state, so numbering
        // continues after a restart when storage is present.
        return nlohmann::json{{"id", std::to_string(900000 + actionCount_)}};
    }
    return refuse(2500, "Unknown path components: /" + path);
}

SocialNetwork::RequestId LocalSocialNetwork::graphRequest(const std::string& path, const std::string& method,
                                                          const nlohmann::json& params, const std::string&) {
    const RequestId id = nextId();
    // The script can answer profile and friends requests separately; all other paths share the
    // call name "graph".
    std::string call = path == "me" ? "profile" : path == "me/friends" ? "friends" : "graph";
    respond(call, [this, path, method, params, id](const ScriptedAnswer& a) {
        if (a.outcome != ServiceOutcome::Success) {
            fail(SocialEvent::kRequestFailed, a, path, id);
            return;
        }
        SocialEvent e;
        e.requestId = id;
        e.graphPath = path;
        e.graphPathQuery = queryOf(params);
        // A scripted text bypasses answerGraph(), so neither the session nor the permissions are
        // checked and no state changes.
        if (auto text = a.data.find("replyText"); text != a.data.end() && text->is_string()) {
            e.type = SocialEvent::kRequestResponse;  // a scripted body, sent as it stands
            e.jsonData = text->get<std::string>();
            emit(e);
            return;
        }
        // The call is carried out before a scripted "reply" is considered, so its state changes
        // happen and its refusals stand; the script can replace only a successful body. The event
        // itself is passed as failure, which puts the reasons for a refusal straight into it.
        auto reply = answerGraph(path, method, params, e);
        if (auto scripted = a.data.find("reply"); reply && scripted != a.data.end()) {
            reply = *scripted;
        }
        e.type = reply ? SocialEvent::kRequestResponse : SocialEvent::kRequestFailed;
        if (reply) {
            e.jsonData = reply->dump();
        }
        emit(e);
    });
    return id;
}

SocialNetwork::RequestId LocalSocialNetwork::appInviteDialog(const std::string&) {
    const RequestId id = nextId();
    respond("appInvite", [this, id](const ScriptedAnswer& a) {
        SocialEvent e;
        e.requestId = id;
        e.dialogType = "appinvite";
        switch (a.outcome) {
            case ServiceOutcome::Success:
                e.type = SocialEvent::kDialogFinished;
                e.jsonData = R"({"didComplete":true})";
                break;
            case ServiceOutcome::Cancel:
                e.type = SocialEvent::kDialogCanceled;
                break;
            // Any outcome other than success or cancel is reported as a dialog that failed.
            default:
                e.type = SocialEvent::kDialogFailed;
                e.errorMessage = a.data.value("errorMessage", "the invite dialog could not open");
                break;
        }
        emit(e);
    });
    return id;
}

void LocalSocialNetwork::logAppEvent(const std::string& name, const nlohmann::json&) {
    record("logAppEvent");
    // Only the name is kept, in memory; save() does not write this list.
    appEvents_.push_back(name);
}

void LocalSocialNetwork::presentPage(const std::string& pageUrl) {
    // Recorded first, so the call shows up even when there is no opener to show the page.
    record("presentPage");
    if (opener_ != nullptr) {
        opener_->open(pageUrl);
    }
}

std::string LocalSocialNetwork::graphBaseUrl() const {
    return kBaseUrl;
}

// Serves addresses of the form base/id/picture with an optional query, and returns nothing for
// other addresses or unknown people. For "10002/picture?type=large" the id is "10002", the size
// 200 and the kept file "10002-large.png".
std::optional<std::vector<std::uint8_t>> LocalSocialNetwork::picture(const std::string& url) {
    const std::string prefix = std::string(kBaseUrl) + "/";
    if (url.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::string rest = url.substr(prefix.size());
    std::string query;
    if (auto q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    auto slash = rest.find('/');
    if (slash == std::string::npos || rest.substr(slash) != "/picture") {
        return std::nullopt;
    }
    const Person* person = findPerson(rest.substr(0, slash));
    if (person == nullptr) {
        return std::nullopt;
    }
    std::string type = "square";
    if (auto t = query.find("type="); t != std::string::npos) {
        // In "type=large&x=1" the value starts at 5 and the "&" is at 10, so 5 characters are
        // taken. Without an "&" the count becomes huge and substr() stops at the end of the text.
        type = query.substr(t + 5, query.find('&', t) - (t + 5));
    }
    int size = type == "large" ? 200 : type == "normal" ? 100 : 50;
    // Unknown types share the "square" picture of size 50. The replacement must come before the
    // file name is built, so that text from the query never becomes part of a path.
    if (type != "small" && type != "normal" && type != "large") {
        type = "square";
    }
    std::filesystem::path file;
    // Without a pictures folder, or with an id that is not usable as a file name, file stays empty
    // and the picture is made anew on each request.
    if (!picturesFolder_.empty() && LocalStorage::isSafeName(person->id)) {
        file = picturesFolder_ / (person->id + "-" + type + ".png");
        // Read and written without following links: a link planted there is replaced by our own picture.
        if (auto kept = DataFile::read(file, kMaxPictureBytes)) {
            return std::vector<std::uint8_t>(kept->begin(), kept->end());
        }
    }
    auto bytes = AvatarPicture::png(person->id, size);
    if (!file.empty()) {
        std::error_code ec;
        // The error code overload does not throw when the folder cannot be created, so the picture
        // just made can still be returned.
        std::filesystem::create_directories(picturesFolder_, ec);
        DataFile::replace(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return bytes;
}

void LocalSocialNetwork::mountPictures(HttpClient& http) {
    // The handler may be called after this object is gone. It therefore holds its own copy of the
    // watch and tests it before using this.
    const AliveToken::Watch alive = aliveToken();
    http.mount(std::string(kBaseUrl) + "/",
               [this, alive](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
                   if (!alive) {
                       return std::nullopt;  // the stand-in is gone; its pictures with it
                   }
                   return picture(url);
               });
}

}  // namespace fw
