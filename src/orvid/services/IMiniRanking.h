#pragma once

#include <functional>
#include <memory>

namespace fw {
class DisplayObject;
}

namespace zindo::orvid {

// The three-row friends ranking under the end-of-run coin panel, as the popup drives it. Its view
// dispatches RETRY when its retry button is pressed.
class IMiniRanking {
public:
    static constexpr const char* RETRY = "LeaderboardMini.RETRY";

    virtual ~IMiniRanking() = default;
    virtual std::shared_ptr<fw::DisplayObject> view() = 0;
    // The spinner.
    virtual void setWaiting() = 0;
    // The retry button.
    virtual void setRetry() = 0;
    // The rows around the player, from the friends list as it is now.
    virtual void loadFriendScore() = 0;
    // The permission button, whose granted permission runs `onGranted`.
    virtual void setWaitingForPermission(std::function<void()> onGranted) = 0;
    virtual void destroy() = 0;
};

}  // namespace zindo::orvid
