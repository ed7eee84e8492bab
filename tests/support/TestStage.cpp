/*
 * Runs a real engine frame by frame for scene tests, and finds, inspects and taps the objects on
 * its stage. Whatever moves time here goes through step(), which keeps the fake clock, the engine
 * and the added clocks on the same step. The lookups filter one depth-first walk of the stage, and
 * taps on an object are refused when a touch at the chosen point would not reach it. The lookups
 * return plain pointers, which do not keep the objects alive.
 */
#include "support/TestStage.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

namespace zindo::test {

namespace {

// Visits an object before its children, so when both a container and something inside it match,
// the lookups return the container.
void walk(fw::DisplayObject& o, const std::function<void(fw::DisplayObject&)>& fn) {
    fn(o);
    if (auto* c = dynamic_cast<fw::DisplayObjectContainer*>(&o)) {
        auto children = c->children();
        for (auto& ch : children) {
            walk(*ch, fn);
        }
    }
}

}  // namespace

TestStage::TestStage(double stageWidth, double stageHeight, double step, std::uint64_t seed)
    : engine_(stageWidth, stageHeight), step_(step), random_(seed) {
    engine_.setWindowSize(static_cast<int>(std::lround(stageWidth)),
                          static_cast<int>(std::lround(stageHeight)));
}

TestStage::~TestStage() {
    // Members are destroyed in reverse order, engine_ last, so the root is released here while the
    // clocks and random source still exist.
    engine_.setRoot(nullptr);
}

void TestStage::addClock(std::shared_ptr<fw::Juggler> clock) {
    clocks_.push_back(std::move(clock));
}

void TestStage::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_.advanceSeconds(step_);
        engine_.advanceFrame(step_);
        // Loops over a copy because a clock's callback may call addClock, which could invalidate
        // the iteration. A clock added that way first moves in the next frame.
        auto clocks = clocks_;
        for (auto& c : clocks) {
            c->advanceTime(step_);
        }
    }
}

void TestStage::advance(double seconds) {
    // The 1e-9 keeps a quotient that rounding left just above a whole number from costing an extra
    // frame. With steps of 1/60, 0.5 s runs 30 frames and 0.51 s runs 31.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-9));
    step(frames);
}

bool TestStage::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before stepping, so a condition that already holds runs no frame; the check
        // after the loop covers the last frame.
        if (condition()) {
            return true;
        }
        step();
    }
    return condition();
}

std::vector<fw::DisplayObject*> TestStage::findAll(
    const std::function<bool(const fw::DisplayObject&)>& match) const {
    std::vector<fw::DisplayObject*> out;
    walk(const_cast<fw::Engine&>(engine_).stage(), [&](fw::DisplayObject& o) {
        if (match(o)) {
            out.push_back(&o);
        }
    });
    return out;
}

fw::DisplayObject* TestStage::findByName(const std::string& name) const {
    auto all = findAll([&](const fw::DisplayObject& o) { return o.name() == name; });
    return all.empty() ? nullptr : all.front();
}

fw::DisplayObject* TestStage::findByTexture(const std::string& textureName) const {
    auto all = findAll([&](const fw::DisplayObject& o) {
        auto* img = dynamic_cast<const fw::Image*>(&o);
        return img != nullptr && img->texture()->name() == textureName;
    });
    return all.empty() ? nullptr : all.front();
}

fw::DisplayObject* TestStage::findByText(const std::string& text, bool partial) const {
    auto all = findAll([&](const fw::DisplayObject& o) {
        std::string d = o.describe();
        return partial ? (!d.empty() && d.find(text) != std::string::npos) : (d == text && !d.empty());
    });
    return all.empty() ? nullptr : all.front();
}

fw::Point TestStage::globalPosition(const fw::DisplayObject& object) {
    return object.localToGlobal({0.0, 0.0});
}

fw::Rectangle TestStage::globalBounds(const fw::DisplayObject& object) {
    return object.getBounds(nullptr);
}

double TestStage::globalAlpha(const fw::DisplayObject& object) {
    double a = 1.0;
    for (const fw::DisplayObject* o = &object; o != nullptr; o = o->parent()) {
        // An alpha of 0.5 inside a parent of 0.5 gives 0.25, and a single 0 anywhere up the chain
        // gives 0.
        a *= o->alpha();
    }
    return a;
}

bool TestStage::isShown(const fw::DisplayObject& object) {
    if (object.stage() == nullptr) {
        return false;
    }
    for (const fw::DisplayObject* o = &object; o != nullptr; o = o->parent()) {
        if (!o->visible()) {
            return false;
        }
    }
    return globalAlpha(object) > 0.0;
}

void TestStage::tapAt(double x, double y) {
    engine_.queueStageTouch(0, fw::TouchPhase::Began, x, y);
    // The frame between the two phases lets the press be handled before the release, so one tap
    // moves all the clocks by two steps.
    step();
    engine_.queueStageTouch(0, fw::TouchPhase::Ended, x, y);
    step();
}

fw::DisplayObject* TestStage::objectAt(double x, double y) {
    return engine_.stage().hitTest({x, y}, true);
}

bool TestStage::tap(const fw::DisplayObject& object) {
    if (!isShown(object)) {
        return false;
    }
    // Clipping to the stage keeps the tap point on it: on a 480-wide stage, an object from x = 460
    // to 560 is tapped at 470, not 510.
    fw::Rectangle b = globalBounds(object).intersection(
        fw::Rectangle(0.0, 0.0, engine_.stage().stageWidth(), engine_.stage().stageHeight()));
    if (b.isEmpty()) {
        return false;
    }
    double x = b.x + b.width / 2.0;
    double y = b.y + b.height / 2.0;
    fw::DisplayObject* hit = objectAt(x, y);
    bool reaches = false;
    // Climbs from the object hit, so hitting a child, such as a label in a button, counts as
    // reaching its ancestor. A miss leaves reaches false.
    for (const fw::DisplayObject* o = hit; o != nullptr; o = o->parent()) {
        if (o == &object) {
            reaches = true;
            break;
        }
    }
    if (!reaches) {
        return false;
    }
    tapAt(x, y);
    return true;
}

bool TestStage::tapByName(const std::string& name) {
    // Only the first match is tried; if it is covered, the result is false even when another
    // object of that name could be tapped.
    auto* o = findByName(name);
    return o != nullptr && tap(*o);
}

bool TestStage::tapByText(const std::string& text) {
    auto* o = findByText(text);
    return o != nullptr && tap(*o);
}

bool TestStage::tapByTexture(const std::string& textureName) {
    auto* o = findByTexture(textureName);
    return o != nullptr && tap(*o);
}

}  // namespace zindo::test
