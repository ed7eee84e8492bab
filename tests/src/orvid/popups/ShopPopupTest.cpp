// Scene tests of the shop popup: its cards on a paged list, purchases by tapping the cards' buttons
// through the real hit test, the countdowns, the alerts drawn as panels, and a screenshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/popups/shop/ShopItem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "support/GoldenImage.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// The tests drive the shop through the shared popup and look its cards up by product id. The
// store, clock, advertising and alerts behind it belong to the scene, so a test can set the gold
// or move the time and then read the result from the cards.
class ShopPopupTest : public ::testing::Test {
protected:
    // The instance is fetched on every call and not stored, so after destroyInstance() the helpers
    // work on the new popup instead of a dead one.
    ShopPopup& popup() { return ShopPopup::getInstance(); }
    fw::List& list() { return *popup().shopList(); }

    // The ids come in the order of the renderers, which is also the order of the pages: the index
    // of an id here is its page index.
    Lines listedIds() {
        Lines ids;
        for (const auto& r : list().itemRenderers()) {
            // The cast is unchecked and relies on every renderer of this list being a ShopItem.
            ids.push_back(static_cast<ShopItem&>(*r).productID());
        }
        return ids;
    }
    // Look the card up again after a purchase instead of keeping the reference, because the list
    // may have been rebuilt with other cards. A missing id throws, which fails the test with the
    // id in its message.
    ShopItem& card(const std::string& id) {
        for (const auto& r : list().itemRenderers()) {
            auto& item = static_cast<ShopItem&>(*r);
            if (item.productID() == id) {
                return item;
            }
        }
        throw std::runtime_error("no card " + id);
    }
    std::string label(const std::string& id) { return card(id).buyButton()->label(); }
    // Taps a card's button where the player sees it (false when it does not show or is covered).
    bool tapCard(const std::string& id) {
        s.frames(45);  // any scroll settles first
        return s.ts.tap(*card(id).buyButton());
    }
    std::string counterText() { return popup().coinCounter()->coinField()->text(); }

    test::ShopScene s;
};

TEST_F(ShopPopupTest, DisplayShowsTheRowsAsCardsAndFocusesTheVideo) {
    popup().display();
    s.frames(1);
    EXPECT_TRUE(fw::PopUpManager::instance().isPopUp(&popup()));
    EXPECT_TRUE(fw::PopUpManager::instance().isModal(&popup()));
    EXPECT_EQ(listedIds(), (Lines{"local.magnetlvl1", "local.diamondlvl1", "local.videocoins", "local.nubo",
                                  "local.freecoins"}));
    EXPECT_EQ(popup().titleField()->text(), "BOUTIQUE");
    EXPECT_EQ(counterText(), "150");
    EXPECT_EQ(popup().pageIndicator()->pageCount(), 5);

    // The labels: coin prices, the fixed gift label and the translated timed rows, upper-cased.
    EXPECT_EQ(label("local.magnetlvl1"), "300");
    EXPECT_EQ(label("local.diamondlvl1"), "250");
    EXPECT_EQ(label("local.nubo"), "OBTENIR");
    EXPECT_EQ(label("local.freecoins"), "JE PRENDS");
    EXPECT_EQ(label("local.videocoins"), "REGARDER");
    EXPECT_EQ(card("local.magnetlvl1").titleField()->text(), "AIMANT NIVEAU 1");

    // Built on the second card, then scrolled to the video over half a second.
    EXPECT_EQ(list().horizontalPageIndex(), 1);
    s.frames(40);
    EXPECT_EQ(list().horizontalPageIndex(), 2);
    EXPECT_EQ(popup().pageIndicator()->selectedIndex(), 2) << "the dots follow the list";
    // Each display sends these two page views, which is why four are expected after the second
    // one.
    EXPECT_EQ(s.pages(), (Lines{"Boutique::Achat_pieces::Accueil_achat_pieces",
                                "Boutique::Achat_bonus::Accueil_achat_bonus"}));

    // The popup is already open. A second display adds no second entry to the manager, and naming
    // an offer moves the list to it within one frame instead of scrolling.
    popup().display(ShopManager::FREE_COINS_OFFER);
    s.frames(1);
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 1) << "shown once";
    EXPECT_EQ(list().horizontalPageIndex(), 4) << "focused at once";
    EXPECT_EQ(s.pages().size(), 4u) << "the pages go again on every display";

    popup().pageIndicator()->setSelectedIndex(0);  // what a tap on the first dot does
    s.frames(30);
    EXPECT_EQ(list().horizontalPageIndex(), 0) << "a dot scrolls the list to its page";
}

