#pragma once

#include <filesystem>

#include "platform/log/LogSink.h"

namespace fw {

// The log of one session in a file the player can send with a bug report: "level [Channel] message"
// lines, the file started afresh when the sink opens it. A file that cannot be opened is reported by the
// constructor; a line that cannot be written is dropped. A symbolic link at the name is replaced, never
// written through.
class FileLogSink : public LogSink {
public:
    // Throws std::runtime_error naming the file when it cannot be opened for writing.
    explicit FileLogSink(const std::filesystem::path& file);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void write(const LogRecord& record) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace fw
