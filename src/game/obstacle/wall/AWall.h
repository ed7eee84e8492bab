#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/core/level/WallObstacleData.h"
#include "game/obstacle/AObstacle.h"
#include "math/LineEquation.h"

namespace zindo {

// A straight thick bar. The hero sticks on either face, slides along it under gravity and jumps away from
// it. The "up" face is the one on the side of greater y (the underside as drawn, y growing downward), the
// "down" face the top side.
class AWall : public AObstacle {
public:
    // Prefix of the wall tile textures; start-up sets it to the edition's world.
    static inline std::string CURRENT_WORLD_NAME = "home";
    static constexpr double WALL_IMAGE_WIDTH = 32;
    static constexpr double WALL_IMAGE_HEIGHT = 22;
    static constexpr double WALL_RESISTANCE_VALUE = 180;
    static constexpr const char* TYPE_BASIC_WALL = "basicWall";
    // A body sits this far inside a face line, toward the centre line.
    static constexpr double FACE_INSET = 2.6;
    // A wall this thin or thinner puts a sliding body beyond its own centre line.
    static constexpr double THIN_WALL_THICKNESS = 2 * FACE_INSET;

    AWall(std::shared_ptr<WallObstacleData> obstacleData, CoreContext& context);

    std::int32_t getCategory() const override { return CATEGORY_WALL; }
    void initWall(const fw::Point& startPosition, const fw::Point& endPosition, double thickness,
                  const LineEquation& lineEquation);
    // A body hit the wall; it sticks on `lineEquation`, one of the two face lines.
    void stickOnWall(const std::shared_ptr<StickablePhysicObject>& object, const LineEquation& lineEquation);
    // Slides every stuck body.
    void tick(double time) override;
    // The wall jump.
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    // The face line on which the body slides, or none.
    const LineEquation* getActiveLineEquation(const StickablePhysicObject* object) const;
    const LineEquation& getLineEquation() const { return lineEquation_; }
    const LineEquation& getUpLineEquation() const { return upLineEquation_; }
    const LineEquation& getDownLineEquation() const { return downLineEquation_; }
    const fw::Point& getUpWallResistance() const { return upWallResistance_; }
    const fw::Point& getDownWallResistance() const { return downWallResistance_; }
    const fw::Point& getStartPosition() const { return startPosition_; }
    const fw::Point& getEndPosition() const { return endPosition_; }
    double getThickness() const { return thickness_; }
    const OrientedRectangle& getOrientedRectangle() const { return wallData_->getOrientedRectangle(); }
    const std::shared_ptr<fw::Sprite>& getWallContainer() const { return wallContainer_; }
    void detach(const StickablePhysicObject* object) override;
    void destroy() override;

    // How many middle tiles a wall of that length draws.
    static int middleTileCount(double length);
    // The problem of a level wall entry too thin for its faces, if any.
    static std::optional<std::string> checkEntry(const ObstacleEntry& entry);

private:
    bool isOnUpFace(const StickablePhysicObject* object) const;
    const fw::Point& pushOf(const StickablePhysicObject* object) const;
    // v truncated to whole numbers, then projected onto the wall's direction (1, slope).
    fw::Point projectOnWall(const fw::Point& v) const;
    void buildImage();

    std::shared_ptr<WallObstacleData> wallData_;
    fw::Point startPosition_;
    fw::Point endPosition_;
    double thickness_ = 0.0;
    LineEquation lineEquation_;
    LineEquation upLineEquation_;
    LineEquation downLineEquation_;
    fw::Point upWallResistance_;
    fw::Point downWallResistance_;
    // true: up face.
    std::unordered_map<const StickablePhysicObject*, bool> activeLineEquationByObject_;
    std::shared_ptr<fw::Sprite> wallContainer_;
};

}  // namespace zindo
