// The baked application folder reads without a single error through the asset manager: the baker's
// atlases, fonts and sounds and these readers agree on their formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/assets/AssetManager.h"
#include "platform/display/FontRegistry.h"

namespace fw {
namespace {

TEST(BakedAssetLoadTest, EveryBakedFolderLoadsAtBothScales) {
    const std::string app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app + "/fonts/1x") || !std::filesystem::exists(app + "/textures/1x")) {
        GTEST_SKIP() << "the application folder is not baked: " << app;
    }
    for (int scale : {1, 2}) {
        const std::string s = std::to_string(scale) + "x";
        AssetManager assets(scale);
        assets.setTraceSink([](const std::string&) {});
        assets.enqueue(app + "/fonts/" + s);
        assets.enqueue(app + "/textures/" + s);
        if (std::filesystem::exists(app + "/audio")) {
            assets.enqueue(app + "/audio");
        }
        assets.loadQueueNow();
        for (const auto& e : assets.errors()) {
            ADD_FAILURE() << s << ": " << e;
        }
        for (const char* role : {"fontRegular", "fontSmallTitle", "fontBigNumbers"}) {
            auto font = assets.getBitmapFont(role);
            ASSERT_TRUE(font) << s << " " << role;
            // Every glyph French needs, in points that do not depend on the scale.
            for (char32_t c : {U'\u00C9', U'\u0153', U'\u0152', U'\u00C7', U'\u00AB', U'\u00BB', U'\u2019',
                               U'\u20AC', U'\u00A0', U'?'}) {
                EXPECT_TRUE(font->glyph(c))
                    << s << " " << role << " U+" << std::hex << static_cast<unsigned>(c);
            }
            EXPECT_GT(font->lineHeight(), 0.0);
        }
        EXPECT_TRUE(assets.hasTexture("loader_bg_kalmo")) << s;
        EXPECT_TRUE(assets.hasTextureAtlas("orvidsheet")) << s;
    }
    FontRegistry::clear();
}

}  // namespace
}  // namespace fw
