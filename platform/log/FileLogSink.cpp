/*
 * Keeps one descriptor open from construction to destruction and sends each record to it as one
 * line of text.
 */
#include "platform/log/FileLogSink.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/runtime/DataFile.h"

namespace fw {

FileLogSink::FileLogSink(const std::filesystem::path& file) : file_(file) {
    fd_ = DataFile::openForWriting(file_, false);
    // Throwing here means the destructor never runs, so it only closes a descriptor that did open.
    if (fd_ < 0) {
        throw std::runtime_error("cannot write the log file " + file_.string());
    }
}

FileLogSink::~FileLogSink() {
    ::close(fd_);
}

void FileLogSink::write(const LogRecord& record) {
    DataFile::writeAll(
        fd_, std::string(logLevelName(record.level)) + " [" + record.channel + "] " + record.message + '\n');
}

}  // namespace fw
