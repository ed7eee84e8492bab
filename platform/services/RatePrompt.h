#pragma once

#include <string>

namespace fw {

// The texts and pacing of the rate-the-app prompt.
struct RatePromptConfig {
    std::string storeId;
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string laterLabel;
    std::string neverLabel;
    int launchesUntilPrompt = 3;  // launches counted before the first prompt
    int eventsUntilPrompt = 0;    // counted events needed as well (0: none)
    int daysUntilPrompt = 1;      // days since the first launch
    int daysBeforeReminding = 5;  // after "later"
};

// The rate-the-app prompt of the game service: told of launches and counted events, it asks the player at the
// configured moment and can send them to the store's rating page.
class RatePrompt {
public:
    virtual ~RatePrompt() = default;
    virtual void configure(const RatePromptConfig& config) = 0;
    virtual void appLaunched() = 0;
    virtual void significantEvent() = 0;
    virtual void openRatingPage() = 0;
};

}  // namespace fw
