/*
 * Drives the shop's rewarded video from purchase to payout, with a scripted advertising service in
 * place of a real one. The fixture builds the store, the advertising service and the shop in that
 * order, because the shop is handed the other two. Answers arrive only while the main loop is
 * pumped, so each test buys, runs simulated time, and then checks gold, music, timed events and
 * listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/ServiceScript.h"
#include "support/ScratchFolder.h"
#include "support/progress/RecordingEventLog.h"
#include "support/progress/RecordingShopHost.h"

namespace zindo::orvid {
namespace {

// The shop video against the offline advertising stand-in, answering on a main loop.
class ShopVideoStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        data =
            std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(dir.path()), clock, &log);
        data->regenerateLocalState();
        ads = std::make_unique<fw::LocalAdvertising>(loop, script);
        shop =
            std::make_unique<ShopManager>(ShopManager::Services{*data, *ads, host, &log, nullptr, nullptr});
        runFor(1000);  // the first shop video is fetched
        // A known track name lets the tests check that the same music is set again once the video
        // is over.
        host.music = "theme";
    }
    // Time moves in steps of 50 ms with one pump per step, so 1000 becomes 20 pumps and a
    // remainder is rounded up to a full step.
    void runFor(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 50) {
            now += 50;
            loop.pump(now);
        }
    }

    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{1766700000000};
    fw::MainLoop loop;
    std::int64_t now = 0;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    zindo::testing::RecordingEventLog log;
    zindo::testing::RecordingShopHost host;
    std::unique_ptr<ZindoDataManager> data;
    std::unique_ptr<fw::LocalAdvertising> ads;
    // Declared last so that it is destroyed first, before the store and the advertising service it
    // was given.
    std::unique_ptr<ShopManager> shop;
};

TEST_F(ShopVideoStandInTest, WatchedToTheEndPaysOnce) {
    shop->buyItem("local.videocoins");
    EXPECT_TRUE(shop->isVideoShowing());
    runFor(10000);
    EXPECT_FALSE(shop->isVideoShowing());
    // The starting balance is 150, so a single reward of 250 gives 400; a second payout would show
    // here.
    EXPECT_EQ(data->getGoldAmount(), 400);
    EXPECT_EQ(host.music, "theme");
    EXPECT_TRUE(log.running.empty());
    EXPECT_EQ(ads->events.numListeners(), 0u) << "the shop no longer listens";
}

TEST_F(ShopVideoStandInTest, ClosedEarlyOrFailedPaysNothingAndReleasesEverything) {
    for (const auto outcome : {fw::ServiceOutcome::Cancel, fw::ServiceOutcome::Failure}) {
        // The outcome is armed for one call only, so it has to be set again in each round before
        // the purchase.
        script->once("ads.showRewardedVideo", outcome);
        ASSERT_TRUE(ads->isRewardedVideoAvailable("shop"));
        shop->buyItem("local.videocoins");
        runFor(10000);
        EXPECT_FALSE(shop->isVideoShowing());
        EXPECT_EQ(data->getGoldAmount(), 150);
        // Zero means that no reward time was recorded, so an unpaid video leaves the reward clock
        // untouched.
        EXPECT_EQ(data->getFreeVideoTime(), 0);
        EXPECT_EQ(host.music, "theme");
        EXPECT_TRUE(log.running.empty());
        EXPECT_EQ(ads->events.numListeners(), 0u);
        // The next round asserts that a video is available before it buys, so a new one is fetched
        // and given time to arrive.
        ads->fetchRewardedVideo("shop");
        runFor(1000);
    }
}

}  // namespace
}  // namespace zindo::orvid
