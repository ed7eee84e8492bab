#pragma once

#include <string>

namespace fw {

// How much a line of the log matters; a logger drops lines below its level.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The name of a level as a log line shows it ("debug", "info", "warning", "error").
const char* logLevelName(LogLevel level);

// One line of the log: its level, the channel (the name of the class that wrote it) and the text.
struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string channel;
    std::string message;
};

}  // namespace fw
