// The HUD over a run and its milestone indicator: which milestones a run gets, how the indicator moves
// along them, the friends' pictures that arrive late, the distance text and the coin total.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/ui/CheckPointButton.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/game/ui/HUD.h"
#include "orvid/game/ui/MileStoneIndicator.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Indicator = MileStoneIndicator;

// Checks the run's HUD from the list of milestones up to the texts and pictures on the screen.
// MileStoneTest builds friends whose picture can be filled in later, feeds runs to an indicator
// through init() and moves it with update(), then reads back the current milestone and the visible
// parts. Milestone is a plain pair of distance and type, so that a whole run's list can be
// compared in one expectation. Checkpoints are given as x positions and shown in metres from the
// start, ten units to the metre. The last two tests cover the HUD around the indicator and the
// checkpoint button.
struct Milestone {
    std::int32_t distance;
    std::int32_t type;
    // Comparing two vectors of milestones needs this; the defaulted form checks distance and type.
    bool operator==(const Milestone&) const = default;
};

// GoogleTest prints values through this operator, so a failed list shows its distances and types
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Milestone& m) {
    return out << "{" << m.distance << ", " << m.type << "}";
}

class MileStoneTest : public ::testing::Test {
protected:
    // Builds a friend whose picture is read through a shared slot. The callback returns what the
    // slot holds at the moment of the call, so a test can hand over a friend with no picture,
    // write one through the pictures map later and then send PICTURE_COMPLETE. The id serves as
    // the name and as the map key, so a second friend with the same id would take over the map
    // entry.
    MileStoneFriend friendOf(const std::string& id, std::int32_t score,
                             std::shared_ptr<fw::Texture> picture = nullptr) {
        MileStoneFriend f;
        f.id = id;
        f.name = id;
        f.score = score;
        f.events = std::make_shared<fw::EventDispatcher>();
        auto slot = std::make_shared<std::shared_ptr<fw::Texture>>(std::move(picture));
        pictures[id] = slot;
        f.picture = [slot] { return *slot; };
        return f;
    }
    // Copies the indicator's entries into plain values in their own order, so the comparison also
    // checks the sorting.
    std::vector<Milestone> list(const Indicator& indicator) {
        std::vector<Milestone> out;
        for (const auto& entry : indicator.milestones()) {
            out.push_back({entry->distance, entry->type});
        }
        return out;
    }
    test::ShopScene s;
    std::map<std::string, std::shared_ptr<std::shared_ptr<fw::Texture>>> pictures;
};

// Each case gives a new run to the same indicator, so it also shows that init() replaces the
// former list instead of adding to it.
TEST_F(MileStoneTest, TheListOfARun) {
    // The player's own row is recognised by this name, which is why the friend called "me" with
    // 500 is missing from the expected list.
    s.store().getDataState().setUsername("me");
    // Checkpoints at x 1200 and 3100 from a start at 200: 100 m and 290 m.
    const std::vector<std::int32_t> checkPoints{1200, 3100};
    const struct {
        const char* name;
        std::int32_t best;
        std::vector<MileStoneFriend> friends;
        std::vector<Milestone> expected;
    } cases[] = {
        {"best 0: no personal best", 0, {}, {{100, 0}, {290, 0}}},
        {"best and checkpoints sorted", 150, {}, {{100, 0}, {150, 2}, {290, 0}}},
        {"own row and score 0 left out",
         0,
         {friendOf("me", 500), friendOf("zero", 0), friendOf("ana", 40)},
         {{40, 1}, {100, 0}, {290, 0}}},
        {"a friend at a checkpoint's distance is its own milestone",
         0,
         {friendOf("bo", 100)},
         {{100, 0}, {100, 1}, {290, 0}}},
    };
    Indicator indicator(&s.store());
    for (const auto& c : cases) {
        indicator.init(c.best, checkPoints, c.friends, 200);
        EXPECT_EQ(list(indicator), c.expected) << c.name;
        // An index of -1 means that no milestone has been passed yet.
        EXPECT_EQ(indicator.previousIndex(), -1) << c.name;
    }
    // No milestone at all: nothing moves, the placeholders stay.
    indicator.init(0, {}, {}, 200);
    indicator.update(50);
    EXPECT_EQ(indicator.distanceField()->text(), "250");
    // An empty run has no current milestone, so a caller must be ready for null here.
    EXPECT_EQ(indicator.current(), nullptr);
}

