/*
 * Turns PNG and JPEG bytes into RGBA pixels, or checks them for size and opacity without decoding
 * the pixels. The leading bytes choose the format; decoding then goes through libpng's simplified
 * API or libjpeg, while inspection walks the chunks or markers itself before asking the library
 * for the header. Failures end in fail(), which throws with the name the caller gave the data. The
 * functions that hold a setjmp return false with a message instead, and their wrappers throw once
 * libjpeg's state is destroyed.
 */
#include "platform/display/ImageDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/display/JpegErrorTrap.h"

namespace fw {

namespace {

// The limit is on the product, not on each side: 65536 x 4096 is exactly 2^28 pixels and passes,
// taking 1 GiB as RGBA.
constexpr std::size_t kMaxPixels = std::size_t{16384} * 16384;

// Being noreturn, it lets a function that must return a value end with a call to it.
[[noreturn]] void fail(const std::string& name, const std::string& why) {
    throw std::runtime_error("Cannot load image \"" + name + "\": " + why);
}

ImageDecoder::Image decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        std::string why = image.message;
        png_image_free(&image);
        fail(name, "corrupt PNG (" + why + ")");
    }
    // Asks for 8-bit RGBA whatever the file stores, so palette, grey and 16-bit pictures are
    // converted. PNG_IMAGE_SIZE below is computed from this format, so it must be set first.
    image.format = PNG_FORMAT_RGBA;
    // Tested before the buffer is sized, so a header alone cannot demand a huge allocation.
    // Widening to size_t keeps the product from wrapping at 32 bits, and a side that passes also
    // fits an int.
    if (image.width == 0 || image.height == 0 || std::size_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        fail(name, "unsupported PNG size");
    }
    ImageDecoder::Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A stride of 0 means tightly packed rows, which is how the buffer was sized. On success this
    // call releases libpng's state itself, so only the failing exits call png_image_free.
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        std::string why = image.message;
        png_image_free(&image);
        fail(name, "corrupt PNG (" + why + ")");
    }
    return out;
}

// Warnings mean damaged data (libjpeg would fill a cut-off picture with grey and carry on): they end
// the decoding like errors. Trace messages are ignored.
void jpegMessage(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages.
    if (level < 0) {
        JpegErrorTrap::exitTo(cinfo);
    }
}

// Plain C-style decoding with no C++ objects alive across setjmp; returns false with a message on error.
bool decodeJpegRaw(const std::uint8_t* data, std::size_t size, std::uint8_t** rgb, int* width, int* height,
                   char* message) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap err;
    // Zeroed before setjmp, so destroying it is harmless even when the jump comes from inside
    // jpeg_create_decompress.
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = err.install();
    // Must follow install(): its jpeg_std_error call fills in the default emit_message and would
    // overwrite this one.
    err.mgr.emit_message = jpegMessage;
    *rgb = nullptr;
    // Errors in the calls below land here with a non-zero value. The pixel pointer lives in the
    // caller's frame, so after the jump it still holds the buffer allocated since setjmp, or null,
    // and free accepts both.
    if (setjmp(err.jump) != 0) {
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        message[JMSG_LENGTH_MAX - 1] = 0;
        jpeg_destroy_decompress(&cinfo);
        std::free(*rgb);
        *rgb = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Belongs between the two calls: jpeg_read_header picks a default output colour space, and
    // jpeg_start_decompress fixes the choice.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output fields are settled by jpeg_start_decompress, so this is the first point where
    // they can be checked. Three components are required because the rows are laid out at 3 bytes
    // a pixel.
    if (cinfo.output_width == 0 || cinfo.output_height == 0 ||
        std::size_t{cinfo.output_width} * cinfo.output_height > kMaxPixels || cinfo.output_components != 3) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "unsupported JPEG size or colour layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    std::size_t stride = std::size_t{cinfo.output_width} * 3;
    *rgb = static_cast<std::uint8_t*>(std::malloc(stride * cinfo.output_height));
    if (*rgb == nullptr) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row: at 100 pixels wide, row 5 starts at byte 1500.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = *rgb + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    // Reads on to the end marker, so it can still raise a warning and jump to the handler, which
    // then frees the finished pixels.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

ImageDecoder::Image decodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    std::uint8_t* rgb = nullptr;
    int w = 0;
    int h = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decodeJpegRaw(bytes.data(), bytes.size(), &rgb, &w, &h, message)) {
        fail(name, std::string("corrupt JPEG (") + message + ")");
    }
    ImageDecoder::Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Widens 3 bytes to 4 with full alpha: pixel 2 is read from bytes 6 to 8 and written to bytes
    // 8 to 11.
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
        out.rgba[i * 4] = rgb[i * 3];
        out.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        out.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        out.rgba[i * 4 + 3] = 255;
    }
    // The buffer came from malloc and belongs to this function after a successful decode; after a
    // failed one the pointer is already null.
    std::free(rgb);
    return out;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// zlib takes the length as a uInt, so large data goes in pieces of at most 2^30 bytes, each
