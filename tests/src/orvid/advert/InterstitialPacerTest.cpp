/*
 * Runs one set of behaviour tests against two interstitial pacers, then tests the delay and the
 * service connection on the orvid one. A load asks for a fetch and leaves the pacer waiting, an
 * availability notice puts an ad in hand, and a display attempt succeeds once enough time has
 * passed and the ad is still available. The hide notice restarts the gap and tells listeners that
 * the ad closed. Both pacers are singletons that outlive the tests, so each test has to reset them
 * and detach its own fake service and clock.
 */
#include "orvid/advert/InterstitialPacer.h"

#include <gtest/gtest.h>

#include "mobile/advert/InterstitialPacer.h"

namespace zindo {
namespace {

// A scripted advertising SDK: records the calls and says whether an interstitial is available.
struct FakeAds {
    std::vector<std::string> calls;
    bool available = true;
    // The answer to a show call. False plays an SDK that reports the ad as available and then
    // declines to show it.
    bool showAccepted = true;

    // The three callbacks hold a pointer to this object, so the pacer must be given other ones
    // before the object dies.
    AInterstitialPacer::Ads calls_() {
        return {[this](const std::string& tag) { calls.push_back("fetch " + tag); },
                [this](const std::string& tag) {
                    calls.push_back("isAvailable " + tag);
                    return available;
                },
                [this](const std::string& tag) {
                    calls.push_back("show " + tag);
                    return showAccepted;
                }};
    }
};

template <class Pacer>
class PacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the shared pacer, before this test's service, clock
        // and listener go in.
        pacer.resetForTests();
        pacer.setAds(ads.calls_());
        pacer.setTimeSource(&clock);
        fw::listen(pacer, AInterstitialPacer::AD_CLOSED, [this] { ++closed; });
    }
    // The callbacks and the clock belong to the fixture while the pacer lives on, so both are
    // taken out here to leave no pointer to a dead object.
    void TearDown() override {
        pacer.resetForTests();
        pacer.setAds({});
        pacer.setTimeSource(nullptr);
    }
    // Moves the timer forward to the given time.
    void setClock(std::int64_t at) { clock.advance(at - clock.timerMs()); }
    // Fetches and receives one interstitial.
    void haveOne() {
        // The load must come first, because a pacer that is not listening for a fetch ignores the
        // availability notice.
        pacer.loadAd();
        pacer.onAvailable("inter");
        // A failed ASSERT leaves this helper but not the test that called it; the test runs on
        // with its own checks.
        ASSERT_EQ(pacer.state(), "adLoaded");
    }

    Pacer& pacer = Pacer::getInstance();
    FakeAds ads;
    fw::ManualTimeSource clock;
    int closed = 0;
};

using Pacers = ::testing::Types<orvid::InterstitialPacer, InterstitialPacer>;
// Each typed test below is built once per pacer, with TypeParam naming the class. The fixture is a
// template, so its members are reached through this->.
TYPED_TEST_SUITE(PacerTest, Pacers);

// The time passed must be greater than the gap: at exactly the gap the ad is still refused, and
// one millisecond later it shows. A pacer that has shown nothing counts from timer 0. Refused
// attempts keep the ad in hand, which is why a single load serves all four rows.
TYPED_TEST(PacerTest, GapBoundaryFromLaunch) {
    const std::int32_t gap = TypeParam::MIN_GAP_MS;
    this->haveOne();
    const struct {
        std::int64_t at;
        bool shown;
    } cases[] = {{0, false}, {gap - 1, false}, {gap, false}, {gap + 1, true}};
    for (const auto& c : cases) {
        this->setClock(c.at);
        EXPECT_EQ(this->pacer.tryDisplayAd(), c.shown) << "at " << c.at;
        if (!c.shown) {
            EXPECT_EQ(this->pacer.state(), "adLoaded") << "kept while the gap has not passed";
        }
    }
    EXPECT_EQ(this->pacer.state(), "adWaiting");
    EXPECT_EQ(this->ads.calls.back(), "show inter");
}

