/*
 * Checks how a navigator makes, swaps, fades and disposes screens. A request for a screen runs its
 * factory at once and changes the active ID, while the screen on display is replaced later, on a
 * stage step or by an explicit apply outside a dispatch. The tests therefore step the stage
 * between asking for a screen and looking at the shown one. Screens write their making, showing
 * and disposal into one journal, whose order proves the sequence.
 */
#include "platform/ui/ScreenNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/Screen.h"
#include "support/TestStage.h"

namespace {

using fw::ScreenNavigator;
using fw::ScreenNavigatorItem;

// A screen that notes its life in a journal shared with the test, with one child (a "button").
class JournalScreen : public fw::Screen {
public:
    JournalScreen(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {
        journal_.push_back("make " + name_);
        button = addChild(std::make_shared<fw::Quad>(50, 20));
        addEventListener(fw::Event::ADDED_TO_STAGE,
                         [this](fw::Event&) { journal_.push_back("show " + name_); });
    }
    // Notes the call before the base class runs and without a guard, so a screen disposed twice
    // would appear twice in the journal and fail the comparison.
    void dispose() override {
        journal_.push_back("dispose " + name_);
        fw::Screen::dispose();
    }
    std::shared_ptr<fw::Quad> button;

private:
    std::string name_;
    // A reference, so that the entries of different screens land in one list in the order they
    // happen.
    std::vector<std::string>& journal_;
};

class ScreenNavigatorTest : public ::testing::Test {
protected:
    // Builds a registration whose factory makes a new journal screen on each call. The event map
    // gives either the ID of the screen to go to or a handler to run.
    ScreenNavigatorItem item(const std::string& name,
                             std::map<std::string, ScreenNavigatorItem::Action> events = {}) {
        return ScreenNavigatorItem([this, name] { return std::make_shared<JournalScreen>(name, journal); },
                                   std::move(events));
    }
    // Needs a journal screen on display: with nothing shown the cast gives null and the
    // dereference is invalid. The reference does not keep the screen alive, so take it anew after
    // a change.
    JournalScreen& shown() { return *std::dynamic_pointer_cast<JournalScreen>(navigator->shownScreen()); }

