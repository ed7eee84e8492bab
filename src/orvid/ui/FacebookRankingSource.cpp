/*
 * Connects the ranking widgets to FacebookManager: friends takes a snapshot of the current user's
 * list, and the other methods forward their question or request, dropping the strings its score
 * callbacks carry.
 */
#include "orvid/ui/FacebookRankingSource.h"

#include <memory>

#include "orvid/data/User.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/Friend.h"

namespace zindo::orvid {

// Without a user the result is empty. Entries copy name, id and score, so a later score change
// shows only in a new call.
std::vector<IRankingSource::Person> FacebookRankingSource::friends() {
    std::vector<Person> people;
    const auto& user = FacebookManager::instance().user();
    if (!user) {
        return people;
    }
    people.reserve(user->friends().size());
    for (const auto& f : user->friends()) {
        if (!f) {
            continue;
        }
        Person person;
        person.entry = {f->getName(), f->getFacebookID(), f->getScore()};
        // This strong reference keeps the friend alive as long as the Person, so its "complete"
        // event can still be listened to.
        person.record = f;
        // The function holds the friend weakly, so a copy that outlives the Person yields nullptr
        // instead of keeping the record.
        std::weak_ptr<Friend> weak = f;
        // The square picture; asking starts its download when none ran yet.
        person.picture = [weak]() -> std::shared_ptr<fw::Texture> {
            auto record = weak.lock();
            return record ? record->getImage(3) : nullptr;
        };
        people.push_back(std::move(person));
    }
    return people;
}

bool FacebookRankingSource::isFriend(const std::string& username) {
    const auto& user = FacebookManager::instance().user();
    // Without a user the answer is false and no lookup is made.
    return user && user->getFriendByFBID(username) != nullptr;
}

void FacebookRankingSource::getScores(Callback success, Callback failure) {
    FacebookManager::instance().getScores(
        [success](const std::string&) {
            if (success) {
                success();
            }
        },
        [failure](const std::string&) {
            if (failure) {
                failure();
            }
        });
}

bool FacebookRankingSource::isPublishActionsGranted() {
    return FacebookManager::instance().isPublishActionsGranted();
}

void FacebookRankingSource::requestPublishActions(Callback granted) {
    // The second argument stays empty, so the caller is told of nothing but the grant.
    FacebookManager::instance().requestPublishActions(std::move(granted), {});
}

void FacebookRankingSource::inviteFriends() {
    FacebookManager::instance().inviteFriends();
}

}  // namespace zindo::orvid
