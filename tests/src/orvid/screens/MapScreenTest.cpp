// The checkpoint map: the entries built from the stored checkpoints, the page it opens on, the pick of a
// start and of the payable checkpoint the run begins at, and its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/map/CheckPointItemRenderer.h"
#include "orvid/screens/MapScreen.h"
#include "orvid/ui/ShopButton.h"
#include "platform/core/Event.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "platform/ui/PopUpManager.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Names = std::vector<std::string>;

// Checks the map both as plain functions and as a screen on the stage. The entries, the choice of
// a payable checkpoint and the comparison of names are static functions called with values, while
// the other tests build a MapScene, tap it or scroll it, and read the store, the log and the
// events it sends. Values go straight into the data state by position, so slot 0 belongs to
// checkpoint 1. The store has to be filled before the map is built, because the map takes its
// opening page from it.
void storeCheckPoints(ZindoDataManager& store, const std::vector<std::int32_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        store.getDataState().getProperty(ZindoDataState::CHECK_POINT)[i] = values[i];
    }
}

// Fills the store, builds the map and puts it on the stage, in that order. The types of the events
// by which the map asks to leave are collected in leftFor, so a test can check both where it goes
// and that it asks only once.
struct MapScene {
    explicit MapScene(const std::vector<std::int32_t>& checkPoints = {}, const Names& bought = {}) {
        storeCheckPoints(s.store(), checkPoints);
        for (const auto& name : bought) {
            s.store().getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT).push_back(name);
        }
        map = std::make_shared<MapScreen>();
        for (const char* type : {"game", "title"}) {
            map->addEventListener(type, fw::ListenerKey(this, type),
                                  [this](fw::Event& e) { leftFor.push_back(e.type()); });
        }
        s.main->addChild(map);
        // Lets the map settle before a test reads positions or taps.
        s.frames(2);
    }
    test::ShopScene s;
    std::shared_ptr<MapScreen> map;
    Names leftFor;
};

// The start comes first as entry 0, so entry n takes the value in slot n - 1: entry 3 gets 2, the
// third value.
TEST(MapScreenTest, TheEntriesTakeTheStoredValuesAndMarkTheSelectedStart) {
    test::ShopScene s;
    storeCheckPoints(s.store(), {5, 0, 2, -1, -1, -1, -1, -1, -1});
    s.store().setSelectedCheckPointNumber(3);
    const auto entries = MapScreen::entriesFrom(s.store());
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0]->number, 0);
    EXPECT_EQ(entries[0]->name, "T");
    // The start has no stored value of its own; its fixed 1 makes it count as reached.
    EXPECT_EQ(entries[0]->time, 1);
    EXPECT_FALSE(entries[0]->lastActive);
    const std::vector<std::int32_t> times = {5, 0, 2, -1, -1, -1, -1, -1, -1};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(entries[n]->number, n);
        EXPECT_EQ(entries[n]->name, std::to_string(n));
        EXPECT_EQ(entries[n]->time, times[n - 1]);
        EXPECT_EQ(entries[n]->lastActive, n == 3);
    }
}

