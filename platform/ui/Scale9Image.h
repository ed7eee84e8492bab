#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

namespace fw {

// A nine-slice picture: the texture cut by a grid (the stretchable centre, in the texture's points) into
// corners that keep their size, edges that stretch along one axis and a centre that stretches along
// both. Sized freely with setSize (which hides DisplayObject's scaling setters: call it on this type);
// when the size is smaller than the two corners, the corners shrink in proportion. Drawn as up to nine
// quads of one texture, so it batches with its neighbours.
class Scale9Image : public DisplayObject {
public:
    Scale9Image(std::shared_ptr<Texture> texture, const Rectangle& grid);
    ~Scale9Image() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture);
    const Rectangle& grid() const { return grid_; }
    // Throws std::invalid_argument when the grid does not lie within the texture.
    void setGrid(const Rectangle& grid);

    double imageWidth() const { return width_; }
    double imageHeight() const { return height_; }
    void setSize(double width, double height);
    void setWidth(double width) { setSize(width, height_); }
    void setHeight(double height) { setSize(width_, height); }

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color & 0xFFFFFFu; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smooth) { smoothing_ = smooth; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;
    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

private:
    std::shared_ptr<Texture> texture_;
    Rectangle grid_;
    double width_;
    double height_;
    std::uint32_t color_ = 0xFFFFFF;
    bool smoothing_ = true;
};

}  // namespace fw
