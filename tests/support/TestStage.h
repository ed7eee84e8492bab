#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Juggler.h"
#include "platform/core/Random.h"
#include "platform/display/Rectangle.h"
#include "platform/engine/Engine.h"
#include "support/FakeClock.h"

namespace zindo::test {

// A stage for scene tests: a real engine (stage, main clock, frame pumps, touch routing) stepped by
// a fixed step with no window. Finds display objects by name, texture name or text, reads where they
// are and whether they show, and taps them through the real hit test and touch dispatch.
//
//   TestStage ts;                      // 480 x 320 points, 1/60 s frames
//   ts.setRoot(myScreen);
//   ts.step(30);
//   ASSERT_TRUE(ts.tapByName("playButton"));
class TestStage {
public:
    explicit TestStage(double stageWidth = 480.0, double stageHeight = 320.0, double step = 1.0 / 60.0,
                       std::uint64_t seed = 1);
    ~TestStage();

    fw::Engine& engine() { return engine_; }
    fw::Stage& stage() { return engine_.stage(); }
    // The framework's main clock.
    fw::Juggler& juggler() { return engine_.juggler(); }
    // A fake clock moved by the step at every frame (for code that reads milliseconds).
    FakeClock& clock() { return clock_; }
    fw::Random& random() { return random_; }
    double step() const { return step_; }

    void setRoot(std::shared_ptr<fw::DisplayObject> root) { engine_.setRoot(std::move(root)); }
    // Steps more clocks along with the engine's (each by the step, after the main clock).
    void addClock(std::shared_ptr<fw::Juggler> clock);

    // Runs `frames` frames of one step each.
    void step(int frames = 1);
    // Runs as many frames as cover `seconds`.
    void advance(double seconds);
    // Steps until `condition` holds, at most `maxFrames` frames; returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Lookups over the objects on the stage (depth first, first match).
    fw::DisplayObject* findByName(const std::string& name) const;
    // Images whose texture has that name.
    fw::DisplayObject* findByTexture(const std::string& textureName) const;
    // Objects whose describe() equals `text` (or contains it when `partial`).
    fw::DisplayObject* findByText(const std::string& text, bool partial = false) const;
    std::vector<fw::DisplayObject*> findAll(const std::function<bool(const fw::DisplayObject&)>& match) const;

    // Position of the object's origin in stage points.
    static fw::Point globalPosition(const fw::DisplayObject& object);
    static fw::Rectangle globalBounds(const fw::DisplayObject& object);
    // The alpha the player sees (own alpha times every ancestor's).
    static double globalAlpha(const fw::DisplayObject& object);
    // On the stage, it and every ancestor visible, and a seen alpha above 0.
    static bool isShown(const fw::DisplayObject& object);

    // Taps (down in one frame, up in the next) at a stage point; each phase is handled in a frame.
    void tapAt(double x, double y);
    // Taps the centre of the object's visible bounds. Returns false (and taps nothing) when the
    // object does not show or the point would reach something else (it is covered).
    bool tap(const fw::DisplayObject& object);
    bool tapByName(const std::string& name);
    bool tapByText(const std::string& text);
    bool tapByTexture(const std::string& textureName);
    // The object the real touch hit test finds at a stage point.
    fw::DisplayObject* objectAt(double x, double y);

private:
    fw::Engine engine_;
    double step_;
    FakeClock clock_;
    fw::Random random_;
    std::vector<std::shared_ptr<fw::Juggler>> clocks_;
};

}  // namespace zindo::test
