#include "platform/services/LocalAdvertising.h"

#include <gtest/gtest.h>

#include "platform/core/UncaughtErrors.h"
#include "support/LoopDriver.h"

namespace {

using zindo::test::LoopDriver;

class RecordingAdPresenter : public fw::AdPresenter {
public:
    void showAd(const fw::AdPlaceholder& ad) override { log.push_back("show " + ad.tag); }
    void hideAd() override { log.push_back("hide"); }
    std::vector<std::string> log;
};

class LocalAdvertisingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets how long the placeholders stay up, which decides how far the tests must run the
        // loop before an ad has closed.
        script->setSection("ads", {{"interstitialMs", 1000}, {"rewardedVideoMs", 3000}});
        ads.events.add([this](const fw::AdEvent& e) { seen.push_back(e.type + ":" + e.code); });
    }
    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    RecordingAdPresenter presenter;
    // Members are built in declaration order, so the driver, script and presenter handed over here
    // must stay declared above this one.
    fw::LocalAdvertising ads{driver.loop(), script, &presenter};
    std::vector<std::string> seen;
};

TEST_F(LocalAdvertisingTest, FetchOutcomesByPlacement) {
    // The scripted failure applies to the interstitial fetch alone; the rewarded video takes the
    // default outcome and succeeds.
    script->once("ads.fetchInterstitial", fw::ServiceOutcome::Failure);
    ads.fetchInterstitial("inter");
    ads.fetchRewardedVideo("revive");
    EXPECT_TRUE(seen.empty());
    driver.run(200);
    // A failed fetch reports the code "default" and not the placement asked for, while a success
    // carries the placement.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"interstitialFailed:default", "rewardedVideoAvailable:revive"}));
    EXPECT_FALSE(ads.isInterstitialAvailable("inter"));
    EXPECT_TRUE(ads.isRewardedVideoAvailable("revive"));
    EXPECT_FALSE(ads.isRewardedVideoAvailable("shop"));
    EXPECT_FALSE(ads.showInterstitial("inter"));  // nothing fetched: refused at once
}

TEST_F(LocalAdvertisingTest, InterstitialShowsAPlaceholderThatClosesByItself) {
    ads.fetchInterstitial("inter");
    driver.run(200);
    seen.clear();
    ASSERT_TRUE(ads.showInterstitial("inter"));
    EXPECT_FALSE(ads.isInterstitialAvailable("inter"));  // used up
    EXPECT_TRUE(seen.empty());
    // Showing has a loading step of its own: the placeholder appears within these 200 ms, and the
    // next 1000 cover its scripted display time.
    driver.run(200);
    EXPECT_EQ(presenter.log, std::vector<std::string>{"show inter"});
    EXPECT_TRUE(ads.isShowing());
    driver.run(1000);
    EXPECT_EQ(presenter.log, (std::vector<std::string>{"show inter", "hide"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialShown:inter", "interstitialHidden:inter"}));
    EXPECT_FALSE(ads.isShowing());
}

TEST_F(LocalAdvertisingTest, RewardedVideoOutcomes) {
    struct Case {
        fw::ServiceOutcome outcome;
        std::vector<std::string> events;
    };
    // Success and Cancel differ in one event, rewardCompleted, so a reward must hang on that and
    // not on the closing. A Failure shows nothing and sends no audio or close events.
    const Case cases[] = {
        {fw::ServiceOutcome::Success,
         {"rewardedVideoShown:revive", "audioStarted:revive", "audioFinished:revive",
          "rewardCompleted:revive", "rewardedVideoClosed:revive"}},
        {fw::ServiceOutcome::Cancel,  // closed early: no reward
         {"rewardedVideoShown:revive", "audioStarted:revive", "audioFinished:revive",
          "rewardedVideoClosed:revive"}},
        {fw::ServiceOutcome::Failure, {"rewardedVideoFailed:default"}},
    };
    for (const auto& c : cases) {
        ads.fetchRewardedVideo("revive");
        driver.run(200);
        seen.clear();
        // Queued after the fetch and before the show, so that this show picks it up. As it is used
        // once, the next round starts from the default again.
        script->once("ads.showRewardedVideo", c.outcome);
        ASSERT_TRUE(ads.showRewardedVideo("revive"));
        EXPECT_FALSE(ads.showRewardedVideo("revive"));  // a second tap while it loads does nothing
        // Long enough for loading plus the 3000 ms video, so the ad has closed before the next
        // round fetches again.
        driver.run(5000);
        EXPECT_EQ(seen, c.events) << fw::toString(c.outcome);
        EXPECT_FALSE(ads.isShowing());
    }
}

TEST_F(LocalAdvertisingTest, FailingListenerDoesNotStopTheVideoFromClosing) {
    int errors = 0;
    auto previous = fw::UncaughtErrors::setHandler([&](const std::string&, std::exception_ptr) { ++errors; });
    // Throws in the middle of the sequence, at the reward, with the close event and the hiding of
    // the placeholder still to come. If the exception escaped the event dispatch, the ad would
    // stay on screen and the game would keep waiting for it to close.
    ads.events.add([](const fw::AdEvent& e) {
        if (e.type == fw::AdEvent::kRewardCompleted) {
            throw std::runtime_error("reward handler failed");
        }
    });
    ads.fetchRewardedVideo("revive");
    driver.run(200);
    seen.clear();
    ASSERT_TRUE(ads.showRewardedVideo("revive"));
    driver.run(5000);
    EXPECT_EQ(errors, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "rewardedVideoClosed:revive");
    EXPECT_EQ(presenter.log.back(), "hide");
    // The counting handler refers to a local variable, so the earlier one is put back before the
    // test returns.
    fw::UncaughtErrors::setHandler(previous);
}

}  // namespace
