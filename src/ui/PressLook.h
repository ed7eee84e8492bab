#pragma once

#include "platform/display/Point.h"

namespace fw {
class DisplayObject;
}

namespace zindo::story {

// The pressed look of the story mode's buttons and list tiles: a press shrinks the object to
// `scaleWhenDown` and moves it right and down by (1 - scaleWhenDown) / 2 of its shrunken size, so that
// it shrinks nearly in place; a finger that goes more than MAX_DRAG_DIST points outside the object's
// stage bounds cancels the press (coming back does not press it again); an end while pressed restores
// the object and reports that the press completed.
class PressLook {
public:
    static constexpr double MAX_DRAG_DIST = 50.0;

    double scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(double scale) { scaleWhenDown_ = scale; }
    bool isPressed() const { return pressed_; }

    // A touch began on the object: the press look, unless it is pressed already.
    void begin(fw::DisplayObject& object);
    // The finger moved to `stagePoint`: cancels the press when it lies too far outside.
    void move(fw::DisplayObject& object, const fw::Point& stagePoint);
    // The finger left the screen: restores the object; true when a press was in progress.
    bool end(fw::DisplayObject& object);
    // Restores scale 1 and the position before the press, without completing it.
    void cancel(fw::DisplayObject& object);

    // How far a stage point lies outside a rectangle given by its edges (0 inside or on an edge).
    static double distanceOutside(double left, double top, double right, double bottom, const fw::Point& p);

private:
    double scaleWhenDown_ = 0.9;
    bool pressed_ = false;
    fw::Point before_;
};

}  // namespace zindo::story
