#pragma once

#include <cstdio>

#include "platform/log/LogSink.h"

namespace fw {

// Writes "[Channel] message" lines to standard error (or to another open stream).
class StderrLogSink : public LogSink {
public:
    explicit StderrLogSink(std::FILE* stream = stderr) : stream_(stream) {}

    void write(const LogRecord& record) override;

private:
    std::FILE* stream_;
};

}  // namespace fw
