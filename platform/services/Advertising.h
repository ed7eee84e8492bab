#pragma once

#include <string>

#include "platform/core/Signal.h"
#include "platform/services/AdEvent.h"

namespace fw {

// The advertising service: interstitials and rewarded videos by placement tag. Answers arrive as events:
//   fetchInterstitial  -> interstitialAvailable | interstitialFailed (code "default")
//   showInterstitial   -> interstitialShown, then interstitialHidden when it closes
//   fetchRewardedVideo -> rewardedVideoAvailable | rewardedVideoFailed (code "default")
//   showRewardedVideo  -> rewardedVideoShown, audioStarted, audioFinished, rewardCompleted (watched to the
//   end),
//                         rewardedVideoClosed
// show* answers false at once, with no event, when nothing is available for the tag or an ad is showing.
class Advertising {
public:
    virtual ~Advertising() = default;

    Signal<const AdEvent&> events;

    virtual void init(const std::string& publisherKey, int option) = 0;
    virtual void fetchInterstitial(const std::string& tag) = 0;
    virtual bool isInterstitialAvailable(const std::string& tag) const = 0;
    virtual bool showInterstitial(const std::string& tag) = 0;
    virtual void fetchRewardedVideo(const std::string& tag) = 0;
    virtual bool isRewardedVideoAvailable(const std::string& tag) const = 0;
    virtual bool showRewardedVideo(const std::string& tag) = 0;
    virtual bool isShowing() const = 0;
};

}  // namespace fw
