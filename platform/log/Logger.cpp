/*
 * Hands each line that reaches the level to the installed sinks, or to the fallback when there are
 * none. One mutex guards the sink list and the level and stays held while the sinks run, so lines
 * from several threads do not mix. A sink must therefore not call back into the same logger,
 * because the mutex is not recursive.
 */
#include "platform/log/Logger.h"

#include <algorithm>

#include "platform/log/StderrLogSink.h"

namespace fw {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the four levels.
    return "info";
}

Logger& Logger::instance() {
    // Never destroyed, so that lines written during exit still find it.
    static auto* logger = new Logger();
    return *logger;
}

Logger::Logger() : fallback_(std::make_shared<StderrLogSink>()) {}

void Logger::addSink(std::shared_ptr<LogSink> sink) {
    if (!sink) {
        return;
    }
    std::lock_guard lock(mutex_);
    // A sink listed twice would get each line twice.
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) {
        sinks_.push_back(std::move(sink));
    }
}

void Logger::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    std::erase(sinks_, sink);
}

void Logger::setLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    level_ = level;
}

LogLevel Logger::level() const {
    std::lock_guard lock(mutex_);
    return level_;
}

// Takes the lock through level(), so it must not be called with the mutex held.
bool Logger::isEnabled(LogLevel level) const {
    return level >= this->level();
}

void Logger::write(LogLevel level, const std::string& channel, const std::string& message) {
    std::lock_guard lock(mutex_);
    if (level < level_) {
        return;
    }
    const LogRecord record{level, channel, message};
    if (sinks_.empty()) {
        fallback_->write(record);
        return;
    }
    for (const auto& sink : sinks_) {
        sink->write(record);
    }
}

}  // namespace fw
