#pragma once

#include <string>

namespace fw {

// One event of the advertising service. code is the placement tag, except for failed fetches, whose code is
// "default" (the tag is still in tag).
struct AdEvent {
    std::string type;
    std::string tag;
    std::string code;

    static constexpr const char* kInterstitialAvailable = "interstitialAvailable";
    static constexpr const char* kInterstitialFailed = "interstitialFailed";
    static constexpr const char* kInterstitialShown = "interstitialShown";
    static constexpr const char* kInterstitialHidden = "interstitialHidden";
    static constexpr const char* kRewardedVideoAvailable = "rewardedVideoAvailable";
    static constexpr const char* kRewardedVideoFailed = "rewardedVideoFailed";
    static constexpr const char* kRewardedVideoShown = "rewardedVideoShown";
    static constexpr const char* kRewardedVideoClosed = "rewardedVideoClosed";
    static constexpr const char* kAudioStarted = "audioStarted";
    static constexpr const char* kAudioFinished = "audioFinished";
    static constexpr const char* kRewardCompleted = "rewardCompleted";

    static constexpr const char* kFailureCode = "default";
};

}  // namespace fw
