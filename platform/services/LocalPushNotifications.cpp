/*
 * Answers push registrations from the script, with success possible only once start() has run. The
 * registration callback reads started_ when the answer is handled, not when registration is
 * requested.
 */
#include "platform/services/LocalPushNotifications.h"

namespace fw {

LocalPushNotifications::LocalPushNotifications(MainLoop& loop, std::shared_ptr<ServiceScript> script)
    : StandInService("push", loop, std::move(script)) {}

void LocalPushNotifications::start(const PushConfiguration& configuration) {
    for (const auto& step : configuration.steps) {
        record("configure " + step);  // which part was given, never its value
    }
    record("start");
    configuration_ = configuration;
    started_ = true;
}

void LocalPushNotifications::registerForRemoteNotifications() {
    respond("register", [this](const ScriptedAnswer& a) {
        PushEvent e;
        if (a.outcome == ServiceOutcome::Success && started_) {
            e.type = PushEvent::kRegistered;
            // The counter rises only on success, so the first two successful registrations give
            // "local-push-1" and "local-push-2"; failures use up no number.
            e.token = "local-push-" + std::to_string(++registrations_);
        } else {
            e.type = PushEvent::kRegistrationFailed;
            e.errorMessage = started_ ? "registration failed" : "the push service was not started";
        }
        announce(events, e);
    });
}

}  // namespace fw