// The gap is measured from the close, not from the show. The ad shows at gap + 1 and closes at t =
// gap + 5000, so the next one is refused at t + gap and shown at t + gap + 1.
TYPED_TEST(PacerTest, GapCountsFromTheLastClose) {
    const std::int32_t gap = TypeParam::MIN_GAP_MS;
    this->setClock(gap + 1);
    this->haveOne();
    ASSERT_TRUE(this->pacer.tryDisplayAd());
    this->setClock(gap + 5000);
    this->pacer.onHidden("other");  // another placement: ignored
    EXPECT_EQ(this->closed, 0);
    this->pacer.onHidden("inter");
    this->pacer.onHidden("inter");  // no longer listening: dispatched once
    EXPECT_EQ(this->closed, 1);
    const std::int64_t t = this->clock.timerMs();
    EXPECT_EQ(this->pacer.lastAdTime(), t);

    this->haveOne();
    this->setClock(t + gap);
    EXPECT_FALSE(this->pacer.tryDisplayAd());
    this->setClock(t + gap + 1);
    EXPECT_TRUE(this->pacer.tryDisplayAd());
}

// Availability is asked again at display time, because an ad in hand may have gone since its
// notice. Such an ad is dropped and the pacer returns to waiting; otherwise the next load would
// believe it still had one and fetch nothing.
TYPED_TEST(PacerTest, HeldButNoLongerAvailableIsDropped) {
    this->setClock(TypeParam::MIN_GAP_MS + 1);
    this->haveOne();
    this->ads.available = false;
    EXPECT_FALSE(this->pacer.tryDisplayAd());
    EXPECT_EQ(this->pacer.state(), "adWaiting");
    EXPECT_FALSE(this->pacer.listensForHide());
    this->ads.calls.clear();
    this->pacer.loadAd();
    EXPECT_EQ(this->ads.calls, (std::vector<std::string>{"fetch inter"}));
}

// A refused show must not leave the pacer listening for a hide notice, as no ad is on screen to be
// hidden.
TYPED_TEST(PacerTest, RefusedShowIsNoDisplay) {
    this->setClock(TypeParam::MIN_GAP_MS + 1);
    this->haveOne();
    this->ads.showAccepted = false;
    EXPECT_FALSE(this->pacer.tryDisplayAd());
    EXPECT_FALSE(this->pacer.listensForHide());
    EXPECT_EQ(this->pacer.state(), "adWaiting");
}

TYPED_TEST(PacerTest, FetchNoticesAndRepeatedLoads) {
    this->pacer.loadAd();
    this->pacer.loadAd();  // still waiting: asks again
    EXPECT_EQ(this->ads.calls, (std::vector<std::string>{"fetch inter", "fetch inter"}));
    this->pacer.onFetchFailed("inter");  // only "default" counts as a failure
    EXPECT_TRUE(this->pacer.listensForFetch());
    this->pacer.onAvailable("revive");  // another placement
    EXPECT_EQ(this->pacer.state(), "adWaiting");
    // This failure ends the listening, so the availability notice that follows is ignored even
    // though its placement is the right one.
    this->pacer.onFetchFailed("default");
    EXPECT_FALSE(this->pacer.listensForFetch());
    this->pacer.onAvailable("inter");  // no longer listening
    EXPECT_EQ(this->pacer.state(), "adWaiting");

    // A new load listens again, so the ad arrives normally after the earlier failure.
    this->haveOne();
    this->ads.calls.clear();
    this->pacer.loadAd();  // one in hand: asks the SDK for nothing
    EXPECT_TRUE(this->ads.calls.empty());
}