// continuing the previous CRC. A 2.5 GiB buffer takes three calls.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size) {
    uLong c = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        c = crc32(c, data, n);
        data += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(c);
}

// Every chunk whole and its CRC right, from IHDR to IEND.
void checkPngChunks(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // Starts after the 8-byte signature, which the caller must have matched; otherwise the
    // subtraction below would wrap.
    std::size_t at = 8;
    bool first = true;
    while (true) {
        // A chunk has 12 bytes besides its data: length, type and CRC, 4 each.
        if (bytes.size() - at < 12) {
            fail(name, "truncated PNG (no IEND chunk)");
        }
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        // The length field counts the data alone. Subtracting from what is left, rather than
        // adding to the position, keeps a huge length from overflowing.
        if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) {
            fail(name, "truncated PNG (a chunk runs past the end of the file)");
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // starting at the type.
        if (crc32Of(type, std::size_t{length} + 4) != bigEndian32(type + 4 + length)) {
            fail(name, "corrupt PNG (a chunk's CRC does not match)");
        }
        if (first && std::memcmp(type, "IHDR", 4) != 0) {
            fail(name, "corrupt PNG (it does not start with IHDR)");
        }
        first = false;
        // Bytes after IEND are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0) {
            return;
        }
        // An IHDR with 13 data bytes takes 25, moving the position from 8 to 33. The checks above
        // keep it within the file.
        at += std::size_t{length} + 12;
    }
}

ImageDecoder::Header inspectPng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    checkPngChunks(bytes, name);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        std::string why = image.message;
        png_image_free(&image);
        fail(name, "corrupt PNG (" + why + ")");
    }
    ImageDecoder::Header out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Here the format is left as libpng reported it for the file, so the flag tells of an alpha
    // channel or transparent colour. Setting PNG_FORMAT_RGBA first, as decodePng does, would make
    // every picture look translucent.
    out.opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    const bool fits =
        image.width != 0 && image.height != 0 && std::size_t{image.width} * image.height <= kMaxPixels;
    png_image_free(&image);
    if (!fits) {
        fail(name, "unsupported PNG size");
    }
    return out;
}

// Walks the markers from SOI to EOI (skipping each segment and the entropy-coded data after SOS);
// false when the file ends first or a marker is malformed.
bool jpegMarkersReachEnd(const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = bytes.size();
    std::size_t at = 2;
    while (true) {
        if (at >= n || bytes[at] != 0xFF) {
            return false;
        }
        while (at < n && bytes[at] == 0xFF) {
            ++at;  // fill bytes
        }
        if (at >= n) {
            return false;
        }
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9) {
            return true;
        }
        // These markers stand alone, with no length field to skip.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        // Zero is no marker, a second SOI is out of place, and any other marker needs two bytes
        // for its length.
        if (marker == 0x00 || marker == 0xD8 || n - at < 2) {
            return false;
        }
        // The length includes its own two bytes, so less than 2 is malformed. For 00 10 the
        // position moves 16 bytes on from the length field, to the next marker.
        const std::size_t length = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
        if (length < 2 || n - at < length) {
            return false;
        }
        at += length;
        if (marker == 0xDA) {
            // Entropy-coded data: up to the next marker that is not a stuffed zero or a restart.
            while (true) {
                const void* ff = std::memchr(bytes.data() + at, 0xFF, n - at);
                if (ff == nullptr) {
                    return false;
                }
                at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - bytes.data());
                if (at + 1 >= n) {
                    return false;
                }
                const std::uint8_t next = bytes[at + 1];
                // FF 00 is a data byte and FF D0 to FF D7 are restarts, so both bytes are skipped.
                // After FF FF only one is, because the second FF may begin a real marker.
                if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
                    at += next == 0xFF ? 1 : 2;
                    continue;
                }
                // The position stays on the FF, where the outer loop expects a marker; a
                // progressive file comes back here for each further scan.
                break;
            }
        }
    }
}

