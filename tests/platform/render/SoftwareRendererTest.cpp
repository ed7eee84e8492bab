#include "platform/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/render/RenderBatcher.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// A picture whose every texel differs from its neighbours: red grows along x, green along y, a
// translucent band and a clear corner.
std::shared_ptr<fw::Texture> pattern(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
            p[3] = static_cast<std::uint8_t>(y == h / 2 ? 120 : (x < 2 && y < 2 ? 0 : 255));
        }
    }
    auto texture = fw::Texture::fromPixels(w, h, std::move(rgba));
    texture->data()->setKeepPixels(true);  // drawn by several renderers
    return texture;
}

std::uint32_t at(const fw::SoftwareRenderer& r, int x, int y) {
    return r.frame()[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.pixelWidth()) +
                     static_cast<std::size_t>(x)] &
           0xFFFFFFu;
}

// 0xRRGGBB of a packed frame pixel (bytes R, G, B).
std::uint32_t rgb(std::uint32_t packed) {
    return ((packed & 0xFF) << 16) | (packed & 0xFF00) | ((packed >> 16) & 0xFF);
}

fw::DrawList build(const fw::DisplayObject& object, std::uint32_t clear = 0x102030) {
    fw::RenderBatcher batcher;
    return batcher.renderObject(object, fw::Matrix(), kW, kH, clear);
}

fw::DrawList asTriangles(fw::DrawList list) {
    for (auto& f : list.quadFlags) {
        f = static_cast<std::uint8_t>(f & ~fw::kQuadRect);
    }
    return list;
}

std::vector<std::uint32_t> drawn(const fw::DrawList& list) {
    fw::SoftwareRenderer r(kW, kH);
    r.draw(list);
    return {r.frame(), r.frame() + kW * kH};
}

