#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// Reads PNG and JPEG files (recognised by their first bytes, not their names) into straight RGBA.
class ImageDecoder {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // Throws std::runtime_error naming the file when it is missing, unreadable, corrupt or of
    // another format.
    static Image decodeFile(const std::string& path);
    static Image decodeMemory(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors);
};

}  // namespace fw
