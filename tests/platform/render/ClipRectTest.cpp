/*
 * Checks clipping at two depths. First, quads go straight into a batcher under nested clip
 * rectangles, and the resulting batches are compared by clip, size and order. Then a whole scene
 * with a clipped sprite is run for one frame on a headless backend, and single pixels are read on
 * both sides of the clip's edges. The clip starts in a sprite's own space, is carried to stage
 * space when the sprite renders, and ends up in device pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderBatcher.h"

namespace {

using fw::Rectangle;

// A sprite whose children show only inside a rectangle of its own space (as a list's viewport does).
class ClippedSprite : public fw::Sprite {
public:
    explicit ClippedSprite(Rectangle clip) : clip_(clip) {}
    void render(fw::RenderBatcher& batcher, const fw::Matrix& matrix, double alpha,
                fw::BlendMode blend) const override {
        // Two opposite corners are enough while the matrix only moves and scales by positive
        // factors, because the result is then still an upright rectangle.
        fw::Point a = matrix.transformPoint(clip_.left(), clip_.top());
        fw::Point b = matrix.transformPoint(clip_.right(), clip_.bottom());
        batcher.pushClipRect(Rectangle(a.x, a.y, b.x - a.x, b.y - a.y));
        fw::Sprite::render(batcher, matrix, alpha, blend);
        // Each push needs its pop once the children are drawn; otherwise the clip would also cut
        // siblings drawn later.
        batcher.popClipRect();
    }

private:
    Rectangle clip_;
};

// Corners run top left, top right, bottom left, bottom right, so the last two are not in outline
// order.
fw::RenderBatcher::Quad quadAt(double x, double y, double size) {
    fw::RenderBatcher::Quad q;
    q.pos[0] = {x, y};
    q.pos[1] = {x + size, y};
    q.pos[2] = {x, y + size};
    q.pos[3] = {x + size, y + size};
    return q;
}

TEST(ClipRectTest, BatcherClipsNestsAndSplitsBatches) {
    fw::RenderBatcher batcher;
    batcher.renderObject(fw::Sprite(), fw::Matrix(), 100, 100, 0);  // starts a frame
    fw::Matrix identity;
    auto add = [&](double x, double y) {
        batcher.addQuad(quadAt(x, y, 10), identity, 1.0, nullptr, fw::BlendMode::Normal, true);
    };

    add(0, 0);                                            // unclipped
    batcher.pushClipRect(Rectangle(10.4, 10.6, 50, 50));  // rounded to whole pixels: 10, 11 .. 60, 61
    add(20, 20);                                          // inside
    add(70, 70);                                          // wholly outside: dropped
    add(55, 55);                                          // partly inside: kept, the renderer cuts it
    batcher.pushClipRect(Rectangle(40, 0, 100, 100));
    // The outer clip spans x 10 to 60 and y 11 to 61, the inner one x 40 to 140 and y 0 to 100.
    // They share x 40 to 60 and y 11 to 61, which is 20 wide and 50 high.
    EXPECT_EQ(*batcher.clipRect(), Rectangle(40, 11, 20, 50)) << "nested clips intersect";
    add(20, 20);  // outside the inner clip
    add(45, 45);
    batcher.popClipRect();
    batcher.popClipRect();
    EXPECT_FALSE(batcher.clipRect().has_value());
    add(50, 50);  // over the clipped quads: after them, in a batch of its own

    const fw::DrawList& list = batcher.drawList();
    struct Expect {
        std::optional<Rectangle> clip;
        unsigned quads;
    };
    // The last quad has the same empty clip as the first but may not join its batch, since it
    // would then be drawn beneath the clipped ones.
    const std::vector<Expect> expected = {
        {std::nullopt, 1}, {Rectangle(10, 11, 50, 50), 2}, {Rectangle(40, 11, 20, 50), 1}, {std::nullopt, 1}};
    ASSERT_EQ(list.batches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.batches[i].clip, expected[i].clip);
        EXPECT_EQ(list.batches[i].indexCount, expected[i].quads * 6);
    }
    // Seven quads were added and two lay wholly outside their clip; dropped quads leave no
    // vertices behind.
    EXPECT_EQ(list.vertices.size(), 5u * 4u);
}

TEST(ClipRectTest, HeadlessRendererDrawsOnlyInsideTheClip) {
    fw::Engine engine(100, 50, 0x000080);
    fw::HeadlessBackend backend(200, 100);  // content scale 2
    auto root = std::make_shared<fw::Sprite>();
    auto clipped = root->addChild(std::make_shared<ClippedSprite>(Rectangle(10, 10, 30, 20)));
    clipped->addChild(std::make_shared<fw::Quad>(100, 50, 0xFF0000));
    auto after = root->addChild(std::make_shared<fw::Quad>(10, 10, 0x00FF00));
    after->setPosition(80, 0);
    engine.setRoot(root);
    engine.run(backend, 1);

    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend.renderTarget().readPixels(px, w, h));
    // Packs one RGBA pixel as 0xRRGGBB and leaves alpha out, so it compares directly with the
    // colours given to the scene.
    auto rgb = [&](int x, int y) {
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return (std::uint32_t{px[i]} << 16) | (std::uint32_t{px[i + 1]} << 8) | std::uint32_t{px[i + 2]};
    };
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t rgb;
    };
    // Probes are in device pixels, twice the stage units. The clip from (10, 10), 30 by 20, covers
    // x 20 to 79 and y 20 to 59. The red quad fills the stage, so background colour at x 19 or 80
    // can only come from clipping.
    const Probe probes[] = {
        {"inside the clip", 40, 40, 0xFF0000},
        {"first pixel inside", 20, 20, 0xFF0000},
        {"last pixel inside", 79, 59, 0xFF0000},
        {"left of the clip", 19, 40, 0x000080},
        {"below the clip", 40, 60, 0x000080},
        {"right of the clip", 80, 30, 0x000080},
        {"unclipped after the clip", 170, 10, 0x00FF00},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(rgb(p.x, p.y), p.rgb);
    }
}

}  // namespace
