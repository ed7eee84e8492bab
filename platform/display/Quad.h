#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/display/DisplayObject.h"

namespace fw {

// A filled rectangle from (0, 0) to its size, in one colour or with a colour per corner
// (vertices 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right). Colours are 0xRRGGBB.
// Setting width/height (inherited) scales it; setSize changes its own geometry.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);
    ~Quad() override;

    // The unscaled geometry size.
    double quadWidth() const { return w_; }
    double quadHeight() const { return h_; }
    void setSize(double width, double height);

    std::uint32_t color() const { return colors_[0]; }
    // Sets every corner to one colour.
    void setColor(std::uint32_t color);
    std::uint32_t vertexColor(int vertex) const;
    void setVertexColor(int vertex, std::uint32_t color);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;

protected:
    const std::array<std::uint32_t, 4>& colors() const { return colors_; }

private:
    double w_;
    double h_;
    std::array<std::uint32_t, 4> colors_;
};

}  // namespace fw
