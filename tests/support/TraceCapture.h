#pragma once

#include <string>
#include <vector>

#include "debug/Debug.h"

namespace zindo::test {

// Collects the debug trace lines written while it lives, then restores the previous sink.
class TraceCapture {
public:
    TraceCapture() : previous_(Debug::setSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~TraceCapture() { Debug::setSink(previous_); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string joined() const {
        std::string all;
        for (const auto& l : lines) {
            all += l;
            all += '\n';
        }
        return all;
    }

    std::vector<std::string> lines;

private:
    Debug::Sink previous_;
};

}  // namespace zindo::test
