// The shop button's badge: shown while a reward can be taken, checked at once and every second.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/popups/shop/ShopItem.h"
#include "orvid/ui/ShopArt.h"
#include "orvid/ui/ShopButton.h"
#include "platform/core/Juggler.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

// Both lengths are in milliseconds, as they are subtracted from epochMs() below.
constexpr std::int64_t kHour = ShopManager::FREE_COINS_TIME;
constexpr std::int64_t kDay = ShopManager::VIDEO_COINS_TIME;

class ShopButtonTest : public ::testing::Test {
protected:
    // The button is returned already on the stage, and the stage keeps its own reference. A test
    // that makes several has to remove each one itself.
    std::shared_ptr<ShopButton> make() {
        auto b = std::make_shared<ShopButton>(ShopArt::texture("btn_shop"), "BOUTIQUE");
        s.main->addChild(b);
        return b;
    }
    // Each test gets a new fixture and so its own scene; claims written to the store in one test
    // are not seen through another's s.
    test::ShopScene s;
};

TEST_F(ShopButtonTest, BadgeShowsAtOnceWhileARewardCanBeTaken) {
    // Claims made this long ago (none: never claimed).
    const struct {
        // An empty value is stored as 0, the record of a reward never claimed, while 0 means
        // claimed at this very moment.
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
    // The rows around the limit show that it is inclusive: a claim exactly kHour old is available
    // again, one a millisecond younger is not.
    const std::int64_t now = s.time.epochMs();
    for (const auto& c : cases) {
        ZindoDataState& state = s.store().getZindoDataState();
        state.getProperty(ZindoDataState::FREE_BONUS_DATE) = c.freeAgo ? now - *c.freeAgo : 0;
        state.getProperty(ZindoDataState::FREE_VIDEO_DATE) = c.videoAgo ? now - *c.videoAgo : 0;
        auto button = make();
        // No frame runs between make() and this check, so the badge must be right before the timer
        // has first fired.
        EXPECT_EQ(button->isBadgeShown(), c.shown)
            << (c.freeAgo ? *c.freeAgo : -1) << " / " << (c.videoAgo ? *c.videoAgo : -1);
        button->removeFromParent(true);
    }
}

// Whatever time the record holds (a clock moved by a month either way, a hand-edited file), the flow, the
// free-coins card and the badge answer alike, and no wait is longer than its own length.
TEST_F(ShopButtonTest, TheBadgeTheCardAndTheShopShareOneRuleWhateverTheStoredTime) {
    const std::int64_t now = s.time.epochMs();
    const std::int64_t month = 30 * kDay;
    // The values are JSON so that integers and doubles can stand in the same record. The 64-bit
    // limits would overflow a plain subtraction from now, and 1e300 does not fit an integer at
    // all.
    const nlohmann::json stored[] = {0,
                                     now - month,
                                     now + month,
                                     now - kHour + 1000,
                                     now + 1,
                                     -1,
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(),
                                     1e300,
                                     -1e300};
    for (const auto& value : stored) {
        SCOPED_TRACE(value.dump());
        ZindoDataState& state = s.store().getZindoDataState();
        state.getProperty(ZindoDataState::FREE_BONUS_DATE) = value;
        state.getProperty(ZindoDataState::FREE_VIDEO_DATE) = value;
        // The creation day gets the same value, so that a creation date in the future is shown not
        // to give a negative day number.
        state.getProperty(ZindoDataState::CREATION_DAY) = value;
        const std::int64_t freeWait = ShopManager::freeCoinsWait(s.store());
        const std::int64_t videoWait = ShopManager::videoWait(s.store());
        EXPECT_GE(freeWait, 0);
        EXPECT_LE(freeWait, kHour);
        EXPECT_GE(videoWait, 0);
        EXPECT_LE(videoWait, kDay);
        EXPECT_GE(s.store().getDayNumber(), 0);

        auto button = make();
        // One finished wait is enough to light the badge; it goes out only while both are running.
        EXPECT_EQ(button->isBadgeShown(), freeWait == 0 || videoWait == 0);
        button->removeFromParent(true);

        ShopPopup::getInstance().videoUpdateData();
        ShopPopup::getInstance().display(ShopManager::FREE_COINS_OFFER);
        s.frames(2);
        for (const auto& r : ShopPopup::getInstance().shopList()->itemRenderers()) {
            auto& card = static_cast<ShopItem&>(*r);
            // The free-coins card is the one whose button follows freeWait, so the other offers
            // are passed over.
            if (card.productID() != ShopManager::FREE_COINS_OFFER) {
                continue;
            }
            EXPECT_EQ(card.buyButton()->isEnabled(), freeWait == 0);
            const std::string label = card.buyButton()->label();
            // A minus sign would mean that a negative time had reached the countdown.
            EXPECT_EQ(label.find('-'), std::string::npos) << label;
            // Text order works as time order here because minutes and seconds have two digits
            // each. Even a full wait may not read "60:00", and "JE PRENDS" sorts after "59:59", so
            // it fails as well while a wait is running.
            EXPECT_TRUE(freeWait == 0 ? label == "JE PRENDS" : label <= "59:59") << label;
        }
    }
}

TEST_F(ShopButtonTest, TheTimerFollowsClaimsWithinASecondAndGoesWithTheButton) {
    // The video is claimed first, which leaves the free coins as the only reason for the badge.
    // Claiming them next must then turn it off at the following check.
    s.store().setFreeVideoTime();
    auto button = make();
    EXPECT_TRUE(button->isBadgeShown()) << "the free coins wait";
    s.store().setFreeCoinTime();
    s.frames(30);
    EXPECT_TRUE(button->isBadgeShown()) << "not yet re-checked";
    s.frames(31);
    EXPECT_FALSE(button->isBadgeShown()) << "within a second of the claim";

    // Frames move the clock too. The 61 frames before this jump and the 60 after it leave about
    // one second of the hour, so the badge stays off; 121 more frames cover that second and the
    // next check.
    s.time.advance(kHour - 3000);
    s.frames(60);
    EXPECT_FALSE(button->isBadgeShown());
    s.frames(121);
    EXPECT_TRUE(button->isBadgeShown()) << "within a second of the hour's end";

    // Counted while the timer is still running, so a drop of exactly one is this button's call and
    // nothing else.
    const int before = s.ts.engine().juggler().numObjects();
    EXPECT_TRUE(button->isTimerRunning());
    button->dispose();
    EXPECT_FALSE(button->isTimerRunning());
    s.frames(61);
    EXPECT_EQ(s.ts.engine().juggler().numObjects(), before - 1) << "the repeating call is gone";

    auto dropped = make();
    const int withDropped = s.ts.engine().juggler().numObjects();
    // The stage and the local pointer each hold the button. Once both let go, the count can fall
    // only if the repeating call does not keep the button alive.
    dropped->removeFromParent();
    dropped.reset();  // never disposed: its timer dies with it
    s.frames(61);
    EXPECT_EQ(s.ts.engine().juggler().numObjects(), withDropped - 1);
}

TEST_F(ShopButtonTest, WithoutAClockTheButtonRefusesToBeMade) {
    // The clock belongs to the class and not to one button, so it has to be set before
    // construction. Without it the constructor throws, and no button exists whose badge could go
    // stale.
    ShopButton::setTimerClock({});
    EXPECT_THROW(ShopButton(ShopArt::texture("btn_shop")), std::logic_error);
}

}  // namespace
}  // namespace zindo::orvid
