#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/engine/Engine.h"

namespace {

std::uint32_t pixelAt(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{px[i]} << 16) | (std::uint32_t{px[i + 1]} << 8) | std::uint32_t{px[i + 2]};
}

TEST(HeadlessBackendTest, DrawsQuadsImagesAndBlendModes) {
    fw::Engine engine(100, 50, 0x000080);
    fw::HeadlessBackend backend(200, 100);
    auto root = std::make_shared<fw::Sprite>();
    auto red = root->addChild(std::make_shared<fw::Quad>(20, 20, 0xFF0000));
    auto half = root->addChild(std::make_shared<fw::Quad>(20, 20, 0xFFFFFF));
    half->setPosition(30, 0);
    half->setAlpha(0.5);
    auto add = root->addChild(std::make_shared<fw::Quad>(20, 20, 0x00FF00));
    add->setPosition(60, 0);
    add->setBlendMode(fw::BlendMode::Add);
    // 2 x 1 texture: green | blue, scaled up without smoothing.
    auto tex = fw::Texture::fromPixels(2, 1, {0, 255, 0, 255, 0, 0, 255, 255});
    auto img = root->addChild(std::make_shared<fw::Image>(tex));
    img->setSmoothing(false);
    img->setPosition(0, 30);
    img->setScale(10);
    engine.setRoot(root);
    engine.run(backend, 1);

    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend.renderTarget().readPixels(px, w, h));
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 100);
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t rgb;
        int tolerance;
    };
    const Probe probes[] = {
        {"background", 150, 90, 0x000080, 0},          {"red quad (content scale 2)", 20, 20, 0xFF0000, 0},
        {"half white over blue", 80, 20, 0x7F7FBF, 2}, {"additive green over blue", 140, 20, 0x00FF80, 1},
        {"texture left texel", 5, 65, 0x00FF00, 0},    {"texture right texel", 35, 65, 0x0000FF, 0},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        std::uint32_t got = pixelAt(px, w, p.x, p.y);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((p.rgb >> shift) & 0xFF),
                        p.tolerance)
                << std::hex << got;
        }
    }
    EXPECT_EQ(backend.renderTarget().lastDrawCalls(), 3);  // the first two quads share a batch
}

TEST(HeadlessBackendTest, RejectsBadSizes) {
    EXPECT_THROW(fw::HeadlessBackend(0, 10), std::invalid_argument);
    EXPECT_THROW(fw::HeadlessBackend(10, 10, 0.0), std::invalid_argument);
}

TEST(HeadlessBackendTest, StageFrameRateFollowsTheStep) {
    fw::Engine engine(100, 50);
    EXPECT_DOUBLE_EQ(engine.stage().frameRate(), 60.0);
    fw::HeadlessBackend backend(100, 50, 1.0 / 30.0);
    engine.run(backend, 2);
    EXPECT_DOUBLE_EQ(engine.stage().frameRate(), 30.0);
    EXPECT_NEAR(engine.clock().milliseconds(), 2000.0 / 30.0, 1e-9);
}

}  // namespace
