// The edition's run controller: its adaptive step, the upgrades it applies, where a run starts, the coins
// it values and banks, the distances and the revive glide.
#include <gtest/gtest.h>

#include <optional>

#include "Constants.h"
#include "game/core/Camera.h"
#include "game/core/SceneManager.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/Coin.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"
#include "support/core/CoreTestWorld.h"

namespace zindo::orvid {
namespace {

using nlohmann::json;

// Builds one wheel entry of the level JSON. The members of extra are merged in last, so they add
// to the defaults and also replace one of the same name.
json wheel(const char* type, double x, double y, double radius, json extra = json::object()) {
    json entry = {{"x", x},       {"y", y},           {"radius", radius},
                  {"type", type}, {"frequency", 0.2}, {"image", "face_01"}};
    entry.update(extra);
    return entry;
}

// A short level: the hero above a basic wheel, three checkpoints at x 1000, 2000 and 3000 and the payable
// checkpoint "2_1" at x 1500, all at y 200; `coins` coins spread along y 60.
json testLevel(int coins = 1) {
    // The checkpoints are listed out of order on purpose: the wheel at x 2000 comes first, yet it
    // must become number 2. The tests below rely on numbering by x and not by place in the list.
    json wheels =
        json::array({wheel("basicWheel", 200, 200, 40), wheel("checkPointWheel", 2000, 200, 80),
                     wheel("checkPointWheel", 1000, 200, 80), wheel("checkPointWheel", 3000, 200, 80),
                     wheel("payableCheckPointWheel", 1500, 200, 45, {{"name", "2_1"}})});
    json coinList = json::array();
    for (int i = 0; i < coins; ++i) {
        // Rows of 400 coins, 8 apart, each row 2 below the last: 4000 coins fill ten rows from y
        // 60 to 78.
        coinList.push_back({{"x", 600 + (i % 400) * 8}, {"y", 60 + (i / 400) * 2}});
    }
    return {{"hero", {{"x", 200}, {"y", 100}}},
            {"wheelList", wheels},
            {"wallList", json::array()},
            {"coinList", coinList},
            {"tutorial", json::array()}};
}

// Holds one store and one level template for a test and starts runs from copies of that template.
// The controller is created at the first start and kept for later ones, so several runs in a test
// behave like one visit to the game. It is declared after the world and the store it is built
// from, and so is destroyed before them.
class RunControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::setStageSize(480, 320);
        store.regenerateLocalState();
        level = LevelGenerator::generateLevelInfo(testLevel());
        // The handler is set on the template, while the problems the tests look for are raised by
        // runs started from its copies. A level generated anew inside a test doesn't have it.
        level->setProblemHandler([this](const std::string& problem) { problems.push_back(problem); });
    }
    void TearDown() override {
        if (controller) {
            controller->destroy();
        }
        // The magnet radius is static and outlives the fixture. Without this a test that ends at
        // upgrade level 5 would leave its 80 to the next test; 20 is the radius of level 0.
        Coin::setMagnetRadius(20);
    }
    void make(double stageRate = 60) {
        controller = std::make_shared<GameController>(world.context, store, stageRate);
    }
    // Call clean() on the controller before starting again in the same test: it ends the run but
    // keeps what belongs to the visit, such as a frozen time.
    void start() {
        if (!controller) {
            make();
        }
        // Starting changes the level it is given: the player position moves to the chosen
        // checkpoint and coins become diamonds. A copy keeps the template fit for the next start.
        run = level->copy();
        controller->startLevel(run);
    }
    void frames(int n, double passed = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            controller->gameLoop(passed);
        }
    }

    test::CoreTestWorld world;
    test::ScratchFolder dir;
    fw::ManualTimeSource time{1767225600000};
    ZindoDataManager store{std::make_shared<fw::LocalStorage>(dir.path()), time};
    std::shared_ptr<LevelInfo> level;
    std::shared_ptr<LevelInfo> run;
    std::shared_ptr<GameController> controller;
    std::vector<std::string> problems;
};

