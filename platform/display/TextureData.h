#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The pixels behind one or more textures: straight (not premultiplied) RGBA, 8 bits per channel, rows
// top to bottom. Renderers upload it once and key their copy by id(); bump version() after changing
// the pixels so they upload again.
class TextureData {
public:
    TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string source = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    void markChanged() { ++version_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Where the pixels came from (a file path), for messages.
    const std::string& source() const { return source_; }
    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::string source_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace fw