// An upright quad drawn as a rectangle copy shows the same pixels as its two triangles: same coverage at
// fractional edges, same texel at every pixel, same blending.
TEST(SoftwareRendererTest, RectangleCopiesMatchTheTriangles) {
    auto atlas = pattern(40, 30);
    auto region = fw::Texture::fromTexture(atlas, {5, 3, 24, 20});
    auto turned = fw::Texture::fromTexture(atlas, {10, 4, 20, 24}, std::nullopt, true);
    struct Case {
        const char* name;
        std::shared_ptr<fw::Texture> texture;
        std::function<void(fw::DisplayObject&)> place;
    };
    const Case cases[] = {
        {"1:1 on whole pixels", atlas, [](fw::DisplayObject& o) { o.setPosition(7, 5); }},
        {"fractional position", atlas, [](fw::DisplayObject& o) { o.setPosition(3.37, 2.61); }},
        {"magnified 1.5", region,
         [](fw::DisplayObject& o) {
             o.setPosition(-2.25, 1.4);
             o.setScale(1.5);
         }},
        {"reduced 0.75", atlas,
         [](fw::DisplayObject& o) {
             o.setPosition(1.2, 0.6);
             o.setScale(0.75);
         }},
        {"mirrored", region,
         [](fw::DisplayObject& o) {
             o.setPosition(50.5, 4);
             o.setScaleX(-1.7);
             o.setScaleY(1.3);
         }},
        {"turned region", turned, [](fw::DisplayObject& o) { o.setPosition(9.5, 8.25); }},
        {"tinted and translucent", atlas,
         [](fw::DisplayObject& o) {
             o.setPosition(4, 4);
             o.setAlpha(0.6);
             static_cast<fw::Image&>(o).setColor(0xC08040);
         }},
        {"additive", region,
         [](fw::DisplayObject& o) {
             o.setPosition(12.5, 6.5);
             o.setBlendMode(fw::BlendMode::Add);
         }},
        {"unblended", region,
         [](fw::DisplayObject& o) {
             o.setPosition(12.5, 6.5);
             o.setBlendMode(fw::BlendMode::None);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Sprite root;
        auto image = root.addChild(std::make_shared<fw::Image>(c.texture));
        c.place(*image);
        const fw::DrawList list = build(root);
        ASSERT_EQ(list.quadFlags.size(), 1u);
        ASSERT_TRUE(list.quadFlags[0] & fw::kQuadRect);
        const auto copy = drawn(list);
        const auto triangles = drawn(asTriangles(list));
        int differing = 0;
        int covered = 0;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            differing += copy[i] != triangles[i];
            covered += (copy[i] & 0xFFFFFF) != rgb(0x102030);
        }
        // A pixel centre exactly on a texel seam may round either way.
        EXPECT_LE(differing, kW * kH / 200);
        EXPECT_GT(covered, 100) << "nothing drawn";
    }
}

// A pixel shows the texel under its centre, as a GPU samples: every texel of a region drawn at its size
// shows once, the last one included, and none of the region's neighbours.
TEST(SoftwareRendererTest, SamplesTexelCentres) {
    // One row of eight texels, each its own red level.
    std::vector<std::uint8_t> rgba;
    for (int x = 0; x < 8; ++x) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(10 + x * 30), 0, 0, 255});
    }
    auto strip = fw::Texture::fromPixels(8, 1, std::move(rgba));
    strip->data()->setKeepPixels(true);  // drawn by several renderers
    auto middle = fw::Texture::fromTexture(strip, {2, 0, 4, 1});  // texels 2 to 5
    struct Case {
        const char* name;
        std::shared_ptr<fw::Texture> texture;
        double scale;
        bool triangles;
        std::vector<int> expectedTexels;  // per pixel column from x = 0
    };
    const Case cases[] = {
        {"whole strip 1:1", strip, 1.0, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"region 1:1", middle, 1.0, false, {2, 3, 4, 5}},
        {"region doubled", middle, 2.0, false, {2, 2, 3, 3, 4, 4, 5, 5}},
        {"whole strip halved", strip, 0.5, false, {1, 3, 5, 7}},
        {"region doubled, as triangles", middle, 2.0, true, {2, 2, 3, 3, 4, 4, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Sprite root;
        auto image = root.addChild(std::make_shared<fw::Image>(c.texture));
        image->setScaleX(c.scale);
        image->setScaleY(4);
        fw::DrawList list = build(root, 0x000000);
        if (c.triangles) {
            list = asTriangles(list);
        }
        fw::SoftwareRenderer r(kW, kH);
        r.draw(list);
        for (std::size_t x = 0; x < c.expectedTexels.size(); ++x) {
            EXPECT_EQ(rgb(at(r, static_cast<int>(x), 1)),
                      static_cast<std::uint32_t>(10 + c.expectedTexels[x] * 30) << 16)
                << "column " << x;
        }
        EXPECT_EQ(rgb(at(r, static_cast<int>(c.expectedTexels.size()), 1)), 0u) << "drawn past the region";
    }
}

// Neighbouring quads at fractional edges and the two triangles of a turned quad leave no gap and blend
// no pixel twice.
TEST(SoftwareRendererTest, SharedEdgesAreDrawnOnce) {
    for (double angle : {0.0, 0.3, 1.1, 2.5}) {
        SCOPED_TRACE(angle);
        fw::Sprite root;
        auto group = root.addChild(std::make_shared<fw::Sprite>());
        group->setPosition(32, 24);
        group->setRotation(angle);
        for (double x : {-20.3, -7.7, 4.9}) {
            auto q = group->addChild(std::make_shared<fw::Quad>(12.6, 17.35, 0xFFFFFF));
            q->setPosition(x, -9.1);
            q->setAlpha(0.5);
        }
        fw::SoftwareRenderer r(kW, kH);
        r.draw(build(root, 0x000000));
        int half = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t red = at(r, x, y) & 0xFF;
                EXPECT_TRUE(red == 0 || red == 128) << x << "," << y << ": " << red;
                half += red == 128;
            }
        }
        // 3 quads of 12.6 x 17.35 points cover about 656 pixels.
        EXPECT_NEAR(half, 656, 30);
        // The middle of each seam is covered.
        const double cs = std::cos(angle);
        const double sn = std::sin(angle);
        for (double x : {-7.7, 4.9}) {
            const double yy = -9.1 + 8.0;
            const int px = static_cast<int>(32 + x * cs - yy * sn);
            const int py = static_cast<int>(24 + x * sn + yy * cs);
            EXPECT_EQ(at(r, px, py) & 0xFF, 128u) << "gap at the seam " << x;
        }
    }
}

