#pragma once

#include <string>
#include <vector>

#include "orvid/ui/IRankingSource.h"

namespace zindo::orvid {

// The ranking widgets' social side over the login flow: the logged-in player's friends in the network's
// order, score readings, the publish permission and the invite dialog.
class FacebookRankingSource : public IRankingSource {
public:
    std::vector<Person> friends() override;
    bool isFriend(const std::string& username) override;
    void getScores(Callback success, Callback failure) override;
    bool isPublishActionsGranted() override;
    void requestPublishActions(Callback granted) override;
    void inviteFriends() override;
};

}  // namespace zindo::orvid
