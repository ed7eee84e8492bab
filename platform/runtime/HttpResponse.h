#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The outcome of one HTTP request.
struct HttpResponse {
    bool ok = false;       // transfer completed with a 2xx status
    long status = 0;       // HTTP status, 0 when no response arrived
    std::string error;     // why it failed ("" when ok)
    std::string finalUrl;  // the address after redirects
    std::vector<std::uint8_t> body;
};

}  // namespace fw
