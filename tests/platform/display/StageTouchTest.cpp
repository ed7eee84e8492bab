/*
 * Drives the stage's touch handling from the outside: touches enter through processTouch in stage
 * coordinates and are observed in listeners that write to a local log. The first test follows one
 * finger from press to lift through a nested quad and its parent. The second checks the
 * pixel-to-point mapping, and the third lets a listener destroy its own target and throw. The
 * listeners hold references to test locals, so the objects and the log must live as long as
 * touches are sent.
 */
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/UncaughtErrors.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace {

using fw::TouchPhase;

std::string phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Hover:
            return "hover";
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
    }
    return "?";
}

TEST(StageTouchTest, TouchGoesToTheObjectUnderTheFingerAndBubbles) {
    auto stage = std::make_shared<fw::Stage>(480, 320);
    auto panel = stage->addChild(std::make_shared<fw::Sprite>());
    auto button = panel->addChild(std::make_shared<fw::Quad>(100, 50));
    button->setName("button");
    panel->setPosition(100, 100);
    std::vector<std::string> log;
    // Builds a listener labelled with who. The label is copied into the inner lambda because the
    // parameter ends when record returns, while log and button are locals that last to the end of
    // the test.
    auto record = [&](const std::string& who) {
        return [&, who](fw::Event& e) {
            auto* te = fw::TouchEvent::from(e);
            ASSERT_NE(te, nullptr);
            const fw::Touch* t = te->getTouch(button.get());
            if (t == nullptr) {
                log.push_back(who + " other");
                return;
            }
            fw::Point local = t->getLocation(button.get());
            log.push_back(who + " " + phaseName(t->phase()) + " " +
                          std::to_string(static_cast<int>(local.x)) + "," +
                          std::to_string(static_cast<int>(local.y)) + " id" + std::to_string(t->id()));
        };
    };
    button->addEventListener(fw::TouchEvent::TOUCH, record("button"));
    panel->addEventListener(fw::TouchEvent::TOUCH, record("panel"));

    // The panel sits at (100, 100) and the button at its origin, so stage point (110, 120) is (10,
    // 20) in the button and (400, 300) is (300, 200), well outside its 100 x 50 area.
    stage->processTouch(3, TouchPhase::Began, 110, 120);
    stage->processTouch(3, TouchPhase::Moved, 400, 300);  // stays with the object it began on
    stage->processTouch(3, TouchPhase::Ended, 400, 300);
    stage->processTouch(3, TouchPhase::Moved, 10, 10);  // no touch 3 any more: ignored
    stage->processTouch(0, TouchPhase::Began, 10, 10);  // empty space: the stage itself
    EXPECT_EQ(log, (std::vector<std::string>{"button began 10,20 id3", "panel began 10,20 id3",
                                             "button moved 300,200 id3", "panel moved 300,200 id3",
                                             "button ended 300,200 id3", "panel ended 300,200 id3"}));
    EXPECT_EQ(stage->numActiveTouches(), 1);
    stage->cancelTouches();
    EXPECT_EQ(stage->numActiveTouches(), 0);
}

TEST(StageTouchTest, ViewPortMapsPixelsToStagePoints) {
    fw::Stage stage(480, 320);
    stage.setViewPort(fw::Rectangle(0, 0, 960, 640));
    EXPECT_DOUBLE_EQ(stage.contentScaleFactor(), 2.0);
    // At two pixels to a point, (300, 100) becomes (150, 50).
    fw::Point p = stage.pixelsToStage(300, 100);
    EXPECT_DOUBLE_EQ(p.x, 150);
    EXPECT_DOUBLE_EQ(p.y, 50);
}

TEST(StageTouchTest, ThrowingTouchListenerIsReportedAndTargetMayBeRemoved) {
    std::vector<std::string> errors;
    auto previous = fw::UncaughtErrors::setHandler([&](const std::string& where, std::exception_ptr e) {
        errors.push_back(where + ": " + fw::UncaughtErrors::describe(e));
    });
    auto stage = std::make_shared<fw::Stage>(480, 320);
    auto q = stage->addChild(std::make_shared<fw::Quad>(100, 100));
    fw::Quad* raw = q.get();
    // The listener holds a plain pointer, since a shared one would make the quad own itself
    // through its listener and outlive its removal.
    q->addEventListener(fw::TouchEvent::TOUCH, [raw](fw::Event&) {
        raw->removeFromParent(true);  // drops its last owner while the touch is being dispatched
        throw std::runtime_error("bad tap");
    });
    // Leaves the stage as the quad's last owner, so the removal in the listener really destroys
    // it.
    q.reset();
    stage->processTouch(0, TouchPhase::Began, 50, 50);
    stage->processTouch(0, TouchPhase::Ended, 50, 50);  // its target is gone: nothing happens
    // The handler refers to the local errors, so it has to be replaced before that vector goes.
    fw::UncaughtErrors::setHandler(previous);
    EXPECT_EQ(errors, (std::vector<std::string>{"touch: bad tap"}));
}

}  // namespace
