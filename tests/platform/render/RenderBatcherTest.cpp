/*
 * Builds small display trees, has the batcher turn them into a draw list and checks that list
 * without drawing it. A quad adds four vertices and six indices, and a batch holds indices that
 * share texture, blend mode and smoothing. Regions cut from one atlas count as the same texture,
 * which the expected batch counts rest on. The tests also check where corners and texture
 * coordinates land, and when a quad may join an earlier batch.
 */
#include "platform/render/RenderBatcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {

// Opaque white, 4 bytes a pixel: 8 x 8 takes 256. The tests look only at which texture is used and
// its size, not at its colours.
std::shared_ptr<fw::Texture> solid(int w, int h) {
    return fw::Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

TEST(RenderBatcherTest, OneBatchPerTextureBlendOrSmoothingChange) {
    auto atlas = solid(64, 64);
    auto other = solid(8, 8);
    auto a = fw::Texture::fromTexture(atlas, {0, 0, 16, 16});
    auto b = fw::Texture::fromTexture(atlas, {16, 0, 16, 16});
    struct Case {
        const char* name;
        std::function<void(fw::Sprite&)> build;
        int batches;
    };
    // The children all stay at (0, 0), so they overlap and a later one cannot slip back into an
    // earlier batch: atlas, other, atlas gives 3 and not 2.
    const Case cases[] = {
        {"one atlas",
         [&](fw::Sprite& s) {
             for (int i = 0; i < 10; ++i)
                 s.addChild(std::make_shared<fw::Image>(i % 2 ? a : b));
         },
         1},
        {"atlas, other, atlas",
         [&](fw::Sprite& s) {
             s.addChild(std::make_shared<fw::Image>(a));
             s.addChild(std::make_shared<fw::Image>(other));
             s.addChild(std::make_shared<fw::Image>(b));
         },
         3},
        {"quads between images",
         [&](fw::Sprite& s) {
             // Quads have no texture, so these two share one batch and the image needs a second.
             s.addChild(std::make_shared<fw::Quad>(5, 5));
             s.addChild(std::make_shared<fw::Quad>(5, 5));
             s.addChild(std::make_shared<fw::Image>(a));
         },
         2},
        {"additive in the middle",
         [&](fw::Sprite& s) {
             s.addChild(std::make_shared<fw::Image>(a));
             s.addChild(std::make_shared<fw::Image>(a))->setBlendMode(fw::BlendMode::Add);
             s.addChild(std::make_shared<fw::Image>(a));
         },
         3},
        {"blend inherited from the parent",
         [&](fw::Sprite& s) {
             auto group = s.addChild(std::make_shared<fw::Sprite>());
             // The images set no blend mode of their own; both take Add from the group, so nothing
             // differs between them.
             group->setBlendMode(fw::BlendMode::Add);
             group->addChild(std::make_shared<fw::Image>(a));
             group->addChild(std::make_shared<fw::Image>(b));
         },
         1},
        {"smoothing off",
         [&](fw::Sprite& s) {
             s.addChild(std::make_shared<fw::Image>(a));
             s.addChild(std::make_shared<fw::Image>(a))->setSmoothing(false);
         },
         2},
        {"hidden and transparent are skipped",
         [&](fw::Sprite& s) {
             s.addChild(std::make_shared<fw::Image>(a));
             // Both skipped images use the other texture and sit between a and b: drawing either
             // one would split the atlas batch and give 3.
             s.addChild(std::make_shared<fw::Image>(other))->setVisible(false);
             s.addChild(std::make_shared<fw::Image>(other))->setAlpha(0.0);
             s.addChild(std::make_shared<fw::Image>(b));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<fw::Stage>(100, 100);
        auto s = stage->addChild(std::make_shared<fw::Sprite>());
        c.build(*s);
        fw::RenderBatcher batcher;
        const fw::DrawList& list = batcher.renderStage(*stage, 100, 100);
        EXPECT_EQ(static_cast<int>(list.batches.size()), c.batches);
        unsigned total = 0;
        for (const auto& batch : list.batches) {
            total += batch.indexCount;
        }
        EXPECT_EQ(total, list.indices.size());
        EXPECT_EQ(list.vertices.size() * 6 / 4, list.indices.size());
    }
}

TEST(RenderBatcherTest, VerticesAreInPixelsWithAlphaAndTint) {
    auto stage = std::make_shared<fw::Stage>(100, 50, 0x112233);
    // The 100 x 50 stage fills a 200 x 100 view port, so a point is two pixels: the quad from (5,
    // 5) to (15, 25) gets its top left vertex 0 at (10, 10) and its bottom right vertex 3 at (30,
    // 50).
    stage->setViewPort({0, 0, 200, 100});
    auto group = stage->addChild(std::make_shared<fw::Sprite>());
    group->setAlpha(0.5);
    auto q = group->addChild(std::make_shared<fw::Quad>(10, 20, 0xFF8000));
    q->setPosition(5, 5);
    q->setAlpha(0.5);
    fw::RenderBatcher batcher;
    const fw::DrawList& list = batcher.renderStage(*stage, 200, 100);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.clearColor, 0x112233u);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 10);
    EXPECT_FLOAT_EQ(list.vertices[3].x, 30);
    EXPECT_FLOAT_EQ(list.vertices[3].y, 50);
    EXPECT_EQ(list.vertices[0].r, 0xFF);
    EXPECT_EQ(list.vertices[0].g, 0x80);
    EXPECT_EQ(list.vertices[0].a, 64);  // 0.5 * 0.5
    EXPECT_EQ(list.batches.front().texture, nullptr);
}

TEST(RenderBatcherTest, TrimmedFramesGaugeCutsAndTiling) {
    auto atlas = solid(100, 100);
    fw::RenderBatcher batcher;
    // The stage ends with this call while the returned list is still read, so the list must not
    // live in it. Each list is checked before the shared batcher draws again.
    auto draw = [&](const std::shared_ptr<fw::DisplayObject>& o) -> const fw::DrawList& {
        auto stage = std::make_shared<fw::Stage>(100, 100);
        stage->addChild(o);
        return batcher.renderStage(*stage, 100, 100);
    };
    // Trimmed: 20 x 10 of content placed at (4, 2) inside a 30 x 16 frame.
    auto trimmed = std::make_shared<fw::Image>(
        fw::Texture::fromTexture(atlas, {50, 50, 20, 10}, fw::Rectangle(-4, -2, 30, 16)));
    const auto& t = draw(trimmed);
    EXPECT_FLOAT_EQ(t.vertices[0].x, 4);
    EXPECT_FLOAT_EQ(t.vertices[0].y, 2);
    EXPECT_FLOAT_EQ(t.vertices[3].x, 24);
    EXPECT_FLOAT_EQ(t.vertices[3].y, 12);
    // The region spans columns 50 to 70 of the 100 wide atlas; the trimmed margin moves the
    // corners but not u.
    EXPECT_FLOAT_EQ(t.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(t.vertices[3].u, 0.7f);

    // Gauge cut: 40 % of the width shows 40 % of the picture, unsqueezed.
    auto gauge = std::make_shared<fw::Image>(fw::Texture::fromTexture(atlas, {0, 0, 50, 10}));
    // 50 x 0.4 leaves 20 pixels, and 0.4 of the 50 texels ends at column 20 of 100, hence u = 0.2.
    gauge->setScaleX(0.4);
    gauge->setTexCoordWindow({0, 0, 0.4, 1});
    const auto& g = draw(gauge);
    EXPECT_FLOAT_EQ(g.vertices[1].x, 20);
    EXPECT_FLOAT_EQ(g.vertices[1].u, 0.2f);

    // Repeat: coordinates up to 2.5 x 1 tile the texture in three quads.
    auto tile = fw::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255), 1.0, true);
    auto strip = std::make_shared<fw::Image>(tile);
    strip->setSize(10, 4);
    strip->setTexCoordWindow({0, 0, 2.5, 1});
    const auto& s = draw(strip);
    // Tiles 4, 4 and 2 pixels wide, each with its own four vertices: 4 to 7 are the second tile, 8
    // to 11 the third, which stops at half the texture.
    ASSERT_EQ(s.vertices.size(), 12u);
    EXPECT_EQ(s.batches.size(), 1u);
    EXPECT_FLOAT_EQ(s.vertices[4].x, 4);   // second tile starts at 1 / 2.5 of the width
    EXPECT_FLOAT_EQ(s.vertices[9].x, 10);  // last tile ends at the right edge
    EXPECT_FLOAT_EQ(s.vertices[9].u, 0.5f);
}

