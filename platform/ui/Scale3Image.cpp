/*
 * Turns two lengths along one axis into the grid of a nine-slice image, which does the checking
 * and drawing.
 */
#include "platform/ui/Scale3Image.h"

#include <stdexcept>

namespace fw {

// The texture is copied to the base, not moved, because the grid argument reads it too. For a null
// texture the empty grid just avoids a dereference, and the base constructor throws.
Scale3Image::Scale3Image(std::shared_ptr<Texture> texture, double firstRegionSize, double secondRegionSize,
                         Direction direction)
    : Scale9Image(texture,
                  texture ? gridFor(*texture, firstRegionSize, secondRegionSize, direction) : Rectangle()),
      direction_(direction),
      first_(firstRegionSize),
      second_(secondRegionSize) {}

Scale3Image::~Scale3Image() = default;

// A 30 by 10 texture cut horizontally with 8 and 14 gives the grid (8, 0, 14, 10), leaving 8
// points for the end.
Rectangle Scale3Image::gridFor(const Texture& texture, double first, double second, Direction direction) {
    if (direction == Direction::Horizontal) {
        return {first, 0.0, second, texture.height()};
    }
    return {0.0, first, texture.width(), second};
}

}  // namespace fw
