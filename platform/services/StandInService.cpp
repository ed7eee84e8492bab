/*
 * Logs each call and draws its scripted answer at once, while delivery waits on the main loop
 * behind a liveness check.
 */
#include "platform/services/StandInService.h"

namespace fw {

StandInService::StandInService(std::string service, MainLoop& loop, std::shared_ptr<ServiceScript> script)
    : service_(std::move(service)),
      loop_(loop),
      script_(script ? std::move(script) : std::make_shared<ServiceScript>()) {}

MainLoop::TaskId StandInService::later(std::int64_t delayMs, std::function<void()> fn) {
    // The task holds its own copy of the watch, so one that outlives this object skips fn instead
    // of reaching into freed members.
    const AliveToken::Watch alive = alive_.watch();
    return loop_.post(
        [alive, fn = std::move(fn)] {
            if (alive) {
                fn();
            }
        },
        delayMs);
}

void StandInService::respond(const std::string& call, std::function<void(const ScriptedAnswer&)> deliver) {
    calls_.push_back(call);
    ScriptedAnswer answer = script_->next(service_ + "." + call);
    if (answer.outcome == ServiceOutcome::Silence) {
        return;
    }
    later(answer.latencyMs, [answer, deliver = std::move(deliver)] { deliver(answer); });
}

}  // namespace fw
