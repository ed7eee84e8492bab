#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>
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

// A large upright unblended image and a small one on top of it from the same texture (one batch), drawn
// with the given tint: white copies the texels as they are, any other tint modulates each of them.
std::vector<std::uint8_t> drawLayered(std::uint32_t tint) {
    fw::Engine engine(100, 50, 0x204060);
    fw::HeadlessBackend backend(200, 100);
    auto root = std::make_shared<fw::Sprite>();
    // A picture large enough to be copied: colour bands, a translucent stripe and a clear corner.
    const int tw = 96;
    const int th = 80;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * tw + x) * 4;
            p[0] = static_cast<std::uint8_t>(x < tw / 3 ? 255 : 0);
            p[1] = static_cast<std::uint8_t>(x * 255 / (tw - 1));
            p[2] = static_cast<std::uint8_t>(y * 255 / (th - 1));
            p[3] = static_cast<std::uint8_t>(
                y > th / 2 && y < th * 3 / 4 ? 100 : (x > tw - 16 && y < 16 ? 0 : 255));
        }
    }
    auto tex = fw::Texture::fromPixels(tw, th, std::move(rgba));
    auto big = root->addChild(std::make_shared<fw::Image>(tex));
    big->setSmoothing(true);
    big->setPosition(-4.6, -1.3);  // hangs over the left and top edges, like a scrolled layer
    big->setScale(1.2);
    big->setColor(tint);
    big->setBlendMode(fw::BlendMode::None);  // an opaque layer, as the sky behind the run
    auto small = root->addChild(std::make_shared<fw::Image>(tex));
    small->setPosition(40, 20);
    small->setScale(0.2);
    small->setColor(tint);
    small->setBlendMode(fw::BlendMode::None);
    engine.setRoot(root);
    engine.run(backend, 1);
    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(backend.renderTarget().readPixels(px, w, h));
    EXPECT_EQ(backend.renderTarget().lastDrawCalls(), 1);
    return px;
}

TEST(HeadlessBackendTest, LargeUprightImagesLookTheSameTintedOrNot) {
    const auto fast = drawLayered(0xFFFFFF);
    const auto reference = drawLayered(0xFEFEFE);
    ASSERT_EQ(fast.size(), reference.size());
    // Same texels in the same places, the small image on top; the tint costs at most one step. Pixels
    // on a texel seam may pick the neighbour.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fast.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{fast[i + c]} - int{reference[i + c]}) > 3) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, fast.size() / 4 / 50) << differing << " pixels differ";
    // The picture is really drawn: the top-left texel shows red at the top-left corner.
    EXPECT_GT(int{fast[0]}, 200);
    EXPECT_LT(int{fast[1]}, 40);
}

// A picture drawn once lives on in the renderer's copy only: the decoded pixels are freed at the upload and
// the next frames look the same. A store marked to keep its pixels keeps them and shows a change once
// marked; reading or changing freed pixels is refused, as is drawing them on a second renderer.
TEST(HeadlessBackendTest, UploadedPixelsAreFreedUnlessKept) {
    fw::Engine engine(100, 50, 0x000000);
    fw::HeadlessBackend backend(100, 50);
    auto root = std::make_shared<fw::Sprite>();
    // 3 x 2 texels: the last column and row are the edges the software renderer repeats.
    std::vector<std::uint8_t> bands = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255};
    auto freed = fw::Texture::fromPixels(3, 2, bands);
    auto kept = fw::Texture::fromPixels(3, 2, bands);
    kept->data()->setKeepPixels(true);
    for (const auto& [texture, x] : {std::pair{freed, 0.0}, std::pair{kept, 50.0}}) {
        auto img = root->addChild(std::make_shared<fw::Image>(texture));
        img->setSmoothing(false);
        img->setScale(10);
        img->setX(x);
    }
    engine.setRoot(root);
    engine.run(backend, 1);
    std::vector<std::uint8_t> first;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend.renderTarget().readPixels(first, w, h));
    EXPECT_TRUE(freed->data()->pixelsReleased());
    EXPECT_TRUE(freed->data()->pixels().empty());
    EXPECT_FALSE(kept->data()->pixelsReleased());
    EXPECT_EQ(kept->data()->pixel(2, 1), 0xFFFFFFFFu);
    // Both halves show the same bands, the edge texels included.
    for (int y : {5, 15}) {
        for (int x : {5, 15, 25}) {
            EXPECT_EQ(pixelAt(first, w, x, y), pixelAt(first, w, x + 50, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(pixelAt(first, w, 25, 15), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(first, w, 25, 5), 0x0000FFu);

    engine.run(backend, 1);
    std::vector<std::uint8_t> second;
    ASSERT_TRUE(backend.renderTarget().readPixels(second, w, h));
    EXPECT_EQ(first, second) << "the renderer's copy draws the next frames";

    auto& pixels = kept->data()->mutablePixels();
    pixels[0] = 0;
    pixels[2] = 255;  // the first texel turns from red to blue
    kept->data()->markChanged();
    engine.run(backend, 1);
    std::vector<std::uint8_t> changed;
    ASSERT_TRUE(backend.renderTarget().readPixels(changed, w, h));
    EXPECT_EQ(pixelAt(changed, w, 55, 5), 0x0000FFu) << "a kept store is uploaded again";
    EXPECT_EQ(pixelAt(changed, w, 5, 5), 0xFF0000u);

    EXPECT_THROW(freed->data()->pixel(0, 0), std::logic_error);
    EXPECT_THROW(freed->data()->mutablePixels(), std::logic_error);
    EXPECT_THROW(freed->data()->markChanged(), std::logic_error);
    fw::HeadlessBackend other(100, 50);
    EXPECT_THROW(engine.run(other, 1), std::logic_error);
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
