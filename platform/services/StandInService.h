#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AliveToken.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/runtime/MainLoop.h"
#include "platform/services/ServiceScript.h"

namespace fw {

// What every local stand-in shares: the script it answers from, the loop it answers on, and the list of calls
// it received (tests read it; it never holds keys or secrets). Answers are posted on the loop after the
// scripted latency and never run inside the call; they are dropped when the stand-in is destroyed first.
class StandInService {
public:
    StandInService(std::string service, MainLoop& loop, std::shared_ptr<ServiceScript> script);
    virtual ~StandInService() = default;
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    const std::vector<std::string>& calls() const { return calls_; }
    ServiceScript& script() { return *script_; }
    const nlohmann::json& config() const { return script_->section(service_); }

protected:
    // Records the call, reads its scripted answer and, unless silent, posts deliver(answer) on the loop.
    void respond(const std::string& call, std::function<void(const ScriptedAnswer&)> deliver);
    // Records a call that has no answer.
    void record(const std::string& call) { calls_.push_back(call); }
    // Posts fn on the loop after delayMs; dropped when the stand-in is gone by then.
    MainLoop::TaskId later(std::int64_t delayMs, std::function<void()> fn);

    MainLoop& loop() { return loop_; }
    // Dispatches one event of the service; a listener's error goes to the uncaught-error hook and the
    // stand-in carries on with what follows (the next events of the same answer).
    template <typename Sig, typename Ev>
    static void announce(Sig& signal, const Ev& event) {
        UncaughtErrors::guard("service answer", [&] { signal.dispatch(event); });
    }
    // Expires when the stand-in is destroyed: hand it to callbacks that may outlive the stand-in.
    AliveToken::Watch aliveToken() const { return alive_.watch(); }

private:
    std::string service_;
    MainLoop& loop_;
    std::shared_ptr<ServiceScript> script_;
    AliveToken alive_;
    std::vector<std::string> calls_;
};

}  // namespace fw
