#include "game/tutorial/ATutorial.h"

#include "game/core/IGameArt.h"

namespace zindo {

ATutorial::ATutorial(CoreContext& context, Translator translate, std::string name, std::string triggerAction,
                     std::string triggerObstacleName, std::string finishAction,
                     std::string finishObstacleName, std::string textureName,
                     const fw::Point& obstaclePositionOffset, const fw::Point& camOffset, double pauseTime)
    : _camOffset(camOffset),
      _context(context),
      _translate(std::move(translate)),
      _name(std::move(name)),
      _triggerAction(std::move(triggerAction)),
      _triggerObstacleName(std::move(triggerObstacleName)),
      _finishAction(std::move(finishAction)),
      _finishObstacleName(std::move(finishObstacleName)),
      _textureName(std::move(textureName)),
      _obstaclePositionOffset(obstaclePositionOffset),
      _pauseTime(pauseTime) {}

ATutorial::~ATutorial() = default;

std::shared_ptr<fw::DisplayObject> ATutorial::getImage() {
    if (!_image) {
        _image = picture(_textureName);
        _image->setTouchable(false);
    }
    return _image;
}

std::string ATutorial::translate(const std::string& key) const {
    return _translate ? _translate(key) : key;
}

std::shared_ptr<fw::DisplayObject> ATutorial::text(const std::string& key, double width, double height,
                                                   double size) const {
    return _context.art->text(translate(key), width, height, FONT, size, 0xFFFFFF);
}

std::shared_ptr<fw::DisplayObject> ATutorial::picture(const std::string& textureName, double x,
                                                      double y) const {
    auto image = _context.art->image(textureName);
    image->setPosition(x, y);
    return image;
}

}  // namespace zindo
