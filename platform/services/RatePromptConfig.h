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

}  // namespace fw