TEST_F(ShopPopupTest, FreeCoinsPayOnceThenTheCardCountsDownTheHour) {
    popup().display(ShopManager::FREE_COINS_OFFER);
    // The gift is worth 150: the starting 150 becomes 300 here, and the second claim at the end of
    // the test makes it 450.
    ASSERT_TRUE(tapCard(ShopManager::FREE_COINS_OFFER));
    EXPECT_EQ(s.store().getGoldAmount(), 300);
    EXPECT_EQ(s.savedGold(), 300) << "paid and saved";
    EXPECT_EQ(counterText(), "300");
    EXPECT_EQ(list().horizontalPageIndex(), 4) << "the list stays on its page";
    s.frames(2);
    EXPECT_EQ(label(ShopManager::FREE_COINS_OFFER), "59:59");
    EXPECT_FALSE(card(ShopManager::FREE_COINS_OFFER).buyButton()->isEnabled());
    // This fails only if the tap lands and the gold changes as well. Whether a disabled button
    // counts as hit is left open, since only a payment would be wrong.
    EXPECT_FALSE(tapCard(ShopManager::FREE_COINS_OFFER) && s.store().getGoldAmount() != 300);
    EXPECT_EQ(s.store().getGoldAmount(), 300) << "a disabled card pays nothing";
    EXPECT_EQ(s.logged("logEvent item_bought_local.freecoins").size(), 1u);

    // Half of the hour passes, so 59:59 becomes 29:59. The second jump reaches the end of the wait
    // and the card offers the gift again.
    s.jump(30 * 60 * 1000);
    EXPECT_EQ(label(ShopManager::FREE_COINS_OFFER), "29:59");
    s.jump(30 * 60 * 1000);
    EXPECT_EQ(label(ShopManager::FREE_COINS_OFFER), "JE PRENDS") << "the hour is over";
    EXPECT_TRUE(card(ShopManager::FREE_COINS_OFFER).buyButton()->isEnabled());
    EXPECT_FALSE(card(ShopManager::FREE_COINS_OFFER).isCountingDown());
    ASSERT_TRUE(tapCard(ShopManager::FREE_COINS_OFFER));
    EXPECT_EQ(s.savedGold(), 450);
}

TEST_F(ShopPopupTest, AClaimWhoseWaitHasRunOutShowsItsLabelAtOnce) {
    // The claim is stamped before the popup is built, and the clock then moves one millisecond
    // past the wait. The card is thus created with an expired claim and must not begin a
    // countdown.
    s.store().setFreeCoinTime();
    s.jump(ShopManager::FREE_COINS_TIME + 1);
    popup().display(ShopManager::FREE_COINS_OFFER);
    s.frames(1);
    EXPECT_EQ(label(ShopManager::FREE_COINS_OFFER), "JE PRENDS");
    EXPECT_TRUE(card(ShopManager::FREE_COINS_OFFER).buyButton()->isEnabled());
}

