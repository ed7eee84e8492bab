/*
 * Keeps an image's pixels, decoding them when first needed and letting go of them once they are
 * handed over. Accessors take the mutex, and those that need pixels go through
 * ensurePixelsLocked(), which decodes the encoded bytes or reads the file again. takePixels()
 * moves the pixels out unless they are marked to be kept. Stores made from encoded images can
 * bring them back afterwards; stores made from raw pixels cannot, and most of their later uses
 * throw. version_ counts content changes and tells whether the cached opacity is still current.
 */
#include "platform/display/TextureData.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/display/ImageDecoder.h"
#include "platform/log/LogChannel.h"

#include <zlib.h>

namespace fw {

namespace {

// Ids start at 1, and the atomic counter keeps them distinct for stores created on different
// threads.
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> id{0};
    return ++id;
}

// Looks at the alpha byte of each pixel. An empty buffer counts as not opaque.
bool allOpaque(const std::vector<std::uint8_t>& px) {
    for (std::size_t i = 3; i < px.size(); i += 4) {
        if (px[i] != 255) {
            return false;
        }
    }
    return !px.empty();
}

}  // namespace

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string source)
    : width_(width), height_(height), pixels_(std::move(rgba)), source_(std::move(source)), id_(nextId()) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Texture size must be positive: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    // The factors are widened before multiplying, so large sizes do not overflow int. A 2x2 image
    // needs exactly 16 bytes.
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        throw std::invalid_argument("Texture pixel buffer does not match its size " + std::to_string(width) +
                                    "x" + std::to_string(height));
    }
}

// Begins as released, with encoded bytes in place of pixels, so the first access decodes them.
TextureData::TextureData(int width, int height, std::vector<std::uint8_t> encoded, bool opaque,
                         std::string source)
    : width_(width),
      height_(height),
      encoded_(std::make_unique<const std::vector<std::uint8_t>>(std::move(encoded))),
      fileStore_(true),
      source_(std::move(source)),
      id_(nextId()),
      released_(true) {
    // Just a positive answer is recorded. Otherwise the question stays open until allOpaque() can
    // scan the decoded pixels.
    if (opaque) {
        opaque_ = true;
    }
}

// The header supplies the size without decoding, and it must be inspected before the bytes are
// moved away.
std::shared_ptr<TextureData> TextureData::fromEncoded(std::vector<std::uint8_t> bytes, std::string source) {
    const ImageDecoder::Header header = ImageDecoder::inspect(bytes, source);
    return std::shared_ptr<TextureData>(
        new TextureData(header.width, header.height, std::move(bytes), header.opaque, std::move(source)));
}

std::shared_ptr<TextureData> TextureData::fromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = ImageDecoder::readFile(path);
    const std::size_t length = bytes.size();
    // Length and checksum are taken before the move and kept, so that a later reread can tell
    // whether the file still holds the same bytes.
    const unsigned long crc = ::crc32(0L, bytes.data(), static_cast<uInt>(length));
    auto store = fromEncoded(std::move(bytes), path);
    store->rereads_ = true;
    store->fileLength_ = length;
    store->fileCrc_ = crc;
    return store;
}

std::string TextureData::what() const {
    return source_.empty() ? std::string("a texture") : source_;
}

// The caller must hold mutex_. Returns true when pixels_ is usable. A failure is remembered in
// failed_, so later calls return false at once instead of decoding and logging again.
bool TextureData::ensurePixelsLocked() const {
    if (!released_) {
        return true;
    }
    if (!fileStore_ || failed_) {
        return false;
    }
    try {
        std::vector<std::uint8_t> reread;
        // The file is read again only if the encoded bytes were dropped after an earlier decode.
        if (!encoded_) {
            reread = ImageDecoder::readFile(source_);
            if (reread.size() != fileLength_ ||
                ::crc32(0L, reread.data(), static_cast<uInt>(reread.size())) != fileCrc_) {
                throw std::runtime_error("Cannot load image \"" + source_ +
                                         "\": the file changed since it was loaded");
            }
        }
        ImageDecoder::Image image = ImageDecoder::decodeMemory(encoded_ ? *encoded_ : reread, source_);
        // Width and height were fixed from the header, and pixel() computes its index from them,
        // so a different decoded size must not be accepted.
        if (image.width != width_ || image.height != height_) {
            throw std::runtime_error("Cannot load image \"" + source_ +
                                     "\": its size changed while decoding");
        }
        pixels_ = std::move(image.rgba);
        // Stores that did not come from a file keep their encoded bytes, having nowhere else to
        // get them from.
        if (rereads_) {
            encoded_.reset();  // read again from the file if these pixels are ever dropped
        }
    } catch (const std::exception& e) {
        failed_ = true;
        static const LogChannel log("TextureData");
        log.error(std::string(e.what()) + "; it is drawn as nothing");
        return false;
    }
    // Cleared after a successful decode only. version_ stays as it is, because decoding does not
    // change the picture.
    released_ = false;
    if (!opaque_ || opaqueVersion_ != version_) {
        opaque_ = allOpaque(pixels_);
        opaqueVersion_ = version_;
    }
    return true;
}