// A milestone counts as passed only when the distance is greater than its own. At 120 the one at
// 120 stays, still with the 20 M written at 100; at 121 the next one is taken and 300 - 121 gives
// 179 M. At 45 the ones at 30 and 40 are both behind, so 50 is shown with 5 M left. Once the last
// one is passed, neither it nor its text changes.
TEST_F(MileStoneTest, MovingAlongTheMilestones) {
    struct Step {
        std::int32_t at;
        std::int32_t shownDistance;
        const char* text;
    };
    const struct {
        const char* name;
        std::vector<std::int32_t> checkPointsX;
        std::vector<Step> steps;
    } cases[] = {
        {"the metres left, then the next one once passed",
         {1200, 3000},
         {{100, 120, "20 M"}, {120, 120, "20 M"}, {121, 300, "179 M"}, {250, 300, "50 M"}}},
        {"a start on checkpoint 4 shows it with 0 M, never one behind",
         {400, 800, 1200, 1600, 2000},
         {{160, 160, "0 M"}, {160, 160, "0 M"}, {161, 200, "39 M"}}},
        {"several passed in one frame are all skipped",
         {300, 400, 500, 600},
         {{5, 30, "25 M"}, {45, 50, "5 M"}}},
        {"past the last one: it stays with its last text",
         {200, 300},
         {{15, 20, "5 M"}, {25, 30, "5 M"}, {40, 30, "5 M"}}},
        {"a revive behind it: the milestone stays and the metres grow",
         {200, 300},
         {{15, 20, "5 M"}, {12, 20, "8 M"}}},
    };
    Indicator indicator(&s.store());
    for (const auto& c : cases) {
        // With a start at 0 the metres are simply x / 10, so 1200 stands for the milestone at 120.
        indicator.init(0, c.checkPointsX, {}, 0);
        for (const auto& step : c.steps) {
            indicator.update(step.at);
            // The next line dereferences the result, so a missing milestone has to end the test
            // here.
            ASSERT_TRUE(indicator.current()) << c.name;
            EXPECT_EQ(indicator.current()->distance, step.shownDistance) << c.name << " at " << step.at;
            EXPECT_EQ(indicator.distanceField()->text(), step.text) << c.name << " at " << step.at;
        }
    }
}

TEST_F(MileStoneTest, WhatEachKindShows) {
    auto picture = ShopArt::texture("icon_coin");
    Indicator indicator(&s.store());
    // This run has one milestone of each kind: the checkpoint at 10 m, the friend at 20 m and the
    // personal best at 30 m. The updates at 0, 11 and 21 make each of them current in turn, the
    // last two lying one metre past the milestone before.
    indicator.init(30, {100}, {friendOf("ana", 20, picture)}, 0);
    const struct {
        std::int32_t at;
        bool icon;
        bool frame;
        bool slot;
    } steps[] = {{0, true, true, true}, {11, false, true, false}, {21, false, true, true}};
    // The first milestone is the checkpoint at 10 m.
    indicator.update(0);
    EXPECT_TRUE(indicator.checkPointIcon()->visible());
    EXPECT_TRUE(indicator.numberField()->visible());
    EXPECT_EQ(indicator.numberField()->text(), "1");
    EXPECT_FALSE(indicator.frame()->visible());
    EXPECT_FALSE(indicator.pictureSlot()->visible());
    indicator.update(steps[1].at);  // the friend at 20 m
    EXPECT_EQ(indicator.current()->type, Indicator::TYPE_FRIENDS);
    EXPECT_FALSE(indicator.checkPointIcon()->visible());
    EXPECT_TRUE(indicator.frame()->visible());
    EXPECT_TRUE(indicator.pictureSlot()->visible());
    // The pointers are compared, so the slot must show the friend's own texture and not merely one
    // that looks the same.
    EXPECT_EQ(indicator.pictureSlot()->texture(), picture);
    indicator.update(steps[2].at);  // the best at 30 m
    EXPECT_EQ(indicator.current()->type, Indicator::TYPE_PERSONNAL_BEST);
    EXPECT_TRUE(indicator.frame()->visible());
    // The best shares the frame with friends but has no picture, so the one left from the friend
    // before it must be hidden.
    EXPECT_FALSE(indicator.pictureSlot()->visible());
    EXPECT_FALSE(indicator.numberField()->visible());
}

