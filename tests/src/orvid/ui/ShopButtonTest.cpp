// The shop button's badge: shown while a reward can be taken, checked at once and every second.
#include <gtest/gtest.h>

#include <memory>

#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "orvid/ui/ShopButton.h"
#include "platform/core/Juggler.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

constexpr std::int64_t kHour = ShopManager::FREE_COINS_TIME;
constexpr std::int64_t kDay = ShopManager::VIDEO_COINS_TIME;

class ShopButtonTest : public ::testing::Test {
protected:
    std::shared_ptr<ShopButton> make() {
        auto b = std::make_shared<ShopButton>(ShopArt::texture("btn_shop"), "BOUTIQUE");
        s.main->addChild(b);
        return b;
    }
    test::ShopScene s;
};

TEST_F(ShopButtonTest, BadgeShowsAtOnceWhileARewardCanBeTaken) {
    // Claims made this long ago (none: never claimed).
    const struct {
        std::optional<std::int64_t> freeAgo;
        std::optional<std::int64_t> videoAgo;
        bool shown;
    } cases[] = {
        {std::nullopt, std::nullopt, true},  // a new player
        {0, std::nullopt, true},             // the video never watched
        {std::nullopt, 0, true},             // the free coins never taken
        {0, 0, false},                       // both waits run
        {kHour, kHour, true},                // the free coins are back
        {kHour - 1, kDay - 1, false},
        {kHour - 1, kDay, true},  // the video is back
    };
    const std::int64_t now = s.time.epochMs();
    for (const auto& c : cases) {
        ZindoDataState& state = s.store().getZindoDataState();
        state.getProperty(ZindoDataState::FREE_BONUS_DATE) = c.freeAgo ? now - *c.freeAgo : 0;
        state.getProperty(ZindoDataState::FREE_VIDEO_DATE) = c.videoAgo ? now - *c.videoAgo : 0;
        auto button = make();
        EXPECT_EQ(button->isBadgeShown(), c.shown)
            << (c.freeAgo ? *c.freeAgo : -1) << " / " << (c.videoAgo ? *c.videoAgo : -1);
        button->removeFromParent(true);
    }
}

TEST_F(ShopButtonTest, TheTimerFollowsClaimsWithinASecondAndGoesWithTheButton) {
    s.store().setFreeVideoTime();
    auto button = make();
    EXPECT_TRUE(button->isBadgeShown()) << "the free coins wait";
    s.store().setFreeCoinTime();
    s.frames(30);
    EXPECT_TRUE(button->isBadgeShown()) << "not yet re-checked";
    s.frames(31);
    EXPECT_FALSE(button->isBadgeShown()) << "within a second of the claim";

    s.time.advance(kHour - 3000);
    s.frames(60);
    EXPECT_FALSE(button->isBadgeShown());
    s.frames(121);
    EXPECT_TRUE(button->isBadgeShown()) << "within a second of the hour's end";

    const int before = s.ts.engine().juggler().numObjects();
    EXPECT_TRUE(button->isTimerRunning());
    button->dispose();
    EXPECT_FALSE(button->isTimerRunning());
    s.frames(61);
    EXPECT_EQ(s.ts.engine().juggler().numObjects(), before - 1) << "the repeating call is gone";

    auto dropped = make();
    const int withDropped = s.ts.engine().juggler().numObjects();
    dropped->removeFromParent();
    dropped.reset();  // never disposed: its timer dies with it
    s.frames(61);
    EXPECT_EQ(s.ts.engine().juggler().numObjects(), withDropped - 1);
}

TEST_F(ShopButtonTest, WithoutAClockTheButtonRefusesToBeMade) {
    ShopButton::setTimerClock({});
    EXPECT_THROW(ShopButton(ShopArt::texture("btn_shop")), std::logic_error);
}

}  // namespace
}  // namespace zindo::orvid
