#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Limits of a GET of bytes.
struct HttpFetchOptions {
    std::int64_t timeoutMs = 15000;  // whole transfer
    std::int64_t connectTimeoutMs = 5000;
    std::size_t maxBytes = 4 * 1024 * 1024;  // larger bodies fail with "response too large"
    long maxRedirects = 5;
};

}  // namespace fw
