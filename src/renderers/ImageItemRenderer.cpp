/*
 * Shows a list item's picture through one image that is kept while the data changes. commitData()
 * swaps the texture and layoutChildren() scales the result to the renderer's size.
 */
#include "renderers/ImageItemRenderer.h"

#include "Constants.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace zindo::story {

ImageItemRenderer::ImageItemRenderer() = default;

ImageItemRenderer::~ImageItemRenderer() = default;

void ImageItemRenderer::initialize() {
    // Both sides must be explicit to be kept; a lone width or height is replaced too.
    if (!explicitWidth() || !explicitHeight()) {
        setSize(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
    }
    blank_ = fw::Texture::fromColor(4, 4, 0x00000000);
    image_ = std::make_shared<fw::Image>(blank_);
    image_->setName("page");
    image_->setTouchable(false);
    addChild(image_);
}

void ImageItemRenderer::commitData() {
    auto item = data().as<ImageItem>();
    image_->setTexture(item && item->thumbnail ? item->thumbnail : blank_);
    image_->readjustSize();
}

void ImageItemRenderer::layoutChildren() {
    const double w = actualWidth();
    const double h = actualHeight();
    // Scales go back to 1 so that width() and height() give the unscaled size. A 512-wide picture
    // on a 1024-wide renderer gets scale 2; without the reset, the next layout would compute 1024
    // / 1024 = 1 and shrink it.
    image_->setScaleX(1);
    image_->setScaleY(1);
    if (image_->width() > 0 && image_->height() > 0) {
        image_->setScaleX(w / image_->width());
        image_->setScaleY(h / image_->height());
    }
}

void ImageItemRenderer::dispose() {
    if (image_) {
        image_->removeFromParent(true);
        image_.reset();
    }
    blank_.reset();
    AItemRenderer::dispose();
}

}  // namespace zindo::story
