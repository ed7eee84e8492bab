/*
 * Draws a round smiling face whose colour follows from a seed text, and encodes RGBA pixels as a
 * PNG in memory through libpng. png() chains the two steps; rgba() and encodePng() share the
 * layout of four bytes per pixel, rows from top to bottom without padding.
 */
#include "platform/services/AvatarPicture.h"

#include <png.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace fw {

namespace {

// The result depends on the bytes alone, so a seed keeps its colour between runs; the
// multiplication wraps modulo 2^32 by design.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// libpng hands over the output in pieces, so each call appends to the vector registered as the io
// pointer.
void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<std::uint8_t> AvatarPicture::rgba(const std::string& seed, int size) {
    if (size <= 0 || size > 1024) {
        throw std::invalid_argument("AvatarPicture: size out of range");
    }
    // A friendly palette, one colour per seed.
    static const std::array<std::array<std::uint8_t, 3>, 6> palette = {{
        {{255, 122, 69}},
        {{255, 190, 60}},
        {{86, 196, 120}},
        {{72, 160, 230}},
        {{170, 110, 220}},
        {{240, 96, 140}},
    }};
    const auto& colour = palette[hashOf(seed) % palette.size()];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    // The measures scale with size. For 100 the centre is 49.5, the face radius 42, and the eyes
    // have radius 6 around (35.5, 41.5) and (63.5, 41.5).
    const double c = (size - 1) / 2.0;
    const double radius = size * 0.42;
    const double eyeR = size * 0.06;
    const double eyeY = c - size * 0.08;
    const double eyeDx = size * 0.14;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            std::array<std::uint8_t, 3> rgb = {250, 244, 230};
            double d = std::hypot(x - c, y - c);
            if (d <= radius) {
                rgb = colour;
                bool eye = std::hypot(x - (c - eyeDx), y - eyeY) <= eyeR ||
                           std::hypot(x - (c + eyeDx), y - eyeY) <= eyeR;
                double smile = std::hypot(x - c, y - (c + size * 0.02));
                // The mouth is the lower part of a ring, as y grows downwards: at size 100, pixels
                // below y 57.5 that lie 17 to 22 from (49.5, 51.5).
                bool mouth = y > c + size * 0.08 && smile >= size * 0.17 && smile <= size * 0.22;
                if (eye || mouth) {
                    rgb = {60, 40, 40};
                }
            }
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = 255;
        }
    }
    return pixels;
}

std::vector<std::uint8_t> AvatarPicture::encodePng(const std::vector<std::uint8_t>& rgba, int width,
                                                   int height) {
    // The cast makes the product a size_t rather than an int; a 2 by 3 picture needs exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        throw std::invalid_argument("AvatarPicture::encodePng: pixel count does not match the size");
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        throw std::runtime_error("AvatarPicture::encodePng: encoder unavailable");
    }
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    // libpng reports a failure by jumping back to this setjmp, which then returns nonzero. out and
    // rows are declared above it so that the jump skips no destructor.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        throw std::runtime_error("AvatarPicture::encodePng: encoding failed");
    }
    png_set_write_fn(png, &out, &writeToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < height; ++y) {
        // The rows point into rgba without copying, so it must stay unchanged until the rows are
        // written.
        rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> AvatarPicture::png(const std::string& seed, int size) {
    return encodePng(rgba(seed, size), size, size);
}

}  // namespace fw