TEST_F(ShopPopupTest, UpgradeIsRefusedWithADrawnAlertUntilTheGoldIsThere) {
    // One coin less than the 300 the card asks for, the closest balance that must still be
    // refused.
    s.setGold(299);
    popup().display(ShopManager::MAGNET_LVL1);
    ASSERT_TRUE(tapCard(ShopManager::MAGNET_LVL1));
    s.frames(1);
    ASSERT_NE(s.alerts->topPanel(), nullptr) << "the alert is drawn over the shop";
    EXPECT_EQ(s.alerts->topPanel()->request().id, ShopManager::ALERT_NOT_ENOUGH_COINS);
    EXPECT_TRUE(s.ts.findByText("Tu n'as pas assez de pièces."));
    // The tap goes through the hit test, so the panel above the card stops it. Without that, a
    // second purchase could be tried behind the alert.
    EXPECT_FALSE(s.ts.tap(*card(ShopManager::MAGNET_LVL1).buyButton())) << "the alert is modal";
    EXPECT_EQ(s.store().getMagnetLevel(), 0);
    EXPECT_EQ(s.savedGold(), 299);
    // Dismissing the alert is needed before going on, as the card below cannot be tapped while the
    // panel is up.
    ASSERT_TRUE(s.ts.tapByName("alertButton0"));
    EXPECT_EQ(s.alerts->numPanels(), 0);

    // The gold changes while the shop is open, and the next tap must use the new balance. 300
    // against a price of 300 is accepted and leaves 0.
    s.setGold(300);
    ASSERT_TRUE(tapCard(ShopManager::MAGNET_LVL1));
    EXPECT_EQ(s.store().getMagnetLevel(), 1);
    EXPECT_EQ(s.savedGold(), 0) << "a balance equal to the price is enough";
    EXPECT_EQ(counterText(), "0");
    EXPECT_EQ(listedIds().front(), ShopManager::MAGNET_LVL2) << "the next level takes the card's place";
    EXPECT_EQ(label(ShopManager::MAGNET_LVL2), "800");
    EXPECT_EQ(list().horizontalPageIndex(), 0);
    EXPECT_EQ(s.logged("logEvent item_bought_local.magnetlvl1").size(), 1u);
}

TEST_F(ShopPopupTest, TheLastLevelLeavesTheListOnTheSamePageIndex) {
    // With four levels owned, the fifth is the one on offer. Buying it leaves no further level to
    // take the card's place, so the list shrinks from five cards to four.
    s.store().setMagnetLevel(4);
    s.setGold(6000);
    popup().display(ShopManager::MAGNET_LVL5);
    s.frames(1);
    ASSERT_EQ(list().horizontalPageIndex(), 0);
    ASSERT_TRUE(tapCard(ShopManager::MAGNET_LVL5));
    EXPECT_EQ(s.store().getMagnetLevel(), ZindoDataState::MAX_UPGRADE_LEVEL);
    EXPECT_EQ(listedIds(), (Lines{"local.diamondlvl1", "local.videocoins", "local.nubo", "local.freecoins"}));
    // The page index is kept, not the product: with the first card gone, index 0 now belongs to
    // local.diamondlvl1.
    EXPECT_EQ(list().horizontalPageIndex(), 0) << "the same index now shows the next card";
    EXPECT_EQ(popup().pageIndicator()->pageCount(), 4);

    // An id without a card, whether sold out or unknown, leaves the list where it is and raises no
    // error.
    popup().focusOn(ShopManager::MAGNET_LVL1);  // not listed any more
    popup().focusOn("local.unknown");
    EXPECT_EQ(list().horizontalPageIndex(), 0);
}

