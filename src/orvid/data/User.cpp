/*
 * Turns JSON texts from the social network into the player's in-memory ranking, request marks and
 * invite suggestions. A scores text is first read whole by readScores, and only a fully accepted
 * one reaches the player's record or the friends list. addFriends then builds new Friend records,
 * while updateFriendsScore keeps the known ones along with their pending request ids. Requests are
 * matched against that same list, so a ranking has to be loaded before updateFriendsWithRequests
 * can mark anyone.
 */
#include "orvid/data/User.h"

#include <algorithm>
#include <cmath>

#include "debug/Debug.h"
#include "orvid/services/facebook/FacebookPictureManager.h"
#include "platform/core/JsonText.h"
#include "platform/core/Random.h"

namespace zindo::orvid {

User::User() : Friend() {}

// Entries are appended as they pass, so after a false return the vector may hold the items before
// the bad one; both callers drop it in that case.
bool User::readScores(const std::string& jsonData, std::vector<Entry>& entries) {
    auto json = fw::JsonText::parseOrDiscarded(jsonData);
    if (json.is_discarded() || !json.is_object()) {
        Debug::log("[User] scores list refused: not a JSON object");
        return false;
    }
    auto data = json.find("data");
    if (data == json.end() || !data->is_array()) {
        Debug::log("[User] scores list refused: no data list");
        return false;
    }
    if (data->size() > Facebook::MAX_LIST_ENTRIES) {
        Debug::log("[User] scores list refused: too many entries");
        return false;
    }
    for (const auto& item : *data) {
        if (!item.is_object()) {
            Debug::log("[User] scores list refused: an entry is not an object");
            return false;
        }
        auto score = item.find("score");
        auto user = item.find("user");
        // The tests run left to right: get<double> throws on a text score, so is_number has to
        // come before it.
        if (score == item.end() || !score->is_number() || !std::isfinite(score->get<double>()) ||
            user == item.end() || !user->is_object()) {
            Debug::log("[User] scores list refused: an entry lacks its score or user");
            return false;
        }
        auto id = user->find("id");
        auto name = user->find("name");
        if (id == user->end() || !id->is_string() || name == user->end() || !name->is_string()) {
            Debug::log("[User] scores list refused: an entry lacks its user id or name");
            return false;
        }
        // One bad id refuses the whole list, unlike the requests reader, which skips single
        // entries.
        if (!Facebook::isValidId(id->get<std::string>())) {
            Debug::log("[User] scores list refused: an unsafe user id");
            return false;
        }
        entries.push_back({id->get<std::string>(), name->get<std::string>(), score->get<double>()});
    }
    return true;
}

// A new record knows nothing of earlier requests, so the date noted by saveFriend is put back from
// data_; a missing or non-numeric date sets nothing.
std::shared_ptr<Friend> User::makeFriend(const Entry& entry, std::int32_t position) const {
    auto f = std::make_shared<Friend>(entry.name, entry.id, entry.score, position);
    if (auto friends = data_.find("friends"); friends != data_.end() && friends->is_object()) {
        if (auto date = friends->find(entry.id); date != friends->end() && date->is_number()) {
            f->setRequestSentDate(date->get<double>());
        }
    }
    FacebookPictureManager::getInstance().getTexture(*f, FacebookPictureManager::SIZE_SQUARE, true);
    return f;
}

bool User::addFriends(const std::string& jsonData) {
    std::vector<Entry> entries;
    if (!readScores(jsonData, entries)) {
        return false;
    }
    std::vector<std::shared_ptr<Friend>> list;
    std::int32_t position = 1;
    // Ranks follow the order of the text and the scores are not compared: entries with scores 50
    // and 90, in that order, get positions 1 and 2. If the player is not listed, the old score and
    // position stay.
    for (const auto& entry : entries) {
        if (entry.id == id()) {
            setScore(entry.score);
            setPosition(position);
        }
        list.push_back(makeFriend(entry, position));
        ++position;
    }
    friends_ = std::move(list);
    return true;
}

bool User::updateFriendsScore(const std::string& jsonData) {
    std::vector<Entry> entries;
    if (!readScores(jsonData, entries)) {
        return false;
    }
    std::int32_t position = 1;
    for (const auto& entry : entries) {
        if (entry.id == id()) {
            setScore(entry.score);
            setPosition(position);
        }
        // A known record is changed in place, so whoever holds its pointer sees the new score and
        // rank; its name is left as it was.
        if (auto known = getFriendByFBID(entry.id)) {
            known->setScore(entry.score);
            known->setPosition(position);
        } else {
            friends_.push_back(makeFriend(entry, position));
        }
        ++position;
    }
    // Friends absent from the text keep their old position and can tie with a listed one. With A
    // 1, B 2, C 3 and a text listing C then A, the positions become C 1, A 2, B 2; the stable sort
    // then gives C, A, B, because A stood before B.
    std::stable_sort(friends_.begin(), friends_.end(),
                     [](const auto& a, const auto& b) { return a->position() < b->position(); });
    return true;
}

// Linear search giving the first match, or null when the id is not in the ranking;
// updateFriendsScore runs it once per entry.
std::shared_ptr<Friend> User::getFriendByFBID(const std::string& facebookID) const {
    for (const auto& f : friends_) {
        if (f->id() == facebookID) {
            return f;
        }
    }
    return nullptr;
}

void User::saveProperty(const std::string& name, const nlohmann::json& value) {
    data_[name] = value;
}

// Only data_ is changed: Friend records already built keep their date, and makeFriend reads the
// new one when it next builds a record for this id. A "friends" value that is not an object is
// replaced by an empty one first.
void User::saveFriend(const std::string& fbID, double date) {
    if (!data_.contains("friends") || !data_["friends"].is_object()) {
        data_["friends"] = nlohmann::json::object();
    }
    data_["friends"][fbID] = date;
}

void User::addFriendsToInvite(const std::vector<Facebook::FriendItem>& friends, fw::Random& random) {
    for (const auto& item : friends) {
        auto installed = item.properties.find("installed");
        // A missing or non-boolean "installed" counts as not installed, so such a friend can be
        // suggested.
        const bool hasIt =
            installed != item.properties.end() && installed->is_boolean() && installed->get<bool>();
        if (hasIt || !Facebook::isValidId(item.id)) {
            continue;
        }
        auto firstName = item.properties.find("first_name");
        std::string name =
            firstName != item.properties.end() && firstName->is_string() ? firstName->get<std::string>() : "";
        friendsToInvite_.push_back(std::make_shared<Friend>(name, item.id));
    }
    // Fisher-Yates shuffle from the end: with i = 5 and a draw of 0.5, j is 2, so slots 4 and 2
    // change places. The draw has to stay below 1, since 1 would give j = i, past the end on the
    // first pass.
    for (std::size_t i = friendsToInvite_.size(); i >= 1; --i) {
        const auto j = static_cast<std::size_t>(std::floor(random.nextDouble() * static_cast<double>(i)));
        std::swap(friendsToInvite_[i - 1], friendsToInvite_[j]);
    }
    if (friendsToInvite_.size() > NUM_INVITE_FRIENDS_DISPLAYED) {
        friendsToInvite_.resize(NUM_INVITE_FRIENDS_DISPLAYED);
    }
    // Pictures are asked for after the cut, so none is requested for a friend who was just
    // dropped.
    for (const auto& f : friendsToInvite_) {
        f->getImage(FacebookPictureManager::SIZE_SQUARE, true);
    }
}

bool User::updateFriendsWithRequests(const std::string& jsonData) {
    Debug::log("[User] updateFriendsWithRequests");
    auto json = fw::JsonText::parseOrDiscarded(jsonData);
    if (json.is_discarded() || !json.is_object() || !json.contains("data") || !json["data"].is_array() ||
        json["data"].size() > Facebook::MAX_LIST_ENTRIES) {
        Debug::log("[User] requests list refused: malformed");
        return false;
    }
    auto& facebook = Facebook::getInstance();
    for (const auto& entry : json["data"]) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
            !entry.contains("from") || !entry["from"].is_object() || !entry["from"].contains("id") ||
            !entry["from"]["id"].is_string()) {
            Debug::log("[User] request entry skipped: malformed");
            continue;
        }
        const std::string requestId = entry["id"].get<std::string>();
        if (!Facebook::isValidId(requestId)) {
            Debug::log("[User] request entry skipped: unsafe id");
            continue;
        }
        // A request from someone outside the ranking is passed over: it is neither noted nor
        // queued for deletion.
        auto sender = getFriendByFBID(entry["from"]["id"].get<std::string>());
        if (!sender) {
            continue;
        }
        // The first request of a friend wins. With r1 then r2 from one sender, r1 is noted and r2
        // queued for deletion; meeting r1 again later does nothing, because the ids are equal.
        if (!sender->pendingRequestID() || sender->pendingRequestID()->empty()) {
            sender->setPendingRequestID(requestId);
        } else if (*sender->pendingRequestID() != requestId) {
            facebook.queueGraphRequest(facebook.deleteGraphRequest(requestId));
        }
    }
    return true;
}

// An empty pending id counts as no request, as in updateFriendsWithRequests. The result keeps the
// ranking order.
std::vector<std::shared_ptr<Friend>> User::getFriendsWithRequest() const {
    std::vector<std::shared_ptr<Friend>> out;
    for (const auto& f : friends_) {
        if (f->pendingRequestID() && !f->pendingRequestID()->empty()) {
            out.push_back(f);
        }
    }
    return out;
}

}  // namespace zindo::orvid
