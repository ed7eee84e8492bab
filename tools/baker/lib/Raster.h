#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace zindo::tools {

// A rectangle in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// RGBA pixels, 8 bits per channel, straight alpha, rows top to bottom.
class Raster {
public:
    Raster() = default;
    Raster(int width, int height);

    // Copies a cairo ARGB32 image surface (premultiplied) into straight RGBA.
    static Raster fromSurface(cairo_surface_t* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }
    const std::vector<std::uint8_t>& data() const { return pixels_; }
    std::vector<std::uint8_t>& data() { return pixels_; }

    // The smallest rectangle holding every pixel with alpha above zero; an empty picture gives a
    // 1 x 1 rectangle at the origin, so a region is never zero-sized.
    PixelRect opaqueBounds() const;
    Raster crop(const PixelRect& r) const;
    // Copies `src` with its top-left corner at (x, y); the area must lie inside this raster.
    void blit(const Raster& src, int x, int y);
    // Copies the border pixels of `r` one pixel outwards (corners included); r must have a one-pixel
    // margin inside this raster.
    void extrude(const PixelRect& r);
    // Writes into a new cairo ARGB32 surface (premultiplied); the caller destroys it.
    cairo_surface_t* toSurface() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace zindo::tools
