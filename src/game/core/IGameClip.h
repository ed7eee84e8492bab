#pragma once

#include <functional>
#include <memory>

#include "platform/core/IAnimatable.h"
#include "platform/display/DisplayObject.h"

namespace zindo {

// An animation over a list of textures, as the game world uses it: a display object to place, a frame
// rate, a loop flag and a callback at the end of each play-through of a clip that does not loop. It is
// advanced by the clock it is added to (the game clock), never by itself.
class IGameClip : public fw::IAnimatable {
public:
    // The object to add to the display list, place, scale and turn.
    virtual std::shared_ptr<fw::DisplayObject> display() const = 0;

    virtual void setLoop(bool loop) = 0;
    virtual bool loop() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual double fps() const = 0;
    virtual int numFrames() const = 0;
    virtual int currentFrame() const = 0;
    // Width of the current frame's texture, in points, unscaled.
    virtual double frameWidth() const = 0;
    // Called once at the end of each play-through of a clip that does not loop; empty to stop listening.
    virtual void setOnComplete(std::function<void()> onComplete) = 0;
};

}  // namespace zindo