TEST_F(ShopPopupTest, TheVideoPaysAfterItsRewardAndTheCardCountsDownTheDay) {
    popup().display();
    // No video has been made available yet, so the tap brings only an alert. The card must keep
    // its label, since a countdown here would cost the player the day's offer.
    ASSERT_TRUE(tapCard(ShopManager::VIDEO_COINS_OFFER));
    s.frames(1);
    ASSERT_NE(s.alerts->topPanel(), nullptr);
    EXPECT_EQ(s.alerts->topPanel()->request().id, ShopManager::ALERT_NO_VIDEO) << "no video yet";
    EXPECT_EQ(s.store().getGoldAmount(), 150);
    EXPECT_EQ(label(ShopManager::VIDEO_COINS_OFFER), "REGARDER");
    ASSERT_TRUE(s.ts.tapByName("alertButton0"));

    // From here the advertising has a video under the name the shop asks for, and the same tap
    // shows it.
    s.ads.available["shop"] = true;
    ASSERT_TRUE(tapCard(ShopManager::VIDEO_COINS_OFFER));
    EXPECT_EQ(s.ads.calls.back(), "show shop");
    EXPECT_EQ(s.store().getGoldAmount(), 150) << "nothing is paid before the reward";
    // The test plays the advertising's part and sends its events by hand. The video pays 250 once:
    // 150 becomes 400, and paying for the repeated notice as well would give 650.
    s.ads.send(fw::AdEvent::kAudioStarted);
    s.ads.send(fw::AdEvent::kRewardCompleted);
    s.ads.send(fw::AdEvent::kRewardCompleted);  // a second notice pays nothing
    s.frames(2);
    EXPECT_EQ(s.savedGold(), 400);
    EXPECT_EQ(counterText(), "400");
    ASSERT_NE(s.alerts->topPanel(), nullptr);
    EXPECT_EQ(s.alerts->topPanel()->request().id, ShopManager::ALERT_VIDEO_REWARD);
    EXPECT_EQ(list().horizontalPageIndex(), 2) << "rebuilt on the same page";
    EXPECT_EQ(label(ShopManager::VIDEO_COINS_OFFER), "23:59:59");
    EXPECT_FALSE(card(ShopManager::VIDEO_COINS_OFFER).buyButton()->isEnabled());
}

TEST_F(ShopPopupTest, CloseSendsPopupClosedAndKeepsThePopupForTheNextDisplay) {
    int closed = 0;
    fw::listen(popup(), ShopPopup::POPUP_CLOSED, [&] { ++closed; });
    popup().display(ShopManager::FREE_COINS_OFFER);
    s.frames(1);
    // Kept only to compare addresses later, to show that closing did not replace the list.
    fw::List* before = popup().shopList();
    ASSERT_TRUE(s.ts.tap(*popup().actionButton()));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup().isDisplayed());
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 0);
    EXPECT_FALSE(s.ts.findByName("shopPopup"));

    // Unlike display(), this leaves the list on its page. It was on page 4 for the free coins when
    // the popup was closed, and it must still be there.
    popup().displayWithoutFocus();
    s.frames(1);
    EXPECT_TRUE(popup().isDisplayed());
    EXPECT_EQ(popup().shopList(), before) << "the same list, whole";
    EXPECT_EQ(list().horizontalPageIndex(), 4) << "on the page the player left";
    EXPECT_EQ(listedIds().size(), 5u);
    ASSERT_TRUE(tapCard(ShopManager::FREE_COINS_OFFER)) << "and it still takes taps";
    EXPECT_EQ(s.store().getGoldAmount(), 300);
}

TEST_F(ShopPopupTest, DestroyedInstanceIsRebuiltFromTheCurrentState) {
    popup().display(ShopManager::NUBO_OFFER);
    // The partner gift pays 300, so the balance goes from 150 to 450. The claim is kept in the
    // store, which is why the rebuilt popup leaves the card out.
    ASSERT_TRUE(tapCard(ShopManager::NUBO_OFFER));
    EXPECT_EQ(s.savedGold(), 450);
    ShopPopup::destroyInstance();
    // Asked through hasInstance() because popup() would create a new instance and hide the result.
    EXPECT_FALSE(ShopPopup::hasInstance());
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 0);
    // This call builds the new popup, which takes its cards and its counter from the store as it
    // is now.
    popup().display();
    s.frames(1);
    EXPECT_EQ(listedIds(),
              (Lines{"local.magnetlvl1", "local.diamondlvl1", "local.videocoins", "local.freecoins"}))
        << "the partner gift is gone";
    EXPECT_EQ(counterText(), "450");
}

TEST_F(ShopPopupTest, ShopPopupScreenshot) {
    s.store().setFreeVideoTime();  // the middle card counts down
    popup().display();
    // Enough frames for the opening scroll to reach the video card, so that the picture shows the
    // list at rest.
    s.frames(60);
    EXPECT_TRUE(test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "shop_popup"));
}

}  // namespace
}  // namespace zindo::orvid

