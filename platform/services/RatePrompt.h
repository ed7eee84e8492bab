#pragma once

#include "platform/services/RatePromptConfig.h"

namespace fw {

// The rate-the-app prompt of the game service: told of launches and counted events, it asks the player at the
// configured moment and can send them to the store's rating page.
class RatePrompt {
public:
    virtual ~RatePrompt() = default;
    virtual void configure(const RatePromptConfig& config) = 0;
    virtual void appLaunched() = 0;
    // Counts one event; true when the prompt showed itself because of it.
    virtual bool significantEvent() = 0;
    virtual void openRatingPage() = 0;
};

}  // namespace fw
