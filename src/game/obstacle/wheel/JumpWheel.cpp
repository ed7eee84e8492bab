/*
 * Swaps the wheel's base picture as the hero comes and goes: a looping clip on landing, a spring
 * clip that plays once on leaving, then the still image again. springPlaying_ tells the two clips
 * apart, since both occupy the same base clip slot.
 */
#include "game/obstacle/wheel/JumpWheel.h"

namespace zindo {

JumpWheel::JumpWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {}

void JumpWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelJump");
}

void JumpWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    // The wheel may be destroyed by the time the base call returns, and a destroyed wheel must not
    // be given a new clip.
    if (isDestroyed()) {
        return;
    }
    releaseBaseClip();
    springPlaying_ = false;
    auto clip = context().art->clip("wheelJumpStick", 8);
    clip->setLoop(true);
    setBaseClip(clip, true);
}

void JumpWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    AWheel::eject(object, free);
    if (isDestroyed()) {
        return;
    }
    releaseBaseClip();
    auto spring = context().art->clip("wheelJumpSpring", 12);
    spring->setLoop(false);
    // The callback holds the wheel weakly, so the clip does not keep its wheel alive and a late
    // completion does nothing.
    std::weak_ptr<AObstacle> self = sharedObstacle();
    spring->setOnComplete([self] {
        if (auto wheel = std::static_pointer_cast<JumpWheel>(self.lock())) {
            wheel->onSpringComplete();
        }
    });
    setBaseClip(spring, false);
    springPlaying_ = true;
}

void JumpWheel::onSpringComplete() {
    springPlaying_ = false;
    restoreBaseImage("wheelJump", false);
}

void JumpWheel::destroy() {
    releaseBaseClip();
    AWheel::destroy();
}

}  // namespace zindo
