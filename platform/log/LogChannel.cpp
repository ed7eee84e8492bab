/*
 * A channel with no logger of its own looks up the program's one at each write, so it can be built
 * before that logger exists.
 */
#include "platform/log/LogChannel.h"

#include "platform/log/Logger.h"

namespace fw {

LogChannel::LogChannel(std::string name, Logger* logger) : name_(std::move(name)), logger_(logger) {}

void LogChannel::write(LogLevel level, const std::string& message) const {
    (logger_ != nullptr ? *logger_ : Logger::instance()).write(level, name_, message);
}

}  // namespace fw
