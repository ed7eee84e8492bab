#pragma once

#include <memory>

namespace fw {

// Anything a Juggler advances.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;

    // A finished object is taken off its juggler after the advance in which it finished.
    virtual bool isComplete() const { return false; }
    // What the juggler adds in place of a finished object (a tween's nextTween).
    virtual std::shared_ptr<IAnimatable> takeSuccessor() { return nullptr; }
    // The object an animation works on, for removeTweens(target); nullptr when none.
    virtual const void* animationTarget() const { return nullptr; }
    // True for tweens (removeTweens only drops these), false for delayed calls and clocks.
    virtual bool isTween() const { return false; }
};

}  // namespace fw
