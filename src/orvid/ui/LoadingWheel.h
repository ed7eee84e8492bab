#pragma once

#include "platform/display/Sprite.h"

namespace zindo::orvid {

// The "loading_wheel" spinner of the ranking widgets, turning about its centre on the framework's frames
// (so it stands still while the application is in the background). Place it by its centre.
class LoadingWheel : public fw::Sprite {
public:
    LoadingWheel();
    ~LoadingWheel() override;

    // Shows it and turns it once every `secondsPerTurn`, until stop.
    void start(double secondsPerTurn);
    // Stops the turning and hides it.
    void stop();
    bool isTurning() const { return turning_; }
    double secondsPerTurn() const { return secondsPerTurn_; }

private:
    bool turning_ = false;
    double secondsPerTurn_ = 0;
};

}  // namespace zindo::orvid
