#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// Writes straight RGBA pixels (rows top to bottom) as a PNG file. The same pixels always give the
// same bytes.
class PngWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    static void write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace fw
