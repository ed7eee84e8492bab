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

    // What the cheap checks of an encoded file tell without decoding its pixels.
    struct Header {
        int width = 0;
        int height = 0;
        // No texel can be translucent: a JPEG, or a PNG without alpha or transparent colour.
        bool opaque = false;
    };

    // Throws std::runtime_error naming the file when it is missing, unreadable, corrupt or of
    // another format.
    static Image decodeFile(const std::string& path);
    static Image decodeMemory(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors);

    // The whole file; throws std::runtime_error naming it when it is missing or unreadable.
    static std::vector<std::uint8_t> readFile(const std::string& path);
    // The size of the picture, read from its header, after checks that cost a small share of a decode:
    // the format, the header, every PNG chunk's CRC up to IEND, the JPEG markers up to EOI. Throws
    // std::runtime_error naming the file when they fail (empty, another format, truncated, damaged).
    // A body that passes can still fail to decode (damaged compressed data with intact checksums).
    static Header inspect(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors);
};

}  // namespace fw