// Coordinates far outside, not numbers or out of range never crash: what lies on the target is drawn,
// the rest is dropped.
TEST(SoftwareRendererTest, HostileGeometryIsSafe) {
    auto atlas = pattern(16, 16);
    fw::DrawList list;
    list.width = kW;
    list.height = kH;
    list.clearColor = 0x000000;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto vertex = [](float x, float y, float u, float v) {
        fw::Vertex out;
        out.x = x;
        out.y = y;
        out.u = u;
        out.v = v;
        return out;
    };
    // A huge triangle that covers the whole target, one with an infinite corner, one not a number.
    list.vertices = {vertex(-3e9f, -3e9f, 0, 0), vertex(3e9f, -1e9f, 1, 0), vertex(-1e9f, 4e9f, 0, 1),
                     vertex(0, 0, 0, 0),         vertex(inf, 5, 1, 0),      vertex(5, 5, 1, 1),
                     vertex(nan, 0, 0, 0),       vertex(3, 3, 1, 0),        vertex(0, 9, 0, 1)};
    // The last triangle's indices point past the vertices.
    list.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 50, -1};
    fw::DrawBatch b;
    b.texture = atlas->data();
    b.indexCount = static_cast<std::uint32_t>(list.indices.size());
    list.batches.push_back(b);
    // A rectangle flagged quad far off and with its indices in the wrong places.
    list.quadFlags = {fw::kQuadRect, fw::kQuadRect};
    fw::SoftwareRenderer r(kW, kH);
    r.draw(list);
    int covered = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            covered += at(r, x, y) != 0;
        }
    }
    EXPECT_GT(covered, kW * kH * 9 / 10);

    // Rectangles: one a thousand million pixels wide, one not a number.
    fw::Sprite root;
    auto wide = root.addChild(std::make_shared<fw::Image>(atlas));
    wide->setScaleX(1e8);
    wide->setPosition(-5e8, 10);
    auto odd = root.addChild(std::make_shared<fw::Image>(atlas));
    odd->setScaleX(std::numeric_limits<double>::quiet_NaN());
    fw::DrawList rects = build(root, 0x000000);
    r.draw(rects);
    EXPECT_EQ(r.lastRectQuads(), 1);  // the one not a number is no rectangle, and its triangles are dropped
    EXPECT_NE(at(r, 30, 20), 0u);
}

// A picture covering the whole target hides the clear and everything drawn before it.
TEST(SoftwareRendererTest, HiddenQuadsAreNotDrawn) {
    auto sky = fw::Texture::fromColor(8, 8, 0xFF3366CC);
    sky->data()->setKeepPixels(true);  // drawn by several renderers
    struct Case {
        const char* name;
        std::function<void(fw::Image&)> adjust;
        bool hides;
    };
    const Case cases[] = {
        {"opaque picture", [](fw::Image&) {}, true},
        {"opaque picture, unblended at half alpha",
         [](fw::Image& i) {
             i.setAlpha(0.5);
             i.setBlendMode(fw::BlendMode::None);
         },
         true},
        {"translucent", [](fw::Image& i) { i.setAlpha(0.5); }, false},
        {"a pixel short", [](fw::Image& i) { i.setX(1); }, false},
        {"turned", [](fw::Image& i) { i.setRotation(0.01); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Sprite root;
        root.addChild(std::make_shared<fw::Quad>(10, 10, 0xFF0000));
        auto cover = root.addChild(std::make_shared<fw::Image>(sky));
        cover->setWidth(kW);
        cover->setHeight(kH);
        c.adjust(*cover);
        auto top = root.addChild(std::make_shared<fw::Quad>(4, 4, 0x00FF00));
        top->setPosition(20, 20);
        const fw::DrawList list = build(root, 0x000000);
        EXPECT_EQ(list.needsClear, !c.hides);
        EXPECT_EQ(list.firstVisibleIndex, c.hides ? 6u : 0u);
        fw::SoftwareRenderer r(kW, kH);
        r.draw(list);
        EXPECT_EQ(rgb(at(r, 21, 21)), 0x00FF00u) << "the quad on top is drawn";
        if (c.hides) {
            EXPECT_EQ(rgb(at(r, 2, 2)), 0x3366CCu);
        }
    }
}

}  // namespace
