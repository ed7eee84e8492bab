/*
 * Exercises the shop from the product table through purchases, timed free coins, rewarded videos
 * and the partner gift, down to saves that fail. A press enters through buyItem, which checks
 * price, level or waiting time, changes the data manager and reports to the recording host, event
 * log and notifications. A video purchase pays later, when the reward notice arrives through the
 * video service's events. Many tests read the result through a second data manager opened on the
 * same folder, which shows that the change was saved and not merely held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "achievement/PlayCenterHandler.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/services/NotificationManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"
#include "support/progress/FakeLocalNotifications.h"
#include "support/progress/FakeRewardedVideos.h"
#include "support/progress/RecordingEventLog.h"
#include "support/progress/RecordingShopHost.h"
#include "support/progress/ScriptedGameServices.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// The fixture clock starts here, and claim times are compared with it.
constexpr std::int64_t kNow = 1766700000000;

class RecordingView : public IShopView {
public:
    // Counts the updates, so a test can tell that a rewarded video refreshed the view once and not
    // once per notice.
    void videoUpdateData() override { ++updates; }
    int updates = 0;
};

class ShopManagerTest : public ::testing::Test {
protected:
    // Builds everything anew over the current folder, so the save failure test can call it again
    // for each of its cases. The shop comes last because it takes references or pointers to the
    // other objects.
    void SetUp() override {
        storage = std::make_shared<fw::LocalStorage>(dir.path());
        data = std::make_unique<ZindoDataManager>(storage, clock, &log);
        data->regenerateLocalState();
        notifications = std::make_unique<NotificationManager>(*service, storage);
        notifications->init();
        // The {0} in these texts takes the coin amount. The product titles set no other text here,
        // so an upgrade title comes out as its key.
        host.texts["SHOP_VIDEO_COIN_OFFER"] = "Watch a video, win {0} coins";
        host.texts["SHOP_VIDEO_OFFER_WIN_MSG"] = "You won {0} coins";
        shop = std::make_unique<ShopManager>(
            ShopManager::Services{*data, videos, host, &log, nullptr, notifications.get()});
        shop->setView(view);
        // Drops anything recorded while the shop was being built, so the tests compare nothing but
        // their own calls.
        videos.calls.clear();
    }
    // Stands for a new start of the program: a separate storage object reads the folder again, so
    // a change that was never written does not show up here. It shares the clock but has no event
    // log.
    std::unique_ptr<ZindoDataManager> restarted() {
        auto next = std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(dir.path()), clock);
        next->regenerateLocalState();
        return next;
    }
    Lines listedIds() {
        Lines ids;
        for (const auto& row : shop->getShopData()) {
            ids.push_back(row->productID);
        }
        return ids;
    }
    // Gold is set by adding the difference to the present amount; going from 150 to 800 adds 650.
    void setGold(std::int32_t gold) { data->increaseGold(gold - data->getGoldAmount()); }

    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{kNow};
    zindo::testing::RecordingEventLog log;
    zindo::testing::FakeRewardedVideos videos;
    zindo::testing::RecordingShopHost host;
    std::shared_ptr<zindo::testing::FakeLocalNotifications> service =
        std::make_shared<zindo::testing::FakeLocalNotifications>();
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
    std::shared_ptr<fw::LocalStorage> storage;
    std::unique_ptr<ZindoDataManager> data;
    std::unique_ptr<NotificationManager> notifications;
    // Declared last and so destroyed first, while the data, the videos, the host and the
    // notifications it uses still exist.
    std::unique_ptr<ShopManager> shop;
};

// The result is held between 0 and one whole wait. A claim time of 0 or below means never claimed,
// so nothing is left to wait. A claim 30 days ahead would give the wait plus 30 days by plain
// subtraction and is cut to one wait. The rows with the smallest and largest values would overflow
// a signed subtraction, which is undefined in C++, so the cases have to be sorted out before
// subtracting.
TEST(ShopManagerWaitTest, TheWaitLeftNeverOverflowsNorExceedsTheWait) {
    // Hides the constant of the same name above; this test uses no fixture and no clock.
    constexpr std::int64_t kNow = 1767225600000;
    constexpr std::int64_t kWait = ShopManager::FREE_COINS_TIME;
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t last;
        std::int64_t now;
        std::int64_t left;
    } cases[] = {
        {0, kNow, 0},   // never claimed
        {-1, kNow, 0},  // before 1970: never
        {kMin, kNow, 0},
        {kNow, kNow, kWait},  // just claimed
        {kNow - 1000, kNow, kWait - 1000},
        {kNow - kWait, kNow, 0},                // the wait is over to the millisecond
        {kNow - 30LL * 86400000, kNow, 0},      // a month ago
        {kNow + 30LL * 86400000, kNow, kWait},  // a month ahead (the clock went back): one whole wait
        {kMax, kNow, kWait},
        {kMax, kMin, kWait},
        {1, kMax, 0},
        {kNow, kMin, kWait},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShopManager::remainingWait(c.last, c.now, kWait), c.left) << c.last << " at " << c.now;
        // Availability must agree with the wait left in every row: free coins can be taken exactly
        // when it is 0.
        EXPECT_EQ(ShopManager::isFreeCoinsAvailable(c.last, c.now), c.left == 0);
    }
}

TEST_F(ShopManagerTest, TableHoldsThePricesAndTheVideoTitleIsFilled) {
    struct Row {
        const char* id;
        const char* price;
        bool coins;
        const char* icon;
    };
    // Products paid in coins carry their price as digits with the coins flag set; the offers carry
    // a label in the price field instead.
    const std::vector<Row> rows = {
        {"local.freecoins", "SHOP_GET_IT", false, "shop_princess"},
        {"local.videocoins", "WATCH_IT", false, "tv_icon"},
        {"local.magnetlvl1", "300", true, "magnet"},
        {"local.magnetlvl2", "800", true, "magnet"},
        {"local.magnetlvl3", "1500", true, "magnet"},
        {"local.magnetlvl4", "3000", true, "magnet"},
        {"local.magnetlvl5", "5000", true, "magnet"},
        {"local.diamondlvl1", "250", true, "diamond"},
        {"local.diamondlvl2", "500", true, "diamond"},
        {"local.diamondlvl3", "1000", true, "diamond"},
        {"local.diamondlvl4", "2500", true, "diamond"},
        {"local.diamondlvl5", "5000", true, "diamond"},
        {"local.nubo", "Obtenir", false, "shop_monnubo"},
    };
    // Equal sizes rule out extra products, and at() throws for an id that is not in the table, so
    // together they pin the whole set of ids.
    ASSERT_EQ(shop->products().size(), rows.size());
    for (const auto& row : rows) {
        const auto& product = *shop->products().at(row.id);
        EXPECT_EQ(product.price, row.price) << row.id;
        EXPECT_EQ(product.coins, row.coins) << row.id;
        EXPECT_EQ(product.icon, row.icon) << row.id;
    }
    EXPECT_EQ(shop->products().at("local.videocoins")->title, "Watch a video, win 250 coins");
    EXPECT_EQ(shop->products().at("local.magnetlvl3")->title, "SHOP_MAGNET_LVL3_TITLE");
    EXPECT_EQ(shop->products().at("local.diamondlvl4")->banner, "SHOP_LVL4");
}

// The list offers the level after the current one for each upgrade, then the offers. Magnet 4 and
// diamond 2 give magnetlvl5 and diamondlvl3, and an upgrade at level 5 has no row. The partner row
// goes once the gift is claimed, while the free coins stay last.
TEST_F(ShopManagerTest, ShopDataListsTheNextLevelsAndTheOffersInOrder) {
    struct Case {
        int magnet;
        int diamond;
        bool nuboClaimed;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {0,
         0,
         false,
         {"local.magnetlvl1", "local.diamondlvl1", "local.videocoins", "local.nubo", "local.freecoins"}},
        {4,
         2,
         false,
         {"local.magnetlvl5", "local.diamondlvl3", "local.videocoins", "local.nubo", "local.freecoins"}},
        {5, 5, false, {"local.videocoins", "local.nubo", "local.freecoins"}},
        {5, 1, true, {"local.diamondlvl2", "local.videocoins", "local.freecoins"}},
    };
    for (const auto& c : cases) {
        data->setMagnetLevel(c.magnet);
        data->setDiamondLevel(c.diamond);
        // Sets the claimed flag directly, so the gift's gold plays no part and the flag can be
        // cleared again for another case.
        data->updateState(UpdateRequest(ZindoDataState::NUBO_OFFER_CLAIMED, c.nuboClaimed));
        EXPECT_EQ(listedIds(), c.expected);
    }
    const auto first = shop->getShopData();
    data->setFreeCoinTime();
    const auto second = shop->getShopData();
    // The shop hands out the same row objects and refreshes them, so a row kept from an earlier
    // call also shows the new claim time.
    EXPECT_EQ(first.back(), second.back()) << "rows are the same objects";
    EXPECT_EQ(second.back()->lastFreeCoinsTime, kNow);
}

// An upgrade is sold when it is exactly the next level and the gold covers its price: 800 buys the
// 800 product and leaves 0, while 799 brings an alert and changes nothing. A wrong level stops
// after the selection page, and an unknown id does not even reach that page.
TEST_F(ShopManagerTest, UpgradePurchases) {
    struct Case {
        const char* what;
        const char* product;
        int gold;
        int magnet;
        int diamond;
        int expectedGold;
        int expectedMagnet;
        int expectedDiamond;
        Lines hostCalls;
        Lines events;
    };
    // What the host records for a sale, in order: selection, spent credits, validation, payment. A
    // refused purchase ends after the first of these.
    const Lines bought2 = {"page Boutique::Achat_bonus::Selection_achat_bonus",
                           "appEvent fb_mobile_spent_credits 800 fb_content_type=magnet level=2",
                           "page Boutique::Achat_bonus::Validation_achat_bonus local.magnetlvl2",
                           "page Boutique::Achat_bonus::Paiement_achat_bonus"};
    const std::vector<Case> cases = {
        {"exactly enough", "local.magnetlvl2", 800, 1, 0, 0, 2, 0, bought2, {"item_bought_local.magnetlvl2"}},
        {"one coin short",
         "local.magnetlvl2",
         799,
         1,
         0,
         799,
         1,
         0,
         {"page Boutique::Achat_bonus::Selection_achat_bonus", "alert 55 ~NOT_ENOUGH_COINS||~CANCEL"},
         {}},
        {"diamond level 3",
         "local.diamondlvl3",
         1500,
         5,
         2,
         500,
         5,
         3,
         {"page Boutique::Achat_bonus::Selection_achat_bonus",
          "appEvent fb_mobile_spent_credits 1000 fb_content_type=diamond level=3",
          "page Boutique::Achat_bonus::Validation_achat_bonus local.diamondlvl3",
          "page Boutique::Achat_bonus::Paiement_achat_bonus"},
         {"item_bought_local.diamondlvl3"}},
        {"already at the top level",
         "local.magnetlvl5",
         9000,
         5,
         0,
         9000,
         5,
         0,
         {"page Boutique::Achat_bonus::Selection_achat_bonus"},
         {}},
        {"not the next level",
         "local.diamondlvl1",
         9000,
         0,
         3,
         9000,
         0,
         3,
         {"page Boutique::Achat_bonus::Selection_achat_bonus"},
         {}},
        {"unknown product", "local.magnetlvl6", 9000, 0, 0, 9000, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts every case from a fresh record, since the gold and levels of the case before
        // would otherwise carry over.
        data->resetData();
        setGold(c.gold);
        data->setMagnetLevel(c.magnet);
        data->setDiamondLevel(c.diamond);
        // Cleared after the setup, so what is left was caused by the purchase alone.
        host.calls.clear();
        log.events.clear();
        shop->buyItem(c.product);
        EXPECT_EQ(host.calls, c.hostCalls);
        EXPECT_EQ(log.names(), c.events);
        auto next = restarted();
        EXPECT_EQ(next->getGoldAmount(), c.expectedGold);
        EXPECT_EQ(next->getMagnetLevel(), c.expectedMagnet);
        EXPECT_EQ(next->getDiamondLevel(), c.expectedDiamond);
    }
    data->resetData();
    setGold(300);
    log.events.clear();
    data->setSelectedCheckPointNumber(4);
    // Three whole days after the reset give the day 3 expected in the event.
    clock.advance(3 * 86400000LL);
    shop->buyItem("local.magnetlvl1");
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].second,
              (nlohmann::json{{"price", 300}, {"day", 3}, {"numGame", 0}, {"checkPoint", 4}}));
}

// The first claim adds 150 to the starting 150. The wait is 3600000 ms, the same hour as the
// reminder's 3600 seconds, and it is over at exactly that moment, not one millisecond before. Each
// successful claim restarts it: the one at 3600000 makes 3600001 too early, and 7200000 pays
// again.
TEST_F(ShopManagerTest, FreeCoinsOncePerHourWithAReminder) {
    shop->buyItem("local.freecoins");
    EXPECT_EQ(data->getGoldAmount(), 300);
    EXPECT_EQ(restarted()->getFreeCoinTime(), kNow);
    EXPECT_EQ(log.names(), Lines{"item_bought_local.freecoins"});
    EXPECT_EQ(log.events[0].second["price"], 0);
    ASSERT_EQ(service->scheduled.size(), 1u);
    const auto& reminder = service->scheduled.begin()->second;
    EXPECT_EQ(reminder.delaySeconds, 3600);
    EXPECT_EQ(reminder.data, "local.freecoins");
    EXPECT_EQ(reminder.title, "~NOTIF_GET_FREE_REWARD_TITLE");
    EXPECT_EQ(reminder.soundFile, "audio/coin3.mp3");

    struct Press {
        std::int64_t sinceFirstClaim;
        bool available;
        int goldAfter;
    };
    const std::vector<Press> presses = {{1, false, 300},
                                        {3599999, false, 300},
                                        {3600000, true, 450},
                                        {3600001, false, 450},
                                        {7200000, true, 600}};
    for (const auto& press : presses) {
        // Sets the time from the first claim instead of adding to the clock, so the rows do not
        // build on each other.
        clock.setEpochMs(kNow + press.sinceFirstClaim);
        EXPECT_EQ(shop->canTakeFreeCoins(), press.available) << press.sinceFirstClaim;
        shop->buyItem("local.freecoins");
        EXPECT_EQ(data->getGoldAmount(), press.goldAfter) << press.sinceFirstClaim;
    }
    EXPECT_EQ(service->scheduled.size(), 1u) << "one reminder per kind, replaced at each claim";
    clock.setEpochMs(kNow - 1000);  // the clock moved back: the wait lasts longer
    // The last claim was at kNow + 7200000 and now lies in the future, which counts as a whole
    // wait still to run.
    EXPECT_FALSE(shop->canTakeFreeCoins());
}

// The coins are paid on the reward notice, not on the press or the close: 150 + 250 makes 400. The
// repeated reward notice must add neither gold nor a second alert. Once the video is closed, the
// music plays again, another video has been fetched, the timed event has stopped and no listener
// is left.
TEST_F(ShopManagerTest, VideoRewardedPaysOnceAndRestoresTheMusic) {
    videos.available["shop"] = true;
    host.music = "theme";
    shop->buyItem("local.videocoins");
    EXPECT_EQ(videos.calls, Lines{"show shop"});
    EXPECT_TRUE(shop->isVideoShowing());
    ASSERT_EQ(log.timedStarts.size(), 1u);
    EXPECT_EQ(log.timedStarts[0].second, (nlohmann::json{{"position", "shop"}}));

    // The music is stopped when the video's sound starts, and the shop has to remember which piece
    // was playing to start it again later.
    videos.send(fw::AdEvent::kAudioStarted);
    videos.send(fw::AdEvent::kRewardCompleted);
    videos.send(fw::AdEvent::kRewardCompleted);  // a repeated notice pays nothing
    videos.send(fw::AdEvent::kAudioFinished);
    videos.send(fw::AdEvent::kRewardedVideoClosed);

    EXPECT_EQ(data->getGoldAmount(), 400);
    auto next = restarted();
    EXPECT_EQ(next->getGoldAmount(), 400);
    EXPECT_EQ(next->getFreeVideoTime(), kNow);
    EXPECT_EQ(host.calls,
              (Lines{"stopMusic 0.3", "alert 110 ~SHOP_VIDEO_OFFER_WIN_TITLE|You won 250 coins|~OK",
                     "playMusic theme", "delayInterstitial 240000"}));
    EXPECT_EQ(videos.calls, (Lines{"show shop", "fetch shop"}));
    EXPECT_EQ(log.timedStops, Lines{"add_incent_displaying"});
    EXPECT_TRUE(log.running.empty());
    EXPECT_EQ(videos.events.numListeners(), 0u);
    EXPECT_EQ(view->updates, 1);
    // The claimed video also sets a reminder; its 86400 seconds are the same day that the clock
    // steps below measure as 86400000 ms.
    ASSERT_EQ(service->scheduled.size(), 1u);
    EXPECT_EQ(service->scheduled.begin()->second.delaySeconds, 86400);
    EXPECT_EQ(service->scheduled.begin()->second.data, "local.videocoins");

    // The next day's video only.
    videos.calls.clear();
    clock.advance(86400000 - 1);
    shop->buyItem("local.videocoins");
    // One millisecond early, the press neither shows a video nor asks for one.
    EXPECT_TRUE(videos.calls.empty());
    clock.advance(1);
    shop->buyItem("local.videocoins");
    EXPECT_EQ(videos.calls, Lines{"show shop"});
}

// A video can end by closing or by failing, and both must clean up alike: listeners gone, timed
// event stopped, a new video fetched. No reward was paid, so the daily wait does not begin, and
// the second round can press again at the same clock time.
TEST_F(ShopManagerTest, VideoLeftWithoutARewardDetachesAndPaysNothing) {
    for (const char* end : {fw::AdEvent::kRewardedVideoClosed, fw::AdEvent::kRewardedVideoFailed}) {
        SCOPED_TRACE(end);
        videos.available["shop"] = true;
        host.music = "theme";
        host.calls.clear();
        shop->buyItem("local.videocoins");
        // Compared as text, because comparing two const char pointers would compare addresses. The
        // sound starts in this round alone, so the music has to come back after being stopped here
        // and must be left alone in the other.
        if (std::string(end) == fw::AdEvent::kRewardedVideoClosed) {
            videos.send(fw::AdEvent::kAudioStarted);
        }
        videos.send(end);
        EXPECT_FALSE(shop->isVideoShowing());
        EXPECT_EQ(videos.calls.back(), "fetch shop") << "a fresh video for the next press";
        EXPECT_EQ(videos.events.numListeners(), 0u);
        EXPECT_TRUE(log.running.empty()) << "the timed event is stopped";
        EXPECT_EQ(host.music, "theme");
        videos.send(fw::AdEvent::kRewardCompleted);  // a late reward notice reaches nobody
        EXPECT_EQ(data->getGoldAmount(), 150);
        EXPECT_EQ(restarted()->getFreeVideoTime(), 0);
    }
    // The revive offer can start its own timed event of the same name afterwards.
    EXPECT_NO_THROW(log.logTimeBasedEvent("add_incent_displaying", {{"position", "revive"}}));
}

// Videos of other placements share the same event source, so the shop has to check the placement
// of each notice. The revive notices neither pay nor end the shop's video; the shop's own reward
// does pay.
TEST_F(ShopManagerTest, OtherPlacementsNeverPayTheShop) {
    videos.available["shop"] = true;
    log.logTimeBasedEvent("add_incent_displaying", {{"position", "revive"}});  // the revive's video runs
    shop->buyItem("local.videocoins");
    EXPECT_TRUE(shop->isVideoShowing())
        << "the shop's video shows even though the timed event could not start";
    videos.send(fw::AdEvent::kRewardCompleted, "revive");
    videos.send(fw::AdEvent::kRewardedVideoClosed, "revive");
    EXPECT_EQ(data->getGoldAmount(), 150);
    EXPECT_TRUE(shop->isVideoShowing());
    videos.send(fw::AdEvent::kRewardCompleted);
    EXPECT_EQ(data->getGoldAmount(), 400);
    EXPECT_EQ(log.running.count("add_incent_displaying"), 1u) << "the revive's timed event is left running";
    // The shop did not start the timed event that is running, so it must not stop it when its own
    // video pays.
    EXPECT_TRUE(log.timedStops.empty());
}

// A press with no video ready asks for one and tells the player. It must not use up the daily
// video, so the claim time stays 0.
TEST_F(ShopManagerTest, NoVideoAvailableAsksAgainAndChangesNothing) {
    shop->buyItem("local.videocoins");
    EXPECT_EQ(videos.calls, Lines{"fetch shop"});
    EXPECT_EQ(host.calls, Lines{"alert 0 ~SHOP_VIDEO_FAIL_TITLE|~SHOP_VIDEO_FAIL_MSG|~CANCEL"});
    EXPECT_EQ(data->getGoldAmount(), 150);
    EXPECT_EQ(data->getFreeVideoTime(), 0);
    EXPECT_TRUE(log.timedStarts.empty());

    // Available but refused at once (another ad is on screen): nothing runs, nothing is left listening.
    videos.available["shop"] = true;
    // The video is reported as available, but the show call is refused. The shop has to undo its
    // listening, or a later notice would reach a shop with no video on screen.
    videos.showAccepted = false;
    shop->buyItem("local.videocoins");
    EXPECT_FALSE(shop->isVideoShowing());
    EXPECT_EQ(videos.events.numListeners(), 0u);
    EXPECT_TRUE(log.timedStarts.empty());
}

// The gift adds 300 to the starting 150. The second press finds it claimed and pays nothing, and
// the claim outlasts a restart. Unlike the free coins, this gift logs no purchase event.
TEST_F(ShopManagerTest, PartnerGiftIsPaidOnce) {
    shop->buyItem("local.nubo");
    shop->buyItem("local.nubo");
    EXPECT_EQ(data->getGoldAmount(), 450);
    auto next = restarted();
    EXPECT_EQ(next->getGoldAmount(), 450);
    EXPECT_TRUE(next->getNuboClaimed());
    EXPECT_EQ(listedIds(),
              (Lines{"local.magnetlvl1", "local.diamondlvl1", "local.videocoins", "local.freecoins"}));
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ShopManagerTest, RewardAfterTheViewAndTheShopAreGone) {
    videos.available["shop"] = true;
    shop->buyItem("local.videocoins");
    // The view goes away while the video is still running. The reward must be paid all the same,
    // without a view to refresh.
    view.reset();
    videos.send(fw::AdEvent::kRewardCompleted);
    EXPECT_EQ(data->getGoldAmount(), 400);
    shop->buyItem("local.freecoins");
    videos.available["shop"] = true;
    // A whole day has to pass before the shop will show a second video.
    clock.advance(86400000);
    shop->buyItem("local.videocoins");
    // Destroyed in the middle of a video, the shop has to take its listeners off the service, or
    // the notice sent below would call into a dead object.
    shop.reset();
    EXPECT_EQ(videos.events.numListeners(), 0u);
    videos.send(fw::AdEvent::kRewardCompleted);
}

// Each purchase raises the sum of both levels by one, so each sends the difference of 1 and not
// the new total. A second shop is built here because the fixture's one has no achievements; this
// one goes without notifications, which a purchase must allow.
TEST_F(ShopManagerTest, UpgradePurchaseSendsTheUpgradeProgress) {
    auto gameServices = std::make_shared<zindo::testing::ScriptedGameServices>();
    ZindoOrvidAchievement achievements(*data, {{"upgrade", "ID_UPGRADE"}});
    achievements.addAchievementHandler(std::make_shared<PlayCenterHandler>(*gameServices));
    gameServices->answerLoad({});
    ShopManager withAchievements(ShopManager::Services{*data, videos, host, &log, &achievements, nullptr});
    setGold(5000);
    withAchievements.buyItem("local.magnetlvl1");
    withAchievements.buyItem("local.diamondlvl1");
    EXPECT_EQ(gameServices->calls, (Lines{"increment ID_UPGRADE 1", "increment ID_UPGRADE 1"}));
}

// A save that fails (the data folder turned into a file: no write can succeed, whoever runs the test)
// is told to the player after each purchase and reward; the change holds for the session, and the next
// save that succeeds writes it.
class ShopManagerSaveFailureTest : public ShopManagerTest {
protected:
    // With a plain file where the folder was, nothing can be created beneath that path. Removing
    // permissions would not stop a privileged user.
    void breakStorage() {
        std::filesystem::remove_all(dir.path());
        zindo::test::ScratchFolder::writeFile(dir.path(), "not a folder");
    }
    // Brings back an empty folder and nothing of what it held, so whatever is read afterwards was
    // written after the repair.
    void repairStorage() {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
    }
};

// Each kind of purchase and reward changes gold together with a level, a claim or a time, and must
// do so in one save, so one failure is counted. The expected amounts start from 1000 gold: the
// upgrade takes 300, and the offers add 150, 300 and 250.
TEST_F(ShopManagerSaveFailureTest, EachPurchaseAndRewardThatIsNotSavedIsAnnouncedByTheStore) {
    struct Case {
        const char* product;
        bool paidByVideo;  // the reward comes when the video ends
        int goldAfter;
    };
    const std::vector<Case> cases = {
        {"local.magnetlvl1", false, 1000 - 300},
        {"local.freecoins", false, 1000 + 150},
        {"local.nubo", false, 1000 + 300},
        {"local.videocoins", true, 1000 + 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        repairStorage();
        // Builds a new data manager and shop over the emptied folder, so no claim or level from
        // the case before remains.
        SetUp();
        setGold(1000);
        videos.available["shop"] = true;
        host.calls.clear();
        int failures = 0;
        // Attached inside the loop, since SetUp has just replaced the data manager along with its
        // listeners.
        fw::listen(*data, ZindoDataManager::SAVE_FAILED, fw::ListenerKey(this, "failed"),
                   [&failures](const std::string&) { ++failures; });
        // Broken after the gold is set, so the purchase's own save is the one that fails.
        breakStorage();
        shop->buyItem(c.product);
        if (c.paidByVideo) {
            videos.send(fw::AdEvent::kRewardCompleted);
        }
        EXPECT_EQ(data->getGoldAmount(), c.goldAfter) << "the change holds for the session";
        EXPECT_EQ(failures, 1) << "one save, one failure announced";
        EXPECT_TRUE(data->hasUnsavedProgress());
        // The failure is announced by the data manager. A message from the shop as well would tell
        // the player twice, so the host must have received none.
        for (const auto& call : host.calls) {
            EXPECT_EQ(call.find("SAVE_FAIL"), std::string::npos) << "the application tells, once: " << call;
        }

        repairStorage();
        // A change of 0 alters no gold but still saves, which writes the pending purchase along
        // with it. The folder was empty after the repair, so the amount read back below can have
        // come from no other save.
        data->increaseGold(0);
        EXPECT_FALSE(data->hasUnsavedProgress());
        EXPECT_EQ(restarted()->getGoldAmount(), c.goldAfter) << "the next save writes it";
    }
}

// The counterpart with a working folder: the level is on disk and the host receives no message
// about saving.
TEST_F(ShopManagerSaveFailureTest, ASavedPurchaseSaysNothingOfSaving) {
    setGold(1000);
    host.calls.clear();
    shop->buyItem("local.magnetlvl1");
    for (const auto& call : host.calls) {
        EXPECT_EQ(call.find("SAVE_FAIL"), std::string::npos) << call;
    }
    EXPECT_EQ(restarted()->getMagnetLevel(), 1);
}

}  // namespace
}  // namespace zindo::orvid
