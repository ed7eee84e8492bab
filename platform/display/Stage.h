#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"

namespace fw {

// The root of the display list. Its logical size (points) is set by the application; the view port
// is the area in pixels it is shown in, and the content scale is view port width / stage width.
// It hands frame events with the passed time to every object on it and routes touches to the object
// under the finger. The stage itself is hit where no child is, so taps on empty space reach it.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, std::uint32_t color = 0x000000);
    ~Stage() override;

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double width, double height);
    const Rectangle& viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& pixels);
    double contentScaleFactor() const { return stageWidth_ > 0.0 ? viewPort_.width / stageWidth_ : 1.0; }
    // The nominal frames per second of the display loop (set by the engine from its backend; 60 until then).
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) {
        if (fps > 0.0) {
            frameRate_ = fps;
        }
    }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color & 0xFFFFFFu; }

    // Converts a position in window pixels to stage points.
    Point pixelsToStage(double px, double py) const;

    // Dispatches ENTER_FRAME (data: the passed seconds as double) to every object on the stage, over a
    // snapshot taken first; objects taken off the stage meanwhile are skipped. What a listener throws
    // goes to UncaughtErrors.
    void advanceTime(double passedSeconds);
    // Total time passed to advanceTime.
    double elapsedTime() const { return elapsedTime_; }

    // Feeds one touch change (stage coordinates). Began picks the object under the point and the
    // touch stays with it until it ends; Hover picks the object under the pointer each time.
    void processTouch(int id, TouchPhase phase, double x, double y);
    // Ends every active touch (e.g. when the window loses focus), away from the stage: the touches
    // are delivered as Ended at a point outside it.
    void cancelTouches();
    int numActiveTouches() const { return static_cast<int>(touches_.size()); }

    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    // Stage size in stage space (the stage is never scaled).
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    void dispatchTouch(const Touch& touch);

    double stageWidth_;
    double stageHeight_;
    Rectangle viewPort_;
    std::uint32_t color_;
    double elapsedTime_ = 0.0;
    double frameRate_ = 60.0;
    std::map<int, Touch> touches_;
};

}  // namespace fw
