/*
 * Draws one texture as a three by three patchwork whose outer rows and columns keep their length
 * while the middle ones stretch. The grid is checked against the texture whenever either is set,
 * so rendering can derive its cuts without checking again. Rendering cuts each axis twice, once in
 * the picture's own size for positions and once as fractions of the texture for UVs, and pairs the
 * two sets cell by cell.
 */
#include "platform/ui/Scale9Image.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/render/RenderBatcher.h"

namespace fw {

namespace {

std::shared_ptr<Texture> required(std::shared_ptr<Texture> t) {
    if (!t) {
        throw std::invalid_argument("A sliced image needs a texture");
    }
    return t;
}

// Splits `size` into the three spans of one axis: the fixed start and end keep their length unless
// they do not fit, in which case they share `size` in proportion.
std::array<double, 4> spans(double size, double start, double end) {
    // With start 20 and end 40, a size of 100 gives the cuts 0, 20, 60, 100. A size of 30 halves
    // both ends and gives 0, 10, 10, 30, so the middle span is empty.
    double fixed = start + end;
    if (fixed > size && fixed > 0.0) {
        double k = size / fixed;
        start *= k;
        end *= k;
    }
    // The maximum keeps the cuts in order when rounding puts size - end slightly below start.
    return {0.0, start, std::max(start, size - end), size};
}

}  // namespace

// The null check runs while texture_ is initialised, before the size is read from it; this relies
// on texture_ being declared ahead of width_ and height_.
Scale9Image::Scale9Image(std::shared_ptr<Texture> texture, const Rectangle& grid)
    : texture_(required(std::move(texture))), width_(texture_->width()), height_(texture_->height()) {
    setGrid(grid);
}

Scale9Image::~Scale9Image() = default;

// Checks the current grid against the new texture, so one too small for the grid throws. The
// picture's size stays as it was.
void Scale9Image::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = required(std::move(texture));
    setGrid(grid_);
}

void Scale9Image::setGrid(const Rectangle& grid) {
    // Lets a grid that reaches the texture's far edge pass when x + width rounds to slightly more
    // than the texture's width.
    const double eps = 1e-9;
    if (grid.x < 0.0 || grid.y < 0.0 || grid.width < 0.0 || grid.height < 0.0 ||
        grid.right() > texture_->width() + eps || grid.bottom() > texture_->height() + eps) {
        throw std::invalid_argument("The slicing grid must lie within the texture");
    }
    grid_ = grid;
}

void Scale9Image::setSize(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

Rectangle Scale9Image::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, width_, height_), targetSpace);
}

void Scale9Image::render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    const Texture& t = *texture_;
    double tw = t.width();
    double th = t.height();
    // Besides skipping an empty picture, this keeps the divisions by tw and th below from dividing
    // by zero.
    if (tw <= 0.0 || th <= 0.0 || width_ <= 0.0 || height_ <= 0.0) {
        return;
    }
    std::array<double, 4> xs = spans(width_, grid_.x, tw - grid_.right());
    std::array<double, 4> ys = spans(height_, grid_.y, th - grid_.bottom());
    const std::array<double, 4> us = {0.0, grid_.x / tw, grid_.right() / tw, 1.0};
    const std::array<double, 4> vs = {0.0, grid_.y / th, grid_.bottom() / th, 1.0};
    for (std::size_t row = 0; row < 3; ++row) {
        // A row with no height on screen or in the texture adds no quad. A grid spanning the full
        // texture height therefore leaves just the middle row, at most three quads.
        if (ys[row + 1] - ys[row] <= 0.0 || vs[row + 1] - vs[row] <= 0.0) {
            continue;
        }
        for (std::size_t col = 0; col < 3; ++col) {
            if (xs[col + 1] - xs[col] <= 0.0 || us[col + 1] - us[col] <= 0.0) {
                continue;
            }
            RenderBatcher::Quad q;
            // Corners go top left, top right, bottom left, bottom right, and the UVs below must
            // follow the same order.
            q.pos[0] = {xs[col], ys[row]};
            q.pos[1] = {xs[col + 1], ys[row]};
            q.pos[2] = {xs[col], ys[row + 1]};
            q.pos[3] = {xs[col + 1], ys[row + 1]};
            q.uv[0] = t.toRootUV({us[col], vs[row]});
            q.uv[1] = t.toRootUV({us[col + 1], vs[row]});
            q.uv[2] = t.toRootUV({us[col], vs[row + 1]});
            q.uv[3] = t.toRootUV({us[col + 1], vs[row + 1]});
            for (auto& c : q.color) {
                c = color_;
            }
            batcher.addQuad(q, matrix, alpha, t.data(), blend, smoothing_);
        }
    }
}

// Width and height here mean the size the slices are fitted to, so tweening them cuts the picture
// anew instead of scaling its corners. Other names go to the base class.
bool Scale9Image::getTweenProperty(std::string_view name, double& value) const {
    if (name == "width") {
        value = width_;
        return true;
    }
    if (name == "height") {
        value = height_;
        return true;
    }
    return DisplayObject::getTweenProperty(name, value);
}

bool Scale9Image::setTweenProperty(std::string_view name, double value) {
    if (name == "width") {
        setWidth(value);
        return true;
    }
    if (name == "height") {
        setHeight(value);
        return true;
    }
    return DisplayObject::setTweenProperty(name, value);
}

}  // namespace fw