bool readJpegHeaderRaw(const std::uint8_t* data, std::size_t size, int* width, int* height, int* components,
                       char* message) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = err.install();
    err.mgr.emit_message = jpegMessage;
    // Same arrangement as in decodeJpegRaw, but with no pixel buffer to free.
    if (setjmp(err.jump) != 0) {
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        message[JMSG_LENGTH_MAX - 1] = 0;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    *width = static_cast<int>(cinfo.image_width);
    *height = static_cast<int>(cinfo.image_height);
    *components = cinfo.num_components;
    // Read before cinfo is destroyed. Other layouts, such as CMYK, are refused here because
    // decodeJpegRaw asks libjpeg for RGB.
    const bool convertible = cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.jpeg_color_space == JCS_YCbCr ||
                             cinfo.jpeg_color_space == JCS_RGB;
    jpeg_destroy_decompress(&cinfo);
    if (!convertible) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "unsupported JPEG colour layout");
        return false;
    }
    return true;
}

ImageDecoder::Header inspectJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // The marker walk comes first because reading the header alone would not notice a file cut off
    // later.
    if (!jpegMarkersReachEnd(bytes)) {
        fail(name, "truncated or corrupt JPEG (its markers do not reach the end marker)");
    }
    int w = 0;
    int h = 0;
    int components = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!readJpegHeaderRaw(bytes.data(), bytes.size(), &w, &h, &components, message)) {
        fail(name, std::string("corrupt JPEG (") + message + ")");
    }
    if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMaxPixels) {
        fail(name, "unsupported JPEG size");
    }
    ImageDecoder::Header out;
    out.width = w;
    out.height = h;
    out.opaque = true;
    return out;
}

}  // namespace

// The signature tests check the size before touching any byte. Empty input matches neither and is
// singled out only for a clearer message.
ImageDecoder::Image ImageDecoder::decodeMemory(const std::vector<std::uint8_t>& bytes,
                                               const std::string& name) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        return decodePng(bytes, name);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return decodeJpeg(bytes, name);
    }
    if (bytes.empty()) {
        fail(name, "the file is empty");
    }
    fail(name, "not a PNG or JPEG file");
}

// Recognises the same signatures as decodeMemory; the two must stay in step, or a file could pass
// here and be refused there.
ImageDecoder::Header ImageDecoder::inspect(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        return inspectPng(bytes, name);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return inspectJpeg(bytes, name);
    }
    if (bytes.empty()) {
        fail(name, "the file is empty");
    }
    fail(name, "not a PNG or JPEG file");
}

std::vector<std::uint8_t> ImageDecoder::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path, "the file cannot be opened");
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which the first test catches.
    if (size < 0 || size > (std::streamoff{1} << 31)) {
        fail(path, "not a readable file");
    }
    std::vector<std::uint8_t> bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        // Trims the buffer to what was really read, in case the file became shorter after it was
        // measured.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        fail(path, "read error");
    }
    // An empty file gives an empty vector rather than an error; decodeMemory and inspect reject
    // it.
    return bytes;
}

ImageDecoder::Image ImageDecoder::decodeFile(const std::string& path) {
    return decodeMemory(readFile(path), path);
}

}  // namespace fw
