/*
 * Builds a wall from its centre line and slides stuck bodies along one of its two faces. initWall
 * derives the face lines and their outward pushes, stickOnWall records which face a body is on,
 * and tick, eject and the getters look that face up by body pointer. A body leaves by jumping, by
 * sliding out of the oriented rectangle or by detach, and its face entry must go with it. The base
 * class keeps the list of stuck bodies.
 */
#include "game/obstacle/wall/AWall.h"

#include <charconv>
#include <cmath>

#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "platform/core/Int32.h"
#include "utils/MathUtils.h"

namespace zindo {

AWall::AWall(std::shared_ptr<WallObstacleData> obstacleData, CoreContext& context)
    : AObstacle(obstacleData, context), wallData_(std::move(obstacleData)) {
    type_ = TYPE_BASIC_WALL;
}

void AWall::initWall(const fw::Point& startPosition, const fw::Point& endPosition, double thickness,
                     const LineEquation& lineEquation) {
    startPosition_ = startPosition;
    endPosition_ = endPosition;
    position_ = startPosition;
    thickness_ = thickness;
    lineEquation_ = lineEquation;
    const double m = lineEquation.getSlope();
    const double b = lineEquation.getYIntercept();
    // Moving a line by half the thickness at right angles shifts its y intercept by that half
    // times this norm. With slope 0.75 and thickness 16 the norm is 1.25, so the faces lie 8 *
    // 1.25 = 10 above and below b.
    const double norm = std::sqrt(1 + m * m);
    upLineEquation_.init(m, b + thickness / 2 * norm);
    downLineEquation_.init(m, b - thickness / 2 * norm);
    // The pushes are opposite normals of length 180. For slope 0.75 the up push is (-0.75, 1) *
    // 144 = (-108, 144).
    upWallResistance_ = fw::Point(-m, 1) * (WALL_RESISTANCE_VALUE / norm);
    downWallResistance_ = fw::Point(m, -1) * (WALL_RESISTANCE_VALUE / norm);
    activeLineEquationByObject_.clear();
    buildImage();
}

void AWall::buildImage() {
    IGameArt& art = *context().art;
    wallContainer_ = std::make_shared<fw::Sprite>();
    const double length = MathUtils::distance(startPosition_, endPosition_);
    auto place = [this](const std::shared_ptr<fw::DisplayObject>& piece) {
        if (wallContainer_->numChildren() > 0) {
            // After the first piece, a piece starts one unit inside the row's current width, so
            // neighbours overlap. The height offset lines up their lower edges.
            piece->setX(wallContainer_->width() - 1);
        }
        piece->setY(WALL_IMAGE_HEIGHT - piece->height());
        wallContainer_->addChild(piece);
    };
    place(art.image(CURRENT_WORLD_NAME + "WallL"));
    const int middles = middleTileCount(length);
    for (int i = 0; i < middles; ++i) {
        const int variant = fw::toInt32(context().random->nextDouble() * 2);
        place(art.image(CURRENT_WORLD_NAME + "WallM" + std::to_string(variant)));
    }
    place(art.image(CURRENT_WORLD_NAME + "WallR"));
    wallContainer_->setPivotY(WALL_IMAGE_HEIGHT / 2);
    // Whole tiles rarely add up to the wall's length, so the finished row is stretched or squeezed
    // to it.
    wallContainer_->setWidth(length);
    wallContainer_->setRotation(MathUtils::getAngle(startPosition_, endPosition_, true));
    addChild(wallContainer_);
}

int AWall::middleTileCount(double length) {
    // The two end pieces take the place of two tiles. A length of 100 gives 3.125 + 1 - 2 = 2.125,
    // so 2 middle tiles; a length of 50 gives none.
    const int count = fw::toInt32(length / WALL_IMAGE_WIDTH + 1 - 2);
    return count < 1 ? 0 : count;
}

std::optional<std::string> AWall::checkEntry(const ObstacleEntry& entry) {
    // Equality is refused too: at 5.2 the inset of 2.6 already reaches the centre line.
    if (entry.thickness <= THIN_WALL_THICKNESS) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, entry.thickness).ptr;
        return "\"thickness\" " + std::string(text, end) +
               " is too thin: a sliding body would sit beyond the centre line (needs more than 5.2)";
    }
    return std::nullopt;
}

bool AWall::isOnUpFace(const StickablePhysicObject* object) const {
    const auto it = activeLineEquationByObject_.find(object);
    return it != activeLineEquationByObject_.end() && it->second;
}

const fw::Point& AWall::pushOf(const StickablePhysicObject* object) const {
    // A body with no recorded face gets the down push.
    return isOnUpFace(object) ? upWallResistance_ : downWallResistance_;
}

