// The coin counter: the gold it follows, its two looks and its "+" that opens the shop where it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popups/ShopPopup.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

// Puts a CoinCounter on a ShopScene stage and checks what can be seen of it: its text, its
// background texture, the event it sends and the pop-up it opens. add() is the common path: it
// names the counter, hangs it on the main sprite and runs one frame before a test looks at it.
// Gold reaches the counter by two ways, a change in the shared store or a direct update(), and the
// later one wins. The sound engine and the pop-up manager are singletons, so a test that lends
// them a local object has to take it back.
class CoinCounterTest : public ::testing::Test {
protected:
    std::shared_ptr<CoinCounter> add(bool light, ZindoDataManager* store, bool shopLink = true) {
        auto counter = std::make_shared<CoinCounter>(light, store, shopLink);
        counter->setName("counter");
        s.main->addChild(counter);
        s.frames(1);
        return counter;
    }
    test::ShopScene s;
};

// The order counts here, because the table ends at 999 and the steps after it rely on the store
// still holding that amount.
TEST_F(CoinCounterTest, ShowsTheGoldWithGroupingAndFollowsTheStore) {
    auto counter = add(true, &s.store());
    EXPECT_EQ(counter->coinField()->text(), "150");
    EXPECT_TRUE(s.ts.findByTexture("bg_money_ingame"));
    const struct {
        std::int32_t gold;
        const char* text;
    } cases[] = {{1500, "1 500"}, {0, "0"}, {1234567, "1 234 567"}, {999, "999"}};
    for (const auto& c : cases) {
        s.setGold(c.gold);
        EXPECT_EQ(counter->coinField()->text(), c.text) << c.gold;
    }
    counter->update(42);
    EXPECT_EQ(counter->coinField()->text(), "42") << "a run's count shows until the next change";
    // Spending nothing leaves the gold at 999, yet the store still tells its listeners, and that
    // is what puts the true amount back over the 42.
    s.store().spendGold(0);
    EXPECT_EQ(counter->coinField()->text(), "999");

    counter->dispose();
    EXPECT_FALSE(fw::isListened(s.store(), ZindoDataManager::GOLD_UPDATED)) << "it lets the store go";
    s.setGold(5);  // nothing left to tell

    // A counter dropped without dispose() is not reached by the store's next change, whose entry goes.
    auto dropped = add(true, &s.store());
    // The stage holds a share of the counter too, so it has to leave its parent before reset() can
    // let the last one go.
    dropped->removeFromParent();
    dropped.reset();
    // The check comes after this change because the stale entry is cleared when the store next
    // tells its listeners, not at the moment the counter dies.
    s.setGold(6);
    EXPECT_FALSE(fw::isListened(s.store(), ZindoDataManager::GOLD_UPDATED));

    auto plain = add(false, nullptr);
    EXPECT_TRUE(s.ts.findByTexture("bg_money"));
    EXPECT_EQ(plain->coinField()->text(), "0") << "without a store it shows only what it is given";
    plain->update(1500);
    EXPECT_EQ(plain->coinField()->text(), "1 500");
}

TEST_F(CoinCounterTest, PlusOpensTheShopWhereItWasAndAnnouncesIt) {
    fw::RecordingAudioDevice device;
    SoundEngine::instance().setAudioDevice(&device);
    SoundEngine::instance().registerSound(
        "click", fw::Sound::fromFile(std::string(ZINDO_APP_DIR) + "/audio/click1.mp3"), true);
    auto holder = std::make_shared<fw::Sprite>();
    s.main->addChild(holder);
    auto counter = std::make_shared<CoinCounter>(true, &s.store());
    holder->addChild(counter);
    int announced = 0;
    // Listening on the parent rather than on the counter is what proves that the event bubbles.
    fw::listen(*holder, CoinCounter::DISPLAY_SHOP, [&] { ++announced; });
    s.frames(1);

    ASSERT_TRUE(s.ts.tapByName("btn_money_plus"));
    EXPECT_EQ(announced, 1) << "bubbling up to the screen";
    ASSERT_TRUE(ShopPopup::hasInstance());
    EXPECT_TRUE(fw::PopUpManager::instance().isPopUp(&ShopPopup::getInstance()));
    s.frames(40);
    EXPECT_EQ(ShopPopup::getInstance().shopList()->horizontalPageIndex(), 1)
        << "no focus: the page it was built on";
    const auto& clicks = device.plays();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_DOUBLE_EQ(clicks[0]->volume, 0.4);
    EXPECT_EQ(s.logged("logEvent Btn_Shop"),
              std::vector<std::string>{"logEvent Btn_Shop {\"screen\":\"coinCounter\"}"});
    // The device is local to this test, so the engine must drop its pointer before the function
    // returns.
    SoundEngine::instance().setAudioDevice(nullptr);
}

TEST_F(CoinCounterTest, WithoutTheShopLinkThereIsNoPlus) {
    auto counter = add(true, &s.store(), false);
    EXPECT_FALSE(s.ts.findByTexture("btn_money_plus"));
    int announced = 0;
    fw::listen(*counter, CoinCounter::DISPLAY_SHOP, [&] { ++announced; });
    // The offset is taken from the counter's own corner, so the tap lands on the spot the button
    // would cover.
    s.ts.tapAt(counter->x() + 110, counter->y() + 17);  // where "+" would be
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(ShopPopup::hasInstance());
}

}  // namespace
}  // namespace zindo::orvid
