#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/services/Analytics.h"

namespace fw {

class TimeSource;

// Analytics written as JSON lines to a file (analytics.jsonl in the data folder), one object per call:
//   {"at": epoch ms, "type": "sessionStart" | "sessionEnd" | "event" | "timedStart" | "timedEnd" | "error",
//    "name", "params", "durationMs" (timedEnd), "message" (error), "version" (sessionStart)}
// The application key is never written. A line that cannot be written is counted, never thrown.
class JsonlAnalytics : public Analytics {
public:
    JsonlAnalytics(std::filesystem::path file, TimeSource& time);

    void setAppVersion(const std::string& version) override { version_ = version; }
    void startSession(const std::string& appKey) override;
    void endSession() override;
    bool isSessionOpen() const override { return sessionOpen_; }
    void logEvent(const std::string& name, const nlohmann::json& params) override;
    void startTimedEvent(const std::string& name, const nlohmann::json& params) override;
    void endTimedEvent(const std::string& name, const nlohmann::json& params) override;
    void logError(const std::string& name, const std::string& message) override;

    const std::filesystem::path& file() const { return file_; }
    int writeFailures() const { return writeFailures_; }

private:
    void write(nlohmann::json line);

    std::filesystem::path file_;
    TimeSource& time_;
    std::string version_;
    bool sessionOpen_ = false;
    std::map<std::string, std::int64_t> timedStarts_;
    int writeFailures_ = 0;
};

}  // namespace fw
