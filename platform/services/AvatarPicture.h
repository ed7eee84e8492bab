#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// Simple profile pictures for the local social network, drawn from pixels: a rounded face in a colour taken
// from the seed, on a light background, encoded as PNG.
class AvatarPicture {
public:
    static std::vector<std::uint8_t> rgba(const std::string& seed, int size);
    static std::vector<std::uint8_t> png(const std::string& seed, int size);
    // Encodes size x size RGBA pixels; throws std::runtime_error when the encoder fails.
    static std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace fw
