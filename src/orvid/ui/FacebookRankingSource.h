#pragma once

#include <string>
#include <vector>

#include "orvid/ui/IRankingSource.h"

namespace zindo::orvid {

// The ranking widgets' social side in the application: the social login flow's friends list (as its last
// scores reading left it), its scores reading, its publish permission and its invite dialog.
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
