#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/CoreContext.h"
#include "game/events/PlayerEvent.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"

namespace zindo {

// One teaching bubble of a level: shown next to its trigger obstacle when the hero lands there, it may
// glide the camera and pause the game, and it fades when the hero leaves that obstacle. Each kind fixes its
// obstacle, picture, offsets and pause time.
class ATutorial {
public:
    using Translator = std::function<std::string(const std::string&)>;
    // The action names a tutorial waits for: the names of the hero's stick and unstick events.
    static constexpr const char* ACTION_STICK = PlayerEvent::ACTION_STICK.name();
    static constexpr const char* ACTION_UNSTICK = PlayerEvent::ACTION_UNSTICK.name();
    static constexpr const char* FONT = "fontSmallTitle";

    ATutorial(CoreContext& context, Translator translate, std::string name, std::string triggerAction,
              std::string triggerObstacleName, std::string finishAction, std::string finishObstacleName,
              std::string textureName, const fw::Point& obstaclePositionOffset, const fw::Point& camOffset,
              double pauseTime);
    virtual ~ATutorial();

    const std::string& getName() const { return name_; }
    double getPauseTime() const { return pauseTime_; }
    const std::string& getTriggerAction() const { return triggerAction_; }
    const std::string& getTriggerObstacleName() const { return triggerObstacleName_; }
    const std::string& getFinishAction() const { return finishAction_; }
    const std::string& getFinishObstacleName() const { return finishObstacleName_; }
    const fw::Point& getObstacleOffset() const { return obstaclePositionOffset_; }
    const fw::Point& getCamOffset() const { return camOffset_; }

    // The picture, built on the first call and the same object afterwards.
    virtual std::shared_ptr<fw::DisplayObject> getImage();
    // The tutorial finishes (kinds with animations stop them here).
    virtual void destroy() {}

protected:
    CoreContext& context() const { return context_; }
    std::string translate(const std::string& key) const;
    // A text field of the bubble texts, white, in the small-title font.
    std::shared_ptr<fw::DisplayObject> text(const std::string& key, double width, double height = 62,
                                            double size = 47) const;
    // A picture of the texture at (x, y).
    std::shared_ptr<fw::DisplayObject> picture(const std::string& textureName, double x = 0,
                                               double y = 0) const;

    std::shared_ptr<fw::DisplayObject> image_;
    fw::Point camOffset_;

private:
    CoreContext& context_;
    Translator translate_;
    std::string name_;
    std::string triggerAction_;
    std::string triggerObstacleName_;
    std::string finishAction_;
    std::string finishObstacleName_;
    std::string textureName_;
    fw::Point obstaclePositionOffset_;
    double pauseTime_;
};

}  // namespace zindo
