#pragma once
#include <string>

namespace zindo::orvid {

// The advertising service's rewarded-video notices; `tag` is the placement of the video concerned.
// For one shown video the reward, when earned, comes before the close.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void onRewardedVideoCompleted(const std::string& tag) = 0;
    virtual void onRewardedVideoAudioStarted(const std::string& tag) = 0;
    virtual void onRewardedVideoAudioFinished(const std::string& tag) = 0;
    // The video left the screen (with or without a reward).
    virtual void onRewardedVideoClosed(const std::string& tag) = 0;
    // The video could not be shown.
    virtual void onRewardedVideoFailed(const std::string& tag) = 0;
};

}  // namespace zindo::orvid
