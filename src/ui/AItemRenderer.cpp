/*
 * Runs a redraw in a fixed order, changed data first, then size, then layout, so children are
 * placed against what was just committed; the throwing bodies make a missing override fail when
 * its step runs.
 */
#include "ui/AItemRenderer.h"

#include <stdexcept>

namespace zindo {

AItemRenderer::AItemRenderer() = default;

void AItemRenderer::initialize() {
    throw std::logic_error("initialize() must be override");
}

void AItemRenderer::commitData() {
    throw std::logic_error("commitData() must be override");
}

void AItemRenderer::layoutChildren() {
    throw std::logic_error("layoutChildren() must be override");
}

void AItemRenderer::draw() {
    // Sizing and layout below run at each draw, even when the data is unchanged.
    if (isInvalid(INVALIDATION_DATA)) {
        commitData();
    }
    autoSizeIfNeeded();
    layoutChildren();
}

}  // namespace zindo
