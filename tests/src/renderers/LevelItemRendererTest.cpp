/*
 * Checks how a level tile turns its JSON entry into a picture, and how it answers touches. The
 * first test calls lookFor directly, with no stage or art. The others use a fixture that registers
 * plain textures of known size, puts tiles on a test stage and sends touches one frame at a time,
 * so positions can be worked out from the texture sizes. The last test puts tiles in a scrolling
 * list, where a drag and a tap compete for the same touch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/List.h"
#include "platform/ui/TiledRowsLayout.h"
#include "renderers/LevelItemRenderer.h"
#include "support/TestStage.h"
#include "utils/Assets.h"

namespace zindo::story {
namespace {

using State = LevelItemRenderer::State;

TEST(LevelTileLookTest, EachStateShowsItsElements) {
    // An empty icon, medal or gate means that the element is not shown. The number appears only on
    // open tiles; a locked bonus shows its star count in the gate instead. The special entry with
    // 4 stars and medal 7 gets neither picture, and "unlocked" counts only as a real boolean, so
    // the string "yes" leaves the tile locked.
    const struct {
        const char* entry;
        State state;
        const char* picture;
        double alpha;
        const char* number;
        const char* icon;
        // The tint multiplies the icon's colours, so 0xFFFFFF leaves them as they are and 0x888888
        // darkens them.
        unsigned tint;
        const char* medal;
        const char* gate;
        bool touchable;
    } cases[] = {
        // Soon wins over everything else.
        {R"({"label": "11", "soon": true, "unlocked": true})", State::Soon, "btnLevelSoon", 0.6, "",
         "lock_black", 0x888888, "", "", false},
        {R"({"label": "3", "unlocked": true, "numStars": 2, "medal": 2})", State::Open, "btnLevel", 1, "3",
         "stars_mini_2", 0xFFFFFF, "chronoSilver", "", true},
        {R"({"label": "4", "unlocked": true, "numStars": 0, "medal": 0})", State::Open, "btnLevel", 1, "4",
         "", 0xFFFFFF, "", "", true},
        {R"({"label": "1", "unlocked": true, "numStars": 3, "medal": 3})", State::Open, "btnLevel", 1, "1",
         "stars_mini_3", 0xFFFFFF, "chronoGold", "", true},
        {R"({"label": "2", "unlocked": true, "numStars": 1, "medal": 1})", State::Open, "btnLevel", 1, "2",
         "stars_mini_1", 0xFFFFFF, "chronoBronze", "", true},
        {R"({"label": "II", "special": true, "unlocked": true, "numStars": 4, "medal": 7})", State::Open,
         "btnLevelBonus", 1, "II", "", 0xFFFFFF, "", "", true},
        {R"({"label": "I", "special": true, "numStarNeededLabel": "7/12"})", State::LockedBonus,
         "btnLevelBonus", 1, "", "lock", 0xFFFFFF, "", "7/12", false},
        {R"({"label": "I", "special": true, "unlocked": false, "numStarNeededLabel": "11/12"})",
         State::LockedBonus, "btnLevelBonus", 1, "", "lock", 0xFFFFFF, "", "11/12", false},
        {R"({"label": "5"})", State::Locked, "btnLevel", 1, "", "lock", 0xFFFFFF, "", "", false},
        {R"({"label": "5", "unlocked": "yes"})", State::Locked, "btnLevel", 1, "", "lock", 0xFFFFFF, "", "",
         false},
    };
    for (const auto& c : cases) {
        const auto look = LevelItemRenderer::lookFor(nlohmann::json::parse(c.entry));
        EXPECT_EQ(look.state, c.state) << c.entry;
        EXPECT_EQ(look.picture, c.picture) << c.entry;
        EXPECT_DOUBLE_EQ(look.alpha, c.alpha) << c.entry;
        EXPECT_EQ(look.number, c.number) << c.entry;
        EXPECT_EQ(look.icon, c.icon) << c.entry;
        EXPECT_EQ(look.iconTint, c.tint) << c.entry;
        EXPECT_EQ(look.medal, c.medal) << c.entry;
        EXPECT_EQ(look.starGate, c.gate) << c.entry;
        EXPECT_EQ(look.touchable, c.touchable) << c.entry;
    }
}

// Tiles on a stage with the story art at known sizes.
class LevelTileTest : public ::testing::Test {
protected:
    // Only the art these tests need is registered: stars_mini_2 and chronoSilver are the one star
    // strip and the one medal here. An entry with another count of stars would ask for a texture
    // that is not loaded.
    void SetUp() override {
        auto assets = Assets::create(1);
        // Tile pictures are 78 points square. The expected positions below derive from this and
        // from the icon sizes, so changing a size here means working them out again.
        assets->addTexture("btnLevel", fw::Texture::fromColor(78, 78, 0xFF3366CC));
        assets->addTexture("btnLevelBonus", fw::Texture::fromColor(78, 78, 0xFFCC9933));
        assets->addTexture("btnLevelSoon", fw::Texture::fromColor(78, 78, 0xFF999999));
        assets->addTexture("lock", fw::Texture::fromColor(30, 36, 0xFF000000));
        assets->addTexture("lock_black", fw::Texture::fromColor(30, 36, 0xFF000000));
        assets->addTexture("stars_mini_2", fw::Texture::fromColor(60, 20, 0xFFFFFF00));
        assets->addTexture("chronoSilver", fw::Texture::fromColor(30, 30, 0xFFC0C0C0));
        assets->addTexture("smallBanner", fw::Texture::fromColor(70, 26, 0xFF0000FF));
        root = std::make_shared<fw::Sprite>();
        ts.setRoot(root);
    }
    // The assets are reached through static calls and outlive the fixture, so each test has to let
    // go of its own set.
    void TearDown() override { Assets::release(); }
    // Data and position are set before the tile joins the stage. The step afterwards lets it lay
    // itself out; without it the sizes and positions read by the tests would not be there yet.
    std::shared_ptr<LevelItemRenderer> tile(const char* entry, double x = 100, double y = 100) {
        auto t = std::make_shared<LevelItemRenderer>();
        t->setData(std::make_shared<nlohmann::json>(nlohmann::json::parse(entry)));
        t->setPosition(x, y);
        root->addChild(t);
        ts.step();
        return t;
    }
    // Queued touches are handled during the step, so each phase gets a frame of its own, as it
    // would with a real finger.
    void touch(fw::TouchPhase phase, double x, double y, int id = 0) {
        ts.engine().queueStageTouch(id, phase, x, y);
        ts.step();
    }
    // Declared before root, so it is destroyed after it.
    test::TestStage ts{480, 320};
    std::shared_ptr<fw::Sprite> root;
};

TEST_F(LevelTileTest, LayoutOfAnOpenAndALockedTile) {
    auto open = tile(R"({"label": "3", "unlocked": true, "numStars": 2, "medal": 2})");
    // No size was set, so the width comes from the 78-point picture. The star strip is 60 wide,
    // which puts its x at 9 + 1 = 10.
    EXPECT_DOUBLE_EQ(open->actualWidth(), 78);
    // The stars along the top, one point right of centre; the medal at (54, 47).
    EXPECT_DOUBLE_EQ(open->icon()->x(), (78 - 60) / 2.0 + 1);
    EXPECT_DOUBLE_EQ(open->icon()->y(), 7);
    EXPECT_TRUE(open->medal()->visible());
    EXPECT_DOUBLE_EQ(open->medal()->x(), 54);
    EXPECT_DOUBLE_EQ(open->medal()->y(), 47);
    EXPECT_EQ(open->itemLabel()->text(), "3");
    EXPECT_DOUBLE_EQ(open->itemLabel()->y(), 23);

    // Placed at x 200, clear of the open tile, which covers 100 to 178.
    auto locked = tile(R"({"label": "I", "special": true, "numStarNeededLabel": "7/12"})", 200);
    // The lock a little above the middle.
    EXPECT_DOUBLE_EQ(locked->icon()->x(), (78 - 30) / 2.0);
    EXPECT_DOUBLE_EQ(locked->icon()->y(), 18);  // int((78 - 36) / 2 - 3)
    // The number is hidden and the banner with the star count takes over; a bonus tile does not
    // show both.
    EXPECT_FALSE(locked->itemLabel()->visible());
    EXPECT_TRUE(locked->starGate()->visible());
    EXPECT_EQ(locked->starGateText()->text(), "7/12");
    EXPECT_DOUBLE_EQ(locked->starGateText()->x(), 33);
    EXPECT_DOUBLE_EQ(locked->starGateText()->y(), 57);
    // The banner is 70 wide on a 78-point tile, which leaves 4 points on each side.
    EXPECT_DOUBLE_EQ(locked->starGate()->x(), (78 - 70) / 2.0);
    EXPECT_DOUBLE_EQ(locked->starGate()->y(), 56);
}

// A list hands the same renderer one entry after another, so setData has to reset whatever the
// last entry changed, not just set what the new one needs. Each step here goes from a state that
// changes something to one that must undo it.
TEST_F(LevelTileTest, AReusedTileForgetsWhatItShowedBefore) {
    auto t = tile(R"({"label": "11", "soon": true})");
    EXPECT_EQ(t->icon()->color(), LevelItemRenderer::SOON_TINT);
    EXPECT_DOUBLE_EQ(t->tilePicture()->alpha(), 0.6);
    EXPECT_FALSE(t->touchable());
    t->setData(
        std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"label": "9", "unlocked": true})")));
    ts.step();
    // The new entry has no stars, so the icon is hidden, yet its tint must be back to white as
    // well. Otherwise the next lock or star strip shown on this tile would come out grey.
    EXPECT_EQ(t->icon()->color(), 0xFFFFFFu);
    EXPECT_FALSE(t->icon()->visible());
    EXPECT_DOUBLE_EQ(t->tilePicture()->alpha(), 1);
    EXPECT_TRUE(t->touchable());
    EXPECT_EQ(t->itemLabel()->text(), "9");

    t->setData(std::make_shared<nlohmann::json>(
        nlohmann::json::parse(R"({"label": "I", "special": true, "numStarNeededLabel": "7/12"})")));
    ts.step();
    EXPECT_TRUE(t->starGate()->visible());
    // Unlocking the same bonus level has to take away the banner and its text but keep the bonus
    // picture, which is compared as the very same texture object.
    t->setData(std::make_shared<nlohmann::json>(
        nlohmann::json::parse(R"({"label": "I", "special": true, "unlocked": true})")));
    ts.step();
    EXPECT_FALSE(t->starGate()->visible());
    EXPECT_FALSE(t->starGateText()->visible());
    EXPECT_EQ(t->tilePicture()->texture(), Assets::assets()->getTexture("btnLevelBonus"));
}

// Touches on an open tile at (100, 100): its circle is centred at (139, 139) with radius 31.
TEST_F(LevelTileTest, OnlyTheCircleTakesTouchesAndAnEndInsideItSelects) {
    // The rim itself is outside: x 169 is 30 from the centre and selects, x 170 is exactly 31 and
    // does not. The corner point lies about 51 away although it is within the square tile. The
    // last case ends 36 away, also still over the tile, so it is the circle that decides and not
    // the tile's bounds.
    const struct {
        const char* what;
        double downX, downY, upX, upY;
        bool selects;
    } cases[] = {
        {"tap in the middle", 139, 139, 139, 139, true},
        {"tap 30 from the centre", 169, 139, 169, 139, true},
        {"tap on the rim", 170, 139, 170, 139, false},
        {"tap in a corner of the tile", 103, 103, 103, 103, false},
        {"move a little and end inside", 139, 139, 150, 145, true},
        {"move out of the circle and end there", 139, 139, 175, 139, false},
    };
    for (const auto& c : cases) {
        auto t = tile(R"({"label": "1", "unlocked": true})");
        // The listener holds a reference to this local, so the tile must be gone before the loop
        // body ends; removeFromParent(true) at the bottom sees to that.
        int changes = 0;
        t->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "changes"),
                            [&](fw::Event&) { ++changes; });
        touch(fw::TouchPhase::Began, c.downX, c.downY);
        // A tap sends no move at all, so the cases without movement test the plain Began and Ended
        // pair.
        if (c.upX != c.downX || c.upY != c.downY) {
            touch(fw::TouchPhase::Moved, c.upX, c.upY);
            // A moved touch loses its press look at once.
            EXPECT_DOUBLE_EQ(t->scaleX(), 1.0) << c.what;
        }
        touch(fw::TouchPhase::Ended, c.upX, c.upY);
        EXPECT_EQ(t->isSelected(), c.selects) << c.what;
        EXPECT_EQ(changes, c.selects ? 1 : 0) << c.what;
        // Pressing shrinks the tile and shifts it, so both x and scale have to return, whether or
        // not the touch selected it.
        EXPECT_DOUBLE_EQ(t->x(), 100) << c.what;
        EXPECT_DOUBLE_EQ(t->scaleX(), 1.0) << c.what;
        t->removeFromParent(true);
    }
}

TEST_F(LevelTileTest, PressLookAndItsFiftyPointCancel) {
    auto t = tile(R"({"label": "1", "unlocked": true})");
    int triggered = 0;
    t->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "triggered"),
                        [&](fw::Event&) { ++triggered; });
    touch(fw::TouchPhase::Began, 139, 139);
    EXPECT_TRUE(t->isPressed());
    EXPECT_DOUBLE_EQ(t->scaleX(), 0.9);
    // The shift is 5 percent of the already shrunk width: 78 * 0.9 = 70.2, and 0.05 of that is
    // 3.51, so x becomes 103.51.
    EXPECT_DOUBLE_EQ(t->x(), 100 + 0.05 * 78 * 0.9);
    touch(fw::TouchPhase::Ended, 139, 139);
    EXPECT_EQ(triggered, 1);

    // The second touch moves: the tracked move restores the tile at once, and the end triggers nothing.
    touch(fw::TouchPhase::Began, 139, 139);
    // The touch goes to x 239, well beyond the tile's right edge at 178. The count stays at the 1
    // left by the first tap.
    touch(fw::TouchPhase::Moved, 139 + 100, 139);
    touch(fw::TouchPhase::Ended, 139 + 100, 139);
    EXPECT_EQ(triggered, 1);
    EXPECT_DOUBLE_EQ(t->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(t->x(), 100);
}

TEST_F(LevelTileTest, ATileThatIsNotOpenIgnoresTouches) {
    // One entry for each state that is not open: soon, locked bonus and locked.
    for (const char* entry :
         {R"({"label": "11", "soon": true})",
          R"({"label": "I", "special": true, "numStarNeededLabel": "7/12"})", R"({"label": "5"})"}) {
        auto t = tile(entry);
        // The hit test itself must pass the tile by. A tile that took the touch and merely did
        // nothing with it would still block whatever lies behind.
        EXPECT_NE(ts.objectAt(139, 139), t.get()) << entry;
        touch(fw::TouchPhase::Began, 139, 139);
        touch(fw::TouchPhase::Ended, 139, 139);
        EXPECT_FALSE(t->isSelected()) << entry;
        EXPECT_DOUBLE_EQ(t->scaleX(), 1.0) << entry;
        // Each tile is placed at the same spot, so the old one has to go before the next is
        // tested.
        t->removeFromParent(true);
    }
}

TEST_F(LevelTileTest, ADragThatScrollsTheListSelectsNothing) {
    auto list = std::make_shared<fw::List>();
    auto layout = std::make_shared<fw::TiledRowsLayout>();
    layout->setHorizontalGap(5);
    list->setLayout(layout);
    // The list's own selectability is off, yet the tap at the end still sets selectedIndex, so
    // that value has to come by way of the tile's own selection.
    list->setIsSelectable(false);
    list->setSnapToPages(true);
    list->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    list->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list->setSize(480, 320);
    list->setItemRendererFactory([] { return std::make_shared<LevelItemRenderer>(); });
    std::vector<std::shared_ptr<nlohmann::json>> items;
    // At 78 points a tile, with 5 between columns, at most five columns and four rows fit into 480
    // by 320. That is 20 tiles at most, so 40 need more than one page and the list has somewhere
    // to scroll.
    for (int i = 0; i < 40; ++i) {
        // The braces hold pairs that start with a string, which the JSON library reads as an
        // object with two keys and not as a nested array.
        items.push_back(std::make_shared<nlohmann::json>(
            nlohmann::json{{"label", std::to_string(i + 1)}, {"unlocked", true}}));
    }
    list->setItems(items);
    root->addChild(list);
    ts.step();
    auto* first = list->itemRendererAt(0);
    ASSERT_NE(first, nullptr);
    // The value is the tile's corner; adding 39, half of 78, gives the middle.
    const auto centre = test::TestStage::globalPosition(*first);
    const double x = centre.x + 39;
    const double y = centre.y + 39;
    touch(fw::TouchPhase::Began, x, y);
    // The finger ends 25 points from the middle, within the 31 of the tile's circle. A lone tile
    // would be selected by this, so only the scrolling can account for the selection staying
    // empty.
    touch(fw::TouchPhase::Moved, x - 15, y);
    touch(fw::TouchPhase::Moved, x - 25, y);
    touch(fw::TouchPhase::Ended, x - 25, y);
    EXPECT_GT(list->horizontalScrollPosition(), 0) << "the drag did not scroll the list";
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(list->selectedIndex(), -1);

    // A plain tap on a tile hands the selection to the list.
    ts.advance(1.0);
    list->scrollToPageIndex(0, 0);
    ts.step();
    // Asked for again because the tiles move with the list; the coordinates from before the drag
    // may no longer match.
    const auto at = test::TestStage::globalPosition(*list->itemRendererAt(1));
    touch(fw::TouchPhase::Began, at.x + 39, at.y + 39);
    touch(fw::TouchPhase::Ended, at.x + 39, at.y + 39);
    EXPECT_EQ(list->selectedIndex(), 1);
}

}  // namespace
}  // namespace zindo::story
