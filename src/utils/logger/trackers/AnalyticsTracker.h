#pragma once

#include <string>

#include "platform/services/Analytics.h"
#include "utils/logger/trackers/ATracker.h"

namespace zindo {

// The tracker that passes the event log on to the analytics service while its session is open.
// A new tracker opens its session at once. The application key is never written to any trace.
class AnalyticsTracker : public ATracker {
public:
    // The service must outlive the tracker.
    AnalyticsTracker(std::string appID, std::string appVersion, fw::Analytics& analytics);

    void activate() override;
    void deactivate() override;
    void logEvent(const std::string& eventName, const nlohmann::json& data) override;
    void startTimeBasedEvent(const std::string& eventName, const nlohmann::json& data) override;
    void stopTimeBasedEvent(const std::string& eventName, const nlohmann::json& data) override;
    void logError(const std::string& errorName, const std::string& message) override;

    bool isActivated() const { return isActivated_; }
    const std::string& appVersion() const { return appVersion_; }

private:
    std::string appID_;
    std::string appVersion_;
    fw::Analytics& analytics_;
    bool isActivated_ = false;
};

}  // namespace zindo
