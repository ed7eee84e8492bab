#pragma once

#include <vector>

#include "baker/lib/Raster.h"

namespace zindo::tools {

// Packs rectangles onto one page (maximal rectangles, best short side fit), never rotating them.
// Each rectangle is grown by `padding` pixels on its right and bottom so that neighbours never touch;
// the page is the smallest multiple of 4 pixels, tried from small to `maxSize`, that holds them all.
class RectPacker {
public:
    struct Result {
        int pageWidth = 0;
        int pageHeight = 0;
        std::vector<PixelRect> places;  // in input order; width and height are the input sizes
    };

    RectPacker(int maxSize, int padding);

    // Throws std::runtime_error when the rectangles do not fit on one page of maxSize x maxSize.
    Result pack(const std::vector<PixelRect>& sizes) const;

private:
    bool tryPack(const std::vector<PixelRect>& sizes, const std::vector<std::size_t>& order, int w, int h,
                 std::vector<PixelRect>& places) const;

    int maxSize_;
    int padding_;
};

}  // namespace zindo::tools
