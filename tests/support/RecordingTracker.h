/*
 * Turns tracker calls into text lines kept in the order they arrive, so a test can compare a whole
 * sequence at once. Event data is written as compact JSON with its keys sorted, so equal data
 * gives equal text.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/logger/trackers/ATracker.h"

namespace zindo::test {

// A tracker that writes down every call it receives, one line each ("logEvent x {}").
class RecordingTracker : public ATracker {
public:
    void activate() override { calls.push_back("activate"); }
    void deactivate() override { calls.push_back("deactivate"); }
    void logEvent(const std::string& name, const nlohmann::json& data) override {
        calls.push_back("logEvent " + name + " " + text(data));
    }
    void startTimeBasedEvent(const std::string& name, const nlohmann::json& data) override {
        calls.push_back("start " + name + " " + text(data));
    }
    void stopTimeBasedEvent(const std::string& name, const nlohmann::json& data) override {
        calls.push_back("stop " + name + " " + text(data));
    }
    void logError(const std::string& name, const std::string& message) override {
        calls.push_back("logError " + name + " " + message);
    }

    std::vector<std::string> calls;

private:
    static std::string text(const nlohmann::json& data) {
        // The -1 turns indentation off, which keeps the data on one line. Invalid UTF-8 is
        // replaced, where the default handler would throw.
        return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

}  // namespace zindo::test