TEST_F(RunControllerTest, TheStepRateFollowsTheMeasuredRateSlowly) {
    // The rate is measured over windows of 5 frames. In each window the wanted rate moves by 5 and
    // the step rate by 1 towards it. From 60 at a measured 30, one window gives 55 and 59, six
    // windows give 30 and 54, and thirty bring the step rate to 30 as well. The played time per
    // step is 1000 divided by the step rate without the fraction: 1000 / 54 gives 18.
    const struct {
        double stageRate;
        double fps;
        int frames;
        std::int32_t rate;
        std::int32_t wanted;
        std::int32_t playedPerStep;
    } cases[] = {
        {60, 63, 150, 60, 60, 16},  // within the dead band: nothing moves
        {60, 30, 5, 59, 55, 16},    // one window
        {60, 30, 30, 54, 30, 18},   // the wanted rate reached its floor after 6 windows
        {60, 30, 150, 30, 30, 33},  // and the step rate after 30 windows
        {50, 66, 5, 51, 55, 19},    // a faster device: up by 5, the step rate by 1
        {60, 66, 150, 60, 60, 16},  // never above 60
    };
    for (const auto& c : cases) {
        // The stage rate is fixed at construction, so each case needs a controller of its own.
        make(c.stageRate);
        start();
        controller->resumeGame();
        // The frame counts are multiples of 5, so the single long frame further down opens a new
        // window and can't change the rate before its step is measured.
        frames(c.frames, 1.0 / c.fps);
        EXPECT_EQ(controller->GAME_FRAMERATE, c.rate) << c.fps << " x " << c.frames;
        EXPECT_EQ(controller->frameRate().wantedFps(), c.wanted) << c.fps << " x " << c.frames;
        const auto before = controller->getPlayedTime();
        // The played time grows by the step, not by the real time that passed.
        controller->gameLoop(1.0);
        EXPECT_EQ(controller->getPlayedTime() - before, c.playedPerStep) << c.fps << " x " << c.frames;
        controller->destroy();
        // TearDown destroys whatever controller is still set; the reset keeps it from destroying
        // the last one twice.
        controller.reset();
    }
}

TEST_F(RunControllerTest, DiamondsAndMagnetFollowTheUpgradeLevels) {
    // Diamonds are drawn at random, so only a large number of coins makes their share measurable.
    // The middles of the ranges for levels 1 to 5 are 40, 120, 200, 280 and 400 of 4000 coins,
    // that is 1, 3, 5, 7 and 10 percent.
    level = LevelGenerator::generateLevelInfo(testLevel(4000));
    const struct {
        std::int32_t upgrade;
        int minDiamonds;
        int maxDiamonds;
        std::int32_t magnet;
    } cases[] = {{0, 0, 12, 20},    {1, 20, 60, 24},   {2, 80, 160, 32},
                 {3, 150, 250, 40}, {4, 220, 340, 50}, {5, 330, 470, 80}};
    for (const auto& c : cases) {
        // Both levels go into the store before the start, because starting the run is what applies
        // them to the coins and the magnet.
        store.setDiamondLevel(c.upgrade);
        store.setMagnetLevel(c.upgrade);
        start();
        int diamonds = 0;
        for (const auto& record : run->getCoinList()) {
            diamonds += record->getData().isDiamond ? 1 : 0;
        }
        EXPECT_GE(diamonds, c.minDiamonds) << "level " << c.upgrade;
        EXPECT_LE(diamonds, c.maxDiamonds) << "level " << c.upgrade;
        EXPECT_EQ(Coin::COIN_MAGNET_RADIUS, c.magnet) << "level " << c.upgrade;
        controller->clean();
    }
}

