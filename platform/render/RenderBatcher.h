#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Texture.h"
#include "platform/render/DrawList.h"

namespace fw {

class DisplayObject;
class Stage;

// Walks the display list once per frame and collects its quads into batched triangles: a new batch
// starts only when the texture, the blend mode, the smoothing or the clip changes, and a quad that overlaps
// none of the last few batches joins the latest of them that shares its kind.
class RenderBatcher {
public:
    // Geometry of one quad, corners in the order top-left, top-right, bottom-left, bottom-right.
    struct Quad {
        Point pos[4];
        Point uv[4];  // the pixel store's [0,1] coordinates (ignored without texture)
        std::uint32_t color[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};  // 0xRRGGBB
    };

    RenderBatcher() = default;

    // Builds the frame for `stage`: its size in pixels is the view port, scaled by the content scale.
    const DrawList& renderStage(const Stage& stage, int pixelWidth, int pixelHeight);
    // Builds a frame for any object drawn with `matrix` (object space to pixels).
    const DrawList& renderObject(const DisplayObject& object, const Matrix& matrix, int pixelWidth,
                                 int pixelHeight, std::uint32_t clearColor);

    // Called by display objects while rendering. `matrix` maps the quad's space to pixels.
    // `texture` may be null for a plain coloured quad.
    void addQuad(const Quad& quad, const Matrix& matrix, double alpha,
                 const std::shared_ptr<TextureData>& texture, BlendMode blend, bool smoothing);

    // Clipping: quads added between pushClipRect and popClipRect show only inside the rectangle (in
    // pixels, rounded to whole pixels and intersected with the enclosing clip). A quad wholly outside is
    // dropped; a change of clip starts a new batch.
    void pushClipRect(const Rectangle& pixels);
    void popClipRect();
    const std::optional<Rectangle>& clipRect() const { return clip_; }

    const DrawList& drawList() const { return list_; }
    int batchCount() const { return static_cast<int>(list_.batches.size()); }

private:
    void begin(int pixelWidth, int pixelHeight, std::uint32_t clearColor);
    // True when every pixel of the store has full alpha (the store works it out once per version).
    static bool opaque(const TextureData& data);

    // A pixel box, for the overlap test of batches.
    struct Bounds {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        bool overlaps(const Bounds& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
        void add(const Bounds& o) {
            left = std::min(left, o.left);
            top = std::min(top, o.top);
            right = std::max(right, o.right);
            bottom = std::max(bottom, o.bottom);
        }
    };
    // How many batches back a quad may join one of its kind.
    static constexpr std::size_t kLookBack = 8;

    DrawList list_;
    std::vector<std::optional<Rectangle>> clipStack_;
    std::optional<Rectangle> clip_;
    std::vector<Bounds> bounds_;  // per batch: the box of its quads
};

}  // namespace fw
