#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/EventDispatcher.h"
#include "platform/core/EventType.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zindo {

class StickablePhysicObject;

// Computes, once per frame, how far the scene moves its view. Follow mode keeps the hero (or the wheel he
// rides) near the screen centre, leading a little along his speed; go-to mode glides the view's centre to a
// point and dispatches "complete" on arrival. Neither ever moves the view down once its bottom would reach
// 30 units below the level.
class Camera : public fw::EventDispatcher {
public:
    static constexpr double MAX_MOVE_LENGTH = 15;
    static constexpr double MIN_MOVE_LENGTH = 0.2;
    static constexpr double FLOOR_MARGIN = 30;
    static constexpr fw::EventType<void> COMPLETE{"complete"};

    // Shared by every camera and the tutorials: added to the aim in follow mode.
    static inline std::shared_ptr<fw::Point> camOffset = std::make_shared<fw::Point>();

    Camera(std::shared_ptr<fw::Rectangle> viewRect, const fw::Rectangle& levelSpace);

    void init(std::shared_ptr<StickablePhysicObject> target);
    // The offset of this frame; the same point every frame.
    const fw::Point& update();
    // Goes to `position`, read every frame (the caller keeps it).
    void gotoPosition(std::shared_ptr<const fw::Point> position);
    void stop();
    void resume();
    bool isActive() const { return active_; }
    bool isGoingTo() const { return static_cast<bool>(positionToGo_); }
    void clean();
    void destroy();

    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;

private:
    void applyFloor(fw::Point& step) const;

    std::shared_ptr<fw::Rectangle> viewRect_;
    double levelSpaceBottom_ = 0.0;
    std::shared_ptr<StickablePhysicObject> target_;
    bool active_ = true;
    std::shared_ptr<const fw::Point> positionToGo_;
    fw::Point newOffsetPoint_;
    fw::Point stopped_;
};

}  // namespace zindo