namespace zindo::orvid {
namespace {

// The shop video through the local advertising: its placeholder over the shop, the music around it, and
// the pay only for a video watched to its end.
class ShopVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A video of one second, so the frames run in the test are enough to reach its end.
        s.script->setSection("ads", {{"rewardedVideoMs", 1000}});
        auto& sound = SoundEngine::instance();
        sound.setAudioDevice(&device);
        // The engine uses the scene's juggler, so volume fades advance with s.frames() and not
        // with real time.
        sound.setJuggler(&s.ts.juggler());
        sound.registerSound("theme", fw::Sound::fromFile(std::string(ZINDO_APP_DIR) + "/audio/theme.mp3"));
        // The volume of 0.3 is the level the test later compares with to see the music fade.
        sound.playMusic("theme", 0.3);
        s.frames(10);  // the table's first fetch is answered
    }
    // The sound engine outlives the test, while the device and the juggler belong to this fixture.
    // The sounds are purged first, and then both pointers are cleared before the objects behind
    // them are destroyed.
    void TearDown() override {
        SoundEngine::instance().purge();
        SoundEngine::instance().setAudioDevice(nullptr);
        SoundEngine::instance().setJuggler(nullptr);
    }
    // The waiting frames let any scroll settle, so the button is where the tap aims. Without a
    // video card it returns false and the caller's assertion fails.
    bool tapVideo() {
        s.frames(45);
        for (const auto& r : ShopPopup::getInstance().shopList()->itemRenderers()) {
            auto& item = static_cast<ShopItem&>(*r);
            if (item.productID() == ShopManager::VIDEO_COINS_OFFER) {
                return s.ts.tap(*item.buyButton());
            }
        }
        return false;
    }
    // The latest play is the last in the list, so this follows the theme until something else is
    // started. With nothing played it gives -1.
    double themeVolume() {
        const auto plays = device.plays();
        return plays.empty() ? -1 : plays.back()->currentVolume();
    }

    test::ShopScene s{true};
    fw::RecordingAudioDevice device;
};

TEST_F(ShopVideoTest, AVideoClosedEarlyPaysNothingAndOneWatchedToItsEndPaysOnce) {
    ShopPopup::getInstance().display();
    // Only the next video is cancelled. The second one falls back to the normal outcome and runs
    // to its end.
    s.script->once("ads.showRewardedVideo", fw::ServiceOutcome::Cancel);
    ASSERT_TRUE(tapVideo());
    s.frames(12);
    ASSERT_NE(s.placeholders->view(), nullptr) << "the placeholder covers the shop";
    // The centre of the 480 by 320 screen, where the shop would otherwise take the tap.
    fw::DisplayObject* top = s.ts.objectAt(240, 160);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name(), "adBackground") << "nothing under it takes a tap";
    EXPECT_LT(themeVolume(), 0.3) << "the music fades out for the video's sound";
    s.frames(60);
    EXPECT_EQ(s.placeholders->view(), nullptr);
    EXPECT_EQ(s.savedGold(), 150) << "closed early: no reward";
    EXPECT_EQ(SoundEngine::instance().getMusicTag(), "theme") << "the music is back";
    EXPECT_TRUE(s.logged("stop add_incent_displaying").size() == 1) << "its timed event ended";

    s.frames(20);  // the next video is fetched meanwhile
    ASSERT_TRUE(tapVideo());
    // Enough frames for the whole video this time. The gold goes from 150 to 400, which also shows
    // that the cancelled one added nothing later.
    s.frames(90);
    EXPECT_EQ(s.placeholders->view(), nullptr);
    EXPECT_EQ(s.savedGold(), 400);
    EXPECT_EQ(SoundEngine::instance().getMusicTag(), "theme");
    ASSERT_NE(s.alerts->topPanel(), nullptr);
    EXPECT_EQ(s.alerts->topPanel()->request().id, ShopManager::ALERT_VIDEO_REWARD);
    // The seconds are left out of the text, since they depend on how many frames have passed since
    // the reward.
    EXPECT_TRUE(s.ts.findByText("23:59:", true)) << "the video card counts the day down";
}

}  // namespace
}  // namespace zindo::orvid
