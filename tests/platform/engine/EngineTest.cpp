/*
 * Runs the engine without a window and checks the order of work in a frame, touch filtering,
 * lifecycle signals and error reporting. Touches are queued and reach the display tree when
 * advanceFrame is called, so the tests queue first, advance, then compare what the listeners
 * recorded. Errors thrown by callbacks go to a handler that turns them into strings. The later
 * tests drive the run loop with a counting backend and check that an engine gives the global error
 * handler back when it is destroyed.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/engine/IBackend.h"
#include "platform/render/RenderTarget.h"

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Collects reports as "where: message", so a test can check both which stage of the frame
        // failed and in what order.
        engine.setUncaughtErrorHandler([this](const std::string& where, std::exception_ptr e) {
            errors.push_back(where + ": " + fw::UncaughtErrors::describe(e));
        });
    }
    fw::Engine engine{480, 320};
    std::vector<std::string> errors;
};

TEST_F(EngineTest, FrameRunsPumpsInputFrameEventsThenTheClock) {
    std::vector<std::string> log;
    auto root = std::make_shared<fw::Sprite>();
    auto button = root->addChild(std::make_shared<fw::Quad>(100, 100));
    engine.setRoot(root);
    engine.addFramePump(
        [&](double dt) { log.push_back("pump " + std::to_string(static_cast<int>(dt * 1000))); });
    button->addEventListener(fw::TouchEvent::TOUCH, [&](fw::Event&) { log.push_back("touch"); });
    root->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) { log.push_back("frame"); });
    // A delay of zero still waits for the clock to be advanced, which is why "clock" comes last in
    // the log although it was scheduled before the frame.
    engine.juggler().delayedCall([&] { log.push_back("clock"); }, 0.0);
    // Queuing alone calls no listener; the press is delivered inside advanceFrame, after the pumps
    // and before ENTER_FRAME.
    engine.queueStageTouch(0, fw::TouchPhase::Began, 50, 50);
    engine.advanceFrame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"pump 16", "touch", "frame", "clock"}));
    EXPECT_EQ(engine.frameCount(), 1);
    EXPECT_DOUBLE_EQ(engine.clock().milliseconds(), 16.0);
}

TEST_F(EngineTest, WithMultiTouchOffASecondFingerIsDroppedWhileTheFirstIsDown) {
    auto root = std::make_shared<fw::Sprite>();
    auto left = root->addChild(std::make_shared<fw::Quad>(100, 100));
    auto right = root->addChild(std::make_shared<fw::Quad>(100, 100));
    right->setX(200);
    engine.setRoot(root);
    std::vector<std::string> presses;
    // Both values are captured again by name because C++17 does not allow structured bindings to
    // be captured directly. The button is kept as a plain pointer so that its listener does not
    // own it.
    for (auto [button, name] : {std::pair{left, "left"}, std::pair{right, "right"}}) {
        button->addEventListener(
            fw::TouchEvent::TOUCH, [&presses, button = button.get(), name = name](fw::Event& e) {
                auto& touch = static_cast<fw::TouchEvent&>(e);
                // Asks for the touches on this button, as an event may carry several fingers.
                // Moves are left out of the record, which keeps presses and lifts alone.
                for (const auto* t : touch.getTouches(button)) {
                    if (t->phase() == fw::TouchPhase::Began || t->phase() == fw::TouchPhase::Ended) {
                        presses.push_back(std::string(name) +
                                          (t->phase() == fw::TouchPhase::Began ? " down " : " up ") +
                                          std::to_string(t->id()));
                    }
                }
            });
    }
    // Finger 0 on the left button; finger 1 presses the right one while 0 is down, then after 0 is lifted.
    auto play = [&] {
        // Every finger is lifted by the end, so the sequence can be played again with the other
        // setting without a leftover touch affecting it.
        presses.clear();
        engine.queueStageTouch(0, fw::TouchPhase::Began, 50, 50);
        engine.queueStageTouch(1, fw::TouchPhase::Began, 250, 50);
        engine.advanceFrame(0.016);
        engine.queueStageTouch(1, fw::TouchPhase::Moved, 251, 50);
        engine.queueStageTouch(1, fw::TouchPhase::Ended, 251, 50);
        engine.queueStageTouch(0, fw::TouchPhase::Ended, 50, 50);
        engine.advanceFrame(0.016);
        // By now finger 0 is up, so this press is a first finger whatever its id.
        engine.queueStageTouch(1, fw::TouchPhase::Began, 250, 50);
        engine.queueStageTouch(1, fw::TouchPhase::Ended, 250, 50);
        engine.advanceFrame(0.016);
        return presses;
    };
    EXPECT_TRUE(engine.multiTouchEnabled());
    EXPECT_EQ(play(), (std::vector<std::string>{"left down 0", "right down 1", "right up 1", "left up 0",
                                                "right down 1", "right up 1"}));
    engine.setMultiTouchEnabled(false);
    // With the setting off, finger 1's first press, its move and its lift all vanish, leaving no
    // "up" without a "down". Its second press is heard because nothing else is down.
    EXPECT_EQ(play(), (std::vector<std::string>{"left down 0", "left up 0", "right down 1", "right up 1"}));
}

TEST_F(EngineTest, ErrorsInGameCodeAreReportedAndTheFrameGoesOn) {
    auto root = std::make_shared<fw::Sprite>();
    auto a = root->addChild(std::make_shared<fw::Sprite>());
    auto b = root->addChild(std::make_shared<fw::Sprite>());
    engine.setRoot(root);
    int bFrames = 0;
    int laterPump = 0;
    // The failing pump is added before the counting one, and the failing sprite before its
    // sibling, so the counts below show that the work following a failure still happens.
    engine.addFramePump([](double) { throw std::runtime_error("pump failed"); });
    engine.addFramePump([&](double) { ++laterPump; });
    a->addEventListener(fw::Event::ENTER_FRAME, [](fw::Event&) { throw std::runtime_error("frame failed"); });
    b->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) { ++bFrames; });
    // Half a second into a one-second tween from 0 to 10 puts x at 5. The callback's error must
    // not undo that step.
    engine.juggler().tween(b, 1.0, {{"x", 10}})->onUpdate([](double) {
        throw std::logic_error("tween failed");
    });
    engine.deactivated().add([] { throw std::runtime_error("deactivate failed"); });
    engine.advanceFrame(0.5);
    engine.notifyDeactivated();
    EXPECT_EQ(bFrames, 1);
    EXPECT_EQ(laterPump, 1);
    EXPECT_DOUBLE_EQ(b->x(), 5.0);
    // The order follows the frame: pumps, frame events, then the juggler. The deactivate error
    // comes last because its signal is sent after the frame.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"frame pump: pump failed", "frame: frame failed",
                                        "tween update: tween failed", "deactivate: deactivate failed"}));
}

TEST_F(EngineTest, LifecycleSignalsFireOnChangesOnly) {
    std::vector<std::string> log;
    engine.activated().add([&] { log.push_back("activated"); });
    engine.deactivated().add([&] { log.push_back("deactivated"); });
    engine.backKey().add([&] { log.push_back("back"); });
    engine.invoked().add(
        [&](const std::vector<std::string>& args) { log.push_back("invoked " + args.at(0)); });
    // A new engine counts as active, so this call changes nothing and logs nothing. The second
    // deactivation below is swallowed in the same way.
    engine.notifyActivated();  // already active
    engine.notifyDeactivated();
    engine.notifyDeactivated();
    engine.notifyActivated();
    engine.notifyBackKey();
    engine.notifyInvoked({"--story"});
    EXPECT_EQ(log, (std::vector<std::string>{"deactivated", "activated", "back", "invoked --story"}));
}

TEST_F(EngineTest, BackKeyInterceptorTakesTheKeyOnlyWhenItSaysSo) {
    int heard = 0;
    engine.backKey().add([&] { ++heard; });
    bool dialogShown = true;
    int intercepted = 0;
    // The returned value decides: true keeps the key from the backKey listeners, false passes it
    // on. dialogShown is captured by reference, so changing it later changes the answer.
    engine.setBackKeyInterceptor([&] {
        ++intercepted;
        return dialogShown;
    });
    engine.notifyBackKey();  // the dialog takes it
    dialogShown = false;
    engine.notifyBackKey();  // nothing to take: the listeners hear it
    engine.setBackKeyInterceptor(nullptr);
    engine.notifyBackKey();
    // Three presses: the first is taken, the second is asked about and passed on, and the third
    // goes straight to the listeners because the interceptor was cleared. That makes two for each
    // counter.
    EXPECT_EQ(intercepted, 2);
    EXPECT_EQ(heard, 2);
}

TEST_F(EngineTest, WindowPixelsMapToStagePoints) {
    auto root = std::make_shared<fw::Sprite>();
    auto q = root->addChild(std::make_shared<fw::Quad>(10, 10));
    q->setPosition(100, 100);
    engine.setRoot(root);
    int sized = 0;
    engine.resized().add([&](int, int) { ++sized; });
    engine.setWindowSize(960, 640);
    EXPECT_EQ(sized, 1);
    EXPECT_DOUBLE_EQ(engine.stage().contentScaleFactor(), 2.0);
    fw::Point local;
    q->addEventListener(fw::TouchEvent::TOUCH, [&](fw::Event& e) {
        local = fw::TouchEvent::from(e)->touches().front().getLocation(q.get());
    });
    // queueTouch takes window pixels, unlike queueStageTouch. At scale 2, (210, 206) is stage
    // point (105, 103), which is (5, 3) inside the quad at (100, 100).
    engine.queueTouch(0, fw::TouchPhase::Began, 210, 206);
    // A step of zero seconds still delivers the queued touch.
    engine.advanceFrame(0.0);
    EXPECT_DOUBLE_EQ(local.x, 5);
    EXPECT_DOUBLE_EQ(local.y, 3);
}

TEST_F(EngineTest, RemovedPumpStopsAndRootCanBeReplaced) {
    int pumps = 0;
    auto key = engine.addFramePump([&](double) { ++pumps; });
    engine.advanceFrame(0.1);
    // The key returned by addFramePump identifies the pump to remove; the second frame must leave
    // the count at 1.
    engine.removeFramePump(key);
    engine.advanceFrame(0.1);
    EXPECT_EQ(pumps, 1);
    auto first = std::make_shared<fw::Sprite>();
    auto second = std::make_shared<fw::Sprite>();
    engine.setRoot(first);
    engine.setRoot(second);
    // Setting a new root takes the old one off the stage. The test still holds first, so it can be
    // asked for its parent afterwards.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->stage(), &engine.stage());
}

// A render target and backend that count what they are asked to draw.
class CountingTarget : public fw::RenderTarget {
public:
    int pixelWidth() const override { return 480; }
    int pixelHeight() const override { return 320; }
    void draw(const fw::DrawList&) override { ++draws; }
    void present() override {}
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int lastDrawCalls() const override { return 0; }
    int draws = 0;
};

// Supplies a fixed step of a quarter second, matching its rate of 4 frames a second, so the clock
// does not depend on real time. Its pollEvents returns true, which leaves the frame limit given to
// run to end the loop.
class CountingBackend : public fw::IBackend {
public:
    bool pollEvents(fw::Engine&) override { return true; }
    double nextFrame() override { return 0.25; }
    fw::RenderTarget& renderTarget() override { return target; }
    double frameRate() const override { return 4; }
    CountingTarget target;
};

// The frames left undrawn still run their logic and reach the after-frame hook.
TEST_F(EngineTest, OnlyTheChosenFramesAreDrawn) {
    CountingBackend backend;
    std::vector<int> drawnAt;
    std::vector<int> after;
    int frameEvents = 0;
    auto root = std::make_shared<fw::Sprite>();
    root->addEventListener(fw::Event::ENTER_FRAME, [&](fw::Event&) { ++frameEvents; });
    engine.setRoot(root);
    // Frames are numbered from 1, as the hook's list below shows, so this picks the second and the
    // fifth.
    engine.setDrawnFrames([](int frame) { return frame == 2 || frame == 5; });
    engine.run(backend, 6, {}, [&](int frame) {
        after.push_back(frame);
        drawnAt.push_back(backend.target.draws);
    });
    EXPECT_EQ(backend.target.draws, 2);
    // The draw count is read in the after-frame hook. It has already risen at frames 2 and 5, so
    // drawing comes before the hook.
    EXPECT_EQ(drawnAt, (std::vector<int>{0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(after, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(frameEvents, 6);
    // Six frames of 0.25 seconds make 1.5: undrawn frames advance the clock too.
    EXPECT_DOUBLE_EQ(engine.clock().seconds(), 1.5);

    engine.setDrawnFrames({});
    // Two more frames on top of the two drawn earlier give 4.
    engine.run(backend, 2);
    EXPECT_EQ(backend.target.draws, 4) << "no choice draws every frame";
}

}  // namespace

namespace {

TEST(EngineLifetimeTest, HandlerIsRestoredWhenTheEngineGoesAndFocusLossTriggersNothing) {
    std::vector<std::string> outer;
    // Stands for a handler installed before the engine existed. It must hear nothing while the
    // engine's own handler is in place.
    auto previous = fw::UncaughtErrors::setHandler(
        [&](const std::string& where, std::exception_ptr) { outer.push_back(where); });
    {
        fw::Engine engine(480, 320);
        int inner = 0;
        engine.setUncaughtErrorHandler([&](const std::string&, std::exception_ptr) { ++inner; });
        // Replaces the first handler rather than joining it: one report adds 10, where both
        // together would give 11. Setting it twice also checks that the engine still restores the
        // handler from before the first call.
        engine.setUncaughtErrorHandler([&](const std::string&, std::exception_ptr) { inner += 10; });
        fw::UncaughtErrors::report("x", nullptr);
        EXPECT_EQ(inner, 10);

        // A finger down on a button when the window loses focus: the touch ends, away from the button.
        auto button = std::make_shared<fw::Quad>(100, 100);
        engine.setRoot(button);
        int endedOnButton = 0;
        int ended = 0;
        button->addEventListener(fw::TouchEvent::TOUCH, [&](fw::Event& e) {
            const fw::Touch* t = fw::TouchEvent::from(e)->getTouch(button.get(), fw::TouchPhase::Ended);
            if (t != nullptr) {
                ++ended;
                fw::Point p = t->getLocation(button.get());
                // Bounds and touch point are both in the button's own space, so the test is
                // whether the finger lifted inside it. A lift inside would look like a tap.
                endedOnButton += button->getBounds(button.get()).contains(p) ? 1 : 0;
            }
        });
        engine.queueStageTouch(0, fw::TouchPhase::Began, 50, 50);
        engine.advanceFrame(0.1);
        // No frame is advanced after this, so the ended touch has to be delivered within the call
        // itself.
        engine.notifyDeactivated();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(endedOnButton, 0);
    }
    // The engine was destroyed at the end of the block, so this report must reach outer. The
    // earlier "x" is absent from the list because the engine's handler took it.
    fw::UncaughtErrors::report("after", nullptr);
    fw::UncaughtErrors::setHandler(previous);
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
}

}  // namespace
