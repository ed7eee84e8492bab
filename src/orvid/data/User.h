#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvid/services/facebook/Friend.h"
#include "services/facebook/Facebook.h"

namespace fw {
class Random;
}

namespace zindo::orvid {

// The logged-in player: a Friend that also holds the friends of the application's scores list in its order
// (the ranking, the player's own entry included as a Friend of its own, with the listed score), the invite
// suggestions and, in memory only, the last score sent and the dates of requests sent to friends.
//
// The list readers (rankings, milestones, end-of-run popup) may keep the Friend records they got: replacing
// the list only drops the list's references.
class User : public Friend {
public:
    static constexpr std::size_t NUM_INVITE_FRIENDS_DISPLAYED = 5;

    User();

    const std::vector<std::shared_ptr<Friend>>& friends() const { return friends_; }
    void setFriends(std::vector<std::shared_ptr<Friend>> friends) { friends_ = std::move(friends); }

    // Rebuilds the list from a scores list text; false (the list and the player's record unchanged) when the
    // text is not a well-formed list: not JSON, "data" not an array, an entry without a numeric "score" or
    // a text "user" "id" and "name", an unsafe id, or more than Facebook::MAX_LIST_ENTRIES entries.
    bool addFriends(const std::string& jsonData);
    // Merges a scores list text into the list (same checks).
    bool updateFriendsScore(const std::string& jsonData);
    std::shared_ptr<Friend> getFriendByFBID(const std::string& facebookID) const;

    void saveProperty(const std::string& name, const nlohmann::json& value);
    void saveFriend(const std::string& fbID, double date);
    const nlohmann::json& data() const { return data_; }
    void setData(nlohmann::json data) { data_ = std::move(data); }

    // Appends the friends who do not have the application, shuffles all suggestions with `random` and keeps
    // the first NUM_INVITE_FRIENDS_DISPLAYED, each starting on its square picture.
    void addFriendsToInvite(const std::vector<Facebook::FriendItem>& friends, fw::Random& random);
    const std::vector<std::shared_ptr<Friend>>& friendsToInvite() const { return friendsToInvite_; }

    // Notes the requests received from friends of the list; a second request from the same friend is queued
    // for deletion on the social network (sent when the queue runs). False for a malformed text.
    bool updateFriendsWithRequests(const std::string& jsonData);
    std::vector<std::shared_ptr<Friend>> getFriendsWithRequest() const;

    bool publishAction() const { return publishAction_; }
    void setPublishAction(bool granted) { publishAction_ = granted; }

private:
    struct Entry {
        std::string id;
        std::string name;
        double score = 0;
    };
    // The entries of a scores list, or false when it is malformed.
    static bool readScores(const std::string& jsonData, std::vector<Entry>& entries);
    std::shared_ptr<Friend> makeFriend(const Entry& entry, std::int32_t position) const;

    nlohmann::json data_ = nlohmann::json::object();
    std::vector<std::shared_ptr<Friend>> friends_;
    std::vector<std::shared_ptr<Friend>> friendsToInvite_;
    bool publishAction_ = true;
};

}  // namespace zindo::orvid
