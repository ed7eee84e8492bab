/*
 * Computes once, at construction, the scale and position that make a picture cover the stage.
 */
#include "display/FitScreenImage.h"

#include <algorithm>

#include "Constants.h"
#include "platform/display/Texture.h"

namespace zindo {

FitScreenImage::FitScreenImage(std::shared_ptr<fw::Texture> texture) : fw::Image(std::move(texture)) {
    const double stageW = Constants::STAGE_WIDTH;
    const double stageH = Constants::STAGE_HEIGHT;
    const double w = this->texture()->width();
    const double h = this->texture()->height();
    double scale = 1.0;
    if (w > 0 && h > 0) {
        // On an 800 x 600 stage, a 400 x 400 picture gets scale 2, x 0 and y -100.
        scale = std::max({1.0, stageW / w, stageH / h});
    }
    setScaleX(scale);
    setScaleY(scale);
    setX((stageW - w * scale) / 2);
    setY((stageH - h * scale) / 2);
}

}  // namespace zindo
