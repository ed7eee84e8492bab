/*
 * Checks a comics screen from the choice of its pictures to the event with which it leaves.
 * adjustAssets names the comics and puts its pages into the "comics" asset group, and a screen
 * made afterwards shows those pages that are loaded. The fixture plays the loader's part by adding
 * textures itself, then records the "game", "world" and "level" events. Time is moved by hand
 * through the stage's juggler, so automatic page turns can be checked to a twentieth of a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "screens/ComicsScreen.h"
#include "story/StoryContext.h"
#include "support/TestStage.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/ScreenLoader.h"

namespace zindo::story {
namespace {

// An entry without a name is listed as an empty string, so it shows up in the comparison and is
// not lost.
std::vector<std::string> groupNames(const std::string& group) {
    std::vector<std::string> names;
    for (const auto& entry : ScreenLoader::instance().assetsByScreen()[group]) {
        names.push_back(entry.value("name", ""));
    }
    return names;
}

TEST(ComicsPagesTest, TheGroupHoldsExactlyThePagesOfTheComicsAboutToBeShown) {
    auto& loader = ScreenLoader::instance();
    loader.setAssetsForScreen("comics", nlohmann::json::parse(R"([{"name": "storysheet", "atlas": true}])"));
    const struct {
        const char* comics;
        std::vector<std::string> group;
    } steps[] = {
        {"endSwamp", {"storysheet", "endSwamp1", "endSwamp2", "endSwamp3", "endSwamp4"}},
        {"introHome", {"storysheet", "introHome1", "introHome2", "introHome3", "introHome4"}},
        {"introForest", {"storysheet", "introForest1"}},
        {"endForest", {"storysheet", "endForest1", "endForest2"}},
        {"endMountain", {"storysheet", "endMountain1", "endMountain2"}},
        {"endHome", {"storysheet", "endHome1", "endHome2", "endHome3", "endHome4"}},
        {"introNowhere", {"storysheet"}},
    };
    // The steps build on each other, as all of them use the same loader. Each call has to remove
    // the pages of the comics before it while keeping "storysheet", and an unknown name such as
    // "introNowhere" adds none but still clears the old ones.
    for (const auto& s : steps) {
        ComicsScreen::adjustAssets(s.comics);
        EXPECT_EQ(ComicsScreen::currentComics(), s.comics);
        EXPECT_EQ(groupNames("comics"), s.group) << s.comics;
    }
    // The last step left no pages in the group, so one comics is chosen again to have entries to
    // look at. Pages are single jpg pictures, not atlases.
    ComicsScreen::adjustAssets("introHome");
    for (const auto& entry : loader.assetsByScreen()["comics"]) {
        if (entry["name"] != "storysheet") {
            EXPECT_EQ(entry, (nlohmann::json{{"name", entry["name"]}, {"atlas", false}, {"type", "jpg"}}));
        }
    }
    // The loader is a single shared instance; without this the group would stay for the tests that
    // follow.
    loader.reset();
}

TEST(ComicsPagesTest, APageShowsTheMiddleOfItsPicture) {
    // The cut is the same on both sides: (568 - 480) / 2 = 44. A stage wider than the picture gets
    // all of it from x 0, so 569 gives 568 and not a negative start.
    const struct {
        double picture, stage, x, width;
    } cases[] = {{568, 480, 44, 480}, {568, 568, 0, 568}, {568, 569, 0, 568}, {568, 512, 28, 512}};
    for (const auto& c : cases) {
        const auto [x, width] = ComicsScreen::pageWindow(c.picture, c.stage);
        EXPECT_DOUBLE_EQ(x, c.x) << c.stage;
        EXPECT_DOUBLE_EQ(width, c.width) << c.stage;
    }
}

// A comics screen on a 480-point stage with some of its pages loaded; what it dispatches is recorded.
class ComicsScreenTest : public ::testing::Test {
protected:
    // The old width is saved before it is changed, since the stage size is shared by the whole
    // program. The context is given a pointer to the juggler inside ts, so it must be reset before
    // the fixture is destroyed.
    void SetUp() override {
        savedW = Constants::STAGE_WIDTH;
        Constants::setStageSize(480, Constants::STAGE_HEIGHT);
        Assets::create(1);
        StoryContext::setJuggler(&ts.juggler());
        root = std::make_shared<fw::Sprite>();
        ts.setRoot(root);
    }
    void TearDown() override {
        // The screen goes first, while the juggler and the textures it was made with still exist.
        if (screen) {
            screen->removeFromParent(true);
        }
        StoryContext::reset();
        Assets::release();
        Constants::setStageSize(savedW, Constants::STAGE_HEIGHT);
    }
    // The order matters: the constructor takes no argument, so the pages must be loaded and the
    // comics chosen by adjustAssets before the screen is made. The listeners are added before it
    // joins the stage, so an event sent on arrival would be recorded too.
    void show(const std::string& comics, std::vector<int> loadedPages) {
        for (int n : loadedPages) {
            // The page number goes into the colour, so each page has a different one.
            Assets::assets()->addTexture(comics + std::to_string(n),
                                         fw::Texture::fromColor(568, 320, 0xFF000000 | n));
        }
        ScreenLoader::instance().setAssetsForScreen("comics", nlohmann::json::array());
        ComicsScreen::adjustAssets(comics);
        screen = std::make_shared<ComicsScreen>();
        for (const char* id : {"game", "world", "level"}) {
            screen->addEventListener(id, fw::ListenerKey(this, id),
                                     [this, id](fw::Event&) { dispatched.push_back(id); });
        }
        root->addChild(screen);
        ts.step();
    }
    void touch(fw::TouchPhase phase, double x, double y) {
        ts.engine().queueStageTouch(0, phase, x, y);
        ts.step();
    }

    test::TestStage ts{480, 320};
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<ComicsScreen> screen;
    std::vector<std::string> dispatched;
    int savedW = 0;
};

TEST_F(ComicsScreenTest, PagesAreThoseLoadedUpToTheFirstGap) {
    const struct {
        const char* comics;
        std::vector<int> loaded;
        int pages;
    } cases[] = {
        {"introHome", {1, 2, 3, 4}, 4}, {"endHome", {1, 2, 3, 4}, 4}, {"introForest", {1}, 1},
        {"endForest", {1, 2}, 2},       {"endMountain", {1, 2}, 2},   {"endSwamp", {1, 2, 3, 4}, 4},
        {"endSwamp", {1, 2, 4}, 2},     {"introHome", {2, 3}, 0},
    };
    for (const auto& c : cases) {
        // Cases share page names, so the old textures have to go. Otherwise introHome1 from the
        // first case would fill the gap in the last, which expects no pages because page 1 is
        // missing.
        Assets::release();
        Assets::create(1);
        dispatched.clear();
        show(c.comics, c.loaded);
        EXPECT_EQ(screen->pageCount(), c.pages) << c.comics;
        // The indicator keeps at least one page, even when the comics has none.
        EXPECT_EQ(screen->pageIndicator()->pageCount(), std::max(1, c.pages)) << c.comics;
        screen->removeFromParent(true);
        screen.reset();
    }
}

TEST_F(ComicsScreenTest, UndisturbedTheComicsMovesEveryTwoAndAHalfSecondsAndLeads) {
    const struct {
        const char* comics;
        int pages;
        const char* next;
    } cases[] = {{"introForest", 1, "game"}, {"endMountain", 2, "world"}, {"introHome", 4, "game"}};
    for (const auto& c : cases) {
        std::vector<int> all;
        for (int n = 1; n <= c.pages; ++n) {
            all.push_back(n);
        }
        dispatched.clear();
        show(c.comics, all);
        const double shown = ts.juggler().elapsedTime();
        // Turns a time since the screen appeared into the step still to go, so small differences
        // in earlier steps do not add up.
        auto advanceTo = [&](double t) { ts.advance(shown + t - ts.juggler().elapsedTime()); };
        for (int page = 0; page < c.pages; ++page) {
            // Each page is checked 0.05 seconds before its turn, and the next pass shows that the
            // turn came. The last page's turn leaves the comics: with four pages, at 10 seconds.
            advanceTo(2.5 * (page + 1) - 0.05);
            EXPECT_EQ(screen->currentPage(), page) << c.comics;
            EXPECT_TRUE(dispatched.empty()) << c.comics << " left early";
            advanceTo(2.5 * (page + 1) + 0.05);
        }
        // Comparing the whole list shows that the event came exactly once and that no other came
        // with it.
        EXPECT_EQ(dispatched, std::vector<std::string>{c.next}) << c.comics;
        screen->removeFromParent(true);
        screen.reset();
    }
}

TEST_F(ComicsScreenTest, ASwipeStopsTheAutomaticAdvanceForGood) {
    show("introHome", {1, 2, 3, 4});
    ts.advance(1.0);
    // The finger moves 250 points to the left, which turns one page. The second after it lets the
    // list come to rest before its page is read.
    touch(fw::TouchPhase::Began, 400, 160);
    touch(fw::TouchPhase::Moved, 350, 160);
    touch(fw::TouchPhase::Moved, 200, 160);
    touch(fw::TouchPhase::Ended, 150, 160);
    ts.advance(1.0);
    EXPECT_FALSE(screen->isAutoAdvancing());
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->pageList()->horizontalPageIndex(), 1);
    // Twenty seconds would be enough for eight automatic turns, so the timer is really stopped and
    // not just started anew by the swipe.
    ts.advance(20);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_TRUE(dispatched.empty());
    // The buttons still lead on: next to page 3, back to page 2, back to page 1, back to the level.
    ASSERT_TRUE(ts.tap(*screen->nextButton()));
    // currentPage counts from zero, so 2 is the third page.
    EXPECT_EQ(screen->currentPage(), 2);
    ASSERT_TRUE(ts.tap(*screen->backButton()));
    ASSERT_TRUE(ts.tap(*screen->backButton()));
    EXPECT_EQ(screen->currentPage(), 0);
    ASSERT_TRUE(ts.tap(*screen->backButton()));
    EXPECT_EQ(dispatched, std::vector<std::string>{"level"});
}

TEST_F(ComicsScreenTest, ButtonsAndTheBackKey) {
    show("introForest", {1});
    // With a single page, next has nowhere to turn and leaves for the game at once; in the same
    // way, back leaves for the level.
    ASSERT_TRUE(ts.tap(*screen->nextButton()));
    EXPECT_EQ(dispatched, std::vector<std::string>{"game"});
    screen->removeFromParent(true);

    dispatched.clear();
    show("introForest", {1});
    ASSERT_TRUE(ts.tap(*screen->backButton()));
    EXPECT_EQ(dispatched, std::vector<std::string>{"level"});
    screen->removeFromParent(true);

    // The back key leaves for the level from any page.
    dispatched.clear();
    show("endSwamp", {1, 2, 3, 4});
    // Just past the first turn at 2.5 seconds, so the screen is on its second page when the key is
    // used.
    ts.advance(2.6);
    EXPECT_EQ(screen->currentPage(), 1);
    // The getter returns the handler and the second pair of parentheses calls it. Unlike the back
    // button, which would go to the first page from here, it leaves directly.
    screen->backButtonHandler()();
    EXPECT_EQ(dispatched, std::vector<std::string>{"level"});
    // The screen is still on the stage, so a timer left running would reach the last page and send
    // a second event.
    ts.advance(20);
    EXPECT_EQ(dispatched.size(), 1u);
}

TEST_F(ComicsScreenTest, AComicsWithoutPagesStillLetsThePlayerLeave) {
    show("introUnknown", {});
    EXPECT_EQ(screen->pageCount(), 0);
    // With no page to time, the automatic advance must not start, or the comics would leave by
    // itself. Only the button leads on.
    EXPECT_FALSE(screen->isAutoAdvancing());
    ts.advance(10);
    EXPECT_TRUE(dispatched.empty());
    ASSERT_TRUE(ts.tap(*screen->nextButton()));
    EXPECT_EQ(dispatched, std::vector<std::string>{"game"});
}

}  // namespace
}  // namespace zindo::story
