#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/IGameArt.h"
#include "game/core/ParallaxPlane.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace zindo {

// The layered backdrop of a level: planes of repeated tiles that scroll by the view's offset times their
// parallax factor, wrap so they never run out, and may drift on their own. The owner places the background
// layer behind its content and the foreground layer in front.
class ParallaxBackground {
public:
    // `stageWidth` x `stageHeight` is the logical stage the planes are sized for.
    ParallaxBackground(IGameArt& art, std::shared_ptr<const fw::Rectangle> viewRect,
                       const fw::Rectangle& levelSpace, bool resize, double stageWidth, double stageHeight);
    ~ParallaxBackground();

    // Builds one plane per entry (first entry frontmost); an entry whose picture has no size (an unknown
    // texture or "home" name) is skipped with a warning.
    void init(const nlohmann::json& planeList);
    void update(const fw::Point& offset);
    // One drift step of the moving planes (every rendered frame of the background layer); `frames` scales
    // the step.
    void drift(double frames = 1.0);
    // 0 (the default): the planes drift one step per rendered frame. A positive rate makes them drift by
    // the frame's passed time instead, at `stepsPerSecond` steps a second, whatever the frame rate.
    void setDriftRate(double stepsPerSecond) { driftRate_ = stepsPerSecond > 0 ? stepsPerSecond : 0.0; }
    double driftRate() const { return driftRate_; }
    const std::shared_ptr<fw::Sprite>& getForeGround() const { return foreGround; }
    const std::shared_ptr<fw::Sprite>& getBackGround() const { return backGround; }
    const std::vector<std::shared_ptr<ParallaxPlane>>& planes() const { return parallaxPlanes_; }
    void destroy();

    // One tile: the texture's image, extended to at least offset + 1 points high; the composite "home"
    // names build their 480 x 320 pictures.
    static std::shared_ptr<fw::DisplayObject> getImage(IGameArt& art, const std::string& textureName,
                                                       std::int32_t offset = 0);

private:
    // The plane of an entry, or nullptr when its picture has no size.
    std::shared_ptr<ParallaxPlane> buildPlane(const nlohmann::json& entry);
    void scrollX(ParallaxPlane& plane, double dx) const;

    IGameArt& art_;
    double stageWidth_;
    double stageHeight_;
    std::vector<std::shared_ptr<ParallaxPlane>> parallaxPlanes_;
    std::vector<std::shared_ptr<ParallaxPlane>> movingPlanes_;
    fw::Rectangle levelSpace_;
    std::shared_ptr<const fw::Rectangle> viewRect_;
    std::shared_ptr<fw::Sprite> foreGround = std::make_shared<fw::Sprite>();
    std::shared_ptr<fw::Sprite> backGround = std::make_shared<fw::Sprite>();
    bool destroyed_ = false;
    double driftRate_ = 0.0;
};

}  // namespace zindo
