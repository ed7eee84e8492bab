#pragma once

#include <string>

namespace fw {

// The answer to an alert: closed with a button (its index as text, "0" for the first) or cancelled.
struct DialogEvent {
    std::string type;
    int id = 0;
    std::string buttonIndex;

    static constexpr const char* kClosed = "closed";
    static constexpr const char* kCancelled = "cancelled";
};

}  // namespace fw
