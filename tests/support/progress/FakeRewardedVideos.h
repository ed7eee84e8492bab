#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "orvid/data/IRewardedVideos.h"

namespace zindo::testing {

// Rewarded videos whose notices the test sends; calls are recorded as lines ("fetch shop", "show shop").
class FakeRewardedVideos : public orvid::IRewardedVideos {
public:
    void fetchRewardedVideo(const std::string& tag) override { calls.push_back("fetch " + tag); }
    bool isRewardedVideoAvailable(const std::string& tag) const override {
        const auto it = available.find(tag);
        return it != available.end() && it->second;
    }
    void showRewardedVideo(const std::string& tag) override { calls.push_back("show " + tag); }
    void addRewardedVideoListener(orvid::IRewardedVideoListener* listener) override {
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
            listeners.push_back(listener);
        }
    }
    void removeRewardedVideoListener(orvid::IRewardedVideoListener* listener) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }

    enum class Notice { Completed, AudioStarted, AudioFinished, Closed, Failed };
    // Delivers a notice to the listeners registered now (a snapshot, as the service does).
    void send(Notice notice, const std::string& tag = "shop") {
        const auto snapshot = listeners;
        for (auto* listener : snapshot) {
            if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
                continue;
            }
            switch (notice) {
                case Notice::Completed:
                    listener->onRewardedVideoCompleted(tag);
                    break;
                case Notice::AudioStarted:
                    listener->onRewardedVideoAudioStarted(tag);
                    break;
                case Notice::AudioFinished:
                    listener->onRewardedVideoAudioFinished(tag);
                    break;
                case Notice::Closed:
                    listener->onRewardedVideoClosed(tag);
                    break;
                case Notice::Failed:
                    listener->onRewardedVideoFailed(tag);
                    break;
            }
        }
    }

    std::map<std::string, bool> available;
    std::vector<std::string> calls;
    std::vector<orvid::IRewardedVideoListener*> listeners;
};

}  // namespace zindo::testing
