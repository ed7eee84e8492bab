/*
 * Flattens a tree of display objects into the draw list of one frame. A render call resets the
 * list and lets the root object draw itself, passing this batcher along to take quads and clip
 * changes. Each quad is moved to target pixels, dropped if it lies outside the clip, and merged
 * into a recent batch where the painting order allows it. The bounds list runs parallel to the
 * batches for that test. The returned list belongs to the batcher, so the next frame overwrites
 * it.
 */
#include "platform/render/RenderBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace fw {

namespace {

// For 0x336699, a shift of 16 gives 0x33.
std::uint8_t channel(std::uint32_t color, int shift) {
    return static_cast<std::uint8_t>((color >> shift) & 0xFFu);
}

// Upright in the target, its texture window upright or turned by a quarter, one colour: a rectangle copy.
bool isRect(const Vertex* v, bool textured) {
    // Only equal edges are asked for, not which one is left or top, so a mirrored quad passes.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x) {
        return false;
    }
    for (int i = 1; i < 4; ++i) {
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b) {
            return false;
        }
    }
    if (!textured) {
        return true;
    }
    // Along the top edge a straight window keeps v constant, and a turned one keeps u constant.
    const bool straight = v[0].v == v[1].v && v[2].v == v[3].v && v[0].u == v[2].u && v[1].u == v[3].u;
    const bool turned = v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v;
    return straight || turned;
}

}  // namespace

void RenderBatcher::begin(int pixelWidth, int pixelHeight, std::uint32_t clearColor) {
    list_.clear();
    list_.width = pixelWidth;
    list_.height = pixelHeight;
    list_.clearColor = clearColor;
    // Dropping the clips here keeps a push without its pop from reaching into the next frame.
    clipStack_.clear();
    clip_.reset();
    bounds_.clear();
}

bool RenderBatcher::opaque(const TextureData& data) {
    // A file store not decoded yet may not know: its quads blend this frame (the same picture).
    return data.opaqueIfKnown().value_or(false);
}

void RenderBatcher::pushClipRect(const Rectangle& pixels) {
    // The current clip is saved even when there is none, so each push needs its own pop.
    clipStack_.push_back(clip_);
    // The min and max put the edges in order for a rectangle of negative size. Edges are rounded,
    // not the width: 10.4 to 20.6 becomes 10 to 21, so areas sharing an edge still meet.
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
        // Clips that do not meet give size 0 instead of a negative one: 0 to 10 with 20 to 30
        // gives l 20, rr 10 and width 0. addQuad then drops every quad.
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
    // A viewport 960 wide over a stage 480 wide scales by 2. A stage with no width falls back to 1
    // to avoid dividing by zero.
    double sx = stage.stageWidth() > 0 ? vp.width / stage.stageWidth() : 1.0;
    double sy = stage.stageHeight() > 0 ? vp.height / stage.stageHeight() : 1.0;
    Matrix m(sx, 0.0, 0.0, sy, vp.x, vp.y);
    return renderObject(stage, m, pixelWidth, pixelHeight, stage.color());
}

const DrawList& RenderBatcher::renderObject(const DisplayObject& object, const Matrix& matrix, int pixelWidth,
                                            int pixelHeight, std::uint32_t clearColor) {
    begin(pixelWidth, pixelHeight, clearColor);
    // A hidden or fully transparent root still gives a usable frame: no quads, and the clear stays
    // on.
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
        // A quad that only touches the clip's edge counts as outside. Nothing has been added yet,
        // so leaving here keeps the lists in step.
        if (clip_->isEmpty() || maxX <= clip_->left() || minX >= clip_->right() || maxY <= clip_->top() ||
            minY >= clip_->bottom()) {
            return;
        }
    }
    const bool textured = texture != nullptr;
    const auto [minX, minY, maxX, maxY] = Rectangle::extentOf(corners);
    const Bounds bounds{minX, minY, maxX, maxY};
    auto matches = [&](const DrawBatch& b) {
        // Smoothing has no effect without a texture, so it does not keep plain quads apart.
        return b.texture == texture && b.blend == blend && (!textured || b.smoothing == smoothing) &&
               b.clip == clip_;
    };
    // The batch to join: the earliest one of the same kind among the last few such that no batch drawn
    // after it overlaps this quad (the quad then lands under nothing it should cover: the picture is the
    // same, with fewer draws, as for wheels whose parts lie on a few pages).
    std::size_t target = list_.batches.size();
    for (std::size_t k = list_.batches.size(), looked = 0; k > 0 && looked < kLookBack; --k, ++looked) {
        // The match is tested before the overlap because a quad may overlap the batch it joins: it
        // is drawn last in it. With batches A and B, a quad of A's kind joins A only if it stays
        // clear of B.
        if (matches(list_.batches[k - 1])) {
            target = k - 1;
        }
        if (bounds_[k - 1].overlaps(bounds)) {
            break;
        }
    }
    if (target == list_.batches.size()) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.smoothing = smoothing;
        b.clip = clip_;
        b.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        list_.batches.push_back(std::move(b));
        bounds_.push_back(bounds);
    } else {
        // The box may also cover gaps between quads, which can cost an extra batch but never a
        // wrong order.
        bounds_[target].add(bounds);
    }
    const auto base = static_cast<int>(list_.vertices.size());
    // Alpha 0.5 gives 127.5, rounded to 128.
    const auto a8 = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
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
    DrawBatch& joined = list_.batches[target];
    // Vertices are appended, but the indices go in at the end of the joined batch, so later
    // batches must start 6 further on. With batches at 0 and 6 of 6 indices each, joining the
    // first inserts at 6 and moves the second to 12.
    const std::size_t at = static_cast<std::size_t>(joined.firstIndex) + joined.indexCount;
    list_.indices.insert(list_.indices.begin() + static_cast<std::ptrdiff_t>(at), idx, idx + 6);
    joined.indexCount += 6;
    for (std::size_t k = target + 1; k < list_.batches.size(); ++k) {
        list_.batches[k].firstIndex += 6;
    }

    const Vertex* v = list_.vertices.data() + base;
    std::uint8_t flags = 0;
    if (isRect(v, textured)) {
        flags |= kQuadRect;
    }
    // Without blending the alpha does not matter. Otherwise the rounded alpha is what counts, so
    // 0.999 is already full.
    if (blend == BlendMode::None ||
        (blend == BlendMode::Normal && a8 == 255 && (!textured || opaque(*texture)))) {
        flags |= kQuadOpaque;
    }
    // Pushed in vertex order, so the entry still fits its quad when the indices are reordered.
    list_.quadFlags.push_back(flags);
    // An opaque rectangle over the whole target hides everything drawn before it, the clear included. (It
    // overlaps every batch, so it is always the last quad so far, and nothing later moves before it.)
    if ((flags & (kQuadRect | kQuadOpaque)) == (kQuadRect | kQuadOpaque)) {
        const bool unclipped = !clip_ || (clip_->left() <= 0.0 && clip_->top() <= 0.0 &&
                                          clip_->right() >= list_.width && clip_->bottom() >= list_.height);
        if (unclipped && minX <= 0.0 && minY <= 0.0 && maxX >= list_.width && maxY >= list_.height &&
            at + 6 == list_.indices.size()) {
            // This quad is still drawn: with at 12, indices 0 to 11 are skipped and drawing starts
            // with its own six.
            list_.firstVisibleIndex = static_cast<std::uint32_t>(at);
            list_.needsClear = false;
        }
    }
}

}  // namespace fw
