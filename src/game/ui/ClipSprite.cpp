/*
 * Draws a sprite's children between pushing and popping a clip rectangle on the batcher.
 */
#include "game/ui/ClipSprite.h"

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/render/RenderBatcher.h"

namespace zindo::story {

ClipSprite::ClipSprite(double clipWidth, double clipHeight)
    : clipWidth_(clipWidth), clipHeight_(clipHeight) {}

void ClipSprite::render(fw::RenderBatcher& batcher, const fw::Matrix& matrix, double alpha,
                        fw::BlendMode blend) const {
    const fw::Point corners[4] = {matrix.transformPoint(0.0, 0.0), matrix.transformPoint(clipWidth_, 0.0),
                                  matrix.transformPoint(0.0, clipHeight_),
                                  matrix.transformPoint(clipWidth_, clipHeight_)};
    // The clip is the upright box around the transformed corners: a 100 by 100 area turned by 45
    // degrees clips to about 141 by 141.
    batcher.pushClipRect(fw::Rectangle::boundsOf(corners));
    fw::Sprite::render(batcher, matrix, alpha, blend);
    batcher.popClipRect();
}

}  // namespace zindo::story
