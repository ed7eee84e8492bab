#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class DisplayObject;
}

namespace zindo::orvid {

class IMiniRanking;

// What the run's widgets (pause menu, end-of-run popup) ask of the social network: the login, the score
// list, the ranking popup and the two ranking widgets. Every callback is called at most once and later
// than the call; exactly one of a pair is called unless the service stays silent.
class IRunSocial {
public:
    struct Row {
        std::string id;
        std::int32_t score = 0;
    };

    virtual ~IRunSocial() = default;

    virtual bool isAuthenticated() const = 0;
    virtual bool isPublishActionsGranted() const = 0;
    virtual void login(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    virtual void postScore(std::int32_t score, std::function<void()> onSuccess,
                           std::function<void()> onFailure) = 0;
    // Refreshes friends() before onSuccess.
    virtual void getScores(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    // The friends with their listed best distances, the player's own row included.
    virtual std::vector<Row> friends() const = 0;
    // The friends ranking popup, on top of the stage.
    virtual void showRanking() = 0;
    // The login invitation; it dispatches "triggered" when pressed.
    virtual std::shared_ptr<fw::DisplayObject> makeLoginButton() = 0;
    // The three-row ranking; nullptr when this build has none.
    virtual std::shared_ptr<IMiniRanking> makeMiniRanking() = 0;
};

}  // namespace zindo::orvid