fw::Point AWall::projectOnWall(const fw::Point& v) const {
    const double m = lineEquation_.getSlope();
    const double vx = fw::toInt32(v.x);
    const double vy = fw::toInt32(v.y);
    // With slope 0.75, (10.9, 5.2) is cut to (10, 5), k is 13.75 / 1.5625 = 8.8 and the result is
    // (8.8, 6.6).
    const double k = (vx + m * vy) / (1 + m * m);
    return {k, k * m};
}

const LineEquation* AWall::getActiveLineEquation(const StickablePhysicObject* object) const {
    const auto it = activeLineEquationByObject_.find(object);
    if (it == activeLineEquationByObject_.end()) {
        return nullptr;
    }
    return it->second ? &upLineEquation_ : &downLineEquation_;
}

// The face is recognised by address first. A line that is neither member counts as up if its
// intercept equals the up face's, and as down otherwise.
void AWall::stickOnWall(const std::shared_ptr<StickablePhysicObject>& object,
                        const LineEquation& lineEquation) {
    // The physics passes one of this wall's own face lines.
    const bool up = &lineEquation == &upLineEquation_ ||
                    (&lineEquation != &downLineEquation_ &&
                     lineEquation.getYIntercept() == upLineEquation_.getYIntercept());
    activeLineEquationByObject_[object.get()] = up;
    AObstacle::stick(object);
    const LineEquation& face = up ? upLineEquation_ : downLineEquation_;
    const fw::Point foot = face.project(object->getPosition());
    object->getPosition() = foot;
    const fw::Point& push = up ? upWallResistance_ : downWallResistance_;
    // The push is 180 long, so this factor moves the body exactly 2.6 units back from the face
    // toward the centre line.
    object->setPosition(foot + push * (-FACE_INSET / WALL_RESISTANCE_VALUE));
    // Only the part of the speed that runs along the wall survives the landing.
    object->resetSpeed(projectOnWall(object->getSpeed()));
}

void AWall::tick(double time) {
    if (stickedObjectList_.empty()) {
        return;
    }
    // The loop runs on a copy because a body that slides off is erased from the member list. The
    // check below skips one that has left in the meantime.
    const auto bodies = stickedObjectList_;
    for (const auto& body : bodies) {
        if (!hasStickedObject(body.get())) {
            continue;
        }
        const fw::Point gravity(fw::toInt32(PhysicEngine::GRAVITY.x), fw::toInt32(PhysicEngine::GRAVITY.y));
        const fw::Point& push = pushOf(body.get());
        const fw::Point force((gravity.x + push.x) * 0.3, (gravity.y + push.y) * 0.3);
        // The push is perpendicular to the wall, so the projection removes it apart from what
        // truncation leaves. Gravity's share along the wall drives the slide.
        const fw::Point a = PhysicEngine::getAccel(projectOnWall(force), body->getMass());
        body->applyAccel(a, time);
        fw::Point& position = body->getPosition();
        const fw::Point& v = body->getSpeed();
        position.x += v.x * time + a.x * time * time / 2;
        position.y += v.y * time + a.y * time * time / 2;
        body->setPosition(fw::Point(position));
        if (!getOrientedRectangle().isPointInside(body->getPosition())) {
            // A body past the end drops with no impulsion. Since it isn't released as free, this
            // wall becomes its last collided obstacle.
            body->setJumpImpulsion(fw::Point(0, 0));
            if (auto hero = std::dynamic_pointer_cast<Player>(body)) {
                hero->playAnimation(Player::IDLE_TEXTURE, true);
            }
            activeLineEquationByObject_.erase(body.get());
            // The base version is called directly, because this class's eject would add a wall
            // jump.
            AObstacle::eject(body);
        }
    }
}

void AWall::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    // The push is copied while the face entry still exists; once erased, the lookup would fall
    // back to the down face.
    fw::Point j = pushOf(object.get());
    const double m = lineEquation_.getSlope();
    // On steep walls the push is nearly horizontal, so it is tilted upward and scaled back to 180.
    // For slope 4/3 the down push (144, -108) becomes (144, -308), of length 340, and ends near
    // (76, -163).
    if (m > 1.2 || m < -1.2) {
        object->getSpeed().y = 0;
        j = j + fw::Point(0, -200);
        j = j * (WALL_RESISTANCE_VALUE / j.length());
    }
    object->setJumpImpulsion(j, free);
    activeLineEquationByObject_.erase(object.get());
    AObstacle::eject(object, free);
}

void AWall::detach(const StickablePhysicObject* object) {
    // The key is a raw pointer, so an entry left behind could be mistaken for a later body at the
    // same address.
    activeLineEquationByObject_.erase(object);
    AObstacle::detach(object);
}

void AWall::destroy() {
    activeLineEquationByObject_.clear();
    if (wallContainer_) {
        wallContainer_->removeFromParent(true);
        wallContainer_.reset();
    }
    AObstacle::destroy();
}

}  // namespace zindo
