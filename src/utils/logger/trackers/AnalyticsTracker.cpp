/*
 * Turns the event log's calls into calls on the analytics service. They pass only while
 * isActivated_ is true; what arrives in between is dropped, not kept for later. Since the
 * constructor opens the session, the activate call that Logs::addTracker makes by default changes
 * nothing.
 */
#include "utils/logger/trackers/AnalyticsTracker.h"

namespace zindo {

AnalyticsTracker::AnalyticsTracker(std::string appID, std::string appVersion, fw::Analytics& analytics)
    : appID_(std::move(appID)), appVersion_(std::move(appVersion)), analytics_(analytics) {
    // During construction a virtual call runs this class's own version, even if a subclass
    // overrides activate.
    activate();
}

void AnalyticsTracker::activate() {
    // Without this check a repeated call would start the session again.
    if (isActivated_) {
        return;
    }
    analytics_.setAppVersion(appVersion_);
    analytics_.startSession(appID_);
    isActivated_ = true;
}

void AnalyticsTracker::deactivate() {
    if (!isActivated_) {
        return;
    }
    analytics_.endSession();
    isActivated_ = false;
}

void AnalyticsTracker::logEvent(const std::string& eventName, const nlohmann::json& data) {
    if (isActivated_) {
        analytics_.logEvent(eventName, data);
    }
}

void AnalyticsTracker::startTimeBasedEvent(const std::string& eventName, const nlohmann::json& data) {
    if (isActivated_) {
        analytics_.startTimedEvent(eventName, data);
    }
}

void AnalyticsTracker::stopTimeBasedEvent(const std::string& eventName, const nlohmann::json& data) {
    if (isActivated_) {
        analytics_.endTimedEvent(eventName, data);
    }
}

void AnalyticsTracker::logError(const std::string& errorName, const std::string& message) {
    if (isActivated_) {
        analytics_.logError(errorName, message);
    }
}

}  // namespace zindo
