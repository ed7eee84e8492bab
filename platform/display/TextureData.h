#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The pixels behind one or more textures: straight (not premultiplied) RGBA, 8 bits per channel, rows
// top to bottom. Renderers upload it once and key their copy by id(); bump version() after changing
// the pixels so they upload again.
//
// Once a renderer holds its own copy it releases the pixels here (releaseUploadedPixels), so a picture
// is not kept twice. A store whose pixels are read back (a hit test on them) or changed and uploaded
// again keeps them: setKeepPixels(true), which mutablePixels() implies.
class TextureData {
public:
    TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string source = {});

    int width() const { return width_; }
    int height() const { return height_; }
    // Empty once released.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // The pixels to change in place (then markChanged); keeps them from now on. Throws std::logic_error
    // when they were released already.
    std::vector<std::uint8_t>& mutablePixels();
    void markChanged();
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Where the pixels came from (a file path), for messages.
    const std::string& source() const { return source_; }
    // 0xRRGGBBAA; 0 outside the picture. Throws std::logic_error when the pixels were released.
    std::uint32_t pixel(int x, int y) const;

    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    bool keepPixels() const { return keepPixels_; }
    // Called by a renderer once it holds a copy of the pixels: frees them unless they are kept. (A
    // renderer sees the store as const: the pixels are its input, and dropping them changes no picture.)
    void releaseUploadedPixels() const;
    bool pixelsReleased() const { return released_; }

private:
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    std::string source_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    bool keepPixels_ = false;
    mutable bool released_ = false;
};

}  // namespace fw
