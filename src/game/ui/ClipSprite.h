#pragma once

#include "platform/display/Sprite.h"

namespace zindo::story {

// A sprite whose children show only inside the rectangle (0, 0, clipWidth, clipHeight) of its own space:
// the turning sun rays of the result panel stay within the panel's background.
class ClipSprite : public fw::Sprite {
public:
    ClipSprite(double clipWidth, double clipHeight);

    double clipWidth() const { return clipWidth_; }
    double clipHeight() const { return clipHeight_; }

    void render(fw::RenderBatcher& batcher, const fw::Matrix& matrix, double alpha,
                fw::BlendMode blend) const override;

private:
    double clipWidth_;
    double clipHeight_;
};

}  // namespace zindo::story
