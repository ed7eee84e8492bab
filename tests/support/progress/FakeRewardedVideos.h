#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/Advertising.h"

namespace zindo::testing {

// An advertising service whose notices the test sends; calls are recorded as lines ("fetch shop",
// "show shop"). Interstitials are not used by the shop and are answered with nothing.
class FakeRewardedVideos : public fw::Advertising {
public:
    void init(const std::string&, int) override {}
    void fetchInterstitial(const std::string&) override {}
    bool isInterstitialAvailable(const std::string&) const override { return false; }
    bool showInterstitial(const std::string&) override { return false; }
    void fetchRewardedVideo(const std::string& tag) override { calls.push_back("fetch " + tag); }
    bool isRewardedVideoAvailable(const std::string& tag) const override {
        const auto it = available.find(tag);
        return it != available.end() && it->second;
    }
    bool showRewardedVideo(const std::string& tag) override {
        calls.push_back("show " + tag);
        return showAccepted;
    }
    bool isShowing() const override { return false; }

    void send(const char* type, const std::string& tag = "shop") {
        fw::AdEvent event;
        event.type = type;
        event.tag = tag;
        event.code = type == std::string(fw::AdEvent::kRewardedVideoFailed) ? fw::AdEvent::kFailureCode : tag;
        events.dispatch(event);
    }

    std::map<std::string, bool> available;
    bool showAccepted = true;
    std::vector<std::string> calls;
};

}  // namespace zindo::testing
