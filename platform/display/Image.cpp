/*
 * Draws a texture on a quad by turning texture coordinates into root texture coordinates and
 * handing quads to the batcher. render() sends a single quad, unless the texture repeats and a
 * coordinate lies outside [0, 1]; then renderTiled() cuts the area into one quad per repeat.
 * Vertices are ordered top left, top right, bottom left, bottom right throughout. Drawing
 * dereferences texture_ without a test, so it must never be null.
 */
#include "platform/display/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/RenderBatcher.h"

namespace fw {

namespace {

std::shared_ptr<Texture> required(std::shared_ptr<Texture> t) {
    if (!t) {
        throw std::invalid_argument("Image needs a texture");
    }
    return t;
}

}  // namespace

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(required(texture)->width(), texture->height()),
      texture_(std::move(texture)),
      texCoords_{Point(0.0, 0.0), Point(1.0, 0.0), Point(0.0, 1.0), Point(1.0, 1.0)} {}

std::shared_ptr<Image> Image::named(std::shared_ptr<Texture> texture, const std::string& name) {
    auto image = std::make_shared<Image>(std::move(texture));
    image->setName(name);
    return image;
}

Image::~Image() = default;

// The quad keeps its size, so a texture of other dimensions is stretched until readjustSize() is
// called.
void Image::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = required(std::move(texture));
}

void Image::readjustSize() {
    setSize(texture_->width(), texture_->height());
}

Point Image::texCoords(int vertex) const {
    if (vertex < 0 || vertex > 3) {
        throw std::out_of_range("Image vertex index out of range");
    }
    return texCoords_[static_cast<std::size_t>(vertex)];
}

void Image::setTexCoords(int vertex, const Point& uv) {
    if (vertex < 0 || vertex > 3) {
        throw std::out_of_range("Image vertex index out of range");
    }
    texCoords_[static_cast<std::size_t>(vertex)] = uv;
}

// On a repeating texture a window from (0, 0) to (3, 2) shows three copies across and two down.
void Image::setTexCoordWindow(const Rectangle& w) {
    texCoords_ = {Point(w.left(), w.top()), Point(w.right(), w.top()), Point(w.left(), w.bottom()),
                  Point(w.right(), w.bottom())};
}

void Image::render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    const Texture& t = *texture_;
    if (t.repeat()) {
        for (const Point& p : texCoords_) {
            if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) {
                renderTiled(batcher, matrix, alpha, blend);
                return;
            }
        }
    }
    // Trimmed art: the content sits inside the frame, offset by minus the frame's origin.
    double sx = t.width() > 0.0 ? quadWidth() / t.width() : 0.0;
    double sy = t.height() > 0.0 ? quadHeight() / t.height() : 0.0;
    double left = 0.0;
    double top = 0.0;
    double right = quadWidth();
    double bottom = quadHeight();
    // The frame's origin and the content size are in texture units, so both are scaled to the
    // quad. With texture width 100, frame x -10, content width 60 and quad width 200, sx is 2 and
    // the content spans 20 to 140.
    if (t.frame()) {
        left = -t.frame()->x * sx;
        top = -t.frame()->y * sy;
        right = left + t.contentWidth() * sx;
        bottom = top + t.contentHeight() * sy;
    }
    RenderBatcher::Quad q;
    q.pos[0] = {left, top};
    q.pos[1] = {right, top};
    q.pos[2] = {left, bottom};
    q.pos[3] = {right, bottom};
    for (int i = 0; i < 4; ++i) {
        q.uv[i] = t.toRootUV(texCoords_[static_cast<std::size_t>(i)]);
        q.color[i] = colors()[static_cast<std::size_t>(i)];
    }
    batcher.addQuad(q, matrix, alpha, t.data(), blend, smoothing_);
}

void Image::renderTiled(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    // The window is taken as axis-aligned: u from vertex 0 to 1, v from vertex 0 to 2.
    double u0 = texCoords_[0].x;
    double u1 = texCoords_[1].x;
    double v0 = texCoords_[0].y;
    double v1 = texCoords_[2].y;
    // An empty window shows nothing, and xAt or yAt would divide by zero.
    if (u0 == u1 || v0 == v1) {
        return;
    }
    const Texture& t = *texture_;
    double w = quadWidth();
    double h = quadHeight();
    // Maps a texture coordinate to a place on the quad. From 0 to 3 on a width of 300, u = 1 lies
    // at 100; with the window reversed it lies at 200, which mirrors the image.
    auto xAt = [&](double u) { return (u - u0) / (u1 - u0) * w; };
    auto yAt = [&](double v) { return (v - v0) / (v1 - v0) * h; };
    double uLo = std::min(u0, u1);
    double uHi = std::max(u0, u1);
    double vLo = std::min(v0, v1);
    double vHi = std::max(v0, v1);
    // Bound the work for absurd windows.
    if ((uHi - uLo) * (vHi - vLo) > 65536.0) {
        return;
    }
    for (double cv = std::floor(vLo); cv < vHi; cv += 1.0) {
        double va = std::max(vLo, cv);
        double vb = std::min(vHi, cv + 1.0);
        for (double cu = std::floor(uLo); cu < uHi; cu += 1.0) {
            // Clips the repeat to the window. For u from -0.25 to 1.5 the pieces are -0.25 to 0, 0
            // to 1 and 1 to 1.5; less cu they read 0.75 to 1, 0 to 1 and 0 to 0.5 of the texture.
            double ua = std::max(uLo, cu);
            double ub = std::min(uHi, cu + 1.0);
            RenderBatcher::Quad q;
            q.pos[0] = {xAt(ua), yAt(va)};
            q.pos[1] = {xAt(ub), yAt(va)};
            q.pos[2] = {xAt(ua), yAt(vb)};
            q.pos[3] = {xAt(ub), yAt(vb)};
            q.uv[0] = t.toRootUV({ua - cu, va - cv});
            q.uv[1] = t.toRootUV({ub - cu, va - cv});
            q.uv[2] = t.toRootUV({ua - cu, vb - cv});
            q.uv[3] = t.toRootUV({ub - cu, vb - cv});
            for (int i = 0; i < 4; ++i) {
                // Every tile takes the colour of vertex 0; the other three corner colours have no
                // effect in this path.
                q.color[i] = colors()[0];
            }
            batcher.addQuad(q, matrix, alpha, t.data(), blend, smoothing_);
        }
    }
}

}  // namespace fw
