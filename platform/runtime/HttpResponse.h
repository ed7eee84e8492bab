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

// Limits of a GET of bytes.
struct HttpFetchOptions {
    std::int64_t timeoutMs = 15000;  // whole transfer
    std::int64_t connectTimeoutMs = 5000;
    std::size_t maxBytes = 4 * 1024 * 1024;  // larger bodies fail with "response too large"
    long maxRedirects = 5;
};

}  // namespace fw
