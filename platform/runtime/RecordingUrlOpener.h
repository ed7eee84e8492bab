#pragma once

#include <string>
#include <vector>

#include "platform/runtime/UrlOpener.h"

namespace fw {

// Headless runs and tests: remembers the addresses it was asked to open.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace fw