TEST_F(MileStoneTest, LatePicturesAndTheirListeners) {
    auto picture = ShopArt::texture("icon_coin");
    Indicator indicator(&s.store());
    auto near = friendOf("near", 5);
    auto far = friendOf("far", 50);
    indicator.init(0, {}, {near, far}, 0);
    // Neither friend has a picture yet, so the indicator waits for both from the start, not just
    // for the one it is about to show.
    EXPECT_EQ(indicator.pendingPictures(), 2u);
    indicator.update(0);
    ASSERT_EQ(indicator.current()->distance, 5);
    EXPECT_FALSE(indicator.pictureSlot()->visible()) << "nothing to show yet";
    // Arriving while shown: put in at once.
    *pictures["near"] = picture;
    // The slot is filled before the event goes out, because the event only says that a picture is
    // ready and the indicator then fetches it through the friend's callback.
    near.events->dispatchEventWith(MileStoneFriend::PICTURE_COMPLETE);
    EXPECT_TRUE(indicator.pictureSlot()->visible());
    EXPECT_EQ(indicator.pictureSlot()->texture(), picture);
    EXPECT_FALSE(near.events->hasEventListener(MileStoneFriend::PICTURE_COMPLETE));
    // Arriving while another is shown: seen when that milestone is reached.
    auto other = ShopArt::texture("btn_pause");
    *pictures["far"] = other;
    far.events->dispatchEventWith(MileStoneFriend::PICTURE_COMPLETE);
    // The far friend's picture must not replace the near one's, which still belongs to the
    // milestone on show.
    EXPECT_EQ(indicator.pictureSlot()->texture(), picture);
    // Six metres is past the near friend at 5, so the far one at 50 becomes current and brings the
    // picture that came earlier.
    indicator.update(6);
    EXPECT_EQ(indicator.pictureSlot()->texture(), other);
    EXPECT_EQ(indicator.pendingPictures(), 0u);

    // A new run and the indicator's end both stop waiting for pictures.
    auto late = friendOf("late", 9);
    indicator.init(0, {}, {late}, 0);
    EXPECT_TRUE(late.events->hasEventListener(MileStoneFriend::PICTURE_COMPLETE));
    // The second init() has no friends at all, so a listener still found on the old friend could
    // only be left over from the former run.
    indicator.init(0, {100}, {}, 0);
    EXPECT_FALSE(late.events->hasEventListener(MileStoneFriend::PICTURE_COMPLETE)) << "a new run";
    auto last = friendOf("last", 9);
    indicator.init(0, {}, {last}, 0);
    indicator.destroy();
    EXPECT_FALSE(last.events->hasEventListener(MileStoneFriend::PICTURE_COMPLETE)) << "destroy";
    last.events->dispatchEventWith(MileStoneFriend::PICTURE_COMPLETE);  // reaches nothing
}

TEST_F(MileStoneTest, HudDistanceTextAndCoins) {
    auto hud = std::make_shared<HUD>(&s.store());
    s.main->addChild(hud);
    // The only milestone lies at 100 m, so the larger distances below also run with every
    // milestone already passed.
    hud->initMileStone(0, {1000}, {}, 0);
    const struct {
        std::int32_t distance;
        const char* text;
    } steps[] = {{0, "0"},       {-3, "0"},         {1, "1 M"},       {2, "2 M"},
                 {999, "999 M"}, {1000, "1 000 M"}, {1250, "1 250 M"}};
    for (const auto& step : steps) {
        // Zero and less show a bare "0" without the unit, and thousands are grouped with a space,
        // so 1250 reads "1 250 M".
        hud->updateDistance(step.distance, step.distance);
        EXPECT_EQ(hud->distanceField()->text(), step.text) << step.distance;
    }
    hud->init(1500);
    // Coins add up on top of the amount given to init(): 1500 + 2 + 10 makes 1512, and the
    // counter's text must follow the sum.
    hud->addCoins(2);
    hud->addCoins(10);
    EXPECT_EQ(hud->coinsShown(), 1512);
    EXPECT_EQ(hud->coinCounter()->coinField()->text(), "1 512");
    hud->reset();
    EXPECT_EQ(hud->distanceField()->text(), "0");
    EXPECT_EQ(hud->coinsShown(), 0);

    int pauses = 0;
    hud->addEventListener(HUD::PAUSE_LEVEL, [&](fw::Event&) { ++pauses; });
    s.frames(1);
    ASSERT_TRUE(s.ts.tap(*hud->pauseButton()));
    EXPECT_EQ(pauses, 1);
    // The HUD is still on the stage here, so it is destroy() itself, not the removal below, that
    // must end the counter's listening.
    hud->destroy();
    EXPECT_FALSE(s.store().hasEventListener(ZindoDataManager::GOLD_UPDATED))
        << "the counter let the store go";
    hud->removeFromParent();
}

TEST_F(MileStoneTest, CheckPointButtonTellsAtFirstContact) {
    auto button = std::make_shared<CheckPointButton>();
    s.main->addChild(button);
    EXPECT_EQ(button->priceField()->text(), "xxx");
    EXPECT_EQ(button->labelField()->text(), "VALIDE LE CHECKPOINT !");
    // Before init() the button carries placeholder text; the price is then written without the
    // grouping that the coin counter uses.
    button->init(1100);
    EXPECT_EQ(button->priceField()->text(), "1100");
    int triggered = 0;
    button->addEventListener(CheckPointButton::TRIGGERED, [&](fw::Event&) { ++triggered; });
    s.frames(1);
    const auto bounds = test::TestStage::globalBounds(*button);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    // Contact and lift are queued as two touches with a frame between them, because a complete tap
    // could not show which of the two fires the event.
    s.ts.engine().queueStageTouch(0, fw::TouchPhase::Began, x, y);
    s.frames(1);
    EXPECT_EQ(triggered, 1) << "on the finger's first contact, before it lifts";
    s.ts.engine().queueStageTouch(0, fw::TouchPhase::Ended, x, y);
    s.frames(1);
    EXPECT_EQ(triggered, 1);
    button->destroy();
    // The button is still on the stage and can still be hit, so the unchanged count shows that
    // destroy() cut off its touch handling.
    ASSERT_TRUE(s.ts.tap(*button));
    EXPECT_EQ(triggered, 1) << "destroyed: touches no longer count";
}

}  // namespace
}  // namespace zindo::orvid
