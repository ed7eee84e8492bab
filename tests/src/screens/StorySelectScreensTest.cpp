/*
 * Checks the world and level select screens, first through their static layout and asset rules,
 * then as live screens on a small test stage. The fixture loads a generated worlds document into
 * the story model, shows a screen and records the names of the events it dispatches, which stand
 * for the screen to go to next. Choosing a card or level also writes the current world, the
 * current level and the asset groups held by singletons. The model therefore has to be loaded
 * before a screen is shown, and the shared state is put back after each fixture test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "game/core/ParallaxBackgroundWorldSelectScreen.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "renderers/LevelItemRenderer.h"
#include "renderers/WorldItemRenderer.h"
#include "screens/ComicsScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/WorldSelectScreen.h"
#include "ui/GamepadButton.h"
#include "story/StoryContext.h"
#include "story/StoryController.h"
#include "support/TestStage.h"
#include "support/story/StoryWorld.h"
#include "utils/Assets.h"
#include "utils/ScreenLoader.h"
#include "utils/T.h"
#include "utils/TranslationSet.h"

namespace zindo::story {
namespace {

using nlohmann::json;

TEST(WorldCarouselTest, NeighboursShowFortyPercentOfTheirWidth) {
    const struct {
        // Here S and H are the stage size. The distance is a 220-point card plus the gap, so 568
        // gives 220 + 86 = 306, and the side padding (568 - 220) / 2 = 174 centres the card. The
        // odd width 569 shows that half points are kept and not rounded.
        double S, H, gap, dist, top, bottom, side;
    } cases[] = {
        {568, 320, 86, 306, 37.5, 62.5, 174},
        {569, 320, 86.5, 306.5, 37.5, 62.5, 174.5},
        {480, 320, 42, 262, 37.5, 62.5, 130},
    };
    for (const auto& c : cases) {
        const auto carousel = WorldSelectScreen::carouselFor(c.S, c.H);
        EXPECT_DOUBLE_EQ(carousel.gap, c.gap) << c.S;
        EXPECT_DOUBLE_EQ(carousel.distBetweenItems, c.dist) << c.S;
        // The same distance written from the stage: 568 / 2 + 22 = 306. The 22 points are what
        // leaves 88 points of the neighbour in view at every width in the table.
        EXPECT_DOUBLE_EQ(carousel.distBetweenItems, c.S / 2 + 22) << c.S;
        EXPECT_DOUBLE_EQ(carousel.paddingTop, c.top) << c.S;
        EXPECT_DOUBLE_EQ(carousel.paddingBottom, c.bottom) << c.S;
        EXPECT_DOUBLE_EQ(carousel.paddingSide, c.side) << c.S;
        // The neighbour's visible part at the stage edge: 88 points, 40 % of a card.
        EXPECT_DOUBLE_EQ(c.S - (carousel.paddingSide + carousel.distBetweenItems), 88) << c.S;
        // One carousel step moves the strip by one stage width.
        EXPECT_DOUBLE_EQ(
            WorldSelectScreen::stripDistance(carousel.distBetweenItems, c.S, carousel.distBetweenItems), c.S);
        // A negative scroll, a pull past the first card, keeps its sign and scale: a quarter step
        // back moves the strip back by a quarter of the stage.
        EXPECT_DOUBLE_EQ(
            WorldSelectScreen::stripDistance(-carousel.distBetweenItems / 4, c.S, carousel.distBetweenItems),
            -c.S / 4);
    }
}

TEST(LevelGridTest, APageHoldsFiveColumnsAndThreeRows) {
    // The top and bottom paddings add up to 86, which leaves 234 points, three rows of 78. The
    // side paddings leave 568 - 158 = 410 points for the five columns.
    const auto grid = LevelSelectScreen::gridFor(568, 320);
    EXPECT_DOUBLE_EQ(grid.paddingTop, 17.2);
    EXPECT_DOUBLE_EQ(grid.paddingBottom, 68.8);
    EXPECT_DOUBLE_EQ(grid.paddingSide, 79);
    // Fifteen levels fill a page, so level 14 is the last on page 0 and 15 opens page 1. The id -1
    // must land on page 0 too.
    const struct { int level, page; } pages[] = {{0, 0}, {14, 0}, {15, 1}, {17, 1}, {24, 1}, {-1, 0}};
    for (const auto& p : pages) {
        EXPECT_EQ(LevelSelectScreen::pageOf(p.level), p.page) << p.level;
    }
}

TEST(LevelGridTest, TheLevelScreenGroupHoldsOnlyTheCurrentWorldsAtlas) {
    auto& loader = ScreenLoader::instance();
    // The one entry set here belongs to no world, so it has to survive each change of world below.
    loader.setAssetsForScreen("game", json::parse(R"([{"name": "gamesheet", "atlas": true}])"));
    const std::vector<std::string> labels = {"home", "forest", "mountain"};
    // The steps run in order on the same group. Going back to home after forest shows that the
    // former world's entries were taken out and that home's are neither lost nor doubled.
    const struct {
        const char* world;
        std::vector<std::string> names;
    } steps[] = {
        {"home", {"gamesheet", "homesheet", "homeBg05"}},
        {"forest", {"gamesheet", "forestsheet"}},
        {"home", {"gamesheet", "homesheet", "homeBg05"}},
        {"mountain", {"gamesheet", "mountainsheet"}},
    };
    for (const auto& s : steps) {
        LevelSelectScreen::setGameAssetsForWorld(s.world, labels);
        std::vector<std::string> names;
        for (const auto& entry : loader.assetsByScreen()["game"]) {
            names.push_back(entry["name"]);
            if (entry["name"] == "homeBg05") {
                // The background is a plain picture and not an atlas, and it must keep its repeat
                // flag, so the whole entry is compared and not just its name.
                EXPECT_EQ(
                    entry,
                    json::parse(R"({"name": "homeBg05", "atlas": false, "type": "jpg", "repeat": true})"));
            }
        }
        EXPECT_EQ(names, s.names) << s.world;
    }
    // The loader is a singleton, so the group would otherwise leak into the tests that follow.
    loader.reset();
}

// The select screens over a scratch model on a 568-point stage with stand-in art.
class SelectScreensTest : public ::testing::Test {
protected:
    // The stage width and the asset, translation and loader singletons are set before a screen
    // exists, because the screens built in show() work from them. The old width is saved first so
    // that TearDown can restore it.
    void SetUp() override {
        savedW = Constants::STAGE_WIDTH;
        Constants::setStageSize(568, Constants::STAGE_HEIGHT);
        auto assets = Assets::create(1);
        assets->addTexture("btnLevel", fw::Texture::fromColor(78, 78, 0xFF3366CC));
        assets->addTexture("btn_back", fw::Texture::fromColor(60, 60, 0xFF3366CC));
        assets->addTexture("btn_page_on", fw::Texture::fromColor(8, 8, 0xFFFFFFFF));
        assets->addTexture("btn_page_off", fw::Texture::fromColor(8, 8, 0xFF888888));
        assets->addTexture("banner_coming_soon", fw::Texture::fromColor(260, 70, 0xFFFF0000));
        TranslationSet texts;
        // The \n inside the raw string is a JSON escape, so the parsed names hold a real line
        // break, as the card test expects. The mountain world has no name here; it is used there
        // as a coming-soon card, which shows the WORLD_SOON text instead.
        texts.set(
            "translations_fr",
            R"({"WORLD_HOME": "MAISON\nVERTE", "WORLD_FOREST": "FORÊT\nBLEUE", "WORLD_SOON": "Bientôt disponible"})");
        T::instance().init(texts, std::string("fr"));
        StoryContext::setJuggler(&ts.juggler());
        // Both groups start empty, so what a test finds in them was put there by the screen under
        // test.
        ScreenLoader::instance().setAssetsForScreen("game", json::array());
        ScreenLoader::instance().setAssetsForScreen("comics", json::array());
        root = std::make_shared<fw::Sprite>();
        ts.setRoot(root);
    }
    // The screen is removed first, while the assets and the story context it was built on still
    // exist.
    void TearDown() override {
        if (screen) {
            screen->removeFromParent(true);
        }
        StoryContext::reset();
        ScreenLoader::instance().reset();
        Assets::release();
        Constants::setStageSize(savedW, Constants::STAGE_HEIGHT);
    }
    // Builds one level of the worlds document. Fields in extra are added to the defaults and
    // replace them where the keys are equal.
    static json levelEntry(const std::string& label, json extra = json::object()) {
        json entry = {{"label", label}, {"goldTime", 10000}};
        entry.update(extra);
        return entry;
    }
    // Builds a worlds document in which each world is available. The count must not exceed 5, the
    // length of the label table. Levels are labelled from 1 although their ids start at 0, and
    // only the very first level of the first world gets intro comics, which the comics test relies
    // on.
    static json worlds(int count, int levelsPerWorld) {
        static const char* labels[] = {"home", "forest", "mountain", "swamp", "cave"};
        json list = json::array();
        for (int w = 0; w < count; ++w) {
            json levels = json::array();
            for (int l = 0; l < levelsPerWorld; ++l) {
                levels.push_back(levelEntry(std::to_string(l + 1), l == 0 && w == 0
                                                                       ? json{{"comicsName", "introHome"}}
                                                                       : json::object()));
            }
            list.push_back(
                {{"label", labels[w]},
                 {"labelColor", 0xFFF4D6},
                 {"available", true},
                 {"background", json::array({{{"parallax", 0}, {"textureName", "homeBg05"}}})},
                 {"worldBackground",
                  json::array({{{"parallax", 0}, {"textureName", std::string(labels[w]) + "Bg04"}}})},
                 {"levels", levels}});
        }
        return {{"worlds", list}};
    }
    template <typename Screen>
    void show() {
        // Assigning drops the fixture's hold on an earlier screen but does not take it off the
        // root, so a test that shows several screens removes each one itself.
        screen = std::make_shared<Screen>();
        // The listeners are added before the screen joins the stage, so an event sent while it is
        // being added is recorded as well.
        for (const char* id : {"title", "world", "level", "game", "comics"}) {
            screen->addEventListener(id, fw::ListenerKey(this, id),
                                     [this, id](fw::Event&) { dispatched.push_back(id); });
        }
        root->addChild(screen);
        // One frame has to pass before a test reads pages and positions.
        ts.step();
    }

    // Members are destroyed in reverse order, so the stage outlives the root and the screen placed
    // on it.
    test::TestStage ts{568, 320};
    test::StoryWorld story;
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<fw::DisplayObject> screen;
    std::vector<std::string> dispatched;
    int savedW = 0;
};

TEST_F(SelectScreensTest, WorldSelectOpensOnTheCurrentWorldAndTheStripFollowsTheCarousel) {
    story.load(worlds(3, 5), test::StoryWorld::recordWith(json::array(), 3));
    // The world is made current before the screen is built, since the screen picks its opening
    // page at that point.
    StoryController::getInstance().setCurrentWorldId(2);
    show<WorldSelectScreen>();
    auto& select = static_cast<WorldSelectScreen&>(*screen);
    auto* list = select.worldList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalPageIndex(), 2);
    EXPECT_EQ(select.pageIndicator()->pageCount(), 3);
    EXPECT_EQ(select.pageIndicator()->selectedIndex(), 2);
    // The third world's panel fills the stage, with no easing in between.
    EXPECT_DOUBLE_EQ(select.strip()->getBackGround()->x(), -2 * 568);
    // Panels are one stage width apart, so the third one shows when both layers stand at -1136.
    EXPECT_DOUBLE_EQ(select.strip()->getForeGround()->x(), -2 * 568);

    // A quarter of the way back towards the second card.
    list->setHorizontalScrollPosition(2 * 306 - 306 * 0.75);
    // The scroll position is 612 - 229.5 = 382.5, or 1.25 cards of 306, so the strip's distance is
    // 1.25 stage widths. Between two panels the layers trail that distance: a quarter past the
    // second panel, the foreground has moved on by 0.125 of a width and the background by only
    // 0.015625.
    EXPECT_NEAR(select.strip()->distFrom0(), 568 * 1.25, 1e-9);
    EXPECT_NEAR(select.strip()->getForeGround()->x(), -568 * 1.125, 1e-9);
    EXPECT_NEAR(select.strip()->getBackGround()->x(), -568 * 1.015625, 1e-9);

    // Choosing the first card makes it current and leads to the level select; the level starts at 0.
    list->setSelectedIndex(0);
    // The current world was 2 until now, so the 0 can only come from the selection.
    EXPECT_EQ(StoryController::getInstance().currentWorldId(), 0);
    EXPECT_EQ(StoryController::getInstance().currentLevelId(), 0);
    EXPECT_EQ(dispatched, std::vector<std::string>{"level"});
}

TEST_F(SelectScreensTest, WorldCardsShowNameCompletionOrComingSoonAtAFixedSize) {
    auto doc = worlds(3, 1);
    doc["worlds"][2]["available"] = false;
    // The record covers a single level, the first world's only one, with three stars and medal 3.
    // That makes the first card read 100%, while the second world has no progress and its
    // completion text stays empty.
    auto record =
        test::StoryWorld::recordWith(json::array({{{"unlocked", true}, {"numStars", 3}, {"medal", 3}}}), 3);
    story.load(doc, record);
    show<WorldSelectScreen>();
    auto& select = static_cast<WorldSelectScreen&>(*screen);
    const struct {
        int index;
        const char* name;
        const char* completion;
        bool touchable;
    } cases[] = {{0, "MAISON\nVERTE", "100%", true},
                 {1, "FORÊT\nBLEUE", "", true},
                 {2, "Bientôt disponible", "", false}};
    for (const auto& c : cases) {
        // The cast gives null when the list has no renderer of this type at the index, and the
        // assertion then stops the test before the pointer is used.
        auto* card = dynamic_cast<WorldItemRenderer*>(select.worldList()->itemRendererAt(c.index));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->worldNameTF()->text(), c.name);
        EXPECT_EQ(card->worldNameTF()->color(), 0xFFF4D6u);
        EXPECT_EQ(card->label(), c.completion);
        EXPECT_EQ(card->touchable(), c.touchable);
        // No card picture is loaded: the card keeps its 220 x 220 all the same.
        EXPECT_DOUBLE_EQ(card->actualWidth(), 220);
        EXPECT_DOUBLE_EQ(card->actualHeight(), 220);
        EXPECT_DOUBLE_EQ(card->worldNameTF()->y(), 75);
        EXPECT_DOUBLE_EQ(card->itemLabel()->y(), 140);
        // The circle: radius 220 / 2 - 23 = 87 around the card's centre.
        EXPECT_TRUE(card->insideCircle({110 + 86.9, 110}));
        // The edge itself counts as outside: 86.9 points from the centre is a hit, exactly 87 is
        // not.
        EXPECT_FALSE(card->insideCircle({110 + 87, 110}));
    }
    // A coming-soon card cannot be chosen.
    select.worldList()->setSelectedIndex(2);
    EXPECT_TRUE(dispatched.empty());
    // The handler is called directly, without a tap. As the record of events was not cleared, the
    // comparison also proves that the refused card left nothing in it.
    select.backButtonHandler()();
    EXPECT_EQ(dispatched, std::vector<std::string>{"title"});
}

TEST_F(SelectScreensTest, AWorldSelectWhoseWorldsFileFailedSaysSoAndTakesTheBackKey) {
    StoryController::getInstance().clean();
    // Here worlds is a number where a list is needed, so the text is refused and the model stays
    // without worlds when the screen opens.
    EXPECT_FALSE(StoryController::getInstance().takeWorldsText("{\"worlds\": 3}"));
    show<WorldSelectScreen>();
    auto& select = static_cast<WorldSelectScreen&>(*screen);
    ASSERT_NE(select.errorField(), nullptr);
    EXPECT_FALSE(select.errorField()->text().empty());
    // No list is built in this state, so worldList() returns null and callers have to check it.
    EXPECT_EQ(select.worldList(), nullptr);
    ASSERT_TRUE(ts.tap(*select.backButton()));
    EXPECT_EQ(dispatched, std::vector<std::string>{"title"});
}

TEST_F(SelectScreensTest, PagesOfTheLevelGridAndItsComingSoonBanner) {
    // Pages are levels divided by 15, rounded up: 25 levels need 2. Level 17 opens page 1 and
    // level 3 opens page 0. The last row has ten levels and no soon flag, so a short page alone
    // must not bring up the banner.
    const struct {
        int levels;
        int pages;
        int currentLevel;
        int openPage;
        bool soonAt10;
    } cases[] = {{15, 1, 0, 0, false}, {25, 2, 17, 1, false}, {25, 2, 3, 0, true}, {10, 1, 0, 0, false}};
    for (const auto& c : cases) {
        auto doc = worlds(1, c.levels);
        if (c.soonAt10) {
            doc["worlds"][0]["levels"][10]["soon"] = true;
        }
        test::StoryWorld scratch;
        scratch.load(doc, test::StoryWorld::recordWith(json::array({{{"unlocked", true}}})));
        // Set after the load and before the screen is built, because the opening page follows from
        // the current level.
        StoryController::getInstance().setCurrentLevelId(c.currentLevel);
        dispatched.clear();
        show<LevelSelectScreen>();
        auto& select = static_cast<LevelSelectScreen&>(*screen);
        EXPECT_EQ(select.pageIndicator()->pageCount(), c.pages) << c.levels;
        EXPECT_EQ(select.levelList()->horizontalPageIndex(), c.openPage) << c.levels;
        EXPECT_EQ(select.comingSoonBanner() != nullptr, c.soonAt10) << c.levels;
        if (c.soonAt10) {
            // Scrolling one page moves the banner by 1.1 page widths.
            const double before = select.comingSoonBanner()->x();
            select.levelList()->setHorizontalScrollPosition(568);
            // The banner goes 624.8 points to the left while the page goes 568, so it runs
            // slightly ahead of the grid.
            EXPECT_NEAR(select.comingSoonBanner()->x(), before - 1.1 * 568, 1e-9);
        }
        // The screen goes while this round's model is still alive, since scratch ends with the
        // loop body. The reset also keeps TearDown from removing the same screen again.
        screen->removeFromParent(true);
        screen.reset();
    }
}

TEST_F(SelectScreensTest, ChoosingALevelLeadsToItsIntroComicsOrStraightToIt) {
    auto doc = worlds(2, 3);
    // The second level gets comics whose name starts with end instead of intro. They must not be
    // shown before the level, so choosing it leads straight to the game.
    doc["worlds"][0]["levels"][1]["comicsName"] = "endHome";
    story.load(doc, test::StoryWorld::recordWith(
                        json::array({{{"unlocked", true}}, {{"unlocked", true}}, {{"unlocked", false}}}), 2));
    // The third level is locked: nothing is dispatched and no comics are set.
    const struct {
        int level;
        std::vector<std::string> dispatched;
        const char* comics;  // the comics group's first page, when one is set
    } cases[] = {{0, {"comics"}, "introHome1"}, {1, {"game"}, ""}, {2, {}, ""}};
    for (const auto& c : cases) {
        // Emptied each round, or the pages set by the first level would still be found in the
        // later ones.
        ScreenLoader::instance().setAssetsForScreen("comics", json::array());
        dispatched.clear();
        show<LevelSelectScreen>();
        auto& select = static_cast<LevelSelectScreen&>(*screen);
        select.levelList()->setSelectedIndex(c.level);
        EXPECT_EQ(dispatched, c.dispatched) << c.level;
        // This holds for the locked level too: it becomes the current level although no screen
        // change follows.
        EXPECT_EQ(StoryController::getInstance().currentLevelId(), c.level);
        const auto& comics = ScreenLoader::instance().assetsByScreen()["comics"];
        EXPECT_EQ(comics.empty() ? std::string() : comics[0]["name"].get<std::string>(), c.comics) << c.level;
        if (!c.dispatched.empty()) {
            // The world's atlas is put into the game group even when comics come first. SetUp left
            // that group empty, so the atlas stands at index 0.
            EXPECT_EQ(ScreenLoader::instance().assetsByScreen()["game"][0]["name"], "homesheet");
        }
        screen->removeFromParent(true);
        screen.reset();
    }
}

}  // namespace
}  // namespace zindo::story
