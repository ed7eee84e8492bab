/*
 * Flushes after each line, so the text is out before the program goes on.
 */
#include "platform/log/StderrLogSink.h"

namespace fw {

void StderrLogSink::write(const LogRecord& record) {
    std::fprintf(stream_, "[%s] %s\n", record.channel.c_str(), record.message.c_str());
    std::fflush(stream_);
}

}  // namespace fw
