#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/services/AdPresenter.h"
#include "platform/services/Advertising.h"
#include "platform/services/StandInService.h"

namespace fw {

// Offline ads: fetches succeed (or as scripted), shows put a placeholder on screen through the presenter for
// a short while and complete. Script section "ads": "interstitialMs" (default 2500), "rewardedVideoMs"
// (default 4000), "audio" (default true); calls "fetchInterstitial", "fetchRewardedVideo",
// "showInterstitial", "showRewardedVideo" (cancel: the player closes the video early, without reward;
// failure: it does not play).
class LocalAdvertising : public Advertising, public StandInService {
public:
    LocalAdvertising(MainLoop& loop, std::shared_ptr<ServiceScript> script, AdPresenter* presenter = nullptr);

    void setPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    bool hasPublisherKey() const { return hasKey_; }

    void init(const std::string& publisherKey, int option) override;
    void fetchInterstitial(const std::string& tag) override;
    bool isInterstitialAvailable(const std::string& tag) const override;
    bool showInterstitial(const std::string& tag) override;
    void fetchRewardedVideo(const std::string& tag) override;
    bool isRewardedVideoAvailable(const std::string& tag) const override;
    bool showRewardedVideo(const std::string& tag) override;
    bool isShowing() const override { return showing_; }

private:
    void emit(const char* type, const std::string& tag, const std::string& code);
    void fetch(const std::string& call, const std::string& tag, std::set<std::string>& ready,
               const char* okType, const char* failType);
    void play(AdPlaceholder::Kind kind, const std::string& tag);
    void finish(AdPlaceholder::Kind kind, const std::string& tag, bool rewarded, bool audio);

    AdPresenter* presenter_ = nullptr;
    bool hasKey_ = false;
    bool showing_ = false;
    std::set<std::string> interstitials_;
    std::set<std::string> videos_;
};

}  // namespace fw