TEST_F(RunControllerTest, ARunStartsOnTheChosenCheckPoint) {
    // A selected payable checkpoint wins over the numbered one, and an unknown name leads to the
    // level start, not to checkpoint 2. The hero is placed 50 above the wheel's centre whatever
    // its radius: 200 - 50 = 150. Distances are a tenth of the way from x 200, so 1500 gives 130
    // and 2000 gives 180. Number 0 means the level start and is no problem to report, unlike
    // number 12.
    const struct {
        const char* name;
        std::optional<std::string> pcp;
        std::int32_t checkPoint;
        double x;
        double y;
        std::int32_t storedTime;
        std::int32_t distance;
        bool reported;
    } cases[] = {
        {"payable checkpoint", "2_1", 2, 1500, 150, 0, 130, false},
        {"checkpoint", std::nullopt, 2, 2000, 150, 41000, 180, false},
        {"unknown payable checkpoint", "7_4", 2, 200, 100, 0, 0, true},
        {"unknown checkpoint", std::nullopt, 12, 200, 100, 0, 0, true},
        {"level start", std::nullopt, 0, 200, 100, 0, 0, false},
    };
    // The time belongs to checkpoint 2, which is also selected in the first row; the expected 0
    // there shows that a start from a payable checkpoint doesn't borrow it.
    store.saveCheckPointTime(41000, 2);
    make();
    for (const auto& c : cases) {
        problems.clear();
        // Both selections stay in the store between runs, so each case sets both, the empty one
        // too.
        store.setSelectedPCPName(c.pcp);
        store.setSelectedCheckPointNumber(c.checkPoint);
        start();
        EXPECT_DOUBLE_EQ(run->getPlayerPosition()->x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(run->getPlayerPosition()->y, c.y) << c.name;
        EXPECT_DOUBLE_EQ(controller->getHero()->getPosition().x, c.x) << c.name;
        EXPECT_EQ(controller->getZindoStart(), 200) << c.name << ": distances count from the level's start";
        // This has to be read before resumeGame, since the first resume of a visit puts the time
        // back to 0.
        EXPECT_EQ(controller->getPlayedTime(), c.storedTime) << c.name;
        // A revive before any safe wheel goes back to the wheel the run started on (or its start).
        const double wheelY = c.x == 200 ? 100 : 200;
        EXPECT_DOUBLE_EQ(controller->getLastSafePoint().x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(controller->getLastSafePoint().y, wheelY) << c.name;
        EXPECT_EQ(problems.empty(), !c.reported) << c.name;
        controller->resumeGame();
        frames(1);
        EXPECT_EQ(controller->getMaxDistance(), c.distance) << c.name;
        controller->pauseGame();
        controller->clean();
    }
}

TEST_F(RunControllerTest, TheFirstResumeOfAVisitStartsTheTimeAtZero) {
    store.saveCheckPointTime(41000, 2);
    store.setSelectedCheckPointNumber(2);
    start();
    controller->resumeGame();
    // The start had already taken the stored 41000; it is the resume that replaces it.
    EXPECT_EQ(controller->getPlayedTime(), 0);
    frames(3);
    // Three steps of 16 whole milliseconds, not the 50 ms that three frames at 60 per second last.
    EXPECT_EQ(controller->getPlayedTime(), 48);
    controller->pauseGame();
    controller->clean();
    start();
    controller->resumeGame();
    EXPECT_EQ(controller->getPlayedTime(), 41000) << "a later run from the checkpoint takes its stored time";
}

TEST_F(RunControllerTest, EachRunReadsTheStoredCheckPointsAgain) {
    start();
    // The list counts from 0 and the checkpoints from 1, so entry 1 is checkpoint 2. A time of -1
    // means not reached yet.
    EXPECT_EQ(run->getCheckPointList()[1]->getData().time, -1);
    controller->clean();
    // A login swaps the state between two runs of the visit.
    store.saveCheckPointTime(5000, 2);
    start();
    EXPECT_EQ(run->getCheckPointList()[1]->getData().time, 5000);
    EXPECT_EQ(run->getCheckPointList()[1]->getData().index, 2);
}

TEST_F(RunControllerTest, CoinsAreValuedAndBankedIntoTheGold) {
    start();
    controller->resumeGame();
    std::vector<std::int32_t> values;
    fw::listen(*controller, GameController::COIN_COLLECTED,
               [&](std::int32_t value) { values.push_back(value); });
    int goldEvents = 0;
    fw::listen(store, ZindoDataManager::GOLD_UPDATED, [&] { ++goldEvents; });
    const std::int32_t gold = store.getGoldAmount();
    const struct {
        bool diamond;
        std::int32_t value;
    } coins[] = {{false, 2}, {true, 10}, {false, 2}};
    std::int32_t sum = 0;
    for (const auto& c : coins) {
        // The event is sent on the hero directly, so the value depends on the kind of coin alone
        // and not on flight or magnet.
        fw::dispatch(*controller->getHero(), Player::COIN_COLLECTED, world.makeCoin(600, 60, c.diamond));
        sum += c.value;
        EXPECT_EQ(values.back(), c.value);
        EXPECT_EQ(controller->getUnbankedCoins(), sum);
        EXPECT_EQ(controller->getNumCoinCollected(), sum);
    }
    EXPECT_EQ(store.getGoldAmount(), gold) << "nothing banked before a pause";
    controller->pauseGame();
    EXPECT_EQ(store.getGoldAmount(), gold + 14);
    // Banking empties the unbanked sum but leaves the run's own count, which goes on until the
    // next start. Were the sum kept, the next pause would add the same 14 again.
    EXPECT_EQ(controller->getUnbankedCoins(), 0);
    EXPECT_EQ(controller->getNumCoinCollected(), 14);
    // A pause with nothing collected still stores the gold, unchanged.
    const int events = goldEvents;
    controller->resumeGame();
    controller->pauseGame();
    EXPECT_EQ(store.getGoldAmount(), gold + 14);
    EXPECT_EQ(goldEvents, events + 1);
    // A death banks too, and a new run counts from 0 again.
    controller->resumeGame();
    fw::dispatch(*controller->getHero(), Player::COIN_COLLECTED, world.makeCoin(600, 60, true));
    fw::dispatch(*controller->getHero(), Player::STATUS_DEAD);
    // The diamond collected after the last pause adds 10 to the 14 already banked.
    EXPECT_EQ(store.getGoldAmount(), gold + 24);
    controller->clean();
    start();
    EXPECT_EQ(controller->getNumCoinCollected(), 0);
}

TEST_F(RunControllerTest, DistancesAreWholeMetresFromTheLevelStart) {
    store.setSelectedCheckPointNumber(1);
    start();
    controller->resumeGame();
    frames(1);
    EXPECT_EQ(controller->getMaxDistance(), 80) << "a run from checkpoint 1 reports its distance at once";
    controller->clean();
    store.setSelectedCheckPointNumber(0);
    start();
    controller->resumeGame();
    auto& hero = controller->getHero()->getPosition();
    // Ten units make a metre, and the fraction is cut towards zero: 299 is 9.9 metres and counts
    // as 9, 191 is -0.9 and counts as 0, and 190 is the first to give -1. The farthest distance
    // stays at 9 when the hero goes back.
    const struct {
        double x;
        std::int32_t hero;
        std::int32_t farthest;
    } steps[] = {{200, 0, 0}, {209, 0, 0},  {299, 9, 9},     {250, 5, 9},
                 {191, 0, 9}, {190, -1, 9}, {-1000, -120, 9}};
    for (const auto& s : steps) {
        hero.x = s.x;
        hero.y = -400;  // far above everything: no obstacle reached
        // Speed left over from the frame before would carry the hero off the exact x, and values
        // next to a limit such as 190 or 299 would then round differently.
        controller->getHero()->getSpeed().x = 0;
        controller->getHero()->getSpeed().y = 0;
        frames(1);
        EXPECT_EQ(controller->getHeroDistance(), s.hero) << s.x;
        EXPECT_EQ(controller->getMaxDistance(), s.farthest) << s.x;
    }
}

TEST_F(RunControllerTest, EveryReviveComesBackTheSameHeightAboveTheSafeWheel) {
    store.setSelectedCheckPointNumber(2);
    start();
    controller->resumeGame();
    frames(2);
    // One revive isn't enough: if the height were taken off the remembered point itself, only the
    // second revive would come back too high.
    for (int revive = 0; revive < 2; ++revive) {
        fw::dispatch(*controller->getHero(), Player::STATUS_DEAD);
        frames(5);
        controller->revive();
        EXPECT_FALSE(controller->isPhysicActive());
        EXPECT_FALSE(controller->getHero()->visible());
        int glide = 0;
        // The physics stay off and the hero hidden until the camera arrives. The limit of 600
        // frames turns a glide that never ends into a failed check instead of a hanging test.
        while (!controller->isPhysicActive() && glide < 600) {
            frames(1);
            ++glide;
        }
        ASSERT_TRUE(controller->isPhysicActive()) << "the camera reached the wheel";
        EXPECT_TRUE(controller->getHero()->visible());
        EXPECT_DOUBLE_EQ(controller->getHero()->getPosition().x, 2000) << revive;
        EXPECT_NEAR(controller->getHero()->getPosition().y, 200 - GameController::REVIVE_HEIGHT, 1) << revive;
        EXPECT_DOUBLE_EQ(controller->getLastSafePoint().y, 200) << "the remembered centre stays";
    }
}

TEST_F(RunControllerTest, TheFrozenTimeSurvivesTheEndOfARun) {
    start();
    controller->resumeGame();
    controller->freezeTime();
    frames(10);
    EXPECT_EQ(controller->getPlayedTime(), 0);
    // Ending the run doesn't lift the freeze: the next run of the same controller starts frozen
    // and keeps its time at 0 until unfreezeTime. Then ten steps of 16 ms make 160.
    controller->clean();
    start();
    controller->resumeGame();
    frames(10);
    EXPECT_TRUE(controller->isTimeFrozen());
    EXPECT_EQ(controller->getPlayedTime(), 0);
    controller->unfreezeTime();
    frames(10);
    EXPECT_EQ(controller->getPlayedTime(), 160);
}

TEST_F(RunControllerTest, SixLayersBackToFrontTheLastWithoutBlending) {
    const auto layers = GameController::getBackground();
    // The farther back a layer is drawn, the larger its factor; the last one has 0. Order matters
    // here, as the entries are compared by position.
    const struct {
        const char* texture;
        double factor;
    } expected[] = {{"orvidBg01", 0.8}, {"orvidBg02", 0.7},  {"orvidBg03", 0.65},
                    {"orvidBg04", 0.6}, {"orvidBg05", 0.55}, {"orvidBg06", 0}};
    ASSERT_EQ(layers.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(layers[i]["textureName"], expected[i].texture);
        EXPECT_DOUBLE_EQ(layers[i]["parallax"].get<double>(), expected[i].factor);
        EXPECT_EQ(layers[i]["isForeground"], false);
        EXPECT_EQ(layers[i]["sticked"], i < 5) << "the hills do not repeat upwards";
        EXPECT_EQ(layers[i].value("noBlend", false), i == 5) << i;
    }
    start();
    // Read after the first start, so the difference of 1 belongs to the second start alone.
    const auto numGame = store.getNumGame();
    controller->clean();
    start();
    EXPECT_EQ(store.getNumGame(), numGame + 1) << "every run counts";
}

}  // namespace
}  // namespace zindo::orvid
