#pragma once
#include <string>

#include "orvid/data/IRewardedVideoListener.h"

namespace zindo::orvid {

// The advertising service's rewarded videos by placement tag. The platform's adapter implements it;
// notices arrive later, on the main loop, to every listener added.
class IRewardedVideos {
public:
    virtual ~IRewardedVideos() = default;
    virtual void fetchRewardedVideo(const std::string& tag) = 0;
    virtual bool isRewardedVideoAvailable(const std::string& tag) const = 0;
    virtual void showRewardedVideo(const std::string& tag) = 0;
    virtual void addRewardedVideoListener(IRewardedVideoListener* listener) = 0;
    virtual void removeRewardedVideoListener(IRewardedVideoListener* listener) = 0;
};

}  // namespace zindo::orvid
