#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The pixels behind one or more textures: straight (not premultiplied) RGBA, 8 bits per channel, rows
// top to bottom. Renderers key their page by id(); bump version() after changing the pixels so they
// make it again.
//
// Two kinds of store. A pixel-only store is made from pixels. A file store holds the encoded bytes of
// a PNG or JPEG file (checked and sized from its header when made) and decodes its pixels the first
// time they are needed: a renderer's page, a hit test, a change in place. It can decode them again, so
// a renderer may take them over (takePixels) and later drop its page when it has gone unused.
//
// A renderer takes the pixels over instead of copying them, so a picture is held once. A store whose
// pixels are read back (a hit test on them) or changed and uploaded again keeps them:
// setKeepPixels(true), which mutablePixels() and pixel() imply; renderers then copy them.
//
// Decoding is safe from several threads at once (one lock per store). Reading pixels() while another
// thread takes them is not.
class TextureData {
public:
    TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string source = {});
    // A file store of the bytes of a PNG or JPEG file. Throws std::runtime_error naming `source` when the
    // bytes fail the cheap checks (empty, another format, truncated, damaged header or chunks).
    static std::shared_ptr<TextureData> fromEncoded(std::vector<std::uint8_t> bytes, std::string source);
    // A file store that reads its file again for each decode instead of holding its bytes in between: the
    // bytes are kept only until the first decode. A file found changed since (another length or CRC)
    // counts as a body that does not decode. Throws as fromEncoded, or when the file cannot be read.
    static std::shared_ptr<TextureData> fromFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, decoded first when needed. Empty when they cannot be had: taken from a pixel-only
    // store, or a file store whose body does not decode.
    const std::vector<std::uint8_t>& pixels() const;
    // Decoded and held by this store now.
    bool hasPixels() const;
    // A file store: its pixels can be made again once taken.
    bool decodable() const { return fileStore_; }
    // Decodes when needed; false when the pixels cannot be had (see pixels()). A body that fails to
    // decode logs one error naming the file and is not tried again.
    bool ensurePixels() const;
    // The pixels to change in place (then markChanged); keeps them from now on. Throws std::logic_error
    // when they cannot be had.
    std::vector<std::uint8_t>& mutablePixels();
    void markChanged();
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Where the pixels came from (a file path), for messages.
    const std::string& source() const { return source_; }
    // 0xRRGGBBAA; 0 outside the picture or when a file's body does not decode. Decodes when needed and
    // keeps the pixels from then on (hit tests read them again). Throws std::logic_error when a renderer
    // took the pixels of a pixel-only store.
    std::uint32_t pixel(int x, int y) const;
    // Every texel at full alpha; unknown (nullopt) for a file store with an alpha channel that was not
    // decoded yet.
    std::optional<bool> opaqueIfKnown() const;

    void setKeepPixels(bool keep);
    bool keepPixels() const;
    // For a renderer making its page: the pixels, moved out of the store unless it keeps them (then a
    // copy). Empty when the body does not decode (logged once). Throws std::logic_error when another
    // renderer took the pixels of a pixel-only store already.
    std::vector<std::uint8_t> takePixels() const;
    // A renderer took the pixels of a pixel-only store: they are gone for good.
    bool pixelsReleased() const;
    // The file's body failed to decode.
    bool decodeFailed() const;

private:
    TextureData(int width, int height, std::vector<std::uint8_t> encoded, bool opaque, std::string source);
    bool ensurePixelsLocked() const;
    std::string what() const;

    int width_;
    int height_;
    mutable std::mutex mutex_;
    mutable std::vector<std::uint8_t> pixels_;
    // The file's bytes (file stores only).
    mutable std::unique_ptr<const std::vector<std::uint8_t>> encoded_;
    bool fileStore_ = false;
    // Read again from source_ when encoded_ is gone; the file's length and CRC-32 tell it is the same.
    bool rereads_ = false;
    std::size_t fileLength_ = 0;
    unsigned long fileCrc_ = 0;
    std::string source_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    mutable bool keepPixels_ = false;
    mutable bool released_ = false;
    mutable bool failed_ = false;
    // Known opacity and the version it was found for.
    mutable std::optional<bool> opaque_;
    mutable std::uint64_t opaqueVersion_ = 0;
};

}  // namespace fw
