/*
 * Checks small display and service helpers: the geometry of ProgressBar and FitScreenImage, the
 * texture lists stored by AssetsDictionary and the single initialisation of PlayGamesManager. The
 * first two are built from tables of sizes with results worked out by hand. The other two are
 * shared instances, and FitScreenImage reads a shared stage width, so these tests reset or restore
 * that state around their checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Constants.h"
#include "display/FitScreenImage.h"
#include "display/ProgressBar.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/runtime/MainLoop.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceScript.h"
#include "services/PlayGamesManager.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"

namespace zindo {
namespace {

TEST(ProgressBarTest, BarIsInsetByAFifthOfTheHeightAndItsRatioIsClamped) {
    struct Case {
        int w, h;
        double contentScale;
        double inset, barW, barH;
        int bgPixelsW;
    };
    // The inset is h / 5 on each side: 20 gives 4, so the bar is 175 - 8 = 167 by 20 - 8 = 12, and
    // 14 gives 2.8, so it is 106.4 by 8.4. Background pixels are cut down to a whole number: 175 *
    // 1.5008787 is about 262.65 and becomes 262.
    for (const Case& c : {Case{175, 20, 1.0, 4, 167, 12, 175}, Case{112, 14, 1.5, 2.8, 106.4, 8.4, 168},
                          Case{175, 20, 1.5008787, 4, 167, 12, 262}}) {
        ProgressBar bar(c.w, c.h, 0x59312F, 0xEB5453, c.contentScale);
        EXPECT_DOUBLE_EQ(bar.bar()->x(), c.inset);
        EXPECT_DOUBLE_EQ(bar.bar()->y(), c.inset);
        EXPECT_NEAR(bar.bar()->quadWidth(), c.barW, 1e-9);
        EXPECT_NEAR(bar.bar()->quadHeight(), c.barH, 1e-9);
        EXPECT_EQ(bar.bar()->color(), 0xEB5453u);
        // Drawn once at the content scale, shown at the bar's size in points.
        EXPECT_EQ(static_cast<int>(bar.background()->texture()->nativeWidth()), c.bgPixelsW);
        EXPECT_NEAR(bar.background()->width(), c.bgPixelsW / c.contentScale, 1e-9);
        EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);
        bar.setRatio(0.25);
        EXPECT_DOUBLE_EQ(bar.ratio(), 0.25);
        bar.setRatio(1.7);
        EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);
        bar.setRatio(-2);
        EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);
    }
}

TEST(FitScreenImageTest, CoversTheStageWithoutShrinkingAndCentres) {
    const auto savedWidth = Constants::STAGE_WIDTH;
    Constants::STAGE_WIDTH = 569;
    struct Case {
        int w, h;
        double scale, x, y;
    };
    // The scale is the larger of the two ratios to a 569 by 320 stage, but at least 1. For 100 by
    // 50 these are 5.69 and 6.4, so 6.4 makes it 640 wide. 1000 by 400 would fit at 0.8 but stays
    // at 1 and overhangs evenly.
    for (const Case& c : {Case{570, 320, 1.0, -0.5, 0.0}, Case{100, 50, 6.4, (569 - 640) / 2.0, 0.0},
                          Case{1000, 400, 1.0, (569 - 1000) / 2.0, -40.0}}) {
        FitScreenImage image(fw::Texture::fromColor(c.w, c.h, 0xFF336699));
        EXPECT_DOUBLE_EQ(image.scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(image.scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(image.x(), c.x);
        EXPECT_DOUBLE_EQ(image.y(), c.y);
    }
    Constants::STAGE_WIDTH = savedWidth;
}

TEST(AssetsDictionaryTest, AsksTheManagerOncePerPrefixUntilCleaned) {
    AssetsDictionary::release();
    EXPECT_THROW(
        {
            try {
                AssetsDictionary::instance();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "You need to init this class");
                // Thrown again so that the outer check sees the exception type after the message
                // was compared.
                throw;
            }
        },
        std::logic_error);
    auto assets = std::make_shared<fw::AssetManager>(1.0);
    assets->addTexture("coin_explode1", fw::Texture::fromColor(4, 4, 0xFFFFFFFF));
    AssetsDictionary::init(assets);
    auto& dictionary = AssetsDictionary::instance();
    EXPECT_EQ(dictionary.getTextures("coin_explode").size(), 1u);
    assets->addTexture("coin_explode2", fw::Texture::fromColor(4, 4, 0xFFFFFFFF));
    EXPECT_EQ(dictionary.getTextures("coin_explode").size(), 1u);  // the stored list
    EXPECT_TRUE(dictionary.getTextures("nothing").empty());
    // Dropping the stored lists makes the next request search the manager again, which then finds
    // both textures.
    dictionary.clean();
    EXPECT_EQ(dictionary.getTextures("coin_explode").size(), 2u);
    AssetsDictionary::release();
    EXPECT_THROW(Assets(), std::logic_error);
}

TEST(PlayGamesManagerTest, InitialisesOnceWhereSupported) {
    auto& manager = PlayGamesManager::getInstance();
    // The instance is shared by the whole process, so an earlier init would make the ones below
    // throw.
    manager.reset();
    manager.init();  // no game services on this device: nothing, still not initialised
    EXPECT_EQ(manager.state(), PlayGamesManager::STATE_NOT_INIT);

    fw::MainLoop loop;
    fw::LocalGameServices games(loop, std::make_shared<fw::ServiceScript>());
    manager.setGameServices(&games);
    manager.init();
    EXPECT_EQ(manager.state(), PlayGamesManager::STATE_CREATED);
    EXPECT_FALSE(games.isSignedIn());  // sign-in comes later, from the title screen
    try {
        manager.init();
        ADD_FAILURE() << "a second init must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "PlayGamesManager cannot be initialised twice, current state: 0");
    }
    manager.reset();
}

}  // namespace
}  // namespace zindo
