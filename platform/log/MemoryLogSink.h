#pragma once

#include <string>
#include <vector>

#include "platform/log/LogSink.h"

namespace fw {

// Keeps the lines it hears (tests read them).
class MemoryLogSink : public LogSink {
public:
    void write(const LogRecord& record) override { records.push_back(record); }

    // The lines of one channel, texts only.
    std::vector<std::string> messagesOf(const std::string& channel) const {
        std::vector<std::string> result;
        for (const auto& r : records) {
            if (r.channel == channel) {
                result.push_back(r.message);
            }
        }
        return result;
    }

    std::vector<LogRecord> records;
};

}  // namespace fw
