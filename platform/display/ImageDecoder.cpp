#include "platform/display/ImageDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

#include "platform/display/JpegErrorTrap.h"

namespace fw {

namespace {

constexpr std::size_t kMaxPixels = std::size_t{16384} * 16384;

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
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || std::size_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        fail(name, "unsupported PNG size");
    }
    ImageDecoder::Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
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
    if (level < 0) {
        JpegErrorTrap::exitTo(cinfo);
    }
}

// Plain C-style decoding with no C++ objects alive across setjmp; returns false with a message on error.
bool decodeJpegRaw(const std::uint8_t* data, std::size_t size, std::uint8_t** rgb, int* width, int* height,
                   char* message) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = err.install();
    err.mgr.emit_message = jpegMessage;
    *rgb = nullptr;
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
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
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
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = *rgb + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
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
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
        out.rgba[i * 4] = rgb[i * 3];
        out.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        out.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        out.rgba[i * 4 + 3] = 255;
    }
    std::free(rgb);
    return out;
}

}  // namespace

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

ImageDecoder::Image ImageDecoder::decodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path, "the file cannot be opened");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(path, "read error");
    }
    return decodeMemory(bytes, path);
}

}  // namespace fw