    zindo::test::TestStage ts;
    std::vector<std::string> journal;
    std::shared_ptr<ScreenNavigator> navigator = std::make_shared<ScreenNavigator>();
};

TEST_F(ScreenNavigatorTest, EventMapLeadsToScreensAndHandlersFromTheScreenAndItsChildren) {
    std::vector<std::string> handled;
    navigator->addScreen("title",
                         item("title", {{"map", std::string("map")},
                                        {"game", [&](fw::Event& e) {
                                             handled.push_back(e.type() + " from " +
                                                               (e.target() == &shown() ? "screen" : "child"));
                                         }}}));
    navigator->addScreen("map", item("map", {{"title", std::string("title")}}));
    ts.setRoot(navigator);
    navigator->showScreen("title");
    // The step puts the requested screen on display; shown() has nothing to return before that.
    ts.step();
    ASSERT_EQ(navigator->activeScreenID(), "title");

    shown().dispatchEventWith("game");                 // by the screen itself
    shown().button->dispatchEventWith("game", true);   // bubbling up from a child
    shown().button->dispatchEventWith("game", false);  // not bubbling: does not reach the map
    shown().dispatchEventWith("unmapped");
    EXPECT_EQ(handled, (std::vector<std::string>{"game from screen", "game from child"}));
    EXPECT_EQ(navigator->activeScreenID(), "title");

    shown().button->dispatchEventWith("map", true);
    // The ID changes with the request itself, but the new screen gets its parent only in the step
    // that follows.
    EXPECT_EQ(navigator->activeScreenID(), "map");
    ts.step();
    EXPECT_EQ(navigator->shownScreen()->parent(), navigator.get());
    EXPECT_EQ(dynamic_cast<fw::Screen&>(*navigator->shownScreen()).screenID(), "map");
    shown().dispatchEventWith("title");
    ts.step();
    EXPECT_EQ(navigator->activeScreenID(), "title");
}

TEST_F(ScreenNavigatorTest, EachShowMakesAFreshScreenAndLeavingDisposesIt) {
    navigator->addScreen("a", item("a"));
    navigator->addScreen("b", item("b"));
    ts.setRoot(navigator);
    auto first = navigator->showScreen("a");
    ts.step();
    // The returned pointer is the existing screen, and the journal below has no second "make a"
    // for this call.
    EXPECT_EQ(navigator->showScreen("a"), first) << "asking for the active screen again makes nothing";
    navigator->showScreen("b");
    ts.step();
    auto second = navigator->showScreen("a");
    ts.step();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(second->isDisposed());
    // The making of the new screen comes before the disposal of the old one, because the first
    // happens in showScreen and the second in the next step. The old screen is disposed before the
    // new one reaches the stage.
    EXPECT_EQ(journal, (std::vector<std::string>{"make a", "show a", "make b", "dispose a", "show b",
                                                 "make a", "dispose b", "show a"}));

    navigator->clearScreen();
    int cleared = 0;
    // Added after clearScreen and still called once, since the event is sent when the clearing is
    // carried out in the step, not when it is asked for.
    navigator->addEventListener(ScreenNavigator::CLEAR, [&](fw::Event&) { ++cleared; });
    ts.step();
    EXPECT_EQ(navigator->shownScreen(), nullptr);
    EXPECT_TRUE(second->isDisposed());
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(navigator->numChildren(), 0);
}

TEST_F(ScreenNavigatorTest, ChangesAskedForInADispatchWaitUntilTheNextFrame) {
    std::shared_ptr<fw::DisplayObject> duringDispatch;
    bool leavingScreenAlive = false;
    navigator->addScreen("title", item("title", {{"go", [&](fw::Event&) {
                                                      navigator->showScreen("map");
                                                      navigator->showScreen("game");  // the last request wins
                                                      navigator->applyPendingChange();  // still inside: waits
                                                      duringDispatch = navigator->shownScreen();
                                                  }}}));
    navigator->addScreen("map", item("map"));
    navigator->addScreen("game", item("game"));
    ts.setRoot(navigator);
    navigator->showScreen("title");
    ts.step();
    auto title = navigator->shownScreen();
    // Registered after the navigator began listening to this screen, so it stands for a listener
    // that runs once the mapped handler has asked for the change.
    title->addEventListener("go", [&](fw::Event&) { leavingScreenAlive = !title->isDisposed(); });
    journal.clear();

    title->dispatchEventWith("go");
    EXPECT_EQ(duringDispatch, title) << "the screen is not swapped in the middle of its own dispatch";
    EXPECT_TRUE(leavingScreenAlive) << "later listeners of the same dispatch still see a live screen";
    EXPECT_TRUE(navigator->hasPendingChange());
    EXPECT_EQ(navigator->activeScreenID(), "game");
    // Both requests ran their factories. The second one replaced the first before it was ever
    // shown, so "map" is disposed without a "show" entry, while the title screen is still
    // untouched.
    EXPECT_EQ(journal, (std::vector<std::string>{"make map", "make game", "dispose map"}));

    ts.step();
    EXPECT_FALSE(navigator->hasPendingChange());
    EXPECT_EQ(journal, (std::vector<std::string>{"make map", "make game", "dispose map", "dispose title",
                                                 "show game"}));

    // Outside any dispatch of the navigator a change can be applied at once (no empty frame).
    navigator->showScreen("map");
    navigator->applyPendingChange();
    EXPECT_EQ(dynamic_cast<fw::Screen&>(*navigator->shownScreen()).screenID(), "map");
}

TEST_F(ScreenNavigatorTest, BackKeyGoesToTheShownScreensHandler) {
    navigator->addScreen("a", item("a"));
    navigator->addScreen("b", item("b"));
    navigator->listenToBackKey(ts.engine().backKey());
    ts.setRoot(navigator);
    std::vector<std::string> backs;
    auto a = std::dynamic_pointer_cast<fw::Screen>(navigator->showScreen("a"));
    // The handler belongs to this one screen object, not to the registration, so a later screen
    // made for "a" would start without it.
    a->setBackButtonHandler([&] {
        backs.push_back("a");
        navigator->showScreen("b");
    });
    ts.step();
    ts.engine().notifyBackKey();
    ts.engine().notifyBackKey();  // the change is pending: the leaving screen hears no second back
    EXPECT_EQ(backs, std::vector<std::string>{"a"});
    ts.step();
    ts.engine().notifyBackKey();  // "b" has no handler: nothing happens
    EXPECT_EQ(backs, std::vector<std::string>{"a"});
    EXPECT_EQ(navigator->activeScreenID(), "b");

    // The stage lets go of the navigator first and the fixture second, so that the key press below
    // comes when the navigator is gone. It must not reach the navigator through the earlier
    // listenToBackKey.
    ts.setRoot(nullptr);
    navigator.reset();
    EXPECT_NO_THROW(ts.engine().notifyBackKey());
}

TEST_F(ScreenNavigatorTest, ACrossFadeKeepsTheOldScreenUntouchableUntilTheNewOneShows) {
    navigator->addScreen("a", item("a"));
    navigator->addScreen("b", item("b"));
    navigator->addScreen("c", item("c"));
    navigator->setFadeDuration(0.5);
    ts.setRoot(navigator);
    auto a = navigator->showScreen("a");
    ts.step();
    EXPECT_DOUBLE_EQ(a->alpha(), 1.0) << "nothing to fade from";
    auto b = navigator->showScreen("b");
    // 15 frames make 0.25 s at 60 frames a second, half of the 0.5 s fade, hence the alpha of 0.5.
    // The new screen lies above the old one, which stays in the child list until the fade ends.
    ts.step(15);  // a quarter of a second
    EXPECT_EQ(navigator->leavingScreen(), a);
    EXPECT_FALSE(a->isDisposed());
    EXPECT_FALSE(a->touchable());
    EXPECT_NEAR(b->alpha(), 0.5, 1e-9);
    EXPECT_EQ(navigator->getChildIndex(a.get()), 0);
    EXPECT_EQ(navigator->getChildIndex(b.get()), 1);
    // 0.25 + 0.3 = 0.55 s, just past the end of the fade, so the old screen is now removed and
    // disposed.
    ts.advance(0.3);
    EXPECT_TRUE(a->isDisposed());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_DOUBLE_EQ(b->alpha(), 1.0);

    navigator->showScreen("c");
    ts.step();
    navigator->showScreen("a");  // during the fade: "b" goes at once, "c" fades out in turn
    ts.step();
    EXPECT_TRUE(b->isDisposed());
    // The two children are "c", now leaving, and the new "a". An interrupted fade does not pile up
    // screens.
    EXPECT_EQ(navigator->numChildren(), 2);
}

TEST_F(ScreenNavigatorTest, MisuseIsReported) {
    navigator->addScreen("a", item("a"));
    EXPECT_THROW(navigator->addScreen("a", item("a")), std::invalid_argument);
    EXPECT_THROW(navigator->addScreen("", item("x")), std::invalid_argument);
    EXPECT_THROW(navigator->showScreen("nope"), std::invalid_argument);
    // Registering works because the factory is not called until the screen is asked for. A null
    // result then gives a runtime_error, unlike the bad IDs above, which are invalid arguments.
    navigator->addScreen("empty", ScreenNavigatorItem([] { return std::shared_ptr<fw::DisplayObject>(); }));
    EXPECT_THROW(navigator->showScreen("empty"), std::runtime_error);
}

}  // namespace