TEST(EditionPacerTest, DefaultDelayPushesTheNextInterstitialBack) {
    auto& pacer = orvid::InterstitialPacer::getInstance();
    pacer.resetForTests();
    FakeAds ads;
    fw::ManualTimeSource clock;
    // Moves well past the 180000 gap counted from launch, so that only the delay can hold the ad
    // back in the rows below.
    clock.advance(1000000);
    pacer.setAds(ads.calls_());
    pacer.setTimeSource(&clock);
    pacer.loadAd();
    pacer.onAvailable("inter");
    const std::int64_t t = clock.timerMs();
    // The delay is added to the gap and does not replace it: 240000 + 180000 makes 420000, still
    // refused on the boundary and shown at 420001.
    pacer.delayNextInterstitial(orvid::InterstitialPacer::DEFAULT_DELAY_TIME);
    const struct {
        std::int64_t at;
        bool shown;
    } cases[] = {{t + 240000, false}, {t + 420000, false}, {t + 420001, true}};
    for (const auto& c : cases) {
        clock.advance(c.at - clock.timerMs());
        EXPECT_EQ(pacer.tryDisplayAd(), c.shown) << "at t + " << (c.at - t);
    }
    // There is no fixture here to detach the local service and clock, so the test does it before
    // they go out of scope.
    pacer.resetForTests();
    pacer.setAds({});
    pacer.setTimeSource(nullptr);
}

TEST(EditionPacerTest, TwoSeparatePacers) {
    auto& edition = orvid::InterstitialPacer::getInstance();
    auto& story = InterstitialPacer::getInstance();
    // The two classes are compared through their shared base, which would expose one instance
    // serving both.
    EXPECT_NE(static_cast<AInterstitialPacer*>(&edition), static_cast<AInterstitialPacer*>(&story));
    EXPECT_EQ(edition.MIN_TIME_BETWEEN_AD, 180000);
    EXPECT_EQ(story.MIN_TIME_BETWEEN_AD, 70000);
}

}  // namespace
}  // namespace zindo

namespace zindo {
namespace {

// An advertising service whose notices the test sends itself.
class ScriptedAdvertising : public fw::Advertising {
public:
    void init(const std::string&, int) override {}
    void fetchInterstitial(const std::string& tag) override { calls.push_back("fetch " + tag); }
    bool isInterstitialAvailable(const std::string& tag) const override { return tag == "inter" && loaded; }
    bool showInterstitial(const std::string& tag) override {
        calls.push_back("show " + tag);
        return true;
    }
    void fetchRewardedVideo(const std::string&) override {}
    bool isRewardedVideoAvailable(const std::string&) const override { return false; }
    bool showRewardedVideo(const std::string&) override { return false; }
    bool isShowing() const override { return false; }

    // Sends a notice straight to the listeners, with the second field fixed at "inter"; the test
    // chooses the moment and the code.
    void notify(const char* type, const std::string& code) {
        events.dispatch(fw::AdEvent{type, "inter", code});
    }

    std::vector<std::string> calls;
    // Must be true before a display attempt, since the connected pacer asks the service again
    // whether the ad is there.
    bool loaded = false;
};

// Follows one ad through a connected service: the first fetch fails, the second load asks again,
// and the ad is shown and closed. This accounts for the two fetch lines before the show.
TEST(PacerOverAdvertisingTest, FollowsTheServiceNotices) {
    auto& pacer = orvid::InterstitialPacer::getInstance();
    pacer.resetForTests();
    ScriptedAdvertising ads;
    fw::ManualTimeSource clock;
    pacer.setTimeSource(&clock);
    pacer.connect(ads);
    int closed = 0;
    fw::listen(pacer, AInterstitialPacer::AD_CLOSED, [&] { ++closed; });

    pacer.loadAd();
    ads.notify(fw::AdEvent::kInterstitialFailed, "default");
    EXPECT_EQ(pacer.state(), "adWaiting");
    pacer.loadAd();
    ads.loaded = true;
    ads.notify(fw::AdEvent::kInterstitialAvailable, "inter");
    EXPECT_EQ(pacer.state(), "adLoaded");
    clock.advance(180001);
    EXPECT_TRUE(pacer.tryDisplayAd());
    ads.notify(fw::AdEvent::kInterstitialHidden, "inter");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"fetch inter", "fetch inter", "show inter"}));

    // The service is a local object, so the pacer lets go of it before the end; the listener count
    // proves that no listener stays behind.
    pacer.disconnect();
    EXPECT_EQ(ads.events.numListeners(), 0u);
    pacer.resetForTests();
    pacer.setTimeSource(nullptr);
}

}  // namespace
}  // namespace zindo
