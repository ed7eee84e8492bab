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
    bool textured = texture != nullptr;
    bool sameBatch = false;
    if (!list_.batches.empty()) {
        const DrawBatch& last = list_.batches.back();
        sameBatch =
            last.texture == texture && last.blend == blend && (!textured || last.smoothing == smoothing);
    }
    if (!sameBatch) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.smoothing = smoothing;
        b.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        list_.batches.push_back(std::move(b));
    }
    auto base = static_cast<int>(list_.vertices.size());
    auto a8 = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    for (int i = 0; i < 4; ++i) {
        Point p = matrix.transformPoint(quad.pos[i]);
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
