#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceOutcome.h"

namespace fw {

// One scripted answer: the outcome, after how long it arrives, and call-specific details
// (for example the button an alert is closed with).
struct ScriptedAnswer {
    ServiceOutcome outcome = ServiceOutcome::Success;
    std::int64_t latencyMs = 0;
    nlohmann::json data = nlohmann::json::object();
};

}  // namespace fw
