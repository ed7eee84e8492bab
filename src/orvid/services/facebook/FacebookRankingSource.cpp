/*
 * Serves the ranking widgets from FacebookManager, turning its user's friends into Person entries
 * and adapting its string callbacks to ones without arguments.
 */
#include "orvid/services/facebook/FacebookRankingSource.h"

#include <memory>

#include "orvid/data/User.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/Friend.h"

namespace zindo::orvid {

// Empty while there is no user. Null friends are skipped, so positions here may differ from those
// in the user's list.
std::vector<IRankingSource::Person> FacebookRankingSource::friends() {
    std::vector<Person> people;
    const auto& user = FacebookManager::instance().user();
    if (!user) {
        return people;
    }
    for (const auto& f : user->friends()) {
        if (!f) {
            continue;
        }
        // The picture function holds the friend weakly: a copy of it kept alone does not prolong
        // the record's life and returns nullptr once the record is gone. Its first call may start
        // the download.
        std::weak_ptr<Friend> weak = f;
        people.push_back({RankingWindow::Entry{f->name(), f->id(), f->score()}, f,
                          [weak]() -> std::shared_ptr<fw::Texture> {
                              auto alive = weak.lock();
                              return alive ? alive->getImage(3) : nullptr;
                          }});
    }
    return people;
}

bool FacebookRankingSource::isFriend(const std::string& username) {
    const auto& user = FacebookManager::instance().user();
    // An empty name is answered with false before any lookup.
    return user && !username.empty() && user->getFriendByFBID(username) != nullptr;
}

void FacebookRankingSource::getScores(Callback success, Callback failure) {
    // The strings are discarded, and an empty callback is tolerated.
    FacebookManager::instance().getScores(
        [success = std::move(success)](const std::string&) {
            if (success) {
                success();
            }
        },
        [failure = std::move(failure)](const std::string&) {
            if (failure) {
                failure();
            }
        });
}

bool FacebookRankingSource::isPublishActionsGranted() {
    return FacebookManager::instance().isPublishActionsGranted();
}

void FacebookRankingSource::requestPublishActions(Callback granted) {
    FacebookManager::instance().requestPublishActions(std::move(granted));
}

void FacebookRankingSource::inviteFriends() {
    FacebookManager::instance().inviteFriends();
}

}  // namespace zindo::orvid
