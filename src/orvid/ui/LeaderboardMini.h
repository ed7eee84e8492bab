#pragma once

#include <functional>
#include <memory>

#include "orvid/services/IMiniRanking.h"
#include "orvid/ui/IRankingSource.h"
#include "platform/core/AliveToken.h"
#include "platform/display/Sprite.h"

namespace fw {
class Button;
class List;
}  // namespace fw

namespace zindo {
class Scale9BG;
}

namespace zindo::orvid {

class LoadingWheel;

// The end-of-run popup's mini ranking (220 x 85): three rows of the friends ranking around the player, and in
// their place a spinner while the scores travel, a retry button after they failed, or a button asking for the
// publish permission. Its holder sets the look with setWaiting / setRetry / setWaitingForPermission /
// loadFriendScore; the retry button only reports RETRY.
class LeaderboardMini : public fw::Sprite, public IMiniRanking {
public:
    static inline const std::string RETRY = "LeaderboardMini.RETRY";
    static constexpr double WIDTH = 220;
    static constexpr double HEIGHT = 85;

    // `source`: the social side (nullptr: the application's).
    explicit LeaderboardMini(std::shared_ptr<IRankingSource> source = nullptr);
    ~LeaderboardMini() override;

    // The spinner on top, turning once every 3 s; no rows, no retry, no permission button.
    void setWaiting() override;
    // The retry button; the spinner stopped; the rows as they were.
    void setRetry() override;
    // The permission button over the panel. The callback is not called: after a grant the mini loads its
    // rows itself.
    void setWaitingForPermission(std::function<void()> callback = {}) override;
    // Up to three rows from the friends list as it stands; the spinner stopped.
    void loadFriendScore() override;
    // Stops the spinner, removes and disposes the rows; a permission answered later is dropped.
    void destroy() override;
    // Itself, as the end-of-run popup places it.
    std::shared_ptr<fw::DisplayObject> view() override { return sharedFromThis(); }

    fw::List* rowList() const { return list_.get(); }
    fw::Button* retryButton() const { return retry_.get(); }
    fw::Button* permissionButton() const { return permission_.get(); }
    LoadingWheel* spinner() const { return spinner_.get(); }

private:
    void permissionPressed();

    std::shared_ptr<IRankingSource> source_;
    fw::AliveToken alive_;
    std::shared_ptr<Scale9BG> panel_;
    std::shared_ptr<LoadingWheel> spinner_;
    std::shared_ptr<fw::Button> retry_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::Button> permission_;
};

}  // namespace zindo::orvid
