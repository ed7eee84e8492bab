/*
 * Converts pictures between cairo's premultiplied ARGB32 surfaces and a straight-alpha RGBA byte
 * buffer, and does rectangle work on that buffer: finding bounds, cropping, pasting and widening
 * edges. The buffer is tightly packed, four bytes per pixel, while cairo rows are reached through
 * a stride. Pixel access has no range check of its own, so crop, blit and extrude check their
 * rectangles first and then copy raw bytes.
 */
#include "baker/lib/Raster.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zindo::tools {

Raster::Raster(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("Raster size must not be negative");
    }
    // The cast comes first so that the product is computed in size_t rather than int. Zero bytes
    // make a new raster fully transparent.
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

Raster Raster::fromSurface(cairo_surface_t* surface) {
    // Finishes any pending drawing, so the bytes read directly below are current.
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        throw std::invalid_argument("Raster::fromSurface needs an ARGB32 surface");
    }
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    Raster out(w, h);
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes, so the row start is found on the byte pointer before the cast.
        // Cairo keeps each pixel as one native-endian 32-bit word, which is why the channels are
        // taken out by shifts.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            std::uint8_t* d = out.pixel(x, y);
            // With zero alpha there is no colour to recover, and the divisions below would divide
            // by zero.
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 0xFF;
            const unsigned g = (p >> 8) & 0xFF;
            const unsigned b = p & 0xFF;
            // Undoes the premultiplication, rounding to nearest: r = 64 with a = 128 gives (16320
            // + 64) / 128 = 128. The cap covers a colour stored larger than its alpha.
            d[0] = static_cast<std::uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            d[1] = static_cast<std::uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            d[2] = static_cast<std::uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            d[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

PixelRect Raster::opaqueBounds() const {
    // The bounds start inside out, so the first visible pixel sets all four, and maxX stays -1
    // when there is none.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixel(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return PixelRect{0, 0, 1, 1};
    }
    // The maxima are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Raster Raster::crop(const PixelRect& r) const {
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > width_ ||
        r.y + r.height > height_) {
        throw std::out_of_range("Raster::crop outside the picture");
    }
    Raster out(r.width, r.height);
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(out.pixel(0, y), pixel(r.x, r.y + y), static_cast<std::size_t>(r.width) * 4);
    }
    return out;
}

void Raster::blit(const Raster& src, int x, int y) {
    if (x < 0 || y < 0 || x + src.width() > width_ || y + src.height() > height_) {
        throw std::out_of_range("Raster::blit outside the picture");
    }
    for (int row = 0; row < src.height(); ++row) {
        // A plain overwrite, alpha included; nothing is blended with what was there.
        std::memcpy(pixel(x, y + row), src.pixel(0, row), static_cast<std::size_t>(src.width()) * 4);
    }
}

void Raster::extrude(const PixelRect& r) {
    if (r.x < 1 || r.y < 1 || r.width < 1 || r.height < 1 || r.x + r.width + 1 > width_ ||
        r.y + r.height + 1 > height_) {
        throw std::out_of_range("Raster::extrude needs a one-pixel margin");
    }
    // The side columns must be widened first: the row copies below start one pixel further left
    // and take two extra pixels, which carries the new side pixels into the corners.
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::memcpy(pixel(r.x - 1, y), pixel(r.x, y), 4);
        std::memcpy(pixel(r.x + r.width, y), pixel(r.x + r.width - 1, y), 4);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(r.width + 2) * 4;
    std::memcpy(pixel(r.x - 1, r.y - 1), pixel(r.x - 1, r.y), rowBytes);
    std::memcpy(pixel(r.x - 1, r.y + r.height), pixel(r.x - 1, r.y + r.height - 1), rowBytes);
}

cairo_surface_t* Raster::toSurface() const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = pixel(x, y);
            const unsigned a = p[3];
            // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. A
            // channel of 255 gives exactly a, so no colour exceeds its alpha.
            const unsigned r = (p[0] * a + 127) / 255;
            const unsigned g = (p[1] * a + 127) / 255;
            const unsigned b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace zindo::tools