bool TextureData::ensurePixels() const {
    std::lock_guard lock(mutex_);
    return ensurePixelsLocked();
}

// Gives an empty vector, not an exception, when the pixels cannot be had.
const std::vector<std::uint8_t>& TextureData::pixels() const {
    std::lock_guard lock(mutex_);
    ensurePixelsLocked();
    return pixels_;
}

bool TextureData::hasPixels() const {
    std::lock_guard lock(mutex_);
    return !released_;
}

// True when the pixels are gone for good. A store that can still decode them answers false, even
// before its first decode.
bool TextureData::pixelsReleased() const {
    std::lock_guard lock(mutex_);
    return released_ && !fileStore_;
}

bool TextureData::decodeFailed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void TextureData::setKeepPixels(bool keep) {
    std::lock_guard lock(mutex_);
    keepPixels_ = keep;
}

bool TextureData::keepPixels() const {
    std::lock_guard lock(mutex_);
    return keepPixels_;
}

std::vector<std::uint8_t>& TextureData::mutablePixels() {
    std::lock_guard lock(mutex_);
    if (!ensurePixelsLocked()) {
        throw std::logic_error(
            "The pixels of " + what() +
            (failed_ ? std::string(" do not decode")
                     : " were released once uploaded: mark it to keep them before drawing it"));
    }
    // Edited pixels must stay: takePixels() would otherwise move them out, and a later decode
    // would bring back the unedited image. Writing does not raise version_; markChanged() does
    // that.
    keepPixels_ = true;
    return pixels_;
}

void TextureData::markChanged() {
    std::lock_guard lock(mutex_);
    if (released_ && !fileStore_) {
        throw std::logic_error("The pixels of " + what() +
                               " were released once uploaded and cannot be uploaded again");
    }
    ++version_;
}

// Hands over the pixels by copy when they are to be kept, otherwise by move, which leaves the
// store released. An image that failed to decode yields an empty vector, while raw pixels already
// given away throw.
std::vector<std::uint8_t> TextureData::takePixels() const {
    std::lock_guard lock(mutex_);
    if (!ensurePixelsLocked()) {
        if (!fileStore_) {
            throw std::logic_error("The pixels of " + what() +
                                   " were released by another renderer; keep them to draw them on several");
        }
        return {};
    }
    if (keepPixels_) {
        return pixels_;
    }
    std::vector<std::uint8_t> out = std::move(pixels_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly for pixels() to
    // return nothing.
    pixels_ = {};
    released_ = true;
    return out;
}

// Answers from the cached value or by scanning pixels already in memory. It never starts a decode,
// so an undecoded image may give nullopt.
std::optional<bool> TextureData::opaqueIfKnown() const {
    std::lock_guard lock(mutex_);
    if (opaque_ && opaqueVersion_ == version_) {
        return opaque_;
    }
    if (!released_) {
        opaque_ = allOpaque(pixels_);
        opaqueVersion_ = version_;
        return opaque_;
    }
    return std::nullopt;
}

// Returns 0xRRGGBBAA, so the bytes FF 00 00 80 read as 0xFF000080. Positions outside the image and
// images that failed to decode read as 0, which is fully transparent.
std::uint32_t TextureData::pixel(int x, int y) const {
    std::lock_guard lock(mutex_);
    if (!ensurePixelsLocked()) {
        if (failed_) {
            return 0;
        }
        throw std::logic_error("The pixels of " + what() +
                               " were released once uploaded: mark it to keep them to read them");
    }
    if (fileStore_) {
        // Hit tests read them again: decoding the file for each would cost far more than keeping it.
        keepPixels_ = true;
    }
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Four bytes per pixel, rows one after another: in an image 10 wide, (3, 2) starts at (2 * 10
    // + 3) * 4 = 92.
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{pixels_[i]} << 24) | (std::uint32_t{pixels_[i + 1]} << 16) |
           (std::uint32_t{pixels_[i + 2]} << 8) | std::uint32_t{pixels_[i + 3]};
}

}  // namespace fw
