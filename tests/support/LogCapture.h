#pragma once

#include <memory>

#include "platform/log/Logger.h"
#include "platform/log/MemoryLogSink.h"

namespace zindo::test {

// Hears the program's log while it lives (the lines then no longer reach standard error).
class LogCapture {
public:
    LogCapture() { fw::Logger::instance().addSink(sink_); }
    ~LogCapture() { fw::Logger::instance().removeSink(sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const fw::MemoryLogSink& sink() const { return *sink_; }

private:
    std::shared_ptr<fw::MemoryLogSink> sink_ = std::make_shared<fw::MemoryLogSink>();
};

}  // namespace zindo::test
