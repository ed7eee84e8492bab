#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace fw {

// A quad showing a texture, tinted by its colour (white: unchanged).
//
// Texture coordinates are per vertex in the texture's own [0,1] square (default: the whole texture);
// changing them shows a window of the texture without squeezing it (a gauge cut: scale the image to
// the fraction and set the right-hand coordinates to the same fraction). With a repeating texture,
// coordinates beyond [0,1] tile it.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    // An image of the texture that bears the texture's name (scenes and tests find pictures by it).
    static std::shared_ptr<Image> named(std::shared_ptr<Texture> texture, const std::string& name);
    ~Image() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Changes the texture; the size stays (call readjustSize to fit the new one).
    void setTexture(std::shared_ptr<Texture> texture);
    // Resizes the geometry to the texture's size.
    void readjustSize();

    Point texCoords(int vertex) const;
    void setTexCoords(int vertex, const Point& uv);
    // Sets the four coordinates to the corners of `window` (in the texture's [0,1] square).
    void setTexCoordWindow(const Rectangle& window);

    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smooth) { smoothing_ = smooth; }

    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;

private:
    void renderTiled(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const;

    std::shared_ptr<Texture> texture_;
    std::array<Point, 4> texCoords_;
    bool smoothing_ = true;
};

}  // namespace fw
