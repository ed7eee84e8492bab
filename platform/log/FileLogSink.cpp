#include "platform/log/FileLogSink.h"

#include <stdexcept>

namespace fw {

FileLogSink::FileLogSink(const std::filesystem::path& file) : file_(file) {
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        throw std::runtime_error("cannot write the log file " + file_.string());
    }
}

void FileLogSink::write(const LogRecord& record) {
    out_ << logLevelName(record.level) << " [" << record.channel << "] " << record.message << '\n';
    out_.flush();
}

}  // namespace fw
