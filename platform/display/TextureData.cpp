#include "platform/display/TextureData.h"

#include <stdexcept>
#include <string>

namespace fw {

namespace {

std::uint64_t nextId() {
    static std::uint64_t id = 0;
    return ++id;
}

}  // namespace

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string source)
    : width_(width), height_(height), pixels_(std::move(rgba)), source_(std::move(source)), id_(nextId()) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Texture size must be positive: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        throw std::invalid_argument("Texture pixel buffer does not match its size " + std::to_string(width) +
                                    "x" + std::to_string(height));
    }
}

std::vector<std::uint8_t>& TextureData::mutablePixels() {
    if (released_) {
        throw std::logic_error("The pixels of " + (source_.empty() ? std::string("a texture") : source_) +
                               " were released once uploaded: mark it to keep them before drawing it");
    }
    keepPixels_ = true;
    return pixels_;
}

void TextureData::markChanged() {
    if (released_) {
        throw std::logic_error("The pixels of " + (source_.empty() ? std::string("a texture") : source_) +
                               " were released once uploaded and cannot be uploaded again");
    }
    ++version_;
}

void TextureData::releaseUploadedPixels() const {
    if (keepPixels_ || released_) {
        return;
    }
    std::vector<std::uint8_t>().swap(pixels_);
    released_ = true;
}

std::uint32_t TextureData::pixel(int x, int y) const {
    if (released_) {
        throw std::logic_error("The pixels of " + (source_.empty() ? std::string("a texture") : source_) +
                               " were released once uploaded: mark it to keep them to read them");
    }
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{pixels_[i]} << 24) | (std::uint32_t{pixels_[i + 1]} << 16) |
           (std::uint32_t{pixels_[i + 2]} << 8) | std::uint32_t{pixels_[i + 3]};
}

}  // namespace fw