// nextValue is the stored value of checkpoint n + 1. If it is above 0 the stretch after n is
// already done and no payable checkpoint is used; otherwise the furthest one bought in that
// stretch is taken.
TEST(MapScreenTest, ThePayableCheckPointOfAPick) {
    struct Case {
        const char* what;
        int n;
        int nextValue;
        Names bought;
        std::optional<std::string> expected;
    };
    // For checkpoint 3 only names beginning with "3_" count. Of "3_10" and "3_2" the first wins
    // because 10 is greater than 2, though as text it would sort before the other.
    const std::vector<Case> cases = {
        {"the next checkpoint reached: the checkpoint itself", 3, 2, {"3_1", "3_2"}, std::nullopt},
        {"none bought for the stretch", 3, -1, {"1_1", "2_1", "4_1"}, std::nullopt},
        {"the start: no name begins with 0", 0, -1, {"1_1"}, std::nullopt},
        {"a closed next checkpoint (0) counts as not reached", 2, 0, {"2_1"}, "2_1"},
        {"the last of the stretch", 3, -1, {"3_2", "3_1"}, "3_2"},
        {"numbers compare as numbers, not as text", 3, -1, {"3_10", "3_2"}, "3_10"},
        {"bought order does not matter", 3, -1, {"3_2", "3_10", "3_9"}, "3_10"},
        {"checkpoint 9: its next value is 0", 9, 0, {"9_1"}, "9_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MapScreen::payableCheckPointFor(c.n, c.nextValue, c.bought), c.expected);
    }
    EXPECT_TRUE(MapScreen::payableNameLess("1_2", "1_10"));
    EXPECT_FALSE(MapScreen::payableNameLess("1_10", "1_2"));
    // Equal names are not less than each other, as a strict ordering requires.
    EXPECT_FALSE(MapScreen::payableNameLess("1_2", "1_2"));
}

// The page equals the number of reached checkpoints before the first one missing. With 3, 4, -1, 2
// that is 2: the value in the fourth slot lies behind the gap and does not count.
TEST(MapScreenTest, ItOpensOnTheFurthestCheckPointReachedWithoutAGap) {
    struct Case {
        std::vector<std::int32_t> checkPoints;
        int page;
    };
    const std::vector<Case> cases = {
        {{-1, -1, -1, -1, -1, -1, -1, -1, -1}, 0},
        {{3, 4, 5, -1, -1, -1, -1, -1, -1}, 3},
        {{3, 4, -1, 2, -1, -1, -1, -1, -1}, 2},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The page is chosen when the map is built, so each row needs a scene of its own.
        MapScene scene(c.checkPoints);
        auto& list = *scene.map->checkPointList();
        EXPECT_EQ(list.horizontalPageCount(), 10);
        EXPECT_EQ(list.horizontalPageIndex(), c.page);
        EXPECT_EQ(scene.map->pageIndicator()->selectedIndex(), c.page);
        // The entry of that page sits in the middle of the stage.
        auto* shown = scene.map->entryRenderer(c.page);
        ASSERT_NE(shown, nullptr);
        const auto at = test::TestStage::globalBounds(*shown);
        EXPECT_NEAR(at.x + at.width / 2, scene.s.ts.stage().stageWidth() / 2, 1.0);
    }
}

// Checkpoint 4 is not reached, so the pick of 3 also takes the bought "3_1"; "2_1" belongs to
// another stretch and is passed over.
TEST(MapScreenTest, TappingAReachedEntryChoosesTheStartAndLeavesForTheRun) {
    MapScene scene({3, 4, 5, -1, -1, -1, -1, -1, -1}, {"3_1", "2_1"});
    auto& ts = scene.s.ts;
    // Entry 3 faces the player; entry 4 (locked) is one page on.
    ASSERT_TRUE(ts.tap(*scene.map->entryRenderer(3)));
    EXPECT_EQ(scene.leftFor, Names{"game"});
    EXPECT_EQ(scene.s.store().getSelectedCheckPointNumber(), 3);
    EXPECT_EQ(scene.s.store().getSelectedPCPName(), std::optional<std::string>("3_1"));
    EXPECT_EQ(scene.s.logged("logEvent Btn_Checkpoint"),
              Names{R"(logEvent Btn_Checkpoint3 {"screen":"map"})"});
    EXPECT_EQ(scene.s.pages().back(), "Checkpoint::Checkpoint3");
}

TEST(MapScreenTest, ALockedEntryTakesNoTap) {
    MapScene scene({3, -1, -1, -1, -1, -1, -1, -1, -1});
    // A duration of 0 jumps to the page at once, which brings the locked entry to where it can be
    // tapped.
    scene.map->checkPointList()->scrollToPageIndex(2, 0);
    scene.s.frames(2);
    scene.s.ts.tap(*scene.map->entryRenderer(2));
    EXPECT_TRUE(scene.leftFor.empty());
    EXPECT_EQ(scene.s.store().getSelectedCheckPointNumber(), 0);
}

TEST(MapScreenTest, TheStartEntryStartsAtTheLevelStartWithoutAPayableCheckPoint) {
    MapScene scene({-1, -1, -1, -1, -1, -1, -1, -1, -1}, {"1_1"});
    // Set after the map is built, so the null at the end shows that the tap itself cleared the
    // earlier choice.
    scene.s.store().setSelectedPCPName("1_1");
    ASSERT_TRUE(scene.s.ts.tap(*scene.map->entryRenderer(0)));
    EXPECT_EQ(scene.leftFor, Names{"game"});
    EXPECT_EQ(scene.s.store().getSelectedCheckPointNumber(), 0);
    EXPECT_EQ(scene.s.store().getSelectedPCPName(), std::nullopt);
}

TEST(MapScreenTest, TheBackButtonAndTheBackKeyLeaveForTheTitle) {
    {
        MapScene scene;
        ASSERT_TRUE(scene.s.ts.tap(*scene.map->backButton()));
        EXPECT_EQ(scene.leftFor, Names{"title"});
    }
    {
        MapScene scene;
        // backBtnHandler() returns a callable that may be empty, so it is tested first and then
        // called by the second pair of brackets.
        ASSERT_TRUE(scene.map->backBtnHandler());
        scene.map->backBtnHandler()();
        EXPECT_EQ(scene.leftFor, Names{"title"});
    }
}

TEST(MapScreenTest, ScrollingMovesTheLandscapeAndTheStripAndTheIndicatorFollows) {
    MapScene scene;
    auto& list = *scene.map->checkPointList();
    const double stripX = scene.map->lineStrip()->x();
    list.scrollToPageIndex(4, 0);
    scene.s.frames(1);
    // The strip moves 162 to the left for each page: at page 4 it stands 4 * 162 = 648 left of
    // where it was at page 0.
    EXPECT_NEAR(scene.map->lineStrip()->x(), stripX - 4 * 162, 1e-6);
    EXPECT_EQ(scene.map->pageIndicator()->selectedIndex(), 4);
    // The indicator scrolls the list over a quarter second.
    scene.map->pageIndicator()->setSelectedIndex(1);
    // 30 frames are half a second, twice the length of the scroll. The strip then stands one step
    // from page 0, whichever page it came from.
    scene.s.frames(30);
    EXPECT_EQ(list.horizontalPageIndex(), 1);
    EXPECT_NEAR(scene.map->lineStrip()->x(), stripX - 162, 1e-6);
}

TEST(MapScreenTest, TheShopButtonOpensTheShop) {
    MapScene scene;
    ASSERT_TRUE(scene.s.ts.tap(*scene.map->shopButton()));
    scene.s.frames(2);
    // A count of 1 means that the shop is open and that nothing else is stacked with it.
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 1);
    EXPECT_EQ(scene.s.logged("logEvent Btn_Shop"), Names{R"(logEvent Btn_Shop {"screen":"map"})"});
}

}  // namespace
}  // namespace zindo::orvid