// Wheels made of parts on two pages: a part joins the earlier batch of its page when nothing drawn since
// overlaps it, so wheels apart cost the draws of one; overlapping wheels keep their order (and batches).
TEST(RenderBatcherTest, PartsJoinEarlierBatchesOnlyOverNothingTheyOverlap) {
    auto pageA = solid(32, 32);
    auto pageB = solid(32, 32);
    auto base = fw::Texture::fromTexture(pageA, {0, 0, 16, 16});
    auto face = fw::Texture::fromTexture(pageB, {0, 0, 8, 8});
    // The eye shares the base's page but lies on the face, so it cannot go back to the base's
    // batch: one wheel already needs 3.
    auto eye = fw::Texture::fromTexture(pageA, {16, 0, 4, 4});
    struct Case {
        const char* name;
        double spacing;  // between wheels, in pixels
        int wheels;
        int batches;
    };
    // The turned base spans about 20 pixels, so wheels 40 apart do not meet and wheels 4 apart do.
    // Overlapping, each wheel after the first adds a face batch and an eye batch: 3 + 4 * 2 = 11.
    const Case cases[] = {
        {"one wheel", 0, 1, 3},
        {"wheels apart", 40, 5, 3},
        // Each further wheel's base still goes on the last eye's batch.
        {"wheels on top of each other", 4, 5, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Sprite root;
        for (int i = 0; i < c.wheels; ++i) {
            auto wheel = root.addChild(std::make_shared<fw::Sprite>());
            wheel->setPosition(i * c.spacing, 0);
            auto turning = wheel->addChild(std::make_shared<fw::Image>(base));
            turning->setRotation(0.3);
            wheel->addChild(std::make_shared<fw::Image>(face));
            wheel->addChild(std::make_shared<fw::Image>(eye));
        }
        fw::RenderBatcher batcher;
        const fw::DrawList& list = batcher.renderObject(root, fw::Matrix(), 400, 100, 0);
        EXPECT_EQ(batcher.batchCount(), c.batches);
        EXPECT_EQ(list.indices.size(), static_cast<std::size_t>(c.wheels) * 3 * 6);
        // Every quad is drawn once, and within a wheel the base comes before its face, the face before
        // the eye.
        std::vector<std::size_t> drawnAt(list.vertices.size() / 4, list.indices.size());
        // Joining batches reorders the indices, while the test takes the vertices to stay in the
        // order the children were added. A quad's first index divided by 4 gives its number: index
        // 12 belongs to quad 3, the second wheel's base.
        for (std::size_t i = 0; i < list.indices.size(); i += 6) {
            drawnAt[static_cast<std::size_t>(list.indices[i]) / 4] = i;
        }
        for (int w = 0; w < c.wheels; ++w) {
            const std::size_t q = static_cast<std::size_t>(w) * 3;
            EXPECT_LT(drawnAt[q], drawnAt[q + 1]);
            EXPECT_LT(drawnAt[q + 1], drawnAt[q + 2]);
            // indices.size() is the start value, so finding it here would mean the eye was not
            // drawn.
            EXPECT_LT(drawnAt[q + 2], list.indices.size());
        }
    }
}

}  // namespace
