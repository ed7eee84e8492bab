/*
 * Implements a coloured rectangle that keeps its own size and four corner colours, and hands them
 * to the batcher as one untextured quad. The display object's transform arrives in render as a
 * matrix, so the geometry here stays unscaled.
 */
#include "platform/display/Quad.h"

#include <stdexcept>

#include "platform/render/RenderBatcher.h"

namespace fw {

Quad::Quad(double width, double height, std::uint32_t color) : w_(width), h_(height) {
    setColor(color);
}

Quad::~Quad() = default;

void Quad::setSize(double width, double height) {
    w_ = width;
    h_ = height;
}

void Quad::setColor(std::uint32_t color) {
    // Only the low 24 bits are kept, so 0xFF336699 is stored as 0x336699.
    colors_.fill(color & 0xFFFFFFu);
}

std::uint32_t Quad::vertexColor(int vertex) const {
    if (vertex < 0 || vertex > 3) {
        throw std::out_of_range("Quad vertex index out of range");
    }
    return colors_[static_cast<std::size_t>(vertex)];
}

void Quad::setVertexColor(int vertex, std::uint32_t color) {
    if (vertex < 0 || vertex > 3) {
        throw std::out_of_range("Quad vertex index out of range");
    }
    colors_[static_cast<std::size_t>(vertex)] = color & 0xFFFFFFu;
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, w_, h_), targetSpace);
}

void Quad::render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    RenderBatcher::Quad q;
    // Corner order must match the indices of colors_: top-left, top-right, bottom-left,
    // bottom-right.
    q.pos[0] = {0.0, 0.0};
    q.pos[1] = {w_, 0.0};
    q.pos[2] = {0.0, h_};
    q.pos[3] = {w_, h_};
    for (int i = 0; i < 4; ++i) {
        q.color[i] = colors_[static_cast<std::size_t>(i)];
    }
    batcher.addQuad(q, matrix, alpha, nullptr, blend, true);
}

}  // namespace fw
