#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/LogRecord.h"
#include "platform/log/LogSink.h"

namespace fw {

// The program's one log: lines come in through channels (LogChannel, one per class name) and go to every
// installed sink; with no sink installed they go to standard error, as "[Channel] message". Lines below
// the level are dropped. Callers keep secrets, keys and ids out of their lines.
class Logger {
public:
    static Logger& instance();

    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void setLevel(LogLevel level);
    LogLevel level() const;
    bool isEnabled(LogLevel level) const;

    void write(LogLevel level, const std::string& channel, const std::string& message);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::shared_ptr<LogSink> fallback_;
    LogLevel level_ = LogLevel::Info;
};

}  // namespace fw
