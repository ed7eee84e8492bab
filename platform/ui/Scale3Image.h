#pragma once

#include "platform/ui/Scale9Image.h"

namespace fw {

// A three-slice picture: the texture cut along one axis into a start and an end that keep their length
// and a middle that stretches (firstRegionSize and secondRegionSize in the texture's points, along that
// axis). Across the axis the picture stretches as a whole. A nine-slice image whose grid spans the
// other axis entirely, so it draws three quads.
class Scale3Image : public Scale9Image {
public:
    enum class Direction { Horizontal, Vertical };

    Scale3Image(std::shared_ptr<Texture> texture, double firstRegionSize, double secondRegionSize,
                Direction direction = Direction::Horizontal);
    ~Scale3Image() override;

    Direction direction() const { return direction_; }
    double firstRegionSize() const { return first_; }
    double secondRegionSize() const { return second_; }

private:
    static Rectangle gridFor(const Texture& texture, double first, double second, Direction direction);

    Direction direction_;
    double first_;
    double second_;
};

}  // namespace fw
