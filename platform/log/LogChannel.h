#pragma once

#include <string>

#include "platform/log/LogRecord.h"

namespace fw {

class Logger;

// A class's way into the log: its lines carry the channel's name (the class name).
//     static const fw::LogChannel log("DataManager");  log.warning("the save failed: " + why);
class LogChannel {
public:
    // Writes to `logger`, the program's one when none is given.
    explicit LogChannel(std::string name, Logger* logger = nullptr);

    const std::string& name() const { return name_; }
    void write(LogLevel level, const std::string& message) const;
    void debug(const std::string& message) const { write(LogLevel::Debug, message); }
    void info(const std::string& message) const { write(LogLevel::Info, message); }
    void warning(const std::string& message) const { write(LogLevel::Warning, message); }
    void error(const std::string& message) const { write(LogLevel::Error, message); }

private:
    std::string name_;
    Logger* logger_;
};

}  // namespace fw
