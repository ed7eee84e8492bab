#pragma once

#include "platform/log/LogRecord.h"

namespace fw {

// Where log lines go. A sink is called under the logger's lock, one line at a time.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

}  // namespace fw
