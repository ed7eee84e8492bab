#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ScriptedAnswer.h"

namespace fw {

// How the local stand-ins answer, read from the --services file or set by tests. Calls are named
// "service.call" ("social.login", "ads.showRewardedVideo"...). The file:
//
//   { "latencyMs": 120,
//     "social": { "calls": { "login": "cancel",
//                            "graph": { "outcome": "failure", "latencyMs": 400 },
//                            "profile": ["silence", "success"] },
//                 "friends": [ ... ] },
//     "ads": { "calls": { "fetchInterstitial": "failure" } } }
//
// A call scripted with one answer gives it every time; a list is played in order, one entry per call, after
// which the call succeeds again. Unscripted calls succeed after the default latency. Everything else in a
// service's section configures that stand-in (accounts, friends, durations) and is read by it.
class ServiceScript {
public:
    ServiceScript() = default;

    // Throws std::runtime_error naming the file and the entry when the script cannot be used.
    static ServiceScript fromJson(const nlohmann::json& json, const std::string& origin = "services");
    static ServiceScript load(const std::filesystem::path& file);

    std::int64_t defaultLatencyMs() const { return defaultLatencyMs_; }
    void setDefaultLatencyMs(std::int64_t ms) { defaultLatencyMs_ = ms < 0 ? 0 : ms; }

    // Every later call of that name gets this answer (latency -1: the default latency).
    void always(const std::string& call, ServiceOutcome outcome, std::int64_t latencyMs = -1,
                nlohmann::json data = nlohmann::json::object());
    // The next call of that name gets this answer (queued after earlier ones); then the standing answer.
    void once(const std::string& call, ServiceOutcome outcome, std::int64_t latencyMs = -1,
              nlohmann::json data = nlohmann::json::object());

    // Whether the call has a standing or a queued answer (unscripted calls simply succeed).
    bool isScripted(const std::string& call) const;

    // The answer for one call, consuming a queued one.
    ScriptedAnswer next(const std::string& call);

    // The configuration section of one service ("social", "games", ...); an empty object when absent.
    const nlohmann::json& section(const std::string& service) const;
    void setSection(const std::string& service, nlohmann::json config);

private:
    ScriptedAnswer make(ServiceOutcome outcome, std::int64_t latencyMs, nlohmann::json data) const;

    std::int64_t defaultLatencyMs_ = 100;
    struct Entry {
        ServiceOutcome outcome;
        std::int64_t latencyMs;  // -1: default
        nlohmann::json data;
    };
    std::map<std::string, Entry> standing_;
    std::map<std::string, std::deque<Entry>> queued_;
    std::map<std::string, nlohmann::json> sections_;
};

}  // namespace fw
