#pragma once

#include <memory>

#include "ui/AItemRenderer.h"

namespace fw {
class Image;
class Texture;
}  // namespace fw

namespace zindo::story {

// One entry of a picture list: its page texture.
struct ImageItem {
    std::shared_ptr<fw::Texture> thumbnail;
};

// Draws one picture of a list (a comics page): the item's `thumbnail` stretched over the renderer's
// whole size, the stage's unless the list sets one. Without data it shows an empty transparent picture.
class ImageItemRenderer : public AItemRenderer {
public:
    ImageItemRenderer();
    ~ImageItemRenderer() override;

    fw::Image* picture() const { return image_.get(); }
    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;

private:
    std::shared_ptr<fw::Image> image_;
    std::shared_ptr<fw::Texture> blank_;
};

}  // namespace zindo::story
