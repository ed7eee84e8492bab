#pragma once

#include "orvid/services/IRunSocial.h"

namespace zindo::orvid {

// The run's social calls over the social login flow (FacebookManager): its login with the popups, the score
// post and the scores reading (which refreshes the player record's friends), the friends ranking popup laid
// modally through the pop-up manager, the login invitation (LoginButton) and the three-row ranking
// (LeaderboardMini). A call that the social client refuses at once (no client, no session, no application
// id) answers through its failure callback on the next turn of the main loop, so a widget waiting for it is
// never left spinning.
class RunSocial : public IRunSocial {
public:
    static RunSocial& instance();

    bool isAuthenticated() const override;
    bool isPublishActionsGranted() const override;
    void login(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void postScore(std::int32_t score, std::function<void()> onSuccess,
                   std::function<void()> onFailure) override;
    void getScores(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    std::vector<Row> friends() const override;
    void showRanking() override;
    std::shared_ptr<fw::DisplayObject> makeLoginButton() override;
    std::shared_ptr<IMiniRanking> makeMiniRanking() override;

private:
    static void later(std::function<void()> fn);
};

}  // namespace zindo::orvid
