#pragma once

#include "orvid/services/IRunSocial.h"

namespace zindo::orvid {

// The run's social calls over today's social-network client (FacebookManager), which links no account:
// the login, the score post and the score list fail (answered on the next turn of the main loop), the
// friends list is empty, the ranking popup is not there (a trace says so) and there is no mini ranking.
// The login button is the plain social-network button with its invitation.
class RunSocial : public IRunSocial {
public:
    static RunSocial& instance();

    bool isAuthenticated() const override;
    bool isPublishActionsGranted() const override { return false; }
    void login(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void postScore(std::int32_t score, std::function<void()> onSuccess,
                   std::function<void()> onFailure) override;
    void getScores(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    std::vector<Row> friends() const override { return {}; }
    void showRanking() override;
    std::shared_ptr<fw::DisplayObject> makeLoginButton() override;
    std::shared_ptr<IMiniRanking> makeMiniRanking() override { return nullptr; }

private:
    static void later(std::function<void()> fn);
};

}  // namespace zindo::orvid
