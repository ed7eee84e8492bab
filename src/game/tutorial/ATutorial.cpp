/*
 * Holds what the tutorial kinds share: the settings each kind passes to the constructor, and
 * helpers that build texts and pictures through the context's art. The picture is built on demand
 * and cached in image_, so whoever places, fades or removes a bubble works on one object.
 * Overrides of getImage have to keep that caching.
 */
#include "game/tutorial/ATutorial.h"

#include "game/core/IGameArt.h"

namespace zindo {

ATutorial::ATutorial(CoreContext& context, Translator translate, std::string name, std::string triggerAction,
                     std::string triggerObstacleName, std::string finishAction,
                     std::string finishObstacleName, std::string textureName,
                     const fw::Point& obstaclePositionOffset, const fw::Point& camOffset, double pauseTime)
    : camOffset_(camOffset),
      context_(context),
      translate_(std::move(translate)),
      name_(std::move(name)),
      triggerAction_(std::move(triggerAction)),
      triggerObstacleName_(std::move(triggerObstacleName)),
      finishAction_(std::move(finishAction)),
      finishObstacleName_(std::move(finishObstacleName)),
      textureName_(std::move(textureName)),
      obstaclePositionOffset_(obstaclePositionOffset),
      pauseTime_(pauseTime) {}

ATutorial::~ATutorial() = default;

std::shared_ptr<fw::DisplayObject> ATutorial::getImage() {
    if (!image_) {
        image_ = picture(textureName_);
        // The bubble is for display only and takes no touches itself.
        image_->setTouchable(false);
    }
    return image_;
}

std::string ATutorial::translate(const std::string& key) const {
    // With no translator set, the key itself is shown; calling an empty std::function would throw
    // std::bad_function_call.
    return translate_ ? translate_(key) : key;
}

std::shared_ptr<fw::DisplayObject> ATutorial::text(const std::string& key, double width, double height,
                                                   double size) const {
    return context_.art->text(translate(key), width, height, FONT, size, 0xFFFFFF);
}

std::shared_ptr<fw::DisplayObject> ATutorial::picture(const std::string& textureName, double x,
                                                      double y) const {
    auto image = context_.art->image(textureName);
    image->setPosition(x, y);
    return image;
}

}  // namespace zindo
