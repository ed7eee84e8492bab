// The map's fortress: its look for each stored checkpoint value, the burst on the last chosen start, and
// the tap that picks an opened entry (a touch that begins and ends on the item).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/map/CheckPointItemRenderer.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Entry = CheckPointItemRenderer::Entry;
using State = CheckPointItemRenderer::State;

// Gives "" for a null pointer, for an object that is no image and for an image without a texture,
// since dynamic_cast turns the first two into null. Callers can compare names without checks of
// their own.
std::string textureOf(const fw::DisplayObject* object) {
    auto* image = dynamic_cast<const fw::Image*>(object);
    return image && image->texture() ? image->texture()->name() : "";
}

// One item on the main view of a running scene. Each TRIGGERED event adds its number to `picks`;
// the fallback -99 stands for an event that carried no int, so it can't pass for an entry number.
struct ItemScene {
    ItemScene() {
        item = std::make_shared<CheckPointItemRenderer>(&s.ts.random());
        item->setPosition(100, 60);
        s.main->addChild(item);
        item->addEventListener(CheckPointItemRenderer::TRIGGERED, fw::ListenerKey(this, "t"),
                               [this](fw::Event& e) { picks.push_back(e.dataOr<int>(-99)); });
    }
    // validate() commits the new data at once, so the lines after show() can read the item's parts
    // without running a frame.
    void show(Entry entry) {
        item->setData(std::make_shared<Entry>(std::move(entry)));
        item->validate();
    }
    test::ShopScene s;
    std::shared_ptr<CheckPointItemRenderer> item;
    std::vector<int> picks;
};

TEST(CheckPointItemRendererTest, EachStoredValueGivesItsLookAndTouch) {
    struct Case {
        int number;
        std::int32_t time;
        State state;
        double towerY;
        // The expected scale is this factor times 0.75: an opened entry's 0.13 gives 0.0975, a
        // closed one's 1.0 gives 0.75.
        double barScaleY;  // of the part's own 0.75
        bool lock;
        double labelY;
        std::string captive;  // "" when none shows
        bool takesTouch;
    };
    // A negative value is locked, 0 is closed and a positive one is opened, whether it is 1, 2 or
    // 15324.
    const std::vector<Case> cases = {
        {4, -1, State::Locked, 35, 0.75, true, 59, "", false},
        {4, 0, State::Closed, -5, 1.0, true, 20, "character_04_cry", false},
        {4, 2, State::Opened, -5, 0.13, false, 20, "character_04", true},
        {7, 15324, State::Opened, -5, 0.13, false, 20, "character_07", true},
        // The start entry: always opened, no captive.
        {0, 1, State::Opened, -5, 0.13, false, 20, "", true},
    };
    ItemScene scene;
    auto& item = *scene.item;
    // One item goes through the cases in turn, so each look must also undo the one before: the
    // start entry comes after an entry with a captive and has to hide it.
    for (const auto& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.number) + " stored " + std::to_string(c.time));
        EXPECT_EQ(CheckPointItemRenderer::stateFor(c.time), c.state);
        scene.show({c.number, c.number == 0 ? "T" : std::to_string(c.number), c.time, false});
        EXPECT_EQ(item.state(), c.state);
        EXPECT_EQ(item.tower()->y(), c.towerY);
        EXPECT_NEAR(item.bar()->scaleY(), 0.75 * c.barScaleY, 1e-9);
        EXPECT_EQ(item.lock()->visible(), c.lock);
        EXPECT_EQ(item.label()->y(), c.labelY);
        EXPECT_EQ(item.label()->text(), c.number == 0 ? "T" : std::to_string(c.number));
        EXPECT_EQ(item.captive()->visible(), !c.captive.empty());
        if (!c.captive.empty()) {
            EXPECT_EQ(textureOf(item.captive()), c.captive);
        }
        EXPECT_EQ(item.takesTouch(), c.takesTouch);
        EXPECT_FALSE(item.burst()->visible());
    }
    // The last field is what brings the burst; the cases above pass false and expect none.
    scene.show({3, "3", 2, true});
    EXPECT_TRUE(item.burst()->visible());
}

TEST(CheckPointItemRendererTest, TheCaptivesMoveWithTheItemsClock) {
    ItemScene scene;
    scene.show({2, "2", 0, false});
    auto* captive = scene.item->captive();
    const double clock = scene.item->clock();
    EXPECT_NEAR(captive->skewX(), 0.1 * std::cos(2 * clock), 1e-9);
    // Thirty frames move the clock by half a second, that is 60 frames a second.
    scene.s.frames(30);
    EXPECT_NEAR(scene.item->clock(), clock + 0.5, 1e-6);
    EXPECT_NEAR(captive->skewX(), 0.1 * std::cos(2 * (clock + 0.5)), 1e-6);

    // Opened: it hops; a new commit stops the crying (no skew left over).
    scene.show({2, "2", 2, false});
    scene.s.frames(7);
    // Read after the frames, so the formulas below hold wherever the clock stood at the commit.
    const double t = scene.item->clock();
    EXPECT_EQ(captive->skewX(), 0);
    // The hop swings 7 either side of x = 78 and 4 either side of y = 100. The vertical wave runs
    // at twice the rate, so the captive goes up and down twice for each sideways swing.
    EXPECT_NEAR(captive->x(), 78 + 7 * std::cos(6 * t), 1e-6);
    EXPECT_NEAR(captive->y(), 100 + 4 * std::cos(12 * t), 1e-6);
    EXPECT_NEAR(captive->scaleY(), 1 + 0.07 * std::sin(100 - 10 * t), 1e-6);
}

TEST(CheckPointItemRendererTest, ATapOnAnOpenedEntryPicksItAndNothingElseDoes) {
    ItemScene scene;
    auto& ts = scene.s.ts;
    // Locked and closed entries, and an item without data, ignore taps.
    for (std::int32_t time : {-1, 0}) {
        // The tap point lies 75 right of and 75 below the position given to the item.
        scene.show({5, "5", time, false});
        ts.tapAt(175, 135);
    }
    scene.item->setData({});
    scene.item->validate();
    ts.tapAt(175, 135);
    EXPECT_TRUE(scene.picks.empty());

    scene.show({5, "5", 3, false});
    ts.tapAt(175, 135);
    EXPECT_EQ(scene.picks, std::vector<int>{5});

    // A touch lifted outside the item picks nothing.
    ts.engine().queueStageTouch(1, fw::TouchPhase::Began, 175, 135);
    // The step between the two phases lets the item take the touch before it is lifted elsewhere.
    ts.step();
    ts.engine().queueStageTouch(1, fw::TouchPhase::Ended, 400, 300);
    ts.step();
    EXPECT_EQ(scene.picks, std::vector<int>{5});
    // With no touch followed any more the id is back at -1, even though the lift fell outside.
    EXPECT_EQ(scene.item->touchId(), -1);
}

}  // namespace
}  // namespace zindo::orvid
