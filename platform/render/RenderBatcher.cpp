#include "platform/render/RenderBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace fw {

namespace {

std::uint8_t channel(std::uint32_t color, int shift) {
    return static_cast<std::uint8_t>((color >> shift) & 0xFFu);
}

}  // namespace

void RenderBatcher::begin(int pixelWidth, int pixelHeight, std::uint32_t clearColor) {
    list_.clear();
    list_.width = pixelWidth;
    list_.height = pixelHeight;
    list_.clearColor = clearColor;
    clipStack_.clear();
    clip_.reset();
}

void RenderBatcher::pushClipRect(const Rectangle& pixels) {
    clipStack_.push_back(clip_);
    double left = std::round(std::min(pixels.left(), pixels.right()));
    double top = std::round(std::min(pixels.top(), pixels.bottom()));
    double right = std::round(std::max(pixels.left(), pixels.right()));
    double bottom = std::round(std::max(pixels.top(), pixels.bottom()));
    Rectangle r(left, top, right - left, bottom - top);
    if (clip_) {
        double l = std::max(r.left(), clip_->left());
        double t = std::max(r.top(), clip_->top());
        double rr = std::min(r.right(), clip_->right());
        double b = std::min(r.bottom(), clip_->bottom());
        r = Rectangle(l, t, std::max(0.0, rr - l), std::max(0.0, b - t));
    }
    clip_ = r;
}

void RenderBatcher::popClipRect() {
    if (clipStack_.empty()) {
        return;
    }
    clip_ = clipStack_.back();
    clipStack_.pop_back();
}

const DrawList& RenderBatcher::renderStage(const Stage& stage, int pixelWidth, int pixelHeight) {
    const Rectangle& vp = stage.viewPort();
    double sx = stage.stageWidth() > 0 ? vp.width / stage.stageWidth() : 1.0;
    double sy = stage.stageHeight() > 0 ? vp.height / stage.stageHeight() : 1.0;
    Matrix m(sx, 0.0, 0.0, sy, vp.x, vp.y);
    return renderObject(stage, m, pixelWidth, pixelHeight, stage.color());
}

const DrawList& RenderBatcher::renderObject(const DisplayObject& object, const Matrix& matrix, int pixelWidth,
                                            int pixelHeight, std::uint32_t clearColor) {
    begin(pixelWidth, pixelHeight, clearColor);
    if (object.visible() && object.alpha() > 0.0) {
        Matrix m = object.transformationMatrix().then(matrix);
        BlendMode blend = object.blendMode() == BlendMode::Auto ? BlendMode::Normal : object.blendMode();
        object.render(*this, m, object.alpha(), blend);
    }
    return list_;
}

void RenderBatcher::addQuad(const Quad& quad, const Matrix& matrix, double alpha,
                            const std::shared_ptr<TextureData>& texture, BlendMode blend, bool smoothing) {
    if (blend == BlendMode::Auto) {
        blend = BlendMode::Normal;
    }
    Point corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = matrix.transformPoint(quad.pos[i]);
    }
    if (clip_) {
        const auto [minX, minY, maxX, maxY] = Rectangle::extentOf(corners);
        if (clip_->isEmpty() || maxX <= clip_->left() || minX >= clip_->right() || maxY <= clip_->top() ||
            minY >= clip_->bottom()) {
            return;
        }
    }
    bool textured = texture != nullptr;
    bool sameBatch = false;
    if (!list_.batches.empty()) {
        const DrawBatch& last = list_.batches.back();
        sameBatch = last.texture == texture && last.blend == blend &&
                    (!textured || last.smoothing == smoothing) && last.clip == clip_;
    }
    if (!sameBatch) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.smoothing = smoothing;
        b.clip = clip_;
        b.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        list_.batches.push_back(std::move(b));
    }
    auto base = static_cast<int>(list_.vertices.size());
    auto a8 = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    for (int i = 0; i < 4; ++i) {
        const Point& p = corners[i];
        Vertex v;
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        v.r = channel(quad.color[i], 16);
        v.g = channel(quad.color[i], 8);
        v.b = channel(quad.color[i], 0);
        v.a = a8;
        v.u = static_cast<float>(quad.uv[i].x);
        v.v = static_cast<float>(quad.uv[i].y);
        list_.vertices.push_back(v);
    }
    const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    list_.indices.insert(list_.indices.end(), idx, idx + 6);
    list_.batches.back().indexCount += 6;
}

}  // namespace fw
